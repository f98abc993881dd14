// Signature sets: the blank count, its question and refusal, and the page
// every cell of every side shows.
#include <gtest/gtest.h>

#include "tools/imposition/signatures/signature_order.h"

namespace orvane {
namespace {

// Checks how pages are dealt out to the cells of folded signatures. A template, read from its
// name, sides, rows and columns, gives the tables that both the blank count and the page
// assignment work from. The caller pads the page list with zeros up to a whole number of sets
// before assigning it. A template that cannot be read fails the test here and yields empty tables,
// so the test still runs on.
signature_tables builtin(const char* name, const char* sides, const char* rows, const char* cols) {
    auto t = read_template(name, sides, rows, cols, "");
    EXPECT_TRUE(t);
    return t ? *t : signature_tables{};
}

TEST(signature_order, ten_pages_on_eight_portrait) {
    const auto t = builtin("8 Portrait", "2", "2", "2");
    // A set holds 2 sides of 2 x 2 cells, 8 pages, so 10 pages need two sets: 16 - 10 = 6.
    EXPECT_EQ(signature_blank_count(10, t), 6);
    EXPECT_EQ(signature_blank_question(6), "Add 6 blank pages at end and proceed ?");
    EXPECT_EQ(signature_blank_refusal(6), "Please add 6 blank pages.");
    EXPECT_EQ(signature_blank_question(1), "Add 1 blank page at end and proceed ?");
    EXPECT_EQ(signature_blank_refusal(1), "Please add 1 blank page.");
    std::vector<std::int64_t> pages;
    // Numbers start at 11 so that a page's number differs from its position; 0 marks a blank.
    for (int n = 11; n <= 20; ++n) pages.push_back(n);
    pages.insert(pages.end(), 6, 0);
    const auto sides = assign_signature_pages(pages, t);
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(sides[0].pages, (std::vector<std::int64_t>{18, 11, 15, 14}));
    EXPECT_EQ(sides[1].pages, (std::vector<std::int64_t>{16, 13, 17, 12}));
    // The second set adds 8 to each position: 8, 1, 5, 4 become 16, 9, 13, 12, and only the ninth
    // page, 19, is not blank.
    EXPECT_EQ(sides[2].pages, (std::vector<std::int64_t>{0, 19, 0, 0}));
    EXPECT_EQ(sides[3].pages, (std::vector<std::int64_t>{0, 0, 0, 20}));
    for (const auto& s : sides) EXPECT_EQ(irot_text(s), "0,0,1,1");
}

TEST(signature_order, whole_sets_need_no_blanks) {
    const auto t = builtin("8 Portrait", "2", "2", "2");
    EXPECT_EQ(signature_blank_count(16, t), 0);
    EXPECT_EQ(signature_blank_count(1, t), 7);
}

TEST(signature_order, four_sided_set_advances_after_its_last_side) {
    const auto t = builtin("16 Portrait (8 in 8)", "4", "2", "2");
    std::vector<std::int64_t> pages;
    for (int n = 1; n <= 32; ++n) pages.push_back(n);
    const auto sides = assign_signature_pages(pages, t);
    ASSERT_EQ(sides.size(), 8u);
    EXPECT_EQ(sides[0].pages, (std::vector<std::int64_t>{16, 1, 13, 4}));
    EXPECT_EQ(sides[1].pages, (std::vector<std::int64_t>{14, 3, 15, 2}));
    EXPECT_EQ(sides[2].pages, (std::vector<std::int64_t>{12, 5, 9, 8}));
    EXPECT_EQ(sides[3].pages, (std::vector<std::int64_t>{10, 7, 11, 6}));
    // Side 4 repeats side 0 with 16 added, the page count of one four-sided set.
    EXPECT_EQ(sides[4].pages, (std::vector<std::int64_t>{32, 17, 29, 20}));
}

TEST(signature_order, one_sided_template_advances_every_side) {
    const auto t = *read_template("Custom", "1", "1", "2", "2 1R");
    const auto sides = assign_signature_pages({5, 6, 7, 8}, t);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].pages, (std::vector<std::int64_t>{6, 5}));
    EXPECT_EQ(sides[1].pages, (std::vector<std::int64_t>{8, 7}));
    EXPECT_EQ(irot_text(sides[1]), "0,1");
}

}  // namespace
}  // namespace orvane
