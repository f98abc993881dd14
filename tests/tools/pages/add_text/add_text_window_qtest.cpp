/*
 * Drives the add-text window through its own controls under Qt Test and checks what the user would
 * see, what the engine's settings hold and what the written PDF contains. Each test builds its own
 * window on an app_state whose unit is set before the window is constructed. Runs that end in a
 * message go through message_of or typed_then_run, which hand back the text shown, so a test can
 * compare it. Output files are then read back from a temporary folder with qpdf, pdftotext or a
 * byte comparison.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/add_text/add_text_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"

using orvane::app_state;
using orvane::ui::add_text_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::check_controls_inside;
using test::controls::drop_file;
using test::controls::field;
using test::controls::popup;
using test::controls::text_of;
using test::controls::type_into;

// The index is the button's place in the recorded odd_even flags, not its place on screen: 0 is
// Odd, 1 Even, 2 All and 3 Selected. An index with no such button gives null, and the callers use
// the result unchecked.
QRadioButton* member(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("odd_even_%1").arg(i));
}

using test::message_of;

}  // namespace

// Qt Test finds the tests through the meta-object, so a new test has to be declared under private
// slots to be run. They run in the order declared here.
class add_text_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name, once, before the first test.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void field_rules_through_the_controls();
    void data_file_fills_qty_field_and_pages();
    void dropped_file_is_stamped();
    void recorded_run_replays_to_the_same_bytes();
    void layout_and_screenshot();
    void a_size_of_0_is_refused_by_name();
    void as_it_opens_the_number_stands_in_the_middle();
};

void add_text_window_test::opening_state() {
    app_state state;
    // The unit goes in before the window is built; the three unit labels checked below are
    // expected to show it with no refresh in between.
    state.pref_unit = "in";
    add_text_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Add Text"));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("ADD TEXT"));
    auto* text_color = w.findChild<orvane::ui::color_picker*>("text_color_picker");
    auto* stroke_color = w.findChild<orvane::ui::color_picker*>("stroke_color_picker");
    // Twelve rows make 11 the last valid index, the one the field rules test selects.
    QCOMPARE(text_color->count(), 12);
    QCOMPARE(stroke_color->count(), 12);
    QCOMPARE(text_color->currentText(), QStringLiteral("Black"));
    QCOMPARE(stroke_color->currentText(), QStringLiteral("None"));
    QCOMPARE(text_of(&w, "stroke_opacity"), QStringLiteral("0"));
    QCOMPARE(text_of(&w, "stroke_width"), QStringLiteral("0"));
    // With no stroke colour chosen there is nothing to set, so the stroke boxes stand at 0 and are
    // locked together with the slider.
    QVERIFY(!field(&w, "stroke_opacity")->isEnabled());
    QVERIFY(!field(&w, "stroke_width")->isEnabled());
    QVERIFY(!w.findChild<QSlider*>("stroke_opacity_slider")->isEnabled());
    QVERIFY(member(&w, 2)->isChecked());
    QCOMPARE(text_of(&w, "pg_no"), QStringLiteral("All"));
    QVERIFY(!field(&w, "pg_no")->isEnabled());
    QCOMPARE(text_of(&w, "prefix_text"), QStringLiteral("Page "));
    QCOMPARE(text_of(&w, "num_start"), QStringLiteral("1"));
    for (const char* unit : {"Label21", "Label26", "Label34"})
        QCOMPARE(text_of(&w, unit), QStringLiteral("in"));
    QCOMPARE(popup(&w, "font_name")->count(), 8);
    QCOMPARE(popup(&w, "font_name")->currentText(), QStringLiteral("OpenSans-Regular"));
    // The window is not shown in this test, so isVisible() would be false for every child.
    // isHidden() tells a control that was hidden on purpose from one merely waiting for its
    // window.
    for (const char* hidden :
         {"gradient_box", "PushButton1", "PushButton2", "PushButton3", "linear", "Radial", "ang_menu",
          "ang_rad", "ang_rad_label", "Label35", "text_col", "stroke_col"})
        QVERIFY2(w.findChild<QWidget*>(hidden)->isHidden(), hidden);
    // "Field" and its box stand before any data file, the caption disabled.
    QVERIFY(!w.findChild<QWidget*>("field")->isHidden());
    QVERIFY(!w.findChild<QWidget*>("field_label")->isHidden());
    QVERIFY(!w.findChild<QWidget*>("field_label")->isEnabled());
    QVERIFY(w.progress()->isHidden());
}

void add_text_window_test::field_rules_through_the_controls() {
    app_state state;
    state.pref_unit = "mm";
    add_text_window w(nullptr, state);
    // A typed unit is converted to the preferred one when the box is left: 1 in is 25.4 mm,
    // written with two decimals as 25.40.
    type_into(&w, "p_x", QStringLiteral("1in"));
    QCOMPARE(text_of(&w, "p_x"), QStringLiteral("25.40"));
    QCOMPARE(popup(&w, "text_align")->currentIndex(), 0);
    // The sign counts as typed. As a number -0 equals 0, so a plain "less than zero" comparison
    // would miss it, yet it must select the third alignment.
    type_into(&w, "p_x", QStringLiteral("-0"));
    QCOMPARE(popup(&w, "text_align")->currentIndex(), 2);
    // An empty X selects row 1, the alignment that the last test reads as "Centre" when the window
    // opens.
    type_into(&w, "p_x", QString());
    QCOMPARE(popup(&w, "text_align")->currentIndex(), 1);
    // Leading zeros set the digit count: "001" is three characters long, so digits becomes 3.
    type_into(&w, "num_start", QStringLiteral("001"));
    QCOMPARE(text_of(&w, "digits"), QStringLiteral("3"));

    auto* text_color = w.findChild<orvane::ui::color_picker*>("text_color_picker");
    // The last row takes the fill away: opacity drops to 0 and its box locks. Choosing row 2
    // afterwards has to bring back 100, not leave the 0 behind.
    text_color->select_row(11, orvane::ui::change_report::always);
    QCOMPARE(text_of(&w, "fill_opacity"), QStringLiteral("0"));
    QVERIFY(!field(&w, "fill_opacity")->isEnabled());
    text_color->select_row(2, orvane::ui::change_report::always);
    QCOMPARE(text_of(&w, "fill_opacity"), QStringLiteral("100"));
    QCOMPARE(w.text_engine().settings().text_col, std::string("0 1 1 0"));
    // The slider is moved from code, so this covers the direction from slider to box; the box must
    // follow without being typed into.
    w.findChild<QSlider*>("fill_opacity_slider")->setValue(40);
    QCOMPARE(text_of(&w, "fill_opacity"), QStringLiteral("40"));

    // click() is used instead of setChecked() because it also emits clicked(), as a user's press
    // does.
    member(&w, 3)->click();
    QCOMPARE(text_of(&w, "pg_no"), QStringLiteral("1"));
    QVERIFY(field(&w, "pg_no")->isEnabled());
    QVERIFY(box(&w, "first_page")->isHidden());
    // A range such as 2-4 already says how many pages are meant, so the quantity box is locked.
    type_into(&w, "pg_no", QStringLiteral("2-4"));
    QVERIFY(!field(&w, "pg_qty")->isEnabled());
}

void add_text_window_test::data_file_fills_qty_field_and_pages() {
    test::temp_folder t;
    test::write_bytes(t / "data.txt", "A\nB\nC\n");
    // Each line is a page number, a tab and the text, so column 1 can serve as the page column and
    // column 2 as the field.
    test::write_bytes(t / "pages.txt", "3\tX\n5\tY\n");
    app_state state;
    state.pref_unit = "mm";
    add_text_window w(nullptr, state);
    fs::path next = t / "data.txt";
    // The chooser holds next by reference: assigning another path to next changes what the
    // following choose_data_file() opens, with no new chooser installed.
    w.set_data_chooser([&next](QWidget*) -> std::optional<fs::path> { return next; });
    w.choose_data_file();
    // Without a page column the three lines become three records, stamped from page 1 on: quantity
    // 3, first field, Selected pages.
    QCOMPARE(text_of(&w, "pg_qty"), QStringLiteral("3"));
    QCOMPARE(text_of(&w, "field"), QStringLiteral("1"));
    QVERIFY(!field(&w, "field")->isHidden());
    QVERIFY(member(&w, 3)->isChecked());
    QCOMPARE(text_of(&w, "pg_no"), QStringLiteral("1"));
    QCOMPARE(w.text_engine().settings().records.size(), std::size_t{3});

    // The page column is set before the file is chosen. With column 1 taken by page numbers the
    // field moves to 2, the pages read "3,5" from the data, and both the page box's lock and the
    // blank quantity follow from that.
    type_into(&w, "d_page", QStringLiteral("1"));
    next = t / "pages.txt";
    w.choose_data_file();
    QCOMPARE(text_of(&w, "field"), QStringLiteral("2"));
    QCOMPARE(text_of(&w, "pg_no"), QStringLiteral("3,5"));
    QVERIFY(!field(&w, "pg_no")->isEnabled());
    QCOMPARE(text_of(&w, "pg_qty"), QString());

    // A file that can't be opened must also drop the two records loaded before it, or the next run
    // would stamp stale data.
    next = t / "missing.txt";
    const QString shown = message_of([&] { w.choose_data_file(); });
    QVERIFY2(shown.contains(QStringLiteral("missing.txt")), qPrintable(shown));
    QVERIFY(w.text_engine().settings().records.empty());

    // Clearing the data also empties the page column typed above.
    w.clear_data();
    QCOMPARE(text_of(&w, "d_page"), QString());
}

void add_text_window_test::dropped_file_is_stamped() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int i = 0; i < 2; ++i) b.add_page({});
    test::write_bytes(t / "job.pdf", b.build());
    app_state state;
    state.pref_unit = "mm";
    add_text_window w(nullptr, state);
    // Ticked before the drop, since the drop itself starts the run and leaves no moment to change
    // a setting.
    box(&w, "of_pages")->setChecked(true);
    const QString shown = message_of([&] { drop_file(w.action_button(), t / "job.pdf"); });
    QCOMPARE(shown, QStringLiteral("job_text.pdf file created."));
    QVERIFY_QPDF_CHECK_OK(t / "job_text.pdf");
    // The "-" sends pdftotext's result to standard output, where run_program collects it. "Page 2
    // of 2" joins the prefix, the page number and the page total, which is why the input has two
    // pages.
    const auto text = test::run_program({"pdftotext", (t / "job_text.pdf").string(), "-"}).output;
    QVERIFY2(text.find("Page 2 of 2") != std::string::npos, text.c_str());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Add Text"));
}

void add_text_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::pdf_builder b;
    for (int i = 0; i < 4; ++i) b.add_page({});
    test::recorded_replay run(t.path(), b.build(), "mm");
    // A reference, not a copy: the window has to work on the very state that is being recorded.
    app_state& state = run.recording;
    {
        // The window lives in a block of its own, so it is destroyed before the recording is
        // stopped and read.
        add_text_window w(nullptr, state);
        type_into(&w, "prefix_text", QStringLiteral("Sheet "));
        type_into(&w, "p_x", QStringLiteral("-15"));
        type_into(&w, "p_y", QStringLiteral("1in"));
        type_into(&w, "p_lead", QStringLiteral("-4"));
        type_into(&w, "rot", QStringLiteral("15"));
        popup(&w, "font_name")->setCurrentIndex(6);
        w.findChild<orvane::ui::color_picker*>("stroke_color_picker")
            ->select_row(2, orvane::ui::change_report::if_changed);
        QTest::mouseClick(box(&w, "of_pages"), Qt::LeftButton);
        member(&w, 0)->click();
        QTest::mouseClick(box(&w, "first_page"), Qt::LeftButton);
        // The input is put straight into the state and do_action() called directly, so no file
        // chooser takes part.
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("in_text.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("add_text"));
    QVERIFY2(lines[2].find("prefix_text~Sheet |") != std::string::npos, lines[2].c_str());
    // The four radio buttons are written as flags in index order, so member 0 (Odd) gives 1,0,0,0.
    QVERIFY2(lines[2].find("odd_even~1,0,0,0|first_page~1|pg_no~Odd|pg_qty~") != std::string::npos,
             lines[2].c_str());

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("in_text.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_text.pdf");
    // Equal bytes, not just equal looks: anything in the output that depended on the time or the
    // folder would fail here.
    QVERIFY(test::read_bytes(t / "recorded" / "in_text.pdf") ==
            test::read_bytes(t / "replayed" / "in_text.pdf"));
}

void add_text_window_test::layout_and_screenshot() {
    app_state state;
    state.pref_unit = "mm";
    state.copyright = "Orvane PDF";
    add_text_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Focus arrives through the event loop some time after the window is exposed, so the check is
    // retried until it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field(&w, "num_start")));
    QCOMPARE(w.action_button()->geometry().size(), QSize(396, 78));
    // On screen the page choices stand All, Odd, Even, Selected.
    auto x_of = [&](int i) { return member(&w, i)->mapTo(&w, QPoint(0, 0)).x(); };
    QVERIFY(x_of(2) < x_of(0) && x_of(0) < x_of(1) && x_of(1) < x_of(3));
    const QRect page(46, 23, 800, 525);
    check_controls_inside(&w, w.tab_panel()->widget(0), page);
    // The picture is saved just when ORVANE_SHOT names a file; the checks above don't depend on
    // it.
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
}

// Size typed as a user types it, Tab, then a click on the run button,
// under millimetres and inches: 0 wrote "0 Tf", a text nobody sees, and was
// reported created; it is refused by name with nothing written.
void add_text_window_test::a_size_of_0_is_refused_by_name() {
    for (const char* unit : {"mm", "in"}) {
        // A fresh folder for each unit matters, because the last run of a round does write
        // in_text.pdf and would break the next round's "nothing written" checks.
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(1));
        app_state state;
        state.pref_unit = unit;
        add_text_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type_into(&w, "prefix_text", QStringLiteral("Hello"));
        // A size of 0 is told for what it does: it prints no text.
        for (const char* typed : {"0", "0.0"}) {
            // The message quotes the size as typed, so "0.0" must come back as "0.0" and not as
            // "0".
            QCOMPARE(
                test::typed_then_run(w, field(&w, "text_size"), QString::fromLatin1(typed), {t / "in.pdf"}),
                QStringLiteral("Size \"%1\" prints no text: a text size must be more than 0.")
                    .arg(QString::fromLatin1(typed)));
            QVERIFY(!fs::exists(t / "in_text.pdf"));
        }
        QCOMPARE(test::typed_then_run(w, field(&w, "text_size"), QStringLiteral("-5"), {t / "in.pdf"}),
                 QStringLiteral("Size \"-5\" is not more than 0."));
        QVERIFY(!fs::exists(t / "in_text.pdf"));
        // The same window, after three refusals, must still accept a valid size and write the
        // file.
        QCOMPARE(test::typed_then_run(w, field(&w, "text_size"), QStringLiteral("12"), {t / "in.pdf"}),
                 QStringLiteral("in_text.pdf file created."));
        QVERIFY_QPDF_CHECK_OK(t / "in_text.pdf");
    }
}

// The window as it opens, run by a click on its button: X is blank, which
// the hint under it says centres, and the alignment it opens with is the
// one an empty X selects, so "Page 1" stands with its middle on the
// page's (pdftotext's word boxes, within half a point), upright and turned
// a quarter, under millimetres and inches. It opened on Left, which
// started the text at the middle, its own middle 9 mm right of it.
void add_text_window_test::as_it_opens_the_number_stands_in_the_middle() {
    for (const char* unit : {"mm", "in"}) {
        for (const int turn : {0, 90}) {
            test::temp_folder t;
            test::pdf_builder b;
            test::page_spec p;
            p.media = test::box{0, 0, 595.28, 841.89};
            if (turn) p.rotate = turn;
            b.add_page(p);
            // The same page twice, so that both "1" and "2" are measured.
            b.add_page(p);
            test::write_bytes(t / "job.pdf", b.build());
            app_state state;
            state.pref_unit = unit;
            add_text_window w(nullptr, state);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(text_of(&w, "p_x"), QString());
            QCOMPARE(popup(&w, "text_align")->currentText(), QStringLiteral("Centre"));
            // The state holds no files, so the click on the button has to ask this chooser for
            // one.
            w.set_file_chooser([&t](QWidget*, const QString&, const QString&) {
                return std::vector<fs::path>{t / "job.pdf"};
            });
            const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
            QCOMPARE(shown, QStringLiteral("job_text.pdf file created."));
            QVERIFY_QPDF_CHECK_OK(t / "job_text.pdf");
            // A quarter turn swaps the displayed sides: the middle is 595.28 / 2 = 297.64 upright
            // and 841.89 / 2 = 420.945 turned.
            const double middle = (turn ? 841.89 : 595.28) / 2;
            for (int page = 1; page <= 2; ++page) {
                const auto first = test::find_word(t / "job_text.pdf", page, "Page");
                const auto number = test::find_word(t / "job_text.pdf", page, std::to_string(page));
                // A box without width would make the average below meaningless, so both words must
                // have been measured first.
                QVERIFY(first.x_max > first.x_min && number.x_max > number.x_min);
                // pdftotext splits "Page 1" at the space, so the text's middle runs from the left
                // of one word to the right of the other: 270 and 325.28 would give 297.64.
                const double stands = (first.x_min + number.x_max) / 2;
                QVERIFY2(
                    std::abs(stands - middle) <= 0.5,
                    qPrintable(QStringLiteral("%1, turned %2, page %3: the middle of the number at %4, the "
                                              "page's at %5")
                                   .arg(QString::fromLatin1(unit))
                                   .arg(turn)
                                   .arg(page)
                                   .arg(stands)
                                   .arg(middle)));
            }
        }
    }
}

// Supplies main() with a QApplication. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(add_text_window_test)
#include "add_text_window_qtest.moc"
