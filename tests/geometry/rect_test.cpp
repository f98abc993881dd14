#include <gtest/gtest.h>

#include "geometry/rect.h"

namespace orvane::geometry {

// Whichever two opposite corners a file lists, in whichever order, the
// rectangle is the same A4 page.
TEST(rect, is_put_in_order_whichever_corners_are_given) {
    const rect plain(0, 0, 595.28, 841.89);
    const rect orders[] = {{0, 841.89, 595.28, 0}, {595.28, 0, 0, 841.89}, {595.28, 841.89, 0, 0}};
    for (const rect& r : orders) {
        EXPECT_EQ(r, plain);
        EXPECT_EQ(r.left(), 0);
        EXPECT_EQ(r.bottom(), 0);
        EXPECT_EQ(r.width(), 595.28);
        EXPECT_EQ(r.height(), 841.89);
        EXPECT_EQ(r.text(), "0 0 595.28 841.89");
    }
    EXPECT_EQ(rect(-10, 20, -100, -5).text(), "-100 -5 -10 20");
    EXPECT_TRUE(rect(5, 5, 5, 100).empty());
    EXPECT_FALSE(plain.empty());
}

TEST(rect, intersects_and_never_turns_inside_out) {
    struct row {
        rect a, b;
        const char* expected;
    };
    const row rows[] = {
        {{0, 0, 612, 792}, {10, 10, 600, 780}, "10 10 600 780"},
        {{-10, -10, 700, 900}, {0, 0, 612, 792}, "0 0 612 792"},
        {{0, 0, 1190.55, 841.89}, {0, 0, 595.276, 841.89}, "0 0 595.276 841.89"},
        {{-100, -100, 495.28, 741.89}, {-50, -60, 500, 700}, "-50 -60 495.28 700"},
        // Boxes that do not meet leave nothing, at the edge nearest both.
        {{0, 0, 100, 100}, {200, 300, 400, 500}, "200 300 200 300"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.a.intersect(r.b).text(), r.expected);
        EXPECT_EQ(r.b.intersect(r.a), r.a.intersect(r.b));
    }
    EXPECT_TRUE(rect(0, 0, 100, 100).intersect(rect(200, 300, 400, 500)).empty());
}

TEST(rect, transforms_to_the_box_around_its_placed_corners) {
    const rect page(0, 0, 612, 792);
    // A quarter turn clockwise shifted back up: the page lies on its side.
    EXPECT_EQ(page.transform({0, -1, 1, 0, 0, 612}).text(), "0 0 792 612");
    EXPECT_EQ(page.transform({0.5, 0, 0, 0.5, 10, 20}).text(), "10 20 316 416");
    EXPECT_EQ(page.transform({-1, 0, 0, 1, 0, 0}).text(), "-612 0 0 792");
    EXPECT_EQ(page.swapped().text(), "0 0 792 612");
}

}  // namespace orvane::geometry
