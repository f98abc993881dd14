#pragma once
// The sheet pages of a single-copy output file: for every sheet side one page
// object and one uncompressed content stream object, numbered after the page
// tree (single_copy_numbering). The content text is the concatenation of the
// side's pieces in a fixed order: background and job colour bar, the plate
// section, side register marks, top colour strip, job description, the cells
// with their marks, sheet centre lines and OPA marks.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/imposition/single_copy/single_copy_output.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// The content text of one sheet side.
std::string single_copy_sheet_content(const single_copy_sheet_context& c, const single_copy_side& side);

// The page object of one sheet side, "N 0 obj" CR ... "endobj" CR. Its
// XObject resources name each form "/Pn" once, in cell order; its media box
// is the sheet, or the plate when one is chosen.
std::string single_copy_sheet_page_text(const single_copy_sheet_context& c, const single_copy_side& side,
                                        const single_copy_numbering& n, std::int64_t font_object);

// A content stream object with /Length only; "stream" ends with CR LF.
std::string single_copy_content_object_text(std::int64_t number, std::string_view content);

// Every side in order: calls `emit` with each object's number and text, the
// page object before its content stream.
void write_single_copy_sheets(const single_copy_sheet_context& c,
                              std::span<const std::vector<std::int64_t>> sides,
                              const single_copy_numbering& n, std::int64_t font_object,
                              const std::function<void(std::int64_t, std::string_view)>& emit);

}  // namespace orvane
