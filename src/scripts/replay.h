#pragma once
// Replaying scripts: the script window's replay with its runs, batches and
// chained scripts, and the gang tool's replay of a script it holds in memory.
//
// Every replay sets the run mode "r" and switches the view-output option off
// for its duration, and gives the run mode, the view-output option and the
// ignore-bookmarks box back on every way out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "frame/run_modes.h"
#include "frame/tool_step_host.h"
#include "scripts/script_text.h"
#include "state/app_state.h"

namespace orvane::scripts {

// What the script window holds for a run: the chosen script, the files to
// process, the batch size text ("files at a time", empty for one run over all
// files) and the variable list's rows (name, value).
struct script_window_state {
    std::string script;
    std::vector<std::filesystem::path> file_list;
    std::string no_files;
    std::vector<std::pair<std::string, std::string>> variables;
};

// Messages of the replay itself (and refused_name_message of script_text.h).
std::string missing_script_message(std::string_view name);     // "This script does not exist: NAME"
std::string chain_loop_message(std::string_view name);         // chain back to a running script
std::string unable_to_execute_message(std::string_view name);  // "Unable to execute NAME"
// A tool step refused or wrote nothing: "The script stopped at step 2
// (rotate) on in.pdf." (without " on ..." when it stopped before any file).
std::string step_stopped_message(std::size_t step, std::string_view word, const std::filesystem::path& file);
// A tool step reached with no current file.
std::string no_files_message(std::size_t step, std::string_view word);

// The file of a script in the scripts folder; nullopt for a name that is not
// a plain file name (a path separator, "..", a control character).
std::optional<std::filesystem::path> script_file_path(const std::filesystem::path& scripts_folder,
                                                      std::string_view name);

// The name under which a script is stored, found in the scripts folder
// whatever its letter case; nullopt when there is none or the name is unsafe.
std::optional<std::string> find_script(const std::filesystem::path& scripts_folder, std::string_view name);

class script_runner {
public:
    script_runner(app_state& state, tool_step_host& host, base::user_port& user)
        : state_(state), host_(host), user_(user) {}

    // The run of "Execute Script": variables, base file, then one replay over
    // all files or one replay per whole batch. A "continue" step chains the
    // named script, which runs inside the replay that named it. A script
    // naming an unknown step is refused before any step runs; a tool step
    // reached with no file, refused, or writing nothing stops the run with
    // one message naming the step and the file, and no window stays open.
    void do_script(const script_window_state& window);

    // One replay of the chosen script on the current files (files dropped on
    // the export button), with the variables of the last run. `window` is
    // what the window holds; a "continue" step changes it as in a run.
    void replay(const script_window_state& window);
    void replay(const std::string& name);

    // The window state as the run left it: a "continue" step replaces the
    // file list and a chained script becomes the chosen script.
    const script_window_state& window() const { return window_; }

    // True when a step or a chain stopped the run.
    bool stopped() const { return stopped_; }

private:
    void run_window();
    void replay_script(const std::string& name);
    void replay_text(std::string_view text, std::string& next_script);
    // One tool step, the `number`th step of its script; false when the
    // replay stops there (it has said why).
    bool replay_tool_step(std::size_t number, std::string_view word, base::line_reader& reader);
    void start_next_script(const std::string& next_script);

    app_state& state_;
    tool_step_host& host_;
    base::user_port& user_;
    script_window_state window_;
    std::vector<std::string> running_;  // the chain of scripts now replaying, outermost first
    bool stopped_ = false;
};

// The gang tool's replay: reads `text` (a whole script) from memory and opens
// the window of each tool step it knows; all other lines are passed over.
// No file is written or read.
void execute_script_text(std::string_view text, app_state& state, tool_step_host& host);

// The same replay of a saved script by its name; "Unable to execute NAME"
// when it has no readable file, with nothing changed but the script's name.
void execute_script(std::string_view name, app_state& state, tool_step_host& host, base::user_port& user);

}  // namespace orvane::scripts
