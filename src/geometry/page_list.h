#pragma once
// Page lists: the short texts in which the user selects pages ("1,5-10,12",
// "Odd", "Even", "All", "Others", "Right,Left", "Bottom,Top").
//
// Blanks are ignored; a word counts only when it is the whole text, in any
// case. Otherwise the text is split at ",": a piece holding "-" is a range
// from the number before the first "-" to the number after it (truncated
// toward zero, none when start > end, parts after a second "-" ignored); any
// other piece is one item exactly as typed, empty or not. Items keep their
// order; duplicates stay.
//
// Expansion is bounded, so "1-999999999" cannot exhaust memory: the list form
// stops after limits::max_page_list_entries items; the fenced form, which
// windows test only for the pages 1 to the count, cuts every range at the
// page count as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::geometry {

// Whether the word "Others" selects every page (the document pages tool and
// the "page_list_only" field) or stays one item as typed ("page_list").
enum class others_word { all_pages, as_typed };

struct page_list_result {
    std::string text;
    bool truncated = false;  // the expansion reached its bound and stopped
};

// The list form: items joined by "," ("1,3,4,5,9"); the empty text when there
// is no item. "Others" selects every page.
page_list_result expand_page_list(std::string_view list, std::int64_t count);
std::string get_page_list(std::string_view list, std::int64_t count);

// The fenced form: "," then every item followed by "," (",1,3,4,5,9,"); the
// empty text for an empty list, "," when the list gives no item. A window
// selects page n when it holds "," + n + ",".
std::string fenced_page_list(std::string_view list, std::int64_t count, others_word others);

// A page list as it is read: its blanks are no part of it.
std::string page_list_without_blanks(std::string_view list);
// Whether a page list (without blanks) is one of the words that name pages
// ("Odd", "Even", "All", "Right,Left", "Bottom,Top", and "Others" where it
// selects every page) rather than a list of numbers.
bool is_page_list_word(std::string_view text, others_word others);

// A fenced form read once, for a caller that asks of every page: page n is
// selected where the text holds "," + n + ",", answered without a search of
// the whole text.
class page_selection {
public:
    page_selection() = default;
    explicit page_selection(std::string_view fenced);
    bool selects(std::int64_t page) const;
    // Pages 1 to `count`, each selected or not.
    std::vector<bool> pages(std::int64_t count) const;

private:
    // The pages the items name, as runs of pages in a row (first, last),
    // in order and apart: "All" of a million pages is one run.
    std::vector<std::pair<std::int64_t, std::int64_t>> runs_;
};

// What a page-list field takes beside a list of page numbers and ranges of
// them ("1,5-10,12"), by what the field means to its tool.
struct page_list_allowance {
    // An empty field means something (every page, no page at all).
    bool empty = false;
    // The words name pages ("Odd", "Even", "All", "Right,Left",
    // "Bottom,Top", and "Others" where `others` says it selects every page).
    bool words = true;
    others_word others = others_word::as_typed;
    // A range of pages ("5-10") stands for its pages.
    bool ranges = true;
    // More than one item.
    bool several = true;
    // Page 0 is the place in front of the first page (the pages blank pages
    // follow, the page a file is inserted after).
    bool zero = false;
    // A page past the file's last is left out while the list names a page
    // of the file, as scripts written for longer jobs expect; without it
    // every item must name a page of the file.
    bool past_end_left_out = true;
};

// The one reading of a page list typed into the field captioned `field`: the
// refusal of a list that names no page the way its field takes it, quoting
// the field, the text as typed and what is wrong; empty where it reads.
// Before a file is read (no `page_count`) only what is no page of any file
// is refused:
//   `Select Pages is empty.` (where the field takes no empty text),
//   `Select Pages "1,abc": "abc" is not a page number or a range of pages.`,
//   `Select Pages "2,,3": an item between two commas is empty.`,
//   `Select Pages "0": there is no page 0.`,
//   `Select Pages "5-2": the range 5-2 runs backwards.`,
//   `Select Pages "Odd": "Odd" is not a page number.` (a field taking no
//   words), `Replace page "2-4,6": one page or one range is asked for.`;
// with the file's page count, a list that names none of its pages (of a
// range, its first page) or, where pages past the end are not left out,
// any page it lacks:
//   `Select Pages "9999": this file has no page 9999 (it has 5 pages).`,
// the file named where `file` gives its name (`... a.pdf has no page 4
// (it has 3 pages).`, where a run reads more than one).
std::string page_list_refusal(std::string_view field, std::string_view typed, const page_list_allowance& a,
                              std::optional<std::int64_t> page_count = std::nullopt,
                              std::string_view file = {});

}  // namespace orvane::geometry
