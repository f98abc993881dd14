/*
 * Drives the blank pages window through key strokes and its run action, then compares field texts,
 * labels, messages and written files with what is expected. One test watches the fields empty and
 * fill each other, a second records a run and replays it to compare the bytes, and a third
 * provokes refusals. Windows are registered once before these tests run. Within a test the order
 * of typing matters, because a value in one field can clear others and later steps build on what
 * is already there.
 */
#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/blank_pages/blank_pages_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::blank_pages_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::field;

// `name` is the Qt object name of a QLabel somewhere below `w`. It has to exist, since the found
// pointer is used at once.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

using test::message_of;

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared; `initTestCase` is a
// reserved name that it calls once before them.
class blank_pages_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void fields_follow_their_rules_and_labels_their_number();
    void a_recorded_run_replays_to_the_same_bytes();
    void counts_that_add_no_page_are_refused_by_the_field_typed();
};

void blank_pages_window_test::fields_follow_their_rules_and_labels_their_number() {
    app_state state;
    blank_pages_window w(nullptr, state);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Blank Pages"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add Blank Pages"));
    QCOMPARE(label(&w, "vlabel1"), QStringLiteral("pages after every"));
    QCOMPARE(label(&w, "vlabel2"), QStringLiteral("pages"));
    // keyClicks sends real key events, so the handlers that react to a user's edits run as well.
    // The keys are added to the text already in the field.
    QTest::keyClicks(field(&w, "fblanks"), QStringLiteral("2"));
    QTest::keyClicks(field(&w, "ablanks"), QStringLiteral("1"));
    QTest::keyClicks(field(&w, "pg_after"), QStringLiteral("3"));
    // This single key ends the first mode: the three fields typed above go empty, and the
    // interval, which was not typed, appears as 1.
    QTest::keyClicks(field(&w, "vblanks"), QStringLiteral("1"));
    QVERIFY(field(&w, "fblanks")->text().isEmpty());
    QVERIFY(field(&w, "ablanks")->text().isEmpty());
    QVERIFY(field(&w, "pg_after")->text().isEmpty());
    QCOMPARE(field(&w, "vpage")->text(), QStringLiteral("1"));
    QCOMPARE(label(&w, "vlabel1"), QStringLiteral("page after every"));
    QCOMPARE(label(&w, "vlabel2"), QStringLiteral("page"));
    // The 0 lands behind the 1 that the window filled in, so the field reads 10 and its label
    // turns plural.
    QTest::keyClicks(field(&w, "vpage"), QStringLiteral("0"));
    QCOMPARE(label(&w, "vlabel2"), QStringLiteral("pages"));
    QTest::keyClicks(field(&w, "lblanks"), QStringLiteral("1"));
    QVERIFY(field(&w, "vblanks")->text().isEmpty());
    // The engine behind the window must hold the typed text too, as the fields only show it.
    QCOMPARE(w.blank_engine().settings().lblanks.text(), std::string("1"));
}

void blank_pages_window_test::a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    // Two blank pages after page 10 and after page 20.
    test::recorded_replay run(t.path(), test::simple_pdf(20));
    // A reference, not a copy: the window has to work on the very state that is being recorded.
    app_state& state = run.recording;
    {
        blank_pages_window w(nullptr, state);
        QTest::keyClicks(field(&w, "vblanks"), QStringLiteral("2"));
        // Typing 2 above set the interval to 1, and this 0 makes it 10.
        QTest::keyClicks(field(&w, "vpage"), QStringLiteral("0"));
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of([&] { w.do_action(); }),
                 QStringLiteral("in_blank.pdf file created with blank pages."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("blank_page"));
    // Empty fields are recorded as well, so the line states every field of the step, and the unit
    // is added although no length was typed.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("fblanks~|lblanks~|ablanks~|pg_after~|vblanks~2|vpage~10|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_blank.pdf");
    // 20 pages and two blanks at each of two places make 24.
    QCOMPARE(test::pdfinfo_page_sizes(t / "recorded" / "in_blank.pdf").size(), std::size_t{24});

    run.replay();
    QCOMPARE(test::read_bytes(t / "replayed" / "in_blank.pdf"),
             test::read_bytes(t / "recorded" / "in_blank.pdf"));
}

// Typed as a user types, then Tab and the run button: a count that adds no
// page is refused by the field typed into, an interval past the file's
// last page by its own caption; nothing is written.
void blank_pages_window_test::counts_that_add_no_page_are_refused_by_the_field_typed() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(8));
    app_state state;
    blank_pages_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The rows run in order on one window, and each text replaces the one before it. The second
    // row empties `lblanks`, which leaves no count at all, so the message falls back to the first
    // field. The row without a message only prepares those after it: with 1 in `vblanks`, the
    // count is valid and just the interval can be refused.
    const struct {
        const char* field;
        const char* typed;
        const char* said;
    } cases[] = {
        {"lblanks", "0", "Pages at the end \"0\": no count asks for a blank page."},
        {"lblanks", "", "Blank pages at the beginning is empty: no count asks for a blank page."},
        {"vblanks", "0", "Pages after every \"0\": no count asks for a blank page."},
        {"vblanks", "1", nullptr},  // the interval row, Every set to 1
        {"vpage", "9999",
         "Every \"9999\" is more than the 8 pages of this file: no blank page would be added."},
        {"vpage", "99999999999999999999",
         "Every \"99999999999999999999\" is more than the 8 pages of this file: no blank page would be "
         "added."},
    };
    for (const auto& c : cases) {
        if (!c.said) {
            test::controls::click_and_type(field(&w, c.field), QString::fromLatin1(c.typed));
            continue;
        }
        QCOMPARE(test::typed_then_run(w, field(&w, c.field), QString::fromLatin1(c.typed), {t / "in.pdf"}),
                 QString::fromLatin1(c.said));
        // Checked after each refusal, so a stray file is tied to the row that wrote it.
        QVERIFY(!fs::exists(t / "in_blank.pdf"));
    }
    // Every 8 pages of 8: the blank follows the last page.
    QCOMPARE(test::typed_then_run(w, field(&w, "vpage"), QStringLiteral("8"), {t / "in.pdf"}),
             QStringLiteral("in_blank.pdf file created with blank pages."));
    QVERIFY_QPDF_CHECK_OK(t / "in_blank.pdf");
    // 8 is the largest interval this file accepts; it gives one blank, 8 + 1 = 9 pages.
    QCOMPARE(test::pdfinfo_page_sizes(t / "in_blank.pdf").size(), std::size_t{9});
}

// Supplies main with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(blank_pages_window_test)
#include "blank_pages_window_qtest.moc"
