#pragma once
// Where a kept annotation lands when a tool draws its page's content
// somewhere else. Annotations are not part of the content: a viewer places
// them by their own coordinates on the page that lists them. A tool that
// turns, shifts or scales a page's content must put every annotation of that
// page through the same matrix, or links, highlights and form fields stay
// where the old page had them while the text moves away.

#include <optional>
#include <string>
#include <string_view>

#include "base/distinct_values.h"
#include "geometry/rect.h"
#include "pdf/object.h"

namespace orvane::pdf {

// An affine matrix in PDF order [a b c d e f]: (x, y) goes to
// (a x + c y + e, b x + d y + f).
struct placement {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool operator==(const placement&) const = default;
};

// A matrix's numbers bit for bit, as a table of distinct values knows it.
inline auto placement_bits(const placement& m) { return base::bits_of(m.a, m.b, m.c, m.d, m.e, m.f); }
struct placement_bits_of {
    auto operator()(const placement& m) const { return placement_bits(m); }
};

placement translation(double dx, double dy);
placement scaling(double sx, double sy);
// The matrix `geometry::rotate_deg` writes: a clockwise turn by `degrees`
// about the origin.
placement turning(double degrees);
// That turn, then a move to (x, y): what "1 0 0 1 x y cm" and then the turn
// draw under, a copy turned where it stands.
placement turned_at(double degrees, double x, double y);
// The matrix `geometry::rotate_page` writes for a page of width by height
// points: the turn, then the shift that brings the page back to the origin
// (the identity for 0).
placement page_turning(double width, double height, double degrees);
// `first` applied, then `second` (the content "second cm first cm" draws under).
placement then(const placement& first, const placement& second);
// The point (x, y) placed.
void place_point(const placement& m, double& x, double& y);
// Whether every number is finite and the matrix can be inverted (a matrix
// that flattens the page would collapse every annotation to a line).
bool is_usable(const placement& m);
// Whether the matrix only scales by positive factors and shifts, so an
// annotation's appearance keeps its orientation.
bool keeps_orientation(const placement& m);

// The factor a field's text scales by when its box is placed: that of the
// box's shorter side after placing (a value that fits the box across both
// sides still fits), and whether it differs from 1.
double text_scale(const placement& m);
bool scales_text(const placement& m);

// The /Rect value "[x0 y0 x1 y1]" placed: the box around its four placed
// corners, to be written by `box_value`. nullopt when it holds fewer than
// four numbers or a result is not finite.
std::optional<geometry::rect> place_rect(const pdf_object& rect, const placement& m);

// An annotation's value with its geometry placed: /Rect as place_rect, and
// the point lists /QuadPoints, /Vertices, /L, /CL and each path of /InkList
// point by point, every number by the one number rule of the pages
// (`geometry::stream_number`). A widget's own turn (/MK /R) turns with a
// page turned a quarter or a half, and the font size of its own /DA scales
// with its box. Comments and all: the carry-over edits it without its
// comments, so none can swallow a value written back after its key. False,
// and the value as it was, when it has no /Rect that can be placed.
bool place_annotation(pdf_object& annotation, const placement& m);

// An appearance stream (a form XObject drawn into its annotation's /Rect)
// turned by the matrix's turn or mirror: the /Matrix of its `dictionary`,
// read from its object's `text`, is followed by the matrix's linear part,
// so the appearance turns as the page content did and a viewer fits the
// turned box into the placed /Rect. False, leaving it unchanged, when the
// matrix keeps the orientation or the object is no dictionary stream.
bool turn_appearance(pdf_object& dictionary, std::string_view text, const placement& m);

}  // namespace orvane::pdf
