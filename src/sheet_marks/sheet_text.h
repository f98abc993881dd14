#pragma once
// Small number and text helpers every sheet mark uses: coordinates as short
// number text, lengths in the preferred unit as rounded points, fixed
// millimetre lengths in the preferred unit, colour and size texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/units.h"

namespace orvane::sheets {

// A computed coordinate as short number text: sums of rounded lengths keep
// the digits a length can carry, without the binary noise of the sum.
std::string num(double v);
// A length in the preferred unit as signed points with two decimals, read
// back as a number; `pt` the same as magnitude.
double sp(geometry::unit u, double length);
double pt(geometry::unit u, double length);
// `n` millimetres in the preferred unit, two decimals, as convert_units does.
double u_mm(geometry::unit u, double n);
// A colour text as the mark operators take it; an empty one (a custom colour
// replayed without its dialog) or any other that is not four numbers (a
// hand-edited script) paints black rather than spoiling the page's content.
std::string colour(std::string_view cmyk);
// A text size field: the text when it is a plain number, else `fallback`.
std::string size_text(std::string_view typed, std::string_view fallback);
// The panels a fold field divides a trim into: the number it holds plus one,
// cut toward zero. Fewer than 2 (no fold marks) also beyond the typed-count
// limit, so a huge count cannot grow the content without end.
std::int64_t fold_panels(std::string_view fold_text);

}  // namespace orvane::sheets
