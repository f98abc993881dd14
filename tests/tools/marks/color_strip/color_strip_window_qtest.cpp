/*
 * Drives a color_strip_window through simulated clicks and keystrokes and checks what reaches the
 * table, the engine's settings, the settings file, the recorded script and the marked PDF. The
 * helpers at the top act as the user's hand: a click or the plus button opens a cell editor, and
 * typing goes into whichever editor is open, so the click has to come first. Message box texts are
 * caught with message_of. Tests that write files use temporary folders, and a finished PDF is
 * compared byte for byte with a replay or with a headless step.
 */
#include <filesystem>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/recording_user_port.h"
#include "tools/marks/color_strip/color_strip_window.h"
#include "tools/tool_engines.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"

using orvane::app_state;
using orvane::ui::color_strip_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

QString cell(const color_strip_window& w, int row, int column) {
    const QTableWidgetItem* item = w.strip_box()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QStringList row_texts(const color_strip_window& w, int row) {
    QStringList out;
    // Seven matches the column count checked in the opening test; a new column has to be added
    // here and in the expected lists.
    for (int c = 0; c < 7; ++c) out << cell(w, row, c);
    return out;
}

QLineEdit* open_editor(const color_strip_window& w) {
    // Qt hides a closed editor first and deletes it later, so a finished one can still be a child
    // of the table. Testing for visibility skips it, and null means that no cell is being edited.
    for (QLineEdit* e : w.strip_box()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
    }
    return nullptr;
}

void click_cell(color_strip_window& w, int row, int column) {
    QTableWidget* t = w.strip_box();
    // visualRect answers in viewport coordinates, so the click must go to the viewport; sent to
    // the table itself it would be off by the headers. The window has to be shown first, or the
    // cells have no settled layout.
    const QRect r = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

void type_in_cell(color_strip_window& w, const QString& text) {
    QLineEdit* e = open_editor(w);
    // A failed QVERIFY returns from this helper, not from the calling test, which carries on with
    // its own checks after the failure is recorded.
    QVERIFY(e);
    // With the old text selected, the first key replaces it, so the cell ends up holding just the
    // new text.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    // The closed editor is cleaned up through the event loop. This wait lets that happen before
    // the next step looks for an open editor.
    QTest::qWait(10);
}

void plus(color_strip_window& w) {
    QTest::mouseClick(w.plus_button(), Qt::LeftButton);
    // A new row opens its X cell for typing. Escape drops that edit, so X stays empty and the next
    // step starts without an open editor.
    if (QLineEdit* e = open_editor(w)) QTest::keyClick(e, Qt::Key_Escape);
}

using test::message_of;

std::string two_page_pdf() {
    test::pdf_builder b;
    // The A4 size in points is given once as a root attribute; the two pages are added with no
    // size of their own.
    b.set_root_attributes("/MediaBox [0 0 595.276 841.89]");
    b.add_page({});
    b.add_page({});
    return b.build();
}

}  // namespace

class color_strip_window_test : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this slot once before the test slots, so the windows are registered before a
    // replay or the help button may need them.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_keeps_millimetres_while_open();
    void plus_cells_minus_and_new();
    void settings_file_save_and_load();
    void run_converts_units_and_recorded_run_replays();
    void help_window();
    void an_angle_cell_typed_and_left_is_read_whole_or_refused();
    void save_refuses_what_the_run_refuses();
};

void color_strip_window_test::opening_keeps_millimetres_while_open() {
    app_state state;
    // Starting from inches makes the change visible: with "mm" here, the checks below would pass
    // even if the window left the unit alone.
    state.pref_unit = "in";
    {
        // The inner braces end the window's life before the last check, which therefore sees the
        // unit after both closing and destruction.
        color_strip_window w(nullptr, state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Add Color Registration Marks"));
        QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("ADD COLOR REGISTRATION MARKS"));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Add Color Registration Marks"));
        QCOMPARE(w.strip_box()->columnCount(), 7);
        QCOMPARE(w.strip_box()->horizontalHeaderItem(0)->text(), QStringLiteral("X (mm)"));
        QCOMPARE(w.strip_box()->horizontalHeaderItem(6)->text(), QStringLiteral("Type"));
        QCOMPARE(w.strip_type()->currentText(), QStringLiteral("Color"));
        QCOMPARE(w.align()->currentText(), QStringLiteral("Centre"));
        QCOMPARE(state.pref_unit, std::string("mm"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.close();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
}

void color_strip_window_test::plus_cells_minus_and_new() {
    app_state state;
    color_strip_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(w.plus_button(), Qt::LeftButton);
    // A new row takes its Align and Type from the boxes above the table, with 0 for the angle and
    // 12 for the size; X, Y and the text start empty.
    QCOMPARE(row_texts(w, 0), (QStringList{"", "", "Centre", "0", "12", "", "Color"}));
    QCOMPARE(w.current_row(), 0);
    QVERIFY(open_editor(w));  // the X cell is open for typing
    type_in_cell(w, QStringLiteral("-10"));
    // Read from the engine and not from the table, which shows that a finished edit is carried
    // into the settings without a save or a run.
    QCOMPARE(w.strip_engine().settings().rows[0].x, std::string("-10"));

    w.strip_type()->setCurrentText(QStringLiteral("TEXT"));
    QVERIFY(w.align()->isEnabled());
    w.align()->setCurrentText(QStringLiteral("Right"));
    plus(w);
    QCOMPARE(row_texts(w, 1), (QStringList{"", "", "Right", "0", "12", "", "TEXT"}));
    click_cell(w, 1, 5);
    QVERIFY(open_editor(w));
    // The bar and the tilde separate cells and names in the settings line, so they are dropped
    // from a typed text: "Job|1~2" is kept as "Job12".
    type_in_cell(w, QStringLiteral("Job|1~2"));
    QCOMPARE(cell(w, 1, 5), QStringLiteral("Job12"));

    // Choosing a type that is not TEXT puts Align on Centre and locks it;
    // the rows keep their cells until a Type cell is clicked.
    w.strip_type()->setCurrentText(QStringLiteral("CMYK"));
    QCOMPARE(w.align()->currentText(), QStringLiteral("Centre"));
    QVERIFY(!w.align()->isEnabled());
    QCOMPARE(cell(w, 1, 2), QStringLiteral("Right"));
    w.strip_type()->setCurrentText(QStringLiteral("Color"));
    // A click on a Type cell writes the box's current type into that row instead of opening an
    // editor. As Color is not TEXT, the row's Align goes from Right to Centre with it.
    click_cell(w, 1, 6);
    QCOMPARE(cell(w, 1, 6), QStringLiteral("Color"));
    QCOMPARE(cell(w, 1, 2), QStringLiteral("Centre"));
    QCOMPARE(w.current_row(), 1);
    QVERIFY(!open_editor(w));

    w.strip_type()->setCurrentText(QStringLiteral("TEXT"));
    w.align()->setCurrentText(QStringLiteral("Left"));
    click_cell(w, 0, 6);
    QCOMPARE(cell(w, 0, 6), QStringLiteral("TEXT"));
    QCOMPARE(cell(w, 0, 2), QStringLiteral("Centre"));  // TEXT keeps the row's Align
    // A click on the Align cell of a TEXT row copies the Align box's choice, here Left, into the
    // row.
    click_cell(w, 0, 2);
    QCOMPARE(cell(w, 0, 2), QStringLiteral("Left"));

    // "-" removes the remembered row; with nothing there it does nothing.
    QTest::mouseClick(w.minus_button(), Qt::LeftButton);
    QCOMPARE(w.strip_box()->rowCount(), 1);
    // Row 0 was the TEXT row, so the Color left over proves that the clicked row went and the
    // former row 1 moved up. The next click removes that one without a new selection.
    QCOMPARE(cell(w, 0, 6), QStringLiteral("Color"));
    QTest::mouseClick(w.minus_button(), Qt::LeftButton);
    QCOMPARE(w.strip_box()->rowCount(), 0);
    QTest::mouseClick(w.minus_button(), Qt::LeftButton);
    QCOMPARE(w.strip_box()->rowCount(), 0);

    plus(w);
    plus(w);
    QTest::mouseClick(w.new_button(), Qt::LeftButton);
    QCOMPARE(w.strip_box()->rowCount(), 0);
    QVERIFY(w.strip_engine().settings().rows.empty());
    // After New, a fresh row is number 0 again, so no remembered row from the emptied table is
    // left behind.
    plus(w);
    QCOMPARE(w.current_row(), 0);
}

void color_strip_window_test::settings_file_save_and_load() {
    test::temp_folder t;
    app_state state;
    color_strip_window w(nullptr, state);
    fs::path chosen = t / "Color_Strip_Data.txt";
    // The chooser replaces the file dialog and captures the path by reference, so giving `chosen`
    // a new value below redirects the next Save or Load.
    w.set_settings_chooser([&chosen](QWidget*, bool) { return std::optional<fs::path>(chosen); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.plus_button(), Qt::LeftButton);
    type_in_cell(w, QStringLiteral("1in"));
    QTest::mouseClick(w.save_button(), Qt::LeftButton);
    // Save keeps "1in" as typed, without turning it into millimetres, and writes an empty cell as
    // "*". The file is compared as bytes so that its CRLF line ends are checked too.
    QCOMPARE(test::read_bytes(chosen), std::string("color_strip\r\nstrip_box~1in|*|Centre|0|12|*|Color\r\n"));
    QTest::mouseClick(w.new_button(), Qt::LeftButton);
    QTest::mouseClick(w.load_button(), Qt::LeftButton);
    QCOMPARE(row_texts(w, 0), (QStringList{"1in", "", "Centre", "0", "12", "", "Color"}));

    // The first line names the tool. A file headed by another tool's name is refused, and the row
    // loaded before stays in the table.
    test::write_bytes(t / "other.txt", "page_labels\r\nlabel_box~\r\n");
    chosen = t / "other.txt";
    QCOMPARE(message_of([&] { QTest::mouseClick(w.load_button(), Qt::LeftButton); }),
             QStringLiteral("Invalid file."));
    QCOMPARE(w.strip_box()->rowCount(), 1);
    // The folder doesn't exist, so the write must fail; the message gives the file's name without
    // its path.
    chosen = t / "no_folder" / "x.txt";
    QVERIFY(message_of([&] {
                QTest::mouseClick(w.save_button(), Qt::LeftButton);
            }).startsWith(QStringLiteral("Unable to write x.txt")));
}

void color_strip_window_test::run_converts_units_and_recorded_run_replays() {
    test::temp_folder t;
    {
        app_state state;
        color_strip_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.plus_button(), Qt::LeftButton);
        type_in_cell(w, QStringLiteral("1in"));
        click_cell(w, 0, 1);
        type_in_cell(w, QStringLiteral("-2cm"));
        // With no files to mark, the run still rewrites the cells in millimetres: 1in becomes
        // 25.40 and -2cm becomes -20.00.
        state.files = {};
        w.do_action();
        QCOMPARE(cell(w, 0, 0), QStringLiteral("25.40"));
        QCOMPARE(cell(w, 0, 1), QStringLiteral("-20.00"));
    }

    test::recorded_replay run(t.path(), two_page_pdf());
    app_state& state = run.recording;
    {
        color_strip_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.plus_button(), Qt::LeftButton);
        type_in_cell(w, QStringLiteral("1in"));
        w.strip_type()->setCurrentText(QStringLiteral("TEXT"));
        plus(w);
        click_cell(w, 1, 5);
        type_in_cell(w, QStringLiteral("Proof"));
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("in_color.pdf file created."));
        // A run that succeeded leaves the table empty.
        QCOMPARE(w.strip_box()->rowCount(), 0);
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("color_strip"));
    // The recorded step carries the converted 25.40, not the typed 1in, and the unit it was
    // converted to. The fourteen cells are two rows of seven, with "*" for the empty ones.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("strip_box~25.40|*|Centre|0|12|*|Color|*|*|Centre|0|12|Proof|TEXT|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_color.pdf");

    const QString shown = run.replay();
    // Just the start is compared, so the replay may report more after this line.
    QVERIFY2(shown.startsWith(QStringLiteral("in_color.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    // A replay has to close the windows it opened; one left in this list would outlive its step.
    QVERIFY(run.replaying.openwindows.empty());
    // The two runs work in different folders, so equal bytes also mean that nothing of the path
    // gets into the PDF.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_color.pdf"),
             test::read_bytes(t / "recorded" / "in_color.pdf"));
}

void color_strip_window_test::help_window() {
    app_state state;
    color_strip_window w(nullptr, state);
    QString title, text;
    // The handler has to be set before the click: a modal window runs its own event loop inside
    // the click, and the lines after it wait until the handler closes the window. A window of
    // another class leaves `text` empty, which fails the check below.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("COLOR STRIP - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.contains(QStringLiteral("100% CMYK boxes and 50% CMYK boxes")));
    QVERIFY(text.contains(QStringLiteral("\"_color\" suffixed")));
}

// An Angle cell typed and left (Return, then a click on the run button):
// a text that is no number is refused by row and heading with nothing
// written; one that reads writes what the headless step with that angle
// writes.
void color_strip_window_test::an_angle_cell_typed_and_left_is_read_whole_or_refused() {
    const struct {
        QString typed, said;
    } cases[] = {
        {QStringLiteral("12abc"), QStringLiteral("Row 1 Angle \"12abc\" is not a number.")},
        {QStringLiteral("2,5"), QStringLiteral("Row 1 Angle \"2,5\" is not a number.")},
        {QStringLiteral("-5"), QStringLiteral("Row 1 Angle \"-5\" is less than 0.")},
        {QStringLiteral("22.5"), QStringLiteral("in_color.pdf file created.")},
    };
    for (const auto& c : cases) {
        // A new folder and window per case, so the output of one case can't satisfy or spoil the
        // check of another.
        test::temp_folder t;
        const fs::path in = t / "in.pdf";
        test::write_bytes(in, two_page_pdf());
        app_state state;
        color_strip_window w(nullptr, state);
        w.set_file_chooser(
            [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
        w.show();
        w.activateWindow();
        // The test waits for an active window, not just an exposed one, because the edit is typed
        // and then left as a user would do it, which depends on keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.plus_button(), Qt::LeftButton);
        type_in_cell(w, QStringLiteral("10"));
        click_cell(w, 0, 3);
        type_in_cell(w, c.typed);
        // The cell keeps the text exactly as typed, even when the run is about to refuse it, so
        // the message can quote it.
        QCOMPARE(cell(w, 0, 3), c.typed);
        const QString said = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QVERIFY2(said == c.said, qPrintable(c.typed + QStringLiteral(": ") + said));
        const fs::path out = t / "in_color.pdf";
        if (!c.said.endsWith(QStringLiteral("created."))) {
            QVERIFY2(!fs::exists(out), qPrintable(c.typed));
            continue;
        }
        QVERIFY_QPDF_CHECK_OK(out);
        const fs::path headless = t / "headless";
        fs::create_directories(headless);
        test::write_bytes(headless / "in.pdf", two_page_pdf());
        orvane::test::recording_user_port user;
        // The step line is written by hand with the typed angle put in as the fourth cell. It goes
        // through no window, so equal bytes show that the window adds nothing to what the line
        // says.
        const auto run = orvane::scripts::run_step_on_each(
            orvane::tools::builtin_tools(), "color_strip",
            "strip_box~10|*|Centre|" + c.typed.toStdString() + "|12|*|Color", {headless / "in.pdf"}, user);
        QCOMPARE(run.reports.size(), std::size_t{1});
        QVERIFY(run.reports[0].ok);
        QVERIFY2(test::read_bytes(headless / "in_color.pdf") == test::read_bytes(out),
                 "the window and the headless step write otherwise");
    }
}

// An Angle or a TEXT row's Size typed into its cell and left by Tab, then
// Save, under millimetres and inches: Save refuses what the run refuses,
// word for word, and writes nothing; the run says the same.
void color_strip_window_test::save_refuses_what_the_run_refuses() {
    // The same messages and the same saved bytes are expected under both units, as an angle is not
    // a length and must not be converted.
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(1));
        app_state state;
        state.pref_unit = unit;
        color_strip_window w(nullptr, state);
        const fs::path chosen = t / "Color_Strip_Data.txt";
        w.set_settings_chooser([&chosen](QWidget*, bool) { return std::optional<fs::path>(chosen); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        plus(w);
        const struct {
            int column;
            const char* typed;
            const char* said;
        } cases[] = {
            {3, "2,5", "Row 1 Angle \"2,5\" is not a number."},
            {3, "-5", "Row 1 Angle \"-5\" is less than 0."},
        };
        for (const auto& c : cases) {
            click_cell(w, 0, c.column);
            QLineEdit* e = open_editor(w);
            QVERIFY(e);
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(c.typed));
            // Tab ends the edit by moving on, where the other tests use Return; both ways must
            // store the text.
            QTest::keyClick(e, Qt::Key_Tab);
            QTest::qWait(10);
            QCOMPARE(message_of([&] { QTest::mouseClick(w.save_button(), Qt::LeftButton); }),
                     QString::fromLatin1(c.said));
            // The file is looked for after each refusal, before a valid angle is saved at the end
            // of the loop body.
            QVERIFY(!fs::exists(chosen));
            w.set_file_chooser([&t](QWidget*, const QString&, const QString&) {
                return std::vector<fs::path>{t / "in.pdf"};
            });
            QCOMPARE(message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                     QString::fromLatin1(c.said));
            QVERIFY(!fs::exists(t / "in_color.pdf"));
        }
        // What the run takes is saved.
        click_cell(w, 0, 3);
        type_in_cell(w, QStringLiteral("22.5"));
        // An empty text from message_of stands for a Save that raised no message.
        QCOMPARE(message_of([&] { QTest::mouseClick(w.save_button(), Qt::LeftButton); }), QString());
        QCOMPARE(test::read_bytes(chosen),
                 std::string("color_strip\r\nstrip_box~*|*|Centre|22.5|12|*|Color\r\n"));
    }
}

// The class with Q_OBJECT is declared in a .cpp, so its generated .moc has to be included here, or
// the test would not link.
QTEST_MAIN(color_strip_window_test)
#include "color_strip_window_qtest.moc"
