/*
 * Builds and combines rectangles whose corners stay in order: intersect writes the corners itself
 * and must keep that order, while transform leaves it to the constructor.
 */
#include "geometry/rect.h"

#include <algorithm>

#include "geometry/number_text.h"

namespace orvane::geometry {

rect::rect(double xa, double ya, double xb, double yb)
    : x0_(std::min(xa, xb)), y0_(std::min(ya, yb)), x1_(std::max(xa, xb)), y1_(std::max(ya, yb)) {}

rect rect::intersect(const rect& other) const {
    rect r;
    r.x0_ = std::max(x0_, other.x0_);
    r.y0_ = std::max(y0_, other.y0_);
    // Clamping to the new left edge stops the width going negative: x spans 0 to 10 and 20 to 30
    // give 20 to 20.
    r.x1_ = std::max(r.x0_, std::min(x1_, other.x1_));
    r.y1_ = std::max(r.y0_, std::min(y1_, other.y1_));
    return r;
}

rect rect::transform(const std::array<double, 6>& m) const {
    const auto x = [&m](double px, double py) { return m[0] * px + m[2] * py + m[4]; };
    const auto y = [&m](double px, double py) { return m[1] * px + m[3] * py + m[5]; };
    // All four corners are mapped because a turn or skew can make any of them an extreme.
    const double xs[4] = {x(x0_, y0_), x(x1_, y0_), x(x0_, y1_), x(x1_, y1_)};
    const double ys[4] = {y(x0_, y0_), y(x1_, y0_), y(x0_, y1_), y(x1_, y1_)};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

std::string rect::text() const {
    return short_number(x0_) + " " + short_number(y0_) + " " + short_number(x1_) + " " + short_number(y1_);
}

}  // namespace orvane::geometry
