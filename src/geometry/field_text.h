#pragma once
// What the shared input fields do to their text: the length fields convert a
// length typed with a unit name and write numbers in the fixed two-decimal
// form when left; the page-list fields turn one key into a page-list word.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/units.h"

namespace orvane::geometry {

// The words a length field leaves alone: the resize tool writes them into
// its margin fields. Compared ignoring letter case.
bool is_max_or_min(std::string_view text);

// The text that replaces a length field's text when it changes, or nothing:
// a text ending in "mm", "in" or "cm" (any case) becomes convert_units of it
// in the preferred unit ("10mm" gives "10.00" with millimetres, "8.5in"
// "215.90"); "max" and "min" stay, though "min" ends in "in".
std::optional<std::string> length_text_on_change(std::string_view text, unit preferred);

// A length field written again when the unit changes from `from` to `to`:
// its leading number converted, two decimals. An empty field stays empty; a
// text with no leading number ("max", "Auto") reads 0 and gives "0.00".
std::string length_in_unit(std::string_view text, unit from, unit to);

// The length a length field's text stands for, in the preferred unit, as
// every check and writer reads it: a text ending in a unit name is taken as
// the field converts it when typed ("70cm" is 700 under millimetres), any
// other must be one plain number (blanks at either end aside). Nothing for
// a text that is neither ("", "320abc", "1e999", "70,5", "cm").
std::optional<double> length_value(std::string_view text, unit preferred);
// A length field's text as a number for the writers: length_value where it
// has one, else its leading number (0 for none), as the fields have always
// been read.
double length_number(std::string_view text, unit preferred);

// The text a length field shows for a length held with more decimals than
// a field writes (a replayed lite step's "0.10000000" or "0.03937008"):
// the number in the form "-0.00". Nothing for any other text, which the
// field shows as it stands.
std::optional<std::string> length_shown(std::string_view text);

// The rows of the imposition windows' hidden unit popup; a row after the
// first names the unit to change to.
inline constexpr std::array<std::string_view, 4> unit_popup_rows{"Change Units to", "mm", "in", "cm"};
// The unit a row of that popup changes to; nothing for the prompt row and
// for a row the popup lacks.
std::optional<unit> unit_popup_choice(int row);

// A popup's row as a settings line or a script gives it: the leading number
// cut toward zero (a text without one reads 0); nothing when that is no row
// of a popup with `rows` rows.
std::optional<int> popup_row(std::string_view value, int rows);

// The text of a `measure` field (sizes and distances) when it loses focus, or
// nothing: a text whose number is not zero in the form "-0.00" ("12abc"
// gives "12.00"); zero, "abc" and the empty text stay as typed.
std::optional<std::string> measure_text_on_leave(std::string_view text);

// The text of a `measure_n` field (offsets and positions) when it loses
// focus, or nothing: the empty text stays; any other text becomes a number
// in the form "-0.00", and a zero keeps a minus sign that was typed ("-",
// "-0" and "-abc" give "-0.00", "abc" gives "0.00").
std::optional<std::string> measure_n_text_on_leave(std::string_view text);

// The page-list word that a released key writes into a page-list field, or
// the empty view for a key with no shortcut. `page_list` fields: o "Odd",
// e "Even", r "Right,Left", b "Bottom,Top"; `page_list_only` fields (with
// `only`): a "All", o "Others". Letter case is ignored.
std::string_view page_list_shortcut(char key, bool only);

}  // namespace orvane::geometry
