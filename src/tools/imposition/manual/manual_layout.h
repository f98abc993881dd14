#pragma once
// The manual imposition layout: the page list (one row of eight text cells
// per source page), the sheet fields and the option boxes. The page list is
// the whole state of a layout: the placement operations change its cells,
// the preview draws from them and the writer reads them. Everything is in
// millimetres, the unit the window forces while it is open.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length.h"
#include "geometry/rect.h"

namespace orvane {

// The unit of every length of a manual layout, which the window forces
// while it is open.
inline constexpr geometry::unit manual_unit = geometry::unit::mm;

enum manual_column : int { col_page = 0, col_width, col_height, col_sheet, col_r, col_x, col_y, col_scale };
inline constexpr int manual_column_count = 8;
using manual_row = std::array<std::string, manual_column_count>;

inline constexpr std::array<std::string_view, manual_column_count> manual_headings = {
    "Page", "Width", "Height", "Sheet", "R", "X", "Y", "Scale"};

struct manual_layout {
    std::vector<manual_row> rows;

    // Sheet fields as the window lays them out: the lengths held as typed,
    // each read in millimetres.
    geometry::held_length sh_wd = "320.00", sh_ht = "475.00", prt_wd = "317.00", prt_ht = "450.00";
    geometry::held_length left_m, right_m, top_m, bottom_m;
    geometry::held_length bleed = "0", bleed_offset = "0";
    geometry::held_length g_x = "0", g_y = "0";
    std::string sheet_no;
    std::string loc_x, loc_y;
    std::string shift_amt = "1.00";
    std::string times = "1";

    // Each page's stored turn where a back may need it to stand in its
    // front's place (stored_back_turns); empty where no back does.
    std::vector<int> turns;
    // Each page's box as read, in points: a back is matched to its front by
    // its real sides, not by the hundredths of a millimetre its row shows.
    std::vector<geometry::rect> boxes;

    int sheet_count = 0;
    int current_page = 0;
    int prev_page = 0;

    // Option boxes.
    bool cut_mark = true;
    bool rside = false, lside = false, above = false, below = false;
    bool auto_fill = false, auto_fill_sheet = false, auto_fill_pages = false;
    bool arbitrary = false, free_rotate = false, centre_page = false, duplex = false;
    bool back_side = false, overlap = false;
    // Captions that act as switches: "Angle/Scale" (else "Hor/Ver Shift"),
    // "One" (else "All"), "R M" (else "L M"), "B M" (else "T M"), and the
    // sort order "Page Wise", "Height Wise" or "Width Wise".
    bool angle_scale = false, scope_one = false, right_margin = false, bottom_margin = false;
    std::string sort_order = "Page Wise";

    // Enabled states the option rules switch: the fill, direction and Auto
    // Fill boxes with the gutters; Random; Auto Centre.
    bool placing_enabled = true, arbitrary_enabled = true, centre_enabled = true;
    // The layer arrows: off while a cell is open for typing under Free
    // Rotate, on again with the next click that places.
    bool layer_enabled = true;

    // The row a number names, or nullptr when it names none (-1, or past
    // the end of a list that became shorter).
    manual_row* row_at(int index);
    const manual_row* row_at(int index) const;
};

// A cell of the page list, or a count or shift field, read as a number: its
// leading number, 0 for empty or non-numeric text. The lengths are held.
double cell_value(std::string_view text);
// The refusal of the first margin, gutter, bleed or offset field, or page
// list X or Y cell, that is not one length in millimetres ("Gutter X
// "2,5" is not a number.", "Page 3 X "70,5" is not a number.", "Bleed "-1"
// is less than 0.", and "Page 3 X is empty." for a page on a sheet the run
// writes); empty when every one reads whole. The run asks this before it
// writes, so no page lands at the leading number of its text, or off the
// sheet for want of a place.
std::string manual_length_refusal(const manual_layout& l);
// A page's X or Y cell as the writer places the page: the exact length it
// reads as in millimetres ("2cm" is 20), 0 for a text that is none (which
// the run has refused).
double manual_cell_length(std::string_view text);
// The two number forms written into cells: the fixed "0.00" and the plain
// short decimal (no trailing zeros, no exponent).
std::string cell_fixed(double value);
std::string cell_plain(double value);

// A cell of the page list as the list shows it: the lengths (width, height,
// X and Y) with two decimals, as every length field shows them, while the
// layout keeps the values it computed; any other cell, and a length cell
// that holds no plain number, as it is.
std::string manual_shown_cell(int column, std::string_view text);

// A length field's text as the window shows it beside its "mm" label: a
// size kept with the unit's name ("320.00mm") without it, and a number with
// more decimals than a length field writes (an Auto Centre position of
// 55.020000000000001) with two; any other text as it is.
std::string manual_shown_field(std::string_view text);

// The size test of a page of w by h millimetres against the print area:
// "X" oversize, "" fits unturned, "90" every other page.
std::string manual_size_class(double w, double h, double pw, double ph);

// The page list of a file read: one row per page box text (x0 y0 x1 y1 in
// points), and the numbers of the oversize pages, from 1, against a print
// area of `prt_wd` by `prt_ht` millimetres.
struct manual_page_list {
    std::vector<manual_row> rows;
    std::vector<std::int64_t> oversize;
};
manual_page_list manual_page_rows(const std::vector<geometry::rect>& page_dim, double prt_wd, double prt_ht);
// The one warning naming the oversize pages as ranges, a long list cut with
// a count; empty when there are none.
std::string manual_oversize_message(const std::vector<std::int64_t>& oversize);

// The right and bottom margins follow the left and top ones: each runs
// when its field changed.
void manual_left_margin_changed(manual_layout& l);
void manual_top_margin_changed(manual_layout& l);

// Sheet presets. `load_defaults` applies a named sheet setting (or the
// built-in one for "Custom" and the empty name) and centres the print
// area; `choose_sheet_set` is the popup's choice, which then brings the
// four sizes into plain millimetres; `init_defaults` is the opening.
void manual_load_defaults(manual_layout& l, std::string_view name, const std::vector<std::string>& names,
                          const std::vector<std::string>& values);
void manual_choose_sheet_set(manual_layout& l, std::string_view name, const std::vector<std::string>& names,
                             const std::vector<std::string>& values);
void manual_init_defaults(manual_layout& l, const std::vector<std::string>& names,
                          const std::vector<std::string>& values);

}  // namespace orvane
