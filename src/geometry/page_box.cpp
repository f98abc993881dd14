/*
 * Builds the matrix text for a turned page: a shift chosen by the angle, then the rotation.
 */
#include "geometry/page_box.h"

#include "geometry/number_text.h"
#include "geometry/operators.h"

namespace orvane::geometry {

std::string rotate_page(double, double, double width, double height, double angle) {
    if (angle == 0) return "";
    std::string shift;
    if (angle == 180)
        shift = "1 0 0 1 " + fixed_number(width, 3) + " " + fixed_number(height, 3) + " cm ";
    else if (angle == 90)
        shift = "1 0 0 1 0.000 " + fixed_number(width, 3) + " cm ";
    else if (angle == 270 || angle == -90)
        shift = "1 0 0 1 " + fixed_number(height, 3) + " 0.000" + " cm ";
    // The later cm acts on the drawing first: at 90 degrees the corner (612, 0) turns to (0,
    // -612), and the shift by the width 612 brings it to the origin.
    return shift + rotate_deg(angle);
}

}  // namespace orvane::geometry
