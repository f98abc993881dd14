#pragma once
// What the single-copy writers read, as one plain value. Texts stay texts
// where the tool reads "the number a field holds" (an empty margin centres,
// an empty count maximises), so the value keeps the difference between an
// empty field and a typed 0. Lengths are in the preferred unit.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

struct single_copy_settings {
    // Recorded in the settings line, in the line's order.
    int set_names = 0;  // 0 is "Custom", then the named sheet sets
    geometry::held_length sh_wd = "320.00";
    geometry::held_length sh_ht = "475.00";
    geometry::held_length prt_wd = "315.00";
    geometry::held_length prt_ht = "450.00";
    geometry::held_length bleed = "0.00";
    geometry::held_count fold_h = "0";
    geometry::held_count fold_v = "0";
    geometry::held_length bleed_length = "1.00";
    geometry::held_length bleed_offset = "1.00";
    int cut_color_picker = 0;  // row of the colour popup, 0 is Black
    std::string cut_mark_color = "0 0 0 1";
    geometry::held_count rows;  // empty: as many as fit
    geometry::held_count columns;
    bool centre_page = false;
    bool equal_margins = false;
    geometry::held_number scale_x;  // a length, or a percentage when `percent`
    geometry::held_number scale_y;
    bool percent = false;
    geometry::held_length xg;
    geometry::held_length yg;
    geometry::held_length left_margin;
    // Shown beside the caption "Bottom": the bottom row's distance from the
    // sheet's bottom edge; the key keeps its name in recorded lines.
    geometry::held_length top_margin;
    std::string job_desc;
    geometry::held_number job_desc_size = "10";
    bool duplex = true;
    std::array<bool, 2> hor_ver{true, false};  // "Horizontal", "Vertical"
    bool auto_rotate = true;
    bool cut_marks = true;
    bool inner = false;
    bool repeat = false;
    bool page_wise = false;
    bool cut_stack = true;
    // Recorded after the items above; a line without them leaves the
    // window's values.
    std::string layout;  // manual layout text; empty for the grid
    bool opa = false;
    geometry::held_length s_margin = "3";
    geometry::held_length t_margin = "13.5";
    geometry::held_length w_margin = "2";
    bool sheet_centre = false;

    // Carried after the items above and applied once their rules have run;
    // a line without them keeps the window's values. "Fit to" is read when
    // a line carries it but never written.
    bool fit_page = false;
    geometry::held_count no_pg;  // page count that "Fit to" sets
    bool page_number = false;
    bool r_mark = false;     // "Side Reg. Mark"
    bool top_strip = false;  // "Top Color Strip"
    std::string job_color_row = "None";
    std::string job_color = "0 0 0 0";
    std::string back_color_row = "None";
    std::string back_color = "0 0 0 0";

    bool operator==(const single_copy_settings&) const = default;
};

// The window's values after opening with no named sheet set ("Custom"),
// lengths shown in the preferred unit.
single_copy_settings single_copy_defaults(geometry::unit u);

// The settings line of a recorded step: 39 items "key~value" joined by "|".
std::string single_copy_settings_line(const single_copy_settings& s);

// Applies a settings line over `s`, item by item in the line's order, as a
// replayed step does: keys compare ignoring case, unknown keys and empty
// items are skipped, a popup value is truncated to a whole row (an index out
// of range is ignored), a check box is ticked only by a value reading 1.
// `decode` replaces script variables in each value before it is applied.
// The options that change settings outside the line do so here too: the
// centring boxes drive the sheet centre mark, the cut colour row drives the
// colour text, and "Fit to" ticks page numbers and their gutters.
void apply_single_copy_line(single_copy_settings& s, std::string_view line, geometry::unit u,
                            const std::function<std::string(std::string_view)>& decode = {});

// A recorded script step: the line "single_copy", then the settings line.
void write_single_copy_step(base::line_writer& script, const single_copy_settings& s);

// A replayed step: the replay has read the step's name; this reads its
// settings line and applies it. A script that ends here applies nothing.
void read_single_copy_step(base::line_reader& script, single_copy_settings& s, geometry::unit u,
                           const std::function<std::string(std::string_view)>& decode = {});

}  // namespace orvane
