#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pdf/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "support/damaged_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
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
    const test::damaged_fixture& f = fixtures()[GetParam()];
    SCOPED_TRACE(f.name);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages& expected = sound_pages(tools, word, line, f);
            test::step_pages got = test::run_step_pages(tools, word, line, f.bytes);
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

// A stream whose /Length is right and whose "endstream" is missing is
// written with the data its length gives, by every step: MuPDF draws each
// output without a syntax error in its content (no "endobj" copied into it).
TEST(damaged_files, a_stream_without_endstream_is_written_with_its_data_alone) {
    const auto fixture = std::find_if(
        fixtures().begin(), fixtures().end(),
        [](const test::damaged_fixture& f) { return f.name == "a content stream without endstream"; });
    ASSERT_NE(fixture, fixtures().end());
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", fixture->bytes);
    // MuPDF draws the file itself with a syntax error: the check can fail.
    EXPECT_NE(test::mutool_draw(dir / "in.pdf").output.find("syntax error"), std::string::npos);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages got =
                test::run_step_pages(tools, word, line, fixture->bytes, test::page_renderer::none);
            ASSERT_FALSE(got.files.empty()) << got.said;
            for (const auto& [name, bytes] : got.files) {
                SCOPED_TRACE(name);
                test::write_bytes(dir / "out.pdf", bytes);
                const std::string drawn = test::mutool_draw(dir / "out.pdf").output;
                EXPECT_EQ(test::mutool_complaints(drawn), "") << drawn;
            }
        });
}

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
        "an attached PDF ahead of page 2, cut short after it",
        "an attached PDF first, its indirect /Length after, the table lost",
        "an attached PDF first, its indirect /Length before, the table lost",
        "an attached PDF first, its indirect /Length nowhere, the table lost",
        "an update that adds /Encrypt, its startxref missing its table",
        "a second subsection head past 32 bits",
        "the only subsection head past 32 bits",
        "keys written twice in a file whose table is rebuilt"};
    for (const test::damaged_fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        test::read_result r;
        test::analyze_file(r, f.bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.port.messages.empty()) << r.port.messages.front();
        EXPECT_EQ(r.state.xref_rebuilt, rebuilt.count(f.name) == 1);
        EXPECT_EQ(r.state.pages.size(), f.page_texts.size());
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

}  // namespace orvane
