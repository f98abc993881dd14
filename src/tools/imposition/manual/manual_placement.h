#pragma once
// The placement engine of the manual imposition window: what a click on a
// cell of the page list does to the layout. It writes only page list cells,
// the current and previous rows, the sheet number and count and the option
// boxes; the window forwards the click and repaints. Questions go through
// the user port's Yes/No.

#include "base/ports.h"
#include "tools/imposition/manual/manual_layout.h"

namespace orvane {

// The footprint of a row on its sheet, Y counted downwards.
struct manual_extent {
    double left = 0, right = 0, top = 0, bottom = 0;
};
// Footprint by the anchor model; false for an R that is no quarter turn.
bool manual_footprint(const manual_row& row, manual_extent& out);

// What the window does after a click besides repainting.
struct manual_click_result {
    bool consumed = false;   // the list does nothing more with the click
    bool edit_cell = false;  // the clicked cell opens for typing (Free Rotate)
};

// The click on cell (row, column) of the page list.
manual_click_result manual_cell_click(manual_layout& l, int row, int column, base::user_port& user,
                                      base::random_source& random);

// Whether cell (row, column) of the page list is typed into: a page's
// scale and turn while Free Rotate is on and no arbitrary or automatic
// placement takes the click.
bool manual_cell_typed(const manual_layout& l, int row, int column);

// The parts of a click, reachable on their own.
void manual_random_placement(manual_layout& l, int row, base::random_source& random);
// Auto Fill Sheet and Auto Fill all Pages; true when the user kept the sheet.
bool manual_auto_fill(manual_layout& l, int row, double scale, base::user_port& user);
void manual_size_questions(manual_layout& l, int row, base::user_port& user);
void manual_quarter_turn(manual_row& r);

enum class manual_direction { right, left, above, below };
void manual_direction_placement(manual_layout& l, int row, manual_direction d);

// Moves the pages of the current sheet so that their distances to opposite
// margins are equal.
void manual_centre(manual_layout& l);

}  // namespace orvane
