#pragma once
// The join tool's page groups: which source pages go onto each joined
// page, in which order, by facing pairs, a constant last page, a list of
// groups or a count. A group lists its places: a source page by its index
// (from 0), or a blank place. Questions go through the user port; No ends
// the file with a message and nothing written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/step_runs.h"
#include "tools/pages/join/join_settings.h"

namespace orvane {

// A source page by its index, or a blank place (nullopt).
using join_place = std::optional<std::size_t>;

struct join_grouping {
    bool ok = false;
    std::string message;  // why the file is not joined
    // The jpages text as the grouping leaves it: trimmed, or the page count
    // after "Join all" was answered Yes.
    std::string jpages;
    // The last two places of the pages in order, with any blank places the
    // count asked for inserted before the template pages, which stay last
    // (the one page twice where the file has one).
    join_place last, second_last;

    // The groups, one per joined page.
    std::size_t size() const { return groups_; }
    bool empty() const { return groups_ == 0; }
    std::size_t group_size(std::size_t g) const { return group_end(g) - group_start(g); }
    // Place k of group g.
    join_place place(std::size_t g, std::size_t k) const {
        const std::uint32_t p = places_[group_start(g) + k];
        return p == 0 ? join_place{} : join_place{p - 1};
    }
    std::vector<join_place> group(std::size_t g) const;

    // Appends a group (not empty) of these places.
    void add(std::initializer_list<join_place> places);
    void add(std::span<const join_place> places);
    void clear();
    // How many group ends are held: none while every group is as long as
    // the first.
    std::size_t ends_held() const { return ends_.size(); }
    // How the places are held: in how many runs, and how many flat.
    std::size_t place_runs() const { return places_.runs(); }
    std::size_t places_flat() const { return places_.flat(); }

private:
    // Every group's places in turn, each a page's index plus one, 0 for a
    // blank place: a join of every page of a file in turn holds a run, a
    // list typed by hand four bytes a place at most.
    base::flat_step_runs places_;
    std::size_t groups_ = 0, width_ = 0;
    std::vector<std::uint32_t> ends_;  // where group g ends in places_; empty: at (g + 1) * width_
    std::size_t group_start(std::size_t g) const { return g == 0 ? 0 : group_end(g - 1); }
    std::size_t group_end(std::size_t g) const { return ends_.empty() ? (g + 1) * width_ : ends_[g]; }
    void add_place(join_place place);
    void end_group();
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
