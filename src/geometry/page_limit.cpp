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
    const double most = base::limits::max_user_unit;
    double unit = std::min(std::ceil(longest / base::limits::max_page_side_points), most);
    // The side divided may still stand a rounding above the limit.
    while (unit < most && !readers_show(width / unit, height / unit)) ++unit;
    return unit;
}

namespace {

// Why a page of this size cannot be written; empty where it can.
enum class past { none, long_side, short_side };
past past_format(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return past::long_side;
    const double unit = page_user_unit(width, height);
    if (!readers_show(width / unit, height / unit)) return past::long_side;
    // A side shorter than half a thousandth of a unit is written as 0 by
    // every box writer that keeps three decimals, and as nothing a reader
    // can measure by the rest.
    const double shortest = std::min(std::fabs(width), std::fabs(height));
    if (unit != 1 && shortest / unit < 0.0005) return past::short_side;
    return past::none;
}

// A length as a refusal shows it, to two decimals; one too large for any
// number says so rather than print a 0.
std::string shown_length(double length) {
    if (!std::isfinite(length)) return "endless";
    // Past 1e15 a double holds no hundredths to round to (and past 1e306
    // rounding them would overflow).
    const double l = std::fabs(length);
    return short_number(l >= 1e15 ? l : round_decimal(l, 2));
}

std::string shown(double points, unit u) { return shown_length(from_points(points, u)); }

std::string past_text(past why, const std::string& size, const std::string& most) {
    if (why == past::short_side) return size + ", too narrow for a PDF page of its length";
    return size + ", larger than a PDF page can be (at most " + most + " a side)";
}

constexpr double format_side = base::limits::max_length_points;

}  // namespace

bool format_holds(double width, double height) { return past_format(width, height) == past::none; }

bool page_has_size(double width, double height) {
    // A side of a thousandth or more is written with a digit that is not
    // zero, whatever the rounding: only a shorter one is written out.
    const auto written = [](double side) {
        if (std::isfinite(side) && side >= 0.001) return true;
        return std::isfinite(side) && side > 0 && fixed_number(side, 3) != "0.000";
    };
    return written(width) && written(height);
}

std::string source_page_text(std::int64_t page, std::string_view file) {
    std::string t = "Page " + std::to_string(page);
    if (!file.empty()) t.append(" of ").append(file);
    return t;
}

std::string past_format_text(double width, double height, unit u) {
    return past_text(past_format(width, height), page_size_text(width, height, u),
                     shown(format_side, u) + " " + unit_text(u));
}

std::string past_format_points_text(double width, double height) {
    return past_text(past_format(width, height),
                     shown_length(width) + " x " + shown_length(height) + " points",
                     shown_length(format_side) + " points");
}

std::string page_size_text(double width, double height, unit u) {
    return shown(width, u) + " x " + shown(height, u) + " " + unit_text(u);
}

std::string readers_most_text(unit u) {
    return "at most " + shown(base::limits::max_page_side_points, u) + " " + unit_text(u) + " a side";
}

std::string format_most_text(unit u) {
    return "at most " + shown(format_side, u) + " " + unit_text(u) + " a side";
}

std::string past_readers_text(double width, double height, unit u) {
    return page_size_text(width, height, u) + ", larger than a PDF reader shows (" + readers_most_text(u) +
           ")";
}

namespace {

std::string sheet_would_be(const std::string& size, unit u, std::optional<page_size> pages) {
    const std::string made_for =
        pages ? " for pages of " + page_size_text(pages->width, pages->height, u) : "";
    return "The sheet" + made_for + " would be " + size + ".";
}

}  // namespace

std::string sheet_past_readers(double width, double height, unit u, std::optional<page_size> pages) {
    if (readers_show(width, height)) return {};
    return sheet_would_be(past_readers_text(width, height, u), u, pages);
}

std::string sheet_past_format(double width, double height, unit u, std::optional<page_size> pages) {
    if (format_holds(width, height)) return {};
    return sheet_would_be(past_format_text(width, height, u), u, pages);
}

}  // namespace orvane::geometry
