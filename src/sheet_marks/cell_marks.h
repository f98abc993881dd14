#pragma once
// The cut and fold marks of the cells of a press sheet, shared by every
// imposition tool. A tool walks its cells (a grid, two mirrored halves, a
// grid with turned strips) and says for each cell which of its edges lie on
// the block's outside; the marks of a cell prolong its trim lines beyond its
// bleed, with fold marks dividing the trim into equal panels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/units.h"

namespace orvane::sheets {

// One cell's frame: its lower-left corner on the sheet in points, and its
// row and column counted from the walk's first cell (1-based).
struct placed_cell {
    double x = 0, y = 0;
    std::int64_t row = 1, col = 1;
};

// The cells of a grid of `rows` x `columns`, row 1 first, each row from
// column 1 at the left: the corner starts at (left, bottom), lengths in
// points, and each step adds the cell size and the gutter as magnitudes
// (so a negative gutter advances by its size).
// `rows_downward` walks from the top row down.
std::vector<placed_cell> grid_cells(double left, double bottom, double cell_wd, double cell_ht, double gx,
                                    double gy, std::int64_t rows, std::int64_t columns,
                                    bool rows_downward = false);

// What one cell's marks are made of, lengths in points.
struct cell_mark_geometry {
    double width = 0, height = 0;  // the cell, bleed included
    double bleed = 0, offset = 0, length = 0;
    double trim_wd = 0, trim_ht = 0;  // the cell less twice the bleed
    // Panels along the bottom and top edges, and along the left and right.
    std::int64_t across_panels = 1, up_panels = 1;
    // The coordinate along a trim line written as its magnitude (the
    // signature sheets), the one across the edge always signed.
    bool along_magnitude = false;
};

struct cell_edges {
    bool left = false, right = false, bottom = false, top = false;
};

// The order the edges are drawn in, and the line end of each mark: single
// copy draws bottom, top, left, right with "l s" CR; the multiple-copies
// writers left, right, bottom, top with "l s " CR.
enum class edge_style { bottom_top_left_right, left_right_bottom_top };

// The marks of the edges asked for, in the cell's own frame: each edge its
// two corner marks, then its fold marks. No colour, no graphics state.
std::string cell_edge_marks(const cell_mark_geometry& g, cell_edges edges, edge_style style);

// cell_edge_marks for the cells of a run of sheets, which repeat a few of
// the sixteen sets of edges of one geometry: each made once, and made anew
// where the geometry or the style changes.
class cell_edge_mark_memo {
public:
    const std::string& marks(const cell_mark_geometry& g, cell_edges edges, edge_style style);

private:
    cell_mark_geometry g_;
    edge_style style_ = edge_style::bottom_top_left_right;
    std::array<std::string, 16> made_;
    std::uint32_t known_ = 0;  // a bit for each set of edges `made_` holds
};

// The outer edges of a grid cell: the first and last column and row.
cell_edges grid_outer_edges(const placed_cell& c, std::int64_t rows, std::int64_t columns, bool inner);

// One group per cell, after all copies of the sheet are placed: "q " and the
// move to the cell's corner, CR; with cut marks on the stroke colour (black
// for an empty text) and the marks of the edges `edges` gives; "Q" CR.
template <class EdgeTest>
std::string cut_mark_pass(const std::vector<placed_cell>& cells, const cell_mark_geometry& g, bool cut_marks,
                          std::string_view cmyk, EdgeTest edges);

std::string cell_group_start(double x, double y);
std::string stroke_colour(std::string_view cmyk);

template <class EdgeTest>
std::string cut_mark_pass(const std::vector<placed_cell>& cells, const cell_mark_geometry& g, bool cut_marks,
                          std::string_view cmyk, EdgeTest edges) {
    std::string t;
    const std::string colour = cut_marks ? stroke_colour(cmyk) : std::string();
    for (const auto& c : cells) {
        t += cell_group_start(c.x, c.y);
        if (cut_marks) {
            t += colour;
            t += cell_edge_marks(g, edges(c), edge_style::left_right_bottom_top);
        }
        t += "Q\r";
    }
    return t;
}

}  // namespace orvane::sheets
