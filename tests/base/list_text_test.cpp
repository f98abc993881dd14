// Lists in messages: runs of numbers as ranges, and long lists cut after a
// few lines with a count of what was left out.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/list_text.h"

namespace orvane::base {
namespace {

const std::string dash = "\xE2\x80\x93";

TEST(counted, one_takes_the_singular) {
    EXPECT_EQ(counted(1, "column", "columns"), "1 column");
    EXPECT_EQ(counted(0, "column", "columns"), "0 columns");
    EXPECT_EQ(counted(2, "page half", "page halves"), "2 page halves");
    EXPECT_EQ(counted(1, "page half", "page halves"), "1 page half");
    EXPECT_EQ(counted(-1, "row", "rows"), "-1 rows");
}

TEST(number_ranges_text, runs_become_ranges) {
    struct case_ {
        std::vector<std::int64_t> numbers;
        std::string text;
    };
    const std::vector<case_> cases = {
        {{}, ""},
        {{5}, "5"},
        {{1, 2}, "1, 2"},
        {{1, 2, 4, 5, 6}, "1, 2, 4" + dash + "6"},
        {{1, 2, 3}, "1" + dash + "3"},
        {{3, 1, 2, 2, 3}, "1" + dash + "3"},
        {{1, 3, 5}, "1, 3, 5"},
        {{9, 7, 3, 10, 11, 12}, "3, 7, 9" + dash + "12"},
        {{-1, 0, 1}, "-1" + dash + "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_ranges_text(c.numbers), c.text);

    std::vector<std::int64_t> pages;
    for (std::int64_t p = 9; p <= 3000; ++p) pages.push_back(p);
    EXPECT_EQ(number_ranges_text(pages), "9" + dash + "3000");
}

// Two thousand pages with gaps between them: the ranges that fit in about
// three lines, then how many numbers were left out, every number counted
// once, shown or left out.
TEST(number_ranges_text, a_long_list_is_cut_with_a_count) {
    std::vector<std::int64_t> odd;
    for (std::int64_t p = 1; p <= 4000; p += 2) odd.push_back(p);
    const std::string text = number_ranges_text(odd);
    EXPECT_LE(text.size(), limits::max_listed_chars);
    ASSERT_EQ(text.rfind("1, 3, 5, ", 0), 0u) << text;
    const auto and_at = text.rfind(" and ");
    ASSERT_NE(and_at, std::string::npos) << text;
    ASSERT_EQ(text.substr(text.size() - 5), " more") << text;
    const std::string shown = text.substr(0, and_at);
    const std::size_t shown_count = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), ',')) + 1;
    EXPECT_EQ(std::stoul(text.substr(and_at + 5)), odd.size() - shown_count) << text;
    // The last shown number is the one before the first left out.
    EXPECT_EQ(shown.substr(shown.rfind(' ') + 1), std::to_string(odd[shown_count - 1]));

    // A range counts every number it stands for.
    std::vector<std::int64_t> runs;
    for (std::int64_t start = 1; start < 100000; start += 10)
        for (std::int64_t p = start; p < start + 5; ++p) runs.push_back(p);
    const std::string cut = number_ranges_text(runs);
    EXPECT_LE(cut.size(), limits::max_listed_chars);
    const std::string listed = cut.substr(0, cut.rfind(" and "));
    const std::size_t ranges = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), ',')) + 1;
    EXPECT_EQ(std::stoul(cut.substr(cut.rfind(" and ") + 5)), runs.size() - 5 * ranges) << cut;
}

TEST(cut_list_text, parts_up_to_a_count_and_a_length) {
    const std::vector<std::string> parts = {"one", "two", "three", "four"};
    struct case_ {
        std::size_t max_parts, max_chars;
        std::string text;
        std::size_t left_out;
    };
    const std::vector<case_> cases = {
        {10, 100, "one; two; three; four", 0},
        {2, 100, "one; two", 2},
        {10, 8, "one; two", 2},
        {10, 7, "one", 3},
        // The first part shows however long it is.
        {10, 1, "one", 3},
        {0, 100, "one", 3},
    };
    for (const auto& c : cases) {
        const cut_list cut = cut_list_text(parts, "; ", c.max_parts, c.max_chars);
        EXPECT_EQ(cut.text, c.text) << c.max_parts << " " << c.max_chars;
        EXPECT_EQ(cut.left_out, c.left_out) << c.max_parts << " " << c.max_chars;
    }
    EXPECT_EQ(cut_list_text({}, ", ", 5).text, "");
    EXPECT_EQ(cut_list_text({}, ", ", 5).left_out, 0u);
}

// Texts met once per page are gathered: each once, in the order first met,
// with its pages as ranges, a few lines at most.
TEST(numbered_texts, each_text_once_with_its_numbers) {
    numbered_texts none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.lines("page", "pages").text, "");

    numbered_texts t;
    for (std::int64_t page = 1; page <= 3000; ++page) {
        t.add(page <= 8 ? "short" : "long", page);
        t.add(page <= 8 ? "short" : "long", page);  // twice on a page names it once
        if (page == 42) t.add("odd", page);
    }
    EXPECT_FALSE(t.empty());
    const cut_list cut = t.lines("page", "pages");
    EXPECT_EQ(cut.text, "short (pages 1" + dash + "8)\rlong (pages 9" + dash + "3000)\rodd (page 42)");
    EXPECT_EQ(cut.left_out, 0u);
    EXPECT_EQ(number_ranges_text(t.numbers()), "1" + dash + "3000");

    numbered_texts many;
    for (std::int64_t page = 1; page <= 3000; ++page) many.add("text " + std::to_string(page), page);
    const cut_list five = many.lines("record", "records");
    EXPECT_EQ(five.text.substr(0, 35), "text 1 (record 1)\rtext 2 (record 2)");
    EXPECT_EQ(std::count(five.text.begin(), five.text.end(), '\r'), 4);
    EXPECT_EQ(five.left_out, 2995u);
    const cut_list short_lines = many.lines("record", "records", 40);
    EXPECT_EQ(short_lines.text, "text 1 (record 1)\rtext 2 (record 2)");
    EXPECT_EQ(short_lines.left_out, 2998u);
}

}  // namespace
}  // namespace orvane::base
