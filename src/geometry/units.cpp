/*
 * Converts lengths between the user's units and points, and matches unit names to the enumeration.
 * Conversions to points divide before multiplying, and from_points inverts them by dividing by the
 * size of one unit. page_side combines these with round_decimal, testing a rounded length by
 * converting it back.
 */
#include "geometry/units.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

double between_units(double v, unit from, unit to) {
    switch (to) {
        case unit::mm: return from == unit::in ? v * 25.4 : from == unit::cm ? v * 10 : v;
        case unit::in: return from == unit::mm ? v / 25.4 : from == unit::cm ? v / 2.54 : v;
        case unit::cm: return from == unit::mm ? v / 10 : from == unit::in ? v * 2.54 : v;
    }
    return v;
}

unit unit_from_text(std::string_view text) {
    const auto t = base::trim_blanks(text);
    if (base::same_text(t, "in")) return unit::in;
    if (base::same_text(t, "cm")) return unit::cm;
    return unit::mm;
}

std::optional<unit> unit_of_ending(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    // Nothing is trimmed here, so "8.5in " with a trailing blank names no unit.
    const auto end = text.substr(text.size() - 2);
    if (base::same_text(end, "mm")) return unit::mm;
    if (base::same_text(end, "in")) return unit::in;
    if (base::same_text(end, "cm")) return unit::cm;
    return std::nullopt;
}

const char* unit_text(unit u) {
    switch (u) {
        case unit::in: return "in";
        case unit::cm: return "cm";
        case unit::mm: break;
    }
    return "mm";
}

double round_decimal(double x, int n) {
    const double p = std::pow(10.0, n);
    return std::round(x * p) / p;
}

double to_points(double length, unit u) {
    switch (u) {
        case unit::in: return length * 72;
        case unit::cm: return length / 2.54 * 72;
        case unit::mm: break;
    }
    return length / 25.4 * 72;
}

double pref_units(double pts, unit u) {
    switch (u) {
        case unit::in: return round_decimal(pts / 72, 2);
        case unit::cm: return round_decimal(pts / 72 * 2.54, 2);
        case unit::mm: break;
    }
    return round_decimal(pts / 72 * 25.4, 2);
}

double from_points(double pts, unit u) { return pts / to_points(1, u); }

double page_side(double pts, unit u) {
    const double exact = from_points(pts, u);
    const double made = round_decimal(exact, 2);
    // For 595.28 points, 210 mm converts back to 595.2756, which rounds to 595.28, so 210 is
    // returned. For 297.77, 10.5 cm converts back to 297.64, so the unrounded length stands. The
    // tolerance absorbs floating-point noise and is far below the 0.01 step.
    if (std::fabs(round_decimal(to_points(made, u), 2) - pts) < 1e-9) return made;
    return exact;
}

}  // namespace orvane::geometry
