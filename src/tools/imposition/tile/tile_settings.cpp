/*
 * Fills, changes, saves and reads back the settings of a tile run. Sizes come from a preset list
 * or from the "Custom" entry, and set_names holds the chosen preset's index, or -1 for none. One
 * table of rows both writes the settings line and applies a recorded one, so the two stay in step.
 * The popup counts one higher than set_names, because its row 0 is "Custom".
 */
#include "tools/imposition/tile/tile_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

// Only the four sheet and print sizes are handed to the reader, so the overlap and the ticks keep
// their values. An empty name loads "Custom".
void load_tile_defaults(tile_settings& s, std::string_view name, const tile_presets& presets,
                        geometry::unit u) {
    // The sizes alone, through the one sheet-preset reader.
    defaults::sheet_preset_fields f;
    f.sh_wd = &s.sh_wd, f.sh_ht = &s.sh_ht, f.prt_wd = &s.prt_wd, f.prt_ht = &s.prt_ht;
    defaults::load_sheet_preset(name.empty() ? "Custom" : name, defaults::listed(presets.names),
                                defaults::listed(presets.values), u, f);
}

void select_tile_preset(tile_settings& s, int row, const tile_presets& presets, geometry::unit u) {
    // A row outside the list clears the choice but leaves the sizes as they are.
    if (row < 0 || row >= presets.count()) {
        s.set_names = -1;
        return;
    }
    s.set_names = row;
    load_tile_defaults(s, (*presets.names)[static_cast<std::size_t>(row)], presets, u);
}

int tile_popup_row(const tile_settings& s, const tile_presets& presets) {
    // With three presets, set_names 2 shows as row 3, while -1 or an index past the list shows as
    // row 0.
    return s.set_names >= 0 && s.set_names < presets.count() ? s.set_names + 1 : 0;
}

void choose_tile_popup_row(tile_settings& s, int row, const tile_presets& presets, geometry::unit u) {
    // Unlike select_tile_preset with -1, choosing row 0 here also loads the "Custom" sizes. A row
    // below 0 or past the last preset changes nothing.
    if (row == 0) {
        s.set_names = -1;
        load_tile_defaults(s, "Custom", presets, u);
        return;
    }
    if (row > 0 && row <= presets.count()) select_tile_preset(s, row - 1, presets, u);
}

tile_settings tile_open_settings(const tile_presets& presets, geometry::unit u) {
    tile_settings s;
    if (presets.count() > 0)
        select_tile_preset(s, 0, presets, u);
    else
        load_tile_defaults(s, {}, presets, u);
    // Presets carry sizes alone, so the ticks are set here whichever branch ran.
    s.duplex = false;
    s.auto_rotate = true;
    s.tile_no = true;
    return s;
}

// Sheet and print area turn together, while the overlap and set_names stay. Planning calls this
// when the turned grid wins, so the caller's settings change; a second call undoes it.
void switch_tile_sizes(tile_settings& s) {
    std::swap(s.sh_wd, s.sh_ht);
    std::swap(s.prt_wd, s.prt_ht);
}

// `from` must be the unit the fields are in now, and all five lengths have to move together.
void change_tile_units(tile_settings& s, geometry::unit from, geometry::unit to) {
    for (geometry::held_length* f : {&s.sh_wd, &s.sh_ht, &s.overlap, &s.prt_wd, &s.prt_ht})
        f->convert(from, to);
}

const scripts::settings_table<tile_settings, tile_form>& tile_settings_table() {
    using t = scripts::setting_rows<tile_settings, tile_form>;
    using S = tile_settings;
    static const scripts::settings_table<tile_settings, tile_form> rows{{
        // A saved preset is written as its index; no preset as the row the
        // popup shows for it, "Custom". Lines recorded with "-1" for it
        // still read.
        t::custom(
            "set_names", scripts::setting_kind::row, &S::set_names,
            [](const S& s) { return s.set_names < 0 ? std::string("Custom") : std::to_string(s.set_names); },
            [](tile_form& f, S& s, const std::string& v, geometry::unit u) {
                // This route keeps the sizes already in the settings, where choose_tile_popup_row
                // would load others over them.
                if (base::same_text(v, "Custom")) {
                    select_tile_preset(s, -1, f.presets, u);
                    return;
                }
                // The range is tested before the cast because converting a double that int cannot
                // hold is undefined. 2.7 becomes 2, while 3000000000 or NaN fails the test and
                // gives -1. An index past the list is left to select_tile_preset, which also turns
                // it into -1.
                const double row = std::trunc(geometry::read_number(v));
                select_tile_preset(s, row >= -1.0 && row < 2147483647.0 ? static_cast<int>(row) : -1,
                                   f.presets, u);
            }),
        t::length("sh_wd", &S::sh_wd).captioned(sheets::sheet_width_field),
        t::length("sh_ht", &S::sh_ht).captioned(sheets::sheet_height_field),
        t::length("prt_wd", &S::prt_wd).captioned(sheets::print_width_field),
        t::length("prt_ht", &S::prt_ht).captioned(sheets::print_height_field),
        t::length("overlap", &S::overlap).captioned("Overlap", geometry::zero_or_more),
        t::tick("duplex", &S::duplex),
        t::tick("auto_rotate", &S::auto_rotate),
        t::tick("tile_no", &S::tile_no),
    }};
    return rows;
}

std::string tile_settings_line(const tile_settings& s) { return tile_settings_table().line(s); }

void apply_tile_line(tile_settings& s, std::string_view line, const tile_presets& presets, geometry::unit u,
                     const std::function<std::string(std::string_view)>& decode) {
    // The form brings the presets to the set_names row, whose reader loads sizes by index.
    tile_form form{presets};
    tile_settings_table().apply(form, s, line, u, decode);
}

void write_tile_step(base::line_writer& script, const tile_settings& s) {
    script.write_line("tile");
    script.write_line(tile_settings_line(s));
}

}  // namespace orvane
