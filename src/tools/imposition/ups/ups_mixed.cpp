#include "tools/imposition/ups/ups_mixed.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/limits.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_objects.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

namespace {

constexpr auto even = ups_even;

// What front and back share: the copy, the sheet values, the mark spaces
// and the main grid's counts upright.
bool common_layout(mixed_result& r, const ups_settings& s, const geometry::rect& box, geometry::unit u) {
    mixed_layout& l = r.layout;
    const bool scaled = ups_scaled_page(s, box, u, l.page);
    l.sheet_wd = s.sh_wd.points(u);
    l.sheet_ht = s.sh_ht.points(u);
    l.print_wd = s.prt_wd.points(u);
    l.print_ht = s.prt_ht.points(u);
    l.gutter_wd = s.xg.points(u);
    l.gutter_ht = s.yg.points(u);
    l.bleed = s.bleed.points(u);
    l.bleed_offset = s.bleed_offset.points(u);
    l.bleed_length = s.bleed_length.points(u);
    l.page.obleed = l.bleed;
    if (!scaled) {
        r.message =
            ups_no_copy_text(geometry::pref_units(box.width(), u), geometry::pref_units(box.height(), u),
                             s.sh_wd.number(u), s.sh_ht.number(u));
        return false;
    }
    const auto room = ups_mark_room_of(s, u);
    l.cut_space = room.mark;
    l.side_space = room.side;
    l.top_space = room.top;
    return true;
}

std::int64_t columns_of(const ups_settings& s, const mixed_layout& l, double cell, double gutter) {
    const std::int64_t typed = ups_typed_count(s.columns);
    return typed != 0 ? typed : ups_fit_count(l.print_wd, cell, gutter, 2 * l.side_space);
}

std::int64_t rows_of(const ups_settings& s, const mixed_layout& l, double cell, double gutter) {
    const std::int64_t typed = ups_typed_count(s.rows);
    return typed != 0 ? typed : ups_fit_count(l.print_ht, cell, gutter, l.cut_space + l.top_space);
}

// A typed margin keeps its edge: of the cards the print area holds, only
// those that end, with their marks, inside the print area beside the margin
// are taken (a back sheet mirrors its front, so there the left margin stands
// at the right; the print area lies centred, so its far edge is the same).
// On a plate the gripper places the grid and the top margin is not read.
struct margin_room {
    const ups_settings& s;
    bool on_plate;
    geometry::unit u;
    double side_space, cut_space;  // the marks' room at the far edges
    // The typed margins in points.
    double left() const { return s.left_margin.points(u); }
    double top() const { return s.top_margin.points(u); }
    // The far edges of the print area, from the margin's edge of the sheet.
    double far_across(double sheet_w, double print_w) const { return (sheet_w + print_w) / 2 - side_space; }
    double far_down(double sheet_h, double print_h) const { return (sheet_h + print_h) / 2 - cut_space; }
    std::int64_t cols(double sheet_w, double print_w, std::int64_t n, double cell, double gutter) const {
        if (s.left_margin.empty()) return n;
        return std::min(n, geometry::fitting_beside(far_across(sheet_w, print_w), left(), cell, gutter));
    }
    std::int64_t rows(double sheet_h, double print_h, std::int64_t n, double cell, double gutter) const {
        if (on_plate || s.top_margin.empty()) return n;
        return std::min(n, geometry::fitting_beside(far_down(sheet_h, print_h), top(), cell, gutter));
    }
    // What the print area leaves beside a grid `used` long from the margin.
    double across(double sheet_w, double print_w, double used) const {
        return s.left_margin.empty() ? 1e300 : far_across(sheet_w, print_w) - left() - used;
    }
    double up(double sheet_h, double print_h, double used) const {
        return on_plate || s.top_margin.empty() ? 1e300 : far_down(sheet_h, print_h) - top() - used;
    }
    // What a strip centred across (up) the sheet may span and keep clear of
    // the margin.
    double centred_across(double sheet_w) const {
        return s.left_margin.empty() ? 1e300 : sheet_w - 2 * left();
    }
    double centred_up(double sheet_h) const {
        return on_plate || s.top_margin.empty() ? 1e300 : sheet_h - 2 * top();
    }
};

// The strips of turned cells in the room the main grid leaves. The right
// strip spans the print height and the top strip the print width, so where
// both would exist their cards would overlap: the top strip is left out
// beside a right strip.
void strips(mixed_layout& l, const margin_room& room) {
    const double w = l.w(), h = l.h();
    const double grid_wd = double(l.ocol) * w + double(l.ocol - 1) * l.gutter_wd;
    const double grid_ht = double(l.orow) * h + double(l.orow - 1) * l.gutter_ht;
    const double spare_wd = std::min(l.print_wd - grid_wd, room.across(l.sheet_wd, l.print_wd, grid_wd));
    const double spare_ht = std::min(l.print_ht - grid_ht, room.up(l.sheet_ht, l.print_ht, grid_ht));
    if (h + l.gutter_wd > 0 && geometry::fits_within(h + l.gutter_wd, spare_wd)) {
        l.right_cols = geometry::fitting_count(spare_wd, h + l.gutter_wd);
        l.right_rows = std::min(ups_fit_count(l.print_ht, w, l.gutter_ht, l.cut_space + l.top_space),
                                geometry::fitting_count(room.centred_up(l.sheet_ht), w, l.gutter_ht));
        l.right_cells = l.right_cols * l.right_rows;
        if (l.right_cells > 0)
            l.right_strip_wd = double(l.right_cols) * (h + l.gutter_wd);
        else
            l.right_cols = l.right_rows = 0;
    }
    if (l.right_cells == 0 && w + l.gutter_ht > 0 && geometry::fits_within(w + l.gutter_ht, spare_ht)) {
        l.top_rows = geometry::fitting_count(spare_ht, w + l.gutter_ht);
        l.top_cols = std::min(ups_fit_count(l.print_wd, h, l.gutter_wd, 2 * l.side_space),
                              geometry::fitting_count(room.centred_across(l.sheet_wd), h, l.gutter_wd));
        l.top_cells = l.top_cols * l.top_rows;
        if (l.top_cells > 0)
            l.top_strip_ht = double(l.top_rows) * (w + l.gutter_ht);
        else
            l.top_cols = l.top_rows = 0;
    }
}

void position(mixed_layout& l, const ups_settings& s, const sheets::plate& plate, geometry::unit u) {
    ups_axis across{l.sheet_wd, l.print_wd, l.w(), l.gutter_wd, l.side_space, l.side_space, l.right_strip_wd};
    ups_axis up{l.sheet_ht, l.print_ht, l.h(), l.gutter_ht, l.cut_space, l.top_space, l.top_strip_ht};
    across.margin = ups_typed_points(s.left_margin, u);
    up.margin = ups_typed_points(s.top_margin, u);
    up.margin_from_high = true;
    across.beside_cells = l.right_cols, across.beside_cell = l.h();
    up.beside_cells = l.top_rows, up.beside_cell = l.w();
    const auto spacing = ups_spacing_of(s);
    // Along a strip its cells stand as a block of their own, centred on the
    // sheet, spread as the grid's cells are where no margin is typed along
    // it (a typed margin does not place them).
    const auto along = [&](const ups_axis& a) { return a.margin ? ups_spacing::typed : spacing; };
    const ups_axis_place top = ups_place_axis(
        {l.sheet_wd, l.print_wd, l.h(), l.gutter_wd, l.side_space, l.side_space}, l.top_cols, along(across));
    const ups_axis_place right = ups_place_axis(
        {l.sheet_ht, l.print_ht, l.w(), l.gutter_ht, l.cut_space, l.top_space}, l.right_rows, along(up));
    l.top_strip_left = top.offset, l.top_strip_gutter = top.gutter;
    l.right_strip_bottom = right.offset, l.right_strip_gutter = right.gutter;
    const ups_axis_place x = ups_place_axis(across, l.ocol, spacing), y = ups_place_axis(up, l.orow, spacing);
    l.grid_left = x.offset, l.gutter_wd = x.gutter;
    l.grid_bottom = y.offset, l.gutter_ht = y.gutter;
    if (plate.chosen() && !s.opa) l.grid_bottom = geometry::to_points(plate.pl_g, u) + l.cut_space;
}

// A margin beside which not one of the cards the print area holds lies on
// the sheet is named.
bool check_margins(mixed_result& r, const ups_settings& s, std::int64_t print_cols, std::int64_t print_rows) {
    const auto& l = r.layout;
    if (l.ocol > 0 && l.orow > 0) return true;
    if (print_cols > 0 && l.ocol <= 0)
        r.message = sheets::margin_refusal({sheets::left_margin_field, s.left_margin.as_typed()});
    else if (print_cols > 0 && print_rows > 0)
        r.message = sheets::margin_refusal({sheets::top_margin_field, s.top_margin.as_typed()});
    return r.message.empty();
}

// A typed margin that sets the cards or their marks in the press's
// unprintable edge is refused with the least that keeps them in.
bool check_margin_edges(mixed_result& r, const ups_settings& s, geometry::unit u, bool on_plate) {
    const auto& l = r.layout;
    r.message = ups_margin_refusal(s, u, {l.cut_space, l.side_space, l.top_space}, l.sheet_wd, l.sheet_ht,
                                   l.print_wd, l.print_ht, !on_plate);
    return r.message.empty();
}

// Typed counts are laid out as typed or not at all (an even count across
// the halves of work and turn); the grid's cells `w` x `h` are placed with
// gutters `gx` and `gy`.
std::string typed_refusal(const ups_settings& s, const mixed_layout& l, geometry::unit u, bool on_plate,
                          double w, double h, double gx, double gy) {
    ups_count_room room{
        l.sheet_wd, l.sheet_ht, l.print_wd, l.print_ht, {l.cut_space, l.side_space, l.top_space}};
    room.rows_below_top = !on_plate;
    const std::int64_t cols = ups_typed_count(s.columns);
    return ups_typed_refusal(s, u, room, s.turn ? even(cols) : cols, ups_typed_count(s.rows), w, h, gx, gy);
}

bool check_counts(mixed_result& r, const ups_settings& s, const geometry::rect& box, geometry::unit u) {
    const auto& l = r.layout;
    if (l.ocol <= 0 || l.orow <= 0) {
        const double w = geometry::pref_units(box.width(), u), h = geometry::pref_units(box.height(), u);
        // Where the card alone would lie on the print area the marks' room
        // keeps it off: the message shows that area and names the room.
        // Work and turn needs two cards across, which one card's room cannot
        // speak for.
        const bool cut_marks_only = s.cut_marks && l.side_space == l.cut_space && l.top_space == l.cut_space;
        // Shown in the preferred unit.
        const auto shown = [u](double v) { return geometry::from_points(v, u); };
        const double sheet_wd = shown(l.sheet_wd), sheet_ht = shown(l.sheet_ht), print_wd = shown(l.print_wd),
                     print_ht = shown(l.print_ht);
        const std::string marks = s.turn ? std::string()
                                         : sheets::marks_room_line(shown(l.w()), shown(l.h()),
                                                                   {shown(l.side_space), shown(l.cut_space),
                                                                    shown(l.top_space), cut_marks_only},
                                                                   print_wd, print_ht, s.auto_rotate, u);
        r.message = marks.empty()
                        ? ups_no_copy_text(w, h, sheet_wd, sheet_ht)
                        : sheets::print_size_text(w, h, print_wd, print_ht, sheet_wd, sheet_ht) + marks;
        return false;
    }
    if (l.total() > base::limits::max_user_count || l.ocol * l.orow > base::limits::max_user_count) {
        r.message = geometry::count_too_large("copies per sheet");
        return false;
    }
    return true;
}

// The strips turn the page a quarter, so either edge of the trim may carry
// either fold count: both must fit the shorter edge.
bool check_folds(mixed_result& r, const ups_settings& s, geometry::unit u) {
    if (!s.cut_marks) return true;
    const double shorter = geometry::from_points(std::min(r.layout.page.trim_wd, r.layout.page.trim_ht), u);
    r.message = sheets::fold_count_check(s.fold_h, s.fold_v, shorter, shorter, u);
    return r.message.empty();
}

}  // namespace

mixed_result ups_mixed_front_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                    const sheets::plate& plate) {
    mixed_result r;
    mixed_layout& l = r.layout;
    if (!common_layout(r, s, box, u)) return r;
    const margin_room room{s, plate.chosen() && !s.opa, u, l.side_space, l.cut_space};
    if (!check_margin_edges(r, s, u, room.on_plate)) return r;
    const auto turn_even = [&](std::int64_t n) { return s.turn ? even(n) : n; };
    const std::int64_t print_cols = turn_even(columns_of(s, l, l.w(), l.gutter_wd));
    const std::int64_t print_rows = rows_of(s, l, l.h(), l.gutter_ht);
    l.ocol = turn_even(room.cols(l.sheet_wd, l.print_wd, print_cols, l.w(), l.gutter_wd));
    l.orow = room.rows(l.sheet_ht, l.print_ht, print_rows, l.h(), l.gutter_ht);
    std::string refusal = typed_refusal(s, l, u, room.on_plate, l.w(), l.h(), l.gutter_wd, l.gutter_ht);
    if (!refusal.empty()) l.ocol = 0;
    bool mixed = s.mixed;
    if (s.auto_rotate) {
        // The turned grid is placed with the gutters of the upright one.
        std::int64_t aocol = turn_even(room.cols(
            l.sheet_wd, l.print_wd, turn_even(columns_of(s, l, l.h(), l.gutter_ht)), l.h(), l.gutter_wd));
        const std::int64_t aorow =
            room.rows(l.sheet_ht, l.print_ht, rows_of(s, l, l.w(), l.gutter_wd), l.w(), l.gutter_ht);
        if (!typed_refusal(s, l, u, room.on_plate, l.h(), l.w(), l.gutter_wd, l.gutter_ht).empty()) aocol = 0;
        if (geometry::placed_cells(l.ocol, l.orow) < geometry::placed_cells(aocol, aorow)) {
            refusal.clear();
            std::swap(l.page.cell_wd, l.page.cell_ht);
            l.grid_turned = true;
            l.ocol = aocol;
            l.orow = aorow;
            mixed = false;
            r.untick_mixed_and_back_side = true;
        }
    }
    if (!refusal.empty()) {
        r.message = refusal;
        return r;
    }
    if (mixed && l.ocol > 0 && l.orow > 0) strips(l, room);
    if (!check_margins(r, s, print_cols, print_rows) || !check_counts(r, s, box, u)) return r;
    position(l, s, plate, u);
    l.page.trim_wd = l.w() - 2 * l.bleed;
    l.page.trim_ht = l.h() - 2 * l.bleed;
    if (!check_folds(r, s, u)) return r;
    r.ok = true;
    return r;
}

mixed_result ups_mixed_back_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                   const sheets::plate& plate) {
    mixed_result r;
    mixed_layout& l = r.layout;
    l.back = true;
    if (!common_layout(r, s, box, u)) return r;
    const margin_room room{s, plate.chosen() && !s.opa, u, l.side_space, l.cut_space};
    if (!check_margin_edges(r, s, u, room.on_plate)) return r;
    std::int64_t print_cols = columns_of(s, l, l.w(), l.gutter_wd),
                 print_rows = rows_of(s, l, l.h(), l.gutter_ht);
    l.ocol = room.cols(l.sheet_wd, l.print_wd, print_cols, l.w(), l.gutter_wd);
    l.orow = room.rows(l.sheet_ht, l.print_ht, print_rows, l.h(), l.gutter_ht);
    // The back holds the front's typed counts, upright.
    r.message = typed_refusal(s, l, u, room.on_plate, l.w(), l.h(), l.gutter_wd, l.gutter_ht);
    if (!r.message.empty()) return r;
    if (s.mixed && l.ocol > 0 && l.orow > 0) strips(l, room);
    if (s.auto_rotate) {
        // On the turned sheet the trial's rows run across and its columns
        // up, each with the gutter the grid is placed with.
        const std::int64_t print_rocol = columns_of(s, l, l.h(), l.gutter_ht);
        const std::int64_t print_rorow = rows_of(s, l, l.w(), l.gutter_wd);
        const std::int64_t rocol = room.rows(l.sheet_wd, l.print_wd, print_rocol, l.h(), l.gutter_ht);
        const std::int64_t rorow = room.cols(l.sheet_ht, l.print_ht, print_rorow, l.w(), l.gutter_wd);
        if (geometry::placed_cells(l.ocol, l.orow) + l.right_cells + l.top_cells <
            geometry::placed_cells(rocol, rorow)) {
            // The sheet turns a quarter: its fields exchanged for this sheet
            // only, the pages upright on it.
            l.pmode = 'L';
            std::swap(l.sheet_wd, l.sheet_ht);
            std::swap(l.print_wd, l.print_ht);
            l.ocol = rorow;
            l.orow = rocol;
            r.untick_mixed_and_back_side = true;
            l.right_cols = l.right_rows = l.top_cols = l.top_rows = 0;
            l.right_cells = l.top_cells = 0;
            l.right_strip_wd = l.top_strip_ht = 0;
            print_cols = print_rorow;
            print_rows = print_rocol;
        }
    }
    if (!check_margins(r, s, print_cols, print_rows) || !check_counts(r, s, box, u)) return r;
    position(l, s, plate, u);
    l.page.trim_wd = l.w() - 2 * l.bleed;
    l.page.trim_ht = l.h() - 2 * l.bleed;
    if (!check_folds(r, s, u)) return r;
    r.ok = true;
    return r;
}

pdf::new_page ups_mixed_page(const ups_file_input& f, const mixed_sheet& sheet, pdf::reference page_tree,
                             pdf::reference content, std::int64_t font_object) {
    const auto& l = sheet.layout;
    const bool plate = f.plate.chosen();
    std::vector<std::int64_t> forms{sheet.form_no};
    // The following page, shown by the right half under work and turn, is
    // one more resource unless it is the same form.
    if (!l.back && f.settings.turn) forms.push_back(sheet.next_form_no);
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(plate ? geometry::to_points(f.plate.pl_x, f.unit) : l.sheet_wd,
                                plate ? geometry::to_points(f.plate.pl_y, f.unit) : l.sheet_ht);
    if (l.pmode != 'P') page.rotate = 90;
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", forms));
    page.contents = {content.number};
    return page;
}

namespace {

struct walk_values {
    double W, H, gx, gy;  // page in points, gutters in points (magnitude)
};

walk_values values_of(const mixed_layout& l) {
    return {l.page.pg_width, l.page.pg_height, std::fabs(l.gutter_wd), std::fabs(l.gutter_ht)};
}

sheets::cell_mark_geometry mark_geometry(const ups_file_input& f, const mixed_layout& l,
                                         bool exchange_folds) {
    const auto& s = f.settings;
    const std::int64_t h = sheets::fold_panels(s.fold_h), v = sheets::fold_panels(s.fold_v);
    return {l.w(),
            l.h(),
            l.bleed,
            l.bleed_offset,
            l.bleed_length,
            l.page.trim_wd,
            l.page.trim_ht,
            exchange_folds ? v : h,
            exchange_folds ? h : v};
}

// A cell's marks after its own "q" line: the colour and the sides asked
// for, then "Q".
void cell_marks(std::string& t, const ups_file_input& f, const sheets::cell_mark_geometry& g,
                sheets::cell_edges edges) {
    const auto& s = f.settings;
    if (s.cut_marks) {
        t += sheets::stroke_colour(s.cut_mark_color);
        t += sheets::cell_edge_marks(g, edges, sheets::edge_style::left_right_bottom_top);
    }
    t += "Q\r";
}

std::string front_cells(const ups_file_input& f, const mixed_sheet& sheet,
                        std::vector<pdf::drawn_source>* drawn) {
    const auto& s = f.settings;
    const auto& l = sheet.layout;
    const auto v = values_of(l);
    const std::string own = "/P" + std::to_string(sheet.form_no);
    std::string t;
    // The main grid: placements, then the marks over the same cells.
    const auto cells = sheets::grid_cells(l.grid_left, l.grid_bottom, l.w(), l.h(), l.gutter_wd, l.gutter_ht,
                                          l.orow, l.ocol);
    for (const auto& c : cells) {
        const bool next_half = s.turn && double(c.col) > double(l.ocol) / 2;
        if (next_half) {
            // The last page has no following page: its cells stay empty.
            if (sheet.next_form_no != 0) {
                const std::string next = "/P" + std::to_string(sheet.next_form_no);
                if (!l.grid_turned) {
                    note_ups_copy(drawn, sheet.next_form_no, l.page, pdf::translation(c.x, c.y));
                    t += "q " + geometry::move(c.x, c.y) + " q " + l.page.scale_str + next + " Do Q\r";
                } else {
                    note_ups_copy(drawn, sheet.next_form_no, l.page, pdf::turned_at(270, c.x + v.H, c.y));
                    t += "q " + geometry::move(c.x + v.H, c.y) + geometry::rotate_deg(270) + " q " +
                         l.page.scale_str + next + " Do Q\r";
                }
            }
        } else if (!l.grid_turned) {
            if (!s.head || c.row % 2 == 1) {
                note_ups_copy(drawn, sheet.form_no, l.page, pdf::translation(c.x, c.y));
                t += "q " + geometry::move(c.x, c.y) + " q " + l.page.scale_str + own + " Do Q\r";
            } else {
                note_ups_copy(drawn, sheet.form_no, l.page, pdf::turned_at(180, c.x + v.W, c.y + v.H));
                t += "q " + geometry::move(c.x + v.W, c.y + v.H) + geometry::rotate_deg(180) + " q " +
                     l.page.scale_str + own + " Do Q\r";
            }
        } else if (!s.head || c.col % 2 == 1) {
            note_ups_copy(drawn, sheet.form_no, l.page, pdf::turned_at(90, c.x, c.y + v.W));
            t += "q " + geometry::move(c.x, c.y + v.W) + geometry::rotate_deg(90) + l.page.scale_str + own +
                 " Do\r";
        } else {
            note_ups_copy(drawn, sheet.form_no, l.page, pdf::turned_at(270, c.x + v.H, c.y));
            t += "q " + geometry::move(c.x + v.H, c.y) + geometry::rotate_deg(270) + l.page.scale_str + own +
                 " Do\r";
        }
        t += "Q\r";
    }
    const auto grid_marks = mark_geometry(f, l, l.grid_turned);
    for (const auto& c : cells) {
        t += sheets::cell_group_start(c.x, c.y);
        cell_marks(t, f, grid_marks,
                   {s.inner || c.col == 1, s.inner || (c.col == l.ocol && l.right_cells == 0),
                    s.inner || c.row == 1, s.inner || (c.row == l.orow && l.top_cells == 0)});
    }

    // The strips: the page a quarter turn away, its folds turning with it.
    const auto strip_marks = mark_geometry(f, l, false);
    auto strip = [&](std::int64_t rows, std::int64_t cols, double start_x, double start_y, bool right,
                     double gx, double gy) {
        for (int pass = 0; pass < 2; ++pass) {
            double y = start_y;
            for (std::int64_t row = 1; row <= rows; ++row) {
                double x = start_x;
                for (std::int64_t col = 1; col <= cols; ++col) {
                    const std::string at = right ? geometry::move(x, y) + geometry::rotate_deg(-90)
                                                 : geometry::move(x, y + v.W) + geometry::rotate_deg(90);
                    if (pass == 0) {
                        note_ups_copy(drawn, sheet.form_no, l.page,
                                      right ? pdf::turned_at(-90, x, y) : pdf::turned_at(90, x, y + v.W));
                        t += "q " + at + l.page.scale_str + own + " Do\rQ\r";
                    } else {
                        t += "q " + at + "\r";
                        const sheets::cell_edges e =
                            right ? sheets::cell_edges{s.inner || row == 1, s.inner || row == rows,
                                                       s.inner || col == cols, s.inner}
                                  : sheets::cell_edges{s.inner || row == rows, s.inner, s.inner || col == 1,
                                                       s.inner || col == cols};
                        cell_marks(t, f, strip_marks, e);
                    }
                    x += v.H + gx;
                }
                y += v.W + gy;
            }
        }
    };
    if (l.right_cells > 0) {
        const double x0 = l.grid_left + double(l.ocol) * v.W + double(l.ocol - 1) * v.gx + v.H + v.gx;
        strip(l.right_rows, l.right_cols, x0, l.right_strip_bottom, true, v.gx,
              std::fabs(l.right_strip_gutter));
    }
    if (l.top_cells > 0) {
        const double y0 = l.grid_bottom + double(l.orow) * v.H + double(l.orow - 1) * v.gy + v.gy;
        strip(l.top_rows, l.top_cols, l.top_strip_left, y0, false, std::fabs(l.top_strip_gutter), v.gy);
    }
    return t;
}

std::string back_cells(const ups_file_input& f, const mixed_sheet& sheet, bool flip_back,
                       std::vector<pdf::drawn_source>* drawn) {
    const auto& s = f.settings;
    const auto& l = sheet.layout;
    const auto v = values_of(l);
    const ups_back_fit* fit = sheet.fit ? &*sheet.fit : nullptr;
    const std::string draw = " q " + ups_copy_draw(l.page, sheet.form_no, fit) + " Q\r";
    const auto note = [&](const pdf::placement& cell) {
        note_ups_copy(drawn, sheet.form_no, l.page, cell, fit);
    };
    const auto g = mark_geometry(f, l, false), grid_marks = mark_geometry(f, l, l.grid_turned);
    std::string t;
    // The main grid, each row from the right.
    double y = l.grid_bottom;
    // A front's turned grid is backed by cards turned the other way: its
    // column c behind this sheet's column c, counted from the right.
    const double cell_w = l.grid_turned ? v.H : v.W;
    for (std::int64_t row = 1; row <= l.orow; ++row) {
        double x = behind(l.sheet_wd, l.grid_left, cell_w);
        for (std::int64_t col = 1; col <= l.ocol; ++col) {
            if (!l.grid_turned) {
                note(pdf::translation(x, y));
                t += "q " + geometry::move(x, y) + draw;
            } else {
                // The marks are drawn upright over the turned card's cell.
                const bool ccw = s.head && col % 2 == 0;
                note(ccw ? pdf::turned_at(90, x, y + v.W) : pdf::turned_at(270, x + v.H, y));
                t += "q " +
                     (ccw ? geometry::move(x, y + v.W) + geometry::rotate_deg(90)
                          : geometry::move(x + v.H, y) + geometry::rotate_deg(270)) +
                     draw + "Q\r" + sheets::cell_group_start(x, y);
            }
            cell_marks(t, f, grid_marks,
                       {s.inner || (col == l.ocol && l.right_cells == 0), s.inner || col == 1,
                        s.inner || row == 1, s.inner || (row == l.orow && l.top_cells == 0)});
            x -= l.w() + v.gx;
        }
        y += l.h() + v.gy;
    }
    if (l.right_cells > 0) {
        y = l.right_strip_bottom + v.W;
        for (std::int64_t row = 1; row <= l.right_rows; ++row) {
            double x = behind(l.sheet_wd, l.grid_left, double(l.ocol) * v.W + double(l.ocol) * v.gx + v.H);
            for (std::int64_t col = 1; col <= l.right_cols; ++col) {
                note(pdf::turned_at(90, x, y));
                t += "q " + geometry::move(x, y) + geometry::rotate_deg(90) + draw;
                cell_marks(t, f, g,
                           {s.inner || row == l.right_rows, s.inner || row == 1,
                            s.inner || col == l.right_cols, s.inner});
                x -= v.H + v.gx;
            }
            y += v.W + std::fabs(l.right_strip_gutter);
        }
    }
    if (l.top_cells > 0) {
        y = l.grid_bottom + double(l.orow) * v.H + double(l.orow - 1) * v.gy + v.gy;
        for (std::int64_t row = 1; row <= l.top_rows; ++row) {
            double x = behind(l.sheet_wd, l.top_strip_left, 0);
            for (std::int64_t col = 1; col <= l.top_cols; ++col) {
                if (!flip_back) {
                    note(pdf::turned_at(90, x - v.H, y + v.W));
                    t += "q " + geometry::move(x - v.H, y + v.W) + geometry::rotate_deg(90) + draw;
                    cell_marks(t, f, g,
                               {s.inner || row == l.top_rows, s.inner, s.inner || col == l.top_cols,
                                s.inner || col == 1});
                } else {
                    note(pdf::turned_at(270, x, y));
                    t += "q " + geometry::move(x, y) + geometry::rotate_deg(270) + draw;
                    cell_marks(t, f, g,
                               {s.inner, s.inner || row == l.top_rows, s.inner || col == 1,
                                s.inner || col == l.top_cols});
                }
                x -= v.H + std::fabs(l.top_strip_gutter);
            }
            y += v.W + v.gy;
        }
    }
    return t;
}

}  // namespace

std::string ups_mixed_content(const ups_file_input& f, const mixed_sheet& sheet, std::int64_t page_count,
                              const mixed_options& options, std::vector<pdf::drawn_source>* drawn) {
    const auto& s = f.settings;
    const auto& l = sheet.layout;
    const auto u = f.unit;
    const sheets::sheet_frame frame{
        u,           l.sheet_wd,    l.sheet_ht,
        l.grid_left, l.grid_bottom, double(l.orow) * l.h() + double(l.orow - 1) * l.gutter_ht};
    const sheets::description_fields fields{f.file_name, sheet.index + 1, page_count, f.date};
    std::string t;
    if (!sheets::is_none(s.job_color_row)) {
        if (!l.back) {
            const double inset = std::min(14.0, std::fabs(l.grid_left));
            t += sheets::job_band(frame, f.plate, s.job_color_row, s.job_color, inset, sheet.index % 2 == 0);
        } else {
            // Without a plate the plate is the sheet: the band ends at the
            // sheet's right edge, never on the cards.
            // Five units wide, as the band has always been drawn.
            const double plate_x = f.plate.chosen() ? geometry::to_points(f.plate.pl_x, u) : l.sheet_wd;
            const double plate_o = f.plate.chosen() ? geometry::to_points(f.plate.pl_o, u) : 0;
            const double band = geometry::to_points(5, u);
            const auto n = [](double v) { return sheets::length_text(std::fabs(v)); };
            t += "q " + sheets::colour(s.job_color) + " k " + n(plate_x - (plate_x - l.sheet_wd) / 2 - band) +
                 " " + n(plate_o) + " " + n(band) + " " + n(l.sheet_ht) + " re f Q\r";
        }
    }
    t += sheets::plate_placement(frame, f.plate);
    t += sheets::side_lay_marks(frame, f.plate);
    t += sheets::plate_description(frame, f.plate, fields);
    t += sheets::colour_letter_patches(frame, f.plate);
    if (s.r_mark) t += sheets::side_register_marks(frame, sheets::point_form::magnitude);
    if (s.top_strip) t += sheets::top_colour_strip(frame);
    t += sheets::job_description(frame, described_turn(s.job_desc, ups_sheet_turn(s)), s.job_desc_size,
                                 fields, sheets::point_form::magnitude);
    if (sheet.form_no != 0) {
        t += l.back ? back_cells(f, sheet, !options.every_page_back && s.flip_back, drawn)
                    : front_cells(f, sheet, drawn);
    }
    if (s.sheet_centre) t += sheets::sheet_centre_lines(frame, l.orow, l.ocol, s.cut_mark_color);
    if (s.opa) {
        // The dots stand at the corners of the sheet as drawn, turned or not.
        const auto p = [u](const geometry::held_length& field) { return field.magnitude(u); };
        t += sheets::opa_marks(
            {std::fabs(l.sheet_wd), std::fabs(l.sheet_ht), p(s.s_margin), p(s.t_margin), p(s.w_margin)});
    }
    return t;
}

mixed_plan ups_mixed_plan(ups_settings& s, std::span<const std::int64_t> forms,
                          const geometry::rect_table& boxes, geometry::unit u, const sheets::plate& plate,
                          const mixed_options& options) {
    mixed_plan plan;
    plan.sheets.reserve(forms.size());
    for (std::size_t k = 0; k < forms.size() && k < boxes.size(); ++k) {
        const bool back = options.every_page_back || (s.duplex && k % 2 == 1);
        mixed_result r;
        std::optional<ups_back_fit> fit;
        if (back && !options.every_page_back) {
            // A duplex back is its front's sheet mirrored, whatever its own
            // layout would hold: every card then backs the card before it,
            // the back's page fitted into its front's cell.
            r.ok = true;
            r.layout = plan.sheets.back().layout;
            r.layout.back = true;
            fit =
                ups_back_fit_of(r.layout.page, boxes[k], u, k < options.turns.size() ? options.turns[k] : 0);
            if (!fit) {
                plan.message =
                    ups_back_cell_refusal(static_cast<std::int64_t>(k) + 1, boxes[k], r.layout.page, u);
                return plan;
            }
        } else {
            r = back ? ups_mixed_back_layout(s, boxes[k], u, plate)
                     : ups_mixed_front_layout(s, boxes[k], u, plate);
        }
        if (r.untick_mixed_and_back_side) {
            s.mixed = false;
            s.back_side = false;
        }
        if (!r.ok) {
            plan.message = std::move(r.message);
            return plan;
        }
        mixed_sheet sheet;
        sheet.index = static_cast<std::int64_t>(k);
        sheet.form_no = forms[k];
        sheet.next_form_no = k + 1 < forms.size() ? forms[k + 1] : 0;
        sheet.layout = std::move(r.layout);
        sheet.fit = std::move(fit);
        plan.sheets.push_back(std::move(sheet));
    }
    plan.ok = true;
    return plan;
}

void write_mixed_sheets(const ups_file_input& f, const mixed_plan& plan, std::int64_t page_count,
                        pdf::pdf_output& out, pdf::reference page_tree, std::int64_t font_object,
                        const mixed_options& options) {
    const auto [pages, contents] = out.reserve_sheets(plan.sheets.size());
    out.add_page_tree(page_tree, pages);
    for (std::size_t k = 0; k < plan.sheets.size(); ++k) {
        const auto& sheet = plan.sheets[k];
        pdf::new_page page = ups_mixed_page(f, sheet, page_tree, contents[k], font_object);
        const std::string content = ups_mixed_content(f, sheet, page_count, options, &page.shows);
        out.add_page(pages[k], std::move(page));
        out.add_stream(contents[k], {}, content, pdf::stream_line_end::in_bytes);
    }
}

}  // namespace orvane
