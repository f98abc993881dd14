// The GANG window: its opening state and places, the two control arrays, the
// side, strip and plate boxes keeping one another consistent, "Switch", the
// hidden unit popup, the description labels, a replayed step and a run from
// the window over the shared files.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/imposition/gang/gang_window.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/text_input_dialog.h"

using orvane::app_state;
using orvane::ui::gang_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// Closes any modal window that shows up within `ms` and says whether one did.
bool modal_within(int ms, const std::function<void()>& act) {
    bool shown = false;
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
            shown = true;
            test::close_modal(m);
        }
    });
    guard.start();
    act();
    QTest::qWait(ms);
    return shown;
}

}  // namespace

class gang_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void the_form_places();
    void control_arrays();
    void side_boxes();
    void strip_boxes_and_plate_popup();
    void switch_twice_restores_six_fields();
    void hidden_unit_popup();
    void description_labels();
    void a_replayed_step_wins_over_the_preset();
    void run_from_the_window();
    void work_and_turn_from_the_window();
    void a_recorded_work_and_turn_replays_to_the_halves_and_says_so();
    void a_long_left_off_message_fits_on_the_screen();
    void size_wise_on_the_default_sheet_places_every_page_that_fits();
    void a_left_margin_neither_sheet_holds_is_refused_as_typed_and_the_least_places_24_cards();
    void a_margin_only_the_typed_sheet_holds_lays_the_job_on_it();
    void size_wise_places_the_grid_the_typed_sheet_holds();
    void a_turned_sheet_is_named_and_the_fields_keep_what_was_typed();
    void a_margin_is_refused_as_typed_and_a_page_too_large_for_any_margin_is_said_so();
    void a_replayed_two_sided_line_keeps_front_ticked();
};

void gang_window_test::opening_state() {
    app_state state;
    state.pref_unit = "in";
    gang_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("GANG"));
    QVERIFY(w.front()->isChecked());
    QVERIFY(w.front()->isEnabled());
    QVERIFY(!w.back()->isChecked());
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("cut_mark"))->isChecked());
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("color_strip"))->isChecked());
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("xg"))->text(), QString());
    QVERIFY(w.gang_type(1)->isChecked());
    QCOMPARE(static_cast<int>(w.gang().settings().type), 1);
    QCOMPARE(w.plate_names()->currentText(), QStringLiteral("None"));
    QVERIFY(!w.plate_desc()->isEnabled());
    QVERIFY(!w.findChild<QLineEdit*>(QStringLiteral("plate_desc_size"))->isEnabled());
    QCOMPARE(w.set_names()->currentText(), QStringLiteral("Custom"));
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("12.60"));
    QCOMPARE(w.cut_color_picker()->count(), 12);
    QVERIFY(w.progress()->isHidden());
    for (int k : {0, 1, 2, 3, 5, 6}) QCOMPARE(w.unit_label(k)->text(), QStringLiteral("in"));
    QVERIFY(!w.pdf_file()->isEnabled());
    QCOMPARE(w.gang().fields().font.char_width.size(), std::size_t{256});
    QCOMPARE(w.gang().fields().font.ascent, 1069.0);
    QCOMPARE(w.gang().fields().font.descent, 293.0);
}

void gang_window_test::the_form_places() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->geometry(), QRect(50, 29, 800, 525));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("GANG"));
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"plate_names", {201, 82, 164, 20}},  {"set_names", {201, 114, 164, 20}},
        {"sh_wd", {204, 179, 65, 22}},        {"sh_ht", {305, 179, 65, 22}},
        {"unit_label_0", {271, 180, 31, 20}}, {"prt_wd", {204, 210, 65, 22}},
        {"BevelButton1", {380, 179, 57, 22}}, {"bleed", {204, 242, 65, 22}},
        {"bleed_offset", {303, 276, 65, 22}}, {"cut_color_picker", {204, 305, 97, 20}},
        {"left_margin", {569, 180, 60, 22}},  {"yg", {668, 149, 60, 22}},
        {"Label12", {572, 203, 157, 20}},     {"job_desc", {473, 254, 315, 22}},
        {"Label37", {427, 279, 37, 20}},      {"job_desc_size", {791, 254, 40, 22}},
        {"front", {305, 333, 57, 20}},        {"turn", {396, 353, 105, 20}},
        {"cut_mark", {533, 333, 91, 20}},     {"gang_type_0", {566, 380, 87, 20}},
        {"gang_type_1", {344, 380, 100, 20}}, {"gang_type_2", {457, 380, 100, 20}},
        {"Label1", {237, 404, 100, 20}},      {"Label11", {252, 517, 396, 20}},
    };
    for (const auto& p : places) QCOMPARE(test::controls::place_of(&w, p.name), p.place);
    QCOMPARE(QRect(w.action_button()->mapTo(&w, QPoint(0, 0)), w.action_button()->size()),
             QRect(252, 436, 396, 78));
    QCOMPARE(QRect(w.pdf_file()->mapTo(&w, QPoint(0, 0)), w.pdf_file()->size()), QRect(349, 404, 299, 22));
    QCOMPARE(w.progress()->parentWidget(), static_cast<QWidget*>(w.action_button()));
    QCOMPARE(QRect(w.progress()->mapTo(&w, QPoint(0, 0)), w.progress()->size()), QRect(263, 488, 374, 20));
    QCOMPARE(w.help_button()->geometry(), QRect(785, 19, 50, 20));
    // Hidden controls keep working; the user sees none of them.
    for (const char* hidden : {"unit", "Label2", "cut_mark_color"})
        QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible(), hidden);
    QVERIFY(w.script_button()->isHidden());
    // A doubled ampersand shows one.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label14"))->text(), QStringLiteral("Description & Size"));
    QCOMPARE(w.turn()->text(), QStringLiteral("Work && Turn"));
    QCOMPARE(w.frontback()->text(), QStringLiteral("Front && Back"));
    // The focus walks the page as it is laid out: along a row, never from
    // Cut Marks back up to the gutters.
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("left_margin"))->nextInFocusChain(),
             w.findChild<QWidget*>(QStringLiteral("top_margin")));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("xg"))->nextInFocusChain(),
             w.findChild<QWidget*>(QStringLiteral("yg")));
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("cut_mark"))->nextInFocusChain() !=
            w.findChild<QWidget*>(QStringLiteral("xg")));
    // The opening leaves the sheet width focused and selected.
    QTRY_COMPARE(w.focusWidget(), static_cast<QWidget*>(w.sh_wd()));
    QTRY_COMPARE(w.sh_wd()->selectedText(), QStringLiteral("320.00"));
    // Every shown control lies inside the tab panel's page.
    const QRect page(50, 29, 800, 525);
    test::controls::check_controls_inside(&w, w.tab_panel()->widget(0), page);
    // A picture for looking at by eye: the window's own grab, and time for a
    // capture of the whole screen when run under a real X server.
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
    if (const char* hold = std::getenv("ORVANE_SHOT_HOLD_MS")) QTest::qWait(std::atoi(hold));
}

void gang_window_test::control_arrays() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    QVERIFY(w.unit_label(4) == nullptr);
    QVERIFY(w.unit_label(7) == nullptr);
    QVERIFY(w.unit_label(-1) == nullptr);
    for (int k : {0, 1, 2, 3, 5, 6}) QVERIFY(w.unit_label(k) != nullptr);
    QVERIFY(w.gang_type(3) == nullptr);
    QVERIFY(w.gang_type(-1) == nullptr);
    QCOMPARE(w.gang_type(0)->text(), QStringLiteral("Size Wise"));
    w.gang_type(2)->click();
    QCOMPARE(static_cast<int>(w.gang().settings().type), 2);
    w.gang_type(0)->click();
    QCOMPARE(static_cast<int>(w.gang().settings().type), 0);
    QVERIFY(!w.gang_type(1)->isChecked());
}

void gang_window_test::side_boxes() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.front()->click();  // unticking Front ticks Back
    QVERIFY(!w.front()->isChecked());
    QVERIFY(w.back()->isChecked());
    w.back()->click();
    QVERIFY(w.front()->isChecked());
    QVERIFY(!w.back()->isChecked());
    w.back()->click();
    w.turn()->click();  // from Back: Front ticked, both locked
    QVERIFY(w.front()->isChecked());
    QVERIFY(!w.back()->isChecked());
    QVERIFY(!w.front()->isEnabled());
    QVERIFY(!w.back()->isEnabled());
    w.frontback()->click();
    QVERIFY(!w.turn()->isChecked());
    QVERIFY(!w.front()->isEnabled());
    w.findChild<QCheckBox*>(QStringLiteral("cut_mark"))->click();
    QVERIFY(w.frontback()->isChecked());
    QVERIFY(!w.front()->isEnabled());
    w.frontback()->click();  // back to Front, not Back
    QVERIFY(w.front()->isChecked());
    QVERIFY(!w.back()->isChecked());
    QVERIFY(w.front()->isEnabled());
    QVERIFY(w.back()->isEnabled());
}

void gang_window_test::strip_boxes_and_plate_popup() {
    app_state state;
    state.pref_unit = "mm";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {"Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790"};
    gang_window w(nullptr, state);
    w.c_strip()->click();
    QVERIFY(!w.top_strip()->isEnabled());
    w.c_strip()->click();
    QVERIFY(w.top_strip()->isEnabled());
    QVERIFY(!w.top_strip()->isChecked());
    w.top_strip()->click();
    QVERIFY(!w.c_strip()->isEnabled());
    w.plate_names()->setCurrentIndex(1);
    QVERIFY(w.c_strip()->isChecked());
    QVERIFY(w.c_strip()->isEnabled());
    QVERIFY(!w.top_strip()->isChecked());
    QVERIFY(!w.top_strip()->isEnabled());
    QVERIFY(w.plate_desc()->isEnabled());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("plate_label"))->text(), QStringLiteral("1030.00x790.00"));
    w.plate_desc()->setText(QStringLiteral("Plate A"));
    QCOMPARE(w.gang().settings().plate_desc, std::string("Plate A"));
    w.plate_names()->setCurrentIndex(0);
    QVERIFY(!w.plate_desc()->isEnabled());
    QCOMPARE(w.plate_desc()->text(), QString());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("plate_label"))->text(), QString());
    QVERIFY(w.c_strip()->isChecked());
}

void gang_window_test::switch_twice_restores_six_fields() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    auto* left = w.findChild<QLineEdit*>(QStringLiteral("left_margin"));
    left->setText(QStringLiteral("4.00"));
    const auto before = w.gang().settings();
    w.switch_button()->click();
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("475.00"));
    QCOMPARE(w.prt_wd()->text(), QStringLiteral("450.00"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("top_margin"))->text(), QStringLiteral("4.00"));
    QCOMPARE(left->text(), QString());
    w.switch_button()->click();
    const auto& after = w.gang().settings();
    QCOMPARE(after.sh_wd, before.sh_wd);
    QCOMPARE(after.sh_ht, before.sh_ht);
    QCOMPARE(after.prt_wd, before.prt_wd);
    QCOMPARE(after.prt_ht, before.prt_ht);
    QCOMPARE(after.left_margin, before.left_margin);
    QCOMPARE(after.top_margin, before.top_margin);
    QCOMPARE(left->text(), QStringLiteral("4.00"));
}

void gang_window_test::hidden_unit_popup() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.unit()->setCurrentIndex(0);
    QCOMPARE(state.pref_unit, std::string("mm"));
    w.unit()->setCurrentIndex(2);
    QCOMPARE(state.pref_unit, std::string("in"));
    QCOMPARE(w.unit()->currentIndex(), 0);  // the popup rests on "Change Units to"
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("12.60"));
    for (int k : {0, 1, 2, 3, 5, 6}) QCOMPARE(w.unit_label(k)->text(), QStringLiteral("in"));
    // Back in millimetres the sheet is the 320 mm it was: the field held the
    // length, not the 12.60 inches it showed.
    w.unit()->setCurrentIndex(1);
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
}

void gang_window_test::description_labels() {
    app_state state;
    state.pref_unit = "mm";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {"Big:type:plate\rBig:pl_wd:1030\rBig:pl_ht:790"};
    gang_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The Plate label does nothing while no plate is chosen.
    state.get_input_text = "untouched";
    QVERIFY(!modal_within(150, [&] { QTest::mouseClick(w.plate_desc_label(), Qt::LeftButton); }));
    QCOMPARE(state.get_input_text, std::string("untouched"));

    // The Job label opens the text dialog on the description; OK keeps the
    // edited text, CANCEL the old one.
    w.job_desc()->setText(QStringLiteral("Job"));
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        QVERIFY(d);
        QCOMPARE(d->text(), QStringLiteral("Job"));
        d->text_area()->setPlainText(QStringLiteral("Job [date] (A)"));
        d->ok_button()->click();
    });
    QTest::mouseClick(w.job_label(), Qt::LeftButton);
    QCOMPARE(w.job_desc()->text(), QStringLiteral("Job [date] (A)"));
    QCOMPARE(w.gang().settings().job_desc, std::string("Job [date] (A)"));
    test::when_modal([](QWidget* m) { test::close_modal(m); });
    QTest::mouseClick(w.job_label(), Qt::LeftButton);
    QCOMPARE(w.job_desc()->text(), QStringLiteral("Job [date] (A)"));

    w.plate_names()->setCurrentIndex(1);
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        QVERIFY(d);
        d->text_area()->setPlainText(QStringLiteral("Plate 7"));
        d->ok_button()->click();
    });
    QTest::mouseClick(w.plate_desc_label(), Qt::LeftButton);
    QCOMPARE(w.plate_desc()->text(), QStringLiteral("Plate 7"));
}

void gang_window_test::a_replayed_step_wins_over_the_preset() {
    app_state state;
    state.pref_unit = "mm";
    state.default_group_name = {"Sheet A"};
    state.default_group_val = {"Sheet A:type:sheet\rSheet A:pref_unit:mm\rSheet A:sh_wd:500"};
    state.run_mode = "r";
    state.script_file.open_text("set_names~1|sh_wd~210.00|turn~1|gang_type~0,0,1|cut_color_picker~2\r");
    gang_window w(nullptr, state);
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("500.00"));  // the preset, before the step
    w.timer()->stop();                                      // no hand-over to a run here
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("210.00"));
    QVERIFY(w.turn()->isChecked());
    QVERIFY(!w.front()->isEnabled());
    QVERIFY(w.gang_type(2)->isChecked());
    QCOMPARE(w.cut_color_picker()->currentIndex(), 2);
    QCOMPARE(w.gang().settings().cut_mark_color, std::string("0 1 1 0"));
    w.hide();
}

void gang_window_test::run_from_the_window() {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    app_state state;
    state.pref_unit = "mm";
    state.files = {dir / "a.pdf"};
    gang_window w(nullptr, state);
    w.frontback()->click();
    QString shown;
    test::when_message_box([&](QWidget* box) {
        shown = test::modal_text(box);
        test::close_modal(box);
    });
    w.do_action();
    // Both sides go to press: the message says how the sheet goes back.
    QCOMPARE(shown, QStringLiteral("Ganged up files a_gang_height_front.pdf and a_gang_height_back.pdf "
                                   "created.\nTurn over the side edge."));
    QVERIFY(fs::exists(dir / "a_gang_height_front.pdf"));
    QVERIFY(fs::exists(dir / "a_gang_height_back.pdf"));
    // The run leaves the form as it was typed.
    QVERIFY(w.frontback()->isChecked());
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
}

void gang_window_test::work_and_turn_from_the_window() {
    test::temp_folder dir;
    fs::create_directories(dir / "scripts");
    test::write_bytes(dir / "report.pdf", test::coloured_pages(2));
    app_state state;
    state.pref_unit = "mm";
    state.scripts_folder = dir / "scripts";
    state.files = {dir / "report.pdf"};
    gang_window w(nullptr, state);
    // A window looks for a replay it was opened for a moment after it opens;
    // a user's click comes later than that, and so does this one, so the
    // look does not fall inside the combine and join the run replays.
    QTest::qWait(250);
    w.turn()->click();
    // The run's own message, then the combine's and the join's.
    QStringList shown;
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            shown << box->text();
            test::close_modal(box);
        }
    });
    closer.start();
    w.do_action();
    closer.stop();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.front(),
             QStringLiteral(
                 "Ganged up files report_gang_height_front.pdf and report_gang_height_back.pdf created.\n"
                 "Turn over the side edge."));
    QVERIFY2(state.files.size() == 1, qPrintable(shown.join(QStringLiteral(" | "))));
    QCOMPARE(QString::fromStdString(state.files[0].filename().string()),
             QStringLiteral("report_gang_height_front_Combined_joined.pdf"));
    QVERIFY(fs::is_empty(dir / "scripts"));
    QVERIFY(state.run_mode.empty());
    // The fields stay as typed: the halved widths were the passes' own.
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
    QCOMPARE(w.prt_wd()->text(), QStringLiteral("315.00"));
    QVERIFY(w.turn()->isChecked());
    // The combine and join steps ran through this window's port; it shows
    // its own state again, not theirs.
    QCOMPARE(w.pdf_file()->text(), QString());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    QVERIFY(w.progress()->isHidden());
}

// A Work & Turn run recorded in the window replays to the front and back
// files alone: both runs say so in their message, and neither joins them.
void gang_window_test::a_recorded_work_and_turn_replays_to_the_halves_and_says_so() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::coloured_pages(2), "mm", "report.pdf");
    const QString said = QStringLiteral(
        "Ganged up files report_gang_height_front.pdf and report_gang_height_back.pdf created.\n"
        "Turn over the side edge.\n"
        "In a script Work & Turn writes the front and back files only: they are not joined into one file.");
    {
        gang_window w(nullptr, run.recording);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(250);
        QTest::mouseClick(w.turn(), Qt::LeftButton);
        QVERIFY(w.turn()->isChecked());
        run.recording.files = {t / "recorded" / "report.pdf"};
        QCOMPARE(test::message_of([&] { w.do_action(); }), said);
    }
    QVERIFY(run.stop_recording());
    QCOMPARE(run.replay(), said);
    for (const char* folder : {"recorded", "replayed"}) {
        QVERIFY(fs::exists(t / folder / "report_gang_height_front.pdf"));
        QVERIFY(fs::exists(t / folder / "report_gang_height_back.pdf"));
        QVERIFY(!fs::exists(t / folder / "report_gang_height_front_Combined_joined.pdf"));
    }
}

// A thousand pages of which nine fit: the message box that names the
// pages left off stays on the screen with its OK button.
void gang_window_test::a_long_left_off_message_fits_on_the_screen() {
    test::temp_folder dir;
    test::write_bytes(dir / "long.pdf", test::coloured_pages(1000));
    app_state state;
    state.pref_unit = "mm";
    state.files = {dir / "long.pdf"};
    gang_window w(nullptr, state);
    QString shown;
    QRect box_place, screen_place, ok_place;
    test::when_message_box([&](QWidget* box) {
        shown = test::modal_text(box);
        box_place = box->frameGeometry();
        screen_place = box->screen()->availableGeometry();
        if (auto* b = qobject_cast<QMessageBox*>(box); b && !b->buttons().isEmpty()) {
            QAbstractButton* ok = b->buttons().front();
            ok_place = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        }
        test::close_modal(box);
    });
    w.do_action();
    QVERIFY2(box_place.height() <= screen_place.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(box_place.height()).arg(screen_place.height())));
    QVERIFY(!ok_place.isEmpty());
    QVERIFY2(screen_place.contains(ok_place), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(ok_place.x())
                                                             .arg(ok_place.y())
                                                             .arg(ok_place.width())
                                                             .arg(ok_place.height())));
    QVERIFY(shown.contains(QStringLiteral("were left off: 10\u20131000.")));
}

// Size Wise on the window's default sheet, as a new user runs it: 24
// business cards of 90 x 55 mm fill eight rows of three exactly (the print
// height less the strip), and eight A6 pages with a typed Left Margin on the
// sheet the run turns are all placed, the margin kept from the left edge:
// as typed, the 295.5 mm right of the margin less the cut marks hold one A6
// turned (148) beside one upright, not two turned (296).
void gang_window_test::size_wise_on_the_default_sheet_places_every_page_that_fits() {
    struct job {
        const char* file;
        double w, h;  // points
        int pages;
        const char* left_margin;
        const char* created;  // the message after the file's name
    };
    const job jobs[] = {
        {"cards.pdf", 255.1181, 155.9055, 24, "", " created."},
        {"a6.pdf", 297.6378, 419.5276, 8, "20", " created on the sheet turned to 475 x 320 mm."}};
    for (const job& j : jobs) {
        test::temp_folder dir;
        test::pdf_builder b;
        for (int k = 0; k < j.pages; ++k) {
            test::page_spec p;
            p.media = test::box{0, 0, j.w, j.h};
            b.add_page(p);
        }
        test::write_bytes(dir / j.file, b.build());
        app_state state;
        state.pref_unit = "mm";
        state.files = {dir / j.file};
        gang_window w(nullptr, state);
        w.gang_type(0)->click();
        if (*j.left_margin) test::controls::type_into(&w, "left_margin", QString::fromLatin1(j.left_margin));
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("color_strip"))->isChecked());
        QString shown;
        test::when_message_box([&](QWidget* box) {
            shown = test::modal_text(box);
            test::close_modal(box);
        });
        w.do_action();
        const std::string stem = fs::path(j.file).stem().string();
        QCOMPARE(shown, QStringLiteral("Ganged up file %1_gang_size.pdf%2")
                            .arg(QString::fromStdString(stem), QString::fromLatin1(j.created)));
        QVERIFY_QPDF_CHECK_OK(dir / (stem + "_gang_size.pdf"));
    }
}

// A user types a left margin, leaves it with Tab, ticks Cut Marks (or the
// other way round) and clicks Gang Up on 48 cards of 90 x 55 mm: the default
// sheet (print area 2.5 mm in at the side, the marks 2 mm beyond the cards)
// holds a left margin from 4.5 mm, the sheet turned (12.5 mm in at its side)
// from 14.5; 3 mm (0.1 in) neither holds, so it is refused by name with the
// typed sheet's least, quoted as typed while the field shows it with two
// decimals, and nothing is written; the least typed as shown places 24
// cards upright, 3 across by 8 down, and names the rest, read from the file.
void gang_window_test::a_left_margin_neither_sheet_holds_is_refused_as_typed_and_the_least_places_24_cards() {
    const struct {
        const char* unit;
        const char* typed;
        const char* least;
        bool margin_first;
        const char* shown;
    } cases[] = {{"mm", "3", "4.5", true, "3.00"}, {"in", "0.1", "0.18", false, "0.10"}};
    for (const auto& c : cases) {
        test::temp_folder dir;
        test::write_bytes(dir / "cards.pdf",
                          test::sized_cards(std::vector<std::pair<double, double>>(48, {90, 55}), false));
        app_state state;
        state.pref_unit = c.unit;
        gang_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* cut = w.findChild<QCheckBox*>(QStringLiteral("cut_mark"));
        QVERIFY(cut);
        const auto type_margin = [&](const char* text) {
            QLineEdit* left = w.findChild<QLineEdit*>(QStringLiteral("left_margin"));
            test::controls::click_and_type(left, QString::fromLatin1(text));
            QTest::keyClick(left, Qt::Key_Tab);
            // Tab has taken the focus on: the field has read what was typed.
            return left->hasFocus() ? QString() : left->text();
        };
        QString shown;
        if (c.margin_first) shown = type_margin(c.typed);
        if (!cut->isChecked()) QTest::mouseClick(cut, Qt::LeftButton, {}, QPoint(4, cut->height() / 2));
        QVERIFY2(cut->isChecked(), c.unit);
        if (!c.margin_first) shown = type_margin(c.typed);
        // The field shows what it holds with two decimals, and the refusal
        // quotes what was typed, as the step does.
        QCOMPARE(shown, QString::fromLatin1(c.shown));
        const QString refused = test::message_of_saying_yes(
            [&] { test::controls::drop_file(w.action_button(), dir / "cards.pdf"); });
        QCOMPARE(refused,
                 QStringLiteral("Left margin \"%1\" puts the cut marks outside the print area; the least is "
                                "%2 %3.")
                     .arg(QString::fromLatin1(c.typed), QString::fromLatin1(c.least),
                          QString::fromLatin1(c.unit)));
        QVERIFY(!fs::exists(dir / "cards_gang_height.pdf"));

        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type_margin(c.least);
        const QString made = test::message_of_saying_yes(
            [&] { test::controls::drop_file(w.action_button(), dir / "cards.pdf"); });
        QCOMPARE(made,
                 QStringLiteral("Ganged up file cards_gang_height.pdf created.\nThese pages do not fit on "
                                "the sheet of cards_gang_height.pdf and were left off: 25\u201348."));
        const fs::path out = dir / "cards_gang_height.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        // One upright sheet of 320 x 475 mm.
        const auto sizes = test::pdfinfo_page_sizes(out);
        QCOMPARE(sizes.size(), std::size_t{1});
        QVERIFY(std::abs(sizes[0].width - 320 * 72 / 25.4) < 0.01 &&
                std::abs(sizes[0].height - 475 * 72 / 25.4) < 0.01);
        const auto text = test::run_program({"pdftotext", "-layout", out.string(), "-"});
        for (int k = 1; k <= 24; ++k) {
            const QString label = QStringLiteral("F%1").arg(k);
            QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\b").arg(label))
                         .match(QString::fromStdString(text.output))
                         .hasMatch(),
                     qPrintable(label));
        }
    }
}

namespace {

// Every message box the act shows, closed as it comes.
QStringList messages_of(const std::function<void()>& act) {
    QStringList shown;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            shown << box->text();
            test::close_modal(box);
        }
    });
    closer.start();
    act();
    closer.stop();
    return shown;
}

// The written sheet, read back: `placed` pages on it, each page and mark
// inside the default print area, 315 x 450 mm centred on it.
bool placed_inside_print_area(const fs::path& file, int placed) {
    test::print_area_rules rules;
    rules.print_w = test::print_area_mm(315), rules.print_h = test::print_area_mm(450);
    const auto report = test::check_print_area(file, rules);
    if (!report.inside()) qWarning("%s", report.text().c_str());
    return report.inside() && report.pages == std::vector<int>{placed};
}

bool is_sheet_mm(const fs::path& file, double w, double h) {
    const auto sizes = test::pdfinfo_page_sizes(file);
    return sizes.size() == 1 && std::abs(sizes[0].width - w * 72 / 25.4) < 0.01 &&
           std::abs(sizes[0].height - h * 72 / 25.4) < 0.01;
}

}  // namespace

// Eight A6 pages, Height Wise with the form's cut marks (2 mm of room at
// each edge) and Color Strip unticked: the typed 320 x 475 mm sheet holds 2
// across 311 mm by 3 down 446, the sheet turned 4 across 446 by 2 down 311,
// all eight. The run turns it and says so; the Sheet Size fields keep what
// the user typed, as the run only lays out on the turned sheet. In Work &
// Turn the halves are laid on the turned sheet too (4 fronts of A6 on
// halves of 237.5 x 320 against 3 on halves of 160 x 475), the message says
// so before it says how the sheet goes back, and the halves join into one
// sheet of 475 x 320 mm.
void gang_window_test::a_turned_sheet_is_named_and_the_fields_keep_what_was_typed() {
    test::temp_folder dir;
    fs::create_directories(dir / "scripts");
    test::write_bytes(dir / "a6.pdf",
                      test::sized_cards(std::vector<std::pair<double, double>>(8, {105, 148}), true));
    app_state state;
    state.pref_unit = "mm";
    state.scripts_folder = dir / "scripts";
    gang_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::qWait(250);
    auto* strip = w.findChild<QCheckBox*>(QStringLiteral("color_strip"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(4, strip->height() / 2));
    QVERIFY(!strip->isChecked());
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("cut_mark"))->isChecked());
    QCOMPARE(
        test::message_of_saying_yes([&] { test::controls::drop_file(w.action_button(), dir / "a6.pdf"); }),
        QStringLiteral("Ganged up file a6_gang_height.pdf created on the sheet turned to 475 x 320 mm."));
    QVERIFY_QPDF_CHECK_OK(dir / "a6_gang_height.pdf");
    QVERIFY(is_sheet_mm(dir / "a6_gang_height.pdf", 475, 320));
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("sh_ht"))->text(), QStringLiteral("475.00"));

    QTest::mouseClick(w.turn(), Qt::LeftButton, {}, QPoint(4, w.turn()->height() / 2));
    QVERIFY(w.turn()->isChecked());
    const QStringList shown =
        messages_of([&] { test::controls::drop_file(w.action_button(), dir / "a6.pdf"); });
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.front(),
             QStringLiteral("Ganged up files a6_gang_height_front.pdf and a6_gang_height_back.pdf created on "
                            "the sheet turned to 475 x 320 mm.\nTurn over the side edge."));
    QVERIFY(is_sheet_mm(dir / "a6_gang_height_front.pdf", 237.5, 320));
    QVERIFY(is_sheet_mm(dir / "a6_gang_height_back.pdf", 237.5, 320));
    const fs::path joined = dir / "a6_gang_height_front_Combined_joined.pdf";
    QVERIFY2(fs::exists(joined), qPrintable(shown.join(QStringLiteral(" | "))));
    QVERIFY_QPDF_CHECK_OK(joined);
    QVERIFY(is_sheet_mm(joined, 475, 320));
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("sh_ht"))->text(), QStringLiteral("475.00"));
}

// The user types a Left Margin with three decimals and leaves it with Tab:
// neither sheet holds it (the typed sheet from 4.5 mm, 2.5 in at its side
// and the marks' 2; the turned one from 14.5), and the refusal quotes what
// was typed, with the typed sheet's least. Pages of 400 x 500 mm are larger than the print
// area either way round: beside a Top Margin of 5 mm the run says no page
// fits, as no margin would place one.
void gang_window_test::a_margin_is_refused_as_typed_and_a_page_too_large_for_any_margin_is_said_so() {
    test::temp_folder dir;
    test::write_bytes(dir / "a6.pdf",
                      test::sized_cards(std::vector<std::pair<double, double>>(8, {105, 148}), false));
    test::write_bytes(dir / "big.pdf",
                      test::sized_cards(std::vector<std::pair<double, double>>(2, {400, 500}), false));
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* strip = w.findChild<QCheckBox*>(QStringLiteral("color_strip"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(4, strip->height() / 2));
    QLineEdit* left = w.findChild<QLineEdit*>(QStringLiteral("left_margin"));
    test::controls::click_and_type(left, QStringLiteral("3.456"));
    QTest::keyClick(left, Qt::Key_Tab);
    QCOMPARE(
        test::message_of_saying_yes([&] { test::controls::drop_file(w.action_button(), dir / "a6.pdf"); }),
        QStringLiteral(
            "Left margin \"3.456\" puts the cut marks outside the print area; the least is 4.5 mm."));
    QVERIFY(!fs::exists(dir / "a6_gang_height.pdf"));

    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    test::controls::click_and_type(left, QString());
    QTest::keyClick(left, Qt::Key_Tab);
    QLineEdit* top = w.findChild<QLineEdit*>(QStringLiteral("top_margin"));
    test::controls::click_and_type(top, QStringLiteral("5"));
    QTest::keyClick(top, Qt::Key_Tab);
    QCOMPARE(
        test::message_of_saying_yes([&] { test::controls::drop_file(w.action_button(), dir / "big.pdf"); }),
        QStringLiteral("No page of big.pdf fits on the sheet, so big_gang_height.pdf was not written."));
    QVERIFY(!fs::exists(dir / "big_gang_height.pdf"));
}

// Eight A6 Height Wise with the form's cut marks: the user types Margin
// Left 10 mm (1 cm), leaves it with Tab and clicks the button. The typed
// sheet holds it and places 2 across the 305.5 mm right of it by 3 down
// 446: 6, naming the two left off; the turned sheet would hold all eight
// but not the margin, so it is not taken, and no margin is refused.
void gang_window_test::a_margin_only_the_typed_sheet_holds_lays_the_job_on_it() {
    for (const char* unit : {"mm", "cm"}) {
        test::temp_folder dir;
        test::write_bytes(dir / "a6.pdf",
                          test::sized_cards(std::vector<std::pair<double, double>>(8, {105, 148}), false));
        app_state state;
        state.pref_unit = unit;
        gang_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("cut_mark"))->isChecked());
        QLineEdit* left = w.findChild<QLineEdit*>(QStringLiteral("left_margin"));
        const QString said = test::typed_then_run(
            w, left, QString::fromLatin1(std::string(unit) == "mm" ? "10" : "1"), {dir / "a6.pdf"});
        QCOMPARE(said,
                 QStringLiteral("Ganged up file a6_gang_height.pdf created.\nThese pages do not fit on the "
                                "sheet of a6_gang_height.pdf and were left off: 7, 8."));
        const fs::path out = dir / "a6_gang_height.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        QVERIFY(is_sheet_mm(out, 320, 475));
        QVERIFY(placed_inside_print_area(out, 6));
    }
}

// 48 cards of 90 x 55 mm as 24 pairs, Size Wise, Front & Back, the form's
// cut marks and colour strip, Top Margin 14.5 mm typed and left with Tab:
// Height Wise would hang 8 rows of 3 from the margin, 440 mm of the 446
// under it; the strip takes its 5 mm above the cards, and 8 rows still
// end 1 mm above the marks' room at the print area's foot. So the typed
// sheet takes all 24 a side, as the grid does, and is not turned.
void gang_window_test::size_wise_places_the_grid_the_typed_sheet_holds() {
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", test::front_back_cards(48, 90, 55));
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.gang_type(0), Qt::LeftButton, {}, QPoint(4, w.gang_type(0)->height() / 2));
    QVERIFY(w.gang_type(0)->isChecked());
    QTest::mouseClick(w.frontback(), Qt::LeftButton, {}, QPoint(4, w.frontback()->height() / 2));
    QVERIFY(w.frontback()->isChecked());
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("color_strip"))->isChecked());
    QLineEdit* top = w.findChild<QLineEdit*>(QStringLiteral("top_margin"));
    const QString said = test::typed_then_run(w, top, QStringLiteral("14.5"), {dir / "cards.pdf"});
    QCOMPARE(said, QStringLiteral("Ganged up files cards_gang_size_front.pdf and cards_gang_size_back.pdf "
                                  "created.\nTurn over the side edge."));
    for (const char* name : {"cards_gang_size_front.pdf", "cards_gang_size_back.pdf"}) {
        const fs::path out = dir / name;
        QVERIFY_QPDF_CHECK_OK(out);
        QVERIFY(is_sheet_mm(out, 320, 475));
        QVERIFY(placed_inside_print_area(out, 24));
    }
}

// A replayed line that names Front after Front & Back (or Work & Turn)
// cannot untick it: the boxes are locked with Front ticked, as a user
// finds them, and the run writes the front file and the back file.
void gang_window_test::a_replayed_two_sided_line_keeps_front_ticked() {
    for (const char* line : {"gang_type~0,1,0|frontback~1|front~0\r", "gang_type~0,1,0|turn~1|back~1\r"}) {
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf",
                          test::sized_cards(std::vector<std::pair<double, double>>(4, {105, 148}), true));
        app_state state;
        state.pref_unit = "mm";
        state.run_mode = "r";
        state.script_file.open_text(line);
        state.files = {dir / "job.pdf"};
        gang_window w(nullptr, state);
        w.timer()->stop();  // the run is started here, not by the hand-over
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(w.front()->isChecked(), line);
        QVERIFY2(!w.back()->isChecked(), line);
        QVERIFY2(!w.front()->isEnabled() && !w.back()->isEnabled(), line);
        messages_of([&] { w.do_action(); });
        QVERIFY2(fs::exists(dir / "job_gang_height_front.pdf"), line);
        QVERIFY2(fs::exists(dir / "job_gang_height_back.pdf"), line);
        QVERIFY_QPDF_CHECK_OK(dir / "job_gang_height_front.pdf");
        QCOMPARE(state.files.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(state.files[0].filename().string()),
                 QStringLiteral("job_gang_height_front.pdf"));
    }
}

QTEST_MAIN(gang_window_test)
#include "gang_window_qtest.moc"
