// What a CMYK press prints of a page, through every tool: a file that
// prints in a way a careless copy of its pages changes (its blending space,
// stamps in layers that do not print, the initial graphics state, a group's
// own opacity, overprint in the mode of 0) goes through every step of the
// step table beside its flat twin, which prints the same plainly. Ghostscript
// and MuPDF separate both outputs into plates: wherever the tool placed the
// page they print alike, and whatever the tool adds on purpose it adds to
// both. The page still shows: the inks the source prints at its marked
// points stand somewhere on the output's plates.
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/plates.h"
#include "support/press_pdf.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::plate_printer;

// Low enough for a quick check, fine enough that every square of the
// fixtures covers a few dozen pixels on its smallest placement.
constexpr int dpi = 12;
// Colour conversion rounds a blend in a group and its flat colour alike to
// within a level or two.
constexpr int tolerance = 8;

struct step_case {
    std::string word, line;
    // The step changes the page's colours on purpose: the page's own inks
    // are not looked for in its output.
    bool recolours = false;
};

// Every step that writes pages, with the settings it writes an output with,
// then `extra`.
std::vector<step_case> steps_with(const std::vector<step_case>& extra) {
    std::vector<step_case> steps;
    test::for_each_page_step(
        [&](const scripts::tool_registry&, const std::string& word, const std::string& line) {
            steps.push_back({word, line});
        });
    steps.insert(steps.end(), extra.begin(), extra.end());
    return steps;
}

// The inks the source prints at its marked points, where it prints any.
std::vector<std::array<int, 4>> marked_inks(const test::plate_page& page, const test::press_pair& pair) {
    std::vector<std::array<int, 4>> inks;
    for (const auto& [x, y] : pair.shows) {
        const auto at = page.at_point(x, y);
        if (at != std::array<int, 4>{0, 0, 0, 0}) inks.push_back(at);
    }
    return inks;
}

bool shows_inks(const std::vector<test::plate_page>& pages, const std::array<int, 4>& inks) {
    for (const auto& page : pages)
        if (page.pixels_like(inks, tolerance) > 0) return true;
    return false;
}

void expect_printed_alike_in_every_step(const test::press_pair& pair,
                                        const std::vector<step_case>& extra = {}) {
    SCOPED_TRACE(pair.name);
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const fs::path source = dir / "source.pdf", twin = dir / "twin.pdf";
    test::write_bytes(source, pair.file);
    test::write_bytes(twin, pair.twin);
    EXPECT_QPDF_CHECK_OK(source);
    EXPECT_QPDF_CHECK_OK(twin);

    const std::vector<step_case> steps = steps_with(extra);
    struct ran {
        const step_case* step;
        std::string name;
        std::size_t file, twin;  // into `files`
    };
    std::vector<fs::path> files{source, twin};
    std::vector<ran> outputs;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const step_case& step = steps[k];
        SCOPED_TRACE(step.word + " " + step.line);
        const auto a =
            test::run_step_pages(tools, step.word, step.line, pair.file, test::page_renderer::none);
        const auto b =
            test::run_step_pages(tools, step.word, step.line, pair.twin, test::page_renderer::none);
        EXPECT_EQ(a.said, "");
        EXPECT_EQ(b.said, "");
        EXPECT_TRUE(a.faults.empty()) << a.faults.begin()->second;
        EXPECT_TRUE(b.faults.empty()) << b.faults.begin()->second;
        EXPECT_FALSE(a.files.empty());
        ASSERT_EQ(a.files.size(), b.files.size());
        for (const auto& [name, bytes] : a.files) {
            const auto other = b.files.find(name);
            ASSERT_NE(other, b.files.end()) << name;
            outputs.push_back({&step, name, files.size(), files.size() + 1});
            const std::string stem = std::to_string(k) + "_" + name;
            files.push_back(dir / ("file_" + stem));
            files.push_back(dir / ("twin_" + stem));
            test::write_bytes(files[files.size() - 2], bytes);
            test::write_bytes(files.back(), other->second);
        }
    }

    for (const plate_printer printer : {plate_printer::ghostscript, plate_printer::mupdf}) {
        SCOPED_TRACE(test::printer_name(printer));
        const auto plates = test::print_plates(files, printer, dpi);
        // The fixture is what it says: the file prints as its twin, and
        // its marked points carry ink.
        ASSERT_EQ(plates[0].size(), 1u);
        const auto source_alike = test::compare_plates(plates[0], plates[1], tolerance);
        ASSERT_TRUE(source_alike.alike()) << "the fixture and its twin: " << source_alike.first;
        const auto inks = marked_inks(plates[0][0], pair);
        ASSERT_FALSE(inks.empty());
        for (const ran& r : outputs) {
            SCOPED_TRACE(r.step->word + " " + r.step->line + ": " + r.name);
            ASSERT_FALSE(plates[r.file].empty());
            const auto d = test::compare_plates(plates[r.file], plates[r.twin], tolerance);
            EXPECT_TRUE(d.alike()) << d.pixels << " pixels print otherwise than the twin's; " << d.first;
            if (r.step->recolours) continue;
            for (const auto& ink : inks)
                EXPECT_TRUE(shows_inks(plates[r.file], ink))
                    << "no pixel of the inks " << ink[0] << " " << ink[1] << " " << ink[2] << " " << ink[3];
        }
    }
}

}  // namespace

// A page drawn as a form keeps its blending space: the overlaps print the
// light pink and the black they blend to in RGB, not the colours the
// blends give in the sheet's CMYK (black, and a black of three inks).
TEST(plates_through_tools, a_page_blending_in_rgb_prints_its_blends_after_every_step) {
    expect_printed_alike_in_every_step(test::rgb_blending_page());
}

// A page group in CMYK, Gray or RGB with no /I is isolated on its page and
// blends in its own space: drawn as a form it still does, so a black
// multiplied over cyan keeps the cyan, and a Gray page prints no colour;
// whether or not the new page names the group as well, a step's own marks
// print as they would on the twin.
TEST(plates_through_tools, a_page_group_with_no_isolation_blends_in_its_space_after_every_step) {
    for (const char* space : {"DeviceCMYK", "DeviceGray", "DeviceRGB"})
        expect_printed_alike_in_every_step(test::page_group_blending_in(space));
}

// A stamp whose layer is off, whose membership resolves off, or whose
// layer's print usage is off stays off the plates of every tool, whether
// the tool draws it onto its sheet or keeps it as an annotation; the stamp
// in a layer that is on prints.
TEST(plates_through_tools, stamps_in_layers_that_do_not_print_stay_off_the_plates_after_every_step) {
    expect_printed_alike_in_every_step(test::hidden_layer_stamps());
}

// What a page draws in the initial graphics state prints black, one point
// wide and solid, behind a shape of another colour, width and dash too.
TEST(plates_through_tools, a_page_in_the_initial_graphics_state_prints_black_after_every_step) {
    const std::string shape =
        "line_box~0,1,0,0,0,0|stroke_color_picker~5|fill_color_picker~6|p_t~6|dash~1|"
        "p_x2~150|p_y2~200";
    expect_printed_alike_in_every_step(test::initial_state_page(),
                                       {{"shapes", shape + "|back_ground~1"}, {"shapes", shape + "|clip~1"}});
}

// A group form's own opacity and the page's overprint mode are the page's:
// at half opacity the group prints at half as a whole, as the rest of the
// page does, and the magenta box overprinting the cyan one still knocks
// the cyan out.
TEST(plates_through_tools, a_group_form_and_overprint_print_as_the_page_sets_them_after_every_step) {
    expect_printed_alike_in_every_step(test::group_and_overprint_page(),
                                       {{"opacity", "stroke_opacity_value~50|fill_opacity_value~50", true}});
}

}  // namespace orvane
