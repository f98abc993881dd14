#include "scripts/replay.h"

#include <cmath>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/text_compare.h"
#include "frame/step_words.h"
#include "frame/tool_run.h"
#include "frame/tool_side.h"
#include "frame/variables.h"
#include "geometry/number_text.h"
#include "scripts/recorder.h"
#include "scripts/script_text.h"
#include "state/open_windows.h"

namespace orvane::scripts {

std::string missing_script_message(std::string_view name) {
    return "This script does not exist: " + std::string(name);
}
std::string chain_loop_message(std::string_view name) {
    return "The script " + std::string(name) + " is already running; the chain of scripts stops.";
}
std::string unable_to_execute_message(std::string_view name) {
    return "Unable to execute " + std::string(name);
}
namespace {
std::string stopped_at(std::size_t step, std::string_view word) {
    return "The script stopped at step " + std::to_string(step) + " (" + std::string(word) + ")";
}
}  // namespace
std::string step_stopped_message(std::size_t step, std::string_view word, const std::filesystem::path& file) {
    std::string text = stopped_at(step, word);
    if (!file.empty()) text += " on " + file.filename().string();
    return text + ".";
}
std::string no_files_message(std::size_t step, std::string_view word) {
    return stopped_at(step, word) + ": it has no file to work on.";
}

std::optional<std::filesystem::path> script_file_path(const std::filesystem::path& scripts_folder,
                                                      std::string_view name) {
    if (!base::is_safe_file_name(name)) return std::nullopt;
    return scripts_folder / (std::string(name) + std::string(script_extension));
}

std::optional<std::string> find_script(const std::filesystem::path& scripts_folder, std::string_view name) {
    if (!base::is_safe_file_name(name)) return std::nullopt;
    const std::string wanted = std::string(name) + std::string(script_extension);
    std::optional<std::string> found;
    for (const auto& entry : base::list_files(scripts_folder)) {
        if (entry == wanted) return std::string(name);
        if (!found && base::same_text(entry, wanted))
            found = entry.substr(0, entry.size() - script_extension.size());
    }
    return found;
}

namespace {

// Puts back what a replay changed for its duration, however it ends.
class replay_mode_guard {
public:
    replay_mode_guard(app_state& state, bool restore_ignore_bookmarks)
        : state_(state),
          view_imposed_(state.view_imposed),
          ignore_bookmarks_(state.ignore_bookmarks),
          restore_ignore_bookmarks_(restore_ignore_bookmarks) {
        state_.view_imposed = false;
        state_.run_mode = run_mode_replaying;
    }
    ~replay_mode_guard() { restore(); }
    replay_mode_guard(const replay_mode_guard&) = delete;
    replay_mode_guard& operator=(const replay_mode_guard&) = delete;

    void restore() {
        if (restored_) return;
        restored_ = true;
        state_.run_mode.clear();
        state_.view_imposed = view_imposed_;
        if (restore_ignore_bookmarks_) state_.ignore_bookmarks = ignore_bookmarks_;
    }

private:
    app_state& state_;
    bool view_imposed_;
    bool ignore_bookmarks_;
    bool restore_ignore_bookmarks_;
    bool restored_ = false;
};

// One tool step: skipped, with its settings line left for the loop, when
// its window is already open; else the window is shown with that line.
step_end run_tool_step(std::string_view word, base::line_reader& reader, app_state& state,
                       tool_step_host& host) {
    if (base::find_text(state.openwindows, word) >= 0) return step_end::closed;
    const step_unit recorded = split_step_unit(next_line(reader));
    claim_window(state, word);
    // The window releases its name as it closes; a window that did not (or
    // failed) must not block its tool for the rest of the session.
    struct release_on_exit {
        app_state& state;
        std::string_view word;
        ~release_on_exit() { release_window(state, word); }
    } release{state, word};
    // The step's lengths read in the unit they were recorded in; the user's
    // unit comes back after it, unless the step's window changed it.
    struct unit_for_step {
        app_state& state;
        std::string preferred;
        std::optional<std::string> recorded;
        ~unit_for_step() {
            if (recorded && state.pref_unit == *recorded) state.pref_unit = preferred;
        }
    } unit{state, state.pref_unit, recorded.unit};
    if (recorded.unit) state.pref_unit = *recorded.unit;
    return host.show_tool_step(word, recorded.line, state);
}

// The main menu's button that a replay presses for a step.
record_button button_of(step_kind kind) {
    switch (kind) {
        case step_kind::info: return record_button::info;
        case step_kind::wait: return record_button::wait;
        case step_kind::save: return record_button::save;
        case step_kind::recall: return record_button::recall;
        case step_kind::base: return record_button::base;
        default: return record_button::new_file;
    }
}

std::string first_bar_field(std::string_view line) { return std::string(line.substr(0, line.find('|'))); }

std::string second_bar_field(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string_view rest = line.substr(bar + 1);
    return std::string(rest.substr(0, rest.find('|')));
}

}  // namespace

void script_runner::do_script(const script_window_state& window) {
    window_ = window;
    stopped_ = false;
    run_window();
}

void script_runner::run_window() {
    set_run_variables(window_.variables, state_.script_key, state_.script_var);
    state_.files.clear();
    state_.script_temp.clear();
    if (window_.file_list.size() == 1) state_.base_file = window_.file_list.front();

    if (window_.no_files.empty()) {
        state_.files = window_.file_list;
        state_.wait = false;
        replay_script(window_.script);
        return;
    }

    const double size = geometry::read_number(window_.no_files);
    const double quotient = static_cast<double>(window_.file_list.size()) / size;
    if (!std::isfinite(quotient) || quotient < 1) return;
    const auto batches = static_cast<std::int64_t>(
        std::min<double>(std::trunc(quotient), static_cast<double>(base::limits::max_user_count)));

    std::size_t cursor = 0;
    const std::string started_with = window_.no_files;
    for (std::int64_t b = 0; b < batches && !stopped_; ++b) {
        state_.files.clear();
        state_.script_temp.clear();
        // A chained script may have changed the list and the batch size; rows
        // are taken by position and never past the list's end. A size it
        // emptied takes no row at all: the rows are done.
        if (window_.no_files != started_with && geometry::read_number(window_.no_files) < 1) break;
        bool out_of_rows = false;
        for (double n = 1; n <= geometry::read_number(window_.no_files); ++n) {
            if (cursor >= window_.file_list.size()) {
                out_of_rows = true;
                break;
            }
            state_.files.push_back(window_.file_list[cursor++]);
        }
        if (out_of_rows) break;
        state_.wait = false;
        replay_script(window_.script);
    }
}

void script_runner::replay(const script_window_state& window) {
    stopped_ = false;
    window_ = window;
    // A chained script renames window_.script while this replay still runs.
    const std::string name = window_.script;
    replay_script(name);
}

void script_runner::replay(const std::string& name) {
    script_window_state window;
    window.script = name;
    replay(window);
}

void script_runner::replay_script(const std::string& name) {
    const auto file = script_file_path(state_.scripts_folder, name);
    if (!file) {
        user_.message(refused_name_message(name));
        stopped_ = true;
        return;
    }
    state_.script_name = *file;
    // read_file refuses what is no regular file and never throws, also for a
    // name the file system cannot take.
    const auto text = base::read_file(*file);
    if (!text) {
        user_.message(missing_script_message(name));
        stopped_ = true;
        return;
    }
    // A misspelt word would pass over its step, and every later step would
    // work on files that step never changed.
    if (const auto unknown = find_unknown_step(*text, state_.openwindows)) {
        user_.message(unknown_step_message(*unknown));
        stopped_ = true;
        return;
    }
    std::string next_script;
    running_.push_back(name);
    struct pop_on_exit {
        std::vector<std::string>& running;
        ~pop_on_exit() { running.pop_back(); }
    } pop{running_};
    replay_text(*text, next_script);
    if (!next_script.empty() && !stopped_) start_next_script(next_script);
}

void script_runner::replay_text(std::string_view text, std::string& next_script) {
    replay_mode_guard guard(state_, true);
    record_prompts prompts{user_, {}};
    base::line_reader reader;
    reader.open_text(text);
    std::size_t number = 0;
    while (!reader.at_end() && !stopped_) {
        const auto step = classify_step(next_line(reader));
        if (!step) continue;
        ++number;
        switch (step->kind) {
            case step_kind::info:
            case step_kind::wait: {
                const std::string message = next_line(reader);
                if (!message.empty()) user_.message(message_display_text(message));
                press_record_button(button_of(step->kind), state_, prompts);
                break;
            }
            case step_kind::save:
            case step_kind::recall:
            case step_kind::base:
            case step_kind::new_file: press_record_button(button_of(step->kind), state_, prompts); break;
            case step_kind::continue_script:
                next_script = next_line(reader);
                window_.file_list = state_.files;
                break;
            case step_kind::tool:
                if (!replay_tool_step(number, step->word, reader)) stopped_ = true;
                break;
        }
    }
    guard.restore();
}

bool script_runner::replay_tool_step(std::size_t number, std::string_view word, base::line_reader& reader) {
    const bool listed = base::find_text(state_.openwindows, word) >= 0;
    if (!listed && decide_scripted_step(word, state_) == step_decision::stay_open) {
        // A window with no file would wait for someone to close it.
        user_.message(no_files_message(number, word));
        return false;
    }
    note_run_started(state_);
    if (run_tool_step(word, reader, state_, host_) == step_end::stop_replay) return false;
    if (!state_.run_failed) return true;
    // The tool has said why; every later step would work on files this
    // one did not change.
    user_.message(step_stopped_message(number, word, state_.run_failed_on));
    return false;
}

void script_runner::start_next_script(const std::string& next_script) {
    const std::string named = first_bar_field(next_script);
    if (!script_file_path(state_.scripts_folder, named)) {
        user_.message(refused_name_message(named));
        stopped_ = true;
        return;
    }
    // The script is chosen from the list of scripts, where names match
    // whatever their letter case.
    const auto found = find_script(state_.scripts_folder, named);
    if (!found) {
        user_.message(missing_script_message(named));
        stopped_ = true;
        return;
    }
    const std::string& name = *found;
    const auto file = script_file_path(state_.scripts_folder, name);
    for (const auto& running : running_) {
        if (base::same_text(running, name)) {
            user_.message(chain_loop_message(name));
            stopped_ = true;
            return;
        }
    }
    if (running_.size() >= static_cast<std::size_t>(base::limits::max_script_chain_depth)) {
        user_.message(chain_loop_message(name));
        stopped_ = true;
        return;
    }
    const auto text = base::read_file(*file);
    if (!text) {
        user_.message(missing_script_message(name));
        stopped_ = true;
        return;
    }
    // Choosing the next script loads it: its variables, all without a value.
    window_.script = name;
    window_.no_files = second_bar_field(next_script);
    window_.variables.clear();
    for (const auto& v : load_script_text(*text).variables) window_.variables.emplace_back(v, std::string());
    run_window();
}

void execute_script_text(std::string_view text, app_state& state, tool_step_host& host) {
    replay_mode_guard guard(state, false);
    base::line_reader reader;
    reader.open_text(text);
    while (!reader.at_end()) {
        const auto word = classify_gang_step(next_line(reader));
        if (!word) continue;
        if (run_tool_step(*word, reader, state, host) == step_end::stop_replay) break;
    }
    guard.restore();
}

void execute_script(std::string_view name, app_state& state, tool_step_host& host, base::user_port& user) {
    const auto file = script_file_path(state.scripts_folder, name);
    if (!file) {
        user.message(unable_to_execute_message(name));
        return;
    }
    state.script_name = *file;
    const auto text = base::read_file(*file);
    if (!text) {
        user.message(unable_to_execute_message(name));
        return;
    }
    execute_script_text(*text, state, host);
}

}  // namespace orvane::scripts
