#pragma once
// The mark font: the embedded TrueType font the sheet texts are set in,
// written into an output as three objects (font dictionary, descriptor,
// font file) numbered upwards from last_obj. Sheet pages name it /Tpage
// with a reference to the dictionary's number.

#include <cstdint>
#include <string>

#include "pdf/copy_writer.h"
#include "pdf/fonts.h"

namespace orvane::pdf {

// How the three objects are numbered, L being last_obj at the call.
enum class font_numbering {
    standard,    // L, L+1, L+2; last_obj becomes L+3 (the reader set L aside)
    signature,   // L+1, L+2, L+3; last_obj becomes L+4
    centre_pin,  // L+1, L+2, L+3; last_obj becomes L+3
};

// The font a window embeds: Open Sans Bold (single copy, multiple copies,
// gang-up, manual imposition, split pages, photo album) or Open Sans.
struct mark_font {
    std::string dictionary;  // font_1, with "*FX1*"
    std::string descriptor;  // font_2, with "*FX2*"
    std::string file_body;   // font_3 decoded from hexadecimal
};
mark_font load_mark_font(font_face face);
mark_font bold_mark_font();     // Open Sans Bold
mark_font regular_mark_font();  // Open Sans

// Writes the three objects, raises last_obj as the numbering says and
// returns the font dictionary's number (font_object).
std::int64_t write_font(pdf_output& out, const mark_font& font, font_numbering numbering,
                        std::int64_t& last_obj);

}  // namespace orvane::pdf
