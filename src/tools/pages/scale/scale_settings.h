#pragma once
// The scale tool's settings: every control of its form as one plain value,
// the interlocks that keep the size mode, the fitting options and the fill
// colour consistent (each handler runs the handlers of the controls it
// changes, as a user's change would), and the settings line of its script
// step. The window only shows this value and hands every change to it.

#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/units.h"

namespace orvane {

// Members of the page choice, in their order in the settings line.
enum class scale_sides { all = 0, even = 1, odd = 2, selected = 3 };

struct scale_settings {
    bool max = false;         // "Maximum": the file's largest page size
    bool min = false;         // "Minimum": the file's smallest page size
    bool values = false;      // "Value": the sizes are lengths in the preferred unit
    bool percentage = false;  // "Percentage": the sizes are percentages of each page
    // Lengths in the preferred unit under Value, plain percentages under
    // Percentage.
    geometry::held_length s_width;
    geometry::held_length s_height;
    bool exact_size = false;    // "Increase to Exact Size"
    bool crop_size = false;     // "Crop to Exact Size"
    bool stretch_size = false;  // "Stretch to size"
    bool repeat_size = false;   // "Repeat to size"
    bool stretch_side = false;  // "Stretch Side"
    int fill_color_picker = 0;  // row of the colour popup, 0 is Black
    std::string fill_col = "0 0 0 1";
    scale_sides sides = scale_sides::all;
    std::string pg_no;

    // What the window shows; the settings line carries none of it.
    std::string unit_label = "mm";  // beside both size fields: the unit or "%"
    bool sizes_enabled = true;      // false while Maximum or Minimum is ticked
    bool exact_shown = false, crop_shown = false, stretch_shown = true;
    bool repeat_shown = true, stretch_side_shown = true;
    bool fill_shown = true;
    bool pg_no_shown = true;

    bool operator==(const scale_settings&) const = default;
};

// The interlocks. `color_value` gives the CMYK text of a popup row (the
// window asks the user for "Custom"); without it a row gives its named
// colour and "Custom" the empty text, as during a replay.
class scale_form {
public:
    scale_form(scale_settings& s, geometry::unit u, std::function<std::string(int row)> color_value = {});

    // The window's opening: Value ticked, All Pages chosen, the unit shown.
    void open();

    void set_max(bool ticked);
    void set_min(bool ticked);
    void set_values(bool ticked);
    void set_percentage(bool ticked);
    void set_width(std::string text);
    void set_height(std::string text);
    void set_exact(bool ticked);
    void set_crop(bool ticked);
    void set_stretch(bool ticked);
    void set_repeat(bool ticked);
    void set_stretch_side(bool ticked);
    void set_fill_row(int row);
    void set_fill_col(std::string text) { s_.fill_col = std::move(text); }
    void set_sides(scale_sides member);
    // A member switched off by a replayed line while it is the chosen one:
    // a page choice always has one member, so nothing changes.
    void set_pg_no(std::string text) { s_.pg_no = std::move(text); }

    // Applies a settings line item by item, each through its control's
    // handler, after `decode` (script variables) has passed over the value.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<scale_settings, scale_form>& table();

private:
    bool size_test() const;
    // The text a size field holds: the exact length a unit's name gives
    // under Value, the text as typed under Percentage (where a unit's name
    // makes it no number).
    geometry::held_length size_text(std::string text) const;
    void size_changed(bool width_field);
    void values_changed();
    void percentage_changed();
    void max_min_changed(bool max_raised);

    scale_settings& s_;
    geometry::unit unit_;
    std::function<std::string(int row)> color_value_;
};

// The settings line: the thirteen items of the step, then "repeat_size" and
// "stretch_side", which lines recorded before them lack (they then keep the
// window's values).
std::string scale_settings_line(const scale_settings& s);

// The script step: "scale" and the settings line.
void write_scale_step(base::line_writer& script, const scale_settings& s);

}  // namespace orvane
