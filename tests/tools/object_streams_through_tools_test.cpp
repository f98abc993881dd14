// A file whose objects stand in object streams is written as modern files
// are: every step word packs the output's own objects into object streams
// of its own and closes it with a cross-reference stream, and the output
// reads, in qpdf, poppler, MuPDF and pypdf, as what the same step writes
// from the same file held in a classic table, which keeps its classic
// table.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/linked_pdf.h"
#include "support/parts_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// How a file's last table is written, from what its last "startxref"
// leads to, and how many objects qpdf finds packed in object streams.
struct table_read {
    bool classic = false;
    bool stream = false;
    std::size_t packed = 0;
};

table_read table_of(const fs::path& file) {
    const std::string bytes = test::read_bytes(file);
    table_read read;
    const std::size_t startxref = bytes.rfind("startxref");
    if (startxref == std::string::npos) return read;
    const std::size_t at = std::stoull(bytes.substr(bytes.find_first_of("0123456789", startxref)));
    read.classic = bytes.compare(at, 4, "xref") == 0;
    read.stream =
        std::regex_search(bytes.substr(at, 200), std::regex(R"(^\d+ 0 obj\s*<<[^>]*/Type\s*/XRef)"));
    const std::string shown = test::run_program({"qpdf", "--show-xref", file.string()}).output;
    for (std::size_t k = shown.find(": compressed;"); k != std::string::npos;
         k = shown.find(": compressed;", k + 1))
        ++read.packed;
    return read;
}

// What pypdf reads of a file: each page's box, words and annotations (the
// subtype, the rectangle, a link's page), the fields with their values and
// the outline with each item's page.
std::string pypdf_reading(const fs::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return "no pypdf";
    return test::run_program(
               {*python, "-c",
                "import sys, pypdf\n"
                "r = pypdf.PdfReader(sys.argv[1], strict=True)\n"
                "num = lambda v: [round(float(x), 1) for x in v]\n"
                "def page_of(d):\n"
                "    try: return r.get_destination_page_number(d)\n"
                "    except Exception: return None\n"
                "for p in r.pages:\n"
                "    print('page', num(p.mediabox), ' '.join(p.extract_text().split()))\n"
                "    for a in p.get('/Annots') or []:\n"
                "        a = a.get_object()\n"
                "        d = a.get('/Dest')\n"
                "        act = a.get('/A')\n"
                "        act = act.get_object() if act is not None else {}\n"
                "        print(' annot', a.get('/Subtype'), num(a.get('/Rect', [])), act.get('/URI'),\n"
                "              r._get_page_number_by_indirect(d[0]) if isinstance(d, "
                "pypdf.generic.ArrayObject) "
                "else d)\n"
                "for k, v in sorted((r.get_fields() or {}).items()):\n"
                "    print('field', k, v.get('/V'))\n"
                "def walk(items, depth):\n"
                "    for it in items:\n"
                "        if isinstance(it, list): walk(it, depth + 1)\n"
                "        else: print('item', depth, it.title, page_of(it))\n"
                "walk(r.outline, 0)\n",
                file.string()})
        .output;
}

// What poppler, MuPDF and qpdf read of a file beside its pictures: every
// word where it stands, the page sizes, the outline each reads, the pages
// qpdf lists.
std::string outside_reading(const fs::path& file) {
    std::string read;
    const test::file_words words = test::words_of(file);
    for (std::size_t p = 0; p < words.pages.size(); ++p)
        for (const test::placed_word& w : words.pages[p])
            read += std::to_string(p) + " " + w.text + " " + std::to_string(static_cast<int>(w.box.x_min)) +
                    " " + std::to_string(static_cast<int>(w.box.y_min)) + "\n";
    read += words.output;
    for (const auto& size : test::pdfinfo_page_sizes(file))
        read += "size " + std::to_string(size.width) + " " + std::to_string(size.height) + "\n";
    for (const auto& [name, outline] :
         {std::pair{"mutool", test::mutool_outline(file)}, std::pair{"poppler", test::poppler_outline(file)}})
        for (const test::bookmark& b : outline)
            read += std::string(name) + " " + std::to_string(b.depth) + " " + b.title + " " +
                    std::to_string(b.page) + "\n";
    if (const auto doc = test::qpdf_json(file))
        read += "qpdf pages " + std::to_string(test::qpdf_pages(*doc).size()) + "\n";
    return read;
}

// The step words that read pages, each a case of its own.
std::vector<std::string> page_step_words() {
    std::vector<std::string> words;
    for (const std::string& word : tools::builtin_tools().words())
        if (word != "jpeg_pdf" && word != "blank_pdf") words.push_back(word);
    return words;
}

class object_stream_input : public ::testing::TestWithParam<std::string> {};

TEST_P(object_stream_input, is_packed_by_the_step_and_reads_as_its_classic_twin) {
    const std::string word = GetParam();
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    const auto given = settings.find(word);
    const std::string line = given == settings.end() ? "" : given->second;
    const test::step_pages from_classic =
        test::run_step_pages(tools, word, line, test::parts_pdf_classic(), test::page_renderer::mupdf);
    const test::step_pages from_packed =
        test::run_step_pages(tools, word, line, test::parts_pdf(), test::page_renderer::mupdf);
    ASSERT_EQ(from_classic.said, "");
    // The same files, drawn page for page alike by MuPDF, and qpdf finds
    // no fault in them.
    test::expect_same_pages(from_classic, from_packed);
    ASSERT_FALSE(from_packed.files.empty());
    const test::temp_folder dir;
    for (const auto& [name, bytes] : from_packed.files) {
        SCOPED_TRACE(name);
        const auto twin = from_classic.files.find(name);
        ASSERT_NE(twin, from_classic.files.end());
        const fs::path out = dir / ("packed_" + name), classic_out = dir / ("classic_" + name);
        test::write_bytes(out, bytes);
        test::write_bytes(classic_out, twin->second);
        const auto check = test::qpdf_check(out);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;

        const table_read packed_table = table_of(out), classic_table = table_of(classic_out);
        EXPECT_TRUE(packed_table.stream);
        EXPECT_FALSE(packed_table.classic);
        EXPECT_GT(packed_table.packed, 0u);
        EXPECT_TRUE(classic_table.classic);
        EXPECT_FALSE(classic_table.stream);
        EXPECT_EQ(classic_table.packed, 0u);
        EXPECT_EQ(twin->second.find("/ObjStm"), std::string::npos);

        // What the output holds is what its trailer reaches, besides its
        // own object streams and table.
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(test::unreached_objects(*doc, out), std::vector<std::string>{});

        EXPECT_EQ(outside_reading(out), outside_reading(classic_out));
        EXPECT_EQ(pypdf_reading(out), pypdf_reading(classic_out));
    }
}

INSTANTIATE_TEST_SUITE_P(every_step, object_stream_input, ::testing::ValuesIn(page_step_words()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orvane
