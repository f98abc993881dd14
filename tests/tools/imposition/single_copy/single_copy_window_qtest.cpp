#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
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
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/reporting_line_edit.h"
#include "ui/text_input_dialog.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::single_copy_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::check_controls_inside;
using test::controls::drop_file;
using test::controls::field;
using test::controls::place_of;
using test::controls::text_of;
using test::controls::type_into;

using test::message_of_saying_yes;

const std::string a4_set =
    "A4:type:sheet\rA4:pref_unit:mm\rA4:sh_wd:210.00\rA4:sh_ht:297.00\rA4:prt_wd:200\r"
    "A4:prt_ht:287\rA4:bleed:3\rA4:cut_mark_color:Red";

}  // namespace

class single_copy_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_defaults_the_engine_holds();
    void option_rules_follow_the_controls();
    void sheet_sets_show_in_the_preferred_unit_and_switch_restores();
    void a_first_set_in_custom_colour_asks_at_opening();
    void job_description_through_text_input();
    void help_shows_the_tool_text();
    void dropped_file_runs_and_is_reported();
    void duplex_with_a_typed_left_margin_backs_every_front();
    void refusals_quote_the_fields_as_typed();
    void centre_individual_page_draws_its_lines_between_the_cards();
    void the_marks_room_note_counts_one_page_in_the_singular();
    void recorded_run_replays_to_the_same_bytes();
    void hidden_captions_and_description_buttons_are_laid_out_and_inert();
    void layout_and_screenshot();
};

void single_copy_window_test::opening_shows_the_defaults_the_engine_holds() {
    app_state state;
    state.pref_unit = "mm";
    state.copyright = "notice";
    single_copy_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("Impose Single Copy"));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("IMPOSE SINGLE COPY"));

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
                 {"bleed_offset", "1.00"},
                 {"rows", ""},
                 {"columns", ""},
                 {"xg", ""},
                 {"yg", ""},
                 {"left_margin", ""},
                 {"top_margin", ""},
                 {"job_desc", ""},
                 {"job_desc_size", "10"},
                 {"s_margin", "3"},
                 {"t_margin", "13.5"},
                 {"w_margin", "2"},
                 {"layout", ""},
                 {"cut_mark_color", "0 0 0 1"},
                 {"back_color", "0 0 0 0"},
                 {"job_color", "0 0 0 0"},
                 {"unit_label_9", "mm"},
                 {"Label45", "pages"}};
    for (const auto& t : texts) QCOMPARE(text_of(&w, t.name), QString::fromLatin1(t.text));
    for (const char* on : {"duplex", "cut_stack", "auto_rotate", "cut_marks"})
        QVERIFY2(box(&w, on)->isChecked(), on);
    for (const char* off : {"repeat", "page_wise", "inner", "centre_page", "equal_margins", "percent", "opa",
                            "sheet_centre", "fit_page", "page_number", "r_mark", "side_lay", "sheet_outline"})
        QVERIFY2(!box(&w, off)->isChecked(), off);
    QCOMPARE(box(&w, "cut_stack")->text(), QStringLiteral("Cut && Stack"));
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Auto Rotate"));
    QVERIFY(w.findChild<QRadioButton*>("hor_ver_0")->isChecked());
    QVERIFY(!w.findChild<QRadioButton*>("hor_ver_1")->isChecked());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text_of(&w, ("unit_label_" + std::to_string(i)).c_str()), QStringLiteral("mm"));

    auto* sets = w.findChild<QComboBox*>("set_names");
    QCOMPARE(sets->count(), 1);
    QCOMPARE(sets->currentText(), QStringLiteral("Custom"));
    auto* cut = w.findChild<orvane::ui::color_picker*>("cut_color_picker");
    QCOMPARE(cut->count(), 12);
    QCOMPARE(cut->currentText(), QStringLiteral("Black"));
    QCOMPARE(w.findChild<orvane::ui::color_picker*>("back_color_picker")->currentText(),
             QStringLiteral("None"));
    QCOMPARE(w.findChild<orvane::ui::color_picker*>("job_color_picker")->currentText(),
             QStringLiteral("None"));
    QVERIFY(w.progress()->isHidden());
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("notice"));
    for (const char* hidden : {"fit_page", "no_pg", "page_number", "auto", "plate_names", "unit",
                               "back_color_picker", "cut_mark_color"})
        QVERIFY2(w.findChild<QWidget*>(hidden)->isHidden(), hidden);
    QVERIFY(w.script_button()->isHidden());

    // The engine holds what the controls show.
    const auto& s = w.single_engine().settings();
    QCOMPARE(s, orvane::single_copy_defaults(orvane::geometry::unit::mm));
    QCOMPARE(
        QString::fromStdString(s.sh_wd.text() + s.prt_ht.text() + s.fold_h.text() + s.job_desc_size.text()),
        text_of(&w, "sh_wd") + text_of(&w, "prt_ht") + text_of(&w, "fold_h") + text_of(&w, "job_desc_size"));

    // Plain fields hand their text to the engine as typed.
    type_into(&w, "sh_wd", QStringLiteral("10in"));
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("254.00"));
    QCOMPARE(s.sh_wd.text(), std::string("254.00"));
    type_into(&w, "job_desc", QStringLiteral("Job [page]"));
    QCOMPARE(s.job_desc, std::string("Job [page]"));
}

void single_copy_window_test::option_rules_follow_the_controls() {
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    const auto& s = w.single_engine().settings();

    // A typed row count makes auto-rotate "Rotate"; emptying it restores it.
    type_into(&w, "rows", QStringLiteral("0"));
    QVERIFY(!box(&w, "auto_rotate")->isChecked());
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
    QVERIFY(!s.auto_rotate);
    type_into(&w, "rows", QString());
    QVERIFY(box(&w, "auto_rotate")->isChecked());
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Auto Rotate"));

    // Duplex locks cut-and-stack, ticked, with "Horizontal" chosen again.
    QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
    QVERIFY(box(&w, "cut_stack")->isEnabled());
    QVERIFY(!w.findChild<QRadioButton*>("hor_ver_1")->isEnabled());
    QTest::mouseClick(box(&w, "cut_stack"), Qt::LeftButton);
    QVERIFY(!s.cut_stack);
    QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
    QVERIFY(box(&w, "cut_stack")->isChecked());
    QVERIFY(!box(&w, "cut_stack")->isEnabled());
    QVERIFY(s.cut_stack && s.duplex);
    QTest::mouseClick(w.findChild<QRadioButton*>("hor_ver_1"), Qt::LeftButton);
    QVERIFY(!s.hor_ver[0] && s.hor_ver[1]);

    // Centring locks the gutters and margins.
    type_into(&w, "xg", QStringLiteral("4"));
    QTest::mouseClick(box(&w, "centre_page"), Qt::LeftButton);
    QVERIFY(text_of(&w, "xg").isEmpty());
    QVERIFY(!field(&w, "xg")->isEnabled() && !field(&w, "top_margin")->isEnabled());
    QVERIFY(box(&w, "inner")->isChecked() && box(&w, "sheet_centre")->isChecked());
    QTest::mouseClick(box(&w, "equal_margins"), Qt::LeftButton);
    QVERIFY(!box(&w, "centre_page")->isChecked() && !box(&w, "sheet_centre")->isChecked());
    QVERIFY(!field(&w, "left_margin")->isEnabled());
    QTest::mouseClick(box(&w, "equal_margins"), Qt::LeftButton);
    QVERIFY(field(&w, "left_margin")->isEnabled());

    // The percent box captions the scale's unit label.
    QTest::mouseClick(box(&w, "percent"), Qt::LeftButton);
    QCOMPARE(text_of(&w, "unit_label_9"), QStringLiteral("%"));
    QTest::mouseClick(box(&w, "percent"), Qt::LeftButton);
    QCOMPARE(text_of(&w, "unit_label_9"), QStringLiteral("mm"));

    // The hidden "Fit to" box, as a replayed step sets it: the whole chain.
    box(&w, "fit_page")->setChecked(true);
    QCOMPARE(text_of(&w, "no_pg"), QStringLiteral("1"));
    QVERIFY(!box(&w, "duplex")->isChecked() && !box(&w, "cut_stack")->isChecked());
    QCOMPARE(text_of(&w, "Label45"), QStringLiteral("page"));
    QVERIFY(box(&w, "page_number")->isChecked());
    QCOMPARE(text_of(&w, "xg") + " " + text_of(&w, "yg"), QStringLiteral("5.00 5.00"));
    QCOMPARE(text_of(&w, "prt_ht"), QStringLiteral("440.00"));
    QCOMPARE(text_of(&w, "back_color"), QStringLiteral("0 0 0 .2"));
    QCOMPARE(w.findChild<orvane::ui::color_picker*>("back_color_picker")->currentText(),
             QStringLiteral("Gray 20"));
    QVERIFY(s.fit_page && s.page_number && s.back_color_row == "Gray 20");

    // The cut colour popup hands its CMYK text to the hidden field.
    w.findChild<orvane::ui::color_picker*>("cut_color_picker")
        ->select_row(2, orvane::ui::change_report::if_changed);
    QCOMPARE(text_of(&w, "cut_mark_color"), QStringLiteral("0 1 1 0"));
    QCOMPARE(s.cut_color_picker, 2);

    // A manual layout ticks and locks inner while cut marks are on.
    type_into(&w, "layout", QStringLiteral("1,1,0"));
    QVERIFY(box(&w, "inner")->isChecked() && !box(&w, "inner")->isEnabled());
}

void single_copy_window_test::sheet_sets_show_in_the_preferred_unit_and_switch_restores() {
    app_state state;
    state.pref_unit = "in";
    state.default_group_name = {"A4"};
    state.default_group_val = {a4_set};
    single_copy_window w(nullptr, state);
    auto* sets = w.findChild<QComboBox*>("set_names");
    QCOMPARE(sets->count(), 2);
    QCOMPARE(sets->currentText(), QStringLiteral("A4"));
    QCOMPARE(text_of(&w, "sh_wd") + " " + text_of(&w, "sh_ht"), QStringLiteral("8.27 11.69"));
    QCOMPARE(text_of(&w, "prt_wd") + " " + text_of(&w, "prt_ht"), QStringLiteral("7.87 11.30"));
    QCOMPARE(text_of(&w, "cut_mark_color"), QStringLiteral("0 1 1 0"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text_of(&w, ("unit_label_" + std::to_string(i)).c_str()), QStringLiteral("in"));
    QCOMPARE(w.single_engine().settings().sh_wd.text(), std::string("8.27"));

    // "Custom" in inches, then back to the set.
    sets->setCurrentIndex(0);
    QCOMPARE(text_of(&w, "sh_wd") + " " + text_of(&w, "prt_ht") + " " + text_of(&w, "bleed_length"),
             QStringLiteral("12.60 17.72 0.04"));
    type_into(&w, "columns", QStringLiteral("3"));
    sets->setCurrentIndex(1);
    QVERIFY(text_of(&w, "columns").isEmpty());
    QVERIFY(box(&w, "auto_rotate")->isChecked());

    // Switch twice gives the texts back exactly.
    type_into(&w, "sh_ht", QStringLiteral("11.7"));
    const QString before = text_of(&w, "sh_wd") + "|" + text_of(&w, "sh_ht") + "|" + text_of(&w, "prt_wd") +
                           "|" + text_of(&w, "prt_ht");
    auto* sw = w.findChild<QPushButton*>("BevelButton1");
    QCOMPARE(sw->text(), QStringLiteral("Switch"));
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(text_of(&w, "sh_wd") + "|" + text_of(&w, "sh_ht") + "|" + text_of(&w, "prt_wd") + "|" +
                 text_of(&w, "prt_ht"),
             QStringLiteral("11.7|8.27|11.30|7.87"));
    QCOMPARE(w.single_engine().settings().sh_wd.text(), std::string("11.7"));
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(text_of(&w, "sh_wd") + "|" + text_of(&w, "sh_ht") + "|" + text_of(&w, "prt_wd") + "|" +
                 text_of(&w, "prt_ht"),
             before);
    QCOMPARE(sets->currentText(), QStringLiteral("A4"));
}

void single_copy_window_test::a_first_set_in_custom_colour_asks_at_opening() {
    app_state state;
    state.pref_unit = "mm";
    state.cmyk = "0 .5 0 0";
    state.default_group_name = {"Proof"};
    state.default_group_val = {"Proof:cut_mark_color:Custom"};
    QString asked;
    test::when_modal([&](QWidget* m) {
        asked = m->windowTitle();
        test::close_modal(m);
    });
    single_copy_window w(nullptr, state);
    QCOMPARE(asked, QStringLiteral("CMYK Color Values"));
    // Cancel keeps the custom colour confirmed before.
    QCOMPARE(text_of(&w, "cut_mark_color"), QStringLiteral("0 .5 0 0"));
    QCOMPARE(w.findChild<orvane::ui::color_picker*>("cut_color_picker")->currentText(),
             QStringLiteral("Custom"));

    // During replay nothing is asked and the colour text is empty.
    state.run_mode = "r";
    single_copy_window replayed(nullptr, state);
    QCOMPARE(text_of(&replayed, "cut_mark_color"), QString());
}

void single_copy_window_test::job_description_through_text_input() {
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    auto* job = w.findChild<QLabel*>("Label40");
    QCOMPARE(job->text(), QStringLiteral("Job"));
    type_into(&w, "job_desc", QStringLiteral("first"));

    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        if (!d) return test::close_modal(m);
        d->text_area()->setPlainText(QStringLiteral("changed"));
        d->cancel_button()->click();
    });
    QTest::mouseClick(job, Qt::LeftButton);
    QCOMPARE(text_of(&w, "job_desc"), QStringLiteral("first"));

    test::when_modal([](QWidget* m) {
        auto* d = qobject_cast<orvane::ui::get_input*>(m);
        if (!d) return test::close_modal(m);
        QCOMPARE(d->text_area()->toPlainText(), QStringLiteral("first"));
        d->text_area()->setPlainText(QStringLiteral("[filename] (proof)"));
        d->ok_button()->click();
    });
    QTest::mouseClick(job, Qt::LeftButton);
    QCOMPARE(text_of(&w, "job_desc"), QStringLiteral("[filename] (proof)"));
    QCOMPARE(w.single_engine().settings().job_desc, std::string("[filename] (proof)"));
    QCOMPARE(state.get_input_text, std::string("[filename] (proof)"));
}

void single_copy_window_test::help_shows_the_tool_text() {
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    QString title, text;
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("SINGLE COPY - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.endsWith(QStringLiteral("suffixed to the input file name.")));
}

void single_copy_window_test::dropped_file_runs_and_is_reported() {
    test::temp_folder t;
    const fs::path in = t / "job.pdf";
    test::write_bytes(in, test::simple_pdf(3, 283.46, 425.2));
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    const QString shown = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
    // Three pages on a duplex sheet of sixteen cells: the writer asks first.
    // Pages of 100 x 150 mm: 3 x 3 lie on the print area of 315 x 450, but
    // with 2 mm of cut marks on every side 3 x 2 upright or 2 x 4 turned.
    QCOMPARE(shown,
             QStringLiteral("Add 13 blanks at end and proceed ?|Single Copy job_single.pdf file created.\n"
                            "Turn over the side edge.\n"
                            "The room kept for the cut marks, 2 mm on each side, leaves 8 pages on a sheet; "
                            "the print area holds 9 without it."));
    QVERIFY_QPDF_CHECK_OK(t / "job_single.pdf");
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Single Copy"));
    QVERIFY(w.pdf_file()->text().isEmpty());
    QVERIFY(w.progress()->isHidden());
    QVERIFY(text_of(&w, "rows").isEmpty());

    // Fitted to pages, the counts the run found stand in the fields
    // afterwards, so rotation is no longer automatic.
    box(&w, "fit_page")->setChecked(true);
    const QString fitted = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
    QVERIFY2(fitted.endsWith(QStringLiteral("Single Copy job_single.pdf file created.")), qPrintable(fitted));
    QVERIFY_QPDF_CHECK_OK(t / "job_single.pdf");
    QVERIFY(!text_of(&w, "rows").isEmpty() && !text_of(&w, "columns").isEmpty());
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
    QVERIFY(!box(&w, "auto_rotate")->isChecked());

    // Pages of different sizes are refused naming the first page of another
    // size than the cell (of one page each, page 1's) and both sizes: 800 x
    // 400 pt is 282.22 x 141.11 mm, 612 x 792 pt 215.9 x 279.4 mm.
    test::pdf_builder b;
    b.add_page({});
    test::page_spec wide;
    wide.media = test::box{0, 0, 800, 400};
    b.add_page(wide);
    test::write_bytes(t / "mixed.pdf", b.build());
    QCOMPARE(message_of_saying_yes([&] { drop_file(w.action_button(), t / "mixed.pdf"); }),
             QStringLiteral(
                 "Cannot impose file with different page sizes: page 2 is 282.22 x 141.11 mm, the others "
                 "215.9 x 279.4 mm.\n"
                 "Please use Scale or Resize module to set all pages to maximum or minimum size."));
    QVERIFY(!fs::exists(t / "mixed_single.pdf"));
}

void single_copy_window_test::duplex_with_a_typed_left_margin_backs_every_front() {
    // 48 cards of 90 x 55 mm, fronts and backs in turn: 24 pairs, three
    // columns from the typed 30 mm (30-120, 120-210, 210-300) and eight rows,
    // one sheet. Turned over its side edge each back belongs at 200-290 and
    // so on, the margin standing at the back's right edge.
    test::temp_folder t;
    const fs::path in = t / "cards.pdf";
    test::write_bytes(in, test::front_back_cards(48, 90, 55));
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    QVERIFY(box(&w, "duplex")->isChecked());
    QLineEdit* margin = field(&w, "left_margin");
    test::controls::click_and_type(margin, QStringLiteral("30"));
    QTest::keyClick(margin, Qt::Key_Tab);
    // The file is dropped on the run button, which runs it.
    QCOMPARE(message_of_saying_yes([&] { drop_file(w.action_button(), in); }),
             QStringLiteral(
                 "Single Copy cards_single.pdf file created.\nTurn over the side edge.\nThe room kept for "
                 "the cut marks, 2 mm on each side, leaves 24 pages on a sheet; the print area holds 25 "
                 "without it."));
    const fs::path out = t / "cards_single.pdf";
    QVERIFY_QPDF_CHECK_OK(out);
    const auto r = test::check_backing(out, 1, 2, test::sheet_turn::side);
    QVERIFY2(r.fronts == 24 && r.backed == 24, r.text().c_str());
}

void single_copy_window_test::refusals_quote_the_fields_as_typed() {
    // Cards of 90 x 55 mm on the default sheet, shown in each unit: in
    // millimetres 320 x 475 with the print area 2.5 mm in at the sides and
    // 12.5 at the head and foot, 1 + 1 mm of cut marks beside the cards; in
    // inches 12.6 x 18.7, the print area 12.4 x 17.72 (0.1 and 0.49 in), 0.04
    // + 0.04 of cut marks. Each field is typed into and left by Tab, so it
    // shows its two decimals before the run; the refusal quotes the text as
    // typed. The OPA dots' white discs reach their white margin (2 mm) past
    // the dot.
    struct refusal {
        const char* field;  // empty: the OPA box is clicked
        const char* text;
        const char* said;  // empty: no run, the next row types on
    };
    struct unit_case {
        const char* unit;
        std::vector<refusal> rows;
    };
    const unit_case cases[] = {
        {"mm",
         {{"left_margin", "3.456",
           "Left margin \"3.456\" puts the cut marks outside the print area; the least is 4.5 mm."},
          {"left_margin", "", ""},
          {"top_margin", "1cm",
           "Bottom margin \"1cm\" puts the pages outside the print area; the least is 14.5 mm."},
          {"top_margin", "", ""},
          // The dots at their default margins (3 and 13.5): their discs
          // reach 1 mm from the side.
          {"", "", "Side Margin \"3\" puts the OPA marks outside the print area; the least is 4.5 mm."},
          {"s_margin", "4.5",
           "Top Margin \"13.5\" puts the OPA marks outside the print area; the least is 14.5 mm."},
          {"t_margin", "14.45",
           "Top Margin \"14.45\" puts the OPA marks outside the print area; the least is 14.5 mm."},
          {"", "", ""},
          {"layout", "R P4 P4 P4",
           "Manual Layout \"R P4 P4 P4\": 4 columns of 90 mm need 360 mm; the print width is 315 mm."}}},
        {"in",
         {{"left_margin", "0.123",
           "Left margin \"0.123\" puts the cut marks outside the print area; the least is 0.18 in."},
          {"left_margin", "", ""},
          {"top_margin", "1cm",
           // 0.49 + 0.08 shown, exactly 12.5 + 2 mm (0.571 in): 0.57 would not do.
           "Bottom margin \"1cm\" puts the pages outside the print area; the least is 0.58 in."},
          {"top_margin", "", ""},
          // The OPA margins open converted: 3 mm shows 0.12 in, 13.5 mm
          // 0.53, the white 2 mm 0.08.
          {"", "", "Side Margin \"0.12\" puts the OPA marks outside the print area; the least is 0.18 in."},
          {"s_margin", "0.175",
           "Side Margin \"0.175\" puts the OPA marks outside the print area; the least is 0.18 in."},
          {"s_margin", "0.18",
           "Top Margin \"0.53\" puts the OPA marks outside the print area; the least is 0.58 in."},
          {"t_margin", "1.4cm",
           "Top Margin \"1.4cm\" puts the OPA marks outside the print area; the least is 0.58 in."},
          {"", "", ""},
          {"layout", "R P4 P4 P4",
           "Manual Layout \"R P4 P4 P4\": 4 columns of 3.54 in need 14.17 in; the print width is 12.4 "
           "in."}}},
    };
    for (const auto& c : cases) {
        test::temp_folder t;
        const fs::path in = t / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(12, 90, 55));
        app_state state;
        state.pref_unit = c.unit;
        single_copy_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const auto& r : c.rows) {
            const QString where = QStringLiteral("%1 %2 \"%3\"").arg(c.unit, r.field, r.text);
            if (!*r.field) {
                QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
            } else {
                QLineEdit* f = field(&w, r.field);
                test::controls::click_and_type(f, QString::fromLatin1(r.text));
                QVERIFY2(f->hasFocus(), qPrintable(where));
                QTest::keyClick(f, Qt::Key_Tab);
                QVERIFY2(!f->hasFocus(), qPrintable(where));
            }
            if (!*r.said) continue;
            const QString shown = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
            QVERIFY2(shown == QString::fromLatin1(r.said), qPrintable(where + QStringLiteral(": ") + shown));
            QVERIFY(!fs::exists(t / "cards_single.pdf"));
            // The message box closed, the window is the user's again.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        // With the refused fields emptied and the box cleared, the same
        // window writes the file.
        test::controls::click_and_type(field(&w, "layout"), QString());
        QTest::keyClick(field(&w, "layout"), Qt::Key_Tab);
        // The last sheet's blank cells are filled on the question's Yes.
        const QString made = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
        QVERIFY2(made.contains(QStringLiteral("Single Copy cards_single.pdf file created.")),
                 qPrintable(made));
        QVERIFY_QPDF_CHECK_OK(t / "cards_single.pdf");
    }
}

void single_copy_window_test::centre_individual_page_draws_its_lines_between_the_cards() {
    // 48 cards of 90 x 55 mm, Center Individual page clicked in the window,
    // which ticks Sheet Centre Mark: 3 columns by 8 rows in either unit (in
    // inches the print area 12.4 x 17.72 in holds 3 x 8 of 3.54 x 2.17 in
    // with 0.08 of marks), so 2 lines up each sheet and 7 across it, read
    // from the written file, none through a card.
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        const fs::path in = t / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(48, 90, 55));
        app_state state;
        state.pref_unit = unit;
        single_copy_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
        QTest::mouseClick(box(&w, "centre_page"), Qt::LeftButton);
        QVERIFY(box(&w, "centre_page")->isChecked() && !box(&w, "duplex")->isChecked());
        QVERIFY2(box(&w, "sheet_centre")->isChecked(), unit);
        const QString made = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
        QVERIFY2(made.startsWith(QStringLiteral("Single Copy cards_single.pdf file created.")),
                 qPrintable(made));
        const fs::path out = t / "cards_single.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const bool inches = std::string(unit) == "in";
        test::print_area_rules rules{inches ? 12.4 * 72 : test::print_area_mm(315),
                                     inches ? 17.72 * 72 : test::print_area_mm(450)};
        rules.sheet_lines_outside = rules.sheet_lines_between_pages = true;
        const auto area = test::check_print_area(out, rules);
        QVERIFY2(area.inside(), area.text().c_str());
        QCOMPARE(area.sheets(), 2);
        QCOMPARE(area.pages[0], 24);
        for (const int lines : area.sheet_lines) QCOMPARE(lines, 9);
    }
}

void single_copy_window_test::the_marks_room_note_counts_one_page_in_the_singular() {
    // Two pages of 224 x 224 mm, two-sided on the default sheet of each
    // unit: up the print area of 450 mm (17.72 in) two need 448, but with
    // the cut marks' 2 mm on each side 452, so one a sheet.
    const struct {
        const char* unit;
        const char* room;
    } cases[] = {{"mm", "2 mm"}, {"in", "0.08 in"}};
    for (const auto& c : cases) {
        test::temp_folder t;
        const fs::path in = t / "squares.pdf";
        test::write_bytes(in, test::simple_pdf(2, 634.96, 634.96));
        app_state state;
        state.pref_unit = c.unit;
        single_copy_window w(nullptr, state);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(box(&w, "duplex")->isChecked());
        const QString shown = message_of_saying_yes([&] { drop_file(w.action_button(), in); });
        QCOMPARE(shown,
                 QStringLiteral("Single Copy squares_single.pdf file created.\nTurn over the side edge.\n"
                                "The room kept for the cut marks, %1 on each side, leaves 1 page on a "
                                "sheet; the print area holds 2 without it.")
                     .arg(QString::fromLatin1(c.room)));
        QVERIFY_QPDF_CHECK_OK(t / "squares_single.pdf");
    }
}

void single_copy_window_test::recorded_run_replays_to_the_same_bytes() {
    // Each row sets one more control on top of the common choices; the line
    // must carry it (as `item`) and the replay must write the same file.
    struct row {
        const char* name;
        std::function<void(single_copy_window&)> set;
        const char* item;
    };
    const row rows[] = {
        {"common choices", [](single_copy_window&) {}, "cut_stack~1|layout~|opa~0|s_margin~3|t_margin~13.5|"},
        {"manual layout",
         [](single_copy_window& w) { type_into(&w, "layout", QStringLiteral("R P2 L1 P1")); },
         "|layout~R P2 L1 P1|"},
        // The dots' white discs stand inside the print area (2.5 mm in at
        // the sides, 12.5 at the head and foot) beside the margins typed.
        {"OPA marks",
         [](single_copy_window& w) {
             QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
             type_into(&w, "s_margin", QStringLiteral("4.5"));
             type_into(&w, "t_margin", QStringLiteral("14.5"));
         },
         "|opa~1|s_margin~4.5|t_margin~14.5|"},
        {"OPA side margin",
         [](single_copy_window& w) {
             QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
             type_into(&w, "s_margin", QStringLiteral("9"));
             type_into(&w, "t_margin", QStringLiteral("14.5"));
         },
         "|s_margin~9|t_margin~14.5"},
        {"OPA top margin",
         [](single_copy_window& w) {
             QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
             type_into(&w, "s_margin", QStringLiteral("4.5"));
             type_into(&w, "t_margin", QStringLiteral("25"));
         },
         "|s_margin~4.5|t_margin~25"},
        {"OPA white margin",
         [](single_copy_window& w) {
             QTest::mouseClick(box(&w, "opa"), Qt::LeftButton);
             type_into(&w, "s_margin", QStringLiteral("9"));
             type_into(&w, "t_margin", QStringLiteral("19"));
             type_into(&w, "w_margin", QStringLiteral("6"));
         },
         "|s_margin~9|t_margin~19|w_margin~6"},
        {"sheet centre mark",
         [](single_copy_window& w) { QTest::mouseClick(box(&w, "sheet_centre"), Qt::LeftButton); },
         "|sheet_centre~1"},
    };
    for (const row& r : rows) {
        const QByteArray name(r.name);
        test::temp_folder t;
        // Two by two on both sides: eight pages fill one sheet, so nothing is asked.
        const std::string input = test::simple_pdf(8, 283.46, 425.2);
        test::recorded_replay run(t.path(), input, "mm");
        app_state& state = run.recording;
        {
            single_copy_window w(nullptr, state);
            type_into(&w, "rows", QStringLiteral("2"));
            type_into(&w, "columns", QStringLiteral("2"));
            type_into(&w, "bleed", QStringLiteral("3"));
            type_into(&w, "bleed_length", QStringLiteral("5"));
            QTest::mouseClick(box(&w, "equal_margins"), Qt::LeftButton);
            QTest::mouseClick(w.findChild<QRadioButton*>("hor_ver_1"), Qt::LeftButton);
            w.findChild<orvane::ui::color_picker*>("cut_color_picker")
                ->select_row(4, orvane::ui::change_report::if_changed);
            type_into(&w, "job_desc", QStringLiteral("[filename] [date]"));
            QTest::mouseClick(box(&w, "repeat"), Qt::LeftButton);
            r.set(w);
            state.files = {t / "recorded" / "in.pdf"};
            const QString shown = message_of_saying_yes([&] { w.do_action(); });
            // Duplex, as the window opens: the backs over the side edge.
            QVERIFY2(
                shown == QStringLiteral("Single Copy in_single.pdf file created.\nTurn over the side edge."),
                name + ": " + shown.toUtf8());
            // While recording the output takes the input's place for the next step.
            QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "in_single.pdf"});
        }
        QVERIFY(run.stop_recording());
        const auto lines = run.script_lines();
        QVERIFY(lines.size() >= 3);
        QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("single_copy"));
        const std::string& line = lines[2];
        QVERIFY2(line.find("rows~2|columns~2|") != std::string::npos, line.c_str());
        QVERIFY2(line.find("equal_margins~1") != std::string::npos, line.c_str());
        QVERIFY2(line.find("hor_ver~0,1|auto_rotate~0") != std::string::npos, line.c_str());
        QVERIFY2(line.find("cut_color_picker~4|cut_mark_color~1 1 0 0") != std::string::npos, line.c_str());
        QVERIFY2(line.find("fit_page") == std::string::npos, line.c_str());
        QVERIFY2(line.find(r.item) != std::string::npos, (std::string(r.name) + ": " + line).c_str());
        QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_single.pdf");

        const QString shown = run.replay(test::reply::yes);
        QVERIFY2(shown.startsWith(QStringLiteral("Single Copy in_single.pdf file created.")),
                 name + ": " + shown.toUtf8());
        QVERIFY(!run.runner.stopped());
        QVERIFY(run.replaying.run_mode.empty());
        QVERIFY(run.replaying.openwindows.empty());
        QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_single.pdf");
        const std::string a = test::read_bytes(t / "recorded" / "in_single.pdf");
        const std::string b = test::read_bytes(t / "replayed" / "in_single.pdf");
        // The only text that may differ is the date, and both runs fall on one day.
        QVERIFY(a.find("in.pdf") != std::string::npos);
        QVERIFY2(a == b, name + ": the replayed output differs from the recorded one");
    }
}

void single_copy_window_test::hidden_captions_and_description_buttons_are_laid_out_and_inert() {
    app_state state;
    state.pref_unit = "mm";
    single_copy_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    struct row {
        const char* name;
        const char* text;
        QRect place;  // in the window
    };
    const row rows[] = {
        {"Label2", "Units", QRect(52, 50, 100, 20)},
        {"Label41", "Plate Size", QRect(52, 83, 100, 20)},
        {"Label46", "Back Ground", QRect(474, 300, 82, 20)},
        {"Label43", "Job ID Color", QRect(474, 330, 82, 20)},
        {"Label39", "Plate", QRect(446, 367, 37, 20)},
        {"PushButton6", "Save Desc.", QRect(764, 367, 80, 22)},
        {"PushButton7", "Load Desc.", QRect(764, 444, 80, 22)},
    };
    for (const row& r : rows) {
        QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(r.name));
        QVERIFY2(c, r.name);
        QVERIFY2(c->isHidden(), r.name);
        // On the tab, beside the hidden control each one names.
        QVERIFY2(w.tab_panel()->widget(0)->isAncestorOf(c), r.name);
        QCOMPARE(place_of(&w, c), r.place);
        if (auto* l = qobject_cast<QLabel*>(c)) {
            QCOMPARE(l->text(), QString::fromUtf8(r.text));
            QVERIFY2(l->alignment() & Qt::AlignRight, r.name);
        } else {
            auto* b = qobject_cast<QPushButton*>(c);
            QVERIFY2(b, r.name);
            QCOMPARE(b->text(), QString::fromUtf8(r.text));
            QVERIFY(!b->isDefault() && !b->autoDefault());
        }
    }
    auto* plate = w.findChild<QLabel*>(QStringLiteral("Label39"));
    QVERIFY(plate->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(plate->styleSheet().contains(QStringLiteral("rgb(0, 121, 54)")));

    // Inert: pressing the buttons or the label from code changes nothing and
    // asks nothing.
    const auto before = w.single_engine().settings();
    const int children = w.findChildren<QDialog*>().size();
    const QString shown = message_of_saying_yes([&] {
        w.findChild<QPushButton*>(QStringLiteral("PushButton6"))->click();
        w.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plate, &press);
        QTest::qWait(20);
    });
    QCOMPARE(shown, QString());
    QVERIFY(w.single_engine().settings() == before);
    QCOMPARE(w.findChildren<QDialog*>().size(), children);
    QCOMPARE(state.get_input_text, std::string());
}

void single_copy_window_test::layout_and_screenshot() {
    app_state state;
    state.pref_unit = "mm";
    state.copyright = "Orvane PDF";
    single_copy_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(place_of(&w, "sh_wd").topLeft().y(), 145);
    // The opening leaves the sheet width focused and selected.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field(&w, "sh_wd")));
    QTRY_COMPARE(field(&w, "sh_wd")->selectedText(), QStringLiteral("320.00"));
    QCOMPARE(place_of(&w, "set_names").width(), 164);
    QCOMPARE(w.action_button()->geometry().size(), QSize(396, 78));
    QCOMPARE(place_of(&w, "job_desc").width(), 315);
    QCOMPARE(place_of(&w, "layout").topLeft(), QPoint(723, 476));
    QCOMPARE(place_of(&w, "duplex").topLeft().y(), 370);
    QCOMPARE(place_of(&w, "opa").topLeft(), QPoint(56, 426));
    // Every shown control lies inside the tab panel's page.
    const QRect page(46, 23, 800, 525);
    check_controls_inside(&w, w.tab_panel()->widget(0), page);
    // A picture for looking at by eye: the window's own grab, and time for a
    // capture of the whole screen when run under a real X server.
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
    if (const char* hold = std::getenv("ORVANE_SHOT_HOLD_MS")) QTest::qWait(std::atoi(hold));
}

QTEST_MAIN(single_copy_window_test)
#include "single_copy_window_qtest.moc"
