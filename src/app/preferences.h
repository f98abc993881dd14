#pragma once
// "pref.txt": the main menu's three preferences (ignore bookmarks, preferred
// unit, view output) as one settings line, for example
// ignore_bookmarks~1|pref_unit~mm|view_imposed~0

#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/ports.h"
#include "state/app_state.h"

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

// The settings line of the preferences as they stand, without line end.
std::string preferences_line(const app_state& state);

// The unit, the view-output tick or the ignore-bookmarks tick differs from
// what was loaded at start (letter case ignored). After a start without
// "pref.txt" the unit always counts as changed, so the first close offers to
// save.
bool preferences_changed(const app_state& state);

// Writes "pref.txt" atomically: the settings line and CR LF.
base::io_status save_preferences(const app_state& state);

// The main window's closing: when the start-up got past the settings folder
// and the preferences changed, asks "Save Preferences ?" and on Yes writes
// "pref.txt". A file that cannot be written is reported.
void close_preferences(app_state& state, base::user_port& user);

// The Units popup changed to the row's text. Refused with "Please close all
// open windows before changing units." while a tool window is open. Returns
// the row the popup must show afterwards.
int change_unit(app_state& state, std::string_view row_text, base::user_port& user);

}  // namespace orvane
