/*
 * Moves three preferences between the shared state, one settings line on disk and the Units popup.
 * Loading also stores a second set of start values, and closing compares the two sets to decide
 * whether to offer a save. Units are matched through unit_row, whose result is also the popup's
 * row.
 */
#include "app/preferences.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/settings_line.h"
#include "base/text_streams.h"

namespace orvane {

namespace {

// A flag of the file is set when it reads as the integer 1 or is the text "1".
bool flag_value(std::string_view value) {
    // from_chars does not skip leading blanks, so this does. It stops at the first character that
    // is no digit: " 1" and "1x" set the flag, while "10", "+1" and an empty value do not.
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(value.data() + i, value.data() + value.size(), n);
    return (ec == std::errc() && ptr != value.data() + i && n == 1) || value == "1";
}

// Unknown keys are passed over, and an empty unit keeps the one already set.
void apply_item(app_state& state, std::string_view key, std::string_view value) {
    if (base::same_text(key, "ignore_bookmarks")) {
        state.ignore_bookmarks = flag_value(value);
    } else if (base::same_text(key, "view_imposed")) {
        state.view_imposed = flag_value(value);
    } else if (base::same_text(key, "pref_unit") && !value.empty()) {
        const int row = unit_row(value);
        // A hand-edited unit that no conversion knows would make every
        // length field empty; the known units are kept in their own spelling.
        state.pref_unit = row >= 0 ? std::string(unit_rows[row]) : std::string("mm");
    }
}

}  // namespace

int unit_row(std::string_view unit) {
    // The bound is the length of unit_rows and has to grow with it. "IN" gives 1.
    for (int i = 0; i < 3; ++i) {
        if (base::same_text(unit, unit_rows[i])) return i;
    }
    return -1;
}

std::string preferences_line(const app_state& state) {
    return base::settings_line()
        .add_flag("ignore_bookmarks", state.ignore_bookmarks)
        .add("pref_unit", state.pref_unit)
        .add_flag("view_imposed", state.view_imposed)
        .text();
}

bool preferences_changed(const app_state& state) {
    return !base::same_text(state.pref_unit, state.start_units) ||
           state.view_imposed != state.start_view_imposed ||
           state.ignore_bookmarks != state.start_ignore_bookmarks;
}

base::io_status save_preferences(const app_state& state) {
    // Despite its name, pref_folder is the path of the file itself.
    return base::write_file_atomic(state.pref_folder, preferences_line(state) + "\r\n");
}

void close_preferences(app_state& state, base::user_port& user) {
    // Without a settings folder there is nowhere to write, so no question is asked.
    if (!state.settings_ready) return;
    state.pref_change = false;
    if (preferences_changed(state) && user.question("Save Preferences ?")) state.pref_change = true;
    if (!state.pref_change) return;
    const base::io_status saved = save_preferences(state);
    if (!saved.ok) {
        user.message(base::io_error_message("Unable to save Preferences.", saved));
    }
}

int change_unit(app_state& state, std::string_view row_text, base::user_port& user) {
    // Choosing the unit already in force passes even with windows open, which lets the popup be
    // set back without a message.
    if (!base::same_text(row_text, state.pref_unit) && !state.openwindows.empty()) {
        user.message("Please close all open windows before changing units.");
        return unit_row(state.pref_unit);
    }
    state.pref_unit = std::string(row_text);
    return unit_row(row_text);
}

void load_preferences(app_state& state) {
    std::error_code ec;
    // With the error code, a failed check does not throw but counts as no file.
    if (std::filesystem::exists(state.pref_folder, ec)) {
        // Stands when the line has no unit; the two flags have no such reset and keep their values
        // if their keys are absent.
        state.pref_unit = "mm";
        const auto text = base::read_file(state.pref_folder);
        // Only the first line counts; a CR of a CR LF file is not part of it.
        const auto lines = base::split_lines(text ? *text : std::string());
        if (!lines.empty()) {
            // Every item in order, so a repeated key takes its last value.
            const base::settings_line items = base::settings_line::parse(lines.front());
            for (const base::setting_item& item : items.items()) {
                apply_item(state, item.key, item.value);
            }
        }
        // Taken after parsing, so an unknown unit replaced by "mm" does not count as a change at
        // closing.
        state.start_units = state.pref_unit;
        state.start_view_imposed = state.view_imposed;
        state.start_ignore_bookmarks = state.ignore_bookmarks;
    } else {
        state.ignore_bookmarks = true;
        state.start_ignore_bookmarks = true;
        state.view_imposed = false;
        state.start_view_imposed = false;
        state.pref_unit = "mm";
        state.start_units.clear();
    }
}

}  // namespace orvane
