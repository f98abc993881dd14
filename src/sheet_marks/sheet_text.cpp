#include "sheet_marks/sheet_text.h"

#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane::sheets {

namespace {

// A PDF number: an optional sign, digits with at most one point, at least
// one digit.
bool plain_number(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    bool digit = false, point = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

}  // namespace

std::string num(double v) { return geometry::short_number(geometry::round_decimal(v, 6)); }

double sp(geometry::unit u, double length) { return geometry::read_number(geometry::spoints(length, u)); }

double pt(geometry::unit u, double length) { return geometry::read_number(geometry::points(length, u)); }

double u_mm(geometry::unit u, double n) {
    return geometry::read_number(geometry::convert_units(geometry::short_number(n) + "mm", u));
}

std::string colour(std::string_view cmyk) { return geometry::cmyk_or_black(cmyk); }

std::string size_text(std::string_view typed, std::string_view fallback) {
    const auto t = base::trim_blanks(typed);
    return plain_number(t) ? std::string(t) : std::string(fallback);
}

std::int64_t fold_panels(std::string_view fold_text) {
    const double v = std::trunc(geometry::read_number(fold_text) + 1.0);
    if (!(v >= 1) || v > double(base::limits::max_user_count) + 1) return 1;
    return static_cast<std::int64_t>(v);
}

}  // namespace orvane::sheets
