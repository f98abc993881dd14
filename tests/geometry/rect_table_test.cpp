// A table of page boxes: each distinct box held once, however many pages
// and sizes stand between its showings.

#include <gtest/gtest.h>

#include "geometry/rect_table.h"

namespace orvane {
namespace {

TEST(rect_table, a_file_cycling_many_page_sizes_holds_each_box_once) {
    geometry::rect_table boxes;
    for (int page = 0; page < 10000; ++page) boxes.push_back(geometry::rect(0, 0, 100 + page % 65, 842));
    EXPECT_EQ(boxes.distinct(), 65u);
    EXPECT_EQ(boxes[9999].right(), 100 + 9999 % 65);
    boxes.set(0, geometry::rect(0, 0, 1, 1));
    EXPECT_EQ(boxes.distinct(), 66u);
    EXPECT_EQ(boxes[0].right(), 1);
    EXPECT_EQ(boxes[65].right(), 100);
    const geometry::rect_table filled(3, geometry::rect(0, 0, 5, 5));
    EXPECT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled.distinct(), 1u);
}

}  // namespace
}  // namespace orvane
