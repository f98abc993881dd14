#include "tools/pages/variable_data/variable_data_color.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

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
        // The keyed form's items, each with the field it sets.
        using setter = void (*)(item_colors&, const std::string&);
        static const std::pair<std::string_view, setter> keyed[] = {
            {"linear", [](item_colors& c, const std::string& v) { c.lin_val = base::true_false(v); }},
            {"radial", [](item_colors& c, const std::string& v) { c.rad_val = base::true_false(v); }},
            {"ang_menu",
             [](item_colors& c, const std::string& v) {
                 const double n = geometry::read_number(v);
                 c.angmenu = n > -1e9 && n < 1e9 ? static_cast<int>(std::trunc(n)) : 0;
             }},
            {"ang_rad", [](item_colors& c, const std::string& v) { c.angrad = v; }},
            {"gradient_box",
             [](item_colors& c, const std::string& v) {
                 for (std::string_view stop : base::split_text(v, '$')) {
                     const auto [color, location] = key_value(stop, '*');
                     c.gbc.emplace_back(color);
                     c.gbl.emplace_back(location);
                 }
             }},
            {"text_col", [](item_colors& c, const std::string& v) { c.tcol = v; }},
            {"stroke_col", [](item_colors& c, const std::string& v) { c.scol = v; }},
            {"stroke_width", [](item_colors& c, const std::string& v) { c.swidth = v; }},
            {"fill_opacity", [](item_colors& c, const std::string& v) { c.fopa = v; }},
            {"stroke_opacity", [](item_colors& c, const std::string& v) { c.sopa = v; }},
        };
        for (std::string_view item : base::split_text(color_cell, '%')) {
            const auto [key, raw] = key_value(item, '@');
            for (const auto& [name, set] : keyed) {
                if (!base::same_text(key, name)) continue;
                set(c, decode ? decode(raw) : std::string(raw));
                break;
            }
        }
        return;
    }
    const auto fields = base::split_text(color_cell, ',');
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
