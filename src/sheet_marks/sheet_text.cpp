/*
 * Turns typed sheet settings into values a layout can use and words the messages that refuse or
 * explain sizes, margins, counts and folds. A check that passes returns an empty string, so the
 * caller can test the result and show it as it stands. Margin bounds are compared in points and
 * turned into the user's unit for display, while row and column counts are compared in that unit,
 * with the fit allowance converted to match. No state is kept between calls.
 */
#include "sheet_marks/sheet_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/units.h"

namespace orvane::sheets {

std::string colour(std::string_view cmyk) { return geometry::cmyk_or_black(cmyk); }

std::string size_text(const geometry::held_number& size, std::string_view fallback) {
    return size.value() ? std::string(base::trim_blanks(size.text())) : std::string(fallback);
}

std::int64_t fold_panels(const geometry::held_count& folds) {
    // A held 2.7 becomes 3.7 and is cut to 3 panels; -0.5 becomes 0.5, is cut to 0 and falls to
    // the single panel below.
    const double v = std::trunc(folds.number() + 1.0);
    // The negated test also catches a NaN. The upper limit comes before the cast, which is
    // undefined for a double beyond the integer's range; a count past it gives one panel, not the
    // limit.
    if (!(v >= 1) || v > double(base::limits::max_user_count) + 1) return 1;
    return static_cast<std::int64_t>(v);
}

namespace {

// Tries the page upright and turned, comparing the sides exactly, with no fit allowance.
bool on_sheet(double page_w, double page_h, double sheet_wd, double sheet_ht) {
    return (page_w <= sheet_wd && page_h <= sheet_ht) || (page_h <= sheet_wd && page_w <= sheet_ht);
}

}  // namespace

std::string page_size_text(double page_w, double page_h, double sheet_wd, double sheet_ht) {
    // The sizes shown are the sheet's: a page it holds neither way round
    // exceeds the sheet, one it holds exceeds only what is printed on it.
    return std::string(on_sheet(page_w, page_h, sheet_wd, sheet_ht) ? "Page size exceeds print size."
                                                                    : "Page size exceeds sheet size.") +
           "\rPage size : " + length_text(page_w) + "x" + length_text(page_h) +
           "\rSheet size : " + length_text(sheet_wd) + "x" + length_text(sheet_ht);
}

std::string print_size_text(double page_w, double page_h, double print_wd, double print_ht, double sheet_wd,
                            double sheet_ht) {
    if (!on_sheet(page_w, page_h, sheet_wd, sheet_ht))
        return page_size_text(page_w, page_h, sheet_wd, sheet_ht);
    return "Page size exceeds print size.\rPage size : " + length_text(page_w) + "x" + length_text(page_h) +
           "\rPrint size : " + length_text(print_wd) + "x" + length_text(print_ht);
}

std::string marks_room_line(double w, double h, const marks_room& room, double print_wd, double print_ht,
                            bool turn, geometry::unit u) {
    if (!room.any()) return {};
    const double slack = geometry::fit_slack_in(u);
    // The marks' room is added along the sheet's directions, not the page's: turning the page
    // swaps `w` and `h` but leaves `beside` and `over` where they are.
    const auto lies = [&](double across, double up, double beside, double over) {
        return geometry::fits_within(across + beside, print_wd, slack) &&
               geometry::fits_within(up + over, print_ht, slack);
    };
    const double beside = 2 * room.across, over = room.below + room.above;
    // Named only where the marks alone keep the page off the print area.
    if (!(lies(w, h, 0, 0) || (turn && lies(h, w, 0, 0)))) return {};
    // With a 100 x 65 page, 2 of room on each side and a 102 x 70 print area, the page alone fits
    // but 104 exceeds 102, so the line reads 104x69.
    if (lies(w, h, beside, over) || (turn && lies(h, w, beside, over))) return {};
    return std::string("\rPage size with ") + (room.cut_marks_only ? "cut marks" : "marks") + " : " +
           length_text(w + beside) + "x" + length_text(h + over);
}

std::string marks_room_note(std::int64_t placed, std::int64_t without, const marks_room& room,
                            std::string_view one, std::string_view many, geometry::unit u) {
    if (!room.any() || without <= placed) return {};
    std::string t = std::string("The room kept for the ") + (room.cut_marks_only ? "cut marks" : "marks");
    // The size is given when one figure describes all the sides; with unequal sides the sentence
    // leaves it out.
    if (room.across == room.below && room.below == room.above)
        t += ", " + length_text(room.across) + " " + geometry::unit_text(u) + " on each side,";
    return t + " leaves " + base::counted(placed, one, many) + " on a sheet; the print area holds " +
           std::to_string(without) + " without it.";
}

bool usable_length(std::string_view typed, geometry::unit u) {
    const auto v = geometry::length_in(typed, u);
    return v && *v > 0;
}

std::string length_refusal(const named_length& f, geometry::unit u) {
    return geometry::read_length(f.field, f.typed, u, f.allows).refusal;
}

std::string length_refusal(std::initializer_list<named_length> fields, geometry::unit u) {
    for (const named_length& f : fields)
        if (auto m = length_refusal(f, u); !m.empty()) return m;
    return {};
}

std::string sheet_size_refusal(std::string_view sh_wd, std::string_view sh_ht, std::string_view prt_wd,
                               std::string_view prt_ht, geometry::unit u) {
    // The four texts are checked before a size is converted, so an unreadable width is named as
    // such and does not go on as the 0 that value_or supplies.
    std::string refused = length_refusal({{sheet_width_field, sh_wd},
                                          {sheet_height_field, sh_ht},
                                          {print_width_field, prt_wd},
                                          {print_height_field, prt_ht}},
                                         u);
    if (!refused.empty()) return refused;
    return geometry::sheet_past_readers(geometry::to_points(geometry::length_in(sh_wd, u).value_or(0), u),
                                        geometry::to_points(geometry::length_in(sh_ht, u).value_or(0), u), u);
}

std::string scale_refusal(std::string_view scale_x, std::string_view scale_y, bool percent,
                          geometry::unit u) {
    constexpr geometry::length_allowance empty_or_above_zero{true, false, false, false};
    for (const auto& [field, typed] : {std::pair{"Scale X", scale_x}, std::pair{"Scale Y", scale_y}}) {
        const auto r = percent ? geometry::read_plain_number(field, typed, empty_or_above_zero)
                               : geometry::read_length(field, typed, u, empty_or_above_zero);
        if (!r.refusal.empty()) return r.refusal;
    }
    return {};
}

double scale_value(const geometry::held_number& scale, bool percent, geometry::unit u) {
    // A percentage is the held number itself; otherwise the field's text is read as a length and
    // given in `u`.
    return percent ? scale.number() : geometry::held_length(scale.text()).number(u);
}

std::string margin_refusal(named_length margin) {
    return std::string(margin.field) + " \"" + std::string(base::trim_blanks(margin.typed)) +
           "\" leaves no room for a page on the sheet.";
}

namespace {

// A length in unit `u` to the hundredth a field holds, up or down, past the
// binary noise of a sum, so that the bound typed as shown is taken.
double shown_hundredths(double points, geometry::unit u, bool up) {
    const double in_unit = std::max(0.0, geometry::from_points(points, u));
    // Keeping six decimals drops conversion noise: 4.5 come back as 4.500000000000001 gives
    // 450.0000000000001, which ceil alone would raise to 451 and show as 4.51. A real excess
    // survives: 4.501 gives 450.1, shown as 4.51 upward and 4.5 downward.
    const double hundredths = geometry::round_decimal(in_unit * 100, 6);
    return (up ? std::ceil(hundredths) : std::floor(hundredths)) / 100;
}

}  // namespace

double margin_least_shown(double least, geometry::unit u) { return shown_hundredths(least, u, true); }

namespace {

const char* outside_name(outside_print_area what) {
    switch (what) {
        case outside_print_area::copies: return "the copies";
        case outside_print_area::pages: return "the pages";
        case outside_print_area::cut_marks: return "the cut marks";
        case outside_print_area::opa_marks: return "the OPA marks";
        case outside_print_area::marks: break;
    }
    return "the marks";
}

// `shown` must already be in unit `u` and rounded toward the allowed side, as both callers pass
// it; the rounding in length_text then leaves it unchanged.
std::string outside_refusal(named_length margin, outside_print_area what, std::string_view bound,
                            double shown, geometry::unit u) {
    return std::string(margin.field) + " \"" + std::string(base::trim_blanks(margin.typed)) + "\" puts " +
           outside_name(what) + " outside the print area; the " + std::string(bound) + " is " +
           length_text(shown) + " " + geometry::unit_text(u) + ".";
}

}  // namespace

std::string margin_outside_refusal(named_length margin, outside_print_area what, double least,
                                   geometry::unit u) {
    return outside_refusal(margin, what, "least", margin_least_shown(least, u), u);
}

std::string margin_beyond_refusal(named_length margin, outside_print_area what, double most,
                                  geometry::unit u) {
    // Rounded down, where the least is rounded up: a most of 305.507 shown as 305.51 would lie
    // past the bound it states.
    return outside_refusal(margin, what, "most", shown_hundredths(most, u, false), u);
}

std::string margin_edge_refusal(named_length margin, double margin_pt, const margin_edge& edge,
                                outside_print_area pages, geometry::unit u) {
    const double least = edge.inset + edge.room;
    if (geometry::fits_within(least, margin_pt)) return {};
    // With an inset of 10 and a room of 5, a margin of 8 fails the inset too, so the pages are
    // named; a margin of 12 clears it and the marks alone are outside. Either message is given 15
    // as the least, so one correction brings both inside.
    const outside_print_area what = !geometry::fits_within(edge.inset, margin_pt) ? pages
                                    : edge.cut_marks_only ? outside_print_area::cut_marks
                                                          : outside_print_area::marks;
    return margin_outside_refusal(margin, what, least, u);
}

std::string margin_edge_refusal(std::string_view field, const geometry::held_length& typed,
                                const margin_edge& edge, outside_print_area pages, geometry::unit u) {
    if (typed.empty()) return {};
    return margin_edge_refusal({field, typed.as_typed()}, typed.points(u), edge, pages, u);
}

std::string print_area_refusal(std::string_view sh_wd, std::string_view sh_ht, std::string_view prt_wd,
                               std::string_view prt_ht, geometry::unit u) {
    auto number = [](std::string_view t, geometry::unit in) {
        return geometry::held_length(std::string(t)).number(in);
    };
    // Each side is held against its own counterpart, exactly and without turning: a 450 x 320
    // print area does not lie on a 320 x 450 sheet.
    if (number(prt_wd, u) <= number(sh_wd, u) && number(prt_ht, u) <= number(sh_ht, u)) return {};
    return "Print size exceeds sheet size.\rPrint size : " + length_text(number(prt_wd, u)) + "x" +
           length_text(number(prt_ht, u)) + "\rSheet size : " + length_text(number(sh_wd, u)) + "x" +
           length_text(number(sh_ht, u));
}

std::string typed_count_refusal(count_axis axis, std::int64_t count, double cell, double gutter,
                                double reserved, double room, geometry::unit u, std::string_view beside) {
    // There is one gutter fewer than cells: 4 cells of 50 with a gutter of 5 extend 200 + 15 =
    // 215. A count of 0 would make the gutter term negative, but typed_extent_refusal returns on
    // such a count before it uses the extent.
    return typed_extent_refusal(axis, count, cell, double(count) * cell + double(count - 1) * gutter,
                                reserved, room, u, beside);
}

std::string typed_extent_refusal(count_axis axis, std::int64_t count, double cell, double extent,
                                 double reserved, double room, geometry::unit u, std::string_view beside) {
    // A count past the limit gets no message here, so an empty result does not show that such a
    // count fits.
    if (count <= 0 || count > base::limits::max_user_count) return {};
    const double slack = geometry::fit_slack_in(u);
    // The cells' own extent is the need the user can check against what was
    // typed; the marks are named only where they alone tip it over.
    const bool cells_fit = geometry::fits_within(extent, room, slack);
    if (cells_fit && geometry::fits_within(extent + reserved, room, slack)) return {};
    // An extent of 205 with 10 reserved in a room of 210 fits by itself, so the need is 215 and
    // the marks are named. In a room of 200 the cells already fail, and the need stays 205 with no
    // word of marks.
    const double need = cells_fit ? extent + reserved : extent;
    const std::string unit = std::string(" ") + geometry::unit_text(u);
    const bool rows = axis == count_axis::rows;
    const bool one = count == 1;
    std::string t = std::to_string(count) +
                    (rows ? (one ? " row" : " rows") : (one ? " column" : " columns")) +
                    (cell > 0 ? " of " + length_text(cell) + unit : std::string()) +
                    (cells_fit ? " and the marks beside them need "
                     : one     ? " needs "
                               : " need ") +
                    length_text(need) + unit;
    if (beside.empty())
        return t + "; the print " + (rows ? "height" : "width") + " is " + length_text(room) + unit + ".";
    return t + "; the print area leaves " + length_text(room) + unit + " " + std::string(beside) + ".";
}

std::string length_text(double length) { return geometry::short_number(geometry::round_decimal(length, 2)); }

std::int64_t max_folds(double trim, geometry::unit u) {
    // To within the fit allowance: a page's box of 141.73 pt is the 50 mm
    // it was made as, 50 panels of a millimetre.
    const double panels =
        std::floor((geometry::to_points(trim, u) + geometry::fit_slack) /
                   geometry::to_points(base::limits::min_fold_panel_mm, geometry::unit::mm));
    // The negated test also turns a NaN into no folds.
    if (!(panels >= 2)) return 0;
    // Capped while still a double, so that the cast below stays in range.
    if (panels > double(base::limits::max_user_count)) return base::limits::max_user_count;
    // There is one fold fewer than panels: 50 panels take 49 folds.
    return static_cast<std::int64_t>(panels) - 1;
}

std::string fold_count_check(const geometry::held_count& fold_h, const geometry::held_count& fold_v,
                             double trim_wd, double trim_ht, geometry::unit u) {
    // The horizontal field is judged first, so its limit is the one named when both are too large.
    // The pairs hold pointers, so the held counts are not copied.
    for (const auto& [held, trim] : {std::pair{&fold_h, trim_wd}, std::pair{&fold_v, trim_ht}}) {
        // The folds a field asks for, as the marks read it.
        const double folds = held->number();
        const std::int64_t most = max_folds(trim, u);
        // A trim too narrow for two panels gives a most of 0, so even one fold is refused there
        // while 0 passes. Fractions count: 49.5 is more than 49.
        if (folds > double(most))
            return "The number of folds is too large for the trim (at most " + std::to_string(most) + ").";
    }
    return {};
}

}  // namespace orvane::sheets
