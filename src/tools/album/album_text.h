#pragma once
// Text widths in the album's description font (the embedded Open Sans
// Bold), as the description lines measure their texts.

#include <string_view>
#include <vector>

namespace orvane {

struct album_font_metrics {
    std::vector<double> char_width;  // thousandths of the size, from first_char on
    int first_char = 0;
};

// The metrics of the description font, read from its dictionary once.
const album_font_metrics& album_description_metrics();

// The width in points of `text` (bytes as written to the content stream) at
// `size`, the size growing by `increase` from one character to the next.
// Characters without a width entry count as 0 wide.
double album_string_width(std::string_view text, double size, double increase,
                          const album_font_metrics& metrics);

}  // namespace orvane
