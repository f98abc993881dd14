#pragma once
// What the multiple-copies writers read, as one plain value: every control
// of the window that a writer or the run consults. Texts stay texts where
// the tool tells an empty field from a typed 0 (an empty margin centres the
// block, an empty count takes as many as fit). Lengths are in the preferred
// unit.

#include <string>

#include "geometry/held_number.h"
#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

struct ups_settings {
    int set_names = 0;       // 0 is "Custom", then the named sheet sets
    bool auto_size = false;  // "Auto Sheet Size"
    geometry::held_length sh_wd = "320.00";
    geometry::held_length sh_ht = "475.00";
    geometry::held_length prt_wd = "315.00";
    geometry::held_length prt_ht = "450.00";
    geometry::held_length bleed = "0.00";
    geometry::held_length bleed_length = "1.00";
    geometry::held_length bleed_offset = "1.00";
    geometry::held_length xg, yg;
    geometry::held_length left_margin, top_margin;
    geometry::held_count columns, rows;       // empty: as many as fit
    geometry::held_length c_margin = "0.00";  // "Centre Margin" of work and turn or tumble
    geometry::held_number scale_x, scale_y;   // a length, or a percentage when `percent`
    bool percent = false;
    bool fit_page = false;
    bool auto_rotate = true;
    bool centre_page = false;
    bool equal_margins = false;
    bool cut_marks = true;
    bool inner = false;
    geometry::held_count fold_h = "0";
    geometry::held_count fold_v = "0";
    bool head = false;  // "Head-Head"
    bool duplex = true;
    bool mixed = false;   // "Mixed Layout"
    bool turn = false;    // "Work && Turn"
    bool tumble = false;  // "Work && Tumble"
    bool back_side = false;
    bool flip_back = false;    // "Flip Back Side" of the mixed layout
    bool fill_blanks = false;  // "Fill Blanks" of work and turn or tumble
    bool orientation = false;  // "Hor. Orientation" of work and turn or tumble
    bool r_mark = false;       // "Side Reg. Mark"
    bool top_strip = false;    // "Top Color Strip"
    bool sheet_centre = false;
    bool opa = false;
    geometry::held_length s_margin = "3";
    geometry::held_length t_margin = "13.5";
    geometry::held_length w_margin = "2";
    int cut_color_picker = 0;  // row of the colour popup, 0 is Black
    std::string cut_mark_color = "0 0 0 1";
    std::string job_color_row = "None";
    std::string job_color = "0 0 0 1";
    std::string job_desc;
    geometry::held_number job_desc_size = "10";
    // The plate: the popup's row text and its own fields. The plate's size
    // and offsets come from the named preset; the writers receive them with
    // these in one `sheets::plate`.
    std::string plate_name = "None";
    bool sheet_outline = false;
    bool side_lay = false;
    std::string plate_desc;
    geometry::held_number plate_desc_size = "36";

    bool operator==(const ups_settings&) const = default;
};

}  // namespace orvane
