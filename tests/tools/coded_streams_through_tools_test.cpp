// Object streams and cross-reference streams coded as producers code them
// (a predictor after Flate, a filter by reference, a chain of filters) are
// read by every step as the same file coded plainly is: qpdf and poppler
// read each fixture clean, and every output passes qpdf --check and shows
// the words the plain file's output shows, as pdftotext reads them. A
// value stored last in an object stream is read whole however long it is,
// and one that runs past what the file may inflate to refuses the file.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"
#include "support/coded_streams_pdf.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using test::stream_code;

struct coded_file {
    stream_code packed, table;
};

// Each coding of the object stream once and each of the table once.
const std::vector<coded_file>& coded_files() {
    static const std::vector<coded_file> files = {
        {stream_code::flate_png, stream_code::hex_then_flate},
        {stream_code::flate_by_ref, stream_code::flate_png},
        {stream_code::hex_then_flate, stream_code::hex},
    };
    return files;
}

std::string file_name(const coded_file& f) {
    return std::string("object stream ") + test::stream_code_name(f.packed) + ", table " +
           test::stream_code_name(f.table);
}

// Each page's words of a written file, as pdftotext reads them, joined.
std::vector<std::string> page_words(const test::temp_folder& dir, const std::string& bytes) {
    const auto path = dir / "out.pdf";
    test::write_bytes(path, bytes);
    std::vector<std::string> pages;
    for (const auto& page : test::words_of(path).pages) {
        std::string words;
        for (const auto& w : page) words += (words.empty() ? "" : " ") + w.text;
        pages.push_back(words);
    }
    return pages;
}

}  // namespace

TEST(coded_streams, the_fixtures_read_clean_in_the_other_readers) {
    test::temp_folder dir;
    for (const coded_file& f : coded_files()) {
        SCOPED_TRACE(file_name(f));
        const auto path = dir / "in.pdf";
        test::write_bytes(path, test::coded_streams_pdf(f.packed, f.table));
        EXPECT_QPDF_CHECK_OK(path);
        const test::file_words words = test::words_of(path);
        ASSERT_EQ(words.pages.size(), 1u) << words.output;
        EXPECT_EQ(page_words(dir, test::read_bytes(path)).front(), test::coded_streams_words);
    }
}

TEST(coded_streams, every_step_reads_each_coding_as_it_reads_the_plain_file) {
    test::temp_folder dir;
    const std::string plain_file = test::coded_streams_pdf(stream_code::flate, stream_code::flate);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages plain =
                test::run_step_pages(tools, word, line, plain_file, test::page_renderer::none);
            ASSERT_FALSE(plain.files.empty()) << plain.said;
            std::vector<std::vector<std::string>> plain_words;
            for (const auto& [name, bytes] : plain.files) plain_words.push_back(page_words(dir, bytes));
            for (const coded_file& f : coded_files()) {
                SCOPED_TRACE(file_name(f));
                const test::step_pages coded = test::run_step_pages(
                    tools, word, line, test::coded_streams_pdf(f.packed, f.table), test::page_renderer::none);
                EXPECT_EQ(coded.said, plain.said);
                ASSERT_EQ(coded.files.size(), plain.files.size());
                EXPECT_TRUE(coded.faults.empty()) << coded.faults.begin()->second;
                std::size_t k = 0;
                for (const auto& [name, bytes] : coded.files) {
                    SCOPED_TRACE(name);
                    EXPECT_EQ(page_words(dir, bytes), plain_words[k++]);
                }
            }
        });
}

// The document information's subject, a literal string of 100 KB, stored
// last in the object stream: the stream is inflated until the string ends,
// and every step that writes the subject writes it whole.
TEST(coded_streams, a_long_string_last_in_its_object_stream_is_read_whole) {
    const std::string long_text = "(Subject begins" + std::string(100'000, 'x') + " and ends here)";
    const std::string file =
        test::coded_streams_pdf(stream_code::flate, stream_code::flate, {{"Subject", long_text}});
    std::size_t written = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const test::step_pages got = test::run_step_pages(tools, word, line, file, test::page_renderer::none);
        ASSERT_FALSE(got.files.empty()) << got.said;
        EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
        for (const auto& [name, bytes] : got.files) {
            SCOPED_TRACE(name);
            if (bytes.find("Subject begins") == std::string::npos) continue;
            EXPECT_NE(bytes.find(long_text), std::string::npos) << "the subject is cut";
            ++written;
        }
    });
    EXPECT_GT(written, 0u) << "no step wrote the subject";
}

// An array of 70 MB stored last in an object stream of a small file, which
// may inflate to 64 MB: it starts within the bound and ends past it. It is
// never written cut: the file is refused by the bound's message.
TEST(coded_streams, a_value_that_runs_past_the_bound_refuses_the_file) {
    const std::string array = "[<" + std::string(std::size_t{70} << 20, '0') + ">]";
    const std::string file =
        test::coded_streams_pdf(stream_code::flate, stream_code::flate, {{"Big", array}});
    ASSERT_LT(base::limits::object_stream_inflation(file.size()), array.size());
    const auto tools = tools::builtin_tools();
    for (const std::string word : {"rotate", "page"}) {
        SCOPED_TRACE(word);
        const auto settings = test::writing_settings();
        const std::string line = settings.count(word) ? settings.at(word) : "";
        const test::step_pages got = test::run_step_pages(tools, word, line, file, test::page_renderer::none);
        EXPECT_NE(got.said.find(pdf::inflation_refusal("job.pdf", file.size())), std::string::npos)
            << got.said;
        EXPECT_TRUE(got.files.empty());
    }
}

}  // namespace orvane
