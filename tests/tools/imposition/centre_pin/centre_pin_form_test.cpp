// The centre-pin form: the book kind and the controls each section field
// unlocks, the orientation's Last Page Rotate, bleed and creep with their
// boxes, the colours and the note fields; the recorded step's line and its
// replay, whose item order restores what earlier items' rules reset.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "base/text_streams.h"
#include "tools/imposition/centre_pin/centre_pin_form.h"

namespace orvane {
namespace {

using geometry::unit;

struct opened {
    explicit opened(unit u = unit::mm) : u(u) { form().open(); }
    centre_pin_form form() { return centre_pin_form(s, v, u); }
    centre_pin_settings s;
    centre_pin_view v;
    unit u;
};

TEST(centre_pin_form, opening_state) {
    opened w;
    EXPECT_TRUE(w.s.hor[0]);
    EXPECT_FALSE(w.s.hor[1]);
    EXPECT_FALSE(w.s.last_rotate);
    EXPECT_FALSE(w.v.last_rotate_enabled);
    EXPECT_EQ(w.s.bleed, "");
    EXPECT_EQ(w.s.thick, "");
    EXPECT_FALSE(w.s.centre_bleed);
    EXPECT_FALSE(w.v.centre_bleed_enabled);
    EXPECT_FALSE(w.v.creep_scale_enabled);
    EXPECT_FALSE(w.s.auto_blanks);
    EXPECT_EQ(w.v.book_kind, "SADDLE STITCH");
    EXPECT_FALSE(w.v.min_pages_enabled);
    EXPECT_FALSE(w.v.odd_sec_no_enabled);
    EXPECT_EQ(w.s.odd_sec_no, "1");
    EXPECT_FALSE(w.v.marker_group_shown);
}

TEST(centre_pin_form, pages_per_section_switch_to_sections_and_back) {
    for (const auto& [u, width] :
         {std::pair{unit::mm, "3.00"}, std::pair{unit::in, "0.12"}, std::pair{unit::cm, "0.30"}}) {
        opened w(u);
        w.form().set_sec_pages("16");
        EXPECT_EQ(w.v.book_kind, "SECTION SEWED");
        EXPECT_EQ(w.s.min_pages, "4");
        EXPECT_TRUE(w.v.min_pages_enabled);
        EXPECT_TRUE(w.v.odd_sec_no_enabled);
        EXPECT_EQ(w.s.odd_sec_no, "1");
        EXPECT_EQ(w.s.custom_sec, "");
        EXPECT_FALSE(w.v.custom_sec_enabled);
        EXPECT_TRUE(w.s.sec_mark);
        EXPECT_TRUE(w.v.marker_group_shown);
        // Shown with two decimals, held as exactly 3 mm.
        EXPECT_EQ(w.s.sm_width.text(), width);
        EXPECT_DOUBLE_EQ(geometry::between_units(w.s.sm_width.number(u), u, unit::mm), 3);
        EXPECT_EQ(w.s.scut_color, "0 0 0 1");
    }
    opened w;
    w.form().set_sec_pages("16");
    w.form().set_min_pages("6");
    w.form().set_sec_pages("160");
    EXPECT_EQ(w.s.min_pages, "4");
    w.form().set_sec_pages("");
    EXPECT_EQ(w.v.book_kind, "SADDLE STITCH");
    EXPECT_EQ(w.s.min_pages, "");
    EXPECT_FALSE(w.v.min_pages_enabled);
    EXPECT_FALSE(w.v.odd_sec_no_enabled);
    EXPECT_EQ(w.s.odd_sec_no, "1");
    EXPECT_TRUE(w.v.custom_sec_enabled);
    EXPECT_FALSE(w.v.marker_group_shown);
    EXPECT_FALSE(w.s.sec_mark);
    for (const char* nothing : {"0", "abc"}) {
        w.form().set_sec_pages(nothing);
        EXPECT_EQ(w.v.book_kind, "SADDLE STITCH") << nothing;
        EXPECT_FALSE(w.v.min_pages_enabled) << nothing;
    }
}

TEST(centre_pin_form, custom_sections) {
    opened w(unit::in);
    w.form().set_custom_sec("8x16");
    EXPECT_EQ(w.v.book_kind, "SECTION SEWED");
    EXPECT_EQ(w.s.min_pages, "4");
    EXPECT_TRUE(w.v.min_pages_enabled);
    // The marker is 3 mm under inches too, never 3 in.
    EXPECT_EQ(w.s.sm_width.text(), "0.12");
    EXPECT_DOUBLE_EQ(w.s.sm_width.number(unit::in) * 25.4, 3);
    EXPECT_TRUE(w.v.custom_sec_enabled);
    // A minimum of 1 hides the marker group; 2 shows it again.
    w.form().set_min_pages("1");
    EXPECT_FALSE(w.v.marker_group_shown);
    EXPECT_FALSE(w.s.sec_mark);
    w.form().set_min_pages("2");
    EXPECT_TRUE(w.v.marker_group_shown);
    EXPECT_TRUE(w.s.sec_mark);
    // Pages per section empty the list and lock it.
    w.form().set_sec_pages("16");
    EXPECT_EQ(w.s.custom_sec, "");
    EXPECT_FALSE(w.v.custom_sec_enabled);
    EXPECT_EQ(w.v.book_kind, "SECTION SEWED");
    // With sections of 16, a minimum of 1 leaves the group alone.
    w.form().set_min_pages("1");
    EXPECT_TRUE(w.v.marker_group_shown);

    opened blank;
    blank.form().set_custom_sec(" ");
    EXPECT_EQ(blank.v.book_kind, "SECTION SEWED");
    blank.form().set_custom_sec("");
    EXPECT_EQ(blank.v.book_kind, "SADDLE STITCH");
    EXPECT_FALSE(blank.v.marker_group_shown);
}

TEST(centre_pin_form, odd_section_caption_and_orientation) {
    opened w;
    for (const auto& [text, caption] :
         {std::pair{"1", "section before last"}, std::pair{"2", "sections before last"},
          std::pair{"0", "sections before last"}, std::pair{"", "sections before last"}}) {
        w.form().set_odd_sec_no(text);
        EXPECT_EQ(w.v.odd_sec_caption, caption) << text;
    }
    w.form().set_hor_member(1, true);
    EXPECT_TRUE(w.s.last_rotate);
    EXPECT_TRUE(w.v.last_rotate_enabled);
    w.form().set_sec_pages("16");
    EXPECT_FALSE(w.s.last_rotate);
    w.form().set_sec_pages("");
    EXPECT_FALSE(w.s.last_rotate);
    w.form().set_hor_member(0, true);
    EXPECT_FALSE(w.s.hor[1]);
    EXPECT_FALSE(w.s.last_rotate);
    EXPECT_FALSE(w.v.last_rotate_enabled);
    w.form().set_sec_pages("16");
    w.form().set_hor_member(1, true);
    EXPECT_FALSE(w.s.last_rotate);
    EXPECT_TRUE(w.v.last_rotate_enabled);
    // Only two members exist.
    w.form().set_hor_member(2, true);
    EXPECT_TRUE(w.s.hor[1]);
}

TEST(centre_pin_form, bleed_creep_colours_and_notes) {
    opened w(unit::in);
    w.form().set_bleed("3");
    EXPECT_EQ(w.s.bleed, "3");
    EXPECT_TRUE(w.s.centre_bleed);
    EXPECT_TRUE(w.v.centre_bleed_enabled);
    // Shown to two decimals and held as exactly 3 mm, never 0.12 in.
    w.form().set_bleed("3mm");
    EXPECT_EQ(w.s.bleed.text(), "0.12");
    EXPECT_DOUBLE_EQ(w.s.bleed.number(unit::in) * 25.4, 3);
    EXPECT_EQ(w.s.bleed.line_text(), "0.11811023622047245");
    // "2cm" is 20 mm, never the 0.79 in (20.066 mm) it shows as.
    w.form().set_bleed("2cm");
    EXPECT_EQ(w.s.bleed.text(), "0.79");
    EXPECT_DOUBLE_EQ(w.s.bleed.number(unit::in) * 25.4, 20);
    w.form().set_bleed("mm");
    EXPECT_EQ(w.s.bleed, "");
    EXPECT_FALSE(w.s.centre_bleed);
    EXPECT_FALSE(w.v.centre_bleed_enabled);

    opened mm;
    mm.form().set_thick("0.1mm");
    EXPECT_EQ(mm.s.thick.text(), "0.100");
    EXPECT_TRUE(mm.v.creep_scale_enabled);
    EXPECT_FALSE(mm.s.creep_scale);
    mm.s.creep_scale = true;
    mm.form().set_thick("0");
    EXPECT_FALSE(mm.s.creep_scale);
    EXPECT_FALSE(mm.v.creep_scale_enabled);

    mm.form().set_cut_color(2);
    EXPECT_EQ(mm.s.cut_color, "0 1 1 0");
    mm.form().set_cut_color(11);
    EXPECT_EQ(mm.s.cut_color, "0 0 0 0");
    mm.form().set_cut_color(12);
    EXPECT_EQ(mm.s.cut_color_picker, 11);

    mm.form().set_auto_blanks(true);
    EXPECT_EQ(mm.s.note_text, "Notes");
    EXPECT_EQ(mm.s.note_size, "40");
    EXPECT_EQ(mm.s.note_x, "");
    EXPECT_EQ(mm.s.note_y, "-40");
    EXPECT_TRUE(mm.v.notes_shown);
    EXPECT_EQ(mm.s.desc, "filename");
    mm.form().set_desc("typed");
    mm.form().set_auto_blanks(false);
    EXPECT_EQ(mm.s.note_text, "");
    EXPECT_EQ(mm.s.note_y, "");
    EXPECT_FALSE(mm.v.notes_shown);
    EXPECT_EQ(mm.s.desc, "");
}

constexpr const char* opening_line =
    "hor~1,0|last_rotate~0|auto_blanks~0|sec_pages~|min_pages~|odd_sec_no~1|desc~|bleed~|centre_bleed~0|"
    "extra~0|thick~|creep_scale~0|cut_marks~1|cut_color_picker~0|cut_color~0 0 0 1|ecut_marks~1|"
    "ecut_color_picker~0|ecut_color~0 0 0 1";

// What the step records after the first 18 items, so that a replay writes
// what the recorded run wrote.
constexpr const char* opening_tail =
    "|custom_sec~|sec_mark~0|sm_width~1|scut_color_picker~0|scut_color~0 0 0 1|note_text~|note_size~|note_x~|"
    "note_y~";

TEST(centre_pin_step, records_the_opened_window_and_replays_it) {
    opened w;
    const std::string recorded = std::string(opening_line) + opening_tail;
    EXPECT_EQ(centre_pin_settings_line(w.s), recorded);
    base::line_writer script;
    // Never closed, so nothing reaches the file.
    script.open(std::filesystem::temp_directory_path() / "centre_pin_step_unused.txt", false);
    write_centre_pin_step(script, w.s);
    EXPECT_EQ(script.text(), "centre_pin\r\n" + recorded + "\r\n");

    // Lines of the first 18 items, and the longer ones, replay alike.
    for (const std::string& line : {std::string(opening_line), recorded}) {
        opened replay;
        replay.form().apply_line(line);
        EXPECT_EQ(replay.s, w.s) << line;
        EXPECT_EQ(replay.v, w.v) << line;
    }
}

TEST(centre_pin_step, custom_sections_markers_and_notes_replay_as_recorded) {
    opened w;
    auto f = w.form();
    f.set_auto_blanks(true);
    f.set_custom_sec("8x16,1x8+4");
    f.set_min_pages("8");
    w.s.sec_mark = false;
    w.s.sm_width = "5.00";
    f.set_scut_color(2);
    w.s.note_text = "Blank (intended)";
    w.s.note_size = "12,90";
    w.s.note_x = "10.00";
    w.s.note_y = "";
    const std::string line = centre_pin_settings_line(w.s);
    EXPECT_NE(line.find("|ecut_color~0 0 0 1|custom_sec~8x16,1x8+4|min_pages~8|sec_mark~0|sm_width~5.00|"
                        "scut_color_picker~2|scut_color~0 1 1 0|note_text~Blank (intended)|note_size~12,90|"
                        "note_x~10.00|note_y~"),
              std::string::npos)
        << line;
    opened replay;
    replay.form().apply_line(line);
    EXPECT_EQ(replay.s, w.s);
    EXPECT_EQ(replay.v, w.v);
}

TEST(centre_pin_step, round_trips_and_restores_what_rules_reset) {
    opened w;
    auto f = w.form();
    f.set_hor_member(1, true);
    f.set_auto_blanks(true);
    f.set_desc("typed");
    f.set_sec_pages("16");
    f.set_min_pages("8");
    f.set_odd_sec_no("2");
    f.set_bleed("3");
    w.s.centre_bleed = false;
    f.set_extra("5");
    f.set_thick("0.1");
    w.s.creep_scale = true;
    w.s.cut_marks = false;
    f.set_cut_color(2);
    f.set_ecut_color(10);
    w.s.ecut_color = "0.1 0.2 0.3 0.4";
    const std::string line = centre_pin_settings_line(w.s);
    EXPECT_EQ(
        line,
        "hor~0,1|last_rotate~0|auto_blanks~1|sec_pages~16|min_pages~8|odd_sec_no~2|desc~typed|bleed~3|"
        "centre_bleed~0|extra~5|thick~0.1|creep_scale~1|cut_marks~0|cut_color_picker~2|cut_color~0 1 1 0|"
        "ecut_marks~1|ecut_color_picker~10|ecut_color~0.1 0.2 0.3 0.4|custom_sec~|sec_mark~1|sm_width~3.00|"
        "scut_color_picker~0|scut_color~0 0 0 1|note_text~Notes|note_size~40|note_x~|note_y~-40");
    opened replay;
    replay.form().apply_line(line);
    EXPECT_EQ(centre_pin_settings_line(replay.s), line);
    EXPECT_EQ(replay.s, w.s);

    // Keys in capitals apply; a "hor" of one part sets only the first
    // member; parts beyond the second and colour rows outside 0 to 11 are
    // ignored; an item without "~" empties its field.
    opened other;
    other.form().apply_line("HOR~0,1,1|Cut_Color_Picker~12|ecut_color_picker~-1|odd_sec_no|desc~a~b|x~1");
    EXPECT_TRUE(other.s.hor[1]);
    EXPECT_FALSE(other.s.hor[0]);
    EXPECT_EQ(other.s.cut_color_picker, 0);
    EXPECT_EQ(other.s.ecut_color_picker, 0);
    EXPECT_EQ(other.s.odd_sec_no, "");
    EXPECT_EQ(other.s.desc, "a");
    other.form().apply_line("hor~1");
    EXPECT_TRUE(other.s.hor[0]);

    // A vertical section-sewn job whose Last Page Rotate was ticked after
    // the pages per section replays with it ticked: the recorded tick stands
    // over the rules the later items run; a saddle-stitched one replays it as
    // recorded too.
    opened sewn;
    sewn.form().apply_line("hor~0,1|last_rotate~1|sec_pages~16|min_pages~4");
    EXPECT_TRUE(sewn.s.last_rotate);
    opened unticked;
    unticked.form().apply_line("hor~0,1|last_rotate~0|sec_pages~1");
    EXPECT_FALSE(unticked.s.last_rotate);
    opened saddle;
    saddle.form().apply_line("hor~0,1|last_rotate~0");
    EXPECT_FALSE(saddle.s.last_rotate);
    saddle.form().apply_line("last_rotate~1");
    EXPECT_TRUE(saddle.s.last_rotate);

    // A hand-edited length with a unit is converted on entry, exactly.
    opened inches(unit::in);
    inches.form().apply_line("bleed~3mm|thick~0.1mm|extra~1cm|note_y~-2cm");
    EXPECT_EQ(inches.s.bleed.text(), "0.12");
    EXPECT_EQ(inches.s.thick.text(), "0.004");
    EXPECT_EQ(inches.s.extra.text(), "0.39");
    EXPECT_EQ(inches.s.note_y.text(), "-0.79");
    EXPECT_EQ(inches.s.bleed.line_text(), "0.11811023622047245");
    EXPECT_EQ(inches.s.thick.line_text(), "0.003937007874015749");
    EXPECT_DOUBLE_EQ(inches.s.extra.number(unit::in) * 25.4, 10);
    EXPECT_DOUBLE_EQ(inches.s.note_y.number(unit::in) * 25.4, -20);
}

}  // namespace
}  // namespace orvane
