#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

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

namespace {
// What a window reads in a fenced form: page n where the text holds
// "," + n + ",".
bool fenced_selects(std::string_view fenced, std::int64_t page) {
    return fenced.find("," + std::to_string(page) + ",") != std::string_view::npos;
}
}  // namespace

TEST(page_selection, finds_whole_page_numbers_only) {
    const auto fenced = fenced_page_list("1,3-4,12", 20, others_word::as_typed);
    const page_selection selection(fenced);
    EXPECT_TRUE(selection.selects(1));
    EXPECT_TRUE(selection.selects(4));
    EXPECT_TRUE(selection.selects(12));
    EXPECT_FALSE(selection.selects(2));
    EXPECT_FALSE(selection.selects(11));
    EXPECT_FALSE(page_selection("").selects(1));
}

// The selection read once answers every page as a search of the text
// does, for lists as typed: odd items, words, repeats, pages past the count.
TEST(page_selection, answers_each_page_as_the_fenced_text_does) {
    const std::string_view lists[] = {
        "1,3-4,12",       "Odd",      "Even",    "All",   "5-3", "",           ",",    "Others",
        "2,2,7-9,05,5.0", "1-3,x,10", "12-15,2", "99999", "0,1", "Right,Left", "3,1,2"};
    for (const std::string_view list : lists) {
        for (const std::int64_t count : {0, 1, 10, 20}) {
            const std::string fenced = fenced_page_list(list, count, others_word::as_typed);
            const page_selection selection(fenced);
            const std::vector<bool> pages = selection.pages(count);
            ASSERT_EQ(pages.size(), static_cast<std::size_t>(count));
            for (std::int64_t p = -1; p <= 100000; p += p < 30 ? 1 : 3333) {
                EXPECT_EQ(selection.selects(p), fenced_selects(fenced, p)) << list << " page " << p;
                if (p >= 1 && p <= count) {
                    EXPECT_EQ(pages[static_cast<std::size_t>(p - 1)], fenced_selects(fenced, p)) << list;
                }
            }
            EXPECT_EQ(selection.selects(99999), fenced_selects(fenced, 99999)) << list;
        }
    }
    // Fenced texts as a window may hold them, read item by item.
    // Pages out of order, that join runs once in order, and the ends of
    // the numbers, which no run goes past.
    for (const std::string_view fenced :
         {",0,-2,7,", ",007,7.0, 8,9 ,", ",1,,2,", "3,4,", ",5", ",5,3,4,9,1,2,8,3,", ",2,1,4,3,6,",
          ",9223372036854775807,9223372036854775806,-9223372036854775808,4,",
          ",-9223372036854775808,-9223372036854775807,9223372036854775807,"}) {
        const page_selection selection(fenced);
        for (std::int64_t p = -3; p <= 10; ++p)
            EXPECT_EQ(selection.selects(p), fenced_selects(fenced, p)) << fenced;
    }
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

// The one reading of a page list a field holds: what names no page is
// refused by the field's caption, quoting the text and what is wrong; what
// names pages reads, however its field takes it.
TEST(page_list_refusal, names_the_field_the_text_and_what_is_wrong) {
    constexpr page_list_allowance list{};
    constexpr page_list_allowance or_all{.empty = true, .others = others_word::all_pages};
    constexpr page_list_allowance after{
        .words = false, .ranges = false, .zero = true, .past_end_left_out = false};
    constexpr page_list_allowance one_range{.words = false, .several = false, .past_end_left_out = false};
    const struct {
        page_list_allowance takes;
        std::string_view typed;
        std::optional<std::int64_t> pages;
        std::string_view said;
    } cases[] = {
        {list, "1,5-7, 9", 10, ""},
        {list, " odd ", 3, ""},
        {list, "Right,Left", 3, ""},
        {list, "2.0", 3, ""},
        {list, "", std::nullopt, "Pages is empty."},
        {list, "   ", std::nullopt, "Pages is empty."},
        {or_all, "", std::nullopt, ""},
        {list, "abc", std::nullopt, "Pages \"abc\": \"abc\" is not a page number or a range of pages."},
        {list, "1,abc", std::nullopt, "Pages \"1,abc\": \"abc\" is not a page number or a range of pages."},
        {list, "0.8", std::nullopt, "Pages \"0.8\": \"0.8\" is not a page number or a range of pages."},
        {list, "1-3-9", std::nullopt, "Pages \"1-3-9\": \"1-3-9\" is not a page number or a range of pages."},
        {list, "-3", std::nullopt, "Pages \"-3\": \"-3\" is not a page number or a range of pages."},
        {list, "3-", std::nullopt, "Pages \"3-\": \"3-\" is not a page number or a range of pages."},
        {list, "2,,3", std::nullopt, "Pages \"2,,3\": an item between two commas is empty."},
        {list, "2,", std::nullopt, "Pages \"2,\": an item between two commas is empty."},
        {list, "0", std::nullopt, "Pages \"0\": there is no page 0."},
        {list, "0-4", std::nullopt, "Pages \"0-4\": there is no page 0."},
        {list, "5-2", std::nullopt, "Pages \"5-2\": the range 5-2 runs backwards."},
        // "Others" selects every page only where its field says so.
        {list, "Others", 3, "Pages \"Others\": \"Others\" is not a page number or a range of pages."},
        {or_all, "others", 3, ""},
        // A list naming no page of the file; pages past its end are left
        // out while one names a page of it, a range by its first page.
        {list, "9999", 5, "Pages \"9999\": this file has no page 9999 (it has 5 pages)."},
        {list, "6-9,7", 5, "Pages \"6-9,7\": this file has no page 6 (it has 5 pages)."},
        {list, "9999", 1, "Pages \"9999\": this file has no page 9999 (it has 1 page)."},
        {list, "2,9999", 5, ""},
        {list, "4-9", 5, ""},
        {list, "9999", std::nullopt, ""},
        // A field that takes no words, no ranges, page 0 and no page past the end.
        {after, "0,2", 5, ""},
        {after, "Odd", 5, "Pages \"Odd\": \"Odd\" is not a page number."},
        {after, "2-4", 5, "Pages \"2-4\": \"2-4\" is not a page number."},
        {after, "-5", 5, "Pages \"-5\": there is no page -5."},
        {after, "2,9999", 5, "Pages \"2,9999\": this file has no page 9999 (it has 5 pages)."},
        // One page or one range.
        {one_range, "2-4", 5, ""},
        {one_range, "2-4,6", 5, "Pages \"2-4,6\": one page or one range is asked for."},
        {one_range, "2,,3", 5, "Pages \"2,,3\": one page or one range is asked for."},
        {one_range, "4-9", 5, "Pages \"4-9\": this file has no page 9 (it has 5 pages)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        EXPECT_EQ(page_list_refusal("Pages", c.typed, c.takes, c.pages), c.said);
    }
    // A pasted page of text is quoted cut short.
    EXPECT_EQ(page_list_refusal("Pages", std::string(40, 'x'), list),
              "Pages \"xxxxxxxxxxxxxxxxxxxxxxxx...\": \"xxxxxxxxxxxxxxxxxxxxxxxx...\" is not a page number "
              "or a range of pages.");
}

}  // namespace orvane::geometry
