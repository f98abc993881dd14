#include "tools/imposition/single_copy/single_copy_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "pdf/object_text.h"
#include "sheet_marks/sheet_objects.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/single_copy/single_copy_form.h"

namespace orvane {

namespace {

using geometry::read_number;
using geometry::short_number;

constexpr std::int64_t max_count = base::limits::max_user_count;

single_copy_layout_result stop(std::string message) {
    single_copy_layout_result r;
    r.message = std::move(message);
    return r;
}

// Typed counts are refused before anything is laid out with them.
std::string check_typed_counts(const single_copy_settings& s) {
    if (s.rows.number() > double(max_count)) return geometry::count_too_large("rows");
    if (s.columns.number() > double(max_count)) return geometry::count_too_large("columns");
    // A negative count would otherwise lose to the turned grid and be
    // replaced silently; it asks for no cell at all.
    if (s.rows.number() < 0 || s.columns.number() < 0) return single_copy_no_cell_text;
    return {};
}

// Lowers a count of cells until they fit `area` with their gutters and the
// space reserved beside them. The closed form jumps next to the answer, so a
// count from a tiny page or a wide gutter costs a step or two, never one step
// per cell; `touching` lets the cells fill the area exactly.
std::int64_t reduce_to_fit(std::int64_t n, double cell, double gutter, double reserved, double area,
                           bool touching) {
    auto too_big = [&](std::int64_t k) {
        const double need = reserved + double(k) * cell + double(k - 1) * gutter;
        return touching ? need > area : need >= area;
    };
    if (n <= 0 || !too_big(n)) return n;
    // A gutter as negative as the cell is wide makes fewer cells no smaller.
    if (!(cell + gutter > 0)) return 0;
    const double estimate = std::floor((area - reserved + gutter) / (cell + gutter));
    if (estimate + 2 < double(n)) n = std::max<std::int64_t>(0, geometry::bounded_count(estimate) + 2);
    while (n > 0 && too_big(n)) --n;
    return n;
}

// Fills in the row and column counts for the fit option: the fewest rows,
// and as many columns as fit them, whose cells outnumber the pages. Bounded:
// a print area with no room for a row stops instead of searching forever.
// Lengths in the unit `u`: the search only finds counts.
std::string fit_search(single_copy_layout& l, const single_copy_settings& s, std::int64_t pages,
                       double card_wd, double card_ht, double msp) {
    const double prt_wd = s.prt_wd.number(), prt_ht = s.prt_ht.number();
    const double xg = s.xg.number(), yg = s.yg.number();
    const double lm = s.left_margin.number(), tm = s.top_margin.number();
    std::int64_t r = 1, c = 1;
    while (pages >= r * c) {
        ++r;
        if (r > max_count) return single_copy_no_cell_text;
        const double h = (prt_ht - double(r - 1) * yg - 2 * tm - msp) / double(r);
        const double w = h / card_ht * card_wd;
        if (!(h > 0) || !(w > 0) || !std::isfinite(w)) return single_copy_no_cell_text;
        c = geometry::bounded_count(prt_wd / w);
        if (c > max_count) return geometry::count_too_large("columns");
        c = reduce_to_fit(c, w, xg, 2 * lm + msp, prt_wd, false);
    }
    l.rows = std::to_string(r);
    l.columns = std::to_string(c);
    l.counts_found = true;
    return {};
}

std::string geometry_step(single_copy_layout& l, const single_copy_settings& s, const geometry::rect& first,
                          std::int64_t pages, geometry::unit u) {
    // The factors are found in the unit the scale and the fit are typed in;
    // the card goes to points once they are. A page side is the length the
    // box was made from (595.28 is 210 mm), so a sheet of 420 mm holds two
    // pages of 210.
    double card_wd = geometry::page_side(first.width(), u);
    double card_ht = geometry::page_side(first.height(), u);
    // A page without area can be neither scaled nor counted.
    if (!(card_wd > 0) || !(card_ht > 0) || !std::isfinite(card_wd) || !std::isfinite(card_ht))
        return single_copy_no_cell_text;

    // A sheet or print area without size holds no page, and a print area
    // beyond its sheet (a width of 32 typed for 320) would place pages off
    // it: every page would stand outside the sheet.
    // Every length field of the table, sizes first, reads whole or is
    // refused naming the field and what it holds.
    if (auto m = single_copy_form::table().length_refusal(s, u); !m.empty()) return m;
    if (auto m = sheets::scale_refusal(s.scale_x.text(), s.scale_y.text(), s.percent, u); !m.empty())
        return m;
    if (auto m = sheets::print_area_refusal(s.sh_wd.line_text(), s.sh_ht.line_text(), s.prt_wd.line_text(),
                                            s.prt_ht.line_text(), u);
        !m.empty())
        return m;
    if (auto m = geometry::sheet_past_readers(s.sh_wd.points(u), s.sh_ht.points(u), u); !m.empty()) return m;

    l.bl = s.bleed.points(u);
    l.bll = s.bleed_length.points(u);
    l.blo = s.bleed_offset.points(u);
    // The fit search's mark space, in the unit.
    const double msp = s.cut_marks ? 2 * (s.bleed_offset.number() + s.bleed_length.number()) : 0;

    l.scalex = l.scaley = 1;
    l.scale_str.clear();
    if (!s.scale_x.empty() || !s.scale_y.empty()) {
        const double sx = sheets::scale_value(s.scale_x, s.percent, u),
                     sy = sheets::scale_value(s.scale_y, s.percent, u);
        if (sx > 0) {
            l.scalex = s.percent ? sx / 100 : sx / card_wd;
            if (s.scale_y.empty()) l.scaley = l.scalex;
        }
        if (sy > 0) {
            l.scaley = s.percent ? sy / 100 : sy / card_ht;
            if (s.scale_x.empty()) l.scalex = l.scaley;
        }
        card_wd *= l.scalex;
        card_ht *= l.scaley;
        l.scale_str = " " + short_number(l.scalex) + " 0 0 " + short_number(l.scaley) + " 0 0 cm ";
    }

    l.rows = s.rows;
    l.columns = s.columns;
    l.counts_found = false;
    l.fit_scale = 1;
    if (s.fit_page) {
        const double prt_wd = s.prt_wd.number(u), prt_ht = s.prt_ht.number(u);
        const double aw = prt_wd - 2 * s.left_margin.number() - msp;
        const double ah = prt_ht - 2 * s.top_margin.number() - msp;
        if (l.rows.empty() && l.columns.empty()) {
            if (auto m = fit_search(l, s, pages, card_wd, card_ht, msp); !m.empty()) return m;
        }
        const double rows = l.rows.number(), cols = l.columns.number();
        double f = 1;
        if (rows > 0) {
            f = (ah - (rows - 1) * s.yg.number()) / rows / card_ht;
            if (card_wd * f > aw) f = aw / card_wd;
        }
        const double row_result = f;
        if (cols > 0) {
            f = (aw - (cols - 1) * s.xg.number()) / cols / card_wd;
            if (card_ht * f > ah) f = ah / card_ht;
        }
        if (f > row_result) f = row_result;
        if (!(f > 0) || !std::isfinite(f)) return single_copy_no_cell_text;
        l.fit_scale = f;
        card_wd *= f;
        card_ht *= f;
        // The pages are drawn with every factor the card was measured with,
        // so a scaled and fitted page fills exactly the cell laid out for it.
        l.scalex *= f;
        l.scaley *= f;
        l.scale_str = " " + short_number(l.scalex) + " 0 0 " + short_number(l.scaley) + " 0 0 cm ";
    }

    l.card_wd = geometry::to_points(card_wd, u);
    l.card_ht = geometry::to_points(card_ht, u);
    l.sheet_wd = s.sh_wd.points(u);
    l.sheet_ht = s.sh_ht.points(u);
    l.print_wd = s.prt_wd.points(u);
    l.print_ht = s.prt_ht.points(u);

    // A page the sheet holds neither way round exceeds the sheet itself,
    // whichever of its sides is the longer: no count of cells says more.
    const bool upright = l.card_wd <= l.sheet_wd && l.card_ht <= l.sheet_ht;
    const bool turned = l.card_ht <= l.sheet_wd && l.card_wd <= l.sheet_ht;
    if (!upright && !turned)
        return sheets::page_size_text(card_wd, card_ht, s.sh_wd.number(u), s.sh_ht.number(u));
    return {};
}

// The manual layout field and its text as its refusals name them.
std::string manual_named(const single_copy_settings& s) {
    return geometry::field_and_typed(single_copy_layout_field, s.layout);
}

}  // namespace

manual_lines read_manual_lines(const single_copy_settings& s) {
    manual_lines out;
    const std::string lay = pdf::single_space(s.layout);
    if (lay.empty()) return out;
    // The text behind the kind letter is a list of tokens separated by
    // single blanks: an orientation letter and a cell count each.
    const std::string rest = pdf::single_space(std::string_view(lay).substr(1));
    std::string_view remaining = rest;
    std::int64_t cells = 0;
    while (!remaining.empty()) {
        const auto blank = remaining.find(' ');
        const std::string_view t = remaining.substr(0, blank);
        remaining = blank == std::string_view::npos ? std::string_view{} : remaining.substr(blank + 1);
        // A count that is no number ("abc", "P3x") or below none is a typing
        // slip, named with the layout: read as no cells it would leave only
        // "Page size exceeds print area size." to say what was wrong.
        const std::string_view count_text = t.substr(1);
        const auto count =
            geometry::read_plain_number(single_copy_layout_field, count_text, geometry::any_length);
        if (!count.refusal.empty()) {
            out.refusal = manual_named(s) + ": \"" + std::string(t) +
                          "\" is not a letter and a number of cells (\"P3\", \"L2\").";
            return out;
        }
        const std::int64_t n = geometry::bounded_count(read_number(count_text));
        if (n < 0) {
            out.refusal = manual_named(s) + ": \"" + std::string(t) + "\" is a count of less than 0 cells.";
            return out;
        }
        cells += n;
        if (n > max_count || cells > max_count) {
            out.refusal = geometry::count_too_large("cells");
            return out;
        }
        out.lines.push_back({t[0] == 'P' || t[0] == 'p', n});
    }
    if (cells < 1) out.refusal = manual_named(s) + " lays out no cell.";
    return out;
}

namespace {

// A manual layout is laid out as typed or not at all, as typed rows and
// columns are: each line of cells must lie across the print area with its
// marks beside it, and the lines together up it (or across, for columns).
// The refusal names the layout and what does not fit.
std::string manual_refusal(const single_copy_layout& l, const single_copy_settings& s, bool columns,
                           const std::vector<std::int64_t>& counts, const std::vector<double>& along,
                           const std::vector<double>& across, double span, geometry::unit u) {
    using sheets::count_axis;
    const auto in_u = [u](double pts) { return geometry::from_points(pts, u); };
    const double print_wd = s.prt_wd.number(u), print_ht = s.prt_ht.number(u);
    // Along a line the cells stand with the gutter of that direction and the
    // marks' room at both ends of the line.
    const count_axis line_axis = columns ? count_axis::rows : count_axis::columns;
    const double line_gutter = in_u(columns ? l.gutter_ht : l.gutter_wd);
    const double line_room = columns ? in_u(l.msp + l.tsp) : in_u(2 * l.ssp);
    const double line_print = columns ? print_ht : print_wd;
    std::string t;
    for (std::size_t i = 0; i < counts.size() && t.empty(); ++i)
        t = sheets::typed_count_refusal(line_axis, counts[i], in_u(along[i]), line_gutter, line_room,
                                        line_print, u);
    if (t.empty()) {
        // The lines side by side: one cell length where they share it.
        const bool same =
            std::all_of(across.begin(), across.end(), [&](double a) { return a == across.front(); });
        t = sheets::typed_extent_refusal(
            columns ? count_axis::columns : count_axis::rows, static_cast<std::int64_t>(counts.size()),
            same ? in_u(across.front()) : 0, in_u(span), columns ? in_u(2 * l.ssp) : in_u(l.msp + l.tsp),
            columns ? print_wd : print_ht, u);
    }
    if (t.empty()) return t;
    return manual_named(s) + ": " + t;
}

std::string manual_step(single_copy_layout& l, const single_copy_settings& s, const std::string& lay,
                        geometry::unit u) {
    l.manual = true;
    l.pmode = 'P';
    l.stacks = 0;
    l.front.clear();
    l.back.clear();
    const bool columns = lay[0] == 'C' || lay[0] == 'c';
    struct token {
        std::int64_t n;
        double w, h, a;
    };
    std::vector<token> tokens;
    const manual_lines lines_typed = read_manual_lines(s);
    if (!lines_typed.refusal.empty()) return lines_typed.refusal;
    for (const manual_line& line : lines_typed.lines) {
        tokens.push_back(line.upright ? token{line.cells, l.card_wd, l.card_ht, 0}
                                      : token{line.cells, l.card_ht, l.card_wd, 90});
        l.stacks += line.cells;
    }
    {
        std::vector<std::int64_t> counts;
        std::vector<double> along, across;
        counts.reserve(tokens.size()), along.reserve(tokens.size()), across.reserve(tokens.size());
        double lines = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const auto& t = tokens[i];
            counts.push_back(t.n);
            along.push_back(columns ? t.h : t.w);
            across.push_back(columns ? t.w : t.h);
            lines += (i ? (columns ? l.gutter_wd : l.gutter_ht) : 0) + across.back();
        }
        if (auto m = manual_refusal(l, s, columns, counts, along, across, lines, u); !m.empty()) return m;
    }

    // The block of lines is centred across the lines; each line is centred
    // along itself.
    double span = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i) span += columns ? l.gutter_wd : l.gutter_ht;
        span += columns ? tokens[i].w : tokens[i].h;
    }
    if (columns)
        l.plm = (l.sheet_wd - span) / 2;
    else
        l.pbm = (l.sheet_ht - span) / 2;
    l.front.reserve(static_cast<std::size_t>(l.stacks));
    for (const auto& t : tokens) {
        const double n = double(t.n);
        if (columns) {
            l.pbm = (l.sheet_ht - n * t.h - (n - 1) * l.gutter_ht) / 2;
            for (std::int64_t k = 0; k < t.n; ++k) {
                l.front.push_back({l.plm, l.pbm, t.a});
                l.pbm += l.gutter_ht + t.h;
            }
            l.plm += l.gutter_wd + t.w;
        } else {
            l.plm = (l.sheet_wd - n * t.w - (n - 1) * l.gutter_wd) / 2;
            for (std::int64_t k = 0; k < t.n; ++k) {
                l.front.push_back({l.plm, l.pbm, t.a});
                l.plm += l.gutter_wd + t.w;
            }
            l.pbm += l.gutter_ht + t.h;
        }
    }
    if (s.duplex) l.back.assign(l.front.rbegin(), l.front.rend());
    l.ocol = l.stacks;
    l.orow = 1;
    return {};
}

// Columns and rows of upright (or, with the sides exchanged, turned) cells
// that fit the print area with the mark spaces kept free, to a hundredth
// of a point.
std::int64_t fitting(double area, double cell, double gutter, double reserved) {
    return geometry::fitting_count(area, cell, gutter, reserved, geometry::fit_slack);
}

// The grid's margin along one axis: from the sheet's left edge to the first
// column, or from its bottom edge to the bottom row. A typed margin is that
// distance, as the captions "Margin Left" and "Bottom" say; otherwise the
// grid is centred, and the centring options spread the cells over the print
// area less the marks' room (`near` at the low edge, `far` at the high),
// setting the gutter, so that no page or mark leaves the print area. The
// two axes are settled independently.
double grid_margin(const geometry::held_length& typed, double sheet, double print, double near, double far,
                   std::int64_t count, double cell, double& gutter, const single_copy_settings& s,
                   geometry::unit u) {
    const double n = double(count);
    if (!typed.empty()) return typed.points(u);
    if (s.centre_page || s.equal_margins) {
        const auto spread = geometry::spread_on_print_area(
            s.centre_page ? geometry::print_spread::centre_page : geometry::print_spread::equal_margins,
            sheet, print, near, far, count, cell);
        gutter = spread.gutter;
        return spread.offset;
    }
    return (sheet - n * cell - (n - 1) * gutter) / 2;
}

std::string grid_step(single_copy_layout& l, const single_copy_settings& s, geometry::unit u) {
    l.manual = false;
    // A typed margin is the distance from its own edge: one that sets the
    // pages or their cut marks in the press's unprintable edge is refused
    // with the least that keeps them in.
    const auto pages = sheets::outside_print_area::pages;
    if (auto m = sheets::margin_edge_refusal(sheets::left_margin_field, s.left_margin,
                                             {(l.sheet_wd - l.print_wd) / 2, l.ssp}, pages, u);
        !m.empty())
        return m;
    if (auto m = sheets::margin_edge_refusal(sheets::bottom_margin_field, s.top_margin,
                                             {(l.sheet_ht - l.print_ht) / 2, l.msp}, pages, u);
        !m.empty())
        return m;
    const double typed_cols = l.columns.number(), typed_rows = l.rows.number();
    // Cells of w by h, counted as if they were count_w by count_h: a typed
    // count turns the cells by the box alone and keeps the count left blank
    // as found for upright pages.
    const sheets::marks_room room{l.ssp, l.msp, l.tsp, s.cut_marks && l.tsp == l.msp};
    // The same room as the messages show it.
    const sheets::marks_room room_in_u{geometry::from_points(l.ssp, u), geometry::from_points(l.msp, u),
                                       geometry::from_points(l.tsp, u), room.cut_marks_only};
    const auto trial = [&](double w, double h, double count_w, double count_h, const sheets::marks_room& m) {
        geometry::margin_counts t;
        t.cols = typed_cols != 0 ? geometry::bounded_count(typed_cols)
                                 : fitting(l.print_wd, count_w, l.gutter_wd, 2 * m.across);
        t.rows = typed_rows != 0 ? geometry::bounded_count(typed_rows)
                                 : fitting(l.print_ht, count_h, l.gutter_ht, m.below + m.above);
        t.placed_cols = t.cols, t.placed_rows = t.rows;
        const double slack = geometry::fit_slack;
        // Beside a typed margin the grid ends, with its marks, inside the
        // print area, which lies centred on the sheet.
        const double print_right = (l.sheet_wd + l.print_wd) / 2 - m.across,
                     print_top = (l.sheet_ht + l.print_ht) / 2 - m.above;
        if (!s.left_margin.empty())
            t.placed_cols = std::min(t.cols, geometry::fitting_beside(print_right, s.left_margin.points(u), w,
                                                                      l.gutter_wd, slack));
        if (!s.top_margin.empty())
            t.placed_rows = std::min(
                t.rows, geometry::fitting_beside(print_top, s.top_margin.points(u), h, l.gutter_ht, slack));
        return t;
    };
    // Typed counts are laid out as typed or not at all: rows and columns the
    // print area cannot hold would hang off the sheet.
    // The refusals count and show their lengths in the unit.
    const auto in_u = [u](double pts) { return geometry::from_points(pts, u); };
    const auto typed_refusal = [&](double w_pt, double h_pt) {
        using sheets::count_axis;
        const double w = in_u(w_pt), h = in_u(h_pt), gutter_wd = in_u(l.gutter_wd),
                     gutter_ht = in_u(l.gutter_ht);
        const double ssp = in_u(l.ssp), msp = in_u(l.msp), tsp = in_u(l.tsp);
        const double sheet_wd = s.sh_wd.number(u), sheet_ht = s.sh_ht.number(u),
                     print_wd = s.prt_wd.number(u), print_ht = s.prt_ht.number(u);
        const std::int64_t cols = geometry::bounded_count(typed_cols),
                           rows = geometry::bounded_count(typed_rows);
        std::string t =
            sheets::typed_count_refusal(count_axis::columns, cols, w, gutter_wd, 2 * ssp, print_wd, u);
        if (t.empty())
            t = sheets::typed_count_refusal(count_axis::rows, rows, h, gutter_ht, msp + tsp, print_ht, u);
        // Beside a typed margin the grid runs from the margin to the far
        // edge of the print area.
        if (t.empty() && !s.left_margin.empty())
            t = sheets::typed_count_refusal(count_axis::columns, cols, w, gutter_wd, ssp,
                                            (sheet_wd + print_wd) / 2 - s.left_margin.number(), u,
                                            "right of the left margin");
        if (t.empty() && !s.top_margin.empty())
            t = sheets::typed_count_refusal(count_axis::rows, rows, h, gutter_ht, tsp,
                                            (sheet_ht + print_ht) / 2 - s.top_margin.number(), u,
                                            "above the bottom margin");
        return t;
    };
    const auto laid = [&](double w, double h, double count_w, double count_h, std::string& refusal) {
        geometry::margin_counts t = trial(w, h, count_w, count_h, room);
        refusal = typed_refusal(w, h);
        if (!refusal.empty()) t.placed_cols = t.placed_rows = 0;
        return t;
    };
    std::string refusal, turned_refusal;
    geometry::margin_counts chosen = laid(l.card_wd, l.card_ht, l.card_wd, l.card_ht, refusal);
    l.pmode = 'P';
    const bool auto_rotate = s.auto_rotate && !l.counts_found;
    if (auto_rotate) {
        // Both layouts are laid out and the one that places more pages on
        // the sheet is kept; a tie keeps the box's rule (turned for typed
        // counts, upright otherwise).
        const bool typed = typed_cols > 0 || typed_rows > 0;
        const geometry::margin_counts turned =
            typed ? laid(l.card_ht, l.card_wd, l.card_wd, l.card_ht, turned_refusal)
                  : laid(l.card_ht, l.card_wd, l.card_ht, l.card_wd, turned_refusal);
        if (turned_refusal.empty() &&
            (typed ? turned.placed() >= chosen.placed() : turned.placed() > chosen.placed())) {
            l.pmode = 'L';
            chosen = turned;
            refusal.clear();
        }
    }
    if (!refusal.empty()) return refusal;
    l.ocol = chosen.placed_cols;
    l.orow = chosen.placed_rows;
    // A margin beside which not one of the cells the print area holds lies
    // on the sheet is named.
    if (chosen.cols >= 1 && chosen.rows >= 1 && chosen.cols <= max_count && chosen.rows <= max_count) {
        if (l.ocol < 1) return sheets::margin_refusal({sheets::left_margin_field, s.left_margin.as_typed()});
        if (l.orow < 1) return sheets::margin_refusal({sheets::bottom_margin_field, s.top_margin.as_typed()});
    }
    if (l.ocol > max_count || l.orow > max_count)
        return geometry::count_too_large(l.ocol > max_count ? "columns" : "rows");
    // A page that fits neither way, or a typed count of 0 or less, leaves no
    // cell to place a page in.
    // The message shows the page and the print area it was counted on.
    // The marks' room is named where the page alone would lie on the area.
    if (l.ocol < 1 || l.orow < 1) {
        const double card_wd = in_u(l.card_wd), card_ht = in_u(l.card_ht);
        const double print_wd = s.prt_wd.number(u), print_ht = s.prt_ht.number(u);
        return std::string(single_copy_no_cell_text) + "\rPage size : " + sheets::length_text(card_wd) + "x" +
               sheets::length_text(card_ht) + "\rPrint size : " + sheets::length_text(print_wd) + "x" +
               sheets::length_text(print_ht) +
               sheets::marks_room_line(card_wd, card_ht, room_in_u, print_wd, print_ht, auto_rotate, u);
    }
    l.stacks = l.ocol * l.orow;
    if (l.stacks > max_count) return geometry::count_too_large("cells");
    // Typed counts are laid out as typed; a count found on the print area
    // says what the marks' room cost it.
    if ((typed_cols == 0 || typed_rows == 0) && room.any()) {
        const sheets::marks_room none{0, 0, 0, room.cut_marks_only};
        std::int64_t without = trial(l.card_wd, l.card_ht, l.card_wd, l.card_ht, none).placed();
        if (auto_rotate)
            without = std::max(without, trial(l.card_ht, l.card_wd, l.card_ht, l.card_wd, none).placed());
        l.marks_note = sheets::marks_room_note(l.stacks, without, room_in_u, "page", "pages", u);
    }
    l.pw = l.pmode == 'P' ? l.card_wd : l.card_ht;
    l.ph = l.pmode == 'P' ? l.card_ht : l.card_wd;

    l.plm = grid_margin(s.left_margin, l.sheet_wd, l.print_wd, l.ssp, l.ssp, l.ocol, l.pw, l.gutter_wd, s, u);
    l.pbm = grid_margin(s.top_margin, l.sheet_ht, l.print_ht, l.msp, l.tsp, l.orow, l.ph, l.gutter_ht, s, u);
    // The rows are placed from the top; a typed bottom margin, or the room
    // of marks that differ above and below, leaves above the block whatever
    // the sheet has to spare.
    const bool centred = s.top_margin.empty() && (!(s.centre_page || s.equal_margins) || l.msp == l.tsp);
    l.ptm = centred ? l.pbm : l.sheet_ht - double(l.orow) * l.ph - double(l.orow - 1) * l.gutter_ht - l.pbm;
    l.twd = l.pw - 2 * l.bl;
    l.tht = l.ph - 2 * l.bl;
    return {};
}

}  // namespace

single_copy_layout_result single_copy_sheet_layout(const single_copy_settings& s, const geometry::rect& first,
                                                   std::int64_t page_count, geometry::unit u) {
    if (auto m = check_typed_counts(s); !m.empty()) return stop(std::move(m));
    single_copy_layout_result r;
    auto& l = r.layout;
    if (auto m = geometry_step(l, s, first, page_count, u); !m.empty()) return stop(std::move(m));
    // The OPA dots keep their typed distance from the sheet's edges.
    if (s.opa) {
        if (auto m = sheets::opa_margin_refusal({l.sheet_wd, l.sheet_ht, s.s_margin.magnitude(u),
                                                 s.t_margin.magnitude(u), s.w_margin.magnitude(u)},
                                                l.print_wd, l.print_ht, s.s_margin.as_typed(),
                                                s.t_margin.as_typed(), u);
            !m.empty())
            return stop(std::move(m));
    }

    // Mark spaces: the cut marks need their offset and length beside the
    // grid; OPA marks need their dot clear of the top edge.
    l.msp = s.cut_marks ? l.blo + l.bll : 0;
    l.ssp = l.msp;
    l.tsp = l.msp;
    if (s.opa) {
        const double opa_space =
            geometry::to_points(12.5, geometry::unit::mm) - s.w_margin.points(geometry::unit::mm);
        if (opa_space > l.tsp) l.tsp = opa_space;
    }
    l.gutter_wd = s.xg.points(u);
    l.gutter_ht = s.yg.points(u);

    const std::string lay = pdf::single_space(s.layout);
    auto m = lay.empty() ? grid_step(l, s, u) : manual_step(l, s, lay, u);
    if (!m.empty()) return stop(std::move(m));
    // Fold marks divide the grid's trims; a manual layout draws none.
    if (s.cut_marks && !l.manual) {
        if (auto folds = sheets::fold_count_check(s.fold_h, s.fold_v, geometry::from_points(l.twd, u),
                                                  geometry::from_points(l.tht, u), u);
            !folds.empty())
            return stop(std::move(folds));
    }
    r.ok = true;
    return r;
}

std::vector<single_copy_cell> single_copy_cells(const single_copy_layout& l, bool back_side) {
    if (l.manual) return back_side && !l.back.empty() ? l.back : l.front;
    std::vector<single_copy_cell> cells;
    if (l.ocol < 1 || l.orow < 1 || l.ocol * l.orow > max_count) return cells;
    cells.reserve(static_cast<std::size_t>(l.ocol * l.orow));
    const double angle = l.pmode == 'P' ? 0 : 90;
    double y = l.sheet_ht - l.ph - l.ptm;
    for (std::int64_t r = 0; r < l.orow; ++r) {
        double x = l.plm;
        for (std::int64_t c = 0; c < l.ocol; ++c) {
            cells.push_back({x, y, angle});
            x += l.pw + l.gutter_wd;
        }
        y -= l.ph + l.gutter_ht;
    }
    return cells;
}

single_copy_blank_plan single_copy_blanks(const single_copy_layout& l, bool duplex, bool repeat,
                                          std::int64_t page_count) {
    single_copy_blank_plan p;
    const std::int64_t d = duplex ? 2 * l.stacks : l.stacks;
    if (d <= 0) return p;
    const std::int64_t rest = page_count % d;
    if (rest > 0) {
        p.blank_no = d - rest;
        const std::string n = base::counted(p.blank_no, "blank", "blanks");
        p.question = repeat ? "Repeat pages to fill " + n + " ?" : "Add " + n + " at end and proceed ?";
        p.declined = "Please add " + n + ".";
    }
    p.append = repeat ? 0 : p.blank_no;
    return p;
}

}  // namespace orvane
