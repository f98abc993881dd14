#include "geometry/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

namespace {

// A whole-number view of a percentage, with the double held far enough inside
// the int range that the conversion cannot overflow; every result past 0 to
// 100 already gives the same channel and slider position.
int whole_percent(double percent) {
    if (!std::isfinite(percent)) return 0;
    return static_cast<int>(std::trunc(std::clamp(percent, -1000.0, 1000.0)));
}

int channel(int ink, int black) {
    const double product = std::round(2.55 * static_cast<double>(ink + black));
    const double value = std::trunc(255.0 - product);
    return static_cast<int>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

int color_row_index(std::string_view name) {
    for (std::size_t i = 0; i < color_rows.size(); ++i) {
        if (base::same_text(color_rows[i].name, name)) return static_cast<int>(i);
    }
    return black_row;
}

std::string_view color_row_cmyk(int index) {
    if (index < 0 || index >= static_cast<int>(color_rows.size())) {
        return color_rows[black_row].cmyk;
    }
    return color_rows[static_cast<std::size_t>(index)].cmyk;
}

std::string color_row_value(int index, const std::function<std::string()>& custom) {
    if (index == custom_row) return custom ? custom() : std::string();
    if (index < 0 || index >= static_cast<int>(color_rows.size())) return {};
    return std::string(color_rows[static_cast<std::size_t>(index)].cmyk);
}

void choose_named_color(std::string_view name, std::string& row_name, std::string& cmyk,
                        const std::function<std::string()>& custom) {
    const int row = color_row_index(name);
    const std::string_view named = color_rows[static_cast<std::size_t>(row)].name;
    if (named == row_name) return;
    row_name = std::string(named);
    cmyk = color_row_value(row, custom);
}

std::string cmyk_ink_text(double percent) {
    if (!std::isfinite(percent)) percent = 0;
    const double fraction = std::clamp(percent, 0.0, 100.0) / 100.0;
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", fraction);
    const std::string_view formatted = text;
    if (formatted == "1.00" || formatted == "0.00") return std::string(1, formatted[0]);
    return std::string(formatted.substr(1));
}

std::string cmyk_text(double cyan, double magenta, double yellow, double black) {
    return cmyk_ink_text(cyan) + ' ' + cmyk_ink_text(magenta) + ' ' + cmyk_ink_text(yellow) + ' ' +
           cmyk_ink_text(black);
}

std::string percent_text(double fraction) { return default_number(fraction * 100.0); }

std::array<std::string, 4> cmyk_percent_texts(std::string_view cmyk) {
    std::array<std::string, 4> texts;
    for (auto& text : texts) {
        // Items are separated by single blanks; a missing one reads as empty.
        const std::size_t blank = cmyk.find(' ');
        const std::string_view item = cmyk.substr(0, blank);
        cmyk = blank == std::string_view::npos ? std::string_view() : cmyk.substr(blank + 1);
        text = percent_text(read_number(item));
    }
    return texts;
}

int slider_percent(double percent) { return std::clamp(whole_percent(percent), 0, 100); }

rgb cmyk_preview(double cyan, double magenta, double yellow, double black) {
    const int k = whole_percent(black);
    return {channel(whole_percent(cyan), k), channel(whole_percent(magenta), k),
            channel(whole_percent(yellow), k)};
}

bool black_question_needed(double cyan, double magenta, double yellow, double black) {
    return (cyan != 0 || magenta != 0 || yellow != 0) && black == 100;
}

std::string cmyk_or_black(std::string_view text) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) break;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (!whole_number(text.substr(i, end - i))) return std::string(color_rows[black_row].cmyk);
        ++count;
        i = end;
    }
    if (count != 4) return std::string(color_rows[black_row].cmyk);
    return std::string(text);
}

}  // namespace orvane::geometry
