#pragma once
// The signature sets: how many blank pages complete the last set, and which
// page every cell of every sheet side shows. A page is held by its object
// number, 0 for a blank.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {

// Pages that complete the last set; 0 when the count is a whole number of
// sets.
std::int64_t signature_blank_count(std::int64_t page_count, const signature_tables& t);

std::string signature_blank_question(std::int64_t blank_no);  // "Add 6 blank pages at end and proceed ?"
std::string signature_blank_refusal(std::int64_t blank_no);   // "Please add 6 blank pages."

// One sheet side: per cell, the page's object number (0 blank) and whether
// it is turned.
struct signature_side {
    std::vector<std::int64_t> pages;
    std::vector<int> turned;
};

// Lays the sets out side after side. `pages` already holds the blanks, so
// its size is a whole number of sets; signature_tables_refusal found nothing
// to refuse in the tables.
std::vector<signature_side> assign_signature_pages(const std::vector<std::int64_t>& pages,
                                                   const signature_tables& t);

// The side's turns as the window's lists show them: "0,0,1".
std::string irot_text(const signature_side& side);

}  // namespace orvane
