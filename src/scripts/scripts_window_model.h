#pragma once
// The SCRIPTS window without its widgets: the script list, the step editor,
// the files to process with the batch size, export, import, deleting, and
// the hot-folder switch with its pass. Every control's state lives here,
// the state of the controls that stay hidden included; the Qt window only
// moves these values into its widgets and the user's actions back in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "frame/tool_step_host.h"
#include "scripts/hot_folders.h"
#include "scripts/script_text.h"
#include "state/app_state.h"

namespace orvane::scripts {

struct script_window_state;

inline constexpr std::string_view select_a_script = "Select a Script";
inline constexpr std::string_view execute_caption = "Execute Script";

// Whether a control is shown and whether it takes input.
struct control_state {
    bool visible = true;
    bool enabled = true;
};

// One row of the files to process: the name shown and the full path.
struct file_row {
    std::string name;
    std::filesystem::path path;
};

// One row of the step settings list.
struct param_row {
    std::string parameter;
    std::string value;
    // The item held a "~"; an item without one comes back without one.
    bool had_separator = true;
};

// The state of every control of the window, as the handlers leave it.
struct scripts_controls {
    control_state add_button{true, false};
    control_state import_button{true, false};
    control_state record_button{true, false};
    control_state write_script{true, false};
    control_state execute_button{true, false};
    std::string execute_caption{scripts::execute_caption};
    // Laid out hidden and never shown.
    control_state modify_script{false, false};
    control_state mod_params{false, false};
    bool mod_params_red = false;  // the Modify Params mark: caption red
    control_state c_script_label{false, false};
    control_state c_script{false, false};
    control_state no_files{false, false};
    control_state no_files_label{false, false};
    control_state var_list{false, true};
    control_state hot_switch{false, true};
    std::string hot_switch_caption = "Enable Hot Folders";
    // The two that share one rectangle.
    bool params_visible = false;
    bool description_visible = false;
};

// The answer of a dialog that the window shows for the model.
struct chosen_file {
    bool cancelled = true;
    std::filesystem::path file;
};

class scripts_window_model {
public:
    // `desktop` is where the hot folders lie.
    scripts_window_model(app_state& state, base::user_port& user, std::filesystem::path desktop);

    // --- Opening and the script list ---
    void open();
    // Rebuilds the list from the scripts folder and selects "Select a Script".
    void get_scripts();
    // Row 0 is "Select a Script"; row k + 1 is script_array()[k].
    void scripts_change(int row);
    void new_script_text_change(std::string text);
    void add_button_action();
    // True when recording has started: the run mode is "n", the chosen
    // script is being written, and the window is to close.
    bool record_button_action();
    // Runs the chosen script on the files to process; returns when done.
    void execute_button_action(tool_step_host& host);
    void delete_button_action();

    // --- Step editor ---
    void sequence_cell_click(int row);  // -1 for a click below the rows
    void sequence_header_pressed();
    void select_sequence_row(int row);  // the selection moved (mouse or keys)
    void params_cell_text_change(int row, std::string value);
    // The text the "Text Input" dialog starts with for a row's value.
    std::string params_dialog_text(int row) const;
    // The dialog closed with OK and this text.
    void params_dialog_result(int row, std::string text);
    void description_text_change(std::string text);
    void remove_step();     // "X"
    void move_step_up();    // "^"
    void move_step_down();  // "v"
    void mod_params_action();
    void modify_script_action();

    // --- Files to process ---
    void add_files(const std::vector<std::filesystem::path>& files);  // dropped or chosen
    void file_list_cell_click(int row);
    void select_file_row(int row);  // the selection moved (mouse or keys)
    void file_down();
    void file_up();
    void file_remove();
    void file_clear();
    void set_no_files(std::string text);
    void set_c_script(std::string text) { c_script_ = std::move(text); }

    // --- Script variables (the list is laid out hidden) ---
    // A click on a variable's name asks for its value in the "Text Input"
    // dialog, which opens with this text; a click on the value edits it in
    // place.
    std::string var_list_dialog_text(int row) const;
    // The dialog closed with OK and this text.
    void var_list_dialog_result(int row, std::string text);
    // A value edited in place.
    void var_list_cell_text_change(int row, std::string value);

    // --- Export, import, delete all ---
    // The proposed name of the export (the chosen script's file name), or
    // empty when no script is current and the export does nothing.
    std::string export_proposed_name() const;
    void export_to(const std::filesystem::path& file);
    void import_from(const std::filesystem::path& file);
    void delete_all_scripts();
    // Files dropped on "Export Script": the chosen script is replayed once on
    // them, in drop order, with the variables the last run gave.
    void write_script_drop_object(const std::vector<std::filesystem::path>& files, tool_step_host& host);

    // --- Hot folders ---
    void hot_switch_action();
    bool timer_on() const { return timer_on_; }
    // One tick of the timer: a hot-folder pass.
    void check_input_action(tool_step_host& host);
    const hot_folders& hot() const { return hot_; }

    // --- What the controls show ---
    const scripts_controls& controls() const { return controls_; }
    const std::vector<std::string>& script_array() const { return script_array_; }
    int scripts_row() const { return scripts_row_; }
    const std::string& new_script() const { return new_script_; }
    const std::vector<std::string>& seq_name() const { return seq_name_; }
    const std::vector<std::string>& seq_params() const { return seq_params_; }
    int sequence_selection() const { return sequence_selection_; }
    int old_sequence() const { return old_sequence_; }
    int scrow() const { return scrow_; }
    const std::vector<param_row>& params() const { return params_; }
    const std::string& description() const { return description_; }
    const std::vector<std::pair<std::string, std::string>>& var_list() const { return var_list_; }
    const std::vector<file_row>& file_list() const { return file_list_; }
    int file_selection() const { return file_selection_; }
    int crow() const { return crow_; }
    const std::string& no_files() const { return no_files_; }
    const std::string& no_files_label() const { return no_files_label_; }
    const std::string& c_script() const { return c_script_; }
    bool script_chosen() const { return scripts_row_ > 0; }

private:
    void load_chosen_script();
    // The window state a run starts from, and what the window takes back
    // from the run (a chained script, its files and batch size).
    script_window_state run_window_state() const;
    void follow_run(const script_window_state& before, const script_window_state& after);
    void refresh_execute();
    void show_description();
    void mark_modify_params();
    std::string chosen_name() const;
    void select_script_by_name(std::string_view name);

    app_state& state_;
    base::user_port& user_;
    hot_folders hot_;
    scripts_controls controls_;

    std::vector<std::string> script_array_;
    int scripts_row_ = 0;
    std::string new_script_;

    std::vector<std::string> seq_name_;
    std::vector<std::string> seq_params_;
    int sequence_selection_ = -1;
    int old_sequence_ = -1;
    int scrow_ = 0;
    std::vector<param_row> params_;
    bool params_edited_ = false;  // a value of the shown step was changed
    std::string description_;
    bool runs_without_files_ = false;
    // A script is chosen and was read: Execute Script has something to run.
    bool script_loaded_ = false;
    std::vector<std::pair<std::string, std::string>> var_list_;

    std::vector<file_row> file_list_;
    int file_selection_ = -1;
    int crow_ = 0;
    std::string no_files_;
    std::string no_files_label_ = "files at a time";
    std::string c_script_;

    bool timer_on_ = false;
    bool last_run_stopped_ = false;  // the last Execute Script stopped at a step
};

// The caption of "Execute Script" for a number of files and a batch size.
std::string execute_caption_for(std::size_t rows, std::string_view no_files);
// The label after the batch size.
std::string no_files_label_for(std::string_view no_files);
// The rows of the settings list for a step's parameter line.
std::vector<param_row> param_rows(std::string_view word, std::string_view line);
// The parameter line built back from the rows.
std::string params_line(const std::vector<param_row>& rows);

}  // namespace orvane::scripts
