#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QtTest>

#include "base/settings_line.h"
#include "base/text_streams.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/signatures/signature_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/text_input_dialog.h"

using orvane::app_state;
using orvane::ui::signature_window;
namespace test = orvane::test;
namespace fs = std::filesystem;

namespace {

using test::controls::box;
using test::controls::control;
using test::controls::field;
using test::controls::place_of;
using test::controls::popup;
using test::controls::type_into;

QComboBox* popup(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("signature_type")); }

QStringList unit_labels(QWidget* w) {
    QStringList captions;
    for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("unit_label"))) captions << l->text();
    return captions;
}

// Every message box a run shows is answered Yes (or closed).
using test::message_of_saying_yes;

// Chooses "Custom" and types a template of two sides of 2 x 2 cells into the
// window, as a user does: the counts each left with a Tab, the page lists
// one a line, the text area left with Ctrl+Tab.
void type_two_by_two_template(QWidget* w, const QString& front, const QString& back) {
    popup(w)->setCurrentText(QStringLiteral("Custom"));
    for (const char* count : {"sides", "rows", "columns"}) {
        test::controls::click_and_type(field(w, count), QStringLiteral("2"));
        QTest::keyClick(field(w, count), Qt::Key_Tab);
    }
    auto* custom = w->findChild<QPlainTextEdit*>(QStringLiteral("custom"));
    QVERIFY(custom);
    QTest::mouseClick(custom->viewport(), Qt::LeftButton);
    QVERIFY(custom->hasFocus());
    custom->selectAll();
    QTest::keyClicks(custom, front);
    QTest::keyClick(custom, Qt::Key_Return);
    QTest::keyClicks(custom, back);
    QTest::keyClick(custom, Qt::Key_Tab, Qt::ControlModifier);
}

const char* const big_plate =
    "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:800\rBig:pl_o:10\rBig:pl_g:12";

}  // namespace

class signature_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_first_template();
    void a_template_save_refuses_what_the_run_refuses();
    void both_forms_stand_where_laid_out();
    void custom_mode_opens_the_fields();
    void gap_units_convert_in_both_forms();
    void template_files_through_the_window();
    void lite_form_leaves_out_the_sheet_and_plate();
    void plates_load_in_the_preferred_unit();
    void sheet_sets_fill_the_sizes();
    void units_and_switch();
    void closing_gives_back_the_preferred_unit();
    void descriptions_save_and_load();
    void colour_popups_give_their_cmyk_texts();
    void description_labels_open_the_text_input();
    void a_sheet_larger_than_the_plate_stops_the_run();
    void recorded_lite_run_replays_in_the_full_window();
    void replayed_lengths_show_the_fields_decimals();
    void template_gaps_make_the_same_sheet_in_every_unit();
    void every_control_replays_in_a_fresh_window();
    void section_gaps_show_whole_in_their_fields();
    void replayed_lite_steps_show_every_length_with_two_decimals();
    void lite_gaps_read_in_the_preferred_unit();
    void section_gaps_in_other_units_make_the_millimetre_sheet();
    void a_gap_typed_with_a_unit_converts_when_left_as_every_length_does();
    void a_narrow_gap_keeps_the_marks_on_the_sheet_and_a_page_named_twice_is_refused();
    void a_typed_template_naming_a_page_the_set_lacks_is_refused_by_it();
    void a_typed_template_an_entry_short_or_long_is_refused_in_one_box();
    void a_typed_job_description_stands_on_the_sheet();
    void a_page_of_another_size_is_refused_by_its_number_and_both_sizes();
};

void signature_window_test::opening_shows_the_first_template() {
    app_state state;
    signature_window w(nullptr, state, false);
    QCOMPARE(popup(&w)->count(), 10);
    QCOMPARE(popup(&w)->currentText(), QStringLiteral("8 Portrait"));
    QCOMPARE(popup(&w)->itemText(9), QStringLiteral("Custom"));
    QCOMPARE(field(&w, "sides")->text(), QStringLiteral("2"));
    QCOMPARE(field(&w, "h_gap")->text(), QStringLiteral("0"));
    QVERIFY(field(&w, "sides")->isReadOnly());
    QVERIFY(control(&w, "custom")->isHidden());
    QVERIFY(!control(&w, "side_lay")->isEnabled());
    QVERIFY(!qobject_cast<QCheckBox*>(control(&w, "side_lay"))->isChecked());
    QVERIFY(!control(&w, "plate_desc")->isEnabled());
    QCOMPARE(popup(&w, "set_names")->currentText(), QStringLiteral("None"));
    QCOMPARE(popup(&w, "plate_names")->currentText(), QStringLiteral("None"));
    QCOMPARE(field(&w, "sh_wd")->text(), QString());
    QCOMPARE(field(&w, "bleed_length")->text(), QStringLiteral("1.00"));
    QVERIFY(control(&w, "unit")->isHidden());
    QCOMPARE(popup(&w, "job_color_picker")->currentText(), QStringLiteral("None"));
    // Controls stand where the form puts them, in window coordinates.
    w.show();
    QCOMPARE(control(&w, "sh_wd")->mapTo(&w, QPoint(0, 0)), QPoint(162, 146));
    QCOMPARE(control(&w, "signature_type")->mapTo(&w, QPoint(0, 0)), QPoint(532, 81));
    QCOMPARE(control(&w, "PushButton6")->geometry().size(), QSize(80, 20));
    QCOMPARE(w.action_button()->mapTo(&w, QPoint(0, 0)), QPoint(252, 427));
    QVERIFY(w.script_button()->isVisible());
    popup(&w)->setCurrentIndex(1);  // "8 Landscape": no gaps
    QCOMPARE(field(&w, "h_gap")->text(), QString());
    popup(&w)->setCurrentIndex(4);
    QCOMPARE(field(&w, "columns")->text(), QStringLiteral("4"));
    QCOMPARE(w.signature().settings().custom, std::string("16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R"));
}

// Every control of the form in window coordinates: its place in the full
// form and, where the lite form moves it, its place there.
struct laid_out {
    const char* name;
    QRect full;
    QRect lite;
};
const laid_out form_places[] = {
    {"Label1", {238, 395, 100, 20}, {}},
    {"Label11", {252, 508, 396, 20}, {}},
    {"load_from", {554, 51, 80, 20}, {367, 59, 80, 20}},
    {"save_as", {639, 51, 80, 20}, {452, 59, 80, 20}},
    {"Canvas1", {785, 51, 50, 50}, {}},
    {"signature_type", {532, 81, 226, 20}, {345, 87, 226, 20}},
    {"Label21", {508, 116, 38, 20}, {321, 116, 38, 20}},
    {"sides", {551, 116, 45, 22}, {364, 116, 45, 22}},
    {"Label20", {602, 117, 38, 20}, {415, 117, 38, 20}},
    {"rows", {649, 116, 45, 22}, {462, 116, 45, 22}},
    {"Label19", {702, 116, 31, 20}, {515, 116, 31, 20}},
    {"columns", {734, 116, 45, 22}, {547, 116, 45, 22}},
    {"page_order_help_label", {509, 140, 268, 20}, {322, 140, 268, 20}},
    {"page_order_label", {419, 170, 84, 20}, {232, 170, 84, 20}},
    {"custom", {511, 162, 266, 80}, {319, 162, 266, 80}},
    {"Label33", {435, 246, 124, 20}, {248, 246, 124, 20}},
    {"h_gap", {567, 245, 50, 22}, {380, 245, 50, 22}},
    {"Label31", {619, 245, 24, 20}, {432, 245, 24, 20}},
    {"v_gap", {650, 245, 50, 22}, {463, 245, 50, 22}},
    {"landscape", {722, 246, 100, 20}, {604, 117, 100, 20}},
    {"Label2", {52, 50, 104, 20}, {}},
    {"unit", {162, 49, 130, 20}, {}},
    {"Label36", {52, 78, 104, 20}, {}},
    {"plate_names", {162, 78, 164, 20}, {}},
    {"plate_label", {338, 79, 124, 20}, {}},
    {"Label34", {52, 105, 104, 20}, {}},
    {"set_names", {162, 105, 164, 20}, {}},
    {"Label39", {52, 146, 104, 20}, {}},
    {"sh_wd", {162, 146, 65, 22}, {}},
    {"sh_ht", {266, 146, 65, 22}, {}},
    {"BevelButton1", {341, 146, 57, 22}, {}},
    {"Label30", {52, 180, 104, 20}, {}},
    {"prt_wd", {162, 177, 65, 22}, {}},
    {"prt_ht", {266, 177, 65, 22}, {}},
    {"Label28", {52, 209, 103, 20}, {}},
    {"bleed", {162, 209, 65, 22}, {}},
    {"Label26", {52, 243, 104, 20}, {}},
    {"bleed_length", {162, 243, 65, 22}, {}},
    {"bleed_offset", {264, 243, 65, 22}, {}},
    {"Label24", {334, 244, 43, 20}, {}},
    {"Label23", {52, 273, 104, 20}, {}},
    {"cut_color_picker", {162, 273, 97, 20}, {}},
    {"cut_mark_color", {266, 272, 60, 22}, {}},
    {"draw_sheet", {162, 332, 128, 20}, {}},
    {"r_mark", {419, 278, 120, 20}, {}},
    {"top_strip", {554, 278, 118, 20}, {}},
    {"side_lay", {681, 278, 121, 20}, {}},
    {"cut_marks", {338, 362, 91, 20}, {}},
    {"inner", {434, 362, 62, 20}, {}},
    {"pageno", {497, 362, 62, 20}, {}},
    {"section", {559, 362, 123, 20}, {}},
    {"Label38", {369, 304, 44, 20}, {168, 304, 104, 20}},
    {"job_desc", {419, 304, 385, 22}, {278, 304, 385, 22}},
    {"job_desc_size", {808, 304, 40, 22}, {}},
    {"Label37", {369, 331, 44, 20}, {}},
    {"plate_desc", {419, 331, 384, 22}, {}},
    {"plate_desc_size", {808, 331, 40, 22}, {}},
    {"PushButton7", {755, 362, 80, 20}, {}},
    {"PushButton6", {755, 387, 80, 20}, {}},
};
const laid_out full_only[] = {
    {"Label40", {52, 302, 103, 20}, {}},
    {"job_color_picker", {162, 302, 97, 20}, {}},
    {"job_color", {266, 302, 60, 22}, {}},
};
const QRect unit_label_places[] = {
    {232, 146, 31, 20}, {232, 177, 31, 20}, {231, 210, 31, 20}, {231, 244, 31, 20}};

void signature_window_test::both_forms_stand_where_laid_out() {
    for (const bool lite : {false, true}) {
        app_state state;
        signature_window w(nullptr, state, lite);
        w.show();
        popup(&w)->setCurrentIndex(9);  // "Custom" shows the template controls
        const char* form = lite ? "lite" : "full";
        // The furniture on the window itself; the progress bar across the
        // action button's lower part.
        QCOMPARE(w.tab_panel()->geometry(), QRect(50, 20, 800, 525));
        QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("FOLDED SIGNATURES"));
        QCOMPARE(w.help_button()->geometry(), QRect(785, 19, 50, 20));
        QCOMPARE(w.copyright_label()->geometry(), QRect(705, 560, 141, 20));
        QCOMPARE(w.script_button()->geometry(), QRect(50, 0, 80, 20));
        QCOMPARE(place_of(&w, w.action_button()), QRect(252, 427, 396, 78));
        QCOMPARE(place_of(&w, w.progress()), QRect(263, 480, 374, 20));
        QCOMPARE(place_of(&w, w.pdf_file()), QRect(349, 395, 299, 22));
        for (const laid_out& c : form_places) {
            QWidget* found = control(&w, c.name);
            QVERIFY2(found, c.name);
            const QRect want = lite && !c.lite.isNull() ? c.lite : c.full;
            QVERIFY2(place_of(&w, found) == want, (std::string(form) + " " + c.name).c_str());
        }
        for (const laid_out& c : full_only) {
            QWidget* found = control(&w, c.name);
            QCOMPARE(found != nullptr, !lite);
            if (found) QVERIFY2(place_of(&w, found) == c.full, c.name);
        }
        // The counts and gaps are never reached with the Tab key.
        for (const char* name : {"sides", "rows", "columns", "h_gap", "v_gap"})
            QVERIFY2(!(control(&w, name)->focusPolicy() & Qt::TabFocus), name);
        QVERIFY(control(&w, "job_desc")->focusPolicy() & Qt::TabFocus);
        const auto members = w.findChildren<QLabel*>(QStringLiteral("unit_label"));
        QCOMPARE(members.size(), 4);
        for (QLabel* l : members) {
            const int index = l->property("Index").toInt();
            QVERIFY(index >= 0 && index < 4);
            QCOMPARE(place_of(&w, l), unit_label_places[index]);
        }
        if (const char* shot = std::getenv("ORVANE_SHOT")) {
            popup(&w)->setCurrentIndex(0);
            w.grab().save(QString::fromLocal8Bit(shot) + QString::fromLatin1(form) + QStringLiteral(".png"));
            popup(&w)->setCurrentIndex(9);
            w.grab().save(QString::fromLocal8Bit(shot) + QString::fromLatin1(form) +
                          QStringLiteral("_custom.png"));
        }
    }
}

void signature_window_test::custom_mode_opens_the_fields() {
    app_state state;
    signature_window w(nullptr, state, false);
    w.show();
    popup(&w)->setCurrentIndex(9);
    QCOMPARE(field(&w, "sides")->text(), QString());
    QVERIFY(!field(&w, "sides")->isReadOnly());
    QVERIFY(!control(&w, "custom")->isHidden());
    QVERIFY(control(&w, "save_as")->isEnabled());
    auto* help = w.findChild<QLabel*>(QStringLiteral("page_order_help_label"));
    QCOMPARE(help->text(), QStringLiteral("One line per side"));
    type_into(&w, "sides", QStringLiteral("2"));
    type_into(&w, "rows", QStringLiteral("2"));
    QCOMPARE(help->text(), QStringLiteral("One line per side"));
    type_into(&w, "columns", QStringLiteral("4"));
    QCOMPARE(help->text(), QStringLiteral("2 lines with 8 entries each separated by space"));
    QCOMPARE(w.signature().settings().columns, std::string("4"));
}

// A gap typed with a unit's name shows the length it names in the preferred
// unit, in the lite form as in the full one.
void signature_window_test::gap_units_convert_in_both_forms() {
    app_state state;
    state.pref_unit = "mm";
    signature_window full(nullptr, state, false);
    type_into(&full, "h_gap", QStringLiteral("1in"));
    QCOMPARE(field(&full, "h_gap")->text(), QStringLiteral("25.40"));
    signature_window lite(nullptr, state, true);
    type_into(&lite, "h_gap", QStringLiteral("1in"));
    QCOMPARE(field(&lite, "h_gap")->text(), QStringLiteral("25.40"));
    type_into(&lite, "v_gap", QStringLiteral("5mm"));
    QCOMPARE(field(&lite, "v_gap")->text(), QStringLiteral("5.00"));
}

void signature_window_test::template_files_through_the_window() {
    app_state state;
    signature_window w(nullptr, state, false);
    popup(&w)->setCurrentIndex(9);
    type_into(&w, "sides", QStringLiteral("2"));
    type_into(&w, "rows", QStringLiteral("2"));
    type_into(&w, "columns", QStringLiteral("4"));
    type_into(&w, "h_gap", QStringLiteral("20"));
    type_into(&w, "v_gap", QStringLiteral("0"));
    w.findChild<QPlainTextEdit*>(QStringLiteral("custom"))
        ->setPlainText(QStringLiteral("16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R"));
    test::temp_folder dir;
    const auto file = dir / "fold16.stp";
    w.save_template_to(file);
    QCOMPARE(
        QString::fromStdString(test::read_bytes(file)),
        QStringLiteral("name~fold16\r\n2 2 4 20 0\r\n16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R\r\n"));
    signature_window other(nullptr, state, false);
    popup(&other)->setCurrentIndex(9);
    other.load_template_from(file);
    QCOMPARE(field(&other, "columns")->text(), QStringLiteral("4"));
    QCOMPARE(field(&other, "h_gap")->text(), QStringLiteral("20"));
    QCOMPARE(popup(&other)->currentText(), QStringLiteral("Custom"));
    QCOMPARE(other.signature().settings().custom,
             std::string("16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R"));
    // A file that cannot be read or written shows a message and changes no
    // control.
    type_into(&other, "columns", QStringLiteral("3"));
    QCOMPARE(message_of_saying_yes([&] { other.load_template_from(dir / "none.stp"); }),
             QStringLiteral("Unable to read Signature Template."));
    QCOMPARE(field(&other, "columns")->text(), QStringLiteral("3"));
    QCOMPARE(field(&other, "h_gap")->text(), QStringLiteral("20"));
    QVERIFY(message_of_saying_yes([&] {
                other.save_template_to(dir / "missing" / "x.stp");
            }).startsWith(QStringLiteral("Unable to save Signature Template.")));
    QVERIFY(!fs::exists(dir / "missing" / "x.stp"));
    QCOMPARE(field(&other, "columns")->text(), QStringLiteral("3"));
}

// The template's counts and gaps typed as a user types them, each field
// left by Tab, then Save as and the run button, in both forms under
// millimetres and inches: the save refuses what the run refuses, word for
// word, and writes nothing; a file holding such a count loads nothing.
void signature_window_test::a_template_save_refuses_what_the_run_refuses() {
    for (const bool lite : {false, true}) {
        for (const char* unit : {"mm", "in"}) {
            test::temp_folder dir;
            test::write_bytes(dir / "in.pdf", test::simple_pdf(16));
            app_state state;
            state.pref_unit = unit;
            signature_window w(nullptr, state, lite);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            popup(&w)->setCurrentIndex(9);
            const struct {
                const char* field;
                const char* typed;
                const char* said;
            } cases[] = {
                {"rows", "2,5", "Rows \"2,5\" is not a whole number."},
                {"columns", "abc", "Columns \"abc\" is not a whole number."},
                {"h_gap", "20,5", "Section Gap Hor \"20,5\" is not a number."},
                // Quoted as typed in the unit shown, never as its millimetres.
                {"h_gap", "-5", "Section Gap Hor \"-5\" is less than 0."},
            };
            for (const auto& c : cases) {
                for (const auto& [name, value] :
                     {std::pair{"sides", "2"}, std::pair{"rows", "2"}, std::pair{"columns", "4"},
                      std::pair{"h_gap", "20"}, std::pair{"v_gap", "0"}}) {
                    test::controls::click_and_type(field(&w, name), QString::fromLatin1(value));
                    QTest::keyClick(field(&w, name), Qt::Key_Tab);
                }
                test::controls::click_and_type(field(&w, c.field), QString::fromLatin1(c.typed));
                QTest::keyClick(field(&w, c.field), Qt::Key_Tab);
                QCOMPARE(message_of_saying_yes([&] { w.save_template_to(dir / "t.stp"); }),
                         QString::fromLatin1(c.said));
                QVERIFY(!fs::exists(dir / "t.stp"));
                w.set_file_chooser([&dir](QWidget*, const QString&, const QString&) {
                    return std::vector<fs::path>{dir / "in.pdf"};
                });
                QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                         QString::fromLatin1(c.said));
            }
            // An older build's file holding Rows "2,5" loads nothing.
            test::write_bytes(dir / "old.stp", "name~old\r\n2 2,5 4 20 0\r\n1 2\r3 4\r\n");
            test::controls::click_and_type(field(&w, "rows"), QStringLiteral("3"));
            QTest::keyClick(field(&w, "rows"), Qt::Key_Tab);
            QCOMPARE(message_of_saying_yes([&] { w.load_template_from(dir / "old.stp"); }),
                     QStringLiteral("Rows \"2,5\" is not a whole number."));
            QCOMPARE(field(&w, "rows")->text(), QStringLiteral("3"));
        }
    }
}

void signature_window_test::lite_form_leaves_out_the_sheet_and_plate() {
    app_state state;
    state.default_group_name = {"A"};
    state.default_group_val = {"A:sh_wd:100"};
    state.default_plate_name = {"Big"};
    state.default_plate_val = {big_plate};
    signature_window w(nullptr, state, true);
    w.show();
    for (const char* name :
         {"plate_names",     "plate_label",   "set_names",     "sh_wd",        "sh_ht",
          "BevelButton1",    "bleed",         "bleed_length",  "bleed_offset", "cut_color_picker",
          "r_mark",          "top_strip",     "side_lay",      "draw_sheet",   "plate_desc",
          "plate_desc_size", "job_desc_size", "PushButton6",   "PushButton7",  "unit",
          "Label36",         "Label34",       "Label39",       "Label28",      "Label26",
          "Label24",         "Label23",       "Label37",       "Label2",       "Label30",
          "prt_wd",          "prt_ht",        "cut_mark_color"})
        QVERIFY2(control(&w, name)->isHidden(), name);
    for (const char* name : {"job_color_picker", "job_color", "Label40"}) QVERIFY2(!control(&w, name), name);
    for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("unit_label"))) QVERIFY(l->isHidden());
    QVERIFY(!control(&w, "job_desc")->isHidden());
    QCOMPARE(control(&w, "job_desc")->mapTo(&w, QPoint(0, 0)), QPoint(278, 304));
    QCOMPARE(control(&w, "signature_type")->mapTo(&w, QPoint(0, 0)), QPoint(345, 87));
    QCOMPARE(control(&w, "landscape")->mapTo(&w, QPoint(0, 0)), QPoint(604, 117));
    QVERIFY(w.script_button()->isVisible());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label38"))->text(), QStringLiteral("Job Desc"));
    QCOMPARE(field(&w, "job_desc")->placeholderText(),
             QStringLiteral("[filename], [page], [date] for substitution"));
    // Saved sets and plates never reach a lite run.
    QCOMPARE(w.signature().settings().set_name, std::string("None"));
    QVERIFY(!w.signature().plate().chosen);
    // A click on "Job Desc" opens nothing.
    type_into(&w, "job_desc", QStringLiteral("kept"));
    QTest::mouseClick(control(&w, "Label38"), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w.signature().settings().job_desc, std::string("kept"));
    QVERIFY(w.lite());
}

void signature_window_test::plates_load_in_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {big_plate};
    signature_window w(nullptr, state, false);
    auto* plates = w.findChild<QComboBox*>(QStringLiteral("plate_names"));
    QCOMPARE(plates->count(), 2);
    QCOMPARE(plates->currentText(), QStringLiteral("None"));
    plates->setCurrentIndex(1);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("plate_label"))->text(), QStringLiteral("40.55x31.50"));
    const auto& p = w.signature().plate();
    QVERIFY(p.chosen);
    // Shown with two decimals, held exactly: 1030 x 800 mm, offset 10, gripper 12.
    QCOMPARE(p.pl_x, 1030 / 25.4);
    QCOMPARE(p.pl_y, 800 / 25.4);
    QCOMPARE(p.pl_o, 10 / 25.4);
    QCOMPARE(p.pl_g, 12 / 25.4);
    QVERIFY(control(&w, "plate_desc")->isEnabled());
    QVERIFY(control(&w, "side_lay")->isEnabled());
    QVERIFY(box(&w, "side_lay")->isChecked());
    QVERIFY(box(&w, "r_mark")->isChecked());
    field(&w, "plate_desc")->setText(QStringLiteral("x"));
    w.signature().settings().plate_desc = "x";
    plates->setCurrentIndex(0);
    QVERIFY(!w.signature().plate().chosen);
    QCOMPARE(w.signature().settings().plate_desc, std::string());
    QVERIFY(!control(&w, "plate_desc")->isEnabled());
    QVERIFY(!control(&w, "side_lay")->isEnabled());
    QVERIFY(box(&w, "r_mark")->isChecked());
}

void signature_window_test::sheet_sets_fill_the_sizes() {
    app_state state;
    state.pref_unit = "in";
    state.default_group_name = {"A4"};
    state.default_group_val = {"A4:type:sheet\rA4:pref_unit:mm\rA4:sh_wd:210.00\rA4:cut_mark_color:Red"};
    signature_window w(nullptr, state, false);
    auto* sets = popup(&w, "set_names");
    QCOMPARE(sets->count(), 3);
    QCOMPARE(sets->itemText(0), QStringLiteral("Custom"));
    QCOMPARE(sets->itemText(1), QStringLiteral("A4"));
    QCOMPARE(sets->currentText(), QStringLiteral("None"));
    box(&w, "side_lay")->setChecked(true);
    sets->setCurrentIndex(0);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("12.60"));
    QCOMPARE(field(&w, "sh_ht")->text(), QStringLiteral("18.70"));
    QCOMPARE(field(&w, "prt_wd")->text(), QStringLiteral("12.40"));
    QCOMPARE(field(&w, "prt_ht")->text(), QStringLiteral("17.72"));
    QCOMPARE(field(&w, "bleed")->text(), QStringLiteral("0.00"));
    QCOMPARE(field(&w, "bleed_length")->text(), QStringLiteral("0.04"));
    QCOMPARE(field(&w, "bleed_offset")->text(), QStringLiteral("0.04"));
    QCOMPARE(field(&w, "sh_wd")->selectedText(), QStringLiteral("12.60"));
    QCOMPARE(unit_labels(&w), (QStringList{"in", "in", "in", "in"}));
    sets->setCurrentIndex(1);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("8.27"));
    QCOMPARE(field(&w, "cut_mark_color")->text(), QStringLiteral("0 1 1 0"));
    QCOMPARE(popup(&w, "cut_color_picker")->currentText(), QStringLiteral("Red"));
    sets->setCurrentIndex(2);
    QCOMPARE(field(&w, "sh_wd")->text(), QString());
    QVERIFY(!box(&w, "side_lay")->isChecked());
    QCOMPARE(w.signature().settings().set_name, std::string("None"));
}

void signature_window_test::units_and_switch() {
    app_state state;
    state.pref_unit = "mm";
    signature_window w(nullptr, state, false);
    w.show();
    popup(&w, "set_names")->setCurrentIndex(0);
    auto* units = popup(&w, "unit");
    units->setCurrentIndex(2);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("12.60"));
    QCOMPARE(field(&w, "sh_ht")->text(), QStringLiteral("18.70"));
    QCOMPARE(field(&w, "bleed_offset")->text(), QStringLiteral("0.04"));
    QCOMPARE(unit_labels(&w), (QStringList{"in", "in", "in", "in"}));
    QCOMPARE(units->currentIndex(), 0);
    QCOMPARE(state.pref_unit, std::string("in"));
    // Back in millimetres the lengths are the ones the window opened with,
    // not the 12.60 and 0.04 inches shown.
    units->setCurrentIndex(1);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("320.00"));
    QCOMPARE(field(&w, "sh_ht")->text(), QStringLiteral("475.00"));
    QCOMPARE(field(&w, "bleed_length")->text(), QStringLiteral("1.00"));
    QCOMPARE(w.signature().settings().sh_ht.value(orvane::geometry::unit::mm).value_or(0), 475.0);
    auto* flip = w.findChild<QPushButton*>(QStringLiteral("BevelButton1"));
    QCOMPARE(flip->text(), QStringLiteral("Switch"));
    QTest::mouseClick(flip, Qt::LeftButton);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("475.00"));
    QCOMPARE(field(&w, "sh_ht")->text(), QStringLiteral("320.00"));
    QCOMPARE(field(&w, "prt_wd")->text(), QStringLiteral("450.00"));
    QCOMPARE(field(&w, "sh_wd")->selectedText(), QStringLiteral("475.00"));
    QTest::mouseClick(flip, Qt::LeftButton);
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("320.00"));
    QCOMPARE(w.signature().settings().sh_wd.value(orvane::geometry::unit::mm).value_or(0), 320.0);
}

void signature_window_test::closing_gives_back_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    {
        signature_window w(nullptr, state, false);
        w.show();
        QCOMPARE(unit_labels(&w), (QStringList{"in", "in", "in", "in"}));
        popup(&w, "unit")->setCurrentIndex(3);
        QCOMPARE(state.pref_unit, std::string("cm"));
        w.close();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
    signature_window lite(nullptr, state, true);
    lite.show();
    QCOMPARE(unit_labels(&lite), (QStringList{"mm", "mm", "mm", "mm"}));
    lite.close();
    QCOMPARE(state.pref_unit, std::string("in"));
}

void signature_window_test::descriptions_save_and_load() {
    test::temp_folder dir;
    app_state state;
    state.plate_desc_folder = dir / "plate_desc.txt";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {big_plate};
    signature_window w(nullptr, state, false);
    w.show();
    // Without a file there is nothing to load.
    QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(control(&w, "PushButton7"), Qt::LeftButton); }),
             QStringLiteral("Saved description not available."));
    popup(&w, "plate_names")->setCurrentIndex(1);
    type_into(&w, "job_desc", QStringLiteral("Job [date]"));
    type_into(&w, "plate_desc", QStringLiteral("Plate 1"));
    QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(control(&w, "PushButton6"), Qt::LeftButton); }),
             QString());
    QCOMPARE(QString::fromStdString(test::read_bytes(state.plate_desc_folder)),
             QStringLiteral("Job [date]|Plate 1"));

    // A name in braces asks through the variable form; its Cancel keeps the text.
    test::write_bytes(state.plate_desc_folder, "{customer} order|P2");
    QString title;
    test::when_modal([&title](QWidget* form) {
        title = form->windowTitle();
        test::close_modal(form);
    });
    QTest::mouseClick(control(&w, "PushButton7"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Data for Job Description"));
    QCOMPARE(field(&w, "job_desc")->text(), QStringLiteral("{customer} order"));
    QCOMPARE(field(&w, "plate_desc")->text(), QStringLiteral("P2"));
    QCOMPARE(w.signature().settings().plate_desc, std::string("P2"));

    // Without a plate the plate description stays as it is.
    popup(&w, "plate_names")->setCurrentIndex(0);
    test::write_bytes(state.plate_desc_folder, "A|B");
    QTest::mouseClick(control(&w, "PushButton7"), Qt::LeftButton);
    QCOMPARE(field(&w, "job_desc")->text(), QStringLiteral("A"));
    QCOMPARE(field(&w, "plate_desc")->text(), QString());

    // Saving again asks first; No keeps the file.
    test::when_message_box(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
    QTest::mouseClick(control(&w, "PushButton6"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(test::read_bytes(state.plate_desc_folder)), QStringLiteral("A|B"));
}

void signature_window_test::colour_popups_give_their_cmyk_texts() {
    app_state state;
    signature_window w(nullptr, state, false);
    auto* cut = w.findChild<orvane::ui::color_picker*>(QStringLiteral("cut_color_picker"));
    auto* job = w.findChild<orvane::ui::color_picker*>(QStringLiteral("job_color_picker"));
    QCOMPARE(field(&w, "cut_mark_color")->text(), QStringLiteral("0 0 0 1"));
    QCOMPARE(field(&w, "job_color")->text(), QStringLiteral("0 0 0 0"));
    cut->select_row(11, orvane::ui::change_report::always);
    QCOMPARE(field(&w, "cut_mark_color")->text(), QStringLiteral("0 0 0 0"));
    QCOMPARE(w.signature().settings().cut_color_picker, 11);
    job->select_row(3, orvane::ui::change_report::always);
    QCOMPARE(w.signature().settings().job_color, std::string("1 0 1 0"));
    QCOMPARE(field(&w, "job_color")->text(), QStringLiteral("1 0 1 0"));
    // Custom asks for the inks; Cancel before any was entered gives black.
    bool asked = false;
    test::when_modal([&asked](QWidget* dialog) {
        asked = true;
        test::close_modal(dialog);
    });
    cut->select_row(10, orvane::ui::change_report::always);
    QVERIFY(asked);
    QCOMPARE(field(&w, "cut_mark_color")->text(), QStringLiteral("0 0 0 1"));
    QCOMPARE(w.signature().settings().cut_color_picker, 10);
}

// Records one run in a window of the given form, then replays the script
// on a fresh copy of the input, which opens the full window. Returns the
// recorded and the replayed output.
std::pair<std::string, std::string> record_then_replay(bool lite, const fs::path& t, double width,
                                                       double height, bool labels,
                                                       const std::string& unit = "mm",
                                                       bool labels_last = false) {
    const std::string input = test::simple_pdf(8, width, height);
    test::recorded_replay run(t, input, unit);
    app_state& state = run.recording;
    {
        signature_window w(nullptr, state, lite);
        type_into(&w, "job_desc", QStringLiteral("[filename] [page] [date]"));
        if (labels && !labels_last) QTest::mouseClick(box(&w, "pageno"), Qt::LeftButton);
        QTest::mouseClick(box(&w, "section"), Qt::LeftButton);
        // The page labels ticked after the section box, as a user may.
        if (labels && labels_last) QTest::mouseClick(box(&w, "pageno"), Qt::LeftButton);
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of_saying_yes([&] { w.do_action(); });
        if (!shown.startsWith(QStringLiteral("Folded Signature in_8 Portrait.pdf file created.\n")))
            return {};
    }
    if (!run.stop_recording()) return {};
    const auto lines = run.script_lines();
    if (lines.size() < 3 || lines[1] != "signature") return {};

    const QString shown = run.replay(test::reply::yes);
    if (!shown.startsWith(QStringLiteral("Folded Signature in_8 Portrait.pdf file created.")) ||
        run.runner.stopped() || !run.replaying.openwindows.empty() || run.replaying.pref_unit != unit)
        return {};
    return {test::read_bytes(t / "recorded" / "in_8 Portrait.pdf"),
            test::read_bytes(t / "replayed" / "in_8 Portrait.pdf")};
}

// The output with every "[date]" (DD-MM-YYYY) written as "[date]" again, so
// that two runs either side of midnight compare alike.
std::string without_dates(std::string bytes) {
    auto digits = [&bytes](std::size_t at, std::size_t n) {
        for (std::size_t i = at; i < at + n; ++i)
            if (bytes[i] < '0' || bytes[i] > '9') return false;
        return true;
    };
    for (std::size_t end = bytes.find(")Tj"); end != std::string::npos; end = bytes.find(")Tj", end + 1)) {
        const std::size_t at = end >= 10 ? end - 10 : std::string::npos;
        if (at == std::string::npos || !digits(at, 2) || bytes[at + 2] != '-' || !digits(at + 3, 2) ||
            bytes[at + 5] != '-' || !digits(at + 6, 4))
            continue;
        bytes.replace(at, 10, "[date]");
        end = at;
    }
    return bytes;
}

void signature_window_test::recorded_lite_run_replays_in_the_full_window() {
    {
        // A step recorded in the full window replays to the same bytes.
        test::temp_folder t;
        const auto [recorded, replayed] = record_then_replay(false, t.path(), 283.46, 425.2, true);
        QVERIFY(!recorded.empty());
        QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_8 Portrait.pdf");
        QVERIFY(recorded.find("in.pdf") != std::string::npos);
        QVERIFY2(without_dates(recorded) == without_dates(replayed),
                 "the replayed output differs from the recorded one");
    }
    {
        // A lite run, page labels, section marker and a dated job
        // description included, replays in the full window to the same
        // bytes apart from the date.
        test::temp_folder t;
        const auto [recorded, replayed] = record_then_replay(true, t.path(), 612, 792, true);
        QVERIFY(!recorded.empty());
        QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_8 Portrait.pdf");
        QVERIFY(recorded.find("(Page 1)Tj") != std::string::npos);
        // The description ends with how the sheet goes back into the press.
        QVERIFY(recorded.find("(in.pdf 1 ") != std::string::npos);
        QVERIFY(recorded.find("  Turn over the side edge)Tj") != std::string::npos);
        QVERIFY2(without_dates(recorded) == without_dates(replayed),
                 "the replayed output differs from the recorded one");
    }
    {
        // Under centimetres and inches as under millimetres, from either
        // form, on Letter pages and on A4 (no whole number of hundredths of
        // an inch), with the labels ticked before or after the sections: the
        // margin kept for the page labels and the job description is the
        // same in the recorded and the replayed run, and every label and
        // description stays on the sheet.
        struct page {
            const char* name;
            double width, height;
        };
        for (const auto& [size, width, height] : {page{"Letter", 612, 792}, page{"A4", 595.28, 841.89}})
            for (const char* unit : {"mm", "cm", "in"}) {
                for (const bool lite : {false, true}) {
                    for (const bool labels_last : {false, true}) {
                        const QByteArray what = QByteArray(size) + " " + unit + (lite ? " lite" : " full") +
                                                (labels_last ? ", labels ticked last" : "");
                        test::temp_folder t;
                        const auto [recorded, replayed] =
                            record_then_replay(lite, t.path(), width, height, true, unit, labels_last);
                        QVERIFY2(!recorded.empty(), what.constData());
                        QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_8 Portrait.pdf");
                        QVERIFY2(without_dates(recorded) == without_dates(replayed), what.constData());
                        const std::string text =
                            test::run_program(
                                {"pdftotext", (t / "replayed" / "in_8 Portrait.pdf").string(), "-"})
                                .output;
                        for (int page = 1; page <= 8; ++page) {
                            const std::string label = "Page " + std::to_string(page);
                            QVERIFY2(text.find(label) != std::string::npos,
                                     (what + " " + label.c_str()).constData());
                        }
                    }
                }
            }
    }
    // Both forms step the cells by the page's own width (100 mm, no whole
    // number of hundredths of a millimetre), so the offsets across a cell
    // edge stand at the same place in both, and the two outputs draw the
    // same sheets.
    test::temp_folder t;
    const auto [recorded, replayed] = record_then_replay(true, t.path(), 283.46, 425.2, false);
    QVERIFY(!recorded.empty());
    QVERIFY(recorded.find("\r286.29 ") != std::string::npos);
    QVERIFY(replayed.find("\r286.29 ") != std::string::npos);
    const fs::path a = t / "recorded" / "in_8 Portrait.pdf", b = t / "replayed" / "in_8 Portrait.pdf";
    QVERIFY_QPDF_CHECK_OK(a);
    QVERIFY_QPDF_CHECK_OK(b);
    QCOMPARE(test::pdfinfo_page_sizes(b).size(), std::size_t{2});
    QCOMPARE(test::pdfinfo_page_sizes(a).size(), std::size_t{2});
    for (int page = 1; page <= 2; ++page) {
        const auto ra = test::render_page(a, page, 100), rb = test::render_page(b, page, 100);
        QVERIFY(ra && rb);
        QCOMPARE(rb->width, ra->width);
        QCOMPARE(rb->height, ra->height);
        QVERIFY2(ra->pixels == rb->pixels, "the replayed sheet looks different");
    }
}

void signature_window_test::description_labels_open_the_text_input() {
    app_state state;
    state.default_plate_name = {"Big"};
    state.default_plate_val = {big_plate};
    signature_window w(nullptr, state, false);
    w.show();
    // Without a plate the plate label opens nothing.
    QTest::mouseClick(control(&w, "Label37"), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    type_into(&w, "job_desc", QStringLiteral("old"));
    test::when_modal([](QWidget* dialog) {
        auto* input = qobject_cast<orvane::ui::get_input*>(dialog);
        QVERIFY(input);
        QCOMPARE(input->text(), QStringLiteral("old"));
        input->text_area()->setPlainText(QStringLiteral("new (job)"));
        input->ok_button()->click();
    });
    QTest::mouseClick(control(&w, "Label38"), Qt::LeftButton);
    QCOMPARE(field(&w, "job_desc")->text(), QStringLiteral("new (job)"));
    QCOMPARE(w.signature().settings().job_desc, std::string("new (job)"));
    QCOMPARE(state.get_input_text, std::string("new (job)"));
    popup(&w, "plate_names")->setCurrentIndex(1);
    test::when_modal([](QWidget* dialog) {
        auto* input = qobject_cast<orvane::ui::get_input*>(dialog);
        QVERIFY(input);
        input->text_area()->setPlainText(QStringLiteral("Plate 7"));
        input->ok_button()->click();
    });
    QTest::mouseClick(control(&w, "Label37"), Qt::LeftButton);
    QCOMPARE(w.signature().settings().plate_desc, std::string("Plate 7"));
}

void signature_window_test::a_sheet_larger_than_the_plate_stops_the_run() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(8, 283.46, 425.2));
    app_state state;
    state.pref_unit = "mm";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {big_plate};
    signature_window w(nullptr, state, false);
    w.show();
    popup(&w, "plate_names")->setCurrentIndex(1);
    popup(&w, "set_names")->setCurrentIndex(0);
    struct row {
        const char *wd, *ht;
        bool fits;
    };
    for (const row r : {row{"1040", "700", false}, row{"320", "790", false}, row{"1030", "788", true}}) {
        type_into(&w, "sh_wd", QString::fromLatin1(r.wd));
        type_into(&w, "sh_ht", QString::fromLatin1(r.ht));
        fs::remove(t / "in_8 Portrait.pdf");
        state.files = {t / "in.pdf"};
        const QString shown = message_of_saying_yes([&] { w.do_action(); });
        QVERIFY2(shown.contains(QStringLiteral("Sheet size is bigger than plate size")) != r.fits,
                 shown.toUtf8());
        QCOMPARE(fs::exists(t / "in_8 Portrait.pdf"), r.fits);
    }
    const auto sizes = test::pdfinfo_page_sizes(t / "in_8 Portrait.pdf");
    QVERIFY(!sizes.empty());
    // Every page has the plate's size.
    QVERIFY(std::abs(sizes[0].width - 1030 / 25.4 * 72) < 1);
    QVERIFY(std::abs(sizes[0].height - 800 / 25.4 * 72) < 1);
}

// A lite step replayed under inches carries its lengths with eight decimals;
// the full window shows each with the two a length field writes and runs on
// the whole length while the field keeps that text.
void signature_window_test::replayed_lengths_show_the_fields_decimals() {
    app_state state;
    state.pref_unit = "in";
    signature_window w(nullptr, state, false);
    w.signature().settings().sh_wd = "12.59842520";
    w.signature().settings().bleed_length = "0.03937008";
    w.signature().settings().sh_ht = "18.00";
    w.show_settings();
    QCOMPARE(field(&w, "sh_wd")->text(), QStringLiteral("12.60"));
    QCOMPARE(field(&w, "bleed_length")->text(), QStringLiteral("0.04"));
    QCOMPARE(field(&w, "sh_ht")->text(), QStringLiteral("18.00"));
    w.do_action();  // no files: only the form's values reach the settings
    QCOMPARE(w.signature().settings().sh_wd.text(), std::string("12.59842520"));
    QCOMPARE(w.signature().settings().bleed_length.text(), std::string("0.03937008"));
    // A length typed over the shown one is taken as typed.
    field(&w, "sh_wd")->setText(QStringLiteral("13.00"));
    w.do_action();
    QCOMPARE(w.signature().settings().sh_wd.text(), std::string("13.00"));
    QCOMPARE(w.signature().settings().bleed_length.text(), std::string("0.03937008"));
}

// The templates keep their section gaps in millimetres: "16 Portrait (8 + 8)"
// chosen in the full window makes the same sheet in every unit, shows its
// gap in the window's unit with a length field's decimals while the run
// keeps the whole gap, and its recorded step replays to the same bytes.
void signature_window_test::template_gaps_make_the_same_sheet_in_every_unit() {
    const QString created =
        QStringLiteral("Folded Signature in_16 Portrait (8 + 8).pdf file created.\nTurn over the side edge.");
    const char* const out_name = "in_16 Portrait (8 + 8).pdf";
    std::vector<test::page_size> in_mm;
    for (const auto& [unit, gap] :
         {std::pair{"mm", "20"}, std::pair{"cm", "2.00"}, std::pair{"in", "0.79"}}) {
        const QByteArray what(unit);
        test::temp_folder t;
        test::recorded_replay run(t.path(), test::simple_pdf(16), unit);
        app_state& state = run.recording;
        {
            signature_window w(nullptr, state, false);
            w.show();
            popup(&w)->setCurrentText(QStringLiteral("16 Portrait (8 + 8)"));
            QCOMPARE(field(&w, "h_gap")->text(), QString::fromLatin1(gap));
            state.files = {t / "recorded" / "in.pdf"};
            QCOMPARE(message_of_saying_yes([&] { w.do_action(); }), created);
        }
        QVERIFY(run.stop_recording());
        QVERIFY(run.replay(test::reply::yes).startsWith(created));
        const fs::path recorded = t / "recorded" / out_name, replayed = t / "replayed" / out_name;
        QVERIFY_QPDF_CHECK_OK(replayed);
        QVERIFY2(test::read_bytes(recorded) == test::read_bytes(replayed), what.constData());
        const auto sizes = test::pdfinfo_page_sizes(replayed);
        QVERIFY2(!sizes.empty(), what.constData());
        if (in_mm.empty()) in_mm = sizes;
        QCOMPARE(sizes.size(), in_mm.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            QVERIFY2(sizes[i].width == in_mm[i].width && sizes[i].height == in_mm[i].height,
                     (what + " " + QByteArray::number(sizes[i].width) + " x " +
                      QByteArray::number(sizes[i].height))
                         .constData());
        }
    }
}

namespace {

// The control that shows the settings table's row `key`: each is named by its
// key, the two preset popups by their lists.
QWidget* control_of_row(QWidget* w, std::string_view key) {
    const std::string name = key == "set_name"     ? "set_names"
                             : key == "plate_name" ? "plate_names"
                                                   : std::string(key);
    return w->findChild<QWidget*>(QString::fromStdString(name));
}

// The lines of the step a window records.
std::vector<std::string> recorded_step(signature_window& w) {
    QTemporaryDir dir;
    orvane::base::line_writer script;
    script.open(dir.filePath(QStringLiteral("step.sts")).toStdString(), false);
    w.signature().write_script(script);
    return orvane::base::split_lines(script.text());
}

// A step's settings line read into a full window as a replay reads it.
void replay_line(signature_window& full, const std::string& settings_line) {
    orvane::base::line_reader line;
    line.open_text(settings_line);
    full.signature().load_script(line);
    full.show_settings();
}

double points_of(const QString& text, const std::string& unit) {
    return orvane::geometry::to_points(text.toDouble(), orvane::geometry::unit_from_text(unit));
}

}  // namespace

void signature_window_test::every_control_replays_in_a_fresh_window() {
    using orvane::scripts::setting_kind;
    const auto& rows = orvane::signature_settings_table().rows();
    for (const bool lite : {false, true}) {
        for (const std::string unit : {"mm", "cm", "in"}) {
            const QByteArray what = QByteArray(lite ? "lite " : "full ") + unit.c_str();
            app_state recording;
            recording.pref_unit = unit;
            signature_window w(nullptr, recording, lite);
            // The popups first, as their rules fill the fields typed after.
            popup(&w)->setCurrentIndex(popup(&w)->findText(QStringLiteral("Custom")));
            popup(&w, "set_names")->setCurrentIndex(0);
            static_cast<orvane::ui::color_picker*>(control(&w, "cut_color_picker"))
                ->select_row(3, orvane::ui::change_report::always);
            if (!lite)
                static_cast<orvane::ui::color_picker*>(control(&w, "job_color_picker"))
                    ->select_row(4, orvane::ui::change_report::always);
            int n = 0;
            for (const auto& row : rows) {
                QWidget* c = control_of_row(&w, row.key);
                ++n;
                if (auto* f = qobject_cast<QLineEdit*>(c)) {
                    const QString value =
                        row.kind == setting_kind::length   ? QString::number(10 + n * 1.25, 'f', 2)
                        : row.kind == setting_kind::number ? QString::number(2 + n % 3)
                        : row.kind == setting_kind::colour ? QStringLiteral("0.1 0.2 0.3 0.4")
                                                           : QStringLiteral("text ") + QString::number(n);
                    type_into(f, value);
                } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
                    b->setChecked(!b->isChecked());
                } else if (auto* page = qobject_cast<QPlainTextEdit*>(c)) {
                    page->setPlainText(QStringLiteral("1 2 3 4\n5 6 7 8"));
                }
            }
            const auto lines = recorded_step(w);
            QVERIFY2(lines.size() >= 2 && lines[0] == "signature", what.constData());

            app_state replaying;
            replaying.pref_unit = unit;
            replaying.run_mode = "r";
            signature_window again(nullptr, replaying, false);
            replay_line(again, lines[1]);
            for (const auto& row : rows) {
                QWidget* c = control_of_row(&w, row.key);
                QWidget* shown = control_of_row(&again, row.key);
                const QByteArray item =
                    what + " " + QByteArray(row.key.data(), static_cast<int>(row.key.size()));
                if (!c) {
                    // The lite form has no job colour controls.
                    QVERIFY2(lite && row.key.starts_with("job_color"), item.constData());
                    continue;
                }
                QVERIFY2(shown, item.constData());
                if (auto* f = qobject_cast<QLineEdit*>(c)) {
                    const QString replayed = static_cast<QLineEdit*>(shown)->text();
                    // A lite length comes in with the decimals that give
                    // the same points; the field may show it shorter while
                    // the window holds it whole for the run.
                    const QString held = QString::fromStdString(row.write(again.signature().settings()));
                    if (lite && row.kind == setting_kind::length)
                        // The lite form shows its gaps in the preferred unit.
                        QVERIFY2(std::abs(points_of(f->text(), row.key.ends_with("_gap") ? unit : "mm") -
                                          points_of(held, unit)) < 0.001,
                                 (item + " " + f->text().toUtf8() + " / " + held.toUtf8()).constData());
                    else
                        QVERIFY2(f->text() == replayed,
                                 (item + " " + f->text().toUtf8() + " / " + replayed.toUtf8()).constData());
                } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
                    QVERIFY2(b->isChecked() == static_cast<QCheckBox*>(shown)->isChecked(), item.constData());
                } else if (auto* page = qobject_cast<QPlainTextEdit*>(c)) {
                    QVERIFY2(page->toPlainText() == static_cast<QPlainTextEdit*>(shown)->toPlainText(),
                             item.constData());
                } else if (auto* p = qobject_cast<QComboBox*>(c)) {
                    const QString replayed = static_cast<QComboBox*>(shown)->currentText();
                    QVERIFY2(
                        p->currentText() == replayed,
                        (item + " " + p->currentText().toUtf8() + " / " + replayed.toUtf8()).constData());
                }
            }
        }
    }
}

// A section gap in inches, from a template kept in millimetres or from a
// replayed lite step, is shown whole in its field (a length field's two
// decimals), not cut at the field's edge.
void signature_window_test::section_gaps_show_whole_in_their_fields() {
    app_state state;
    state.pref_unit = "in";
    signature_window w(nullptr, state, false);
    w.show();
    popup(&w)->setCurrentText(QStringLiteral("16 Portrait (8 + 8)"));
    w.signature().settings().v_gap = "0.19685039";  // 5 mm, as a lite step carries it
    w.show_settings();
    for (const char* name : {"h_gap", "v_gap"}) {
        QLineEdit* f = field(&w, name);
        QStyleOptionFrame opt;
        opt.initFrom(f);
        const int room = f->style()->subElementRect(QStyle::SE_LineEditContents, &opt, f).width() - 4;
        const int needed = f->fontMetrics().horizontalAdvance(f->text());
        QVERIFY2(needed <= room, (QByteArray(name) + " shows " + f->text().toUtf8() + ": " +
                                  QByteArray::number(needed) + " px in " + QByteArray::number(room))
                                     .constData());
    }
}

// A lite step replayed in the full window under each unit: every length
// field shows a number with a length field's two decimals (a zero bleed of
// "0.00000000" is no "00000000" cut at the field's edge), and the run keeps
// the whole value the step carried.
void signature_window_test::replayed_lite_steps_show_every_length_with_two_decimals() {
    const QRegularExpression two_decimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    for (const std::string unit : {"mm", "cm", "in"}) {
        app_state recording;
        recording.pref_unit = unit;
        signature_window lite(nullptr, recording, true);
        popup(&lite)->setCurrentText(QStringLiteral("16 Portrait (8 + 8)"));
        QTest::mouseClick(box(&lite, "cut_marks"), Qt::LeftButton);
        const auto lines = recorded_step(lite);
        QVERIFY(lines.size() >= 2);

        app_state replaying;
        replaying.pref_unit = unit;
        replaying.run_mode = "r";
        signature_window full(nullptr, replaying, false);
        replay_line(full, lines[1]);
        const auto carried = full.signature().settings();
        for (const char* name :
             {"sh_wd", "sh_ht", "bleed", "bleed_length", "bleed_offset", "h_gap", "v_gap"}) {
            const QString shown = field(&full, name)->text();
            const QByteArray what =
                QByteArray(unit.c_str()) + " " + name + " shows \"" + shown.toUtf8() + "\"";
            QVERIFY2(shown.isEmpty() || two_decimals.match(shown).hasMatch(), what.constData());
        }
        // Shown with two decimals, held as every decimal the step carried
        // (0.03937008 in, not the 0.04 shown).
        const auto items = orvane::base::settings_line::parse(lines[1]);
        QCOMPARE(carried.bleed_length.number(),
                 orvane::geometry::whole_number(*items.find("bleed_length")).value_or(-1));
        full.do_action();  // no files: only the form's values reach the settings
        QCOMPARE(full.signature().settings().bleed, carried.bleed);
        QCOMPARE(full.signature().settings().bleed_length, carried.bleed_length);
        QCOMPARE(full.signature().settings().h_gap, carried.h_gap);
        QCOMPARE(full.signature().settings().v_gap, carried.v_gap);
    }
}

// The lite form works in millimetres but shows no unit beside its section
// gaps: a gap is typed in the preferred unit, kept in millimetres for the
// run, and carried in the preferred unit by its step.
void signature_window_test::lite_gaps_read_in_the_preferred_unit() {
    app_state state;
    state.pref_unit = "cm";
    signature_window lite(nullptr, state, true);
    popup(&lite)->setCurrentText(QStringLiteral("16 Portrait (8 + 8)"));
    type_into(&lite, "h_gap", QStringLiteral("1.2"));
    type_into(&lite, "v_gap", QStringLiteral("0.5"));
    QCOMPARE(field(&lite, "h_gap")->text(), QStringLiteral("1.2"));
    QCOMPARE(lite.signature().settings().h_gap, std::string("12"));
    QCOMPARE(lite.signature().settings().v_gap, std::string("5"));
    const auto lines = recorded_step(lite);
    QVERIFY(lines.size() >= 2);
    QVERIFY2(lines[1].find("|h_gap~1.20000000|v_gap~0.50000000|") != std::string::npos, lines[1].c_str());
    // A template's millimetre gaps are shown in the preferred unit.
    popup(&lite)->setCurrentText(QStringLiteral("8 Portrait"));
    const std::string kept = lite.signature().settings().h_gap.line_text();
    QCOMPARE(field(&lite, "h_gap")->text().toDouble(), orvane::geometry::read_number(kept) / 10);
    // Under millimetres the gaps are the millimetres typed.
    app_state in_mm;
    in_mm.pref_unit = "mm";
    signature_window mm(nullptr, in_mm, true);
    type_into(&mm, "h_gap", QStringLiteral("1.2"));
    QCOMPARE(mm.signature().settings().h_gap, std::string("1.2"));
}

// A section gap is a length held exactly: "2cm" typed under inches (shown
// 0.79, which is 20.066 mm) and a 20 mm gap taken to inches and back with
// the unit popup each write the bytes of the 20 mm job; so do the built-in
// 1 mm cut marks opened under inches (shown 0.04, which is 1.016 mm).
void signature_window_test::section_gaps_in_other_units_make_the_millimetre_sheet() {
    const QString created =
        QStringLiteral("Folded Signature in_16 Portrait (8 + 8).pdf file created.\nTurn over the side edge.");
    const struct {
        const char* what;
        const char* unit;
        const char* gap;
        std::vector<int> unit_rows;  // the unit popup's rows chosen after typing
        const char* shown;
    } cases[] = {
        {"20 mm", "mm", "20", {}, "20"},
        {"2cm under inches", "in", "2cm", {}, "0.79"},
        {"mm to in and back", "mm", "20", {2, 1}, "20.00"},
        {"mm to cm, in and back", "mm", "20", {3, 2, 1}, "20.00"},
    };
    std::string millimetres;
    for (const auto& c : cases) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(16));
        app_state state;
        state.pref_unit = c.unit;
        signature_window w(nullptr, state, false);
        w.show();
        popup(&w)->setCurrentText(QStringLiteral("16 Portrait (8 + 8)"));
        type_into(&w, "h_gap", QString::fromLatin1(c.gap));
        QTest::keyClick(field(&w, "h_gap"), Qt::Key_Tab);
        for (const int row : c.unit_rows) popup(&w, "unit")->setCurrentIndex(row);
        QVERIFY2(field(&w, "h_gap")->text() == QString::fromLatin1(c.shown), c.what);
        state.files = {t / "in.pdf"};
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }), created);
        const fs::path out = t / "in_16 Portrait (8 + 8).pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const std::string bytes = test::read_bytes(out);
        if (millimetres.empty()) millimetres = bytes;
        QVERIFY2(bytes == millimetres, c.what);
    }
}

// A user clicks into a section gap (the Tab key passes the gaps by, so the
// mouse takes the user there), types a length with a unit's name and leaves
// it with Tab: the gap shows the length in the preferred unit with two
// decimals, as every length field converts what is typed into it, in both
// forms, and holds the exact length it names (the lite form in millimetres).
void signature_window_test::a_gap_typed_with_a_unit_converts_when_left_as_every_length_does() {
    const struct {
        const char* unit;
        const char* typed;
        const char* shown;
        double mm;
    } cases[] = {{"in", "3mm", "0.12", 3}, {"mm", "0.5in", "12.70", 12.7}, {"in", "2cm", "0.79", 20}};
    for (const bool lite : {false, true}) {
        for (const auto& c : cases) {
            const QString what = QStringLiteral("%1 %2 %3").arg(lite ? "lite" : "full", c.unit, c.typed);
            app_state state;
            state.pref_unit = c.unit;
            signature_window w(nullptr, state, lite);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.activateWindow();
            for (const char* name : {"h_gap", "v_gap"}) {
                QLineEdit* f = field(&w, name);
                test::controls::click_and_type(f, QString::fromLatin1(c.typed));
                QTest::keyClick(f, Qt::Key_Tab);
                QVERIFY2(!f->hasFocus(), qPrintable(what));
                QVERIFY2(f->text() == QString::fromLatin1(c.shown),
                         qPrintable(what + QStringLiteral(": ") + f->text()));
            }
            for (const auto* gap : {&w.signature().settings().h_gap, &w.signature().settings().v_gap}) {
                const double held = orvane::geometry::read_number(gap->line_text());
                const double mm =
                    lite ? held
                         : orvane::geometry::between_units(held, orvane::geometry::unit_from_text(c.unit),
                                                           orvane::geometry::unit::mm);
                QVERIFY2(std::fabs(mm - c.mm) < 1e-9,
                         qPrintable(what + QStringLiteral(": ") + QString::fromStdString(gap->line_text())));
            }
            // The window closes with a length field holding the focus: the
            // field's last conversion reads no part of the window torn down.
            if (!lite) test::controls::click_and_type(field(&w, "sh_wd"), QString::fromLatin1(c.typed));
        }
    }
}

// In each unit: a section gap of 2 mm typed into the window, narrower than
// the room of the cut marks and the description beside the block, keeps
// that room, so every mark and text of the written sheets lies on the sheet
// (read from the file: the sheet is all print area). A custom template that
// names page 3 twice, leaving out page 2, is refused by name and writes
// nothing.
void signature_window_test::a_narrow_gap_keeps_the_marks_on_the_sheet_and_a_page_named_twice_is_refused() {
    for (const auto& [unit, gap] : {std::pair{"mm", "2"}, std::pair{"in", "0.08"}}) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(8, 297.64, 419.53));
        app_state state;
        state.pref_unit = unit;
        signature_window w(nullptr, state, false);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(popup(&w)->currentText(), QStringLiteral("8 Portrait"));
        QLineEdit* h_gap = field(&w, "h_gap");
        test::controls::click_and_type(h_gap, QString::fromLatin1(gap));
        QVERIFY2(h_gap->hasFocus(), unit);
        QTest::keyClick(h_gap, Qt::Key_Tab);
        QVERIFY2(!h_gap->hasFocus(), unit);
        state.files = {t / "in.pdf"};
        const QString made = message_of_saying_yes([&] { w.do_action(); });
        QVERIFY2(made.startsWith(QStringLiteral("Folded Signature in_8 Portrait.pdf file created.")),
                 qPrintable(made));
        const fs::path out = t / "in_8 Portrait.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const auto area = test::check_print_area(out, test::print_area_rules{});
        QVERIFY2(area.inside(), area.text().c_str());
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        type_two_by_two_template(&w, QStringLiteral("8 1 5R 4R"), QStringLiteral("6 3 7R 3R"));
        if (QTest::currentTestFailed()) return;
        state.files = {t / "in.pdf"};
        const QString refused = message_of_saying_yes([&] { w.do_action(); });
        QVERIFY2(refused.contains(QStringLiteral("The template names page 3 twice and leaves out page 2.")),
                 qPrintable(refused));
        QVERIFY(!fs::exists(t / "in_Custom.pdf"));
    }
}

// Page 9 typed into a custom template of two sides of 2 x 2 cells (a set of
// 8 pages): the click on the run button says which side names it and how many
// pages a set has, in one message, and writes nothing.
void signature_window_test::a_typed_template_naming_a_page_the_set_lacks_is_refused_by_it() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(8, 297.64, 419.53));
    app_state state;
    signature_window w(nullptr, state, false);
    w.set_file_chooser(
        [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    type_two_by_two_template(&w, QStringLiteral("8 1 5R 4R"), QStringLiteral("6 3 7R 9R"));
    if (QTest::currentTestFailed()) return;
    const QString said = message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
    QCOMPARE(said,
             QStringLiteral("Error in Signature Template. Side 2 names page 9, but a set has only 8 pages."));
    QVERIFY(!fs::exists(t / "in_Custom.pdf"));
}

// A custom template of two sides of 2 x 2 cells typed with one entry too
// few, or one too many, on its first side: the click on the run button
// shows one message box, which says which side and how many entries it
// should have, "only" beside the fewer; nothing is written.
void signature_window_test::a_typed_template_an_entry_short_or_long_is_refused_in_one_box() {
    const struct {
        const char* front;
        const char* said;
    } rows[] = {
        {"8 1 5R", "Error in Signature Template. Side 1 has only 3 pages; there should be 4."},
        {"8 1 5R 4R 2", "Error in Signature Template. Side 1 has 5 pages; there should be only 4."},
    };
    for (const auto& r : rows) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(8, 297.64, 419.53));
        app_state state;
        signature_window w(nullptr, state, false);
        w.set_file_chooser(
            [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type_two_by_two_template(&w, QString::fromLatin1(r.front), QStringLiteral("6 3 7R 2R"));
        if (QTest::currentTestFailed()) return;
        // Every box the click shows, joined by "|".
        const QString shown = test::message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QCOMPARE(shown, QString::fromLatin1(r.said));
        QVERIFY(!fs::exists(t / "in_Custom.pdf"));
    }
}

// A job description typed into either form, left with a Tab, and run with
// a click on the run button: every word of it, as poppler boxes it (the
// font's ascent to its descent), lies on the sheet, in every unit.
void signature_window_test::a_typed_job_description_stands_on_the_sheet() {
    for (const bool lite : {false, true}) {
        for (const char* unit : {"mm", "in"}) {
            const QByteArray where = QByteArray(lite ? "lite, " : "full, ") + unit;
            test::temp_folder t;
            test::write_bytes(t / "in.pdf", test::simple_pdf(8, 297.64, 419.53));
            app_state state;
            state.pref_unit = unit;
            signature_window w(nullptr, state, lite);
            w.set_file_chooser([&](QWidget*, const QString&, const QString&) {
                return std::vector<fs::path>{t / "in.pdf"};
            });
            w.show();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QLineEdit* job = field(&w, "job_desc");
            test::controls::click_and_type(job, QStringLiteral("Job gyp [page]"));
            QTest::keyClick(job, Qt::Key_Tab);
            QVERIFY2(!job->hasFocus(), where.constData());
            const QString made =
                message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
            QVERIFY2(made.startsWith(QStringLiteral("Folded Signature in_8 Portrait.pdf file created.")),
                     qPrintable(where + ": " + made));
            const fs::path out = t / "in_8 Portrait.pdf";
            QVERIFY_QPDF_CHECK_OK(out);
            const auto off = test::words_off_their_pages(out);
            QVERIFY2(off.empty(),
                     qPrintable(where + ": " + QString::fromStdString(off.empty() ? "" : off[0])));
            const auto words = test::words_of(out);
            QVERIFY(!words.pages.empty());
            for (const auto& page : words.pages)
                QVERIFY2(std::any_of(page.begin(), page.end(),
                                     [](const test::placed_word& w) { return w.text == "gyp"; }),
                         where.constData());
        }
    }
}

QTEST_MAIN(signature_window_test)

// Eight A4 pages (595 x 842 pt) in both forms: page 1 alone a point a side
// larger is imposed in the cell of the other seven; page 3 a hair past a
// point a side taller (844.02 pt, 297.75 mm; 595 x 842 pt is 209.9 x
// 297.04 mm) is refused by its number and both sizes, nothing written.
void signature_window_test::a_page_of_another_size_is_refused_by_its_number_and_both_sizes() {
    const auto book_with = [](int page, double dw, double dh) {
        std::vector<std::pair<double, double>> mm(8, {595 * 25.4 / 72, 842 * 25.4 / 72});
        mm[std::size_t(page - 1)].first += dw * 25.4 / 72;
        mm[std::size_t(page - 1)].second += dh * 25.4 / 72;
        return test::sized_cards(mm, false);
    };
    for (const bool lite : {false, true}) {
        test::temp_folder t;
        app_state state;
        state.pref_unit = "mm";
        signature_window w(nullptr, state, lite);
        test::write_bytes(t / "near.pdf", book_with(1, 2, 2));
        state.files = {t / "near.pdf"};
        QVERIFY(message_of_saying_yes([&] {
                    w.do_action();
                }).startsWith(QStringLiteral("Folded Signature near_8 Portrait.pdf file created.")));
        QVERIFY_QPDF_CHECK_OK(t / "near_8 Portrait.pdf");
        test::write_bytes(t / "past.pdf", book_with(3, 0, 2.02));
        state.files = {t / "past.pdf"};
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
                 QStringLiteral(
                     "Cannot impose file with different page sizes: page 3 is 209.9 x 297.75 mm, the others "
                     "209.9 x 297.04 mm.\n"
                     "Please use Scale or Resize module to set all pages to maximum or minimum size."));
        QVERIFY(!fs::exists(t / "past_8 Portrait.pdf"));
    }
}

#include "signature_window_qtest.moc"
