/*
 * Drives the tile window through its own controls and checks the text it shows, the settings it
 * holds behind that text and, in the last tests, the PDF it writes. State flows both ways: a test
 * fills an app_state with a unit, presets or a script line before it builds the window, and the
 * window writes unit changes and output files back into that same object. The state is therefore
 * declared ahead of the window, so that it outlives it. Controls are looked up by object name, so
 * renaming a control in the window breaks the lookups here.
 */
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/imposition/tile/tile_window.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"

using orvane::app_state;
using orvane::ui::tile_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::button;
using test::controls::field;
using test::controls::label;
using test::controls::popup;

// The order is sheet width, sheet height, print width, print height. The expected lists below are
// compared position by position, so they must keep it.
QStringList sizes(QWidget* w) {
    return {field(w, "sh_wd")->text(), field(w, "sh_ht")->text(), field(w, "prt_wd")->text(),
            field(w, "prt_ht")->text()};
}

using test::message_of;

// Two pages of 700 by 500 points.
std::string wide_pages() {
    // Each page is blue on its left half and red on its right, so the two ends of a page differ in
    // the tiles.
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 700, 500};
        p.content = "0 0 1 rg 0 0 350 500 re f 1 0 0 rg 350 0 350 500 re f";
        b.add_page(p);
    }
    return b.build();
}

}  // namespace

// Qt Test runs the private slots one by one, in the order declared. A failed QCOMPARE or QVERIFY
// returns from its slot at once, so in the looped tests the remaining units are not tried after a
// failure.
class tile_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot of this name once before the others, so the windows are registered
    // before a test opens or replays one.
    void initTestCase() { orvane::tools::register_windows(); }
    void the_defaults_in_each_unit_and_switch();
    void a_preset_load_converts_and_leaves_the_focus_in_the_overlap();
    void a_replayed_line_sets_the_nine_settings();
    void a_unit_name_and_a_unit_switch_keep_the_exact_length();
    void a_recorded_run_gives_its_line_and_replays_to_the_same_bytes();
    void duplex_clicked_names_the_turn_in_each_unit();
    void duplex_over_an_odd_page_count_gives_the_last_page_blank_backs();
};

void tile_window_test::the_defaults_in_each_unit_and_switch() {
    struct row {
        const char* unit;
        QStringList sizes;
    };
    // The three rows are one sheet in three units, rounded to two decimals: 320 mm / 25.4 =
    // 12.598, shown as 12.60, and 450 mm / 25.4 = 17.717, shown as 17.72.
    const row rows[] = {
        {"mm", {"320.00", "475.00", "315.00", "450.00"}},
        {"in", {"12.60", "18.70", "12.40", "17.72"}},
        {"cm", {"32.00", "47.50", "31.50", "45.00"}},
    };
    for (const row& r : rows) {
        app_state state;
        state.pref_unit = r.unit;
        tile_window w(nullptr, state);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tile Pages"));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Tile Pages"));
        // A fresh settings folder still offers the built-in sheet.
        QCOMPARE(popup(&w, "set_names")->count(), 1);
        QCOMPARE(popup(&w, "set_names")->itemText(0), QStringLiteral("Custom"));
        QCOMPARE(popup(&w, "set_names")->currentIndex(), 0);
        QVERIFY(popup(&w, "unit")->isHidden());
        QCOMPARE(sizes(&w), r.sizes);
        QVERIFY(field(&w, "overlap")->text().isEmpty());
        for (const char* l : {"unit_label_0", "unit_label_1", "unit_label_2"})
            QCOMPARE(label(&w, l)->text(), QString::fromLatin1(r.unit));
        QVERIFY(!box(&w, "duplex")->isChecked());
        QVERIFY(box(&w, "auto_rotate")->isChecked());
        QVERIFY(box(&w, "tile_no")->isChecked());
        QVERIFY(w.progress()->isHidden());
        // QWidget::focusWidget gives the focus child of this window even when the window is not
        // the active one, so no activation is needed for this check.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "overlap")));

        // The button swaps width and height in both pairs: 320 x 475 and 315 x 450 become 475 x
        // 320 and 450 x 315. A second click must bring back the first sizes exactly.
        QTest::mouseClick(button(&w, "BevelButton1"), Qt::LeftButton);
        QCOMPARE(sizes(&w), (QStringList{r.sizes[1], r.sizes[0], r.sizes[3], r.sizes[2]}));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "sh_wd")));
        QCOMPARE(field(&w, "sh_wd")->selectedText(), r.sizes[1]);
        // The settings must follow the swap as well, not only the fields on screen.
        QCOMPARE(w.tiles().settings().sh_wd.text(), r.sizes[1].toStdString());
        QTest::mouseClick(button(&w, "BevelButton1"), Qt::LeftButton);
        QCOMPARE(sizes(&w), r.sizes);
        QVERIFY(field(&w, "overlap")->text().isEmpty());
    }
}

void tile_window_test::a_preset_load_converts_and_leaves_the_focus_in_the_overlap() {
    app_state state;
    state.pref_unit = "mm";
    state.default_group_name = {"Big", "Inch"};
    // Each string is one preset, paired by position with its name above. Its entries are
    // name:key:value, parted by carriage returns, and carry the unit the lengths were saved in.
    state.default_group_val = {
        "Big:type:sheet\rBig:pref_unit:mm\rBig:sh_wd:500\rBig:sh_ht:700\rBig:prt_wd:480\r"
        "Big:prt_ht:680",
        "Inch:type:sheet\rInch:pref_unit:in\rInch:sh_wd:12\rInch:sh_ht:18\r"
        "Inch:prt_wd:11\rInch:prt_ht:17"};
    tile_window w(nullptr, state);
    w.show();
    // "Custom" first, then the saved presets; the window opens on the first
    // saved one.
    QCOMPARE(popup(&w, "set_names")->count(), 3);
    QCOMPARE(popup(&w, "set_names")->itemText(0), QStringLiteral("Custom"));
    QCOMPARE(popup(&w, "set_names")->itemText(2), QStringLiteral("Inch"));
    QCOMPARE(popup(&w, "set_names")->currentIndex(), 1);
    // The setting counts saved presets from 0, while the popup has "Custom" in front: popup row 1
    // is preset 0, row 2 is preset 1, and row 0 is -1.
    QCOMPARE(w.tiles().settings().set_names, 0);
    QCOMPARE(sizes(&w), (QStringList{"500.00", "700.00", "480.00", "680.00"}));
    // No Tab follows, so the conversion must happen while typing, as soon as the unit name is
    // complete.
    QTest::keyClicks(field(&w, "overlap"), QStringLiteral("1cm"));
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("10.00"));
    QCOMPARE(w.tiles().settings().overlap.text(), std::string("10.00"));
    // Moves the focus away first; otherwise the later focus check would pass even if loading a
    // preset left the focus alone.
    field(&w, "sh_ht")->setFocus();
    popup(&w, "set_names")->setCurrentIndex(2);
    // The preset was saved in inches and is shown in the window's millimetres: 12 x 25.4 = 304.80
    // and 18 x 25.4 = 457.20. The overlap is no part of a preset and keeps its 10.00.
    QCOMPARE(sizes(&w), (QStringList{"304.80", "457.20", "279.40", "431.80"}));
    QCOMPARE(w.tiles().settings().set_names, 1);
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("10.00"));
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "overlap")));
    // "Custom" puts the built-in sizes back and records no saved preset.
    popup(&w, "set_names")->setCurrentIndex(0);
    QCOMPARE(sizes(&w), (QStringList{"320.00", "475.00", "315.00", "450.00"}));
    QCOMPARE(w.tiles().settings().set_names, -1);
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("10.00"));
    popup(&w, "set_names")->setCurrentIndex(2);
    // The hidden units popup still converts every length when chosen.
    popup(&w, "unit")->setCurrentIndex(2);
    QCOMPARE(state.pref_unit, std::string("in"));
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("12.00"));
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("0.39"));
    QCOMPARE(label(&w, "unit_label_1")->text(), QStringLiteral("in"));
    // The popup returns to row 0 after a choice. Qt signals an index change only when the index
    // differs, so this lets the same unit be chosen again later.
    QCOMPARE(popup(&w, "unit")->currentIndex(), 0);
}

// "2cm" typed under inches shows 0.79 and is 20 mm to the last digit; the
// hidden units popup converts the held lengths, not their two decimals, so
// millimetres to inches and back give the typed lengths again.
void tile_window_test::a_unit_name_and_a_unit_switch_keep_the_exact_length() {
    app_state state;
    state.pref_unit = "in";
    tile_window w(nullptr, state);
    w.show();
    field(&w, "overlap")->setFocus();
    QTest::keyClicks(field(&w, "overlap"), QStringLiteral("2cm"));
    QTest::keyClick(field(&w, "overlap"), Qt::Key_Tab);
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("0.79"));
    // Held as a reference because the checks further down read later changes through it.
    const auto& s = w.tiles().settings();
    // QCOMPARE on doubles allows only a tiny relative difference, so a length rounded to 0.79
    // would fail here. A missing value becomes 0 and fails too.
    QCOMPARE(s.overlap.value(orvane::geometry::unit::in).value_or(0), 20 / 25.4);
    QCOMPARE(std::stod(s.overlap.line_text()), 20 / 25.4);  // the step line carries it whole
    popup(&w, "unit")->setCurrentIndex(1);                  // mm
    QCOMPARE(state.pref_unit, std::string("mm"));
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("20.00"));
    QCOMPARE(s.overlap.value(orvane::geometry::unit::mm).value_or(0), 20.0);
    field(&w, "sh_wd")->selectAll();
    QTest::keyClicks(field(&w, "sh_wd"), QStringLiteral("333.33"));
    QTest::keyClick(field(&w, "sh_wd"), Qt::Key_Tab);
    // Converting the shown text would drift: 13.12 in is 333.25 mm, and 33.33 cm is 333.30 mm.
    // Three rounds through both units must still end at 333.33.
    for (int round = 0; round < 3; ++round) {
        popup(&w, "unit")->setCurrentIndex(2);  // in
        QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("13.12"));
        popup(&w, "unit")->setCurrentIndex(3);  // cm
        popup(&w, "unit")->setCurrentIndex(1);  // mm
    }
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("333.33"));
    QCOMPARE(s.sh_wd.value(orvane::geometry::unit::mm).value_or(0), 333.33);
    QCOMPARE(s.overlap.value(orvane::geometry::unit::mm).value_or(0), 20.0);
}

void tile_window_test::a_replayed_line_sets_the_nine_settings() {
    app_state state;
    state.pref_unit = "mm";
    state.run_mode = "r";
    // The script is opened before the window is built, since the window takes its values from it
    // on opening. The three check boxes are given the opposite of their defaults, so each one
    // proves that the line was applied.
    state.script_file.open_text(
        "set_names~-1|sh_wd~400|sh_ht~500|prt_wd~380|prt_ht~480|overlap~5|duplex~1|auto_rotate~0|tile_no~"
        "0\r\n");
    tile_window w(nullptr, state);
    w.show();
    // Replayed text is shown as it stands in the line, "400" and not "400.00".
    QCOMPARE(sizes(&w), (QStringList{"400", "500", "380", "480"}));
    QCOMPARE(field(&w, "overlap")->text(), QStringLiteral("5"));
    QVERIFY(box(&w, "duplex")->isChecked());
    QVERIFY(!box(&w, "auto_rotate")->isChecked());
    QVERIFY(!box(&w, "tile_no")->isChecked());
    // Lets the event loop run for a moment, to show that a script ending after the settings leaves
    // the window open.
    QTest::qWait(150);
    QVERIFY(w.isVisible());
    w.close();
}

void tile_window_test::a_recorded_run_gives_its_line_and_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), wide_pages(), "mm", "wide.pdf");
    app_state& state = run.recording;
    {
        // The inner block destroys the window before the recording is stopped and its lines are
        // read.
        tile_window w(nullptr, state);
        // About 300 by 200 points with an overlap of 20: turned, 8 tiles
        // a page rather than 9.
        field(&w, "prt_wd")->setText(QStringLiteral("105.83"));
        field(&w, "prt_ht")->setText(QStringLiteral("70.56"));
        field(&w, "sh_wd")->setText(QStringLiteral("110.00"));
        field(&w, "sh_ht")->setText(QStringLiteral("80.00"));
        field(&w, "overlap")->setText(QStringLiteral("7.06"));
        state.files = {t / "recorded" / "wide.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Tiled wide_tiled.pdf file created."));
        // Auto Rotate turned the sheet, and the fields show it.
        QCOMPARE(sizes(&w), (QStringList{"80.00", "110.00", "70.56", "105.83"}));
        // Turned, a tile is 200 points wide and advances 180 after the overlap, so 700 points need
        // 4 across; 300 high advances 280, so 500 points need 2 up. Unturned it would be 3 by 3.
        QCOMPARE(w.tiles().grid().tile_count, 8);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "sh_wd")));
        // After a run the file list holds the output in place of the input.
        QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "wide_tiled.pdf"});
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("tile"));
    // The line carries the sizes after the turn, not those typed.
    QCOMPARE(
        QString::fromStdString(lines[2]),
        QStringLiteral("set_names~Custom|sh_wd~80.00|sh_ht~110.00|prt_wd~70.56|prt_ht~105.83|overlap~7.06|"
                       "duplex~0|auto_rotate~1|tile_no~1|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "wide_tiled.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Tiled wide_tiled.pdf")), qPrintable(shown));
    QVERIFY(run.replaying.openwindows.empty());
    // The two files are written in different folders at different moments, so the output must not
    // depend on either.
    QCOMPARE(test::read_bytes(t / "replayed" / "wide_tiled.pdf"),
             test::read_bytes(t / "recorded" / "wide_tiled.pdf"));
}

// Two posters of 500 x 700 mm on the default sheet of each unit, Duplex
// clicked in the window: the message names the turn of the backs.
void tile_window_test::duplex_clicked_names_the_turn_in_each_unit() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::pdf_builder b;
        for (int k = 0; k < 2; ++k) {
            test::page_spec p;
            // 500 mm x 72 / 25.4 = 1417.32 points, and 700 mm gives 1984.25.
            p.media = test::box{0, 0, 1417.32, 1984.25};
            b.add_page(p);
        }
        test::write_bytes(t / "posters.pdf", b.build());
        app_state state;
        state.pref_unit = unit;
        tile_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
        // The click lands in the middle of the widget, so this confirms that it reached the box.
        // The unit is passed along to name the failing pass.
        QVERIFY2(box(&w, "duplex")->isChecked(), unit);
        state.files = {t / "posters.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Tiled posters_tiled.pdf file created.\nTurn over the side edge."));
        QVERIFY_QPDF_CHECK_OK(t / "posters_tiled.pdf");
    }
}

// Three posters of 500 x 700 mm, Duplex clicked and the button clicked: the
// third poster has no page to back it, so each of its tiles is followed by
// a blank back, and the message says so after the turn of the backs.
void tile_window_test::duplex_over_an_odd_page_count_gives_the_last_page_blank_backs() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int k = 0; k < 3; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 1417.32, 1984.25};
        p.content = "0 0 1 rg 0 0 1417.32 1984.25 re f";
        b.add_page(p);
    }
    test::write_bytes(t / "posters.pdf", b.build());
    app_state state;
    state.pref_unit = "cm";
    tile_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
    QVERIFY(box(&w, "duplex")->isChecked());
    const std::vector<fs::path> files{t / "posters.pdf"};
    // Stands in for the file dialog, which would otherwise wait for a user. The list is captured
    // by value, so the window's copy of the function does not depend on the local variable.
    w.set_file_chooser([files](QWidget*, const QString&, const QString&) { return files; });
    const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
    QCOMPARE(shown,
             QStringLiteral("Tiled posters_tiled.pdf file created.\nTurn over the side edge.\nPage 3 has "
                            "no page to back it, so its tiles have blank backs."));
    const fs::path out = t / "posters_tiled.pdf";
    QVERIFY_QPDF_CHECK_OK(out);
    // Two tiles across and two up a poster (print 31.5 x 45 cm): twelve
    // tiles and four blank backs.
    QCOMPARE(test::pdfinfo_page_sizes(out).size(), std::size_t{16});
}

// Supplies a main that creates the application and runs the slots. The moc include after it must
// stay, because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tile_window_test)
#include "tile_window_qtest.moc"
