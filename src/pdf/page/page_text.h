#pragma once
// Text as it reaches a page: a literal string operand in Windows-1252, the
// encoding every embedded font declares (/WinAnsiEncoding), with "\", "("
// and ")" escaped. A character Windows-1252 lacks is written "?". Widths are
// measured on the same bytes (font_metrics::width_1252, text_width), so a
// text is measured as it is printed, its escapes not counted.

#include <string>
#include <string_view>

namespace orvane::pdf {

// Windows-1252 bytes with "\", "(" and ")" preceded by "\".
std::string escape_page_text(std::string_view bytes_1252);

// The escaped form of one Windows-1252 byte: the byte, or "\" and the byte.
std::string escape_page_char(char byte_1252);

// A UTF-8 text as a literal string operand, brackets included:
// "Café (x) \" gives the bytes "(Caf\xE9 \(x\) \\)".
std::string page_text_string(std::string_view utf8);

}  // namespace orvane::pdf
