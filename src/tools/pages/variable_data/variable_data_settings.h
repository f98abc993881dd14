#pragma once
// What the variable data engine reads, as one plain value: the item table
// (eleven cell texts per row), the numbering and page controls and the
// colour panel's fields, as the tool's settings line carries them, and the
// data file the window has loaded (never part of the line).

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "data_files/loaded_data_file.h"
#include "frame/settings_table.h"
#include "geometry/held_number.h"

namespace orvane {

inline constexpr std::size_t variable_data_columns = 11;
using variable_item = std::array<std::string, variable_data_columns>;

// The cells of a row by what they hold.
enum variable_column : std::size_t {
    vcol_type = 0,
    vcol_x = 1,
    vcol_y = 2,
    vcol_align = 3,
    vcol_angle = 4,
    vcol_width = 5,   // kern of a text item
    vcol_height = 6,  // leading of a text item
    vcol_text = 7,
    vcol_font = 8,
    vcol_size = 9,  // radius of an image item
    vcol_color = 10,
};

enum class variable_family { text, image, barcode };
// Case-blind: "Text" a text item, "Jpeg" an image item, anything else a
// barcode item.
variable_family family_of(std::string_view type);

// The page choice, in the order of its radio buttons.
enum class variable_data_pages { odd = 0, even = 1, all = 2, selected = 3 };

struct variable_data_settings {
    std::vector<variable_item> items;
    geometry::held_count num_start = "1";
    geometry::held_count digits = "1";
    std::string prefix_text;
    std::string suffix_text;
    int font_name = 0;
    int text_color_picker = 0;
    std::string text_col = "0 0 0 1";
    geometry::held_number fill_opacity = "100";
    int stroke_color_picker = 11;
    std::string stroke_col = "0 0 0 0";
    geometry::held_number stroke_width = ".25";
    variable_data_pages odd_even = variable_data_pages::all;
    std::string pg_no;
    // Written after pg_no so that a replay repeats the run.
    bool of_pages = false;
    geometry::held_number stroke_opacity = "100";
    bool first_page = false;  // "Skip First Page"
    geometry::held_count pg_qty;

    // Not in the line: the loaded data file.
    data_files::loaded_data_file data;

    bool operator==(const variable_data_settings& o) const;
};

// The font popup's rows, in font-number order (font n is row n - 1).
inline constexpr std::string_view variable_data_font_rows[] = {
    "OpenSans-Regular",   "OpenSans-Italic",   "OpenSans-Bold",   "OpenSans-Bold Italic",
    "TimesRoman-Regular", "TimesRoman-Italic", "TimesRoman-Bold", "TimesRoman-Bold Italic",
};
// The font number of a Font cell: its leading number cut toward zero when
// that is 1 to 8, else 1, so the writer and every page agree on the font.
int font_number_of(std::string_view cell);

// Brings each length cell typed with "mm", "cm" or "in" into millimetres,
// the exact length it names, and gives the first cell that is no length or
// no number, named by its row and heading: "Row 2 X (mm) "70,5" is not a
// number.", "Row 1 Width "5abc" is not a number.", "Row 1 Angle "2,5" is
// not a number." (an empty Angle none). The lengths: X, Y, a
// text's Kern (less its alignment letter) and Leading, an image's or a
// barcode's Width and Height, an image's Radius; a text's or a barcode's
// Size is points, read whole ("12" or "12+0.5"). Empty X and Y (the page's
// centre) and "-0" (from the far edge) read.
std::optional<std::string> variable_cell_refusal(std::vector<variable_item>& items);
// Where a Kern cell's alignment letter ("L", "C" or "R", any case) starts:
// its size when it has none.
std::size_t kern_letter_at(std::string_view cell);
// A length cell as exact points: its millimetres, 0 where it holds none
// (a run first refuses a cell that is no length).
double cell_points(std::string_view cell);

// The table as one value: rows joined by "#", cells by "^", an empty cell
// "*", a "|" in the Text column "_"; a table with a cell "*" or a "_" of its
// own is written in the escaped form of base::packed_cell.
std::string pack_items(const std::vector<variable_item>& items);
std::vector<variable_item> unpack_items(std::string_view value);

// The settings line of the step.
std::string variable_data_line(const variable_data_settings& s);
const scripts::settings_table<variable_data_settings, scripts::no_form>& variable_data_settings_table();
// Applies a line over `s`: items in line order, keys matched ignoring case,
// unknown keys passed over, each value through `transform` first (script
// variables). Keys the line lacks keep their values.
void apply_variable_data_line(variable_data_settings& s, std::string_view line,
                              const std::function<std::string(std::string_view)>& transform = {});
// The step: "variable_data" and the settings line.
void write_variable_data_step(base::line_writer& script, const variable_data_settings& s);

}  // namespace orvane
