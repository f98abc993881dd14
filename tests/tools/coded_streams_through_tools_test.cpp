// Object streams and cross-reference streams coded as producers code them
// (a predictor after Flate, a filter by reference, a chain of filters) are
// read by every step as the same file coded plainly is: qpdf and poppler
// read each fixture clean, and every output passes qpdf --check and shows
// the words the plain file's output shows, as pdftotext reads them. So
// are the short filter names, in streams of every kind, and an object
// stream found by the table's rebuild whatever its dictionary holds. A
// value stored last in an object stream is read whole however long it is,
// and one that runs past what the file may inflate to refuses the file.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"
#include "support/coded_streams_pdf.h"
#include "support/damaged_pdf.h"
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

// The short filter names every reader takes wherever a filter is named,
// not only in an inline image: an object stream, a table and a content
// each saying /Fl, the content coded under every other short name, a chain
// of them; and a file whose table is lost, whose object stream's
// dictionary holds "(upstream)" before its /Type, beside the same file
// without it. Each is read as its twin of the full names is.
struct shaped_file {
    const char* name;
    stream_code packed, table;
    test::coded_shape shape;
};

const std::vector<shaped_file>& shaped_files() {
    static const std::vector<shaped_file> files = {
        {"/Fl throughout", stream_code::flate_short, stream_code::flate_short, {stream_code::flate_short}},
        {"content /AHx", stream_code::flate_short, stream_code::flate, {stream_code::hex_short}},
        {"content /A85", stream_code::flate, stream_code::flate_short, {stream_code::ascii85_short}},
        {"content /LZW", stream_code::flate, stream_code::flate, {stream_code::lzw_short}},
        {"content /RL", stream_code::flate, stream_code::flate, {stream_code::run_length_short}},
        {"[/AHx /Fl] throughout",
         stream_code::hex_then_flate_short,
         stream_code::hex_then_flate_short,
         {stream_code::hex_then_flate_short}},
        {"table lost", stream_code::flate, stream_code::flate, {stream_code::none, false, true}},
        {"table lost, (upstream) before the object stream's /Type",
         stream_code::flate,
         stream_code::flate,
         {stream_code::none, true, true}},
    };
    return files;
}

stream_code full_name_of(stream_code code) {
    switch (code) {
        case stream_code::flate_short: return stream_code::flate;
        case stream_code::hex_short: return stream_code::hex;
        case stream_code::ascii85_short: return stream_code::ascii85;
        case stream_code::lzw_short: return stream_code::lzw;
        case stream_code::run_length_short: return stream_code::run_length;
        case stream_code::hex_then_flate_short: return stream_code::hex_then_flate;
        default: return code;
    }
}

std::string shaped_pdf(const shaped_file& f) {
    return test::coded_streams_pdf(f.packed, f.table, {}, f.shape);
}

// The same file under the full names, its table whole.
std::string full_names_pdf(const shaped_file& f) {
    return test::coded_streams_pdf(full_name_of(f.packed), full_name_of(f.table), {},
                                   {full_name_of(f.shape.content)});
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
            // The step's run on a coded file says `said`, and where it says
            // nothing writes the plain file's words.
            const auto expect_read_as_plain = [&](const std::string& file, const std::string& said) {
                const test::step_pages coded =
                    test::run_step_pages(tools, word, line, file, test::page_renderer::none);
                EXPECT_EQ(coded.said, said);
                EXPECT_TRUE(coded.faults.empty()) << coded.faults.begin()->second;
                if (said != plain.said) {
                    EXPECT_TRUE(coded.files.empty());
                    return;
                }
                ASSERT_EQ(coded.files.size(), plain.files.size());
                std::size_t k = 0;
                for (const auto& [name, bytes] : coded.files) {
                    SCOPED_TRACE(name);
                    EXPECT_EQ(page_words(dir, bytes), plain_words[k++]);
                }
            };
            for (const coded_file& f : coded_files()) {
                SCOPED_TRACE(file_name(f));
                expect_read_as_plain(test::coded_streams_pdf(f.packed, f.table), plain.said);
            }
            // Each short name as its full name reads: a tool that takes no
            // LZW refuses it by its full name.
            for (const shaped_file& f : shaped_files()) {
                SCOPED_TRACE(f.name);
                const test::step_pages twin =
                    test::run_step_pages(tools, word, line, full_names_pdf(f), test::page_renderer::none);
                expect_read_as_plain(shaped_pdf(f), twin.said);
            }
        });
}

// A lost table is rebuilt by MuPDF alone of the readers, which finds the
// object stream by its dictionary; qpdf and poppler find no trailer.
TEST(coded_streams, the_readers_read_the_short_names_and_mupdf_the_lost_table) {
    test::temp_folder dir;
    for (const shaped_file& f : shaped_files()) {
        SCOPED_TRACE(f.name);
        const std::string file = shaped_pdf(f);
        EXPECT_EQ(test::mupdf_page_texts(file), std::vector<std::string>{test::coded_streams_words});
        if (f.shape.table_lost) continue;
        EXPECT_EQ(test::poppler_page_texts(file), std::vector<std::string>{test::coded_streams_words});
        test::write_bytes(dir / "in.pdf", file);
        EXPECT_QPDF_CHECK_OK(dir / "in.pdf");
    }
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
        for (const auto& [name, written_bytes] : got.files) {
            SCOPED_TRACE(name);
            // What the output packs, as text.
            const std::string bytes = test::unpacked(written_bytes);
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
