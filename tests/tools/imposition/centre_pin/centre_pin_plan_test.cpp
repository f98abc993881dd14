// The book plan as pure functions: the run's checks, the blank pages, the
// section summary, the section plan with its first sides, and the pairing
// of pages onto sheet sides; plans that would lose or repeat a page are
// refused with both page counts.
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

#include "tools/imposition/centre_pin/centre_pin_plan.h"

namespace orvane {
namespace {

// Pages numbered as their object numbers, 1 to n, so sides read as pages.
std::vector<std::int64_t> book(int n) {
    // A page's value is its position plus one, so 0 is left free for a blank page; the plans below
    // show blanks as 0.
    std::vector<std::int64_t> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 1);
    return p;
}

// The fields are text, as the settings hold them, so a blank string is a case of its own. The last
// argument is the number of whole sections bound after the odd one: with 84 pages in sixteens
// there are five whole sections and a rest of 4, and "1" gives four before the rest and one after.
centre_pin_settings sections(std::string sec_pages, std::string min_pages = "4", std::string odd = "1") {
    centre_pin_settings s;
    s.sec_pages = std::move(sec_pages);
    s.min_pages = std::move(min_pages);
    s.odd_sec_no = std::move(odd);
    return s;
}

using sides = std::vector<centre_pin_side>;

// The settings are checked as text, before a page count is known. Passing here does not mean that
// a plan will hold the book: a custom text of "16" passes, yet it is refused later because it
// holds no pages.
TEST(centre_pin_check, refuses_counts_that_are_not_multiples_of_four) {
    struct row {
        std::string sec_pages, min_pages, custom;
        std::string message;  // empty: passes
    };
    // With the three fields wrong at once, the Pages/Section message is the one reported, not the
    // minimum's. The rows over the limit use multiples of four, so the limit alone can refuse
    // them: one by its number of sections, the others by the pages of a section.
    const std::vector<row> rows = {
        {"6", "", "", "Pages/Section should be in multiples of 4."},
        {"4.5", "", "", ""},
        {"", "", "", ""},
        {"16", "6", "", "Minimum Pages/Section should be in multiples of 4."},
        {"", "", "8x16,1x8+4,1x8", ""},
        {"", "", "2x6", "Pages/Section should be in multiples of 4."},
        {"", "", "16", ""},
        {"6", "6", "2x6", "Pages/Section should be in multiples of 4."},
        {"", "", "200000x16", "Pages and sections should not exceed 100000."},
        {"", "", "1x400000", "Pages and sections should not exceed 100000."},
        {"4000000", "", "", "Pages and sections should not exceed 100000."},
    };
    for (const auto& r : rows) {
        centre_pin_settings s;
        s.sec_pages = r.sec_pages, s.min_pages = r.min_pages, s.custom_sec = r.custom;
        const auto got = centre_pin_check(s);
        // A check that passes returns no value, which value_or turns into the empty message of the
        // row.
        EXPECT_EQ(got.value_or(""), r.message) << r.sec_pages << " / " << r.min_pages << " / " << r.custom;
    }
}

// The blanks fill up the rest after the whole sections, not the book to a multiple of the section.
// 85 pages in sixteens leave 5, which take 3 blanks to make 8; with a minimum of 8, 36 pages leave
// 4, which take 4 more. A book shorter than one section fills that section instead: 10 pages take
// 6 blanks to reach 16, though 2 would reach a multiple of four.
TEST(centre_pin_blanks, fill_the_book_or_its_odd_section) {
    struct row {
        std::string sec_pages, min_pages;
        std::int64_t pages, blanks;
    };
    const std::vector<row> rows = {
        {"", "", 13, 3},    {"", "", 14, 2},    {"", "", 16, 0},   {"", "8", 13, 7},
        {"16", "8", 20, 4}, {"16", "4", 36, 0}, {"16", "", 84, 0}, {"16", "", 85, 3},
        {"16", "", 29, 3},  {"16", "", 10, 6},  {"16", "", 17, 3}, {"16", "8", 36, 4},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(centre_pin_blank_count(sections(r.sec_pages, r.min_pages), r.pages), r.blanks)
            << r.sec_pages << " " << r.min_pages << " " << r.pages;
    }
    // The count picks the noun, so both texts are tried with 3 and with 1.
    EXPECT_EQ(centre_pin_blank_question(3), "Add 3 blank pages at end and proceed ?");
    EXPECT_EQ(centre_pin_blank_refusal(3), "Please add 3 blank pages.");
    EXPECT_EQ(centre_pin_blank_question(1), "Add 1 blank page at end and proceed ?");
    EXPECT_EQ(centre_pin_blank_refusal(1), "Please add 1 blank page.");
}

TEST(centre_pin_summary, names_the_sections_in_binding_order) {
    struct row {
        std::string sec_pages, min_pages, odd;
        std::int64_t pages;
        std::string summary;
    };
    // The total is pages plus blanks: 85 + 3 = 88 is five sixteens and an 8, while 29 + 3 = 32 is
    // two sixteens with no odd section to name. With a blank odd number the whole sections are
    // halved, rounded down before the odd one: five give two before and three after.
    const std::vector<row> rows = {
        {"16", "", "1", 84, "4x16,1x4,1x16"},
        {"16", "", "1", 85, "4x16,1x8,1x16"},
        {"16", "", "1", 29, "2x16"},
        {"16", "", "1", 10, "1x16"},
        {"16", "", "1", 17, "1x4,1x16"},
        {"16", "", "2", 84, "3x16,1x4,2x16"},
        {"16", "8", "1", 20, "1x8,1x16"},
        {"16", "8", "2", 20, "1x16,1x8"},
        {"16", "4", "2", 36, "0x16,1x4,2x16"},
        {"", "", "1", 13, ""},
        // A blank odd-section number: the middle place the plan gives it.
        {"16", "", "", 84, "2x16,1x4,3x16"},
        {"16", "", "", 36, "1x16,1x4,1x16"},
        {"16", "", "", 17, "1x4,1x16"},
    };
    for (const auto& r : rows) {
        const auto s = sections(r.sec_pages, r.min_pages, r.odd);
        // The blanks are counted from the same settings as the summary, so the rest it names is
        // already filled up.
        EXPECT_EQ(centre_pin_summary(s, r.pages, centre_pin_blank_count(s, r.pages)), r.summary)
            << r.sec_pages << " " << r.odd << " " << r.pages;
    }
}

TEST(centre_pin_summary, blank_odd_section_matches_the_plan) {
    // 84 pages in sections of 16 with the odd section in the middle.
    const auto s = sections("16", "4", "");
    // The list must spell out the summary's "2x16,1x4,3x16" section by section, or the user would
    // be shown another binding order than the one planned.
    const auto plan = plan_centre_pin(s, book(84), 0);
    EXPECT_EQ(plan.sec_list, (std::vector<std::string>{"16", "16", "4", "16", "16", "16"}));
}

// A marker is the index of a section's first side, not a page number. A side takes two pages, so a
// 16 moves the next marker by 8 and a 4 by 2: 16, 4, 16 start at sides 0, 8 and 10. Creep restarts
// at these indexes, so a marker that is off would shift it in the wrong section.
TEST(centre_pin_plan, fixed_sections_place_the_odd_one_and_mark_first_sides) {
    struct row {
        std::string odd, min_pages;
        int pages;
        std::int64_t blanks;
        std::vector<std::string> sec_list;
        std::vector<std::int64_t> markers;
    };
    const std::vector<row> rows = {
        {"1", "4", 36, 0, {"16", "4", "16"}, {0, 8, 10}},
        {"", "4", 36, 0, {"16", "4", "16"}, {0, 8, 10}},
        {"1", "8", 36, 4, {"16", "8", "16"}, {0, 8, 12}},
        {"1", "4", 24, 0, {"8", "16"}, {0, 4}},
        {"", "4", 72, 0, {"16", "16", "8", "16", "16"}, {0, 8, 16, 20, 28}},
        {"0", "4", 36, 0, {"16", "16", "4"}, {0, 8, 16}},
        {"1", "4", 32, 0, {"16", "16"}, {0, 8}},
    };
    for (const auto& r : rows) {
        const auto plan = plan_centre_pin(sections("16", r.min_pages, r.odd), book(r.pages), r.blanks);
        EXPECT_TRUE(plan.error.empty()) << plan.error;
        EXPECT_EQ(plan.sec_list, r.sec_list) << r.pages << " odd " << r.odd;
        EXPECT_EQ(plan.sec_marker, r.markers) << r.pages << " odd " << r.odd;
        EXPECT_EQ(plan.nosec, static_cast<std::int64_t>(r.sec_list.size()));
    }
    // Pages per section written with a point are that count.
    const auto fraction = plan_centre_pin(sections("4.0", "4", "1"), book(36), 0);
    // 36 pages at 4 each make nine sections of two sides, hence 18 sides.
    EXPECT_TRUE(fraction.error.empty()) << fraction.error;
    EXPECT_EQ(fraction.nosec, 9);
    EXPECT_EQ(fraction.sides.size(), 18u);
    // The blank pages of a book without Auto blanks follow its last page,
    // in the last section.
    const auto plan = plan_centre_pin(sections("16", "8", "1"), book(36), 4);
    // An ASSERT, since the lines below index and slice the list up to its fortieth entry.
    ASSERT_EQ(plan.pages.size(), 40u);
    EXPECT_EQ(plan.pages[35], 36);
    EXPECT_EQ(std::vector<std::int64_t>(plan.pages.begin() + 36, plan.pages.end()),
              (std::vector<std::int64_t>{0, 0, 0, 0}));
    // The odd section holds pages 17 to 20 (sides 8 and 9).
    const auto odd = plan_centre_pin(sections("16", "4", "1"), book(36), 0);
    // Sections pair within themselves: the 16 before takes sides 0 to 7, so this sheet has the
    // section's last and first pages on one side and the two inner pages on the other.
    EXPECT_EQ(odd.sides[8], (centre_pin_side{20, 17}));
    EXPECT_EQ(odd.sides[9], (centre_pin_side{18, 19}));
}

// 8 x 16 + 12 + 8 = 148 pages. The insert belongs to its section, so 8+4 counts as one section of
// 12 pages and six sides, which puts the last marker at 64 + 6 = 70.
TEST(centre_pin_plan, custom_sections_with_an_insert) {
    centre_pin_settings s;
    s.custom_sec = "8x16,1x8+4,1x8";
    const auto plan = plan_centre_pin(s, book(148), 0);
    EXPECT_TRUE(plan.error.empty()) << plan.error;
    EXPECT_EQ(plan.nosec, 10);
    EXPECT_EQ(plan.sec_marker, (std::vector<std::int64_t>{0, 8, 16, 24, 32, 40, 48, 56, 64, 70}));
    EXPECT_EQ(plan.sides.size(), 74u);
    // The section 8+4 starts at page 129.
    EXPECT_EQ(plan.sides[64], (centre_pin_side{140, 129}));
}

// Without pages per section the book is one nest: no markers, but a section count of 1. Auto
// blanks go inside the covers, so pages 1 and 33 stay outermost.
TEST(centre_pin_plan, saddle_stitch_with_auto_blanks) {
    centre_pin_settings s;
    s.auto_blanks = true;
    s.note_text = "Notes";
    const auto plan = plan_centre_pin(s, book(33), 3);
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    // 33 pages and 3 blanks; the fixed indexes below need this size.
    ASSERT_EQ(plan.pages.size(), 36u);
    EXPECT_EQ(plan.pages[0], 1);
    EXPECT_EQ(plan.pages[1], 0);
    EXPECT_EQ(plan.pages[2], 2);
    EXPECT_EQ(plan.pages[32], 32);
    EXPECT_EQ(plan.pages[33], 0);
    EXPECT_EQ(plan.pages[34], 0);
    EXPECT_EQ(plan.pages[35], 33);
    EXPECT_TRUE(plan.notes);
    EXPECT_TRUE(plan.sec_marker.empty());
    EXPECT_EQ(plan.nosec, 1);
    // Pairing works on positions, not page numbers: positions 36 and 1 hold pages 33 and 1,
    // positions 2 and 35 are both blank, 34 and 3 hold a blank and page 2, and 4 and 33 hold pages
    // 3 and 32.
    EXPECT_EQ(std::vector<centre_pin_side>(plan.sides.begin(), plan.sides.begin() + 4),
              (sides{{33, 1}, {0, 0}, {0, 2}, {3, 32}}));

    s.note_text.clear();
    EXPECT_FALSE(plan_centre_pin(s, book(33), 3).notes);
    // A single space counts as note text; it is not trimmed away.
    s.note_text = " ";
    EXPECT_TRUE(plan_centre_pin(s, book(33), 3).notes);
    // 1, 2 and 4 blank pages: one after the first page, the rest before the last.
    struct row {
        std::int64_t blanks;
        std::vector<std::int64_t> pages;
    };
    for (const row& r :
         std::vector<row>{{1, {1, 0, 2, 3}}, {2, {1, 0, 2, 0, 3}}, {4, {1, 0, 2, 0, 0, 0, 3}}}) {
        // The text stays set, so the missing notes must come from the blank count: of the counts 1
        // to 4 tried here, 3 alone turns them on.
        s.note_text = "Notes";
        const auto p = plan_centre_pin(s, book(3), r.blanks);
        EXPECT_EQ(p.pages, r.pages) << r.blanks;
        EXPECT_FALSE(p.notes);
    }
    // Text and three blanks are still given, so switching off auto blanks is what removes the
    // notes.
    s.auto_blanks = false;
    EXPECT_FALSE(plan_centre_pin(s, book(33), 3).notes);
}

// A section's sides run from the outer sheet inwards, with the higher page first on one side and
// second on the next. An insert starts this order afresh: in 2+4 the outer side is 6 and 1, then
// pages 2 to 5 pair like a section of their own, as 5, 2 and 3, 4.
TEST(centre_pin_pairing, sides_follow_the_nested_sheets) {
    std::string error;
    EXPECT_EQ(pair_pages({"8"}, book(8), error), (sides{{8, 1}, {2, 7}, {6, 3}, {4, 5}}));
    EXPECT_EQ(pair_pages({"16"}, book(16), error),
              (sides{{16, 1}, {2, 15}, {14, 3}, {4, 13}, {12, 5}, {6, 11}, {10, 7}, {8, 9}}));
    EXPECT_EQ(pair_pages({"8", "16"}, book(24), error), (sides{{8, 1},
                                                               {2, 7},
                                                               {6, 3},
                                                               {4, 5},
                                                               {24, 9},
                                                               {10, 23},
                                                               {22, 11},
                                                               {12, 21},
                                                               {20, 13},
                                                               {14, 19},
                                                               {18, 15},
                                                               {16, 17}}));
    EXPECT_EQ(pair_pages({"8+4"}, book(12), error),
              (sides{{12, 1}, {2, 11}, {10, 3}, {4, 9}, {8, 5}, {6, 7}}));
    EXPECT_EQ(pair_pages({"2+4"}, book(6), error), (sides{{6, 1}, {5, 2}, {3, 4}}));
    EXPECT_TRUE(error.empty()) << error;
    // A second "+" is not counted: 8+4+4 pairs like 8+4.
    EXPECT_EQ(pair_pages({"8+4+4", "4"}, book(16), error).size(), 8u);
    // 12 + 4 pages fill the book of 16; counting the second insert would make 20 and be refused.
    EXPECT_TRUE(error.empty()) << error;
}

TEST(centre_pin_pairing, plans_that_do_not_hold_every_page_once_are_refused) {
    struct row {
        std::vector<std::string> sec_list;
        int pages;
        std::string message;
    };
    // Odd counts lose a page, since a side takes two: 7 holds 6, and 8+3 holds 10. A negative
    // count holds nothing rather than being subtracted; -4 and 8 would otherwise add up to the
    // book's 4 pages and pass.
    const std::vector<row> rows = {
        {{"16", "16"}, 24, "The sections hold 32 pages, but the book has 24 pages."},
        {{"8"}, 12, "The sections hold 8 pages, but the book has 12 pages."},
        {{"", ""}, 4, "The sections hold 0 pages, but the book has 4 pages."},
        {{"7"}, 7, "The sections hold 6 pages, but the book has 7 pages."},
        {{"8+3"}, 11, "The sections hold 10 pages, but the book has 11 pages."},
        {{"-4", "8"}, 4, "The sections hold 8 pages, but the book has 4 pages."},
        // A count of one takes the singular.
        {{"4"}, 1, "The sections hold 4 pages, but the book has 1 page."},
    };
    for (const auto& r : rows) {
        std::string error;
        // A refusal gives no sides along with its message, so a caller cannot write part of a
        // book.
        EXPECT_TRUE(pair_pages(r.sec_list, book(r.pages), error).empty());
        EXPECT_EQ(error, r.message) << r.sec_list.size();
    }
}

TEST(centre_pin_plan, odd_section_number_out_of_range_and_custom_totals_are_refused) {
    // Five whole sections are asked for after the odd one, but 36 pages have two: 5 x 16 + 4 = 84.
    // With -1, three go before it: 3 x 16 + 4 = 52.
    const auto far = plan_centre_pin(sections("16", "4", "5"), book(36), 0);
    EXPECT_EQ(far.error, "The sections hold 84 pages, but the book has 36 pages.");
    EXPECT_TRUE(far.sides.empty());
    const auto negative = plan_centre_pin(sections("16", "4", "-1"), book(36), 0);
    EXPECT_EQ(negative.error, "The sections hold 52 pages, but the book has 36 pages.");
    const auto last = plan_centre_pin(sections("16", "4", "3"), book(36), 0);
    EXPECT_FALSE(last.error.empty());

    centre_pin_settings s;
    s.custom_sec = "8x16,1x8+4,1x8";
    // Custom sections are not fitted to the book, so a total of 148 is refused for a shorter book
    // and for a longer one.
    EXPECT_EQ(plan_centre_pin(s, book(36), 0).error,
              "The sections hold 148 pages, but the book has 36 pages.");
    EXPECT_EQ(plan_centre_pin(s, book(160), 0).error,
              "The sections hold 148 pages, but the book has 160 pages.");
    s.custom_sec = "16";
    // A custom text without a count and "x" adds no section, so the page totals refuse what the
    // settings check lets through.
    EXPECT_EQ(plan_centre_pin(s, book(16), 0).error, "The sections hold 0 pages, but the book has 16 pages.");
    s.custom_sec = "300000x4";
    // The plan gives the check's own limit message here, not the two page totals.
    EXPECT_EQ(plan_centre_pin(s, book(16), 0).error, "Pages and sections should not exceed 100000.");
}

}  // namespace
}  // namespace orvane
