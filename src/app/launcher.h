#pragma once
// Opening tool windows from the main menu: every tool window exists at most
// once, under its key in openwindows, and the main menu waits while it is
// open.

#include <string_view>

#include "app/main_menu_catalogue.h"
#include "base/ports.h"
#include "state/app_state.h"
#include "state/open_windows.h"

namespace orvane {

// Ends a script recording: no run mode, and the recorded script written to
// its file (a script that cannot be written is reported).
void end_recording(app_state& state, base::user_port& user);

enum class menu_press { nothing, open_window, recording_stopped };

// What STOP SCRIPT says while a window is open, and the recording goes on.
inline constexpr std::string_view stop_script_open_windows_text =
    "Please close all open windows before stopping the script.";

struct menu_press_result {
    menu_press what = menu_press::nothing;
    const menu_entry* entry = nullptr;  // the window to open, for open_window
};

// The main menu's handler of a tool button press. script_caption is the
// SCRIPT button's caption ("SCRIPT" or "STOP SCRIPT"). For open_window the
// key is already listed and the caller shows the window modally; for
// recording_stopped the recording has ended and the caller hides the record
// buttons and captions the SCRIPT button "SCRIPT" in blue.
menu_press_result press_menu_button(app_state& state, int index, std::string_view script_caption,
                                    base::user_port& user);

}  // namespace orvane
