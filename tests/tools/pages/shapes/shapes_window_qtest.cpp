/*
 * Drives the shapes window through its real controls, found by object name, and reads the results
 * back from labels, fields and written files. The small helpers at the top find a control or type
 * into it, and the tests combine them into clicks and edits such as a user makes. One test records
 * a run, replays it from its script and compares the two output files byte for byte. The last two
 * hold the help text against the window. Each test makes its own window and state, so none depends
 * on what another left behind.
 */
#include <cstdlib>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "frame/help_texts.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_help_names.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/pages/shapes/shapes_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"

using orvane::app_state;
using orvane::ui::shapes_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::field;
using test::controls::text_of;

// The index is part of the object name, so 1 finds "line_box_1". A name that is not found gives
// null, and the callers use the result unchecked.
QRadioButton* shape(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("line_box_%1").arg(i));
}
QRadioButton* page(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("odd_even_%1").arg(i));
}
orvane::ui::color_picker* picker(QWidget* w, const char* name) {
    return w->findChild<orvane::ui::color_picker*>(QString::fromLatin1(name));
}

// Replaces a field's text by key events, since setting the text directly would not pass through
// the editing signals. Selecting all first makes the new text replace the old, and the closing Tab
// moves focus on, which ends the edit.
void type_into(QWidget* w, const char* name, const QString& text) {
    QLineEdit* f = field(w, name);
    f->setFocus();
    f->selectAll();
    if (text.isEmpty()) {
        // Typing an empty string sends no key at all, so the selected text has to be deleted by a
        // key of its own.
        QTest::keyClick(f, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(f, text);
    }
    QTest::keyClick(f, Qt::Key_Tab);
}

using test::message_of;

}  // namespace

class shapes_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, before the first test.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void interlocks_through_the_controls();
    void recorded_run_replays_to_the_same_bytes();
    void help_text_and_layout();
    void the_help_names_the_controls_the_window_has();
};

void shapes_window_test::opening_state() {
    app_state state;
    state.pref_unit = "in";
    shapes_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Add Shapes"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("ADD SHAPES"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add Lines, Boxes or Circles"));
    QVERIFY(shape(&w, 0)->isChecked());
    QCOMPARE(text_of(&w, "Label18"), QStringLiteral("Origin X"));
    QCOMPARE(text_of(&w, "type_def1"), QStringLiteral("End Point X"));
    QCOMPARE(picker(&w, "fill_color_picker")->currentText(), QStringLiteral("None"));
    QVERIFY(!picker(&w, "fill_color_picker")->isEnabled());
    QCOMPARE(picker(&w, "stroke_color_picker")->currentText(), QStringLiteral("Black"));
    QCOMPARE(text_of(&w, "Label21"), QStringLiteral("in"));
    QCOMPARE(text_of(&w, "rx_label"), QStringLiteral("X in"));
    QVERIFY(page(&w, 2)->isChecked());
    // This window is never shown, so isVisible would be false for every child. isHidden is true
    // only for a control that was itself hidden, or never shown beside a visible parent.
    for (const char* hidden :
         {"pg_no", "pg_label", "r_x", "r_y", "p_r", "circle_menu", "path_box", "fill_col", "stroke_col"})
        QVERIFY2(w.findChild<QWidget*>(hidden)->isHidden(), hidden);
    QVERIFY(!box(&w, "linear")->isEnabled());
    QVERIFY(!box(&w, "Radial")->isEnabled());
}

// One window is carried through the whole sequence, so each step starts from what the earlier
// clicks left. Moving a step can change what the later checks see.
void shapes_window_test::interlocks_through_the_controls() {
    app_state state;
    state.pref_unit = "mm";
    shapes_window w(nullptr, state);
    shape(&w, 1)->click();
    QCOMPARE(text_of(&w, "Label18"), QStringLiteral("Box Centre X"));
    QVERIFY(!w.findChild<QWidget*>("p_r")->isHidden());
    // A value other than 0 is typed so that the "0" read after the next shape is chosen proves a
    // reset.
    type_into(&w, "p_r", QStringLiteral("5.00"));
    shape(&w, 2)->click();
    QCOMPARE(text_of(&w, "p_r"), QStringLiteral("0"));
    QVERIFY(!w.findChild<QWidget*>("circle_menu")->isHidden());
    QCOMPARE(w.findChild<QComboBox*>("circle_menu")->currentText(), QStringLiteral("Full"));
    shape(&w, 5)->click();
    QCOMPARE(w.findChild<QPlainTextEdit*>("path_box")->toPlainText(), QStringLiteral("CX,CY,W,H\npath"));
    shape(&w, 1)->click();
    // The width goes in before the count: the 3 typed in r_n then brings up r_x already holding
    // this 25.00.
    type_into(&w, "p_x2", QStringLiteral("25.00"));
    type_into(&w, "r_n", QStringLiteral("3"));
    QCOMPARE(text_of(&w, "r_x"), QStringLiteral("25.00"));
    QVERIFY(!field(&w, "r_x")->isHidden());
    shape(&w, 0)->click();
    box(&w, "back_ground")->click();
    // With shape 0 and back_ground on, ticking clip has to undo both: back_ground goes off, shape
    // 1 takes over, shape 0 is disabled, and the 3 in r_n falls to 0 and locks.
    box(&w, "clip")->click();
    QVERIFY(!box(&w, "back_ground")->isChecked());
    QVERIFY(shape(&w, 1)->isChecked());
    QVERIFY(!shape(&w, 0)->isEnabled());
    QCOMPARE(text_of(&w, "r_n"), QStringLiteral("0"));
    QVERIFY(!field(&w, "r_n")->isEnabled());
    box(&w, "back_ground")->click();
    QVERIFY(!box(&w, "clip")->isChecked());
    QVERIFY(field(&w, "r_n")->isEnabled());
    page(&w, 3)->click();
    QVERIFY(!field(&w, "pg_no")->isHidden());

    // The gradient table: two stops tick Linear, a third spaces the middle.
    picker(&w, "fill_color_picker")->select_row(0, orvane::ui::change_report::if_changed);
    auto* plus = w.findChild<QPushButton*>("PushButton1");
    plus->click();
    picker(&w, "fill_color_picker")->select_row(2, orvane::ui::change_report::if_changed);
    plus->click();
    QVERIFY(box(&w, "linear")->isChecked());
    QVERIFY(box(&w, "linear")->isEnabled());
    // No new colour is picked before this click, yet the table must still grow to three rows.
    plus->click();
    auto* table = w.findChild<QTreeWidget*>("gradient_box");
    QCOMPARE(table->topLevelItemCount(), 3);
    // With three stops the middle one stands halfway, at 0.50.
    QCOMPARE(table->topLevelItem(1)->text(1), QStringLiteral("0.50"));
    box(&w, "Radial")->click();
    QCOMPARE(text_of(&w, "ang_rad"), QStringLiteral("12"));
    QCOMPARE(text_of(&w, "ang_rad_label"), QStringLiteral("Radius"));
}

void shapes_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    test::recorded_replay run(t.path(), b.build(), "mm");
    app_state& state = run.recording;
    {
        // The window lives in a block of its own, so it is destroyed before the recording is
        // stopped and replayed.
        shapes_window w(nullptr, state);
        shape(&w, 5)->click();
        w.findChild<QPlainTextEdit*>("path_box")
            ->setPlainText(QStringLiteral("100,200,80,40\n60 180 m 140 180 l 100 220 l h"));
        picker(&w, "fill_color_picker")->select_row(7, orvane::ui::change_report::if_changed);
        type_into(&w, "fill_opacity", QStringLiteral("50"));
        // Choice 0 takes the odd pages, here pages 1 and 3 of the three.
        page(&w, 0)->click();
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("in_shapes.pdf file created."));
        // The recorded run resets the form.
        QVERIFY(shape(&w, 0)->isChecked());
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // Guards the indexing below: a failed QVERIFY returns from the test, so lines[1] and lines[2]
    // are read only when they exist.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("shapes"));
    // The path's line break is recorded as a backslash and an n, which keeps the settings on one
    // script line.
    QVERIFY2(lines[2].find("path_box~100,200,80,40\\n60 180 m") != std::string::npos, lines[2].c_str());

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("in_shapes.pdf file created.")), shown.toUtf8());
    QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_shapes.pdf");
    QVERIFY(test::read_bytes(t / "recorded" / "in_shapes.pdf") ==
            test::read_bytes(t / "replayed" / "in_shapes.pdf"));
}

void shapes_window_test::help_text_and_layout() {
    const orvane::help_entry* help = orvane::find_help("help_shapes");
    QVERIFY(help != nullptr);
    QCOMPARE(help->title, std::string_view("SHAPES - Help"));
    // An exact length, so any edit to the help text needs this number changed with it.
    QCOMPARE(help->text.size(), std::size_t{1572});
    QVERIFY(help->text.starts_with("USES :"));

    app_state state;
    state.pref_unit = "mm";
    state.copyright = "Orvane PDF";
    shapes_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
    w.activateWindow();
    // Keyboard focus belongs to the active window, so the focus check has to wait for activation,
    // and it retries because focus may arrive later.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field(&w, "p_x1")));
    QCOMPARE(w.size(), QSize(900, 600));
    // The footer shows the shared notice, as every tool window's does.
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("Orvane PDF"));
    QVERIFY(w.copyright_label()->isVisible());
    // Positions are taken in window coordinates, so radios inside different parents can still be
    // compared.
    auto x_of = [&](int i) { return page(&w, i)->mapTo(&w, QPoint(0, 0)).x(); };
    // The radios stand on screen in the order 2, 0, 1, 3, which differs from their indices. The
    // index is what the recorded line stores, so it must not be renumbered to match the layout.
    QVERIFY(x_of(2) < x_of(0) && x_of(0) < x_of(1) && x_of(1) < x_of(3));
}

// The help tells of the shapes and circle parts the window offers, by the
// captions it shows them under, and of the button files are dropped on as
// it reads; nothing it names is missing from the window.
void shapes_window_test::the_help_names_the_controls_the_window_has() {
    const std::string_view text = orvane::find_help("help_shapes")->text;
    const QString help = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    app_state state;
    state.pref_unit = "mm";
    shapes_window w(nullptr, state);
    w.show();
    QCOMPARE(orvane::test::help_names_faults(w, help, {QStringLiteral("_shapes")}), QStringList());
    // Checked against the raw text, before flattening, because the line break and the indent after
    // the caption are part of what is expected.
    QVERIFY(
        help.contains(QLatin1Char('"') + w.action_button()->text() + QStringLiteral("\"\r\n     button")));
    // Captions may wrap across lines in the help. Turning each CRLF into a space and collapsing
    // runs of spaces lets a wrapped caption match as one phrase.
    QString flat = help;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat = flat.simplified();
    for (int i = 0; i < 6; ++i)
        QVERIFY2(flat.contains(shape(&w, i)->text()), qPrintable(shape(&w, i)->text()));
    auto* parts = w.findChild<QComboBox*>(QStringLiteral("circle_menu"));
    QVERIFY(parts);
    for (int row = 0; row < parts->count(); ++row)
        QVERIFY2(flat.contains(parts->itemText(row)), qPrintable(parts->itemText(row)));
    // Wordings the help must not contain. The search is case-sensitive, so both spellings of
    // "rectangle" are listed.
    for (const char* gone : {"Rectangle", "rectangle", "semi-circle", "quandrant", "quadrant", "Add Shapes",
                             "specifythe", "the the"})
        QVERIFY2(!flat.contains(QLatin1String(gone)), gone);
}

// Supplies main with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a source file, not a header.
QTEST_MAIN(shapes_window_test)
#include "shapes_window_qtest.moc"
