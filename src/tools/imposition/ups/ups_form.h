#pragma once
// The multiple-copies form as its window keeps it: the settings the writers
// read, the plate, and what the form shows beside them (which controls are
// enabled or shown, captions), with the option rules that keep them
// consistent. The window, a replayed script step and tests change the form
// only through these operations, so a change runs the same rules whoever
// makes it. Each operation acts only when the value changes; a rule that
// changes another option runs that option's rule at once, nested.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/text_streams.h"
#include "defaults/sheet_presets.h"
#include "frame/settings_table.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/sheet_set_form.h"
#include "tools/imposition/ups/ups_settings.h"

namespace orvane {

struct ups_view {
    bool back_side_enabled = false;
    bool turn_enabled = true, tumble_enabled = true, head_enabled = true, mixed_enabled = true;
    bool duplex_enabled = true;
    bool flip_back_enabled = false;
    bool auto_rotate_enabled = true;
    bool auto_size_enabled = true;
    bool margins_enabled = true;  // xg, yg, left_margin, top_margin
    bool sizes_enabled = true;    // sh_wd, sh_ht, prt_wd, prt_ht
    // The controls only work and turn or tumble use: "Hor. Orientation",
    // the centre margin with its labels, "Fill Blanks".
    bool halves_controls_shown = false;
    bool sheet_centre_shown = true;
    bool plate_fields_enabled = false;  // plate_desc, plate_desc_size, side_lay, sheet_outline
    std::string auto_rotate_caption = "Auto Rotate";
    std::string scale_caption = "mm";  // beside the scale fields: the unit or "%"
    std::string plate_caption;         // "720.00x520.00" beside the plate popup
    std::string missing_plate;         // a replayed plate this machine lacks, for the summary
    std::string unit = "mm";           // the unit labels

    bool operator==(const ups_view&) const = default;
};

class ups_form : public sheet_set_form<ups_form, ups_settings, ups_view> {
public:
    ups_form(ups_settings& s, sheets::plate& p, ups_view& v, geometry::unit u,
             defaults::preset_lists presets = {}, custom_color custom = {}, base::user_port* user = nullptr);

    // The window's opening: starting values, the first named sheet set (or
    // "Custom"), no plate, no job colour, layout modes cleared.
    void open();

    void select_set(int row);    // 0 "Custom", then the named sets
    void select_plate(int row);  // 0 "None", then the named plates
    void load_plate(std::string_view name);
    int plate_rows_count() const;

    // Converts every length field to `to`; the caller makes it the
    // preferred unit.
    void change_unit(geometry::unit to);

    void set_centre_page(bool on);
    void set_equal_margins(bool on);
    void set_cut_marks(bool on);
    void set_auto_size(bool on);
    void set_fit_page(bool on);
    void set_percent(bool on);
    void set_mixed(bool on);
    void set_turn(bool on);
    void set_tumble(bool on);
    void set_head(bool on);
    void set_duplex(bool on);
    void set_cut_color(int row);
    // A length field: a text ending in a unit turns into the preferred unit.
    std::string length(std::string v) const;

    // A replayed settings line, item by item in the line's order.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<ups_settings, ups_form>& table();

private:
    void halves_on(bool turn);
    void halves_off();

    sheets::plate& p_;
    defaults::preset_lists presets_;
    base::user_port* user_;
};

// The step's settings line: the 31 items "key~value" joined by "|", then
// the layout modes, OPA marks, sheet centre mark and plate a replay needs.
std::string ups_settings_line(const ups_settings& s);
void write_ups_step(base::line_writer& script, const ups_settings& s);

}  // namespace orvane
