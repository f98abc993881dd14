#pragma once
// Which page of which input each combine output holds, in output order, as
// pure functions of the inputs' page counts, so tables test them and the
// library calls follow them.

#include <optional>
#include <string_view>
#include <vector>

#include "geometry/held_number.h"

namespace orvane {

struct plan_page {
    int input = 0;  // index of the input in the mode's own list
    int page = 0;   // from 1
    bool operator==(const plan_page&) const = default;
};
using combine_plan = std::vector<plan_page>;

// Every page of every input, in list order.
combine_plan join_plan(const std::vector<int>& counts);
// Input 0's pages as the odd pages, input 1's as the even pages; the pages
// of the longer input that have no partner follow the pairs alone.
combine_plan odd_even_plan(int first, int last);
// Page 1 of input 1 after every page of input 0.
combine_plan page_from_last_plan(int first, int last);
// Input 1 whole inserted after page `after` of input 0 (0 to its page
// count), or put in place of page p or of the range a-b of input 0 (within
// 1 to its page count, a range ending at or after its start). A field that
// names no such place gives nothing.
std::optional<combine_plan> insert_plan(const geometry::held_count& after, int first, int second);
std::optional<combine_plan> replace_plan(std::string_view pages, int first, int second);

// The older path's two plans that differ from the live ones: replace from
// page p drops as many pages of input 0 as input 1 has (p at least 1, the
// dropped pages within input 0); odd and even deals page k of every input
// in turn and needs inputs of one page count.
std::optional<combine_plan> replace_count_plan(std::string_view page, int first, int second);
std::optional<combine_plan> interleave_all_plan(const std::vector<int>& counts);

}  // namespace orvane
