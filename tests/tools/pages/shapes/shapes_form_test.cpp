// The shapes form without a window: the opening, the interlocks, the
// colour and gradient rules, and a recorded step replayed headless.

#include <gtest/gtest.h>
#include <string>

#include "base/text_streams.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/shapes/shapes_form.h"

namespace orvane {
namespace {

// Each form test starts here, with a form already opened in the given unit. The members are built
// in declaration order, so s and v must stay above form, whose constructor takes them and whose
// later calls update them. Tests read results straight from s and v. They also write some s fields
// directly, which runs no setter and so triggers no interlock until the next form call.
struct form_fixture {
    explicit form_fixture(geometry::unit u = geometry::unit::mm) : form(s, v, u) { form.open(); }
    shapes_settings s;
    shapes_view v;
    shapes_form form;
};

TEST(shapes_form, opening_state) {
    form_fixture f(geometry::unit::in);
    EXPECT_EQ(f.s.line_box, 0);
    EXPECT_EQ(f.v.first_x, "Origin X");
    EXPECT_EQ(f.v.second_x, "End Point X");
    // With the opening type 0 (Line) only the stroke is live: fill has no colour, opacity 0, and
    // both of its controls are locked.
    EXPECT_EQ(f.s.fill_color_picker, shapes_colour_none);
    EXPECT_FALSE(f.v.fill_picker_enabled);
    EXPECT_EQ(f.s.fill_opacity, "0");
    EXPECT_FALSE(f.v.fill_opacity_enabled);
    EXPECT_EQ(f.s.stroke_color_picker, 0);
    EXPECT_EQ(f.s.stroke_col, "0 0 0 1");
    EXPECT_EQ(f.s.p_t, "0.25");
    EXPECT_EQ(f.v.focus, "p_x1");
    EXPECT_EQ(f.v.unit_label, "in");
    EXPECT_EQ(f.v.rx_label, "X in");
    EXPECT_EQ(f.s.odd_even, 2);
    EXPECT_FALSE(f.v.page_list_visible);
    EXPECT_FALSE(f.v.offsets_visible);
    EXPECT_FALSE(f.v.radius_visible);
    EXPECT_FALSE(f.v.circle_menu_visible);
    EXPECT_FALSE(f.v.path_box_visible);
    EXPECT_FALSE(f.v.types_enabled);
    EXPECT_EQ(f.s.r_n, "0");
}

TEST(shapes_form, shape_type_interlocks) {
    form_fixture f;
    f.form.set_line_box(1);
    EXPECT_EQ(f.v.first_x, "Box Centre X");
    EXPECT_EQ(f.v.second_x, "Box Wd");
    EXPECT_TRUE(f.v.radius_visible);
    // Moving from Line to Box swaps the paint: fill takes colour 0, while the stroke goes to none
    // and its width to a locked 0.
    EXPECT_EQ(f.s.fill_color_picker, 0);
    EXPECT_EQ(f.s.stroke_color_picker, shapes_colour_none);
    EXPECT_EQ(f.s.p_t, "0");
    EXPECT_FALSE(f.v.p_t_enabled);
    f.s.p_r = "5.00";
    f.form.set_line_box(2);
    EXPECT_EQ(f.s.p_r, "0");  // the radius resets with every type
    EXPECT_TRUE(f.v.circle_menu_visible);
    EXPECT_EQ(f.s.circle_menu, 0);
    EXPECT_FALSE(f.v.p_y2_visible);
    EXPECT_EQ(f.v.second_y, "mm");
    f.form.set_circle_menu(1);
    f.form.set_line_box(3);
    EXPECT_EQ(f.s.circle_menu, 1);  // the oval keeps the part
    f.form.set_line_box(2);
    EXPECT_EQ(f.s.circle_menu, 0);  // "Full" again
    f.form.set_line_box(5);
    EXPECT_EQ(f.s.path_box, "CX,CY,W,H\npath");
    EXPECT_TRUE(f.v.path_box_visible);
    EXPECT_EQ(f.v.focus, "path_box");
    f.form.set_line_box(4);
    EXPECT_EQ(f.v.second_x, "Triangle Base");
}

// The page list rides after the items: a replay on "Selected" keeps the
// recorded pages whether or not the window was on "Selected" already (whose
// rule empties the list), and a line recorded without the list keeps the
// window's.
TEST(shapes_form, replayed_page_list) {
    struct row {
        const char* line;
        int window_pages;  // the window's choice before the replay
        const char* window_list;
        int odd_even;
        const char* pg_no;
    };
    // Rows 1 and 2 hold the same items in opposite order and must end alike, so the list may not
    // depend on where it stands in the line. In row 4 choosing 3 again without a list leaves "2"
    // alone; in row 5 the move from 3 to 2 clears it.
    const row rows[] = {
        {"odd_even~0,0,0,1|pg_no~1,3", 2, "", 3, "1,3"},
        {"pg_no~1,3|odd_even~0,0,0,1", 2, "", 3, "1,3"},
        {"odd_even~0,0,0,1|pg_no~1,3", 3, "2", 3, "1,3"},
        {"odd_even~0,0,0,1", 3, "2", 3, "2"},
        {"odd_even~0,0,1,0", 3, "2", 2, ""},
    };
    for (const row& r : rows) {
        form_fixture f;
        // The page choice has to come before the list, because changing the choice can empty the
        // list.
        f.form.set_odd_even(r.window_pages);
        f.form.set_pg_no(r.window_list);
        shapes_form::table().apply(f.form, f.s, r.line, geometry::unit::mm);
        EXPECT_EQ(f.s.odd_even, r.odd_even) << r.line;
        EXPECT_EQ(f.s.sindex, r.odd_even) << r.line;
        EXPECT_EQ(f.s.pg_no, r.pg_no) << r.line;
    }
}

TEST(shapes_form, page_repeat_and_option_interlocks) {
    form_fixture f;
    f.form.set_odd_even(3);
    EXPECT_TRUE(f.v.page_list_visible);
    EXPECT_EQ(f.s.sindex, 3);
    f.form.set_pg_no("2,4");
    f.form.set_odd_even(0);
    EXPECT_EQ(f.s.pg_no, "");
    EXPECT_FALSE(f.v.page_list_visible);

    // A repeat count fills the X offset from the current width, here 25.00. It is filled anew on
    // each count change: with the width blank, the next count gives the fallback 5, and a count
    // that is not a number hides the offsets and puts 0 back.
    f.s.p_x2 = "25.00";
    f.form.set_r_n("3");
    EXPECT_TRUE(f.v.offsets_visible);
    EXPECT_EQ(f.s.r_x, "25.00");
    EXPECT_EQ(f.s.r_y, "0");
    f.s.p_x2 = "";
    f.form.set_r_n("-2");
    EXPECT_EQ(f.s.r_x, "5");
    f.form.set_r_n("abc");
    EXPECT_FALSE(f.v.offsets_visible);
    EXPECT_EQ(f.s.r_x, "0");

    // A nonzero count and a set background give the clip mask something to undo, so the checks
    // below can't pass on opening values.
    f.form.set_r_n("2");
    f.form.set_back_ground(true);
    f.form.set_clip(true);  // Line becomes Box, the count 0 and locked
    EXPECT_FALSE(f.s.back_ground);
    EXPECT_EQ(f.s.line_box, 1);
    EXPECT_EQ(f.s.r_n, "0");
    EXPECT_FALSE(f.v.r_n_enabled);
    EXPECT_FALSE(f.v.line_enabled);
    // Dropping the clip mask unlocks the count and the Line choice but does not bring Line back;
    // the type stays Box.
    f.form.set_back_ground(true);  // exchanges with the clip mask
    EXPECT_FALSE(f.s.clip);
    EXPECT_TRUE(f.v.r_n_enabled);
    EXPECT_TRUE(f.v.line_enabled);
    EXPECT_EQ(f.s.line_box, 1);
}

TEST(shapes_form, colours_opacities_and_gradient_table) {
    form_fixture f;
    f.form.set_line_box(1);
    f.form.set_fill_opacity("55.9");
    // The slider takes the whole part of the text: 55.9 gives 55, not 56.
    EXPECT_EQ(f.v.fill_slider, 55);
    f.form.set_fill_slider(40);
    EXPECT_EQ(f.s.fill_opacity, "40");
    // The stroke was none with width 0 after the change to Box, so picking a colour must also
    // bring back full opacity and the 0.25 width.
    f.form.set_stroke_color(2);
    EXPECT_EQ(f.s.stroke_col, "0 1 1 0");
    EXPECT_EQ(f.s.stroke_opacity, "100");
    EXPECT_EQ(f.s.p_t, "0.25");

    f.form.set_fill_color(0);
    // Each add appends the current fill colour as a row. One row is not yet a gradient; the second
    // enables the types and turns Linear on at angle 0.
    f.form.gradient_add();
    EXPECT_FALSE(f.v.types_enabled);
    f.form.set_fill_color(2);
    f.form.gradient_add();
    EXPECT_TRUE(f.v.types_enabled);
    EXPECT_TRUE(f.s.linear);
    EXPECT_EQ(f.s.ang_rad, "0");
    f.form.set_fill_color(7);
    f.form.gradient_add();
    ASSERT_EQ(f.s.gradient.size(), 3u);
    // Inner rows are spaced evenly and the last stays blank. Three rows put the middle one at 1/2
    // = 0.50; a fourth moves it to 1/3 = 0.33 and gives the former last row 2/3 = 0.67.
    EXPECT_EQ(f.s.gradient[1].location, "0.50");
    EXPECT_EQ(f.s.gradient[2].location, "");
    f.form.gradient_add();
    EXPECT_EQ(f.s.gradient[1].location, "0.33");
    EXPECT_EQ(f.s.gradient[2].location, "0.67");

    f.form.set_ang_menu(2);
    EXPECT_EQ(f.s.ang_rad, "180");
    f.s.p_x2 = "25";
    f.form.set_radial(true);
    EXPECT_FALSE(f.s.linear);
    // The radius starts as half the width rounded down: 25 / 2 = 12.5 gives 12, and below -5 / 2 =
    // -2.5 gives -3, where cutting off the fraction would give -2.
    EXPECT_EQ(f.s.ang_rad, "12");
    EXPECT_EQ(f.v.ang_rad_caption, "Radius");
    f.s.p_x2 = "-5";
    // Writing the width directly leaves the radius as it was; going through Linear makes the next
    // call a fresh switch to Radial that reads the new width.
    f.form.set_linear(true);
    f.form.set_radial(true);
    EXPECT_EQ(f.s.ang_rad, "-3");
    f.form.set_linear(true);
    EXPECT_EQ(f.s.ang_rad, "0");  // the popup's row copied again
    f.form.set_linear(false);
    EXPECT_FALSE(f.v.ang_rad_visible);
    EXPECT_FALSE(f.v.ang_menu_visible);
    f.form.gradient_clear();
    EXPECT_TRUE(f.s.gradient.empty());
}

TEST(shapes_form, box_example_records_and_replays_its_line) {
    form_fixture f;
    f.form.set_line_box(1);
    // Sizes and radius are set after the type, since a type change resets the radius. The stroke
    // width likewise follows the stroke colour, which would put 0.25 over it.
    f.s.p_x2 = "100.00";
    f.s.p_y2 = "50.00";
    f.s.p_r = "5.00";
    f.form.set_stroke_color(0);
    f.s.p_t = "0.5";
    f.form.set_fill_color(7);
    f.form.set_fill_opacity("50");
    const std::string line =
        "line_box~0,1,0,0,0,0|back_ground~0|clip~0|circle_menu~0|p_x1~|p_y1~|p_x2~100.00|p_y2~50.00|p_r~5.00|"
        "r_n~0|r_x~0|r_y~0|path_box~|stroke_color_picker~0|stroke_opacity~100|fill_color_picker~7|"
        "fill_opacity~50|stroke_col~0 0 0 1|fill_col~0 0 1 0|p_t~0.5|dash~0|linear~0|radial~0|ang_menu~0|"
        "ang_rad~0|gradient_box~|odd_even~0,0,1,0";
    // The page list follows the items; the line without it still loads.
    EXPECT_EQ(shapes_line(f.s), line + "|pg_no~");
    form_fixture g;
    g.form.apply_line(line);
    EXPECT_EQ(g.s, f.s);
    EXPECT_EQ(g.v.first_x, "Box Centre X");

    // A gradient line restores its rows and the Linear box.
    form_fixture h;
    // In the gradient item "^" ends a colour and precedes its location, and "$" parts the rows, so
    // this value is two colours with blank locations.
    h.form.apply_line("linear~1|radial~0|ang_menu~1|ang_rad~90|gradient_box~0 0 0 1^$0 1 1 0^|odd_even~");
    EXPECT_TRUE(h.s.linear);
    EXPECT_EQ(h.s.ang_rad, "90");
    ASSERT_EQ(h.s.gradient.size(), 2u);
    EXPECT_EQ(h.s.gradient[1].color, "0 1 1 0");

    // Line with the clip mask replays as Box with the clip mask.
    form_fixture k;
    k.form.apply_line("line_box~1,0,0,0,0,0|clip~1");
    EXPECT_EQ(k.s.line_box, 1);
    EXPECT_TRUE(k.s.clip);

    // A free path of two lines records as one line and replays whole.
    form_fixture p;
    p.form.set_line_box(5);
    p.s.path_box = "100,200,80,40\n60 180 m 140 180 l 100 220 l h";
    const std::string free_line = shapes_line(p.s);
    EXPECT_EQ(free_line.find('\n'), std::string::npos);
    form_fixture q;
    q.form.apply_line(free_line);
    // Choosing type 5 fills in a template path, so the recorded path must win over it and get its
    // line break back.
    EXPECT_EQ(q.s.path_box, p.s.path_box);
    EXPECT_EQ(q.s, p.s);
}

TEST(shapes_form, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    const std::string input = b.build();
    // Nothing in this test creates in.pdf; the document is the bytes given to analyze, which must
    // run before write_pdf.
    auto run = [&](shapes_engine& engine, const std::string& name) {
        test::recording_user_port user;
        EXPECT_TRUE(engine.analyze(input, user));
        const auto out = dir / name;
        EXPECT_TRUE(engine.write_pdf(dir / "in.pdf", out, user).written);
        return test::read_bytes(out);
    };
    app_state state;
    state.pref_unit = "mm";
    shapes_engine recorded(state);
    shapes_form& f = recorded.form();
    f.set_line_box(3);
    recorded.settings().p_x2 = "40.00";
    recorded.settings().p_y2 = "20.00";
    f.set_fill_color(5);
    f.gradient_add();
    f.set_fill_color(6);
    f.gradient_add();
    // The count comes after the width, so the X offset is filled from 40.00.
    f.set_r_n("2");
    f.set_odd_even(0);
    const std::string first = run(recorded, "a_shapes.pdf");
    // This has to be a copy taken before write_script, which resets the engine's own settings.
    const shapes_settings used = recorded.settings();
    base::line_writer script;
    script.open(dir / "proof.sts", false);
    recorded.write_script(script);
    // Recording resets the form.
    EXPECT_EQ(recorded.settings().line_box, 0);

    // A second state and engine make sure the script line alone carries the settings over.
    app_state state2;
    state2.pref_unit = "mm";
    shapes_engine replayed(state2);
    base::line_reader reader;
    const auto lines = base::split_lines(script.text());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "shapes");
    // The first script line names the tool; load_script is given only the settings line after it.
    reader.open_text(lines[1]);
    replayed.load_script(reader);
    EXPECT_EQ(replayed.settings(), used);
    // The two runs write under different names, so equal bytes also require that neither the file
    // name nor the time of writing gets into the output.
    EXPECT_EQ(run(replayed, "b_shapes.pdf"), first);
}

}  // namespace
}  // namespace orvane
