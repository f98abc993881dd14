#pragma once
// Counts of what fits: how many cells go into a length, how many pieces
// cover one, and whether one length fits another. Lengths typed with two
// decimals and page sides read unrounded differ by binary and rounding
// noise, so an exact fit can come out a hair short (1247.24 / 155.9055 is
// 7.99997). Every comparison therefore allows a hundredth of a point: far
// below what a printer can see, far above that noise.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"

namespace orvane::geometry {

// The allowance, in points.
inline constexpr double fit_slack = 0.01;

// How far a page's side may pass another's on each end, the two centred on
// each other, and still be one paper size: a point, less than any cutter
// holds. The roundings producers write for one size (A4 as 595.28 x 841.89
// and as 595 x 842) differ by less, and no two paper sizes in use are this
// close. The same point a back may pass its front's cell by.
inline constexpr double paper_side_overhang = 1.0;

// Whether sides `a` and `b` (points) are one paper size's: no more than
// the overhang on each end apart, the fit slack allowed.
bool same_paper_side(double a, double b);

// The allowance in unit `u` (a hundredth of a point in millimetres, ...).
double fit_slack_in(unit u);

// Whether `length` fits in `room`, to within `slack`.
inline bool fits_within(double length, double room, double slack = fit_slack) {
    return length <= room + slack;
}

// The page (from 0) whose box is the cell of a file laid at one size: of
// the sizes the pages have as they stand, side for side to the bit, the one
// the most pages share, and of sizes as many pages share the one met first
// (the first page's where it is one of them). A cover a rounding or a point
// off its body then moves none of the body's pages. 0 for no box.
std::size_t cell_page(const rect_table& boxes);

// The first page (from 0) whose box is not one paper size with page
// `cell`'s: a side not the same paper side (same_paper_side) as the cell's,
// the boxes as the pages stand (a page turned a quarter is another shape).
// Nothing when every page is.
std::optional<std::size_t> first_page_off(const rect_table& boxes, std::size_t cell);

// Whether every box of `boxes` is one paper size with the cell's
// (cell_page, first_page_off); false for no box. The one check of every
// tool that lays all of a file's pages at one size.
bool one_paper_size(const rect_table& boxes);

// The most cells of `cell` with `gutter` between neighbours that fit `room`
// beside `reserved`: the largest k, no more than lie side by side in the
// room, with reserved + k cells + (k - 1) gutters within room + slack.
// 0 for a cell without extent or a value that is not finite; clamped as
// bounded_count clamps, so the caller's bound check refuses a huge count.
std::int64_t fitting_count(double room, double cell, double gutter = 0, double reserved = 0,
                           double slack = fit_slack);

// The most cells of `cell` with `gutter` between neighbours that lie on a
// sheet side of `sheet` after a typed margin of `margin`: a block keeps a
// typed margin's edge and holds only the cells that end on the sheet. 0 for
// a margin below 0, which would set the first cell off the sheet's edge.
std::int64_t fitting_beside(double sheet, double margin, double cell, double gutter = 0,
                            double slack = fit_slack);

// The cells a grid of `cols` by `rows` places: none when either count is 0
// or below.
inline std::int64_t placed_cells(std::int64_t cols, std::int64_t rows) {
    return cols <= 0 || rows <= 0 ? 0 : cols * rows;
}

// A grid's counts in one orientation: the columns and rows its print area
// holds (or as typed), and of those the ones that lie on the sheet beside
// the typed margins. A choice of orientation keeps the one that places more.
struct margin_counts {
    std::int64_t cols = 0, rows = 0;
    std::int64_t placed_cols = 0, placed_rows = 0;
    std::int64_t placed() const { return placed_cells(placed_cols, placed_rows); }
};

// Center Individual page and Equal Margins along one axis of a sheet of
// `sheet` whose print area of `print` lies centred on it, the marks' room
// `near` at the low edge and `far` at the high one: Center Individual page
// gives each of the `n` cells of `cell` an equal share of the print area
// less that room and centres the cell in it; Equal Margins leaves equal
// spaces between the cells and beside them there. `beside` cells of
// `beside_cell` standing along the axis after the block (a strip) share the
// spacing. So no cell or mark leaves the print area, and the block stands
// as far from the print area's edges as its room allows at each (turned
// over, its mirror backs it). Where the first cell starts, from the low
// edge, and the gap between neighbours; lengths in one unit.
enum class print_spread { centre_page, equal_margins };
struct spread_cells {
    double offset = 0, gutter = 0;
};
spread_cells spread_on_print_area(print_spread how, double sheet, double print, double near, double far,
                                  std::int64_t n, double cell, std::int64_t beside = 0,
                                  double beside_cell = 0);

// The fewest pieces of `piece` that cover `extent` (0 for an extent within
// the slack): an extent a hair past a whole number of pieces needs no extra
// piece.
std::int64_t covering_count(double extent, double piece, double slack = fit_slack);

}  // namespace orvane::geometry
