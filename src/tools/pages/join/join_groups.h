#pragma once
// The join tool's page groups: which source pages go onto each joined
// page, in which order, by facing pairs, a constant last page, a list of
// groups or a count. A group lists its places: a source page by its index
// (from 0), or a blank place. Questions go through the user port; No ends
// the file with a message and nothing written.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "tools/pages/join/join_settings.h"

namespace orvane {

// A source page by its index, or a blank place (nullopt).
using join_place = std::optional<std::size_t>;

struct join_grouping {
    bool ok = false;
    std::string message;                         // why the file is not joined
    std::vector<std::vector<join_place>> ipage;  // one group per joined page
    // The pages in order with any blank places the count asked for
    // inserted before the template pages, which stay last.
    std::vector<join_place> pages;
    // The jpages text as the grouping leaves it: trimmed, or the page count
    // after "Join all" was answered Yes.
    std::string jpages;
};

// `check` (where given) is asked of the groups once they are made, blank
// places included, before the question that adds them: a message it gives
// ends the file with nothing asked or written.
using join_check = std::function<std::string(const join_grouping&)>;
// `file` names the file the questions are about, in a run over several.
join_grouping join_groups(const join_settings& s, std::size_t page_count, base::user_port& user,
                          const join_check& check = {}, std::string_view file = {});

// The refusal of a count of pages to join that no file can take ("0",
// "pages", "100001") or of a list that names no page of any file ("2,,3",
// "1,2;;3", "0,1"), asked once before the run reads a file; nothing for an
// empty field (which asks to join all) or a mode that reads neither.
std::optional<std::string> join_count_refusal(const join_settings& s);

}  // namespace orvane
