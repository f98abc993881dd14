#include "pdf/fields/field_appearance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "base/text_compare.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "pdf/fields/field_view.h"
#include "pdf/fields/widget_look.h"
#include "pdf/lexer.h"
#include "pdf/page/font_view.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/page/page_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {

namespace {

using geometry::append_stream_number;
using geometry::stream_number;

// Field flags (/Ff), bit n of the PDF reference as 1 << (n - 1).
constexpr std::int64_t flag_multiline = 1 << 12;
constexpr std::int64_t flag_password = 1 << 13;
constexpr std::int64_t flag_radio = 1 << 15;
constexpr std::int64_t flag_pushbutton = 1 << 16;
constexpr std::int64_t flag_combo = 1 << 17;
constexpr std::int64_t flag_file_select = 1 << 20;
constexpr std::int64_t flag_comb = 1 << 24;

// A size of 0 fits the box; a list box or a multi-line field starts here.
constexpr double automatic_size = 12;
constexpr double smallest_size = 4;

bool is_string_token(std::string_view value) {
    return !value.empty() && (value[0] == '(' || value[0] == '<') && value.substr(0, 2) != "<<";
}

// A text string value in UTF-8; nullopt for anything else.
std::optional<std::string> text_value(const pdf_object* value) {
    if (!value || !is_string_token(value->source())) return std::nullopt;
    return decode_text_string(value->source());
}

// The words of a default appearance string: the font, its size and the
// colour operator with its operands.
struct appearance_string {
    std::string font;  // without "/"
    double size = 0;
    std::string fill = "0 g";
};

// Read in place: every widget of a form passes its string through here.
appearance_string read_da(std::string_view da) {
    appearance_string out;
    // The operands since the last operator; an operator takes at most four.
    std::array<std::string_view, 4> operands{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < da.size()) {
        while (i < da.size() && is_pdf_white_space(static_cast<unsigned char>(da[i]))) ++i;
        if (i >= da.size()) break;
        std::size_t j = i + 1;
        while (j < da.size() && !is_pdf_white_space(static_cast<unsigned char>(da[j])) && da[j] != '/') ++j;
        const std::string_view word = da.substr(i, j - i);
        i = j;
        const char first = word[0];
        if (first == '/' || first == '-' || first == '.' || std::isdigit(static_cast<unsigned char>(first))) {
            if (count == operands.size()) {
                std::move(operands.begin() + 1, operands.end(), operands.begin());
                --count;
            }
            operands[count++] = word;
            continue;
        }
        // The last `taken` operands and the operator, a blank after each operand.
        const auto join = [&](std::size_t taken) {
            std::string text;
            for (std::size_t k = count - taken; k < count; ++k) {
                text += operands[k];
                text += ' ';
            }
            text += word;
            return text;
        };
        if (word == "Tf" && count >= 2 && operands[count - 2][0] == '/') {
            // A resource name, looked up as the resource's key reads.
            out.font = decoded_name(operands[count - 2].substr(1));
            const auto size = geometry::whole_number(operands[count - 1]);
            out.size = size && std::isfinite(*size) && *size > 0 ? *size : 0;
        } else if (word == "g" && count >= 1) {
            out.fill = join(1);
        } else if (word == "rg" && count >= 3) {
            out.fill = join(3);
        } else if (word == "k" && count >= 4) {
            out.fill = join(4);
        }
        count = 0;
    }
    return out;
}

// The same colour for stroking: "0 g" gives "0 G".
std::string stroke_of(const std::string& fill) {
    std::string out = fill;
    const std::size_t last = out.find_last_of(' ');
    for (std::size_t k = last == std::string::npos ? 0 : last + 1; k < out.size(); ++k)
        out[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[k])));
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = base::ascii_lower(c);
    return out;
}

// The embedded face nearest to a font's name: serif for Times-like names,
// bold for bold ones (the form writers' short names /TiBo, /HeBo included).
// Three set-aside names for each face.
static_assert(field_font_numbers == 3 * static_cast<int>(field_faces.size()), "three names for each face");

// A fixed-width font (Courier, /Cour, /CoBo, a "Mono" face, or one whose
// descriptor says so) is set in the fixed-width face: a form laid out for
// equal advances (a comb of boxes printed on the page, aligned columns)
// keeps its characters in place only with equal advances.
constexpr std::size_t fixed_width_face = 4;
static_assert(field_faces[fixed_width_face] == font_face::mono);

std::size_t face_for(std::string_view name, bool fixed_pitch = false) {
    const std::string n = lower(name);
    auto has = [&](const char* part) { return n.find(part) != std::string::npos; };
    if (fixed_pitch || has("cour") || has("cobo") || has("mono")) return fixed_width_face;
    const bool serif = has("times") || has("serif") || has("tiro") || has("tibo") || has("roman");
    const bool bold = has("bold") || has("hebo") || has("tibo") || has("black");
    return (serif ? 2 : 0) + (bold ? 1 : 0);
}

// The embedded face for a font's name, as face_for, through the form's
// looks (below).
std::size_t face_of_name(const form_defaults& form, std::string_view name, bool fixed_pitch);

// The font a value is set in, with the metrics that place it.
struct chosen_font {
    std::optional<pdf::reference> reference;
    std::optional<std::size_t> face;
    // The reader state's or the embedded face's own: a form's thousands of
    // values do not copy a font's widths each.
    const font_metrics* metrics = nullptr;
};

bool covers(const font_metrics& m, std::string_view bytes_1252) {
    return std::all_of(bytes_1252.begin(), bytes_1252.end(),
                       [&](char c) { return c == ' ' || m.width_of(static_cast<unsigned char>(c)) > 0; });
}

// The form's own font when it is embedded, simple, WinAnsi-encoded and has
// a glyph for every character of `texts`; otherwise the embedded face its
// name is nearest to (the base-14 /Helv of most forms is not embedded).
std::optional<chosen_font> choose_font(reader_state& state, const form_defaults& form,
                                       const std::string& name, std::span<const std::string> texts) {
    std::string_view base_name = name;
    bool fixed_pitch = false;
    const pdf_object* entry = form.font_dictionary.get(name);
    if (entry && entry->is_reference()) {
        const source_font& font = source_font_of(state, entry->ref_number());
        if (!font.base_name.empty()) base_name = font.base_name;
        fixed_pitch = font.fixed_pitch;
        if (font.metrics) {
            const bool all = std::all_of(texts.begin(), texts.end(),
                                         [&](const std::string& t) { return covers(*font.metrics, t); });
            if (all)
                return chosen_font{pdf::reference{entry->ref_number(), entry->ref_generation()}, std::nullopt,
                                   &*font.metrics};
        }
    }
    if (state.field_fonts <= 0) return std::nullopt;
    const std::size_t face = face_of_name(form, base_name, fixed_pitch);
    return chosen_font{{}, face, &metrics_of(field_faces[face])};
}

// Numbers of a drawing as append_stream_number writes them at the
// drawing's decimals, the text of the last ones kept: a form's fields come
// in runs of one size, clip, font size and place of their line, so the
// numbers of most are written once for the run.
template <std::size_t count>
struct kept_numbers {
    std::array<double, count> values{};
    std::string text;
    bool made = false;
    const std::string& of(const std::array<double, count>& now, const char* between, const char* after) {
        // A NaN equals nothing, so it is written each time as it comes.
        if (made && values == now) return text;
        text.clear();
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0) text += between;
            append_stream_number(text, now[k], appearance_decimals);
        }
        text += after;
        values = now;
        made = true;
        return text;
    }
};

// One line of text at (x, y) in the drawing's text object, put after `out`.
void append_text_line(std::string& out, double x, double y, std::string_view bytes_1252) {
    thread_local kept_numbers<2> places;
    out += "1 0 0 1 ";
    out += places.of({x, y}, " ", " Tm (");
    out += escape_page_text(bytes_1252);
    out += ") Tj ";
}

std::string text_line(double x, double y, std::string_view bytes_1252) {
    std::string line;
    line.reserve(40 + bytes_1252.size());
    append_text_line(line, x, y, bytes_1252);
    return line;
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
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += text[i];
        }
    }
    paragraphs.push_back(current);
    for (const std::string& paragraph : paragraphs) {
        if (lines.size() >= most) break;
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i <= paragraph.size()) {
            std::size_t j = paragraph.find(' ', i);
            if (j == std::string::npos) j = paragraph.size();
            std::string word = paragraph.substr(i, j - i);
            i = j + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (m.width_1252(joined, size) <= room || line.empty()) {
                line = joined;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A word wider than the box alone goes on as far as it fits.
            while (m.width_1252(line, size) > room && line.size() > 1 && lines.size() < most) {
                std::size_t fit = 1;
                while (fit < line.size() && m.width_1252(line.substr(0, fit + 1), size) <= room) ++fit;
                lines.push_back(line.substr(0, fit));
                line = line.substr(fit);
            }
            any = true;
            if (j == paragraph.size() || lines.size() >= most) break;
        }
        if ((any || paragraph.empty()) && lines.size() < most) lines.push_back(line);
    }
    return lines;
}

// The drawing's frame: a clip inside the box (and its border), the text
// object, the font's name left for the caller.
field_drawing framed_text(const text_box& box, const appearance_string& da, double size,
                          const chosen_font& font, const std::string& lines, const std::string& behind = {}) {
    field_drawing d;
    const double clip = box.inset > 0 ? box.inset : 1;
    // Put together in place: every text field of a form is framed here.
    thread_local kept_numbers<4> clips;
    thread_local kept_numbers<1> sizes;
    std::string& head = d.head;
    head.reserve(64 + behind.size() + da.fill.size());
    head += "/Tx BMC q ";
    head += clips.of({clip, clip, box.width - 2 * clip, box.height - 2 * clip}, " ", " ");
    head += "re W n ";
    head += behind;
    head += "BT ";
    head += da.fill;
    head += " /";
    std::string& tail = d.tail;
    tail.reserve(32 + lines.size());
    tail += ' ';
    tail += sizes.of({size}, "", "");
    tail += " Tf ";
    tail += lines;
    tail += "ET Q EMC";
    d.font = font.reference;
    d.face = font.face;
    return d;
}

double aligned_x(int q, const text_box& box, double text_width) {
    if (q == 1) return (box.width - text_width) / 2;
    if (q == 2) return box.width - box.pad() - text_width;
    return box.pad();
}

std::optional<field_drawing> text_field(reader_state& state, const field_view& field,
                                        const form_defaults& form, const text_box& box,
                                        const appearance_string& da, std::int64_t flags) {
    field_drawing nothing;
    if (flags & flag_password) return nothing;
    const std::string utf8 = text_value(field.value()).value_or("");
    const std::string value = to_windows_1252(utf8);
    if (value.empty()) return nothing;
    if (state.unprintable) state.unprintable->note(utf8);
    const auto font = choose_font(state, form, da.font, std::span<const std::string>(&value, 1));
    if (!font) return std::nullopt;
    const font_metrics& m = *font->metrics;
    const int q = static_cast<int>(field.quadding(form.q));
    const double room = box.width - 2 * box.pad();

    const pdf_object* max_len_entry = field.inherited("MaxLen");
    const auto max_len = max_len_entry ? max_len_entry->as_int() : std::nullopt;
    if ((flags & flag_comb) && !(flags & (flag_multiline | flag_password | flag_file_select)) && max_len &&
        *max_len > 0) {
        // The cells share the room inside the border.
        const double cell = (box.width - 2 * box.inset) / static_cast<double>(*max_len);
        double size = da.size;
        if (size <= 0) size = std::min(automatic_size, (box.height - 2 * box.pad()) / 1.2);
        std::string lines;
        const std::size_t count = std::min<std::size_t>(value.size(), static_cast<std::size_t>(*max_len));
        const double y = single_baseline(box.height, size);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string one(1, value[k]);
            const double w = m.width_1252(one, size);
            append_text_line(lines, box.inset + (static_cast<double>(k) + 0.5) * cell - w / 2, y, one);
        }
        return framed_text(box, da, size, *font, lines);
    }

    if (flags & flag_multiline) {
        double size = da.size;
        std::vector<std::string> lines;
        // The lines the box has room for, and one more to tell a value
        // that does not fit.
        const double top = 3 + box.inset;
        auto most = [&](double s) { return static_cast<std::size_t>(std::max(0.0, box.height / s)) + 2; };
        if (size > 0) {
            lines = wrapped(value, m, size, room, most(size));
        } else {
            // The largest size up to the automatic one whose lines all fit.
            for (size = automatic_size;; size -= 0.5) {
                lines = wrapped(value, m, size, room, most(size));
                if (size <= smallest_size || static_cast<double>(lines.size()) * size + top <= box.height)
                    break;
            }
        }
        std::string text;
        double y = box.height - top - size;
        for (const std::string& line : lines) {
            if (y < -size) break;
            append_text_line(text, aligned_x(q, box, m.width_1252(line, size)), y, line);
            y -= size;
        }
        return framed_text(box, da, size, *font, text);
    }

    double size = da.size;
    if (size <= 0) {
        // As large as the box's height allows, and no wider than the box.
        size = (box.height - 2 * box.pad()) / 1.2;
        const double unit = m.width_1252(value, 1);
        if (unit > 0) size = std::min(size, room / unit);
        size = std::max(size, smallest_size);
    }
    const double x = aligned_x(q, box, m.width_1252(value, size));
    return framed_text(box, da, size, *font, text_line(x, single_baseline(box.height, size), value));
}

// An option of a choice field: its export value and the text it shows.
struct option {
    std::string value;
    std::string shown;
};

std::vector<option> options_of(reader_state& state, const field_view& field) {
    std::vector<option> out;
    const pdf_object* opt = field.inherited("Opt");
    if (!opt) return out;
    for (const pdf_object& item : opt->items()) {
        const pdf_object& one = resolved(state, item);
        if (const auto text = text_value(&one)) {
            out.push_back({*text, *text});
            continue;
        }
        const auto& pair = one.items();
        if (pair.size() != 2) continue;
        const auto value = text_value(&resolved(state, pair[0]));
        const auto shown = text_value(&resolved(state, pair[1]));
        if (value && shown) out.push_back({*value, *shown});
    }
    return out;
}

// The values chosen: /V as one string or an array of them.
std::vector<std::string> chosen_values(reader_state& state, const field_view& field) {
    std::vector<std::string> out;
    const pdf_object* v = field.value();
    if (!v) return out;
    if (const auto text = text_value(v)) {
        out.push_back(*text);
        return out;
    }
    for (const pdf_object& item : v->items()) {
        if (const auto text = text_value(&resolved(state, item))) out.push_back(*text);
    }
    return out;
}

std::optional<field_drawing> choice_field(reader_state& state, const field_view& field,
                                          const form_defaults& form, const text_box& box,
                                          const appearance_string& da, std::int64_t flags) {
    const std::vector<option> options = options_of(state, field);
    const std::vector<std::string> chosen = chosen_values(state, field);
    if (flags & flag_combo) {
        if (chosen.empty()) return field_drawing{};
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
        const auto font = choose_font(state, form, da.font, std::span<const std::string>(&value, 1));
        if (!font) return std::nullopt;
        double size = da.size;
        if (size <= 0) {
            size = (box.height - 2 * box.pad()) / 1.2;
            const double unit = font->metrics->width_1252(value, 1);
            if (unit > 0) size = std::min(size, (box.width - 2 * box.pad()) / unit);
            size = std::max(size, smallest_size);
        }
        const int q = static_cast<int>(field.quadding(form.q));
        const double x = aligned_x(q, box, font->metrics->width_1252(value, size));
        return framed_text(box, da, size, *font, text_line(x, single_baseline(box.height, size), value));
    }

    // A list box: the options from its top index down, as many as fit, the
    // chosen ones on a highlight as viewers mark them.
    if (options.empty()) return field_drawing{};
    std::vector<std::size_t> marked;
    const pdf_object* index_entry = field.inherited("I");
    if (const auto indices = as_integer_array(index_entry ? index_entry->source() : std::string_view{})) {
        for (const std::int64_t i : *indices) {
            if (i >= 0) marked.push_back(static_cast<std::size_t>(i));
        }
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (std::find(chosen.begin(), chosen.end(), options[k].value) != chosen.end()) marked.push_back(k);
    }
    const double size = da.size > 0 ? da.size : automatic_size;
    const double leading = 1.1 * size;
    std::size_t first = 0;
    if (const pdf_object* ti = field.inherited("TI")) {
        const std::int64_t top = ti->as_int().value_or(0);
        if (top > 0 && static_cast<std::size_t>(top) < options.size()) first = static_cast<std::size_t>(top);
    } else if (!marked.empty()) {
        // Without a top index viewers scroll the first chosen option into
        // view, as the last row the box shows.
        const double room = box.height - 2 * box.inset;
        const auto rows = static_cast<std::size_t>(std::max(1.0, std::floor(room / leading)));
        const std::size_t chosen_first = *std::min_element(marked.begin(), marked.end());
        if (chosen_first < options.size() && chosen_first >= rows) first = chosen_first - rows + 1;
    }
    std::vector<std::string> shown;
    for (std::size_t k = first; k < options.size(); ++k) {
        shown.push_back(to_windows_1252(options[k].shown));
        if (state.unprintable) state.unprintable->note(options[k].shown);
    }
    const auto font = choose_font(state, form, da.font, shown);
    if (!font) return std::nullopt;
    std::string behind = "0.6 0.75 0.9 rg ";
    bool any_marked = false;
    std::string lines;
    const double clip = box.inset > 0 ? box.inset : 1;
    for (std::size_t k = first; k < options.size(); ++k) {
        const double y = box.height - box.inset - leading * static_cast<double>(k - first + 1);
        if (y + size < 0) break;
        if (std::find(marked.begin(), marked.end(), k) != marked.end()) {
            behind += stream_number(clip, appearance_decimals) + " " +
                      stream_number(y - 0.25 * size, appearance_decimals) + " " +
                      stream_number(box.width - 2 * clip, appearance_decimals) + " " +
                      stream_number(leading, appearance_decimals) + " re f ";
            any_marked = true;
        }
        append_text_line(lines, box.pad(), y, shown[k - first]);
    }
    return framed_text(box, da, size, *font, lines, any_marked ? behind : std::string());
}

std::optional<field_drawing> button_field(reader_state& state, const field_view& field, const text_box& box,
                                          const appearance_string& da, std::int64_t flags) {
    const pdf_object* as = field.own("AS");
    if (!as || !as->is_name() || as->is_name("Off")) return std::nullopt;
    const double side = std::min(box.width, box.height);
    if (!(side > 0)) return std::nullopt;
    const double cx = box.width / 2, cy = box.height / 2;
    field_drawing d;
    if (flags & flag_radio) {
        d.head = "q " + da.fill + " " + geometry::draw_circle(cx, cy, side / 2) + " f Q";
        return d;
    }
    const double x0 = cx - side / 2, y0 = cy - side / 2;
    auto at = [&](double fx, double fy) {
        return stream_number(x0 + fx * side, appearance_decimals) + " " +
               stream_number(y0 + fy * side, appearance_decimals);
    };
    d.head = "q " + stroke_of(da.fill) + " " + stream_number(side * 0.1, appearance_decimals) +
             " w 1 J 1 j " + at(0.2, 0.52) + " m " + at(0.42, 0.28) + " l " + at(0.8, 0.78) + " l S Q";
    return d;
}

}  // namespace

// A form's widgets share a handful of appearance strings and fonts: each is
// read once, and the next widget that names it takes what was read. What is
// kept depends on the texts alone (a look's also on the file its references
// lead into), so copies of the form may share it.
struct field_looks {
    // By the appearance string's token as written; the form's own apart.
    std::map<std::string, appearance_string, std::less<>> by_token;
    std::optional<appearance_string> form_da;
    std::string form_da_text;
    // The embedded face by a font's name.
    std::map<std::string, std::size_t, std::less<>> faces;
    // The widget looks by the texts of /MK, /BS and /Border, of the file
    // they were read in (a reference in them names an object of it).
    std::map<std::string, widget_look, std::less<>> by_look;
    const reader_state* looks_of = nullptr;
    // A damaged or generated file may give every widget a string of its
    // own: past this many each is read where it is met.
    static constexpr std::size_t most_kept = 4096;

    const appearance_string& da(std::optional<std::string_view> token, const std::string& form_text) {
        if (!token) {
            if (!form_da || form_da_text != form_text) {
                form_da = read_da(form_text);
                form_da_text = form_text;
            }
            return *form_da;
        }
        if (const auto found = by_token.find(*token); found != by_token.end()) return found->second;
        appearance_string read = read_da(string_token_bytes(*token));
        if (by_token.size() >= most_kept) {
            passing = std::move(read);
            return passing;
        }
        return by_token.emplace(std::string(*token), std::move(read)).first->second;
    }

    std::size_t face(std::string_view name, bool fixed_pitch) {
        if (fixed_pitch) return face_for(name, true);
        if (const auto found = faces.find(name); found != faces.end()) return found->second;
        const std::size_t chosen = face_for(name);
        if (faces.size() < most_kept) faces.emplace(std::string(name), chosen);
        return chosen;
    }

    // The look of `field`: the one kept for the same texts, or `own` made
    // (a look holds a dash array on the heap: most widgets need none of
    // their own).
    const widget_look& look(reader_state& state, const field_view& field, std::optional<widget_look>& own) {
        if (looks_of != &state) {
            by_look.clear();
            looks_of = &state;
        }
        key.clear();
        for (const pdf_object* value : {field.characteristics(), field.own("BS"), field.own("Border")}) {
            if (!value) {
                key += '\x02';
                continue;
            }
            // A value made or changed in memory has no text to tell it by.
            if (value->source().empty()) return own.emplace(look_of(state, field));
            key += value->source();
            key += '\x01';
        }
        if (const auto found = by_look.find(key); found != by_look.end()) return found->second;
        if (by_look.size() >= most_kept) return own.emplace(look_of(state, field));
        return by_look.emplace(key, look_of(state, field)).first->second;
    }

private:
    appearance_string passing;
    std::string key;
};

field_looks& form_defaults::looks() const {
    if (!looks_) looks_ = std::make_shared<field_looks>();
    return *looks_;
}

namespace {

std::size_t face_of_name(const form_defaults& form, std::string_view name, bool fixed_pitch) {
    return form.looks().face(name, fixed_pitch);
}

}  // namespace

std::int64_t field_font_number(const reader_state& state, std::size_t face_index) {
    return state.field_fonts + 3 * static_cast<std::int64_t>(face_index);
}

namespace {

form_defaults form_defaults_of(reader_state& state) {
    form_defaults form;
    const pdf_object& catalog = catalog_object(state);
    const pdf_object* acro = resolved_entry(state, catalog, "AcroForm");
    if (!acro || !acro->is_dictionary()) return form;
    form.present = true;
    const pdf_object* need = resolved_entry(state, *acro, "NeedAppearances");
    form.need_appearances = need && need->boolean();
    if (const pdf_object* dr = resolved_entry(state, *acro, "DR"); dr && dr->is_dictionary()) {
        if (const pdf_object* fonts = resolved_entry(state, *dr, "Font"); fonts && fonts->is_dictionary())
            form.font_dictionary = *fonts;
    }
    if (const pdf_object* da = resolved_entry(state, *acro, "DA")) form.da = string_token_bytes(da->source());
    const pdf_object* q = resolved_entry(state, *acro, "Q");
    form.q = static_cast<int>(q ? q->as_int().value_or(0) : 0);
    return form;
}

}  // namespace

const form_defaults& read_form_defaults(reader_state& state) {
    if (!state.form) state.form = std::make_shared<const form_defaults>(form_defaults_of(state));
    return *state.form;
}

std::optional<std::string> inherited_field_da(reader_state& state, const pdf_object& widget) {
    const auto da = field_view(state, widget).appearance_string();
    if (!da) return std::nullopt;
    return std::string(*da);
}

std::string field_drawing::content(std::string_view font_name) const {
    std::string out;
    append_content(out, font_name);
    return out;
}

void field_drawing::append_content(std::string& out, std::string_view font_name) const {
    out += head;
    if (!uses_font()) return;
    out += font_name;
    out += tail;
}

std::optional<field_drawing> field_appearance(reader_state& state, const pdf_object& annotation,
                                              const form_defaults& form, bool has_appearance, double width,
                                              double height) {
    if (!form.present || !(width > 0) || !(height > 0)) return std::nullopt;
    const field_view field(state, annotation);
    const std::int64_t flags = field.flags();
    const pdf_object* type = field.type();
    const bool button = type && type->is_name("Btn");
    const bool text = type && type->is_name("Tx");
    if (button ? has_appearance || (flags & flag_pushbutton) : !text && !(type && type->is_name("Ch")))
        return std::nullopt;
    if (has_appearance && !form.need_appearances) return std::nullopt;
    // The value is laid out in the widget's own frame: its box turned by
    // /MK /R, so that it stands upright as the form maker set it.
    std::optional<widget_look> own_look;
    const widget_look& look = form.looks().look(state, field, own_look);
    const bool quarter = look.turn % 180 != 0;
    text_box box{quarter ? height : width, quarter ? width : height};
    // A border viewers draw (it has a colour) keeps the value off it; one
    // wider than the box leaves no room for a value and draws none.
    if (look.border_width > 0 && (!look.border_colour.empty() || !look.background.empty()) &&
        2 * look.border_width < std::min(box.width, box.height))
        box.inset = look.border_width;
    const appearance_string& da = form.looks().da(field.appearance_string(), form.da);
    std::optional<field_drawing> d;
    if (button) {
        d = button_field(state, field, box, da, flags);
        if (!d) d = field_drawing{};
    } else if (text) {
        d = text_field(state, field, form, box, da, flags);
    } else {
        d = choice_field(state, field, form, box, da, flags);
    }
    if (!d) return std::nullopt;
    // Empty fields keep their frames: the frame goes under whatever the
    // value draws, or alone.
    if (const std::string frame = frame_of(look, box, button && (flags & flag_radio)); !frame.empty())
        d->head.insert(0, frame);
    if (button && d->head.empty()) return std::nullopt;
    d->width = box.width;
    d->height = box.height;
    d->matrix = turn_matrix(look.turn);
    return d;
}

}  // namespace orvane::pdf
