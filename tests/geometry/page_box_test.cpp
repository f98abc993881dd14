#include <gtest/gtest.h>

#include "geometry/page_box.h"

namespace orvane::geometry {

TEST(get_box, takes_the_region_common_to_the_boxes) {
    struct row {
        const char* first;
        const char* second;
        const char* third;
        const char* expected;
    };
    const row rows[] = {
        {"[0 0 612 792]", "", "[0 0 612 792]", "[0 0 612 792]"},
        {"", "", "[ 0 0 595.276 841.89 ]", "[0 0 595.276 841.89]"},
        {"[10 10 600 780]", "[5 5 607 787]", "[0 0 612 792]", "[10 10 600 780]"},
        // 595.276 is the smaller number although its text sorts after 1190.55.
        {"[0 0 1190.55 841.89]", "", "[0 0 595.276 841.89]", "[0 0 595.276 841.89]"},
        {"[0 0 612 792.0]", "", "[0 0 612 792]", "[0 0 612 792.0]"},
        {"[-10 -10 700 900]", "", "[0 0 612 792]", "[0 0 612 792]"},
        {"[-10 -10 700 900]", "", "", "[-10 -10 700 900]"},
        // Without a crop box the page is its whole media box, wherever it starts.
        {"", "", "[-10 -10 600 800]", "[-10 -10 600 800]"},
        {"", "", "[-100 -100 495.28 741.89]", "[-100 -100 495.28 741.89]"},
        {"", "[-50 -60 500 700]", "[-100 -100 495.28 741.89]", "[-50 -60 495.28 700]"},
        {"", "", "", "[0 0 9999999999 9999999999]"},
        {"[0 0 612]", "", "", "[0 0 612 ]"},
        {"[0 0 612 792 5]", "", "", "[0 0 612 792]"},
        {"[0\t0\r\n612  792]", "", "", "[0 0 612 792]"},
        {"", "[3 4 500 600]", "[0 0 612 792]", "[3 4 500 600]"},
        {"[0 0 612 792]", "[1 2 3]", "", "[1 2 3 ]"},  // a missing field reads 0
        // A box with a field that is no number is passed over: nothing of a
        // damaged "[0 ( % lower left" goes into the box.
        {"[0 5 100 100]", "", "[0 ( % lower left 0 400 600]", "[0 5 100 100]"},
        {"", "", "[0 ( % lower left 0 400 600]", "[0 0 9999999999 9999999999]"},
        {"[0 0 1e3 792]", "", "[0 0 612 792]", "[0 0 612 792]"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(get_box(r.first, r.second, r.third), r.expected)
            << r.first << " | " << r.second << " | " << r.third;
}

TEST(rotate_page, shifts_the_turned_page_back_to_the_origin) {
    struct row {
        double width, height, angle;
        const char* expected;
    };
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
