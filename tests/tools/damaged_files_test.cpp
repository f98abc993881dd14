#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "pdf/library/pdf_library.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/bench_peaks.h"
#include "support/damaged_pdf.h"
#include "support/numbered_objects.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/inspect/pdf_info/pdf_info.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

const std::vector<test::damaged_fixture>& fixtures() {
    static const std::vector<test::damaged_fixture> all = test::damaged_fixtures();
    return all;
}

bool is_freed_shape(const test::damaged_fixture& f) { return f.name.find("freed") != std::string::npos; }

// qpdf's complaints about a file, less those that only warn of stream data
// that decodes in part (the source's own damage, carried as it stands).
std::map<std::string, std::string> beyond_stream_data(const std::map<std::string, std::string>& faults) {
    std::map<std::string, std::string> out;
    for (const auto& [name, text] : faults) {
        std::istringstream lines(text);
        std::string line;
        bool other = false;
        while (std::getline(lines, line))
            if (line.rfind("WARNING", 0) == 0 && line.find("stream") == std::string::npos) other = true;
        if (other || text.find("WARNING") == std::string::npos) out[name] = text;
    }
    return out;
}

// The streams of a file whose /Length is a reference, as qpdf lists them:
// only a file whose bytes hold such a /Length at all is asked.
std::vector<std::string> indirect_lengths(const std::string& bytes) {
    static const std::regex named(R"(/Length\s+\d+\s+\d+\s+R)");
    if (!std::regex_search(bytes, named)) return {};
    test::temp_folder dir;
    test::write_bytes(dir / "out.pdf", bytes);
    const auto doc = test::qpdf_json(dir / "out.pdf");
    if (!doc) return {"qpdf --json fails"};
    return test::indirect_stream_lengths(*doc);
}

// What each step writes for the sound file of a fixture's page texts and
// default boxes, worked out once for every fixture of those.
const test::step_pages& sound_pages(const scripts::tool_registry& tools, const std::string& word,
                                    const std::string& line, const test::damaged_fixture& f) {
    using key_type = std::tuple<std::string, std::vector<std::string>, std::vector<std::size_t>>;
    static std::map<key_type, test::step_pages> known;
    const key_type key{word, f.page_texts, f.default_box_pages};
    auto found = known.find(key);
    if (found == known.end())
        found =
            known
                .emplace(key, test::run_step_pages(tools, word, line,
                                                   test::sound_text_pdf(f.page_texts, f.default_box_pages)))
                .first;
    return found->second;
}

}  // namespace

// The fixtures are what their names say: most of qpdf, poppler and MuPDF
// read each with the pages and texts its row gives (MuPDF, for a row that
// names its reading), and MuPDF reads the freed shapes as qpdf does (the
// freed content blank, the freed outline gone).
TEST(damaged_files, the_other_readers_read_each_fixture_as_its_row_says) {
    for (const test::damaged_fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const std::vector<std::string> mupdf = test::mupdf_page_texts(f.bytes);
        if (f.read_by == test::oracle::mupdf) {
            EXPECT_EQ(mupdf, f.page_texts);
        } else if (f.read_by == test::oracle::qpdf) {
            EXPECT_EQ(test::qpdf_page_texts(f.bytes), f.page_texts);
        } else {
            const std::vector<std::vector<std::string>> readings = {test::qpdf_page_texts(f.bytes),
                                                                    test::poppler_page_texts(f.bytes), mupdf};
            EXPECT_GE(std::count(readings.begin(), readings.end(), f.page_texts), 2)
                << "qpdf " << ::testing::PrintToString(readings[0]) << ", poppler "
                << ::testing::PrintToString(readings[1]) << ", MuPDF "
                << ::testing::PrintToString(readings[2]);
        }
        if (!is_freed_shape(f)) continue;
        EXPECT_EQ(test::mupdf_page_texts(f.bytes), f.page_texts);
        test::temp_folder dir;
        test::write_bytes(dir / "in.pdf", f.bytes);
        const auto outline = test::run_program({"mutool", "show", (dir / "in.pdf").string(), "outline"});
        EXPECT_EQ(outline.output.find(test::freed_outline_title), std::string::npos) << outline.output;
        test::run_program({"qpdf", "--qdf", (dir / "in.pdf").string(), (dir / "qpdf.pdf").string()});
        EXPECT_EQ(test::read_bytes(dir / "qpdf.pdf").find(test::freed_outline_title), std::string::npos);
    }
}

class damaged_file_in_every_step : public ::testing::TestWithParam<std::size_t> {};

// Every tool opens every damaged file and writes for it what it writes for
// the sound file of the same page texts, page for page as Poppler renders
// it, and every output passes qpdf --check without a warning: a table that
// cannot be followed is rebuilt from the object headers, a page tree of
// unusual shape gives its pages in order (a page listed twice as two, a
// page that cannot be read as a blank one), a freed object reads as null, a
// trailer that only mentions encryption opens, a wrong /Length, a key
// written twice or a broken /ID is not carried into the output, and a
// content stream that decodes in part is drawn as far as readers draw it.
TEST_P(damaged_file_in_every_step, writes_what_the_sound_file_gives) {
    const test::damaged_fixture& row = fixtures()[GetParam()];
    SCOPED_TRACE(row.name);
    test::damaged_fixture f = row;
    f.page_texts = test::texts_we_read(row);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages& expected = sound_pages(tools, word, line, f);
            test::step_pages got = test::run_step_pages(tools, word, line, f.bytes);
            // Whatever the run tells of the file (an object it lacks), it
            // tells once.
            std::map<std::string, int> told;
            for (const std::string& message : got.messages)
                EXPECT_EQ(++told[message], 1) << "told twice: " << message;
            if (f.damaged_content) got.faults = beyond_stream_data(got.faults);
            // A page of the default box beside pages of another size is
            // refused by the tools that need one size, as in the sound file.
            if (!f.default_box_pages.empty() && f.default_box_pages.size() < f.page_texts.size() &&
                !expected.said.empty()) {
                EXPECT_EQ(got.said, expected.said);
                return;
            }
            ASSERT_EQ(expected.said, "");
            ASSERT_FALSE(expected.pages.empty());
            test::expect_same_pages(expected, got);
            for (const auto& [name, bytes] : got.files) {
                SCOPED_TRACE(name);
                EXPECT_EQ(bytes.find(test::freed_outline_title), std::string::npos);
                EXPECT_EQ(bytes.find("(TeX title)"), std::string::npos);
                EXPECT_EQ(bytes.find("(A)"), std::string::npos);
                EXPECT_EQ(bytes.find("(TeX creator)"), std::string::npos);
                EXPECT_EQ(bytes.find("(TeX producer)"), std::string::npos);
                EXPECT_EQ(bytes.find("/Courier"), std::string::npos);
                EXPECT_EQ(bytes.find("<01ZZ>"), std::string::npos);
                EXPECT_EQ(indirect_lengths(bytes), std::vector<std::string>{});
                if (f.carried_damage) {
                    test::temp_folder dir;
                    test::write_bytes(dir / name, bytes);
                    EXPECT_EQ(f.carried_damage(dir / name), "");
                }
            }
        });
}

INSTANTIATE_TEST_SUITE_P(shapes, damaged_file_in_every_step,
                         ::testing::Range<std::size_t>(0, fixtures().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char c : fixtures()[info.param].name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// The inputs on which the fuzz targets once found the walk of the page tree
// reading what it had freed (a catalog, a node or a page handed out edited
// while the analysis still held it), and the page writer a page's /Annots
// whose damaged item (a dictionary left open, a comment after its first
// key) it wrote onto the page's one line with the comment, go through every
// step under the sanitizers: each is written, and the output passes qpdf's
// check, or it is refused with a message.
TEST(damaged_files, the_fuzz_targets_finds_go_through_every_step) {
    const std::filesystem::path corpus = ORVANE_FUZZ_CORPUS;
    for (const auto& found :
         {corpus / "reader_fuzz" / "reader-uaf.pdf", corpus / "reader_fuzz" / "catalog-in-kids.pdf",
          corpus / "carry_over_fuzz" / "carry_over-uaf.pdf",
          corpus / "page_writer_fuzz" / "page_writer-uaf.pdf",
          corpus / "page_writer_fuzz" / "page_writer-annots-item-comment.pdf"}) {
        SCOPED_TRACE(found.filename().string());
        const std::string bytes = test::read_bytes(found);
        ASSERT_FALSE(bytes.empty());
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, bytes, test::page_renderer::none);
                EXPECT_TRUE(!got.files.empty() || !got.said.empty());
                EXPECT_EQ(beyond_stream_data(got.faults), (std::map<std::string, std::string>{}));
            });
    }
}

// A page's /Annots that never closes runs on over the next objects, a
// "stream" keyword and a comment in its data among them ("%PDF-1.7" there).
// No step writes that comment into a page joined onto one line, nor the
// run-on words ("endobj", ">>") that would end the page early: qpdf reads
// every output without a token it cannot place. The source's other damage
// (a /Contents item naming no object, a key written twice) is carried as
// it stands.
TEST(damaged_files, an_annots_array_run_on_into_stream_data_is_carried_without_its_words) {
    const std::string bytes = test::read_bytes(std::filesystem::path(ORVANE_FUZZ_CORPUS) /
                                               "page_writer_fuzz" / "annots-run-on-into-stream-data.pdf");
    ASSERT_FALSE(bytes.empty());
    std::size_t written = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages got =
                test::run_step_pages(tools, word, line, bytes, test::page_renderer::none);
            EXPECT_TRUE(!got.files.empty() || !got.said.empty());
            written += got.files.size();
            for (const auto& [name, fault] : got.faults) {
                SCOPED_TRACE(name);
                for (const char* misread : {"unknown token", "unexpected dictionary close", "expected endobj",
                                            "unexpected )", "unexpected array close"})
                    EXPECT_EQ(fault.find(misread), std::string::npos) << fault;
            }
        });
    EXPECT_GT(written, 0u);
}

// A stream whose "endstream" is missing is written with its data alone, by
// every step: with a right /Length the data it gives, in a sound file or
// one whose table is rebuilt (the scan ends the data there, where "endobj"
// follows, and finds the objects after it); with an indirect or too long
// /Length the data up to "endobj". MuPDF draws each output without a
// syntax error in its content (no "endobj" copied into it).
TEST(damaged_files, a_stream_without_endstream_is_written_with_its_data_alone) {
    const std::set<std::string> unended = {
        "a content stream without endstream",
        "a content stream without endstream, the table keyword and startxref wrong",
        "a content stream without endstream before the catalog, the table lost",
        "a content stream of an indirect /Length without endstream",
        "a content stream whose /Length is too long, without endstream",
        "a content stream 5 bytes shorter than its /Length without endstream, the table lost",
        "a content stream 3 bytes longer than its /Length without endstream, the table lost",
        "a content stream 6 bytes shorter than its indirect /Length without endstream, the table lost"};
    test::temp_folder dir;
    std::size_t found = 0;
    for (const test::damaged_fixture& fixture : fixtures()) {
        if (!unended.count(fixture.name)) continue;
        SCOPED_TRACE(fixture.name);
        ++found;
        test::write_bytes(dir / "in.pdf", fixture.bytes);
        // MuPDF draws the first file itself with a syntax error: the check can fail.
        if (fixture.name == "a content stream without endstream")
            EXPECT_NE(test::mutool_draw(dir / "in.pdf").output.find("syntax error"), std::string::npos);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, fixture.bytes, test::page_renderer::none);
                ASSERT_FALSE(got.files.empty()) << got.said;
                for (const auto& [name, bytes] : got.files) {
                    SCOPED_TRACE(name);
                    test::write_bytes(dir / "out.pdf", bytes);
                    const std::string drawn = test::mutool_draw(dir / "out.pdf").output;
                    EXPECT_EQ(test::mutool_complaints(drawn), "") << drawn;
                }
            });
    }
    EXPECT_EQ(found, unended.size());
}

namespace {

// A content stream as pdfTeX writes it: its dictionary closed right before
// "stream", an end of line after, its data whole by its direct /Length;
// and its "endstream" spoilt in place (a letter lost, one changed, all of
// it blanks), or whole in the sound file of the same pages.
struct spoilt_endstream_shape {
    std::string keyword;
    bool flate;
    std::string eol;
    std::string name() const {
        std::string n = keyword.find_first_not_of(' ') == std::string::npos ? "blanks" : keyword;
        n += flate ? " flate" : " plain";
        n += eol == "\r\n" ? " crlf" : eol == "\n" ? " lf" : " cr";
        return n;
    }
};

std::vector<spoilt_endstream_shape> spoilt_endstream_shapes() {
    std::vector<spoilt_endstream_shape> shapes;
    for (const char* keyword : {"endstrea ", "endstreXm", "         "})
        for (const bool flate : {true, false})
            for (const char* eol : {"\r\n", "\n", "\r"}) shapes.push_back({keyword, flate, eol});
    return shapes;
}

const std::vector<std::string> spoilt_endstream_words = {"Spoilt keyword here", "Second page"};

// Two A4 pages, the first's content stream in `shape`.
std::string spoilt_endstream_pdf(const spoilt_endstream_shape& shape, bool spoilt) {
    const std::string content = "BT /F1 24 Tf 72 700 Td (" + spoilt_endstream_words[0] + ") Tj ET";
    const std::string data = shape.flate ? pdf::deflate(content) : content;
    const std::string second = "BT /F1 24 Tf 72 700 Td (" + spoilt_endstream_words[1] + ") Tj ET";
    const std::string page =
        "/Resources<</Font<</F1 7 0 R>>/ProcSet[/PDF/Text]>>/MediaBox[0 0 595.276 841.89]";
    return test::numbered_objects(
               {{1, "<</Type/Catalog/Pages 2 0 R>>"},
                {2, "<</Type/Pages/Kids[3 0 R 5 0 R]/Count 2>>"},
                {3, "<</Type/Page/Contents 4 0 R" + page + "/Parent 2 0 R>>"},
                {4, "<</Length " + std::to_string(data.size()) + (shape.flate ? "/Filter/FlateDecode" : "") +
                        ">>stream" + shape.eol + data + shape.eol + (spoilt ? shape.keyword : "endstream")},
                {5, "<</Type/Page/Contents 6 0 R" + page + "/Parent 2 0 R>>"},
                {6, "<</Length " + std::to_string(second.size()) + ">>stream\r\n" + second + "\r\nendstream"},
                {7, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}})
        .bytes;
}

}  // namespace

// qpdf and poppler read the words of both pages of every spoilt shape, the
// first page's stream to its /Length; MuPDF too where the data are Flate
// (plain data it runs on to the next "endstream" of the file, the second
// page's, and draws the second page's words on the first).
TEST(damaged_files, the_other_readers_draw_a_page_whose_endstream_is_spoilt) {
    for (const spoilt_endstream_shape& shape : spoilt_endstream_shapes()) {
        SCOPED_TRACE(shape.name());
        const std::string bytes = spoilt_endstream_pdf(shape, true);
        EXPECT_EQ(test::qpdf_page_texts(bytes), spoilt_endstream_words);
        EXPECT_EQ(test::poppler_page_texts(bytes), spoilt_endstream_words);
        const std::vector<std::string> mupdf = test::mupdf_page_texts(bytes);
        if (shape.flate) {
            EXPECT_EQ(mupdf, spoilt_endstream_words);
        } else {
            EXPECT_EQ(mupdf,
                      (std::vector<std::string>{spoilt_endstream_words[0] + "\n" + spoilt_endstream_words[1],
                                                spoilt_endstream_words[1]}));
        }
    }
}

class spoilt_endstream_in_every_step : public ::testing::TestWithParam<std::size_t> {};

// Every step writes for a page whose "endstream" is spoilt in place what it
// writes for the sound file: the stream read to its /Length, the page drawn
// (never a blank page whose /Contents is a dictionary), each output page's
// words as poppler and MuPDF give them those of the sound file's output,
// and qpdf's check clean.
TEST_P(spoilt_endstream_in_every_step, writes_what_the_sound_file_gives) {
    const spoilt_endstream_shape shape = spoilt_endstream_shapes()[GetParam()];
    SCOPED_TRACE(shape.name());
    const std::string spoilt = spoilt_endstream_pdf(shape, true);
    const std::string sound = spoilt_endstream_pdf(shape, false);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages expected =
                test::run_step_pages(tools, word, line, sound, test::page_renderer::none);
            const test::step_pages got =
                test::run_step_pages(tools, word, line, spoilt, test::page_renderer::none);
            ASSERT_EQ(expected.said, "");
            EXPECT_EQ(got.said, "");
            EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            ASSERT_EQ(got.files.size(), expected.files.size());
            for (const auto& [name, bytes] : expected.files) {
                SCOPED_TRACE(name);
                const auto found = got.files.find(name);
                ASSERT_NE(found, got.files.end());
                const std::vector<std::string> words = test::poppler_page_texts(bytes);
                ASSERT_FALSE(words.empty());
                EXPECT_EQ(test::poppler_page_texts(found->second), words);
                EXPECT_EQ(test::mupdf_page_texts(found->second), test::mupdf_page_texts(bytes));
            }
        });
}

INSTANTIATE_TEST_SUITE_P(shapes, spoilt_endstream_in_every_step,
                         ::testing::Range<std::size_t>(0, spoilt_endstream_shapes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char c : spoilt_endstream_shapes()[info.param].name())
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Only a table that cannot be followed to the catalog costs a scan of the
// file: sound files (classic, cross-reference streams, object streams), and
// tables that are read as they are written (comments after rows, /Filter
// null, the TIFF predictor, a "startxref" that names nothing beside the one
// table), are read by their tables.
TEST(damaged_files, only_a_table_that_cannot_be_followed_is_rebuilt) {
    const std::string sound = test::sound_text_pdf({"P1", "P2"});
    for (const std::string& file : {sound, test::to_form(sound, test::pdf_form::xref_stream),
                                    test::to_form(sound, test::pdf_form::object_streams)}) {
        test::read_result r;
        test::analyze_file(r, file);
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.state.xref_rebuilt);
        EXPECT_EQ(r.state.pages.size(), 2u);
    }
    // A file whose end names no table ("no startxref") is what its objects
    // give, as other readers rebuild it.
    const std::set<std::string> rebuilt = {
        "offsets -000000001 and startxref -1",
        "startxref at an object",
        "a table without subsection head",
        "an entry that is no entry",
        "a /Prev that is a string",
        "a /Prev of a real number",
        "a /Prev to its own section",
        "an update of catalog, tree and page 1 whose /Prev is its own",
        "an update of the catalog alone whose /Prev is its own",
        test::lost_startxref_outline_fixture,
        "an embedded PDF in stream data, the table lost",
        "an attached PDF ahead of page 2, the table keyword damaged",
        "an attached PDF first, its indirect /Length after, the table lost",
        "an attached PDF first, its indirect /Length before, the table lost",
        "an attached PDF first, its indirect /Length nowhere, the table lost",
        "a content stream without endstream, the table keyword and startxref wrong",
        "a content stream without endstream before the catalog, the table lost",
        "a content stream 5 bytes shorter than its /Length without endstream, the table lost",
        "a content stream 3 bytes longer than its /Length without endstream, the table lost",
        "a content stream 6 bytes shorter than its indirect /Length without endstream, the table lost",
        "an update that adds /Encrypt, its startxref missing its table",
        "an object stream typed /Obj#53tm and a table typed /X#52ef, its startxref lost",
        "a second subsection head past 32 bits",
        "the only subsection head past 32 bits",
        "keys written twice in a file whose table is rebuilt",
        "no startxref"};
    for (const test::damaged_fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        test::read_result r;
        test::analyze_file(r, f.bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.port.messages.empty()) << r.port.messages.front();
        EXPECT_EQ(r.state.xref_rebuilt, rebuilt.count(f.name) == 1);
        EXPECT_EQ(r.state.pages.size(), test::texts_we_read(f).size());
    }
}

// A file rebuilt from its objects is the objects found: the free rows of an
// update that "startxref" does not lead to free nothing, and the outline
// they name is read, as qpdf and MuPDF show it.
TEST(damaged_files, a_rebuilt_table_keeps_what_an_unfollowed_update_frees) {
    const auto fixture = std::find_if(
        fixtures().begin(), fixtures().end(),
        [](const test::damaged_fixture& f) { return f.name == test::lost_startxref_outline_fixture; });
    ASSERT_NE(fixture, fixtures().end());
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", fixture->bytes);
    const auto mupdf = test::run_program({"mutool", "show", (dir / "in.pdf").string(), "outline"});
    EXPECT_NE(mupdf.output.find(test::kept_outline_title), std::string::npos) << mupdf.output;
    test::run_program({"qpdf", "--qdf", (dir / "in.pdf").string(), (dir / "qpdf.pdf").string()});
    EXPECT_NE(test::read_bytes(dir / "qpdf.pdf").find(test::kept_outline_title), std::string::npos);

    test::read_result r;
    test::analyze_file(r, fixture->bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_NE(pdf::get_object(r.state, 8, r.port).find("/Type /Outlines"), std::string::npos);
    EXPECT_NE(pdf::get_object(r.state, 9, r.port).find(test::kept_outline_title), std::string::npos);
    EXPECT_TRUE(r.port.messages.empty());
}

// A long file whose appended update, a new catalog, names its own section
// as /Prev: the reader gives all its pages, as qpdf and poppler do, the
// update standing and the scan finding the rest.
TEST(damaged_files, a_long_file_whose_update_loops_to_itself_keeps_every_page) {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<std::string> texts;
    for (int k = 1; k <= 30; ++k) {
        texts.push_back("P" + std::to_string(k));
        test::page_spec page;
        page.media = test::box{0, 0, 595, 842};
        page.content = "BT /F1 24 Tf 72 720 Td (" + texts.back() + ") Tj ET";
        page.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        b.add_page(page);
    }
    const std::string sound = b.build();
    const int size = std::stoi(sound.substr(sound.rfind("/Size ") + 6));
    std::string looped = test::pdf_builder::append_update(
        sound,
        {{b.catalog_number(), "<< /Type /Catalog /Pages " + std::to_string(b.pages_root_number()) +
                                  " 0 R /PageLayout /OneColumn >>"}},
        b.catalog_number(), size);
    const std::size_t at = looped.rfind("startxref") + 10;
    const std::string self = looped.substr(at, looped.find('\n', at) - at);
    const std::size_t prev = looped.rfind("/Prev ") + 6;
    looped.replace(prev, looped.find(' ', prev) - prev, self);
    ASSERT_EQ(test::qpdf_page_texts(looped), texts);

    test::read_result r;
    test::analyze_file(r, looped);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.port.messages.empty());
    EXPECT_EQ(r.state.pages.size(), texts.size());
    EXPECT_NE(r.state.root_object.find("/OneColumn"), std::string::npos);
    ASSERT_EQ(r.state.cxstream.size(), texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_EQ(r.state.cxstream[k].size(), 1u);
        EXPECT_NE(pdf::get_object(r.state, r.state.cxstream[k][0], r.port).find("(" + texts[k] + ")"),
                  std::string::npos)
            << k;
    }
}

// A file that is encrypted (its trailer's /Encrypt a dictionary) is still
// refused by every tool with the reader's refusal, junk before its header
// or not.
TEST(damaged_files, a_real_encrypted_file_is_refused_by_every_step) {
    const std::string locked =
        test::to_form(test::sound_text_pdf({"P1", "P2"}), test::pdf_form::owner_encrypted);
    for (const std::string& file : {locked, "X-Mailer: a print shop's job line\r\n" + locked}) {
        SCOPED_TRACE(file.substr(0, 8));
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got = test::run_step_pages(tools, word, line, file);
                EXPECT_NE(got.said.find("Cannot process this PDF file. It is encrypted."), std::string::npos)
                    << got.said;
                EXPECT_TRUE(got.pages.empty());
            });
    }
}

// An upload cut short (its table lost with its end, and with it pages,
// their content or the fields their widgets name) is refused by every
// step with a message that names the file, and nothing is written: the
// other readers cannot open the long form's cut copies, and written out
// its last pages would be blank and its fields lead nowhere.
TEST(damaged_files, an_upload_cut_short_is_refused_by_every_step_by_name) {
    const test::long_form form = test::cut_long_form(12);
    for (const test::cut_file& cut : form.cut_short) {
        SCOPED_TRACE(cut.name);
        test::temp_folder dir;
        test::write_bytes(dir / "in.pdf", cut.bytes);
        EXPECT_EQ(test::run_program({"qpdf", "--check", (dir / "in.pdf").string()}).exit_code, 2);
    }
    for (const test::cut_file& cut : test::cut_short_fixtures()) {
        SCOPED_TRACE(cut.name);
        test::read_result r;
        test::analyze_file(r, cut.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.state.xref_rebuilt);
        ASSERT_EQ(r.port.messages.size(), 1u);
        EXPECT_TRUE(test::is_incomplete_file_refusal(r.port.messages.front(), "")) << r.port.messages.front();
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, cut.bytes, test::page_renderer::none);
                // Named once: the library's steps (combine, document pages) give
                // the reader's refusal as it is, as every other step does.
                EXPECT_TRUE(test::is_incomplete_file_refusal(got.said, "job.pdf")) << got.said;
                EXPECT_TRUE(got.files.empty());
            });
    }
}

// The library layer (document pages and combine read through it) refuses
// a cut file by its name, once, as every other tool does.
TEST(damaged_files, the_library_layer_refuses_an_upload_cut_short_by_name) {
    const test::long_form form = test::cut_long_form(12);
    test::temp_folder dir;
    for (const test::cut_file& cut : form.cut_short) {
        SCOPED_TRACE(cut.name);
        test::write_bytes(dir / "upload.pdf", cut.bytes);
        pdf::pdf_library_document document;
        const pdf::import_result opened = document.open_import(dir / "upload.pdf");
        EXPECT_FALSE(opened.result.ok);
        EXPECT_TRUE(test::is_incomplete_file_refusal(opened.result.message, "upload.pdf"))
            << opened.result.message;
    }
    for (const test::cut_file& cut : form.table_cut) {
        SCOPED_TRACE(cut.name);
        test::write_bytes(dir / "upload.pdf", cut.bytes);
        pdf::pdf_library_document document;
        const pdf::import_result opened = document.open_import(dir / "upload.pdf");
        EXPECT_TRUE(opened.result.ok) << opened.result.message;
        EXPECT_EQ(document.page_count(), 12);
    }
}

// A copy whose table alone is cut lacks nothing: it is rebuilt from its
// objects and read as the whole file is, as MuPDF reads it (qpdf and
// poppler find no trailer), and rotate, tile, document pages and combine
// write for it what they write for the whole file.
TEST(damaged_files, a_copy_whose_table_alone_is_cut_reads_as_the_whole_file) {
    const test::long_form form = test::cut_long_form(12);
    for (const test::cut_file& cut : form.table_cut) {
        SCOPED_TRACE(cut.name);
        EXPECT_EQ(test::mupdf_page_texts(cut.bytes), test::mupdf_page_texts(form.whole));
        test::read_result r;
        test::analyze_file(r, cut.bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.port.messages.empty());
        EXPECT_EQ(r.state.pages.size(), 12u);
    }
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    for (const std::string word : {"rotate", "tile", "page", "combine"}) {
        SCOPED_TRACE(word);
        const std::string line = settings.count(word) ? settings.at(word) : "";
        const test::step_pages expected = test::run_step_pages(tools, word, line, form.whole);
        ASSERT_EQ(expected.said, "");
        test::expect_same_pages(expected,
                                test::run_step_pages(tools, word, line, form.table_cut.front().bytes));
    }
}

namespace {

// What step `word` adds at its peak to the memory of a process of its own
// that runs it on `bytes`, in megabytes, and what the step said.
struct peak_run {
    long megabytes = -1;
    bool wrote = false;
};
// What `run` adds at its peak to the memory of a process of its own, and
// what it answered.
peak_run peak_of(const std::function<bool()>& run) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const bool answered = run();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long result[2] = {(after.ru_maxrss - before.ru_maxrss) / 1024, answered ? 1L : 0L};
        [[maybe_unused]] const auto written = ::write(pipe_ends[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    long result[2] = {-1, 0};
    const auto got = ::read(pipe_ends[0], result, sizeof result);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof result)) return {};
    return {result[0], result[1] != 0};
}
peak_run step_peak(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                   const std::string& bytes) {
    return peak_of([&] {
        return !test::run_step_pages(tools, word, line, bytes, test::page_renderer::none).files.empty();
    });
}

// What a run of a step on a small file may add to its memory, the sanitizer
// build's own overhead included: far below the gigabytes the bombs claim.
constexpr long most_step_megabytes = 400;

std::string write_and_list_fonts(const test::temp_folder& dir, const std::string& bytes) {
    test::write_bytes(dir / "out.pdf", bytes);
    return test::run_program({"pdffonts", (dir / "out.pdf").string()}).output;
}

}  // namespace

// A small file whose object streams each hold one font and then a gigabyte
// of blanks is read at the cost of what its streams list: six such streams
// through the steps that copy or place pages, one through every step, and
// one whose table stream holds a gigabyte of blanks after its rows. Each
// run stays far below the gigabytes claimed, every output passes qpdf
// --check and names the fonts the streams held, as poppler reads them.
TEST(damaged_files, object_stream_bombs_cost_what_their_objects_need) {
    const auto tools = tools::builtin_tools();
    const std::uint64_t gigabyte = std::uint64_t{1} << 30;
    const std::string six = test::object_stream_bomb_pdf(6, gigabyte);
    EXPECT_LT(six.size(), std::size_t{8} << 20);
    test::temp_folder dir;
    for (const std::string word : {"rotate", "bookmarks", "ups", "page", "combine"}) {
        SCOPED_TRACE(word);
        const auto settings = test::writing_settings();
        const std::string line = settings.count(word) ? settings.at(word) : "";
        const peak_run peak = step_peak(tools, word, line, six);
        std::printf("%s on six streams of a gigabyte of blanks: %ld MB at its peak\n", word.c_str(),
                    peak.megabytes);
        EXPECT_TRUE(peak.wrote);
        EXPECT_GE(peak.megabytes, 0);
        EXPECT_LT(peak.megabytes, most_step_megabytes);
    }
    const test::step_pages rotated =
        test::run_step_pages(tools, "rotate", "", six, test::page_renderer::none);
    ASSERT_EQ(rotated.files.size(), 1u) << rotated.said;
    EXPECT_TRUE(rotated.faults.empty()) << rotated.faults.begin()->second;
    const std::string listed = write_and_list_fonts(dir, rotated.files.begin()->second);
    std::size_t helvetica = 0;
    for (std::size_t at = listed.find("Helvetica"); at != std::string::npos;
         at = listed.find("Helvetica", at + 1))
        ++helvetica;
    EXPECT_EQ(helvetica, 6u) << listed;
    // The inspection tools read it as the steps do: its six fonts listed.
    const peak_run inspected = peak_of([&] {
        pdf::reader_state state;
        state.options = inspect::information_options(geometry::unit::mm);
        state.mb = six;
        pdf::blank(state);
        base::silent_user_port quiet;
        return inspect::read_document(state, quiet).read && inspect::list_fonts(state, quiet).size() == 6;
    });
    EXPECT_TRUE(inspected.wrote);
    EXPECT_LT(inspected.megabytes, most_step_megabytes);

    for (const std::string& file :
         {test::object_stream_bomb_pdf(1, gigabyte), test::object_stream_bomb_pdf(1, 0, 0, gigabyte)}) {
        EXPECT_LT(step_peak(tools, "rotate", "", file).megabytes, most_step_megabytes);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, file, test::page_renderer::none);
                ASSERT_FALSE(got.files.empty()) << got.said;
                EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
                for (const auto& [name, bytes] : got.files) {
                    SCOPED_TRACE(name);
                    EXPECT_NE(write_and_list_fonts(dir, bytes).find("Helvetica"), std::string::npos);
                }
            });
    }
}

// An object stream that lists an object further into its data than the
// whole file may inflate to, over data that run on that far, is refused by
// name once it has inflated that much, by the copy path and the library
// layer alike; a stream whose objects lie within the bound is read.
TEST(damaged_files, a_file_whose_object_streams_reach_past_its_bound_is_refused_by_name) {
    const auto tools = tools::builtin_tools();
    const std::string far =
        test::object_stream_bomb_pdf(1, std::uint64_t{1200} << 20, std::uint64_t{1100} << 20);
    const auto settings = test::writing_settings();
    for (const std::string word : {"rotate", "page", "combine"}) {
        SCOPED_TRACE(word);
        const std::string line = settings.count(word) ? settings.at(word) : "";
        const test::step_pages got = test::run_step_pages(tools, word, line, far, test::page_renderer::none);
        EXPECT_NE(got.said.find(pdf::inflation_refusal("job.pdf", far.size())), std::string::npos)
            << got.said;
        EXPECT_TRUE(got.files.empty());
    }
    test::read_result r;
    test::analyze_file(r, test::object_stream_bomb_pdf(1, std::uint64_t{8} << 20, std::uint64_t{4} << 20));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.state.pages.size(), 1u);
}

}  // namespace orvane

namespace orvane {
namespace {

// A file of one page whose object stream holds a 62 MB array of small
// numbers, just under what the file may inflate to, goes through every
// step within four times the array plus 64 MB (parsed, the array would
// take some 4.7 GB): what each step holds at its peak beyond what it holds
// for the same file with an array of one number. Each output is whole:
// its page shows its text, the array comes through; and a file whose array
// is only just longer than what the carry reads passes qpdf --check
// through every step (qpdf takes 18 s and 9 GB to check a 62 MB array). An
// array that is the only object of its stream is read too.
TEST(damaged_files, one_large_value_costs_a_bounded_multiple_of_its_text_in_every_step) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(test::bench_program())) << test::bench_program();
    constexpr std::uint64_t items = 31'000'000;  // "1 " each: 62 MB
    const std::string large = test::large_array_pdf(items, test::large_array_at::catalog);
    const std::string small = test::large_array_pdf(1, test::large_array_at::catalog);
    EXPECT_LT(large.size(), std::size_t{128} << 10);
    const long bound = static_cast<long>((4 * (2 * items + 2) >> 20) + 64);
    test::temp_folder dir;
    std::vector<std::tuple<std::string, std::string, fs::path>> runs;
    test::for_each_page_step(
        [&](const scripts::tool_registry&, const std::string& word, const std::string& line) {
            for (const auto* bytes : {&large, &small}) {
                const fs::path folder = dir / (word + (bytes == &large ? "_large" : "_small"));
                fs::create_directory(folder);
                test::write_bytes(folder / "job.pdf", *bytes);
                runs.emplace_back(word, line, folder);
            }
        });
    // A few at a time: each holds some hundreds of MB under the sanitizers.
    std::vector<test::bench_run> peaks;
    for (std::size_t from = 0; from < runs.size(); from += 6) {
        const std::vector<std::tuple<std::string, std::string, fs::path>> some(
            runs.begin() + static_cast<std::ptrdiff_t>(from),
            runs.begin() + static_cast<std::ptrdiff_t>(std::min(from + 6, runs.size())));
        for (const test::bench_run& peak : test::bench_peaks(some)) peaks.push_back(peak);
    }
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
        const std::string& word = std::get<0>(runs[k]);
        SCOPED_TRACE(word);
        ASSERT_GE(peaks[k].megabytes, 0);
        ASSERT_GE(peaks[k + 1].megabytes, 0);
        std::printf("%s on a 62 MB array: %ld MB at its peak, %ld MB with an array of one number\n",
                    word.c_str(), peaks[k].megabytes, peaks[k + 1].megabytes);
        EXPECT_LE(peaks[k].megabytes - peaks[k + 1].megabytes, bound);
        // Each output as the file of one number gives it (a step that
        // refuses a file of one page refuses both), with its page's text
        // and the array's bytes.
        const auto outputs_in = [](const fs::path& folder) {
            std::vector<fs::path> outputs;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().filename() != "job.pdf" && e.path().extension() == ".pdf")
                    outputs.push_back(e.path());
            return outputs;
        };
        const std::vector<fs::path> outputs = outputs_in(std::get<2>(runs[k]));
        EXPECT_EQ(peaks[k].status, peaks[k + 1].status);
        EXPECT_EQ(outputs.size(), outputs_in(std::get<2>(runs[k + 1])).size());
        for (const fs::path& out : outputs) {
            // The array comes through, packed where the output packs it.
            EXPECT_GT(test::unpacked(test::read_bytes(out)).size(), 2 * items);
            const std::string text = test::run_program({"pdftotext", "-q", out.string(), "-"}).output;
            EXPECT_NE(text.find("P1"), std::string::npos) << out.filename();
        }
    }

    constexpr std::uint64_t just_past_the_carry = (base::limits::max_carried_value_bytes / 2) + 1000;
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone in its stream" : "with a number after it");
        const std::string file = test::large_array_pdf(
            just_past_the_carry, alone ? test::large_array_at::page : test::large_array_at::catalog, alone);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                if (alone && word != "rotate") return;
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, file, test::page_renderer::none);
                ASSERT_FALSE(got.files.empty()) << got.said;
                EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            });
    }
}

}  // namespace
}  // namespace orvane
