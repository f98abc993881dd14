#pragma once
// The sheet pages of a manual imposition output: per sheet one page object
// and one uncompressed content stream that draws every row placed on it as
// the form object of its source page, moved, turned and scaled as its cells
// say, with its cut marks; mirrored for the back of the sheet.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/writer/pdf_output.h"
#include "tools/imposition/manual/manual_layout.h"

namespace orvane {

// The eight cut-mark lines of a row, in the page's own space; empty when
// the box is off.
std::string manual_cut_marks(const manual_row& row, const manual_layout& l);

// The placement block of a row. `form` is the page's form object number,
// 0 when the file read has no such page (the block and its marks are
// written, the page is not drawn). `drawn`, when given, is told where the
// block draws the form (the matrix of its moves, turns and scale).
std::string manual_placement_block(const manual_row& row, const manual_layout& l, std::int64_t form,
                                   std::vector<pdf::drawn_source>* drawn = nullptr);

// The form object number of a row's page in the reader's page list, 0 when
// the list has no such page.
std::int64_t manual_form_number(const manual_row& row, const std::vector<std::int64_t>& page_numbers);

// Whether a row lies on sheet `sheet` (its Sheet cell's number equals it
// exactly; an empty cell never does).
bool manual_on_sheet(const manual_row& row, int sheet);

// Writes the page tree at `tree`, then every sheet, page object then
// content stream, numbered in that order after the tree.
void write_manual_sheets(const manual_layout& l, const std::vector<std::int64_t>& page_numbers,
                         pdf::pdf_output& out, pdf::reference tree);

}  // namespace orvane
