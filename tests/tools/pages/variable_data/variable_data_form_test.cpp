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
    EXPECT_EQ(pack_items(o.s.items), "Code 128^*^*^Left^0^30^10^*^1^10^0 0 0 1,0 0 0 1,.25,100,100");
    o.form.add_from_current("Text", 2);
    EXPECT_EQ(pack_items({o.s.items[1]}), "Text^*^*^Right^0^0^4^*^1^10^0 0 0 1,0 0 0 1,.25,100,100");
    o.form.type_cell(1, vcol_x, "15");
    o.form.type_cell(1, vcol_text, "[code]");
    o.form.type_cell(1, vcol_size, "12");
    o.form.add_from_current("Text");
    EXPECT_EQ(pack_items({o.s.items[2]}), "Text^15^*^Left^0^0^4^[code]^1^12^0 0 0 1,0 0 0 1,.25,100,100");
    o.form.type_cell(2, vcol_width, "5");
    o.form.add_from_current("Jpeg");
    EXPECT_EQ(pack_items({o.s.items[3]}), "Jpeg^15^*^Left^0^5^4^*^1^12^0 0 0 1,0 0 0 1,.25,100,100");
    o.form.add_from_current("EAN 13");
    EXPECT_EQ(o.s.items[4][vcol_size], "8");
    // A barcode is black whatever the panel shows, and the panel stays.
    o.form.pick_fill(2);
    o.form.pick_stroke(geometry::none_row);
    const std::string fill = o.s.text_col;
    o.form.add_from_current("UPC A");
    EXPECT_EQ(pack_items({o.s.items.back()}), "UPC A^*^*^Left^0^30^10^*^1^8^0 0 0 1,0 0 0 1,.25,100,100");
    EXPECT_EQ(o.s.text_col, fill);
    EXPECT_EQ(o.s.text_color_picker, 2);
    EXPECT_EQ(o.s.stroke_col, "None");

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
    // Showing a colour text puts its values in the panel without writing.
    o.form.select_row(1);
    EXPECT_EQ(o.s.text_color_picker, geometry::black_row);
    o.form.show_color("0 0 0 .2");
    EXPECT_EQ(o.s.text_color_picker, 8);
    o.form.show_color("0 1 1 0,0 0 0 0,1,50,75");
    EXPECT_EQ(o.s.text_color_picker, geometry::color_row_index("Red"));
    EXPECT_EQ(o.s.text_col, "0 1 1 0");
    EXPECT_EQ(o.s.stroke_color_picker, geometry::color_row_index("White"));
    EXPECT_EQ(o.s.stroke_col, "0 0 0 0");
    EXPECT_EQ(o.s.stroke_width, "1");
    EXPECT_EQ(o.form.view().fill_slider, 50);
    EXPECT_EQ(o.form.view().stroke_slider, 75);
    EXPECT_EQ(o.s.items[1][vcol_color], "0 0 0 1,None,.25,100,100");
    const std::string keyed =
        "linear@1%radial@0%ang_menu@2%ang_rad@180%gradient_box@0 0 0 1*$0 1 1 0*0.50$1 0 0 0*%"
        "text_col@None%stroke_col@0 0 0 1%stroke_width@.25%fill_opacity@100%stroke_opacity@100";
    o.form.show_color(keyed);
    EXPECT_TRUE(o.form.panel().linear);
    EXPECT_FALSE(o.form.panel().radial);
    EXPECT_EQ(o.form.panel().ang_menu, 2);
    EXPECT_EQ(o.form.panel().ang_rad, "180");
    EXPECT_EQ(o.form.panel().gradient_box,
              (std::vector<pdf::gradient_stop>{{"0 0 0 1", ""}, {"0 1 1 0", "0.50"}, {"1 0 0 0", ""}}));
    EXPECT_EQ(o.s.stroke_color_picker, geometry::black_row);
    EXPECT_EQ(o.s.stroke_col, "0 0 0 1");
    EXPECT_EQ(o.s.stroke_width, ".25");
    EXPECT_EQ(o.form.view().fill_slider, 100);
    EXPECT_EQ(o.form.view().stroke_slider, 100);
    // The keyed text colour is "None" by construction: the panel keeps its
    // own, so a stop added next still gets a colour.
    EXPECT_EQ(o.s.text_col, "0 1 1 0");
    // An item without a gradient shows cleared gradient controls.
    o.form.show_color("0 1 1 0,0 0 0 0,1,50,75");
    EXPECT_TRUE(o.form.panel().gradient_box.empty());
    EXPECT_FALSE(o.form.panel().linear || o.form.panel().radial);
    EXPECT_EQ(o.form.panel().ang_menu, 0);
    EXPECT_EQ(o.form.panel().ang_rad, "");
    // A keyed colour text of the linear key alone clears the gradient and leaves
    // the colours, stroke width and opacities.
    o.form.show_color("linear@0");
    EXPECT_TRUE(o.form.panel().gradient_box.empty());
    EXPECT_EQ(o.s.stroke_col, "0 0 0 0");
    EXPECT_EQ(o.s.stroke_width, "1");
    EXPECT_EQ(o.s.fill_opacity, "50");
    EXPECT_EQ(o.s.stroke_opacity, "75");
    EXPECT_EQ(o.s.items[1][vcol_color], "0 0 0 1,None,.25,100,100");
    // Stops with neither form ticked show neither, and radial stays radial.
    o.form.show_color("linear@0%radial@0%gradient_box@0 0 0 1*$1 0 0 0*");
    EXPECT_EQ(o.form.panel().gradient_box.size(), 2u);
    EXPECT_FALSE(o.form.panel().linear || o.form.panel().radial);
    o.form.show_color("linear@0%radial@1%ang_rad@25%gradient_box@0 0 0 1*$1 0 0 0*");
    EXPECT_TRUE(o.form.panel().radial);
    EXPECT_FALSE(o.form.panel().linear);
    EXPECT_EQ(o.form.panel().ang_rad, "25");
    o.form.show_color(keyed);
    EXPECT_EQ(o.form.panel().gradient_box.size(), 3u);
    o.form.panel_changed();
    EXPECT_TRUE(is_keyed_cell(o.s.items[1][vcol_color]));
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
    // Linear unticked at "90": the menu goes back to "0" and its text with it.
    o.form.set_linear(false);
    EXPECT_NE(o.s.items[0][vcol_color].find("linear@0%radial@0%ang_menu@0%ang_rad@0%"), std::string::npos);
    o.form.set_linear(true);
    o.form.choose_angle(1);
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
    EXPECT_FALSE(is_keyed_cell(o.s.items[0][vcol_color]));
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
    EXPECT_FALSE(o.form.view().first_page_visible);

    o.form.data_loaded(4);
    EXPECT_EQ(o.s.odd_even, variable_data_pages::selected);
    EXPECT_EQ(o.s.pg_qty, "4");
    EXPECT_EQ(o.s.pg_no, "1");
    EXPECT_TRUE(o.form.view().field_names_visible);
    EXPECT_EQ(o.form.view().data_button_left, 725);
    o.form.data_cleared();
    EXPECT_FALSE(o.form.view().qty_visible);
    EXPECT_TRUE(o.s.pg_qty.empty());
    EXPECT_FALSE(o.form.view().field_names_visible);
    EXPECT_EQ(o.form.view().data_button_left, 495);
    // A file of no records shows its fields but leaves the page choice.
    o.form.choose_pages(variable_data_pages::odd);
    o.form.data_loaded(0);
    EXPECT_EQ(o.s.odd_even, variable_data_pages::odd);
    EXPECT_TRUE(o.s.pg_qty.empty());
    EXPECT_TRUE(o.form.view().field_names_visible);
    o.form.data_cleared();
    o.form.data_choice_cancelled();
    EXPECT_FALSE(o.form.view().field_names_visible);

    o.form.type_num_start("1000");
    EXPECT_EQ(o.s.digits, "4");
    o.form.type_num_start("");
    EXPECT_EQ(o.s.digits, "");
}

// The state each page choice leaves, from a ticked "Skip First Page", a
// typed page list and a quantity.
TEST(variable_data_form, page_choice_state_table) {
    using P = variable_data_pages;
    struct row {
        P choice;
        int datacount;
        const char* pg_no;
        bool enabled, label, qty;
        const char* pg_qty;
        bool first_page;
    };
    const row rows[] = {
        {P::odd, 0, "", false, false, false, "7", true},
        {P::even, 0, "", false, false, false, "7", false},
        {P::all, 0, "", false, false, false, "7", true},
        {P::selected, 0, "1", true, true, true, "", false},
        {P::selected, 120, "1", true, true, true, "120", false},
    };
    for (const row& r : rows) {
        opened o;
        o.s.data.datacount = r.datacount;
        o.s.first_page = true;
        o.s.pg_no = "3-5";
        o.s.pg_qty = "7";
        o.form.choose_pages(r.choice);
        const int at = static_cast<int>(r.choice);
        EXPECT_EQ(o.s.pg_no, r.pg_no) << at;
        EXPECT_EQ(o.form.view().pg_no_enabled, r.enabled) << at;
        EXPECT_EQ(o.form.view().pg_label_visible, r.label) << at;
        EXPECT_EQ(o.form.view().qty_visible, r.qty) << at;
        EXPECT_EQ(o.s.pg_qty, r.pg_qty) << at;
        EXPECT_EQ(o.s.first_page, r.first_page) << at;
        EXPECT_FALSE(o.form.view().first_page_visible) << at;
    }
    // A comma in the list hides and empties the quantity; without one it
    // shows again; one letter picks a mirror pattern.
    opened o;
    o.s.data.datacount = 120;
    o.form.choose_pages(P::selected);
    o.form.type_page_list("1,3");
    EXPECT_FALSE(o.form.view().qty_visible);
    EXPECT_TRUE(o.s.pg_qty.empty());
    o.form.type_page_list("1");
    EXPECT_TRUE(o.form.view().qty_visible);
    o.form.type_page_list("t");
    EXPECT_EQ(o.s.pg_no, "Bottom,Top");
    EXPECT_FALSE(o.form.view().qty_visible);
    EXPECT_TRUE(o.s.pg_qty.empty());
}

// A click on a cell by column; each row of the table starts from the same
// three items with the alignment popups on "Right" and "Top".
TEST(variable_data_form, cell_clicks_by_column) {
    struct row {
        const char* name;
        std::int64_t item;
        std::size_t column;
        bool edit;
        std::string message;
        std::string cell;  // the clicked cell afterwards
    };
    const row rows[] = {
        {"type never edited", 0, vcol_type, false, "", "Text"},
        {"text align from the popups", 0, vcol_align, false, "", "Right"},
        {"image align: two first letters", 1, vcol_align, false, "", "RT"},
        {"text cell opens", 0, vcol_text, true, "", "Hello"},
        {"font named", 0, vcol_font, false, "Font : OpenSans-Bold", "3"},
        {"font outside 1 to 8 names font 1", 2, vcol_font, false, "Font : OpenSans-Regular", "12"},
        {"text colour cell opens", 0, vcol_color, true, "", "0 0 0 1,None,.25,100,100"},
        {"barcode takes the panel's five fields", 2, vcol_color, false, "", "1 0 0 0,0 0 0 1,.25,100,100"},
        {"X opens", 2, vcol_x, true, "", ""},
        {"size opens", 0, vcol_size, true, "", "10"},
    };
    for (const row& r : rows) {
        opened o;
        o.form.add_item("Text");
        o.form.add_item("Jpeg");
        o.form.add_item("Code 128");
        o.s.items[0][vcol_font] = "3";
        o.s.items[0][vcol_text] = "Hello";
        o.s.items[2][vcol_font] = "12";
        // As an older "++" wrote it: two fields.
        o.s.items[2][vcol_color] = "1 0 0 0,0 0 0 1";
        o.form.choose_align(2, 2);
        const cell_click c = o.form.click_cell(r.item, r.column);
        EXPECT_EQ(c.edit, r.edit) << r.name;
        EXPECT_EQ(c.message, r.message) << r.name;
        EXPECT_EQ(o.s.items[static_cast<std::size_t>(r.item)][r.column], r.cell) << r.name;
        EXPECT_EQ(o.form.crow(), r.item) << r.name;
        EXPECT_EQ(o.form.view().vtext_align_visible, r.item == 1) << r.name;
    }
    // A row that does not exist: nothing happens.
    opened o;
    const cell_click none = o.form.click_cell(0, vcol_font);
    EXPECT_FALSE(none.edit);
    EXPECT_TRUE(none.message.empty());
}

TEST(variable_data_form, a_chosen_field_goes_into_the_text_cell) {
    opened o;
    o.s.data.head = {"Name", "Ci#ty"};
    o.form.data_loaded(4);
    o.form.add_item("Text");
    o.s.items[0][vcol_text] = "Dear ";
    // The added row is the selected one: the field goes in with no click.
    o.form.choose_field(1);
    EXPECT_EQ(o.s.items[0][vcol_text], "Dear [Name]");
    EXPECT_EQ(o.form.view().field_row, 0);
    // The field list is back on "Select Field": the next click opens the cell.
    EXPECT_TRUE(o.form.click_cell(0, vcol_text).edit);
    // A field name never brings a separator of the stored line in.
    o.form.choose_field(2);
    EXPECT_EQ(o.s.items[0][vcol_text], "Dear [Name][City]");
    // A row past the list chooses nothing.
    o.form.choose_field(3);
    EXPECT_EQ(o.form.view().field_row, 0);
}

// The help has the field chosen before "+" adds the row: with no row
// selected the field waits in the list and goes into the next row added,
// by "+" or "++", once.
TEST(variable_data_form, a_field_chosen_with_no_row_selected_goes_into_the_next_row_added) {
    for (const bool plus_plus : {false, true}) {
        SCOPED_TRACE(plus_plus ? "++" : "+");
        opened o;
        o.s.data.head = {"Ticket", "Name"};
        o.form.data_loaded(3);
        o.form.choose_field(1);
        EXPECT_TRUE(o.s.items.empty());
        EXPECT_EQ(o.form.view().field_row, 1);
        if (plus_plus)
            o.form.add_from_current("Code 128");
        else
            o.form.add_item("Code 128");
        ASSERT_EQ(o.s.items.size(), 1u);
        EXPECT_EQ(o.s.items[0][vcol_text], "[Ticket]");
        EXPECT_EQ(o.form.view().field_row, 0);
        // The next row gets its own text, not the field again.
        o.form.add_item("Text");
        EXPECT_EQ(o.s.items[1][vcol_text], "");
    }
    // Removed to no row, the table waits again; a Text cell clicked before
    // the next "+" takes the field instead.
    opened o;
    o.s.data.head = {"Ticket", "Name"};
    o.form.data_loaded(3);
    o.form.add_item("Text");
    o.form.remove_current();
    o.form.choose_field(2);
    o.form.add_item("Text");
    EXPECT_EQ(o.s.items[0][vcol_text], "[Name]");
    o.form.add_item("Text");
    o.form.remove_current();
    o.form.choose_field(1);
    EXPECT_FALSE(o.form.click_cell(0, vcol_text).edit);
    EXPECT_EQ(o.s.items[0][vcol_text], "[Name][Ticket]");
    o.form.add_item("Text");
    EXPECT_EQ(o.s.items[1][vcol_text], "");
}

TEST(variable_data_form, alignment_follows_x_and_y_through_the_popups) {
    opened o;
    o.form.add_item("Jpeg");
    o.form.choose_align(1, 0);
    o.form.type_cell(0, vcol_y, "");
    o.form.leave_cell(0, vcol_y);
    EXPECT_EQ(o.s.items[0][vcol_align], "CC");
    EXPECT_EQ(o.form.view().vtext_align, 1);
    o.form.type_cell(0, vcol_x, "-0");
    o.form.leave_cell(0, vcol_x);
    EXPECT_EQ(o.s.items[0][vcol_align], "RC");
    EXPECT_EQ(o.form.view().mtext_align, 2);
    // Leaving a barcode's Y changes neither the popup nor the cell.
    o.form.add_item("Code 39");
    o.form.type_cell(1, vcol_y, "-3");
    o.form.leave_cell(1, vcol_y);
    EXPECT_EQ(o.s.items[1][vcol_align], "Left");
    EXPECT_EQ(o.form.view().vtext_align, 0);
}

TEST(variable_data_form, new_resets_the_panel) {
    opened o;
    for (int i = 0; i < 5; ++i) o.form.add_item(i % 2 ? "EAN 13" : "Text");
    o.form.pick_fill(3);
    o.form.pick_stroke(4);
    o.s.stroke_width = "2";
    o.form.type_opacity(true, "10");
    o.form.clear_items();
    EXPECT_TRUE(o.s.items.empty());
    EXPECT_EQ(o.s.text_color_picker, geometry::black_row);
    EXPECT_EQ(o.s.text_col, "0 0 0 1");
    EXPECT_EQ(o.s.stroke_color_picker, geometry::none_row);
    EXPECT_EQ(o.s.stroke_col, "None");
    EXPECT_EQ(o.s.stroke_width, ".25");
    EXPECT_EQ(o.s.fill_opacity, "100");
    EXPECT_EQ(o.form.view().fill_slider, 100);
    EXPECT_EQ(o.form.view().stroke_label, "Stroke Color");
    EXPECT_EQ(o.form.view().titles, family_titles(variable_family::text));
    EXPECT_TRUE(o.form.view().stroke_width_visible);
}

TEST(variable_data_form, angle_controls_enabled_by_plus_only) {
    opened o;
    EXPECT_FALSE(o.form.gradient().types_enabled());
    EXPECT_FALSE(o.form.view().angle_enabled);
    o.form.add_item("Text");
    o.form.gradient_add();
    EXPECT_FALSE(o.form.view().angle_enabled);
    o.form.gradient_add();
    EXPECT_TRUE(o.form.view().angle_enabled);
    EXPECT_TRUE(o.form.gradient().types_enabled());
    o.form.gradient_select(0);
    o.form.gradient_remove();
    // "-" leaves the angle controls as they were; the form boxes follow.
    EXPECT_TRUE(o.form.view().angle_enabled);
    EXPECT_FALSE(o.form.gradient().types_enabled());
}

}  // namespace
}  // namespace orvane
