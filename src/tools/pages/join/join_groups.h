#pragma once
// The join tool's page groups: which source pages go onto each joined
// page, in which order, by facing pairs, a constant last page, a list of
// groups or a count. A group is its entries joined by "," ("12 0 R,15 0 R");
// "0 0 R" is a blank place. Questions go through the user port; No ends the
// file with a message and nothing written.

#include <string>
#include <vector>

#include "base/ports.h"
#include "tools/pages/join/join_settings.h"

namespace orvane {

inline constexpr std::string_view join_blank_place = "0 0 R";

struct join_grouping {
    bool ok = false;
    std::string message;             // why the file is not joined
    std::vector<std::string> ipage;  // one group per joined page
    // The page references with any blank places the count asked for
    // inserted before the template pages, which stay last.
    std::vector<std::string> pages;
    // The jpages text as the grouping leaves it: trimmed, or the page count
    // after "Join all" was answered Yes.
    std::string jpages;
};

join_grouping join_groups(const join_settings& s, std::vector<std::string> pages, base::user_port& user);

}  // namespace orvane
