#include "tools/album/album_text.h"

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "pdf/font_writer.h"

namespace orvane {

namespace {

album_font_metrics read_metrics() {
    album_font_metrics m;
    const std::string dict = pdf::bold_mark_font().dictionary;
    const auto widths = dict.find("/Widths[");
    if (widths != std::string::npos) {
        const auto end = dict.find(']', widths);
        for (auto w : base::blank_fields(std::string_view(dict).substr(widths + 8, end - widths - 8))) {
            m.char_width.push_back(geometry::read_number(w));
        }
    }
    const auto first = dict.find("/FirstChar ");
    if (first != std::string::npos)
        m.first_char = static_cast<int>(geometry::read_number(dict.substr(first + 11)));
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
