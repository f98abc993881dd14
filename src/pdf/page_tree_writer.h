#pragma once
// The page tree of a copied file: one /Pages object whose kids are the page
// objects themselves, and the document pages tool's "Last Page" form, in
// which a copy of the last page follows every other page.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/copy_writer.h"

namespace orvane::pdf {

// "N 0 obj" CR "<</Type /Pages /Count C /Kids [LIST]>>" CR "endobj".
std::string page_tree_text(std::int64_t number, std::int64_t count, std::string_view kids);

// Writes the page tree at `tree` with the kids given (references separated
// by blanks) and their count.
void write_page_tree(pdf_output& out, std::int64_t tree, std::string_view kids, std::int64_t count);

// The "Last Page" form: kids are every page but the last, each followed by a
// copy of the last page numbered tree + 1 + j; the copies take the last
// page's object with /Parent set to the tree and what it inherited made its
// own. /Count is the number of kids listed. Nothing is written for a file
// of one page but the tree with that page alone.
void write_last_page_tree(tool_phase_context& c, std::int64_t tree, const page_attribute_lookup& inherited);

}  // namespace orvane::pdf
