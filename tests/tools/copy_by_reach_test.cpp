// What every step writes is what its trailer reaches, read apart from the
// code: each output of every step word, on a file with object streams, an
// outline, links, a filled form and a layer, and with the main menu's
// Ignore Bookmarks box ticked and unticked, passes `qpdf --check` without a
// warning, and a walk from its trailer through qpdf's objects reaches every
// object it holds (no object stream, old page tree, dropped outline or
// link of a page drawn on a sheet is left behind). With its table spoiled,
// as a mail or a transfer spoils it, MuPDF repairs it and draws every page,
// and so does qpdf. A number run into its "endobj" (an image's indirect
// /Length) is written as the number and the keyword by every step.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/parts_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Every offset of the file's last cross-reference table zeroed: no object
// is where the table says.
std::string spoiled_table(std::string bytes) {
    const std::size_t xref = bytes.rfind("xref");
    const std::size_t trailer = bytes.find("trailer", xref);
    if (xref == std::string::npos || trailer == std::string::npos) return bytes;
    for (std::size_t at = bytes.find(" n ", xref); at < trailer; at = bytes.find(" n ", at + 1))
        if (at >= 16) bytes.replace(at - 16, 10, "0000000000");
    return bytes;
}

// The outputs of `word` on a copy of `bytes` in `folder`.
std::vector<fs::path> outputs_of(const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line, const std::string& bytes, const fs::path& folder,
                                 bool ignore_bookmarks) {
    fs::create_directories(folder);
    const fs::path in = folder / "job.pdf";
    test::write_bytes(in, bytes);
    test::recording_user_port user;
    user.answers = std::deque<bool>(8, true);
    scripts::menu_options menu;
    menu.ignore_bookmarks = ignore_bookmarks;
    const auto run =
        scripts::run_step_on_each(tools, word, line, {in}, user, scripts::last_engine::freed, menu);
    EXPECT_EQ(run.error, "");
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != in && e.path().extension() == ".pdf") out.push_back(e.path());
    EXPECT_FALSE(out.empty()) << (user.messages.empty() ? "no output" : user.messages.back());
    return out;
}

void expect_reached(const fs::path& out) {
    const auto check = test::qpdf_check(out);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::unreached_objects(*doc), std::vector<std::string>{});
}

// The output with its table spoiled, drawn page by page by MuPDF as it
// repairs it, and by poppler from the copy qpdf makes as it repairs it.
void expect_repaired(const fs::path& out) {
    const std::size_t pages = test::pdfinfo_page_sizes(out).size();
    ASSERT_GT(pages, 0u);
    const fs::path spoiled = out.parent_path() / "spoiled.pdf";
    test::write_bytes(spoiled, spoiled_table(test::read_bytes(out)));
    const test::temp_folder drawn;
    const auto mupdf = test::run_program(
        {"mutool", "draw", "-r", "12", "-o", (drawn / "page%d.png").string(), spoiled.string()});
    EXPECT_EQ(mupdf.exit_code, 0) << mupdf.output;
    EXPECT_EQ(mupdf.output.find("error"), std::string::npos) << mupdf.output;
    for (std::size_t k = 1; k <= pages; ++k)
        EXPECT_TRUE(fs::exists(drawn / ("page" + std::to_string(k) + ".png")));
    const fs::path repaired = out.parent_path() / "repaired.pdf";
    const auto qpdf = test::run_program({"qpdf", spoiled.string(), repaired.string()});
    EXPECT_TRUE(qpdf.exit_code == 0 || qpdf.exit_code == 3) << qpdf.output;
    ASSERT_EQ(test::pdfinfo_page_sizes(repaired).size(), pages);
    for (std::size_t k = 1; k <= pages; ++k)
        EXPECT_TRUE(test::render_page(repaired, static_cast<int>(k), 12).has_value()) << "page " << k;
    fs::remove(spoiled);
    fs::remove(repaired);
}

class every_step : public ::testing::TestWithParam<bool> {};

TEST_P(every_step, writes_what_its_trailer_reaches_and_its_spoiled_table_is_repaired) {
    const bool ignore_bookmarks = GetParam();
    const std::string parts = test::parts_pdf();
    const test::temp_folder dir;
    int run = 0, written = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out :
                 outputs_of(tools, word, line, parts, dir / std::to_string(++run), ignore_bookmarks)) {
                SCOPED_TRACE(out.filename().string());
                ++written;
                expect_reached(out);
                expect_repaired(out);
            }
        });
    EXPECT_GE(written, run);
}

TEST_P(every_step, writes_a_number_run_into_its_endobj_as_the_number_and_the_keyword) {
    const std::string glued = test::glued_length_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out :
                 outputs_of(tools, word, line, glued, dir / std::to_string(++run), GetParam())) {
                SCOPED_TRACE(out.filename().string());
                expect_reached(out);
                // The image, and so its length, reaches every output.
                EXPECT_NE(test::read_bytes(out).find("/Subtype /Image"), std::string::npos);
            }
        });
}

// A page of generation 1 (an update freed its number and wrote the page
// again under it), and a destination naming it at generation 0, which the
// table does not hold: that reference reads as null, in the map and in the
// carry alike, so in every step's output every destination leads to a page
// and the live one to the page that shows page 2.
TEST(every_step_reference, to_a_generation_the_table_does_not_hold_reads_as_null) {
    test::pdf_builder b;
    const int outlines = b.reserve(), stale = b.reserve(), live = b.reserve();
    std::vector<int> pages;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        p.content = "0 0 1 rg 10 10 " + std::to_string(50 + 100 * k) + " 40 re f";
        pages.push_back(b.add_page(p));
    }
    const std::string page2 = std::to_string(pages[1]);
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(stale) + " 0 R /Last " +
                               std::to_string(live) + " 0 R /Count 2 >>");
    b.set_object(stale, "<< /Title (Stale) /Parent " + std::to_string(outlines) + " 0 R /Next " +
                            std::to_string(live) + " 0 R /Dest [" + page2 + " 0 R /XYZ 0 400 0] >>");
    b.set_object(live, "<< /Title (Live) /Parent " + std::to_string(outlines) + " 0 R /Prev " +
                           std::to_string(stale) + " 0 R /Dest [" + page2 + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) +
                        " 0 R /Names << /Dests << /Names [(live) [" + page2 + " 0 R /Fit] (stale) [" + page2 +
                        " 0 R /XYZ 0 400 0]] >> >>");
    std::string bytes = test::at_generation_one(b.build(), pages[1]);
    // The stale item and name name the page at the generation it had
    // before.
    for (const std::string stale_one : {"/Title (Stale)", "(stale)"}) {
        const std::size_t ref = bytes.find(page2 + " 1 R", bytes.find(stale_one));
        bytes[ref + page2.size() + 1] = '0';
    }
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        for (const fs::path& out : outputs_of(tools, word, line, bytes, dir / std::to_string(++run), false)) {
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc.has_value());
            const std::vector<std::string> shown = test::qpdf_pages(*doc);
            for (const std::string& target : test::destination_targets(*doc))
                EXPECT_NE(std::find(shown.begin(), shown.end(), target), shown.end()) << target;
        }
    });
}

// The main menu's Ignore Bookmarks box reaches a step run without a
// window: unticked, the tools that carry bookmarks carry the outline, each
// item to the page that shows its page; ticked, they leave it out.
TEST(headless_steps, take_the_main_menus_ignore_bookmarks_box) {
    const std::string parts = test::parts_pdf();
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    const std::vector<test::bookmark> carried{{1, "One", 1}, {1, "Two", 2}, {1, "Three", 1}};
    for (const char* word : {"rotate", "resize", "scale", "shapes", "add_text"}) {
        SCOPED_TRACE(word);
        for (const bool ticked : {false, true}) {
            const std::string line = word == std::string("scale") ? "values~1|s_width~200|s_height~300" : "";
            const auto out = outputs_of(tools, word, line, parts,
                                        dir / (std::string(word) + (ticked ? "1" : "0")), ticked);
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(test::mutool_outline(out.front()), ticked ? std::vector<test::bookmark>{} : carried);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ignore_bookmarks, every_step, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("ticked") : std::string("unticked");
});

}  // namespace
}  // namespace orvane
