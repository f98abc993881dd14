// The multiple-copies form: the opening values, the layout-mode interlocks,
// the sizing rules, units and Switch, sheet sets and plates, and the script
// step's settings line recorded and replayed.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/settings_line.h"
#include "support/recording_user_port.h"
#include "tools/imposition/ups/ups_form.h"

namespace orvane {
namespace {

using geometry::unit;

struct form_fixture {
    ups_settings s;
    sheets::plate p;
    ups_view v;
    std::vector<std::string> set_names, set_values, plate_names, plate_values;
    test::recording_user_port user;
    ups_form form(unit u = unit::mm) {
        return ups_form(s, p, v, u, {&set_names, &set_values, &plate_names, &plate_values}, {}, &user);
    }
};

TEST(ups_form, opening_values_in_each_unit) {
    struct row {
        unit u;
        const char *sh_wd, *sh_ht, *prt_wd, *prt_ht, *bleed_length;
    };
    const row rows[] = {
        {unit::mm, "320.00", "475.00", "315.00", "450.00", "1.00"},
        {unit::in, "12.60", "18.70", "12.40", "17.72", "0.04"},
        {unit::cm, "32.00", "47.50", "31.50", "45.00", "0.10"},
    };
    for (const auto& r : rows) {
        form_fixture f;
        f.form(r.u).open();
        EXPECT_EQ(f.s.sh_wd.text(), r.sh_wd);
        EXPECT_EQ(f.s.sh_ht.text(), r.sh_ht);
        EXPECT_EQ(f.s.prt_wd.text(), r.prt_wd);
        EXPECT_EQ(f.s.prt_ht.text(), r.prt_ht);
        EXPECT_EQ(f.s.bleed_length.text(), r.bleed_length);
        EXPECT_TRUE(f.s.duplex);
        EXPECT_TRUE(f.s.auto_rotate);
        EXPECT_FALSE(f.s.mixed);
        EXPECT_FALSE(f.v.flip_back_enabled);
        EXPECT_FALSE(f.v.halves_controls_shown);
        EXPECT_FALSE(f.v.back_side_enabled);
        EXPECT_TRUE(f.v.auto_size_enabled);
        EXPECT_EQ(f.s.set_names, 0);
        EXPECT_EQ(f.s.cut_mark_color, "0 0 0 1");
        EXPECT_EQ(f.v.unit, geometry::unit_text(r.u));
        // The hidden job colour popup ends on None, whose colour text the
        // writers would read.
        EXPECT_EQ(f.s.job_color_row, "None");
        EXPECT_EQ(f.s.job_color, "0 0 0 0");
    }
}

TEST(ups_form, layout_mode_interlocks) {
    form_fixture f;
    auto form = f.form();
    form.open();
    // Work and turn fixes duplex on, shows its controls, ticks the centre mark.
    f.s.c_margin = "7";
    form.set_turn(true);
    EXPECT_TRUE(f.s.duplex);
    EXPECT_FALSE(f.v.duplex_enabled);
    EXPECT_FALSE(f.s.auto_rotate);
    EXPECT_TRUE(f.v.halves_controls_shown);
    EXPECT_TRUE(f.s.sheet_centre);
    EXPECT_EQ(f.s.c_margin.text(), "");
    EXPECT_FALSE(f.v.mixed_enabled);
    // Ticking tumble while turn is ticked clears turn; the controls stay.
    f.s.c_margin = "5";
    form.set_tumble(true);
    EXPECT_FALSE(f.s.turn);
    EXPECT_TRUE(f.s.tumble);
    EXPECT_TRUE(f.v.halves_controls_shown);
    EXPECT_TRUE(f.s.duplex);
    EXPECT_EQ(f.s.c_margin.text(), "");
    // Leaving: duplex cleared and enabled, rotation back, centre mark hidden.
    form.set_tumble(false);
    EXPECT_FALSE(f.s.duplex);
    EXPECT_TRUE(f.v.duplex_enabled);
    EXPECT_TRUE(f.s.auto_rotate);
    EXPECT_FALSE(f.s.sheet_centre);
    EXPECT_FALSE(f.v.sheet_centre_shown);
    EXPECT_TRUE(f.v.mixed_enabled);
    // Mixed: flip back follows duplex.
    form.set_duplex(true);
    form.set_mixed(true);
    EXPECT_TRUE(f.s.flip_back);
    EXPECT_TRUE(f.v.flip_back_enabled);
    EXPECT_FALSE(f.v.turn_enabled);
    EXPECT_FALSE(f.s.auto_rotate);
    form.set_duplex(false);
    EXPECT_FALSE(f.s.flip_back);
    EXPECT_FALSE(f.v.flip_back_enabled);
    form.set_duplex(true);
    EXPECT_TRUE(f.s.flip_back);
    form.set_mixed(false);
    EXPECT_FALSE(f.s.flip_back);
    EXPECT_TRUE(f.s.auto_rotate);
    EXPECT_TRUE(f.v.turn_enabled);
    // Head to head locks the other three out.
    form.set_head(true);
    EXPECT_FALSE(f.v.turn_enabled || f.v.tumble_enabled || f.v.mixed_enabled);
    form.set_head(false);
    EXPECT_TRUE(f.v.turn_enabled && f.v.tumble_enabled && f.v.mixed_enabled);
}

TEST(ups_form, sizing_rules) {
    form_fixture f;
    auto form = f.form();
    form.open();
    form.set_rows("3");
    EXPECT_FALSE(f.s.auto_rotate);
    EXPECT_EQ(f.v.auto_rotate_caption, "Rotate");
    form.set_rows("");
    EXPECT_TRUE(f.s.auto_rotate);
    EXPECT_EQ(f.v.auto_rotate_caption, "Auto Rotate");

    f.s.xg = "5", f.s.left_margin = "10";
    form.set_centre_page(true);
    EXPECT_EQ(f.s.xg.text(), "");
    EXPECT_EQ(f.s.left_margin.text(), "");
    EXPECT_FALSE(f.v.margins_enabled);
    EXPECT_TRUE(f.s.inner);
    // Ticking one box clears the other last, and that clearing enables the
    // fields and clears "Inner" again.
    form.set_equal_margins(true);
    EXPECT_FALSE(f.s.centre_page);
    EXPECT_FALSE(f.s.inner);
    form.set_equal_margins(false);
    EXPECT_TRUE(f.v.margins_enabled);
    EXPECT_FALSE(f.s.inner);
    f.s.inner = true;
    form.set_cut_marks(false);
    EXPECT_FALSE(f.s.inner);
    form.set_cut_marks(true);
    EXPECT_FALSE(f.s.inner);

    form.set_rows("3");
    form.set_auto_size(true);
    EXPECT_FALSE(f.s.auto_size);
    EXPECT_EQ(f.user.messages, std::vector<std::string>{"Rows and Columns should be more than 0"});
    // The refusal cleared the box, which loaded "Custom" again and emptied
    // the counts.
    EXPECT_EQ(f.s.rows, "");
    form.set_rows("3");
    form.set_columns("2");
    form.set_auto_size(true);
    EXPECT_TRUE(f.s.auto_size);
    EXPECT_EQ(f.s.sh_wd.text(), "Auto");
    EXPECT_FALSE(f.v.sizes_enabled);
    form.set_fit_page(true);
    EXPECT_FALSE(f.s.auto_size);
    EXPECT_TRUE(f.v.sizes_enabled);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");

    form.set_percent(true);
    EXPECT_EQ(f.v.scale_caption, "%");
    form.set_percent(false);
    EXPECT_EQ(f.v.scale_caption, "mm");
}

// The interlock edge cases, each from a freshly opened form: what the user
// does, then what must hold.
TEST(ups_form, interlock_edge_cases) {
    struct edge {
        const char* what;
        std::function<void(ups_form&, form_fixture&)> act;
        std::function<void(const form_fixture&)> check;
        unit u = unit::mm;
    };
    const edge edges[] = {
        {"turn with the centring box ticked clears it and unlocks the gutters",
         [](ups_form& f, form_fixture&) {
             f.set_centre_page(true);
             f.set_turn(true);
         },
         [](const form_fixture& x) {
             EXPECT_FALSE(x.s.centre_page);
             EXPECT_TRUE(x.v.margins_enabled);
             EXPECT_FALSE(x.s.inner);
         }},
        {"a typed centre margin is lost on a direct switch between the modes",
         [](ups_form& f, form_fixture& x) {
             f.set_tumble(true);
             x.s.c_margin = "9";
             f.set_turn(true);
         },
         [](const form_fixture& x) {
             EXPECT_EQ(x.s.c_margin.text(), "");
             EXPECT_TRUE(x.s.turn);
             EXPECT_FALSE(x.s.tumble);
             EXPECT_TRUE(x.v.halves_controls_shown);
             EXPECT_FALSE(x.v.duplex_enabled);
         }},
        {"leaving the halves keeps orientation and fill blanks ticked, hidden",
         [](ups_form& f, form_fixture& x) {
             f.set_turn(true);
             x.s.orientation = x.s.fill_blanks = true;
             f.set_turn(false);
         },
         [](const form_fixture& x) {
             EXPECT_TRUE(x.s.orientation && x.s.fill_blanks);
             EXPECT_FALSE(x.v.halves_controls_shown);
             EXPECT_TRUE(x.s.auto_rotate && x.v.auto_rotate_enabled);
         }},
        {"head to head leaves rotation, duplex and flip back as they were",
         [](ups_form& f, form_fixture& x) {
             x.s.auto_rotate = false;
             f.set_duplex(false);
             f.set_head(true);
         },
         [](const form_fixture& x) {
             EXPECT_FALSE(x.s.auto_rotate);
             EXPECT_FALSE(x.s.duplex);
             EXPECT_FALSE(x.s.flip_back);
             EXPECT_FALSE(x.v.turn_enabled || x.v.tumble_enabled || x.v.mixed_enabled);
         }},
        {"mixed without duplex leaves flip back cleared and disabled",
         [](ups_form& f, form_fixture&) {
             f.set_duplex(false);
             f.set_mixed(true);
         },
         [](const form_fixture& x) {
             EXPECT_FALSE(x.s.flip_back);
             EXPECT_FALSE(x.v.flip_back_enabled);
         }},
        {"a single blank in rows is a count", [](ups_form& f, form_fixture&) { f.set_rows(" "); },
         [](const form_fixture& x) {
             EXPECT_FALSE(x.s.auto_rotate);
             EXPECT_EQ(x.v.auto_rotate_caption, "Rotate");
         }},
        {"centring ticks Inner with the cut marks cleared",
         [](ups_form& f, form_fixture&) {
             f.set_cut_marks(false);
             f.set_equal_margins(true);
         },
         [](const form_fixture& x) { EXPECT_TRUE(x.s.inner); }},
        {"the scale caption follows the preferred unit",
         [](ups_form& f, form_fixture&) {
             f.set_percent(true);
             f.set_percent(false);
         },
         [](const form_fixture& x) { EXPECT_EQ(x.v.scale_caption, "in"); }, unit::in},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.what);
        form_fixture x;
        auto f = x.form(e.u);
        f.open();
        e.act(f, x);
        e.check(x);
    }
    // Automatic sheet size refuses any count that is not above 0.
    for (const char* columns : {"", "0", "-1", "abc"}) {
        form_fixture x;
        auto f = x.form();
        f.open();
        f.set_rows("2");
        f.set_columns(columns);
        f.set_auto_size(true);
        EXPECT_FALSE(x.s.auto_size) << columns;
        EXPECT_EQ(x.s.sh_wd.text(), "320.00") << columns;
        EXPECT_EQ(x.user.messages, std::vector<std::string>{"Rows and Columns should be more than 0"})
            << columns;
    }
}

TEST(ups_form, units_and_switch) {
    form_fixture f;
    f.form().open();
    auto form = f.form();
    form.change_unit(unit::in);
    EXPECT_EQ(f.s.sh_wd.text(), "12.60");
    EXPECT_EQ(f.s.sh_ht.text(), "18.70");
    EXPECT_EQ(f.v.unit, "in");
    form.switch_sizes();
    EXPECT_EQ(f.s.sh_wd.text(), "18.70");
    EXPECT_EQ(f.s.prt_wd.text(), "17.72");
    form.switch_sizes();
    EXPECT_EQ(f.s.sh_wd.text(), "12.60");
    EXPECT_EQ(f.s.prt_ht.text(), "17.72");
    EXPECT_EQ(form.length("20mm"), "0.7874015748031497");  // exactly 20 mm
    // The length fields' own words stay, though "min" ends in "in".
    EXPECT_EQ(form.length("min"), "min");
    EXPECT_EQ(form.length("MAX"), "MAX");
    EXPECT_EQ(form.length("12"), "12");

    // The unit in use writes every number again with two decimals; empty
    // fields stay empty, and a word stays as typed, for the run to refuse.
    form_fixture g;
    g.form().open();
    g.s.sh_wd = "max";
    g.s.bleed_offset = "-1";
    g.form().change_unit(unit::mm);
    EXPECT_EQ(g.s.s_margin.text(), "3.00");
    EXPECT_EQ(g.s.t_margin.text(), "13.50");
    EXPECT_EQ(g.s.sh_wd.text(), "max");
    EXPECT_EQ(g.s.sh_ht.text(), "475.00");
    EXPECT_EQ(g.s.left_margin.text(), "");
    EXPECT_EQ(g.s.xg.text(), "");
    g.form(unit::mm).change_unit(unit::in);
    EXPECT_EQ(g.s.bleed_offset.text(), "-0.04");
    // With "%" ticked the scale texts are percentages and stay as typed.
    form_fixture pc;
    pc.form().open();
    pc.s.scale_x = "80";
    pc.form().set_percent(true);
    pc.form().change_unit(unit::in);
    EXPECT_EQ(pc.s.scale_x, "80");
    EXPECT_EQ(pc.v.scale_caption, "%");
}

TEST(ups_form, sheet_sets_and_plates) {
    form_fixture f;
    f.set_names = {"SRA3"};
    f.set_values = {
        "SRA3:type:sheet\rSRA3:pref_unit:mm\rSRA3:sh_wd:450\rSRA3:sh_ht:320\rSRA3:prt_wd:440\r"
        "SRA3:prt_ht:310\rSRA3:cut_mark_color:Nonsense"};
    f.plate_names = {"GTO"};
    f.plate_values = {
        "GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:720\rGTO:pl_ht:520\rGTO:pl_o:12\rGTO:pl_g:10"};
    auto form = f.form();
    form.open();
    EXPECT_EQ(f.s.set_names, 1);
    EXPECT_EQ(f.s.sh_wd.text(), "450.00");
    EXPECT_FALSE(f.v.auto_size_enabled);
    // A colour naming no row of the popup selects Black, never an empty text.
    EXPECT_EQ(f.s.cut_color_picker, 0);
    EXPECT_EQ(f.s.cut_mark_color, "0 0 0 1");
    EXPECT_EQ(f.s.plate_name, "None");
    form.select_plate(1);
    EXPECT_EQ(f.s.plate_name, "GTO");
    EXPECT_EQ(f.v.plate_caption, "720.00x520.00");
    EXPECT_DOUBLE_EQ(f.p.pl_g, 10);
    EXPECT_TRUE(f.s.r_mark);
    EXPECT_TRUE(f.s.side_lay && f.s.sheet_outline);
    form.select_plate(0);
    EXPECT_EQ(f.s.plate_name, "None");
    EXPECT_FALSE(f.s.side_lay);
    EXPECT_EQ(f.v.plate_caption, "");
    // "None" leaves the plate's values; a plate without an offset line keeps
    // the one before.
    EXPECT_DOUBLE_EQ(f.p.pl_x, 720);
    f.plate_names.push_back("Small");
    f.plate_values.push_back("Small:pref_unit:mm\rSmall:pl_wd:500\rSmall:pl_ht:400");
    form.select_plate(2);
    EXPECT_EQ(f.v.plate_caption, "500.00x400.00");
    EXPECT_DOUBLE_EQ(f.p.pl_o, 12);
    form_fixture in;
    in.plate_names = f.plate_names, in.plate_values = f.plate_values;
    auto inches = in.form(unit::in);
    inches.open();
    inches.select_plate(1);
    EXPECT_EQ(in.v.plate_caption, "28.35x20.47");
    // The plate is held exactly: opened under inches and switched to
    // millimetres it is the 720 x 520 plate with its 12 mm offset again,
    // not 720.09 x 519.94 and 11.94.
    inches.change_unit(unit::mm);
    EXPECT_DOUBLE_EQ(in.p.pl_x, 720);
    EXPECT_DOUBLE_EQ(in.p.pl_y, 520);
    EXPECT_DOUBLE_EQ(in.p.pl_o, 12);
    EXPECT_DOUBLE_EQ(in.p.pl_g, 10);
    form.select_set(0);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_TRUE(f.v.auto_size_enabled);
}

TEST(ups_form, auto_size_cleared_on_a_saved_set_named_custom) {
    // Row 1 reads "custom": it applies the built-in values, and clearing
    // "Auto Sheet Size" there, where the popup cannot move on, applies them
    // again instead of leaving "Auto" in the sizes.
    form_fixture f;
    f.set_names = {"custom", "A3"};
    f.set_values = {"custom:pref_unit:mm\rcustom:sh_wd:100", "A3:pref_unit:mm\rA3:sh_wd:297"};
    auto form = f.form();
    form.open();
    EXPECT_EQ(f.s.set_names, 1);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_TRUE(f.v.auto_size_enabled);
    form.set_rows("2");
    form.set_columns("3");
    form.set_auto_size(true);
    EXPECT_EQ(f.s.prt_ht.text(), "Auto");
    form.set_auto_size(false);
    EXPECT_EQ(f.s.set_names, 1);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_EQ(f.s.prt_ht.text(), "450.00");
    EXPECT_TRUE(f.v.sizes_enabled);
    // From "Custom" in row 0 the popup moves to row 1.
    form.select_set(0);
    form.set_rows("2");
    form.set_columns("3");
    form.set_auto_size(true);
    form.set_auto_size(false);
    EXPECT_EQ(f.s.set_names, 1);
    EXPECT_EQ(f.s.sh_ht.text(), "475.00");
}

TEST(ups_form, settings_line_in_the_step_order_and_replay) {
    form_fixture f;
    f.form().open();
    f.s.cut_marks = false, f.s.auto_rotate = false, f.s.duplex = false;
    const std::string line = ups_settings_line(f.s);
    const auto items = base::settings_line::parse(line).items();
    const std::vector<std::string> keys{
        "set_names", "sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "fold_h", "fold_v", "bleed_length",
        "bleed_offset", "cut_color_picker", "cut_mark_color", "rows", "columns", "scale_x", "scale_y",
        "percent", "centre_page", "equal_margins", "xg", "yg", "left_margin", "top_margin", "job_desc",
        "job_desc_size", "auto_rotate", "duplex", "mixed", "back_side", "cut_marks", "inner",
        // What a replay needs beyond the 31: the layout modes, OPA marks and
        // the sheet centre mark.
        "turn", "tumble", "head", "orientation", "fill_blanks", "c_margin", "flip_back", "opa", "s_margin",
        "t_margin", "w_margin", "sheet_centre",
        // Carried after them, as they change the sheet.
        "auto_size", "fit_page", "r_mark", "top_strip", "job_color_row", "job_color",
        // The plate, last.
        "plate_name", "sheet_outline", "side_lay", "plate_desc", "plate_desc_size"};
    ASSERT_EQ(items.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(items[i].key, keys[i]) << i;
    EXPECT_EQ(line.rfind("set_names~0|sh_wd~", 0), 0u);
    EXPECT_NE(line.find("|cut_marks~0|inner~0|turn~0|"), std::string::npos);

    // Replayed over a freshly opened form, the line gives the same settings.
    form_fixture g;
    g.form().open();
    g.form().apply_line(line);
    EXPECT_EQ(g.s, f.s);
    // Items apply in the line's order; a later set_names loads its set.
    form_fixture h;
    h.form().open();
    h.form().apply_line("sh_wd~100|MIXED~1|set_names~0|cut_color_picker~99");
    EXPECT_TRUE(h.s.mixed);
    EXPECT_EQ(h.s.sh_wd.text(), "100");  // row 0 was already selected: nothing reloaded
    EXPECT_EQ(h.s.cut_color_picker, 0);
    // Choosing the row already chosen writes no colour text over the one
    // the line carried.
    h.form().apply_line("cut_mark_color~0 .5 0 0|cut_color_picker~0");
    EXPECT_EQ(h.s.cut_mark_color, "0 .5 0 0");
    h.form().apply_line("cut_color_picker~2.9");
    EXPECT_EQ(h.s.cut_color_picker, 2);
    EXPECT_EQ(h.s.cut_mark_color, "0 1 1 0");
    h.form().apply_line("mixed~yes|job_desc~{name} x", [](std::string_view v) {
        std::string t(v);
        if (auto at = t.find("{name}"); at != std::string::npos) t.replace(at, 6, "Jo");
        return t;
    });
    EXPECT_FALSE(h.s.mixed);
    EXPECT_EQ(h.s.job_desc, "Jo x");
}

TEST(ups_form, replayed_plate_loads_this_machines_preset) {
    form_fixture f;
    f.plate_names = {"GTO"};
    f.plate_values = {
        "GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:720\rGTO:pl_ht:520\rGTO:pl_o:12\rGTO:pl_g:10"};
    auto form = f.form();
    form.open();
    // The name loads the preset; the boxes and text then apply as recorded,
    // and the side mark stays as the line had it.
    form.apply_line(
        "r_mark~0|plate_name~gto|sheet_outline~0|side_lay~1|plate_desc~P [page]|plate_desc_size~20");
    EXPECT_EQ(f.s.plate_name, "gto");
    EXPECT_DOUBLE_EQ(f.p.pl_x, 720);
    EXPECT_EQ(f.v.plate_caption, "720.00x520.00");
    EXPECT_TRUE(f.v.plate_fields_enabled);
    EXPECT_FALSE(f.s.sheet_outline);
    EXPECT_TRUE(f.s.side_lay);
    EXPECT_FALSE(f.s.r_mark);
    EXPECT_EQ(f.s.plate_desc, "P [page]");
    EXPECT_EQ(f.s.plate_desc_size, "20");
    // A line recorded without the plate keeps the window's plate.
    form.apply_line("rows~2|inner~1");
    EXPECT_EQ(f.s.plate_name, "gto");
    EXPECT_FALSE(f.s.sheet_outline);
    EXPECT_TRUE(f.s.side_lay);
    EXPECT_EQ(f.s.plate_desc, "P [page]");
    EXPECT_EQ(f.s.plate_desc_size, "20");
    EXPECT_DOUBLE_EQ(f.p.pl_x, 720);
    // "None", or a plate this machine lacks, takes the plate away, as the
    // gang-up and signature steps do.
    for (const char* line : {"plate_name~None", "plate_name~Other"}) {
        form.apply_line("plate_name~gto");
        form.apply_line(line);
        EXPECT_EQ(f.s.plate_name, "None") << line;
        EXPECT_FALSE(f.s.side_lay || f.s.sheet_outline) << line;
        EXPECT_EQ(f.s.plate_desc, "") << line;
        EXPECT_FALSE(f.v.plate_fields_enabled) << line;
    }
}

}  // namespace
}  // namespace orvane
