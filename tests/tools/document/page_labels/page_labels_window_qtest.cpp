/*
 * Drives the page labels window with simulated clicks and keys and checks what a user would see:
 * table cells, messages, help text and written files. The small helpers at the top find cells and
 * editors through the table's own view, so the tests enter text by the same path as typing.
 * Several tests compare the table with the labels engine's settings, since an edit has to reach
 * both. One test records a run, replays it and compares the two output files byte for byte. Cell
 * editing needs a shown window, so the tests that type call show() and wait for exposure first.
 */
#include <filesystem>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/document/page_labels/page_labels_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"

using orvane::app_state;
using orvane::ui::page_labels_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

QString cell(const page_labels_window& w, int row, int column) {
    const QTableWidgetItem* item = w.label_box()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QStringList row_texts(const page_labels_window& w, int row) {
    return {cell(w, row, 0), cell(w, row, 1), cell(w, row, 2), cell(w, row, 3)};
}

// Searches all descendants of the table, because an item view parents its editors to the viewport.
// A closed editor can linger until Qt deletes it, hence the visibility test; isVisible() is also
// false while the window itself is not shown. Returns null when no cell is being edited.
QLineEdit* open_editor(const page_labels_window& w) {
    for (QLineEdit* e : w.label_box()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
    }
    return nullptr;
}

void click_cell(page_labels_window& w, int row, int column) {
    QTableWidget* t = w.label_box();
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the table widget.
    const QRect r = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Types into the open cell editor and ends the edit with Return.
void type_in_cell(page_labels_window& w, const QString& text) {
    QLineEdit* e = open_editor(w);
    // On failure QVERIFY returns from this helper only; the calling test runs on with the failure
    // recorded.
    QVERIFY(e);
    // With the old text selected, the first key replaces it instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::qWait(10);  // the view takes the text in a queued call
}

using test::message_of;

}  // namespace

class page_labels_window_test : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the other slots, so the windows are registered by the time any
    // test starts.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_empty_table();
    void add_delete_and_new();
    void cells_refuse_the_separators_as_typed();
    void three_rows_recorded_and_replayed();
    void a_start_page_or_start_num_is_refused_naming_the_text_typed();
    void help_windows_of_both_tools();
};

void page_labels_window_test::opening_shows_the_empty_table() {
    app_state state;
    state.copyright = "notice";
    page_labels_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Page Labels"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("PAGE LABELS"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add Page Labels"));
    QCOMPARE(w.label_box()->rowCount(), 0);
    QCOMPARE(w.label_box()->columnCount(), 4);
    QStringList headings;
    // The column count checked above ends the test if it differs, so headings 0 to 3 are asked
    // only of a table with four columns.
    for (int c = 0; c < 4; ++c) headings << w.label_box()->horizontalHeaderItem(c)->text();
    QCOMPARE(headings, (QStringList{"Start Page", "Type", "Prefix", "Start Num"}));
    // The other tests choose a type by its index in this list: 0 is Decimal, 1 roman, 3 Prefix.
    QCOMPARE(w.label_type()->count(), 4);
    QCOMPARE(w.label_type()->currentText(), QStringLiteral("Decimal"));
    QCOMPARE(w.label_type()->itemText(3), QStringLiteral("Prefix"));
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("notice"));
}

void page_labels_window_test::add_delete_and_new() {
    app_state state;
    page_labels_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QCOMPARE(row_texts(w, 0), (QStringList{"1", "Decimal", "", "1"}));
    QCOMPARE(w.current_row(), 0);
    QVERIFY(open_editor(w));  // the new row's Start Page is open for typing
    type_in_cell(w, QStringLiteral("12"));
    QCOMPARE(w.labels_engine().settings().rows[0].start_page, std::string("12"));

    w.label_type()->setCurrentIndex(3);
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    // A new row starts one page after the row above it: 12 typed in the first gives 13 here and 14
    // in the next. A Prefix row has an empty Start Num where the other types get 1.
    QCOMPARE(row_texts(w, 1), (QStringList{"13", "Prefix", "", ""}));
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    // The type chosen here applies to the next row added; row 1 keeps its Prefix.
    w.label_type()->setCurrentIndex(1);
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    QCOMPARE(row_texts(w, 2), (QStringList{"14", "roman", "", "1"}));

    // A click on a Type cell makes its row current and opens no editor.
    click_cell(w, 0, 1);
    QCOMPARE(w.current_row(), 0);
    QVERIFY(!open_editor(w));

    // Delete removes the current row and highlights the last row; the next
    // Delete removes the row that moved into its place.
    QTest::mouseClick(w.del_button(), Qt::LeftButton);
    QCOMPARE(w.label_box()->rowCount(), 2);
    QCOMPARE(cell(w, 0, 0), QStringLiteral("13"));
    // value(0) yields an invalid index with row -1 when nothing is selected, so the comparison
    // fails cleanly instead of reading past an empty list.
    QCOMPARE(w.label_box()->selectionModel()->selectedRows().value(0).row(), 1);
    // Highlight and current row differ here: row 1 (page 14) is highlighted, yet the row at 0
    // (page 13) goes, which leaves the roman row.
    QTest::mouseClick(w.del_button(), Qt::LeftButton);
    QCOMPARE(w.label_box()->rowCount(), 1);
    QCOMPARE(cell(w, 0, 1), QStringLiteral("roman"));
    QTest::mouseClick(w.del_button(), Qt::LeftButton);
    QCOMPARE(w.label_box()->rowCount(), 0);
    QTest::mouseClick(w.del_button(), Qt::LeftButton);  // nothing left: nothing happens
    QCOMPARE(w.label_box()->rowCount(), 0);

    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    QTest::mouseClick(w.new_button(), Qt::LeftButton);
    QCOMPARE(w.label_box()->rowCount(), 0);
    QVERIFY(w.labels_engine().settings().rows.empty());
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    // After New the numbering begins again at 1 and does not follow the two rows that were
    // cleared.
    QCOMPARE(cell(w, 0, 0), QStringLiteral("1"));
}

void page_labels_window_test::cells_refuse_the_separators_as_typed() {
    app_state state;
    page_labels_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    click_cell(w, 0, 2);
    QLineEdit* e = open_editor(w);
    QVERIFY(e);
    // In a recorded line "|" parts the fields, "~" a name from its value and "^" the rows, so a
    // prefix holding one of them would break the line apart when read back.
    QTest::keyClicks(e, QStringLiteral("A|B~C^D"));
    QTest::keyClick(e, Qt::Key_Tab);  // a tab ends the edit and types nothing
    QTest::qWait(10);
    QCOMPARE(cell(w, 0, 2), QStringLiteral("ABCD"));
    QCOMPARE(w.labels_engine().settings().rows[0].prefix, std::string("ABCD"));
}

void page_labels_window_test::three_rows_recorded_and_replayed() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(12);
    test::recorded_replay run(t.path(), input);
    app_state& state = run.recording;
    {
        // The window lives only in this block, so it is destroyed before the recording is stopped
        // and replayed.
        page_labels_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.label_type()->setCurrentIndex(1);
        QTest::mouseClick(w.add_button(), Qt::LeftButton);
        QTest::keyClick(open_editor(w), Qt::Key_Escape);
        w.label_type()->setCurrentIndex(0);
        QTest::mouseClick(w.add_button(), Qt::LeftButton);
        // Replaces the suggested 2 with 5; the next row's suggested 6 likewise becomes 9.
        type_in_cell(w, QStringLiteral("5"));
        w.label_type()->setCurrentIndex(3);
        QTest::mouseClick(w.add_button(), Qt::LeftButton);
        type_in_cell(w, QStringLiteral("9"));
        click_cell(w, 2, 2);
        type_in_cell(w, QStringLiteral("A-"));
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Page labels added to in_label.pdf"));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // Guards the reads of lines[1] and lines[2] below.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("page_labels"));
    // Each row is Start Page, Type, Prefix and Start Num parted by tabs. Empty cells keep their
    // tab: the first row has two tabs in a row for its missing prefix, and the last ends in a tab
    // for its missing Start Num.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("label_box~1\troman\t\t1^5\tDecimal\t\t1^9\tPrefix\tA-\t|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_label.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Page labels added to in_label.pdf")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QVERIFY(run.replaying.openwindows.empty());
    // Equal bytes also require that the output carries nothing that changes from run to run, such
    // as a time of writing.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_label.pdf"),
             test::read_bytes(t / "recorded" / "in_label.pdf"));
}

void page_labels_window_test::help_windows_of_both_tools() {
    app_state state;
    state.copyright = "notice";
    page_labels_window w(nullptr, state);
    QString title, text, notice;
    // Set up before the click, because a modal window holds up the click until it is closed.
    // Closing stands outside the type check, so a window of another kind is closed too and the
    // empty strings then fail the comparisons.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) {
            text = h->text_area()->toPlainText();
            notice = h->copyright_label()->text();
        }
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("ADD PAGE LABELS - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :\n\n 1. Add Page Labels to a PDF file")));
    QVERIFY(text.contains(QStringLiteral("Click the New button to create new Page Labels")));
    QVERIFY(text.contains(QString::fromUtf8("into the \u201cAdd Page Labels\u201d button")));
    QCOMPARE(notice, QStringLiteral("notice"));

    orvane::ui::help_window bookmarks(nullptr, state, "help_bookmarks");
    QCOMPARE(bookmarks.windowTitle(), QStringLiteral("ADD BOOK MARKS - Help"));
    const QString b = bookmarks.text_area()->toPlainText();
    QVERIFY(b.startsWith(QStringLiteral("USES :\n\n 1. Add Bookmarks to a PDF file")));
    QVERIFY(b.contains(QStringLiteral("Click the Add Level or Delete Level button to create the required")));
    QVERIFY(b.endsWith(QString::fromUtf8("\u201c_bookmarks\u201d suffixed to\n     the input file name.")));
}

// Start Page and Start Num typed into their cells as a user types them,
// the edit ended by Tab, then a click on the run button, under millimetres
// and inches: each is refused naming the row, the column and the text
// typed, with nothing written.
void page_labels_window_test::a_start_page_or_start_num_is_refused_naming_the_text_typed() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        const fs::path in = t / "job.pdf";
        test::write_bytes(in, test::simple_pdf(4));
        app_state state;
        state.pref_unit = unit;
        page_labels_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Stands in for the file dialog, so the run button gets job.pdf without asking.
        w.set_file_chooser(
            [in](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
        QTest::mouseClick(w.add_button(), Qt::LeftButton);
        QTest::keyClick(open_editor(w), Qt::Key_Escape);
        QTest::mouseClick(w.add_button(), Qt::LeftButton);
        QTest::keyClick(open_editor(w), Qt::Key_Escape);
        // Column 0 is Start Page and 3 is Start Num. The cases edit the row at index 1, which the
        // messages, counting from 1, call Row 2.
        const struct {
            int column;
            const char* typed;
            const char* said;
        } cases[] = {
            {0, "2,5", "Row 2 Start Page \"2,5\" is not a whole number of at least 1."},
            {0, "abc", "Row 2 Start Page \"abc\" is not a whole number of at least 1."},
            {0, "-5", "Row 2 Start Page \"-5\" is not a whole number of at least 1."},
            {0, "", "Row 2 Start Page is empty."},
            {3, "2,5", "Row 2 Start Num \"2,5\" is not a whole number of at least 1."},
            {3, "abc", "Row 2 Start Num \"abc\" is not a whole number of at least 1."},
        };
        for (const auto& c : cases) {
            // Each case starts from a row that runs.
            click_cell(w, 1, 0);
            // The text refused in the last case is still in its cell. Left there, "abc" in Start
            // Page could be what the message names when a Start Num case is being tried.
            type_in_cell(w, QStringLiteral("2"));
            click_cell(w, 1, 3);
            type_in_cell(w, QStringLiteral("1"));
            click_cell(w, 1, c.column);
            QLineEdit* e = open_editor(w);
            QVERIFY(e);
            e->selectAll();
            // Typing an empty string sends no keys and would leave the old text, so the empty case
            // deletes the selection with Backspace.
            if (*c.typed)
                QTest::keyClicks(e, QString::fromLatin1(c.typed));
            else
                QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Tab);
            QTest::qWait(10);
            const QString said = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
            QCOMPARE(said, QString::fromLatin1(c.said));
            // The folder is new for each unit, so a job_label.pdf found here could only come from
            // one of these refused runs.
            QVERIFY(!fs::exists(t / "job_label.pdf"));
        }
    }
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(page_labels_window_test)
#include "page_labels_window_qtest.moc"
