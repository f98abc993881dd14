#pragma once
// The book plan as pure functions of the settings and the page count: the
// run's checks, the number of blank pages, the section summary, the section
// plan (blank pages placed, sections with their first sides) and the pairing
// of pages onto sheet sides.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/imposition/centre_pin/centre_pin_settings.h"

namespace orvane {

inline constexpr std::string_view multiples_of_four_text = "Pages/Section should be in multiples of 4.";
inline constexpr std::string_view min_multiples_of_four_text =
    "Minimum Pages/Section should be in multiples of 4.";

// The checks made once before the first file; the message of the first that
// fails. Counts past the limit of typed counts are refused as well, so that
// no plan can ask for more pages or sections than memory holds.
std::optional<std::string> centre_pin_check(const centre_pin_settings& s);

// The number of blank pages a book of `pages` pages needs.
std::int64_t centre_pin_blank_count(const centre_pin_settings& s, std::int64_t pages);

// The question and the refusal when the blank pages are not added by
// themselves.
std::string centre_pin_blank_question(std::int64_t blank_no);
std::string centre_pin_blank_refusal(std::int64_t blank_no);

// The section summary of the result message ("4x16,1x4,1x16"); empty for a
// saddle-stitched book. With the odd-section number blank it shows the
// middle placement that the plan makes.
std::string centre_pin_summary(const centre_pin_settings& s, std::int64_t pages, std::int64_t blank_no);

// One sheet side: the object numbers of its first and second page, 0 for a
// blank page.
using centre_pin_side = std::pair<std::int64_t, std::int64_t>;

struct centre_pin_plan {
    // The book's pages in binding order, blank pages as 0.
    std::vector<std::int64_t> pages;
    std::vector<std::string> sec_list;
    // The index in `sides` of each section's first side; empty for a
    // saddle-stitched book.
    std::vector<std::int64_t> sec_marker;
    std::int64_t nosec = 0;
    bool notes = false;
    std::vector<centre_pin_side> sides;
    // Set when the sections do not place every page exactly once; the plan
    // is then not to be written.
    std::string error;
};

// Places `blank_no` blank pages into `pages` (the source page numbers in
// order), plans the sections and pairs them onto sheet sides.
centre_pin_plan plan_centre_pin(const centre_pin_settings& s, std::vector<std::int64_t> pages,
                                std::int64_t blank_no);

// The sections of `sec_list` paired onto sides over `pages` (one section
// after the other, each nested). Pages a section would need beyond the list
// are not read: the error names the pages the sections hold and the pages
// of the book, and no sides are returned.
std::vector<centre_pin_side> pair_pages(const std::vector<std::string>& sec_list,
                                        const std::vector<std::int64_t>& pages, std::string& error);

// The page count of one section text ("16", "8+4"; a second "+" and what
// follows are not counted).
double section_page_count(std::string_view size);

}  // namespace orvane
