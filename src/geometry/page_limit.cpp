#include "geometry/page_limit.h"

#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

bool readers_show(double width, double height) {
    const double most = base::limits::max_page_side_points;
    return fits_within(std::fabs(width), most) && fits_within(std::fabs(height), most);
}

double page_user_unit(double width, double height) {
    if (readers_show(width, height)) return 1;
    const double longest = std::max(std::fabs(width), std::fabs(height));
    if (!std::isfinite(longest)) return 1;
    double unit = std::ceil(longest / base::limits::max_page_side_points);
    // The side divided may still stand a rounding above the limit.
    while (!readers_show(width / unit, height / unit)) ++unit;
    return unit;
}

namespace {

std::string shown(double points, unit u) {
    return short_number(round_decimal(from_points(std::fabs(points), u), 2));
}

}  // namespace

std::string page_size_text(double width, double height, unit u) {
    return shown(width, u) + " x " + shown(height, u) + " " + unit_text(u);
}

std::string readers_most_text(unit u) {
    return "at most " + shown(base::limits::max_page_side_points, u) + " " + unit_text(u) + " a side";
}

std::string past_readers_text(double width, double height, unit u) {
    return page_size_text(width, height, u) + ", larger than a PDF reader shows (" + readers_most_text(u) + ")";
}

std::string sheet_past_readers(double width, double height, unit u, std::optional<page_size> pages) {
    if (readers_show(width, height)) return {};
    const std::string made_for =
        pages ? " for pages of " + page_size_text(pages->width, pages->height, u) : "";
    return "The sheet" + made_for + " would be " + past_readers_text(width, height, u) + ".";
}

}  // namespace orvane::geometry
