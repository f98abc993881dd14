/*
 * Assembles PDF drawing operators as text for circles, ellipses and two printer's marks. The marks
 * share one pattern: marks::head opens a graphics group and moves the origin to the mark's centre,
 * the pieces after it draw around that origin, and a closing Q ends the group. Their fixed sizes
 * come from marks::measures, computed once and then only read. The colour bar adds two mirrored
 * runs of patches to the registration cross.
 */
#include "geometry/marks.h"

#include <array>

#include "base/limits.h"
#include "geometry/mark_parts.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"

namespace orvane::geometry {

namespace {

// Circle path numbers: always three decimals.
std::string path_number(double v) { return fixed_number(v, 3) + " "; }

}  // namespace

std::string draw_circle(double centre_x, double centre_y, double diameter) {
    // 0.5523 places the control points of a quarter-circle curve; the marks
    // have always been drawn with this factor, so their paths stay identical.
    const double r = diameter / 2;
    // With a diameter of 20, r is 10 and k is 5.523, so lo is 4.477 and hi is 15.523. The path
    // starts at (0, 10) and passes (10, 20), (20, 10) and (10, 0) on its way back.
    const double k = r * 0.5523;
    const std::string d = path_number(diameter);
    const std::string rr = path_number(r);
    const std::string lo = path_number(r - k);
    const std::string hi = path_number(r + k);
    std::string out =
        "1 0 0 1 " + fixed_number(centre_x - r, 3) + " " + fixed_number(centre_y - r, 3) + " cm\r";
    out += "0 " + rr + "m\r";
    out += "0 " + hi + lo + d + rr + d + "c\r";
    out += hi + d + d + hi + d + rr + "c\r";
    out += d + lo + hi + "0 " + rr + "0 c\r";
    out += lo + "0 0 " + lo + "0 " + rr + "c ";
    return out;
}

std::string ellipse_path(double centre_x, double centre_y, double width, double height, ellipse_part part) {
    const double rx = width / 2;
    const double ry = height / 2;
    const double kx = rx * 0.551915024494;
    const double ky = ry * 0.551915024494;
    const auto v = [](double x) { return fixed_number(x, 3); };
    // A negated value is written as one number, whatever the sign of x.
    const auto n = [](double x) { return fixed_number(-x, 3); };
    std::string out = "\r1 0 0 1 " + v(centre_x) + " " + v(centre_y) + " cm\r";
    // The four arcs run counter-clockwise from (rx, 0), and none names its start point: each
    // begins where the path stands. The "m" or "l" before the first arc in a case below must
    // therefore end at that arc's start.
    const std::string q1 = v(rx) + " " + v(ky) + " " + v(kx) + " " + v(ry) + " 0 " + v(ry) + " c";
    const std::string q2 = n(kx) + " " + v(ry) + " " + n(rx) + " " + v(ky) + " " + n(rx) + " 0 c";
    const std::string q3 = n(rx) + " " + n(ky) + " " + n(kx) + " " + n(ry) + " 0 " + n(ry) + " c";
    const std::string q4 = v(kx) + " " + n(ry) + " " + v(rx) + " " + n(ky) + " " + v(rx) + " 0 c";
    switch (part) {
        case ellipse_part::full:
            return out + v(rx) + " 0 m\r" + q1 + "\r" + q2 + "\r" + q3 + "\r" + q4 + "\r";
        case ellipse_part::top: return out + v(rx) + " 0 m\r" + q1 + "\r" + q2 + " h\r";
        case ellipse_part::right: return out + "0 " + n(ry) + " m\r" + q4 + "\r" + q1 + " h\r";
        case ellipse_part::bottom: return out + n(rx) + " 0 m\r" + q3 + "\r" + q4 + " h\r";
        case ellipse_part::left: return out + "0 " + v(ry) + " m\r" + q2 + "\r" + q3 + " h\r";
        // A quarter starts at the centre, so "h" closes it as a wedge; the halves above close
        // along a diameter.
        case ellipse_part::top_right: return out + "0 0 m " + v(rx) + " 0  l \r" + q1 + " h\r";
        case ellipse_part::top_left: return out + " 0 0 m 0 " + v(ry) + " l \r" + q2 + " h\r";
        case ellipse_part::bottom_left: return out + "0 0 m " + n(rx) + " 0  l \r" + q3 + " h\r";
        case ellipse_part::bottom_right: return out + "0 0 m 0 " + n(ry) + "  l \r" + q4 + " h\r";
        case ellipse_part::none: break;
    }
    return out;
}

namespace marks {

const mark_measures& measures() {
    static const mark_measures m = [] {
        const auto from_mm = [](double n) { return to_points(n, unit::mm); };
        mark_measures v;
        v.half = from_mm(2);
        v.circle = from_mm(3);
        v.side = from_mm(4);
        v.gap = from_mm(5);
        v.first_patch = from_mm(7);
        v.start = from_mm(-21);
        v.inset = v.half - 1;
        return v;
    }();
    return m;
}

std::string head(double x, double y, double angle) {
    std::string out = "q " + move(x, y);
    // Written after the translation, so the mark turns about its own centre.
    if (angle != 0) out += " " + rotate_deg(angle) + " ";
    return out;
}

std::string registration_cross() {
    const auto& m = measures();
    const std::string side = stream_number(m.side, mark_decimals),
                      half = stream_number(m.half, mark_decimals);
    // The circle keeps its own group because draw_circle moves the origin; without the Q the
    // crosshair would be drawn off centre.
    std::string out = "q 1 1 1 1 K .25 w " + draw_circle(0, 0, m.circle) + " s Q\r";
    // That Q also dropped the colour, so it is set again here; the short line below relies on it.
    out += "1 1 1 1 K .25 w -" + side + " 0 m " + side + " 0 l s\r";
    out += ".25 w 0 -" + half + " m 0 " + half + " l s\r";
    return out;
}

}  // namespace marks

std::string register_mark(double x, double y, double angle) {
    return marks::head(x, y, angle) + marks::registration_cross() + " Q\r";
}

namespace {

// One run of the colour bar, from the middle outwards; `direction` is 1 for
// the right run and -1 for the left one.
std::string colour_bar_run(double width, double direction) {
    static const std::array<const char*, 6> full = {"1 0 0 0 k ",  "0 1 0 0 k ", ".65 .57 .50 0 k ",
                                                    "0 0 0 .7 k ", "0 0 1 0 k ", "0 0 0 1 k "};
    static const std::array<const char*, 6> tint = {".5 0 0 0 k ", "0 .5 0 0 k ", ".27 .20 .18 0 k ",
                                                    "0 0 0 .3 k ", "0 0 .5 0 k ", "0 0 0 .5 k "};
    const auto& m = marks::measures();
    const double side = m.side;
    const std::string step = move(direction * side, 0);
    const std::string h = stream_number(m.half, mark_decimals), s = stream_number(m.side, mark_decimals);
    const std::string patch = " -" + h + " -" + h + " " + s + " " + s + " re f ";
    const double half = width / 2;

    std::string out = "q " + move(direction * m.first_patch, 0) + "\r";
    // The distance from the middle to the centre of the patch about to be drawn. For a width of
    // 100 points, half is 50 and the centres lie at about 19.84, 31.18, 42.52 and 53.86: the
    // fourth is drawn before the test ends the run.
    double distance = m.first_patch;
    int drawn = 0;
    // A row ends early once a patch lies beyond half the width; a new row is
    // begun only while its first patch would lie within it.
    for (int row = 1; drawn < base::limits::max_colour_bar_patches; ++row) {
        bool done = false;
        for (int i = 0; i < 6 && drawn < base::limits::max_colour_bar_patches; ++i) {
            // The step moves the origin after each patch, so one patch text serves them all; the
            // moves add up until the run's Q.
            out += (row % 2 == 1 ? full[i] : tint[i]) + patch + step + "\r";
            ++drawn;
            if (distance > half) {
                done = true;
                break;
            }
            distance += side;
        }
        if (done || distance > half) break;
    }
    out += " Q\r";
    return out;
}

}  // namespace

// Each run's closing Q brings the origin back to the mark's centre, so the left run starts where
// the right one did.
std::string register_mcmykd(double x, double y, double angle, double width) {
    return marks::head(x, y, angle) + marks::registration_cross() + colour_bar_run(width, 1) +
           colour_bar_run(width, -1) + " Q\r";
}

}  // namespace orvane::geometry
