#pragma once
// Mac Roman, the byte encoding of older Macintosh texts, both ways. The PDF
// analysis byte view shows string bytes through it; no text the system
// writes onto a page is Mac Roman (page text is Windows-1252, see
// page_text.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::pdf {

// The Unicode code point of a Mac Roman byte (bytes below 128 are ASCII).
char32_t mac_roman_code_point(unsigned char byte);

// The Mac Roman byte of a code point; nullopt when Mac Roman lacks it.
std::optional<unsigned char> mac_roman_byte(char32_t code_point);

// Mac Roman bytes as UTF-8.
std::string mac_roman_to_utf8(std::string_view bytes);

// UTF-8 as Mac Roman bytes; a character Mac Roman lacks, and each byte of a
// malformed sequence, becomes '?'.
std::string to_mac_roman(std::string_view utf8);

}  // namespace orvane::pdf
