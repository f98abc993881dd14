#pragma once
// Work and turn, work and tumble: both sides of a job on one sheet. The
// fronts fill one half of the sheet and each back stands at its front's
// mirror position in the other half, so that the sheet turned over its side
// (work and turn: halves side by side) or tumbled head to foot (work and
// tumble: halves one above the other) backs every front with its own back.
// One writer; the axis of the halves is its parameter.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/imposition/ups/ups_settings.h"
#include "tools/imposition/ups/ups_step_repeat.h"

namespace orvane {

enum class halves_axis {
    side_by_side,  // work and turn: fronts left, backs right
    head_to_foot,  // work and tumble: fronts below, backs above
};

// The layout of one sheet from the size of its first page. Lengths in
// points, exact.
struct halves_layout {
    std::int64_t ocol = 0, orow = 0;     // the count across the halves is even
    bool turned = false;                 // cells turned a quarter (work and turn only)
    double pg_width = 0, pg_height = 0;  // the first page's box, points
    double cell_w = 0, cell_h = 0;
    double sheet_wd = 0, sheet_ht = 0;    // the sheet, points
    double gutter_wd = 0, gutter_ht = 0;  // between columns and between rows, points
    double centre_gap = 0;
    double left_off = 0, bottom_off = 0;
    double bleed = 0, bleed_length = 0, bleed_offset = 0;
    std::int64_t cells() const { return ocol * orow; }
};

struct halves_result {
    halves_layout layout;
    // The turned cells won: "Mixed Layout" and "Back Side" are unticked for
    // good, and "Back Side" disabled.
    bool untick_mixed_and_back_side = false;
    // Why the sheet holds no cell when a typed margin leaves no room for
    // one; empty otherwise.
    std::string message;
};

// The cells of one sheet: the counts (as many as fit with the gutters, the
// centre margin and the room for marks, or as typed; the count across the
// halves made even), the turned trial of work and turn, and the margins.
halves_result ups_halves_layout(const ups_settings& s, const geometry::rect& first, geometry::unit u,
                                halves_axis axis);

// The refusal of an odd count typed across the halves (Columns for work and
// turn, Rows for work and tumble), with the most the halves hold (an even
// number): "Columns "3" is odd: Work & Turn places the backs in as many
// columns as the fronts; at most 4 fit."
std::string ups_odd_halves_refusal(const geometry::held_count& typed, halves_axis axis, std::int64_t most);

// Sheets for `pages` pages with `cells` cells a sheet: each sheet holds
// cells / 2 front and back pairs. 0 when no cell fits.
std::int64_t ups_halves_sheet_count(std::int64_t pages, std::int64_t cells);

// The pages of one sheet: fronts and their backs (the page after each
// front), object numbers with 0 for a blank cell. After the document's end
// the sheet's own pairs repeat, or with "Fill Blanks" the cells stay blank.
struct halves_pairs {
    std::vector<std::int64_t> fronts, backs;
};
halves_pairs ups_halves_pairs(std::span<const std::int64_t> pages, std::int64_t first, std::int64_t cells,
                              bool fill_blanks);

// The backs in placement order, each at its front's mirror position: each
// row reversed (side by side), or the rows reversed (head to foot). An entry
// the layout has beyond the list is a blank cell.
std::vector<std::int64_t> ups_back_order(std::span<const std::int64_t> backs, std::int64_t ocol,
                                         std::int64_t orow, halves_axis axis);

// One cell of the walk: its corner in points, row and column from the
// bottom left, and whether it lies in the backs' half.
struct halves_cell {
    sheets::placed_cell at;
    bool back = false;
};
std::vector<halves_cell> ups_halves_cells(const halves_layout& l, halves_axis axis);

// The sheet's page under `page_tree`, drawn by `content`: the sheet as
// media box, the mark font, and each form of the sheet once.
pdf::new_page ups_halves_page(const halves_layout& l, std::span<const std::int64_t> fronts,
                              std::span<const std::int64_t> backs_placed, pdf::reference page_tree,
                              pdf::reference content, std::int64_t font_object);

// The clockwise turn a cell's page is drawn with as the layout lays the
// sheet's first page: 0, 90, 180 or 270 degrees.
int ups_halves_cell_degrees(const halves_layout& l, const ups_settings& s, halves_axis axis, bool back);

// How one page stands in its cell: its shown box (points) and its clockwise
// turn on the sheet. Each page lies centred on its cell, so a back of
// another size still lies behind its front.
struct halves_turn {
    double width = 0, height = 0;
    int degrees = 0;
    // The place the page prints in, which it is clipped to (points, as
    // laid, centred on the cell): for a front a rounding larger than its
    // cell, the cell as the run's size fills it; for a back, its front's
    // place, or its front's box where the back is of another size. 0 where
    // the page fills its place exactly or lies inside its cell.
    double place_w = 0, place_h = 0;
};

// How a page of `width` x `height` points stands in a cell of the layout.
// A front: as the layout turns the cell (passing it by at most the
// overhang a side, clipped to it: one paper size with the run's), or, where
// only a quarter turn more makes it fit, upright or a quarter clockwise. A back, behind its front
// standing as `front` says: at the mirror of its front's turn, or turned
// the way back_head_turn gives for its stored turn `stored`, as
// back_stand_in finds it in its front's place (never the larger cell a
// smaller pair shares with a sheet's first size), so that its head stands
// as it would in every other two-sided mode. "Auto Rotate" has no say: it
// chooses how a sheet is laid, not whether a back may meet its front.
// Nothing where it fits neither way.
std::optional<halves_turn> ups_halves_turn(const halves_layout& l, const ups_settings& s, halves_axis axis,
                                           bool back, double width, double height, geometry::unit u,
                                           const halves_turn& front = {}, int stored = 0);

// The placements of the pages, one group a cell ("q" ... "Q"). `turns`,
// one a cell in the walk's order, say how each page stands; without them
// every page is the layout's first page's size, turned as its cell.
std::string ups_halves_placements(const halves_layout& l, const ups_settings& s, halves_axis axis,
                                  std::span<const std::int64_t> fronts,
                                  std::span<const std::int64_t> backs_placed,
                                  std::vector<pdf::drawn_source>* drawn = nullptr,
                                  std::span<const halves_turn> turns = {});

// The sheet's whole content: job description, placements, cut marks, the
// centre line and the OPA marks.
std::string ups_halves_content(const ups_file_input& f, const halves_layout& l, halves_axis axis,
                               std::int64_t sheet_number, std::int64_t page_count,
                               std::span<const std::int64_t> fronts,
                               std::span<const std::int64_t> backs_placed,
                               std::vector<pdf::drawn_source>* drawn = nullptr,
                               std::span<const halves_turn> turns = {});

inline constexpr const char* ups_sheet_small_text = "Warning ! Sheet size is small.";

// Every sheet of the file in order: the page tree at `page_tree`, then each
// sheet's page and content stream. Each sheet is laid out from its own first
// page and holds as many pairs as its own cells, up to a front that fits
// them in no way, which begins the next sheet; every cell its grid draws is
// filled (its pairs repeat, or stay blank with "Fill Blanks"). A sheet
// without a cell stops the file, and so does a back that fits its front's
// cell in no way, named by page (the first such page of the file): no page
// is placed beyond its cell. `turns` holds each page's stored turn (none:
// every page upright).
struct halves_sheet {
    halves_layout layout;
    std::vector<std::int64_t> fronts, backs_placed;
    std::vector<halves_turn> turns;  // one a cell, in the walk's order
};
struct halves_plan {
    bool ok = false;
    std::string message;
    std::vector<halves_sheet> sheets;
    bool untick_mixed_and_back_side = false;
};
halves_plan ups_halves_plan(const ups_settings& s, std::span<const std::int64_t> pages,
                            const geometry::rect_table& boxes, geometry::unit u, halves_axis axis,
                            std::span<const int> turns = {});

void write_halves_sheets(const ups_file_input& f, const halves_plan& plan, halves_axis axis,
                         std::int64_t page_count, pdf::pdf_output& out, pdf::reference page_tree,
                         std::int64_t font_object);

}  // namespace orvane
