#pragma once
// What a replay needs from whatever shows the tool windows. The desktop
// implements it by opening the tool's window modally; a headless host runs
// the tool engines directly; tests fake it.

#include <string>
#include <string_view>

#include "frame/run_modes.h"
#include "state/app_state.h"

namespace orvane::scripts {

enum class step_end {
    closed,       // the window has closed (with or without a run); the replay goes on
    stop_replay,  // the step could not be carried out at all; the replay stops
};

// What a host says of a step it has no tool for, before the replay stops:
// "No tool engine for the step WORD yet."
inline std::string no_engine_message(std::string_view word) {
    return "No tool engine for the step " + std::string(word) + " yet.";
}

class tool_step_host {
public:
    virtual ~tool_step_host() = default;
    // Shows the window of the tool step `word` (its name as the tool table
    // writes it) for one replayed step and returns when it has closed. The
    // window applies `settings_line` (see step_settings), then acts by
    // decide_scripted_step and ends its run with finish_tool_run. The replay
    // has entered `word` in the open windows before the call and removes it
    // afterwards if the window has not.
    virtual step_end show_tool_step(std::string_view word, std::string_view settings_line,
                                    app_state& state) = 0;
};

}  // namespace orvane::scripts
