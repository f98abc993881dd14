#pragma once
// "pref.txt": the main menu's three preferences (ignore bookmarks, preferred
// unit, view output) as one settings line, for example
// ignore_bookmarks~1|pref_unit~mm|view_imposed~0

#include <string>
#include <string_view>

#include "app/app_state.h"

namespace orvane {

// The units the Units popup offers, by row.
inline constexpr std::string_view unit_rows[] = {"mm", "in", "cm"};

// The popup row of a unit (letter case ignored), or -1 for another text.
int unit_row(std::string_view unit);

// Loads state.pref_folder into the preferences and records the start values.
// Without the file: bookmarks ignored, view output off, unit "mm" and an
// empty start unit, so that closing offers to save. An unknown unit falls
// back to "mm".
void load_preferences(app_state& state);

}  // namespace orvane
