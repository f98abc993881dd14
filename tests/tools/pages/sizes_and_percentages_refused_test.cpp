// A percentage outside 0 to 100 and a page side of 0 or less, run headless
// over two files: refused once, before any file, by the field and the text
// as typed, and nothing written; the values beside them are written.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/number_fields_table.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/length_fields.h"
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

// The opacities a written file's graphics states set under `key` ("ca"
// for the fill, "CA" for the stroke), read from qpdf's plain rewrite of it.
std::vector<double> opacities_in(const fs::path& pdf, const std::string& key) {
    const fs::path plain = pdf.parent_path() / "plain.qdf";
    const auto r =
        test::run_program({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), plain.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string text = test::read_bytes(plain);
    fs::remove(plain);
    std::vector<double> out;
    const std::regex entry("/" + key + "\\s+([-+0-9.]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1].str()));
    return out;
}

// Every percentage of every tool's table (found by walking the tables; which
// is a percentage, and what it says, is the hand-written table's), typed as
// a user might: past either end, the ends, a fraction and a number of 20
// digits. Each is refused by its caption and the text as typed, with
// nothing written, or written as typed: the file's graphics state holds
// the typed percentage over 100, never a number clamped to 0 or 1.
TEST(typed_ranges, every_percentage_of_every_tool_is_refused_by_its_caption_or_written_as_typed) {
    // What each tool needs beside the field to draw what the opacity
    // applies to: a text, a shape, an item. Variable data's own two are
    // the panel's, which the window gives an item it adds: a step's items
    // carry theirs in their colour cells, walked below, so of these only
    // the refusal and the file written are seen.
    struct drawn {
        std::string before;
        bool shown = true;
    };
    const std::map<std::string, drawn> drawing = {
        {"opacity", {"same_value~0|"}},
        {"add_text", {"text~Hi|"}},
        {"shapes", {""}},
        {"variable_data",
         {"variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100|", false}},
    };
    const auto tools = tools::builtin_tools();
    const auto walk = [&](const std::string& word, const std::string& before, const std::string& after,
                          const test::number_field_by_hand& by_hand, bool shown = true) {
        const bool stroke = by_hand.caption.find("Stroke") != std::string_view::npos;
        for (const std::string text : {"-1", "0", "37.5", "100", "150", "12345678901234567890"}) {
            const std::string line = before + text + after;
            SCOPED_TRACE(word + " " + line);
            test::temp_folder dir;
            const fs::path in = dir / "job.pdf";
            test::write_bytes(in, a4_pages(1));
            test::recording_user_port user;
            scripts::run_step_on_all(tools, word, line, {in}, user);
            std::vector<fs::path> written;
            for (const auto& e : fs::directory_iterator(dir.path()))
                if (e.path() != in) written.push_back(e.path());
            const std::string refusal = test::refusal_by_hand(by_hand, text);
            if (!refusal.empty()) {
                EXPECT_EQ(user.messages, std::vector<std::string>{refusal});
                EXPECT_TRUE(written.empty());
                continue;
            }
            ASSERT_EQ(written.size(), 1u) << (user.messages.empty() ? "" : user.messages.front());
            EXPECT_QPDF_CHECK_OK(written.front());
            if (!shown) continue;
            const std::vector<double> set = opacities_in(written.front(), stroke ? "CA" : "ca");
            const double typed = std::stod(text) / 100;
            bool found = false;
            // To the hundredth the writer writes a fraction with.
            for (const double v : set) found = found || std::fabs(v - typed) <= 0.005 + 1e-9;
            EXPECT_TRUE(found) << "no /" << (stroke ? "CA " : "ca ") << typed << " among "
                               << testing::PrintToString(set);
        }
    };
    std::vector<std::string> walked;
    for (const auto& [word, rows] : tools::number_fields()) {
        for (const tools::number_field& f : rows) {
            const test::number_field_by_hand* by_hand = test::number_field_of(word, f.key);
            ASSERT_NE(by_hand, nullptr) << word << " " << f.key;
            if (by_hand->most != test::percent) continue;
            walked.push_back(word + " " + std::string(f.key));
            ASSERT_TRUE(drawing.count(word)) << word << " has a percentage and no drawing to show it on";
            const drawn& d = drawing.at(word);
            walk(word, d.before + std::string(f.key) + "~", "", *by_hand, d.shown);
        }
    }
    // The opacities of a variable item's colour cell, read by the tool
    // apart from its table.
    const std::string item = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,";
    constexpr auto row_percent = [](std::string_view caption) {
        return test::number_field_by_hand{"variable_data", "", caption, test::holds::number, false, true,
                                          false,           {}, {},      test::percent};
    };
    walk("variable_data", item, ",100", row_percent("Row 1 Fill Opacity"));
    walk("variable_data", item + "100,", "", row_percent("Row 1 Stroke Opacity"));
    // The tools whose percentages took any number are among those walked.
    for (const std::string named :
         {"add_text fill_opacity", "add_text stroke_opacity", "shapes fill_opacity", "shapes stroke_opacity",
          "variable_data fill_opacity", "variable_data stroke_opacity", "opacity fill_opacity_value",
          "opacity stroke_opacity_value"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), named), walked.end()) << named;
}

}  // namespace
}  // namespace orvane
