#pragma once
// PDF text strings (titles, label prefixes): how a typed UTF-8 text is
// written into a PDF object, and how a string read from a file becomes
// UTF-8 again.

#include <string>
#include <string_view>

#include "pdf/object.h"

namespace orvane::pdf {

// A literal string "(...)" with "\", "(" and ")" escaped when every
// character is printable ASCII; otherwise a hexadecimal string holding
// UTF-16BE with its byte order mark, so any reader shows the characters
// typed. A malformed UTF-8 byte becomes U+FFFD.
std::string pdf_text_string(std::string_view utf8);

// The bytes a string token stands for: a literal "(...)" with its escapes
// and line ends resolved, or a hexadecimal "<...>". Anything else is
// returned as it stands.
std::string string_token_bytes(std::string_view token);

// The bytes a string value stands for; empty for anything else.
std::string string_bytes(const pdf_object* value);

// A string token read as a text string, in UTF-8: UTF-16 with a byte order
// mark (big- or little-endian), UTF-8 with its mark, else PDFDocEncoding.
std::string decode_text_string(std::string_view token);

}  // namespace orvane::pdf
