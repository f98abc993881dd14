#include "tools/album/album_description.h"

#include <array>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_text.h"

namespace orvane {

namespace {

struct colour_token {
    std::string_view token, colour;
};
constexpr std::array<colour_token, 8> colour_tokens{{{"[r]", "0 1 1 0 k "},
                                                     {"[g]", "1 0 1 0 k "},
                                                     {"[b]", "1 1 0 0 k "},
                                                     {"[c]", "1 0 0 0 k "},
                                                     {"[m]", "0 1 0 0 k "},
                                                     {"[y]", "0 0 1 0 k "},
                                                     {"[k]", "0 0 0 1 k "},
                                                     {"[w]", "0 0 0 0 k "}}};

// The value of a field token, or nothing.
std::optional<std::string> token_value(std::string_view token, const album_desc_page& p) {
    if (base::same_text(token, "[filename]")) return p.file_name;
    if (base::same_text(token, "[album]")) return p.album_name;
    if (base::same_text(token, "[date]")) return p.date;
    const std::string page = base::same_text(p.select_pages, "All")
                                 ? std::to_string(p.c_page)
                                 : std::to_string(p.c_page) + " (" + std::to_string(p.r_page) + ")";
    if (base::same_text(token, "[page]")) return page;
    if (base::same_text(token, "[pageof]")) return page + " of " + std::to_string(p.total_pages);
    return std::nullopt;
}

// Splits a part into ordinary texts and tokens. A "[" without a "]" after
// it ends the scan: the rest is ordinary text.
template <typename Text, typename Token>
void scan(std::string_view part, Text&& text, Token&& token) {
    while (!part.empty()) {
        const auto open = part.find('[');
        if (open == std::string_view::npos) break;
        if (open > 0) {
            text(part.substr(0, open));
            part.remove_prefix(open);
            continue;
        }
        const auto close = part.find(']');
        if (close == std::string_view::npos) break;
        token(part.substr(0, close + 1));
        part.remove_prefix(close + 1);
    }
    if (!part.empty()) text(part);
}

std::string run(const std::string& colour, std::string_view utf8) {
    return colour + "(" + pdf::escape_page_text(pdf::to_windows_1252(utf8)) + ") Tj ";
}

}  // namespace

std::string album_desc_part(std::string_view desc, int n) {
    const auto parts = base::split_text(desc, '^');
    return n >= 1 && n <= album_desc_parts && n <= static_cast<int>(parts.size()) ? std::string(parts[n - 1])
                                                                                  : std::string();
}

std::string album_desc_with_var(std::string_view part, const album_desc_page& p) {
    const auto at = base::find_ignoring_case(part, "[var]");
    if (at == std::string_view::npos) return std::string(part);
    std::string value;
    for (const std::string& key : {std::string("0"), std::to_string(p.c_page)}) {
        for (std::size_t i = 0; i < p.var_page.size() && i < p.var_data.size(); ++i) {
            if (p.var_page[i] == key) {
                value = p.var_data[i];
                break;
            }
        }
    }
    return std::string(part.substr(0, at)) + value + std::string(part.substr(at + 5));
}

std::string album_desc_plain(std::string_view part, const album_desc_page& p) {
    const std::string text = album_desc_with_var(part, p);
    std::string out;
    scan(
        text, [&](std::string_view t) { out += t; },
        [&](std::string_view token) {
            if (auto v = token_value(token, p)) out += *v;
        });
    return out;
}

std::string album_desc_runs(std::string_view part, const album_desc_page& p, std::string& colour) {
    const std::string text = album_desc_with_var(part, p);
    std::string out;
    scan(
        text, [&](std::string_view t) { out += run(colour, t); },
        [&](std::string_view token) {
            for (const auto& c : colour_tokens) {
                if (base::same_text(token, c.token)) {
                    colour = c.colour;
                    return;
                }
            }
            if (auto v = token_value(token, p)) out += run(colour, *v);
        });
    return out + "ET Q\r";
}

namespace {

// The column of an alignment: 0 left, 1 centre, 2 right; -1 for none.
int column_of(char alignment) {
    const char a = static_cast<char>(alignment >= 'a' ? alignment - 'a' + 'A' : alignment);
    return a == 'L' ? 0 : a == 'C' ? 1 : a == 'R' ? 2 : -1;
}

// The place along a line of `length` where a text `w` wide begins: 5 mm in
// from the start, centred, or ending 5 mm before the end.
double along(int column, double length, double w) {
    const double inset = geometry::to_points(5, geometry::unit::mm);
    return column == 0 ? inset : column == 1 ? length / 2 - w / 2 : length - w - inset;
}

// How far the baseline of a line `size` high stands from the edge of a band
// `band` wide on the side of the letters' feet, so the line is centred in it.
double baseline(double band, double size, const album_desc_page& p) {
    return (band - size) / 2 + size * p.descent / (p.ascent + p.descent);
}

// The text object's head: its place, for a turned line the quarter turn
// that makes it read upwards, the colour and the font.
std::string head(double x, double y, bool turned, double size) {
    return "q " + geometry::move(x, y) + (turned ? " " + geometry::rotate_deg(270) : std::string()) +
           " 0 0 0 1 k BT /Tpage " + geometry::short_number(size) + " Tf 0 Tc 0 Tw 0 0 Td\r";
}

double plain_width(const std::string& part, const album_desc_page& p, double size,
                   const album_font_metrics& metrics) {
    return album_string_width(pdf::to_windows_1252(album_desc_plain(part, p)), size, 0, metrics);
}

// The size is the number the field holds, written as a number: a typed
// "10pt" or "10,5" holds none, and every run refuses it first.
double size_of(const album_desc_page& p) { return p.font_size.number(); }

}  // namespace

std::string album_desc_fragment(char alignment, const album_desc_page& p, const album_font_metrics& metrics) {
    const int column = column_of(alignment);
    const double size = size_of(p);
    if (column < 0 || size <= 0) return {};
    const double W = p.npg_width / (p.parts < 1 ? 1 : p.parts);
    std::string fragment, colour = "0 0 0 1 k ";
    if (p.desc_loc == 3) {
        // Turned in the binding margin: left of the picture while the margin
        // comes first on the page, right of it otherwise. Each alignment
        // draws its text object, also for an empty part.
        const std::string part = album_desc_part(p.desc, 1 + column);
        const double b = baseline(p.bm, size, p);
        const double x = p.bmd > 0 ? -b : W + p.bm - b;
        const double y = along(column, p.npg_height, plain_width(part, p, size, metrics));
        return head(x, y, true, size) + album_desc_runs(part, p, colour);
    }
    auto line = [&](int part_no, bool wanted, double margin, double offset) {
        const std::string part = album_desc_part(p.desc, part_no);
        if (part.empty() || !wanted) return;
        const double x = along(column, W, plain_width(part, p, size, metrics));
        fragment += head(x, baseline(margin, size, p) + offset, false, size);
        fragment += album_desc_runs(part, p, colour);
    };
    line(1 + column, p.desc_loc == 0 || p.desc_loc == 2, p.dm, 0);
    line(4 + column, p.desc_loc == 1 || p.desc_loc == 2, p.tdm, p.npg_height + p.dm);
    return fragment;
}

std::string album_desc_fragment_vertical(char alignment, const album_desc_page& p,
                                         const album_font_metrics& metrics) {
    const int column = column_of(alignment);
    const double size = size_of(p);
    if (column < 0 || size <= 0) return {};
    // Vertical pages carry the bottom parts only.
    const std::string part = album_desc_part(p.desc, 1 + column);
    if (part.empty()) return {};
    const double h = p.npg_height / (p.parts < 1 ? 1 : p.parts);
    const double w = plain_width(part, p, size, metrics);
    std::string colour = "0 0 0 1 k ";
    std::string fragment;
    if (p.desc_loc == 3) {
        // Level in the binding margin: above the picture while the margin
        // comes last on the page, below it otherwise.
        const double b = baseline(p.bm, size, p);
        const double y = p.bmd == 0 ? h + b : b - p.bm;
        fragment = head(along(column, p.npg_width, w), y, false, size);
    } else {
        // Turned in the strip at the page's left, reading upwards.
        fragment = head(p.dm - baseline(p.dm, size, p), along(column, h, w), true, size);
    }
    return fragment + album_desc_runs(part, p, colour);
}

std::string album_desc_text(const album_desc_page& p, const album_font_metrics& metrics) {
    return album_desc_fragment('L', p, metrics) + album_desc_fragment('C', p, metrics) +
           album_desc_fragment('R', p, metrics);
}

std::string album_desc_text_vertical(const album_desc_page& p, const album_font_metrics& metrics) {
    return album_desc_fragment_vertical('L', p, metrics) + album_desc_fragment_vertical('C', p, metrics) +
           album_desc_fragment_vertical('R', p, metrics);
}

}  // namespace orvane
