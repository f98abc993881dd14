/*
 * Checks that a page turned by a quarter or half turn is moved back so its corner sits at the
 * origin, while other angles get no shift.
 */
#include <gtest/gtest.h>

#include "geometry/page_box.h"

namespace orvane::geometry {

TEST(rotate_page, shifts_the_turned_page_back_to_the_origin) {
    struct row {
        double width, height, angle;
        const char* expected;
    };
    // The later matrix acts on points first: at 90 degrees (x, y) becomes (y, -x), and the shift
    // of 612 makes it (y, 612 - x).
    const row rows[] = {
        {612, 792, 90, "1 0 0 1 0.000 612.000 cm 0 -1 1 0 0 0 cm "},
        {612, 792, 270, "1 0 0 1 792.000 0.000 cm 0 1 -1 0 0 0 cm "},
        {612, 792, -90, "1 0 0 1 792.000 0.000 cm 0 1 -1 0 0 0 cm "},
        {612, 792, 180, "1 0 0 1 612.000 792.000 cm -1 0 0 -1 0 0 cm "},
        {612, 792, 45, "0.7071 -0.7071 0.7071 0.7071 0 0 cm "},
        {612, 792, 0, ""},
        {595.2756, 841.89, 90, "1 0 0 1 0.000 595.276 cm 0 -1 1 0 0 0 cm "},
    };
    for (const auto& r : rows) EXPECT_EQ(rotate_page(0, 0, r.width, r.height, r.angle), r.expected);
    EXPECT_EQ(rotate_page(5, 7, 612, 792, 90), rotate_page(0, 0, 612, 792, 90));
}

}  // namespace orvane::geometry
