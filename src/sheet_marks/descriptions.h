#pragma once
// The texts printed on press sheets: the placeholder expansion of plate and
// job descriptions, their measures in the mark font, and literal strings in
// the embedded fonts' encoding.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/page/fonts.h"

namespace orvane::sheets {

// The font every sheet text is set in, named /Tpage on the sheet pages.
inline constexpr pdf::font_face mark_font = pdf::font_face::open_sans_bold;

struct description_fields {
    std::string_view file_name;  // "[filename]"
    std::int64_t side = 0;       // "[page]"; "[pageof]" is "side of count"
    std::int64_t side_count = 0;
    std::string_view date;  // "[date]"
    // How many "[pageof]" are replaced, one search each (the signature job
    // description replaces two).
    int pageof_count = 1;
};

// Replaces the first "[filename]", "[pageof]", "[page]" and "[date]" (in that
// order, letter case ignored), each step searching what the one before left.
std::string expand_description(std::string_view text, const description_fields& f);

// The height the mark font's ascent reaches at `size` points, plus 1 mm, in
// millimetres.
double description_text_rise(double size);

// A text as a literal string operand, brackets included: Windows-1252 bytes
// (a character it lacks is "?") with "\", "(" and ")" escaped.
std::string description_string(std::string_view utf8);

// Width in exact points of a text in the mark font at `size`.
double mark_text_width(std::string_view utf8, double size, pdf::font_face face = mark_font);

}  // namespace orvane::sheets
