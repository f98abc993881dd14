#pragma once
// The tile pages: the order in which the page tree lists them, and for each
// tile a page of the sheet size and its content stream, which clips to the
// print area centred on the sheet, draws the tile's window of the source
// page's form object, the alignment ticks where the neighbouring tiles
// begin, the page's outline, the frame and, when asked, a label.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/units.h"
#include "pdf/writer/pdf_output.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/imposition/tile/tile_settings.h"

namespace orvane {

// The overlap ticks' length and the tile number's inset from the corner.
inline constexpr double tile_tick_mm = 5, tile_label_inset_mm = 2;

// What the tile pages take of the settings, once per file, in points.
struct tile_sheet {
    double ml = 0;                  // mark length: tile_tick_mm in points
    double li = 0;                  // label inset: tile_label_inset_mm in points
    double pw = 0, ph = 0, ov = 0;  // print area and overlap
    double mx = 0, my = 0;          // where the print area sits on the sheet
    double sw = 0, sh = 0;          // the sheet
    bool labels = true;
};
tile_sheet tile_sheet_values(const tile_settings& s, geometry::unit u);

// The tile pages in page-tree order, each by its place in the order they
// are written: each page's tiles (row by row from the bottom, each row from
// the left) after those of the pages before it; page p's grid is
// grids[p]. With Duplex the pages go in pairs, each front tile followed by
// the back page's tile behind it (columns mirrored; the pair shares one
// grid, plan_tile_pages); an odd last page follows the pairs, each of its
// tiles followed by a blank back, so that no tile backs another: the blank
// backs stand after the tiles in the order they are written (the k-th is
// place tiles + k).
std::vector<std::size_t> tile_kids(const std::vector<tile_grid>& grids, bool duplex);
// How many blank backs tile_kids lists: the last page's tiles where Duplex
// leaves it without a page to back it.
std::size_t tile_blank_backs(const std::vector<tile_grid>& grids, bool duplex);
// What the run adds to its message where it gives blank backs:
// "Page 3 has no page to back it, so its tiles have blank backs."
std::string tile_blank_backs_text(std::size_t page_count);

// A blank back: a page of the sheet's size under `page_tree` that draws
// nothing.
pdf::new_page tile_blank_page(pdf::reference page_tree, const tile_sheet& sheet);

// The resources of a tile of the page whose form is object `form`: the
// mark font `font` and the form, "<</Font <</Tpage F 0 R>> /XObject <</Pn
// n 0 R >>>>".
pdf::pdf_object tile_resources(std::int64_t font, std::int64_t form);

// The tile page under `page_tree`, drawn by `content`; `form` is the source
// page's object number, which its form object has too. Its resources are
// tile_resources' in place, or the object `resources` where one is given
// (the one dictionary every tile of a page shares).
pdf::new_page tile_page(pdf::reference page_tree, pdf::reference content, std::int64_t font,
                        const tile_sheet& sheet, std::int64_t form, pdf::reference resources = {});

// The content of tile (row, col) of source page `page` (0-based), whose
// form is object `form`, every line ending in CR. `drawn` (when given) is
// told where the tile draws the page: the shift that brings the tile's
// window of the page into the print area, clipped to it.
// `degrees` (0, 90 or 270) turns the form clockwise within the page's box,
// whose sides the grid holds exchanged: a back tiled in its front's shape.
std::string tile_content(const tile_grid& g, const tile_sheet& sheet, std::int64_t form, std::int64_t page,
                         std::int64_t row, std::int64_t col, std::vector<pdf::drawn_source>* drawn = nullptr,
                         int degrees = 0);

}  // namespace orvane
