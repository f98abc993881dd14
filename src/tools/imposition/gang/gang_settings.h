#pragma once
// What the gang-up writers read of the window: the length fields as typed
// (in the preferred unit) and the choices. The layout works on a copy, so a
// turned sheet or a halved Work & Turn width never reaches the window.

#include <string>

#include "defaults/sheet_presets.h"
#include "geometry/held_number.h"

namespace orvane {

enum class gang_type { size_wise = 0, height_wise = 1, width_wise = 2 };

struct gang_settings {
    geometry::held_length sh_wd = "320.00";
    geometry::held_length sh_ht = "475.00";
    geometry::held_length prt_wd = "315.00";
    geometry::held_length prt_ht = "450.00";
    geometry::held_length left_margin;
    geometry::held_length top_margin;
    geometry::held_length bleed = "0.00";
    geometry::held_length bleed_length = "1.00";
    geometry::held_length bleed_offset = "1.00";
    int set_names = 0;  // sheet preset row, 0 "Custom"
    // The plate preset's name, so that a replay on a machine whose presets
    // differ or stand in another order places the sheet on the same plate.
    std::string plate_name = "None";
    int cut_color_picker = 0;  // cut mark colour row, 0 Black
    std::string cut_mark_color = "0 0 0 1";
    std::string plate_desc;
    geometry::held_number plate_desc_size = "36";
    geometry::held_length xg = "0.00";
    geometry::held_length yg = "0.00";
    bool cut_mark = false;
    bool c_strip = false;    // "Color Strips": register marks and the top bar
    bool top_strip = false;  // "Only Top Strip": the top bar alone
    std::string job_desc;
    geometry::held_number job_desc_size = "10";
    bool color_strip = false;
    bool front = true;
    bool back = false;
    bool frontback = false;
    bool turn = false;
    gang_type type = gang_type::height_wise;

    bool two_sided() const { return frontback || turn; }
    bool operator==(const gang_settings&) const = default;
};

// The run's turn of the sheet: sheet and print area exchange width and
// height. The margins stay: they are measured from the edges of the sheet
// that is printed, as their captions say. Twice restores the four fields.
inline void turn_sheet(gang_settings& s) { defaults::switch_sheet(defaults::sheet_fields_of(s)); }

// The "Switch" button: sheet, print area and margins exchange width and
// height. Twice restores all six fields.
inline void do_switch(gang_settings& s) {
    turn_sheet(s);
    std::swap(s.left_margin, s.top_margin);
}

}  // namespace orvane
