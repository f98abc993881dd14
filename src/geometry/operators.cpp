/*
 * Builds content-stream operators as text from coordinates and angles. Translations and clip boxes
 * go through fixed_number with the same digits, while matrix entries of a rotation and line ends
 * go through short_number, so an angle's rounding is already done in round4 before any text is
 * made.
 */
#include "geometry/operators.h"

#include <cmath>

#include "geometry/number_text.h"

namespace orvane::geometry {

namespace {

constexpr double pi_approximation = 3.14159;

double round4(double v) { return std::round(v * 10000) / 10000; }

}  // namespace

double radians(double degrees) { return degrees * degree_factor; }

// Divide, then multiply, exactly as written: the rounded results of ordinary
// angles (0.5 for 30 degrees) depend on it.
double sin_deg(double degrees) { return round4(std::sin(degrees / 180 * pi_approximation)); }

double cos_deg(double degrees) { return round4(std::cos(degrees / 180 * pi_approximation)); }

std::string rotate_deg(double degrees) {
    const double c = cos_deg(degrees);
    const double s = sin_deg(degrees);
    // At 90 degrees the cosine of 1.570795 is about 0.0000013, which round4 makes 0. At 0 degrees
    // -s is a negative zero, which short_number writes as "0".
    return short_number(c) + " " + short_number(-s) + " " + short_number(s) + " " + short_number(c) + " 0 0" +
           " cm ";
}

std::string clip_box(double x, double y, double w, double h) {
    return fixed_number(x, move_decimals) + " " + fixed_number(y, move_decimals) + " " +
           fixed_number(w, move_decimals) + " " + fixed_number(h, move_decimals) + " re W n ";
}

std::string move(double x, double y) {
    double moved_x = 0, moved_y = 0;
    return move(x, y, moved_x, moved_y);
}

std::string move(double x, double y, double& moved_x, double& moved_y) {
    const std::string xs = fixed_number(x, move_decimals), ys = fixed_number(y, move_decimals);
    // Read back from the text, so 1.23456 is reported as the 1.235 that the stream holds.
    moved_x = read_number(xs);
    moved_y = read_number(ys);
    return "1 0 0 1 " + xs + " " + ys + " cm ";
}

std::string linep(double x1, double y1, double x2, double y2) {
    return short_number(x1) + " " + short_number(y1) + " m " + short_number(x2) + " " + short_number(y2) +
           " l s ";
}

}  // namespace orvane::geometry
