/*
 * Checks how a list of pages becomes the cells of each sheet side, and when the user is asked
 * first. The plan gets a port that records its questions and returns queued answers. It comes back
 * either ok with pages and sides, or not ok with a message for the caller to show.
 */
#include <gtest/gtest.h>

#include "support/recording_user_port.h"
#include "tools/imposition/single_copy/single_copy_plan.h"

namespace orvane {
namespace {

using geometry::unit;

// A port that answers every question alike.
test::recording_user_port answering(bool yes) {
    test::recording_user_port p;
    // The plans below ask one question at most, so eight queued answers cannot run out.
    p.answers.assign(8, yes);
    return p;
}

const geometry::rect a4{0, 0, 595.28, 841.89};

// The values run 10, 13, 16 and so on, so none equals its own place in the list and a mix-up of
// the two shows.
std::vector<std::int64_t> numbers(int n) {
    std::vector<std::int64_t> v;
    for (int i = 0; i < n; ++i) v.push_back(10 + 3 * i);
    return v;
}

// Two duplex cells a side: A4 turned, one column of two rows on SRA3.
single_copy_settings two_cells() {
    auto s = single_copy_defaults(unit::mm);
    s.sh_wd = "320", s.sh_ht = "450", s.prt_wd = "320", s.prt_ht = "450";
    return s;
}

// Each side's cells as a list of its own.
std::vector<std::vector<std::int64_t>> lists_of(const single_copy_side_table& sides) {
    std::vector<std::vector<std::int64_t>> lists;
    for (const auto side : sides) lists.emplace_back(side.begin(), side.end());
    return lists;
}

TEST(plan_single_copy, five_pages_on_two_duplex_cells_ask_for_three_blanks) {
    auto yes = answering(true);
    const auto pages = numbers(5);
    const auto p = plan_single_copy(two_cells(), pages, a4, unit::mm, yes);
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_EQ(yes.questions, std::vector<std::string>{"Add 3 blanks at end and proceed ?"});
    // Two duplex cells take 4 pages a sheet, so 5 pages need 2 sheets with 8 places, and 3 zeros
    // are added.
    EXPECT_EQ(p.pages, (std::vector<std::int64_t>{10, 13, 16, 19, 22, 0, 0, 0}));
    // Cut and stack over two sheets (four sides) of a 1 x 2 grid.
    EXPECT_EQ(lists_of(p.sides),
              (std::vector<std::vector<std::int64_t>>{{10, 22}, {13, 0}, {16, 0}, {19, 0}}));

    auto no = answering(false);
    const auto declined = plan_single_copy(two_cells(), pages, a4, unit::mm, no);
    EXPECT_FALSE(declined.ok);
    EXPECT_EQ(declined.message, "Please add 3 blanks.");
    EXPECT_TRUE(declined.sides.empty());
    EXPECT_TRUE(no.messages.empty());  // the runner shows the message
}

TEST(plan_single_copy, repeat_asks_its_own_question_and_keeps_the_page_list) {
    auto s = two_cells();
    s.repeat = true;
    auto yes = answering(true);
    const auto pages = numbers(3);
    const auto p = plan_single_copy(s, pages, a4, unit::mm, yes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(yes.questions, std::vector<std::string>{"Repeat pages to fill 1 blank ?"});
    // One place of 4 is left over, but the list keeps its 3 entries, whereas added blanks are
    // written into it as zeros.
    EXPECT_EQ(p.pages, pages);
    EXPECT_EQ(p.sides.size(), 2u);
}

TEST(plan_single_copy, stops_carry_the_layout_message_and_ask_nothing) {
    auto s = two_cells();
    // A width of 100 cannot hold the page's 210. Five pages would leave blanks as well, so the
    // empty question list shows that the layout stop comes first.
    s.prt_wd = "100";
    auto yes = answering(true);
    const auto pages = numbers(5);
    const auto p = plan_single_copy(s, pages, a4, unit::mm, yes);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, "Page size exceeds print area size.\rPage size : 210x297\rPrint size : 100x450");
    EXPECT_TRUE(yes.questions.empty());
}

TEST(plan_single_copy, thousands_of_pages_fill_whole_sheets) {
    auto yes = answering(true);
    const auto pages = numbers(20'000);
    auto s = single_copy_defaults(unit::mm);
    const geometry::rect a6{0, 0, 297.64, 419.53};
    const auto p = plan_single_copy(s, pages, a6, unit::mm, yes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.sides.size(), 20'000u / 8);  // 2 x 4 cells, duplex: whole sheets
    EXPECT_TRUE(yes.questions.empty());
    // Each of the 8 cells holds a stack of 20000 / 8 = 2500 pages, so the second starts at 10 + 3
    // * 2500 = 7510.
    EXPECT_EQ(lists_of(p.sides)[0],
              (std::vector<std::int64_t>{10, 7510, 15010, 22510, 30010, 37510, 45010, 52510}));
}

}  // namespace
}  // namespace orvane
