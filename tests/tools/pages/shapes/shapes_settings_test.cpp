// The settings line of the shapes step: written as the tool records it and
// read back item by item the way a replay reads it, through the engine's
// form and its rules.

#include <gtest/gtest.h>
#include <string>

#include "base/text_streams.h"
#include "state/app_state.h"
#include "tools/pages/shapes/shapes_draw.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/shapes/shapes_settings.h"

namespace orvane {
namespace {

shapes_settings box_example() {
    shapes_settings s;
    s.line_box = 1;
    s.p_x2 = "100.00";
    s.p_y2 = "50.00";
    s.p_r = "5.00";
    s.stroke_color_picker = 0;
    s.fill_color_picker = 7;
    s.fill_opacity = "50";
    s.stroke_col = "0 0 0 1";
    s.fill_col = "0 0 1 0";
    s.p_t = "0.5";
    s.odd_even = 2;
    return s;
}

// A replayed step on a fresh engine, as the headless replay and the window
// read it: the engine opens where the window opens.
shapes_settings read_line(std::string_view line) {
    app_state state;
    state.pref_unit = "mm";
    shapes_engine engine(state);
    base::line_reader script;
    script.open_text(std::string(line) + "\r\n");
    engine.load_script(script);
    return engine.settings();
}

TEST(shapes_line, box_example_written_and_read) {
    const std::string line =
        "line_box~0,1,0,0,0,0|back_ground~0|clip~0|circle_menu~0|p_x1~|p_y1~|p_x2~100.00|p_y2~50.00|p_r~5.00|"
        "r_n~0|r_x~0|r_y~0|path_box~|stroke_color_picker~0|stroke_opacity~100|fill_color_picker~7|"
        "fill_opacity~50|stroke_col~0 0 0 1|fill_col~0 0 1 0|p_t~0.5|dash~0|linear~0|radial~0|ang_menu~0|"
        "ang_rad~0|gradient_box~|odd_even~0,0,1,0|pg_no~";
    EXPECT_EQ(shapes_line(box_example()), line);
    EXPECT_EQ(read_line(line), box_example());
}

TEST(shapes_line, gradient_rows) {
    shapes_settings s;
    s.linear = true;
    s.ang_menu = 1;
    s.ang_rad = "90";
    s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", ""}};
    EXPECT_NE(shapes_line(s).find(
                  "linear~1|radial~0|ang_menu~1|ang_rad~90|gradient_box~0 0 0 1^$0 1 1 0^|odd_even~"),
              std::string::npos);
    s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", "0.50"}, {"0 0 1 0", ""}};
    EXPECT_NE(shapes_line(s).find("gradient_box~0 0 0 1^$0 1 1 0^0.50$0 0 1 0^|odd_even~"),
              std::string::npos);
    EXPECT_EQ(read_line(shapes_line(s)), s);
    EXPECT_TRUE(read_line(shapes_line(s) + "|gradient_box~").gradient.empty());
}

TEST(shapes_line, free_path_stays_one_line) {
    shapes_settings s;
    s.line_box = 5;
    s.path_box = "CX,CY,W,H\npath\r\nmore";
    const std::string line = shapes_line(s);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_NE(line.find("path_box~CX,CY,W,H\\npath\\nmore|"), std::string::npos);
    EXPECT_EQ(read_line(line).path_box, "CX,CY,W,H\npath\nmore");
}

// The page choice the run draws on (`sindex`) follows the page radios as a
// replay sets them; a radio value that sets no member on leaves the group,
// and the run's choice, as they were.
TEST(shapes_line, reading_rules) {
    struct row {
        std::string line;
        int line_box, circle_menu, odd_even, sindex;
        bool radial;
    };
    const row rows[] = {
        {"line_box~0,0,1", 2, 0, 2, 2, false},
        {"circle_menu~2.9", 0, 2, 2, 2, false},
        {"circle_menu~abc", 0, 0, 2, 2, false},
        {"circle_menu~12", 0, 0, 2, 2, false},  // outside the popup: left as it was
        {"Radial~1|unknown~5||", 0, 0, 2, 2, true},
        {"RADIAL~true", 0, 0, 2, 2, false},           // only 1 ticks
        {"odd_even~0,0,0,1,1,1", 0, 0, 3, 3, false},  // members beyond the group ignored
        {"odd_even~1,0,0,0", 0, 0, 0, 0, false},
        {"odd_even~0,1", 0, 0, 1, 1, false},
        {"odd_even~0,0,0,0", 0, 0, 2, 2, false},
        {"odd_even~0,0,0,1|odd_even~0,0,1,0", 0, 0, 2, 2, false},
        {"line_box~0,0,0,0,0,0", 0, 0, 2, 2, false},
        {"line_box~", 0, 0, 2, 2, false},
    };
    for (const row& r : rows) {
        const shapes_settings s = read_line(r.line);
        EXPECT_EQ(s.line_box, r.line_box) << r.line;
        EXPECT_EQ(s.circle_menu, r.circle_menu) << r.line;
        EXPECT_EQ(s.odd_even, r.odd_even) << r.line;
        EXPECT_EQ(s.sindex, r.sindex) << r.line;
        EXPECT_EQ(s.radial, r.radial) << r.line;
    }
    // Variables are replaced before the value is set.
    app_state state;
    shapes_engine engine(state);
    engine.form().apply_line(
        "p_x1~{w}", [](std::string_view v) { return v == "{w}" ? std::string("12.00") : std::string(v); });
    EXPECT_EQ(engine.settings().p_x1, "12.00");
}

// A replayed step on "Selected" draws on its listed pages alone, and one on
// another choice on every page it names, whatever the window last showed.
TEST(shapes_line, replayed_page_choice_is_the_one_the_run_draws_on) {
    struct row {
        std::string line;
        std::vector<std::int64_t> pages;  // of 4, from 0
    };
    const row rows[] = {
        {"odd_even~0,0,0,1|pg_no~2", {1}},
        {"pg_no~2,4|odd_even~0,0,0,1", {1, 3}},
        {"odd_even~1,0,0,0", {0, 2}},
        {"odd_even~0,1,0,0", {1, 3}},
        {"odd_even~0,0,0,1|pg_no~3|odd_even~0,0,1,0", {0, 1, 2, 3}},
    };
    for (const row& r : rows) EXPECT_EQ(shapes_selected_pages(read_line(r.line), 4), r.pages) << r.line;
}

}  // namespace
}  // namespace orvane
