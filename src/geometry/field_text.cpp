#include "geometry/field_text.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

bool is_max_or_min(std::string_view text) {
    return base::same_text(text, "max") || base::same_text(text, "min");
}

std::optional<std::string> length_text_on_change(std::string_view text, unit preferred) {
    if (is_max_or_min(text) || !unit_of_ending(text)) return std::nullopt;
    return convert_units(text, preferred);
}

std::string length_in_unit(std::string_view text, unit from, unit to) {
    if (text.empty()) return {};
    return convert_units(short_number(read_number(text)) + unit_text(from), to);
}

std::optional<double> length_value(std::string_view text, unit preferred) {
    const std::string_view t = base::trim_blanks(text);
    if (const auto from = unit_of_ending(t)) {
        // Only a plain number may stand before the unit's name; the field
        // converts it to two decimals, and so does this.
        if (!whole_number(t.substr(0, t.size() - 2))) return std::nullopt;
        return whole_number(convert_units(t, preferred));
    }
    const auto v = whole_number(t);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

double length_number(std::string_view text, unit preferred) {
    return length_value(text, preferred).value_or(read_number(text));
}

std::optional<std::string> length_shown(std::string_view text) {
    const auto v = whole_number(text);
    if (!v) return std::nullopt;
    const std::string_view t = base::trim_blanks(text);
    const auto point = t.find('.');
    if (point == std::string_view::npos || t.size() - point - 1 <= 2) return std::nullopt;
    return fixed_number(*v, 2);
}

std::optional<unit> unit_popup_choice(int row) {
    if (row <= 0 || row >= static_cast<int>(unit_popup_rows.size())) return std::nullopt;
    return unit_from_text(unit_popup_rows[static_cast<std::size_t>(row)]);
}

std::optional<int> popup_row(std::string_view value, int rows) {
    const double v = std::trunc(read_number(value));
    if (!(v >= 0) || v >= rows) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> measure_text_on_leave(std::string_view text) {
    if (is_max_or_min(text)) return std::nullopt;
    const double value = read_number(text);
    if (value == 0) return std::nullopt;
    return fixed_number(value, 2);
}

std::optional<std::string> measure_n_text_on_leave(std::string_view text) {
    if (is_max_or_min(text) || text.empty()) return std::nullopt;
    const double value = read_number(text);
    if (value != 0) return fixed_number(value, 2);
    return std::string(text.front() == '-' ? "-0.00" : "0.00");
}

std::string_view page_list_shortcut(char key, bool only) {
    switch (base::ascii_lower(key)) {
        case 'o': return only ? "Others" : "Odd";
        case 'e': return only ? "" : "Even";
        case 'r': return only ? "" : "Right,Left";
        case 'b': return only ? "" : "Bottom,Top";
        case 'a': return only ? "All" : "";
        default: return "";
    }
}

}  // namespace orvane::geometry
