/*
 * Declares a table that turns dropped files into a signal, and the dialog that owns the model and
 * the controls. Code outside drives the window through model(), the replaceable choosers and the
 * control accessors. The controls are raw pointers owned by Qt through their parent, while the
 * model and the default step host are unique_ptrs that go with the window. Handlers call whichever
 * chooser is stored at that moment, so a replacement must be set before the action that uses it.
 */
#pragma once
// The SCRIPTS window: lists, creates, records, edits, exports, imports,
// deletes and runs batch scripts on the files the user chooses. Its state
// lives in scripts_window_model; this window moves the model's values into
// its controls after every handler and the user's actions into the model.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QTableWidget>

#include "scripts/scripts_window_model.h"
#include "state/app_state.h"
#include "ui/qt_ports.h"
#include "ui/tool_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace orvane::ui {

class help_window;

// The list of files to process: takes dropped PDF and JPEG files.
class file_drop_list : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
signals:
    // Emitted with at least one path. A drop without a PDF or JPEG is ignored instead.
    void files_dropped(const std::vector<std::filesystem::path>& files);

protected:
    // The three handlers share one filter, so what the cursor promises during the drag is what the
    // drop accepts.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// Keeps references to the state and to a host passed in. Both must live longer than the window.
class scripts_window : public QDialog {
    Q_OBJECT
public:
    // Choosers stand for the file dialogs; tests replace them.
    using files_chooser = std::function<std::vector<std::filesystem::path>(QWidget* parent)>;
    using file_chooser =
        std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& proposed)>;
    using text_chooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& text)>;

    // `host` runs the tool steps of a replay; null for the tool windows of
    // the application.
    scripts_window(QWidget* parent, app_state& state, scripts::tool_step_host* host = nullptr,
                   std::filesystem::path desktop = {});
    ~scripts_window() override;

    // A change made directly on the model is not shown until the next handler runs refresh(),
    // which is private.
    scripts::scripts_window_model& model() { return *model_; }

    // Replaces the default set by the constructor. An empty function must not be passed: calling
    // one throws std::bad_function_call.
    void set_files_chooser(files_chooser c) { choose_files_ = std::move(c); }
    void set_export_chooser(file_chooser c) { choose_export_ = std::move(c); }
    void set_import_chooser(file_chooser c) { choose_import_ = std::move(c); }
    void set_text_input(text_chooser c) { text_input_ = std::move(c); }

    // Controls, by their names.
    QTabWidget* tab_panel() const { return tab_panel1_; }
    QLabel* canvas() const { return canvas1_; }
    QComboBox* scripts() const { return scripts_; }
    QPushButton* add_button() const { return add_button_; }
    QLineEdit* new_script() const { return new_script_; }
    QTableWidget* sequence() const { return sequence_; }
    QPushButton* execute_button() const { return execute_button_; }
    QPushButton* delete_button() const { return delete_button_; }
    QPushButton* record_button() const { return record_button_; }
    file_drop_list* file_list() const { return file_list_; }
    // The accessors from here on name the role of a numbered button, which the member's own name
    // does not tell.
    QPushButton* select_files_button() const { return push_button4_; }
    QPushButton* file_down_button() const { return push_button3_; }
    QPushButton* file_up_button() const { return push_button2_; }
    QPushButton* file_remove_button() const { return push_button1_; }
    QPushButton* file_clear_button() const { return push_button5_; }
    QTableWidget* params() const { return params_; }
    drop_button* write_script() const { return write_script_; }
    QPushButton* import_button() const { return import_button_; }
    QPushButton* remove_step_button() const { return push_button6_; }
    QPushButton* modify_script() const { return modify_script_; }
    QPushButton* step_up_button() const { return push_button8_; }
    QPushButton* step_down_button() const { return push_button7_; }
    QLabel* no_files_label() const { return no_files_label_; }
    QLineEdit* no_files() const { return no_files_; }
    QLabel* c_script_label() const { return c_script_label_; }
    QLineEdit* c_script() const { return c_script_; }
    QPushButton* delete_all_button() const { return push_button9_; }
    QPushButton* mod_params() const { return mod_params_; }
    QTextEdit* description() const { return description_; }
    QTableWidget* var_list() const { return var_list_; }
    QPushButton* hot_switch() const { return push_button10_; }
    QPushButton* help_button() const { return help_button_; }
    QLabel* notice_label() const { return notice_label_; }
    QTimer* check_input() const { return check_input_; }
    // Null when no help window is open.
    help_window* open_help() const;

protected:
    // Watches the viewport of sequence_, where a press on a row already selected has to be
    // noticed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void build_controls();
    // Must run after build_controls(), as it uses the control pointers, and once only, or the
    // handlers would run twice for one signal.
    void connect_controls();
    // Puts every value of the model into the controls.
    void refresh();
    void params_cell_click(int row, int column);
    void var_list_cell_click(int row, int column);
    void show_help();

    app_state& state_;
    // Declared before own_host_ and model_, which are both made with it. Members are destroyed in
    // reverse order, so it is still there while those two go.
    qt_user_port user_;
    // Stays null when the caller supplied a host.
    std::unique_ptr<scripts::tool_step_host> own_host_;
    // The host in use, either own_host_ or the caller's. It is set in the constructor before a
    // handler can run.
    scripts::tool_step_host* host_;
    std::unique_ptr<scripts::scripts_window_model> model_;
    // What a click calls to ask the user. An empty list or nullopt means that nothing was chosen
    // or changed.
    files_chooser choose_files_;
    file_chooser choose_export_;
    file_chooser choose_import_;
    text_chooser text_input_;
    // True while refresh() writes the controls. Handlers for signals that such writing raises must
    // test it first.
    bool refreshing_ = false;

    // The control pointers are null until build_controls() has run. Afterwards the window, as
    // their parent, deletes the widgets, so they must not be deleted by hand.
    QTabWidget* tab_panel1_ = nullptr;
    QLabel* canvas1_ = nullptr;
    QComboBox* scripts_ = nullptr;
    QPushButton* add_button_ = nullptr;
    QLineEdit* new_script_ = nullptr;
    QTableWidget* sequence_ = nullptr;
    QPushButton* execute_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QPushButton* record_button_ = nullptr;
    file_drop_list* file_list_ = nullptr;
    QPushButton* push_button4_ = nullptr;
    QPushButton* push_button3_ = nullptr;
    QPushButton* push_button2_ = nullptr;
    QPushButton* push_button1_ = nullptr;
    QPushButton* push_button5_ = nullptr;
    QTableWidget* params_ = nullptr;
    drop_button* write_script_ = nullptr;
    QPushButton* import_button_ = nullptr;
    QPushButton* push_button6_ = nullptr;
    QPushButton* modify_script_ = nullptr;
    QPushButton* push_button8_ = nullptr;
    QPushButton* push_button7_ = nullptr;
    QLabel* no_files_label_ = nullptr;
    QLineEdit* no_files_ = nullptr;
    QLabel* c_script_label_ = nullptr;
    QLineEdit* c_script_ = nullptr;
    QPushButton* push_button9_ = nullptr;
    QPushButton* mod_params_ = nullptr;
    QTextEdit* description_ = nullptr;
    QTableWidget* var_list_ = nullptr;
    QPushButton* push_button10_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QLabel* notice_label_ = nullptr;
    QTimer* check_input_ = nullptr;
    // A guarded pointer, because the help dialog deletes itself when it is closed.
    QPointer<help_window> help_;
};

// The window the main menu's SCRIPT button and the launcher open under "script".
std::unique_ptr<QDialog> make_scripts_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
