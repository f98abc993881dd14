// A percentage outside 0 to 100 and a page side of 0 or less, run headless
// over two files: refused once, before any file, by the field and the text
// as typed, and nothing written; the values beside them are written.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct typed_case {
    const char* word;
    const char* line;
    const char* said;  // empty: both files are written
    // Of a written opacity, the blue square's fill as poppler and MuPDF
    // show it at its middle: -1 unchecked.
    int blue_shown = -1;
};

std::string a4_pages(int count) {
    return test::same_pages(count, test::box{0, 0, 595.28, 841.89}, "0 0 1 rg 100 100 200 200 re f");
}

TEST(typed_ranges, a_percentage_past_its_range_and_a_side_of_zero_are_refused_once_by_the_field) {
    const typed_case cases[] = {
        {"opacity", "fill_opacity_value~-1|same_value~0", "Fill Opacity % \"-1\" is less than 0."},
        {"opacity", "stroke_opacity_value~150|same_value~0", "Stroke Opacity % \"150\" is more than 100."},
        {"opacity", "fill_opacity_value~12345678901234567890|same_value~0",
         "Fill Opacity % \"12345678901234567890\" is more than 100."},
        // The ends of the range print: a fill of 100 shows the square whole,
        // one of 0 none of it.
        {"opacity", "stroke_opacity_value~0|fill_opacity_value~100|same_value~0", "", 1},
        {"opacity", "stroke_opacity_value~100|fill_opacity_value~0|same_value~0", "", 0},
        {"scale", "values~1|s_width~0", "Page Width \"0\" is not more than 0."},
        {"scale", "values~1|s_width~210|s_height~-3", "Page Height \"-3\" is not more than 0."},
        {"scale", "values~0|Percentage~1|s_height~0", "Page Height \"0\" is not more than 0."},
        {"scale", "values~1|s_width~148", ""},
        {"resize", "set_size~1|leftm~0|rightm~297", "Width \"0\" is not more than 0."},
        {"resize", "set_size~1|leftm~210|rightm~0", "Height \"0\" is not more than 0."},
        {"resize", "set_size~1|leftm~210", "Height is empty."},
        {"resize", "set_size~1|leftm~148|rightm~210", ""},
        // As margins the same fields take 0: the page keeps its side.
        {"resize", "leftm~0|rightm~0", ""},
    };
    const auto tools = tools::builtin_tools();
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.line);
        test::temp_folder dir;
        const std::vector<fs::path> inputs = {dir / "a.pdf", dir / "b.pdf"};
        for (const fs::path& in : inputs) test::write_bytes(in, a4_pages(2));
        test::recording_user_port user;
        scripts::run_step_on_all(tools, c.word, c.line, inputs, user);
        std::vector<std::string> written;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path() != inputs[0] && e.path() != inputs[1])
                written.push_back(e.path().filename().string());
        if (*c.said) {
            EXPECT_EQ(user.messages, std::vector<std::string>{c.said});
            EXPECT_EQ(written, std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(written.size(), 2u) << (user.messages.empty() ? "" : user.messages.front());
        for (const std::string& name : written) {
            EXPECT_QPDF_CHECK_OK(dir / name);
            if (c.blue_shown < 0) continue;
            for (const auto& shown :
                 {test::render_page(dir / name, 2), test::mutool_render_page(dir / name, 2)}) {
                ASSERT_TRUE(shown);
                const test::rgb middle = shown->at_point(200, 200);
                EXPECT_EQ(middle.b > 200 && middle.r < 60 && middle.g < 60, c.blue_shown == 1)
                    << name << ": " << middle.r << " " << middle.g << " " << middle.b;
                EXPECT_EQ(middle.r > 240 && middle.g > 240 && middle.b > 240, c.blue_shown == 0) << name;
            }
        }
    }
}

}  // namespace
}  // namespace orvane
