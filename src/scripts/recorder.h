#pragma once
// Recording a script into the shared stream `script_file_out` while the run
// mode is "n": starting a recording and the main menu's record buttons
// (WAIT, INFO, SAVE, RECALL, BASE, NEW), which in the run mode "r" move files
// and the wait flag instead. Stopping a recording is the main menu's SCRIPT
// button (press_menu_button). A tool's step after each run is recorded by
// the frame (frame/step_recording.h), which every tool's run reaches.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "frame/step_recording.h"
#include "state/app_state.h"

namespace orvane::scripts {

// Starts recording into the script file `state.script_name`: replacing it by
// a file holding only the description line, or appending to it (a last line
// without a line end is ended first, so the next step starts a line of its
// own). Sets the run mode "n".
void start_recording(app_state& state, bool replace, std::string_view description);

enum class record_button { wait, info, save, recall, base, new_file };

// What the record buttons ask of the user while recording.
struct record_prompts {
    base::user_port& user;  // the question "Wait for user input ?"
    // The "User Message" dialog: the message as typed, line breaks included.
    std::function<std::string()> user_message;
};

inline constexpr std::string_view wait_question = "Wait for user input ?";

// A press of a record button, by the user or by a replay. With the run mode
// "n" it writes its step; with "r" it moves files and the wait flag; with the
// empty run mode it does nothing. "new" with no files and "base" with no base
// file do nothing, so no empty file reference reaches a tool.
void press_record_button(record_button button, app_state& state, record_prompts& prompts);

}  // namespace orvane::scripts
