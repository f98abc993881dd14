/*
 * Drives a real scale window through simulated typing and clicks, then checks which controls show,
 * what the settings hold and what a run writes. Each test builds its own app_state first, because
 * the window takes its starting unit from it, and shows the window before looking at visibility.
 * One test goes further: it records a run, stops the recording, replays the script in another
 * folder and compares both output files byte for byte. The last one checks that an impossible size
 * stops the run before a file is made.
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
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/scale/scale_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/page_list_field.h"
#include "ui/reporting_line_edit.h"

using orvane::app_state;
using orvane::ui::scale_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::message_of;

using test::controls::type_into;

}  // namespace

class scale_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the test slots, so the registration is in place for all
    // of them.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void typed_sizes_drive_the_options();
    void maximum_and_pages();
    void recorded_and_replayed();
    void a_size_no_page_could_take_is_refused_as_typed();
};

void scale_window_test::opening_state() {
    app_state state;
    state.pref_unit = "in";
    scale_window w(nullptr, state);
    w.show();
    // A Qt child reports isVisible() as false until its window is shown, so without this wait the
    // "not visible" checks below would pass whatever the window does.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Scale Pages"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("SCALE PAGES"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Scale Pages"));
    QVERIFY(w.values_box()->isChecked());
    QVERIFY(!w.percentage_box()->isChecked());
    QVERIFY(w.side(0)->isChecked());
    QCOMPARE(w.width_unit()->text(), QStringLiteral("in"));
    QCOMPARE(w.height_unit()->text(), QStringLiteral("in"));
    QVERIFY(!w.progress()->isVisible());
    QVERIFY(!w.exact_box()->isVisible());
    QVERIFY(!w.pg_no()->isVisible());
    QCOMPARE(w.fill_picker()->count(), 12);
    QVERIFY(w.script_button()->isVisible());

    // The unit captions follow the mode: "%" while percentage is chosen, and the preferred unit
    // again once values is clicked.
    QTest::mouseClick(w.percentage_box(), Qt::LeftButton);
    QVERIFY(!w.values_box()->isChecked());
    QCOMPARE(w.width_unit()->text(), QStringLiteral("%"));
    QTest::mouseClick(w.values_box(), Qt::LeftButton);
    QCOMPARE(w.height_unit()->text(), QStringLiteral("in"));
}

void scale_window_test::typed_sizes_drive_the_options() {
    app_state state;
    state.pref_unit = "mm";
    scale_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A unit typed with the number wins over the preferred one and the field is rewritten in the
    // preferred unit: 1 in becomes 25.40 mm.
    type_into(w.s_width(), QStringLiteral("1in"));
    QCOMPARE(w.s_width()->text(), QStringLiteral("25.40"));
    QVERIFY(w.repeat_box()->isVisible());
    QVERIFY(w.stretch_side_box()->isVisible());
    QVERIFY(!w.fill_picker()->isVisible());
    // With a width alone, the repeat and stretch choices are offered. A second size replaces
    // repeat with the exact choice, already ticked, and brings up the fill colour.
    type_into(w.s_height(), QStringLiteral("30"));
    QVERIFY(w.exact_box()->isVisible());
    QVERIFY(w.exact_box()->isChecked());
    QVERIFY(!w.repeat_box()->isVisible());
    QVERIFY(w.fill_picker()->isVisible());
    QCOMPARE(w.fill_picker()->currentText(), QStringLiteral("White"));
    // Crop and exact exclude each other. Losing exact hides the fill picker and also sets the
    // stored colour to "0 0 0 0", so a hidden choice does not linger in the settings.
    QTest::mouseClick(w.crop_box(), Qt::LeftButton);
    QVERIFY(!w.exact_box()->isChecked());
    QVERIFY(!w.fill_picker()->isVisible());
    QCOMPARE(w.scale().settings().fill_col, std::string("0 0 0 0"));
}

void scale_window_test::maximum_and_pages() {
    app_state state;
    scale_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    type_into(w.s_width(), QStringLiteral("100"));
    type_into(w.s_height(), QStringLiteral("200"));
    // Maximum takes the place of typed sizes, so it empties and locks the fields. Minimum then
    // replaces maximum with the fields still locked, and clicking minimum again unlocks them.
    QTest::mouseClick(w.max_box(), Qt::LeftButton);
    QVERIFY(w.s_width()->text().isEmpty());
    QVERIFY(!w.s_width()->isEnabled());
    QVERIFY(w.exact_box()->isChecked());
    QTest::mouseClick(w.min_box(), Qt::LeftButton);
    QVERIFY(!w.max_box()->isChecked());
    QVERIFY(!w.s_height()->isEnabled());
    QTest::mouseClick(w.min_box(), Qt::LeftButton);
    QVERIFY(w.s_width()->isEnabled());
    QVERIFY(!w.exact_box()->isVisible());

    // The fourth page choice owns the page list: it reveals the field, and leaving it both hides
    // and empties the field, so an old "1-3" cannot limit a later run.
    QTest::mouseClick(w.side(3), Qt::LeftButton);
    QVERIFY(w.pg_no()->isVisible());
    type_into(w.pg_no(), QStringLiteral("1-3"));
    QCOMPARE(w.scale().settings().pg_no, std::string("1-3"));
    QTest::mouseClick(w.side(2), Qt::LeftButton);
    QVERIFY(!w.pg_no()->isVisible());
    QVERIFY(w.pg_no()->text().isEmpty());
}

void scale_window_test::recorded_and_replayed() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(3);
    test::recorded_replay run(t.path(), input);
    // A reference, not a copy: the window has to work on the state that is being recorded. The
    // inner scope destroys the window before the recording is stopped.
    app_state& state = run.recording;
    {
        scale_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type_into(w.s_width(), QStringLiteral("150"));
        QTest::mouseClick(w.repeat_box(), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Scaled in_scaled.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // QVERIFY returns from the test on failure, which keeps the indexing of lines[1] and lines[2]
    // below within bounds.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("scale"));
    QCOMPARE(
        QString::fromStdString(lines[2]),
        QStringLiteral("max~0|min~0|values~1|Percentage~0|s_width~150|s_height~|exact_size~0|crop_size~0|"
                       "stretch_size~0|fill_color_picker~0|fill_col~0 0 0 1|sides~1,0,0,0|pg_no~|"
                       "repeat_size~1|stretch_side~0|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_scaled.pdf");

    // The replay writes to its own folder, so the comparison sets two separately made files side
    // by side. The message is matched by its start, which lets more text follow.
    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Scaled in_scaled.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QCOMPARE(test::read_bytes(t / "replayed" / "in_scaled.pdf"),
             test::read_bytes(t / "recorded" / "in_scaled.pdf"));
}

// Typed as a user types, then Tab and the run button: a page size longer
// than any page the format holds, even in a unit of its own, is refused by its caption and the text
// typed, in the unit shown; nothing is written.
void scale_window_test::a_size_no_page_could_take_is_refused_as_typed() {
    for (const char* unit : {"mm", "in"}) {
        // A new folder for each unit, so the check for a missing output file starts from a clean
        // slate.
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(2));
        app_state state;
        state.pref_unit = unit;
        scale_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Both texts are one limit: 15000000 in x 25.4 = 381000000 mm.
        const QString most =
            std::string(unit) == "mm" ? QStringLiteral("381000000 mm") : QStringLiteral("15000000 in");
        QCOMPARE(
            test::typed_then_run(w, w.s_width(), QStringLiteral("12345678901234567890"), {t / "in.pdf"}),
            QStringLiteral("Page Width \"12345678901234567890\" is longer than a PDF page can be (at most ") +
                most + QStringLiteral(" a side)."));
        QVERIFY(!fs::exists(t / "in_scaled.pdf"));
    }
}

// Supplies main(), which creates the application and runs the slots. The .moc include after it is
// needed because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(scale_window_test)
#include "scale_window_qtest.moc"
