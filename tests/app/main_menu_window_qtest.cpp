/*
 * Runs the real main menu window on a temporary settings folder and checks its layout, its
 * controls and how presses reach the shared application state. All tests but the last build a
 * fixture, start the window through open() or recording(), act on it and then read both the
 * widgets and app.state. A tool window or message box is modal and holds up the press that opens
 * it, so a when_modal handler is set beforehand to inspect and close it. Visibility checks need
 * show() first, since a child of a hidden window does not count as visible.
 */
#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include "app/main_menu_window.h"
#include "scripts/recorder.h"
#include "scripts/scripts_window.h"
#include "support/message_boxes.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "ui/tool_windows.h"
#include "ui/user_message_dialog.h"

using orvane::application;
using orvane::base::folders;
using orvane::ui::main_menu_window;
namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order: first the window, then the application it works on, then
// the folder with its files. Declaring the window above app would destroy the application while
// the window still refers to it.
struct fixture {
    orvane::test::temp_folder tmp;
    application app;
    std::unique_ptr<main_menu_window> window;
    fs::path settings() const { return tmp / "Orvane PDF"; }

    // Starts the main menu on a settings folder inside the temporary folder.
    bool open() {
        // The result of start() is passed on, so a test can stop at once when the window did not
        // start. Tests that look at visibility or click with the mouse call show() afterwards.
        window = std::make_unique<main_menu_window>(app, folders{settings(), tmp.path()});
        return window->start();
    }
    // The main menu shown with a recording of the script "job" started.
    bool recording() {
        // The recording state is set by hand instead of through the scripts window. open() has to
        // come first because the start makes the scripts folder that job.sts goes into, and
        // show_recording_started() comes last to bring the buttons in line with the state.
        if (!open()) return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return false;
        app.state.run_mode = "n";
        app.state.script_file_out.open(settings() / "scripts" / "job.sts", false);
        app.state.script_file_out.write_line("Description~job");
        window->show_recording_started();
        return true;
    }
};

QRect rect(int left, int top, int width, int height) { return QRect(left, top, width, height); }

}  // namespace

// Qt Test runs the private slots in the order declared here, so a new test also needs its entry in
// this list. No slot builds on an earlier one: each makes its own window and its own temporary
// folder.
class main_menu_window_test : public QObject {
    Q_OBJECT
private slots:
    void title_and_tab_caption_name_the_version();
    void first_start_makes_the_folders_and_no_file();
    void every_tool_button_sits_where_it_belongs();
    void buttons_never_overlap_and_stay_inside_the_panel();
    void option_controls_open_in_their_places_and_states();
    void preferences_from_pref_txt_reach_the_controls();
    void build_date_click_toggles_the_flate_button();
    void tool_button_opens_its_window_once_and_releases_its_key();
    void pdf_view_only_says_it_is_not_available();
    void unit_change_is_refused_while_a_window_is_open();
    void script_button_shows_and_ends_a_recording();
    void stop_script_with_a_tool_window_open_says_why();
    void quitting_while_recording_keeps_the_recorded_script();
    void menu_bar_holds_only_the_edit_menu();
    void settings_folder_that_cannot_be_made_ends_the_start();
};

void main_menu_window_test::title_and_tab_caption_name_the_version() {
    fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Orvane PDF Utilities - Version : 2.0.30 - 64 Bit"));
    QCOMPARE(f.window->menu_panel()->count(), 1);
    QCOMPARE(f.window->menu_panel()->tabText(0), f.window->windowTitle());
    QCOMPARE(f.window->centralWidget()->size(), QSize(900, 600));
    QVERIFY(!f.window->canvas()->pixmap().isNull());
    QCOMPARE(f.window->canvas()->geometry(), rect(425, 85, 50, 50));
    QCOMPARE(f.window->menu_panel()->geometry(), rect(47, 46, 800, 508));
    QVERIFY(!f.window->copyright_label()->text().isEmpty());
    QVERIFY(!(f.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

void main_menu_window_test::first_start_makes_the_folders_and_no_file() {
    fixture f;
    QVERIFY(f.open());
    std::vector<std::string> entries;
    // The walk starts at the temporary folder, above the settings folder, so a stray file beside
    // the settings would be found too. Directory order is unspecified, hence the sort before the
    // comparison.
    for (const auto& e : fs::recursive_directory_iterator(f.tmp.path())) {
        entries.push_back(fs::relative(e.path(), f.tmp.path()).string());
    }
    std::sort(entries.begin(), entries.end());
    QCOMPARE(entries, (std::vector<std::string>{"Orvane PDF", "Orvane PDF/scripts"}));
    QVERIFY(fs::is_directory(f.settings() / "scripts"));
}

void main_menu_window_test::every_tool_button_sits_where_it_belongs() {
    struct row {
        int index;
        const char* caption;
        int left, top;
        bool shown;
    };
    // The places follow a grid: columns start at 85 and step by 150, rows start at 95 and step by
    // 55. BOOK MARKS at 312 and SHAPES at 367 sit three pixels above their rows, so positions
    // computed from the grid alone would fail here. Three buttons, 100, 121 and 122, exist but
    // stay hidden.
    const row rows[] = {
        {100, "PAGE BOX", 385, 315, false},      {101, "SET DEFAULTS", 535, 480, true},
        {102, "MULTIPLE COPIES", 85, 150, true}, {103, "CENTRE PIN", 235, 150, true},
        {104, "SINGLE COPY", 385, 150, true},    {105, "GANG", 535, 150, true},
        {106, "COMBINE", 385, 205, true},        {107, "SPLIT", 535, 205, true},
        {108, "JOIN", 685, 205, true},           {109, "TILE", 235, 315, true},
        {110, "ADD TEXT", 85, 205, true},        {111, "SCALE", 85, 260, true},
        {112, "RESIZE", 235, 260, true},         {113, "PAGES", 535, 260, true},
        {114, "BLANKS", 235, 205, true},         {115, "PDF INFO", 685, 480, true},
        {116, "ANALYZE PDF", 685, 370, true},    {117, "DUPLICATE", 85, 315, true},
        {118, "ROTATE / FLIP", 385, 260, true},  {119, "SIGNATURE", 685, 150, true},
        {120, "SS - PERFECT", 685, 260, true},   {121, "PAGE LABELS", 535, 315, false},
        {122, "BOOK MARKS", 685, 312, false},    {123, "SHAPES", 85, 367, true},
        {124, "COLOR STRIP", 235, 370, true},    {125, "JPEG TO PDF", 385, 370, true},
        {126, "OPACITY", 535, 370, true},        {127, "VARIABLE DATA", 85, 425, true},
        {128, "BLANK PDF", 235, 425, true},      {129, "OPA", 385, 425, true},
        {130, "DATA GENERATOR", 535, 425, true}, {131, "MANUAL", 235, 480, true},
        {199, "SCRIPT", 385, 480, true},         {200, "PDF VIEW", 685, 95, true},
    };
    fixture f;
    QVERIFY(f.open());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    for (const row& r : rows) {
        QPushButton* b = f.window->menu(r.index);
        // QVERIFY2 leaves the test on a null button, before the reads below go through the
        // pointer. The index is the message, since a failure would not name the row otherwise.
        QVERIFY2(b, qPrintable(QString::number(r.index)));
        QCOMPARE(b->text(), QString::fromLatin1(r.caption));
        QCOMPARE(b->geometry(), rect(r.left, r.top, 125, 40));
        // The buttons belong to the central widget, not to the tab panel they lie over, so the
        // table's coordinates count from the corner of the content.
        QCOMPARE(b->parentWidget(), f.window->centralWidget());
        QCOMPARE(b->isVisible(), r.shown);
        // With no focus policy a click leaves the keyboard focus where it was.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b->property("index").toInt(), r.index);
    }
    int buttons = 0;
    // Only buttons with an index property are counted, each adding 1, so QUIT, SAVE and the like
    // add 0. The count catches a tool button that the table does not know, which the loop above
    // cannot see.
    for (QPushButton* b : f.window->findChildren<QPushButton*>()) buttons += b->property("index").isValid();
    QCOMPARE(buttons, 34);
    for (int missing : {99, 132, 198, 201}) QVERIFY(f.window->menu(missing) == nullptr);

    QPushButton* script = f.window->menu(199);
    QVERIFY(script->font().bold());
    QCOMPARE(script->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    QVERIFY(!f.window->menu(104)->font().bold());
}

void main_menu_window_test::buttons_never_overlap_and_stay_inside_the_panel() {
    fixture f;
    QVERIFY(f.open());
    const QRect panel = f.window->menu_panel()->geometry();
    std::vector<QRect> places;
    for (int i : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                  117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 199, 200}) {
        places.push_back(f.window->menu(i)->geometry());
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        QVERIFY(panel.contains(places[i]));
        // j starts after i, so each pair is compared once, 561 pairs for 34 places. Hidden buttons
        // take part too, because they would cover a neighbour as soon as they were shown.
        for (std::size_t j = i + 1; j < places.size(); ++j) QVERIFY(!places[i].intersects(places[j]));
    }
}

void main_menu_window_test::option_controls_open_in_their_places_and_states() {
    fixture f;
    QVERIFY(f.open());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    main_menu_window& w = *f.window;
    struct row {
        QWidget* control;
        QRect place;
        bool visible;
        const char* text;
    };
    const row rows[] = {
        {w.ignore_bookmarks(), rect(196, 84, 145, 20), true, "Ignore Bookmarks"},
        {w.view_imposed_pdf(), rect(196, 107, 147, 20), true, "View Imposed PDF"},
        {w.units_label(), rect(76, 106, 39, 20), true, "Units"},
        {w.unit_menu(), rect(122, 106, 54, 20), true, nullptr},
        {w.save_button(), rect(287, 526, 60, 20), false, "SAVE"},
        {w.info_button(), rect(350, 526, 60, 20), false, "INFO"},
        {w.wait_button(), rect(415, 526, 60, 20), false, "WAIT"},
        {w.recall_button(), rect(479, 526, 63, 20), false, "RECALL"},
        {w.base_button(), rect(545, 526, 60, 20), false, "BASE"},
        {w.new_button(), rect(610, 526, 60, 20), false, "NEW"},
        {w.quit_button(), rect(748, 22, 100, 20), true, "QUIT"},
        {w.build_date(), rect(759, 566, 84, 20), true, ""},
        {w.copyright_label(), rect(705, 560, 141, 20), true, nullptr},
        {w.flate_button(), rect(91, 513, 105, 50), false, "FLATE TEST"},
    };
    for (const row& r : rows) {
        QVERIFY(r.control);
        QCOMPARE(r.control->geometry(), r.place);
        QCOMPARE(r.control->isVisible(), r.visible);
        if (!r.text) continue;
        QString text;
        // Buttons and labels share no base class with a text() method, so both casts are tried.
        // For any other widget the text stays empty and a row that expects a caption fails.
        if (auto* b = qobject_cast<QAbstractButton*>(r.control)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(r.control)) text = l->text();
        QCOMPARE(text, QString::fromLatin1(r.text));
    }
    QVERIFY(w.ignore_bookmarks()->isChecked());
    QVERIFY(w.ignore_bookmarks()->font().bold());
    QCOMPARE(w.ignore_bookmarks()->toolTip(),
             QStringLiteral("Deselect to retain bookmarks or to add bookmarks"));
    QVERIFY(!w.view_imposed_pdf()->isChecked());
    QCOMPARE(w.unit_menu()->count(), 3);
    QCOMPARE(w.unit_menu()->currentIndex(), 0);
    QCOMPARE(w.unit_menu()->itemText(2), QStringLiteral("cm"));
    QVERIFY(w.quit_button()->font().bold());
    // BOOK MARKS is the opposite of Ignore Bookmarks: the box opens ticked, so the button opens
    // disabled.
    QVERIFY(!w.menu(122)->isEnabled());
    QCOMPARE(w.state().pref_unit, std::string("mm"));

    // Ticking and clearing Ignore Bookmarks only enables or disables BOOK MARKS.
    w.ignore_bookmarks()->setChecked(false);
    QVERIFY(w.menu(122)->isEnabled());
    QVERIFY(!w.menu(122)->isVisible());
    QVERIFY(!w.state().ignore_bookmarks);
    w.view_imposed_pdf()->setChecked(true);
    QVERIFY(w.state().view_imposed);
}

void main_menu_window_test::preferences_from_pref_txt_reach_the_controls() {
    fixture f;
    fs::create_directories(f.settings());
    // The file has to exist before open(), since the start reads it. All three values differ from
    // the defaults, so a control that ignored the file would be caught: cm is the third unit and
    // gives row 2, and the cleared Ignore Bookmarks box enables button 122.
    orvane::test::write_bytes(f.settings() / "pref.txt",
                              "ignore_bookmarks~0|pref_unit~cm|view_imposed~1\r\n");
    QVERIFY(f.open());
    QCOMPARE(f.window->unit_menu()->currentIndex(), 2);
    QVERIFY(f.window->view_imposed_pdf()->isChecked());
    QVERIFY(!f.window->ignore_bookmarks()->isChecked());
    QVERIFY(f.window->menu(122)->isEnabled());
    QVERIFY(f.app.state.view_imposed);
    QCOMPARE(f.app.state.pref_unit, std::string("cm"));
}

void main_menu_window_test::build_date_click_toggles_the_flate_button() {
    fixture f;
    QVERIFY(f.open());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* content = f.window->centralWidget();
    // A click where the notice covers the build-date area reaches it.
    const QPoint over_notice(800, 570);
    // The point lies in both controls: the build-date area covers x 759 to 842 and y 566 to 585,
    // the notice x 705 to 845 and y 560 to 579. childAt has to name the build-date area, or the
    // notice would swallow the click.
    QCOMPARE(content->childAt(over_notice), static_cast<QWidget*>(f.window->build_date()));
    QTest::mouseClick(content->childAt(over_notice), Qt::LeftButton);
    QVERIFY(f.window->flate_button()->isVisible());
    // What FLATE TEST shows, the window table's stream test window, is
    // tested with that table (tests/tools/window_registry_qtest.cpp).
    QTest::mouseClick(f.window->build_date(), Qt::LeftButton, {}, QPoint(40, 18));
    // The second click fell at 40, 18 inside the area, which is 799, 584 in the content and so
    // just below the notice. The covered and the open part of the area toggle the same button.
    QVERIFY(!f.window->flate_button()->isVisible());
}

void main_menu_window_test::tool_button_opens_its_window_once_and_releases_its_key() {
    fixture f;
    QVERIFY(f.open());
    QString title;
    std::vector<std::string> listed_while_open;
    int second_press_windows = 0;
    // The handler runs while the click further down is still waiting for the tool window to close.
    // It only gathers values: a failing QCOMPARE in here would leave the handler alone, and the
    // window would stay open.
    orvane::test::when_modal([&](QWidget* w) {
        title = w->windowTitle();
        listed_while_open = f.app.state.openwindows;
        // A second press while the window is open does nothing.
        f.window->menu_action(104);
        second_press_windows = static_cast<int>(f.app.state.openwindows.size());
        orvane::test::close_modal(w);
    });
    // Set so that the check after the click proves the press cleared it.
    f.app.state.filter_warning = true;
    QTest::mouseClick(f.window->menu(104), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Impose Single Copy"));
    QCOMPARE(listed_while_open, std::vector<std::string>{"single_copy"});
    QCOMPARE(second_press_windows, 1);
    // The test releases nothing itself: the press takes the key out once its window has closed.
    QVERIFY(f.app.state.openwindows.empty());
    QVERIFY(!f.app.state.filter_warning);

    // The same button opens a fresh window afterwards.
    orvane::test::when_modal([&](QWidget* w) {
        // The suffix tells this run from the first. Both windows have the same title, so without
        // it a press that opened nothing would leave the old text in place and still pass.
        title = w->windowTitle() + QStringLiteral(" again");
        orvane::test::close_modal(w);
    });
    f.window->menu_action(104);
    QCOMPARE(title, QStringLiteral("Impose Single Copy again"));
}

void main_menu_window_test::pdf_view_only_says_it_is_not_available() {
    fixture f;
    QVERIFY(f.open());
    QString text;
    orvane::test::when_modal([&](QWidget* w) {
        text = orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    // The box is closed by the handler before this call returns. Button 200 has no window of its
    // own, so no key may be left behind.
    f.window->menu_action(200);
    QCOMPARE(text, QStringLiteral("Only available on Mac OS"));
    QVERIFY(f.app.state.openwindows.empty());
}

void main_menu_window_test::unit_change_is_refused_while_a_window_is_open() {
    fixture f;
    QVERIFY(f.open());
    QComboBox* units = f.window->unit_menu();
    // No handler is set for this change, because with no window open the unit is taken without a
    // message.
    units->setCurrentIndex(1);
    QCOMPARE(f.app.state.pref_unit, std::string("in"));
    // Listing a key is enough to have the change refused; no window needs to be on the screen.
    f.app.state.openwindows = {"ups"};
    QString text;
    orvane::test::when_modal([&](QWidget* w) {
        text = orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    units->setCurrentIndex(2);
    QCOMPARE(text, QStringLiteral("Please close all open windows before changing units."));
    // The list had already moved to row 2 when the change was refused, so the window has to set it
    // back to the row of the unit still in force.
    QCOMPARE(units->currentIndex(), 1);
    QCOMPARE(f.app.state.pref_unit, std::string("in"));
}

void main_menu_window_test::script_button_shows_and_ends_a_recording() {
    fixture f;
    QVERIFY(f.recording());
    QPushButton* script = f.window->menu(199);
    QCOMPARE(script->text(), QStringLiteral("STOP SCRIPT"));
    QCOMPARE(script->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    QVERIFY(f.window->wait_button()->isVisible());
    // Of the six buttons in the hidden row only WAIT comes up for a recording; the other five stay
    // out of sight.
    for (QPushButton* b : {f.window->save_button(), f.window->info_button(), f.window->recall_button(),
                           f.window->base_button(), f.window->new_button()}) {
        QVERIFY(!b->isVisible());
    }

    // A single click has to undo everything the recording changed: caption, colour, WAIT button,
    // run mode and the open file, whose bytes are read at the end.
    QTest::mouseClick(script, Qt::LeftButton);
    QCOMPARE(script->text(), QStringLiteral("SCRIPT"));
    QCOMPARE(script->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    QVERIFY(!f.window->wait_button()->isVisible());
    QVERIFY(f.app.state.run_mode.empty());
    QVERIFY(f.app.state.openwindows.empty());
    QCOMPARE(orvane::test::read_bytes(f.settings() / "scripts" / "job.sts"),
             std::string("Description~job\r\n"));
}

// While a tool window is open during a recording, a click on STOP SCRIPT
// reaches the main menu as a user's click does, through the window system:
// it says why the recording goes on. Any other press of the main menu does
// nothing while the tool window is open; once it is closed, STOP SCRIPT
// ends the recording.
void main_menu_window_test::stop_script_with_a_tool_window_open_says_why() {
    fixture f;
    QVERIFY(f.recording());
    QPushButton* script = f.window->menu(199);
    // A click where a user clicks: on the main menu's window, at the button.
    auto click = [&](QWidget* target) {
        // The click goes to the native window at a point mapped from the button, so Qt's blocking
        // of windows behind a modal one applies. A click sent straight to the button widget would
        // pass that by.
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(f.window.get(), target->rect().center()));
    };
    QStringList said;
    std::vector<std::string> listed;
    QString tool_title;
    orvane::test::when_modal([&](QWidget* tool) {
        tool_title = tool->windowTitle();
        // SINGLE COPY opens nothing beside the window already open.
        click(f.window->menu(104));
        // Read after the click on SINGLE COPY, so a second key would show up here.
        listed = f.app.state.openwindows;
        // The message box opens on top of the tool window, so it is dealt with completely before
        // the tool window is closed.
        said = QStringList() << orvane::test::message_of([&] { click(script); });
        orvane::test::close_modal(tool);
    });
    // This call returns only after the handler has closed Duplicate Page, so the checks below see
    // the state left by both clicks.
    f.window->menu_action(117);
    QCOMPARE(tool_title, QStringLiteral("Duplicate Page"));
    QCOMPARE(listed, std::vector<std::string>{"duplicate"});
    QCOMPARE(said, QStringList{QStringLiteral("Please close all open windows before stopping the script.")});
    QCOMPARE(f.app.state.run_mode, std::string("n"));
    QCOMPARE(script->text(), QStringLiteral("STOP SCRIPT"));
    QVERIFY(f.app.state.openwindows.empty());

    // The key list is empty by now, so the same click that was refused before ends the recording.
    click(script);
    QCOMPARE(script->text(), QStringLiteral("SCRIPT"));
    QVERIFY(f.app.state.run_mode.empty());
    QCOMPARE(orvane::test::read_bytes(f.settings() / "scripts" / "job.sts"),
             std::string("Description~job\r\n"));
}

void main_menu_window_test::quitting_while_recording_keeps_the_recorded_script() {
    fixture f;
    QVERIFY(f.open());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const fs::path job = f.settings() / "scripts" / "job.sts";
    // The old script makes the recording a replacement, which brings up the question. Its content
    // also shows later at what moment the new script takes its place.
    orvane::test::write_bytes(job, "split\r\nold~1\r\n");
    // Gives button 199 the real scripts window to open. The entry is set back to null after the
    // press, so it does not carry over into the tests that follow.
    orvane::ui::register_tool_window("script", orvane::ui::make_scripts_window);
    orvane::test::message_boxes boxes;
    boxes.answers = {true};  // replace the existing script

    // Record Script in the scripts window starts the recording.
    bool shown = false;
    orvane::test::when_modal([&](QWidget* w) {
        auto* scripts = qobject_cast<orvane::ui::scripts_window*>(w);
        // A failing QVERIFY leaves only this handler. The flag is therefore set after it and
        // checked again outside, which also catches a press that opened no window at all.
        QVERIFY(scripts);
        shown = true;
        scripts->scripts()->setCurrentIndex(scripts->scripts()->findText(QStringLiteral("job")));
        scripts->description()->setPlainText(QStringLiteral("quit test"));
        QTest::mouseClick(scripts->record_button(), Qt::LeftButton);
        // Meant for a start that was refused: the window would otherwise stay open and the press
        // below would keep waiting.
        if (scripts->isVisible()) scripts->close();
    });
    f.window->menu_action(199);
    orvane::ui::register_tool_window("script", nullptr);
    QVERIFY(shown);
    QCOMPARE(boxes.texts, QStringList{"Replace existing script ?"});
    QCOMPARE(f.app.state.run_mode, std::string("n"));
    QPushButton* script = f.window->menu(199);
    QCOMPARE(script->text(), QStringLiteral("STOP SCRIPT"));

    // A tool's step and a WAIT with its message.
    orvane::scripts::record_tool_step(f.app.state, "split", "parts~2");
    orvane::test::when_modal([](QWidget* w) {
        auto* dialog = qobject_cast<orvane::ui::user_message_dialog*>(w);
        QVERIFY(dialog);
        dialog->input_string()->setPlainText(QStringLiteral("turn the stack"));
        dialog->ok_button()->click();
    });
    // The click opens the message dialog and waits for it, so the handler that types the text and
    // presses OK had to be set before.
    QTest::mouseClick(f.window->wait_button(), Qt::LeftButton);
    // Replacing writes the script whole when the recording ends.
    QCOMPARE(orvane::test::read_bytes(job), std::string("split\r\nold~1\r\n"));

    // Closing the window ends the recording, and only then does the new script replace the old
    // one. That is why job.sts still held the old lines just above and is read again here.
    QVERIFY(f.window->close());
    // The step given as parts~2 is stored as parts~2|pref_unit~mm, with the unit in force added,
    // under a line with the tool's name. The wait takes two lines, the word and its message, and
    // nothing of the old script remains.
    QCOMPARE(
        orvane::test::read_bytes(job),
        std::string("Description~quit test\r\nsplit\r\nparts~2|pref_unit~mm\r\nwait\r\nturn the stack\r\n"));
    QVERIFY(!f.app.state.script_file_out.is_open());
    QVERIFY(f.app.state.run_mode.empty());
    QCOMPARE(script->text(), QStringLiteral("SCRIPT"));
    QCOMPARE(script->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    // The replacing left no temporary file behind.
    std::vector<std::string> names;
    // The whole folder is listed, so a leftover of whatever name would be noticed.
    for (const auto& e : fs::directory_iterator(f.settings() / "scripts"))
        names.push_back(e.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{"job.sts"});
    // Quitting asks only about the preferences: no word of a failed save.
    QCOMPARE(boxes.texts, (QStringList{"Replace existing script ?", "Save Preferences ?"}));
}

void main_menu_window_test::menu_bar_holds_only_the_edit_menu() {
    fixture f;
    QVERIFY(f.open());
    const auto menus = f.window->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("&Edit"));
    QStringList items;
    for (QAction* a : menus[0]->menu()->actions()) {
        // Every action becomes text, bar and shortcut. Delete has no shortcut and so ends in the
        // bare bar, and separators stay as a dash, which lets one comparison cover order and
        // grouping as well.
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + QLatin1Char('|') + a->shortcut().toString());
    }
    QCOMPARE(items, (QStringList{"&Undo|Ctrl+Z", "-", "Cu&t|Ctrl+X", "&Copy|Ctrl+C", "&Paste|Ctrl+V",
                                 "&Delete|", "-", "Select &All|Ctrl+A"}));
}

void main_menu_window_test::settings_folder_that_cannot_be_made_ends_the_start() {
    orvane::test::temp_folder tmp;
    // A plain file stands where a folder is needed, so the settings path below it cannot be made
    // whatever rights the user has.
    orvane::test::write_bytes(tmp / "data", "a file in the way");
    // Built without the fixture, whose settings path can always be made below its temporary
    // folder.
    application app;
    main_menu_window window(app, folders{tmp / "data" / "Orvane PDF", tmp.path()});
    QStringList texts;
    orvane::test::when_modal([&](QWidget* w) {
        texts << orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    QVERIFY(!window.start());
    QCOMPARE(texts, QStringList{"Unable to install application."});
    QVERIFY(!window.isVisible());
    QVERIFY(!app.state.settings_ready);
    // The start must not remove the file to make room for its folder.
    QVERIFY(fs::is_regular_file(tmp / "data"));
}

// QTEST_MAIN supplies main() and the application object. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(main_menu_window_test)
#include "main_menu_window_qtest.moc"
