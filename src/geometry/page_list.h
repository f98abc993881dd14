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
#include <string>
#include <string_view>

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

// Whether a fenced form selects page n.
bool fenced_selects(std::string_view fenced, std::int64_t page);

}  // namespace orvane::geometry
