#pragma once
// The OPA and CNC marks tool's settings: the kind of mark with its sizes and
// colour, the batch barcodes with their position table, and the page
// selection, with the rules by which one setting fills others (a kind's
// built-in defaults, the barcode table computed from the sheet width and
// margins). The settings line of the defaults file and of the script step
// "opa_marks" holds thirteen items; applying one sets off the same rules as
// the user's change would.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/held_number.h"
#include "geometry/length.h"

namespace orvane {

// One row of the barcode position table: its name, Barcode 1, Barcode 2.
using bar_row = std::array<std::string, 3>;

enum bar_row_index { bar_x = 0, bar_y = 1, bar_width = 2, bar_height = 3, bar_align = 4, bar_rotate = 5 };

// The table as laid out, which the Default button restores (Barcode 2's X
// is 310 there, not the 310.5 the computation gives).
std::vector<bar_row> laid_out_bar_box();

// Every length is in millimetres whatever the preferred unit; a text
// ending in a unit's name is the length it names.
struct opa_settings {
    bool opa = true;                      // OPA dots; false: CNC marks
    geometry::held_length opa_dia = "4";  // dot diameter, or CNC mark length
    geometry::held_length top_margin = "13.5";
    geometry::held_length side_margin = "3";
    geometry::held_length white = "2";  // white halo, or CNC bottom margin
    int opa_color = 0;                  // 0 "Black", 1 "Scodix"
    std::string opa_value = "0 0 0 1";  // the mark colour as CMYK text
    bool bar_code = false;
    geometry::held_length sheet_width = "320";
    geometry::held_length sheet_height = "475";
    std::string batch_string = "01-";
    geometry::held_count batch_no = "1";  // the first page's batch number
    std::vector<bar_row> bar_box = laid_out_bar_box();
    std::string ex_pages;  // the pages that take marks; empty: every page

    bool operator==(const opa_settings&) const = default;
};

inline constexpr std::string_view opa_color_names[] = {"Black", "Scodix"};
inline constexpr std::string_view bar_align_names[] = {"Left", "Centre", "Right"};
inline constexpr std::string_view bar_box_headings[] = {"Parameter", "Barcode 1", "Barcode 2"};

// Whether the popup row reads "Scodix".
bool is_scodix(const opa_settings& s);

// Recomputes the twelve value cells from the sheet width, side and top
// margins and the dot diameter.
void set_barcode(opa_settings& s);

// The built-in defaults of the chosen kind: sizes, colour, Bar Code and, for
// OPA dots, the sheet size and the barcode table.
void set_defaults(opa_settings& s);
// Choosing a kind (a radio member selected): the kind and its defaults.
void select_kind(opa_settings& s, bool opa);

// The OPA colour popup's row: "Black" gives "0 0 0 1", any other "0 1 0 0".
void set_opa_color(opa_settings& s, int row);

// A length of the settings in points, exactly; 0 for a text that is no
// length (every run refuses one first).
double opa_points(const geometry::held_length& field);

// The handlers the changes of the fields set off.
void set_margin_text(opa_settings& s, geometry::held_length& field, std::string text);  // dia, top, side
void set_sheet_width(opa_settings& s, std::string text);
void set_bar_code(opa_settings& s, bool ticked);

// The refusal of the first size field (in millimetres) that is not one
// length it allows, named as the window captions it: "OPA Diameter "2,5" is
// not a number.", "Top Margin "-1" is less than 0."; with Bar Code ticked
// the sheet's Width and Height as well, which place the barcodes, and the
// barcode table's lengths and turns ("Barcode 2 Width "15abc" is not a
// number."). Nothing when all read.
std::optional<std::string> opa_length_refusal(const opa_settings& s);

// The thirteen items, key "~" value, joined by "|", the table last.
std::string opa_settings_line(const opa_settings& s);
const scripts::settings_table<opa_settings, scripts::no_form>& opa_settings_table();

// Applies the items of a line in the order in which they stand; keys ignore
// letter case, unknown keys are passed over, `decode` (script variables)
// runs on every value first when given.
void apply_opa_line(opa_settings& s, std::string_view line,
                    const std::function<std::string(std::string_view)>& decode);

// The script step: "opa_marks" and the line.
void write_opa_step(base::line_writer& out, const opa_settings& s);

// The defaults file: written whole in one atomic step; a message when the
// folder cannot take it, and the refusal of a field a run would refuse
// (opa_length_refusal, a batch start that is no whole number), with nothing
// written.
std::optional<std::string> write_opa_defaults(const std::filesystem::path& file, const opa_settings& s);
// Reads the defaults file's first line and applies it; a missing file is
// created empty. A message when it can be neither read nor created.
std::optional<std::string> read_opa_defaults(const std::filesystem::path& file, opa_settings& s);

// A number written back into a field: plain decimal, at most seven
// significant digits (317, 310.5).
std::string seven_digits(double value);

}  // namespace orvane
