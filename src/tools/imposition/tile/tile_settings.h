#pragma once
// The nine settings of the tile tool as its window keeps them: the sheet
// preset row, the sheet and print sizes and the overlap as the length fields'
// texts (numbers in the preferred unit), and the three boxes. The window and
// a replayed step change them only through these operations, so the preset
// loading and the size exchange work alike whoever asks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/units.h"

namespace orvane {

struct tile_settings {
    int set_names = -1;  // selected sheet preset row; -1 none
    geometry::held_length sh_wd, sh_ht, prt_wd, prt_ht, overlap;
    bool duplex = false;
    bool auto_rotate = true;
    bool tile_no = true;

    bool operator==(const tile_settings&) const = default;
};

// The saved sheet presets: parallel lists of names and their lines joined
// by CR (defaults.txt).
struct tile_presets {
    const std::vector<std::string>* names = nullptr;
    const std::vector<std::string>* values = nullptr;
    int count() const { return names ? static_cast<int>(names->size()) : 0; }
};

// Loads the built-in sizes (for "Custom" or an empty name, letter case
// ignored) or the sizes of the first preset of that name, converted from the
// preset's unit into `u`. Keys a preset lacks leave their field alone.
void load_tile_defaults(tile_settings& s, std::string_view name, const tile_presets& presets,
                        geometry::unit u);

// Selecting a preset row, as the popup does: a row of the list loads that
// preset; a row outside the list selects nothing and loads nothing.
void select_tile_preset(tile_settings& s, int row, const tile_presets& presets, geometry::unit u);

// The sheet popup's rows, as every imposition window's: "Custom" (the
// built-in sizes) first, then the saved presets in their order, so a fresh
// settings folder still offers a sheet. The settings keep the saved
// preset's index (-1 for "Custom" or none); the step records that index,
// or "Custom".
int tile_popup_row(const tile_settings& s, const tile_presets& presets);
// Choosing a popup row: "Custom" loads the built-in sizes and selects no
// saved preset; a later row loads its preset.
void choose_tile_popup_row(tile_settings& s, int row, const tile_presets& presets, geometry::unit u);

// The window after opening: the first preset selected and loaded, else the
// built-in sizes; no overlap; Duplex off, Auto Rotate and Tile Number on.
tile_settings tile_open_settings(const tile_presets& presets, geometry::unit u);

// "Switch": the sheet's width and height change places, then the print
// area's; the overlap stays.
void switch_tile_sizes(tile_settings& s);

// The hidden units popup: every length that is not empty is converted from
// `from` into `to` (sheet, overlap, then print sizes).
void change_tile_units(tile_settings& s, geometry::unit from, geometry::unit to);

// What the preset row's rule needs beside the settings.
struct tile_form {
    tile_presets presets;
};
const scripts::settings_table<tile_settings, tile_form>& tile_settings_table();

// "set_names~0|sh_wd~320.00|sh_ht~475.00|prt_wd~315.00|prt_ht~450.00|
// overlap~10.00|duplex~0|auto_rotate~1|tile_no~1".
std::string tile_settings_line(const tile_settings& s);

// Applies a replayed settings line item by item: keys ignore case, unknown
// keys are passed over, a later item wins. A length ending in a unit name is
// converted into `u` as the field converts it. `decode` replaces script
// variables in each value.
void apply_tile_line(tile_settings& s, std::string_view line, const tile_presets& presets, geometry::unit u,
                     const std::function<std::string(std::string_view)>& decode = {});

// A recorded step: the line "tile", then the settings line.
void write_tile_step(base::line_writer& script, const tile_settings& s);

}  // namespace orvane
