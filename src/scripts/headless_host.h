#pragma once
// Running tool steps without a display: each step word maps to its tool's
// engine, which runs on the current files with the step's settings. Serves
// the tests and the benchmark driver; the desktop opens windows instead.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ports.h"
#include "app/settings_line.h"
#include "scripts/tool_side.h"
#include "scripts/tool_step_host.h"

namespace orvane::scripts {

// A tool's engine: runs on `files` with `settings` and reports each file. It
// reads what else it needs of the shared state (unit, presets, options) and
// tells the user what its window would (through `user`); the file list is
// changed by the caller from the result (finish_tool_run), not by the engine.
using tool_engine = std::function<tool_run_result(const settings_line& settings,
                                                  const std::vector<std::filesystem::path>& files,
                                                  app_state& state, user_port& user)>;

class tool_engine_registry {
public:
    // Registers the engine under its step word (as the tool table writes it).
    void add(std::string_view word, tool_engine engine);
    const tool_engine* find(std::string_view word) const;

private:
    std::unordered_map<std::string, tool_engine> engines_;
};

// The engines of the tools built so far. Each tool adds its line here.
tool_engine_registry builtin_tool_engines();

// "No tool engine for the step WORD yet."
std::string no_engine_message(std::string_view word);

// What the headless host does where a window would wait for "RESUME".
enum class resume_policy {
    resume,  // as if the user pressed RESUME at once with the recorded settings
    close,   // as if the user closed the window without a run
};

class headless_host final : public tool_step_host {
public:
    headless_host(const tool_engine_registry& engines, user_port& user,
                  resume_policy policy = resume_policy::resume)
        : engines_(engines), user_(user), policy_(policy) {}

    // A step without an engine says so and stops the replay, so that no later
    // step works on files this step should have changed.
    step_end show_tool_step(std::string_view word, std::string_view settings_line,
                            app_state& state) override;

private:
    const tool_engine_registry& engines_;
    user_port& user_;
    resume_policy policy_;
};

// One line of the benchmark driver's report.
struct step_report {
    std::filesystem::path input;
    std::filesystem::path output;  // empty when the file failed
    double milliseconds = 0;
    std::string text;  // the file's result text or failure message
    bool ok = false;
};

// Runs one tool step, as a replay would (run mode "r"), on each file alone
// and reports each. A word without an engine gives no_engine_message and no
// reports.
struct step_run {
    std::vector<step_report> reports;
    std::string error;
};
step_run run_step_on_each(const tool_engine_registry& engines, std::string_view word,
                          std::string_view settings_line, const std::vector<std::filesystem::path>& files,
                          user_port& user);

}  // namespace orvane::scripts
