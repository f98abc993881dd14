#include "geometry/field_text.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

std::optional<unit> unit_popup_choice(int row) {
    if (row <= 0 || row >= static_cast<int>(unit_popup_rows.size())) return std::nullopt;
    return unit_from_text(unit_popup_rows[static_cast<std::size_t>(row)]);
}

std::optional<int> popup_row(std::string_view value, int rows) {
    const double v = std::trunc(read_number(value));
    if (!(v >= 0) || v >= rows) return std::nullopt;
    return static_cast<int>(v);
}

namespace {

// A plain number in the form "-0.00" when that form reads back as the same
// number; nothing otherwise (more decimals, or no plain number at all).
std::optional<std::string> same_in_two_decimals(std::string_view text) {
    const auto v = whole_number(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    // Past 13 digits a double no longer holds every hundredth: twenty nines
    // would read back as the same double as 1 and twenty zeros, a number
    // never typed. Such a text stays as typed, for the run to quote.
    if (std::fabs(*v) >= 1e13) return std::nullopt;
    std::string shown = fixed_number(*v, 2);
    if (whole_number(shown) != v) return std::nullopt;
    return shown;
}

}  // namespace

std::optional<std::string> measure_text_on_leave(std::string_view text) {
    // A size or distance is never below zero: a negative stays as typed,
    // for the run to refuse quoting what was typed.
    const auto v = whole_number(text);
    if (!v || *v <= 0) return std::nullopt;
    return same_in_two_decimals(text);
}

std::optional<std::string> measure_n_text_on_leave(std::string_view text) {
    const auto v = whole_number(text);
    if (!v) return std::nullopt;
    if (*v == 0) return std::string(base::trim_blanks(text).front() == '-' ? "-0.00" : "0.00");
    return same_in_two_decimals(text);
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
