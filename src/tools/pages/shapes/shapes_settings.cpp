#include "tools/pages/shapes/shapes_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "geometry/number_text.h"
#include "tools/pages/shapes/shapes_form.h"

namespace orvane {

namespace {

std::string radio_text(int chosen, int members) {
    std::string out;
    for (int i = 0; i < members; ++i) {
        if (i) out += ',';
        out += i == chosen ? '1' : '0';
    }
    return out;
}

// A line end cannot stand in a one-line step: each is written "\n".
std::string escape_path(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            out += "\\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string unescape_path(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string gradient_text(const std::vector<pdf::gradient_stop>& stops) {
    std::string out;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (i) out += '$';
        out += stops[i].color + "^" + stops[i].location;
    }
    return out;
}

std::vector<pdf::gradient_stop> gradient_rows(std::string_view value) {
    std::vector<pdf::gradient_stop> rows;
    if (value.empty()) return rows;
    while (true) {
        const std::size_t dollar = value.find('$');
        const std::string_view row = value.substr(0, dollar);
        pdf::gradient_stop stop;
        const std::size_t caret = row.find('^');
        stop.color = std::string(row.substr(0, caret));
        if (caret != std::string_view::npos) {
            const std::string_view rest = row.substr(caret + 1);
            stop.location = std::string(rest.substr(0, rest.find('^')));
        }
        rows.push_back(std::move(stop));
        if (dollar == std::string_view::npos) break;
        value.remove_prefix(dollar + 1);
    }
    return rows;
}

// A popup row: the value's leading number truncated; a row the popup lacks
// leaves the popup as it was.
int row_of(std::string_view value, int rows, int current) {
    const double v = geometry::read_number(value);
    if (!std::isfinite(v)) return current;
    const double row = std::trunc(v);
    if (row < 0 || row >= rows) return current;
    return static_cast<int>(row);
}

}  // namespace

int shapes_radio_value(std::string_view value, int members, int current) {
    if (value.empty()) return current;
    int chosen = current;
    int member = 0;
    while (member < members) {
        const std::size_t comma = value.find(',');
        if (base::true_false(value.substr(0, comma))) {
            chosen = member;
        } else if (member == chosen) {
            chosen = -1;
        }
        ++member;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return chosen;
}

const scripts::settings_table<shapes_settings, shapes_form>& shapes_form::table() {
    using t = scripts::setting_rows<shapes_settings, shapes_form>;
    using S = shapes_settings;
    using F = shapes_form;
    using scripts::setting_kind;
    // A popup row the popup lacks leaves the popup as it was; the row it
    // already shows raises nothing.
    auto popup = [](std::string_view key, int S::*m, int rows, void (F::*choose)(int)) {
        return t::index(
            key, m,
            [m, rows, choose](F& f, S& s, const std::string& v) {
                const int row = row_of(v, rows, s.*m);
                if (row != s.*m) (f.*choose)(row);
            },
            rows);
    };
    // A radio list: the group keeps the last member the value sets on; a
    // value that leaves none on changes nothing.
    auto radio = [](std::string_view key, int S::*m, int members, void (F::*choose)(int)) {
        return t::custom(
            key, setting_kind::radio, m, [m, members](const S& s) { return radio_text(s.*m, members); },
            [m, members, choose](F& f, S& s, const std::string& v) {
                const int chosen = shapes_radio_value(v, members, s.*m);
                if (chosen >= 0) (f.*choose)(chosen);
            },
            members);
    };
    static const scripts::settings_table<shapes_settings, shapes_form> rows{{
        radio("line_box", &S::line_box, shapes_kind_count, &F::set_line_box),
        t::tick("back_ground", &S::back_ground, &F::set_back_ground),
        t::tick("clip", &S::clip, &F::set_clip),
        t::index(
            "circle_menu", &S::circle_menu,
            [](F&, S& s, const std::string& v) { s.circle_menu = row_of(v, 9, s.circle_menu); }, 9),
        // The lengths take a replayed value as written.
        t::plain_length("p_x1", &S::p_x1).captioned("Origin X", geometry::any_length),
        t::plain_length("p_y1", &S::p_y1).captioned("Origin Y", geometry::any_length),
        t::plain_length("p_x2", &S::p_x2).captioned("End Point X", geometry::any_length),
        t::plain_length("p_y2", &S::p_y2).captioned("End Point Y", geometry::any_length),
        t::plain_length("p_r", &S::p_r).captioned("Rad", geometry::zero_or_more),
        t::number("r_n", &S::r_n, &F::set_r_n).counted("Repeat", geometry::zero_or_more),
        t::plain_length("r_x", &S::r_x).captioned("Repeat X", geometry::any_length),
        t::plain_length("r_y", &S::r_y).captioned("Repeat Y", geometry::any_length),
        // The free path's line ends are written as the two characters "\n",
        // so the step stays one line.
        t::custom(
            "path_box", setting_kind::list, &S::path_box, [](const S& s) { return escape_path(s.path_box); },
            [](F&, S& s, const std::string& v) { s.path_box = unescape_path(v); }),
        popup("stroke_color_picker", &S::stroke_color_picker, shapes_colour_rows, &F::set_stroke_color),
        t::number("stroke_opacity", &S::stroke_opacity, &F::set_stroke_opacity)
            .numbered("Stroke Opacity", geometry::percentage),
        popup("fill_color_picker", &S::fill_color_picker, shapes_colour_rows, &F::set_fill_color),
        t::number("fill_opacity", &S::fill_opacity, &F::set_fill_opacity)
            .numbered("Fill Opacity", geometry::percentage),
        t::colour("stroke_col", &S::stroke_col),
        t::colour("fill_col", &S::fill_col),
        // A line width in points; an empty one sets none.
        t::number("p_t", &S::p_t).numbered("Thick", geometry::zero_or_more),
        t::tick("dash", &S::dash),
        t::tick("linear", &S::linear, &F::set_linear),
        t::tick("radial", &S::radial, &F::set_radial),
        popup("ang_menu", &S::ang_menu, 4, &F::set_ang_menu),
        // The angle the menu copies in, or a radius typed in the preferred
        // unit (read by shapes_check where a radial gradient reads it).
        t::number("ang_rad", &S::ang_rad).read_by_tool("Radius"),
        // Rows are restored as stored: no button rules, the boxes keep their
        // ticks and enabled state.
        t::custom(
            "gradient_box", setting_kind::list, &S::gradient,
            [](const S& s) { return gradient_text(s.gradient); },
            [](F& f, S& s, const std::string& v) {
                const auto rows = gradient_rows(v);
                f.gradient_.assign(rows, f.gradient_.linear());
                s.gradient = rows;
            }),
        radio("odd_even", &S::odd_even, 4, &F::set_odd_even),
        // Not in the step: the page choice last clicked, which `odd_even`'s
        // rule sets to the chosen member as a replay applies it.
        t::kept_out("sindex", &S::sindex),
        // Carried after the items above, as "Selected" draws on its pages:
        // the page list as recorded, once `odd_even`'s rule has emptied it.
        // A line recorded without it keeps the window's list.
        t::carried("pg_no", &S::pg_no).page_list("Selected").read_while([](const S& s) {
            return s.odd_even == static_cast<int>(shapes_pages::selected);
        }),
    }};
    return rows;
}

std::string shapes_line(const shapes_settings& s) { return shapes_form::table().line(s); }

void write_shapes_step(base::line_writer& script, const shapes_settings& s) {
    script.write_line("shapes");
    script.write_line(shapes_line(s));
}

}  // namespace orvane
