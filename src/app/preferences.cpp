#include "app/preferences.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/file_io.h"
#include "app/text_streams.h"

namespace orvane {

namespace {

// A flag of the file is set when it reads as the integer 1 or is the text "1".
bool flag_value(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(value.data() + i, value.data() + value.size(), n);
    return (ec == std::errc() && ptr != value.data() + i && n == 1) || value == "1";
}

void apply_item(app_state& state, std::string_view item) {
    const auto first = item.find('~');
    const std::string_view key = item.substr(0, first);
    std::string_view value;
    if (first != std::string_view::npos) {
        value = item.substr(first + 1);
        value = value.substr(0, value.find('~'));
    }
    if (same_text(key, "ignore_bookmarks")) {
        state.ignore_bookmarks = flag_value(value);
    } else if (same_text(key, "view_imposed")) {
        state.view_imposed = flag_value(value);
    } else if (same_text(key, "pref_unit") && !value.empty()) {
        const int row = unit_row(value);
        // A hand-edited unit that no conversion knows would make every
        // length field empty; the known units are kept in their own spelling.
        state.pref_unit = row >= 0 ? std::string(unit_rows[row]) : std::string("mm");
    }
}

}  // namespace

int unit_row(std::string_view unit) {
    for (int i = 0; i < 3; ++i) {
        if (same_text(unit, unit_rows[i])) return i;
    }
    return -1;
}

void load_preferences(app_state& state) {
    std::error_code ec;
    if (std::filesystem::exists(state.pref_folder, ec)) {
        state.pref_unit = "mm";
        const auto text = read_file(state.pref_folder);
        // Only the first line counts; a CR of a CR LF file is not part of it.
        const auto lines = split_lines(text ? *text : std::string());
        if (!lines.empty()) {
            std::string_view line = lines.front();
            while (true) {
                const auto bar = line.find('|');
                apply_item(state, line.substr(0, bar));
                if (bar == std::string_view::npos) break;
                line.remove_prefix(bar + 1);
            }
        }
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
