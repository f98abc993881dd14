#pragma once
// The viewer's one-page file: the working copy (every kept object of the
// document, its catalog and pages pointing at a page tree that the copy
// does not hold, and no table or trailer) followed by that page tree with
// one kid, a grouped cross-reference table with CR lines, the
// trailer and "startxref". Built in memory for each page shown, so no
// temporary file is left behind or shared between windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/copy_writer.h"

namespace orvane::inspect {

// The bytes to append to a working copy of `working_size` bytes whose
// objects (without object 0) stand at the offsets given, to show the page
// `page` under `page_tree`; nullopt with a message in `error` when the table
// cannot be built.
std::optional<std::string> one_page_ending(std::vector<pdf::pdf_output::entry> working_objects,
                                           std::int64_t working_size, pdf::reference page_tree,
                                           pdf::reference page, pdf::reference root,
                                           std::string* error = nullptr);

// The page a typed or stepped page number shows: its whole part, clamped to
// 1 to the page count; 0 for a document without pages.
std::int64_t page_to_show(double typed, std::int64_t page_count);

}  // namespace orvane::inspect
