#pragma once
// The window frame every tool fills in: a tab panel for the tool's form, the
// action button that takes dropped PDF files or opens the file dialog, the
// file field, the progress bar inside the action button, HELP, the footer
// notice, the hidden SCRIPT button and the one-shot timer that hands the
// window to a replayed script. The run itself is run_tool of the core.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "frame/tool_run.h"
#include "state/app_state.h"
#include "ui/help_window.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace orvane::ui {

class reporting_line_edit;

// The action button: a drop target for PDF files whose caption turns green
// or red while a file is dragged over it. A drop is never refused.
class drop_button : public QPushButton {
    Q_OBJECT
public:
    drop_button(const QString& caption, drag_test test, QWidget* parent);
    // Sets the caption's colour (black, green or red).
    void set_caption_colour(const QColor& colour);

signals:
    void files_dropped(const std::vector<std::filesystem::path>& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    drag_test test_;
};

class tool_window : public QDialog {
    Q_OBJECT
public:
    // Chooses input files: returns them in the dialog's order, or nothing
    // when the user cancels.
    using file_chooser = std::function<std::vector<std::filesystem::path>(
        QWidget* parent, const QString& prompt, const QString& folder)>;

    tool_window(QWidget* parent, app_state& state, tool_description tool,
                std::unique_ptr<tool_engine> engine);
    // The window of a tool as its factory makes it, the same description
    // and engine a replayed step gets.
    template <class Engine>
    tool_window(QWidget* parent, app_state& state, engine_tool<Engine> made)
        : tool_window(parent, state, std::move(made.description), std::move(made.engine)) {}
    ~tool_window() override;

    app_state& state() { return state_; }
    const tool_description& tool() const { return tool_; }
    tool_engine& engine() { return *engine_; }
    qt_user_port& user() { return user_; }

    QTabWidget* tab_panel() const { return tab_panel_; }
    drop_button* action_button() const { return action_button_; }
    QProgressBar* progress() const { return progress_; }
    QLineEdit* pdf_file() const { return pdf_file_; }
    QPushButton* help_button() const { return help_button_; }
    QLabel* copyright_label() const { return copyright_label_; }
    QPushButton* script_button() const { return script_button_; }
    QTimer* timer() const { return timer_; }
    help_window* open_help() const { return help_; }

    // The Tab key's way through the window: the tab, HELP, then `fields`
    // as the window reads, then the action button (unless `fields` names it
    // where it stands), the script button last.
    void declare_tab_order(const std::vector<tab_stop>& fields);
    // Puts a control of the tool's form on a tab of the panel at a place
    // given in the window's content coordinates.
    void place_on_tab(int tab, QWidget* control, const QRect& window_place);
    // Names a control and puts it on the first tab, at a place in the
    // window's content coordinates; returns the control.
    QWidget* place(QWidget* control, const char* name, int x, int y, int width, int height);
    QWidget* place(QWidget* control, const char* name, const QRect& window_place);
    // Radio buttons named `prefix` and their index (or all `prefix` alone
    // when `numbered` is false), at their places, in one group whose ids
    // are the indexes; `buttons` receives them in the same order.
    QButtonGroup* form_radios(QRadioButton** buttons, const char* prefix,
                              std::initializer_list<const char*> captions, const QRect* places,
                              bool numbered = true);

    // Where a window moves the frame's own controls, in the window's content
    // coordinates; an empty place leaves that control where the frame put it.
    struct frame_places {
        QRect tab_panel = {};
        QRect help = {};
        QRect script = {};
        QRect action = {};
        QRect pdf_file = {};
    };
    void place_frame(const frame_places& places);
    // The "PDF Filename" caption, right-aligned in its 100 pixels before the
    // file field, and the drop hint centred in 396 pixels under the action
    // button; `hint_points` > 0 draws the hint in that smaller size.
    void form_file_labels(QPoint caption, QPoint hint, int hint_points = 0);

    void set_file_chooser(file_chooser choose) { choose_ = std::move(choose); }
    void set_opener(base::opener_port* opener) { opener_ = opener; }
    // What opens an output after a run (the desktop's default application).
    base::opener_port& opener() { return *opener_; }

    // The run over the shared file list. A tool that does not work file by
    // file (blank PDF) runs its own.
    virtual void do_action();

protected:
    // The tool moves its form's values into its engine's settings before a
    // run, and shows the engine's settings after a replayed script set them.
    virtual void form_to_engine() {}
    virtual void engine_to_form() {}
    // Runs first when the window closes (tools that worked in their own unit
    // put the preferred unit back here).
    virtual void before_close() {}
    // Puts the focus on the control a form asked for by its object name, and
    // clears the request (nothing when there is none).
    void focus_requested(std::string& name);
    // The dialog's teardown moves the focus, and a length field formats its
    // text when it loses it (an open cell editor hands its text over): a
    // window whose controls report so cuts its controls' signals to it
    // before anything of it is gone.
    void disconnect_children_when_destroyed() { disconnect_children_ = true; }
    // A window whose run changes the settings it shows (the numbering and
    // data record of add text, shapes and variable data) shows them again
    // after every run.
    void reshow_after_runs() { reshow_after_runs_ = true; }

    // A click on the action button; tools with an intake of their own
    // (manual imposition) replace it.
    virtual void action_clicked();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Escape closes no tool window (it has no Cancel button); a window whose
    // Escape presses a button of its own (manual imposition's "C") handles
    // it before this.
    void keyPressEvent(QKeyEvent* event) override;

    // The form's usual controls, each named and put on the first tab at a
    // place in the window's content coordinates. Captions are UTF-8; a label
    // is always centred vertically in its place.
    static constexpr int form_label_height = 20;
    static constexpr int form_field_height = 22;
    QLabel* form_label(const char* name, const char* text, int x, int y, int width,
                       Qt::Alignment align = Qt::AlignRight, int height = form_label_height);
    // A hint under a field, in a smaller font (the caption rule may draw it smaller still).
    QLabel* form_small_label(const char* name, const char* text, int x, int y, int width, int points,
                             Qt::Alignment align = Qt::AlignHCenter);
    reporting_line_edit* form_text(const char* name, int x, int y, int width,
                                   Qt::Alignment align = Qt::AlignRight, int height = form_field_height);
    QCheckBox* form_check(const char* name, const char* caption, int x, int y, int width,
                          int height = form_label_height);
    // A button that never takes Return from the form's fields.
    QPushButton* form_push(const char* name, const char* caption, int x, int y, int width, int height);
    QComboBox* form_popup(const char* name, std::initializer_list<std::string_view> rows, int x, int y,
                          int width, int height);

    // The product logo ("Canvas1") at the tab panel's top right corner.
    QLabel* form_logo();

    // The timer's shot once the window is up, and the hidden SCRIPT button;
    // a tool that hands files over its own way (the viewer) replaces them.
    virtual void timer_fired();
    virtual void script_pressed();

private:
    void take_files(const std::vector<std::filesystem::path>& files);
    void show_help();

    app_state& state_;
    tool_description tool_;
    std::unique_ptr<tool_engine> engine_;
    qt_user_port user_;
    qt_opener desktop_opener_;
    base::opener_port* opener_ = &desktop_opener_;
    file_chooser choose_;
    bool opened_ = false;
    bool reshow_after_runs_ = false;
    bool disconnect_children_ = false;
    bool laid_out_ = false;

    QTabWidget* tab_panel_ = nullptr;
    drop_button* action_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* pdf_file_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QLabel* copyright_label_ = nullptr;
    QPushButton* script_button_ = nullptr;
    QTimer* timer_ = nullptr;
    QPointer<help_window> help_;
};

}  // namespace orvane::ui
