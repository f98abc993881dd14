#include "tools/pages/variable_data/variable_data_color.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Key before the first separator; value up to a second one.
std::pair<std::string_view, std::string_view> key_value(std::string_view item, char sep) {
    const std::size_t at = item.find(sep);
    if (at == std::string_view::npos) return {item, {}};
    std::string_view value = item.substr(at + 1);
    const std::size_t second = value.find(sep);
    if (second != std::string_view::npos) value = value.substr(0, second);
    return {item.substr(0, at), value};
}

}  // namespace

std::vector<pdf::gradient_stop> item_colors::stops() const {
    std::vector<pdf::gradient_stop> out;
    for (std::size_t i = 0; i < gbc.size(); ++i)
        out.push_back({gbc[i], i < gbl.size() ? gbl[i] : std::string()});
    return out;
}

bool is_keyed_cell(std::string_view color_cell) {
    return color_cell.size() >= 6 && base::same_text(color_cell.substr(0, 6), "Linear");
}

void load_color(item_colors& c, std::string_view color_cell,
                const std::function<std::string(std::string_view)>& decode) {
    c.gbc.clear();
    c.gbl.clear();
    if (is_keyed_cell(color_cell)) {
        for (std::string_view item : split(color_cell, '%')) {
            // Plain names, not a structured binding: the lambda captures the key.
            const auto pair = key_value(item, '@');
            const std::string_view key = pair.first;
            const std::string_view raw = pair.second;
            const std::string value = decode ? decode(raw) : std::string(raw);
            auto is = [&](std::string_view k) { return base::same_text(key, k); };
            if (is("linear"))
                c.lin_val = base::true_false(value);
            else if (is("radial"))
                c.rad_val = base::true_false(value);
            else if (is("ang_menu")) {
                const double v = geometry::read_number(value);
                c.angmenu = v > -1e9 && v < 1e9 ? static_cast<int>(std::trunc(v)) : 0;
            } else if (is("ang_rad"))
                c.angrad = value;
            else if (is("gradient_box")) {
                for (std::string_view stop : split(value, '$')) {
                    const auto [color, location] = key_value(stop, '*');
                    c.gbc.emplace_back(color);
                    c.gbl.emplace_back(location);
                }
            } else if (is("text_col"))
                c.tcol = value;
            else if (is("stroke_col"))
                c.scol = value;
            else if (is("stroke_width"))
                c.swidth = value;
            else if (is("fill_opacity"))
                c.fopa = value;
            else if (is("stroke_opacity"))
                c.sopa = value;
        }
        return;
    }
    const auto fields = split(color_cell, ',');
    auto field = [&](std::size_t i, std::string_view missing) {
        return i < fields.size() ? std::string(fields[i]) : std::string(missing);
    };
    c.tcol = field(0, "");
    c.scol = field(1, "None");
    c.swidth = field(2, ".25");
    c.fopa = field(3, "100");
    c.sopa = field(4, "100");
}

std::string get_gradient(const color_panel& p) {
    std::string stops;
    for (std::size_t i = 0; i < p.gradient_box.size(); ++i) {
        if (i) stops += '$';
        stops += p.gradient_box[i].color + "*" + p.gradient_box[i].location;
    }
    return "linear@" + base::one_zero(p.linear) + "%radial@" + base::one_zero(p.radial) + "%ang_menu@" +
           std::to_string(p.ang_menu) + "%ang_rad@" + p.ang_rad + "%gradient_box@" + stops +
           "%text_col@None%stroke_col@" + p.stroke_col + "%stroke_width@" + p.stroke_width +
           "%fill_opacity@" + p.fill_opacity + "%stroke_opacity@" + p.stroke_opacity;
}

std::string comma_spec(const color_panel& p) {
    return p.text_col + "," + p.stroke_col + "," + p.stroke_width + "," + p.fill_opacity + "," +
           p.stroke_opacity;
}

void set_color(std::vector<variable_item>& items, std::int64_t crow, const color_panel& p, bool var_add) {
    if (var_add || crow < 0 || crow >= static_cast<std::int64_t>(items.size())) return;
    variable_item& row = items[static_cast<std::size_t>(crow)];
    const bool keyed = family_of(row[vcol_type]) == variable_family::text && p.gradient_box.size() > 1;
    row[vcol_color] = keyed ? get_gradient(p) : comma_spec(p);
}

item_opacities opacities_of(std::string_view color_cell) {
    item_opacities o;
    if (is_keyed_cell(color_cell)) return o;
    item_colors c;
    load_color(c, color_cell);
    o.stroke = c.sopa;
    o.fill = c.fopa;
    return o;
}

bool has_shading(const variable_item& item) {
    if (family_of(item[vcol_type]) != variable_family::text || !is_keyed_cell(item[vcol_color])) return false;
    item_colors c;
    load_color(c, item[vcol_color]);
    return c.gbc.size() >= 2;
}

}  // namespace orvane
