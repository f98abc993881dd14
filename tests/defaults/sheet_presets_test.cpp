// The one reader of sheet and plate presets the imposition windows share,
// and the Switch of the sheet and print sizes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "defaults/sheet_presets.h"

namespace orvane::defaults {
namespace {

using geometry::unit;

struct sheet_fields_fixture {
    std::string sh_wd = "1", sh_ht = "2", prt_wd = "3", prt_ht = "4";
    std::string left_margin = "5", top_margin = "6";
    std::string bleed = "7", bleed_length = "8", bleed_offset = "9";
    std::vector<std::string> colours;
    sheet_preset_fields fields() {
        sheet_preset_fields f = sheet_fields_of(*this);
        f.cut_colour = [this](std::string_view c) { colours.emplace_back(c); };
        return f;
    }
};

TEST(sheet_presets, custom_in_any_letter_case_is_the_built_in_sheet) {
    // A stored preset named "custom" is never read: the built-in one wins.
    const std::vector<std::string> names{"custom"}, values{"custom:pref_unit:mm\rcustom:sh_wd:100"};
    sheet_fields_fixture f;
    load_sheet_preset("CUSTOM", names, values, unit::in, f.fields());
    EXPECT_EQ(f.sh_wd, "12.60");
    EXPECT_EQ(f.sh_ht, "18.70");
    EXPECT_EQ(f.prt_wd, "12.40");
    EXPECT_EQ(f.prt_ht, "17.72");
    EXPECT_EQ(f.left_margin, "");
    EXPECT_EQ(f.top_margin, "");
    EXPECT_EQ(f.bleed, "0.00");
    EXPECT_EQ(f.bleed_length, "0.04");
    EXPECT_EQ(f.colours, std::vector<std::string>{"Black"});
}

TEST(sheet_presets, a_stored_sheet_converts_from_its_own_unit_and_leaves_absent_keys) {
    const std::vector<std::string> names{"A", "B"};
    const std::vector<std::string> values{
        "A:type:sheet\rA:sh_wd:50\rA:pref_unit:in\rA:sh_ht:10\rA:left_margin:\rA:cut_mark_color:Cyan\r"
        "other:sh_ht:99",
        "B:pref_unit:mm\rB:sh_wd:297"};
    sheet_fields_fixture f;
    load_sheet_preset("a", names, values, unit::mm, f.fields());
    EXPECT_EQ(f.sh_wd, "50.00");   // before any unit: a number in the preferred unit
    EXPECT_EQ(f.sh_ht, "254.00");  // after "in": converted, and the stray line skipped
    EXPECT_EQ(f.left_margin, "");  // an empty margin empties its field
    EXPECT_EQ(f.top_margin, "6");  // a key the preset lacks keeps the field
    EXPECT_EQ(f.prt_wd, "3");
    EXPECT_EQ(f.colours, std::vector<std::string>{"Cyan"});
    sheet_fields_fixture none;
    load_sheet_preset("missing", names, values, unit::mm, none.fields());
    EXPECT_EQ(none.sh_wd, "1");
}

TEST(sheet_presets, plates_caption_and_keep_what_the_preset_lacks) {
    const std::vector<std::string> names{"GTO", "Half"};
    const std::vector<std::string> values{
        "GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:720\rGTO:pl_ht:520\rGTO:pl_o:12\rGTO:pl_g:10",
        "Half:pref_unit:mm\rHalf:pl_ht:400\rHalf:pl_wd:500"};
    plate_preset p;
    load_plate_preset("GTO", names, values, unit::in, p);
    EXPECT_EQ(p.label, "28.35x20.47");
    // Held exactly: back in millimetres the plate is 720 x 520 again, not
    // 720.09 x 519.94.
    EXPECT_DOUBLE_EQ(p.pl_x * 25.4, 720);
    EXPECT_DOUBLE_EQ(p.pl_y * 25.4, 520);
    EXPECT_DOUBLE_EQ(p.pl_o * 25.4, 12);
    // The height before the width: the caption begins with "x"; offset and
    // gripper stay those of the plate before.
    load_plate_preset("Half", names, values, unit::mm, p);
    EXPECT_EQ(p.label, "x400.00");
    EXPECT_DOUBLE_EQ(p.pl_x, 500);
    EXPECT_DOUBLE_EQ(p.pl_o * 25.4, 12);
    load_plate_preset("none", names, values, unit::mm, p);
    EXPECT_EQ(p.label, "");
    EXPECT_DOUBLE_EQ(p.pl_y, 400);
}

TEST(sheet_presets, a_replayed_item_sets_its_sheet_field_as_typing_does) {
    struct row {
        const char* key;
        const char* value;
        std::string sheet_fields_fixture::*field;
        const char* expected;
    };
    const row rows[] = {
        {"sh_wd", "210.00", &sheet_fields_fixture::sh_wd, "210.00"},
        {"SH_HT", "297mm", &sheet_fields_fixture::sh_ht, "11.692913385826772"},
        {"prt_wd", "min", &sheet_fields_fixture::prt_wd, "min"},
        {"left_margin", "", &sheet_fields_fixture::left_margin, ""},
        {"bleed_offset", "1in", &sheet_fields_fixture::bleed_offset, "1.00"},
    };
    for (const auto& r : rows) {
        sheet_fields_fixture f;
        EXPECT_TRUE(apply_sheet_item(r.key, r.value, unit::in, f.fields())) << r.key;
        EXPECT_EQ(f.*r.field, r.expected) << r.key;
    }
    sheet_fields_fixture f;
    EXPECT_FALSE(apply_sheet_item("xg", "5", unit::mm, f.fields()));
    EXPECT_FALSE(apply_sheet_item("cut_mark_color", "0 0 0 1", unit::mm, f.fields()));
}

TEST(sheet_presets, switch_moves_the_four_texts_as_they_stand) {
    sheet_fields_fixture f;
    f.sh_wd = "Auto", f.sh_ht = "", f.prt_wd = "315.00", f.prt_ht = "max";
    switch_sheet(f.fields());
    EXPECT_EQ(f.sh_wd, "");
    EXPECT_EQ(f.sh_ht, "Auto");
    EXPECT_EQ(f.prt_wd, "max");
    EXPECT_EQ(f.prt_ht, "315.00");
    EXPECT_EQ(f.left_margin, "5");
    EXPECT_EQ(f.top_margin, "6");
    switch_sheet(f.fields());
    EXPECT_EQ(f.sh_wd, "Auto");
    EXPECT_EQ(f.prt_ht, "max");
}

}  // namespace
}  // namespace orvane::defaults
