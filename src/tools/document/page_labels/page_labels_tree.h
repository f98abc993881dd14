#pragma once
// The /PageLabels number tree made from the label table: pure functions of
// the rows, so a table of cases tests them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"
#include "tools/document/page_labels/page_labels_settings.h"

namespace orvane {

// The style code of a Type: "D", "r", "R" for the popup's styles (exact name
// first, then ignoring case); nullopt for "Blank", which is no PDF style,
// and for any other name.
std::optional<std::string_view> label_style_code(std::string_view type);

// The largest Start Page and Start Num: a label tree's keys and starts are
// PDF integers, which readers hold in 32 bits.
inline constexpr std::int64_t largest_label_number = 2'147'483'647;

// A whole number of at least 1 written as digits (a ".0" tail allowed,
// blanks around it ignored); nullopt otherwise or past the largest.
std::optional<std::int64_t> label_whole_number(std::string_view text);

// The run refuses, before any file, a table whose Start Page or Start Num is
// no whole number of at least 1 (an empty Start Num means 1; a "Prefix" row's
// Start Num is not read), or a row a settings line gave text past its four
// cells ("Row 2 of the page label list has 5 cells, but a label row has 4,
// so a cell would be lost."): the message names the row, counted from 1,
// the column and the text typed ("Row 2 Start Page "2,5" is not a whole
// number of at least 1.", "Row 2 Start Page is empty.").
std::optional<std::string> check_label_rows(const std::vector<label_row>& rows);

// A label range must start on a page of the input: a row whose Start Page
// lies past the last page refuses that input ("Row 2: the Start Page is 9,
// but book.pdf has 8 pages."). Rows must have passed check_label_rows.
std::optional<std::string> check_label_pages(const std::vector<label_row>& rows, std::size_t page_count,
                                             const std::string& file_name);

// The catalog's /PageLabels value, "<</Nums [" entries "]>>": one entry
// per start page in ascending order, the later of two rows on one page
// winning; the prefix as a PDF text string. A tree must hold page index 0,
// so when the first row starts after page 1 the pages before it are labelled
// as a viewer shows unlabelled pages, decimal from 1 ("0 <</S /D>>"). An
// empty table gives the empty tree. Rows must have passed check_label_rows.
pdf::pdf_object page_labels_value(const std::vector<label_row>& rows);

}  // namespace orvane
