#include "tools/album/album_text.h"

#include "pdf/page/fonts.h"

namespace orvane {

namespace {

album_font_metrics read_metrics() {
    // The font's own metrics, as every tool reads them: the description is
    // set in the mark font that the album embeds.
    const pdf::font_metrics& font = pdf::metrics_of(pdf::font_face::open_sans_bold);
    album_font_metrics m;
    m.first_char = font.first_char;
    m.char_width.assign(font.widths.begin(), font.widths.end());
    return m;
}

}  // namespace

const album_font_metrics& album_description_metrics() {
    static const album_font_metrics metrics = read_metrics();
    return metrics;
}

double album_string_width(std::string_view text, double size, double increase, const album_font_metrics& m) {
    auto width_of = [&](unsigned char c) {
        const int i = static_cast<int>(c) - m.first_char;
        return i >= 0 && i < static_cast<int>(m.char_width.size()) ? m.char_width[i] : 0.0;
    };
    if (increase == 0) {
        double sum = 0;
        for (const char c : text) sum += width_of(static_cast<unsigned char>(c));
        return size * sum / 1000;
    }
    double total = 0, s = size;
    for (const char c : text) {
        total += width_of(static_cast<unsigned char>(c)) / 1000 * s;
        s += increase;
    }
    return total;
}

}  // namespace orvane
