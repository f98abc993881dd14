// The colour register targets: patches of the four process colours around a
// registration circle, followed by 50 % patches or by the letters C, M, Y, K.

#include <array>

#include "geometry/mark_parts.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"

namespace orvane::geometry {

namespace {

using colour_row = std::array<const char*, 4>;
constexpr colour_row full_row = {"1 0 0 0 k ", "0 1 0 0 k ", "0 0 1 0 k ", "0 0 0 1 k "};
constexpr colour_row tint_row = {".5 0 0 0 k ", "0 .5 0 0 k ", "0 0 .5 0 k ", "0 0 0 .5 k "};

// Four touching patches, each followed by the step to the next.
std::string patches(const colour_row& colours) {
    const auto& m = marks::measures();
    const std::string step = move(m.side, 0);
    const std::string h = stream_number(m.half, mark_decimals), s = stream_number(m.side, mark_decimals);
    std::string out;
    for (const char* colour : colours)
        out += colour + ("0 -" + h + " " + s + " " + s + " re f ") + step + "\r";
    return out;
}

// Everything up to the first patch. A target of a pair is first moved along
// the pair's line by `pair_offset` millimetres, at its exact points.
std::string target_head(double x, double y, double angle, double pair_offset) {
    const auto& m = marks::measures();
    std::string out = marks::head(x, y, angle);
    out += pair_offset != 0 ? move(to_points(pair_offset, unit::mm), 0) + " " : " ";
    out += move(m.start, 0) + " ";
    return out;
}

// The full-strength patches, the circle and crosshair, and the step to where
// the second half of the target begins.
std::string target_middle() {
    const std::string gap = move(marks::measures().gap, 0) + "\r";
    return patches(full_row) + gap + marks::registration_cross() + gap;
}

std::string tint_half() { return patches(tint_row) + " Q\r"; }

std::string letter_half() {
    const auto& m = marks::measures();
    const std::string h = stream_number(m.half, mark_decimals);
    const std::string i = stream_number(m.inset, mark_decimals);
    const std::string r = stream_number(m.circle, mark_decimals);
    const std::string p = stream_number(m.side, mark_decimals);
    // Letter strokes are 2 points wide; the stem of C stands half of that in.
    const std::string width = short_number(2);
    const std::string stem = short_number(2.0 / 2);
    const std::string gap = move(m.gap, 0) + "\r";
    std::string out;
    out += width + " w 1 0 0 0 K " + r + " -" + i + " m " + stem + " -" + i + " l " + stem + " " + i + " l " +
           r + " " + i + " l S\r";
    out += gap;
    out += "0 1 0 0 K 0 -" + h + " m 0 " + h + " l S 0 " + i + " m " + p + " " + i + " l S " + p + " " + h +
           " m " + p + " -" + h + " l S " + h + " " + h + " m " + h + " -" + h + " l S\r";
    out += gap;
    out += "0 0 1 0 K 0 " + i + " m " + h + " 0 l " + p + " " + i + " l S " + h + " 0 m " + h + " -" + h +
           " l S\r";
    out += gap;
    out += "0 0 0 1 K 0 -" + h + " m 0 " + h + " l S 0 0 m " + r + " " + i + " l S 0 0 m " + r + " -" + i +
           " l S\r";
    out += " Q\r";
    return out;
}

}  // namespace

std::string register_colord(double x, double y, double angle) {
    return target_head(x, y, angle, 0) + target_middle() + tint_half();
}

std::string register_cmykd(double x, double y, double angle) {
    return target_head(x, y, angle, 0) + target_middle() + letter_half();
}

std::string register_ccmykd(double x, double y, double angle) {
    return target_head(x, y, angle, -50) + target_middle() + tint_half() + target_head(x, y, angle, 50) +
           target_middle() + letter_half();
}

}  // namespace orvane::geometry
