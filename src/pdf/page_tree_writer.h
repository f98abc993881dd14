#pragma once
// The page tree of a copied file: one /Pages object whose kids are the page
// objects themselves, and the document pages tool's "Last Page" form, in
// which a copy of the last page follows every other page.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "pdf/copy_writer.h"

namespace orvane::pdf {

// The "Last Page" form of the page tree the catalog points at: kids are
// every page but the last, each followed by a copy of the last page, the
// copies numbered in order after the tree; they take the last page's object
// with /Parent set to the tree and what it inherited made its own. /Count
// is the number of kids listed. Nothing is written for a file of one page
// but the tree with that page alone.
void write_last_page_tree(tool_phase_context& c, const page_attribute_lookup& inherited);

// The page tree of an output page order (page indexes, repeats allowed):
// the first place of a page lists its own object; every later place lists a
// copy of it numbered in order after the tree, written in the full page form
// under the tree, since one object cannot stand twice in a tree. Returns the
// number of copies written.
std::int64_t write_ordered_page_tree(tool_phase_context& c, const std::vector<std::size_t>& order,
                                     const page_attribute_lookup& inherited);

// Writes `pdf_out` holding the pages of `order` (page indexes, repeats
// allowed) in full page form under the document pages catalog. Whatever
// those pages reach is written too (a link's target page among it), though
// only the pages of `order` stand in the tree.
copy_result write_page_order_copy(const std::filesystem::path& pdf_out, reader_state& state,
                                  const std::vector<std::size_t>& order,
                                  const page_attribute_lookup& inherited, base::user_port& user);

}  // namespace orvane::pdf
