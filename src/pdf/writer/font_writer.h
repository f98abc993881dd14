#pragma once
// The mark font: the embedded TrueType font the sheet texts are set in,
// written into an output as three objects (font dictionary, descriptor,
// font file) under numbers the output document gives, or that were reserved
// for them before. Sheet pages name it /Tpage with a reference to the
// dictionary.

#include <cstdint>
#include <string>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/fonts.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

// The numbers of a font's three objects.
struct font_objects {
    reference dictionary, descriptor, file;
};
// Three numbers taken in turn, for a font that pages name before it is
// written.
font_objects reserve_font_objects(object_numbers& numbers);

// The font a window embeds: Open Sans Bold (single copy, multiple copies,
// gang-up, manual imposition, split pages, photo album) or Open Sans.
// The generated texts name the next object by a placeholder; their values
// name object 0 there until the font is written, which sets the entry to
// the object it writes.
struct mark_font {
    pdf_object dictionary;  // font_1: /FontDescriptor set when written
    pdf_object descriptor;  // font_2: /FontFile2 set when written
    std::string file_body;  // font_3 decoded from hexadecimal
};
mark_font load_mark_font(font_face face);
mark_font bold_mark_font();     // Open Sans Bold
mark_font regular_mark_font();  // Open Sans

// Writes the three objects under the next three numbers of `out` and
// returns the font dictionary's reference.
reference write_font(pdf_output& out, const mark_font& font);
// Writes them under the numbers reserved for them.
void write_font(pdf_output& out, const mark_font& font, const font_objects& at);

}  // namespace orvane::pdf
