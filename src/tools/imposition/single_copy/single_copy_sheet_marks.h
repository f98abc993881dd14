#pragma once
// The marks of a single-copy sheet side outside its cells: background and
// job colour bar, the plate section (plate offset, sheet outline, side lay
// scales, colour letter patches), side register marks, the top colour strip
// and the sheet centre lines. Each returns its piece of the content text;
// every piece that sets a colour keeps it inside its own "q" ... "Q".

#include <string>

#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// Background, job colour bar, then with a plate the plate offset (left in
// force for the rest of the side) and the sheet outline.
std::string sheet_background_and_plate(const single_copy_sheet_context& c, const single_copy_side& side);

// Two side lay scales straddling the sheet's left and right edges above the
// gripper margin (plate chosen and "Side Lay Marks" ticked).
std::string side_lay_marks(const single_copy_sheet_context& c);

// The C, M, Y and K squares with their letters under the sheet (plate only).
std::string colour_letter_patches(const single_copy_sheet_context& c);

// The two side register marks ("Side Reg. Mark") and the top colour strip
// ("Top Color Strip").
std::string side_register_marks(const single_copy_sheet_context& c);
std::string top_colour_strip(const single_copy_sheet_context& c);

// Lines from edge to edge of the sheet in the gaps between the side's cells
// ("Sheet Centre Mark").
std::string sheet_centre_marks(const single_copy_sheet_context& c, const single_copy_side& side);

}  // namespace orvane
