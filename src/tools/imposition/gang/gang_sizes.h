#pragma once
// The size-wise packing: the larger pages on shelves from the block's lower
// left corner, the pages of the smallest size one per free cell of the
// occupancy grid, and those left over turned a quarter in the spare strips
// the shelves leave at their right ends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_marks/descriptions.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/gang/gang_layout.h"

namespace orvane {

// The occupancy grid: rows 1..ver from the bottom, columns 1..hor from the
// left, each cell free or covered.
class gang_grid {
public:
    gang_grid(std::int64_t hor, std::int64_t ver, double cell_width, double cell_height);
    std::int64_t hor() const { return hor_; }
    std::int64_t ver() const { return ver_; }
    double cell_width() const { return cw_; }
    double cell_height() const { return ch_; }
    bool is_free(std::int64_t row, std::int64_t column) const;
    void cover(std::int64_t row, std::int64_t column);

private:
    std::int64_t hor_, ver_;
    double cw_, ch_;
    std::vector<char> covered_;
};

// What marking an up leaves for the spare strip of its row: the room to the
// right of the up inside the last column it reaches, and the row's height.
struct gang_room {
    double rcx = 0, rcy = 0;
};

// Covers the cells an up at (x, y) of w by h points reaches (an edge within
// a hundredth of a cell of a grid line counts as on it); `mht` is the height
// of the row's tallest up.
gang_room gang_mark_cells(gang_grid& grid, double x, double y, double w, double h, double mht);

// Where the block of ups lies on the sheet, points from its lower left
// corner: under the top margin (5 mm lower with the colour strip) or
// centred in height, above the plate's gripper (and inside the print area
// with its marks) when a plate is chosen; after the left margin or centred
// in the print area's width. A typed margin is measured from that edge of
// the printed sheet, and the block hangs from the top margin by as many
// rows as the print area holds below it, so it never reaches past its
// bottom edge.
struct gang_block {
    double left = 0, bottom = 0;
    // Where a typed top margin stops the pages, points from the sheet's
    // bottom edge; without one the sheet's top edge does.
    std::optional<double> ceiling;
};
gang_block gang_block_edges(const gang_settings& settings, geometry::unit u, const gang_details& details,
                            const sheets::plate& plate);

// The rows of the block: no more than get_gang_details counted on the
// print height less the strip's room, and (without a plate) no more than
// end inside the print area with their cut marks, below the line a typed
// top margin hangs the block from or centred; the marks' reach stands in
// the strip's room where that is larger.
std::int64_t gang_block_rows(const gang_settings& settings, geometry::unit u, const gang_details& details,
                             const sheets::plate& plate);

// The columns of the block: no more than get_gang_details counted on the
// print width, and no more than end inside the print area with their cut
// marks, beside a typed left margin or centred.
std::int64_t gang_block_cols(const gang_settings& settings, geometry::unit u, const gang_details& details);

// The names of the margin fields in the refusals.
inline constexpr std::string_view gang_left_margin_field = "Left margin",
                                  gang_top_margin_field = "Top margin";
// The refusal of a typed margin in every packing. A margin is the
// distance of the pages from its own edge of the sheet (a back mirrors it
// on the opposite edge), so one nearer that edge than the print area's
// edge and the cut marks' reach would print where the press cannot: it is
// refused naming the least that keeps them in ("Left margin "4" puts the
// cut marks outside the print area; the least is 4.5 mm."); the size-wise
// strip stands in the 5 mm above the pages and keeps to the print area
// itself. One that leaves no room inside the print area past it is
// refused so: "Top margin "500" leaves no room on the sheet." On a plate
// the size-wise top margin plays no part. Both empty when the sheet holds
// both margins.
struct gang_margin_check {
    std::string outside, no_room;
    bool held() const { return outside.empty() && no_room.empty(); }
};
gang_margin_check gang_check_margins(const gang_settings& settings, geometry::unit u,
                                     const sheets::plate& plate);

// How a size-wise sheet is written. The live writer opens a save at the
// block's edges, mirrors a back sheet (Back ticked: the block and every
// place) and draws cut marks; on the back of a two-sided run it draws each
// front's partner in its front's place (`backing`). The plain variant
// places the block by a bare translation, never mirrors and draws no marks
// ("/Pn Do Q"). Neither places a page off the sheet: the shelves keep to
// the room the sheet leaves above and right of the block, and a page that
// would still reach off it is left off.
struct gang_size_options {
    bool plain = false;
    gang_backing backing;
};

// The block moved to make room for the shelf pass: where the block is
// centred across (no left margin) or in height (no top margin, no plate;
// the plain variant always), a larger page that fits the print area but
// not the room the sheet leaves beside or above the block moves the block
// towards the sheet's lower left corner, so that the widest (tallest) such
// page lies centred on the sheet. A block that leaves the room already, or
// that the margins place, stays.
gang_block gang_make_room(const gang_settings& settings, geometry::unit u,
                          const std::vector<gang_page>& pages, const gang_details& details, gang_block block,
                          const sheets::plate& plate, const gang_size_options& options = {});

// The block shift, the three passes and the closing "Q", the block at
// `block`. `details` is what get_gang_details left for this file.
gang_sheet gang_pack_sizes(const gang_settings& settings, geometry::unit u,
                           const std::vector<gang_page>& pages, const gang_details& details, gang_block block,
                           const gang_size_options& options = {});

// The sheet packed at `block` and, where gang_make_room moves the block,
// packed there too: the block moves only when it places more there
// (gang_places_more), so a sheet that places as much at its own block stays
// as it was.
struct gang_size_sheet {
    gang_block block;
    gang_sheet sheet;
};
gang_size_sheet gang_pack_sizes_with_room(const gang_settings& settings, geometry::unit u,
                                          const std::vector<gang_page>& pages, const gang_details& details,
                                          gang_block block, const sheets::plate& plate,
                                          const gang_size_options& options = {});

// The size-wise sheet furniture, before the block shift: on a plate the
// sheet's shift onto it, the plate description and the colour patches;
// the registration marks and the top colour bar; the job description.
std::string gang_furniture(const gang_settings& settings, geometry::unit u, const gang_details& details,
                           gang_block block, const sheets::plate& plate,
                           const sheets::description_fields& fields);

// Writes the plain size-wise sheet by write_gang_sheet under `page_tree`,
// naming the forms only, and gives back the sheet laid out.
gang_sheet write_gang_plain_size_sheet(const gang_settings& settings, geometry::unit u,
                                       const std::vector<gang_page>& pages, const gang_details& details,
                                       pdf::pdf_output& out, pdf::reference page_tree);

}  // namespace orvane
