#pragma once
// A font of the source as the form drawing needs it: its name, whether its
// glyphs share one width, and the widths and heights of a simple font,
// read from the font's dictionary and descriptor once per font object
// however many widgets are drawn in it (a form's widgets share a handful of
// fonts of its /DR).

#include <cstdint>
#include <optional>
#include <string>

#include "pdf/object.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

struct source_font {
    std::string base_name;  // the /BaseFont's name, decoded; empty for none
    bool fixed_pitch = false;
    std::optional<font_metrics> metrics;  // when embedded, simple and WinAnsi-encoded
};

// Font object `number` of the file, read on the first call and kept in the
// reader state for the file.
const source_font& source_font_of(reader_state& state, std::int64_t number);

// /FirstChar, /LastChar and /Widths of a font dictionary and /Ascent and
// /Descent of its descriptor, each number rounded; nothing when one is
// missing or malformed, a width is negative, or the width count disagrees
// with /FirstChar and /LastChar. `state` resolves values by reference; with
// none, a reference is no number.
std::optional<font_metrics> simple_font_metrics(reader_state* state, const pdf_object& font,
                                                const pdf_object& descriptor);

}  // namespace orvane::pdf
