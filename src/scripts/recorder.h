#pragma once
// Recording a script into the shared stream `script_file_out` while the run
// mode is "n": starting a recording, a tool's step after each run, and the
// main menu's record buttons (WAIT, INFO, SAVE, RECALL, BASE, NEW), which in
// the run mode "r" move files and the wait flag instead. Stopping a recording
// is the main menu's SCRIPT button (press_menu_button).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "state/app_state.h"

namespace orvane::scripts {

// Starts recording into the script file `state.script_name`: replacing it by
// a file holding only the description line, or appending to it (a last line
// without a line end is ended first, so the next step starts a line of its
// own). Sets the run mode "n".
void start_recording(app_state& state, bool replace, std::string_view description);

// A tool's step, at the end of its run: its word on one line and its settings
// line on the next, ending with the preferred unit's item (with_step_unit);
// nothing unless a script is being recorded.
void record_tool_step(app_state& state, std::string_view word, std::string_view settings_line);

// What a tool writes as its step (its word and settings line; a tool that
// runs others writes theirs too), recorded as record_tool_step records each
// tool step: `write` writes into a scratch writer, and every tool step of
// what it wrote gains the unit item.
void record_steps(app_state& state, const std::function<void(base::line_writer&)>& write);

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
