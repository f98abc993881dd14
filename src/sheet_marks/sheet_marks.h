#pragma once
// The marks of a press sheet outside its cells, shared by every imposition
// tool: the background and the job identification band, the plate pieces
// (placement on the plate, sheet outline, side lay scales, plate
// description, colour letter patches), the side register marks, the top
// colour strip, the job description and the sheet centre lines. Each piece
// returns its content text, every line ending with CR; every piece that sets
// a colour keeps it inside its own "q" ... "Q".
//
// A piece reads only the values it needs: the sheet and where the block of
// cells lies on it (a `sheet_frame`), the plate, and its own texts. Where
// tools place a piece differently the difference is an argument.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/rect.h"
#include "geometry/units.h"
#include "sheet_marks/descriptions.h"
#include "sheet_marks/sheet_plate.h"

namespace orvane::sheets {

// The sheet and its block of cells, lengths in exact points: the marks stand
// where the count and the placement put the block, and only the content's
// number text rounds them. `unit` is the preferred unit the plate's lengths
// and the side lay scales are given in.
struct sheet_frame {
    geometry::unit unit = geometry::unit::mm;
    double sheet_wd = 0, sheet_ht = 0;  // sheet width and height, points
    // The sheet's left edge to the block's left edge, and the bottom edge to
    // the block's bottom edge.
    double left_off = 0, bottom_off = 0;
    double block_height = 0;  // rows and the gutters between them
};

// A filled rectangle over the whole sheet in `cmyk` (nothing when the popup
// row reads "None"); on a plate the sheet's place on it.
std::string sheet_background(const sheet_frame& f, const plate& p, std::string_view row,
                             std::string_view cmyk);

// The job identification band: `band_space` (points, at most 14) less 2.8
// wide over the sheet's height, in the margin beside the block. `right`:
// at the right (the mirror of the left margin), else at the left. Nothing
// when the popup row reads "None".
std::string job_band(const sheet_frame& f, const plate& p, std::string_view row, std::string_view cmyk,
                     double band_space, bool right);

// With a plate: the translation that puts the sheet's lower-left corner at
// its place on the plate (left in force for the rest of the sheet), then
// the sheet outline when asked for.
std::string plate_placement(const sheet_frame& f, const plate& p);

// Two side lay scales straddling the sheet's left and right edges above the
// gripper margin (plate chosen and "Side Lay Marks" ticked). The scales are
// ruled in whole preferred units; `inner`: how far into the sheet each scale
// reaches, in that unit (the signature sheets pass their side margin, at
// most 4); `face`: the font the labels are measured in.
std::string side_lay_marks(const sheet_frame& f, const plate& p, double inner = 4,
                           pdf::font_face face = mark_font);

// Whether a plate piece that sets a colour wraps itself in "q" ... "Q" (the
// signature sheets draw inside the plate frame's own saved state).
enum class colour_state { own, frame };

// Where a patch's letter starts: nudged toward the pair's middle, or on the
// patch's own left edge.
enum class patch_letters { nudged, at_patch };

// The plate description centred under the sheet (plate chosen, text given),
// measured in `face`, in `cmyk` (registration colour unless a tool prints it
// in black).
std::string plate_description(const sheet_frame& f, const plate& p, const description_fields& fields,
                              colour_state state = colour_state::own, pdf::font_face face = mark_font,
                              std::string_view cmyk = "1 1 1 1");

// The C, M, Y and K squares with their letters under the sheet (plate only).
std::string colour_letter_patches(const sheet_frame& f, const plate& p,
                                  colour_state state = colour_state::own,
                                  patch_letters letters = patch_letters::nudged);

// How a piece takes a computed position: signed, or as the magnitude (the
// step-and-repeat writers measure some heights that way).
enum class point_form { signed_points, magnitude };

// The two side register marks, 3 mm outside the block's sides at its
// vertical centre, turned a quarter. `y_form` takes that centre.
std::string side_register_marks(const sheet_frame& f, point_form y_form = point_form::signed_points);

// The colour control strip centred 3 mm above the block, as long as the
// sheet less twice the left margin.
std::string top_colour_strip(const sheet_frame& f);

// The job description standing on end beside the block's right side (the
// left margin mirrored), reading upwards from 2 mm above the block's bottom
// edge. Nothing for an empty text. `x_form` takes its baseline.
std::string job_description(const sheet_frame& f, std::string_view text, const geometry::held_number& size,
                            const description_fields& fields, point_form x_form = point_form::signed_points,
                            std::string_view cmyk = "1 1 1 1");

// Lines in `cmyk` from edge to edge dividing the sheet into rows x columns
// equal fields.
std::string sheet_centre_lines(const sheet_frame& f, std::int64_t rows, std::int64_t columns,
                               std::string_view cmyk);

// Lines in `cmyk` from edge to edge of the sheet in the gaps between the
// placed cells (`cells`, their boxes on the sheet in points): one along the
// middle of every band across the sheet, and of every band up it, that no
// cell enters and that has cells on both sides, so no line crosses a cell.
// Cells that touch have a band of no width between them, on their shared
// edge; cells that overlap have none. Horizontal lines first, from the
// bottom, then vertical lines from the left.
std::string lines_between_cells(const sheet_frame& f, std::span<const geometry::rect> cells,
                                std::string_view cmyk);

// One line in `cmyk` across the sheet's middle: vertical (between halves
// side by side) or horizontal (between halves one above the other).
std::string sheet_centre_line(const sheet_frame& f, bool vertical, std::string_view cmyk);

}  // namespace orvane::sheets
