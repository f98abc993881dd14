#include "app/launcher.h"

#include <string>

namespace orvane {

void end_recording(app_state& state, base::user_port& user) {
    state.run_mode.clear();
    if (!state.script_file_out.is_open()) return;
    const std::string file = state.script_file_out.file().filename().string();
    const base::io_status written = state.script_file_out.close();
    if (!written.ok) {
        user.message(base::io_error_message("Unable to save script " + file, written));
    }
}

menu_press_result press_menu_button(app_state& state, int index, std::string_view script_caption,
                                    base::user_port& user) {
    // Every press lets the filter notice appear again in the next tool.
    state.filter_warning = false;
    const menu_entry* entry = find_menu_entry(index);
    if (!entry) return {};

    if (index == pdf_view_button_index) {
        if (base::find_text(state.openwindows, "pdf_view") < 0) user.message("Only available on Mac OS");
        return {};
    }
    if (index == script_button_index && !base::same_text(script_caption, "SCRIPT")) {
        // A tool window still open would record its step into a script
        // already ended; the press is not lost without a word.
        if (!state.openwindows.empty()) {
            user.message(std::string(stop_script_open_windows_text));
            return {};
        }
        end_recording(state, user);
        return {menu_press::recording_stopped, entry};
    }
    if (!claim_window(state, entry->key)) return {};
    return {menu_press::open_window, entry};
}

}  // namespace orvane
