/*
 * Turns description templates into sheet text and measures that text from the font's own metrics.
 */
#include "sheet_marks/descriptions.h"

#include <cmath>

#include "base/text_compare.h"
#include "pdf/page/page_text.h"

namespace orvane::sheets {

namespace {

void replace_first(std::string& text, std::string_view placeholder, std::string_view by) {
    const auto at = base::find_ignoring_case(text, placeholder);
    if (at != std::string_view::npos) text.replace(at, placeholder.size(), by);
}

}  // namespace

std::string expand_description(std::string_view text, const description_fields& f) {
    std::string t(text);
    replace_first(t, "[filename]", f.file_name);
    // Side 3 of 8 gives "3 of 8". A count above the number of placeholders present changes nothing
    // more, as a failed search leaves the text alone.
    for (int k = 0; k < f.pageof_count; ++k)
        replace_first(t, "[pageof]", std::to_string(f.side) + " of " + std::to_string(f.side_count));
    replace_first(t, "[page]", std::to_string(f.side));
    replace_first(t, "[date]", f.date);
    return t;
}

double description_text_rise(double size) {
    const auto& m = pdf::metrics_of(mark_font);
    // The descent counts by its size, whatever its sign: ascent 750 and descent -250 at size 10
    // give 7.5 points, 2.65 mm, so 3.65 mm is returned.
    const double ascent = m.ascent, descent = std::abs(m.descent);
    return size * ascent / (ascent + descent) * 25.4 / 72 + 1;
}

std::string description_string(std::string_view utf8) { return pdf::page_text_string(utf8); }

double mark_text_width(std::string_view utf8, double size, pdf::font_face face) {
    const auto& m = pdf::metrics_of(face);
    double sum = 0;
    // Unsigned, so that bytes above 127 do not turn into negative codes. A sum of 2500 at size 36
    // makes 90 points.
    for (unsigned char code : pdf::to_windows_1252(utf8)) sum += m.width_of(code);
    return sum / 1000 * size;
}

}  // namespace orvane::sheets
