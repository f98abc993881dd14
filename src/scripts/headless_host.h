#pragma once
// Running tool steps without a display: each step word maps to its tool, and
// a replayed step runs the tool on the current files with the step's
// settings. Serves the tests and the benchmark driver; the desktop opens the
// tool windows instead.
//
// Two kinds of tools can be registered:
// - a frame tool, which works file by file through the tool-window frame
//   (run_tool): its description and a new engine for each step;
// - a whole-run tool, whose run is not one output per input (combine,
//   gang-up, blank PDF, photo album): a function that runs on all files and
//   reports what it wrote; the file list then follows the tool's rule.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "frame/tool_run.h"
#include "frame/tool_side.h"
#include "frame/tool_step_host.h"

namespace orvane::scripts {

// A tool of the frame, made afresh for each step as its window would be.
struct frame_tool {
    tool_description description;
    std::unique_ptr<tool_engine> engine;
};
using frame_tool_factory = std::function<frame_tool(app_state& state)>;

// A whole-run tool: runs on `files` with `settings` and reports each file. It
// reads what else it needs of the shared state and tells the user what its
// window would; the caller changes the file list from the result.
using whole_run_tool = std::function<tool_run_result(const base::settings_line& settings,
                                                     const std::vector<std::filesystem::path>& files,
                                                     app_state& state, base::user_port& user)>;

class tool_registry {
public:
    // Registers a tool under its step word (as the tool table writes it).
    void add_frame_tool(std::string_view word, frame_tool_factory factory);
    void add_whole_run_tool(std::string_view word, whole_run_tool run);
    bool has(std::string_view word) const;
    const frame_tool_factory* frame(std::string_view word) const;
    const whole_run_tool* whole_run(std::string_view word) const;
    // Every registered step word, sorted (for tests that walk every tool).
    std::vector<std::string> words() const;

private:
    std::unordered_map<std::string, frame_tool_factory> frame_;
    std::unordered_map<std::string, whole_run_tool> whole_run_;
};

// What the headless host does where a window would wait for "RESUME".
enum class resume_policy {
    resume,  // as if the user pressed RESUME at once with the recorded settings
    close,   // as if the user closed the window without a run
};

class headless_host final : public tool_step_host {
public:
    headless_host(const tool_registry& tools, base::user_port& user,
                  resume_policy policy = resume_policy::resume)
        : tools_(tools), user_(user), policy_(policy) {}

    // A step without an engine says so and stops the replay, so that no later
    // step works on files this step should have changed.
    step_end show_tool_step(std::string_view word, std::string_view settings_line, app_state& state) override;

private:
    const tool_registry& tools_;
    base::user_port& user_;
    resume_policy policy_;
};

// One line of the benchmark driver's report.
struct step_report {
    std::filesystem::path input;
    std::filesystem::path output;  // empty when nothing was written
    double milliseconds = 0;
    std::string text;  // the last thing the run said: its result text or failure message
    bool ok = false;
};

struct step_run {
    std::vector<step_report> reports;
    std::string error;  // a word that is no tool word, or has no engine yet
};

// What becomes of the last file's tool engine (the file it read, every
// object parsed) once its run is reported: freed, or, for a process that
// ends right after the run (the headless runner), left for the process's
// end to take back at once, as freeing a long file's objects one by one
// costs more than the run's last phase. An engine's destructor only frees
// memory. The engines of the files before the last are always freed.
enum class last_engine { freed, left_to_process_end };

// The main menu's options a step reads, as the desktop's shared state holds
// them for every tool: a replay takes the main menu's own.
struct menu_options {
    // The main menu's Ignore Bookmarks box, ticked as it is where pref.txt
    // is absent.
    bool ignore_bookmarks = true;
};

// Runs one tool step, as a replay would (run mode "r"), on each file alone
// and reports each; a whole-run tool that joins its files into one output
// (combine) runs once on all of them. Messages of the run also reach `user`.
step_run run_step_on_each(const tool_registry& tools, std::string_view word, std::string_view settings_line,
                          const std::vector<std::filesystem::path>& files, base::user_port& user,
                          last_engine last = last_engine::freed, const menu_options& menu = {});

// Runs one tool step once over all `files`, as a replay runs it on the file
// list (and a window on the files chosen), and reports each file the run
// reached: the run's guard against writing over an input sees every one of
// them, and its summary counts them all. A run refused before any file,
// and a tool that joins its files into one output, give one report.
step_run run_step_on_all(const tool_registry& tools, std::string_view word, std::string_view settings_line,
                         const std::vector<std::filesystem::path>& files, base::user_port& user,
                         last_engine last = last_engine::freed, const menu_options& menu = {});

}  // namespace orvane::scripts
