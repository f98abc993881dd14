// The folded-signature step: the line a fresh window records, its replay
// item by item with the rules of a click, and the template choice.
#include <gtest/gtest.h>

#include "geometry/number_text.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {
namespace {

const std::string opening_line =
    "signature_type~0|sides~2|rows~2|columns~2|landscape~1|custom~8 1 5R 4R^6 3 7R "
    "2R|job_desc~|job_desc_size~10|"
    "plate_desc~|plate_desc_size~36|sh_wd~320.00|sh_ht~475.00|cut_color_picker~0|cut_mark_color~0 0 0 1|"
    "bleed~0.00|bleed_length~1.00|bleed_offset~1.00|draw_sheet~0|cut_marks~1|inner~1|r_mark~0|top_strip~0|"
    "side_lay~0|pageno~0|section~0";
// The items carried after the example's, as a fresh window holds them.
const std::string opening_carried =
    "|h_gap~0|v_gap~0|prt_wd~315.00|prt_ht~450.00|set_name~None|plate_name~None|job_color_picker~11|"
    "job_color~0 0 0 1";

TEST(signature_settings, opening_values_record_the_example_line) {
    const auto s = signature_defaults();
    EXPECT_EQ(signature_settings_line(s), opening_line + opening_carried);
    EXPECT_EQ(s.h_gap, "0");
    EXPECT_EQ(s.v_gap, "0");
}

TEST(signature_settings, a_recorded_line_replays_to_the_same_line) {
    // A line recorded before the carried items keeps the window's values
    // for them.
    auto s = signature_defaults();
    apply_signature_line(s, opening_line, {});
    EXPECT_EQ(signature_settings_line(s), opening_line + opening_carried);

    const std::string custom_line =
        "signature_type~9|sides~1|rows~1|columns~2|landscape~0|custom~2 1R^|job_desc~Job {x} [date]|"
        "job_desc_size~12|plate_desc~P|plate_desc_size~30|sh_wd~12.60|sh_ht~18.70|cut_color_picker~10|"
        "cut_mark_color~0 .5 0 0|bleed~0.12|bleed_length~0.25|bleed_offset~-0.10|draw_sheet~1|cut_marks~0|"
        "inner~0|r_mark~1|top_strip~1|side_lay~1|pageno~1|section~1";
    const std::string carried =
        "|h_gap~3|v_gap~4.5|prt_wd~12.00|prt_ht~17.50|set_name~SRA3|plate_name~None|"
        "job_color_picker~2|job_color~0 1 1 0";
    signature_settings c = signature_defaults();
    apply_signature_line(c, custom_line + carried, {});
    EXPECT_EQ(signature_settings_line(c), custom_line + carried);
    EXPECT_EQ(c.custom, "2 1R\r");
    EXPECT_EQ(c.cut_mark_color, "0 .5 0 0");
}

TEST(signature_settings, page_order_line_breaks_become_carets) {
    auto s = signature_defaults();
    choose_signature_template(s, signature_custom_row, geometry::unit::mm);
    s.custom = "1 2\r\n3 4\r5 6\n7 8";
    EXPECT_NE(signature_settings_line(s).find("custom~1 2^3 4^5 6^7 8|"), std::string::npos);
}

TEST(signature_settings, replay_edge_cases) {
    struct row {
        const char* line;
        int type;
        bool landscape;
        int cut_row;
    };
    const row rows[] = {
        {"LANDSCAPE~1", 0, true, 0},         {"landscape~", 0, false, 0},
        {"landscape", 0, false, 0},          {"signature_type~|landscape~1", 0, true, 0},
        {"signature_type~x", 0, true, 0},    {"signature_type~4", 4, true, 0},
        {"signature_type~42", 0, true, 0},  // outside the popup: ignored
        {"signature_type~-1", 0, true, 0},   {"cut_color_picker~2.9", 0, true, 2},
        {"cut_color_picker~99", 0, true, 0}, {"job_color~0 0 0 0|", 0, true, 0},
    };
    for (const auto& r : rows) {
        auto s = signature_defaults();
        apply_signature_line(s, r.line, {});
        EXPECT_EQ(s.signature_type, r.type) << r.line;
        EXPECT_EQ(s.landscape, r.landscape) << r.line;
        EXPECT_EQ(s.cut_color_picker, r.cut_row) << r.line;
    }
}

TEST(signature_settings, template_choice_and_recorded_fields) {
    auto s = signature_defaults();
    apply_signature_line(s, "signature_type~4", {});
    EXPECT_EQ(s.columns, "4");
    EXPECT_EQ(s.h_gap, "20");
    apply_signature_line(s, "signature_type~9|sides~2|rows~1|columns~2|custom~1 2^3 4", {});
    EXPECT_TRUE(signature_custom(s));
    EXPECT_EQ(s.sides, "2");
    EXPECT_EQ(s.custom, "1 2\r3 4");
    EXPECT_EQ(s.h_gap, "20");  // Custom keeps the gaps
    apply_signature_line(s, "cut_color_picker~2", {});
    EXPECT_EQ(s.cut_mark_color, "0 1 1 0");
    apply_signature_line(s, "cut_color_picker~10", {});
    EXPECT_EQ(s.cut_mark_color, "");
}

// The templates keep their gaps in millimetres: chosen in the window or by
// an old line (which carries no gaps) under another unit, the gap is given
// in that unit, shown with two decimals and held to the same points;
// "Custom" keeps the gap as it stands.
TEST(signature_settings, template_gaps_are_given_in_the_forms_unit) {
    struct row {
        geometry::unit u;
        std::string h_gap;
    };
    const row rows[] = {
        {geometry::unit::mm, "20"}, {geometry::unit::cm, "2.00"}, {geometry::unit::in, "0.79"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(geometry::unit_text(r.u));
        auto s = signature_defaults();
        choose_signature_template(s, 4, r.u);
        EXPECT_EQ(s.h_gap.text(), r.h_gap);
        EXPECT_EQ(s.v_gap, "0");
        // 20 mm is 20 / 25.4 * 72 points in every unit, to the last bit.
        EXPECT_DOUBLE_EQ(geometry::to_points(s.h_gap.number(r.u), r.u), 20 / 25.4 * 72);
        choose_signature_template(s, signature_custom_row, r.u);
        EXPECT_EQ(s.h_gap.text(), r.h_gap);
        auto old = signature_defaults();
        apply_signature_line(old, "signature_type~5|landscape~0", {}, r.u);
        EXPECT_EQ(old.h_gap, "0");
        EXPECT_EQ(old.v_gap.text(), r.h_gap);
    }
}

// The section gaps are carried after the template choice, so that gaps
// typed over a template's (or a template's own, from a line in another
// unit) replay as recorded, wherever the items stand in the line.
TEST(signature_settings, section_gaps_replay_as_recorded_after_the_template) {
    auto s = signature_defaults();
    choose_signature_template(s, 4, geometry::unit::mm);
    s.h_gap = "7";
    s.v_gap = "9";
    const std::string line = signature_settings_line(s);
    EXPECT_NE(line.find("|h_gap~7|v_gap~9|"), std::string::npos) << line;
    auto r = signature_defaults();
    apply_signature_line(r, "h_gap~7|v_gap~9|signature_type~4", {});
    EXPECT_EQ(r.h_gap, "7");
    EXPECT_EQ(r.v_gap, "9");
    auto t = signature_defaults();
    apply_signature_line(t, line, {});
    EXPECT_EQ(signature_settings_line(t), line);
}

TEST(signature_settings, values_pass_through_the_script_variables) {
    auto s = signature_defaults();
    apply_signature_line(s, "job_desc~{client} [date]|x|y~1", [](std::string_view v) {
        std::string t(v);
        const auto at = t.find("{client}");
        if (at != std::string::npos) t.replace(at, 8, "Acme");
        return t;
    });
    EXPECT_EQ(s.job_desc, "Acme [date]");
}

TEST(signature_settings, help_label) {
    signature_settings s;
    s.sides = "2";
    s.rows = "2";
    EXPECT_EQ(signature_help_label(s), "One line per side");
    s.columns = "4";
    EXPECT_EQ(signature_help_label(s), "2 lines with 8 entries each separated by space");
    s.sides = "1";
    EXPECT_EQ(signature_help_label(s), "1 line with 8 entries each separated by space");
    s.sides = "x";
    EXPECT_EQ(signature_help_label(s), "x line with 8 entries each separated by space");
    s.sides = "2";
    s.rows = "a";
    EXPECT_EQ(signature_help_label(s), "2 lines with 0 entries each separated by space");
}

}  // namespace
}  // namespace orvane
