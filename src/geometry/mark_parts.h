#pragma once
// Pieces shared by the mark builders of marks.cpp and register_targets.cpp.
// Internal to geometry/: callers use marks.h.

#include <string>

namespace orvane::geometry::marks {

// The fixed mark lengths as point texts, converted from millimetres.
struct mark_measures {
    std::string half;         // 2 mm: half patch, half the short crosshair line
    std::string circle;       // 3 mm: circle diameter
    std::string side;         // 4 mm: patch side, half the long crosshair line
    std::string gap;          // 5 mm: step between the groups of a target
    std::string first_patch;  // 7 mm: middle of a colour bar to its first patch
    std::string start;        // -21 mm: target centre back to its first patch
    std::string inset;        // half less 1 point: where letter arms stand
};
const mark_measures& measures();

// "q ", the placement translation and, unless the angle is 0, the rotation.
std::string head(double x, double y, double angle);

// The circle in its own group, then the long and the short crosshair line,
// all in the registration colour; three lines, each ending with CR.
std::string registration_cross();

}  // namespace orvane::geometry::marks
