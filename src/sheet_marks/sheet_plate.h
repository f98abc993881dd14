#pragma once
// The printing plate a press sheet is placed on. The windows leave it
// "None"; the imposition engines draw the plate pieces for any other name.

#include <string>
#include <string_view>
#include <vector>

#include "geometry/held_number.h"

namespace orvane::sheets {

struct plate {
    std::string name = "None";
    // Lengths in the preferred unit, as the presets and the forms hold
    // them; the sheet pieces take them to exact points.
    double pl_x = 0, pl_y = 0;  // plate size
    double pl_o = 0;            // plate's lower edge to the sheet's lower edge
    double pl_g = 0;            // gripper margin
    bool sheet_outline = false;
    bool side_lay = false;
    std::string plate_desc;
    geometry::held_number plate_desc_size = "36";  // an empty size is the default 36

    bool chosen() const;  // name is not "None" (letter case ignored)
};

// A popup row that reads "None", letter case ignored.
bool is_none(std::string_view row);

// A plate a replayed step names that this machine's presets lack: the
// name; empty for "None" and for a listed name (letter case ignored).
std::string missing_plate(std::string_view name, const std::vector<std::string>& names);
// The line a run's summary ends with when its sheets went on no plate
// because the step's plate was missing; empty for an empty name.
std::string missing_plate_note(std::string_view name);

}  // namespace orvane::sheets
