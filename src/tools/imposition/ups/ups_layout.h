#pragma once
// The layout of one step-and-repeat sheet: the copy's size after scaling and
// fit to page, the counts of columns and rows (typed, or as many as fit,
// with the turned trial of automatic rotation), and where the block of
// copies lies on the sheet. Pure functions of the settings, the page's box
// and the unit, so tables of cases test them. Also the two file-level steps
// that come before any sheet: the automatic sheet size and the check of the
// first page against the sheet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_plate.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/sheet_turn.h"
#include "tools/imposition/ups/ups_settings.h"

namespace orvane {

// A page's box is a geometry::rect in points, as the reader gives it
// (turned pages already have width and height exchanged).

struct ups_layout {
    // The copy as drawn, in points, scale factors included (never exchanged).
    double pg_width = 0, pg_height = 0;
    double scalex = 1, scaley = 1, fit_scale = 1;
    // " sx 0 0 sy 0 0 cm " in front of each copy, with every factor the copy
    // was measured with; empty when the copy is placed unscaled.
    std::string scale_str;
    // Lengths below in points, exact: taken once from the settings when the
    // run starts, so the count, the centring, the placement and the marks
    // read the same numbers.
    double cell_wd = 0, cell_ht = 0;    // one copy with its bleed; exchanged when turned
    double sheet_wd = 0, sheet_ht = 0;  // the sheet
    double print_wd = 0, print_ht = 0;  // its print area, centred on it
    double obleed = 0, bleed_length = 0, bleed_offset = 0;
    // The gutters the copies are placed with: across (between columns) and
    // up (between rows).
    double gutter_wd = 0, gutter_ht = 0;
    std::int64_t ocol = 0, orow = 0;
    bool auto_rotated = false;
    double mark_allow = 0, side_allow = 0, top_allow = 0;
    double left_off = 0, bottom_off = 0;  // sheet edges to the block's lower-left corner
    double band_space = 0;                // left_off as a magnitude, at most 14
    double trim_wd = 0, trim_ht = 0;

    std::int64_t total() const { return ocol * orow; }
};

// The matrix scale_str writes (the identity when it is empty).
pdf::placement ups_copy_scale(const ups_layout& l);

// How a back stands in its front's cell: in the frame its front's copy is
// drawn in (from the copy's corner, `pg_width` x `pg_height`), with the
// front's factors, or turned a quarter with them exchanged where only so it
// fits (the way back_head_turn gives for its stored turn `back_turn`), and
// centred on the front's copy, which it may pass by back_overhang a side. A
// back exists to be printed behind its front, so the sheet's own turn (Auto
// Rotate) has no say.
struct ups_back_fit {
    bool plain = false;     // the back's box is its front's: drawn as its front is
    pdf::placement matrix;  // the back's form to the front copy's frame
    std::string text;       // the operators that draw it, ending where "/P<n> Do" follows
    geometry::rect clip;    // the front copy's place in its frame, which the text clips the back to
};
// Nothing where the back fits its front's copy in neither way.
std::optional<ups_back_fit> ups_back_fit_of(const ups_layout& front, const geometry::rect& back_box,
                                            geometry::unit u, int back_turn = 0);
// The refusal of back page `page` (from 1) of `back_box`, which fits its
// front's cell in neither way, naming the cell as its front stands: a
// front that Auto Rotate laid turned has its cell's sides named the other
// way round ("in its cell of 210 x 297 mm" for an A4 portrait front), and
// the page before it named as its front (back_cell_refusal).
std::string ups_back_cell_refusal(std::int64_t page, const geometry::rect& back_box, const ups_layout& front,
                                  geometry::unit u);
// What draws `form` in a cell's frame: the copy's factors, or a back's fit.
std::string ups_copy_draw(const ups_layout& l, std::int64_t form, const ups_back_fit* fit = nullptr);

// Tells `drawn` (when given) that `form` is drawn by `cell`, the copy's
// scale (or a back's fit) applied first.
void note_ups_copy(std::vector<pdf::drawn_source>* drawn, std::int64_t form, const ups_layout& l,
                   const pdf::placement& cell, const ups_back_fit* fit = nullptr);

struct ups_layout_result {
    bool ok = false;
    std::string message;  // what stops the file
    // The page fits the sheet or its print area in no count of copies (the
    // message gives its size, not which page it is).
    bool page_unfit = false;
    ups_layout layout;
    // Automatic rotation took the turned layout: the window's "Back Side"
    // box is unticked and disabled for good.
    bool untick_back_side = false;
    // Where the room kept for the marks cost copies that the print area
    // holds without it, the note the run ends with.
    std::string marks_note;
};

// The copy of a page after scaling and fit to page: pg_width, pg_height,
// cell_wd, cell_ht, the factors and scale_str of the layout; false when the
// copy has no area.
bool ups_scaled_page(const ups_settings& s, const geometry::rect& box, geometry::unit u, ups_layout& l);

// One sheet for a page whose box is `box`. A sheet that would hold no copy
// (a page without area, counts of 0 or less), and counts beyond the typed
// count limit, stop the file.
// Whether the step-and-repeat sheet at `index` (from 0) is a back: every
// sheet of the back-side file ("Back Side", whose sheets back those of the
// same job written without it), every second one of a duplex job.
inline bool ups_back_sheet(const ups_settings& s, std::int64_t index) {
    return s.back_side || (s.duplex && index % 2 == 1);
}

// A back sheet of duplex (`back_sheet`) mirrors its front: a typed left
// margin stands at its right edge, so the sheet turned over its side edge
// backs every copy.
ups_layout_result ups_sheet_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                   const sheets::plate& plate = {}, bool back_sheet = false);

// How many cells of `cell` with `gutter` between them fit `area` with
// `reserved` beside them, lengths in points and fitting to a hundredth of a
// point. Never below 0, whatever the gutter; at most one more than the
// typed count limit.
std::int64_t ups_fit_count(double area, double cell, double gutter, double reserved);

// A typed length field in points; nothing for an empty field.
std::optional<double> ups_typed_points(const geometry::held_length& field, geometry::unit u);

// The room kept for marks around the cells when they are counted: the cut
// marks' on every side, raised to 5 mm beside the cells for the side
// register marks and above them for the top colour strip. Points.
struct ups_mark_room {
    double mark = 0, side = 0, top = 0;
};
ups_mark_room ups_mark_room_of(const ups_settings& s, geometry::unit u);
// The same as the messages name it, in the preferred unit they show.
sheets::marks_room ups_named_room(const ups_settings& s, const ups_mark_room& r, geometry::unit u);

// How a two-sided sheet goes back into the press: work and tumble over its
// gripper edge; work and turn, duplex (step and repeat or the mixed layout)
// and a back-side file over its side edge, the back's block the front's
// mirrored across the sheet. A one-sided run names no turn.
sheet_turn ups_sheet_turn(const ups_settings& s);
// The turn over which each back sheet of the file backs the sheet before
// it: a duplex run's. Work and turn or tumble prints both sides from one
// sheet, and a back-side file holds the backs alone: none.
sheet_turn ups_backing_turn(const ups_settings& s);

// The refusal of a typed left (or, where `top_read`, top) margin that sets
// the copies or their marks in the press's unprintable edge: a typed margin
// is the distance from its own edge, and the print area lies centred on the
// sheet, so the least is the print area's inset there and the marks' room
// (`room` in points, as counted). Empty when both keep their copies in.
std::string ups_margin_refusal(const ups_settings& s, geometry::unit u, const ups_mark_room& room,
                               double sheet_w, double sheet_h, double print_w, double print_h,
                               bool top_read = true);

// Where typed Rows and Columns must fit: the sheet, its print area (centred
// on it) and the marks' room. The halves of a sheet put `centre_across` (or
// `centre_up`) in place of one gutter; a negative one puts none. Beside a
// typed top margin the rows run down from it unless `rows_below_top` is off (on
// a plate, or halves centred in height). Points.
struct ups_count_room {
    double sheet_w = 0, sheet_h = 0, print_w = 0, print_h = 0;
    ups_mark_room marks;
    double centre_across = -1, centre_up = -1;
    bool rows_below_top = true;
};

// The refusal of typed `cols` and `rows` of `w` x `h` cells with gutters
// `gx` and `gy` that the room cannot hold, naming the first that does not
// fit; empty when they fit or none is typed (0). Lengths in points, shown
// in the preferred unit.
std::string ups_typed_refusal(const ups_settings& s, geometry::unit u, const ups_count_room& room,
                              std::int64_t cols, std::int64_t rows, double w, double h, double gx, double gy);

// One axis of a block of cells on a sheet, lengths in points:
// the sheet's side, the print area's (centred on it), the cell, the gutter
// typed, the marks' room at the low and the high edge, and what stands
// beside the block along the axis (the mixed layout's strip). A typed
// `margin` is the distance from its own edge (the high one for the top
// margin). Across the halves of work and turn or tumble the back mirrors
// it on the opposite edge and the middle step is the centre gap.
struct ups_axis {
    double sheet = 0, print = 0, cell = 0, gutter = 0, near = 0, far = 0;
    double beside = 0;
    // The strip as cells of `beside_cell`, spaced as the block's own cells
    // where the spacing is worked out (Center Individual page, Equal
    // Margins).
    std::int64_t beside_cells = 0;
    double beside_cell = 0;
    std::optional<double> margin = std::nullopt;  // typed; nothing for an empty field
    bool margin_from_high = false;
    bool halves = false;
    std::optional<double> c_margin = std::nullopt;
};
enum class ups_spacing { typed, centre_page, equal_margins };
ups_spacing ups_spacing_of(const ups_settings& s);
// Where the first cell starts from the axis's low edge, the gutter the
// cells stand apart by and, across halves, the centre gap.
struct ups_axis_place {
    double offset = 0, gutter = 0, centre = 0;
};
// Without a typed margin the block is centred on the sheet. Center
// Individual page centres each of the `n` cells in an equal share of the
// print area less the marks' room, and Equal Margins leaves equal spaces
// between the cells and beside them there, so no card or mark leaves the
// print area and the block stays symmetric (the sheet turned backs every
// cell). Across halves a blank centre margin centres each half on its own
// half of the sheet, never nearer the sheet's edges than the print area and
// the marks allow; a typed margin sets both halves that far in.
ups_axis_place ups_place_axis(const ups_axis& a, std::int64_t n, ups_spacing spacing);

// A count made even (halves of a sheet), never below 0.
inline std::int64_t ups_even(std::int64_t n) { return n <= 0 ? 0 : 2 * (n / 2); }

// The OPA marks of an upright sheet of the settings' size.
std::string ups_opa_marks(const ups_settings& s, geometry::unit u);

// A typed count (0 for an empty field); at most
// one more than the typed count limit, so that a check can refuse it.
std::int64_t ups_typed_count(const geometry::held_count& count);

// "Auto Sheet Size": the sheet and print size from the counts, margins and
// gutters around the first page, each "0.00".
void ups_auto_sheet_size(ups_settings& s, const geometry::rect& first, geometry::unit u);

// The first page against the sheet: refused when a sheet or print length is
// no plain number above zero, when the print area is wider or taller than
// the sheet, and when the page's longer side is longer than both sheet
// sides. The message names both sizes.
std::optional<std::string> ups_page_size_check(const ups_settings& s, const geometry::rect& first,
                                               geometry::unit u);

inline constexpr const char* ups_page_size_text = "Page size exceeds print size.";
// The message that stops a file on which no copy fits: the page's and the
// sheet's sizes, given in the preferred unit.
std::string ups_no_copy_text(double page_w, double page_h, double sheet_wd, double sheet_ht);

}  // namespace orvane
