/*
 * Turns a source font's dictionary and descriptor into the name, pitch and widths that drawing
 * needs. source_font_of keeps each result in the reader state under the font's object number and
 * returns that record on later calls. It decides whether the widths apply at all, then hands the
 * strict reading of numbers to simple_font_metrics, which also works without a reader state on
 * values that hold no references.
 */
#include "pdf/page/font_view.h"

#include <cmath>
#include <memory>

#include "pdf/reader/object_cache.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

namespace {

const pdf_object* resolved_in(reader_state* state, const pdf_object* value) {
    if (!value || !state) return value;
    return &resolved(*state, *value);
}

std::optional<double> number_in(reader_state* state, const pdf_object* value) {
    if (!value) return std::nullopt;
    return resolved_in(state, value)->number();
}

// A number of a font's dictionary or descriptor, rounded.
std::optional<int> font_number(reader_state* state, const pdf_object& dict, std::string_view key) {
    const auto number = number_in(state, dict.get(key));
    // The bound stands before the rounding, so neither lround nor the cast to int can overflow;
    // NaN and infinity are refused with it.
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e6) return std::nullopt;
    return static_cast<int>(std::lround(*number));
}

}  // namespace

std::optional<font_metrics> simple_font_metrics(reader_state* state, const pdf_object& font,
                                                const pdf_object& descriptor) {
    const auto first = font_number(state, font, "FirstChar");
    const auto last = font_number(state, font, "LastChar");
    const auto ascent = font_number(state, descriptor, "Ascent");
    const auto descent = font_number(state, descriptor, "Descent");
    // Codes are single bytes, hence 0 to 255. Without the last test, 32 and 31 would ask for zero
    // widths and an empty array would pass.
    if (!first || !last || !ascent || !descent || *first < 0 || *last > 255 || *last < *first)
        return std::nullopt;
    const pdf_object* widths = resolved_in(state, font.get("Widths"));
    if (!widths || !widths->is_array()) return std::nullopt;
    const std::vector<pdf_object>& items = widths->items();
    // Codes 32 to 126 need exactly 95 widths; a shorter or longer array would leave it unclear
    // which code each belongs to.
    if (items.size() != static_cast<std::size_t>(*last - *first + 1)) return std::nullopt;
    font_metrics m{*first, {}, *ascent, *descent};
    m.widths.reserve(items.size());
    for (const pdf_object& item : items) {
        const auto w = number_in(state, &item);
        if (!w || !std::isfinite(*w) || *w < 0 || *w > 1e5) return std::nullopt;
        m.widths.push_back(static_cast<int>(std::lround(*w)));
    }
    return m;
}

const source_font& source_font_of(reader_state& state, std::int64_t number) {
    // The slot is filled only at the end: if a read throws in between, it stays empty and the next
    // call reads the font again.
    auto& cached = state.source_fonts[number];
    if (cached) return *cached;
    auto out = std::make_shared<source_font>();
    const pdf_object& font = source_object(state, number);
    // The name as it reads decoded ("/Cour#69er" is Courier); what is no
    // name names no face.
    if (const pdf_object* base_font = resolved_entry(state, font, "BaseFont");
        base_font && base_font->is_name())
        out->base_name = std::string(base_font->name_text());
    const pdf_object* subtype = resolved_entry(state, font, "Subtype");
    const pdf_object* encoding = resolved_entry(state, font, "Encoding");
    const pdf_object* descriptor = resolved_entry(state, font, "FontDescriptor");
    // Stands in for a missing descriptor, so the lookups below need no null check; such a font
    // counts as not embedded.
    static const pdf_object none;
    const pdf_object& d = descriptor ? *descriptor : none;
    const bool embedded = d.has("FontFile") || d.has("FontFile2") || d.has("FontFile3");
    // Flag bit 1: every glyph has the same width.
    out->fixed_pitch = (font_number(&state, d, "Flags").value_or(0) & 1) != 0;
    // Widths are later looked up by Windows-1252 byte, which is right only where the font's own
    // codes follow WinAnsiEncoding.
    if (subtype && (subtype->is_name("TrueType") || subtype->is_name("Type1")) && encoding &&
        encoding->is_name("WinAnsiEncoding") && embedded)
        out->metrics = simple_font_metrics(&state, font, d);
    cached = std::move(out);
    return *cached;
}

}  // namespace orvane::pdf
