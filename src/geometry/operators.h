#pragma once
// Content-stream operator texts. Every text ends with one blank, so writers
// join them without separators. Angles are in degrees with pi taken as
// 3.14159, and sines and cosines are rounded to four decimals, so that
// 90 degrees gives exactly 0 and 1.

#include <string>

#include "geometry/units.h"

namespace orvane::geometry {

// 3.14159 / 180, held as one constant.
inline constexpr double degree_factor = 0.017453277777777776;

// degrees × degree_factor (radians(90) is 1.570795).
double radians(double degrees);
// The sine and cosine of degrees / 180 × 3.14159, rounded to four decimals.
double sin_deg(double degrees);
double cos_deg(double degrees);

// "c -s s c 0 0 cm ": turns the drawing that follows clockwise by the angle.
// rotate_deg(30) is "0.866 -0.5 0.5 0.866 0 0 cm ".
std::string rotate_deg(double degrees);

// The digits of a translation: fixed_number(x, move_decimals) is the form
// "-0.000" that move writes.
inline constexpr int move_decimals = 3;

// "1 0 0 1 x y cm " with x and y in the form "-0.000".
// move(12.5, -3) is "1 0 0 1 12.500 -3.000 cm ".
std::string move(double x, double y);
// The same, with where it moves told: x and y as its numbers read, which
// is where the drawing after it lands.
std::string move(double x, double y, double& moved_x, double& moved_y);

// "x y w h re W n ": the drawing that follows shows only inside the box,
// numbers in move's form, so a clip meets the move it stands beside.
std::string clip_box(double x, double y, double w, double h);

// "x1 y1 m x2 y2 l s " from a segment in points, written without rounding.
std::string linep(double x1, double y1, double x2, double y2);

}  // namespace orvane::geometry
