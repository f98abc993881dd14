/*
 * Drives the rotate window through real widget clicks and checks both what it shows and the
 * settings behind it. One test walks the controls of a single window, so each check depends on the
 * clicks before it. The other records a step into a script, compares the script text and the PDF
 * written, then replays the script and expects an identical file.
 */
#include <filesystem>

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/pages/rotate/rotate_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::select_axis;
using orvane::ui::rotate_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::radio;

using test::message_of;

}  // namespace

class rotate_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test slot, so the registration is in place for both
    // tests.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_defaults_and_interlocks();
    void a_landscape_step_recorded_at_180_replays_at_180_to_the_same_bytes();
};

void rotate_window_test::opening_defaults_and_interlocks() {
    app_state state;
    rotate_window w(nullptr, state);
    // isVisible() is true only when the parents are shown too, so the visibility checks further
    // down need this call.
    w.show();
    const auto& s = w.rotate().settings();
    QCOMPARE(s.rot_flip, 0);
    QCOMPARE(s.h_v, 0);
    QCOMPARE(s.sindex, 2);
    QVERIFY(radio(&w, "sides_2")->isChecked());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Rotate Pages"));
    QVERIFY(!w.findChild<QLineEdit*>("ex_pages")->isEnabled());
    QVERIFY(w.findChild<QFrame*>("Placard2")->isHidden());
    QCOMPARE(w.findChild<QComboBox*>("rot")->currentText(), QStringLiteral("90"));

    // This button also moves the angle, from 90 to 270.
    QTest::mouseClick(radio(&w, "sides_4"), Qt::LeftButton);
    QCOMPARE(w.findChild<QComboBox*>("rot")->currentText(), QStringLiteral("270"));
    QTest::mouseClick(radio(&w, "sides_3"), Qt::LeftButton);
    QVERIFY(w.findChild<QLineEdit*>("ex_pages")->isEnabled());
    select_axis(w.rotate().settings(), 1);  // chosen before Flip: Flip selects Horizontal again
    QTest::mouseClick(radio(&w, "rotate_flip_1"), Qt::LeftButton);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Flip Pages"));
    QVERIFY(w.findChild<QFrame*>("Placard2")->isVisible());
    QVERIFY(w.findChild<QComboBox*>("rot")->isHidden());
    QVERIFY(radio(&w, "hor_ver_0")->isChecked());
    QTest::mouseClick(radio(&w, "hor_ver_1"), Qt::LeftButton);
    QCOMPARE(w.rotate().settings().h_v, 1);
    QTest::mouseClick(radio(&w, "rotate_flip_0"), Qt::LeftButton);
    QVERIFY(w.findChild<QComboBox*>("rot")->isVisible());
}

void rotate_window_test::a_landscape_step_recorded_at_180_replays_at_180_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(2));
    app_state& state = run.recording;
    {
        rotate_window w(nullptr, state);
        QTest::mouseClick(radio(&w, "sides_4"), Qt::LeftButton);
        // Must follow the sides_4 click, which sets the angle itself: picked earlier, 180 would be
        // replaced by 270.
        w.findChild<QComboBox*>("rot")->setCurrentIndex(1);
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of([&] { w.do_action(); }), QStringLiteral("Rotated in_rotated.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // QVERIFY returns from the test on failure, so a short script never reaches the indexing
    // below.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("rotate"));
    // Radio groups are written as one flag per button, counted from 0, so sides_4 sets the fifth
    // flag. The angle is written as its list index: rot~1 is 180.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("rotate_flip~1,0|hor_ver~1,0|rot~1|sides~0,0,0,0,1,0|ex_pages~|pref_unit~mm"));
    const std::string recorded = test::read_bytes(t / "recorded" / "in_rotated.pdf");
    QVERIFY(recorded.find("/Rotate 180>>") != std::string::npos);
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_rotated.pdf");

    run.replay();
    // Compares whole files, so any value that differed between the two runs would fail here.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_rotated.pdf"), recorded);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here.
QTEST_MAIN(rotate_window_test)
#include "rotate_window_qtest.moc"
