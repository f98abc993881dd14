// Layers (optional content) through every tool: a file whose "Dieline" is
// off in its default configuration goes through every step of the step
// table and every document pages operation. No output draws the hidden
// layer, in poppler or MuPDF; the shown one prints; and qpdf reads the
// output's /OCProperties with each layer in its own state. The same file
// with the dieline turned on prints it everywhere, so the hidden layer is
// hidden by its state and not lost on the way.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "support/layered_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Every output of `run`: written, read by qpdf with the layers as the
// source gives them, and drawn with the dieline exactly as its state says.
void expect_layers_kept(const test::step_pages& run, bool dieline_shown) {
    EXPECT_EQ(run.said, "");
    EXPECT_TRUE(run.faults.empty()) << run.faults.begin()->second;
    ASSERT_FALSE(run.files.empty());
    const std::vector<std::pair<std::string, bool>> expected{{"Artwork", true}, {"Dieline", dieline_shown}};
    test::temp_folder dir;
    for (const auto& [name, bytes] : run.files) {
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        test::write_bytes(file, bytes);
        const test::layered_look look = test::look_at_layers(file);
        ASSERT_TRUE(look.read);
        ASSERT_FALSE(look.poppler.empty());
        ASSERT_EQ(look.mupdf.size(), look.poppler.size());
        EXPECT_TRUE(look.layers.present);
        EXPECT_EQ(test::layer_states(look.layers), expected);
        EXPECT_EQ(look.layers.order, (std::vector<std::string>{"Artwork", "Dieline"}));
        EXPECT_GT(test::coloured_pixels(look.poppler, test::layer_blue), 0);
        EXPECT_GT(test::coloured_pixels(look.mupdf, test::layer_blue), 0);
        if (dieline_shown) {
            EXPECT_GT(test::coloured_pixels(look.poppler, test::layer_magenta), 0);
            EXPECT_GT(test::coloured_pixels(look.mupdf, test::layer_magenta), 0);
            continue;
        }
        for (std::size_t p = 0; p < look.poppler.size(); ++p) {
            EXPECT_EQ(test::coloured_pixels(look.poppler[p], test::layer_magenta), 0)
                << "poppler draws the hidden dieline on page " << p + 1;
            EXPECT_EQ(test::coloured_pixels(look.mupdf[p], test::layer_magenta), 0)
                << "MuPDF draws the hidden dieline on page " << p + 1;
        }
    }
}

const std::string& hidden_dieline() {
    static const std::string file = test::layered_pdf(test::artwork_and_hidden_dieline());
    return file;
}

const std::string& shown_dieline() {
    static const std::string file = [] {
        test::layered_file layered = test::artwork_and_hidden_dieline();
        layered.layers[1].shown = true;
        return test::layered_pdf(layered);
    }();
    return file;
}

}  // namespace

// The fixture is what it says: poppler and MuPDF draw the artwork of every
// page and the dieline only where it is on, and qpdf reads both states.
TEST(layers_through_tools, the_layered_fixture_hides_its_dieline_only_where_it_is_off) {
    test::temp_folder dir;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "dieline on" : "dieline off");
        const fs::path file = dir / (shown ? "on.pdf" : "off.pdf");
        test::write_bytes(file, shown ? shown_dieline() : hidden_dieline());
        EXPECT_QPDF_CHECK_OK(file);
        const test::layered_look look = test::look_at_layers(file);
        ASSERT_EQ(look.poppler.size(), 4u);
        ASSERT_EQ(look.mupdf.size(), 4u);
        EXPECT_EQ(test::layer_states(look.layers),
                  (std::vector<std::pair<std::string, bool>>{{"Artwork", true}, {"Dieline", shown}}));
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_GT(test::coloured_pixels(look.poppler[p], test::layer_blue), 0);
            EXPECT_GT(test::coloured_pixels(look.mupdf[p], test::layer_blue), 0);
            EXPECT_EQ(test::coloured_pixels(look.poppler[p], test::layer_magenta) > 0, shown);
            EXPECT_EQ(test::coloured_pixels(look.mupdf[p], test::layer_magenta) > 0, shown);
        }
    }
}

TEST(layers_through_tools, every_step_keeps_a_hidden_layer_hidden_and_a_shown_one_shown) {
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            {
                SCOPED_TRACE("dieline off");
                expect_layers_kept(test::run_step_pages(tools, word, line, hidden_dieline()), false);
            }
            {
                SCOPED_TRACE("dieline on");
                expect_layers_kept(test::run_step_pages(tools, word, line, shown_dieline()), true);
            }
        });
}

// The step table runs document pages as a selection only: each of its
// operations writes through the same library and keeps the layers alike,
// the split into files and the separation of black-and-white and colour
// pages in every file they write.
TEST(layers_through_tools, every_document_pages_operation_keeps_the_layers) {
    const auto tools = tools::builtin_tools();
    const std::vector<std::pair<std::string, std::string>> operations{
        {"select", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2-4"},
        {"even", "even_odd~0,1,0,0,0,0,0,0,0"},
        {"odd", "even_odd~0,0,1,0,0,0,0,0,0"},
        {"reverse", "even_odd~0,0,0,1,0,0,0,0,0"},
        {"interleave", "even_odd~0,0,0,0,1,0,0,0,0"},
        {"delete", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2"},
        {"split", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~2"},
        {"calendar", "even_odd~0,0,0,0,0,0,0,1,0"},
        {"separate", "even_odd~0,0,0,0,0,0,0,0,1"},
    };
    for (const auto& [name, line] : operations) {
        SCOPED_TRACE(name);
        expect_layers_kept(test::run_step_pages(tools, "page", line, hidden_dieline()), false);
    }
}

}  // namespace orvane
