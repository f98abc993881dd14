#pragma once
// Lengths between the user's units (millimetres, inches, centimetres) and PDF
// points: 1 in = 72 pt = 25.4 mm = 2.54 cm. The arithmetic runs in the order
// shown by each function (divide first, then multiply), so results agree to
// the last bit wherever they are computed.
//
// The preferred unit is always passed in; nothing here reads shared state.

#include <optional>
#include <string>
#include <string_view>

namespace orvane::geometry {

enum class unit { mm, in, cm };

// "mm", "in" or "cm" compared ignoring letter case and surrounding blanks;
// anything else (a hand-edited settings file) falls back to millimetres.
unit unit_from_text(std::string_view text);
// "mm", "in" or "cm".
const char* unit_text(unit u);
// The unit that a typed length's last two characters name ("8.5in", "2 CM"),
// letter case ignored; nullopt when they name none.
std::optional<unit> unit_of_ending(std::string_view text);

// The nearest integer to x × 10^n (halves away from zero), divided by 10^n.
// (1.005, 2) gives 1 because 1.005 × 100 is 100.49999999999999.
double round_decimal(double x, int n);

// A length from one of the user's units to another, by the factors the
// length fields have always used (no rounding).
double between_units(double v, unit from, unit to);

// A length in the given unit to points as a number (no rounding).
double to_points(double length, unit u);

// Points to the preferred unit, rounded to two decimals: for showing a
// length only.
double pref_units(double pts, unit u);
// Points to the preferred unit, unrounded (pts divided by one unit's points).
double from_points(double pts, unit u);
// A page's side from its box in points, in the preferred unit, as the fit
// counts, the layout and the placement take it: the length the box was
// made from where the box is exactly that length of two decimals to two
// decimals of a point (a box of 595.28 is 210 mm, 21 cm), else unrounded
// (297.77 is 10.50466 cm, never the 10.50 it shows as; 216.43 is 3.00597 in,
// never 3.01).
double page_side(double pts, unit u);

}  // namespace orvane::geometry
