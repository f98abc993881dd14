#pragma once
// The matrix that turns a placed page.

#include <string>
#include <string_view>

namespace orvane::geometry {

// The matrix text that turns a placed page of the given width and height (in
// points) clockwise by `angle` degrees and shifts it back to start at the
// origin: 90 gives "1 0 0 1 0.000 612.000 cm 0 -1 1 0 0 0 cm " for a page
// 612 wide. Angle 0 gives the empty text; an angle other than a quarter or
// half turn gives the rotation alone. The first two arguments have no effect
// (every caller passes 0).
std::string rotate_page(double a, double b, double width, double height, double angle);

}  // namespace orvane::geometry
