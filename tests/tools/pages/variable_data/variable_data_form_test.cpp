// The variable data window's rules without a window: adding, editing and
// moving items, the colour panel written into the current item, the page
// controls and the data file's hand-over to them.

#include <gtest/gtest.h>

#include "geometry/colors.h"
#include "tools/pages/variable_data/variable_data_form.h"

namespace orvane {
namespace {

struct opened {
    variable_data_settings s;
    variable_data_form form{s};
    opened() { form.open(); }
};

TEST(variable_data_form, opening_state) {
    opened o;
    EXPECT_EQ(o.s.odd_even, variable_data_pages::all);
    EXPECT_FALSE(o.form.view().qty_visible);
    EXPECT_FALSE(o.form.view().pg_no_enabled);
    EXPECT_EQ(o.s.stroke_color_picker, geometry::none_row);
    EXPECT_EQ(o.s.stroke_col, "None");
    EXPECT_EQ(o.form.view().titles, family_titles(variable_family::text));
    EXPECT_EQ(o.form.crow(), 0);
}

TEST(variable_data_form, plus_rows_of_each_family) {
    opened o;
    o.form.add_item("Text", 1);
    o.form.add_item("Jpeg", 2, 2);
    o.form.add_item("EAN 13");
    o.form.add_item("Code 39");
    ASSERT_EQ(o.s.items.size(), 4u);
    EXPECT_EQ(pack_items(o.s.items),
              "Text^10^10^Centre^0^0^4^*^1^10^0 0 0 1,None,.25,100,100#"
              "Jpeg^10^10^RT^0^30^30^*^1^0^None,None,.25,100,100#"
              "EAN 13^*^*^Left^0^30^10^*^1^8^0 0 0 1,0 0 0 1,.25,100,100#"
              "Code 39^*^*^Left^0^30^10^*^1^10^0 0 0 1,0 0 0 1,.25,100,100");
    EXPECT_EQ(o.form.crow(), 3);
    EXPECT_EQ(o.form.view().stroke_label, "Barcode Color");
    EXPECT_EQ(o.form.view().titles, family_titles(variable_family::barcode));
}

TEST(variable_data_form, plus_plus_rows) {
    opened o;
    o.form.add_from_current("Code 128");
    ASSERT_EQ(o.s.items.size(), 1u);
    EXPECT_EQ(pack_items(o.s.items), "Code 128^*^*^Left^0^30^10^*^1^10^0 0 0 1,None,.25,100,100");
    o.form.add_from_current("Text", 2);
    EXPECT_EQ(pack_items({o.s.items[1]}), "Text^*^*^Right^0^0^4^*^1^10^0 0 0 1,None,.25,100,100");
    o.form.type_cell(1, vcol_x, "15");
    o.form.type_cell(1, vcol_text, "[code]");
    o.form.type_cell(1, vcol_size, "12");
    o.form.add_from_current("Text");
    EXPECT_EQ(pack_items({o.s.items[2]}), "Text^15^*^Left^0^0^4^[code]^1^12^0 0 0 1,None,.25,100,100");
    o.form.type_cell(2, vcol_width, "5");
    o.form.add_from_current("Jpeg");
    EXPECT_EQ(pack_items({o.s.items[3]}), "Jpeg^15^*^Left^0^5^4^*^1^12^0 0 0 1,None,.25,100,100");
    o.form.add_from_current("EAN 13");
    EXPECT_EQ(o.s.items[4][vcol_size], "8");

    // "-" on the last row leaves crow past the end: nothing is written
    // there, and "++" acts as on an empty table.
    o.form.remove_current();
    const auto before = o.s.items;
    o.form.pick_fill(2);
    EXPECT_EQ(o.s.items, before);
    o.form.add_from_current("Jpeg", 1, 2);
    EXPECT_EQ(pack_items({o.s.items.back()}), "Jpeg^10^10^CT^0^30^30^*^1^0^None,None,.25,100,100");
}

TEST(variable_data_form, cell_editing_rules) {
    opened o;
    o.form.add_item("Text");
    o.form.type_cell(0, vcol_x, "-12");
    o.form.leave_cell(0, vcol_x);
    EXPECT_EQ(o.s.items[0][vcol_align], "Right");
    for (auto [x, a] :
         std::vector<std::pair<std::string, std::string>>{{"-0", "Right"}, {"0", "Left"}, {"", "Centre"}}) {
        o.form.type_cell(0, vcol_x, x);
        o.form.leave_cell(0, vcol_x);
        EXPECT_EQ(o.s.items[0][vcol_align], a) << x;
    }
    o.form.add_item("Jpeg");
    o.form.type_cell(1, vcol_y, "-5");
    o.form.leave_cell(1, vcol_y);
    EXPECT_EQ(o.s.items[1][vcol_align], "LT");
    o.form.add_item("EAN 13");
    o.form.type_cell(2, vcol_width, "37.29");
    EXPECT_EQ(o.s.items[2][vcol_size], "11");
    o.form.type_cell(2, vcol_width, "20");
    EXPECT_EQ(o.s.items[2][vcol_size], "6");
    // The stored line's separators never reach a cell.
    o.form.type_cell(0, vcol_text, "a|b#c^d~e");
    EXPECT_EQ(o.s.items[0][vcol_text], "a|bcde");
    o.form.type_cell(0, vcol_x, "1|2");
    EXPECT_EQ(o.s.items[0][vcol_x], "12");
    variable_data_settings back;
    apply_variable_data_line(back, variable_data_line(o.s));
    EXPECT_EQ(back.items, o.s.items);
    // Moving.
    o.form.select_row(2);
    o.form.move_current(-1);
    EXPECT_EQ(o.form.crow(), 1);
    EXPECT_EQ(o.s.items[1][vcol_type], "EAN 13");
    o.form.clear_items();
    EXPECT_TRUE(o.s.items.empty());
}

TEST(variable_data_form, colour_panel_into_the_current_item) {
    opened o;
    o.form.add_item("Text");
    o.form.add_item("Text");
    o.form.select_row(0);
    o.form.pick_fill(2);
    o.form.pick_stroke(geometry::none_row);
    o.form.type_opacity(false, "37.9");
    EXPECT_EQ(o.form.view().stroke_slider, 37);
    EXPECT_EQ(o.s.items[0][vcol_color], "0 1 1 0,None,.25,100,37.9");
    EXPECT_EQ(o.s.items[1][vcol_color], "0 0 0 1,None,.25,100,100");
    o.form.type_opacity(true, "150");
    EXPECT_EQ(o.form.view().fill_slider, 100);
    EXPECT_EQ(o.s.fill_opacity, "150");
    o.form.type_opacity(true, "-4");
    EXPECT_EQ(o.form.view().fill_slider, 0);
    // Showing a spec puts its values in the panel without writing.
    o.form.select_row(1);
    EXPECT_EQ(o.s.text_color_picker, geometry::black_row);
    o.form.show_color("0 0 0 .2");
    EXPECT_EQ(o.s.text_color_picker, 8);
    o.form.show_color("0 1 1 0,0 0 0 0,1,50,75");
    EXPECT_EQ(o.s.stroke_color_picker, 1);
    EXPECT_EQ(o.form.view().fill_slider, 50);
    EXPECT_EQ(o.form.view().stroke_slider, 75);
    EXPECT_EQ(o.s.items[1][vcol_color], "0 0 0 1,None,.25,100,100");
    o.form.show_color(
        "linear@1%radial@0%ang_menu@2%ang_rad@180%gradient_box@0 0 0 1*$0 1 1 0*0.50$1 0 0 0*%"
        "text_col@None%stroke_col@0 0 0 1%stroke_width@.25%fill_opacity@100%stroke_opacity@100");
    EXPECT_EQ(o.form.panel().gradient_box.size(), 3u);
    EXPECT_EQ(o.form.panel().ang_menu, 2);
    o.form.panel_changed();
    EXPECT_TRUE(is_keyed_spec(o.s.items[1][vcol_color]));
    o.form.pick_font(4);
    EXPECT_EQ(o.s.items[1][vcol_font], "5");
}

TEST(variable_data_form, gradient_editor) {
    opened o;
    o.form.add_item("Text");
    o.form.pick_fill(0);
    o.form.gradient_add();
    EXPECT_FALSE(o.form.gradient().linear());
    EXPECT_EQ(o.s.items[0][vcol_color], "0 0 0 1,None,.25,100,100");
    o.form.pick_fill(5);
    o.form.gradient_add();
    EXPECT_TRUE(o.form.gradient().linear());
    EXPECT_EQ(o.s.items[0][vcol_color],
              "linear@1%radial@0%ang_menu@0%ang_rad@0%gradient_box@0 0 0 1*$1 0 0 0*%text_col@None%"
              "stroke_col@None%stroke_width@.25%fill_opacity@100%stroke_opacity@100");
    o.form.gradient_add();
    EXPECT_EQ(o.form.gradient().stops()[1].location, "0.50");
    o.form.gradient_add();
    EXPECT_EQ(o.form.gradient().stops()[1].location, "0.33");
    EXPECT_EQ(o.form.gradient().stops()[2].location, "0.67");
    for (int i = 0; i < 3; ++i) o.form.gradient_add();
    ASSERT_EQ(o.form.gradient().size(), 7u);
    EXPECT_EQ(o.form.gradient().stops()[5].location, "0.83");
    o.form.choose_angle(1);
    EXPECT_NE(o.s.items[0][vcol_color].find("ang_menu@1%ang_rad@90%"), std::string::npos);
    // Radial, a radius, then back to linear: the angle is the menu's "0".
    o.form.set_radial(true);
    EXPECT_FALSE(o.form.gradient().linear());
    o.form.type_radius("25");
    EXPECT_NE(o.s.items[0][vcol_color].find("linear@0%radial@1%ang_menu@0%ang_rad@25%"), std::string::npos);
    o.form.set_linear(true);
    EXPECT_NE(o.s.items[0][vcol_color].find("linear@1%radial@0%ang_menu@0%ang_rad@0%"), std::string::npos);
    // Down to one stop: the plain form comes back.
    for (int i = 0; i < 6; ++i) {
        o.form.gradient_select(0);
        o.form.gradient_remove();
    }
    EXPECT_EQ(o.form.gradient().size(), 1u);
    o.form.panel_changed();
    EXPECT_FALSE(is_keyed_spec(o.s.items[0][vcol_color]));
}

TEST(variable_data_form, page_controls_and_data_file) {
    opened o;
    o.form.choose_pages(variable_data_pages::selected);
    EXPECT_EQ(o.s.pg_no, "1");
    EXPECT_TRUE(o.form.view().qty_visible);
    EXPECT_TRUE(o.form.view().pg_no_enabled);
    EXPECT_FALSE(o.form.view().first_page_visible);
    o.form.type_page_list("R");
    EXPECT_EQ(o.s.pg_no, "Right,Left");
    o.form.type_page_list("2,4");
    EXPECT_FALSE(o.form.view().qty_visible);
    o.form.choose_pages(variable_data_pages::even);
    EXPECT_FALSE(o.s.first_page);
    EXPECT_TRUE(o.s.pg_no.empty());
    o.form.choose_pages(variable_data_pages::all);
    EXPECT_TRUE(o.form.view().first_page_visible);

    o.form.data_loaded(4);
    EXPECT_EQ(o.s.odd_even, variable_data_pages::selected);
    EXPECT_EQ(o.s.pg_qty, "4");
    EXPECT_EQ(o.s.pg_no, "1");
    o.form.data_cleared();
    EXPECT_FALSE(o.form.view().qty_visible);
    EXPECT_TRUE(o.s.pg_qty.empty());

    o.form.type_num_start("1000");
    EXPECT_EQ(o.s.digits, "4");
    o.form.type_num_start("");
    EXPECT_EQ(o.s.digits, "");
}

}  // namespace
}  // namespace orvane
