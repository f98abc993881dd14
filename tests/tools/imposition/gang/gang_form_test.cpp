// The GANG form: its opening, the mark font's measures, the side, strip and
// plate rules, the presets and the unit change, "Switch", and a replayed
// settings line applied through the same rules.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/colors.h"
#include "pdf/page/fonts.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"

namespace orvane {
namespace {

using geometry::unit;

// A form over its own settings, view and fields, opened as the window opens.
struct form_fixture {
    // The form works on this state in place, so a test can edit `s` between calls and read results
    // from `s`, `v`, `f` and `pref_unit` afterwards. The fixture must outlive every form made from
    // it.
    gang_settings s;
    gang_view v;
    gang_fields f;
    std::string pref_unit = "mm";
    // Names and values are parallel lists: entry k of one belongs to entry k of the other. The
    // popup row is k + 1, because row 0 stands for "Custom" or "None".
    std::vector<std::string> sheet_names, sheet_values, plate_names, plate_values;
    // What the colour dialog would answer. A test changes it to play a different answer.
    std::string custom = "0.1 0.2 0.3 0.4";

    // Binds a form without opening it, for a test that must keep the settings it has already
    // prepared. The callback captures this fixture's address, so a copied fixture needs a form of
    // its own.
    gang_form form() {
        return gang_form(s, v, f, pref_unit, {&sheet_names, &sheet_values, &plate_names, &plate_values},
                         [this] { return custom; });
    }
    gang_form open() {
        gang_form g = form();
        g.open();
        return g;
    }
};

// The margin and the gang type are set to other values first, so the checks prove that opening
// overwrites what an earlier session left behind. With no named presets the form falls back to row
// 0.
TEST(gang_form, opening_without_presets) {
    form_fixture x;
    x.s.left_margin = "5.00";
    x.s.type = gang_type::width_wise;
    x.open();
    EXPECT_EQ(x.s.set_names, 0);
    EXPECT_EQ(x.s.sh_wd.text(), "320.00");
    EXPECT_EQ(x.s.sh_ht.text(), "475.00");
    EXPECT_EQ(x.s.prt_wd.text(), "315.00");
    EXPECT_EQ(x.s.prt_ht.text(), "450.00");
    EXPECT_EQ(x.s.left_margin.text(), "");
    EXPECT_EQ(x.s.type, gang_type::height_wise);
    EXPECT_TRUE(x.s.cut_mark);
    EXPECT_TRUE(x.s.color_strip);
    EXPECT_EQ(x.s.xg.text(), "");
    EXPECT_EQ(x.s.yg.text(), "");
    EXPECT_TRUE(x.s.front);
    EXPECT_FALSE(x.s.back);
    EXPECT_TRUE(x.v.front_enabled);
    EXPECT_EQ(x.s.plate_name, "None");
    EXPECT_FALSE(x.v.plate_desc_enabled);
    EXPECT_EQ(x.v.plate_caption, "");
    EXPECT_FALSE(x.v.progress_shown);
    EXPECT_EQ(x.v.unit_caption, "mm");
}

TEST(gang_form, opening_loads_the_first_named_preset_in_the_preferred_unit) {
    form_fixture x;
    x.pref_unit = "in";
    x.open();
    // The millimetre defaults divided by 25.4 and rounded to two decimals: 320 / 25.4 = 12.598
    // reads 12.60, and 450 / 25.4 = 17.717 reads 17.72.
    EXPECT_EQ(x.s.sh_wd.text(), "12.60");  // "Custom"
    EXPECT_EQ(x.s.sh_ht.text(), "18.70");
    EXPECT_EQ(x.s.prt_wd.text(), "12.40");
    EXPECT_EQ(x.s.prt_ht.text(), "17.72");
    EXPECT_EQ(x.s.bleed_length.text(), "0.04");
    EXPECT_EQ(x.s.bleed.text(), "0.00");
    EXPECT_EQ(x.v.unit_caption, "in");

    form_fixture named;
    named.sheet_names = {"A4 job", "Other"};
    // A preset is a run of name:key:value entries separated by \r. The preset's own pref_unit says
    // how its lengths are to be read, so 210 mm becomes 210 / 25.4 = 8.27 once the form shows
    // inches.
    named.sheet_values = {"A4 job:type:sheet\rA4 job:pref_unit:mm\rA4 job:sh_wd:210\rA4 job:sh_ht:297",
                          "Other:type:sheet\rOther:sh_wd:1"};
    named.pref_unit = "in";
    named.open();
    EXPECT_EQ(named.s.set_names, 1);
    EXPECT_EQ(named.s.sh_wd.text(), "8.27");
    EXPECT_EQ(named.s.sh_ht.text(), "11.69");
    EXPECT_EQ(named.s.prt_wd.text(), "315.00");  // keys the preset lacks keep their text
}

TEST(gang_form, the_mark_font_is_measured_at_opening) {
    form_fixture x;
    x.open();
    const auto& m = x.f.font;
    EXPECT_EQ(m.first_char, 0);
    ASSERT_EQ(m.char_width.size(), 256u);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(m.char_width[static_cast<std::size_t>(k)], 600) << k;
    EXPECT_DOUBLE_EQ(m.ascent, 1069);
    EXPECT_DOUBLE_EQ(m.descent, 293);
    // The descriptions are measured with the same widths.
    const auto& shared = pdf::metrics_of(pdf::font_face::open_sans_bold);
    // All 256 codes are compared, since a width that differed between the two tables would make
    // text measured with one come out wrong when set with the other.
    for (std::size_t k = 0; k < m.char_width.size(); ++k)
        EXPECT_EQ(m.char_width[k], shared.width_of(static_cast<unsigned char>(k))) << k;
}

// A plain range check from 0 to 6 would wrongly accept 4, so the gap is tested along with the
// values just outside both ends.
TEST(gang_form, the_unit_label_array_has_no_member_four) {
    for (int k : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(gang_unit_label_exists(k)) << k;
    for (int k : {-1, 4, 7}) EXPECT_FALSE(gang_unit_label_exists(k)) << k;
}

// The four side states: Front, Back, Front & Back, Work & Turn.
enum class side { front, back, frontback, turn };

// Front stays ticked in both two-sided states, where the two side boxes are locked; only the Back
// state unticks it. Exactly one of the four states holds at a time, so all six flags are checked
// together.
void expect_side(const form_fixture& x, side want, const std::string& step) {
    const bool two = want == side::frontback || want == side::turn;
    EXPECT_EQ(x.s.front, want != side::back) << step;
    EXPECT_EQ(x.s.back, want == side::back) << step;
    EXPECT_EQ(x.s.frontback, want == side::frontback) << step;
    EXPECT_EQ(x.s.turn, want == side::turn) << step;
    EXPECT_EQ(x.v.front_enabled, !two) << step;
    EXPECT_EQ(x.v.back_enabled, !two) << step;
}

TEST(gang_form, side_rules) {
    struct change_case {
        const char* name;
        side from;
        // The setter under test, called through a member pointer with the box's new tick in `on`.
        void (gang_form::*rule)(bool);
        bool on;
        side to;
    };
    const change_case cases[] = {
        {"front: back ticked", side::front, &gang_form::set_back, true, side::back},
        {"front: front unticked", side::front, &gang_form::set_front, false, side::back},
        {"back: front ticked", side::back, &gang_form::set_front, true, side::front},
        {"back: back unticked", side::back, &gang_form::set_back, false, side::front},
        {"front: front & back ticked", side::front, &gang_form::set_frontback, true, side::frontback},
        {"back: work & turn ticked", side::back, &gang_form::set_turn, true, side::turn},
        {"back: front & back ticked", side::back, &gang_form::set_frontback, true, side::frontback},
        {"front & back: work & turn ticked", side::frontback, &gang_form::set_turn, true, side::turn},
        {"work & turn: front & back ticked", side::turn, &gang_form::set_frontback, true, side::frontback},
        {"front & back unticked", side::frontback, &gang_form::set_frontback, false, side::front},
        {"work & turn unticked", side::turn, &gang_form::set_turn, false, side::front},
        // Locked while two-sided: a replayed line cannot untick Front there.
        {"front & back: front unticked", side::frontback, &gang_form::set_front, false, side::frontback},
        {"front & back: back ticked", side::frontback, &gang_form::set_back, true, side::frontback},
        {"work & turn: front unticked", side::turn, &gang_form::set_front, false, side::turn},
        {"work & turn: back ticked", side::turn, &gang_form::set_back, true, side::turn},
    };
    // A new fixture for each case keeps one rule's result from becoming the next one's start.
    // Opening leaves Front ticked, so just the other three starts need a call.
    for (const auto& c : cases) {
        form_fixture x;
        auto g = x.open();
        if (c.from == side::back) g.set_back(true);
        if (c.from == side::frontback) g.set_frontback(true);
        if (c.from == side::turn) g.set_turn(true);
        // The start is checked too, so that a broken setup is not mistaken for a broken rule.
        expect_side(x, c.from, std::string(c.name) + " (start)");
        (g.*c.rule)(c.on);
        expect_side(x, c.to, c.name);
    }
    // Leaving a two-sided run goes back to Front even when Back came before.
    form_fixture x;
    auto g = x.open();
    g.set_back(true);
    g.set_turn(true);
    g.set_turn(false);
    expect_side(x, side::front, "back, work & turn, unticked");
    // Color Strip and Cut Marks touch nothing else.
    g.set_frontback(true);
    g.set_cut_mark(true);
    g.set_color_strip(true);
    expect_side(x, side::frontback, "marks ticked");
}

// The two strips exclude each other: ticking one unticks and disables the other, and unticking it
// only gives the other box back. The second half runs the same rule in the opposite direction.
TEST(gang_form, strip_rules) {
    form_fixture x;
    auto g = x.open();
    g.set_c_strip(true);
    EXPECT_FALSE(x.s.top_strip);
    EXPECT_FALSE(x.v.top_strip_enabled);
    g.set_c_strip(false);
    EXPECT_FALSE(x.s.top_strip);  // enabled again, not ticked
    EXPECT_TRUE(x.v.top_strip_enabled);
    g.set_top_strip(true);
    EXPECT_FALSE(x.s.c_strip);
    EXPECT_FALSE(x.v.c_strip_enabled);
    g.set_top_strip(false);
    EXPECT_TRUE(x.v.c_strip_enabled);
}

TEST(gang_form, plate_rule) {
    form_fixture x;
    // The second plate has a size of its own, 5 x 5, so the later checks can tell whether "none"
    // is recognised by its name before its values are read.
    x.plate_names = {"Big", "none"};
    x.plate_values = {
        "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790\rBig:pl_o:20\rBig:pl_g:10",
        "none:type:plate\rnone:pl_wd:5\rnone:pl_ht:5"};
    auto g = x.open();
    EXPECT_FALSE(g.plate_desc_editable());
    EXPECT_TRUE(g.job_desc_editable());
    // Ticking the top strip disables the other strip's box. Selecting a plate then has to undo
    // that state, not just confirm a default.
    g.set_top_strip(true);
    x.s.plate_desc_size = "20";
    g.select_plate(1);
    EXPECT_EQ(x.v.plate_caption, "1030.00x790.00");
    EXPECT_DOUBLE_EQ(x.f.plate.pl_g, 10);
    EXPECT_TRUE(x.s.c_strip);
    EXPECT_TRUE(x.v.c_strip_enabled);
    EXPECT_FALSE(x.s.top_strip);
    EXPECT_FALSE(x.v.top_strip_enabled);
    EXPECT_TRUE(g.plate_desc_editable());
    x.s.plate_desc = "Plate 1";

    // A plate named "none" is no plate: as the first row.
    g.select_plate(2);
    EXPECT_EQ(x.v.plate_caption, "");
    EXPECT_EQ(x.s.plate_desc, "");
    EXPECT_FALSE(x.v.plate_desc_enabled);
    EXPECT_EQ(x.s.plate_desc_size, "20");
    EXPECT_TRUE(x.s.c_strip);
    // Still 1030 and not 5: selecting "none" resets the caption and the description but does not
    // load the values listed under that name.
    EXPECT_DOUBLE_EQ(x.f.plate.pl_x, 1030);  // the plate's values stay

    // In inches the plate reads in inches, shown with two decimals and held
    // exactly.
    form_fixture in = x;
    in.pref_unit = "in";
    // Cleared so that the "Big" expected at the end can only come from the selection made below.
    // The copy is used through form(), as opening it would set the settings afresh.
    in.s.plate_name.clear();
    in.form().select_plate(1);
    EXPECT_EQ(in.v.plate_caption, "40.55x31.10");
    // Compared with the full quotient, 40.5511..., because the caption's 40.55 is rounded for
    // display only.
    EXPECT_DOUBLE_EQ(in.f.plate.pl_x, 1030 / 25.4);
    // A row the popup lacks changes nothing.
    in.form().select_plate(9);
    EXPECT_EQ(in.s.plate_name, "Big");
}

// Row 0 is the popup's title and changes nothing, row 1 is millimetres and row 2 inches. Fields
// without text have to stay blank through the conversion and not turn into 0.00.
TEST(gang_form, unit_change_converts_every_length) {
    form_fixture x;
    auto g = x.open();
    x.s.xg = "3.00";
    x.s.bleed.clear();
    g.select_unit(0);  // "Change Units to"
    EXPECT_EQ(x.pref_unit, "mm");
    g.select_unit(2);
    EXPECT_EQ(x.pref_unit, "in");
    EXPECT_EQ(x.v.unit_caption, "in");
    EXPECT_EQ(x.s.sh_wd.text(), "12.60");
    EXPECT_EQ(x.s.xg.text(), "0.12");
    EXPECT_EQ(x.s.left_margin.text(), "");  // an empty margin stays empty
    EXPECT_EQ(x.s.bleed.text(), "");        // and so does an empty bleed
    EXPECT_EQ(x.s.yg.text(), "");
    g.select_unit(1);
    // Converting the shown text back would give 12.60 x 25.4 = 320.04, so repeated unit changes
    // would drift.
    EXPECT_EQ(x.s.sh_wd.text(), "320.00");  // the held length, not its 12.60 inches
    EXPECT_EQ(x.v.unit_caption, "mm");
    g.select_unit(4);  // no such row
    EXPECT_EQ(x.pref_unit, "mm");
}

TEST(gang_form, switch_twice_restores_six_fields) {
    form_fixture x;
    auto g = x.open();
    // Two different margins, so that a swap can be seen; opening leaves the left one blank.
    x.s.left_margin = "4.00";
    x.s.top_margin = "9.00";
    const gang_settings before = x.s;
    g.switch_sizes();
    EXPECT_EQ(x.s.sh_wd, before.sh_ht);
    EXPECT_EQ(x.s.sh_ht, before.sh_wd);
    EXPECT_EQ(x.s.prt_wd, before.prt_ht);
    EXPECT_EQ(x.s.prt_ht, before.prt_wd);
    EXPECT_EQ(x.s.left_margin.text(), "9.00");
    EXPECT_EQ(x.s.top_margin.text(), "4.00");
    g.switch_sizes();
    // Comparing the whole recorded line also catches a change to a setting outside the six swapped
    // fields.
    EXPECT_EQ(gang_settings_line(x.s).text(), gang_settings_line(before).text());
}

TEST(gang_form, preset_colours) {
    form_fixture x;
    x.sheet_names = {"Teal", "Red", "Mine"};
    // Three ways to name a colour: one the colour table lacks, one it holds, and "custom", which
    // asks the callback for the colour.
    x.sheet_values = {"Teal:cut_mark_color:Teal", "Red:cut_mark_color:Red", "Mine:cut_mark_color:custom"};
    auto g = x.open();  // "Teal": no such row
    EXPECT_EQ(x.s.cut_color_picker, -1);
    EXPECT_EQ(x.s.cut_mark_color, "0 0 0 1");  // kept
    EXPECT_EQ(gang_settings_line(x.s).value_or("cut_color_picker", ""), "-1");
    g.select_set(2);
    EXPECT_EQ(x.s.cut_mark_color, std::string(geometry::color_row_cmyk(geometry::color_row_index("Red"))));
    g.select_set(3);
    EXPECT_EQ(x.s.cut_mark_color, x.custom);  // the window's dialog
}

TEST(gang_form, a_replayed_line_runs_the_rules) {
    form_fixture x;
    x.sheet_names = {"A", "B"};
    x.sheet_values = {"A:type:sheet\rA:sh_wd:100", "B:type:sheet\rB:pref_unit:mm\rB:sh_ht:600"};
    auto g = x.open();
    // 2.9 is cut down to row 2, the upper-case key is accepted, and a bare cut_mark without a
    // value unticks the box. Order matters: the preset loads first, the typed width replaces its
    // own, and the unit change then converts both, 600 / 25.4 = 23.62 and 210 / 25.4 = 8.27.
    g.apply_line(base::settings_line::parse("set_names~2.9|SH_WD~210.00|unit~2|cut_mark"));
    EXPECT_EQ(x.s.sh_ht.text(), "23.62");  // preset B's 600 mm, then in inches
    EXPECT_EQ(x.s.sh_wd.text(), "8.27");   // converted with the unit change after it
    EXPECT_EQ(x.s.set_names, 2);
    EXPECT_EQ(x.pref_unit, "in");
    EXPECT_FALSE(x.s.cut_mark);
    // Each number lies past the end of its list, and each is ignored without disturbing the
    // current choice.
    g.apply_line(base::settings_line::parse("set_names~7|cut_color_picker~40|unit~9"));
    EXPECT_EQ(x.s.set_names, 2);  // no such row: left as it was
    EXPECT_EQ(x.s.cut_color_picker, 0);
    EXPECT_EQ(x.pref_unit, "in");
    // Text that is no number counts as row 0, which loads "Custom" again. The width carries its
    // own unit, so 254mm becomes 10.00 in the current inches. The third part of gang_type selects
    // width-wise.
    g.apply_line(base::settings_line::parse("set_names~abc|gang_type~0,0,1,1|sh_wd~254mm"));
    EXPECT_EQ(x.s.set_names, 0);
    EXPECT_EQ(x.s.type, gang_type::width_wise);  // the fourth part is no member
    EXPECT_EQ(x.s.sh_wd.text(), "10.00");
    EXPECT_EQ(x.s.sh_ht.text(), "18.70");  // "Custom" in inches
    g.apply_line(base::settings_line::parse("gang_type~1"));
    EXPECT_EQ(x.s.type, gang_type::size_wise);
    // Both two-sided boxes are asked for; the rules let just one stand, and the later key, turn,
    // wins.
    g.apply_line(base::settings_line::parse("cut_color_picker~1|frontback~1|turn~1"));
    EXPECT_EQ(x.s.cut_color_picker, 1);
    EXPECT_EQ(x.s.cut_mark_color, std::string(geometry::color_row_cmyk(1)));
    EXPECT_TRUE(x.s.turn);
    EXPECT_FALSE(x.s.frontback);
    EXPECT_TRUE(x.s.front);
    EXPECT_FALSE(x.v.front_enabled);
}

TEST(gang_form, a_custom_colour_replays_without_the_dialog) {
    form_fixture x;
    x.custom.clear();  // as the popup answers during replay
    auto g = x.open();
    // Row 10 is the custom row, and its colour comes from the line's own cut_mark_color key. The
    // description ends at the second ~, which leaves "A".
    g.apply_line(base::settings_line::parse("cut_color_picker~10|cut_mark_color~0.5 0 0 0|plate_desc~A~B"),
                 [](std::string_view v) { return std::string(v); });
    EXPECT_EQ(x.s.cut_color_picker, geometry::custom_row);
    EXPECT_EQ(x.s.cut_mark_color, "0.5 0 0 0");
    EXPECT_EQ(x.s.plate_desc, "A");
    // The function passed in rewrites a text value before it is stored, here filling in {ref}.
    // Text without the marker is returned unchanged, because replacing at npos would throw.
    g.apply_line(base::settings_line::parse("job_desc~Order {ref}"), [](std::string_view v) {
        std::string t(v);
        const auto at = t.find("{ref}");
        if (at != std::string::npos) t.replace(at, 5, "A12");
        return t;
    });
    EXPECT_EQ(x.s.job_desc, "Order A12");
}

// Runs 4 sides by 4 mark combinations, 16 round trips from one form's recorded line into a second,
// separate form.
TEST(gang_form, recorded_sides_replay_to_the_same_ticks) {
    for (side want : {side::front, side::back, side::frontback, side::turn}) {
        for (int marks = 0; marks < 4; ++marks) {
            form_fixture rec;
            auto r = rec.open();
            if (want == side::back) r.set_back(true);
            if (want == side::frontback) r.set_frontback(true);
            if (want == side::turn) r.set_turn(true);
            // Bit 0 of `marks` is the cut marks and bit 1 the colour strip, so marks = 2 records
            // the strip alone.
            r.set_cut_mark((marks & 1) != 0);
            r.set_color_strip((marks & 2) != 0);
            const std::string line = gang_settings_line(rec.s).text();

            form_fixture play;
            auto p = play.open();
            // Start from another side so every tick has to move.
            if (want != side::back) p.set_back(true);
            p.apply_line(base::settings_line::parse(line));
            expect_side(play, want, line);
            EXPECT_EQ(play.s.cut_mark, (marks & 1) != 0);
            EXPECT_EQ(play.s.color_strip, (marks & 2) != 0);
        }
    }
}

}  // namespace
}  // namespace orvane
