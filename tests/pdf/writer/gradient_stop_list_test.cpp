// The gradient stop list of the stamping windows: buttons, spacing and the
// type boxes that follow the row count.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/writer/gradient_stop_list.h"

using namespace orvane::pdf;

namespace {

// Copies the location cells out in row order, so a check compares the whole column at once.
std::vector<std::string> locations(const gradient_stop_list& l) {
    std::vector<std::string> out;
    for (const auto& s : l.stops()) out.push_back(s.location);
    return out;
}

}  // namespace

// Row k of n gets k/(n - 1) to two decimals, and the first and last cells stay blank. With four
// rows that is 1/3 = 0.33 and 2/3 = 0.67, so a third row's 0.50 is replaced when the fourth comes.
TEST(gradient_stop_list, plus_spaces_the_inner_stops_and_ticks_linear_at_two) {
    gradient_stop_list l;
    l.add("0 0 0 1");
    EXPECT_EQ(locations(l), (std::vector<std::string>{""}));
    EXPECT_FALSE(l.linear());
    EXPECT_FALSE(l.types_enabled());
    EXPECT_FALSE(l.paints());
    l.add("0 1 1 0");
    EXPECT_TRUE(l.linear());
    EXPECT_TRUE(l.types_enabled());
    EXPECT_EQ(l.kind(), gradient_kind::axial);
    l.add("1 1 0 0");
    EXPECT_EQ(locations(l), (std::vector<std::string>{"", "0.50", ""}));
    l.add("1 0 0 0");
    EXPECT_EQ(locations(l), (std::vector<std::string>{"", "0.33", "0.67", ""}));
    EXPECT_EQ(l.stops()[3].color, "1 0 0 0");
}

TEST(gradient_stop_list, the_users_type_choice_stays_while_two_or_more) {
    gradient_stop_list l;
    l.add("a");
    l.add("b");
    // Ticking radial unticks linear; unticking it below does not tick linear again, and a further
    // row leaves both as they were.
    l.set_radial(true);
    EXPECT_FALSE(l.linear());
    l.add("c");
    EXPECT_TRUE(l.radial());
    EXPECT_EQ(l.kind(), gradient_kind::radial);
    l.set_radial(false);
    l.add("d");
    EXPECT_FALSE(l.linear());
    EXPECT_FALSE(l.radial());
    EXPECT_EQ(l.kind(), gradient_kind::radial);  // neither ticked paints radial
}

TEST(gradient_stop_list, typed_locations_and_minus) {
    gradient_stop_list l;
    for (const char* c : {"a", "b", "c", "d"}) l.add(c);
    l.set_location(0, "0.1");
    l.set_location(1, "0.2");
    // Adding respaces the inner cells over what was typed: 0.2 becomes 1/4 = 0.25. The typed 0.1
    // in the first cell stays.
    l.add("e");
    EXPECT_EQ(locations(l), (std::vector<std::string>{"0.1", "0.25", "0.50", "0.75", ""}));
    l.select(1);
    // Removing blanks the first cell too, so 0.1 is gone, and the selection moves to the last row.
    // The calls below can therefore remove again without a new select.
    l.remove_selected();
    EXPECT_EQ(locations(l), (std::vector<std::string>{"", "0.33", "0.67", ""}));
    EXPECT_EQ(l.selected(), std::optional<std::size_t>(3));
    EXPECT_EQ(l.stops()[1].color, "c");
    l.remove_selected();
    l.remove_selected();
    EXPECT_EQ(l.size(), 2u);
    EXPECT_TRUE(l.types_enabled());
    l.remove_selected();
    EXPECT_EQ(l.size(), 1u);
    EXPECT_FALSE(l.types_enabled());
    EXPECT_FALSE(l.linear());
    l.remove_selected();
    EXPECT_EQ(l.size(), 0u);
    EXPECT_FALSE(l.selected().has_value());
    l.remove_selected();  // nothing selected: nothing happens
    EXPECT_EQ(l.size(), 0u);
}

TEST(gradient_stop_list, clear_keeps_the_type_boxes) {
    gradient_stop_list l;
    l.add("a");
    l.add("b");
    // Clearing leaves the boxes alone even with no rows; the next add sees one row and turns them
    // off.
    l.clear();
    EXPECT_TRUE(l.linear());
    EXPECT_TRUE(l.types_enabled());
    l.add("c");
    EXPECT_FALSE(l.linear());
    EXPECT_FALSE(l.types_enabled());
}

TEST(gradient_stop_list, shapes_start_disabled_and_assign_restores) {
    gradient_stop_list l(false);
    EXPECT_FALSE(l.types_enabled());
    l.assign({{"0 0 0 1", ""}, {"1 0 0 0", ""}}, false);
    EXPECT_TRUE(l.radial());
    EXPECT_TRUE(l.types_enabled());
    // The second argument asks for linear, but a single row overrides it.
    l.assign({{"0 0 0 1", ""}}, true);
    EXPECT_FALSE(l.linear());
    EXPECT_FALSE(l.types_enabled());
}
