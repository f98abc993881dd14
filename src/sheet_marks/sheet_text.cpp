#include "sheet_marks/sheet_text.h"

#include <cmath>
#include <utility>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "geometry/units.h"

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

std::string num(double v) { return geometry::stream_number(v); }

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

std::string page_size_text(double page_w, double page_h, double osx, double osy) {
    using geometry::short_number;
    return "Page size exceeds print size.\rPage size : " + short_number(page_w) + "x" + short_number(page_h) +
           "\rSheet size : " + short_number(osx) + "x" + short_number(osy);
}

bool usable_length(std::string_view typed) {
    // A size may carry the name of its unit, as the manual imposition keeps
    // its sheet ("320.00mm").
    std::string_view t = base::trim_blanks(typed);
    if (geometry::unit_of_ending(t)) t = t.substr(0, t.size() - 2);
    // Beyond that the whole text is the length: "1e999" or "32,5" would
    // otherwise pass as the 1 or 32 they begin with and lay out a sheet
    // nobody asked for.
    const auto v = geometry::whole_number(t);
    return v && *v > 0 && std::isfinite(*v);
}

bool usable_lengths(std::initializer_list<std::string_view> typed) {
    for (const std::string_view t : typed)
        if (!usable_length(t)) return false;
    return true;
}

bool print_area_on_sheet(std::string_view sh_wd, std::string_view sh_ht, std::string_view prt_wd,
                         std::string_view prt_ht) {
    using geometry::read_number;
    return read_number(prt_wd) <= read_number(sh_wd) && read_number(prt_ht) <= read_number(sh_ht);
}

std::int64_t max_folds(double trim, geometry::unit u) {
    const double panels =
        std::floor(geometry::to_points(trim, u) /
                   geometry::to_points(base::limits::min_fold_panel_mm, geometry::unit::mm));
    if (!(panels >= 2)) return 0;
    if (panels > double(base::limits::max_user_count)) return base::limits::max_user_count;
    return static_cast<std::int64_t>(panels) - 1;
}

std::string fold_count_check(std::string_view fold_h, std::string_view fold_v, double trim_wd, double trim_ht,
                             geometry::unit u) {
    for (const auto& [typed, trim] : {std::pair{fold_h, trim_wd}, std::pair{fold_v, trim_ht}}) {
        // The folds a field asks for, as the marks read it.
        const double folds = std::trunc(geometry::read_number(typed));
        const std::int64_t most = max_folds(trim, u);
        if (folds > double(most))
            return "The number of folds is too large for the trim (at most " + std::to_string(most) + ").";
    }
    return {};
}

}  // namespace orvane::sheets
