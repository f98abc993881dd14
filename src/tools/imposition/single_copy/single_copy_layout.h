#pragma once
// The sheet layout of a single-copy file: the placed page's size after scale
// and fit, the size check against the sheet, the cells of one sheet side with
// their orientation and position (or a manual layout), and the blank cells
// the last sheet needs. Pure functions of the settings and the first page's
// size, so tables of cases test them; the writer and the sheet page writer
// read the result.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/rect.h"
#include "geometry/units.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

// One cell: the lower-left corner on the sheet (points) and the angle
// of the page in it (0 upright, 90 turned).
struct single_copy_cell {
    double x = 0;
    double y = 0;
    double angle = 0;
    bool operator==(const single_copy_cell&) const = default;
};

// The layout record. Lengths in exact points, converted once from the
// settings' lengths, so the counts, the centring, the placement and the
// marks all read the same numbers; factors plain numbers.
struct single_copy_layout {
    // Sheet geometry.
    double card_wd = 0, card_ht = 0;  // one placed page, scaled and fitted
    double bl = 0, bll = 0, blo = 0;  // bleed, cut-mark length and offset
    double msp = 0;                   // mark space below the grid
    double ssp = 0, tsp = 0;          // mark space beside and above the grid
    // The factors the placed pages are drawn with, the same factors the card
    // was measured with; `scale_str` is empty when no scaling was asked for.
    double scalex = 1, scaley = 1;
    std::string scale_str;
    double fit_scale = 1;
    double sheet_wd = 0, sheet_ht = 0;  // sheet, points
    double print_wd = 0, print_ht = 0;  // print area, points
    // The counts the fit search found; the window writes them back into its
    // row and column fields (and the next file of the run uses them).
    // Counts in those fields switch automatic rotation off, as they do when
    // typed, so `counts_found` also means the grid is not turned.
    geometry::held_count rows, columns;
    bool counts_found = false;

    // Cells of one sheet side.
    bool manual = false;  // a manual layout text was given
    char pmode = 'P';     // 'P' upright, 'L' turned a quarter turn
    std::int64_t ocol = 0, orow = 0, stacks = 0;
    double pw = 0, ph = 0;    // cell size
    double plm = 0, pbm = 0;  // grid margins: sheet's left edge to column 1, bottom edge to the bottom row
    // Sheet's top edge to the top row: what a typed bottom margin leaves
    // above the block, else the same as `pbm` (the block is centred).
    double ptm = 0;
    double gutter_wd = 0, gutter_ht = 0;        // gutters between columns and between rows
    double twd = 0, tht = 0;                    // trimmed size of a cell's page
    std::vector<single_copy_cell> front, back;  // manual layout cells; back only with duplex
    // Where the room kept for the marks cost pages that the print area holds
    // without it, the note the run ends with.
    std::string marks_note;
};

struct single_copy_layout_result {
    bool ok = false;
    std::string message;  // the message that stops the file
    single_copy_layout layout;
};

// Sheet geometry, size check, cells and orientation for a file of
// `page_count` pages whose first page has the box `first` in points, as the
// reader gives it (turned pages already have width and height exchanged).
single_copy_layout_result single_copy_sheet_layout(const single_copy_settings& s, const geometry::rect& first,
                                                   std::int64_t page_count, geometry::unit u);

// The lower-left corners of the cells of one side in reading order from the
// top left, the order of a side's page list. A manual layout gives its own
// cells (its back cells for a back side).
std::vector<single_copy_cell> single_copy_cells(const single_copy_layout& l, bool back_side);

// The empty cells the last sheet needs, and what the user is asked.
struct single_copy_blank_plan {
    std::int64_t blank_no = 0;
    std::string question;     // empty when nothing needs asking
    std::string declined;     // the message shown (and kept) when the answer is No
    std::int64_t append = 0;  // "0 0 R" entries to append after a Yes (none under repeat)
};
single_copy_blank_plan single_copy_blanks(const single_copy_layout& l, bool duplex, bool repeat,
                                          std::int64_t page_count);

// The lines of cells a manual layout types (the kind letter, then a token
// of an orientation letter and a count for each row or column), or the
// refusal of a text that lays out none as typed, naming the field and the
// text: a token that is no letter and number ("abc"), a count below 0,
// more cells than a sheet can take, or no cell at all. It reads no page: a
// run asks it once, before any file. Nothing for an empty layout.
struct manual_line {
    bool upright = true;
    std::int64_t cells = 0;
};
struct manual_lines {
    std::vector<manual_line> lines;
    std::string refusal;
};
manual_lines read_manual_lines(const single_copy_settings& s);

inline constexpr const char* single_copy_no_cell_text = "Page size exceeds print area size.";
// The manual layout field as its refusals name it.
inline constexpr const char* single_copy_layout_field = "Manual Layout";

}  // namespace orvane
