/*
 * Checks how the settings open, how a recorded line changes them and how they are written back. A
 * line is a run of key~value items parted by |, applied from left to right onto settings that
 * already hold values. An absent key keeps its field unless another item changes it, and a later
 * item can undo an earlier one. Some items also change other fields, so the order of the items is
 * part of the format. Written lines are compared to the character, because a replay has to give
 * the same settings again.
 */
#include <functional>
#include <gtest/gtest.h>

#include "support/pdf_tools.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {
namespace {

using geometry::unit;

// Several values differ from the opening ones, such as bleed 3.00 against 0.00 and auto_rotate 0
// against a tick, so an item lost in a replay shows. The colour stands after cut_color_picker
// because picking a row sets the colour too; the other way round the row would overwrite it.
constexpr const char* recorded_line =
    "set_names~0|sh_wd~320.00|sh_ht~475.00|prt_wd~315.00|prt_ht~450.00|bleed~3.00|fold_h~0|fold_v~0|"
    "bleed_length~5.00|bleed_offset~2.00|cut_color_picker~0|cut_mark_color~0 0 0 1|rows~2|columns~|"
    "centre_page~0|equal_margins~1|scale_x~|scale_y~|percent~0|xg~|yg~|left_margin~|top_margin~|"
    "job_desc~[filename] [date]|job_desc_size~10|duplex~1|hor_ver~1,0|auto_rotate~0|cut_marks~1|inner~1|"
    "repeat~0|page_wise~0|cut_stack~1|layout~|opa~0|s_margin~3|t_margin~13.5|w_margin~2|sheet_centre~0";

// The items carried after the step's own, with a fresh window's values: a
// line recorded before them (as the one above) keeps the window's.
constexpr const char* carried_line =
    "|no_pg~|page_number~0|r_mark~0|top_strip~0|job_color_row~None|job_color~0 0 0 0|back_color_row~None|"
    "back_color~0 0 0 0";

// The same line as recorded before the manual layout, the OPA marks and the
// sheet centre mark were part of it.
constexpr const char* older_line =
    "set_names~0|sh_wd~320.00|sh_ht~475.00|prt_wd~315.00|prt_ht~450.00|bleed~3.00|fold_h~0|fold_v~0|"
    "bleed_length~5.00|bleed_offset~2.00|cut_color_picker~0|cut_mark_color~0 0 0 1|rows~2|columns~|"
    "centre_page~0|equal_margins~1|scale_x~|scale_y~|percent~0|xg~|yg~|left_margin~|top_margin~|"
    "job_desc~[filename] [date]|job_desc_size~10|duplex~1|hor_ver~1,0|auto_rotate~0|cut_marks~1|inner~1|"
    "repeat~0|page_wise~0|cut_stack~1";

TEST(single_copy_defaults, what_the_window_shows_after_opening) {
    const auto mm = single_copy_defaults(unit::mm);
    // The texts are compared and not the numbers, since the settings line carries these texts,
    // decimals included.
    EXPECT_EQ(mm.sh_wd.text() + " " + mm.sh_ht.text() + " " + mm.prt_wd.text() + " " + mm.prt_ht.text(),
              "320.00 475.00 315.00 450.00");
    EXPECT_EQ(mm.bleed.text() + " " + mm.bleed_length.text() + " " + mm.bleed_offset.text(),
              "0.00 1.00 1.00");
    EXPECT_TRUE(mm.duplex && mm.cut_stack && mm.auto_rotate && mm.cut_marks);
    EXPECT_FALSE(mm.repeat || mm.inner || mm.opa || mm.fit_page || mm.page_number);
    EXPECT_TRUE(mm.xg.empty() && mm.yg.empty() && mm.rows.empty() && mm.columns.empty());
    EXPECT_EQ(mm.cut_mark_color, "0 0 0 1");
    EXPECT_EQ(mm.back_color, "0 0 0 0");
    // These three open with plain texts, without the two fixed decimals of the sizes above, and
    // are written to the line that way.
    EXPECT_EQ(mm.s_margin.text() + " " + mm.t_margin.text() + " " + mm.w_margin.text(), "3 13.5 2");

    // The same millimetre sizes, converted and rounded to two decimals: 320 / 25.4 = 12.598 shows
    // as 12.60, and the mark length of 1 mm as 0.04.
    const auto in = single_copy_defaults(unit::in);
    EXPECT_EQ(in.sh_wd.text() + " " + in.sh_ht.text() + " " + in.prt_wd.text() + " " + in.prt_ht.text() +
                  " " + in.bleed_length.text(),
              "12.60 18.70 12.40 17.72 0.04");
    const auto cm = single_copy_defaults(unit::cm);
    EXPECT_EQ(cm.sh_wd.text() + " " + cm.prt_ht.text() + " " + cm.bleed_offset.text(), "32.00 45.00 0.10");
}

TEST(single_copy_settings_line, recorded_line_round_trips_with_its_rules) {
    auto s = single_copy_defaults(unit::mm);
    apply_single_copy_line(s, recorded_line, unit::mm);
    // Empty values such as columns~ are written too, so the line keeps its full set of keys. The
    // items that the recorded line lacks come out with their opening values.
    EXPECT_EQ(single_copy_settings_line(s), std::string(recorded_line) + carried_line);
    EXPECT_TRUE(s.equal_margins);
    // Inner opens unticked and rotation ticked, so this check and the next prove that the line
    // replaced the opening values.
    EXPECT_TRUE(s.inner);
    EXPECT_FALSE(s.auto_rotate);
    EXPECT_EQ(s.rows, "2");
    EXPECT_EQ(s.job_desc, "[filename] [date]");
    EXPECT_FALSE(s.sheet_centre);

    const auto d = single_copy_defaults(unit::mm);
    EXPECT_EQ(single_copy_settings_line(d).substr(0, 48), "set_names~0|sh_wd~320.00|sh_ht~475.00|prt_wd~315");
}

TEST(single_copy_step, records_and_replays_through_the_script) {
    auto s = single_copy_defaults(unit::mm);
    apply_single_copy_line(s, recorded_line, unit::mm);
    test::temp_folder folder;
    base::line_writer out;
    out.open(folder / "recorded.sts", false);
    write_single_copy_step(out, s);
    EXPECT_EQ(out.text(), std::string("single_copy\r\n") + recorded_line + carried_line + "\r\n");

    base::line_reader in;
    in.open_text(out.text());
    // The step reader expects to stand at the settings line, so the name line has to be taken off
    // first. The assertion stops the test here, as one line too many or too few would spoil the
    // checks that follow.
    ASSERT_EQ(in.read_line(), "single_copy");
    auto replayed = single_copy_defaults(unit::mm);
    read_single_copy_step(in, replayed, unit::mm);
    EXPECT_EQ(replayed, s);

    // A script that ends before the settings line leaves the opening values.
    base::line_reader ended;
    ended.open_text("single_copy\r\n");
    ended.read_line();
    auto untouched = single_copy_defaults(unit::mm);
    read_single_copy_step(ended, untouched, unit::mm);
    EXPECT_EQ(untouched, single_copy_defaults(unit::mm));
}

TEST(single_copy_settings_line, layout_opa_and_centre_mark_ride_at_the_end) {
    struct row {
        const char* name;
        std::function<void(single_copy_settings&)> set;
        const char* tail;  // how the line ends
    };
    const row rows[] = {
        {"manual layout", [](auto& s) { s.layout = "C P2 L1"; },
         "|layout~C P2 L1|opa~0|s_margin~3|t_margin~13.5|w_margin~2|sheet_centre~0"},
        {"OPA marks", [](auto& s) { s.opa = true; },
         "|layout~|opa~1|s_margin~3|t_margin~13.5|w_margin~2|sheet_centre~0"},
        {"side margin", [](auto& s) { s.s_margin = "4.50"; },
         "|s_margin~4.50|t_margin~13.5|w_margin~2|sheet_centre~0"},
        {"top margin", [](auto& s) { s.t_margin = "20.00"; }, "|t_margin~20.00|w_margin~2|sheet_centre~0"},
        {"white margin", [](auto& s) { s.w_margin = "0.50"; }, "|w_margin~0.50|sheet_centre~0"},
        {"sheet centre mark", [](auto& s) { s.sheet_centre = true; }, "|w_margin~2|sheet_centre~1"},
    };
    for (const auto& r : rows) {
        auto s = single_copy_defaults(unit::mm);
        apply_single_copy_line(s, recorded_line, unit::mm);
        // The field is set directly, without the side effects of a replay. The round trip still
        // holds for the manual layout: the recorded line has cut marks and Inner ticked, which is
        // the state that replaying a layout settles on.
        r.set(s);
        const std::string line = single_copy_settings_line(s);
        // The part before the layout item must stay as it was, whichever later item changed.
        EXPECT_EQ(line.substr(0, line.find("|layout~")), std::string(older_line)) << r.name;
        EXPECT_TRUE(line.ends_with(r.tail + std::string(carried_line))) << r.name << ": " << line;
        auto replayed = single_copy_defaults(unit::mm);
        apply_single_copy_line(replayed, line, unit::mm);
        EXPECT_EQ(replayed, s) << r.name;
        EXPECT_EQ(single_copy_settings_line(replayed), line) << r.name;
    }

    // A line recorded before these items existed leaves the window's values.
    auto s = single_copy_defaults(unit::mm);
    s.layout = "R P3", s.opa = true, s.s_margin = "5", s.sheet_centre = true;
    const auto before = s;
    apply_single_copy_line(s, older_line, unit::mm);
    EXPECT_EQ(s.layout, before.layout);
    // The centre mark stays although the older line carries centre_page~0 and equal_margins~1.
    // Equal margins clears the mark in the table further down, where centre_page~1 ticked it
    // earlier in the same line.
    EXPECT_TRUE(s.opa && s.sheet_centre);
    EXPECT_EQ(s.s_margin.text(), "5");
    EXPECT_EQ(s.t_margin.text(), "13.5");

    // The recorded layout settles "Inner" as the window did: ticked while
    // cut marks are on, whatever an earlier item said.
    s = single_copy_defaults(unit::mm);
    // The layout stands after inner~0 and so has the last word. In the next line cut_marks~0 comes
    // first, and the layout then leaves Inner unticked.
    apply_single_copy_line(s, "cut_marks~1|inner~0|layout~R P2", unit::mm);
    EXPECT_TRUE(s.inner);
    apply_single_copy_line(s, "cut_marks~0|layout~R P3", unit::mm);
    EXPECT_FALSE(s.inner);
    // Lengths with a unit convert like every length of the line.
    apply_single_copy_line(s, "s_margin~1in|t_margin~2cm|w_margin~3mm", unit::mm);
    // A converted length gets two decimals, so 2cm becomes 20.00, while a bare number such as 13.5
    // keeps its text.
    EXPECT_EQ(s.s_margin.text() + " " + s.t_margin.text() + " " + s.w_margin.text(), "25.40 20.00 3.00");
}

TEST(apply_single_copy_line, items_as_a_replay_applies_them) {
    struct row {
        const char* name;
        const char* line;
        std::function<bool(const single_copy_settings&)> check;
    };
    // Each row starts from fresh opening values in millimetres. Duplex, cut marks and rotation
    // open ticked, so a row that expects one of them cleared would fail if its item were ignored.
    // A value ends at its second tilde, which is why a~b is stored as a. A row count switches
    // rotation off even when it is 0.
    const row rows[] = {
        {"keys ignore case", "SH_WD~210.00", [](auto& s) { return s.sh_wd == "210.00"; }},
        {"vertical text", "hor_ver~0,1", [](auto& s) { return !s.hor_ver[0] && s.hor_ver[1]; }},
        {"horizontal text", "hor_ver~0,1|hor_ver~1,0", [](auto& s) { return s.hor_ver[0] && !s.hor_ver[1]; }},
        {"only 1 ticks", "duplex~yes", [](auto& s) { return !s.duplex; }},
        {"empty clears", "cut_marks~", [](auto& s) { return !s.cut_marks && !s.inner; }},
        {"popup rows truncate", "cut_color_picker~2.9",
         [](auto& s) { return s.cut_color_picker == 2 && s.cut_mark_color == "0 1 1 0"; }},
        {"custom colour opens no dialog and the line's colour follows",
         "cut_color_picker~10|cut_mark_color~0 .5 0 0",
         [](auto& s) { return s.cut_mark_color == "0 .5 0 0"; }},
        {"custom colour alone empties the colour", "cut_color_picker~10",
         [](auto& s) { return s.cut_mark_color.empty(); }},
        {"a row out of range is ignored", "cut_color_picker~40",
         [](auto& s) { return s.cut_color_picker == 0; }},
        {"the later item wins", "duplex~0|duplex~1|cut_stack~0",
         [](auto& s) { return s.duplex && !s.cut_stack; }},
        {"lengths with a unit convert", "sh_wd~210mm|bleed~1in",
         [](auto& s) { return s.sh_wd == "210.00" && s.bleed == "25.40"; }},
        {"centring ticks the sheet centre mark", "centre_page~1",
         [](auto& s) { return s.sheet_centre && s.inner && s.left_margin.empty(); }},
        {"equal margins clears the centring", "centre_page~1|equal_margins~1",
         [](auto& s) { return !s.centre_page && !s.sheet_centre && s.inner; }},
        {"rows switch rotation off", "rows~0", [](auto& s) { return !s.auto_rotate; }},
        {"repeat off clears page-wise", "repeat~1|page_wise~1|repeat~0",
         [](auto& s) { return !s.page_wise; }},
        {"unknown keys, empty items and extra tildes", "bogus~1||job_desc~a~b|",
         [](auto& s) { return s.job_desc == "a"; }},
        {"fit to one page", "fit_page~1",
         [](auto& s) {
             // Fitting to one page sets a whole group of fields. The gaps become 5.00 and the
             // print height loses twice that: 450 - 2 * 5 = 440. A row count given earlier in the
             // line prevents all this, as the next row shows.
             return s.fit_page && s.no_pg == "1" && !s.duplex && !s.cut_stack && s.page_number &&
                    s.xg == "5.00" && s.yg == "5.00" && s.prt_ht == "440.00" && s.back_color == "0 0 0 .2";
         }},
        {"fit with a row count changes nothing else", "rows~2|fit_page~1",
         [](auto& s) { return s.fit_page && !s.page_number && s.duplex && s.prt_ht == "450.00"; }},
        {"fit off gives the colour back", "fit_page~1|fit_page~0",
         [](auto& s) {
             // Unticking is no full undo: the gaps, the page number and the colour go back, but
             // the print height stays at 440.00. Ticking and unticking therefore does not return
             // to the opening settings.
             return !s.page_number && s.xg.empty() && s.back_color == "0 0 0 0" && s.prt_ht == "440.00";
         }},
    };
    for (const auto& r : rows) {
        auto s = single_copy_defaults(unit::mm);
        apply_single_copy_line(s, r.line, unit::mm);
        // The whole settings line is printed on failure, because a check joins several fields and
        // does not tell which one was wrong.
        EXPECT_TRUE(r.check(s)) << r.name << ": " << single_copy_settings_line(s);
    }
}

TEST(apply_single_copy_line, script_variables_are_decoded_in_every_value) {
    auto s = single_copy_defaults(unit::mm);
    // The decoder replaces {client} inside a longer value, 8 being the length of that name with
    // its braces, but {flag} only when it is the whole value. Square brackets are not its concern,
    // so [date] stays in the stored text.
    apply_single_copy_line(s, "job_desc~{client} [date]|duplex~{flag}", unit::mm, [](std::string_view v) {
        std::string t(v);
        if (auto p = t.find("{client}"); p != std::string::npos) t.replace(p, 8, "ACME");
        if (t == "{flag}") t = "0";
        return t;
    });
    EXPECT_EQ(s.job_desc, "ACME [date]");
    EXPECT_FALSE(s.duplex);
}

TEST(apply_single_copy_line, inches_take_the_page_number_bands_in_inches) {
    auto s = single_copy_defaults(unit::in);
    apply_single_copy_line(s, "fit_page~1", unit::in);
    // The 5 mm gap is 0.197 in and shows as 0.20. The print height again loses two of them: 17.72
    // - 0.40 = 17.32.
    EXPECT_EQ(s.xg.text(), "0.20");
    EXPECT_EQ(s.prt_ht.text(), "17.32");
}

}  // namespace
}  // namespace orvane
