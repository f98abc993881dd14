#include "tools/imposition/tile/tile_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"

namespace orvane {

using geometry::convert_units;

void load_tile_defaults(tile_settings& s, std::string_view name, const tile_presets& presets,
                        geometry::unit u) {
    if (name.empty() || base::same_text(name, "Custom")) {
        s.sh_wd = convert_units("320.00mm", u);
        s.sh_ht = convert_units("475.00mm", u);
        s.prt_wd = convert_units("315.00mm", u);
        s.prt_ht = convert_units("450.00mm", u);
        return;
    }
    if (!presets.names || !presets.values) return;
    const int at = base::find_text(*presets.names, name);
    if (at < 0 || at >= static_cast<int>(presets.values->size())) return;
    std::string unit_text;
    for (const std::string& line : pdf::split_line((*presets.values)[static_cast<std::size_t>(at)])) {
        const auto f = base::split_text(line, ':');
        if (f.size() < 2 || !base::same_text(f[0], name)) continue;
        const std::string value(f.size() > 2 ? f[2] : std::string_view());
        const std::string_view key = f[1];
        auto length = [&] { return convert_units(value + unit_text, u); };
        if (base::same_text(key, "pref_unit"))
            unit_text = value;
        else if (base::same_text(key, "sh_wd"))
            s.sh_wd = length();
        else if (base::same_text(key, "sh_ht"))
            s.sh_ht = length();
        else if (base::same_text(key, "prt_wd"))
            s.prt_wd = length();
        else if (base::same_text(key, "prt_ht"))
            s.prt_ht = length();
    }
}

void select_tile_preset(tile_settings& s, int row, const tile_presets& presets, geometry::unit u) {
    if (row < 0 || row >= presets.count()) {
        s.set_names = -1;
        return;
    }
    s.set_names = row;
    load_tile_defaults(s, (*presets.names)[static_cast<std::size_t>(row)], presets, u);
}

tile_settings tile_open_settings(const tile_presets& presets, geometry::unit u) {
    tile_settings s;
    if (presets.count() > 0)
        select_tile_preset(s, 0, presets, u);
    else
        load_tile_defaults(s, {}, presets, u);
    s.duplex = false;
    s.auto_rotate = true;
    s.tile_no = true;
    return s;
}

void switch_tile_sizes(tile_settings& s) {
    std::swap(s.sh_wd, s.sh_ht);
    std::swap(s.prt_wd, s.prt_ht);
}

void change_tile_units(tile_settings& s, geometry::unit from, geometry::unit to) {
    for (std::string* f : {&s.sh_wd, &s.sh_ht, &s.overlap, &s.prt_wd, &s.prt_ht}) {
        if (!f->empty()) *f = convert_units(*f + geometry::unit_text(from), to);
    }
}

std::string tile_settings_line(const tile_settings& s) {
    base::settings_line l;
    l.add_index("set_names", s.set_names);
    l.add("sh_wd", s.sh_wd);
    l.add("sh_ht", s.sh_ht);
    l.add("prt_wd", s.prt_wd);
    l.add("prt_ht", s.prt_ht);
    l.add("overlap", s.overlap);
    l.add_flag("duplex", s.duplex);
    l.add_flag("auto_rotate", s.auto_rotate);
    l.add_flag("tile_no", s.tile_no);
    return l.text();
}

void apply_tile_line(tile_settings& s, std::string_view line, const tile_presets& presets, geometry::unit u,
                     const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    // A length field converts a value typed with a unit name at once.
    auto length = [u](const std::string& v) { return geometry::length_text_on_change(v, u).value_or(v); };
    for (const auto& item : items.items()) {
        const std::string& v = item.value;
        auto is = [&](std::string_view key) { return base::same_text(item.key, key); };
        if (is("set_names")) {
            const double row = std::trunc(geometry::read_number(v));
            select_tile_preset(s, row >= -1.0 && row < 2147483647.0 ? static_cast<int>(row) : -1, presets, u);
        } else if (is("sh_wd"))
            s.sh_wd = length(v);
        else if (is("sh_ht"))
            s.sh_ht = length(v);
        else if (is("prt_wd"))
            s.prt_wd = length(v);
        else if (is("prt_ht"))
            s.prt_ht = length(v);
        else if (is("overlap"))
            s.overlap = length(v);
        else if (is("duplex"))
            s.duplex = base::true_false(v);
        else if (is("auto_rotate"))
            s.auto_rotate = base::true_false(v);
        else if (is("tile_no"))
            s.tile_no = base::true_false(v);
    }
}

void write_tile_step(base::line_writer& script, const tile_settings& s) {
    script.write_line("tile");
    script.write_line(tile_settings_line(s));
}

}  // namespace orvane
