// The settings line of the shapes step: written as the tool records it and
// read back item by item.

#include <gtest/gtest.h>
#include <string>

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

shapes_settings read_line(std::string_view line, shapes_settings s = {}) {
    for (const shapes_item& item : shapes_line_items(line)) set_shapes_item(s, item);
    return s;
}

TEST(shapes_line, box_example_written_and_read) {
    const std::string line =
        "line_box~0,1,0,0,0,0|back_ground~0|clip~0|circle_menu~0|p_x1~|p_y1~|p_x2~100.00|p_y2~50.00|p_r~5.00|"
        "r_n~0|r_x~0|r_y~0|path_box~|stroke_color_picker~0|stroke_opacity~100|fill_color_picker~7|"
        "fill_opacity~50|stroke_col~0 0 0 1|fill_col~0 0 1 0|p_t~0.5|dash~0|linear~0|radial~0|ang_menu~0|"
        "ang_rad~0|gradient_box~|odd_even~0,0,1,0|pg_no~";
    EXPECT_EQ(shapes_line(box_example()), line);
    shapes_settings fresh;
    fresh.line_box = 0;
    EXPECT_EQ(read_line(line, fresh), box_example());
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
    EXPECT_TRUE(read_line("gradient_box~", s).gradient.empty());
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

TEST(shapes_line, reading_rules) {
    struct row {
        std::string line;
        int line_box, circle_menu, odd_even;
        bool radial;
    };
    const row rows[] = {
        {"line_box~0,0,1", 2, 0, 2, false},
        {"circle_menu~2.9", 0, 2, 2, false},
        {"circle_menu~abc", 0, 0, 2, false},
        {"circle_menu~12", 0, 0, 2, false},  // outside the popup: left as it was
        {"Radial~1|unknown~5||", 0, 0, 2, true},
        {"RADIAL~true", 0, 0, 2, false},           // only 1 ticks
        {"odd_even~0,0,0,1,1,1", 0, 0, 3, false},  // members beyond the group ignored
        {"line_box~0,0,0,0,0,0", -1, 0, 2, false},
        {"line_box~", 0, 0, 2, false},
    };
    for (const row& r : rows) {
        const shapes_settings s = read_line(r.line);
        EXPECT_EQ(s.line_box, r.line_box) << r.line;
        EXPECT_EQ(s.circle_menu, r.circle_menu) << r.line;
        EXPECT_EQ(s.odd_even, r.odd_even) << r.line;
        EXPECT_EQ(s.radial, r.radial) << r.line;
    }
    // Variables are replaced before the value is set.
    shapes_settings s;
    for (const shapes_item& item : shapes_line_items("p_x1~{w}", [](std::string_view v) {
             return v == "{w}" ? std::string("12.00") : std::string(v);
         })) {
        set_shapes_item(s, item);
    }
    EXPECT_EQ(s.p_x1, "12.00");
}

}  // namespace
}  // namespace orvane
