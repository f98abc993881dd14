// The pieces the sheet-layout windows build their forms from: the binding
// of each control to its row of the settings table, which both wires and
// shows a form, the sheet-set wiring, the length
// field in the preferred unit and the colour popup tied to the shared custom
// colour.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "frame/settings_table.h"
#include "support/copy_tool.h"
#include "support/qt_modal.h"
#include "ui/color_picker.h"
#include "ui/form_parts.h"
#include "ui/length_field.h"
#include "ui/table_bindings.h"
#include "ui/tool_window.h"

using namespace orvane::ui;
namespace test = orvane::test;

namespace {

struct fake_settings {
    std::string sh_wd, sh_ht, prt_wd, prt_ht, bleed, bleed_length, bleed_offset;
    std::string xg, yg, left_margin, top_margin, job_desc;
    orvane::geometry::held_number job_desc_size;
    std::string rows;
    bool duplex = false, opa = false;
    bool opa_shown = true;  // what the window shows, kept out of the step
    int set_row = -1, plate_row = -1;
    int cut_color_picker = 0;
    std::string cut_mark_color = "unchanged";
};

// A form whose rules leave a mark, so a test sees which path a change took.
struct fake_form {
    fake_settings& s;
    void set_rows(std::string v) { s.rows = "rule " + v; }
    void set_duplex(bool on) {
        s.duplex = on;
        s.opa = !on;
    }
    void set_opa(bool on) {
        s.opa = on;
        s.job_desc = "opa rule";
    }
    void select_set(int row) { s.set_row = row; }
    void select_plate(int row) { s.plate_row = row; }
    void switch_sizes() { std::swap(s.sh_wd, s.sh_ht); }
};

// The fake tool's settings table: the sheet and layout fields, the rows
// through their rule, the duplex box through its rule, and the OPA box
// carried after the other items, straight into its member on replay and
// through the duplex rule's partner on a click, and a member the step keeps
// out.
const orvane::scripts::settings_table<fake_settings, fake_form>& fake_table() {
    using t = orvane::scripts::setting_rows<fake_settings, fake_form>;
    using S = fake_settings;
    static const orvane::scripts::settings_table<fake_settings, fake_form> rows{{
        t::length("sh_wd", &S::sh_wd),
        t::length("sh_ht", &S::sh_ht),
        t::length("prt_wd", &S::prt_wd),
        t::length("prt_ht", &S::prt_ht),
        t::length("bleed", &S::bleed),
        t::length("bleed_length", &S::bleed_length),
        t::length("bleed_offset", &S::bleed_offset),
        t::length("xg", &S::xg),
        t::length("yg", &S::yg),
        t::length("left_margin", &S::left_margin),
        t::length("top_margin", &S::top_margin),
        t::text("job_desc", &S::job_desc),
        t::number("job_desc_size", &S::job_desc_size)
            .numbered("Job description size", orvane::geometry::zero_or_more),
        t::text("rows", &S::rows, &fake_form::set_rows),
        t::tick("duplex", &S::duplex, &fake_form::set_duplex),
        t::carried("opa", &S::opa).edited_by(&fake_form::set_opa),
        t::kept_out("opa_shown", &S::opa_shown),
    }};
    return rows;
}

// A form on a plain widget, changed and shown as the windows do it.
struct fake_window {
    QWidget owner;
    fake_settings s;
    bool showing = false;
    int changes = 0;
    table_bindings<fake_form, fake_settings> bindings;
    sheet_size_fields sheet;
    layout_fields layout;
    reporting_line_edit* rows = new reporting_line_edit(&owner);
    QCheckBox* duplex = new QCheckBox(&owner);
    QCheckBox* opa = new QCheckBox(&owner);

    fake_window() {
        for (reporting_line_edit** f :
             {&sheet.sh_wd, &sheet.sh_ht, &sheet.prt_wd, &sheet.prt_ht, &sheet.bleed, &sheet.bleed_length,
              &sheet.bleed_offset, &layout.xg, &layout.yg, &layout.left_margin, &layout.top_margin,
              &layout.job_desc, &layout.job_desc_size})
            *f = new reporting_line_edit(&owner);
        bindings.bind(fake_table(), joined_controls({sheet.controls(),
                                                     layout.controls(),
                                                     {{"rows", rows}, {"duplex", duplex}, {"opa", opa}}}));
    }
    void wire() {
        bindings.wire(wiring(), [] { return orvane::geometry::unit::mm; });
    }
    form_wiring<fake_form, fake_settings> wiring() {
        return {&owner,
                [this](const std::function<void(fake_form&)>& apply) {
                    if (showing) return;
                    fake_form f{s};
                    apply(f);
                    ++changes;
                    show();
                },
                [this]() -> fake_settings& { return s; }};
    }
    void show() {
        showing = true;
        bindings.show(s);
        showing = false;
    }
};

}  // namespace

class FormPartsTest : public QObject {
    Q_OBJECT
private slots:
    void a_change_goes_through_the_rule_where_there_is_one_and_straight_in_where_not() {
        fake_window w;
        w.wire();

        QTest::keyClicks(w.sheet.bleed_offset, "3");
        QTest::keyClicks(w.layout.job_desc_size, "36");
        QTest::keyClicks(w.rows, "4");
        QCOMPARE(w.s.bleed_offset, std::string("3"));
        QCOMPARE(w.s.job_desc_size.text(), std::string("36"));
        QCOMPARE(w.s.rows, std::string("rule 4"));

        // The rule of one box moves another, and the form shows it.
        w.duplex->click();
        QVERIFY(w.s.duplex);
        QVERIFY(!w.s.opa);
        w.opa->click();
        QVERIFY(w.s.opa);
        QVERIFY(w.s.duplex);
        QCOMPARE(w.changes, 6);
        // The carried box's click ran its rule; a replay applies it as
        // recorded, with no rule.
        QCOMPARE(w.s.job_desc, std::string("opa rule"));
        w.s.job_desc = "typed";
        fake_form f{w.s};
        fake_table().apply(f, w.s, "opa~0", orvane::geometry::unit::mm);
        QVERIFY(!w.s.opa);
        QCOMPARE(w.s.job_desc, std::string("typed"));
    }

    // A kept-out row needs no control, and a control on one is listed: the
    // row has no writer or reader, so the window would stop on its first
    // show or click.
    void a_row_without_its_control_or_a_control_without_its_row_is_listed() {
        fake_window w;
        QCOMPARE(w.bindings.unbound(), std::vector<std::string>());

        QCheckBox stray, shown;
        w.bindings.bind(
            fake_table(),
            joined_controls(
                {w.sheet.controls(),
                 w.layout.controls(),
                 {{"rows", w.rows}, {"duplex", w.duplex}, {"fit_page", &stray}, {"opa_shown", &shown}}}));
        QCOMPARE(w.bindings.unbound(),
                 (std::vector<std::string>{"row without control: opa", "control without row: fit_page",
                                           "control on a kept-out row: opa_shown"}));
    }

    void reading_takes_every_control_into_its_member() {
        fake_window w;
        w.sheet.sh_wd->setText("210.00");
        w.layout.job_desc->setText("job");
        w.opa->setChecked(true);
        w.bindings.read(w.s);
        QCOMPARE(w.s.sh_wd, std::string("210.00"));
        QCOMPARE(w.s.job_desc, std::string("job"));
        QVERIFY(w.s.opa);
        // A rule runs only for a change, never for a reading.
        QCOMPARE(w.s.rows, std::string());
    }

    void showing_fills_every_control_without_a_change() {
        fake_window w;
        w.wire();
        w.s.sh_wd = "297.00";
        w.s.bleed_length = "5.00";
        w.s.top_margin = "12.00";
        w.s.rows = "3";
        w.s.duplex = true;
        QSignalSpy typed(w.sheet.sh_wd, &reporting_line_edit::value_changed);
        QSignalSpy ticked(w.duplex, &QCheckBox::toggled);

        w.show();

        QCOMPARE(w.sheet.sh_wd->text(), QString("297.00"));
        QCOMPARE(w.sheet.bleed_length->text(), QString("5.00"));
        QCOMPARE(w.layout.top_margin->text(), QString("12.00"));
        QCOMPARE(w.rows->text(), QString("3"));
        QVERIFY(w.duplex->isChecked());
        QCOMPARE(typed.count(), 0);
        QCOMPARE(ticked.count(), 0);
        QCOMPARE(w.changes, 0);
        QCOMPARE(w.s.rows, std::string("3"));
    }

    void the_sheet_set_switch_and_plate_run_their_rules_and_the_sheet_set_readies_the_width() {
        fake_window w;
        auto* sets = new QComboBox(&w.owner);
        sets->addItems({"Custom", "A4", "SRA3"});
        auto* switch_button = new QPushButton(&w.owner);
        wire_sheet_set(w.wiring(), sets, switch_button, w.sheet.sh_wd);
        w.owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
        w.owner.activateWindow();

        w.s.sh_wd = "320.00";
        w.s.sh_ht = "450.00";
        sets->setCurrentIndex(2);
        QCOMPARE(w.s.set_row, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.sheet.sh_wd));
        QCOMPARE(w.sheet.sh_wd->selectedText(), QString("320.00"));

        w.layout.xg->setFocus();
        switch_button->click();
        QCOMPARE(w.sheet.sh_wd->text(), QString("450.00"));
        QCOMPARE(w.sheet.sh_ht->text(), QString("320.00"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.sheet.sh_wd));
        QCOMPARE(w.sheet.sh_wd->selectedText(), QString("450.00"));

        // The plate popup runs its rule and leaves the focus where it is.
        auto* plates = new QComboBox(&w.owner);
        plates->addItems({"None", "GTO 52"});
        wire_plate(w.wiring(), plates);
        w.layout.xg->setFocus();
        plates->setCurrentIndex(1);
        QCOMPARE(w.s.plate_row, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.layout.xg));
    }

    void a_placed_length_converts_into_the_unit_the_state_holds_at_the_time() {
        orvane::app_state state;
        state.pref_unit = "mm";
        tool_window window(nullptr, state, test::copy_tool(), std::make_unique<test::copy_engine>());
        reporting_line_edit* size = place_length(window, "size", {10, 20, 60, 22});
        reporting_line_edit* offset = place_length(window, "offset", {80, 20, 60, 22}, true);
        QCOMPARE(size->objectName(), QString("size"));
        QCOMPARE(size->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(qobject_cast<measure*>(size));
        QVERIFY(qobject_cast<measure_n*>(offset));

        // The unit changes after the field was placed; the field follows it.
        state.pref_unit = "in";
        QTest::keyClicks(size, "25.4mm");
        QCOMPARE(size->text(), QString("1.00"));
        QCOMPARE(preferred_unit_caption(state), QString("in"));
    }

    void a_placed_colour_popup_asks_for_the_shared_custom_colour_and_not_in_replay() {
        orvane::app_state state;
        state.cmyk = ".2 0 0 0";
        tool_window window(nullptr, state, test::copy_tool(), std::make_unique<test::copy_engine>());
        color_picker* picker = place_color_picker(window, "cut_color_picker", {10, 20, 97, 20});
        QCOMPARE(picker->objectName(), QString("cut_color_picker"));

        // Outside replay the CMYK dialog opens on the shared colour; cancelling
        // it keeps that colour.
        bool asked = false;
        test::when_modal([&](QWidget* dialog) {
            asked = true;
            test::close_modal(dialog);
        });
        QCOMPARE(custom_color_of(picker), std::string(".2 0 0 0"));
        QVERIFY(asked);

        // A sheet set that opens on "Custom" asks once; during replay the
        // answer is the empty text and nothing opens.
        state.run_mode = "r";
        fake_settings s;
        s.cut_color_picker = orvane::geometry::custom_row;
        ask_opening_cut_color(s, picker);
        QCOMPARE(s.cut_mark_color, std::string());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));

        // Any other colour row asks nothing.
        fake_settings black;
        ask_opening_cut_color(black, picker);
        QCOMPARE(black.cut_mark_color, std::string("unchanged"));
    }
};

QTEST_MAIN(FormPartsTest)
#include "form_parts_qtest.moc"
