/*
 * Drives a real opa_marks_window with mouse clicks and typed keys, then checks its fields, its
 * defaults file, the messages it shows and the PDFs it writes. Each test builds its own app_state
 * and, where files matter, its own temporary folder, so no test depends on what another left
 * behind. Messages are caught by running the click or call inside message_of, which gives back the
 * text shown, or an empty string when nothing was said. Output is judged by a qpdf check and,
 * where two runs must agree, by comparing whole files byte for byte.
 */
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/marks/opa_marks/opa_marks_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/page_list_field.h"

using orvane::app_state;
using orvane::ui::opa_marks_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// Reads one table column from top to bottom, so a test can compare all its rows in one go. Each
// cell must already hold an item, as the pointer is used without a check.
QStringList column(const opa_marks_window& w, int c) {
    QStringList out;
    for (int r = 0; r < w.bar_box()->rowCount(); ++r) out << w.bar_box()->item(r, c)->text();
    return out;
}

using test::message_of;

// Selecting everything first makes the first typed key replace the old text. With an empty text no
// key is sent, so the old text stays, merely selected; a caller that wants the field cleared must
// press Delete itself.
void type_into(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Builds blank pages that share one MediaBox. 595.276 by 841.89 points is 210 by 297 mm (595.276 /
// 72 * 25.4 = 210), the sheet size that the barcode tests type in.
std::string a4_pdf(int pages) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595.276 841.89]");
    for (int i = 0; i < pages; ++i) b.add_page({});
    return b.build();
}

}  // namespace

// Qt Test runs each private slot as a test. A failed QVERIFY or QCOMPARE returns from the slot at
// once, so the later cases of a loop are then not reached.
class opa_marks_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the window registration is in place for
    // all of them.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_defaults_and_the_shared_lists();
    void kind_switching_bar_code_and_defaults();
    void page_hint_and_every_barcode_row_show();
    void defaults_file_saved_and_read_at_opening();
    void defaults_a_run_would_refuse_are_refused_by_name_and_not_saved();
    void recorded_run_replays_to_the_same_bytes();
    void a_barcode_cell_typed_then_tab_or_a_click_on_run_is_read_whole();
    void save_default_refuses_the_batch_start_a_run_refuses();
};

void opa_marks_window_test::opening_defaults_and_the_shared_lists() {
    test::temp_folder t;
    app_state state;
    // This holds a file path, despite its name. The window's own opa_defaults.txt is expected
    // beside that file, in the same folder.
    state.defaults_folder = t / "defaults.txt";
    // A unit other than mm is needed here: the window works in mm while open and must put "in"
    // back when it goes, and starting from mm would hide a missing restore.
    state.pref_unit = "in";
    state.filters = {"FlateDecode", "LZWDecode", "ASCIIHexDecode", "ASCII85Decode"};
    const auto filters = state.filters;
    {
        // The inner scope closes and destroys the window before the restored unit and filters are
        // checked below.
        opa_marks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("OPA & CNC Registration Marks"));
        QVERIFY(w.opa_button()->isChecked());
        QCOMPARE(w.opa_dia()->text(), QStringLiteral("4"));
        QCOMPARE(w.top_margin()->text(), QStringLiteral("13.5"));
        QCOMPARE(w.side_margin()->text(), QStringLiteral("3"));
        QCOMPARE(w.white()->text(), QStringLiteral("2"));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Add OPA Marks"));
        QCOMPARE(w.opa_color()->currentText(), QStringLiteral("Black"));
        QVERIFY(!w.bar_code()->isChecked());
        QVERIFY(!w.bar_box()->isEnabled());
        QCOMPARE(w.sheet_width()->text(), QStringLiteral("320"));
        QCOMPARE(w.sheet_height()->text(), QStringLiteral("475"));
        QVERIFY(w.script_button()->isVisible());
        QCOMPARE(state.pref_unit, std::string("mm"));
        // Opening alone has to create the defaults file; nothing has been saved by hand at this
        // point.
        QVERIFY(fs::exists(t / "opa_defaults.txt"));
        w.close();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
    // Another tool still converts LZW content after this window closed.
    QVERIFY(state.filters == filters);
}

// The page list has its hint under it, and the barcode table shows its
// heading and all six rows, Rotate included, without scrolling.
void opa_marks_window_test::page_hint_and_every_barcode_row_show() {
    app_state state;
    opa_marks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* hint = w.findChild<QLabel*>(QStringLiteral("Label22"));
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("e.g. 1,5-7,10 or Odd or Even or blank for all"));
    auto* pages = w.findChild<QWidget*>(QStringLiteral("ex_pages"));
    // Widget geometry is relative to the parent, so these position checks mean something only
    // while the hint, the page list and the file field share one parent.
    QVERIFY(hint->geometry().top() >= pages->geometry().bottom());
    QVERIFY(!hint->geometry().intersects(w.pdf_file()->geometry()));

    QTableWidget* t = w.bar_box();
    QCOMPARE(t->rowCount(), 6);
    QCOMPARE(t->item(5, 0)->text(), QStringLiteral("Rotate"));
    // A scroll bar maximum of 0 means there is nothing to scroll to.
    QCOMPARE(t->verticalScrollBar()->maximum(), 0);
    // The item's rectangle is in viewport coordinates and its bottom is the last pixel row inside
    // it, so a strict "less than the height" means the whole row fits.
    QVERIFY(t->visualItemRect(t->item(5, 0)).bottom() < t->viewport()->height());
}

void opa_marks_window_test::kind_switching_bar_code_and_defaults() {
    app_state state;
    opa_marks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.bar_code(), Qt::LeftButton);
    QVERIFY(w.bar_code()->isChecked());
    QVERIFY(w.bar_box()->isEnabled());
    // The first cell is the sheet width less the side margin: 320 - 3 = 317.
    QCOMPARE(column(w, 1), (QStringList{"317", "20", "15", "4", "Left", "90"}));
    QCOMPARE(column(w, 2), (QStringList{"310.5", "13.5", "15", "4", "Right", "0"}));

    // Typing the margin is enough to move the first barcode: 320 - 5 = 315, with no button
    // pressed. The second barcode's cell is checked only after the default button is clicked.
    type_into(w.side_margin(), QStringLiteral("5"));
    QCOMPARE(column(w, 1)[0], QStringLiteral("315"));
    QTest::mouseClick(w.default_button(), Qt::LeftButton);
    QCOMPARE(column(w, 2)[0], QStringLiteral("310"));

    // An Align cell takes the popup's text.
    w.align_menu()->setCurrentText(QStringLiteral("Centre"));
    QTableWidget* t = w.bar_box();
    // Table cells are not widgets, so the click goes to the viewport at the centre of the cell's
    // rectangle. Row 4 of column 1 read "Left" before this.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                      t->visualRect(t->model()->index(4, 1)).center());
    QCOMPARE(column(w, 1)[4], QStringLiteral("Centre"));

    // Switching kind relabels the shared fields and loads that kind's values: the diameter field
    // goes from 4 to 5 and the white field from 2 to 12.5. The barcode box ticked above must end
    // up both unticked and disabled.
    w.cnc_button()->click();
    QCOMPARE(w.dia_label()->text(), QStringLiteral("CNC Mark Length"));
    QCOMPARE(w.white_label()->text(), QStringLiteral("Bottom Margin"));
    QCOMPARE(w.colour_label()->text(), QStringLiteral("MARK Color"));
    QCOMPARE(w.opa_dia()->text(), QStringLiteral("5"));
    QCOMPARE(w.white()->text(), QStringLiteral("12.5"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add CNC Marks"));
    QVERIFY(!w.bar_code()->isChecked());
    QVERIFY(!w.bar_code()->isEnabled());
    QVERIFY(!w.bar_box()->isEnabled());
    QVERIFY(w.cnc_color()->isVisible());
    QVERIFY(!w.opa_color()->isVisible());

    // The typed 9 must give way to 5, and the kind must stay CNC: loading defaults does not fall
    // back to the OPA set.
    type_into(w.opa_dia(), QStringLiteral("9"));
    QTest::mouseClick(w.load_default(), Qt::LeftButton);
    QCOMPARE(w.opa_dia()->text(), QStringLiteral("5"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add CNC Marks"));

    // Going back enables the barcode box again but does not bring back the tick it had before the
    // switch.
    w.opa_button()->click();
    QVERIFY(w.bar_code()->isEnabled());
    QVERIFY(!w.bar_code()->isChecked());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add OPA Marks"));
    w.opa_color()->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to reach the window's handler.
    emit w.opa_color()->activated(1);
    QCOMPARE(w.marks_engine().settings().opa_value, std::string("0 1 0 0"));
}

void opa_marks_window_test::defaults_file_saved_and_read_at_opening() {
    test::temp_folder t;
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    {
        opa_marks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.bar_code(), Qt::LeftButton);
        type_into(w.batch_string(), QStringLiteral("JOB-"));
        type_into(w.sheet_width(), QStringLiteral("500"));
        QTest::mouseClick(w.save_default(), Qt::LeftButton);
        w.close();
    }
    const std::string saved = test::read_bytes(t / "opa_defaults.txt");
    // Settings are stored as name~value followed by a bar. Including the bar in the search proves
    // that the value ends there.
    QVERIFY(saved.find("batch_string~JOB-|") != std::string::npos);
    QVERIFY(saved.find("sheet_width~500|") != std::string::npos);
    {
        opa_marks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.batch_string()->text(), QStringLiteral("JOB-"));
        QVERIFY(w.bar_code()->isChecked());
        // The file holds 500, as checked above, yet the window opens with 320.
        QCOMPARE(w.sheet_width()->text(), QStringLiteral("320"));  // the opening's sheet size wins
        w.close();
    }
    // A settings folder that is gone: the save says so.
    app_state lost;
    // The "gone" folder is never created, so the defaults file can be neither read nor written
    // there.
    lost.defaults_folder = t / "gone" / "defaults.txt";
    opa_marks_window w(nullptr, lost);
    // The message comes up while the window opens, so show itself runs inside the capture. The
    // short wait keeps the event loop turning so that a message raised just after show is caught
    // too.
    const QString shown = message_of([&] {
        w.show();
        QTest::qWait(20);
    });
    QVERIFY2(shown.contains(QStringLiteral("opa_defaults.txt")), shown.toUtf8());
    const QString saving = message_of([&] { QTest::mouseClick(w.save_default(), Qt::LeftButton); });
    QVERIFY2(saving.startsWith(QStringLiteral("Unable to save opa_defaults.txt")), saving.toUtf8());
}

// "2,5" typed as the diameter and Save Default clicked: the save names the
// field and the text, as a run would, and the defaults file keeps what it
// held; a diameter that reads whole is saved.
void opa_marks_window_test::defaults_a_run_would_refuse_are_refused_by_name_and_not_saved() {
    test::temp_folder t;
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    opa_marks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Opening the window has already written the file, so this is real content to compare with
    // after the refused save.
    const std::string before = test::read_bytes(t / "opa_defaults.txt");
    type_into(w.opa_dia(), QStringLiteral("2,5"));
    const QString refused = message_of([&] { QTest::mouseClick(w.save_default(), Qt::LeftButton); });
    QCOMPARE(refused, QStringLiteral("OPA Diameter \"2,5\" is not a number."));
    QCOMPARE(test::read_bytes(t / "opa_defaults.txt"), before);
    type_into(w.opa_dia(), QStringLiteral("2.5"));
    const QString saved = message_of([&] { QTest::mouseClick(w.save_default(), Qt::LeftButton); });
    QVERIFY2(saved.isEmpty(), saved.toUtf8());
    QVERIFY(test::read_bytes(t / "opa_defaults.txt").find("opa_dia~2.5|") != std::string::npos);
}

void opa_marks_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), a4_pdf(2));
    app_state& state = run.recording;
    {
        opa_marks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The kind has to be chosen before the diameter is typed, because switching loads 5 into
        // that field and would wipe out the 7.
        w.cnc_button()->click();
        type_into(w.opa_dia(), QStringLiteral("7"));
        // The input is placed in the state directly, as no file chooser is set here. The run must
        // leave this list as it found it, which is checked after the message.
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("in_cnc.pdf file created."));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Add CNC Marks"));
        QVERIFY(state.files == std::vector<fs::path>{t / "recorded" / "in.pdf"});
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("opa_marks"));
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The CNC
    // choice is recorded as opa_cnc~0, followed by the typed diameter of 7.
    QVERIFY(lines[2].rfind("opa_cnc~0|opa_dia~7|", 0) == 0);
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_cnc.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("in_cnc.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QVERIFY(run.replaying.openwindows.empty());
    // Equal bytes mean that the script carries every setting that shaped the output, and that the
    // PDF holds nothing that varies from run to run.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_cnc.pdf"),
             test::read_bytes(t / "recorded" / "in_cnc.pdf"));
}

// A barcode cell typed as a user types it, then left by Tab or by the click
// on the run button: a text that is no length is refused by its column and
// row with nothing written; a height typed in inches writes the bytes of
// its millimetres.
void opa_marks_window_test::a_barcode_cell_typed_then_tab_or_a_click_on_run_is_read_whole() {
    // The first three cells must be refused. The last two are the same height, 0.2 * 25.4 = 5.08
    // mm, and are the only ones that write a file.
    const struct {
        int row, column;
        QString typed, said;
    } cases[] = {
        {0, 1, QStringLiteral("317,5"), QStringLiteral("Barcode 1 X mm \"317,5\" is not a number.")},
        {2, 2, QStringLiteral("15abc"), QStringLiteral("Barcode 2 Width \"15abc\" is not a number.")},
        {5, 1, QStringLiteral("90abc"), QStringLiteral("Barcode 1 Rotate \"90abc\" is not a number.")},
        {3, 1, QStringLiteral("0.2in"), QStringLiteral("in_opa.pdf file created.")},
        {3, 1, QStringLiteral("5.08"), QStringLiteral("in_opa.pdf file created.")},
    };
    // Tab closes the cell editor before the run button is clicked. Without Tab the editor is still
    // open when the click comes, so the run itself has to pick up the text being typed.
    for (const bool by_tab : {true, false}) {
        std::vector<std::string> written;
        for (const auto& c : cases) {
            const QString where = c.typed + (by_tab ? QStringLiteral(" Tab") : QStringLiteral(" click"));
            // A fresh folder for each case, so a PDF from an earlier case cannot upset the check
            // that nothing was written.
            test::temp_folder t;
            const fs::path in = t / "in.pdf";
            test::write_bytes(in, a4_pdf(1));
            app_state state;
            opa_marks_window w(nullptr, state);
            // Stands in for the file dialog and returns the one input. It captures the path by
            // reference, which holds because the path is declared before the window and so
            // outlives it.
            w.set_file_chooser(
                [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
            w.show();
            w.activateWindow();
            // The window must be active, not merely visible, or focusWidget below may find no
            // editor.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.bar_code(), Qt::LeftButton);
            type_into(w.sheet_width(), QStringLiteral("210"));
            type_into(w.sheet_height(), QStringLiteral("297"));
            QTableWidget* table = w.bar_box();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(table->model()->index(c.row, c.column)).center());
            // The click on the cell opens an in-place editor that takes the focus, which is how it
            // is found here. The cast gives null if the focus is on anything but a line edit, and
            // the next check then names the case.
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY2(editor, qPrintable(where));
            type_into(editor, c.typed);
            if (by_tab) QTest::keyClick(editor, Qt::Key_Tab);
            const QString said =
                message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }, test::reply::yes);
            QVERIFY2(said == c.said, qPrintable(where + QStringLiteral(": ") + said));
            const fs::path out = t / "in_opa.pdf";
            if (!c.said.endsWith(QStringLiteral("created."))) {
                QVERIFY2(!fs::exists(out), qPrintable(where));
                QVERIFY2(!fs::exists(t / "in_csv.csv"), qPrintable(where));
                continue;
            }
            QVERIFY_QPDF_CHECK_OK(out);
            written.push_back(test::read_bytes(out));
        }
        // Checked before indexing: each pass must have written exactly two files, one per spelling
        // of the height.
        QCOMPARE(written.size(), std::size_t{2});
        QVERIFY2(written[0] == written[1], "0.2in and 5.08 differ");
    }
}

// Batch Start typed and left by Tab: Save Default refuses what the run
// refuses, by the same words, and keeps the defaults file as it was; what
// the run takes (a negative start, none) is saved as typed and runs.
void opa_marks_window_test::save_default_refuses_the_batch_start_a_run_refuses() {
    // An empty refusal marks a text that must be accepted. "0.8" is a number but not a whole one,
    // and "1e999" is beyond the range of a double.
    const struct {
        QString typed, refusal;
    } cases[] = {
        {QStringLiteral("2,5"), QStringLiteral("Batch Start \"2,5\" is not a whole number.")},
        {QStringLiteral("0.8"), QStringLiteral("Batch Start \"0.8\" is not a whole number.")},
        {QStringLiteral("abc"), QStringLiteral("Batch Start \"abc\" is not a whole number.")},
        {QStringLiteral("1e999"), QStringLiteral("Batch Start \"1e999\" is not a whole number.")},
        {QStringLiteral("-5"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const QString where = QStringLiteral("\"") + c.typed + QStringLiteral("\"");
        test::temp_folder t;
        const fs::path in = t / "in.pdf";
        test::write_bytes(in, a4_pdf(1));
        app_state state;
        state.defaults_folder = t / "defaults.txt";
        opa_marks_window w(nullptr, state);
        w.set_file_chooser(
            [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.bar_code(), Qt::LeftButton);
        type_into(w.sheet_width(), QStringLiteral("210"));
        type_into(w.sheet_height(), QStringLiteral("297"));
        // Taken after opening, which writes the file, and before any save, so a refused save must
        // leave exactly these bytes.
        const std::string before = test::read_bytes(t / "opa_defaults.txt");
        w.batch_no()->setFocus();
        type_into(w.batch_no(), c.typed);
        // For the empty case type_into sends no keys and leaves the old text selected, so Delete
        // is what empties the field.
        if (c.typed.isEmpty()) QTest::keyClick(w.batch_no(), Qt::Key_Delete);
        QTest::keyClick(w.batch_no(), Qt::Key_Tab);
        // Leaving the field must not tidy or reset the text. Otherwise the save and the run would
        // be judging something other than what was typed.
        QVERIFY2(w.batch_no()->text() == c.typed, qPrintable(where));
        // Save and run are tried one after the other on the same field text, so their answers can
        // be held against the same expected words.
        const QString saving = message_of([&] { QTest::mouseClick(w.save_default(), Qt::LeftButton); });
        const QString running =
            message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }, test::reply::yes);
        const fs::path out = t / "in_opa.pdf";
        if (!c.refusal.isEmpty()) {
            QVERIFY2(saving == c.refusal, qPrintable(where + QStringLiteral(" saved: ") + saving));
            QVERIFY2(running == c.refusal, qPrintable(where + QStringLiteral(" ran: ") + running));
            QVERIFY2(test::read_bytes(t / "opa_defaults.txt") == before, qPrintable(where));
            QVERIFY2(!fs::exists(out), qPrintable(where));
            continue;
        }
        QVERIFY2(saving.isEmpty(), qPrintable(where + QStringLiteral(" saved: ") + saving));
        // The bars on both sides pin the whole entry: "-5" must appear as |batch_no~-5| and the
        // empty start as |batch_no~|, so neither a longer field name nor a longer value can match.
        const std::string saved = "|batch_no~" + c.typed.toStdString() + "|";
        QVERIFY2(test::read_bytes(t / "opa_defaults.txt").find(saved) != std::string::npos,
                 qPrintable(where));
        QVERIFY2(running == QStringLiteral("in_opa.pdf file created."), qPrintable(where + running));
        QVERIFY_QPDF_CHECK_OK(out);
    }
}

// QTEST_MAIN supplies main with the application object that the widgets need. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(opa_marks_window_test)
#include "opa_marks_window_qtest.moc"
