#include "tools/pages/opacity/opacity_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane {

int opacity_slider(const geometry::held_number& percent) {
    const double v = std::trunc(percent.number());
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

void set_opacity_text(opacity_settings& s, opacity_row row, std::string_view text, opacity_typing typing) {
    geometry::held_number& typed = row == opacity_row::stroke ? s.stroke : s.fill;
    typed = std::string(text);
    if (!s.same_value) return;
    // The other field takes the whole percent. A text the run refuses stays
    // in a step line's field alone, so the refusal names the field it was
    // set in; typed in the window, the other field shows it as typed too
    // and the window's engine names the field it was typed in.
    if (geometry::read_plain_number("", text, geometry::percentage).refusal.empty())
        (row == opacity_row::stroke ? s.fill : s.stroke) = std::to_string(opacity_slider(typed));
    else if (typing == opacity_typing::in_window)
        (row == opacity_row::stroke ? s.fill : s.stroke) = std::string(text);
}

void set_opacity_slider(opacity_settings& s, opacity_row row, int value) {
    (row == opacity_row::stroke ? s.stroke : s.fill) = std::to_string(value);
    if (s.same_value) (row == opacity_row::stroke ? s.fill : s.stroke) = std::to_string(value);
}

void select_opacity_sides(opacity_settings& s, int member) {
    s.sindex = member;
    static constexpr const char* words[] = {"Odd", "Even", "All"};
    s.ex_pages = member >= 0 && member <= 2 ? words[member] : "";
}

const scripts::settings_table<opacity_settings, scripts::no_form>& opacity_settings_table() {
    using t = scripts::setting_rows<opacity_settings, scripts::no_form>;
    using S = opacity_settings;
    static const scripts::settings_table<opacity_settings, scripts::no_form> rows{{
        // A field set to the text it holds raises nothing, as in the window:
        // else the fill's whole percent, mirrored from "50.5", would write
        // "50" back over the stroke.
        t::number("stroke_opacity_value", &S::stroke,
                  [](S& s, const std::string& v) {
                      if (v != s.stroke.text()) set_opacity_text(s, opacity_row::stroke, v);
                  })
            .numbered("Stroke Opacity %", geometry::percentage),
        t::number("fill_opacity_value", &S::fill,
                  [](S& s, const std::string& v) {
                      if (v != s.fill.text()) set_opacity_text(s, opacity_row::fill, v);
                  })
            .numbered("Fill Opacity %", geometry::percentage),
        // Read before the line: the values' rule consults it.
        t::tick("same_value", &S::same_value).applied(scripts::apply_order::first_before),
        // Read after the line, over what choosing the sides gives.
        // The run reads the field whatever the sides: choosing Odd, Even
        // or All writes its word there.
        t::text("ex_pages", &S::ex_pages).applied(scripts::apply_order::after).page_list("Select Pages"),
        t::radio("sides", &S::sindex, 4, [](S& s, int m) { select_opacity_sides(s, m); }),
    }};
    return rows;
}

std::string opacity_settings_line(const opacity_settings& s) { return opacity_settings_table().line(s); }

void apply_opacity_line(opacity_settings& s, std::string_view line,
                        const std::function<std::string(std::string_view)>& decode) {
    opacity_settings_table().apply(s, line, decode);
}

void write_opacity_step(base::line_writer& script, const opacity_settings& s) {
    script.write_line("opacity");
    script.write_line(opacity_settings_line(s));
}

double opacity_scaled(double percent, double value) { return std::clamp(percent / 100 * value, 0.0, 1.0); }

}  // namespace orvane
