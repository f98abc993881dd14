/*
 * Holds the state and the rules behind the script window without touching a widget. Choosing a
 * script loads its steps into seq_name_ and seq_params_, two vectors that run in parallel and must
 * change together. Step edits stay in memory until modify_script_action() writes the file. A run
 * gets a snapshot from run_window_state(), and follow_run() brings back the script, files and
 * batch size it ended with. Hot-folder passes put the taken file on the list and go through the
 * same run. The window reads controls() after each action to learn what to show and enable.
 */
#include "scripts/scripts_window_model.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "frame/run_modes.h"
#include "geometry/number_text.h"
#include "scripts/recorder.h"
#include "scripts/replay.h"

namespace orvane::scripts {

namespace fs = std::filesystem;

// With 3 rows and "2" the ending is " - 3 Files, 2 files at a time.", and with 1 row and "1" it is
// " - 1 File, 1 file at a time.". The batch size is shown as typed, not as the number read from
// it.
std::string execute_caption_for(std::size_t rows, std::string_view no_files) {
    const double size = geometry::read_number(no_files);
    std::string suffix;
    if (size > 0) {
        suffix = ", " + std::string(no_files) + (size == 1 ? " file at a time." : " files at a time.");
    }
    // With no files the batch size is left out too. Text that does not read as a number above 0
    // gives no batch part for any count.
    if (rows == 0) return std::string(execute_caption);
    if (rows == 1) return std::string(execute_caption) + " - 1 File" + suffix;
    return std::string(execute_caption) + " - " + std::to_string(rows) + " Files" + suffix;
}

std::string no_files_label_for(std::string_view no_files) {
    // The laid-out spelling of the singular label is kept as it is.
    return geometry::read_number(no_files) == 1 ? "file at at time" : "files at a time";
}

// Splits a step's line at "|" into rows and each row at "~" into name and value. "A~1|B" gives A
// with value 1, then B with no value and had_separator false. An empty line still gives one row,
// with both texts empty.
std::vector<param_row> param_rows(std::string_view word, std::string_view line) {
    std::string items_line(line);
    // A wait step's line is its message: one row, whatever "|" it holds.
    const bool wait = base::same_text(word, "wait");
    // The added name lets the loop treat the message as an ordinary named value. params_line()
    // leaves the name out again.
    if (wait) items_line = "Info~" + items_line;
    std::vector<param_row> rows;
    std::size_t start = 0;
    while (true) {
        // For a wait step the search is skipped, so the whole line becomes a single item.
        const std::size_t bar = wait ? std::string::npos : items_line.find('|', start);
        const std::string_view item =
            std::string_view(items_line)
                .substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        param_row row;
        const std::size_t t1 = item.find('~');
        if (t1 == std::string_view::npos) {
            row.parameter = std::string(item);
            // Remembers that the item was a bare word, so that params_line() writes "B" back and
            // not "B~".
            row.had_separator = false;
        } else {
            row.parameter = std::string(item.substr(0, t1));
            const std::string_view rest = item.substr(t1 + 1);
            // The value ends at a second "~" if there is one: "A~1~2" gives the value 1. If none
            // follows, find() returns npos and the rest is taken whole.
            row.value = std::string(rest.substr(0, rest.find('~')));
        }
        rows.push_back(std::move(row));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return rows;
}

// Joins rows into a step's line, the reverse of param_rows(): A with value 1 and a bare B become
// "A~1|B". A bare word that was given a value is written with "~" like the others.
std::string params_line(const std::vector<param_row>& rows) {
    std::string line;
    for (const auto& row : rows) {
        if (!line.empty()) line += '|';
        if (base::same_text(row.parameter, "Info")) {
            // The name "Info" stands for the message itself and is not written, so a wait step
            // gets back its plain text.
            line += row.value;
        } else if (!row.had_separator && row.value.empty()) {
            // An info line or a continue step's fields come back as they were.
            line += row.parameter;
        } else {
            line += row.parameter + "~" + row.value;
        }
    }
    return line;
}

// Works out the hot folders but reads no scripts. open() does that and must be called before the
// model is used.
scripts_window_model::scripts_window_model(app_state& state, base::user_port& user, fs::path desktop)
    : state_(state), user_(user), hot_(desktop_hot_folders(desktop)) {}

void scripts_window_model::open() {
    controls_.execute_button.enabled = false;
    controls_.modify_script.enabled = false;
    controls_.c_script_label.enabled = false;
    controls_.c_script.enabled = false;
    controls_.no_files.enabled = false;
    controls_.no_files_label.enabled = false;
    // Selects the prompt row and so runs scripts_change(), which writes several of the same
    // controls.
    get_scripts();
    controls_.params_visible = false;
    controls_.description_visible = false;
    // -1 means that no step has its parameters open, so the first press on a step opens them.
    old_sequence_ = -1;
    controls_.write_script.visible = true;
    controls_.add_button.enabled = false;
    controls_.import_button.enabled = false;
    controls_.mod_params.enabled = false;
    // Hot folders start switched off each time the window opens.
    timer_on_ = false;
}

// Reads the folder again and goes back to the prompt, since a row number from the old list could
// now mean another script.
void scripts_window_model::get_scripts() {
    script_array_ = list_scripts(state_.scripts_folder);
    scripts_row_ = -1;
    scripts_change(0);
}

// Row 0 is the prompt, so row 3 is script_array_[2], and a row equal to the list's size is still
// valid. Empty when no script is chosen.
std::string scripts_window_model::chosen_name() const {
    if (scripts_row_ <= 0 || scripts_row_ > static_cast<int>(script_array_.size())) return {};
    return script_array_[static_cast<std::size_t>(scripts_row_ - 1)];
}

// Also called with the present row to read the script again from its file, which discards step
// edits that were not saved.
void scripts_window_model::scripts_change(int row) {
    if (row < 0 || row > static_cast<int>(script_array_.size())) row = 0;
    scripts_row_ = row;
    // Emptied before loading because load_chosen_script() appends the steps. Left in place, the
    // previous script's steps would stay in front.
    seq_name_.clear();
    seq_params_.clear();
    sequence_selection_ = -1;
    params_.clear();
    const bool chosen = row > 0;
    if (chosen) {
        load_chosen_script();
    } else {
        // With no script the button would run nothing.
        script_loaded_ = false;
        refresh_execute();
    }
    controls_.record_button.enabled = chosen;
    controls_.modify_script.enabled = false;
    controls_.write_script.enabled = chosen;
    controls_.description_visible = chosen;
    if (!chosen) controls_.params_visible = false;
    for (control_state* c :
         {&controls_.c_script_label, &controls_.c_script, &controls_.no_files, &controls_.no_files_label}) {
        c->enabled = chosen;
    }
}

// Expects scripts_row_ to be set and the step vectors to be empty. It first resets what belongs to
// the previous script, so if reading fails the window shows the default description, no steps and
// a disabled Execute button.
void scripts_window_model::load_chosen_script() {
    var_list_.clear();
    description_ = std::string(no_description);
    runs_without_files_ = false;
    script_loaded_ = false;
    controls_.execute_button.enabled = false;
    c_script_.clear();
    // Emptying the batch size refreshes the button as any change of it does.
    set_no_files("");
    const auto doc = load_script(state_, chosen_name(), user_);
    if (doc) {
        description_ = doc->description;
        for (const auto& step : doc->steps) {
            seq_name_.push_back(step.word);
            seq_params_.push_back(step.params);
        }
        // The file gives the variables' names. Their values start empty and are filled in by the
        // user.
        for (const auto& v : doc->variables) var_list_.emplace_back(v, std::string());
        runs_without_files_ = doc->runs_without_files;
        script_loaded_ = true;
    }
    // The script and the files may be chosen in either order: files listed
    // before the script enable the button as soon as it is read.
    if (doc) controls_.execute_button.enabled = runs_without_files_ || !file_list_.empty();
    // What is shown now equals the file, so there is nothing to save or to take over.
    controls_.modify_script.enabled = false;
    controls_.mod_params.enabled = false;
    controls_.mod_params_red = false;
}

// find_text() counts from 0 and the rows have the prompt in front, hence the + 1. A name not on
// the list leaves the choice unchanged.
void scripts_window_model::select_script_by_name(std::string_view name) {
    const int at = base::find_text(script_array_, name);
    if (at >= 0) scripts_change(at + 1);
}

// A typed name is for adding or importing, so the chosen script is dropped. Emptying the field
// does not touch the choice.
void scripts_window_model::new_script_text_change(std::string text) {
    new_script_ = std::move(text);
    const bool typed = !new_script_.empty();
    controls_.add_button.enabled = typed;
    controls_.import_button.enabled = typed;
    controls_.description_visible = false;
    controls_.params_visible = false;
    // Only the first character typed resets the choice. After that the row is already 0 and the
    // reset is skipped.
    if (typed && scripts_row_ != 0) scripts_change(0);
}

// Creates an empty script file and selects it, ready to be recorded. The steps run from cheap to
// lasting: name, duplicate, then the file, and the list grows only once the file exists.
void scripts_window_model::add_button_action() {
    const std::string name = new_script_;
    if (name.empty()) return;
    // Tested before the name becomes part of a path in the scripts folder.
    if (!is_safe_script_name(name)) {
        user_.message(refused_name_message(name));
        return;
    }
    if (base::find_text(script_array_, name) >= 0) {
        user_.message(name + " script already exists.");
        return;
    }
    state_.script_name = state_.scripts_folder / (name + std::string(script_extension));
    // symlink_status() looks at the entry itself and does not follow a link, so a link whose
    // target is missing also counts as a name in use.
    std::error_code ec;
    // A file of that name that the list does not show is never overwritten.
    if (fs::exists(fs::symlink_status(state_.script_name, ec)) ||
        !base::write_file_atomic(state_.script_name, "").ok) {
        user_.message("Unable to create script file.");
        return;
    }
    // Appended at the end and not sorted in, so its row is the new size of the list, which the
    // next line selects.
    script_array_.push_back(name);
    scripts_change(static_cast<int>(script_array_.size()));
}

// Returns true when a recording has started, on which the window closes. A script without steps is
// replaced without a question. Otherwise No to replacing leads to the offer to append, and No to
// that as well cancels.
bool scripts_window_model::record_button_action() {
    if (!script_chosen()) {
        user_.message("First select a script to record.");
        return false;
    }
    bool replace = true;
    if (!seq_name_.empty() && !user_.question("Replace existing script ?")) {
        if (!user_.question("Append to existing script ?")) return false;
        replace = false;
    }
    // The file is written only when the recording stops, so the script as
    // it was survives until then.
    state_.script_name = state_.scripts_folder / (chosen_name() + std::string(script_extension));
    // The description goes along, since the window closes and the recording has to carry it until
    // the file is written.
    start_recording(state_, replace, description_);
    return true;
}

// The snapshot names the script and does not carry its steps, so step edits not yet saved are not
// in it. The variables' values are.
script_window_state scripts_window_model::run_window_state() const {
    script_window_state window;
    window.script = chosen_name();
    for (const auto& row : file_list_) window.file_list.push_back(row.path);
    window.no_files = no_files_;
    window.variables = var_list_;
    return window;
}

void scripts_window_model::follow_run(const script_window_state& before, const script_window_state& after) {
    // A "continue" step chose the next script and listed the files it ran on.
    if (!base::same_text(after.script, before.script)) select_script_by_name(after.script);
    // An unchanged list is left alone, which keeps the user's selection in it.
    if (after.file_list != before.file_list) {
        file_list_.clear();
        file_selection_ = -1;
        for (const auto& f : after.file_list) file_list_.push_back({f.filename().string(), f});
        refresh_execute();
    }
    // Comes last because choosing another script above empties the batch size.
    set_no_files(after.no_files);
}

// Also used by the hot-folder pass, which afterwards reads last_run_stopped_ to tell whether the
// run reached its end.
void scripts_window_model::execute_button_action(tool_step_host& host) {
    if (!script_chosen()) return;
    // Kept unchanged during the run, so that follow_run() can compare it with the runner's own
    // window and see what the run altered.
    const script_window_state window = run_window_state();
    script_runner runner(state_, host, user_);
    runner.do_script(window);
    last_run_stopped_ = runner.stopped();
    follow_run(window, runner.window());
    refresh_execute();
}

void scripts_window_model::delete_button_action() {
    if (!script_chosen()) {
        user_.message("Please select a script to delete.");
        return;
    }
    const std::string name = chosen_name();
    if (!user_.question("Delete script " + name + " ?")) return;
    // No path comes back for a name that cannot be used, and then nothing is deleted.
    if (const auto file = script_file_path(state_.scripts_folder, name)) {
        const base::io_status deleted = base::delete_file(*file);
        if (!deleted.ok) {
            user_.message(base::io_error_message("Unable to delete script " + name, deleted));
        }
    }
    seq_name_.clear();
    seq_params_.clear();
    controls_.description_visible = false;
    // Runs after a failed deletion as well. The list is read from the folder, so a script that
    // could not be deleted shows up again.
    get_scripts();
}

// --- Step editor ---

void scripts_window_model::show_description() {
    controls_.description_visible = true;
    controls_.params_visible = false;
}

// Pressing a step opens its parameters, and pressing it again goes back to the description. With
// nothing open, row 2 sets old_sequence_ to 2, a second press on it resets that to -1, and a third
// opens the parameters again.
void scripts_window_model::sequence_cell_click(int row) {
    scrow_ = row;
    if (row >= 0 && row < static_cast<int>(seq_name_.size())) sequence_selection_ = row;
    // Also true for a press below the last step while nothing is open, as both are then -1. That
    // press shows the description.
    if (row == old_sequence_) {
        show_description();
        old_sequence_ = -1;
        return;
    }
    if (row < 0 || row >= static_cast<int>(seq_name_.size())) return;
    const auto k = static_cast<std::size_t>(row);
    params_ = param_rows(seq_name_[k], seq_params_[k]);
    // The rows are fresh from the step's line. Edits to another step that were not taken over are
    // dropped here.
    params_edited_ = false;
    controls_.params_visible = true;
    controls_.description_visible = false;
    old_sequence_ = row;
}

void scripts_window_model::sequence_header_pressed() { controls_.params_visible = false; }

// Sets the row that remove_step() and mod_params_action() work on. The move buttons use scrow_,
// which a press or a move sets.
void scripts_window_model::select_sequence_row(int row) {
    sequence_selection_ = (row >= 0 && row < static_cast<int>(seq_name_.size())) ? row : -1;
}

// Signals an edit that is not yet part of the step. mod_params_action() clears the mark, and so
// does loading a script.
void scripts_window_model::mark_modify_params() {
    controls_.mod_params.enabled = true;
    controls_.mod_params_red = true;
}

// An equal text is ignored, so opening a cell and leaving it unchanged does not mark the step as
// edited.
void scripts_window_model::params_cell_text_change(int row, std::string value) {
    if (row < 0 || row >= static_cast<int>(params_.size())) return;
    auto& cell = params_[static_cast<std::size_t>(row)].value;
    if (cell == value) return;
    cell = std::move(value);
    params_edited_ = true;
    mark_modify_params();
}

std::string scripts_window_model::params_dialog_text(int row) const {
    if (row < 0 || row >= static_cast<int>(params_.size())) return {};
    return params_[static_cast<std::size_t>(row)].value;
}

void scripts_window_model::params_dialog_result(int row, std::string text) {
    if (row < 0 || row >= static_cast<int>(params_.size())) return;
    auto& cell = params_[static_cast<std::size_t>(row)].value;
    if (base::same_text(cell, text)) return;
    cell = std::move(text);
    params_edited_ = true;
    mark_modify_params();
}

// Leaves params_edited_ alone: a changed description is no reason to rebuild the selected step's
// line.
void scripts_window_model::description_text_change(std::string text) {
    if (text == description_) return;
    description_ = std::move(text);
    mark_modify_params();
}

// Removes the step from both vectors at the same index. The file still has it until the user saves
// with Modify Existing Script.
void scripts_window_model::remove_step() {
    const int k = sequence_selection_;
    if (k < 0 || k >= static_cast<int>(seq_name_.size())) return;
    seq_name_.erase(seq_name_.begin() + k);
    seq_params_.erase(seq_params_.begin() + k);
    sequence_selection_ = -1;
    show_description();
    controls_.modify_script.enabled = true;
}

// Does nothing for the first step or when no step has been pressed.
void scripts_window_model::move_step_up() {
    const int k = scrow_;
    if (k <= 0 || k >= static_cast<int>(seq_name_.size())) return;
    std::swap(seq_name_[k], seq_name_[k - 1]);
    std::swap(seq_params_[k], seq_params_[k - 1]);
    // Follows the step to its new place, so that repeated clicks carry the same step: from row 2
    // to 1, then to 0, where it stops.
    scrow_ = k - 1;
    sequence_selection_ = k - 1;
    show_description();
    controls_.modify_script.enabled = true;
}

void scripts_window_model::move_step_down() {
    const int k = scrow_;
    // The size is cast to int before 1 is taken off. For an empty list that gives -1 and a return,
    // where unsigned arithmetic would wrap round to a huge limit.
    if (k < 0 || k >= static_cast<int>(seq_name_.size()) - 1) return;
    std::swap(seq_name_[k], seq_name_[k + 1]);
    std::swap(seq_params_[k], seq_params_[k + 1]);
    scrow_ = k + 1;
    sequence_selection_ = k + 1;
    show_description();
    controls_.modify_script.enabled = true;
}

// Takes the edited rows into the step's line in memory and turns on the button that saves the
// script. The file is not written here.
void scripts_window_model::mod_params_action() {
    const int k = sequence_selection_;
    if (k < 0 || k >= static_cast<int>(seq_params_.size())) return;
    // A step whose rows were not edited keeps its line exactly.
    if (params_edited_) seq_params_[static_cast<std::size_t>(k)] = params_line(params_);
    params_edited_ = false;
    controls_.modify_script.enabled = true;
    controls_.mod_params.enabled = false;
    controls_.mod_params_red = false;
}

void scripts_window_model::modify_script_action() {
    if (!script_chosen()) return;
    if (!user_.question("Modify existing script ?")) {
        // Choosing No reads the script again and so gives up the step edits, not just the saving.
        scripts_change(scripts_row_);
        return;
    }
    if (!c_script_.empty()) {
        seq_name_.push_back("continue");
        // The step's line holds the next script and the batch size: "Next" with "5" becomes
        // "Next|5".
        seq_params_.push_back(c_script_ + "|" + no_files_);
        c_script_.clear();
        set_no_files("");
    }
    script_doc doc;
    doc.description = description_;
    for (std::size_t i = 0; i < seq_name_.size(); ++i) doc.steps.push_back({seq_name_[i], seq_params_[i]});
    const std::string name = chosen_name();
    if (const auto file = script_file_path(state_.scripts_folder, name)) {
        // Written whole or not at all: the old script is never half replaced.
        const base::io_status written = base::write_file_atomic(*file, rewrite_script_text(doc));
        if (!written.ok) {
            user_.message(base::io_error_message("Unable to save script " + name, written));
        }
    }
    // Reading the file back shows what is really stored, also after a failed write, and resets the
    // edit marks.
    scripts_change(scripts_row_);
}

// --- Files to process ---

void scripts_window_model::refresh_execute() {
    // Files alone run nothing: the button waits for a script read (and a
    // script whose first step makes its file needs none).
    controls_.execute_button.enabled = script_loaded_ && (runs_without_files_ || !file_list_.empty());
    // Depends on both the number of files and the batch size, so this function has to run after a
    // change to either.
    controls_.execute_caption = execute_caption_for(file_list_.size(), no_files_);
}

// Paths are made absolute and cleaned of "." and "..", so "/a/b/../c.pdf" is listed as "/a/c.pdf".
// Files already listed are skipped one by one, and the others in the same call are still added.
void scripts_window_model::add_files(const std::vector<fs::path>& files) {
    if (files.empty()) return;
    for (const auto& f : files) {
        std::error_code ec;
        fs::path full = fs::absolute(f, ec);
        // If no absolute path can be formed, the path is kept as it was given.
        if (ec) full = f;
        full = full.lexically_normal();
        // A file chosen or dropped again is listed once: the script would
        // otherwise run over it twice, the second time over its own output.
        const bool listed = std::any_of(file_list_.begin(), file_list_.end(), [&](const auto& row) {
            std::error_code same_ec;
            return row.path == full || fs::equivalent(row.path, full, same_ec);
        });
        if (listed) continue;
        file_list_.push_back({full.filename().string(), full});
    }
    // The last row becomes the one the move and remove buttons act on, even when the files were
    // all listed before.
    crow_ = static_cast<int>(file_list_.size()) - 1;
    file_selection_ = crow_;
    refresh_execute();
}

// Sets crow_, the row for the move and remove buttons, along with the selection.
void scripts_window_model::file_list_cell_click(int row) {
    crow_ = row;
    select_file_row(row);
}

// A row outside the list becomes -1. The removing functions finish through here, so the Execute
// button and its file count are brought up to date as well.
void scripts_window_model::select_file_row(int row) {
    file_selection_ = (row >= 0 && row < static_cast<int>(file_list_.size())) ? row : -1;
    refresh_execute();
}

// crow_ goes along with the file, so repeated clicks move the same file down until it is last.
void scripts_window_model::file_down() {
    const int r = crow_;
    const int n = static_cast<int>(file_list_.size());
    if (r < 0 || r >= n - 1) return;
    std::swap(file_list_[r], file_list_[r + 1]);
    crow_ = r + 1;
    select_file_row(crow_);
}

void scripts_window_model::file_up() {
    const int r = crow_;
    const int n = static_cast<int>(file_list_.size());
    if (r <= 0 || r >= n) return;
    std::swap(file_list_[r], file_list_[r - 1]);
    crow_ = r - 1;
    select_file_row(crow_);
}

void scripts_window_model::file_remove() {
    int r = crow_;
    const int n = static_cast<int>(file_list_.size());
    if (n == 0 || r < 0 || r >= n) return;
    file_list_.erase(file_list_.begin() + r);
    if (file_list_.empty()) {
        crow_ = -1;
        select_file_row(-1);
        return;
    }
    // The file that moved up into the gap becomes current, or the new last one if the end was
    // removed. With 3 files, removing row 2 leaves row 1 current, so repeated clicks keep
    // removing.
    r = std::min(r, static_cast<int>(file_list_.size()) - 1);
    crow_ = r;
    select_file_row(r);
}

void scripts_window_model::file_clear() {
    file_list_.clear();
    select_file_row(-1);
}

// The return on equal text spares the refresh. Otherwise the label and the Execute caption are
// both derived anew from the text.
void scripts_window_model::set_no_files(std::string text) {
    if (text == no_files_) return;
    no_files_ = std::move(text);
    no_files_label_ = no_files_label_for(no_files_);
    refresh_execute();
}

// --- Script variables ---

std::string scripts_window_model::var_list_dialog_text(int row) const {
    if (row < 0 || row >= static_cast<int>(var_list_.size())) return {};
    return var_list_[static_cast<std::size_t>(row)].second;
}

// Stored without a comparison or an edit mark, since variables are not part of what Modify Params
// takes over.
void scripts_window_model::var_list_dialog_result(int row, std::string text) {
    var_list_cell_text_change(row, std::move(text));
}

// The value is handed to the next run through run_window_state(). Choosing a script resets the
// list, so values last only as long as that choice.
void scripts_window_model::var_list_cell_text_change(int row, std::string value) {
    if (row < 0 || row >= static_cast<int>(var_list_.size())) return;
    var_list_[static_cast<std::size_t>(row)].second = std::move(value);
}

// --- Export, import, delete all ---

std::string scripts_window_model::export_proposed_name() const {
    // Empty tells the window that there is nothing to export, and no dialog is opened.
    if (!script_chosen()) return {};
    return chosen_name() + std::string(script_extension);
}

// Exports the steps and description as they stand in the window, with edits that were not yet
// saved to the script's own file.
void scripts_window_model::export_to(const fs::path& file) {
    if (!script_chosen()) return;
    script_doc doc;
    doc.description = description_;
    for (std::size_t i = 0; i < seq_name_.size(); ++i) doc.steps.push_back({seq_name_[i], seq_params_[i]});
    const base::io_status written = base::write_file_atomic(file, export_script_text(doc));
    if (!written.ok) {
        user_.message(
            base::io_error_message("Unable to create script file " + file.filename().string(), written));
        return;
    }
    user_.message("Modified script file " + file.filename().string() + " created.");
}

void scripts_window_model::write_script_drop_object(const std::vector<fs::path>& files,
                                                    tool_step_host& host) {
    if (files.empty() || !script_chosen()) return;
    const script_window_state window = run_window_state();
    // The dropped files are the run's files; the list of files to process
    // is not involved.
    state_.files = files;
    // Calls replay() with the files set above, where execute_button_action() calls do_script().
    // The result is followed back into the window in the same way.
    script_runner runner(state_, host, user_);
    runner.replay(window);
    follow_run(window, runner.window());
}

// Copies the chosen file into the scripts folder under the name typed in the window, not under the
// file's own name.
void scripts_window_model::import_from(const fs::path& file) {
    const std::string typed = new_script_;
    if (typed.empty()) return;
    if (!is_safe_script_name(typed)) {
        user_.message(refused_name_message(typed));
        return;
    }
    std::string name = typed;
    if (const int at = base::find_text(script_array_, typed); at >= 0) {
        if (!user_.question(typed + " script already exists. Replace it ?")) return;
        // The stored script is replaced under its own name, so no second
        // script differing only in letter case appears.
        name = script_array_[static_cast<std::size_t>(at)];
    }
    const fs::path target = state_.scripts_folder / (name + std::string(script_extension));
    if (!base::copy_file_atomic(file, target).ok) {
        user_.message("Unable to import script file " + file.filename().string());
        return;
    }
    user_.message("Script file " + typed + " imported.");
    script_array_ = list_scripts(state_.scripts_folder);
    // Comes before the selection because it hides the description, which selecting the script
    // shows again. An empty text does not reset the chosen row.
    new_script_text_change("");
    select_script_by_name(name);
}

void scripts_window_model::delete_all_scripts() {
    if (!user_.question("Delete all available scripts ?")) return;
    // Only the scripts go: whatever else the folder holds is not ours.
    for (const auto& entry : base::list_files(state_.scripts_folder)) {
        // The length is tested first, so that substr() starts inside the name. A file named with
        // nothing but the extension is not counted as a script.
        if (entry.size() > script_extension.size() &&
            base::same_text(std::string_view(entry).substr(entry.size() - script_extension.size()),
                            script_extension)) {
            base::delete_file(state_.scripts_folder / entry);
        }
    }
    user_.message("All scripts deleted.");
    get_scripts();
}

// --- Hot folders ---

void scripts_window_model::hot_switch_action() {
    // Only the wish is kept here. The window's refresh() reads timer_on() and starts or stops the
    // real timer.
    timer_on_ = !timer_on_;
    controls_.hot_switch_caption = timer_on_ ? "Disable Hot Folders" : "Enable Hot Folders";
}

// One pass handles at most one file: take it, list it, run the chosen script, then hand over the
// result. With fewer than two entries in the input folder it returns and leaves the timer on.
void scripts_window_model::check_input_action(tool_step_host& host) {
    if (hot_entries(hot_.input).size() < 2) return;
    // No tick may start a second pass while the run's windows are open.
    timer_on_ = false;
    const auto taken = take_hot_file(hot_);
    if (taken) {
        if (hot_entries(hot_.temp).size() > 1) file_list_.push_back({taken->filename().string(), *taken});
        refresh_execute();
        // Noted before the run, because without a chosen script execute_button_action() returns at
        // once and state_.files does not belong to this pass.
        const bool runs = script_chosen();
        // Reset here, since a call that returns early would leave the value of an earlier run in
        // place.
        last_run_stopped_ = false;
        execute_button_action(host);
        if (!file_list_.empty()) {
            file_list_.erase(file_list_.begin());
            select_file_row(-1);
        }
        // Without a run the current files are an earlier run's, and a run
        // that stopped at a step left files that step never changed: none
        // of them is this file's result.
        std::optional<fs::path> result;
        if (runs && !last_run_stopped_ && !state_.files.empty()) result = state_.files.front();
        // Called for each taken file, also when there is no result, so that a pass is closed
        // whether or not its script ran through.
        finish_hot_pass(hot_, result);
    }
    // Reached whether or not a file was taken, so polling goes on with the window's next refresh.
    timer_on_ = true;
}

}  // namespace orvane::scripts
