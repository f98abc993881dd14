#pragma once
// What the shared input fields do to their text: the length fields write
// numbers in the fixed two-decimal form when left (a length typed with a
// unit's name is held_length::naming_unit's); the page-list fields turn one
// key into a page-list word.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane::geometry {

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
// nothing: one plain number above zero, in the form "0.00" when that is
// the same number ("12.5" gives "12.50"); zero, a negative ("-3", which a
// size refuses as typed), a number with more decimals ("12.345"), and every
// text that is not one number ("12abc", "70,5", "1e999", "") stay as typed.
std::optional<std::string> measure_text_on_leave(std::string_view text);

// The text of a `measure_n` field (offsets and positions) when it loses
// focus, or nothing: one plain number in the form "-0.00" when that is the
// same number, a zero keeping a minus sign that was typed ("-0" gives
// "-0.00", "0" "0.00"); every other text stays as typed ("", "-", "abc",
// "70,5", "12.345").
std::optional<std::string> measure_n_text_on_leave(std::string_view text);

// The page-list word that a released key writes into a page-list field, or
// the empty view for a key with no shortcut. `page_list` fields: o "Odd",
// e "Even", r "Right,Left", b "Bottom,Top"; `page_list_only` fields (with
// `only`): a "All", o "Others". Letter case is ignored.
std::string_view page_list_shortcut(char key, bool only);

}  // namespace orvane::geometry
