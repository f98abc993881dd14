#include "tools/pages/opacity/opacity_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/form_page.h"

namespace orvane {

int opacity_slider(std::string_view text) {
    const double v = std::trunc(geometry::read_number(text));
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

void set_opacity_text(opacity_settings& s, opacity_row row, std::string_view text) {
    (row == opacity_row::stroke ? s.stroke : s.fill) = text;
    if (s.same_value) (row == opacity_row::stroke ? s.fill : s.stroke) = std::to_string(opacity_slider(text));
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

std::string opacity_settings_line(const opacity_settings& s) {
    base::settings_line l;
    l.add("stroke_opacity_value", s.stroke);
    l.add("fill_opacity_value", s.fill);
    l.add_flag("same_value", s.same_value);
    l.add("ex_pages", s.ex_pages);
    l.add_radio("sides", s.sindex, 4);
    return l.text();
}

void apply_opacity_line(opacity_settings& s, std::string_view line,
                        const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    std::optional<std::string> pages;
    if (const auto* same = items.find("same_value")) s.same_value = base::true_false(*same);
    for (const auto& item : items.items()) {
        if (base::same_text(item.key, "stroke_opacity_value")) {
            set_opacity_text(s, opacity_row::stroke, item.value);
        } else if (base::same_text(item.key, "fill_opacity_value")) {
            set_opacity_text(s, opacity_row::fill, item.value);
        } else if (base::same_text(item.key, "ex_pages")) {
            pages = item.value;
        } else if (base::same_text(item.key, "sides")) {
            base::select_members(item.value, 4, [&](int m) { select_opacity_sides(s, m); });
        }
    }
    if (pages) s.ex_pages = *pages;
}

void write_opacity_step(base::line_writer& script, const opacity_settings& s) {
    script.write_line("opacity");
    script.write_line(opacity_settings_line(s));
}

double opacity_scaled(double percent, double value) { return std::clamp(percent / 100 * value, 0.0, 1.0); }

std::string opacity_state_object(std::int64_t number, std::string_view stroke, std::string_view fill) {
    auto f2 = [](std::string_view t) {
        return geometry::fixed_number(opacity_scaled(geometry::read_number(t), 1), 2);
    };
    return std::to_string(number) + " 0 obj\r<</OPM 1/BM/Normal/CA " + f2(stroke) +
           "/OP false/SMask/None/ca " + f2(fill) + "/AIS false/op false/Type/ExtGState/SA true>>\rendobj";
}

std::string opacity_stream_object(std::int64_t number, std::string_view state_name) {
    return pdf::stream_object_text(number, "/" + std::string(state_name) + " gs", "\r");
}

}  // namespace orvane
