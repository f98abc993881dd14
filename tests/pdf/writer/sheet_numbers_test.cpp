// The numbers a tool's sheets take: each page followed by its content, in
// a run worked out from its first number, and a page tree listing them.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

#include "pdf/output_test_support.h"

namespace orvane::pdf {
namespace {

// Nothing in the numbers grows with the sheets: a long file's million
// sheets take them as a few words.
static_assert(std::is_trivially_copyable_v<sheet_numbers>);

TEST(sheet_numbers, each_page_is_followed_by_its_content_and_the_numbers_go_on_after_them) {
    struct numbering_case {
        std::int64_t first;
        std::size_t count;
    };
    for (const numbering_case c : {numbering_case{1, 0}, {1, 1}, {40, 3}, {7, 1000}}) {
        object_numbers numbers(c.first);
        const sheet_numbers sheets = numbers.reserve_sheets(c.count);
        ASSERT_EQ(sheets.pages.size(), c.count);
        ASSERT_EQ(sheets.contents.size(), c.count);
        EXPECT_EQ(sheets.pages.empty(), c.count == 0);
        std::int64_t expected = c.first;
        for (std::size_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(sheets.pages[k].number, expected++) << c.first << " sheet " << k;
            EXPECT_EQ(sheets.contents[k].number, expected++) << c.first << " sheet " << k;
            EXPECT_EQ(sheets.pages[k].generation, 0);
            EXPECT_EQ(sheets.contents[k].generation, 0);
        }
        EXPECT_EQ(numbers.next_number(), expected);
        EXPECT_EQ(numbers.reserve().number, expected);
    }
}

TEST(sheet_numbers, a_run_of_sheets_too_many_to_list_is_numbered_without_a_table) {
    // A table of these numbers would take 32 TB: they are worked out as
    // they are asked for.
    constexpr std::size_t count = std::size_t{1} << 40;
    object_numbers numbers(10);
    const sheet_numbers sheets = numbers.reserve_sheets(count);
    EXPECT_EQ(sheets.pages.size(), count);
    const auto last = static_cast<std::int64_t>(count) - 1;
    EXPECT_EQ(sheets.pages[count - 1].number, 10 + 2 * last);
    EXPECT_EQ(sheets.contents[count - 1].number, 11 + 2 * last);
    EXPECT_EQ(numbers.next_number(), 10 + 2 * static_cast<std::int64_t>(count));
}

TEST(sheet_numbers, a_page_tree_lists_the_pages_of_a_run_and_the_places_keep_its_order_as_the_run) {
    page_places places;
    const std::string bytes = test::output_bytes([&places](pdf_output& out) {
        out.record_places(&places);
        out.number_from(20);
        const reference tree = out.reserve();
        const sheet_numbers sheets = out.reserve_sheets(3);
        out.add_page_tree(tree, sheets.pages);
        EXPECT_EQ(out.next_number(), 27);
    });
    EXPECT_EQ(bytes, "20 0 obj\r<</Type /Pages /Count 3 /Kids [\r21 0 R 23 0 R 25 0 R]>>\rendobj\r");
    // The order the carry reads destinations and labels in, with no list.
    EXPECT_EQ(places.order_runs(), 1u);
    EXPECT_EQ(places.order(), (std::vector<std::int64_t>{21, 23, 25}));
}

}  // namespace
}  // namespace orvane::pdf
