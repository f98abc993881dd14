#include <algorithm>
#include <gtest/gtest.h>

#include "base/limits.h"
#include "geometry/page_list.h"

namespace orvane::geometry {

TEST(get_page_list, expands_words_numbers_and_ranges) {
    struct row {
        const char* list;
        std::int64_t count;
        const char* expected;
    };
    const row rows[] = {
        {"1, 3-5 ,9", 10, "1,3,4,5,9"},
        {"odd", 7, "1,3,5,7"},
        {"Even", 7, "2,4,6"},
        {"ALL", 3, "1,2,3"},
        {"Others", 3, "1,2,3"},
        {"Right, Left", 4, "1,2,3,4"},
        {"bottom,top", 2, "1,2"},
        {"Odd", 0, ""},
        {"5-3", 10, ""},
        {"2.9-4.7", 10, "2,3,4"},
        {"8-12", 10, "8,9,10,11,12"},
        {"-3", 10, "0,1,2,3"},
        {"3-", 10, ""},
        {"1-3-9", 10, "1,2,3"},
        {"x,,7", 10, "x,,7"},
        {"3,1,3", 10, "3,1,3"},
        {"   ", 10, ""},
        {"", 10, ""},
        {",", 10, ","},
        {"Odd,Even", 4, "Odd,Even"},
        {"1\t2", 10, "1\t2"},
        {"a-b", 10, "0"},
        {"Even", -3, ""},
        {"999999999-1000000000", 5, "999999999,1000000000"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(get_page_list(r.list, r.count), r.expected) << '"' << r.list << "\" " << r.count;
}

TEST(fenced_page_list, fences_every_item_for_the_window_test) {
    struct row {
        const char* list;
        std::int64_t count;
        others_word others;
        const char* expected;
    };
    const auto typed = others_word::as_typed;
    const row rows[] = {
        {"1,3-4", 10, typed, ",1,3,4,"},
        {"Odd", 5, typed, ",1,3,5,"},
        {"All", 0, typed, ","},
        {"", 10, typed, ""},
        {"1,,2", 10, typed, ",1,,2,"},
        {"Others", 3, typed, ",Others,"},
        {"Others", 3, others_word::all_pages, ",1,2,3,"},
        {"5-3", 10, typed, ","},
        {"bottom, top", 2, typed, ",1,2,"},
        // Ranges are cut at the page count: the windows test only pages 1 to it.
        {"8-12", 10, typed, ",8,9,10,"},
        {"12-15,2", 10, typed, ",2,"},
    };
    for (const auto& r : rows) EXPECT_EQ(fenced_page_list(r.list, r.count, r.others), r.expected) << r.list;
}

TEST(fenced_selects, finds_whole_page_numbers_only) {
    const auto fenced = fenced_page_list("1,3-4,12", 20, others_word::as_typed);
    EXPECT_TRUE(fenced_selects(fenced, 1));
    EXPECT_TRUE(fenced_selects(fenced, 4));
    EXPECT_TRUE(fenced_selects(fenced, 12));
    EXPECT_FALSE(fenced_selects(fenced, 2));
    EXPECT_FALSE(fenced_selects(fenced, 11));
    EXPECT_FALSE(fenced_selects("", 1));
}

TEST(page_list_bounds, a_huge_range_stops_at_the_entry_limit) {
    const auto r = expand_page_list("1-999999999,5", 10);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(std::count(r.text.begin(), r.text.end(), ',') + 1, base::limits::max_page_list_entries);
    EXPECT_EQ(r.text.substr(0, 6), "1,2,3,");
    const std::string last = "," + std::to_string(base::limits::max_page_list_entries);
    EXPECT_EQ(r.text.substr(r.text.size() - last.size()), last);
    EXPECT_EQ(get_page_list("1-999999999", 10), r.text.substr(0, r.text.size()));
}

TEST(page_list_bounds, lists_within_the_limit_are_not_truncated) {
    EXPECT_FALSE(expand_page_list("1-5,7", 10).truncated);
    EXPECT_FALSE(expand_page_list("All", 100).truncated);
}

TEST(page_list_bounds, words_and_many_ranges_share_the_limit) {
    EXPECT_TRUE(expand_page_list("Odd", std::int64_t{1} << 40).truncated);
    EXPECT_TRUE(expand_page_list("1-600000,1-600000", 10).truncated);
    // Range ends beyond any page count stay bounded, also with a huge start.
    const auto far = expand_page_list("99999999999999999999-99999999999999999999", 10);
    EXPECT_FALSE(far.truncated);
    EXPECT_EQ(far.text, "1000000000000000");
}

TEST(page_list_bounds, the_fenced_form_stops_at_the_page_count) {
    EXPECT_EQ(fenced_page_list("1-999999999", 3, others_word::as_typed), ",1,2,3,");
    EXPECT_EQ(fenced_page_list("2-999999999,1", 3, others_word::as_typed), ",2,3,1,");
}

}  // namespace orvane::geometry
