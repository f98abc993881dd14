#include "tools/imposition/ups/ups_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/limits.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/page_limit.h"
#include "sheet_marks/sheet_objects.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/ups/ups_form.h"

namespace orvane {

namespace {

using geometry::short_number;

constexpr std::int64_t max_count = base::limits::max_user_count;

}  // namespace

std::string ups_no_copy_text(double w, double h, double sheet_wd, double sheet_ht) {
    return sheets::page_size_text(w, h, sheet_wd, sheet_ht);
}

namespace {

// " sx 0 0 sy 0 0 cm ".
std::string scale_text(double sx, double sy) {
    return " " + short_number(sx) + " 0 0 " + short_number(sy) + " 0 0 cm ";
}

// Scaling and fit to page: the copy's size and the matrix it is drawn with.
// The factors are ratios of lengths typed in the preferred unit and of the
// page's sides read in it, so they are worked out there, to the bit the
// matrix has always been written with; `w` and `h` come in as the page's
// sides in the unit and leave as the copy's.
void scale_step(ups_layout& l, const ups_settings& s, double& w, double& h, geometry::unit u) {
    if (!s.scale_x.empty() || !s.scale_y.empty()) {
        const double sx = sheets::scale_value(s.scale_x, s.percent, u),
                     sy = sheets::scale_value(s.scale_y, s.percent, u);
        const double cell_wd = w, cell_ht = h;
        if (sx > 0) {
            l.scalex = s.percent ? sx / 100 : sx / cell_wd;
            if (s.scale_y.empty()) l.scaley = l.scalex;
        }
        if (sy > 0) {
            l.scaley = s.percent ? sy / 100 : sy / cell_ht;
            if (s.scale_x.empty()) l.scalex = l.scaley;
        }
        l.pg_width *= l.scalex;
        l.pg_height *= l.scaley;
        w *= l.scalex;
        h *= l.scaley;
    }
    if (s.fit_page) {
        const double a = s.cut_marks ? 2 * (s.bleed_length.number() + s.bleed_offset.number()) : 0;
        const double rows = s.rows.number(), cols = s.columns.number();
        const double pw = s.prt_wd.number(), ph = s.prt_ht.number();
        const double xg = s.xg.number(), yg = s.yg.number();
        const double lm = s.left_margin.number(), tm = s.top_margin.number();
        double f = 1;
        if (rows > 0) {
            f = (ph - yg * (rows - 1) - 2 * tm - a) / rows / h;
            if (w * f > pw - 2 * lm - a) f = (pw - 2 * lm - a) / w;
        }
        const double r = f;
        if (cols > 0) {
            f = (pw - xg * (cols - 1) - 2 * lm - a) / cols / w;
            if (h * f > ph - 2 * tm - a) f = (ph - 2 * tm - a) / h;
        }
        if (r < f) f = r;
        l.fit_scale = f;
        l.pg_width *= f;
        l.pg_height *= f;
        w *= f;
        h *= f;
    }
    // The matrix carries every factor the copy was measured with, so a copy
    // both scaled and fitted fills its cell.
    if (s.fit_page || !s.scale_x.empty() || !s.scale_y.empty())
        l.scale_str = scale_text(l.scalex * l.fit_scale, l.scaley * l.fit_scale);
}

}  // namespace

bool ups_scaled_page(const ups_settings& s, const geometry::rect& box, geometry::unit u, ups_layout& l) {
    l.pg_width = box.width();
    l.pg_height = box.height();
    // The sides as the count has always read them: a box made from a
    // two-decimal length is that length (595.28 pt is 210 mm), so a page
    // sized to the sheet fits it.
    double w = geometry::page_side(box.width(), u), h = geometry::page_side(box.height(), u);
    if (!(w > 0) || !(h > 0)) return false;
    scale_step(l, s, w, h, u);
    l.cell_wd = geometry::to_points(w, u);
    l.cell_ht = geometry::to_points(h, u);
    return l.cell_wd > 0 && l.cell_ht > 0 && std::isfinite(l.cell_wd) && std::isfinite(l.cell_ht);
}

ups_mark_room ups_mark_room_of(const ups_settings& s, geometry::unit u) {
    ups_mark_room r;
    r.mark = s.cut_marks ? s.bleed_offset.points(u) + s.bleed_length.points(u) : 0;
    const double five = geometry::to_points(5, geometry::unit::mm);
    r.side = s.r_mark && five > r.mark ? five : r.mark;
    r.top = s.top_strip && five > r.mark ? five : r.mark;
    return r;
}

sheets::marks_room ups_named_room(const ups_settings& s, const ups_mark_room& r, geometry::unit u) {
    const auto shown = [u](double v) { return geometry::from_points(v, u); };
    return {shown(r.side), shown(r.mark), shown(r.top), s.cut_marks && r.side == r.mark && r.top == r.mark};
}

std::optional<double> ups_typed_points(const geometry::held_length& field, geometry::unit u) {
    if (field.empty()) return std::nullopt;
    return field.points(u);
}

std::string ups_opa_marks(const ups_settings& s, geometry::unit u) {
    // Exact points, the magnitude: a negative entry counts by its size.
    auto p = [u](const geometry::held_length& field) { return std::fabs(field.points(u)); };
    return sheets::opa_marks({p(s.sh_wd), p(s.sh_ht), p(s.s_margin), p(s.t_margin), p(s.w_margin)});
}

ups_spacing ups_spacing_of(const ups_settings& s) {
    return s.centre_page     ? ups_spacing::centre_page
           : s.equal_margins ? ups_spacing::equal_margins
                             : ups_spacing::typed;
}

ups_axis_place ups_place_axis(const ups_axis& a, std::int64_t n, ups_spacing spacing) {
    ups_axis_place p;
    p.gutter = a.gutter;
    if (n <= 0) return p;
    const double inset = (a.sheet - a.print) / 2;
    const bool typed = a.margin.has_value();
    if (typed) spacing = ups_spacing::typed;
    if (spacing != ups_spacing::typed) {
        const auto spread = geometry::spread_on_print_area(
            spacing == ups_spacing::centre_page ? geometry::print_spread::centre_page
                                                : geometry::print_spread::equal_margins,
            a.sheet, a.print, a.near, a.far, n, a.cell, a.beside_cells, a.beside_cell);
        p.offset = spread.offset;
        p.gutter = p.centre = spread.gutter;
        return p;
    }
    if (!a.halves) {
        const double block = double(n) * a.cell + double(n - 1) * a.gutter + a.beside;
        if (!typed)
            p.offset = (a.sheet - block) / 2;
        else
            p.offset = a.margin_from_high ? a.sheet - block - *a.margin : *a.margin;
        return p;
    }
    const double half = double(n / 2) * a.cell + double(n / 2 - 1) * a.gutter;
    if (typed)
        p.offset = *a.margin;
    else if (a.c_margin)
        p.offset = (a.sheet - 2 * half - *a.c_margin) / 2;
    else
        p.offset = std::max((a.sheet - 2 * half) / 4, inset + std::max(a.near, a.far));
    p.centre = a.sheet - 2 * p.offset - 2 * half;
    return p;
}

std::int64_t ups_typed_count(const geometry::held_count& count) {
    return geometry::bounded_count(count.number());
}

std::int64_t ups_fit_count(double area, double cell, double gutter, double reserved) {
    return geometry::fitting_count(area, cell, gutter, reserved);
}

sheet_turn ups_sheet_turn(const ups_settings& s) {
    if (!s.mixed && s.tumble) return sheet_turn::tumble;
    if ((!s.mixed && s.turn) || s.duplex || s.back_side) return sheet_turn::side;
    return sheet_turn::none;
}

sheet_turn ups_backing_turn(const ups_settings& s) {
    if (!s.duplex || s.back_side || (!s.mixed && (s.turn || s.tumble))) return sheet_turn::none;
    return ups_sheet_turn(s);
}

std::string ups_margin_refusal(const ups_settings& s, geometry::unit u, const ups_mark_room& room,
                               double sheet_w, double sheet_h, double print_w, double print_h,
                               bool top_read) {
    const auto copies = sheets::outside_print_area::copies;
    std::string t =
        sheets::margin_edge_refusal(sheets::left_margin_field, s.left_margin,
                                    {(sheet_w - print_w) / 2, room.side, room.side == room.mark}, copies, u);
    if (t.empty() && top_read)
        t = sheets::margin_edge_refusal(sheets::top_margin_field, s.top_margin,
                                        {(sheet_h - print_h) / 2, room.top, room.top == room.mark}, copies,
                                        u);
    return t;
}

std::string ups_typed_refusal(const ups_settings& s, geometry::unit u, const ups_count_room& room,
                              std::int64_t cols, std::int64_t rows, double w, double h, double gx,
                              double gy) {
    using sheets::count_axis;
    const auto extent = [](std::int64_t n, double cell, double gutter, double centre) {
        const double cells = double(n) * cell + double(n - 1) * gutter;
        return centre >= 0 && n >= 2 ? cells - gutter + centre : cells;
    };
    const double across = extent(cols, w, gx, room.centre_across), up = extent(rows, h, gy, room.centre_up);
    const auto& m = room.marks;
    // The refusal shows its lengths in the preferred unit.
    const auto refusal = [u](count_axis axis, std::int64_t n, double cell, double extent_pt, double reserved,
                             double room_pt, std::string_view beside = {}) {
        const auto shown = [u](double v) { return geometry::from_points(v, u); };
        return sheets::typed_extent_refusal(axis, n, shown(cell), shown(extent_pt), shown(reserved),
                                            shown(room_pt), u, beside);
    };
    std::string t = refusal(count_axis::columns, cols, w, across, 2 * m.side, room.print_w);
    if (t.empty()) t = refusal(count_axis::rows, rows, h, up, m.mark + m.top, room.print_h);
    // Beside a typed margin the block runs from the margin to the far edge
    // of the print area.
    if (t.empty() && !s.left_margin.empty())
        t = refusal(count_axis::columns, cols, w, across, m.side,
                    (room.sheet_w + room.print_w) / 2 - s.left_margin.points(u), "right of the left margin");
    if (t.empty() && room.rows_below_top && !s.top_margin.empty())
        t = refusal(count_axis::rows, rows, h, up, m.mark,
                    (room.sheet_h + room.print_h) / 2 - s.top_margin.points(u), "below the top margin");
    return t;
}

ups_layout_result ups_sheet_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                   const sheets::plate& plate, bool back_sheet) {
    ups_layout_result r;
    ups_layout& l = r.layout;
    // The page's sides in the unit the messages show them in.
    const double page_w = geometry::page_side(box.width(), u), page_h = geometry::page_side(box.height(), u);
    l.sheet_wd = s.sh_wd.points(u);
    l.sheet_ht = s.sh_ht.points(u);
    auto no_copy = [&] {
        r.message = ups_no_copy_text(page_w, page_h, s.sh_wd.number(u), s.sh_ht.number(u));
        r.page_unfit = true;
        return r;
    };
    if (!ups_scaled_page(s, box, u, l)) return no_copy();

    l.print_wd = s.prt_wd.points(u);
    l.print_ht = s.prt_ht.points(u);
    l.obleed = s.bleed.points(u);
    l.bleed_length = s.bleed_length.points(u);
    l.bleed_offset = s.bleed_offset.points(u);
    l.gutter_wd = s.xg.points(u);
    l.gutter_ht = s.yg.points(u);
    const auto room = ups_mark_room_of(s, u);
    l.mark_allow = room.mark;
    l.side_allow = room.side;
    l.top_allow = room.top;

    const bool on_plate = plate.chosen() && !s.opa;
    if (auto m = ups_margin_refusal(s, u, room, l.sheet_wd, l.sheet_ht, l.print_wd, l.print_ht, !on_plate);
        !m.empty()) {
        r.message = std::move(m);
        return r;
    }
    const std::int64_t typed_cols = ups_typed_count(s.columns), typed_rows = ups_typed_count(s.rows);
    if (typed_cols > max_count) {
        r.message = geometry::count_too_large("columns");
        return r;
    }
    if (typed_rows > max_count) {
        r.message = geometry::count_too_large("rows");
        return r;
    }
    auto columns_of = [&](double cell, double gutter, const ups_mark_room& m) {
        return typed_cols == 0 ? ups_fit_count(l.print_wd, cell, gutter, 2 * m.side) : typed_cols;
    };
    auto rows_of = [&](double cell, double gutter, const ups_mark_room& m) {
        return typed_rows == 0 ? ups_fit_count(l.print_ht, cell, gutter, m.mark + m.top) : typed_rows;
    };
    // A typed margin keeps its edge: the block holds only the copies that
    // end, with their marks, inside the print area beside it (the print
    // area lies centred on the sheet). On a plate the gripper places the
    // block and the top margin is not read.
    const auto trial = [&](double w, double h, double gx, double gy, const ups_mark_room& m) {
        const double print_right = (l.sheet_wd + l.print_wd) / 2 - m.side;
        const double print_foot = (l.sheet_ht + l.print_ht) / 2 - m.mark;  // from the sheet's top edge
        geometry::margin_counts t{columns_of(w, gx, m), rows_of(h, gy, m)};
        t.placed_cols = t.cols, t.placed_rows = t.rows;
        if (!s.left_margin.empty()) {
            t.placed_cols =
                std::min(t.cols, geometry::fitting_beside(print_right, s.left_margin.points(u), w, gx));
        }
        if (!on_plate && !s.top_margin.empty()) {
            t.placed_rows =
                std::min(t.rows, geometry::fitting_beside(print_foot, s.top_margin.points(u), h, gy));
        }
        return t;
    };
    // Typed counts are laid out as typed or not at all: rows and columns the
    // print area cannot hold would hang off the sheet's edges.
    ups_count_room count_room{l.sheet_wd, l.sheet_ht, l.print_wd, l.print_ht, room};
    count_room.rows_below_top = !on_plate;
    const auto typed_refusal = [&](double w, double h, double gx, double gy) {
        return ups_typed_refusal(s, u, count_room, typed_cols, typed_rows, w, h, gx, gy);
    };
    const auto laid = [&](double w, double h, double gx, double gy, std::string& refusal) {
        geometry::margin_counts t = trial(w, h, gx, gy, room);
        refusal = typed_refusal(w, h, gx, gy);
        if (!refusal.empty()) t.placed_cols = t.placed_rows = 0;
        return t;
    };
    // What the print area holds without the marks' room, for the note that
    // says what the room cost; typed counts are laid out as typed.
    const auto without_marks = [&, w = l.cell_wd, h = l.cell_ht, gx = l.gutter_wd, gy = l.gutter_ht] {
        const ups_mark_room none;
        std::int64_t n = trial(w, h, gx, gy, none).placed();
        if (s.auto_rotate) n = std::max(n, trial(h, w, gy, gx, none).placed());
        return n;
    };
    // Auto Rotate lays the copies out both ways and turns them only where
    // strictly more lie on the sheet.
    std::string refusal, turned_refusal;
    geometry::margin_counts chosen = laid(l.cell_wd, l.cell_ht, l.gutter_wd, l.gutter_ht, refusal);
    if (s.auto_rotate) {
        const geometry::margin_counts turned =
            laid(l.cell_ht, l.cell_wd, l.gutter_ht, l.gutter_wd, turned_refusal);
        if (chosen.placed() < turned.placed()) {
            refusal.clear();
            std::swap(l.cell_wd, l.cell_ht);
            // The turned block keeps the gutters its counts were made with.
            std::swap(l.gutter_wd, l.gutter_ht);
            chosen = turned;
            l.auto_rotated = true;
            r.untick_back_side = true;
        }
    }
    l.ocol = chosen.placed_cols;
    l.orow = chosen.placed_rows;
    if (!refusal.empty()) {
        r.message = refusal;
        return r;
    }
    if (l.ocol <= 0 || l.orow <= 0) {
        // Copies the print area holds that a typed margin leaves no room for
        // on the sheet: the margin is named, and nothing is written.
        if (chosen.cols > 0 && chosen.placed_cols <= 0)
            r.message = sheets::margin_refusal({sheets::left_margin_field, s.left_margin.as_typed()});
        else if (chosen.cols > 0 && chosen.rows > 0)
            r.message = sheets::margin_refusal({sheets::top_margin_field, s.top_margin.as_typed()});
        else {
            // Counted on the print area: the message shows that area, and
            // the marks' room where the page alone would lie on it.
            r.page_unfit = true;
            r.message =
                sheets::print_size_text(page_w, page_h, s.prt_wd.number(u), s.prt_ht.number(u),
                                        s.sh_wd.number(u), s.sh_ht.number(u)) +
                sheets::marks_room_line(geometry::from_points(l.cell_wd, u),
                                        geometry::from_points(l.cell_ht, u), ups_named_room(s, room, u),
                                        s.prt_wd.number(u), s.prt_ht.number(u), s.auto_rotate, u);
        }
        return r;
    }
    if (l.total() > max_count) {
        r.message = geometry::count_too_large("copies per sheet");
        return r;
    }
    if ((typed_cols == 0 || typed_rows == 0) && (room.side > 0 || room.mark > 0 || room.top > 0))
        r.marks_note = sheets::marks_room_note(l.total(), without_marks(), ups_named_room(s, room, u), "copy",
                                               "copies", u);

    ups_axis across{l.sheet_wd, l.print_wd, l.cell_wd, l.gutter_wd, room.side, room.side};
    ups_axis up{l.sheet_ht, l.print_ht, l.cell_ht, l.gutter_ht, room.mark, room.top};
    across.margin = ups_typed_points(s.left_margin, u);
    up.margin = ups_typed_points(s.top_margin, u);
    up.margin_from_high = true;
    const auto spacing = ups_spacing_of(s);
    const ups_axis_place x = ups_place_axis(across, l.ocol, spacing), y = ups_place_axis(up, l.orow, spacing);
    l.left_off = x.offset, l.gutter_wd = x.gutter;
    l.bottom_off = y.offset, l.gutter_ht = y.gutter;
    // A duplex back mirrors its front's typed left margin.
    if (back_sheet && !s.left_margin.empty())
        l.left_off =
            behind(l.sheet_wd, l.left_off, double(l.ocol) * l.cell_wd + double(l.ocol - 1) * l.gutter_wd);
    if (plate.chosen() && !s.opa) l.bottom_off = geometry::to_points(plate.pl_g, u) + l.mark_allow;
    l.band_space = std::min(14.0, std::fabs(l.left_off));
    l.trim_wd = l.cell_wd - 2 * l.obleed;
    l.trim_ht = l.cell_ht - 2 * l.obleed;
    if (s.cut_marks) {
        // A turned copy keeps its fold counts on its own width and height.
        const double trim_wd = geometry::from_points(l.trim_wd, u),
                     trim_ht = geometry::from_points(l.trim_ht, u);
        r.message = l.auto_rotated ? sheets::fold_count_check(s.fold_h, s.fold_v, trim_ht, trim_wd, u)
                                   : sheets::fold_count_check(s.fold_h, s.fold_v, trim_wd, trim_ht, u);
        if (!r.message.empty()) return r;
    }
    r.ok = true;
    return r;
}

void ups_auto_sheet_size(ups_settings& s, const geometry::rect& first, geometry::unit u) {
    const double w = geometry::page_side(first.width(), u), h = geometry::page_side(first.height(), u);
    const double cols = s.columns.number(), rows = s.rows.number();
    // Two decimals rounded up, never down: the copies' exact sides must fit
    // the sheet written for them (the noise of the sum aside).
    const auto up = [](double v) {
        return geometry::fixed_number(std::ceil(geometry::round_decimal(v, 6) * 100) / 100, 2);
    };
    s.sh_wd = up(2 * s.left_margin.number() + cols * w + (cols - 1) * s.xg.number());
    s.sh_ht = up(2 * s.top_margin.number() + rows * h + (rows - 1) * s.yg.number());
    s.prt_wd = s.sh_wd;
    s.prt_ht = s.sh_ht;
}

std::optional<std::string> ups_page_size_check(const ups_settings& s, const geometry::rect& first,
                                               geometry::unit u) {
    const double w = geometry::page_side(first.width(), u), h = geometry::page_side(first.height(), u);
    const double sheet_wd = s.sh_wd.number(u), sheet_ht = s.sh_ht.number(u);
    // A sheet or print area without size holds no copy: every copy would
    // stand outside a sheet of "907.09 x 0 pts".
    // Every length field of the table, sizes first, reads whole or is
    // refused naming the field and what it holds.
    if (auto m = ups_form::table().length_refusal(s, u); !m.empty()) return m;
    if (auto m = sheets::scale_refusal(s.scale_x.text(), s.scale_y.text(), s.percent, u); !m.empty())
        return m;
    if (auto m = sheets::print_area_refusal(s.sh_wd.line_text(), s.sh_ht.line_text(), s.prt_wd.line_text(),
                                            s.prt_ht.line_text(), u);
        !m.empty())
        return m;
    // A sheet no reader shows is refused by name; one sized to the copies
    // names the pages it is made for.
    std::optional<geometry::page_size> made_for;
    if (s.auto_size) made_for = geometry::page_size{first.width(), first.height()};
    if (auto m = geometry::sheet_past_readers(s.sh_wd.points(u), s.sh_ht.points(u), u, made_for); !m.empty())
        return m;
    // The OPA dots keep their typed distance from the sheet's edges.
    if (s.opa) {
        const auto p = [u](const geometry::held_length& field) { return field.magnitude(u); };
        if (auto m = sheets::opa_margin_refusal(
                {p(s.sh_wd), p(s.sh_ht), p(s.s_margin), p(s.t_margin), p(s.w_margin)}, p(s.prt_wd),
                p(s.prt_ht), s.s_margin.as_typed(), s.t_margin.as_typed(), u);
            !m.empty())
            return m;
    }
    if ((w > h && w > sheet_wd && w > sheet_ht) || (h > w && h > sheet_wd && h > sheet_ht))
        return ups_no_copy_text(w, h, sheet_wd, sheet_ht);
    return std::nullopt;
}

pdf::placement ups_copy_scale(const ups_layout& l) {
    return l.scale_str.empty() ? pdf::placement{}
                               : pdf::scaling(l.scalex * l.fit_scale, l.scaley * l.fit_scale);
}

void note_ups_copy(std::vector<pdf::drawn_source>* drawn, std::int64_t form, const ups_layout& l,
                   const pdf::placement& cell, const ups_back_fit* fit) {
    const bool clipped = fit && !fit->plain;
    const pdf::placement inner = clipped ? fit->matrix : ups_copy_scale(l);
    std::optional<geometry::rect> clip;
    if (clipped) clip = fit->clip.transform({cell.a, cell.b, cell.c, cell.d, cell.e, cell.f});
    if (drawn) drawn->push_back({form, pdf::then(inner, cell), clip});
}

std::string ups_copy_draw(const ups_layout& l, std::int64_t form, const ups_back_fit* fit) {
    return (fit && !fit->plain ? fit->text : l.scale_str) + "/P" + std::to_string(form) + " Do";
}

std::string ups_back_cell_refusal(std::int64_t page, const geometry::rect& back_box, const ups_layout& front,
                                  geometry::unit u) {
    const double wd = front.auto_rotated ? front.cell_ht : front.cell_wd;
    const double ht = front.auto_rotated ? front.cell_wd : front.cell_ht;
    return back_cell_refusal(page, page - 1, back_box.width(), back_box.height(), wd, ht, u);
}

std::optional<ups_back_fit> ups_back_fit_of(const ups_layout& front, const geometry::rect& back_box,
                                            geometry::unit u, int back_turn) {
    const double fx = front.scalex * front.fit_scale, fy = front.scaley * front.fit_scale;
    // The sides as the count reads them, so a back of its front's size fits
    // exactly.
    const auto side = [u](double pts) { return geometry::to_points(geometry::page_side(pts, u), u); };
    const double fw = side(front.pg_width / fx), fh = side(front.pg_height / fy);
    const double bw = side(back_box.width()), bh = side(back_box.height());
    ups_back_fit fit;
    if (bw == fw && bh == fh) {
        fit.plain = true;
        return fit;
    }
    // A back may pass its front's copy by the overhang: it prints only in
    // the copy's own place, never over the neighbour that abuts it.
    fit.clip = geometry::rect(0, 0, front.pg_width, front.pg_height);
    const std::string clip =
        geometry::clip_box(fit.clip.left(), fit.clip.bottom(), fit.clip.width(), fit.clip.height());
    const back_stand stand = back_stand_in(fw, fh, bw, bh);
    if (stand == back_stand::none) return std::nullopt;
    const bool upright = stand == back_stand::upright;
    // The back as drawn, its own sides scaled by the factors of the front's
    // sides it lies along.
    const double w = back_box.width(), h = back_box.height();
    if (upright) {
        const double x = (front.pg_width - w * fx) / 2, y = (front.pg_height - h * fy) / 2;
        fit.matrix = pdf::then(pdf::scaling(fx, fy), pdf::translation(x, y));
        fit.text = clip + geometry::move(x, y) + (front.scale_str.empty() ? "" : scale_text(fx, fy));
        return fit;
    }
    const double across = h * fx, up = w * fy;  // the turned back's extent in the front's frame
    const double x = (front.pg_width - across) / 2, y = (front.pg_height - up) / 2;
    // The back sheet is the front's turned over its side edge, which
    // reverses every turn: a back that shows its head a quarter clockwise
    // of its front's through the sheet is drawn a quarter anticlockwise.
    const int degrees = 360 - back_head_turn(back_turn);
    const double at_x = degrees == 270 ? x + across : x, at_y = degrees == 270 ? y : y + up;
    fit.matrix = pdf::then(pdf::scaling(fy, fx), pdf::turned_at(degrees, at_x, at_y));
    fit.text = clip + geometry::move(at_x, at_y) + geometry::rotate_deg(degrees) +
               (front.scale_str.empty() ? "" : scale_text(fy, fx));
    return fit;
}

}  // namespace orvane
