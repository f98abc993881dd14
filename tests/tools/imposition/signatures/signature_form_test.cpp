// The folded-signature form's rules: the opening, the sheet-set and plate
// popups, the unit change and Switch, the colours and the descriptions, as
// a click and a replayed line both run them.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "sheet_marks/description_file.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_form.h"

namespace orvane {
namespace {

// A form over its own settings, plate, view and preferred unit.
struct form_fixture {
    signature_settings s = signature_defaults();
    signature_plate p;
    signature_view v;
    std::string pref_unit = "mm";
    std::vector<std::string> set_names, set_values, plate_names, plate_values;
    std::string custom_value;
    int custom_asked = 0;
    // Declared last because members are initialised in order and the form takes the ones above.
    // The flag false picks the full form; the closing test passes true for the lite one. The
    // lambda holds this fixture's address, so a fixture must not be copied or moved.
    signature_form form{
        s, p, v, pref_unit, false, {&set_names, &set_values, &plate_names, &plate_values}, [this] {
            ++custom_asked;
            return custom_value;
        }};

    // Names and lines are matched by index across two lists, so both are pushed together. A
    // preset's lines are joined by \r, each holding the preset name, a key and a value parted by
    // colons. Tests add presets before open() so that its popup rows include them.
    void add_set(const std::string& name, const std::string& lines) {
        set_names.push_back(name);
        set_values.push_back(lines);
    }
    void add_plate(const std::string& name, const std::string& lines) {
        plate_names.push_back(name);
        plate_values.push_back(lines);
    }
    // Looks the name up in the rows the form put in the view, so open() must have run. The match
    // is case-sensitive and the first one wins. FAIL() leaves only this helper, so the calling
    // test goes on after a missing name.
    void choose_set(const std::string& name) {
        for (std::size_t i = 0; i < v.set_rows.size(); ++i)
            if (v.set_rows[i] == name) return form.select_set(static_cast<int>(i));
        FAIL() << name;
    }
};

const std::string big_plate =
    "P1:type:plate\rP1:pref_unit:mm\rP1:pl_wd:1030.00\rP1:pl_ht:800.00\r"
    "P1:pl_o:10.00\rP1:pl_g:12.00";

TEST(signature_form, opening_without_presets_chooses_none_twice) {
    form_fixture f;
    f.s.side_lay = true;
    f.form.open();
    EXPECT_EQ(f.v.set_rows, (std::vector<std::string>{"Custom", "None"}));
    EXPECT_EQ(f.v.set_row, 1);
    EXPECT_EQ(f.s.set_name, "None");
    EXPECT_EQ(f.v.plate_rows, std::vector<std::string>{"None"});
    EXPECT_EQ(f.v.plate_row, 0);
    EXPECT_EQ(f.s.sh_wd.text(), "");
    EXPECT_EQ(f.s.sh_ht.text(), "");
    EXPECT_EQ(f.s.prt_wd.text(), "");
    EXPECT_EQ(f.s.bleed.text(), "0.00");
    EXPECT_EQ(f.s.bleed_length.text(), "1.00");
    EXPECT_EQ(f.s.bleed_offset.text(), "1.00");
    EXPECT_EQ(f.s.cut_mark_color, "0 0 0 1");
    EXPECT_FALSE(f.s.side_lay);
    EXPECT_FALSE(f.v.side_lay_enabled);
    EXPECT_FALSE(f.v.plate_fields_enabled);
    EXPECT_FALSE(f.p.chosen);
    // No job ID mark until the user picks a colour.
    EXPECT_EQ(f.s.job_color_picker, 11);
    EXPECT_EQ(f.s.job_color, "0 0 0 0");
    EXPECT_EQ(f.v.unit, "mm");
}

TEST(signature_form, saved_sets_stand_between_custom_and_none) {
    form_fixture f;
    for (const char* n : {"A", "B", "C"}) f.add_set(n, std::string(n) + ":type:sheet");
    f.add_plate("P1", big_plate);
    f.form.open();
    EXPECT_EQ(f.v.set_rows, (std::vector<std::string>{"Custom", "A", "B", "C", "None"}));
    // None moves with the number of saved sets: after Custom in row 0 and three sets in rows 1 to
    // 3 it is row 4.
    EXPECT_EQ(f.v.set_row, 4);
    EXPECT_EQ(f.v.plate_rows, (std::vector<std::string>{"None", "P1"}));
    EXPECT_EQ(f.v.plate_row, 0);
}

TEST(signature_form, custom_in_each_unit) {
    struct row {
        const char* unit;
        const char *wd, *ht, *pw, *ph, *cut;
    };
    // Custom stands for 320 x 475 mm with prt sizes of 315 x 450 mm, converted and rounded to two
    // decimals: 320 / 25.4 = 12.598 shows as 12.60, and the 1 mm cut mark length as 0.04 in.
    for (const row r : {row{"mm", "320.00", "475.00", "315.00", "450.00", "1.00"},
                        row{"in", "12.60", "18.70", "12.40", "17.72", "0.04"},
                        row{"cm", "32.00", "47.50", "31.50", "45.00", "0.10"}}) {
        form_fixture f;
        f.pref_unit = r.unit;
        f.form.open();
        // Both are set after open(), whose choice of None would clear side_lay. Custom then leaves
        // side_lay ticked but puts the cut colour back to row 0.
        f.s.side_lay = true;
        f.form.set_cut_color(2);
        f.choose_set("Custom");
        EXPECT_EQ(f.s.sh_wd.text(), r.wd) << r.unit;
        EXPECT_EQ(f.s.sh_ht.text(), r.ht) << r.unit;
        EXPECT_EQ(f.s.prt_wd.text(), r.pw) << r.unit;
        EXPECT_EQ(f.s.prt_ht.text(), r.ph) << r.unit;
        EXPECT_EQ(f.s.bleed.text(), "0.00") << r.unit;
        EXPECT_EQ(f.s.bleed_length.text(), r.cut) << r.unit;
        EXPECT_EQ(f.s.bleed_offset.text(), r.cut) << r.unit;
        EXPECT_EQ(f.s.cut_color_picker, 0) << r.unit;
        EXPECT_TRUE(f.s.side_lay) << r.unit;
    }
}

TEST(signature_form, saved_sets_convert_from_their_own_unit) {
    form_fixture f;
    f.add_set("A4", "A4:type:sheet\rA4:pref_unit:mm\rA4:sh_wd:210.00\rA4:left_margin:5");
    f.add_set("Letter",
              "Letter:type:sheet\rLetter:pref_unit:in\rLetter:sh_wd:8.27\rLetter:cut_mark_color:Red");
    f.add_set("late", "late:sh_wd:8\rlate:pref_unit:in\rlate:sh_ht:1");
    f.add_set("none", "none:sh_wd:99");
    f.pref_unit = "in";
    f.form.open();
    f.choose_set("A4");
    EXPECT_EQ(f.s.sh_wd.text(), "8.27");
    // Assigned directly rather than through select_unit, so no length is converted here; choosing
    // Custom next fills the fields in millimetres.
    f.pref_unit = "mm";
    f.choose_set("Custom");
    f.choose_set("Letter");
    // 8.27 in x 25.4 = 210.058, rounded to 210.06. The colour name Red is turned into its four
    // numbers.
    EXPECT_EQ(f.s.sh_wd.text(), "210.06");
    EXPECT_EQ(f.s.cut_mark_color, "0 1 1 0");
    // A set without bleed lines keeps what Custom gave.
    EXPECT_EQ(f.s.bleed_length.text(), "1.00");
    // A unit line after a length: the length before it is in the preferred unit.
    f.choose_set("late");
    EXPECT_EQ(f.s.sh_wd.text(), "8.00");
    EXPECT_EQ(f.s.sh_ht.text(), "25.40");
    // A saved set named none in any case acts as the built-in None.
    f.s.side_lay = true;
    // Row 4 is the saved set: Custom is 0, the three sets before it are 1 to 3, and the built-in
    // None is 5. Its sh_wd of 99 is not applied.
    f.form.select_set(4);
    EXPECT_EQ(f.s.set_name, "none");
    EXPECT_EQ(f.s.sh_wd.text(), "");
    EXPECT_FALSE(f.s.side_lay);
}

TEST(signature_form, a_saved_custom_cut_colour_asks_for_its_values) {
    form_fixture f;
    f.add_set("Spot", "Spot:type:sheet\rSpot:cut_mark_color:Custom");
    f.form.open();
    // The answer must be in place before the set is chosen, since select_set itself calls the
    // fixture's callback.
    f.custom_value = "0 .5 0 0";
    f.choose_set("Spot");
    EXPECT_EQ(f.custom_asked, 1);
    EXPECT_EQ(f.s.cut_color_picker, 10);
    EXPECT_EQ(f.s.cut_mark_color, "0 .5 0 0");
    f.form.set_cut_color(11);
    EXPECT_EQ(f.s.cut_mark_color, "0 0 0 0");
    f.form.set_cut_color(12);  // no row of the popup
    EXPECT_EQ(f.s.cut_color_picker, 11);
}

TEST(signature_form, plates_in_each_unit) {
    struct row {
        const char* unit;
        const char* caption;
        double x, y, o, g;
    };
    for (const row r : {row{"mm", "1030.00x800.00", 1030, 800, 10, 12},
                        row{"in", "40.55x31.50", 1030 / 25.4, 800 / 25.4, 10 / 25.4, 12 / 25.4},
                        row{"cm", "103.00x80.00", 103, 80, 1, 1.2}}) {
        form_fixture f;
        f.add_plate("P1", big_plate);
        f.pref_unit = r.unit;
        f.form.open();
        f.form.select_plate(1);
        // Only the caption is rounded: 1030 / 25.4 shows as 40.55, while pl_x must keep the full
        // quotient to pass the check below.
        EXPECT_EQ(f.v.plate_caption, r.caption) << r.unit;
        EXPECT_TRUE(f.p.chosen);
        EXPECT_DOUBLE_EQ(f.p.pl_x, r.x) << r.unit;
        EXPECT_DOUBLE_EQ(f.p.pl_y, r.y) << r.unit;
        EXPECT_DOUBLE_EQ(f.p.pl_o, r.o) << r.unit;
        EXPECT_DOUBLE_EQ(f.p.pl_g, r.g) << r.unit;
    }
}

TEST(signature_form, choosing_a_plate_ticks_its_marks_and_none_takes_them_away) {
    form_fixture f;
    // The order of adding fixes the rows used below: None 0, P1 1, Bare 2, NONE 3, Odd 4.
    f.add_plate("P1", big_plate);
    f.add_plate("Bare", "Bare:type:plate\rBare:pref_unit:mm\rBare:pl_wd:500");
    f.add_plate("NONE", "NONE:pl_wd:1");
    f.add_plate("Odd", "Odd:pref_unit:pt\rOdd:pl_wd:100\rOdd:pl_ht:100");
    f.form.open();
    f.form.select_plate(1);
    EXPECT_TRUE(f.s.r_mark);
    EXPECT_TRUE(f.s.side_lay);
    EXPECT_TRUE(f.v.side_lay_enabled);
    EXPECT_TRUE(f.v.plate_fields_enabled);
    f.s.plate_desc = "Plate 1";
    f.s.r_mark = f.s.side_lay = false;
    // A plate without some lines keeps the numbers and caption it found.
    f.form.select_plate(2);
    EXPECT_TRUE(f.s.r_mark);
    EXPECT_TRUE(f.s.side_lay);
    // Bare gives only pl_wd, so pl_x becomes 500 while pl_o stays at the 10 that P1 left.
    EXPECT_DOUBLE_EQ(f.p.pl_x, 500);
    EXPECT_DOUBLE_EQ(f.p.pl_o, 10);
    EXPECT_EQ(f.v.plate_caption, "1030.00x800.00");
    f.form.select_plate(0);
    EXPECT_EQ(f.v.plate_caption, "");
    EXPECT_EQ(f.s.plate_desc, "");
    EXPECT_FALSE(f.v.plate_fields_enabled);
    EXPECT_FALSE(f.s.side_lay);
    EXPECT_FALSE(f.v.side_lay_enabled);
    EXPECT_TRUE(f.s.r_mark);
    EXPECT_FALSE(f.p.chosen);
    // A saved plate named NONE acts as "None".
    f.form.select_plate(3);
    EXPECT_FALSE(f.p.chosen);
    EXPECT_FALSE(f.v.plate_fields_enabled);
    // A unit the system does not know makes every length 0.
    f.form.select_plate(4);
    EXPECT_EQ(f.v.plate_caption, "0x0");
    EXPECT_DOUBLE_EQ(f.p.pl_x, 0);
}

TEST(signature_form, a_unit_change_converts_the_lengths_there_and_back) {
    form_fixture f;
    f.form.open();
    f.choose_set("Custom");
    // Typed in millimetres, the unit shown at this point, so the change to inches has to read them
    // in the old unit first.
    f.s.h_gap = "20";
    f.s.v_gap = "5";
    // Unit rows are 1 for mm, 2 for in and 3 for cm.
    f.form.select_unit(2);
    EXPECT_EQ(f.s.sh_wd.text(), "12.60");
    EXPECT_EQ(f.s.sh_ht.text(), "18.70");
    EXPECT_EQ(f.s.prt_wd.text(), "12.40");
    EXPECT_EQ(f.s.prt_ht.text(), "17.72");
    EXPECT_EQ(f.s.bleed.text(), "0.00");
    EXPECT_EQ(f.s.bleed_length.text(), "0.04");
    EXPECT_EQ(f.s.bleed_offset.text(), "0.04");
    EXPECT_EQ(f.v.unit, "in");
    EXPECT_EQ(f.pref_unit, "in");
    // The section gaps keep their length: 20 mm is no 20 inches.
    EXPECT_EQ(f.s.h_gap.text(), "0.79");
    EXPECT_EQ(f.s.v_gap.text(), "0.20");
    f.form.select_unit(1);
    // And back, exactly: the held gaps, not the inches shown.
    EXPECT_EQ(f.s.h_gap.text(), "20.00");
    EXPECT_EQ(f.s.v_gap.text(), "5.00");
    EXPECT_EQ(f.s.h_gap.line_text(), "20.00");
    EXPECT_EQ(f.s.v_gap.line_text(), "5.00");
    // The sizes held their lengths, not the two decimals of inches shown.
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_EQ(f.s.sh_ht.text(), "475.00");
    EXPECT_EQ(f.s.bleed_length.text(), "1.00");
    EXPECT_EQ(f.pref_unit, "mm");
    // The unit already shown: the numbers come back with two decimals.
    f.s.sh_wd = "320";
    f.s.bleed_offset = "-1.00";
    f.s.sh_ht.clear();
    f.s.bleed = "x";
    f.form.select_unit(1);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_EQ(f.s.sh_ht.text(), "");
    EXPECT_EQ(f.s.bleed.text(), "x");  // no length: kept, for the run to refuse by name
    f.form.select_unit(2);
    EXPECT_EQ(f.s.bleed_offset.text(), "-0.04");
    // The prompt row changes nothing.
    const signature_settings before = f.s;
    f.form.select_unit(0);
    f.form.select_unit(4);
    EXPECT_EQ(signature_settings_line(f.s), signature_settings_line(before));
    EXPECT_EQ(f.v.unit, "in");
}

TEST(signature_form, a_unit_change_reads_a_chosen_plate_again) {
    form_fixture f;
    f.add_plate("P1", big_plate);
    f.form.open();
    f.form.select_plate(1);
    f.form.select_unit(2);
    EXPECT_DOUBLE_EQ(f.p.pl_x, 1030 / 25.4);
    EXPECT_EQ(f.v.plate_caption, "40.55x31.50");
}

TEST(signature_form, closing_gives_back_the_opening_unit_in_the_full_form_only) {
    form_fixture f;
    f.form.open();
    f.form.select_unit(3);
    // select_unit writes to the caller's preferred unit at once; the form has kept the mm it
    // opened with, and close() puts that back.
    EXPECT_EQ(f.pref_unit, "cm");
    f.form.close();
    EXPECT_EQ(f.pref_unit, "mm");

    signature_settings s = signature_defaults();
    signature_plate p;
    signature_view v;
    std::string unit = "in";
    // The preferred unit is inches, so the 1.00 and the mm checked below can only come from the
    // lite form's own rule.
    signature_form lite(s, p, v, unit, true);
    lite.open();
    // The lite form writes its lengths in millimetres and never changes the unit.
    EXPECT_EQ(s.bleed_length.text(), "1.00");
    EXPECT_EQ(v.unit, "mm");
    lite.select_unit(3);
    EXPECT_EQ(unit, "in");
    EXPECT_EQ(s.bleed_length.text(), "1.00");
    lite.close();
    EXPECT_EQ(unit, "in");
}

TEST(signature_form, switch_exchanges_the_sizes_as_they_stand) {
    form_fixture f;
    f.form.open();
    f.choose_set("Custom");
    f.form.switch_sizes();
    EXPECT_EQ(f.s.sh_wd.text(), "475.00");
    EXPECT_EQ(f.s.sh_ht.text(), "320.00");
    EXPECT_EQ(f.s.prt_wd.text(), "450.00");
    EXPECT_EQ(f.s.prt_ht.text(), "315.00");
    f.form.switch_sizes();
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    EXPECT_EQ(f.s.prt_ht.text(), "450.00");
    // An empty height is exchanged like any other value: the width becomes empty and the height
    // takes the 320.00.
    f.s.sh_ht.clear();
    f.form.switch_sizes();
    EXPECT_EQ(f.s.sh_wd.text(), "");
    EXPECT_EQ(f.s.sh_ht.text(), "320.00");
}

TEST(signature_form, loaded_descriptions_follow_the_plate_choice) {
    form_fixture f;
    f.add_plate("P1", big_plate);
    f.form.open();
    f.s.plate_desc = "kept";
    std::vector<std::string> asked;
    // Logs each title, so the test can see whether and in which order the form asked. Just one
    // text is changed; others come back as given.
    const auto fill = [&asked](std::string_view title, const std::string& text) {
        asked.emplace_back(title);
        return text == "{customer} order" ? std::string("Smith order") : text;
    };
    // No plate is chosen yet, so the pair's second text is dropped and plate_desc keeps its value.
    f.form.load_descriptions({"A", "B"}, fill);
    EXPECT_EQ(f.s.job_desc, "A");
    EXPECT_EQ(f.s.plate_desc, "kept");
    f.form.select_plate(1);
    // Without a bar the whole line becomes the job description and the second text is empty. A
    // plate is chosen now, so that empty text does replace the plate description.
    f.form.load_descriptions(sheets::read_description_pair("whole line"), fill);
    EXPECT_EQ(f.s.job_desc, "whole line");
    EXPECT_EQ(f.s.plate_desc, "");
    EXPECT_TRUE(asked.empty());
    f.form.load_descriptions({"{customer} order", "Plate {n}"}, fill);
    EXPECT_EQ(f.s.job_desc, "Smith order");
    EXPECT_EQ(f.s.plate_desc, "Plate {n}");
    EXPECT_EQ(asked, (std::vector<std::string>{"Data for Job Description", "Data for Plate Description"}));
    // Without a form to ask, the names stay as written.
    f.form.load_descriptions({"{customer} order", ""}, {});
    EXPECT_EQ(f.s.job_desc, "{customer} order");
}

TEST(signature_form, saved_descriptions_round_trip_through_the_shared_file) {
    test::temp_folder dir;
    const auto file = dir / "plate_desc.txt";
    form_fixture f;
    f.add_plate("P1", big_plate);
    f.form.open();
    // Needed for the reload further down: a plate description is taken only while a plate is
    // chosen.
    f.form.select_plate(1);
    f.s.job_desc = "Job [date]";
    f.s.plate_desc = "Plate 1";
    test::recording_user_port user;
    ASSERT_TRUE(sheets::save_descriptions(file, f.form.descriptions(), user));
    // The two texts are joined by a bar, and [date] is saved as typed, not expanded.
    EXPECT_EQ(test::read_bytes(file), "Job [date]|Plate 1");
    f.s.job_desc = f.s.plate_desc = "";
    const auto pair = sheets::load_descriptions(file, user);
    ASSERT_TRUE(pair);
    f.form.load_descriptions(*pair, {});
    EXPECT_EQ(f.s.job_desc, "Job [date]");
    EXPECT_EQ(f.s.plate_desc, "Plate 1");
}

TEST(signature_form, a_replayed_line_after_opening_keeps_no_sheet_set) {
    form_fixture f;
    f.add_set("A", "A:sh_wd:100");
    f.form.open();
    // Applied after open(), whose choice of None would empty sh_wd if it ran later. Fields are
    // parted by | and names from values by ~. The line names no set, so None stays although A is
    // saved.
    apply_signature_line(f.s, "sh_wd~330.00|sh_ht~480.00|cut_color_picker~2|cut_mark_color~0 1 1 0", {});
    EXPECT_EQ(f.s.set_name, "None");
    EXPECT_EQ(f.s.sh_wd.text(), "330.00");
    EXPECT_EQ(f.s.cut_mark_color, "0 1 1 0");
}

}  // namespace
}  // namespace orvane
