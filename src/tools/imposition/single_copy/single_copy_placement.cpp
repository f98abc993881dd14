#include "tools/imposition/single_copy/single_copy_placement.h"

#include <cmath>

#include "geometry/number_text.h"
#include "geometry/page_box.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/sheet_turn.h"
#include "tools/imposition/single_copy/single_copy_marks.h"

namespace orvane {

namespace {

// The grid's cell cursor: the lower-left corner of the current cell and its
// row and column, from the top-left cell.
struct cursor {
    double x = 0, y = 0;
    std::int64_t row = 1, col = 1;
    double left = 0;  // where each row starts
};

bool is_back(const single_copy_sheet_context& c, const single_copy_side& side) {
    return c.s().duplex && side.index % 2 == 1;
}

// The turn of step "orientation": pages turned a quarter in the grid, and
// the backs of a duplex job turned to stand head to head with their fronts.
double orientation_angle(const single_copy_sheet_context& c, const single_copy_side& side) {
    const bool turned = c.l.pmode == 'L' || c.l.pmode == 'l';
    if (!is_back(c, side)) return turned ? 90 : 0;
    if (c.s().hor_ver[0]) return turned ? 270 : 0;
    return turned ? 90 : 180;
}

void append_cell_frame(std::string& t, double x, double y) {
    t += "q 1 0 0 1 ";
    geometry::append_stream_number(t, x);
    t += ' ';
    geometry::append_stream_number(t, y);
    t += " cm q ";
}

// The bottom, top, left and right groups of cut and fold marks of one cell.
void grid_marks(std::string& t, const single_copy_sheet_context& c, const cursor& at, std::int64_t pa,
                std::int64_t pu) {
    const auto& l = c.l;
    const bool inner = c.s().inner;
    const sheets::cell_mark_geometry g{l.pw, l.ph, l.bl, l.blo, l.bll, l.twd, l.tht, pa, pu};
    const sheets::cell_edges edges{at.col == 1 || inner, at.col == l.ocol || inner, at.row == l.orow || inner,
                                   at.row == 1 || inner};
    t += c.cell_marks.marks(g, edges, sheets::edge_style::bottom_top_left_right);
}

// The scale every cell draws its page with (scale_str).
pdf::placement cell_scale(const single_copy_layout& l) {
    return l.scale_str.empty() ? pdf::placement{} : pdf::scaling(l.scalex, l.scaley);
}

// What every grid cell of a side writes alike: the turn of its page and
// the stroke colour of its marks.
struct grid_cell_texts {
    std::string turn, stroke;
};

grid_cell_texts grid_cell_texts_of(const single_copy_sheet_context& c, double angle) {
    grid_cell_texts texts;
    if (angle != 0) texts.turn = geometry::rotate_page(0, 0, c.pg_width, c.pg_height, angle);
    if (c.s().cut_marks) texts.stroke = sheet_text::colour(c.s().cut_mark_color) + " K\r";
    return texts;
}

void grid_cell(std::string& t, const single_copy_sheet_context& c, cursor& at, std::int64_t n, double angle,
               const grid_cell_texts& texts, std::vector<pdf::drawn_source>* drawn) {
    const auto& s = c.s();
    const auto& l = c.l;
    append_cell_frame(t, at.x, at.y);
    t += texts.turn;
    t += '\r';
    if (n != 0) {
        if (drawn) {
            const pdf::placement cell = pdf::then(
                cell_scale(l),
                pdf::then(pdf::page_turning(c.pg_width, c.pg_height, angle), pdf::translation(at.x, at.y)));
            drawn->push_back({n, pdf::then(c.in.centring.shift(n), cell), c.in.centring.clip(n, cell)});
        }
        t += l.scale_str + c.in.centring.draw_text(n) + " Q\r";
        if (s.page_number) {
            const std::int64_t sno = c.page_number_of(n);
            const std::string size = sheet_text::size_text(s.job_desc_size, "10");
            t += "1 1 1 1 k BT /Tpage " + size + " Tf 0 Tc 0 Tw " +
                 geometry::stream_number(std::fabs(l.pw / 2)) + " " +
                 geometry::short_number(-s.job_desc_size.value().value_or(10)) + " Td (" +
                 std::to_string(sno) + ")Tj ET\r";
        }
    } else {
        t += "Q\r";
    }
    // Counted for every cell, as the fold fields are read per cell.
    const std::int64_t pa = fold_panels(s.fold_h), pu = fold_panels(s.fold_v);
    if (s.cut_marks) {
        t += texts.stroke;
        grid_marks(t, c, at, pa, pu);
    }
    t += " Q\r";
    if (++at.col <= l.ocol) {
        at.x += l.pw + l.gutter_wd;
    } else {
        at.col = 1;
        at.x = at.left;
        ++at.row;
        at.y -= l.ph + l.gutter_ht;
    }
}

void manual_cell(std::string& t, const single_copy_sheet_context& c, const single_copy_side& side,
                 std::size_t k, std::int64_t n, double orientation, std::vector<pdf::drawn_source>* drawn) {
    const auto& l = c.l;
    const auto u = c.u();
    const bool back = is_back(c, side) && k < l.back.size();
    if (!back && k >= l.front.size()) return;
    const single_copy_cell cell = back ? l.back[k] : l.front[k];
    double x = cell.x, a = cell.angle;
    if (back) {
        // The back cell is the front cell mirrored about the sheet's centre
        // line: its box reflected, a turned page turned the other way.
        x = behind(l.sheet_wd, cell.x, cell.angle == 0 ? l.card_wd : l.card_ht);
        a = cell.angle == 0 ? 0 : cell.angle + 180;
    }
    append_cell_frame(t, x, cell.y);
    if (orientation != 0) {
        // The half turn of a "Vertical" back keeps the page in its own cell's
        // box, which a turned cell has with width and height exchanged.
        const bool across = a != 0;
        t += geometry::rotate_page(0, 0, across ? c.pg_height : c.pg_width, across ? c.pg_width : c.pg_height,
                                   orientation);
    }
    t += '\r';
    // The turned card's shift is the placed page's own box, so the page
    // lands exactly in it.
    const double w = c.pg_width, h = c.pg_height;
    const std::string cut = single_copy_cut_marks(c.s(), c.pg_width, c.pg_height, u);
    if (n != 0) {
        if (drawn) {
            const bool across = a != 0;
            const pdf::placement frame =
                pdf::then(pdf::page_turning(across ? c.pg_height : c.pg_width,
                                            across ? c.pg_width : c.pg_height, orientation),
                          pdf::translation(x, cell.y));
            const pdf::placement cell =
                pdf::then(cell_scale(l), pdf::then(pdf::page_turning(w, h, a), frame));
            drawn->push_back({n, pdf::then(c.in.centring.shift(n), cell), c.in.centring.clip(n, cell)});
        }
        t += geometry::rotate_page(0, 0, w, h, a);
        // The scale stays with the page: the cut marks that follow are drawn
        // in the cell's unscaled frame around the scaled page.
        const std::string draw = c.in.centring.draw_text(n);
        t += l.scale_str.empty() ? draw + "\r" : "q" + l.scale_str + draw + " Q\r";
    } else if (!cut.empty()) {
        // An empty cell's marks surround its box the way a page would stand.
        t += geometry::rotate_page(0, 0, c.pg_width, c.pg_height, a);
    }
    t += cut + " Q\r Q\r";
}

}  // namespace

std::int64_t fold_panels(const geometry::held_count& folds) { return sheets::fold_panels(folds); }

std::string sheet_cells(const single_copy_sheet_context& c, const single_copy_side& side,
                        std::vector<pdf::drawn_source>* drawn) {
    const auto& l = c.l;
    const double orientation = orientation_angle(c, side);
    std::string t;
    // A back is printed after the sheet is turned over its side edge: its
    // block stands as far from the right edge as the front's stands from
    // the left, so a typed left margin holds on the back's own right edge
    // and every back lies behind its front.
    const double left = is_back(c, side)
                            ? l.sheet_wd - l.plm - double(l.ocol) * l.pw - double(l.ocol - 1) * l.gutter_wd
                            : l.plm;
    cursor at{left, l.sheet_ht - l.ph - l.ptm, 1, 1, left};
    const grid_cell_texts texts = l.manual ? grid_cell_texts{} : grid_cell_texts_of(c, orientation);
    for (std::int64_t k = 0; k < l.stacks; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int64_t n = i < side.cells.size() ? side.cells[i] : 0;
        if (l.manual)
            manual_cell(t, c, side, i, n, orientation, drawn);
        else
            grid_cell(t, c, at, n, orientation, texts, drawn);
    }
    return t;
}

}  // namespace orvane
