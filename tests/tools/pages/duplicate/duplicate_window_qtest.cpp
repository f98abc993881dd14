/*
 * Drives the duplicate window through its widgets, with typed keys and mouse clicks, and checks
 * both what the widgets show and the settings behind them. A settings line can also arrive from a
 * script: the replay test puts one into the app state before the window is built and reads the
 * filled fields back. The recording test goes the whole way round, from a run by hand to the
 * recorded line to a second output with the same bytes. The last test types counts into one window
 * that stays open, so a refusal must leave it usable for the next entry.
 */
#include <filesystem>

#include <QCheckBox>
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
#include "tools/pages/duplicate/duplicate_window.h"
#include "tools/window_registry.h"
#include "ui/page_list_field.h"

using orvane::app_state;
using orvane::ui::duplicate_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::field;

using test::message_of;

}  // namespace

class duplicate_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the test slots, so the windows are registered by the
    // time a test builds one.
    void initTestCase() { orvane::tools::register_windows(); }
    void the_page_list_enables_and_unticks_delete_others();
    void a_replayed_line_acts_in_its_order();
    void a_recorded_run_replays_to_the_same_bytes();
    void a_count_it_cannot_use_is_refused_by_its_own_caption();
};

void duplicate_window_test::the_page_list_enables_and_unticks_delete_others() {
    app_state state;
    duplicate_window w(nullptr, state);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Duplicate Page"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Duplicate Pages"));
    QCOMPARE(field(&w, "times")->text(), QStringLiteral("2"));
    QVERIFY(!box(&w, "delete_others")->isEnabled());
    QTest::keyClicks(field(&w, "pg_no"), QStringLiteral("2"));
    QVERIFY(box(&w, "delete_others")->isEnabled());
    QTest::mouseClick(box(&w, "delete_others"), Qt::LeftButton);
    QVERIFY(w.duplicate().settings().delete_others);
    // The field now reads "2,3". The edit alone must clear the tick, in the box and in the
    // settings, while the box can still be ticked again.
    QTest::keyClicks(field(&w, "pg_no"), QStringLiteral(",3"));
    QVERIFY(!box(&w, "delete_others")->isChecked());
    QVERIFY(!w.duplicate().settings().delete_others);
    // The box is ticked again before the field is emptied, so the last check below sees the
    // emptied field clear the tick instead of finding it clear already.
    QTest::mouseClick(box(&w, "delete_others"), Qt::LeftButton);
    field(&w, "pg_no")->selectAll();
    QTest::keyClick(field(&w, "pg_no"), Qt::Key_Backspace);
    QVERIFY(!box(&w, "delete_others")->isEnabled());
    QVERIFY(!box(&w, "delete_others")->isChecked());
    // "o" becomes "Odd", which enables the box unticked.
    QTest::keyClick(field(&w, "pg_no"), Qt::Key_O);
    QCOMPARE(field(&w, "pg_no")->text(), QStringLiteral("Odd"));
    QVERIFY(box(&w, "delete_others")->isEnabled());
    QCOMPARE(w.duplicate().settings().pg_no, std::string("Odd"));
}

void duplicate_window_test::a_replayed_line_acts_in_its_order() {
    // The same values come in two orders. Setting pg_no clears delete_others, so the tick lasts
    // only where the list is set first; with delete_others~1 in front, the list that follows takes
    // it away. The expected tick is therefore list_first itself.
    for (const bool list_first : {true, false}) {
        app_state state;
        // The run mode and the line are set before the window is built; the checks after show()
        // expect the fields filled with no further call.
        state.run_mode = "r";
        state.script_file.open_text(list_first ? "pg_no~1,3|delete_others~1|times~4|page_wise~0\r\n"
                                               : "delete_others~1|pg_no~1,3|times~4|page_wise~0\r\n");
        duplicate_window w(nullptr, state);
        w.show();
        QCOMPARE(field(&w, "pg_no")->text(), QStringLiteral("1,3"));
        QCOMPARE(field(&w, "times")->text(), QStringLiteral("4"));
        QVERIFY(box(&w, "delete_others")->isEnabled());
        QCOMPARE(box(&w, "delete_others")->isChecked(), list_first);
        QVERIFY(!box(&w, "page_wise")->isChecked());
        w.close();
    }
}

void duplicate_window_test::a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(3));
    app_state& state = run.recording;
    {
        duplicate_window w(nullptr, state);
        QTest::keyClicks(field(&w, "pg_no"), QStringLiteral("2"));
        QTest::mouseClick(box(&w, "page_wise"), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of([&] { w.do_action(); }),
                 QStringLiteral("in_duplicated.pdf file created with page duplicated 2 times."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // QVERIFY returns from the test when it fails, so lines[1] and lines[2] are not read past the
    // end of a shorter script.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("duplicate"));
    // The line also holds what was left alone, such as times~2, so a replay does not lean on the
    // defaults.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("pg_no~2|delete_others~0|times~2|page_wise~1|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_duplicated.pdf");

    run.replay();
    QCOMPARE(test::read_bytes(t / "replayed" / "in_duplicated.pdf"),
             test::read_bytes(t / "recorded" / "in_duplicated.pdf"));
}

// The count typed as a user types it, then Tab and the run button: the
// refusal names the box by the label beside it ("times"), never by the
// heading of the page list above, with the text typed; nothing is written.
// A count the run takes writes its file.
void duplicate_window_test::a_count_it_cannot_use_is_refused_by_its_own_caption() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(2));
    app_state state;
    duplicate_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(field(&w, "pg_no"), QStringLiteral("2"));
    // The refusals differ by cause: "0" and "-3" are whole numbers below the range, while the
    // twenty-digit count, too long for 64 bits, must still be called too large and not a bad
    // number.
    const struct {
        const char* typed;
        const char* said;
    } refused[] = {
        {"2,5", "times \"2,5\" is not a whole number."},
        {"2.5", "times \"2.5\" is not a whole number."},
        {"3x", "times \"3x\" is not a whole number."},
        {"0", "times \"0\" is not more than 0."},
        {"-3", "times \"-3\" is not more than 0."},
        {"", "times is empty."},
        {"99999999999999999999", "times \"99999999999999999999\" is larger than 100000."},
    };
    for (const auto& r : refused) {
        const QString said =
            test::typed_then_run(w, field(&w, "times"), QString::fromLatin1(r.typed), {t / "in.pdf"});
        QCOMPARE(said, QString::fromLatin1(r.said));
        QVERIFY(!fs::exists(t / "in_duplicated.pdf"));
    }
    QCOMPARE(test::typed_then_run(w, field(&w, "times"), QStringLiteral("3"), {t / "in.pdf"}),
             QStringLiteral("in_duplicated.pdf file created with page duplicated 3 times."));
    QVERIFY_QPDF_CHECK_OK(t / "in_duplicated.pdf");
    // Page 1 once and page 2 three times make 4 pages: the count is how often the page stands in
    // the output, not how many copies are added to it.
    QCOMPARE(test::pdfinfo_page_sizes(t / "in_duplicated.pdf").size(), std::size_t{4});
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(duplicate_window_test)
#include "duplicate_window_qtest.moc"
