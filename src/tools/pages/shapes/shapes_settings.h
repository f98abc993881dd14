#pragma once
// What the add shapes engine reads, as one plain value: the 27 items of the
// tool's settings line, the page choice the window last clicked (`sindex`)
// and its page list (carried after those items). Lengths are held in the
// preferred unit beside the text the form shows, so an empty field (the
// middle of the page) differs from 0; the other numbers are held numbers.

#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "pdf/writer/gradient.h"

namespace orvane {

// The shape radios, in their order.
enum class shapes_kind { line = 0, box = 1, circle = 2, oval = 3, triangle = 4, free = 5 };
inline constexpr int shapes_kind_count = 6;

// The page radios, in their order; `selected` reads the page list.
enum class shapes_pages { odd = 0, even = 1, all = 2, selected = 3 };

// The rows of the circle part popup.
inline constexpr std::string_view shapes_circle_rows[] = {
    "Full", "Top", "Right", "Bottom", "Left", "Top Right", "Top Left", "Bottom Left", "Bottom Right",
};
// The rows of the angle popup.
inline constexpr std::string_view shapes_angle_rows[] = {"0", "90", "180", "270"};

// Colour picker rows: 0 Black ... 10 Custom, 11 None.
inline constexpr int shapes_colour_rows = 12;
inline constexpr int shapes_colour_none = 11;

struct shapes_settings {
    // Recorded in the settings line, in the line's order.
    int line_box = 0;  // a shapes_kind
    bool back_ground = false;
    bool clip = false;
    int circle_menu = 0;
    // Lengths in the preferred unit: the corners or centre and radius (an
    // empty position centres, a negative one counts from the far edge) and
    // the offset from one copy to the next.
    geometry::held_length p_x1;
    geometry::held_length p_y1;
    geometry::held_length p_x2;
    geometry::held_length p_y2;
    geometry::held_length p_r;
    geometry::held_count r_n = "0";
    geometry::held_length r_x = "0";
    geometry::held_length r_y = "0";
    std::string path_box;  // the free path, lines ended by LF
    int stroke_color_picker = 0;
    geometry::held_number stroke_opacity = "100";
    int fill_color_picker = shapes_colour_none;
    geometry::held_number fill_opacity = "100";
    std::string stroke_col = "0 0 0 1";
    std::string fill_col = "0 0 0 1";
    geometry::held_number p_t = "0.25";
    bool dash = false;
    bool linear = false;
    bool radial = false;
    int ang_menu = 0;
    // The angle, or a radius its tool reads as a length (shapes_check).
    geometry::held_number ang_rad = "0";
    std::vector<pdf::gradient_stop> gradient;
    int odd_even = 2;  // a shapes_pages

    // Not recorded: the page choice last clicked, which follows `odd_even`.
    int sindex = 2;
    // Carried after the items above: the pages "Selected" draws on.
    std::string pg_no;

    bool operator==(const shapes_settings&) const = default;
};

// The settings line of the tool's script step, 27 items. Line ends of the
// free path are written as the two characters "\n", so the step stays one
// line; no other value changes.
std::string shapes_line(const shapes_settings& s);

// The step: "shapes" and the settings line.
void write_shapes_step(base::line_writer& script, const shapes_settings& s);

// A radio list value as the group takes it: members set in order, members
// beyond the group ignored; the group keeps the last member set on, or
// `current` when the value sets none on.
int shapes_radio_value(std::string_view value, int members, int current);

}  // namespace orvane
