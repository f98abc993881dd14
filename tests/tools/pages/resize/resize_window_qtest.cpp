/*
 * Drives the page-resizing window as a user would, with mouse clicks, typed text and the Return
 * key, and checks what its fields and settings then hold. Each test builds its own state and
 * window, so nothing carries over between them except the window registration done once at the
 * start. The first three tests look at the controls and settings alone. The last two run the tool
 * on files in a temporary folder: one records a run, replays it and compares the two outputs, the
 * other checks that an impossible margin is refused.
 */
#include <filesystem>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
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
#include "tools/pages/resize/resize_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/length_field.h"
#include "ui/page_list_field.h"

using orvane::app_state;
using orvane::ui::resize_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::message_of;

using test::controls::type_into;

}  // namespace

class resize_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, ahead of the other slots, so the windows are registered before
    // any test opens or replays one.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void bleed_and_size_layouts();
    void return_copies_a_margin();
    void recorded_and_replayed();
    void a_margin_no_page_could_take_is_refused_as_typed();
};

void resize_window_test::opening_state() {
    app_state state;
    state.pref_unit = "in";
    resize_window w(nullptr, state);
    w.show();
    // A child widget reports isVisible() as false until its window is shown, so without this wait
    // the hidden-control checks below would pass whatever the layout.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Resize Pages"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("RESIZE PAGES"));
    QVERIFY(w.side(2)->isChecked());
    QVERIFY(!w.pg_no()->isVisible());
    QVERIFY(!w.anchor_box()->isVisible());
    QVERIFY(!w.max_box()->isVisible());
    QVERIFY(!w.crop_size()->isVisible());
    QVERIFY(!w.crop_size()->isEnabled());
    QCOMPARE(w.fill_picker()->currentText(), QStringLiteral("White"));
    QCOMPARE(w.label_left()->text(), QStringLiteral("Left"));
    QVERIFY(!w.progress()->isVisible());
}

void resize_window_test::bleed_and_size_layouts() {
    app_state state;
    state.pref_unit = "cm";
    resize_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Choosing side 3 brings up the page list. The bleed click below must then move the choice
    // back to side 2 and hide the list again, which could not be seen if side 2 had been checked
    // all along.
    QTest::mouseClick(w.side(3), Qt::LeftButton);
    QVERIFY(w.pg_no()->isVisible());
    QTest::mouseClick(w.as_bleed(), Qt::LeftButton);
    // The bleed preset follows the chosen unit: 0.20 in cm is the same length as the 2.00 that the
    // recorded line further down holds in mm.
    QCOMPARE(w.topm()->text(), QStringLiteral("0.20"));
    QCOMPARE(w.rightm()->text(), QStringLiteral("0.20"));
    QVERIFY(w.side(2)->isChecked());
    QVERIFY(!w.pg_no()->isVisible());
    QVERIFY(!w.fill_picker()->isVisible());

    // Size mode reuses the margin fields: leftm becomes the width, with its caption changed to
    // match, and topm disappears. The bleed's 0.20 must not survive as a width, so leftm has to
    // come up empty.
    QTest::mouseClick(w.set_size(), Qt::LeftButton);
    QVERIFY(!w.as_bleed()->isChecked());
    QVERIFY(w.anchor_box()->isVisible());
    QVERIFY(w.anchor(4)->isChecked());
    QVERIFY(!w.topm()->isVisible());
    QCOMPARE(w.label_left()->text(), QStringLiteral("Width"));
    QVERIFY(w.leftm()->text().isEmpty());
    QTest::mouseClick(w.max_box(), Qt::LeftButton);
    QCOMPARE(w.leftm()->text(), QStringLiteral("max"));
    QVERIFY(!w.leftm()->isEnabled());
    // Max and min exclude each other, and each writes its word into a field of its own: max into
    // leftm, min into rightm.
    QTest::mouseClick(w.min_box(), Qt::LeftButton);
    QVERIFY(!w.max_box()->isChecked());
    QCOMPARE(w.rightm()->text(), QStringLiteral("min"));
    QTest::mouseClick(w.anchor(2), Qt::LeftButton);
    QCOMPARE(w.resize().settings().anchor, 2);
    QTest::mouseClick(w.set_size(), Qt::LeftButton);
    QVERIFY(w.topm()->isVisible());
    // Leaving size mode hides the min box but keeps its tick, so the mode has to come out as
    // margins even while that box is still checked.
    QVERIFY(w.min_box()->isChecked() == true);
    QVERIFY(!w.min_box()->isVisible());
    QCOMPARE(w.resize().settings().mode(), orvane::resize_mode::margins);
}

void resize_window_test::return_copies_a_margin() {
    app_state state;
    resize_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    type_into(w.topm(), QStringLiteral("7"));
    // Return in one margin field copies its text to the others: 7 typed at the top appears at the
    // left and bottom too.
    QTest::keyClick(w.topm(), Qt::Key_Return);
    QCOMPARE(w.leftm()->text(), QStringLiteral("7"));
    QCOMPARE(w.bottomm()->text(), QStringLiteral("7"));
    type_into(w.pg_no(), QStringLiteral("l"));
    // Hidden until Selected; the text still reads as typed with its word.
    QCOMPARE(w.resize().settings().pg_no, std::string("Right,Left"));
}

void resize_window_test::recorded_and_replayed() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(3);
    test::recorded_replay run(t.path(), input);
    app_state& state = run.recording;
    {
        // The window lives in its own block, so it is destroyed before the recording is stopped
        // and the script lines are read.
        resize_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.as_bleed(), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Resized in_bleed.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // QVERIFY returns from the test on failure, so the indexing below is reached with at least
    // three lines present.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("resize"));
    // In the one-of-many lists the position of the 1 is the choice: the fifth of nine anchors is
    // anchor 4, and the third of the sides is side 2.
    QCOMPARE(
        QString::fromStdString(lines[2]),
        QStringLiteral("as_bleed~1|set_size~0|max~0|min~0|topm~2.00|leftm~2.00|rightm~2.00|bottomm~2.00|"
                       "fill_color_picker~1|fill_col~0 0 0 0|anchor~0,0,0,0,1,0,0,0,0|sides~0,0,1,0|pg_no~|"
                       "pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_bleed.pdf");

    const QString shown = run.replay();
    // Just the beginning is compared, so the replay's message may carry more text after this
    // sentence.
    QVERIFY2(shown.startsWith(QStringLiteral("Resized in_bleed.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    // Equal bytes mean the output may hold nothing that differs between runs, such as a time or a
    // random identifier.
    QCOMPARE(test::read_bytes(t / "replayed" / "in_bleed.pdf"),
             test::read_bytes(t / "recorded" / "in_bleed.pdf"));
}

// Typed as a user types, then Tab and the run button: a margin longer than
// any page a reader shows is refused by its caption and the text typed;
// nothing is written.
void resize_window_test::a_margin_no_page_could_take_is_refused_as_typed() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(2));
    app_state state;
    state.pref_unit = "cm";
    resize_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The typed number is also beyond a signed 64-bit integer, so the refusal has to quote the
    // text as typed. The limit is given in the chosen unit: 38100000 cm is 15000000 inches.
    QCOMPARE(
        test::typed_then_run(w, w.rightm(), QStringLiteral("99999999999999999999"), {t / "in.pdf"}),
        QStringLiteral("Right \"99999999999999999999\" is longer than a PDF page can be (at most 38100000 cm "
                       "a side)."));
    // Any entry besides the input fails here, so a partly written output left behind would be
    // caught as well.
    for (const auto& e : fs::directory_iterator(t.path()))
        QCOMPARE(e.path().filename().string(), std::string("in.pdf"));
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included here, after
// the class, or its meta-object code would be missing at link time.
QTEST_MAIN(resize_window_test)
#include "resize_window_qtest.moc"
