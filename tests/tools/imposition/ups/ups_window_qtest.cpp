/*
 * Drives the multiple-copies window through its own controls and checks what it shows, what its
 * engine holds and what lands in the written PDF. Each test builds an app_state, sets its unit
 * (and script, sets or plates where needed) before constructing a window on it, then clicks, types
 * or drops a file, and reads the result from the controls, from `ups().settings()` or from the
 * output file. The record and replay tests run a window while a script is recorded, then run the
 * recorded line again and compare the two files byte for byte. Tests of two-sided work read the
 * placements back from the PDF, so they do not rely on the layout code they are checking. Where
 * focus matters, the window must be shown and active before any key is sent, and made active again
 * after a message box has closed.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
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
#include "tools/imposition/ups/ups_window.h"
#include "tools/tool_engines.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/text_input_dialog.h"

using orvane::app_state;
using orvane::ui::ups_window;
namespace test = orvane::test;
namespace fs = std::filesystem;

namespace {

using test::controls::box;
using test::controls::text_of;

using test::message_of;

// A missing name ends the whole run through qFatal, with the name printed, instead of handing back
// a null. Callers therefore dereference the result without a check, and a control that is renamed
// must be renamed in the tables below as well.
QWidget* control(QWidget* w, const char* name) {
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

using test::controls::place_of;

// What a control draws: a label its text where its alignment puts it, a
// check box its box and caption from the left; other controls their whole
// place. Two of these never meet, and each lies inside its own control.
QRect drawn_part(QWidget* window, QWidget* c) {
    // Starts from the control's full place in the window and narrows it to the part that is
    // painted. Comparing full places would report false overlaps, since a caption often stands in
    // a label much wider than its text.
    const QRect r = place_of(window, c);
    if (auto* l = qobject_cast<QLabel*>(c)) {
        if (!l->pixmap().isNull()) return r;
        // An empty label paints nothing, so it gives a null rectangle, which
        // check_nothing_overlaps skips through isEmpty.
        if (l->text().isEmpty()) return {};
        const QFontMetrics m(l->font());
        const int wd = m.horizontalAdvance(l->text());
        const int ht = m.height();
        const Qt::Alignment a = l->alignment();
        // QRect::right() is x + width - 1, hence the + 1. "Sheet Size" stands at x 63 with width
        // 88, so right() is 150: a text 40 wide starts at 151 - 40 = 111 and its last pixel is
        // 150. A text wider than its label starts left of the label when aligned right, and so
        // fails the "is cut off" check instead of being clamped.
        const int x = (a & Qt::AlignRight)     ? r.right() + 1 - wd
                      : (a & Qt::AlignHCenter) ? r.x() + (r.width() - wd) / 2
                                               : r.x();
        // The height is the font's and is centred in the label whatever the vertical alignment
        // says. A font taller than its label sticks out above and below, which the containment
        // check then reports.
        return {x, r.y() + (r.height() - ht) / 2, wd, ht};
    }
    if (auto* b = qobject_cast<QCheckBox*>(c)) {
        // The width is built from the style's own indicator and spacing, so it follows the
        // platform the test runs on. Qt paints "&&" as one "&", so the caption is reduced first;
        // measuring "Work && Turn" as stored would count a character that is never drawn. The
        // height stays that of the control, so for a check box just the width is really measured.
        const QStyle* st = b->style();
        QString caption = b->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        const int wd = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                       st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) +
                       QFontMetrics(b->font()).horizontalAdvance(caption);
        return {r.topLeft(), QSize(wd, r.height())};
    }
    return r;
}

// Every shown control of the tab draws inside its own place and inside the
// tab, and none draws over another.
void check_nothing_overlaps(QWidget* window, QWidget* page, const char* state) {
    // The checks are QVERIFY2, which on failure returns from this helper alone: the test is marked
    // failed, but the caller goes on to its next state. The window must be shown before the call,
    // because controls that are not visible are skipped and an unshown window would leave nothing
    // to compare.
    const QRect tab = place_of(window, page);
    std::vector<std::pair<QWidget*, QRect>> shown;
    // Direct children only, because the inner widgets of a composite control lie inside it and
    // would count as overlapping their own parent.
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible()) continue;
        const QRect d = drawn_part(window, c);
        if (d.isEmpty()) continue;
        const QString what = QStringLiteral("%1: %2").arg(QString::fromLatin1(state), c->objectName());
        QVERIFY2(place_of(window, c).contains(d), qPrintable(what + QStringLiteral(" is cut off")));
        // The message prints the tab's rectangle first and the control's drawn one second, so the
        // side that sticks out can be read from the numbers.
        QVERIFY2(tab.contains(d),
                 qPrintable(what + QStringLiteral(" leaves the tab %1,%2 %3x%4 at %5,%6 %7x%8")
                                       .arg(tab.x())
                                       .arg(tab.y())
                                       .arg(tab.width())
                                       .arg(tab.height())
                                       .arg(d.x())
                                       .arg(d.y())
                                       .arg(d.width())
                                       .arg(d.height())));
        shown.emplace_back(c, d);
    }
    // Starting j at i + 1 compares each pair once and no control with itself. QRect::intersects
    // needs a shared pixel, so neighbours may touch: a field at x 164 with width 65 ends on pixel
    // 228, and a label starting at 229 would still pass.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i].second.intersects(shown[j].second),
                     qPrintable(QStringLiteral("%1: %2 meets %3")
                                    .arg(QString::fromLatin1(state), shown[i].first->objectName(),
                                         shown[j].first->objectName())));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared here, each as a test of its own,
// and finds them through the meta object. A new test needs its declaration in this list as well as
// its body. Since the class is declared in a .cpp file, the generated .moc is included at the very
// end.
class ups_window_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot of this name once, before the first test, so the registration is in
    // place for the tests that follow in the same process.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_defaults_the_engine_holds();
    void units_follow_the_preferred_unit();
    void layout_modes_show_and_hide_their_controls();
    void descriptions_save_and_load();
    void controls_stand_at_their_places();
    void captions_alignment_and_fonts();
    void shown_and_enabled_at_opening();
    void keyboard_order();
    void unit_popup_converts_and_returns_to_its_prompt();
    void description_labels_edit_their_text();
    void nothing_overlaps_or_is_cut_off();
    void replayed_step_wins_over_the_opening();
    void recorded_run_replays_to_the_same_bytes();
    void every_layout_mode_replays_to_the_same_bytes();
    void a_line_of_31_items_keeps_the_layout_of_the_window();
    void named_sets_and_plates_fill_their_popups();
    void work_and_turn_with_a_typed_left_margin_backs_every_front();
    void opa_margins_outside_the_print_area_are_refused_as_typed();
    void the_marks_room_note_counts_one_copy_in_the_singular();
    void work_and_turn_lays_out_typed_columns_or_refuses_an_odd_count();
    void a_refused_back_names_its_cell_as_its_front_stands();
    void a_back_on_a_sheet_laid_for_a_larger_page_is_refused_against_its_front();
    void two_sided_runs_place_landscape_backs_as_the_window_leaves_auto_rotate();
    void an_a4_job_of_two_producers_runs_as_the_window_opens();
};

// Checks the opening twice over: first some texts and ticks against literals, then the controls
// against the engine's settings. The literals pin the defaults themselves; the second pass catches
// a control that was never filled from its setting, which the literals would miss for any field
// they leave out.
void ups_window_test::opening_shows_the_defaults_the_engine_holds() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("MULTIPLE COPIES"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("MULTIPLE COPIES"));
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"sh_wd", "320.00"},
                 {"sh_ht", "475.00"},
                 {"prt_wd", "315.00"},
                 {"prt_ht", "450.00"},
                 {"bleed", "0.00"},
                 {"fold_h", "0"},
                 {"fold_v", "0"},
                 {"bleed_length", "1.00"},
                 {"rows", ""},
                 {"columns", ""},
                 {"xg", ""},
                 {"job_desc_size", "10"},
                 {"cut_mark_color", "0 0 0 1"}};
    for (const auto& t : texts) QCOMPARE(text_of(&w, t.name), QString::fromLatin1(t.text));
    for (const char* on : {"duplex", "auto_rotate", "cut_marks"}) QVERIFY2(box(&w, on)->isChecked(), on);
    for (const char* off : {"mixed", "turn", "tumble", "head", "flip_back", "inner", "back_side"})
        QVERIFY2(!box(&w, off)->isChecked(), off);
    // Greyed because mixed layout is off; layout_modes_show_and_hide_their_controls shows it
    // becoming available once "mixed" is ticked.
    QVERIFY(!box(&w, "flip_back")->isEnabled());
    // isHidden, not !isVisible: the window has not been shown here, so isVisible would be false
    // for the other controls too and the check would prove nothing.
    for (const char* hidden : {"orientation", "fill_blanks", "c_margin", "cm_label", "unit_label_6"})
        QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden(), hidden);
    // The engine's settings equal the controls.
    const auto& s = w.ups().settings();
    // The names are those of the controls and the values the engine's held texts. They are
    // compared as text, not as numbers, so a field reading "320" against a setting of "320.00"
    // fails.
    const std::pair<const char*, std::string> fields[] = {{"sh_wd", s.sh_wd.text()},
                                                          {"sh_ht", s.sh_ht.text()},
                                                          {"prt_wd", s.prt_wd.text()},
                                                          {"prt_ht", s.prt_ht.text()},
                                                          {"bleed", s.bleed.text()},
                                                          {"fold_h", s.fold_h.text()},
                                                          {"fold_v", s.fold_v.text()},
                                                          {"bleed_length", s.bleed_length.text()},
                                                          {"bleed_offset", s.bleed_offset.text()},
                                                          {"rows", s.rows.text()},
                                                          {"columns", s.columns.text()},
                                                          {"scale_x", s.scale_x.text()},
                                                          {"scale_y", s.scale_y.text()},
                                                          {"xg", s.xg.text()},
                                                          {"yg", s.yg.text()},
                                                          {"left_margin", s.left_margin.text()},
                                                          {"top_margin", s.top_margin.text()},
                                                          {"job_desc", s.job_desc},
                                                          {"job_desc_size", s.job_desc_size.text()},
                                                          {"c_margin", s.c_margin.text()},
                                                          {"s_margin", s.s_margin.text()},
                                                          {"t_margin", s.t_margin.text()},
                                                          {"w_margin", s.w_margin.text()},
                                                          {"cut_mark_color", s.cut_mark_color},
                                                          {"job_color", s.job_color}};
    for (const auto& [name, value] : fields) QCOMPARE(text_of(&w, name), QString::fromStdString(value));
    // The names mostly match the settings' members; the exception is the box "auto", which stands
    // for `auto_size`.
    const std::pair<const char*, bool> ticks[] = {{"centre_page", s.centre_page},
                                                  {"equal_margins", s.equal_margins},
                                                  {"percent", s.percent},
                                                  {"duplex", s.duplex},
                                                  {"head", s.head},
                                                  {"mixed", s.mixed},
                                                  {"turn", s.turn},
                                                  {"tumble", s.tumble},
                                                  {"flip_back", s.flip_back},
                                                  {"auto_rotate", s.auto_rotate},
                                                  {"cut_marks", s.cut_marks},
                                                  {"inner", s.inner},
                                                  {"sheet_centre", s.sheet_centre},
                                                  {"orientation", s.orientation},
                                                  {"fill_blanks", s.fill_blanks},
                                                  {"opa", s.opa},
                                                  {"auto", s.auto_size},
                                                  {"fit_page", s.fit_page},
                                                  {"back_side", s.back_side},
                                                  {"r_mark", s.r_mark},
                                                  {"top_strip", s.top_strip}};
    for (const auto& [name, on] : ticks) QVERIFY2(box(&w, name)->isChecked() == on, name);
    QCOMPARE(w.findChild<QComboBox*>("cut_color_picker")->currentIndex(), s.cut_color_picker);
    // No named sets were put in the state, so the popup stands at "Custom". With a set present it
    // opens on that set, as named_sets_and_plates_fill_their_popups shows.
    QCOMPARE(w.findChild<QComboBox*>("set_names")->currentText(), QStringLiteral("Custom"));
}

// The unit is set before the window is built, and the millimetre defaults then open converted: 320
// / 25.4 = 12.598, shown 12.60, and 475 / 25.4 = 18.701, shown 18.70.
void ups_window_test::units_follow_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    ups_window w(nullptr, state);
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(text_of(&w, ("unit_label_" + std::to_string(i)).c_str()), QStringLiteral("in"));
    // The label beside the centre margin is hidden but was still covered by the loop above, so its
    // text is already right when a layout mode reveals it.
    QVERIFY(w.findChild<QWidget*>("unit_label_6")->isHidden());
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("12.60"));
    QCOMPARE(text_of(&w, "sh_ht"), QStringLiteral("18.70"));
}

// Walks one window through the layout modes without resetting it, so each step depends on what the
// clicks before it left behind.
void ups_window_test::layout_modes_show_and_hide_their_controls() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    // click() toggles and fires the signals as a user's click does, whereas setChecked would do
    // nothing on a box already in that state. It has no effect on a disabled box, so a mode that
    // greys another must be undone before that other can be clicked.
    box(&w, "turn")->click();
    QVERIFY(w.ups().settings().turn);
    QVERIFY(!box(&w, "duplex")->isEnabled());
    QVERIFY(box(&w, "sheet_centre")->isChecked());
    QVERIFY(w.findChild<QWidget*>("c_margin")->isVisible());
    // Ticking tumble while turn is ticked swaps the two: the settings never hold both here, and
    // the centre margin stays on show because both modes use it.
    box(&w, "tumble")->click();
    QVERIFY(!w.ups().settings().turn);
    QVERIFY(w.ups().settings().tumble);
    QVERIFY(w.findChild<QWidget*>("c_margin")->isVisible());
    // The second click leaves neither mode on. The centre margin goes away, but duplex does not
    // come back by itself, which is why it is ticked by hand before "mixed" is tried.
    box(&w, "tumble")->click();
    QVERIFY(!w.findChild<QWidget*>("c_margin")->isVisible());
    QVERIFY(!box(&w, "duplex")->isChecked());
    box(&w, "duplex")->click();
    box(&w, "mixed")->click();
    // Ticking mixed both enables the flip box and ticks it, so the back side is flipped unless the
    // user unticks it afterwards.
    QVERIFY(box(&w, "flip_back")->isChecked());
    QVERIFY(box(&w, "flip_back")->isEnabled());
    QVERIFY(!box(&w, "turn")->isEnabled());
    auto* rows = w.findChild<QLineEdit*>("rows");
    // The focus is still in the field when the checks run, so the caption of Auto Rotate and the
    // setting must follow the keystroke itself, not wait for the field to be left.
    QTest::keyClicks(rows, QStringLiteral("3"));
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
    QCOMPARE(w.ups().settings().rows, std::string("3"));
}

// Saves a typed description, clears the field, then loads it back. The clearing step matters:
// without it the last two comparisons would hold even if loading did nothing.
void ups_window_test::descriptions_save_and_load() {
    const QTemporaryDir dir;
    app_state state;
    state.pref_unit = "mm";
    // Despite its name the member holds the path of the text file, not of a folder. It points into
    // a temporary directory so that the test touches no file of the user's.
    state.plate_desc_folder = std::filesystem::path(dir.path().toStdString()) / "plate_desc.txt";
    ups_window w(nullptr, state);
    auto* job = w.findChild<QLineEdit*>("job_desc");
    QTest::keyClicks(job, QStringLiteral("Job [page]"));
    // This button and the load button are hidden at opening, and the window is not even shown
    // here; click() needs a button to be enabled, not visible.
    w.findChild<QPushButton*>("PushButton6")->click();
    QFile saved(QString::fromStdString(state.plate_desc_folder.string()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The job text is followed by a bar and nothing more, not even a line end. Loading has to
    // accept this form, so a change to it must be made on both sides.
    QCOMPARE(saved.readAll(), QByteArray("Job [page]|"));
    job->selectAll();
    // Selecting and pressing Backspace empties the field as a user would, so the edit signal fires
    // and the setting is emptied too; the next line checks that before the load.
    QTest::keyClick(job, Qt::Key_Backspace);
    QCOMPARE(w.ups().settings().job_desc, std::string());
    w.findChild<QPushButton*>("PushButton7")->click();
    QCOMPARE(job->text(), QStringLiteral("Job [page]"));
    QCOMPARE(w.ups().settings().job_desc, std::string("Job [page]"));
}

// Pins the window's fixed geometry. The first group reads geometry(), which is relative to the
// widget's parent; the table goes through place_of and is relative to the window. A control moved
// on purpose must have its rectangle changed here, and nothing_overlaps_or_is_cut_off then tells
// whether the new place collides with another.
void ups_window_test::controls_stand_at_their_places() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->geometry(), QRect(50, 29, 800, 525));
    QCOMPARE(w.help_button()->geometry(), QRect(785, 19, 50, 20));
    QCOMPARE(w.script_button()->geometry(), QRect(50, 10, 80, 20));
    QCOMPARE(w.copyright_label()->geometry(), QRect(705, 560, 141, 20));
    // The progress bar lies across the action button's lower part.
    QCOMPARE(w.progress()->parentWidget(), static_cast<QWidget*>(w.action_button()));
    // Relative to the button, its parent: 11 + 374 = 385 lies within the button's width of 396,
    // and 52 + 20 = 72 within its height of 78.
    QCOMPARE(w.progress()->geometry(), QRect(11, 52, 374, 20));
    QCOMPARE(place_of(&w, w.action_button()), QRect(252, 452, 396, 78));
    QCOMPARE(place_of(&w, w.pdf_file()), QRect(349, 420, 299, 22));
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"Canvas1", {785, 60, 50, 50}},
        {"set_names", {161, 114, 164, 20}},
        {"plate_names", {161, 87, 164, 20}},
        {"unit", {161, 58, 130, 20}},
        {"auto", {337, 116, 120, 18}},
        {"sh_wd", {164, 147, 65, 22}},
        {"sh_ht", {265, 147, 65, 22}},
        {"BevelButton1", {340, 147, 57, 22}},
        {"prt_ht", {265, 178, 65, 22}},
        {"fold_h", {329, 210, 33, 22}},
        {"bleed_offset", {263, 244, 65, 22}},
        {"cut_color_picker", {164, 275, 97, 20}},
        {"cut_mark_color", {203, 334, 60, 22}},
        {"sheet_centre", {263, 277, 154, 20}},
        {"rows", {568, 114, 60, 22}},
        {"columns", {670, 114, 60, 22}},
        {"percent", {741, 147, 55, 20}},
        {"xg", {569, 179, 60, 22}},
        {"top_margin", {668, 210, 60, 22}},
        {"centre_page", {500, 261, 169, 20}},
        {"equal_margins", {679, 261, 114, 20}},
        {"mixed", {221, 385, 109, 21}},
        {"duplex", {335, 385, 68, 20}},
        {"head", {544, 358, 100, 20}},
        {"flip_back", {335, 361, 113, 20}},
        {"turn", {713, 501, 106, 20}},
        {"tumble", {698, 469, 121, 20}},
        {"orientation", {728, 369, 120, 20}},
        {"c_margin", {768, 421, 43, 22}},
        {"job_desc", {489, 285, 315, 22}},
        {"plate_desc_size", {807, 326, 40, 22}},
        {"PushButton6", {765, 335, 80, 20}},
        {"PushButton7", {755, 229, 80, 20}},
        {"opa", {89, 393, 100, 20}},
        {"w_margin", {149, 468, 40, 22}},
        {"Label33", {63, 115, 88, 20}},
        {"Label16", {735, 179, 31, 21}},
        {"Label38", {443, 285, 37, 20}},
        {"Label39", {524, 309, 242, 20}},
        {"cm_label", {668, 420, 102, 20}},
        {"cmb_label", {681, 444, 157, 20}},
        {"Label11", {252, 533, 396, 19}},
        {"unit_label_0", {231, 147, 31, 20}},
        {"unit_label_6", {815, 421, 31, 20}},
        {"unit_label_10", {633, 147, 31, 20}},
    };
    // Goes through control(), so hidden controls are measured as well: "orientation" and
    // "c_margin" keep their places while no mode shows them.
    for (const auto& p : places) QCOMPARE(place_of(&w, control(&w, p.name)), p.place);
    // Eleven unit labels, 0 to 10, and no twelfth.
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("unit_label_11")));
}

// Checks the wording and the looks of the controls, from stored texts and flags except for one
// colour, which is read from painted pixels.
void ups_window_test::captions_alignment_and_fonts() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    const struct {
        const char* name;
        const char* text;
        Qt::Alignment align;
    } labels[] = {
        {"Label33", "Sheet Size", Qt::AlignRight},
        {"Label36", "Plate Size", Qt::AlignRight},
        {"Label2", "Units", Qt::AlignRight},
        {"Label30", "Print Size", Qt::AlignRight},
        {"Label34", "Folds H", Qt::AlignLeft},
        {"Label35", "V", Qt::AlignLeft},
        {"Label26", "Cut Mark", Qt::AlignRight},
        {"Label24", "offset", Qt::AlignLeft},
        {"Label23", "Cut Mark Color", Qt::AlignRight},
        {"Label40", "Job ID Color", Qt::AlignRight},
        {"Label21", "Leave blank to maximize", Qt::AlignHCenter},
        {"Label19", "Cols", Qt::AlignLeft},
        {"Label42", "Scale X", Qt::AlignRight},
        {"Label16", "Y", Qt::AlignHCenter},
        {"Label13", "Top", Qt::AlignLeft},
        {"Label38", "Job", Qt::AlignRight},
        {"Label37", "Plate", Qt::AlignRight},
        {"cm_label", "Centre Margin", Qt::AlignHCenter},
        {"opalabel3", "White Margin", Qt::AlignRight},
        {"Label1", "PDF Filename", Qt::AlignRight},
        {"Label11", "Drop pdf files into the above button or Click the button to select pdf files",
         Qt::AlignHCenter},
    };
    for (const auto& l : labels) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(l.name));
        QVERIFY2(label, l.name);
        QCOMPARE(label->text(), QString::fromLatin1(l.text));
        // The mask drops the vertical bits, so a label may be centred vertically or not without
        // failing; only left, right or centre is compared.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, l.align);
    }
    // The hints take size 10, the drop hint 11, smaller where the text
    // would not fit.
    for (const char* hint : {"Label21", "Label12", "Label39", "cmb_label"})
        QVERIFY2(control(&w, hint)->font().pointSize() <= 10, hint);
    QVERIFY(control(&w, "Label11")->font().pointSize() <= 11);
    // The texts are as stored in the widget, so the ampersand of "Work && Turn" is doubled here; a
    // single one would be taken as a shortcut mark and not drawn.
    const struct {
        const char* name;
        const char* caption;
    } captions[] = {{"auto", "Auto Sheet Size"},
                    {"cut_marks", "Cut Marks"},
                    {"sheet_centre", "Sheet Centre Mark"},
                    {"r_mark", "Side Reg. Mark"},
                    {"centre_page", "Center Individual page"},
                    {"mixed", "Mixed Layout"},
                    {"head", "Head-Head"},
                    {"flip_back", "Flip Back Side"},
                    {"turn", "Work && Turn"},
                    {"tumble", "Work && Tumble"},
                    {"orientation", "Hor. Orientation"},
                    {"fill_blanks", "Fill Blanks"},
                    {"back_side", "Back Side"},
                    {"opa", "OPA Marks"},
                    {"percent", "%"}};
    for (const auto& c : captions) QCOMPARE(box(&w, c.name)->text(), QString::fromLatin1(c.caption));
    QCOMPARE(w.findChild<QPushButton*>("BevelButton1")->text(), QStringLiteral("Switch"));
    // The Switch button takes no focus, which keeps it out of the Tab order that keyboard_order
    // checks.
    QCOMPARE(w.findChild<QPushButton*>("BevelButton1")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.findChild<QPushButton*>("PushButton6")->text(), QStringLiteral("Save Desc."));
    QCOMPARE(w.findChild<QPushButton*>("PushButton7")->text(), QStringLiteral("Load Desc."));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    auto* unit = w.findChild<QComboBox*>("unit");
    // Row 0 is a prompt and not a unit, so the units start at row 1.
    // unit_popup_converts_and_returns_to_its_prompt relies on this numbering when it picks rows 2
    // and 1.
    QCOMPARE(unit->count(), 4);
    QCOMPARE(unit->itemText(0), QStringLiteral("Change Units to"));
    QCOMPARE(unit->itemText(3), QStringLiteral("cm"));
    // Number fields right-aligned, free text left-aligned.
    for (const char* number : {"sh_wd", "fold_h", "rows", "scale_y", "job_desc_size", "w_margin"})
        QCOMPARE(w.findChild<QLineEdit*>(number)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (const char* free_text : {"job_desc", "plate_desc", "cut_mark_color", "job_color"})
        QCOMPARE(w.findChild<QLineEdit*>(free_text)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // "Job" is drawn in its green.
    const QImage job = control(&w, "Label38")->grab().toImage();
    // The label is rendered and its pixels are searched, so the check holds whether the colour
    // comes from a palette or a style sheet. One matching pixel is enough, as the edges of letters
    // are blended with the background. Red under 60 rules out white, green over 100 rules out
    // black, and a lead of 40 over blue rules out greys and teal.
    bool green = false;
    for (int y = 0; y < job.height() && !green; ++y)
        for (int x = 0; x < job.width() && !green; ++x) {
            const QColor c = job.pixelColor(x, y);
            green = c.red() < 60 && c.green() > 100 && c.blue() < 110 && c.green() > c.blue() + 40;
        }
    QVERIFY(green);
    QVERIFY(!w.findChild<QLabel*>("Canvas1")->pixmap().isNull());
}

// Covers three separate states at opening: hidden, shown but greyed, and ready for use. A control
// such as "flip_back" appears in two of the lists because it is visible yet disabled.
void ups_window_test::shown_and_enabled_at_opening() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    for (const char* hidden :
         {"plate_names",      "auto",          "unit",     "fit_page", "cut_mark_color", "job_color",
          "job_color_picker", "sheet_outline", "side_lay", "r_mark",   "top_strip",      "back_side",
          "PushButton6",      "PushButton7",   "Label36",  "Label2",   "Label37",        "Label40",
          "orientation",      "fill_blanks",   "cm_label", "c_margin", "cmb_label",      "unit_label_6"})
        QVERIFY2(control(&w, hidden)->isHidden(), hidden);
    // These two are reached through the window's accessors, not by object name, so they stand
    // outside the list above.
    QVERIFY(w.script_button()->isHidden());
    QVERIFY(w.progress()->isHidden());
    // isVisible is true only when the parents are shown too, which is why the window is shown
    // before this test's checks.
    for (const char* shown : {"sheet_centre", "plate_desc", "plate_desc_size", "plate_label", "flip_back",
                              "Label38", "Canvas1", "unit_label_10"})
        QVERIFY2(control(&w, shown)->isVisible(), shown);
    // No plate: its description and size are there but closed; so is the
    // back side, and "Flip Back Side" waits for mixed layout.
    for (const char* disabled :
         {"plate_desc", "plate_desc_size", "back_side", "flip_back", "side_lay", "sheet_outline"})
        QVERIFY2(!control(&w, disabled)->isEnabled(), disabled);
    // The file name field is for display: it takes no typing, so a run gets its files from a drop,
    // the chooser or the state.
    QVERIFY(!w.pdf_file()->isEnabled());
    for (const char* enabled : {"auto", "duplex", "mixed", "turn", "tumble", "head", "auto_rotate"})
        QVERIFY2(control(&w, enabled)->isEnabled(), enabled);
    QCOMPARE(text_of(&w, "plate_label"), QString());
    QCOMPARE(text_of(&w, "job_color"), QStringLiteral("0 0 0 0"));
    QCOMPARE(w.findChild<QComboBox*>("job_color_picker")->currentText(), QStringLiteral("None"));
    QCOMPARE(w.findChild<QComboBox*>("plate_names")->currentText(), QStringLiteral("None"));
    // In millimetres these margins open as bare numbers, without the two decimals that a unit
    // change gives them ("3.00" in unit_popup_converts_and_returns_to_its_prompt).
    for (const auto& [name, text] : {std::pair{"s_margin", "3"}, {"t_margin", "13.5"}, {"w_margin", "2"}})
        QCOMPARE(text_of(&w, name), QString::fromLatin1(text));
    // focusWidget() names the child that holds the focus, or would once the window is active, so
    // this test need not wait for activation.
    QCOMPARE(w.focusWidget(), control(&w, "sh_wd"));
}

// Follows the focus chain by hand instead of sending Tab keys, so the result does not depend on
// the window being active.
void ups_window_test::keyboard_order() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    // The focus chain as Tab walks it: shown, enabled controls that take
    // the keyboard.
    QStringList order;
    QWidget* at = control(&w, "sh_wd");
    // The chain is circular and also holds hidden and inner widgets, so the walk has several ends:
    // 200 steps, 30 names collected, or the return to "sh_wd" below. The first two keep a broken
    // chain from looping for ever.
    for (int steps = 0; steps < 200 && order.size() < 30; ++steps) {
        // The policy is tested by its Tab bit, so a control that takes focus by mouse alone is
        // left out. The ancestor test keeps out what lies outside the first tab, such as the help
        // button.
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && at->isEnabled() &&
            w.tab_panel()->widget(0)->isAncestorOf(at))
            order << at->objectName();
        at = at->nextInFocusChain();
        if (at->objectName() == QStringLiteral("sh_wd")) break;
    }
    // As a person reads it: the sheet's column down from the sheet's size
    // (the print's size after it, not the scale standing level on the
    // right), then the copies' column beside it, skipping the hidden and
    // the disabled.
    const QStringList fields = {
        "sh_wd",       "sh_ht",        "prt_wd",       "prt_ht",           "bleed",        "fold_h",
        "fold_v",      "bleed_length", "bleed_offset", "cut_color_picker", "sheet_centre", "rows",
        "columns",     "scale_x",      "scale_y",      "percent",          "xg",           "yg",
        "left_margin", "top_margin",   "centre_page",  "equal_margins"};
    // Just the first 22 names are compared; up to 8 more are collected and are checked merely for
    // the three names that must not appear. A control added to the sheet's or the copies' column
    // has to be entered in the list at its reading position.
    QCOMPARE(order.mid(0, fields.size()), fields);
    QVERIFY(!order.contains(QStringLiteral("flip_back")));
    QVERIFY(!order.contains(QStringLiteral("plate_desc")));
    QVERIFY(!order.contains(QStringLiteral("BevelButton1")));
}

// Takes the window from millimetres to inches and back, then uses Switch on the result, so the
// last part also shows that the converted fields still work as input.
void ups_window_test::unit_popup_converts_and_returns_to_its_prompt() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    auto* unit = w.findChild<QComboBox*>("unit");
    // Choosing row 2 acts like a command: the window converts, stores the unit in the state and
    // puts the popup back on its prompt, which leaves every unit free to be chosen again.
    unit->setCurrentIndex(2);
    QCOMPARE(unit->currentIndex(), 0);
    QCOMPARE(state.pref_unit, std::string("in"));
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("12.60"));
    QCOMPARE(text_of(&w, "sh_ht"), QStringLiteral("18.70"));
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(text_of(&w, ("unit_label_" + std::to_string(i)).c_str()), QStringLiteral("in"));
    QCOMPARE(w.ups().settings().sh_wd.text(), std::string("12.60"));
    // Back to millimetres: the lengths are the ones the window opened
    // with, not the 12.60 and 0.12 inches shown.
    unit->setCurrentIndex(1);
    // Converting the displayed text back would give 12.60 x 25.4 = 320.04 and 0.12 x 25.4 = 3.05,
    // so these two values show that the exact length is kept behind the rounded one. Without that,
    // each change of unit would shift the sheet a little.
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("320.00"));
    QCOMPARE(text_of(&w, "s_margin"), QStringLiteral("3.00"));
    QCOMPARE(state.pref_unit, std::string("mm"));
    // Switch turns both sizes and hands the sheet width the keyboard.
    w.show();
    // Switch swaps width and height of the sheet and of the print area together: the print height
    // becomes 315, the former print width. Swapping one alone could leave a print area that does
    // not match its sheet.
    w.findChild<QPushButton*>("BevelButton1")->click();
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("475.00"));
    QCOMPARE(text_of(&w, "sh_ht"), QStringLiteral("320.00"));
    QCOMPARE(text_of(&w, "prt_ht"), QStringLiteral("315.00"));
    QCOMPARE(w.focusWidget(), control(&w, "sh_wd"));
    // The whole text is selected along with the focus, so the next key typed replaces the width.
    QCOMPARE(w.findChild<QLineEdit*>("sh_wd")->selectedText(), QStringLiteral("475.00"));
}

// Clicks the "Job" label, which opens an input dialog, once accepting and once cancelling; the
// second round has to leave both field and setting as the first one left them.
void ups_window_test::description_labels_edit_their_text() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    auto* job = w.findChild<QLabel*>("Label38");
    // The handler is registered before the click, because the click does not return until the
    // modal dialog has closed. If some other modal appears it is closed at once, so the test fails
    // on the comparison below instead of hanging.
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        if (!d) return test::close_modal(m);
        d->text_area()->setPlainText(QStringLiteral("Run [date]"));
        d->ok_button()->click();
    });
    QTest::mouseClick(job, Qt::LeftButton);
    QCOMPARE(text_of(&w, "job_desc"), QStringLiteral("Run [date]"));
    QCOMPARE(w.ups().settings().job_desc, std::string("Run [date]"));
    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        if (!d) return test::close_modal(m);
        d->text_area()->setPlainText(QStringLiteral("lost"));
        d->cancel_button()->click();
    });
    QTest::mouseClick(job, Qt::LeftButton);
    QCOMPARE(text_of(&w, "job_desc"), QStringLiteral("Run [date]"));
    // The hidden "Plate" label does nothing while no plate is chosen.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event is handed straight to the label, since it is hidden and an ordinary click could
    // not reach it. This exercises the handler's own condition, not just the fact that the label
    // is out of sight.
    QApplication::sendEvent(control(&w, "Label37"), &press);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w.ups().settings().plate_desc, std::string());
}

// Repeats the overlap check in the states that change what is drawn: a mode that reveals controls,
// scale in percent, mixed layout, and rows typed, which alters a caption. Both units are tried
// because the unit labels and the lengths differ in width.
void ups_window_test::nothing_overlaps_or_is_cut_off() {
    for (const char* unit : {"mm", "in"}) {
        app_state state;
        state.pref_unit = unit;
        ups_window w(nullptr, state);
        w.show();
        QWidget* page = w.tab_panel()->widget(0);
        check_nothing_overlaps(&w, page, "opening");
        box(&w, "turn")->click();
        QVERIFY(control(&w, "orientation")->isVisible());
        check_nothing_overlaps(&w, page, "work and turn");
        box(&w, "percent")->click();
        check_nothing_overlaps(&w, page, "work and turn, percent");
        // Saves a picture for looking at by eye when the variable is set, and does nothing
        // otherwise. Its value is a prefix, not a folder: "/tmp/s_" gives "/tmp/s_mm_turn.png" for
        // millimetres.
        if (const char* shot = std::getenv("ORVANE_SHOT"))
            w.grab().save(QString::fromLocal8Bit(shot) + QString::fromLatin1(unit) +
                          QStringLiteral("_turn.png"));
        // Unticking turn leaves duplex unticked as well, so duplex is ticked again before mixed,
        // the same order as in layout_modes_show_and_hide_their_controls.
        box(&w, "turn")->click();
        box(&w, "duplex")->click();
        box(&w, "mixed")->click();
        QVERIFY(control(&w, "flip_back")->isEnabled());
        check_nothing_overlaps(&w, page, "mixed");
        QTest::keyClicks(control(&w, "rows"), QStringLiteral("3"));
        QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
        check_nothing_overlaps(&w, page, "rows typed");
    }
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    if (const char* shot = std::getenv("ORVANE_SHOT"))
        w.grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("open.png"));
}

// Opens a window in replay mode on a script holding one short line. The unit defaults and the
// opening rules must not overwrite what the line gives, while the effects of a ticked mode must
// still appear.
void ups_window_test::replayed_step_wins_over_the_opening() {
    app_state state;
    state.pref_unit = "mm";
    // Mode and script go into the state before the window exists, because the opening itself has
    // to find them.
    state.run_mode = "R";
    state.script_file.open_text("set_names~0|sh_wd~500|rows~2|mixed~1|job_desc~Proof\r\n");
    ups_window w(nullptr, state);
    w.show();
    QVERIFY(box(&w, "mixed")->isChecked());
    QVERIFY(!box(&w, "turn")->isEnabled());
    // The line says nothing about this box: it is ticked because "mixed~1" brings the mode's own
    // consequences along, as a click would.
    QVERIFY(box(&w, "flip_back")->isChecked());
    // The text stays as the line gives it, "500" and not "500.00"; the two decimals belong to
    // values the window formats itself.
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("500"));
    QCOMPARE(text_of(&w, "rows"), QStringLiteral("2"));
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
    QCOMPARE(text_of(&w, "job_desc"), QStringLiteral("Proof"));
}

// Records a run made by hand, checks the script line it leaves, replays it in a second state and
// folder, and compares the two files.
void ups_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    // Three pages of 100 x 150 mm: 283.46 x 25.4 / 72 = 100.0 and 425.2 x 25.4 / 72 = 150.0.
    const std::string input = test::simple_pdf(3, 283.46, 425.2);
    test::recorded_replay run(t.path(), input, "mm");
    app_state& state = run.recording;
    {
        // The window lives in a block of its own, so it is destroyed before the recording is
        // stopped and the script is read.
        ups_window w(nullptr, state);
        QTest::keyClicks(w.findChild<QLineEdit*>("rows"), QStringLiteral("2"));
        QTest::keyClicks(w.findChild<QLineEdit*>("columns"), QStringLiteral("2"));
        QTest::keyClicks(w.findChild<QLineEdit*>("xg"), QStringLiteral("4"));
        QTest::keyClicks(w.findChild<QLineEdit*>("job_desc"), QStringLiteral("[filename] [page]"));
        // Chosen through the picker, not typed: the recorded line further down must then carry
        // both the row and the colour that the row put in the field, "0 1 1 0".
        w.findChild<orvane::ui::color_picker*>("cut_color_picker")
            ->select_row(2, orvane::ui::change_report::if_changed);
        QTest::mouseClick(box(&w, "mixed"), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QVERIFY2(shown.startsWith(QStringLiteral("in_ups.pdf file created")), qPrintable(shown));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // The count is checked before indexing: the step's name is read from index 1 and its settings
    // line from index 2.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("ups"));
    const std::string& line = lines[2];
    // The bars round an item are part of the search, so "|rows~2|" does not match a value such as
    // 20. Several neighbours are searched as one string, which fixes their order too.
    for (const char* item :
         {"set_names~0|sh_wd~320.00|", "|rows~2|columns~2|", "|cut_color_picker~2|cut_mark_color~0 1 1 0|",
          "|xg~4|", "|job_desc~[filename] [page]|", "|mixed~1|back_side~0|cut_marks~1|inner~0"})
        QVERIFY2(line.find(item) != std::string::npos, (std::string(item) + " in " + line).c_str());
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_ups.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("in_ups.pdf file created")), qPrintable(shown));
    QVERIFY(!run.runner.stopped());
    // The window that the replay opened must also be off the list of open windows by the end, not
    // just have written its file.
    QVERIFY(run.replaying.openwindows.empty());
    QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_ups.pdf");
    // Both runs name the same file and fall on one day: the bytes are equal.
    QVERIFY(test::read_bytes(t / "recorded" / "in_ups.pdf") ==
            test::read_bytes(t / "replayed" / "in_ups.pdf"));
}

// One layout mode as a user sets it: boxes clicked in order, then fields
// typed over.
struct layout_case {
    const char* name;
    std::vector<const char*> clicks;
    std::vector<std::pair<const char*, const char*>> typed;
};

// Records one run in the given layout, replays the script on a fresh copy
// of the input and gives the recorded step line and both outputs (empty
// when either run did not write its file).
struct replayed_run {
    // When a run fails, `line` carries "recorded: " or "replayed: " and the message shown, with
    // both outputs left empty, so the caller can print the cause. If a field is missing or the
    // script cannot be read, `line` is empty too.
    std::string line, recorded{}, replayed{};
};
// Returns a value, so the QVERIFY macros, which expand to a bare return, cannot be used in here.
// Failures are passed back in the result and the caller does the verifying.
replayed_run record_then_replay(const layout_case& c, const fs::path& t) {
    // An even count of pages, as work and turn or tumble asks.
    const std::string input = test::simple_pdf(4, 283.46, 425.2);
    test::recorded_replay run(t, input, "mm");
    app_state& state = run.recording;
    {
        ups_window w(nullptr, state);
        // The clicks run in the order given, and that order counts: one mode can grey or tick
        // boxes that a later click is meant for, as with "turn" followed by "sheet_centre", which
        // unticks the mark that turn has ticked.
        for (const char* name : c.clicks) box(&w, name)->click();
        for (const auto& [name, text] : c.typed) {
            auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(name));
            if (!f) return {};
            // Without the selection the keys would be added to the default already in the field,
            // turning a margin of "3" into something like "37".
            f->selectAll();
            QTest::keyClicks(f, QString::fromLatin1(text));
        }
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        if (!shown.startsWith(QStringLiteral("in_ups.pdf file created")))
            return {"recorded: " + shown.toStdString()};
    }
    if (!run.stop_recording()) return {};
    const auto lines = run.script_lines();
    if (lines.size() < 3 || lines[1] != "ups") return {};
    const QString shown = run.replay();
    if (!shown.startsWith(QStringLiteral("in_ups.pdf file created")) || run.runner.stopped())
        return {"replayed: " + shown.toStdString()};
    // The files sit in folders of their own but share the name in_ups.pdf, so a text drawn from
    // the file name cannot make the bytes differ.
    return {lines[2], test::read_bytes(t / "recorded" / "in_ups.pdf"),
            test::read_bytes(t / "replayed" / "in_ups.pdf")};
}

void ups_window_test::every_layout_mode_replays_to_the_same_bytes() {
    // The first case must stay the one without clicks, since its output is the baseline for the
    // rest, and the sixth must stay the centre margin case, since it is picked by index below. For
    // the OPA case the margins leave room for the discs: 2.5 + 4 = 6.5 mm at the side, under the 7
    // typed, and 12.5 + 4 = 16.5 at the head, under 20.
    const std::vector<layout_case> cases{
        {"step and repeat", {}, {}},
        {"work and turn", {"turn"}, {}},
        {"work and tumble", {"tumble"}, {}},
        {"head-head", {"head"}, {}},
        {"work and turn, horizontal, blanks filled", {"turn", "orientation", "fill_blanks"}, {}},
        {"work and tumble with a centre margin", {"tumble"}, {{"c_margin", "12"}}},
        {"work and turn without the sheet centre mark", {"turn", "sheet_centre"}, {}},
        {"mixed layout, back side not flipped", {"mixed", "flip_back"}, {}},
        // The white discs 4 mm round the dots inside the print area (2.5 mm in
        // at the sides, 12.5 at the head and foot).
        {"OPA marks with their margins", {"opa"}, {{"s_margin", "7"}, {"t_margin", "20"}, {"w_margin", "4"}}},
    };
    // Filled by the first case and compared with the later ones. The modes are told apart from
    // this baseline only, not from one another.
    std::string plain;
    for (const layout_case& c : cases) {
        test::temp_folder t;
        const replayed_run r = record_then_replay(c, t.path());
        QVERIFY2(!r.recorded.empty(), (std::string(c.name) + ": " + r.line).c_str());
        QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_ups.pdf");
        QVERIFY2(r.recorded == r.replayed,
                 (std::string(c.name) + ": the replay differs; step " + r.line).c_str());
        // Each mode changes the sheet, so a replay that lost it would show.
        if (plain.empty())
            plain = r.recorded;
        else
            QVERIFY2(r.recorded != plain, c.name);
    }
    // The items a replay needs follow the 31, in their order, and the
    // carried ones after them.
    test::temp_folder t;
    // Index 5 is "work and tumble with a centre margin", which puts a typed value, 12, in the
    // middle of the expected tail.
    const replayed_run r = record_then_replay(cases[5], t.path());
    const std::string tail =
        "|inner~0|turn~0|tumble~1|head~0|orientation~0|fill_blanks~0|c_margin~12|flip_back~0|opa~0|"
        "s_margin~3|t_margin~13.5|w_margin~2|sheet_centre~1|auto_size~0|fit_page~0|r_mark~0|top_strip~0|"
        "job_color_row~None|job_color~0 0 0 0|plate_name~None|sheet_outline~0|side_lay~0|plate_desc~|"
        "plate_desc_size~36|pref_unit~mm";
    // Compares the end of the line, and tests the length first because substr throws when its
    // start lies past the end. A new item appended to the step line has to be added to the tail as
    // well, or this comparison fails.
    QVERIFY2(r.line.size() > tail.size() && r.line.substr(r.line.size() - tail.size()) == tail,
             r.line.c_str());
}

void ups_window_test::a_line_of_31_items_keeps_the_layout_of_the_window() {
    // A line recorded before the layout items were added: the window's
    // layout stays as it was, and the 31 items apply.
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    // These three boxes and the margin typed below are set away from their defaults, so a line
    // that reset the layout could not be mistaken for one that left it alone.
    box(&w, "tumble")->click();
    box(&w, "fill_blanks")->click();
    box(&w, "opa")->click();
    QTest::keyClicks(w.findChild<QLineEdit*>("c_margin"), QStringLiteral("7"));
    // A copy, taken before the line is applied. `after`, further down, is a reference to the live
    // settings, so the two can be compared.
    const orvane::ups_settings before = w.ups().settings();
    orvane::ups_settings s = before;
    s.sh_wd = "500";
    s.rows = "2";
    std::string line = orvane::ups_settings_line(s);
    // Cuts the current line just before its first layout item. 30 bars separate 31 items, so the
    // count below fails if an item is ever put in front of "turn" and the cut no longer gives the
    // short form.
    line = line.substr(0, line.find("|turn~"));
    QCOMPARE(std::count(line.begin(), line.end(), '|'), 30);
    // apply_line changes the settings alone; show_form then brings the controls into line. Both
    // are needed before the boxes are read.
    w.ups().form().apply_line(line);
    w.show_form();
    QVERIFY(box(&w, "tumble")->isChecked());
    QVERIFY(box(&w, "fill_blanks")->isChecked());
    QVERIFY(box(&w, "opa")->isChecked());
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("500"));
    const orvane::ups_settings& after = w.ups().settings();
    QCOMPARE(after.sh_wd.text(), std::string("500"));
    QCOMPARE(after.rows, std::string("2"));
    QVERIFY(after.tumble && !after.turn && after.fill_blanks && after.opa);
    QCOMPARE(after.c_margin.text(), std::string("7"));
    QCOMPARE(after.sheet_centre, before.sheet_centre);
    QCOMPARE(after.s_margin.text(), before.s_margin.text());
}

// Covers the popups filled from the state. The sheet sets open on the first named set, while the
// plates open on "None" even though a plate exists.
void ups_window_test::named_sets_and_plates_fill_their_popups() {
    app_state state;
    state.pref_unit = "mm";
    state.default_group_name = {"SRA3"};
    // Names and values are parallel lists. A value holds entries of the form name:key:value,
    // parted by carriage returns, and carries the unit its lengths are in.
    state.default_group_val = {"SRA3:type:sheet\rSRA3:pref_unit:mm\rSRA3:sh_wd:450\rSRA3:sh_ht:320"};
    state.default_plate_name = {"GTO"};
    state.default_plate_val = {"GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:720\rGTO:pl_ht:520"};
    ups_window w(nullptr, state);
    auto* sets = w.findChild<QComboBox*>("set_names");
    auto* plates = w.findChild<QComboBox*>("plate_names");
    QCOMPARE(sets->count(), 2);
    QCOMPARE(sets->itemText(0), QStringLiteral("Custom"));
    QCOMPARE(sets->currentText(), QStringLiteral("SRA3"));
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("450.00"));
    // A named set fixes the sheet size, so the automatic size is greyed; it comes back with
    // "Custom" at the end of the test.
    QVERIFY(!box(&w, "auto")->isEnabled());
    QCOMPARE(plates->count(), 2);
    QCOMPARE(plates->currentText(), QStringLiteral("None"));
    QVERIFY(!w.findChild<QLineEdit*>("plate_desc")->isEnabled());
    // The plate popup is hidden; its rule still runs when code chooses a row.
    plates->setCurrentIndex(1);
    // Choosing a plate writes its size beside the popup as width x height, opens the description
    // field and ticks the side lay.
    QCOMPARE(text_of(&w, "plate_label"), QStringLiteral("720.00x520.00"));
    QVERIFY(w.findChild<QLineEdit*>("plate_desc")->isEnabled());
    QVERIFY(box(&w, "side_lay")->isChecked());
    sets->setCurrentIndex(0);
    // Going back to "Custom" restores the default width of 320 and does not keep the 450 of the
    // set.
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("320.00"));
    QVERIFY(box(&w, "auto")->isEnabled());
}

// Expands to the main function that creates the application and runs the slots. The test bodies
// below it still run, because the class declaration, not the position in the text, decides what is
// called.
QTEST_MAIN(ups_window_test)

// Work & Turn ticked and a left margin typed, in either order, with the
// focus leaving the field by Tab before the file is dropped on the run
// button: every back lies behind its front once the sheet is turned over
// its side edge, the margin standing at the right edge of the backs.
void ups_window_test::work_and_turn_with_a_typed_left_margin_backs_every_front() {
    // Both orders are tried because ticking the mode and leaving the field each make the window
    // update itself, and neither may undo what the other has set.
    for (const bool turn_first : {true, false}) {
        test::temp_folder t;
        const auto in = t / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(8, 90, 55));
        app_state state;
        state.pref_unit = "mm";
        ups_window w(nullptr, state);
        w.show();
        // The window must be active for focus to move: on Tab the field has to lose the focus,
        // which is what formats its text.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* margin = w.findChild<QLineEdit*>(QStringLiteral("left_margin"));
        QVERIFY(margin);
        const auto tick_turn = [&] { QTest::mouseClick(box(&w, "turn"), Qt::LeftButton); };
        const auto type_margin = [&] {
            QTest::mouseClick(margin, Qt::LeftButton);
            margin->selectAll();
            QTest::keyClicks(margin, QStringLiteral("60"));
            QTest::keyClick(margin, Qt::Key_Tab);
        };
        if (turn_first) {
            tick_turn();
            type_margin();
        } else {
            type_margin();
            tick_turn();
        }
        QVERIFY(box(&w, "turn")->isChecked());
        QCOMPARE(text_of(&w, "left_margin"), QStringLiteral("60.00"));  // shown with two decimals on Tab
        const QString shown = message_of([&] { test::controls::drop_file(w.action_button(), in); });
        QVERIFY2(shown.startsWith(QStringLiteral("cards_ups.pdf file created")), qPrintable(shown));
        const auto out = t / "cards_ups.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const auto sizes = test::pdfinfo_page_sizes(out);
        QVERIFY(!sizes.empty());
        // The same sheet is passed as front and back, since Work & Turn prints both sides on one
        // sheet and turns it over onto itself.
        for (int p = 1; p <= int(sizes.size()); ++p) {
            const auto r = test::check_backing(out, p, p, test::sheet_turn::side);
            QVERIFY2(r.fronts > 0 && r.backed == r.fronts, qPrintable(QString::fromStdString(r.text())));
        }
        // Fronts from 60 mm, backs ending 60 mm from the right edge.
        const auto front = test::find_word(out, 1, "F1"), back = test::find_word(out, 1, "B1");
        const double mm = 72 / 25.4;
        // Checks that both words were found before their centres are used.
        QVERIFY(front.x_max > 0 && back.x_max > 0);
        // The card is 90 mm wide, so its centre lies 45 mm in from the margin: 60 + 45 = 105 mm
        // for the front and 320 - 105 = 215 mm for the back. The front ends at 150 mm, short of
        // the sheet's centre line at 160. The tolerance is one point.
        QVERIFY(std::abs((front.x_min + front.x_max) / 2 - (60 + 45) * mm) < 1);
        QVERIFY(std::abs((back.x_min + back.x_max) / 2 - (320 - 60 - 45) * mm) < 1);
    }
}

void ups_window_test::opa_margins_outside_the_print_area_are_refused_as_typed() {
    // Two-sided copies of a 90 x 55 mm card with OPA dots, in each unit: the
    // print area 2.5 mm (0.1 in) in at the sides and 12.5 (0.49 in) at the
    // head and foot; the dots' white discs reach their white margin (2 mm)
    // past the dot. Each field is typed into and left by Tab, so it
    // shows two decimals; the refusal quotes it as typed. At the least the
    // file is written and names its turn.
    struct row {
        const char* field;  // empty: the run alone
        const char* text;
        const char* said;  // the message, or its start where the file is written
    };
    // The rows of a unit run in order in one window, and what a row types stays for the next, so a
    // row cannot be moved or dropped on its own.
    struct unit_case {
        const char* unit;
        std::vector<row> rows;
    };
    // The least value is rounded up, not to the nearest: 14.5 mm is 0.571 in, and 0.57 in would be
    // 14.478 mm, too little, so 0.58 is named. "1.4cm" is 14 mm in either unit and falls short of
    // 14.5. Once the side margin reaches its least, the refusal moves on to the top margin, so the
    // side is judged first.
    const unit_case cases[] = {
        {"mm",
         {{"", "", "Side Margin \"3\" puts the OPA marks outside the print area; the least is 4.5 mm."},
          {"s_margin", "4.456",
           "Side Margin \"4.456\" puts the OPA marks outside the print area; the least is 4.5 mm."},
          {"s_margin", "4.5",
           // The field shows its default with two decimals, and the refusal
           // quotes it as it came in, as the step does.
           "Top Margin \"13.5\" puts the OPA marks outside the print area; the least is 14.5 mm."},
          {"t_margin", "1.4cm",
           "Top Margin \"1.4cm\" puts the OPA marks outside the print area; the least is 14.5 mm."},
          {"t_margin", "14.5", "cards_ups.pdf file created"}}},
        // The margins open converted: 3 mm shows 0.12 in, 13.5 mm 0.53, the
        // white 2 mm 0.08. The least: 0.1 + 0.08 = 0.18 at the side; at the
        // head 0.49 + 0.08 (exactly 12.5 + 2 mm, 0.571 in), shown 0.58.
        {"in",
         {{"", "", "Side Margin \"0.12\" puts the OPA marks outside the print area; the least is 0.18 in."},
          {"s_margin", "0.175",
           "Side Margin \"0.175\" puts the OPA marks outside the print area; the least is 0.18 in."},
          {"s_margin", "0.18",
           "Top Margin \"0.53\" puts the OPA marks outside the print area; the least is 0.58 in."},
          {"t_margin", "1.4cm",
           "Top Margin \"1.4cm\" puts the OPA marks outside the print area; the least is 0.58 in."},
          {"t_margin", "0.58", "cards_ups.pdf file created"}}},
    };
    for (const auto& c : cases) {
        test::temp_folder t;
        const auto in = t / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(2, 90, 55));
        app_state state;
        state.pref_unit = c.unit;
        ups_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(box(&w, "duplex")->isChecked());
        QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
        QVERIFY(box(&w, "opa")->isChecked());
        for (const auto& r : c.rows) {
            const QString where = QStringLiteral("%1 %2 \"%3\"").arg(c.unit, r.field, r.text);
            // The first row of each unit names no field: it runs the window with the margins it
            // opened with.
            if (*r.field) {
                auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(r.field));
                QVERIFY(f);
                test::controls::click_and_type(f, QString::fromLatin1(r.text));
                QVERIFY2(f->hasFocus(), qPrintable(where));
                // Tab makes the field show two decimals, so 4.456 no longer stands there in full
                // when the run starts. The refusal must quote the typed text and not the display.
                QTest::keyClick(f, Qt::Key_Tab);
                QVERIFY2(!f->hasFocus(), qPrintable(where));
            }
            if (!*r.said) continue;
            const QString shown = message_of([&] { test::controls::drop_file(w.action_button(), in); });
            // The message box closed, the window is the user's again.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            const QString said = QString::fromLatin1(r.said);
            // The full stop tells the two kinds of row apart: a refusal is given whole and ends in
            // one, while a success is given by its start only. A new expected text has to keep to
            // this.
            if (said.endsWith(QLatin1Char('.'))) {
                QVERIFY2(shown == said, qPrintable(where + QStringLiteral(": ") + shown));
                // Holds because the row that writes the file comes last in its unit; a refusal
                // placed after it would find the earlier file.
                QVERIFY(!fs::exists(t / "cards_ups.pdf"));
                continue;
            }
            QVERIFY2(shown.startsWith(said) && shown.contains(QStringLiteral("Turn over the side edge.")),
                     qPrintable(where + QStringLiteral(": ") + shown));
            QVERIFY_QPDF_CHECK_OK(t / "cards_ups.pdf");
        }
    }
}

// Pins the whole message, with "1 column", "1 row" and "1 copy" in the singular but "2" for the
// print area without the marks' room.
void ups_window_test::the_marks_room_note_counts_one_copy_in_the_singular() {
    // A two-sided card of 224 x 224 mm on the default sheet of each unit: up
    // the print area of 450 mm (17.72 in) two copies need 448, but with the
    // cut marks' 2 mm on each side 452, so one a sheet.
    const struct {
        const char* unit;
        const char* room;
    } cases[] = {{"mm", "2 mm"}, {"in", "0.08 in"}};
    for (const auto& c : cases) {
        test::temp_folder t;
        const auto in = t / "squares.pdf";
        // 634.96 points are 224 mm. Across, a second card would need 448 mm of the 315 available,
        // so there is one column with or without the marks' room, and the note turns on the rows
        // alone.
        test::write_bytes(in, test::simple_pdf(2, 634.96, 634.96));
        app_state state;
        state.pref_unit = c.unit;
        ups_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(box(&w, "duplex")->isChecked());
        const QString shown = message_of([&] { test::controls::drop_file(w.action_button(), in); });
        QCOMPARE(shown,
                 QStringLiteral("squares_ups.pdf file created with 1 column and 1 row.\nTurn over the "
                                "side edge.\nThe room kept for the cut marks, %1 on each side, leaves 1 "
                                "copy on a sheet; the print area holds 2 without it.")
                     .arg(QString::fromLatin1(c.room)));
        QVERIFY_QPDF_CHECK_OK(t / "squares_ups.pdf");
    }
}

// Work & Turn ticked, Columns typed and left with a Tab, the run button
// clicked: two-sided cards of 90 x 55 mm on the default sheet, print area
// 315 x 450 mm, 2 mm of cut marks' room at each side. Three columns would
// leave a middle column backed by itself: refused by name with the most the
// halves hold (turned, 5 x 55 + 4 = 279 of 315, made even: 4), and nothing
// is written. Four are laid out as typed (turned: 4 x 90 + 4 = 364 of 450
// up, 4 rows), every front backed.
void ups_window_test::work_and_turn_lays_out_typed_columns_or_refuses_an_odd_count() {
    test::temp_folder t;
    const auto in = t / "cards.pdf";
    test::write_bytes(in, test::front_back_cards(2, 90, 55));
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    // Clicking the run button asks for files, so the chooser is replaced by one that returns the
    // test's file; a real dialog would block the run.
    w.set_file_chooser([&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(box(&w, "turn"), Qt::LeftButton);
    QVERIFY(box(&w, "turn")->isChecked());
    auto* columns = w.findChild<QLineEdit*>(QStringLiteral("columns"));
    QVERIFY(columns);
    // Runs once with the given count and returns the message shown. As the lambda returns a value
    // it cannot use QVERIFY, so the result of waiting for activation is dropped with a cast.
    const auto run_with = [&](const QString& typed) {
        test::controls::click_and_type(columns, typed);
        QTest::keyClick(columns, Qt::Key_Tab);
        const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        // The message box took the activation, and the next round types into the window again.
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        return shown;
    };
    // The refused count runs first, so that the missing file below proves something; after the run
    // with four columns the file exists.
    QCOMPARE(run_with(QStringLiteral("3")),
             QStringLiteral("Columns \"3\" is odd: Work & Turn places the backs in as many columns as the "
                            "fronts; at most 4 fit."));
    QVERIFY(!fs::exists(t / "cards_ups.pdf"));
    // The cards lie turned, 55 mm across and 90 up. Four columns take 4 x 55 + 4 = 224 of 315 mm,
    // and a fifth row would need 5 x 90 + 4 = 454 of 450, which leaves four.
    QCOMPARE(
        run_with(QStringLiteral("4")),
        QStringLiteral("cards_ups.pdf file created with 4 columns and 4 rows.\nTurn over the side edge."));
    QVERIFY_QPDF_CHECK_OK(t / "cards_ups.pdf");
    const auto backed = test::check_backing(t / "cards_ups.pdf", 1, 1, test::sheet_turn::side);
    QVERIFY2(backed.fronts > 0 && backed.backed == backed.fronts, backed.text().c_str());
}

// An A4 portrait front with an A3 back, on a 640 x 450 mm sheet typed
// field by field, each left by Tab: Auto Rotate (Duplex) and the turned
// trial of Work & Turn lay the A4 cells turned, and the refusal names the
// cell as the front stands, 210 x 297 mm; nothing is written.
void ups_window_test::a_refused_back_names_its_cell_as_its_front_stands() {
    // One window per mode, each in a folder of its own, so that no file or tick is carried over.
    for (const char* mode : {"duplex", "turn"}) {
        test::temp_folder t;
        const auto in = t / "cards.pdf";
        test::write_bytes(in, test::sized_cards({{210, 297}, {297, 420}}, true));
        app_state state;
        state.pref_unit = "mm";
        ups_window w(nullptr, state);
        w.set_file_chooser(
            [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(box(&w, mode)->isEnabled());
        // Duplex is ticked when the window opens and a click would untick it, so the box is
        // clicked only if it is still off.
        if (!box(&w, mode)->isChecked()) QTest::mouseClick(box(&w, mode), Qt::LeftButton);
        QVERIFY(box(&w, mode)->isChecked());
        // With 2 mm for the marks at each side, 626 x 436 mm remain. Turned, the A4 cells go 2 x
        // 297 = 594 across and 2 x 210 = 420 up, four in all; upright it would be 2 x 210 across
        // and 1 x 297 up, two. So the cells are laid turned, which is the case the message is
        // tested for.
        for (const auto& [name, typed] :
             {std::pair{"sh_wd", "640"}, {"sh_ht", "450"}, {"prt_wd", "630"}, {"prt_ht", "440"}}) {
            auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(f);
            test::controls::click_and_type(f, QString::fromLatin1(typed));
            QTest::keyClick(f, Qt::Key_Tab);
        }
        const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QCOMPARE(shown, QStringLiteral(
                            "Cannot impose page 2 of 297 x 420 mm in its cell of 210 x 297 mm: page 2 is the "
                            "back of page 1 and prints in its cell."));
        QVERIFY(!fs::exists(t / "cards_ups.pdf"));
        // After a refusal the button is back at its usual caption, ready for another run.
        QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    }
}

// Eight A4 pages but page 3, 5 pt larger, which begins a sheet laid for
// it, and page 6, 4 pt larger, behind the A4 page 5 on that sheet: the
// refusal names page 6 (211.41 x 298.41 mm) against page 5's box, 210 x
// 297 mm, in every two-sided mode, never against the sheet's cell, which
// page 6 is smaller than.
void ups_window_test::a_back_on_a_sheet_laid_for_a_larger_page_is_refused_against_its_front() {
    // Points turned into millimetres: 5 pt are 1.76 mm and 4 pt are 1.41 mm. Page 3 is thus 211.76
    // x 298.76 mm and page 6 is 211.41 x 298.41, smaller than a cell made for page 3 but larger
    // than its own front.
    const double p5 = 5 * 25.4 / 72, p4 = 4 * 25.4 / 72;
    for (const char* mode : {"duplex", "turn", "tumble"}) {
        test::temp_folder t;
        const auto in = t / "cards.pdf";
        test::write_bytes(in, test::sized_cards({{210, 297},
                                                 {210, 297},
                                                 {210 + p5, 297 + p5},
                                                 {210, 297},
                                                 {210, 297},
                                                 {210 + p4, 297 + p4},
                                                 {210, 297},
                                                 {210, 297}},
                                                false));
        app_state state;
        state.pref_unit = "mm";
        ups_window w(nullptr, state);
        w.set_file_chooser(
            [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!box(&w, mode)->isChecked()) QTest::mouseClick(box(&w, mode), Qt::LeftButton);
        QVERIFY(box(&w, mode)->isChecked());
        // After the marks' room, 440.5 x 618.3 mm are left. Two of page 3's 211.76 mm take 423.52
        // across and two of 298.76 take 597.52 up, so its sheet has four cells, enough for page 5
        // and its back to come up on the same job.
        for (const auto& [name, typed] :
             {std::pair{"sh_wd", "457.2"}, {"sh_ht", "635"}, {"prt_wd", "444.5"}, {"prt_ht", "622.3"}}) {
            auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(f);
            test::controls::click_and_type(f, QString::fromLatin1(typed));
            QTest::keyClick(f, Qt::Key_Tab);
        }
        const QString shown = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QCOMPARE(shown,
                 QStringLiteral(
                     "Cannot impose page 6 of 211.41 x 298.41 mm in its cell of 210 x 297 mm: page 6 is "
                     "the back of page 5 and prints in its cell."));
        QVERIFY(!fs::exists(t / "cards_ups.pdf"));
    }
}

// A5 cards whose backs are landscape (pages turned 0/90/0/270) on the
// default sheet, in each two-sided mode as a user sets it: ticking Work &
// Turn, Work & Tumble or Mixed Layout unticks and greys Auto Rotate, and a
// duplex user may untick it. The run still lays each back in its front's
// cell, turned a quarter, at the mirror of its front over the turn it names
// (on the same sheet for the halves, on the next for duplex). The step line
// the window records runs headless to the same bytes.
void ups_window_test::two_sided_runs_place_landscape_backs_as_the_window_leaves_auto_rotate() {
    std::vector<std::pair<double, double>> shown;
    const std::vector<int> turns{0, 90, 0, 270};
    // Index k counts from 0, so even k are the fronts, upright, and odd k the backs, lying across.
    // The sizes are those shown after rotation and go with the 0/90/0/270 in `turns`.
    for (int k = 0; k < 8; ++k)
        shown.push_back(k % 2 == 0 ? std::pair{148.0, 210.0} : std::pair{210.0, 148.0});
    const std::string input = test::sized_cards(shown, true, turns);
    struct mode_case {
        const char* click;
        bool ticked;  // the box clicked stands ticked after the click
        bool greyed;  // the click greys Auto Rotate
        bool one_sheet;
        test::sheet_turn turn;
    };
    // In the last row the clicked box is Auto Rotate itself: the click unticks it and does not
    // grey it, while the other three tick a mode which unticks and greys it.
    const mode_case modes[] = {
        {"turn", true, true, true, test::sheet_turn::side},
        {"tumble", true, true, true, test::sheet_turn::tumble},
        {"mixed", true, true, false, test::sheet_turn::side},
        {"auto_rotate", false, false, false, test::sheet_turn::side},  // duplex, unticked by hand
    };
    for (const mode_case& m : modes) {
        const bool tumble = m.turn == test::sheet_turn::tumble;
        test::temp_folder t;
        // Just the recording half is used. The recorded line is then run headless and not through
        // a second window, which shows that the line alone carries the layout.
        test::recorded_replay run(t.path(), input, "mm");
        {
            ups_window w(nullptr, run.recording);
            w.show();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Both boxes must start ticked: the last case toggles Auto Rotate and expects it to
            // end up off, and its run is two-sided through duplex alone.
            QVERIFY(box(&w, "auto_rotate")->isChecked());
            QVERIFY(box(&w, "duplex")->isChecked());
            QTest::mouseClick(box(&w, m.click), Qt::LeftButton);
            QCOMPARE(box(&w, m.click)->isChecked(), m.ticked);
            QVERIFY(!box(&w, "auto_rotate")->isChecked());
            QCOMPARE(box(&w, "auto_rotate")->isEnabled(), !m.greyed);
            run.recording.files = {t / "recorded" / "in.pdf"};
            const QString shown_text = message_of([&] { w.do_action(); });
            QVERIFY2(shown_text.startsWith(QStringLiteral("in_ups.pdf file created")),
                     qPrintable(m.click + QStringLiteral(": ") + shown_text));
            QVERIFY2(shown_text.contains(tumble ? QStringLiteral("Tumble over the gripper edge.")
                                                : QStringLiteral("Turn over the side edge.")),
                     qPrintable(shown_text));
        }
        QVERIFY(run.stop_recording());
        const auto lines = run.script_lines();
        QVERIFY(lines.size() >= 3);
        const std::string& line = lines[2];
        // The unticked state must be written into the line. Otherwise the headless run would
        // depend on its own default for the box.
        QVERIFY2(line.find("|auto_rotate~0|") != std::string::npos, line.c_str());
        const fs::path out = t / "recorded" / "in_ups.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const auto placed = test::placed_cards(out);
        QVERIFY(!placed.sheets.empty());
        // Sheets are numbered from 1. With both sides on one sheet, each is checked against
        // itself; otherwise the sheets come in pairs, 1 with 2, then 3 with 4, and the step of 2
        // keeps a back from being read as a front.
        for (int s = 1; s <= int(placed.sheets.size()); s += m.one_sheet ? 1 : 2) {
            const auto r = test::check_placed_backing(placed, s, m.one_sheet ? s : s + 1, m.turn, false);
            QVERIFY2(r.fronts > 0 && r.backed == r.fronts && r.faults.empty(),
                     (std::string(m.click) + ": " + r.text()).c_str());
        }
        // The recorded line, headless, on a copy of the input.
        const fs::path copy = t / "headless" / "in.pdf";
        // The copy keeps the name in.pdf in another folder, so that the two outputs differ in
        // neither file name nor any text taken from it. The folder has to exist before the file is
        // written.
        fs::create_directories(copy.parent_path());
        test::write_bytes(copy, input);
        test::recording_user_port user;
        const auto headless =
            orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), "ups", line, {copy}, user);
        QCOMPARE(headless.reports.size(), std::size_t(1));
        QVERIFY2(headless.reports[0].ok, headless.reports[0].text.c_str());
        QVERIFY(test::read_bytes(t / "headless" / "in_ups.pdf") == test::read_bytes(out));
    }
}

// Four A4 pages as two producers write A4, 595.28 x 841.89 and 595 x 842
// points, alternating, dropped on the window as it opens (Duplex ticked,
// the default sheet 320 x 475 mm, print area 315 x 450, cut marks' room 2
// mm each side). The copies lie turned: 1 column of 297 mm (297 + 4 of
// 315) and 2 rows of 210 (420 + 4 of 450), where upright holds 1 x 1.
// Each back, 0.1 mm narrower and 0.04 mm taller than its front, is laid in
// its front's cell centred, behind its front with its head the same way.
void ups_window_test::an_a4_job_of_two_producers_runs_as_the_window_opens() {
    // Builds the pages by hand, because their sizes have to be exact in points: the job depends on
    // differences of 0.28 and 0.11 points between front and back.
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    for (int k = 0; k < 4; ++k) {
        const double w = k % 2 == 0 ? 595.28 : 595, h = k % 2 == 0 ? 841.89 : 842;
        const std::string label = std::string(k % 2 == 0 ? "F" : "B") + std::to_string(k / 2 + 1);
        // Centres a word on the page. Courier's characters are 0.6 of the size wide, so 24 points
        // at size 40, and half a word is 12 points a character. "F1" starts at 595.28 / 2 - 24 =
        // 273.64.
        const auto word = [&](const std::string& text, double y) {
            return "BT /C 40 Tf " + std::to_string(w / 2 - 12 * double(text.size())) + " " +
                   std::to_string(y) + " Td (" + text + ") Tj ET ";
        };
        test::page_spec s;
        s.media = test::box{0, 0, w, h};
        s.extra = "/Resources << /Font << /C " + std::to_string(font) + " 0 R >> >>";
        // The grey fill covers the page, and "0 g" sets black again before the text is drawn. The
        // label stands at mid height and a second word, with an "h" before the label, at 80
        // percent of it, so the page has a recognisable head.
        s.content = "0.9 g 0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f 0 g " +
                    word(label, h / 2) + word("h" + label, h * 0.8);
        b.add_page(s);
    }
    test::temp_folder t;
    const auto in = t / "a4.pdf";
    test::write_bytes(in, b.build());
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(box(&w, "duplex")->isChecked());
    const QString shown = message_of([&] { test::controls::drop_file(w.action_button(), in); });
    QCOMPARE(shown,
             QStringLiteral("a4_ups.pdf file created with 1 column and 2 rows.\nTurn over the side edge."));
    const fs::path out = t / "a4_ups.pdf";
    QVERIFY_QPDF_CHECK_OK(out);
    const auto placed = test::placed_cards(out);
    // Four pages give four sheets: duplex puts each front on a sheet of its own and its back on
    // the next.
    QCOMPARE(placed.sheets.size(), std::size_t(4));
    // Over the side edge a point at x lies at W - x, and a head (ux, uy)
    // shows as (-ux, uy).
    for (std::size_t s = 0; s < 4; s += 2) {
        const double sheet_w = placed.sizes[s].first;
        QCOMPARE(placed.sheets[s].size(), std::size_t(2));
        QCOMPARE(placed.sheets[s + 1].size(), std::size_t(2));
        // Both copies on a sheet carry the same label, so a back is matched by position as well as
        // by name.
        for (const auto& f : placed.sheets[s]) {
            const auto behind = std::count_if(
                placed.sheets[s + 1].begin(), placed.sheets[s + 1].end(), [&](const test::placed_card& c) {
                    // Three conditions beside the name: the mirrored x, the same y, and the head.
                    // The last is the dot product of the front's head with the back's after its x
                    // is negated; 1 means the same way, and 0.99 allows about 8 degrees.
                    return c.label == "B" + f.label.substr(1) && std::fabs(c.cx - (sheet_w - f.cx)) < 0.05 &&
                           std::fabs(c.cy - f.cy) < 0.05 && -c.ux * f.ux + c.uy * f.uy > 0.99;
                });
            // Exactly one, not at least one: a back laid twice in the same place would count 2 and
            // fail, as would a back that is missing.
            QVERIFY2(behind == 1, qPrintable(QString::fromStdString(f.label)));
        }
    }
}

#include "ups_window_qtest.moc"
