#pragma once
// The box a source page shows, and the matrix that turns a placed page.

#include <string>
#include <string_view>

namespace orvane::geometry {

// The region common to up to three box texts ("[x0 y0 x1 y1]", any may be
// empty), in the order /CropBox, /BleedBox, /MediaBox; a text with a field
// among its first four that is no number counts as empty. The first non-empty box
// is taken as it stands, wherever its lower-left corner lies; each later one
// narrows it where it is tighter, by numeric value. Numbers are copied exactly as written, never reformatted.
// No box at all gives "[0 0 9999999999 9999999999]".
std::string get_box(std::string_view first, std::string_view second, std::string_view third);

// The matrix text that turns a placed page of the given width and height (in
// points) clockwise by `angle` degrees and shifts it back to start at the
// origin: 90 gives "1 0 0 1 0.000 612.000 cm 0 -1 1 0 0 0 cm " for a page
// 612 wide. Angle 0 gives the empty text; an angle other than a quarter or
// half turn gives the rotation alone. The first two arguments have no effect
// (every caller passes 0).
std::string rotate_page(double a, double b, double width, double height, double angle);

}  // namespace orvane::geometry
