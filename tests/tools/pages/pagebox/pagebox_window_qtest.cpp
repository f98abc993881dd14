/*
 * Drives the page box window with simulated clicks and keys, then compares what the widgets show
 * with what the window's settings hold. One test walks through the opening state and the way the
 * controls change each other. The other records a run into a script, replays it and compares the
 * two output files byte for byte. The windows are registered once, before either test runs.
 */
#include <filesystem>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/pages/pagebox/pagebox_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::pagebox_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::field;
using test::controls::radio;

using test::message_of;

}  // namespace

class pagebox_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_presets_and_margins();
    void a_recorded_run_replays_to_the_same_bytes();
};

void pagebox_window_test::opening_presets_and_margins() {
    app_state state;
    state.pref_unit = "mm";
    pagebox_window w(nullptr, state);
    // Without show() the later isVisible() checks would fail, because a child widget of a window
    // not yet shown is not visible.
    w.show();
    QVERIFY(radio(&w, "print_online_0")->isChecked());
    for (const char* b : {"mediabox", "cropbox", "bleedbox", "trimbox"}) QVERIFY(box(&w, b)->isChecked());
    QVERIFY(!box(&w, "artbox")->isChecked());
    QVERIFY(!box(&w, "artbox")->isEnabled());
    QVERIFY(radio(&w, "sides_2")->isChecked());
    QVERIFY(field(&w, "ex_pages")->isHidden());
    QVERIFY(w.progress()->isHidden());

    QTest::mouseClick(radio(&w, "print_online_2"), Qt::LeftButton);
    QVERIFY(box(&w, "artbox")->isChecked() && box(&w, "artbox")->isEnabled());
    // A click toggles, so this unticks a box that print_online_2 leaves ticked: the recorded line
    // in the other test has trimbox~1 under the same choice.
    QTest::mouseClick(box(&w, "trimbox"), Qt::LeftButton);
    QVERIFY(!w.pagebox().settings().boxes[orvane::trim_box]);
    QTest::mouseClick(radio(&w, "print_online_1"), Qt::LeftButton);
    QVERIFY(box(&w, "cropbox")->isChecked() && !box(&w, "bleedbox")->isChecked() &&
            !box(&w, "cropbox")->isEnabled());

    QTest::mouseClick(radio(&w, "sides_3"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->isVisible());
    // The typed 2 gives the next click something to drop: leaving sides_3 must empty the setting
    // as well as hide the field.
    QTest::keyClicks(field(&w, "ex_pages"), QStringLiteral("2"));
    QTest::mouseClick(radio(&w, "sides_0"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->isHidden());
    QVERIFY(w.pagebox().settings().ex_pages.empty());

    // Return in one margin field copies its text to the other three, and must not close the
    // window.
    field(&w, "leftm")->setFocus();
    QTest::keyClicks(field(&w, "leftm"), QStringLiteral("3"));
    QTest::keyClick(field(&w, "leftm"), Qt::Key_Return);
    for (const char* m : {"topm", "bottomm", "rightm"}) QCOMPARE(field(&w, m)->text(), QStringLiteral("3"));
    QCOMPARE(w.pagebox().settings().topm.text(), std::string("3"));
    QVERIFY(w.isVisible());
}

void pagebox_window_test::a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(2), "mm");
    app_state& state = run.recording;
    {
        // The inner block destroys the window before the recording is stopped.
        pagebox_window w(nullptr, state);
        QTest::keyClicks(field(&w, "topm"), QStringLiteral("3"));
        QTest::mouseClick(radio(&w, "print_online_2"), Qt::LeftButton);
        // print_online_2 has just ticked artbox, so this click unticks it, hence print~0,0,1
        // beside artbox~0 in the recorded line.
        QTest::mouseClick(box(&w, "artbox"), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of([&] { w.do_action(); }),
                 QStringLiteral("in_pagebox.pdf with page boxes file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("pagebox"));
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("topm~3|bottomm~|leftm~|rightm~|print~0,0,1|mediabox~1|artbox~0|cropbox~1|"
                            "bleedbox~1|trimbox~1|sides~0,0,1,0|ex_pages~|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_pagebox.pdf");

    run.replay();
    QCOMPARE(test::read_bytes(t / "replayed" / "in_pagebox.pdf"),
             test::read_bytes(t / "recorded" / "in_pagebox.pdf"));
}

QTEST_MAIN(pagebox_window_test)
#include "pagebox_window_qtest.moc"
