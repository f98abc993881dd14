// The pages' trim, bleed and art boxes: a set of boxes a page, each
// distinct set held once, and none for a page that has none.

#include <gtest/gtest.h>
#include <optional>

#include "pdf/reader/reader_state.h"

namespace orvane {
namespace {

TEST(finish_box_table, pages_with_and_without_boxes_hold_each_set_once) {
    pdf::finish_box_table table;
    EXPECT_TRUE(table.empty());
    const geometry::rect trim(10, 10, 200, 300), bleed(5, 5, 205, 305);
    for (std::size_t page = 2; page < 10000; page += 2)
        table.emplace(page, {page % 4 == 0 ? std::optional(trim) : std::nullopt, bleed, std::nullopt});
    EXPECT_EQ(table.distinct(), 2u);
    EXPECT_EQ(table.size(), 9999u);
    // A page's entry is the index of its set among a few: a byte a page.
    EXPECT_EQ(table.index_bytes(), 1u);
    EXPECT_EQ(table.find(0), nullptr);  // before the first page with boxes
    EXPECT_EQ(table.find(3), nullptr);  // between two
    EXPECT_EQ(table.find(20000), nullptr);
    ASSERT_NE(table.find(4), nullptr);
    EXPECT_EQ(*table.find(4)->trim, trim);
    ASSERT_NE(table.find(6), nullptr);
    EXPECT_FALSE(table.find(6)->trim.has_value());
    EXPECT_EQ(*table.find(6)->bleed, bleed);
    // A trim box of no size is a box, not none.
    table.emplace(1, {geometry::rect(), std::nullopt, std::nullopt});
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_TRUE(table.find(1)->trim.has_value());
    EXPECT_EQ(table.distinct(), 3u);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(4), nullptr);
}

}  // namespace
}  // namespace orvane
