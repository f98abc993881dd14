/*
 * Drives the Join Pages window with simulated clicks and keystrokes, then checks the widget
 * states, the settings line and the PDFs written. Each test builds its own app_state and window,
 * so no setting passes from one to the next; what they share is the window registration done once
 * beforehand. A test shows its window and waits for it before sending events.
 */
#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/join/join_window.h"
#include "tools/window_registry.h"
#include "ui/length_field.h"
#include "ui/page_list_field.h"
#include "ui/reporting_line_edit.h"

using orvane::app_state;
using orvane::ui::join_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::message_of;

}  // namespace

class join_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test recognises this slot by its name and runs it once before the first test; the other
    // private slots are the tests, run in the order declared.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void chained_end_states();
    void recorded_and_replayed();
    void a_count_that_makes_a_page_no_reader_shows_is_refused_by_name();
};

void join_window_test::opening_state() {
    app_state state;
    join_window w(nullptr, state);
    // A child of a window not yet shown reports isVisible() as false, so without this the two
    // hidden-widget checks below would pass whatever the window did.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Join Pages"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("JOIN PAGES"));
    QVERIFY(w.hor_ver(0)->isChecked());
    QVERIFY(!w.mpages()->isVisible());
    QVERIFY(w.jpages()->isEnabled());
    QVERIFY(!w.box("left_right")->isVisible());
    // Comparing the whole line means that a changed default, key name or key order fails here.
    QCOMPARE(
        QString::fromStdString(orvane::join_settings_line(w.join().settings())),
        QStringLiteral("jpages~|left_right~0|right_left~0|facing~0|cover~0|constant_start~0|constant_end~0|"
                       "template_oe~0|template_oe_f~0|template~0|template_f~0|mpages~|hor_ver~1,0,0|gutter~0|"
                       "bleed~0|cut_marks~0"));
    QTest::mouseClick(w.hor_ver(1), Qt::LeftButton);
    // Qt takes a single & in a button's text as a shortcut marker, so text() holds two where the
    // user sees one.
    QCOMPARE(w.box("left_right")->text(), QStringLiteral("Top && Bottom"));
}

// Each click starts from the state the previous one left, so the order matters: template must find
// facing checked to show that it clears it, and the second click on facing must find the "1" that
// template put in jpages to show that it is emptied.
void join_window_test::chained_end_states() {
    app_state state;
    join_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.box("facing"), Qt::LeftButton);
    QVERIFY(!w.jpages()->isEnabled());
    QVERIFY(w.box("cover")->isEnabled());
    QTest::mouseClick(w.box("template"), Qt::LeftButton);
    QVERIFY(!w.box("facing")->isChecked());
    QCOMPARE(w.jpages()->text(), QStringLiteral("1"));
    QVERIFY(w.jpages()->isEnabled());
    QVERIFY(!w.box("cover")->isEnabled());
    QVERIFY(w.mpages()->isVisible());
    QTest::mouseClick(w.box("facing"), Qt::LeftButton);
    QVERIFY(!w.box("template")->isChecked());
    QVERIFY(!w.mpages()->isVisible());
    QVERIFY(w.jpages()->text().isEmpty());
    QTest::mouseClick(w.box("constant_start"), Qt::LeftButton);
    QVERIFY(!w.box("facing")->isChecked());
    QVERIFY(w.jpages()->isEnabled());
    QVERIFY(!w.box("cover")->isEnabled());
}

void join_window_test::recorded_and_replayed() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(4);
    test::recorded_replay run(t.path(), input);
    app_state& state = run.recording;
    {
        // The inner scope destroys the window before the recording is stopped.
        join_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.jpages()->setFocus();
        QTest::keyClicks(w.jpages(), QStringLiteral("2"));
        QTest::mouseClick(w.box("cut_marks"), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Joined in_joined.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // A failed QVERIFY returns from the test, so lines[1] is read only when it exists.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("join"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_joined.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Joined in_joined.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    // Equal bytes require that the output hold nothing that varies between runs, such as a time or
    // a random identifier.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_joined.pdf"),
             test::read_bytes(t / "recorded" / "in_joined.pdf"));
}

// Five pages of 10,000 units of 75,000 points a side (10,416,666.67 in);
// the user types 2 pages to join, leaves the field with Tab and clicks the
// button: two side by side would be a page past what any unit writes, so
// the count is refused by name before any blank is asked for, and nothing
// is written. 1 writes each page in a unit of its own.
void join_window_test::a_count_that_makes_a_page_no_reader_shows_is_refused_by_name() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int k = 0; k < 5; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 10000, 10000};
        // A side is 10,000 x 75,000 = 750,000,000 points, and over 72 that is 10,416,666.67 in,
        // under the 15,000,000 limit; two side by side make 20,833,333.33 in, over it.
        p.extra = "/UserUnit 75000";
        b.add_page(p);
    }
    test::write_bytes(t / "job.pdf", b.build());
    app_state state;
    state.pref_unit = "in";
    join_window w(nullptr, state);
    w.show();
    // Keyboard focus, which typing and Tab depend on, belongs to the active window, so being
    // exposed is not enough here.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(test::typed_then_run(w, w.jpages(), QStringLiteral("2"), {t / "job.pdf"}),
             QStringLiteral("Pages to join \"2\" makes a joined page of 20833333.33 x 10416666.67 in, larger "
                            "than a PDF page can be (at most 15000000 in a side)."));
    // This has to come before the second run, which creates a file of this very name.
    QVERIFY(!fs::exists(t / "job_joined.pdf"));
    QCOMPARE(test::typed_then_run(w, w.jpages(), QStringLiteral("1"), {t / "job.pdf"}),
             QStringLiteral("Joined job_joined.pdf file created."));
    QVERIFY_QPDF_CHECK_OK(t / "job_joined.pdf");
}

QTEST_MAIN(join_window_test)
#include "join_window_qtest.moc"
