#pragma once
// The settings of the opacity tool: the stroke and fill percentages, the
// link that keeps them equal, the page choice; the settings line of the
// step; the tool's own two objects.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

struct opacity_settings {
    geometry::held_number stroke = "100";  // percent
    geometry::held_number fill = "100";
    bool same_value = true;
    int sindex = 2;  // 0 Odd, 1 Even, 2 All, 3 Select Pages
    std::string ex_pages = "All";

    bool operator==(const opacity_settings&) const = default;
};

enum class opacity_row { stroke, fill };

// A slider's whole-number position for a field's percent (12.9 gives 12;
// a text that is no number 0).
int opacity_slider(const geometry::held_number& percent);
// Where a field's text comes from: a step line, or typing in the window.
enum class opacity_typing { in_line, in_window };
// A field typed: with the rows linked the other row follows its slider,
// where the text reads as a percentage; typed in the window it takes a
// text that does not as typed.
void set_opacity_text(opacity_settings& s, opacity_row row, std::string_view text,
                      opacity_typing typing = opacity_typing::in_line);
// A slider moved: its field, and with the rows linked the other field too.
void set_opacity_slider(opacity_settings& s, opacity_row row, int value);
// The page choice fills the page list: "Odd", "Even", "All", or an empty
// list to type.
void select_opacity_sides(opacity_settings& s, int member);

// "stroke_opacity_value~40|fill_opacity_value~70|same_value~0|ex_pages~1-3|sides~0,0,0,1".
std::string opacity_settings_line(const opacity_settings& s);
const scripts::settings_table<opacity_settings, scripts::no_form>& opacity_settings_table();
// A replayed line: the link is set before the values, so a recorded pair
// of different values stays as recorded, and the page list after the page
// choice, so a recorded list is not emptied.
void apply_opacity_line(opacity_settings& s, std::string_view line,
                        const std::function<std::string(std::string_view)>& decode = {});
void write_opacity_step(base::line_writer& script, const opacity_settings& s);

// A percentage of an opacity, kept within 0 to 1.
double opacity_scaled(double percent, double value);

}  // namespace orvane
