#pragma once
// The tile pages: the order in which the page tree lists them, and for each
// tile a page of the sheet size drawn by the stream of its place in its
// grid (shared by every page of that grid) and, when asked, its page's part
// of the label: together they clip to the print area centred on the sheet,
// draw the tile's window of the source page's form object, the alignment
// ticks where the neighbouring tiles begin, the page's outline, the frame
// and the label.

#include <cstdint>
#include <span>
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
std::vector<std::size_t> tile_kids(const tile_grids& grids, bool duplex);
// The same places one after the other, none of them kept: the page tree
// lists a place a tile, and a list of them would grow with the file. at(k)
// is quick where k follows the place asked before, or starts again from 0;
// any other k walks from the first.
class tile_kid_walk {
public:
    tile_kid_walk(const tile_grids& grids, bool duplex);
    // How many places tile_kids lists: the tiles and the blank backs.
    std::size_t count() const { return count_; }
    std::size_t at(std::size_t k);

private:
    void restart();
    void settle();
    void step();
    std::size_t value() const;

    const tile_grids& grids_;
    bool duplex_ = false;
    std::size_t tiles_ = 0, count_ = 0;
    // The place k_ is: within the pair of pages from page_ (or, once
    // tail_, within the pages left), whose first tile is first_, the
    // j_-th listed.
    std::size_t k_ = 0, page_ = 0, first_ = 0, j_ = 0;
    bool tail_ = false;
};
// How many blank backs tile_kids lists: the last page's tiles where Duplex
// leaves it without a page to back it.
std::size_t tile_blank_backs(const tile_grids& grids, bool duplex);
// What the run adds to its message where it gives blank backs:
// "Page 3 has no page to back it, so its tiles have blank backs."
std::string tile_blank_backs_text(std::size_t page_count);

// A blank back: a page of the sheet's size under `page_tree` that draws
// nothing.
pdf::new_page tile_blank_page(pdf::reference page_tree, const tile_sheet& sheet);

// The resources of a tile of the page whose form is object `form`: the
// mark font `font` and the form, "<</Font <</Tpage F 0 R>> /XObject <</P n
// 0 R>>>>". The form goes by "/P" alone, so that the tiles in one place of
// every page of one grid draw with one stream (tile_content).
pdf::pdf_object tile_resources(std::int64_t font, std::int64_t form);

// The tile page under `page_tree`, drawn by `contents` in order; `form` is
// the source page's object number, which its form object has too. Its
// resources are tile_resources' in place, or the object `resources` where
// one is given (the one dictionary every tile of a page shares).
pdf::new_page tile_page(pdf::reference page_tree, std::span<const pdf::reference> contents, std::int64_t font,
                        const tile_sheet& sheet, std::int64_t form, pdf::reference resources = {});

// The same tile under `node`, the page tree node of its page's tiles
// (tile_page_node), which holds its sheet and its resources: it lists
// neither.
pdf::new_page tile_page_under_node(pdf::reference node, std::span<const pdf::reference> contents,
                                   const tile_sheet& sheet);

// The page tree node of one source page's tiles under `page_tree`, listing
// `kids`: "<</Type /Pages /Parent T 0 R /Count n /Kids [...] /MediaBox [0
// 0 sw sh] /Resources <<...>>>>". Its tiles take their sheet and their
// resources (tile_resources) from it and list neither themselves.
pdf::pdf_object tile_page_node(pdf::reference page_tree, std::span<const pdf::reference> kids,
                               const tile_sheet& sheet, pdf::pdf_object resources);

// Where tile (row, col) draws the form `form` of a page of grid `g`: the
// shift that brings the tile's window of the page into the print area,
// clipped to it, the form turned `degrees` (0, 90 or 270) clockwise within
// the page's box, whose sides the grid then holds exchanged (a back tiled
// in its front's shape). tile_content draws it from this computation.
pdf::drawn_source tile_shown(const tile_grid& g, const tile_sheet& sheet, std::int64_t form, std::int64_t row,
                             std::int64_t col, int degrees = 0);

// The label's first part, which names the page: "Page 3   ", and its
// width in the mark font at the label's size.
std::string tile_label_page(std::int64_t page);
double tile_label_lead(std::int64_t page);

// The drawing of tile (row, col), every line ending in CR, that the tiles
// in that place of every page of grid `g` share: it clips to the print
// area, draws the form named "/P" there (tile_shown), the ticks where the
// neighbouring tiles begin, the part of the page's outline in this tile,
// the frame and, with labels, the label's second part ("Tile 2x3") `lead`
// points after where the first part (tile_page_label_content, drawn after
// it in the same state) begins. Pages whose first parts are as wide share
// it.
std::string tile_content(const tile_grid& g, const tile_sheet& sheet, std::int64_t row, std::int64_t col,
                         int degrees = 0, double lead = 0);
// The label's first part for source page `page` (0-based), drawn after
// tile_content in the state it leaves: one stream every tile of the page
// lists after its own.
std::string tile_page_label_content(std::int64_t page);

}  // namespace orvane
