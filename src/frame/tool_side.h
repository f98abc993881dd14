#pragma once
// The tool side of a script: what every scriptable tool window does when a
// replay shows it (its timer's decision, its settings line with the script
// variables substituted), and how a run changes the shared file list. Tools
// that work file by file get the replace-or-drop rule from the frame's
// run_tool (keeping the inputs when their description says so, as the OPA
// marks tool does); the tools whose runs are not one output per input
// (combine, gang-up, blank PDF, photo album) report a tool_run_result and
// end their run with finish_tool_run, which applies the rule of their word.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_line.h"
#include "frame/run_modes.h"
#include "state/app_state.h"

namespace orvane::scripts {

// What a tool window opened by a replay does when its one-shot timer fires.
enum class step_decision {
    stay_open,      // no files: nothing runs (the script window's replay stops before it)
    await_resume,   // a "wait" step came before: the action button reads "RESUME"
    run_and_close,  // the tool runs on the current files and the window closes
};

step_decision decide_scripted_step(std::string_view word, const app_state& state);

// How a tool's run leaves the shared file list while a script is recorded or replayed.
enum class file_rule {
    replace_each,  // each input's place takes the output written from it
    keep_inputs,   // the list stays as it was (the OPA marks tool)
    one_output,    // the list holds the run's one output alone (combine, an album)
    all_outputs,   // the list holds every output in the order written (gang-up)
    new_file,      // the list holds the new file alone (blank PDF)
};

file_rule file_rule_for(std::string_view word);

// What happened to one input file of a run.
struct file_outcome {
    std::filesystem::path input;
    bool ok = false;
    // The output that takes the input's place in the file list.
    std::filesystem::path output;
    // The result text (or the failure's message) shown for this file.
    std::string text;
};

// A whole run over the current files.
struct tool_run_result {
    std::vector<file_outcome> files;
    // Every file written, in the order written.
    std::vector<std::filesystem::path> outputs;
    // The rule for this run when it differs from the tool's usual one (the
    // photo album gives one album when it combines its images).
    std::optional<file_rule> rule;
    // The summary shown after the run.
    std::string summary;
};

// The file list after a run, by the rule. A file that failed is dropped, so
// the next step never works on an older output or on an unprocessed input.
std::vector<std::filesystem::path> files_after_run(file_rule rule,
                                                   const std::vector<std::filesystem::path>& inputs,
                                                   const tool_run_result& run);

// Notes for a replay whether a whole run did its step: it failed when no
// file came through and nothing was written, on its first named input (or
// the first current file).
void note_run_result(app_state& state, const tool_run_result& run);

// The end of a tool's run in a window: while a script is recorded or replayed
// the file list takes the outputs. Returns true when the window is to close
// itself because the run was started by "RESUME" (the wait is then cleared).
bool finish_tool_run(std::string_view word, app_state& state, const tool_run_result& run);

// The settings line of a replayed tool step as the window applies it: split
// into items, each value with the script variables substituted.
base::settings_line step_settings(std::string_view line, const app_state& state);
// The same for a tool's load_script: reads exactly one line (the empty line
// at the end of the script) and gives its items.
base::settings_line read_step_settings(base::line_reader& script, const app_state& state);

}  // namespace orvane::scripts
