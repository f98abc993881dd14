#pragma once
// The colour strip tool's settings: the strip list, one row per item (a
// colour strip, a CMYK strip, both, or a line of text), with the editing
// rules of its buttons, the start-of-run unit conversion, and its record
// ("color_strip" and "strip_box~" with every cell joined by "|"), which is
// both the script step and the settings file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"

namespace orvane {

inline constexpr int strip_columns = 7;

// One item: seven text cells in the list's column order. No cell is checked
// when edited; a cell without a number reads as 0.
struct strip_item {
    std::string x;      // "X (mm)": empty centres, negative or "-0" from the right edge
    std::string y;      // "Y (mm)": empty centres, negative or "-0" from the top edge
    std::string align;  // "Centre", "Left", "Right" (TEXT items only)
    std::string angle;  // degrees
    std::string size;   // points, whole (TEXT items only)
    std::string text;   // the line a TEXT item prints
    std::string type;   // "Color", "CMYK", "C+CMYK" or "TEXT"

    std::string& cell(int column);
    const std::string& cell(int column) const;
    bool operator==(const strip_item&) const = default;
};

struct color_strip_settings {
    std::vector<strip_item> rows;
};

inline constexpr std::string_view strip_type_names[] = {"Color", "CMYK", "C+CMYK", "TEXT"};
inline constexpr std::string_view strip_align_names[] = {"Centre", "Left", "Right"};
inline constexpr std::string_view strip_headings[] = {"X (mm)", "Y (mm)", "Align", "Angle",
                                                      "Size",   "Text",   "Type"};
inline constexpr int strip_align_column = 2;
inline constexpr int strip_type_column = 6;

// The row "+" appends: X, Y and Text empty, Angle "0", Size "12", Align and
// Type as the popups show them.
strip_item new_strip_item(std::string_view align, std::string_view type);

// "-": removes row `crow` when the list has it; false when nothing changed.
bool delete_strip_item(std::vector<strip_item>& rows, std::int64_t crow);

// A click on the Type cell with `type` chosen in the popup: the cell takes
// it, and a row that is no longer TEXT gets Align "Centre".
void set_strip_type(strip_item& row, std::string_view type);

// Whether the Align popup is usable for a type (only TEXT items read it).
bool align_applies(std::string_view type);

// Brings X and Y cells typed with "mm", "cm" or "in" into millimetres in the
// form "-0.00" (1in gives 25.40, -2cm -20.00); other cells stay as they are.
void convert_strip_units(std::vector<strip_item>& rows);
// The first X or Y cell that is no length in millimetres, named by its row
// and heading: "Row 2 X (mm) "70,5" is not a number."; empty or "-0" (from
// the far edge) read. Asked after the conversion, so a unit's name is read
// as the exact length it names. Then each row's Angle, any number of 0 or
// more, and a TEXT row's Size, a whole number above 0: "Row 1 Size "2,5"
// is not a whole number.", "Row 1 Size "0" is not more than 0.".
std::optional<std::string> strip_position_refusal(const std::vector<strip_item>& rows);

// "strip_box~" and every cell, row by row, joined by "|", "*" for an empty
// cell; rows holding a cell "*" are written in the escaped form of
// base::packed_cell.
std::string color_strip_settings_line(const color_strip_settings& settings);

// Replaces the rows from a record's second line: the text between its first
// and second "~", variables put in by `decode` before it is split at "|";
// every seven fields make a row, "*" and empty fields give empty cells, and
// a last row short of fields keeps the rest empty (the mark of the escaped
// form is no field). No fields, no rows.
void apply_color_strip_line(color_strip_settings& settings, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode);

// The record: "color_strip" and the settings line.
void write_color_strip_step(base::line_writer& out, const color_strip_settings& settings);

// The settings file's default name.
inline constexpr std::string_view color_strip_file_name = "Color_Strip_Data.txt";

// Writes the record to `file` in one atomic step; a message when it cannot,
// or when a cell holds what a run refuses (strip_position_refusal, asked of
// the cells as the run converts them), and then nothing is written.
std::optional<std::string> save_color_strip_file(const std::filesystem::path& file,
                                                 const color_strip_settings& settings);

// Reads a settings file: its first line must be "color_strip" (letter case
// ignored), else "Invalid file." and the rows stay; a file that cannot be
// read gives a message too. The list line goes through `decode` as in a
// replayed script.
std::optional<std::string> load_color_strip_file(const std::filesystem::path& file,
                                                 color_strip_settings& settings,
                                                 const std::function<std::string(std::string_view)>& decode);

}  // namespace orvane
