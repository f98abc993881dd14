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
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A spoiled table: how it was spoiled, the file so, and whether qpdf
// repairs such a file (it rebuilds no cross-reference stream, not even of
// its own rewrite: it finds no trailer to go by, and neither does poppler).
struct spoiled_table {
    std::string spoil, bytes;
    bool qpdf_repairs = true;
};

// A file closed by a cross-reference stream, spoiled as a transfer spoils
// it: its "startxref" leading to the header of its first object in place
// of its table, and the table's compressed rows turned to zeros. Empty
// where the file has no such table.
std::vector<spoiled_table> spoiled_table_streams(const std::string& bytes) {
    const std::size_t startxref = bytes.rfind("startxref");
    if (startxref == std::string::npos) return {};
    const std::size_t digits = bytes.find_first_of("0123456789", startxref);
    const std::size_t digits_end = bytes.find_first_not_of("0123456789", digits);
    const std::size_t table = std::stoull(bytes.substr(digits, digits_end - digits));
    const std::size_t data = bytes.find("stream\r\n", table);
    const std::size_t data_end = bytes.find("\rendstream", table);
    if (bytes.find("/XRef", table) > data || data_end == std::string::npos) return {};
    std::string led = bytes;
    // As many digits as before, so that nothing after moves.
    std::string first = std::to_string(bytes.find_last_of("\r\n", bytes.find(" 0 obj")) + 1);
    first.insert(0, digits_end - digits > first.size() ? digits_end - digits - first.size() : 0, '0');
    led.replace(digits, digits_end - digits, first);
    std::string zeroed = bytes;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(data + 8),
              zeroed.begin() + static_cast<std::ptrdiff_t>(data_end), '\0');
    return {{"startxref led astray", std::move(led), false}, {"table zeroed", std::move(zeroed), false}};
}

// The file's last cross-reference table as a mail or a transfer spoils it,
// each spoil one that qpdf and MuPDF repair for a sound file by a scan of
// its objects: every row in use given the offset of the next one (each
// points at another object's header), and the table cut to its first half
// of rows, its trailer kept. A table written as a stream is spoiled as
// spoiled_table_streams does. Empty where the file has no table.
std::vector<spoiled_table> spoiled_tables(const std::string& bytes) {
    const std::size_t startxref = bytes.rfind("startxref");
    const std::size_t xref =
        startxref == std::string::npos ? std::string::npos : bytes.rfind("xref", startxref);
    const std::size_t trailer = xref == std::string::npos ? std::string::npos : bytes.find("trailer", xref);
    if (trailer == std::string::npos) return spoiled_table_streams(bytes);
    std::vector<std::size_t> rows;  // where each in-use row's offset stands
    for (std::size_t at = bytes.find(" n", xref); at < trailer; at = bytes.find(" n", at + 1))
        if (at >= xref + 16 && bytes[at - 6] == ' ') rows.push_back(at - 16);
    if (rows.size() < 2) return {};
    std::string moved = bytes;
    for (std::size_t k = 0; k < rows.size(); ++k)
        moved.replace(rows[k], 10, bytes.substr(rows[(k + 1) % rows.size()], 10));
    const std::size_t half = rows[rows.size() / 2];
    std::string cut = bytes.substr(0, half) + bytes.substr(trailer);
    return {{"offsets moved", std::move(moved)}, {"table cut", std::move(cut)}};
}

void expect_reached(const fs::path& out) {
    const auto check = test::qpdf_check(out);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::unreached_objects(*doc, out), std::vector<std::string>{});
}

// The output with its table spoiled each way, drawn page by page by MuPDF
// as it repairs it, and by poppler from the copy qpdf makes as it repairs
// it (where qpdf repairs such a file), as each draws the output itself: a
// scan of its objects finds no object of another file under one of its
// numbers.
::testing::AssertionResult repaired_as_written(const fs::path& out) {
    const std::size_t pages = test::pdfinfo_page_sizes(out).size();
    if (pages == 0) return ::testing::AssertionFailure() << "no pages";
    const auto spoils = spoiled_tables(test::read_bytes(out));
    if (spoils.empty()) return ::testing::AssertionFailure() << "no table to spoil";
    const fs::path spoiled = out.parent_path() / "spoiled.pdf";
    const fs::path repaired = out.parent_path() / "repaired.pdf";
    std::vector<std::string> mupdf_written, poppler_written;
    for (std::size_t k = 1; k <= pages; ++k) {
        const auto mupdf = test::mutool_render_page(out, static_cast<int>(k), 12);
        const auto poppler = test::render_page(out, static_cast<int>(k), 12);
        if (!mupdf || !poppler) return ::testing::AssertionFailure() << "page " << k << " is not drawn";
        mupdf_written.push_back(mupdf->pixels);
        poppler_written.push_back(poppler->pixels);
    }
    for (const auto& [spoil, bytes, qpdf_repairs] : spoils) {
        test::write_bytes(spoiled, bytes);
        if (qpdf_repairs) {
            const auto qpdf = test::run_program({"qpdf", spoiled.string(), repaired.string()});
            if (qpdf.exit_code != 0 && qpdf.exit_code != 3)
                return ::testing::AssertionFailure() << spoil << ": qpdf cannot repair it: " << qpdf.output;
            if (test::pdfinfo_page_sizes(repaired).size() != pages)
                return ::testing::AssertionFailure() << spoil << ": qpdf repairs it to another page count";
        }
        for (std::size_t k = 1; k <= pages; ++k) {
            const int page = static_cast<int>(k);
            const auto mupdf = test::mutool_render_page(spoiled, page, 12);
            if (!mupdf || mupdf->pixels != mupdf_written[k - 1])
                return ::testing::AssertionFailure() << spoil << ": MuPDF draws page " << k << " otherwise";
            if (!qpdf_repairs) continue;
            const auto poppler = test::render_page(repaired, page, 12);
            if (!poppler || poppler->pixels != poppler_written[k - 1])
                return ::testing::AssertionFailure()
                       << spoil << ": qpdf's repair draws page " << k << " otherwise";
        }
    }
    fs::remove(spoiled);
    fs::remove(repaired);
    return ::testing::AssertionSuccess();
}

class every_step : public ::testing::TestWithParam<bool> {};

TEST_P(every_step, writes_what_its_trailer_reaches_and_its_spoiled_table_is_repaired) {
    const bool ignore_bookmarks = GetParam();
    const std::string parts = test::parts_pdf();
    const test::temp_folder dir;
    int run = 0, written = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out : test::step_outputs_of_bytes(
                     tools, word, line, parts, dir / std::to_string(++run), ignore_bookmarks)) {
                SCOPED_TRACE(out.filename().string());
                ++written;
                expect_reached(out);
                EXPECT_TRUE(repaired_as_written(out));
            }
        });
    EXPECT_GE(written, run);
}

// The spoiled-table check tells a repairable output from one that is not:
// it passes on a sound file and fails on the same file carrying an object
// stream of its source, unreached, that holds an object under the number of
// one of its pages, as a copy that kept a source's numbers would.
TEST(spoiled_table_check, fails_on_an_output_that_carries_a_stale_object_stream) {
    const auto file = [](bool stale) {
        test::pdf_builder b;
        const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        std::vector<int> pages;
        for (const char* text : {"P1", "P2"}) {
            test::page_spec page;
            page.media = test::box{0, 0, 300, 400};
            page.content = std::string("BT /F1 24 Tf 72 300 Td (") + text + ") Tj ET";
            page.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
            pages.push_back(b.add_page(page));
        }
        if (stale) {
            const std::string head = std::to_string(pages[0]) + " 0 ";
            b.add_stream("/Type /ObjStm /N 1 /First " + std::to_string(head.size()),
                         head + "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
        }
        return b.build();
    };
    const test::temp_folder dir;
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "stale" : "sound");
        fs::create_directories(dir / (stale ? "stale" : "sound"));
        const fs::path out = dir / (stale ? "stale" : "sound") / "out.pdf";
        test::write_bytes(out, file(stale));
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(static_cast<bool>(repaired_as_written(out)), !stale);
    }
}

TEST_P(every_step, writes_a_number_run_into_its_endobj_as_the_number_and_the_keyword) {
    const std::string glued = test::glued_length_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        for (const fs::path& out :
             test::step_outputs_of_bytes(tools, word, line, glued, dir / std::to_string(++run), GetParam())) {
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
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, bytes, dir / std::to_string(++run), false)) {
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
            const auto out = test::step_outputs_of_bytes(
                tools, word, line, parts, dir / (std::string(word) + (ticked ? "1" : "0")), ticked);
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
