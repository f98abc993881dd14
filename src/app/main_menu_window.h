#pragma once
// The main menu: the application's main window, with one button per tool on
// its only tab, the shared options, the script recording buttons and QUIT.
// Every control stands at a fixed place in the window's content area.

#include <map>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "app/application.h"
#include "base/file_io.h"
#include "ui/qt_ports.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace orvane::ui {

// A label that reports a press of a mouse button on it.
class click_label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class main_menu_window : public QMainWindow {
    Q_OBJECT
public:
    main_menu_window(application& app, base::folders where, QWidget* parent = nullptr);

    // The start-up: titles the window, makes the settings folders, loads the
    // presets and preferences and brings the controls to their opening
    // state. False when the settings folder could not be made; the user has
    // been told and the window closed.
    bool start();

    app_state& state() { return app_.state; }
    qt_user_port& user() { return user_; }

    // The tool button of an index, or nullptr for a number no button bears.
    QPushButton* menu(int index) const;
    QTabWidget* menu_panel() const { return menu_panel_; }
    QLabel* canvas() const { return canvas1_; }
    QCheckBox* ignore_bookmarks() const { return ignore_bookmarks_; }
    QCheckBox* view_imposed_pdf() const { return view_imposed_pdf_; }
    QComboBox* unit_menu() const { return unit_menu_; }
    QLabel* units_label() const { return label1_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* info_button() const { return info_button_; }
    QPushButton* wait_button() const { return wait_button_; }
    QPushButton* recall_button() const { return recall_button_; }
    QPushButton* base_button() const { return base_button_; }
    QPushButton* new_button() const { return new_button_; }
    QPushButton* quit_button() const { return push_button1_; }
    click_label* build_date() const { return build_date_; }
    QLabel* copyright_label() const { return copyright_label_; }
    QPushButton* flate_button() const { return flate_button_; }

    // The handler of every tool button.
    void menu_action(int index);

    // Quitting's check: false when the main window may close. With tool
    // windows open, asks whether to close them; Yes closes them newest first.
    bool close_app();

    // A recording has started: SCRIPT reads "STOP SCRIPT" in red and WAIT is
    // the only record button shown.
    void show_recording_started();

signals:
    // FLATE TEST was pressed: the stream test window is to be shown.
    void flate_test_requested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // While a tool window is open the main menu takes no input but STOP
    // SCRIPT, which a recording leaves within reach (show_listed_tool_window).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_menu_bar();
    void apply_preferences_to_controls();
    void on_unit_changed(int row);
    void set_script_button_recording(bool recording);
    // WAIT, INFO, SAVE, RECALL, BASE and NEW act on the shared script state.
    void connect_record_buttons();

    application& app_;
    base::folders where_;
    qt_user_port user_;
    bool started_ = false;  // the start-up got past the settings folder
    bool closed_ = false;   // the closing ran once

    QTabWidget* menu_panel_ = nullptr;
    QLabel* canvas1_ = nullptr;
    std::map<int, QPushButton*> menu_;
    QCheckBox* ignore_bookmarks_ = nullptr;
    QCheckBox* view_imposed_pdf_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* unit_menu_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* info_button_ = nullptr;
    QPushButton* wait_button_ = nullptr;
    QPushButton* recall_button_ = nullptr;
    QPushButton* base_button_ = nullptr;
    QPushButton* new_button_ = nullptr;
    QPushButton* push_button1_ = nullptr;
    click_label* build_date_ = nullptr;
    QLabel* copyright_label_ = nullptr;
    QPushButton* flate_button_ = nullptr;
};

}  // namespace orvane::ui
