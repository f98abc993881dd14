// An imposed output holds the pages its sheets draw and no others: on a
// file whose every page draws an image of its own, each output weighs the
// same run's output on pages of one-pixel images and the placed pages'
// images more, however many pages were left off (gang-up places two of
// forty A4 pages on its one sheet), and every sheet's resources name the
// forms its content draws and no others. The placed pages are read from
// the written file (the forms each sheet's content draws), never from a
// layout.
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Each image: `side` x `side` RGB of noise, which no filter makes smaller.
constexpr std::size_t image_bytes(int side) { return static_cast<std::size_t>(side) * side * 3; }

std::string image_pages(int pages, int image_side) {
    test::pdf_builder b;
    std::mt19937 noise(7);
    for (int k = 0; k < pages; ++k) {
        std::string data(image_bytes(image_side), '\0');
        for (char& c : data) c = static_cast<char>(noise() & 0xff);
        const int image =
            b.add_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(image_side) + " /Height " +
                             std::to_string(image_side) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                         data);
        test::page_spec p;
        p.media = test::box{0, 0, 595.28, 841.89};
        p.content = "q 595.28 0 0 841.89 0 0 cm /Im0 Do Q";
        p.extra = "/Resources <</XObject <</Im0 " + std::to_string(image) + " 0 R>>>>";
        b.add_page(p);
    }
    return b.build();
}

struct tool_row {
    const char* word;
    const char* line;
};
// Gang-up's one sheet as each of its kinds lays it: height-wise, front and
// back, size-wise.
const tool_row rows[] = {
    {"gang", ""},       {"gang", "frontback~1"}, {"gang", "gang_type~0,0,1"}, {"single_copy", ""},
    {"ups", ""},        {"signature", ""},       {"centre_pin", ""},          {"tile", ""},
    {"ss_perfect", ""},
};

// The forms a sheet's /Resources /XObject names ("12 0 R"), its own or
// those it inherits, as qpdf reads the page.
std::set<std::string> named_forms(const test::json_value& doc, std::size_t sheet) {
    std::set<std::string> names;
    for (const test::named_ref& f : test::page_resources(doc, static_cast<int>(sheet) + 1, "/XObject"))
        names.insert(f.ref);
    return names;
}

TEST(sheet_resources, an_output_holds_the_pages_its_sheets_draw) {
    constexpr int pages = 40;
    constexpr int heavy = 100, light = 1;
    const std::string source = image_pages(pages, heavy), slight = image_pages(pages, light);
    const auto tools = tools::builtin_tools();
    for (const tool_row& r : rows) {
        SCOPED_TRACE(std::string(r.word) + " \"" + r.line + "\"");
        test::temp_folder dir;
        fs::create_directory(dir / "heavy");
        fs::create_directory(dir / "light");
        const fs::path in = dir / "heavy" / "images.pdf", in_light = dir / "light" / "images.pdf";
        test::write_bytes(in, source);
        test::write_bytes(in_light, slight);
        test::recording_user_port user;
        user.answers = {true, true, true, true};
        const auto run = scripts::run_step_on_each(tools, r.word, r.line, {in}, user);
        user.answers = {true, true, true, true};
        const auto bare = scripts::run_step_on_each(tools, r.word, r.line, {in_light}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_TRUE(bare.error.empty()) << bare.error;
        ASSERT_FALSE(run.reports.empty());
        ASSERT_EQ(run.reports.size(), bare.reports.size());
        for (std::size_t o = 0; o < run.reports.size(); ++o) {
            const auto& rep = run.reports[o];
            ASSERT_TRUE(rep.ok) << rep.text;
            ASSERT_TRUE(bare.reports[o].ok) << bare.reports[o].text;
            const fs::path out = rep.output;
            EXPECT_QPDF_CHECK_OK(out);
            test::print_area_rules everywhere;
            everywhere.print_w = everywhere.print_h = 1e9;
            everywhere.text_outside = everywhere.sheet_lines_outside = everywhere.sheet_fills_outside = true;
            const auto area = test::check_print_area(out, everywhere);
            std::set<std::string> placed;
            const auto doc = test::qpdf_json_with_streams(out);
            ASSERT_TRUE(doc);
            for (std::size_t s = 0; s < area.forms.size(); ++s) {
                std::set<std::string> drawn;
                for (const auto& f : area.forms[s]) drawn.insert(f.ref), placed.insert(f.ref);
                EXPECT_EQ(named_forms(*doc, s), drawn) << "sheet " << s + 1;
            }
            ASSERT_FALSE(placed.empty());
            // The same sheets over one-pixel images weigh what the sheets,
            // their marks and fonts do; the output of the heavy file weighs
            // that and the placed pages' images, each written as it was
            // read, and a few bytes of each longer /Length.
            const auto size = fs::file_size(out), sheets = fs::file_size(bare.reports[o].output);
            const std::uintmax_t own = placed.size() * (image_bytes(heavy) - image_bytes(light));
            EXPECT_GE(size, sheets + own);
            EXPECT_LE(size, sheets + own + 64 * placed.size() + 1024)
                << placed.size() << " pages placed on " << area.forms.size() << " sheets";
        }
        if (std::string(r.word) == "gang") {
            std::string said;
            for (const auto& rep : run.reports) said += rep.text;
            EXPECT_NE(said.find("were left off"), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace orvane
