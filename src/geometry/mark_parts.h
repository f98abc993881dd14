#pragma once
// Pieces shared by the mark builders of marks.cpp and register_targets.cpp.
// Internal to geometry/: callers use marks.h.

#include <string>

namespace orvane::geometry::marks {

// The fixed mark lengths in exact points, converted from millimetres; only
// the text that writes them rounds.
struct mark_measures {
    double half = 0;         // 2 mm: half patch, half the short crosshair line
    double circle = 0;       // 3 mm: circle diameter
    double side = 0;         // 4 mm: patch side, half the long crosshair line
    double gap = 0;          // 5 mm: step between the groups of a target
    double first_patch = 0;  // 7 mm: middle of a colour bar to its first patch
    double start = 0;        // -21 mm: target centre back to its first patch
    double inset = 0;        // half less 1 point: where letter arms stand
};
const mark_measures& measures();

// "q ", the placement translation and, unless the angle is 0, the rotation.
std::string head(double x, double y, double angle);

// The circle in its own group, then the long and the short crosshair line,
// all in the registration colour; three lines, each ending with CR.
std::string registration_cross();

}  // namespace orvane::geometry::marks
