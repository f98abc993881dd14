/*
 * Lays out a grid of equal cells and writes the PDF path text of the short marks around each
 * cell's edges. grid_cells gives each cell its corner and its row and column, and grid_outer_edges
 * turns those numbers into the edges that get marks. The mark text is relative to the cell's own
 * lower left corner, so cells with equal geometry, edges and style share one text, which
 * cell_edge_mark_memo keeps for reuse.
 */
#include "sheet_marks/cell_marks.h"

#include <cmath>

#include "base/distinct_values.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::sheets {

// Row 1 starts at `bottom` in either direction. Signs of sizes and gaps are dropped: width 100
// with gap 10 or -10 from left 0 gives x = 0, 110, 220. A row or column count of zero or less
// gives an empty list.
std::vector<placed_cell> grid_cells(double left, double bottom, double cell_wd, double cell_ht, double gx,
                                    double gy, std::int64_t rows, std::int64_t columns, bool rows_downward) {
    std::vector<placed_cell> cells;
    if (rows <= 0 || columns <= 0) return cells;
    cells.reserve(static_cast<std::size_t>(rows * columns));
    // Exact points: the count and the centring read the same lengths, and
    // only the content's number text rounds them.
    const double step_x = std::fabs(cell_wd) + std::fabs(gx), step_y = std::fabs(cell_ht) + std::fabs(gy);
    double y = bottom;
    for (std::int64_t row = 1; row <= rows; ++row) {
        double x = left;
        for (std::int64_t col = 1; col <= columns; ++col) {
            cells.push_back({x, y, row, col});
            x += step_x;
        }
        y += rows_downward ? -step_y : step_y;
    }
    return cells;
}

std::string cell_edge_marks(const cell_mark_geometry& g, cell_edges edges, edge_style style) {
    const bool single = style == edge_style::bottom_top_left_right;
    const char* end = single ? "\r" : " \r";
    std::string t;
    // Two decimals of the exact points, written only here, straight into
    // the text: a sheet of many cells writes thousands of them.
    const auto along = [&](double v) {
        // Only the coordinate along the edge can lose its sign; the cross coordinate keeps it,
        // since marks below or left of the cell lie at negative values.
        geometry::append_stream_number(t, g.along_magnitude ? std::fabs(v) : v, geometry::mark_decimals);
    };
    const auto cross = [&](double v) { geometry::append_stream_number(t, v, geometry::mark_decimals); };
    // One mark from (x1, y1) to (x2, y2); a vertical one's x stands along
    // the edge, a horizontal one's y.
    const auto segment = [&](bool vertical, double x1, double y1, double x2, double y2) {
        const auto x = [&](double v) { vertical ? along(v) : cross(v); };
        const auto y = [&](double v) { vertical ? cross(v) : along(v); };
        x(x1);
        t += ' ';
        y(y1);
        t += " m ";
        x(x2);
        t += ' ';
        y(y2);
        t += " l s";
        t += end;
    };
    // Vertical marks (along x fixed) and horizontal marks (along y fixed).
    const auto mark_v = [&](double x, double y1, double y2) { segment(true, x, y1, x, y2); };
    const auto mark_h = [&](double x1, double x2, double y) { segment(false, x1, y, x2, y); };
    // With offset 5 and length 10, a bottom mark runs from y = -5 to -15 and a top mark from
    // height + 5 to height + 15.
    const double b = g.bleed, near = g.offset, far = g.offset + g.length;
    auto across = [&](double y_from, double y_to) {
        mark_v(b, y_from, y_to);
        mark_v(g.width - b, y_from, y_to);
        for (std::int64_t k = 1; k < g.across_panels; ++k) {
            // Inner panel borders: bleed 3, trim width 90 and 3 panels give 33 and 63. The casts
            // keep k / panels from being an integer division.
            const double v = b + double(k) / double(g.across_panels) * g.trim_wd;
            mark_v(v, y_from, y_to);
        }
    };
    auto up = [&](double x_from, double x_to) {
        mark_h(x_from, x_to, b);
        mark_h(x_from, x_to, g.height - b);
        for (std::int64_t k = 1; k < g.up_panels; ++k) {
            const double v = b + double(k) / double(g.up_panels) * g.trim_ht;
            mark_h(x_from, x_to, v);
        }
    };
    // Both branches draw the same marks; only their order in the text differs.
    if (single) {
        if (edges.bottom) across(-near, -far);
        if (edges.top) across(g.height + near, g.height + far);
        if (edges.left) up(-near, -far);
        if (edges.right) up(g.width + near, g.width + far);
    } else {
        if (edges.left) up(-near, -far);
        if (edges.right) up(g.width + near, g.width + far);
        if (edges.bottom) across(-near, -far);
        if (edges.top) across(g.height + near, g.height + far);
    }
    return t;
}

// The returned reference points into the memo, so a later call with other geometry or style can
// overwrite its text.
const std::string& cell_edge_mark_memo::marks(const cell_mark_geometry& g, cell_edges edges,
                                              edge_style style) {
    const bool same = base::same_bits(g.width, g_.width) && base::same_bits(g.height, g_.height) &&
                      base::same_bits(g.bleed, g_.bleed) && base::same_bits(g.offset, g_.offset) &&
                      base::same_bits(g.length, g_.length) && base::same_bits(g.trim_wd, g_.trim_wd) &&
                      base::same_bits(g.trim_ht, g_.trim_ht) && g.across_panels == g_.across_panels &&
                      g.up_panels == g_.up_panels && g.along_magnitude == g_.along_magnitude &&
                      style == style_;
    if (!same) {
        g_ = g;
        style_ = style;
        // Old texts stay in made_ but no longer count, and each is rebuilt when next asked for.
        known_ = 0;
    }
    // Each edge set has its own slot from 0 to 15: left and top give 1 + 8 = 9.
    const unsigned k =
        (edges.left ? 1u : 0u) | (edges.right ? 2u : 0u) | (edges.bottom ? 4u : 0u) | (edges.top ? 8u : 0u);
    if (!(known_ & (1u << k))) {
        made_[k] = cell_edge_marks(g, edges, style);
        known_ |= 1u << k;
    }
    return made_[k];
}

// `inner` marks all four sides of every cell; otherwise only sides on the grid's rim, with row 1
// taken as the bottom row.
cell_edges grid_outer_edges(const placed_cell& c, std::int64_t rows, std::int64_t columns, bool inner) {
    return {inner || c.col == 1, inner || c.col == columns, inner || c.row == 1, inner || c.row == rows};
}

// The q saves the graphics state, so the caller has to close the group with a matching Q.
std::string cell_group_start(double x, double y) { return "q " + geometry::move(x, y) + "\r"; }

std::string stroke_colour(std::string_view cmyk) { return colour(cmyk) + " K\r"; }

}  // namespace orvane::sheets
