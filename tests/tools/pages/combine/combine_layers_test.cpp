// Combine keeps each file's layers (optional content groups) in the state
// its own file gives them: the output's /OCProperties lists every file's
// groups, a layer off in its file stays off beside another file's layer of
// the same name that is on, and the layer lists follow one another. Read
// apart from the code: qpdf for the groups, poppler and MuPDF for what
// each page prints, told apart by colour.
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/layered_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A source file and what its pages print and must not print.
struct layered_source {
    test::layered_file layered;
    std::vector<test::rgb> shown, hidden;
};

// "Artwork" in blue on, "Dieline" in magenta off.
layered_source file_a() {
    return {test::artwork_and_hidden_dieline(), {test::layer_blue}, {test::layer_magenta}};
}

// Its own "Dieline" in magenta, on, and "Varnish" in cyan, off; a base
// state of off that lists the dieline on, by reference from the catalog.
layered_source file_b() {
    test::layered_file layered{
        {{"Dieline", true, test::layer_magenta}, {"Varnish", false, test::layer_cyan}}};
    layered.base_off = true;
    layered.by_reference = true;
    return {layered, {test::layer_magenta}, {test::layer_cyan, test::layer_blue}};
}

// Content marked in two groups, but no /OCProperties: readers print it all.
layered_source file_unlayered() {
    test::layered_file layered{{{"Notes", true, test::layer_yellow}, {"Varnish", false, test::layer_cyan}}};
    layered.properties = false;
    return {layered, {test::layer_yellow, test::layer_cyan}, {test::layer_blue, test::layer_magenta}};
}

using states = std::vector<std::pair<std::string, bool>>;

struct combine_layers : ::testing::Test {
    test::temp_folder folder;
    test::recording_user_port user;

    // Writes the sources as a.pdf, b.pdf, ... and combines them.
    combine_outcome run(const std::vector<layered_source>& sources, const combine_settings& settings) {
        std::vector<fs::path> files;
        for (std::size_t k = 0; k < sources.size(); ++k) {
            files.push_back(folder / (std::string(1, static_cast<char>('a' + k)) + ".pdf"));
            test::write_bytes(files.back(), test::layered_pdf(sources[k].layered));
        }
        combine_file_list list;
        list.add_chosen(files, false);
        return run_combine(settings, list, user);
    }

    // Output `name`: its pages come from the sources `from` names ('a' for
    // the first), each printing its own file's shown layers and none of
    // its hidden ones, in both readers; qpdf reads `expected` layers.
    void expect_output(const std::string& name, const std::vector<layered_source>& sources,
                       const std::string& from, const states& expected,
                       const std::vector<std::string>& order) {
        SCOPED_TRACE(name);
        const fs::path out = folder / name;
        EXPECT_QPDF_CHECK_OK(out);
        const test::layered_look look = test::look_at_layers(out);
        ASSERT_TRUE(look.read);
        EXPECT_EQ(test::layer_states(look.layers), expected);
        EXPECT_EQ(look.layers.order, order);
        ASSERT_EQ(look.poppler.size(), from.size());
        ASSERT_EQ(look.mupdf.size(), from.size());
        for (std::size_t p = 0; p < from.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const layered_source& source = sources[static_cast<std::size_t>(from[p] - 'a')];
            for (const auto* pages : {&look.poppler, &look.mupdf}) {
                for (const test::rgb c : source.shown) EXPECT_GT(test::coloured_pixels((*pages)[p], c), 0);
                for (const test::rgb c : source.hidden) EXPECT_EQ(test::coloured_pixels((*pages)[p], c), 0);
            }
        }
    }
};

// The groups of a and b, each in its own state, a's first.
const states both{{"Artwork", true}, {"Dieline", false}, {"Dieline", true}, {"Varnish", false}};
const std::vector<std::string> both_order{"Artwork", "Dieline", "Dieline", "Varnish"};

}  // namespace

// Every mode writes through the one library: the pages of a keep its
// dieline hidden, those of b show b's dieline and hide its varnish,
// whichever way the pages are arranged.
TEST_F(combine_layers, every_mode_keeps_each_files_layers_in_their_states) {
    struct row {
        const char* mode;
        std::optional<combine_box> box;
        const char* field;
        std::vector<std::pair<std::string, std::string>> outputs;  // name, the file of each page
    };
    // a and b have four pages each.
    const std::vector<row> rows{
        {"join", std::nullopt, "", {{"a_Combined.pdf", "aaaabbbb"}}},
        {"odd and even", combine_box::odd_even, "", {{"a_Combined.pdf", "abababab"}}},
        {"page from last", combine_box::last_interleave, "", {{"a_Combined.pdf", "abababab"}}},
        {"insert after 2", combine_box::last_insert, "2", {{"a_Inserted.pdf", "aabbbbaa"}}},
        {"replace 2-3", combine_box::last_replace, "2-3", {{"a_Replaced.pdf", "abbbba"}}},
        {"each with last", combine_box::last_pdf, "", {{"a_Combined.pdf", "aaaabbbb"}}},
    };
    const std::vector<layered_source> sources{file_a(), file_b()};
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        combine_settings settings;
        if (r.box) set_mode_box(settings, *r.box, true, 2);
        settings.after = settings.replace_page = r.field;
        const combine_outcome outcome = run(sources, settings);
        ASSERT_TRUE(outcome.ok) << (user.messages.empty() ? "" : user.messages.front());
        for (const auto& [name, from] : r.outputs) expect_output(name, sources, from, both, both_order);
    }
}

// How each file states its layers does not matter: a base state of off,
// no /Order (its layers still listed, after the ordered ones), an
// /OCProperties by reference; and a file without /OCProperties prints all
// its marked content as it did, first or last.
TEST_F(combine_layers, each_file_keeps_its_layers_however_its_configuration_gives_them) {
    layered_source b_unordered = file_b();
    b_unordered.layered.order = false;
    struct row {
        const char* name;
        std::vector<layered_source> sources;
        states expected;
        std::vector<std::string> order;
    };
    const std::vector<row> rows{
        {"a and b", {file_a(), file_b()}, both, both_order},
        {"b and a",
         {file_b(), file_a()},
         {{"Dieline", true}, {"Varnish", false}, {"Artwork", true}, {"Dieline", false}},
         {"Dieline", "Varnish", "Artwork", "Dieline"}},
        {"b without an order", {file_a(), b_unordered}, both, both_order},
        {"a and a file without layers",
         {file_a(), file_unlayered()},
         {{"Artwork", true}, {"Dieline", false}},
         {"Artwork", "Dieline"}},
        {"a file without layers and a",
         {file_unlayered(), file_a()},
         {{"Artwork", true}, {"Dieline", false}},
         {"Artwork", "Dieline"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(run(r.sources, {}).ok) << (user.messages.empty() ? "" : user.messages.front());
        expect_output("a_Combined.pdf", r.sources, "aaaabbbb", r.expected, r.order);
    }
}

// Two files without layers give an output without /OCProperties.
TEST_F(combine_layers, files_without_layers_give_none) {
    const std::vector<layered_source> sources{file_unlayered(), file_unlayered()};
    ASSERT_TRUE(run(sources, {}).ok);
    const auto doc = test::qpdf_json(folder / "a_Combined.pdf");
    ASSERT_TRUE(doc.has_value());
    EXPECT_FALSE(test::qpdf_layers(*doc).present);
    expect_output("a_Combined.pdf", sources, "aaaabbbb", {}, {});
}

}  // namespace orvane
