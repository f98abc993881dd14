#pragma once
// The four settings of the duplicate pages tool, the page-list rule on
// "Delete other pages", the settings line of its script step, and the pure
// page order that both the page tree and the page writer follow.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

struct duplicate_settings {
    std::string pg_no;                 // the page list; empty selects every page
    bool delete_others = false;        // enabled only while the page list holds text
    geometry::held_count times = "2";  // the count
    bool page_wise = false;

    bool operator==(const duplicate_settings&) const = default;
};

// Every change of the page list unticks "Delete other pages".
void set_page_list(duplicate_settings& s, std::string_view text);
// Whether "Delete other pages" can be ticked.
bool delete_others_enabled(const duplicate_settings& s);

// "pg_no~2,3|delete_others~1|times~3|page_wise~0".
std::string duplicate_settings_line(const duplicate_settings& s);
const scripts::settings_table<duplicate_settings, scripts::no_form>& duplicate_settings_table();
// Applies a replayed line item by item, in its order, so that a page list
// after the box unticks it. Keys ignore case; an item without "~" gives its
// key an empty value.
void apply_duplicate_line(duplicate_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode = {});
void write_duplicate_step(base::line_writer& script, const duplicate_settings& s);

// The copies a count text asks for: the whole part of its leading number,
// 0 below 1 ("2.5" gives 2, "3x" 3, "abc" 0).
std::int64_t duplicate_copies(const geometry::held_count& times);

// Which of `count` pages the page list selects; an empty list selects all.
std::vector<bool> duplicate_selection(std::string_view pg_no, std::int64_t count);

// The source page indices (from 0) of the output pages, in order, each
// worked out from the selection when it is asked for: the copies grow with
// the file and the count asked for, and no table holds one of them.
class duplicate_sequence {
public:
    duplicate_sequence() = default;
    // Nothing for a count below 0 or above the largest a user may give.
    duplicate_sequence(const std::vector<bool>& selected, std::int64_t copies, bool page_wise,
                       bool delete_others);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The source page of output page k (below size()).
    std::size_t operator[](std::size_t k) const;
    // How many selected pages are listed: none where every page is.
    std::size_t listed() const { return chosen_.size(); }

private:
    std::size_t pages_ = 0, selected_ = 0, size_ = 0;
    std::int64_t copies_ = 0;
    bool page_wise_ = false, delete_others_ = false;
    std::vector<std::uint32_t> chosen_;  // the selected pages in order; empty where every page is
    std::size_t chosen(std::size_t j) const { return chosen_.empty() ? j : chosen_[j]; }
};

duplicate_sequence duplicate_order(const std::vector<bool>& selected, std::int64_t copies, bool page_wise,
                                   bool delete_others);

// The pages a file keeps as form objects (every page, or only the selected
// ones when others are deleted).
std::vector<bool> duplicate_kept(const std::vector<bool>& selected, bool delete_others);

// A message when the settings cannot make a file of pages: a count above
// the largest a user may give, or an order with no page.
std::optional<std::string> duplicate_check(std::int64_t copies, std::size_t pages_written,
                                           std::string_view typed = {});

}  // namespace orvane
