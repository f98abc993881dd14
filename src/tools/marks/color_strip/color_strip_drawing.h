#pragma once
// What the colour strip tool writes for each page: the placement of an item
// on the page, the fragment that draws it, and the page objects that carry
// the source page's form and the items. Pure text builders.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/page/page_writer.h"
#include "tools/marks/color_strip/color_strip_settings.h"

namespace orvane {

// One coordinate of an item's reference point in points from the page's
// lower-left corner: an empty cell centres it on `extent`; a negative value,
// or a zero written with a minus sign ("-0"), measures from the far edge.
double strip_position(std::string_view cell, double extent);

// The whole font size a TEXT item is set in: the Size cell with its
// fraction dropped (12.9 gives 12); 0 for a cell that is no number.
int strip_text_size(std::string_view cell);

// The width in points of a line set in the mark font (Open Sans) at `size`,
// rounded to two decimals. Characters outside Windows-1252 count as "?",
// and the escapes the text operator needs add nothing.
double strip_text_width(std::string_view utf8, int size);

// A line in the text operator's string form: Windows-1252 with "\", "("
// and ")" escaped.
std::string strip_text_string(std::string_view utf8);

// The drawing of a TEXT item at (x, y): turned for a positive angle, then
// shifted along its baseline by the alignment.
std::string strip_text_fragment(const strip_item& item, double x, double y);

// The drawing of any item on a page of the given size (CR ended); empty for
// a Type that names no item.
std::string strip_item_fragment(const strip_item& item, double page_width, double page_height);

// Whether no item of `items` draws anything (every Type names no item):
// the pages then show their source pages and nothing of the strip's.
bool strip_draws_nothing(const std::vector<strip_item>& items);

// The numbers of one output: the page tree P (last_obj at the call), page k
// at P + 1 + 2k and its content stream at P + 2 + 2k.
// A new page under page tree `parent` showing the form object `form_number`
// under the font /Tpage, drawn by content stream `contents`.
pdf::new_page strip_page(pdf::reference parent, std::int64_t form_number, std::int64_t font_object,
                         double width, double height, pdf::reference contents);

// The content of a page: the form drawn at the origin, which `drawn` (when
// given) is told, then every item.
std::string strip_page_content(std::int64_t form_number, const std::vector<strip_item>& items, double width,
                               double height, std::vector<pdf::drawn_source>* drawn = nullptr);

}  // namespace orvane
