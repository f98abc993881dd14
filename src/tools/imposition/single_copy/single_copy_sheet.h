#pragma once
// The sheet pages of a single-copy output file: for every sheet side one page
// object and one uncompressed content stream object, numbered by the output
// document after the page tree. The content text is the concatenation of the
// side's pieces in a fixed order: background and job colour bar, the plate
// section, side register marks, top colour strip, job description, the cells
// with their marks, sheet centre lines and OPA marks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/writer/pdf_output.h"
#include "tools/imposition/single_copy/single_copy_order.h"
#include "tools/imposition/single_copy/single_copy_output.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// The content text of one sheet side.
// `drawn` (when given) is told where the side's cells draw their pages.
std::string single_copy_sheet_content(const single_copy_sheet_context& c, const single_copy_side& side,
                                      std::vector<pdf::drawn_source>* drawn = nullptr);

// The page of one sheet side under `page_tree`, drawn by `content`. Its
// XObject resources name each form "/Pn" once, in cell order; its media box
// is the sheet, or the plate when one is chosen.
pdf::new_page single_copy_sheet_page(const single_copy_sheet_context& c, const single_copy_side& side,
                                     pdf::reference page_tree, pdf::reference content,
                                     std::int64_t font_object);

// Writes the page tree at `page_tree` over every side, then every side in
// order: its page, then its content stream (uncompressed, no filter).
void write_single_copy_sheets(const single_copy_sheet_context& c, const single_copy_side_table& sides,
                              pdf::pdf_output& out, pdf::reference page_tree, std::int64_t font_object);

}  // namespace orvane
