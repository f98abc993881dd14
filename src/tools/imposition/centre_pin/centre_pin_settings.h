#pragma once
// What the centre-pin run and sheet writers read, as one plain value, and the
// script step that records and restores it. Counts stay texts: the tool
// reads "the number a field begins with", and an empty odd-section number
// (middle section) differs from a typed 0 (last section). Lengths are held
// lengths in the preferred unit: the text the field shows and the exact
// length behind it, which every layer reads.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

struct centre_pin_settings {
    // Recorded in the settings line, in the line's order.
    std::array<bool, 2> hor{true, false};  // "Hor", "Ver"
    bool last_rotate = false;
    bool auto_blanks = false;
    geometry::held_count sec_pages;         // pages per section; empty or 0 for saddle stitch
    geometry::held_count min_pages;         // smallest odd section
    geometry::held_count odd_sec_no = "1";  // sections after the odd one; empty: middle
    std::string desc;
    geometry::held_length bleed;
    bool centre_bleed = false;
    geometry::held_length extra = "0";
    geometry::held_length thick;  // creep value
    bool creep_scale = false;
    bool cut_marks = true;
    int cut_color_picker = 0;
    std::string cut_color = "0 0 0 1";
    bool ecut_marks = true;
    int ecut_color_picker = 0;
    std::string ecut_color = "0 0 0 1";

    // Read by the writers and recorded after the items above, so that a
    // replay gives the output the recorded run gave; a line recorded without
    // them leaves the values the opening and the earlier items' rules give.
    std::string custom_sec;  // "8x16,1x8+4,1x8"
    bool sec_mark = false;
    geometry::held_length sm_width = "1";
    int scut_color_picker = 0;
    std::string scut_color = "0 0 0 1";
    std::string note_text;
    geometry::held_number note_size;  // the size, and after a "," the note's turn in degrees
    geometry::held_length note_x;
    geometry::held_length note_y;

    bool horizontal() const { return hor[0]; }
    bool operator==(const centre_pin_settings&) const = default;
};

// The settings line of a recorded step: the 18 items of the first lines
// recorded, then the custom sections (and, with them, the minimum pages
// again, which their rule resets), the section marker and the note fields;
// items "key~value" joined by "|".
std::string centre_pin_settings_line(const centre_pin_settings& s);

// A recorded script step: the line "centre_pin", then the settings line.
void write_centre_pin_step(base::line_writer& script, const centre_pin_settings& s);

}  // namespace orvane
