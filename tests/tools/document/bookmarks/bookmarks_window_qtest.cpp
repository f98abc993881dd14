/*
 * Drives the bookmarks window with simulated clicks and keys, then compares the grid, the
 * messages, the files on disk and the app_state behind it. The helpers build on one another: press
 * and click_cell open a cell editor, type_in_cell fills it, and add_row joins them into a whole
 * row. Test slots make their own app_state and window, so no test leans on another's rows. Slots
 * that type or click in the grid first show the window and wait for it to be exposed, because
 * open_editor counts only visible editors.
 */
#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "scripts/recorder.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/document/bookmarks/bookmarks_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"

using orvane::app_state;
using orvane::ui::bookmarks_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// Header texts from left to right. They change with the number of title columns, so the tests
// compare the whole list and not just its length.
QStringList headings(const bookmarks_window& w) {
    QStringList out;
    for (int c = 0; c < w.bookmark_box()->columnCount(); ++c)
        out << w.bookmark_box()->horizontalHeaderItem(c)->text();
    return out;
}

QString cell(const bookmarks_window& w, int row, int column) {
    const QTableWidgetItem* item = w.bookmark_box()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// The table's in-place editor is a descendant widget of the table, so a search of its children
// finds it. The visibility test passes over an editor that is closed but not yet deleted.
QLineEdit* open_editor(const bookmarks_window& w) {
    for (QLineEdit* e : w.bookmark_box()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
    }
    // Null means that no cell is open for typing, so callers check the pointer before they use it.
    return nullptr;
}

// Callers type straight afterwards, so a left click on a cell is expected to open its editor.
void click_cell(bookmarks_window& w, int row, int column) {
    QTableWidget* t = w.bookmark_box();
    // visualRect answers in viewport coordinates, so the click below goes to the viewport and not
    // to the table, whose origin also takes in the headers.
    const QRect r = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Needs an editor that is already open, by add_button or click_cell. Return commits the text,
// where Escape would drop it.
void type_in_cell(bookmarks_window& w, const QString& text) {
    QLineEdit* e = open_editor(w);
    QVERIFY(e);
    // Selecting first makes the typed text replace the old. Without it, mending a page cell from
    // "5" to "2" could leave both digits in the cell.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::qWait(10);  // the view takes the text in a queued call
}

// The name is the key that the window's button lookup takes, such as "add_button".
void press(bookmarks_window& w, const char* name) { QTest::mouseClick(w.button(name), Qt::LeftButton); }

// Adds a row and fills its page and the title of `level`.
void add_row(bookmarks_window& w, const QString& page, int level, const QString& title) {
    // Adding a row leaves its page cell open, so the page is typed without a click. The title cell
    // needs one. Column 0 is the page, so level 1 is column 1 and level 2 is column 2.
    press(w, "add_button");
    type_in_cell(w, page);
    click_cell(w, w.bookmark_box()->rowCount() - 1, level);
    type_in_cell(w, title);
}

using test::message_of;

// Builds a PDF of blank pages with a nested outline: "Old" opens page 2 and its child "Older"
// opens page 3. It reads the third page's number, so it needs at least three pages.
std::string outlined(int pages) {
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) b.add_page({});
    // All three numbers are reserved before any object is written, since parent and child name
    // each other.
    const int outlines = b.reserve(), item = b.reserve(), child = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Count 2 >>");
    // page_numbers holds the pages' object numbers in page order from index 0, so index 1 is the
    // second page. That is why an import shows "2" for this item.
    b.set_object(item, "<< /Title (Old) /Parent " + std::to_string(outlines) + " 0 R /First " +
                           std::to_string(child) + " 0 R /Dest [" + std::to_string(b.page_numbers()[1]) +
                           " 0 R /Fit] >>");
    b.set_object(child, "<< /Title (Older) /Parent " + std::to_string(item) + " 0 R /Dest [" +
                            std::to_string(b.page_numbers()[2]) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    return b.build();
}

}  // namespace

// QtTest runs the private slots in the order declared, so a new test has to be listed here as well
// as defined below.
class bookmarks_window_test : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot once, before the first test.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_empty_grid();
    void editing_buttons();
    void save_and_load_through_the_list_file();
    void import_fills_the_grid_and_writes_nothing();
    void import_shows_the_page_each_name_leads_to();
    void recorded_run_replays_to_the_same_bytes();
    void a_refused_run_keeps_the_window_and_its_rows();
    void a_refused_resume_keeps_the_paused_window_and_its_rows();
    void help_and_closing();
};

void bookmarks_window_test::opening_shows_the_empty_grid() {
    app_state state;
    state.copyright = "notice";
    bookmarks_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Bookmarks"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("BOOK MARKS"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add Book Marks"));
    // With a single title column the header is plain "Title". Numbers appear only once a second
    // level exists.
    QCOMPARE(headings(w), (QStringList{"Page", "Title"}));
    QCOMPARE(w.bookmark_box()->rowCount(), 0);
    QVERIFY(!w.import_box()->isChecked());
    QCOMPARE(w.import_box()->text(), QStringLiteral("Import"));
    // The name is also the failure text, so a failed lookup says which button is absent.
    for (const char* name :
         {"add_button", "del_button", "add_level", "del_level", "new_button", "load_button", "save_button"})
        QVERIFY2(w.button(name), name);
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("notice"));
}

void bookmarks_window_test::editing_buttons() {
    app_state state;
    bookmarks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    press(w, "add_button");
    QCOMPARE(w.current_row(), 0);
    QVERIFY(open_editor(w));  // the page cell is open for typing
    type_in_cell(w, QStringLiteral("1"));
    click_cell(w, 0, 1);
    QLineEdit* e = open_editor(w);
    QVERIFY(e);
    // The three refused characters are separators in stored text: a list file puts | between cells
    // and ~ between rows, and a recorded step puts ^ between rows. "Co|ve~r^" therefore ends up as
    // "Cover".
    QTest::keyClicks(e, QStringLiteral("Co|ve~r^"));
    QTest::keyClick(e, Qt::Key_Return);
    QTest::qWait(10);
    QCOMPARE(cell(w, 0, 1), QStringLiteral("Cover"));  // separators refused as typed
    add_row(w, QStringLiteral("2"), 1, QStringLiteral("Two"));
    add_row(w, QStringLiteral("3"), 1, QStringLiteral("Three"));
    add_row(w, QStringLiteral("4"), 1, QStringLiteral("Four"));

    // A second level renames the first title column and adds an empty one on the right. Titles
    // already typed stay where they were.
    press(w, "add_level");
    QCOMPARE(headings(w), (QStringList{"Page", "Title - 1", "Title - 2"}));
    QCOMPARE(cell(w, 3, 1), QStringLiteral("Four"));
    QCOMPARE(cell(w, 3, 2), QString());
    click_cell(w, 1, 2);
    type_in_cell(w, QStringLiteral("deep"));
    press(w, "del_level");
    QCOMPARE(headings(w), (QStringList{"Page", "Title"}));
    // Read from the engine's grid and not from the table: "deep" must be gone from the data as
    // well, leaving row 1 with its page and one title.
    QCOMPARE(w.marks_engine().grid().rows[1], (std::vector<std::string>{"2", "Two"}));
    press(w, "del_level");  // two columns stay
    QCOMPARE(w.bookmark_box()->columnCount(), 2);

    // Delete removes the clicked row, then the last row each time.
    click_cell(w, 1, 0);
    // The click that made row 1 current also opened its editor. Escape closes it without changing
    // the cell, and the row stays the one to delete.
    QTest::keyClick(open_editor(w), Qt::Key_Escape);
    press(w, "del_button");
    QCOMPARE(w.bookmark_box()->rowCount(), 3);
    QCOMPARE(cell(w, 1, 1), QStringLiteral("Three"));
    // Of the three rows left, Cover, Three and Four, the last becomes current. The next press
    // therefore removes "Four" and leaves "Three" at index 1.
    QCOMPARE(w.current_row(), 2);
    QCOMPARE(w.bookmark_box()->selectionModel()->selectedRows().value(0).row(), 2);
    press(w, "del_button");
    QCOMPARE(w.bookmark_box()->rowCount(), 2);
    QCOMPARE(cell(w, 1, 1), QStringLiteral("Three"));

    press(w, "add_level");
    press(w, "add_level");
    press(w, "new_button");
    QCOMPARE(w.bookmark_box()->rowCount(), 0);
    // New drops the rows but keeps the levels: two columns plus the two just added make four.
    QCOMPARE(w.bookmark_box()->columnCount(), 4);
    press(w, "del_button");  // an empty grid: nothing happens
    // With no rows left, -1 stands for no current row.
    QCOMPARE(w.current_row(), -1);
}

void bookmarks_window_test::save_and_load_through_the_list_file() {
    test::temp_folder t;
    app_state state;
    bookmarks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    add_row(w, QStringLiteral("1"), 1, QStringLiteral("Cover"));
    add_row(w, QStringLiteral("3"), 1, QStringLiteral("Contents"));
    std::optional<fs::path> chosen = t / "list.txt";
    // Stands in for the file dialog, for saving and loading alike. It captures chosen by
    // reference, so each later assignment to chosen changes the next answer, and an empty optional
    // acts as a cancelled dialog.
    w.set_list_chooser([&](QWidget*, bool) { return chosen; });
    press(w, "save_button");
    // Separators stand only between cells and rows, so there is no trailing ~ and no line end.
    QCOMPARE(test::read_bytes(t / "list.txt"), std::string("1|Cover~3|Contents"));

    // Each row has a page and two titles, so loading must widen the grid from one level to two.
    // Row 2 has an empty first title and "B" at level 2.
    test::write_bytes(t / "other.txt", "1|A|~2||B");
    chosen = t / "other.txt";
    press(w, "load_button");
    QCOMPARE(headings(w), (QStringList{"Page", "Title - 1", "Title - 2"}));
    QCOMPARE(w.bookmark_box()->rowCount(), 2);
    QCOMPARE(cell(w, 1, 2), QStringLiteral("B"));

    chosen.reset();  // a cancelled dialog changes nothing
    press(w, "load_button");
    QCOMPARE(w.bookmark_box()->rowCount(), 2);

    chosen = t / "missing.txt";
    // A file that can't be read gives a message with its bare name, and the rows from the last
    // good load stay.
    const QString shown = message_of([&] { press(w, "load_button"); });
    QCOMPARE(shown, QStringLiteral("Unable to read missing.txt"));
    QCOMPARE(w.bookmark_box()->rowCount(), 2);
}

void bookmarks_window_test::import_fills_the_grid_and_writes_nothing() {
    test::temp_folder t;
    test::write_bytes(t / "a.pdf", outlined(4));
    test::write_bytes(t / "b.pdf", outlined(4));
    app_state state;
    state.scripts_folder = t.path();
    state.script_name = t / "proof.sts";
    // Recording is on so that the last check means something: an import must leave no bookmarks
    // step in the script.
    orvane::scripts::start_recording(state, true, "proof");
    bookmarks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.import_box(), Qt::LeftButton);
    // Both files carry the same two-item outline. Two rows in the grid, and not four, show that
    // the outlines are not joined.
    state.files = {t / "a.pdf", t / "b.pdf"};
    const QString shown = message_of([&] { w.do_action(); });
    QCOMPARE(shown, QString());
    QCOMPARE(headings(w), (QStringList{"Page", "Title - 1", "Title - 2"}));
    QCOMPARE(w.bookmark_box()->rowCount(), 2);
    QCOMPARE(cell(w, 0, 0), QStringLiteral("2"));
    QCOMPARE(cell(w, 0, 1), QStringLiteral("Old"));
    QCOMPARE(cell(w, 1, 2), QStringLiteral("Older"));
    QVERIFY(!fs::exists(t / "a_bookmarks.pdf"));
    QVERIFY(!fs::exists(t / "b_bookmarks.pdf"));
    // A run that writes puts its outputs in this list, so unchanged inputs are further proof that
    // nothing was written.
    QCOMPARE(state.files, (std::vector<fs::path>{t / "a.pdf", t / "b.pdf"}));
    QCOMPARE(state.script_file_out.text().find("bookmarks"), std::string::npos);
}

// The grid shows, for an item by a name, the page the name leads to, and
// none for a name whose value is another name.
void bookmarks_window_test::import_shows_the_page_each_name_leads_to() {
    test::temp_folder t;
    test::write_bytes(t / "named.pdf", test::named_outline_pdf());
    app_state state;
    bookmarks_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.import_box(), Qt::LeftButton);
    state.files = {t / "named.pdf"};
    const QString shown = message_of([&] { w.do_action(); });
    QCOMPARE(shown, QString());
    const std::vector<test::named_outline_item>& items = test::named_outline_items();
    // QCOMPARE leaves the test on a mismatch, so the loop below doesn't run against a grid of
    // another length.
    QCOMPARE(w.bookmark_box()->rowCount(), static_cast<int>(items.size()));
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        const test::named_outline_item& item = items[static_cast<std::size_t>(k)];
        QCOMPARE(cell(w, k, 1), QString::fromStdString(item.title));
        // A page of 0 or less in the expected list marks a name that leads to no page, and its
        // cell must be empty.
        QCOMPARE(cell(w, k, 0), item.page > 0 ? QString::number(item.page) : QString());
    }
    QVERIFY(!fs::exists(t / "named_bookmarks.pdf"));
}

void bookmarks_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = outlined(6);
    // Holds one state for recording and one for replaying, with their files in the "recorded" and
    // "replayed" folders under the given path.
    test::recorded_replay run(t.path(), input);
    app_state& state = run.recording;
    {
        // The inner block destroys the window before the recording is stopped and replayed.
        bookmarks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The level has to exist before the second row is added, since "Scope" goes into column 2.
        press(w, "add_level");
        add_row(w, QStringLiteral("1"), 1, QStringLiteral("Intro"));
        add_row(w, QStringLiteral("2"), 2, QStringLiteral("Scope"));
        add_row(w, QStringLiteral("5"), 1, QStringLiteral("End"));
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Bookmarks added to in_bookmarks.pdf"));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("bookmarks"));
    // Rows are joined by ^ and cells by tabs. Each row is written at the grid's full width, so
    // "Intro" is followed by an empty third cell and "Scope" comes after an empty second one.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("bookmark_box~1\tIntro\t^2\t\tScope^5\tEnd\t|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_bookmarks.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Bookmarks added to in_bookmarks.pdf")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QVERIFY(run.replaying.openwindows.empty());
    // Equal bytes mean that nothing in the output may depend on the folder or on the moment of the
    // run.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_bookmarks.pdf"),
             test::read_bytes(t / "recorded" / "in_bookmarks.pdf"));
}

// A row past the last page is refused; the window stays open with every
// typed row, so the user mends the row and runs again.
void bookmarks_window_test::a_refused_run_keeps_the_window_and_its_rows() {
    test::temp_folder t;
    test::write_bytes(t / "two.pdf", test::simple_pdf(2));
    app_state state;
    auto w = std::make_unique<bookmarks_window>(nullptr, state);
    // Turns null if the window is destroyed, so the test can ask whether it still exists before it
    // goes through w.
    QPointer<bookmarks_window> alive(w.get());
    // The unique_ptr owns the window. If closing deleted it too, it would be deleted twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    press(*w, "add_level");
    add_row(*w, QStringLiteral("1"), 1, QStringLiteral("Intro"));
    add_row(*w, QStringLiteral("2"), 2, QStringLiteral("Scope"));
    add_row(*w, QStringLiteral("5"), 1, QStringLiteral("Appendix"));
    // Joins the three cells of each row, so one comparison covers the whole grid, empty cells
    // included.
    const auto typed = [&] {
        QStringList rows;
        for (int r = 0; r < w->bookmark_box()->rowCount(); ++r)
            rows << cell(*w, r, 0) + "|" + cell(*w, r, 1) + "|" + cell(*w, r, 2);
        return rows;
    };
    const QStringList before{"1|Intro|", "2||Scope", "5|Appendix|"};
    QCOMPARE(typed(), before);

    // Dropped on the action button, as a user runs the tool.
    const QString shown = message_of([&] { test::controls::drop_file(w->action_button(), t / "two.pdf"); });
    // The message counts rows from 1 and quotes the page as typed: the third row asks for "5" in a
    // file of two pages.
    QCOMPARE(shown, QStringLiteral("Row 3 of the bookmark list opens page \"5\", but two.pdf has 2 pages."));
    // Lets queued events run, so that a close or deletion that was merely postponed would show in
    // the checks below.
    QTest::qWait(20);
    QVERIFY(alive);
    QVERIFY(w->isVisible());
    QCOMPARE(typed(), before);
    QVERIFY(!fs::exists(t / "two_bookmarks.pdf"));

    // Chosen through the action button's dialog: the same.
    w->set_file_chooser(
        [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "two.pdf"}; });
    // The chooser set above answers with the same file, so this path must end in the same message
    // and the same rows.
    const QString again = message_of([&] { QTest::mouseClick(w->action_button(), Qt::LeftButton); });
    QCOMPARE(again, shown);
    QTest::qWait(20);
    QVERIFY(w->isVisible());
    QCOMPARE(typed(), before);

    // The mended row runs.
    click_cell(*w, 2, 0);
    // Page 2 is the last page of two.pdf, so the list now passes. The chooser is still in place
    // for the click that follows.
    type_in_cell(*w, QStringLiteral("2"));
    const QString written = message_of([&] { QTest::mouseClick(w->action_button(), Qt::LeftButton); });
    QCOMPARE(written, QStringLiteral("Bookmarks added to two_bookmarks.pdf"));
    QVERIFY_QPDF_CHECK_OK(t / "two_bookmarks.pdf");
}

// A replay paused for the user: the window waits with RESUME, the user types
// rows and resumes. A refused run keeps the window, its rows, the pause and
// the file, so the user mends the row and resumes again; giving up instead
// drops the refused file as a refused step does.
void bookmarks_window_test::a_refused_resume_keeps_the_paused_window_and_its_rows() {
    // One pass mends the row and resumes, the other gives up by closing the window. Both check the
    // same refusal first.
    for (const bool mend : {true, false}) {
        test::temp_folder t;
        test::write_bytes(t / "two.pdf", test::simple_pdf(2));
        app_state state;
        // The state is set by hand to that of a replay paused at this step: replay mode, waiting,
        // the step's settings line still to be read, and the window listed as open.
        state.run_mode = "r";
        state.wait = true;
        state.script_file.open_text("bookmark_box~1\tIntro\r\n");
        state.files = {t / "two.pdf"};
        state.openwindows = {"bookmarks"};
        bookmarks_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Polls, since the button may take its new text only after the window is shown.
        QTRY_COMPARE(w.action_button()->text(), QStringLiteral("RESUME"));
        add_row(w, QStringLiteral("5"), 1, QStringLiteral("Appendix"));
        const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        // The row from the script line comes first, so the typed row is number 2.
        QCOMPARE(shown,
                 QStringLiteral("Row 2 of the bookmark list opens page \"5\", but two.pdf has 2 pages."));
        QTest::qWait(20);
        QVERIFY(w.isVisible());
        QCOMPARE(w.bookmark_box()->rowCount(), 2);
        QCOMPARE(cell(w, 0, 1), QStringLiteral("Intro"));
        QCOMPARE(cell(w, 1, 0), QStringLiteral("5"));
        QCOMPARE(cell(w, 1, 1), QStringLiteral("Appendix"));
        QVERIFY(state.wait);
        QCOMPARE(state.files, std::vector<fs::path>{t / "two.pdf"});
        QVERIFY(!fs::exists(t / "two_bookmarks.pdf"));
        if (!mend) {
            // Closing while paused is giving up: the refused file leaves the list and the window's
            // name leaves openwindows.
            w.close();
            QVERIFY(state.files.empty());
            QVERIFY(state.openwindows.empty());
            continue;
        }
        click_cell(w, 1, 0);
        type_in_cell(w, QStringLiteral("2"));
        const QString written = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QCOMPARE(written, QStringLiteral("Bookmarks added to two_bookmarks.pdf"));
        // After a good resume the window closes by itself, perhaps a little after the click
        // returns, so this polls.
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(!state.wait);
        // The output takes the input's place in the list.
        QCOMPARE(state.files, std::vector<fs::path>{t / "two_bookmarks.pdf"});
        QVERIFY_QPDF_CHECK_OK(t / "two_bookmarks.pdf");
    }
}

void bookmarks_window_test::help_and_closing() {
    app_state state;
    auto w = std::make_unique<bookmarks_window>(nullptr, state);
    QString title;
    // Set up before the click, because a modal help window holds the click until it is closed. The
    // title is copied inside the callback, while that window still exists.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        test::close_modal(m);
    });
    QTest::mouseClick(w->help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("ADD BOOK MARKS - Help"));
    w->close();
    // No help window may be left once the bookmarks window is closed.
    QVERIFY(!w->open_help());
}

// Supplies main with a Qt application and runs the slots. The moc file included after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(bookmarks_window_test)
#include "bookmarks_window_qtest.moc"
