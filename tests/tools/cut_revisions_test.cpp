#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/cut_copies.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

const std::vector<test::produced_file>& produced() {
    static const std::vector<test::produced_file> all = test::produced_files();
    return all;
}

// The links of the files with links, as the whole file holds them.
test::file_reading whole_reading(const std::string& name) {
    test::file_reading reading;
    const int pages = name.find("22 pages") != std::string::npos ? 23 : 3;
    for (int k = 1; k <= pages; ++k) reading.words.push_back("P" + std::to_string(k));
    reading.links.resize(static_cast<std::size_t>(pages));
    if (pages == 3) {
        reading.links[0] = {"http://example.com/p1a", "http://example.com/p1b"};
        reading.links[2] = {"http://example.com/p3a", "http://example.com/p3b"};
    }
    return reading;
}

// Every file a step wrote, each as poppler reads it.
std::map<std::string, std::optional<test::file_reading>> readings_of(const test::step_pages& run) {
    std::map<std::string, std::optional<test::file_reading>> out;
    for (const auto& [name, bytes] : run.files) out[name] = test::poppler_reading(bytes);
    return out;
}

}  // namespace

// Each producer's file, whole, is read alike by qpdf, poppler and MuPDF:
// every page's words and every link its update added.
TEST(cut_revisions, the_other_readers_read_each_whole_file_alike) {
    for (const test::produced_file& file : produced()) {
        SCOPED_TRACE(file.name);
        const test::readers_reading read = test::read_by_the_other_readers(file.bytes);
        const test::file_reading expected = whole_reading(file.name);
        EXPECT_EQ(read.qpdf, expected);
        EXPECT_EQ(read.poppler, expected);
        EXPECT_EQ(read.mupdf, expected);
    }
}

class cut_revision_in_every_step : public ::testing::TestWithParam<std::size_t> {};

// A file cut in its last bytes or inside its last update is read at its
// newest revision, as most of qpdf, poppler and MuPDF read it (or
// as MuPDF, where neither of the others reads a page): every step writes
// for it what it writes for their rewrite of it (every page's words and
// every link), or refuses it by name and writes nothing. Where they do not
// agree, a step writes what it writes for the whole file, or refuses it by
// name. A copy cut past every object of its newest revision (its
// "startxref" and number lost) is read whole, never refused, and never at
// the older revision its last readable "startxref" leads to.
TEST_P(cut_revision_in_every_step, writes_the_newest_revision_or_refuses_by_name) {
    const test::produced_file& whole = produced()[GetParam()];
    const test::file_reading whole_read = whole_reading(whole.name);
    std::map<std::pair<std::string, std::string>, test::step_pages> expected_runs;
    for (const test::cut_copy& cut : test::cut_copies(whole)) {
        SCOPED_TRACE(cut.name);
        const test::readers_reading read = test::read_by_the_other_readers(cut.bytes);
        const std::optional<test::file_reading> expected_read = read.expected();
        if (cut.keeps_every_object && expected_read) ASSERT_EQ(*expected_read, whole_read);
        // Where they read the whole file, or do not agree, the whole file
        // stands for their rewrite.
        const bool as_whole = !expected_read || *expected_read == whole_read;
        const std::string& reference = as_whole ? whole.bytes : read.expected_file;
        test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                     const std::string& line) {
            const test::step_pages got =
                test::run_step_pages(tools, word, line, cut.bytes, test::page_renderer::none);
            if (got.files.empty()) {
                EXPECT_FALSE(cut.keeps_every_object) << got.said;
                EXPECT_NE(got.said.find(pdf::incomplete_file_refusal("job.pdf")), std::string::npos)
                    << got.said;
                return;
            }
            auto found = expected_runs.find({word, reference});
            if (found == expected_runs.end())
                found = expected_runs
                            .emplace(
                                std::make_pair(word, reference),
                                test::run_step_pages(tools, word, line, reference, test::page_renderer::none))
                            .first;
            const test::step_pages& expected = found->second;
            EXPECT_EQ(got.said, expected.said);
            EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            EXPECT_EQ(readings_of(got), readings_of(expected));
        });
    }
}

// Where the table is rebuilt by a scan, an object whose value follows its
// "obj" with no white space, or after a carriage return or a tab, is found
// as MuPDF's repair finds it: an array, a dictionary, a string, a name
// and a number.
TEST(cut_revisions, a_rebuilt_table_finds_every_object_however_its_value_follows_obj) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"[3 0 R /Fit]", "/Fit"},
        {"<</K 17>>", "/K 17"},
        {"(a string)", "(a string)"},
        {"/AName", "/AName"},
        {"\r42", "42"},
        {"\t[7 8]", "7 8"},
        {"<</Length 3>>stream\r\nabc\r\nendstream", "abc"}};
    const int first = 6;
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    for (std::size_t k = 0; k < values.size(); ++k)
        catalog += " /V" + std::to_string(k) + " " + std::to_string(first + k) + " 0 R";
    std::string file =
        "%PDF-1.4\n1 0 obj" + catalog + " >>\nendobj\n" +
        "2 0 obj<< /Type /Pages /Count 1 /Kids [3 0 R] >>\nendobj\n" +
        "3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n" +
        "4 0 obj<< /Length 33 >>stream\nBT /F1 24 Tf 72 720 Td (P1) Tj ET\nendstream\nendobj\n" +
        "5 0 obj<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    for (std::size_t k = 0; k < values.size(); ++k)
        file += std::to_string(first + k) + " 0 obj" + values[k].first + "\nendobj\n";
    // No table at all: every reader rebuilds it.
    file += "trailer\n<< /Size " + std::to_string(first + values.size()) + " /Root 1 0 R >>\n%%EOF\n";

    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", file);
    test::read_result r;
    test::analyze_file(r, file);
    ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
    EXPECT_TRUE(r.state.xref_rebuilt);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::int64_t number = first + static_cast<std::int64_t>(k);
        SCOPED_TRACE(values[k].first);
        const std::string shown =
            test::run_program({"mutool", "show", (dir / "in.pdf").string(), std::to_string(number)}).output;
        ASSERT_NE(shown.find(values[k].second), std::string::npos) << shown;
        EXPECT_NE(std::string(pdf::get_object(r.state, number, r.port)).find(values[k].second),
                  std::string::npos);
    }
    EXPECT_TRUE(r.port.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(producers, cut_revision_in_every_step,
                         ::testing::Range<std::size_t>(0, produced().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char c : produced()[info.param].name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace orvane
