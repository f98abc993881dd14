#pragma once
// What the add text engine reads, as one plain value: the 28 items of the
// tool's settings line (each number held beside the text typed, so an empty
// X, which centres, differs from a typed 0), the
// gradient stop list and the records of a loaded data file. Lengths are in
// the preferred unit.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "pdf/writer/gradient.h"

namespace orvane {

// The page choice, in the order of its radio buttons.
enum class add_text_pages { odd = 0, even = 1, all = 2, selected = 3 };

struct add_text_settings {
    // Recorded in the settings line, in the line's order.
    geometry::held_count field;   // data field number, from 1
    geometry::held_count d_page;  // data column holding page numbers
    geometry::held_count num_start = "1";
    bool of_pages = false;
    geometry::held_count digits = "1";
    std::string prefix_text = "Page ";
    std::string suffix_text;
    // Lengths in the preferred unit (an empty position centres).
    geometry::held_length p_x;
    geometry::held_length p_y;
    // Left, Centre, Right: Centre, which the empty X selects, so the text
    // stands in the middle of the page as the window opens.
    int text_align = 1;
    geometry::held_number rot;
    geometry::held_length p_lead;
    geometry::held_length p_kern = "0";
    int kern_align = 0;  // Left, Centre, Right
    int font_name = 0;   // row of the font popup, 0 is OpenSans-Regular
    geometry::held_number text_size = "10";
    geometry::held_number increase_by = "0";
    int text_color_picker = 0;  // row of the colour popup, 0 is Black, 11 None
    std::string text_col = "0 0 0 1";
    geometry::held_number fill_opacity = "100";
    int stroke_color_picker = 11;
    std::string stroke_col = "0 0 0 0";
    geometry::held_number stroke_opacity = "0";
    geometry::held_number stroke_width = "0";
    add_text_pages odd_even = add_text_pages::all;
    bool first_page = false;  // "Skip First Page"
    std::string pg_no = "All";
    geometry::held_count pg_qty;

    // Not recorded: the gradient the window keeps hidden, and the data file.
    std::vector<pdf::gradient_stop> gradient;
    bool linear = false;
    geometry::held_number ang_rad = "0";
    std::vector<std::string> records;  // one line of the data file each, UTF-8

    bool operator==(const add_text_settings&) const = default;
};

// The font popup's rows, in order.
inline constexpr std::string_view add_text_font_rows[] = {
    "OpenSans-Regular",   "OpenSans-Italic",   "OpenSans-Bold",   "OpenSans-Bold Italic",
    "TimesRoman-Regular", "TimesRoman-Italic", "TimesRoman-Bold", "TimesRoman-Bold Italic",
};

// The settings line of the tool's script step, 28 items.
std::string add_text_line(const add_text_settings& s);

// The step: "add_text" and the settings line.
void write_add_text_step(base::line_writer& script, const add_text_settings& s);

}  // namespace orvane
