/*
 * Drives the centre pin window as a user would, by clicks, typed text and dropped files, and
 * compares the control state, the messages shown and the PDFs written. A test builds its book in a
 * temporary folder, sets up an app_state, opens the window on it and triggers a run, which writes
 * "<name>_imposed.pdf" beside the input. The strictest checks are byte comparisons: a window run
 * must equal a headless run of the same settings, and a replayed run must equal the recorded one.
 * State has to be filled in before the window is constructed, because the opening controls depend
 * on it.
 */
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/recording_user_port.h"
#include "tools/imposition/centre_pin/centre_pin_window.h"
#include "tools/tool_engines.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/reporting_line_edit.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::centre_pin_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::control;
using test::controls::drop_file;
using test::controls::field;
using test::controls::place_of;
using test::controls::text_of;
using test::controls::type_into;

using test::message_of_saying_yes;

// The page is 283.46 x 425.2 pt, which is 100 x 150 mm (283.46 * 25.4 / 72 = 100.0). Expected
// texts further down, such as the 1.96 in limit on Bleed, are worked out from this size and change
// with it.
std::string pages(int count) { return test::simple_pdf(count, 283.46, 425.2); }

// The window shown and active, its file chooser answering `file`.
bool shown_with_file(centre_pin_window& w, const fs::path& file) {
    // The path is captured by value, since the window keeps the chooser after this function has
    // returned. The answer is the same for every later click on the run button, until a test sets
    // another chooser.
    w.set_file_chooser(
        [file](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{file}; });
    w.show();
    w.activateWindow();
    // Focus moves and key clicks need an active window. The wait gives up with false after a
    // timeout, which is why callers wrap this in QVERIFY.
    return QTest::qWaitForWindowActive(&w);
}

// The message the click on the run button shows, every question answered yes.
QString click_run(centre_pin_window& w) {
    // When a run shows more than one message, the texts come back joined by "|": a question about
    // blank pages stands before the report of the created file.
    return message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
}

// The bytes a headless run of `line` writes for `input`, copied into a
// folder of its own.
std::string headless_bytes(const fs::path& folder, const std::string& input, const std::string& line) {
    // The output is named after the input and placed beside it, so two runs in one folder would
    // overwrite each other. Callers therefore pass a different subfolder for each job.
    fs::create_directories(folder);
    test::write_bytes(folder / "book.pdf", input);
    test::recording_user_port user;
    const auto run = orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), "centre_pin", line,
                                                       {folder / "book.pdf"}, user);
    // A failed run gives an empty string. Callers check that their reference bytes are not empty,
    // because two empty results would otherwise compare as equal.
    if (run.reports.size() != 1 || !run.reports[0].ok) return {};
    return test::read_bytes(folder / "book_imposed.pdf");
}

// Clicks into a field, types over it and leaves it with Tab.
void type_and_tab(QWidget* w, const char* name, const QString& text) {
    // Tab takes the focus out of the field, which is when a typed length is taken over and
    // rewritten in the preferred unit. The events are then processed so that controls depending on
    // the field have settled before the caller looks at them.
    QLineEdit* f = field(w, name);
    test::controls::click_and_type(f, text);
    QTest::keyClick(f, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

}  // namespace

// Qt Test runs the private slots in the order declared here. Each test makes its own state, window
// and folder, so one can be run alone or moved without affecting the rest.
class centre_pin_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, ahead of all the tests, so the windows are registered before
    // any replay starts.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state_in_the_preferred_unit();
    void rules_follow_the_controls();
    void help_shows_the_tool_text();
    void dropped_files_run_and_are_reported();
    void recorded_run_replays_to_the_same_bytes();
    void typed_lengths_run_exactly_or_are_refused_by_name();
    void a_bleed_wider_than_the_page_is_refused_with_the_most();
    void a_page_of_another_size_is_refused_by_its_number_and_both_sizes();
    void the_note_size_runs_with_its_turn_or_is_refused_by_name();
    void a_job_recorded_under_cm_and_in_replays_under_mm();
    void a_waiting_replay_shows_resume_and_closes_after_its_run();
    void layout_and_screenshot();
};

void centre_pin_window_test::opening_state_in_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    centre_pin_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Centre Pin Books & Sections"));
    // The ampersand is doubled because Qt reads a single "&" in a tab's text as the mark of a
    // shortcut key. A window title has no such rule and holds it once.
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("CENTRE PIN BOOK && SECTIONS"));
    QVERIFY(w.findChild<QRadioButton*>("hor_0")->isChecked());
    QVERIFY(!w.findChild<QRadioButton*>("hor_1")->isChecked());
    QVERIFY(!box(&w, "last_rotate")->isChecked());
    // The rotate box can be used only under the second radio button, hor_1, so it starts disabled.
    QVERIFY(!box(&w, "last_rotate")->isEnabled());
    QCOMPARE(text_of(&w, "bleed"), QString());
    QCOMPARE(text_of(&w, "thick"), QString());
    // Centre depends on a Bleed and creep scaling on a Creep Value. Both fields open empty, so
    // both boxes open disabled.
    QVERIFY(!box(&w, "centre_bleed")->isEnabled());
    QVERIFY(!box(&w, "creep_scale")->isEnabled());
    QVERIFY(!box(&w, "auto_blanks")->isChecked());
    QVERIFY(box(&w, "cut_marks")->isChecked());
    QVERIFY(box(&w, "ecut_marks")->isChecked());
    QCOMPARE(text_of(&w, "extra"), QStringLiteral("0"));
    QCOMPARE(text_of(&w, "odd_sec_no"), QStringLiteral("1"));
    QVERIFY(!field(&w, "min_pages")->isEnabled());
    QVERIFY(!field(&w, "odd_sec_no")->isEnabled());
    QCOMPARE(text_of(&w, "Label13"), QStringLiteral("SADDLE STITCH"));
    QCOMPARE(text_of(&w, "Label23"), QStringLiteral("section before last"));
    for (const char* unit :
         {"unit_label_0", "unit_label_1", "unit_label_2", "unit_label_3", "note_labelunits"})
        QCOMPARE(text_of(&w, unit), QStringLiteral("in"));
    // isHidden is asked instead of isVisible because this window is never shown: isVisible would
    // be false for every control in it, while isHidden is true only for those hidden in their own
    // right.
    QVERIFY(control(&w, "sec_mark")->isHidden());
    QVERIFY(control(&w, "note_text")->isHidden());
    QCOMPARE(text_of(&w, "cut_color"), QStringLiteral("0 0 0 1"));
    QVERIFY(w.progress()->isHidden());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
}

void centre_pin_window_test::rules_follow_the_controls() {
    app_state state;
    state.pref_unit = "mm";
    centre_pin_window w(nullptr, state);
    // One tick both reveals the note group and fills it with defaults, including "filename" in
    // desc, a field that lies outside the group.
    QTest::mouseClick(box(&w, "auto_blanks"), Qt::LeftButton);
    QCOMPARE(text_of(&w, "note_text"), QStringLiteral("Notes"));
    QCOMPARE(text_of(&w, "note_size"), QStringLiteral("40"));
    QCOMPARE(text_of(&w, "note_x"), QString());
    QCOMPARE(text_of(&w, "note_y"), QStringLiteral("-40"));
    QCOMPARE(text_of(&w, "desc"), QStringLiteral("filename"));
    for (const char* name : {"note_label", "note_labelsize", "note_labelx", "note_labely", "note_text",
                             "note_size", "note_x", "note_y", "note_labelunits"})
        QVERIFY2(!control(&w, name)->isHidden(), name);
    QCOMPARE(text_of(&w, "note_label"), QStringLiteral("Note, Size & Location"));
    // The second click takes the tick away again, and must also clear the "filename" that the
    // first one put into desc.
    QTest::mouseClick(box(&w, "auto_blanks"), Qt::LeftButton);
    QVERIFY(control(&w, "note_text")->isHidden());
    QCOMPARE(text_of(&w, "desc"), QString());

    // A section length turns the job from saddle stitch to section sewed: it fills and enables the
    // minimum pages, shows the marker group and ticks its box. custom_sec stays disabled.
    type_into(&w, "sec_pages", QStringLiteral("16"));
    QCOMPARE(text_of(&w, "Label13"), QStringLiteral("SECTION SEWED"));
    QCOMPARE(text_of(&w, "min_pages"), QStringLiteral("4"));
    QVERIFY(field(&w, "min_pages")->isEnabled());
    QVERIFY(!field(&w, "custom_sec")->isEnabled());
    QVERIFY(!control(&w, "sec_mark")->isHidden());
    QVERIFY(box(&w, "sec_mark")->isChecked());
    QCOMPARE(text_of(&w, "sm_width"), QStringLiteral("3.00"));
    // The label follows the number: "section" for the opening value 1, "sections" for 2.
    type_into(&w, "odd_sec_no", QStringLiteral("2"));
    QCOMPARE(text_of(&w, "Label23"), QStringLiteral("sections before last"));

    // Choosing hor_1 only makes the rotate box available and must not tick it.
    QTest::mouseClick(w.findChild<QRadioButton*>("hor_1"), Qt::LeftButton);
    QVERIFY(box(&w, "last_rotate")->isEnabled());
    QVERIFY(!box(&w, "last_rotate")->isChecked());

    // A unit typed after the number is accepted and dropped from the display. Bleed is shown with
    // two decimals and the thickness with three, as a creep value is often far below a millimetre.
    type_into(&w, "bleed", QStringLiteral("3mm"));
    QCOMPARE(text_of(&w, "bleed"), QStringLiteral("3.00"));
    QVERIFY(box(&w, "centre_bleed")->isChecked());
    type_into(&w, "thick", QStringLiteral("0.1mm"));
    QCOMPARE(text_of(&w, "thick"), QStringLiteral("0.100"));
    QVERIFY(box(&w, "creep_scale")->isEnabled());

    w.findChild<orvane::ui::color_picker*>("cut_color_picker")
        ->select_row(2, orvane::ui::change_report::if_changed);
    QCOMPARE(text_of(&w, "cut_color"), QStringLiteral("0 1 1 0"));
    // The engine's settings follow the picker at once, without a run, so the field and the engine
    // cannot disagree about the colour.
    QCOMPARE(w.pin_engine().settings().cut_color, std::string("0 1 1 0"));
}

void centre_pin_window_test::help_shows_the_tool_text() {
    app_state state;
    state.pref_unit = "mm";
    centre_pin_window w(nullptr, state);
    QString title, text;
    // The handler is set before the click because a modal window runs its own event loop: the
    // click does not return until the window is closed, so nothing after it could read or close
    // the help.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        // If some other dialog opens, the cast gives null and the text stays empty, which fails
        // the startsWith check below.
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("CENTRE PIN & SECTIONS- Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.endsWith(QStringLiteral("suffixed to the input file name. ")));
}

void centre_pin_window_test::dropped_files_run_and_are_reported() {
    test::temp_folder t;
    test::write_bytes(t / "book.pdf", pages(8));
    test::write_bytes(t / "sewn.pdf", pages(24));
    app_state state;
    state.pref_unit = "mm";
    centre_pin_window w(nullptr, state);
    QCOMPARE(message_of_saying_yes([&] { drop_file(w.action_button(), t / "book.pdf"); }),
             QStringLiteral("Imposed file book_imposed.pdf created.\nTurn over the side edge."));
    QVERIFY_QPDF_CHECK_OK(t / "book_imposed.pdf");
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    // A dropped file is used for that run only; the file field must not keep its name.
    QVERIFY(w.pdf_file()->text().isEmpty());

    type_into(&w, "sec_pages", QStringLiteral("16"));
    const QString sewn = message_of_saying_yes([&] { drop_file(w.action_button(), t / "sewn.pdf"); });
    QVERIFY2(sewn.startsWith(QStringLiteral("Imposed file sewn_imposed.pdf created.")), qPrintable(sewn));
    // Twenty-four pages at 16 to a section leave 8 over, so the book is one section of 8 and one
    // of 16.
    QVERIFY2(sewn.contains(QStringLiteral("Section details : 1x8,1x16")), qPrintable(sewn));
    QVERIFY_QPDF_CHECK_OK(t / "sewn_imposed.pdf");

    // Thirteen pages: the question, then the book of sixteen.
    test::write_bytes(t / "odd.pdf", pages(13));
    // The same window serves all three drops, so the 16 typed for the sewn book has to be cleared
    // to get back to saddle stitch.
    type_into(&w, "sec_pages", QString());
    QCOMPARE(message_of_saying_yes([&] { drop_file(w.action_button(), t / "odd.pdf"); }),
             QStringLiteral("Add 3 blank pages at end and proceed ?|Imposed file odd_imposed.pdf "
                            "created.\nTurn over the side edge."));
    // 13 pages and 3 blanks make 16, and two pages lie side by side on each sheet side, which
    // gives 8 output pages.
    QCOMPARE(test::pdfinfo_page_sizes(t / "odd_imposed.pdf").size(), 8u);
}

void centre_pin_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = pages(24);
    test::recorded_replay run(t.path(), input, "mm");
    // This is a reference, because the window has to work on the very state that is being
    // recorded.
    app_state& state = run.recording;
    {
        // The inner scope destroys the window before the recording is stopped and its script read.
        centre_pin_window w(nullptr, state);
        QTest::mouseClick(w.findChild<QRadioButton*>("hor_1"), Qt::LeftButton);
        type_into(&w, "sec_pages", QStringLiteral("16"));
        type_into(&w, "min_pages", QStringLiteral("8"));
        type_into(&w, "desc", QStringLiteral("Job 12"));
        type_into(&w, "bleed", QStringLiteral("3"));
        type_into(&w, "extra", QStringLiteral("5"));
        type_into(&w, "thick", QStringLiteral("0.2"));
        // The creep box can be clicked only once a thickness is entered, so this click has to
        // follow the typing above.
        QTest::mouseClick(box(&w, "creep_scale"), Qt::LeftButton);
        w.findChild<orvane::ui::color_picker*>("ecut_color_picker")
            ->select_row(4, orvane::ui::change_report::if_changed);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of_saying_yes([&] { w.do_action(); });
        QVERIFY2(shown.startsWith(QStringLiteral("Imposed file in_imposed.pdf created.")), qPrintable(shown));
        // After a run the state's file list holds the output in place of the input.
        QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "in_imposed.pdf"});
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("centre_pin"));
    // The line holds each control as name~value. The radio pair is "0,1", meaning the second is
    // chosen. A typed length keeps its typed form, so Bleed is "3" although the field shows
    // "3.00", while the marker width, filled in by the window, is recorded as "3.00". The unit
    // comes last, and without it the bare numbers could not be read.
    QCOMPARE(
        QString::fromStdString(lines[2]),
        QStringLiteral(
            "hor~0,1|last_rotate~0|auto_blanks~0|sec_pages~16|min_pages~8|odd_sec_no~1|desc~Job 12|"
            "bleed~3|centre_bleed~1|extra~5|thick~0.2|creep_scale~1|cut_marks~1|cut_color_picker~0|"
            "cut_color~0 0 0 1|ecut_marks~1|ecut_color_picker~4|ecut_color~1 1 0 0|custom_sec~|sec_mark~1|"
            "sm_width~3.00|scut_color_picker~0|scut_color~0 0 0 "
            "1|note_text~|note_size~|note_x~|note_y~|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_imposed.pdf");

    const QString shown = run.replay(test::reply::yes);
    QVERIFY2(shown.startsWith(QStringLiteral("Imposed file in_imposed.pdf created.")), qPrintable(shown));
    QVERIFY(!run.runner.stopped());
    QVERIFY(run.replaying.openwindows.empty());
    QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_imposed.pdf");
    QVERIFY2(test::read_bytes(t / "recorded" / "in_imposed.pdf") ==
                 test::read_bytes(t / "replayed" / "in_imposed.pdf"),
             "the replayed output differs from the recorded one");
}

void centre_pin_window_test::typed_lengths_run_exactly_or_are_refused_by_name() {
    test::temp_folder t;
    const std::string input = pages(8);
    test::write_bytes(t / "book.pdf", input);
    app_state state;
    state.pref_unit = "in";
    centre_pin_window w(nullptr, state);
    QVERIFY(shown_with_file(w, t / "book.pdf"));

    // Under inches "2cm" shows as 0.79 and "5mm" as 0.20, and they run as
    // exactly 20 mm and 5 mm; the creep value, left by the click on the
    // button, as exactly 0.1 mm.
    type_and_tab(&w, "bleed", QStringLiteral("2cm"));
    QCOMPARE(text_of(&w, "bleed"), QStringLiteral("0.79"));
    QVERIFY(box(&w, "centre_bleed")->isChecked());
    type_and_tab(&w, "extra", QStringLiteral("5mm"));
    QCOMPARE(text_of(&w, "extra"), QStringLiteral("0.20"));
    test::controls::click_and_type(field(&w, "thick"), QStringLiteral("0.1mm"));
    // 0.1 mm is 0.0039 in, shown as 0.004. Read back from the display it would be 0.1016 mm, so
    // the run has to work from the typed text.
    QCOMPARE(text_of(&w, "thick"), QStringLiteral("0.004"));
    QCOMPARE(click_run(w),
             QStringLiteral("Imposed file book_imposed.pdf created.\nTurn over the side edge."));
    QVERIFY_QPDF_CHECK_OK(t / "book_imposed.pdf");
    const std::string millimetres =
        headless_bytes(t / "mm", input, "bleed~20|centre_bleed~1|extra~5|thick~0.1|pref_unit~mm");
    QVERIFY(!millimetres.empty());
    // Equal bytes show that no rounding got in. The displayed 0.79 in would be 20.07 mm and the
    // displayed 0.20 in 5.08 mm.
    QVERIFY2(test::read_bytes(t / "book_imposed.pdf") == millimetres,
             "2cm, 5mm and 0.1mm typed under inches differ from 20, 5 and 0.1 mm");
    // Typed as the two-decimal inches the fields show, they are other lengths.
    QVERIFY(headless_bytes(t / "shown", input,
                           "bleed~0.79|centre_bleed~1|extra~0.20|thick~0.004|pref_unit~in") != millimetres);

    // A text that is no length: refused by the field's name, after a Tab or
    // the click on the button, and nothing is written.
    fs::remove(t / "book_imposed.pdf");
    // A decimal comma is not accepted, and the text must not be cut down to the 70 it begins with.
    // The refusal quotes it exactly as typed.
    type_and_tab(&w, "bleed", QStringLiteral("70,5"));
    QCOMPARE(click_run(w), QStringLiteral("Bleed \"70,5\" is not a number."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
    // Each refused field is put right before the next is tried, so that the next message can only
    // come from the field under test.
    type_and_tab(&w, "bleed", QStringLiteral("3"));
    test::controls::click_and_type(field(&w, "extra"), QStringLiteral("320abc"));
    QCOMPARE(click_run(w), QStringLiteral("Extra Space \"320abc\" is not a number."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
    type_and_tab(&w, "extra", QStringLiteral("0"));
    // 1e999 has the form of a number but is beyond the range of a double, so it is refused like
    // any other unreadable text instead of running as infinity.
    test::controls::click_and_type(field(&w, "thick"), QStringLiteral("1e999"));
    QCOMPARE(click_run(w), QStringLiteral("Creep Value \"1e999\" is not a number."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
}

// Pages of 100 x 150 mm under inches: a Bleed of 3 in, a unit slip, typed
// and left with Tab, ticks Centre and leaves no page inside the trim (each
// page loses it at the spine and at its outer edge: under 3.94 / 2 in); the
// click on the button is refused by name with the most, and nothing is
// written. The most typed runs.
void centre_pin_window_test::a_bleed_wider_than_the_page_is_refused_with_the_most() {
    test::temp_folder t;
    test::write_bytes(t / "book.pdf", pages(8));
    app_state state;
    state.pref_unit = "in";
    centre_pin_window w(nullptr, state);
    QVERIFY(shown_with_file(w, t / "book.pdf"));
    type_and_tab(&w, "bleed", QStringLiteral("3"));
    QVERIFY(box(&w, "centre_bleed")->isChecked());
    QCOMPARE(click_run(w),
             QStringLiteral("Bleed \"3\" leaves no page inside the trim; the most is 1.96 in."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
    // Half the page width is 3.937 / 2 = 1.968 in. The message rounds this down to 1.96, because
    // 1.97 would already be too much and the value it offers has to run.
    type_and_tab(&w, "bleed", QStringLiteral("1.96"));
    QCOMPARE(click_run(w),
             QStringLiteral("Imposed file book_imposed.pdf created.\nTurn over the side edge."));
    QVERIFY_QPDF_CHECK_OK(t / "book_imposed.pdf");
}

// Eight pages of 100 x 150 mm (283.46 x 425.2 pt): page 1 alone a point a
// side smaller is imposed in the cell of the other seven; page 5 a hair
// past a point a side wider (285.48 pt, 100.71 mm) is refused by its
// number and both sizes, nothing written.
std::string book_with(int page, double dw, double dh) {
    // Sizes are kept in millimetres here, while the changes dw and dh arrive in points. The page
    // number counts from 1 and must lie within 1 to 8, as it indexes this vector without a check.
    std::vector<std::pair<double, double>> mm(8, {283.46 * 25.4 / 72, 425.2 * 25.4 / 72});
    mm[std::size_t(page - 1)].first += dw * 25.4 / 72;
    mm[std::size_t(page - 1)].second += dh * 25.4 / 72;
    return test::sized_cards(mm, false);
}

void centre_pin_window_test::a_page_of_another_size_is_refused_by_its_number_and_both_sizes() {
    test::temp_folder t;
    app_state state;
    state.pref_unit = "mm";
    centre_pin_window w(nullptr, state);
    // Two points off the width and the height is one point a side, still within what is accepted
    // as the same size.
    test::write_bytes(t / "near.pdf", book_with(1, -2, -2));
    QVERIFY(shown_with_file(w, t / "near.pdf"));
    QCOMPARE(click_run(w),
             QStringLiteral("Imposed file near_imposed.pdf created.\nTurn over the side edge."));
    QVERIFY_QPDF_CHECK_OK(t / "near_imposed.pdf");
    // 2.02 pt is 1.01 a side, just past the limit. Together with the page above it pins the
    // tolerance from both directions.
    test::write_bytes(t / "past.pdf", book_with(5, 2.02, 0));
    // The window is reused with a new chooser. Capturing the folder by reference works because it
    // is declared before the window and so outlives it.
    w.set_file_chooser(
        [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "past.pdf"}; });
    QCOMPARE(click_run(w),
             QStringLiteral(
                 "Cannot impose file with different page sizes: page 5 is 100.71 x 150 mm, the others 100 x "
                 "150 mm.\n"
                 "Please use Scale or Resize module to set all pages to maximum or "
                 "minimum size."));
    QVERIFY(!fs::exists(t / "past_imposed.pdf"));
}

// The note's Size holds its size and, after a ",", its turn: typed into the
// field and left with Tab, it runs as the headless job with that text; a
// text that is no size is refused naming the field, nothing written.
void centre_pin_window_test::the_note_size_runs_with_its_turn_or_is_refused_by_name() {
    test::temp_folder t;
    const std::string input = pages(5);
    test::write_bytes(t / "book.pdf", input);
    app_state state;
    state.pref_unit = "mm";
    centre_pin_window w(nullptr, state);
    QVERIFY(shown_with_file(w, t / "book.pdf"));
    // The note fields are hidden until this box is ticked, so the click has to come before
    // anything is typed into them.
    QTest::mouseClick(box(&w, "auto_blanks"), Qt::LeftButton);
    QCOMPARE(text_of(&w, "note_size"), QStringLiteral("40"));
    type_and_tab(&w, "note_size", QStringLiteral("20,90"));
    QVERIFY(click_run(w).contains(QStringLiteral("Imposed file book_imposed.pdf created.")));
    QVERIFY_QPDF_CHECK_OK(t / "book_imposed.pdf");
    // The headless copy keeps the name book.pdf but lies in its own folder, so its output does not
    // replace the one the window has just written.
    fs::create_directories(t / "headless");
    test::write_bytes(t / "headless" / "book.pdf", input);
    test::recording_user_port user;
    // Five pages need three blanks to make eight, and the run asks before adding them. This answer
    // matches the yes that click_run gives in the window.
    user.answers = {true};
    const auto run = orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), "centre_pin",
                                                       "auto_blanks~1|note_size~20,90|pref_unit~mm",
                                                       {t / "headless" / "book.pdf"}, user);
    QCOMPARE(run.reports.size(), std::size_t{1});
    QVERIFY(run.reports[0].ok);
    QVERIFY2(
        test::read_bytes(t / "book_imposed.pdf") == test::read_bytes(t / "headless" / "book_imposed.pdf"),
        "the note size typed differs from its headless job");

    // The earlier output is removed first; otherwise the checks below could not tell that the
    // refused runs wrote nothing.
    fs::remove(t / "book_imposed.pdf");
    type_and_tab(&w, "note_size", QStringLiteral("2abc"));
    QCOMPARE(click_run(w), QStringLiteral("Size \"2abc\" is not a number."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
    test::controls::click_and_type(field(&w, "note_size"), QStringLiteral("-5,90"));
    QCOMPARE(click_run(w), QStringLiteral("Size \"-5,90\" is not more than 0."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
    // A note at size 0 prints nothing, and was written "0 Tf".
    test::controls::click_and_type(field(&w, "note_size"), QStringLiteral("0"));
    QCOMPARE(click_run(w), QStringLiteral("Size \"0\" is not more than 0."));
    QVERIFY(!fs::exists(t / "book_imposed.pdf"));
}

void centre_pin_window_test::a_job_recorded_under_cm_and_in_replays_under_mm() {
    struct row {
        const char* unit;
        QString bleed, extra, thick, width;
    };
    const std::string input = pages(16);
    test::temp_folder mm;
    // One millimetre job serves as the reference for both units, for the recorded runs, the
    // replays and the headless runs alike.
    const std::string millimetres = headless_bytes(
        mm / "mm", input, "sec_pages~16|bleed~3|centre_bleed~1|extra~5|thick~0.1|pref_unit~mm");
    QVERIFY(!millimetres.empty());
    // Both rows mean 3 mm, 5 mm and 0.1 mm. The cm row mixes bare numbers, read in the preferred
    // unit (0.3 cm is 3 mm), with a suffixed one, and the inch row gives a suffix each time. The
    // marker's 3 mm shows as 0.30 cm or 0.12 in (3 / 25.4 = 0.118).
    for (const row& r :
         {row{"cm", "0.3", "5mm", "0.01", "0.30"}, row{"in", "3mm", "0.5cm", "0.1mm", "0.12"}}) {
        test::temp_folder t;
        test::recorded_replay run(t.path(), input, r.unit);
        {
            centre_pin_window w(nullptr, run.recording);
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            type_and_tab(&w, "sec_pages", QStringLiteral("16"));
            // The section marker's 3 mm, shown in the unit.
            QCOMPARE(text_of(&w, "sm_width"), r.width);
            type_and_tab(&w, "bleed", r.bleed);
            type_and_tab(&w, "extra", r.extra);
            type_and_tab(&w, "thick", r.thick);
            run.recording.files = {t / "recorded" / "in.pdf"};
            const QString shown = message_of_saying_yes([&] { w.do_action(); });
            QVERIFY2(shown.startsWith(QStringLiteral("Imposed file in_imposed.pdf created.")),
                     qPrintable(shown));
        }
        QVERIFY(run.stop_recording());
        const auto lines = run.script_lines();
        QVERIFY(lines.size() >= 3);
        QVERIFY2(lines[2].ends_with(std::string("|pref_unit~") + r.unit), lines[2].c_str());
        QVERIFY2(test::read_bytes(t / "recorded" / "in_imposed.pdf") == millimetres, r.unit);
        // Replayed with millimetres preferred, the lines' lengths read in
        // the unit they were recorded in.
        run.replaying.pref_unit = "mm";
        const QString shown = run.replay(test::reply::yes);
        QVERIFY2(shown.startsWith(QStringLiteral("Imposed file in_imposed.pdf created.")), qPrintable(shown));
        QVERIFY2(test::read_bytes(t / "replayed" / "in_imposed.pdf") == millimetres, r.unit);
        // The unit in the script applies to the replayed step alone and must not replace the
        // user's own preference.
        QCOMPARE(run.replaying.pref_unit, std::string("mm"));
        const std::string line = lines[2];
        // The recorded line is also run without a window, so the headless path has to honour its
        // pref_unit in the same way.
        QVERIFY(headless_bytes(t / "headless", input, line) == millimetres);
    }
}

void centre_pin_window_test::a_waiting_replay_shows_resume_and_closes_after_its_run() {
    test::temp_folder t;
    test::write_bytes(t / "book.pdf", pages(8));
    app_state state;
    state.pref_unit = "mm";
    // The mode, the wait flag and the file are set before the window exists, so it comes up as a
    // replay step that pauses for the user.
    state.run_mode = "r";
    state.wait = true;
    state.files = {t / "book.pdf"};
    centre_pin_window w(nullptr, state);
    w.show();
    // The label is polled because it may change only after the event loop has run; an immediate
    // comparison could come too early.
    QTRY_COMPARE(w.action_button()->text(), QStringLiteral("RESUME"));
    QVERIFY(w.isVisible());
    const QString shown =
        message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
    QCOMPARE(shown, QStringLiteral("Imposed file book_imposed.pdf created.\nTurn over the side edge."));
    QTRY_VERIFY(!w.isVisible());
    // The click on RESUME must also clear the wait in the shared state, not only close the window.
    QVERIFY(!state.wait);
    QVERIFY_QPDF_CHECK_OK(t / "book_imposed.pdf");
}

void centre_pin_window_test::layout_and_screenshot() {
    app_state state;
    state.pref_unit = "mm";
    state.copyright = "Orvane PDF";
    centre_pin_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Positions are exact pixels, so moving a control means changing the numbers here as well.
    QCOMPARE(place_of(&w, "sec_pages").topLeft(), QPoint(297, 155));
    QCOMPARE(place_of(&w, "custom_sec").topLeft(), QPoint(575, 155));
    QCOMPARE(place_of(&w, "desc").size(), QSize(260, 22));
    QCOMPARE(place_of(&w, "thick").topLeft(), QPoint(687, 305));
    QCOMPARE(place_of(&w, "ecut_marks").topLeft(), QPoint(297, 370));
    QCOMPARE(w.action_button()->geometry().size(), QSize(396, 78));
    // mapTo turns the button's own origin into window coordinates, as geometry() alone is relative
    // to the button's parent.
    QCOMPARE(QRect(w.action_button()->mapTo(&w, QPoint(0, 0)), QSize(1, 1)).topLeft(), QPoint(252, 430));
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("Orvane PDF"));
    QCOMPARE(w.tab_panel()->geometry(), QRect(50, 23, 800, 525));
    // Pictures are saved only when the variable names a path; unset, getenv returns null and
    // nothing is written.
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
    // The section and note groups shown, with every control still on the page.
    type_into(&w, "sec_pages", QStringLiteral("16"));
    QTest::mouseClick(box(&w, "auto_blanks"), Qt::LeftButton);
    // The same rectangle as the tab panel's geometry checked above; the two have to change
    // together.
    const QRect page(50, 23, 800, 525);
    for (const char* name :
         {"sec_mark", "scut_color_picker", "Label17", "sm_width", "unit_label_3", "note_label", "note_text",
          "note_labelsize", "note_size", "note_x", "note_y", "note_labelunits"}) {
        QVERIFY2(!control(&w, name)->isHidden(), name);
        // This catches a control that is shown but placed partly outside the panel, where the user
        // could not fully see it.
        QVERIFY2(page.contains(place_of(&w, name)), name);
    }
    QCOMPARE(place_of(&w, "note_labelsize").size(), QSize(29, 14));
    if (const char* shot = std::getenv("ORVANE_SHOT_FILLED")) w.grab().save(QString::fromLocal8Bit(shot));
    // Holds the filled window open for the given number of milliseconds. Text that is no number
    // makes atoi return 0, so there is no hold.
    if (const char* hold = std::getenv("ORVANE_SHOT_HOLD_MS")) QTest::qWait(std::atoi(hold));
}

// Provides main with a QApplication and runs the class. The moc output is included below it
// because a Q_OBJECT class declared in a .cpp has no header for its generated code to belong to.
QTEST_MAIN(centre_pin_window_test)
#include "centre_pin_window_qtest.moc"
