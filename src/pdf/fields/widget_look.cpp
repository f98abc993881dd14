// How a widget looks behind its value: its /MK turn and colours, its
// border (/BS, or the older /Border array), and the background and border
// drawn under the value, as viewers draw them.
#include "pdf/fields/widget_look.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

namespace {

using geometry::append_stream_number;

// A colour array of 1, 3 or 4 components (grey, RGB, CMYK); empty for none
// (an empty array is a transparent colour). A component outside 0 to 1
// reads as 0, as viewers read it.
std::vector<double> colour_of(reader_state& state, const pdf_object& value) {
    std::vector<double> out;
    const std::vector<pdf_object>& items = resolved(state, value).items();
    if (items.size() != 1 && items.size() != 3 && items.size() != 4) return out;
    for (const pdf_object& item : items) {
        const auto v = number_of(state, &item);
        out.push_back(v && *v >= 0 && *v <= 1 ? *v : 0);
    }
    return out;
}

std::vector<double> numbers_of(reader_state& state, const pdf_object& value) {
    std::vector<double> out;
    for (const pdf_object& item : resolved(state, value).items()) {
        const auto v = number_of(state, &item);
        if (!v || !std::isfinite(*v) || *v < 0 || *v > 1e4) return {};
        out.push_back(*v);
    }
    return out;
}

// Numbers each followed by a blank, put after `out`.
void put_numbers(std::string& out, std::initializer_list<double> values) {
    for (const double v : values) {
        append_stream_number(out, v, appearance_decimals);
        out += ' ';
    }
}

void put_colour_operator(std::string& out, const std::vector<double>& colour, bool stroke) {
    for (const double v : colour) put_numbers(out, {v});
    if (colour.size() == 1)
        out += stroke ? "G " : "g ";
    else if (colour.size() == 3)
        out += stroke ? "RG " : "rg ";
    else
        out += stroke ? "K " : "k ";
}

// A beveled border's light side is the colour halfway to white, its dark
// side the colour halfway to black (for CMYK the other way about).
std::vector<double> adjusted(std::vector<double> colour, int level) {
    if (colour.size() == 4) level = -level;
    for (double& v : colour) v = level > 0 ? 0.5 * v + 0.5 : 0.5 * v;
    return colour;
}

}  // namespace

widget_look look_of(reader_state& state, const field_view& field) {
    widget_look look;
    if (const pdf_object* mk = field.characteristics()) {
        const pdf_object* r_entry = resolved_entry(state, *mk, "R");
        const auto r = r_entry ? r_entry->as_int() : std::optional<std::int64_t>(0);
        // Only quarter turns are meaningful; a damaged one draws unturned.
        const std::int64_t turn = r ? ((*r % 360) + 360) % 360 : 0;
        look.turn = turn % 90 == 0 ? static_cast<int>(turn) : 0;
        if (const pdf_object* bc = mk->get("BC")) look.border_colour = colour_of(state, *bc);
        if (const pdf_object* bg = mk->get("BG")) look.background = colour_of(state, *bg);
    }
    const pdf_object* bs = field.own("BS");
    if (bs && bs->is_dictionary()) {
        if (const pdf_object* w = bs->get("W")) {
            const auto width = number_of(state, w);
            look.border_width = width && std::isfinite(*width) && *width > 0 ? *width : 0;
        }
        if (const pdf_object* style = resolved_entry(state, *bs, "S")) {
            for (const char* s : {"D", "B", "I", "U"}) {
                if (style->is_name(s)) look.style = s[0];
            }
        }
        if (const pdf_object* d = bs->get("D")) {
            std::vector<double> dash = numbers_of(state, *d);
            if (!dash.empty()) look.dash = std::move(dash);
        }
    } else if (const pdf_object* border = field.own("Border")) {
        const std::vector<pdf_object>& items = border->items();
        if (items.size() >= 3) {
            const auto width = number_of(state, &items[2]);
            look.border_width = width && std::isfinite(*width) && *width > 0 ? *width : 0;
        }
        if (items.size() >= 4) {
            std::vector<double> dash = numbers_of(state, items[3]);
            if (!dash.empty()) {
                look.style = 'D';
                look.dash = std::move(dash);
            }
        }
    }
    return look;
}

// The background and border, drawn in the widget's turned frame under the
// value, as viewers draw them; empty when the widget has neither.
std::string frame_of(const widget_look& look, const text_box& box, bool round) {
    std::string out = "q ";
    const double w = box.width, h = box.height, b = box.inset;
    if (!look.background.empty()) {
        put_colour_operator(out, look.background, false);
        out += "0 0 ";
        put_numbers(out, {w, h});
        out += "re f ";
    }
    if (b > 0) {
        // Viewers draw a border without a colour of its own in the background's.
        const std::vector<double>& colour = look.border_colour.empty() ? look.background : look.border_colour;
        std::string dash;
        if (look.style == 'D') {
            dash = "[";
            for (const double d : look.dash) {
                if (dash.size() > 1) dash += ' ';
                append_stream_number(dash, d, appearance_decimals);
            }
            dash += "] 0 d ";
        }
        if (round) {
            out += "q ";
            out += dash;
            put_colour_operator(out, colour, true);
            put_numbers(out, {b});
            out += "w ";
            out += geometry::draw_circle(w / 2, h / 2, std::min(w, h) - b);
            out += " s Q ";
        } else if (look.style == 'B' || look.style == 'I') {
            const int light = look.style == 'B' ? 1 : -1;
            put_colour_operator(out, adjusted(colour, light), false);
            out += "0 0 m 0 ";
            put_numbers(out, {h});
            out += "l ";
            put_numbers(out, {w, h});
            out += "l ";
            put_numbers(out, {w - b, h - b});
            out += "l ";
            put_numbers(out, {b, h - b});
            out += "l ";
            put_numbers(out, {b, b});
            out += "l f ";
            put_colour_operator(out, adjusted(colour, -light), false);
            out += "0 0 m ";
            put_numbers(out, {w});
            out += "0 l ";
            put_numbers(out, {w, h});
            out += "l ";
            put_numbers(out, {w - b, h - b});
            out += "l ";
            put_numbers(out, {w - b, b});
            out += "l ";
            put_numbers(out, {b, b});
            out += "l f ";
        } else if (look.style == 'U') {
            put_colour_operator(out, colour, true);
            put_numbers(out, {b});
            out += "w 0 ";
            put_numbers(out, {b / 2});
            out += "m ";
            put_numbers(out, {w, b / 2});
            out += "l S ";
        } else {
            out += dash;
            put_colour_operator(out, colour, true);
            put_numbers(out, {b});
            out += "w ";
            put_numbers(out, {b / 2, b / 2, w - b, h - b});
            out += "re S ";
        }
    }
    if (out.size() == 2) return {};
    out += "Q ";
    return out;
}

// The matrix that turns a drawing made in the turned frame onto the
// widget's box (before it is moved there): a counterclockwise turn.
std::array<double, 6> turn_matrix(int turn) {
    switch (turn) {
        case 90: return {0, 1, -1, 0, 0, 0};
        case 180: return {-1, 0, 0, -1, 0, 0};
        case 270: return {0, -1, 1, 0, 0, 0};
        default: return {1, 0, 0, 1, 0, 0};
    }
}

}  // namespace orvane::pdf
