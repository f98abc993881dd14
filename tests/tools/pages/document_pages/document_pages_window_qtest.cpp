// The Document Pages window: the interlock of its nine operations, the O/E
// key, the Include Back and Last Page rules, replayed step lines, and a
// recorded run that replays to the same bytes.
#include <filesystem>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/document_pages/document_pages_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::document_pages_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::field;
using test::controls::label;

// Finds an operation's button by object name, even_odd_0 to even_odd_8. Gives null for an index
// with no button, which the opening test uses to show that there is no tenth.
QRadioButton* member(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("even_odd_%1").arg(i));
}

using test::message_of;

}  // namespace

// QtTest runs initTestCase first and then the slots in the order declared. Each test builds its
// own state and window, and its own folder where it writes files, so one can be run alone. A new
// test must be declared under private slots, or it is not run.
class document_pages_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opens_on_select_pages();
    void interlock_rows();
    void laid_out_on_the_panel_in_order();
    void o_and_e_keys_write_o_e();
    void include_back_and_last_page();
    void include_back_takes_the_backs_of_the_pages_typed();
    void replayed_lines_set_the_controls();
    void recorded_run_replays_to_the_same_bytes();
    void a_split_text_that_is_no_number_is_refused_by_name();
    void a_page_list_naming_no_page_is_refused_by_name();
    void sections_the_pages_do_not_divide_into_are_refused_as_typed();
};

void document_pages_window_test::opens_on_select_pages() {
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    // A child reports isVisible() as false until its window is shown, so the visibility checks
    // below mean something only after this.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Document Pages"));
    QVERIFY(member(&w, 0)->isChecked());
    QVERIFY(field(&w, "ex_pages")->isVisible());
    QCOMPARE(label(&w, "Label13")->text(), QStringLiteral("e.g. 1,5-7,10"));
    QVERIFY(box(&w, "back")->isVisible());
    QVERIFY(!box(&w, "last_page")->isVisible());
    QVERIFY(!field(&w, "inter_pages")->isVisible());
    QVERIFY(!box(&w, "check_pages")->isVisible());
    // "&&" is how Qt writes a plain ampersand in a button's text; a single one would mark a
    // shortcut key.
    QCOMPARE(member(&w, 8)->text(), QStringLiteral("Separate B&&W and Color Pages"));
    QVERIFY(member(&w, 9) == nullptr);
}

// Everything stands inside the tab panel, top to bottom: the two rows of
// operations, the boxes, the page field, its hint, the file field with its
// caption, the action button and the drop hint; the page field shows a
// whole page list.
void document_pages_window_test::laid_out_on_the_panel_in_order() {
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* page = w.tab_panel()->widget(0);
    // Positions are taken relative to the window, as widgets with different parents cannot be
    // compared by their own y() and x().
    const auto top = [&](QWidget* c) { return c->mapTo(&w, QPoint(0, 0)).y(); };
    const auto left = [&](QWidget* c) { return c->mapTo(&w, QPoint(0, 0)).x(); };
    // Operation indexes as they stand from left to right, which is not their numeric order. The
    // loops compare neighbours: the same top, and a left edge further right each time.
    const int upper[] = {1, 2, 3, 4, 7};
    const int lower[] = {0, 5, 8, 6};
    for (std::size_t i = 0; i + 1 < std::size(upper); ++i) {
        QCOMPARE(top(member(&w, upper[i])), top(member(&w, upper[i + 1])));
        QVERIFY(left(member(&w, upper[i])) < left(member(&w, upper[i + 1])));
    }
    for (std::size_t i = 0; i + 1 < std::size(lower); ++i) {
        QCOMPARE(top(member(&w, lower[i])), top(member(&w, lower[i + 1])));
        QVERIFY(left(member(&w, lower[i])) < left(member(&w, lower[i + 1])));
    }
    QLabel* file_caption = label(&w, "Label1");
    QLabel* drop_hint = label(&w, "Label11");
    QVERIFY(file_caption && drop_hint);
    QCOMPARE(file_caption->text(), QStringLiteral("PDF Filename"));
    QVERIFY(drop_hint->text().startsWith(QStringLiteral("Drop pdf files")));
    // One widget for each row, from the top down. Each top must lie strictly below the one before,
    // so two rows that share a line fail, and the message gives the index of the pair.
    const int order[] = {
        top(member(&w, 1)),        top(member(&w, 0)), top(box(&w, "back")),   top(field(&w, "ex_pages")),
        top(label(&w, "Label13")), top(w.pdf_file()),  top(w.action_button()), top(drop_hint)};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QVERIFY2(order[i] < order[i + 1], qPrintable(QString::number(i)));
    // Compares vertical centres, not tops, because a label and a line edit may differ in height.
    QCOMPARE(top(file_caption) + file_caption->height() / 2, top(w.pdf_file()) + w.pdf_file()->height() / 2);

    // Direct children only: geometry() is relative to the parent, so it can be held against this
    // page's rect just for them.
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(page->rect().contains(c->geometry()), qPrintable(c->objectName()));

    QLineEdit* pages = field(&w, "ex_pages");
    pages->setText(QStringLiteral("12,3-5,7"));
    // Measures the text in the field's own font and asks for some pixels to spare, so the list is
    // shown without scrolling.
    QVERIFY(pages->fontMetrics().horizontalAdvance(pages->text()) < pages->width() - 8);
}

void document_pages_window_test::interlock_rows() {
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    struct row {
        int index;
        bool pages, back, back_ticked, last_page, sections;
        const char* hint;
    };
    // One window goes through the rows in this order, and the order matters for Include Back: 8
    // ticks it, 6 hides it still ticked, and 0 shows it again unticked. A row moved or added in
    // between can change what the later ones expect.
    const row rows[] = {
        {8, false, true, true, false, false, ""},
        {6, true, false, true, false, false, "30 (Split"},  // back stays ticked, hidden
        {0, true, true, false, false, false, "e.g. 1,5-7,10"},
        {4, false, false, false, true, true, ""},
        {5, true, true, false, false, false, "e.g. 1,5-7,10"},
        {1, false, false, false, false, false, ""},
        {2, false, false, false, false, false, ""},
        {3, false, false, false, false, false, ""},
        {7, false, false, false, false, false, ""},
    };
    for (const row& r : rows) {
        // Filled before each click, even where the field is hidden, so that the empty text checked
        // below is the work of the click and not left over from the row before.
        field(&w, "ex_pages")->setText(QStringLiteral("1-3"));
        QTest::mouseClick(member(&w, r.index), Qt::LeftButton);
        QVERIFY2(member(&w, r.index)->isChecked(), QByteArray::number(r.index));
        QCOMPARE(w.pages_engine().settings().even_odd, r.index);
        QCOMPARE(field(&w, "ex_pages")->isVisible(), r.pages);
        QCOMPARE(field(&w, "ex_pages")->text(), QString());
        QCOMPARE(box(&w, "back")->isVisible(), r.back);
        QCOMPARE(box(&w, "back")->isChecked(), r.back_ticked);
        QCOMPARE(box(&w, "last_page")->isVisible(), r.last_page);
        QCOMPARE(field(&w, "inter_pages")->isVisible(), r.sections);
        const QString hint = label(&w, "Label13")->text();
        // Any text starts with the empty string, so a row without a hint has to be checked with
        // isEmpty() instead.
        QVERIFY2(*r.hint ? hint.startsWith(QString::fromLatin1(r.hint)) : hint.isEmpty(),
                 QByteArray::number(r.index));
        QVERIFY(!box(&w, "check_pages")->isVisible());
    }
    // Sections go back to 2 and take the focus when Interleave is chosen again.
    QTest::mouseClick(member(&w, 4), Qt::LeftButton);
    // Sets a value other than the default and leaves the operation, so that the "2" found on
    // return can only come from choosing Interleave again.
    field(&w, "inter_pages")->setText(QStringLiteral("3"));
    QTest::mouseClick(member(&w, 1), Qt::LeftButton);
    QTest::mouseClick(member(&w, 4), Qt::LeftButton);
    QCOMPARE(field(&w, "inter_pages")->text(), QStringLiteral("2"));
    QVERIFY(field(&w, "inter_pages")->hasFocus());
}

void document_pages_window_test::o_and_e_keys_write_o_e() {
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* pages = field(&w, "ex_pages");
    // Digits, "-", "," and "S" go in as typed; they are the control for the two keys tried next.
    QTest::keyClicks(pages, QStringLiteral("1-3,S"));
    QCOMPARE(pages->text(), QStringLiteral("1-3,S"));
    // A single o or e replaces the whole text, not just the place of the cursor: "1-3,S" becomes
    // "O,E". Either key in either case writes both letters.
    QTest::keyClicks(pages, QStringLiteral("o"));
    QCOMPARE(pages->text(), QStringLiteral("O,E"));
    pages->clear();
    QTest::keyClicks(pages, QStringLiteral("E"));
    QCOMPARE(pages->text(), QStringLiteral("O,E"));
    // The engine must hold the written text too, since the key's effect would otherwise be seen in
    // the field alone.
    QCOMPARE(w.pages_engine().settings().ex_pages, std::string("O,E"));
}

void document_pages_window_test::include_back_and_last_page() {
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(member(&w, 4), Qt::LeftButton);
    QTest::mouseClick(box(&w, "last_page"), Qt::LeftButton);
    // With Last Page ticked the sections cannot be edited, but they still show their value;
    // unticking gives the field back along with the focus.
    QVERIFY(!field(&w, "inter_pages")->isEnabled());
    QCOMPARE(field(&w, "inter_pages")->text(), QStringLiteral("2"));
    QTest::mouseClick(box(&w, "last_page"), Qt::LeftButton);
    QVERIFY(field(&w, "inter_pages")->isEnabled());
    QVERIFY(field(&w, "inter_pages")->hasFocus());
    // Ticking Include Back (from code, as a replay does) unticks Last Page.
    QTest::mouseClick(box(&w, "last_page"), Qt::LeftButton);
    box(&w, "back")->setChecked(true);
    QVERIFY(!box(&w, "last_page")->isChecked());
    QVERIFY(field(&w, "inter_pages")->isEnabled());
    // Unticking Include Back does not bring back the Last Page tick it removed.
    box(&w, "back")->setChecked(false);
    QVERIFY(!box(&w, "last_page")->isChecked());
    // Last Page, then another operation and Interleave again: unticked, 2.
    QTest::mouseClick(box(&w, "last_page"), Qt::LeftButton);
    QTest::mouseClick(member(&w, 1), Qt::LeftButton);
    QTest::mouseClick(member(&w, 4), Qt::LeftButton);
    QVERIFY(!box(&w, "last_page")->isChecked());
    QVERIFY(field(&w, "inter_pages")->isEnabled());
}

// Select Pages and Delete Pages with "Include Back" ticked, as a user fills
// the window: the other side of each page typed comes along.
void document_pages_window_test::include_back_takes_the_backs_of_the_pages_typed() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int i = 1; i <= 8; ++i) {
        test::page_spec p;
        // Width 100 + i marks page i, so the widths read from an output tell which pages it holds
        // and in what order.
        p.media = test::box{0, 0, 100.0 + i, 300};
        b.add_page(p);
    }
    const fs::path in = t / "job.pdf";
    test::write_bytes(in, b.build());
    struct row {
        int member;
        const char* pages;
        const char* output;
        std::vector<int> widths;
    };
    // Pages pair up as the two sides of a sheet: 1-2, 3-4, 5-6, 7-8. Typing "3,6" therefore takes
    // 3 4 and 5 6, whichever side was named, and deleting them leaves 1 2 7 8. The order typed is
    // kept between sheets: "5,1" gives 5 6 1 2.
    const row rows[] = {
        {0, "3,6", "job_Selected.pdf", {103, 104, 105, 106}},
        {0, "5,1", "job_Selected.pdf", {105, 106, 101, 102}},
        {5, "3,6", "job_Deleted.pdf", {101, 102, 107, 108}},
    };
    for (const row& r : rows) {
        app_state state;
        document_pages_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The operation is clicked before the pages are typed and the box is ticked, because
        // choosing one empties the field and can change the tick.
        QTest::mouseClick(member(&w, r.member), Qt::LeftButton);
        QTest::keyClicks(field(&w, "ex_pages"), QString::fromLatin1(r.pages));
        QTest::mouseClick(box(&w, "back"), Qt::LeftButton);
        QVERIFY(box(&w, "back")->isChecked());
        state.files = {in};
        // do_action() ends in a message box that would wait for a user; message_of runs the call
        // and hands back the text shown.
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QString::fromLatin1(r.output) + QStringLiteral(" file created."));
        std::vector<int> widths;
        for (const auto& size : test::pdfinfo_page_sizes(t / r.output))
            widths.push_back(static_cast<int>(size.width));
        QCOMPARE(widths, r.widths);
        QVERIFY_QPDF_CHECK_OK(t / r.output);
        w.close();
    }
}

void document_pages_window_test::replayed_lines_set_the_controls() {
    struct row {
        const char* line;
        int chosen;
        const char* pages;
        bool back, last_page;
        const char* sections;
        bool sections_enabled;
    };
    // The second row shows that a replayed Last Page locks the sections yet keeps the "3" of the
    // line. The third has Include Back ticked under Interleave, where the box is hidden.
    const row rows[] = {
        {"even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,5-7,10|back~0|last_page~0|inter_pages~2|check_pages~0", 0,
         "1,5-7,10", false, false, "2", true},
        {"even_odd~0,0,0,0,1,0,0,0,0|ex_pages~|back~0|last_page~1|inter_pages~3|check_pages~0", 4, "", false,
         true, "3", false},
        {"even_odd~0,0,0,0,1,0,0,0,0|ex_pages~|back~1|last_page~0|inter_pages~2|check_pages~0", 4, "", true,
         false, "2", true},
    };
    for (const row& r : rows) {
        app_state state;
        // The run mode and the script must be in place before the window is built, as it takes its
        // controls from the line while it opens.
        state.run_mode = "r";
        state.script_file.open_text(r.line);
        document_pages_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(member(&w, r.chosen)->isChecked(), r.line);
        QCOMPARE(field(&w, "ex_pages")->text(), QString::fromLatin1(r.pages));
        QCOMPARE(box(&w, "back")->isChecked(), r.back);
        QCOMPARE(box(&w, "last_page")->isChecked(), r.last_page);
        QCOMPARE(field(&w, "inter_pages")->text(), QString::fromLatin1(r.sections));
        QCOMPARE(field(&w, "inter_pages")->isEnabled(), r.sections_enabled);
        state.run_mode.clear();  // the timer must not run the step
        w.close();
    }
}

void document_pages_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(6);
    test::recorded_replay run(t.path(), input);
    // A reference, not a copy: the window has to work on the very state whose steps are being
    // recorded.
    app_state& state = run.recording;
    {
        // The inner block destroys the window before the recording is stopped.
        document_pages_window w(nullptr, state);
        w.show();
        QTest::mouseClick(member(&w, 5), Qt::LeftButton);
        QTest::keyClicks(field(&w, "ex_pages"), QStringLiteral("2,4-5"));
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("in_Deleted.pdf file created."));
        // After the run the state's file list names the output in place of the input, so a
        // following step would work on the result.
        QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "in_Deleted.pdf"});
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // Checked first because the next lines index 1 and 2.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("page"));
    // The window's line is the settings line with the unit added at its end.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral(
                 "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2,4-5|back~0|last_page~0|inter_pages~2|check_pages~0|"
                 "pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_Deleted.pdf");
    // Six pages without 2, 4 and 5 leave three.
    QCOMPARE(test::pdfinfo_page_sizes(t / "recorded" / "in_Deleted.pdf").size(), std::size_t{3});

    run.replay();
    QVERIFY(!run.runner.stopped());
    QCOMPARE(run.replaying.files, std::vector<fs::path>{t / "replayed" / "in_Deleted.pdf"});
    // Equal bytes, not just equal pages: anything in the output that changed from run to run, such
    // as a time or a random identifier, would fail here.
    QVERIFY(test::read_bytes(t / "recorded" / "in_Deleted.pdf") ==
            test::read_bytes(t / "replayed" / "in_Deleted.pdf"));
}

// Split into N Files as a user works it, the text typed, Tab, then a click
// on the run button, under millimetres and inches: a text that is no
// number of pages is refused by name with nothing written, never split by
// the digits it begins with; "2.9" splits into files of two pages.
void document_pages_window_test::a_split_text_that_is_no_number_is_refused_by_name() {
    // The common end of the messages for a text that fits none of the three forms. A text that
    // begins with S is told about that form alone, as the "S2x" case shows.
    const QString forms = QStringLiteral(
        " is not a number of pages, a list of ranges with \",\" or S and a number of sections.");
    // Each unit gets a fresh folder and window, and the same texts must give the same messages, so
    // the unit has no say in how a page count is read.
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        const fs::path in = t / "job.pdf";
        test::write_bytes(in, test::simple_pdf(4));
        app_state state;
        state.pref_unit = unit;
        document_pages_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(member(&w, 6), Qt::LeftButton);
        const struct {
            const char* typed;
            QString said;
        } cases[] = {
            {"2abc", QStringLiteral("Split text \"2abc\"") + forms},
            // (The field's o and e keys write "O,E": "1e999" cannot be typed.)
            {"3.5x", QStringLiteral("Split text \"3.5x\"") + forms},
            {"S2x", QStringLiteral("Split text \"S2x\" is not S and a number of sections.")},
            // A count of no page, or fewer, in one box that quotes it.
            {"0", QStringLiteral("Split text \"0\" is not more than 0.")},
            {"-5", QStringLiteral("Split text \"-5\" is not more than 0.")},
            {"", QStringLiteral("Split text is empty.")},
        };
        for (const auto& c : cases) {
            // The helper types the text, leaves the field and clicks the run button on the given
            // files, then returns the message shown. The texts share one window, so a refusal must
            // also leave it fit for the next try.
            QCOMPARE(test::typed_then_run(w, field(&w, "ex_pages"), QString::fromLatin1(c.typed), {in}),
                     c.said);
            // Counts the entries of the folder: 1 means that the input is still alone there.
            QCOMPARE(
                static_cast<int>(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator())),
                1);
        }
        // "2.9" is cut to 2, not rounded to 3, so 4 pages give 1-2 and 3-4. These files land
        // beside the input and carry their first and last page in the name.
        QCOMPARE(test::typed_then_run(w, field(&w, "ex_pages"), QStringLiteral("2.9"), {in}),
                 QStringLiteral("job.pdf split into 2 files: job_1-2.pdf, job_3-4.pdf."));
        QVERIFY_QPDF_CHECK_OK(t / "job_1-2.pdf");
        QCOMPARE(test::pdfinfo_page_sizes(t / "job_3-4.pdf").size(), std::size_t{2});
    }
}

// Select Pages and Delete Pages as a user works them on a 5-page file, the
// list typed, Tab, then the run button: a list that names what is no page
// is refused in one box naming the list, the text and what is wrong with
// it, before the file is read; a page the file lacks is told with the
// file's page count, in one box too. Nothing is written either way.
void document_pages_window_test::a_page_list_naming_no_page_is_refused_by_name() {
    test::temp_folder t;
    const fs::path in = t / "job.pdf";
    test::write_bytes(in, test::simple_pdf(5));
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first three lists are wrong in themselves, while 9999 is wrong only for this file, hence
    // the page count in its message. The twenty-digit number is larger than a signed 64-bit
    // integer can hold, and must still be quoted digit for digit instead of wrapping or being cut
    // short.
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"abc", "Page list \"abc\": \"abc\" is not a page number or a range of pages."},
        {"0", "Page list \"0\": there is no page 0."},
        {"5-2", "Page list \"5-2\": the range 5-2 runs backwards."},
        {"9999", "Page list \"9999\": this file has no page 9999 (it has 5 pages)."},
        {"12345678901234567890",
         "Page list \"12345678901234567890\": this file has no page 12345678901234567890 (it has 5 "
         "pages)."},
        {"2,,3", "Page list \"2,,3\": an item between two commas is empty."},
        {"", "Page list is empty."},
    };
    // Select Pages and Delete Pages must refuse the same lists with the same words.
    for (const int index : {0, 5}) {
        QTest::mouseClick(member(&w, index), Qt::LeftButton);
        for (const auto& c : cases) {
            QCOMPARE(test::typed_then_run(w, field(&w, "ex_pages"), QString::fromLatin1(c.typed), {in}),
                     QString::fromLatin1(c.said));
            QCOMPARE(
                static_cast<int>(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator())),
                1);
        }
    }
    // The loop ended on operation 5, so this deletes: 5 pages without 2 and 3 leave three. It also
    // shows that the window still works after the refusals.
    QCOMPARE(test::typed_then_run(w, field(&w, "ex_pages"), QStringLiteral("2-3"), {in}),
             QStringLiteral("job_Deleted.pdf file created."));
    QCOMPARE(test::pdfinfo_page_sizes(t / "job_Deleted.pdf").size(), std::size_t{3});
    QVERIFY_QPDF_CHECK_OK(t / "job_Deleted.pdf");
}

// Interleave's Sections and split's "S" count typed as a user types them,
// Tab, then the run button, on a 6-page file: a count the pages do not
// divide into is refused by its caption and text, with the file's page
// count; nothing is written. A count they divide into writes its file and
// says so.
void document_pages_window_test::sections_the_pages_do_not_divide_into_are_refused_as_typed() {
    test::temp_folder t;
    const fs::path in = t / "job.pdf";
    test::write_bytes(in, test::simple_pdf(6));
    app_state state;
    document_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // True while the folder holds a single entry, the input, so any output left behind makes it
    // false.
    const auto only_input = [&] {
        return std::distance(fs::directory_iterator(t.path()), fs::directory_iterator()) == 1;
    };
    QTest::mouseClick(member(&w, 4), Qt::LeftButton);
    // Both a count above the number of pages and one below it are tried: 6 pages in 4 sections
    // would leave 2 over, whereas 3 sections of 2 pages come out even.
    for (const char* typed : {"9999", "4"}) {
        QCOMPARE(test::typed_then_run(w, field(&w, "inter_pages"), QString::fromLatin1(typed), {in}),
                 QStringLiteral("Sections \"%1\": the 6 pages of this file cannot be parted into that many "
                                "sections of equal length.")
                     .arg(QString::fromLatin1(typed)));
        QVERIFY(only_input());
    }
    QCOMPARE(test::typed_then_run(w, field(&w, "inter_pages"), QStringLiteral("3"), {in}),
             QStringLiteral("job_Interleave.pdf file created."));
    QVERIFY_QPDF_CHECK_OK(t / "job_Interleave.pdf");
    // Removed so that the last only_input() can again expect a single entry; with this file left
    // in place it would fail though the split wrote nothing.
    fs::remove(t / "job_Interleave.pdf");
    QTest::mouseClick(member(&w, 6), Qt::LeftButton);
    // The same rule reached through the other field: the message names the split text and speaks
    // of files instead of sections.
    QCOMPARE(test::typed_then_run(w, field(&w, "ex_pages"), QStringLiteral("S99"), {in}),
             QStringLiteral(
                 "Split text \"S99\": the 6 pages of this file cannot be parted into that many files of "
                 "equal length."));
    QVERIFY(only_input());
}

// Supplies main() with the QApplication that widgets need. The moc include after it has to stay,
// because a class with Q_OBJECT defined in a .cpp file gets its generated code from there.
QTEST_MAIN(document_pages_window_test)
#include "document_pages_window_qtest.moc"
