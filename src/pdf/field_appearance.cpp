/*
 * Draws what a form field shows when its widget has no usable appearance. field_appearance reads
 * the type, flags and default appearance string and hands them to the text, choice or button
 * drawer. Text values are looked up through /Parent, turned into Windows-1252 bytes and measured
 * with the metrics choose_font returns. The drawing is a head and a tail with the font's name left
 * out between them, which content() fills in once the caller knows it. Nullopt means that no
 * drawing is made, an empty field_drawing that the field has nothing to show. The form's defaults
 * are read once and kept in the reader_state.
 */
#include "pdf/field_appearance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/page_text.h"
#include "pdf/text_string.h"

namespace orvane::pdf {

namespace {

using geometry::short_number;

// Field flags (/Ff), bit n of the PDF reference as 1 << (n - 1).
constexpr std::int64_t flag_multiline = 1 << 12;
// A text field with this flag gets an empty drawing, so its value is not written out.
constexpr std::int64_t flag_password = 1 << 13;
constexpr std::int64_t flag_radio = 1 << 15;
constexpr std::int64_t flag_pushbutton = 1 << 16;
constexpr std::int64_t flag_combo = 1 << 17;
constexpr std::int64_t flag_file_select = 1 << 20;
// Heeded only beside a positive /MaxLen, which gives the number of cells, and without the
// multi-line, password and file select flags.
constexpr std::int64_t flag_comb = 1 << 24;

// The room viewers leave between a field's edge and its text.
constexpr double padding = 2;
// A size of 0 fits the box; a list box or a multi-line field starts here.
constexpr double automatic_size = 12;
// A floor for automatic sizes of one-line, combo and multi-line values; a size the default
// appearance string gives is used as it stands.
constexpr double smallest_size = 4;

// Four decimals place text far finer than any printer's dot.
std::string num(double v) { return short_number(std::round(v * 1e4) / 1e4); }

// A key of a field, looked up on the widget and up its /Parent chain (a
// widget is often a kid of the field that holds the value).
std::optional<std::string> field_entry(reader_state& state, std::string_view annotation,
                                       std::string_view key) {
    std::string node(annotation);
    // Object numbers already visited: a /Parent chain that loops ends at the first repeat, and the
    // depth limit ends one that is merely very long.
    std::unordered_set<std::int64_t> seen;
    for (int depth = 0; depth < base::limits::max_tree_depth; ++depth) {
        // The nearest entry wins, so a widget's own /Q or /DA hides its parent's.
        if (const auto value = dict_value(node, key)) return resolved_value(state, *value);
        const auto parent = dict_value(node, "Parent");
        const auto ref = parent ? as_reference(*parent) : std::nullopt;
        if (!ref || !seen.insert(ref->number).second) return std::nullopt;
        node = std::string(object_value(find_object(state, ref->number)));
    }
    return std::nullopt;
}

std::string trimmed(std::string_view value) {
    const std::size_t start = skip_white_space(value, 0);
    std::size_t end = value.size();
    while (end > start && is_pdf_white_space(static_cast<unsigned char>(value[end - 1]))) --end;
    return std::string(value.substr(start, end - start));
}

// "<" opens a hexadecimal string but "<<" a dictionary, so the first two characters have to be
// looked at.
bool is_string_token(std::string_view value) {
    return !value.empty() && (value[0] == '(' || value[0] == '<') && value.substr(0, 2) != "<<";
}

// A text string value in UTF-8; nullopt for anything else.
std::optional<std::string> text_value(std::string_view value) {
    const std::string token = trimmed(value);
    if (!is_string_token(token)) return std::nullopt;
    return decode_text_string(token);
}

// The words of a default appearance string: the font, its size and the
// colour operator with its operands.
struct appearance_string {
    std::string font;  // without "/"
    // 0 stands for automatic: the drawer then picks a size from the box.
    double size = 0;
    std::string fill = "0 g";
};

// Operands gather until a word that cannot be one, which is taken as the operator; a later Tf or
// colour replaces an earlier one. "/Helv 12 Tf 1 0 0 rg" gives font "Helv", size 12 and fill "1 0
// 0 rg".
appearance_string read_da(std::string_view da) {
    appearance_string out;
    std::vector<std::string> operands;
    std::size_t i = 0;
    while (i < da.size()) {
        while (i < da.size() && is_pdf_white_space(static_cast<unsigned char>(da[i]))) ++i;
        if (i >= da.size()) break;
        // A slash starts a new word even without a blank before it, so "0/Helv" splits in two. The
        // scan begins one past the word's first character, or a name would end at its own slash.
        std::size_t j = i + 1;
        while (j < da.size() && !is_pdf_white_space(static_cast<unsigned char>(da[j])) && da[j] != '/') ++j;
        const std::string word(da.substr(i, j - i));
        i = j;
        const char first = word[0];
        if (first == '/' || first == '-' || first == '.' || std::isdigit(static_cast<unsigned char>(first))) {
            operands.push_back(word);
            continue;
        }
        // Joins the last `count` operands and the operator. Each caller checks first that there
        // are enough, since the subtraction would wrap around otherwise.
        auto join = [&](std::size_t count) {
            std::string text;
            for (std::size_t k = operands.size() - count; k < operands.size(); ++k) text += operands[k] + " ";
            return text + word;
        };
        if (word == "Tf" && operands.size() >= 2 && operands[operands.size() - 2][0] == '/') {
            out.font = operands[operands.size() - 2].substr(1);
            const auto size = geometry::whole_number(operands.back());
            // A negative or unreadable size falls back to the automatic one.
            out.size = size && std::isfinite(*size) && *size > 0 ? *size : 0;
        } else if (word == "g" && operands.size() >= 1) {
            out.fill = join(1);
        } else if (word == "rg" && operands.size() >= 3) {
            out.fill = join(3);
        } else if (word == "k" && operands.size() >= 4) {
            out.fill = join(4);
        }
        operands.clear();
    }
    return out;
}

// The same colour for stroking: "0 g" gives "0 G".
std::string stroke_of(const std::string& fill) {
    // Only the word after the last blank is changed, so "1 0 0 rg" gives "1 0 0 RG" and the
    // numbers stay.
    std::string out = fill;
    const std::size_t last = out.find_last_of(' ');
    for (std::size_t k = last == std::string::npos ? 0 : last + 1; k < out.size(); ++k)
        out[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[k])));
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The embedded face nearest to a font's name: serif for Times-like names,
// bold for bold ones (the form writers' short names /TiBo, /HeBo included).
std::size_t face_for(std::string_view name) {
    const std::string n = lower(name);
    const bool serif = n.find("times") != std::string::npos || n.find("serif") != std::string::npos ||
                       n.find("tiro") != std::string::npos || n.find("tibo") != std::string::npos ||
                       n.find("roman") != std::string::npos;
    const bool bold = n.find("bold") != std::string::npos || n.find("hebo") != std::string::npos ||
                      n.find("tibo") != std::string::npos || n.find("black") != std::string::npos;
    // An index into field_faces, also used by field_font_number: 0 plain, 1 bold, 2 serif, 3 bold
    // serif. "Times-Bold" gives 2 + 1 = 3, "Helv" gives 0. The order of field_faces must agree
    // with this sum.
    return (serif ? 2 : 0) + (bold ? 1 : 0);
}

// The font a value is set in, with the metrics that place it.
struct chosen_font {
    // The source's own font as an indirect reference, such as "12 0 R"; empty when `face` is set
    // instead.
    std::string reference;
    std::optional<std::size_t> face;
    font_metrics metrics;
};

// A width of 0 is taken as a missing glyph. The blank is exempt, as it leaves no mark on the page.
bool covers(const font_metrics& m, std::string_view bytes_1252) {
    return std::all_of(bytes_1252.begin(), bytes_1252.end(),
                       [&](char c) { return c == ' ' || m.width_of(static_cast<unsigned char>(c)) > 0; });
}

// A number of a font's dictionary or descriptor, rounded; a value by
// reference is read from its object.
std::optional<int> font_number(reader_state& state, std::string_view dict, std::string_view key) {
    const auto value = dict_value(dict, key);
    if (!value) return std::nullopt;
    const auto number = geometry::whole_number(trimmed(resolved_value(state, *value)));
    // The bound keeps the rounded number well inside an int.
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e6) return std::nullopt;
    return static_cast<int>(std::lround(*number));
}

// The widths and heights of a simple font of the source, as the fonts the
// system embeds give theirs.
std::optional<font_metrics> source_metrics(reader_state& state, std::string_view font,
                                           std::string_view descriptor) {
    const auto first = font_number(state, font, "FirstChar");
    const auto last = font_number(state, font, "LastChar");
    const auto ascent = font_number(state, descriptor, "Ascent");
    const auto descent = font_number(state, descriptor, "Descent");
    // Simple fonts use one-byte codes, hence the range 0 to 255. Without all four numbers the text
    // cannot be placed, and choose_font turns to an embedded face.
    if (!first || !last || !ascent || !descent || *first < 0 || *last > 255 || *last < *first)
        return std::nullopt;
    const std::string widths = resolved_value(state, dict_value(font, "Widths").value_or(""));
    const std::vector<std::string_view> items = array_items(widths);
    // There must be one width per code, both ends included: codes 32 to 126 need 95 entries. Any
    // other count would pair characters with the wrong widths.
    if (items.size() != static_cast<std::size_t>(*last - *first + 1)) return std::nullopt;
    font_metrics m{*first, {}, *ascent, *descent};
    for (const std::string_view item : items) {
        const auto w = geometry::whole_number(trimmed(resolved_value(state, item)));
        if (!w || !std::isfinite(*w) || *w < 0 || *w > 1e5) return std::nullopt;
        m.widths.push_back(static_cast<int>(std::lround(*w)));
    }
    return m;
}

// The form's own font when it is embedded, simple, WinAnsi-encoded and has
// a glyph for every character of `texts`; otherwise the embedded face its
// name is nearest to (the base-14 /Helv of most forms is not embedded).
std::optional<chosen_font> choose_font(reader_state& state, const form_defaults& form,
                                       const std::string& name, const std::vector<std::string>& texts) {
    // The resource name is only a first guess at the face; the font's /BaseFont replaces it below
    // where there is one, even if the font itself turns out not to be usable.
    std::string base_name = name;
    const auto entry = form.fonts.empty() ? std::nullopt : dict_value(form.fonts, name);
    // The drawing names its font by reference, so a font written directly into the dictionary
    // cannot be reused; it only leads to the face nearest to its resource name.
    const auto ref = entry ? as_reference(*entry) : std::nullopt;
    if (ref) {
        std::string font = std::string(object_value(find_object(state, ref->number)));
        if (const auto base_font = dict_value(font, "BaseFont")) base_name = trimmed(*base_font);
        const std::string subtype = trimmed(resolved_value(state, dict_value(font, "Subtype").value_or("")));
        const std::string encoding =
            trimmed(resolved_value(state, dict_value(font, "Encoding").value_or("")));
        const std::string descriptor = resolved_value(state, dict_value(font, "FontDescriptor").value_or(""));
        // One of the three is enough: which key holds the font program depends on its format.
        const bool embedded = dict_value(descriptor, "FontFile") || dict_value(descriptor, "FontFile2") ||
                              dict_value(descriptor, "FontFile3");
        if ((subtype == "/TrueType" || subtype == "/Type1") && encoding == "/WinAnsiEncoding" && embedded) {
            if (auto metrics = source_metrics(state, font, descriptor)) {
                // A drawing sets a single font, so one character without a glyph in any of the
                // texts rules the font out.
                const bool all = std::all_of(texts.begin(), texts.end(),
                                             [&](const std::string& t) { return covers(*metrics, t); });
                if (all)
                    return chosen_font{
                        std::to_string(ref->number) + " " + std::to_string(ref->generation) + " R",
                        std::nullopt, std::move(*metrics)};
            }
        }
    }
    // field_fonts is the object number the embedded faces start from; at 0 or below there is none
    // to refer to, and the field gets no drawing.
    if (state.field_fonts <= 0) return std::nullopt;
    const std::size_t face = face_for(base_name);
    return chosen_font{{}, face, metrics_of(field_faces[face])};
}

// One line of text at (x, y) in the drawing's text object.
std::string text_line(double x, double y, std::string_view bytes_1252) {
    // Tm sets the position outright instead of moving on from the last one, so lines can be placed
    // in any order without adding up offsets.
    return "1 0 0 1 " + num(x) + " " + num(y) + " Tm (" + escape_page_text(bytes_1252) + ") Tj ";
}

// 1 centres, 2 sets to the right, and any other value sets to the left. For a width of 100 and a
// text 40 wide, x is 30, 58 or 2.
double aligned_x(int q, double width, double text_width) {
    if (q == 1) return (width - text_width) / 2;
    if (q == 2) return width - padding - text_width;
    return padding;
}

// The baseline of a line standing alone in a box `height` high, where
// viewers put it.
double single_baseline(double height, double size) { return 0.5 * height - 0.4 * size; }

// Greedy wrapping at blanks, each paragraph of the value on lines of its
// own; a word wider than the box is broken between characters. Wrapping
// stops at `most` lines: the box shows no more, and a value of a million
// characters must not be wrapped whole.
std::vector<std::string> wrapped(std::string_view text, const font_metrics& m, double size, double room,
                                 std::size_t most) {
    std::vector<std::string> lines;
    std::vector<std::string> paragraphs;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            paragraphs.push_back(current);
            current.clear();
            // A carriage return and line feed together are one break; counted apart they would
            // leave a blank line between paragraphs.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += text[i];
        }
    }
    // Added even when empty, so a value that ends in a line break keeps its last, blank line.
    paragraphs.push_back(current);
    for (const std::string& paragraph : paragraphs) {
        if (lines.size() >= most) break;
        std::string line;
        std::size_t i = 0;
        bool any = false;
        // The "<=" lets an empty paragraph through once with an empty word, which gives it a blank
        // line of its own.
        while (i <= paragraph.size()) {
            std::size_t j = paragraph.find(' ', i);
            if (j == std::string::npos) j = paragraph.size();
            std::string word = paragraph.substr(i, j - i);
            i = j + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            // An empty line takes the word whatever its width; the loop below then breaks it up if
            // it is too wide.
            if (m.width_1252(joined, size) <= room || line.empty()) {
                line = joined;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A word wider than the box alone goes on as far as it fits.
            while (m.width_1252(line, size) > room && line.size() > 1 && lines.size() < most) {
                // At least one character goes on each line, so the loop comes to an end even in a
                // box narrower than a single character.
                std::size_t fit = 1;
                while (fit < line.size() && m.width_1252(line.substr(0, fit + 1), size) <= room) ++fit;
                lines.push_back(line.substr(0, fit));
                line = line.substr(fit);
            }
            any = true;
            if (j == paragraph.size() || lines.size() >= most) break;
        }
        // The line still being filled is added here, unless the limit was reached first.
        if ((any || paragraph.empty()) && lines.size() < most) lines.push_back(line);
    }
    return lines;
}

struct text_box {
    double width = 0, height = 0;
};

// The drawing's frame: a clip inside the box, the text object, the font's
// name left for the caller.
field_drawing framed_text(const text_box& box, const appearance_string& da, double size,
                          const chosen_font& font, const std::string& lines, const std::string& behind = {}) {
    field_drawing d;
    // The clip leaves 1 free on every side: a box of 100 by 20 gives "1 1 98 18 re W n". `behind`
    // goes before BT, because a path may not be painted inside a text object, and after the clip,
    // so that it is cut as well.
    d.head = "/Tx BMC q 1 1 " + num(box.width - 2) + " " + num(box.height - 2) + " re W n " + behind + "BT " +
             da.fill + " /";
    // The head ends in "/" and the tail starts with a blank, so the bare font name fits between
    // them. The operators close in reverse order: ET for BT, Q for q, EMC for BMC.
    d.tail = " " + num(size) + " Tf " + lines + "ET Q EMC";
    d.font = font.reference;
    d.face = font.face;
    return d;
}

// A missing or unreadable /Ff counts as 0, a field with no flag set.
std::int64_t flags_of(reader_state& state, std::string_view annotation) {
    return as_integer(trimmed(field_entry(state, annotation, "Ff").value_or("0"))).value_or(0);
}

std::optional<field_drawing> text_field(reader_state& state, std::string_view annotation,
                                        const form_defaults& form, const text_box& box,
                                        const appearance_string& da, std::int64_t flags) {
    field_drawing nothing;
    if (flags & flag_password) return nothing;
    const std::string utf8 = text_value(field_entry(state, annotation, "V").value_or("")).value_or("");
    const std::string value = to_windows_1252(utf8);
    // Also reached when /V is absent or is no string, as both were turned into an empty text
    // above.
    if (value.empty()) return nothing;
    // Given the UTF-8 text and not the converted bytes; nothing is noted when the state has no
    // collector.
    if (state.unprintable) state.unprintable->note(utf8);
    const auto font = choose_font(state, form, da.font, {value});
    if (!font) return std::nullopt;
    const font_metrics& m = font->metrics;
    // The field's own /Q comes first, then the form's default; what is no integer counts as 0, set
    // to the left.
    const int q = static_cast<int>(
        as_integer(trimmed(field_entry(state, annotation, "Q").value_or(std::to_string(form.q))))
            .value_or(0));
    const double room = box.width - 2 * padding;

    const auto max_len = as_integer(trimmed(field_entry(state, annotation, "MaxLen").value_or("")));
    if ((flags & flag_comb) && !(flags & (flag_multiline | flag_password | flag_file_select)) && max_len &&
        *max_len > 0) {
        // Each character is centred in its own cell. With a width of 100 and a /MaxLen of 5 the
        // cells are 20 wide, and a first character 6 wide starts at 0.5 * 20 - 3 = 7.
        const double cell = box.width / static_cast<double>(*max_len);
        double size = da.size;
        // The height alone limits the size here: a box 16 high gives (16 - 4) / 1.2 = 10, and a
        // high one stops at 12.
        if (size <= 0) size = std::min(automatic_size, (box.height - 2 * padding) / 1.2);
        std::string lines;
        // Characters beyond /MaxLen have no cell and are left out.
        const std::size_t count = std::min<std::size_t>(value.size(), static_cast<std::size_t>(*max_len));
        const double y = single_baseline(box.height, size);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string one(1, value[k]);
            const double w = m.width_1252(one, size);
            lines += text_line((static_cast<double>(k) + 0.5) * cell - w / 2, y, one);
        }
        return framed_text(box, da, size, *font, lines);
    }

    if (flags & flag_multiline) {
        double size = da.size;
        std::vector<std::string> lines;
        // The lines the box has room for, and one more to tell a value
        // that does not fit.
        auto most = [&](double s) { return static_cast<std::size_t>(std::max(0.0, box.height / s)) + 2; };
        if (size > 0) {
            // A given size is kept even if the lines do not all fit; the clip cuts what runs over.
            lines = wrapped(value, m, size, room, most(size));
        } else {
            // The largest size up to the automatic one whose lines all fit.
            for (size = automatic_size;; size -= 0.5) {
                // Wrapped afresh for each size, since a smaller one fits more words on a line and
                // changes the number of lines.
                lines = wrapped(value, m, size, room, most(size));
                // The lines and a margin of 3 at the top must fit the height. In a box 40 high,
                // four lines fail at 9.5 (41) and fit at 9 (39). At the smallest size the loop
                // ends, fitting or not.
                if (size <= smallest_size || static_cast<double>(lines.size()) * size + 3 <= box.height)
                    break;
            }
        }
        std::string text;
        // The first baseline lies one size below the top margin, and each further line one size
        // lower.
        double y = box.height - 3 - size;
        for (const std::string& line : lines) {
            // From here on a line lies wholly below the box and would only lengthen the stream.
            if (y < -size) break;
            text += text_line(aligned_x(q, box.width, m.width_1252(line, size)), y, line);
            y -= size;
        }
        return framed_text(box, da, size, *font, text);
    }

    double size = da.size;
    if (size <= 0) {
        // As large as the box's height allows, and no wider than the box.
        size = (box.height - 2 * padding) / 1.2;
        // The width at size 1, so dividing the room by it gives the size that just fills the line.
        // A text 8 wide at size 1 in a room of 96 may be 12 high at most, even if the height
        // allows 13.
        const double unit = m.width_1252(value, 1);
        if (unit > 0) size = std::min(size, room / unit);
        // Applied last, so a very long value stays at this size and is cut by the clip.
        size = std::max(size, smallest_size);
    }
    const double x = aligned_x(q, box.width, m.width_1252(value, size));
    return framed_text(box, da, size, *font, text_line(x, single_baseline(box.height, size), value));
}

// An option of a choice field: its export value and the text it shows.
struct option {
    // Compared with the field's /V to find the chosen option; only `shown` is drawn.
    std::string value;
    std::string shown;
};

std::vector<option> options_of(reader_state& state, std::string_view annotation) {
    std::vector<option> out;
    const std::string opt = field_entry(state, annotation, "Opt").value_or("");
    for (const std::string_view item : array_items(opt)) {
        const std::string one = resolved_value(state, item);
        // A plain string is both the export value and the shown text; a pair such as [(us) (United
        // States)] gives them one after the other.
        if (const auto text = text_value(one)) {
            out.push_back({*text, *text});
            continue;
        }
        const auto pair = array_items(one);
        if (pair.size() != 2) continue;
        const auto value = text_value(resolved_value(state, pair[0]));
        const auto shown = text_value(resolved_value(state, pair[1]));
        if (value && shown) out.push_back({*value, *shown});
    }
    return out;
}

// The values chosen: /V as one string or an array of them.
std::vector<std::string> chosen_values(reader_state& state, std::string_view annotation) {
    std::vector<std::string> out;
    const std::string v = field_entry(state, annotation, "V").value_or("");
    // A single string is tried first; the elements of an array that are not strings are dropped.
    if (const auto text = text_value(v)) {
        out.push_back(*text);
        return out;
    }
    for (const std::string_view item : array_items(v)) {
        if (const auto text = text_value(resolved_value(state, item))) out.push_back(*text);
    }
    return out;
}

std::optional<field_drawing> choice_field(reader_state& state, std::string_view annotation,
                                          const form_defaults& form, const text_box& box,
                                          const appearance_string& da, std::int64_t flags) {
    const std::vector<option> options = options_of(state, annotation);
    const std::vector<std::string> chosen = chosen_values(state, annotation);
    if (flags & flag_combo) {
        if (chosen.empty()) return field_drawing{};
        // /V holds the export value, so the text of the first option with that value is drawn in
        // its place. A value that matches no option, such as one typed in by hand, is drawn as it
        // is.
        std::string shown = chosen.front();
        for (const option& o : options) {
            if (o.value == shown) {
                shown = o.shown;
                break;
            }
        }
        const std::string value = to_windows_1252(shown);
        if (value.empty()) return field_drawing{};
        if (state.unprintable) state.unprintable->note(shown);
        const auto font = choose_font(state, form, da.font, {value});
        if (!font) return std::nullopt;
        double size = da.size;
        // The same fit as for a one-line text field: height first, then width, then the floor.
        if (size <= 0) {
            size = (box.height - 2 * padding) / 1.2;
            const double unit = font->metrics.width_1252(value, 1);
            if (unit > 0) size = std::min(size, (box.width - 2 * padding) / unit);
            size = std::max(size, smallest_size);
        }
        const int q = static_cast<int>(
            as_integer(trimmed(field_entry(state, annotation, "Q").value_or(std::to_string(form.q))))
                .value_or(0));
        const double x = aligned_x(q, box.width, font->metrics.width_1252(value, size));
        return framed_text(box, da, size, *font, text_line(x, single_baseline(box.height, size), value));
    }

    // A list box: the options from its top index down, as many as fit, the
    // chosen ones on a highlight as viewers mark them.
    if (options.empty()) return field_drawing{};
    // Positions in `options`, gathered from /I and from the values in /V. One may appear twice
    // without harm, as it is only asked whether a position is in the list.
    std::vector<std::size_t> marked;
    if (const auto indices = as_integer_array(trimmed(field_entry(state, annotation, "I").value_or("")))) {
        for (const std::int64_t i : *indices) {
            // A negative index would turn into a huge one in the cast; one past the end simply
            // matches no option.
            if (i >= 0) marked.push_back(static_cast<std::size_t>(i));
        }
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (std::find(chosen.begin(), chosen.end(), options[k].value) != chosen.end()) marked.push_back(k);
    }
    const std::int64_t top =
        as_integer(trimmed(field_entry(state, annotation, "TI").value_or("0"))).value_or(0);
    // A top index outside the list starts the box at its first option.
    const std::size_t first =
        top > 0 && static_cast<std::size_t>(top) < options.size() ? static_cast<std::size_t>(top) : 0;
    std::vector<std::string> shown;
    // Starts at `first`, so option k is found at k - first below. The font chosen has to cover all
    // of these texts, including those that end up below the box.
    for (std::size_t k = first; k < options.size(); ++k) {
        shown.push_back(to_windows_1252(options[k].shown));
        if (state.unprintable) state.unprintable->note(options[k].shown);
    }
    const auto font = choose_font(state, form, da.font, shown);
    if (!font) return std::nullopt;
    const double size = da.size > 0 ? da.size : automatic_size;
    const double leading = 1.1 * size;
    // The fill colour of the highlight. It does not reach the text, because framed_text sets the
    // field's own colour after BT.
    std::string behind = "0.6 0.75 0.9 rg ";
    bool any_marked = false;
    std::string lines;
    for (std::size_t k = first; k < options.size(); ++k) {
        // Baselines count down from the top edge. In a box 50 high at size 10 the leading is 11,
        // which gives 39, 28, 17, 6 and -5; the next, -16, lies wholly below the box and ends the
        // loop.
        const double y = box.height - leading * static_cast<double>(k - first + 1);
        if (y + size < 0) break;
        if (std::find(marked.begin(), marked.end(), k) != marked.end()) {
            // The bar starts a quarter of the size below the baseline to take in descenders, and
            // is one leading high, so the bars of neighbouring options meet. For a baseline of 39
            // at size 10 it runs from 36.5 to 47.5.
            behind += "1 " + num(y - 0.25 * size) + " " + num(box.width - 2) + " " + num(leading) + " re f ";
            any_marked = true;
        }
        lines += text_line(padding, y, shown[k - first]);
    }
    return framed_text(box, da, size, *font, lines, any_marked ? behind : std::string());
}

std::optional<field_drawing> button_field(reader_state& state, std::string_view annotation,
                                          const text_box& box, const appearance_string& da,
                                          std::int64_t flags) {
    if (flags & flag_pushbutton) return std::nullopt;
    // Read from the widget alone and not up the /Parent chain: each widget of a button field has
    // its own state.
    const std::string as = trimmed(resolved_value(state, dict_value(annotation, "AS").value_or("")));
    // Only a state with a name other than /Off counts as on, and a button that is not on gets no
    // mark.
    if (as.empty() || as[0] != '/' || as == "/Off") return std::nullopt;
    const double side = std::min(box.width, box.height);
    if (!(side > 0)) return std::nullopt;
    const double cx = box.width / 2, cy = box.height / 2;
    field_drawing d;
    if (flags & flag_radio) {
        d.head = "q " + da.fill + " " + geometry::draw_circle(cx, cy, side / 2) + " f Q";
        // No font is involved, so the whole drawing is in the head and the tail stays empty.
        return d;
    }
    const double x0 = cx - side / 2, y0 = cy - side / 2;
    // Turns fractions of the centred square into box coordinates. In a box of 20 by 10 the square
    // has side 10 and starts at 5 0, so (0.2, 0.52) becomes "7 5.2".
    auto at = [&](double fx, double fy) { return num(x0 + fx * side) + " " + num(y0 + fy * side); };
    // The tick is a stroked line, hence the stroking form of the colour. Its width is a tenth of
    // the square's side, so it scales with the box, and its ends and corner are round.
    d.head = "q " + stroke_of(da.fill) + " " + num(side * 0.1) + " w 1 J 1 j " + at(0.2, 0.52) + " m " +
             at(0.42, 0.28) + " l " + at(0.8, 0.78) + " l S Q";
    return d;
}

}  // namespace

std::int64_t field_font_number(const reader_state& state, std::size_t face_index) {
    // The faces lie three object numbers apart: with field_fonts at 40, face 2 is object 46.
    // Whatever writes the fonts has to keep this spacing.
    return state.field_fonts + 3 * static_cast<std::int64_t>(face_index);
}

namespace {

form_defaults form_defaults_of(reader_state& state) {
    form_defaults form;
    const auto entry = dict_value(object_value(state.root_object), "AcroForm");
    if (!entry) return form;
    const std::string acro = resolved_value(state, *entry);
    // An entry that is no dictionary leaves `present` false, and field_appearance then draws
    // nothing.
    if (dictionary_of(acro).empty()) return form;
    form.present = true;
    form.need_appearances =
        trimmed(resolved_value(state, dict_value(acro, "NeedAppearances").value_or(""))) == "true";
    const std::string dr = resolved_value(state, dict_value(acro, "DR").value_or(""));
    if (!dictionary_of(dr).empty()) {
        form.fonts = resolved_value(state, dict_value(dr, "Font").value_or(""));
        // Emptied when it is no dictionary, as choose_font takes an empty text to mean that there
        // are no fonts to look in.
        if (dictionary_of(form.fonts).empty()) form.fonts.clear();
    }
    if (const auto da = dict_value(acro, "DA"))
        form.da = string_token_bytes(trimmed(resolved_value(state, *da)));
    form.q = static_cast<int>(
        as_integer(trimmed(resolved_value(state, dict_value(acro, "Q").value_or("0")))).value_or(0));
    return form;
}

}  // namespace

const form_defaults& read_form_defaults(reader_state& state) {
    // Read on the first call only; a change to the form's dictionary after that is not seen. The
    // reference returned stays good as long as state.form holds this object.
    if (!state.form) state.form = std::make_shared<const form_defaults>(form_defaults_of(state));
    return *state.form;
}

std::string field_drawing::content(std::string_view font_name) const {
    if (!uses_font()) return head;
    return head + std::string(font_name) + tail;
}

std::optional<field_drawing> field_appearance(reader_state& state, std::string_view annotation,
                                              const form_defaults& form, bool has_appearance, double width,
                                              double height) {
    // Written as negated comparisons so that a width or height that is not a number is refused
    // too.
    if (!form.present || !(width > 0) || !(height > 0)) return std::nullopt;
    const std::string type = trimmed(field_entry(state, annotation, "FT").value_or(""));
    const std::int64_t flags = flags_of(state, annotation);
    const text_box box{width, height};
    const auto da_entry = field_entry(state, annotation, "DA");
    // The nearest /DA replaces the form's as a whole: a field's string without a colour gives
    // black, not the form's colour.
    const appearance_string da = read_da(da_entry ? string_token_bytes(trimmed(*da_entry)) : form.da);
    if (type == "/Btn")
        return has_appearance ? std::nullopt : button_field(state, annotation, box, da, flags);
    if (type != "/Tx" && type != "/Ch") return std::nullopt;
    // An existing appearance of a text or choice field is kept unless the form asks for new ones.
    // Buttons, handled above, keep theirs in either case.
    if (has_appearance && !form.need_appearances) return std::nullopt;
    if (type == "/Tx") return text_field(state, annotation, form, box, da, flags);
    return choice_field(state, annotation, form, box, da, flags);
}

}  // namespace orvane::pdf
