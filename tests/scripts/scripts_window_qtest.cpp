/*
 * Drives the scripts window with Qt Test events such as clicks, key presses and file drops, then
 * checks its widgets, its model, the shared application state and the script files on disk. Each
 * test builds its own fixture, writes the .sts files it needs, calls open() and usually picks a
 * script with choose(). File choosers and text input are replaced by lambdas, or answered through
 * helpers that handle modal windows. Steps that a script runs end in a host that only notes what
 * it received, so a test can compare words, settings, files and variable values after the click.
 */
#include <filesystem>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "base/file_io.h"
#include "scripts/scripts_window.h"
#include "support/message_boxes.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "ui/help_window.h"
#include "ui/text_input_dialog.h"

using orvane::app_state;
using orvane::ui::scripts_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// Notes each tool step and makes its output the current file.
class noting_host final : public orvane::scripts::tool_step_host {
public:
    // Each call appends one entry to all three lists, so steps[i], runs[i] and values[i] describe
    // the same step. Word and settings are joined by a colon: "rotate" with "angle~90" is noted as
    // "rotate:angle~90". Returning closed at once lets a run go on without a user.
    orvane::scripts::step_end show_tool_step(std::string_view word, std::string_view settings,
                                             app_state& state) override {
        steps << QString::fromStdString(std::string(word) + ":" + std::string(settings));
        runs.push_back(state.files);
        values.push_back(state.script_var);
        return orvane::scripts::step_end::closed;
    }
    QStringList steps;
    // Copies of state.files taken when the step was shown, so later changes to the state do not
    // alter what was noted.
    std::vector<std::vector<fs::path>> runs;
    std::vector<std::vector<std::string>> values;  // the variables' values each step saw
};

// Member order matters here: members are destroyed in reverse, so the window goes first, while the
// host, the state and the temporary folder it was given still exist.
struct fixture {
    test::temp_folder t;
    app_state state;
    noting_host host;
    std::unique_ptr<scripts_window> window;

    fixture() {
        state.scripts_folder = t / "scripts";
        state.copyright = "notice";
        fs::create_directories(state.scripts_folder);
    }
    // Takes the bare script name and adds the .sts ending. The text is written as given, so
    // callers spell out the \r\n line ends themselves.
    void script(const std::string& name, const std::string& text) {
        test::write_bytes(state.scripts_folder / (name + ".sts"), text);
    }
    // Shows the window and waits for it to be exposed, because simulated mouse events need a
    // window that is laid out on screen. A failed wait gives a warning and the test goes on. The
    // returned reference is valid until open() is called again or the fixture ends.
    scripts_window& open() {
        window = std::make_unique<scripts_window>(nullptr, state, &host, t.path());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
        return *window;
    }
    void choose(const QString& name) {
        const int row = window->scripts()->findText(name);
        // findText gives -1 for a missing name, and row 0 holds the "Select a Script" entry, so a
        // real script has a row above 0. QVERIFY returns from choose() alone: the test is marked
        // as failed, but its next lines still run.
        QVERIFY(row > 0);
        window->scripts()->setCurrentIndex(row);
    }
};

using test::controls::drop_files;
using test::controls::place_of;

// visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to the
// table itself. The row must already hold an item in column 0.
void click_row(QTableWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as separate tests in the
// order declared. A new test must be declared in this section to be run.
class scripts_window_test : public QObject {
    Q_OBJECT
private slots:
    void controls_open_in_their_places_and_states();
    void adding_refuses_a_listed_name_and_an_unsafe_one();
    void execute_caption_follows_files_and_batch_size();
    void execute_runs_the_chosen_script_on_the_listed_files();
    void execute_is_enabled_once_script_and_files_are_chosen_in_either_order();
    void variables_given_in_the_hidden_list_reach_the_run();
    void export_button_hints_and_replays_dropped_files();
    void record_asks_replace_or_append_and_closes_the_window();
    void step_editor_switches_between_settings_and_description();
    void key_click_edits_the_value_in_the_shared_text_input();
    void escape_removes_the_selected_step();
    void export_then_import_round_trips_the_script();
    void help_shows_the_exact_text();
};

void scripts_window_test::controls_open_in_their_places_and_states() {
    fixture f;
    f.script("abc", "");
    f.script("job", "");
    test::write_bytes(f.state.scripts_folder / "readme.txt", "x");
    // The folder now holds abc.sts, job.sts and readme.txt. The count of 3 checked below is the
    // "Select a Script" entry plus the two scripts, so the text file must not be listed.
    scripts_window& w = f.open();
    QCOMPARE(w.windowTitle(), QStringLiteral("SCRIPTS"));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->geometry(), QRect(55, 20, 800, 525));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("SCRIPTS"));
    // The expected rectangle of each control, as x, y, width and height. params and description
    // share {271, 152, 250, 195}, which is why later tests check that showing one hides the other.
    const std::pair<QWidget*, QRect> places[] = {
        {w.canvas(), {790, 51, 50, 50}},
        {w.scripts(), {85, 113, 182, 20}},
        {w.add_button(), {279, 81, 80, 20}},
        {w.new_script(), {85, 80, 182, 22}},
        {w.sequence(), {85, 152, 182, 195}},
        {w.execute_button(), {538, 370, 268, 20}},
        {w.delete_button(), {279, 113, 80, 20}},
        {w.record_button(), {85, 360, 182, 40}},
        {w.file_list(), {538, 184, 267, 163}},
        {w.select_files_button(), {538, 152, 267, 20}},
        {w.file_down_button(), {813, 259, 30, 20}},
        {w.file_up_button(), {813, 227, 30, 20}},
        {w.file_remove_button(), {813, 195, 30, 20}},
        {w.file_clear_button(), {813, 151, 30, 20}},
        {w.params(), {271, 152, 250, 195}},
        {w.write_script(), {85, 462, 182, 38}},
        {w.import_button(), {371, 81, 80, 20}},
        {w.remove_step_button(), {58, 173, 25, 20}},
        {w.modify_script(), {85, 414, 182, 40}},
        {w.step_up_button(), {58, 208, 25, 20}},
        {w.step_down_button(), {58, 233, 25, 20}},
        {w.no_files_label(), {725, 424, 88, 20}},
        {w.no_files(), {685, 424, 28, 22}},
        {w.c_script_label(), {563, 402, 90, 20}},
        {w.c_script(), {537, 424, 141, 22}},
        {w.delete_all_button(), {371, 113, 156, 20}},
        {w.mod_params(), {271, 360, 250, 40}},
        {w.description(), {271, 152, 250, 195}},
        {w.var_list(), {271, 414, 250, 114}},
        {w.hot_switch(), {584, 113, 164, 20}},
        {w.help_button(), {785, 19, 50, 20}},
        {w.notice_label(), {705, 560, 141, 20}},
    };
    for (const auto& [control, place] : places) QCOMPARE(place_of(&w, control), place);

    QCOMPARE(w.scripts()->count(), 3);
    QCOMPARE(w.scripts()->itemText(0), QStringLiteral("Select a Script"));
    QCOMPARE(w.scripts()->currentIndex(), 0);
    QCOMPARE(w.notice_label()->text(), QStringLiteral("notice"));
    QCOMPARE(w.sequence()->horizontalHeaderItem(0)->text(), QStringLiteral("Script Sequence"));
    QCOMPARE(w.file_list()->horizontalHeaderItem(0)->text(), QStringLiteral("Files to Process"));
    QCOMPARE(w.file_list()->columnWidth(0), 250);
    QCOMPARE(w.params()->horizontalHeaderItem(1)->text(), QStringLiteral("Values"));
    QVERIFY(w.file_list()->acceptDrops());
    // With no script chosen, neither of the two widgets that share the rectangle is shown.
    QVERIFY(!w.params()->isVisible());
    QVERIFY(!w.description()->isVisible());
    // The casts give the braced list one element type; without them the differing button pointers
    // would not form a list to loop over.
    for (QWidget* shown_disabled :
         {static_cast<QWidget*>(w.execute_button()), static_cast<QWidget*>(w.add_button()),
          static_cast<QWidget*>(w.import_button())}) {
        QVERIFY(shown_disabled->isVisible());
        QVERIFY(!shown_disabled->isEnabled());
    }
    // These controls are present and placed but hidden, so other tests reach them through code and
    // signals instead of the mouse.
    for (QWidget* hidden :
         {static_cast<QWidget*>(w.modify_script()), static_cast<QWidget*>(w.mod_params()),
          static_cast<QWidget*>(w.var_list()), static_cast<QWidget*>(w.c_script_label()),
          static_cast<QWidget*>(w.c_script()), static_cast<QWidget*>(w.no_files()),
          static_cast<QWidget*>(w.no_files_label()), static_cast<QWidget*>(w.hot_switch())}) {
        QVERIFY(!hidden->isVisible());
    }
    QVERIFY(w.write_script()->isVisible());
    QVERIFY(!w.check_input()->isActive());
    // The hidden switch, pressed by code, runs and stops the timer.
    w.hot_switch()->click();
    QVERIFY(w.check_input()->isActive());
    QCOMPARE(w.hot_switch()->text(), QStringLiteral("Disable Hot Folders"));
    w.hot_switch()->click();
    QVERIFY(!w.check_input()->isActive());
    QCOMPARE(w.hot_switch()->text(), QStringLiteral("Enable Hot Folders"));
    QCOMPARE(w.check_input()->interval(), 1000);
    QCOMPARE(w.execute_button()->text(), QStringLiteral("Execute Script"));
    QVERIFY(w.record_button()->font().bold());
    // Disabled until a script is chosen, it looks disabled; its caption is red
    // while it can be pressed.
    QVERIFY(!w.record_button()->isEnabled());
    // palette().color() without a group reads the widget's current group, which is Disabled at
    // this point. The caption must therefore match the disabled colour of the Add button, while
    // asking for the Active group by name already gives red.
    QVERIFY(w.record_button()->palette().color(QPalette::ButtonText) != QColor(255, 0, 0));
    QCOMPARE(w.record_button()->palette().color(QPalette::ButtonText),
             w.add_button()->palette().color(QPalette::Disabled, QPalette::ButtonText));
    QCOMPARE(w.record_button()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));

    // A look at the window with a script chosen and files listed.
    f.script("job",
             "Description~Impose and mark|the weekly flyers\r\nresize\r\nas_bleed~1\r\nwait\r\ncheck\r\n");
    // After the choice the same call without a group must give red, because enabling the button
    // moves its palette to an enabled group.
    f.choose("job");
    QVERIFY(w.record_button()->isEnabled());
    QCOMPARE(w.record_button()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    // Item views take drops on their viewport, so the files are dropped there and not on the table
    // widget.
    drop_files(w.file_list()->viewport(), {f.t / "flyer_a.pdf", f.t / "flyer_b.pdf"});
    QVERIFY(w.description()->isVisible());
    // Saved in the fixture's temporary folder, so a test run leaves no file behind.
    const QString shot = QString::fromStdString((f.t / "scripts_window.png").string());
    // This checks that the picture can be rendered and written; its content is not compared with
    // anything.
    QVERIFY(w.grab().save(shot));
}

void scripts_window_test::adding_refuses_a_listed_name_and_an_unsafe_one() {
    fixture f;
    f.script("abc", "");
    scripts_window& w = f.open();
    // Set up before the first click that can raise a message; the texts shown are collected in
    // boxes.texts in order.
    test::message_boxes boxes;
    // "ABC" must clash with the listed "abc", so names are compared without regard to case, while
    // the message repeats the name as typed.
    QTest::keyClicks(w.new_script(), QStringLiteral("ABC"));
    QVERIFY(w.add_button()->isEnabled());
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    w.new_script()->setText(QStringLiteral("../x"));
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QCOMPARE(boxes.texts, (QStringList{"ABC script already exists.", "Not a valid script name: ../x"}));
    QCOMPARE(orvane::base::list_files(f.state.scripts_folder), std::vector<std::string>{"abc.sts"});
    // The scripts folder is f.t / "scripts", so "../x" with .sts added would land at f.t /
    // "x.sts". Looking there shows that the refused name wrote nothing outside the folder, as the
    // line above shows for the inside.
    QVERIFY(!fs::exists(f.t / "x.sts"));

    w.new_script()->setText(QStringLiteral("fresh"));
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    // An accepted name creates the file and selects it at once, as if the user had picked it: the
    // description area opens with its default text and recording becomes possible.
    QVERIFY(fs::exists(f.state.scripts_folder / "fresh.sts"));
    QCOMPARE(w.scripts()->currentText(), QStringLiteral("fresh"));
    QCOMPARE(w.description()->toPlainText(), QStringLiteral("No description available"));
    QVERIFY(w.description()->isVisible());
    QVERIFY(w.record_button()->isEnabled());
}

void scripts_window_test::execute_caption_follows_files_and_batch_size() {
    struct row {
        int files;
        const char* no_files;
        const char* caption;
    };
    // The batch part appears only when files are listed and the field holds a number above zero.
    // The number decides between "file" and "files" but is shown as typed: "1.0" equals one,
    // giving "1.0 file at a time". With "0", "abc" or "-2" the caption falls back to the plain
    // file count.
    const row table[] = {
        {0, "3", "Execute Script"},
        {1, "", "Execute Script - 1 File"},
        {1, "1", "Execute Script - 1 File, 1 file at a time."},
        {5, "", "Execute Script - 5 Files"},
        {5, "2", "Execute Script - 5 Files, 2 files at a time."},
        {5, "1.0", "Execute Script - 5 Files, 1.0 file at a time."},
        {5, "0", "Execute Script - 5 Files"},
        {5, "abc", "Execute Script - 5 Files"},
        {5, "-2", "Execute Script - 5 Files"},
    };
    fixture f;
    scripts_window& w = f.open();
    for (const row& r : table) {
        // Clears what the previous row dropped. Drops add to the list, so without this the second
        // row with one file would show 2.
        QTest::mouseClick(w.file_clear_button(), Qt::LeftButton);
        // The batch size field is never shown; code sets it, as a chained script does.
        w.no_files()->setText(QString::fromLatin1(r.no_files));
        std::vector<fs::path> files;
        // These are paths alone; the test writes no such files, so a listed file need not exist on
        // disk.
        for (int i = 0; i < r.files; ++i) files.push_back(f.t / ("f" + std::to_string(i) + ".pdf"));
        if (!files.empty()) drop_files(w.file_list()->viewport(), files);
        QCOMPARE(w.execute_button()->text(), QString::fromLatin1(r.caption));
        // No script is chosen: there is nothing to execute, files or none.
        QVERIFY(!w.execute_button()->isEnabled());
        QCOMPARE(w.file_list()->rowCount(), r.files);
    }
    // The last table row left "-2" in the field, which gives the plural label; setting "1" then
    // switches it to the singular.
    QCOMPARE(w.no_files_label()->text(), QStringLiteral("files at a time"));
    w.no_files()->setText(QStringLiteral("1"));
    QCOMPARE(w.no_files_label()->text(), QStringLiteral("file at at time"));

    // A text file is not taken; the list selects the last row dropped.
    QTest::mouseClick(w.file_clear_button(), Qt::LeftButton);
    drop_files(w.file_list()->viewport(), {f.t / "a.pdf", f.t / "notes.txt", f.t / "photo.JPG"});
    // Three files are dropped and two stay. "photo.JPG" is kept, so images are taken as well as
    // PDFs and the case of the extension does not matter. Column 0 shows the file name and column
    // 1 the full path.
    QCOMPARE(w.file_list()->rowCount(), 2);
    QCOMPARE(w.file_list()->item(1, 0)->text(), QStringLiteral("photo.JPG"));
    QCOMPARE(w.file_list()->item(1, 1)->text(), QString::fromStdString((f.t / "photo.JPG").string()));
    QCOMPARE(w.file_list()->currentRow(), 1);
    QTest::mouseClick(w.file_up_button(), Qt::LeftButton);
    // Moving up swaps the image from row 1 to row 0, and the selection goes with it, so repeated
    // presses keep moving the same file.
    QCOMPARE(w.file_list()->item(0, 0)->text(), QStringLiteral("photo.JPG"));
    QCOMPARE(w.file_list()->currentRow(), 0);
}

void scripts_window_test::execute_runs_the_chosen_script_on_the_listed_files() {
    fixture f;
    f.script("job", "rotate\r\nangle~90\r\n");
    scripts_window& w = f.open();
    // Stands in for the file dialog, which would otherwise block the test. The lambda holds f by
    // reference, so it must not be called after the fixture is gone.
    w.set_files_chooser([&](QWidget*) { return std::vector<fs::path>{f.t / "a.pdf", f.t / "b.pdf"}; });
    QTest::mouseClick(w.select_files_button(), Qt::LeftButton);
    QVERIFY(!w.execute_button()->isEnabled());
    f.choose("job");
    // Files listed before the script was chosen: Execute is enabled once
    // both are chosen, and runs at the first click.
    QVERIFY(w.execute_button()->isEnabled());
    QTest::mouseClick(w.execute_button(), Qt::LeftButton);
    // One entry is expected for two files: with the batch size field left empty, the step runs
    // once and gets the whole list. This comparison also guards front() below, since it leaves the
    // test if no step was noted.
    QCOMPARE(f.host.steps, QStringList{"rotate:angle~90"});
    QCOMPARE(f.host.runs.front(), (std::vector<fs::path>{f.t / "a.pdf", f.t / "b.pdf"}));
    // run_mode must be empty again after a run. Recording, by contrast, leaves it set to "n".
    QVERIFY(f.state.run_mode.empty());
}

// The other order: the script first, then the files, as a user chooses
// them; Execute stays greyed until both are chosen.
void scripts_window_test::execute_is_enabled_once_script_and_files_are_chosen_in_either_order() {
    fixture f;
    f.script("job", "rotate\r\nangle~90\r\n");
    scripts_window& w = f.open();
    w.set_files_chooser([&](QWidget*) { return std::vector<fs::path>{f.t / "a.pdf"}; });
    QVERIFY(!w.execute_button()->isEnabled());
    f.choose("job");
    // A script with a rotate step needs files, so the choice alone must not enable the button. The
    // blank_pdf script in the step editor test is the opposite case.
    QVERIFY(!w.execute_button()->isEnabled());
    QTest::mouseClick(w.select_files_button(), Qt::LeftButton);
    QVERIFY(w.execute_button()->isEnabled());
    QTest::mouseClick(w.execute_button(), Qt::LeftButton);
    QCOMPARE(f.host.steps, QStringList{"rotate:angle~90"});
    QCOMPARE(f.host.runs.front(), (std::vector<fs::path>{f.t / "a.pdf"}));
    // The files cleared, it greys again until files are chosen.
    QTest::mouseClick(w.file_clear_button(), Qt::LeftButton);
    QVERIFY(!w.execute_button()->isEnabled());
    // The script is still chosen after the list is cleared, so picking files again is enough to
    // enable the button.
    QTest::mouseClick(w.select_files_button(), Qt::LeftButton);
    QVERIFY(w.execute_button()->isEnabled());
}

void scripts_window_test::variables_given_in_the_hidden_list_reach_the_run() {
    fixture f;
    f.script("job", "rotate\r\nangle~{angle}|pages~{pages}\r\n");
    scripts_window& w = f.open();
    f.choose("job");
    QVERIFY(!w.var_list()->isVisible());
    // The two names in braces become rows in the order they occur: angle in row 0 and pages in row
    // 1.
    QCOMPARE(w.var_list()->rowCount(), 2);
    QCOMPARE(w.var_list()->item(1, 0)->text(), QStringLiteral("pages"));

    // A click on the name asks in the text input, opened on the value.
    std::string asked_with = "<none>";
    w.set_text_input([&](QWidget*, const std::string& text) -> std::optional<std::string> {
        asked_with = text;
        return std::string("90");
    });
    // The list is hidden and cannot be clicked with the mouse, so the signal is emitted directly.
    // Column 0 leads to the text input and column 1 to editing in place.
    emit w.var_list()->cellClicked(0, 0);
    QCOMPARE(asked_with, std::string());
    QCOMPARE(w.var_list()->item(0, 1)->text(), QStringLiteral("90"));
    // The answer is also left in the shared state, not just in the table.
    QCOMPARE(f.state.get_input_text, std::string("90"));
    // Cancelled, the value stays.
    w.set_text_input([&](QWidget*, const std::string& text) -> std::optional<std::string> {
        asked_with = text;
        return std::nullopt;
    });
    emit w.var_list()->cellClicked(0, 0);
    // The second request opens with "90", the value given before, and the empty optional that
    // stands for Cancel leaves it in the model.
    QCOMPARE(asked_with, std::string("90"));
    QCOMPARE(w.model().var_list()[0].second, std::string("90"));

    // A click on the value opens it for editing in place.
    emit w.var_list()->cellClicked(1, 1);
    // Qt's item delegate creates the in-place editor as a child of the viewport, so it can be
    // found there by type.
    auto* editor = w.var_list()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("repeat(x,2)"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's delegate commits the edit through a queued call after Return, so the model changes once
    // events are processed. QTRY_COMPARE keeps processing them until the value arrives; a plain
    // comparison could come too early.
    QTRY_COMPARE(w.model().var_list()[1].second, std::string("repeat(x,2)"));

    drop_files(w.file_list()->viewport(), {f.t / "a.pdf"});
    QTest::mouseClick(w.execute_button(), Qt::LeftButton);
    // The step still receives its settings with the names in braces; the values travel separately
    // in state.script_var. "repeat(x,2)" has been worked out by then and arrives as "x,x", while
    // the plain "90" is unchanged.
    QCOMPARE(f.host.steps, QStringList{"rotate:angle~{angle}|pages~{pages}"});
    QCOMPARE(f.host.values.front(), (std::vector<std::string>{"90", "x,x"}));
}

void scripts_window_test::export_button_hints_and_replays_dropped_files() {
    fixture f;
    f.script("job", "rotate\r\nangle~90\r\n");
    scripts_window& w = f.open();
    f.choose("job");
    QVERIFY(w.write_script()->isEnabled());
    // The layout registers no drop type for the button: a drop reaches nothing.
    QVERIFY(!w.write_script()->acceptDrops());
    drop_files(w.write_script(), {f.t / "a.pdf"});
    QVERIFY(f.host.steps.isEmpty());

    // With a drop type registered, the caption hints at what is dragged.
    w.write_script()->setAcceptDrops(true);
    // Sends a drag enter and then a leave, reading the colour between the two. sendEvent is
    // synchronous, so the palette has already changed when it returns. The leave resets the
    // caption for the next call.
    const auto drag_colour = [&w](const fs::path& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.write_script(), &enter);
        const QColor colour = w.write_script()->palette().color(QPalette::ButtonText);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(w.write_script(), &leave);
        return std::pair{colour, enter.isAccepted()};
    };
    // "job.PDF" turns the caption green, so case is ignored. "job.pdf.txt" turns it red, because
    // the last extension counts. Both drags are accepted, so red is a hint and does not refuse the
    // drag.
    QCOMPARE(drag_colour(f.t / "job.PDF"), std::pair(QColor(0, 255, 0), true));
    QCOMPARE(w.write_script()->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(drag_colour(f.t / "job.pdf.txt"), std::pair(QColor(255, 0, 0), true));
    QCOMPARE(w.write_script()->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // A drop replays the chosen script once on the dropped files, in order;
    // the files to process stay as they were.
    drop_files(w.write_script(), {f.t / "b.pdf", f.t / "a.pdf"});
    // A single step entry means both files went through in one run. They arrive as b.pdf, a.pdf,
    // the order of the drop, not sorted.
    QCOMPARE(f.host.steps, QStringList{"rotate:angle~90"});
    QCOMPARE(f.host.runs.front(), (std::vector<fs::path>{f.t / "b.pdf", f.t / "a.pdf"}));
    QCOMPARE(w.file_list()->rowCount(), 0);
    QVERIFY(f.state.run_mode.empty());
    QVERIFY(w.isVisible());
}

void scripts_window_test::record_asks_replace_or_append_and_closes_the_window() {
    fixture f;
    f.script("job", "rotate\r\nangle~90\r\n");
    scripts_window& w = f.open();
    test::message_boxes boxes;
    QTest::mouseClick(w.record_button(), Qt::LeftButton);  // disabled: nothing
    QVERIFY(boxes.texts.isEmpty());
    f.choose("job");
    QTest::mouseClick(w.record_button(), Qt::LeftButton);
    // No answers were prepared, and both questions count as declined: the append question comes
    // only after replacing is turned down. Declining both keeps the window open and starts no
    // recording.
    QCOMPARE(boxes.texts, (QStringList{"Replace existing script ?", "Append to existing script ?"}));
    QVERIFY(w.isVisible());
    QVERIFY(f.state.run_mode.empty());

    boxes.texts.clear();
    // Answers are used in the order of the questions: false turns down replacing, true accepts
    // appending.
    boxes.answers = {false, true};
    QTest::mouseClick(w.record_button(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.state.run_mode, std::string("n"));
    // The window has left script_file_out open on job.sts. Writing to it here plays the part of
    // the tools that add their steps during recording.
    f.state.script_file_out.write_line("split");
    f.state.script_file_out.write_line("parts~2");
    // The file must be closed before it is read back, so that all written lines have reached the
    // disk.
    QVERIFY(f.state.script_file_out.close().ok);
    // The old step is kept and the new lines follow it, each ended by \r\n. Had the file been
    // replaced, "rotate" would be missing.
    QCOMPARE(test::read_bytes(f.state.scripts_folder / "job.sts"),
             std::string("rotate\r\nangle~90\r\nsplit\r\nparts~2\r\n"));
}

void scripts_window_test::step_editor_switches_between_settings_and_description() {
    fixture f;
    f.script("job",
             "Description~first|second\r\nblank_pdf\r\npage_width~210|page_height~297|page_nos~2\r\nwait\r\n"
             "look|here\r\n");
    scripts_window& w = f.open();
    f.choose("job");
    // The Description line is not a step, and each step here takes two lines, its word and its
    // settings, so five lines give two rows. The bar in the description becomes a line break on
    // screen.
    QCOMPARE(w.sequence()->rowCount(), 2);
    QCOMPARE(w.sequence()->item(1, 0)->text(), QStringLiteral("wait"));
    QCOMPARE(w.description()->toPlainText(), QStringLiteral("first\nsecond"));
    QVERIFY(w.execute_button()->isEnabled());  // a blank PDF step needs no files

    // The first click on a step shows its settings in place of the description, and a second click
    // on the same step brings the description back.
    click_row(w.sequence(), 0);
    QVERIFY(w.params()->isVisible());
    QVERIFY(!w.description()->isVisible());
    QCOMPARE(w.params()->rowCount(), 3);
    QCOMPARE(w.params()->item(2, 0)->text(), QStringLiteral("page_nos"));
    QCOMPARE(w.params()->item(2, 1)->text(), QStringLiteral("2"));
    click_row(w.sequence(), 0);
    QVERIFY(!w.params()->isVisible());
    QVERIFY(w.description()->isVisible());
    click_row(w.sequence(), 1);
    QVERIFY(w.params()->isVisible());
    // The settings of blank_pdf are split at each bar into three rows, but the text of a wait step
    // is a message: "look|here" stays whole in one row under the key "Info".
    QCOMPARE(w.params()->rowCount(), 1);
    QCOMPARE(w.params()->item(0, 0)->text(), QStringLiteral("Info"));
    QCOMPARE(w.params()->item(0, 1)->text(), QStringLiteral("look|here"));

    // A click on the key opens the text input; its answer becomes the value.
    w.set_text_input(
        [](QWidget*, const std::string& text) -> std::optional<std::string> { return text + " now"; });
    QTest::mouseClick(w.params()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w.params()->visualItemRect(w.params()->item(0, 0)).center());
    QCOMPARE(w.params()->item(0, 1)->text(), QStringLiteral("look|here now"));
    // The model marks the control as enabled after an edit even though the widget stays hidden, so
    // both are checked separately.
    QVERIFY(w.model().controls().mod_params.enabled);
    QVERIFY(!w.mod_params()->isVisible());

    // A click on the value opens it for editing in place; the edit reaches the model.
    QTest::mouseClick(w.params()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w.params()->visualItemRect(w.params()->item(0, 1)).center());
    auto* editor = w.params()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    editor->setText(QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(w.model().params()[0].value, std::string("typed"));
    // The edit lives in params(), the rows on screen; the settings stored for the step in
    // seq_params() still hold the old text.
    QCOMPARE(w.model().seq_params()[1], std::string("look|here"));

    // The heading hides the settings and leaves the rectangle empty.
    QTest::mouseClick(w.sequence()->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(20, 5));
    QVERIFY(!w.params()->isVisible());
    QVERIFY(!w.description()->isVisible());

    // "v" moves the clicked step, and the description edit reaches the model.
    click_row(w.sequence(), 0);
    QTest::mouseClick(w.step_down_button(), Qt::LeftButton);
    // The clicked step moves from row 0 to row 1 and stays selected. Moving also closes its
    // settings, so the description is shown again.
    QCOMPARE(w.sequence()->item(1, 0)->text(), QStringLiteral("blank_pdf"));
    QCOMPARE(w.sequence()->currentRow(), 1);
    QVERIFY(w.description()->isVisible());
    w.description()->setPlainText(QStringLiteral("one\ntwo"));
    // The editor separates lines with \n, while the model holds \r\n, the line end used in the
    // script files.
    QCOMPARE(w.model().description(), std::string("one\r\ntwo"));
}

void scripts_window_test::key_click_edits_the_value_in_the_shared_text_input() {
    fixture f;
    f.script("job", "blank_pdf\r\npage_width~210|page_height~297\r\n");
    scripts_window& w = f.open();
    f.choose("job");
    click_row(w.sequence(), 0);
    QVERIFY(w.params()->isVisible());
    // Clicks the key, types into the Text Input that opens and leaves it by
    // OK or CANCEL; gives the text the dialog opened with.
    const auto edit_key = [&w](const QString& typed, bool ok) {
        QString shown;
        // The handler is set up before the click, because the dialog opens and is answered while
        // the click is being handled; shown is filled by the time mouseClick returns. QVERIFY is a
        // plain return on failure, so it fits in this lambda without a result but not in edit_key,
        // which returns a string.
        test::when_modal([&](QWidget* modal) {
            auto* dialog = qobject_cast<orvane::ui::get_input*>(modal);
            QVERIFY(dialog);
            shown = dialog->text();
            dialog->text_area()->setPlainText(typed);
            (ok ? dialog->ok_button() : dialog->cancel_button())->click();
        });
        QTest::mouseClick(w.params()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.params()->visualItemRect(w.params()->item(1, 0)).center());
        return shown;
    };

    // Cancel leaves the value and the script as they were.
    QCOMPARE(edit_key(QStringLiteral("999"), false), QStringLiteral("297"));
    QCOMPARE(w.model().params()[1].value, std::string("297"));
    // Cancelling must not count as a change, so the control for saving modified settings stays
    // disabled.
    QVERIFY(!w.model().controls().mod_params.enabled);

    // OK hands the typed text to the model.
    QCOMPARE(edit_key(QStringLiteral("420"), true), QStringLiteral("297"));
    // The second dialog also opened with "297", which shows that the cancelled "999" was not kept
    // anywhere.
    QCOMPARE(w.model().params()[1].value, std::string("420"));
    QCOMPARE(w.params()->item(1, 1)->text(), QStringLiteral("420"));
    QVERIFY(w.model().controls().mod_params.enabled);
}

void scripts_window_test::escape_removes_the_selected_step() {
    fixture f;
    // The empty lines are the settings of steps that have none. They keep word and settings
    // paired, so this text gives two steps.
    f.script("job", "rotate\r\n\r\nsplit\r\n\r\n");
    scripts_window& w = f.open();
    f.choose("job");
    click_row(w.sequence(), 0);
    // The key goes to the window itself, which must remove the step and not close.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.sequence()->rowCount(), 1);
    QCOMPARE(w.sequence()->item(0, 0)->text(), QStringLiteral("split"));
    // Removing a step changes the sequence on screen; job.sts keeps both steps.
    QCOMPARE(test::read_bytes(f.state.scripts_folder / "job.sts"),
             std::string("rotate\r\n\r\nsplit\r\n\r\n"));
}

void scripts_window_test::export_then_import_round_trips_the_script() {
    fixture f;
    // save and recall take no settings line, unlike resize and wait. The steps are therefore
    // resize, save, recall and wait, which gives the 4 rows expected at the end; reading strict
    // pairs would give 3.
    const std::string text = "Description~a|b\r\nresize\r\nw~{width}\r\nsave\r\nrecall\r\nwait\r\nhold\r\n";
    f.script("job", text);
    scripts_window& w = f.open();
    test::message_boxes boxes;
    f.choose("job");
    QString proposed;
    w.set_export_chooser([&](QWidget*, const QString& p) -> std::optional<fs::path> {
        proposed = p;
        return f.t / "exported.txt";
    });
    // A click on this button exports the script, whereas a drop on it replays the script.
    QTest::mouseClick(w.write_script(), Qt::LeftButton);
    QCOMPARE(proposed, QStringLiteral("job.sts"));
    // The export must match byte for byte, including the Description line, the {width} name and
    // the \r\n ends.
    QCOMPARE(test::read_bytes(f.t / "exported.txt"), text);

    w.set_import_chooser(
        [&](QWidget*, const QString&) -> std::optional<fs::path> { return f.t / "exported.txt"; });
    // The import takes its target name from this field, not from the chosen file: exported.txt
    // becomes again.sts.
    QTest::keyClicks(w.new_script(), QStringLiteral("again"));
    QTest::mouseClick(w.import_button(), Qt::LeftButton);
    QCOMPARE(test::read_bytes(f.state.scripts_folder / "again.sts"), text);
    QCOMPARE(boxes.texts,
             (QStringList{"Modified script file exported.txt created.", "Script file again imported."}));
    QCOMPARE(w.scripts()->currentText(), QStringLiteral("again"));
    // A finished import empties the name field, which disables the button again, and selects the
    // new script.
    QVERIFY(w.new_script()->text().isEmpty());
    QVERIFY(!w.import_button()->isEnabled());
    QCOMPARE(w.sequence()->rowCount(), 4);
}

void scripts_window_test::help_shows_the_exact_text() {
    const char* const lines[] = {
        "USES :",
        "",
        " 1.  To record actions as a Script.",
        "",
        " 2.  To replay the recorded Script when ever needed.",
        "",
        "HOW TO",
        "",
        " 1.  Enter the name of the script and press the Add Script button",
        "     or Select an already recorded script",
        "",
        " 2.  If recorded script is selected then the actions recorded are",
        "      displayed in the Script Sequence box.",
        "",
        " 3. To view the parameters used during each action, click on the",
        "     action in the Script Sequence Box. Clicking on the same action",
        "     again will hide the parameters.",
        "",
        " 4. Pressing the Delete button will delete the selected recorded script",
        "",
        " 5. In order to record a script, click on the Record Script button.",
        "     The script window will be closed and the Main Menu will appear.",
        "     Perform the actions in the sequence desired. Press the Stop Script",
        "     button to stop recording.",
        "",
        " 6. You can press the wait button to prompt the user for input. Press",
        "     the save button to save the name of the output pdf for recalling later.",
        "     Press the Recall button to recall all the pdf files save earlier.",
        "",
        " 7. To execute a script, simply drag and drop the PDF files into the",
        "     Files to Process box or Select the PDF files by clicking on the Files",
        "     to Process button above it.",
        "     Click the Execute Script Button.",
    };
    // Compared character by character, so the leading spaces and the empty lines in the table are
    // part of what is tested.
    QStringList expected;
    for (const char* line : lines) expected << QString::fromLatin1(line);

    fixture f;
    scripts_window& w = f.open();
    // Pressed twice to show that help can be opened again after it was closed. The results are
    // declared inside the loop, so the second round cannot pass on values left from the first.
    for (int press = 0; press < 2; ++press) {
        QString text, title, notice;
        QRect place;
        bool read_only = false;
        test::when_modal([&](QWidget* shown) {
            auto* help = qobject_cast<orvane::ui::help_window*>(shown);
            QVERIFY(help);
            text = help->text_area()->toPlainText();
            title = help->windowTitle();
            notice = help->copyright_label()->text();
            place = help->text_area()->geometry();
            read_only = help->text_area()->isReadOnly();
            // Everything needed is copied out before closing, so the comparisons below do not
            // touch the help window any more.
            help->close();
        });
        QTest::mouseClick(w.help_button(), Qt::LeftButton);
        // toPlainText() separates lines with \n, hence the join with that character and no line
        // end after the last line.
        QCOMPARE(text, expected.join(QLatin1Char('\n')));
        QCOMPARE(title, QStringLiteral("SCRIPTS - Help"));
        QCOMPARE(notice, QStringLiteral("notice"));
        QCOMPARE(place, QRect(20, 14, 560, 366));
        QVERIFY(read_only);
    }
}

// Provides main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(scripts_window_test)
#include "scripts_window_qtest.moc"
