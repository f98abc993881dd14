#pragma once
// The printer's marks as content-stream text: circles, registration marks,
// colour bars and colour register targets. Pure text builders: they write
// nothing and read no shared state. Every size is a fixed length in
// millimetres converted straight to points, so the marks never depend on the
// user's preferred unit. Every mark that sets a colour does so inside its own
// "q" … " Q" group, and every line ends with CR (never LF).
//
// Coordinates are points in the content stream where the caller inserts the
// text; angles are degrees, clockwise on the page (see rotate_deg); exactly 0
// writes no rotation operator.

#include <string>

namespace orvane::geometry {

// The path of a full circle from four Bézier curves: its own translation to
// the circle's bounding square, then six lines (five end with CR, the last
// with "c " and no line end). It sets no colour and paints nothing: the
// caller wraps it in "q" … "Q" and appends " s Q" or " f Q".
std::string draw_circle(double centre_x, double centre_y, double diameter);

// The parts of an ellipse that ellipse_path traces.
enum class ellipse_part {
    full,
    top,
    right,
    bottom,
    left,
    top_right,
    top_left,
    bottom_left,
    bottom_right,
    none
};

// An ellipse, or a half or quarter of one, about its centre: CR, the
// translation "1 0 0 1 x y cm" to the centre, then the path from Bezier arcs
// (control factor 0.551915024494), every line ended by CR. The full outline
// ends with "c"; halves and quarters end with "c h". Numbers in the form
// "0.000", a zero on an axis written "0". `none` gives the translation alone.
// It paints nothing and opens no graphics state.
std::string ellipse_path(double centre_x, double centre_y, double width, double height, ellipse_part part);

// The digits of a length on the marks' paths: stream_number(pts,
// mark_decimals) gives "11.34", "8.5". The marks compute in exact points and
// round only there, or in the translations' three decimals.
inline constexpr int mark_decimals = 2;

// A registration mark: a 3 mm circle and a crosshair 8 mm by 4 mm, stroked
// in the registration colour (1 1 1 1 K) at line width .25, centred at (x, y).
std::string register_mark(double x, double y, double angle);

// A colour bar: the registration mark at (x, y) and, on each side, a run of
// touching 4 mm patches in a cycle of process colours, tints and greys,
// reaching about half of `width` (points) from the middle. At least one patch
// on each side; at most limits::max_colour_bar_patches.
std::string register_mcmykd(double x, double y, double angle, double width);

// A colour register target 42 mm by 4 mm centred on its circle at (x, y):
// four full-strength C, M, Y, K patches, the circle and crosshair, then the
// same four colours at 50 %.
std::string register_colord(double x, double y, double angle);

// The same target with the letters C, M, Y and K, each stroked in its own
// ink, in place of the 50 % patches.
std::string register_cmykd(double x, double y, double angle);

// The pair on one line, circle centres 100 mm apart and (x, y) midway: the
// tint target on the left, the letter target on the right (at angle 0).
std::string register_ccmykd(double x, double y, double angle);

}  // namespace orvane::geometry
