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

namespace {

std::string convert_with(std::string_view text, int decimals, unit u) {
    if (!text.empty() && text.back() >= '0' && text.back() <= '9')
        return fixed_number(read_number(text), decimals);
    const auto bare = base::trim_blanks(text);
    if (base::same_text(bare, "mm") || base::same_text(bare, "in") || base::same_text(bare, "cm")) return "";
    const std::optional<unit> from = unit_of_ending(text);
    if (!from) return "0";
    const double v = read_number(base::trim_blanks(text.substr(0, text.size() - 2)));
    return fixed_number(between_units(v, *from, u), decimals);
}

}  // namespace

unit unit_from_text(std::string_view text) {
    const auto t = base::trim_blanks(text);
    if (base::same_text(t, "in")) return unit::in;
    if (base::same_text(t, "cm")) return unit::cm;
    return unit::mm;
}

std::optional<unit> unit_of_ending(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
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

std::string mm(double millimetres) { return short_number(round_decimal(millimetres / 25.4 * 72, 2)); }

std::string cms(double centimetres) { return short_number(round_decimal(centimetres / 2.54 * 72, 2)); }

std::string inch(double inches) { return short_number(round_decimal(inches * 72, 2)); }

std::string smm(double millimetres) { return fixed_number(millimetres / 25.4 * 72, 2); }

double to_points(double length, unit u) {
    switch (u) {
        case unit::in: return length * 72;
        case unit::cm: return length / 2.54 * 72;
        case unit::mm: break;
    }
    return length / 25.4 * 72;
}

std::string points(double length, unit u) {
    return short_number(std::fabs(round_decimal(to_points(length, u), 2)));
}

std::string spoints(double length, unit u) { return short_number(round_decimal(to_points(length, u), 2)); }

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
    if (std::fabs(round_decimal(to_points(made, u), 2) - pts) < 1e-9) return made;
    return exact;
}

double mm_in_unit(double millimetres, unit u) { return pref_units(read_number(mm(millimetres)), u); }

std::string convert_units(std::string_view text, unit u) { return convert_with(text, 2, u); }

std::string convert_unitsd(std::string_view text, int decimals, unit u) {
    return convert_with(text, decimals, u);
}

}  // namespace orvane::geometry
