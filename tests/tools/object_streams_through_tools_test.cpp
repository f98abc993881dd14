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
#include <set>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/linked_pdf.h"
#include "support/parts_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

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

// A long file as LaTeX writes one, in object streams: each page with a
// resource dictionary of its own, links whose actions stand apart, and on
// every fifth page a figure drawn as a form whose resources name a
// graphics state; every page sets its text in the same five fonts, each
// with its widths and descriptor.
std::string long_typeset_file(int pages, bool named_destinations = false) {
    test::pdf_builder b;
    std::string fonts;
    for (int f = 0; f < 5; ++f) {
        const int widths = b.add_object("[" + std::string(200, ' ') + "500 500 250]");
        const int descriptor = b.add_object(
            "<< /Type /FontDescriptor /FontName /Times-Roman /Flags 4 "
            "/FontBBox [-168 -218 1000 898] /ItalicAngle 0 /StemV 84 >>");
        const int font = b.add_object(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 32 "
            "/LastChar 34 /Widths " +
            std::to_string(widths) + " 0 R /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
        fonts += "/F" + std::to_string(f) + " " + std::to_string(font) + " 0 R ";
    }
    for (int p = 0; p < pages; ++p) {
        std::string annots;
        for (int k = 0; k < 3; ++k) {
            const int action =
                b.add_object("<< /S /GoTo /D (section." + std::to_string((p * 7 + k) % pages) + ") >>");
            const int y = 700 - 40 * k;
            annots += std::to_string(b.add_object(
                          "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [72 " + std::to_string(y) +
                          " 140 " + std::to_string(y + 10) + "] /A " + std::to_string(action) + " 0 R >>")) +
                      " 0 R ";
        }
        std::string figure;
        if (p % 5 == 2) {
            const int state = b.add_object("<< /Type /ExtGState /CA 0.5 /ca 0.5 >>");
            const int resources =
                b.add_object("<< /ExtGState << /G0 " + std::to_string(state) + " 0 R >> >>");
            const int form = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources " +
                                              std::to_string(resources) + " 0 R",
                                          "/G0 gs 0 0 m 100 100 l S");
            figure = " /XObject << /Fig " + std::to_string(form) + " 0 R >>";
        }
        const int resources =
            b.add_object("<< /Font << " + fonts + ">>" + figure + " /ProcSet [/PDF /Text] >>");
        test::page_spec page;
        page.media = test::box{0, 0, 612, 792};
        page.content = "BT /F0 10 Tf 72 740 Td (Section " + std::to_string(p + 1) + ") Tj ET" +
                       (figure.empty() ? "" : " q 1 0 0 1 300 300 cm /Fig Do Q");
        page.extra = "/Resources " + std::to_string(resources) + " 0 R /Annots [" + annots + "]";
        b.add_page(page);
    }
    if (named_destinations) {
        // One name tree of every section, a leaf of some kilobytes, and
        // the document's information, as pdfTeX writes them.
        std::string names;
        for (int p = 0; p < pages; ++p)
            names += "(section." + std::to_string(p) + ") [" + std::to_string(b.page_numbers()[p]) +
                     " 0 R /XYZ 72 770 null] ";
        const int dests = b.add_object("<< /Names [" + names + "] >>");
        b.set_catalog_extra("/Names << /Dests " + std::to_string(dests) + " 0 R >>");
        const int info = b.add_object("<< /Creator (TeX) /Producer (pdfTeX-1.40.25) >>");
        b.set_trailer_extra("/Info " + std::to_string(info) + " 0 R");
    }
    return test::to_form(b.build(), test::pdf_form::object_streams);
}

// Where qpdf finds each packed object: "N 0 R" to its object stream.
std::map<std::string, std::string> packed_objects(const fs::path& file) {
    std::map<std::string, std::string> in;
    const std::string rows = test::run_program({"qpdf", "--show-xref", file.string()}).output;
    const std::regex row("(\\d+)/(\\d+): compressed; stream = (\\d+)");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
        in[(*it)[1].str() + " " + (*it)[2].str() + " R"] = (*it)[3].str();
    return in;
}

// A packed output keeps each page's objects together, as readers that keep
// only a few object streams inflated take them: the page and what it
// reaches first (its resources, links and their actions, a figure's
// resources) stand in two object streams at most, the fonts every page
// shares apart, no stream holds more than 100 objects, and none
// inflates to more than a few tens of kilobytes.
TEST(object_streams_through_tools, a_pages_objects_stand_together_in_at_most_two_streams) {
    constexpr int pages = 160;
    const std::string source = long_typeset_file(pages);
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    std::map<std::string, std::string> lines = {
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages)}};
    const test::temp_folder dir;
    for (const std::string word :
         {"rotate", "page", "combine", "pagebox", "opacity", "page_labels", "scale"}) {
        SCOPED_TRACE(word);
        const std::string line = lines.count(word)      ? lines.at(word)
                                 : settings.count(word) ? settings.at(word)
                                                        : std::string();
        const test::step_pages run =
            test::run_step_pages(tools, word, line, source, test::page_renderer::none);
        ASSERT_EQ(run.said, "");
        ASSERT_FALSE(run.files.empty());
        for (const auto& [name, bytes] : run.files) {
            SCOPED_TRACE(name);
            const fs::path out = dir / (word + "_" + name);
            test::write_bytes(out, bytes);
            EXPECT_QPDF_CHECK_OK(out);
            const std::map<std::string, std::string> in = packed_objects(out);
            std::map<std::string, int> held;
            for (const auto& [object, stream] : in) ++held[stream];
            ASSERT_GT(held.size(), 3u);
            for (const auto& [stream, count] : held) EXPECT_LE(count, 100) << stream;

            const auto doc = test::qpdf_json_pages(out);
            ASSERT_TRUE(doc);
            const json_value& objects = (*doc)["qpdf"].items.at(1);
            const std::vector<std::string> page_list = test::qpdf_pages(*doc);
            ASSERT_GE(page_list.size(), static_cast<std::size_t>(pages));
            const std::set<std::string> is_page(page_list.begin(), page_list.end());
            // Ghostscript unpacks a stream from its start for each page it
            // takes: no stream inflates to more than a few tens of
            // kilobytes (32 KB of values, and the page's objects that
            // pass it).
            for (const auto& [stream, count] : held) {
                const auto inflated = test::run_program(
                    {"qpdf", "--show-object=" + stream, "--filtered-stream-data", out.string()});
                EXPECT_LE(inflated.output.size(), std::size_t{40} << 10) << stream;
            }
            // What each page reaches, not through its parent or another page.
            std::vector<std::set<std::string>> reached(page_list.size());
            std::map<std::string, int> reached_by;
            for (std::size_t p = 0; p < page_list.size(); ++p) {
                std::vector<std::string> todo{page_list[p]};
                reached[p].insert(page_list[p]);
                while (!todo.empty()) {
                    const json_value& object = objects["obj:" + todo.back()];
                    todo.pop_back();
                    const json_value& value =
                        object.has("stream") ? object["stream"]["dict"] : object["value"];
                    const auto walk = [&](const json_value& v, const auto& self) -> void {
                        if (v.type == json_value::kind::string) {
                            if (v.text.ends_with(" R") && objects.has("obj:" + v.text) &&
                                !is_page.count(v.text) && reached[p].insert(v.text).second)
                                todo.push_back(v.text);
                            return;
                        }
                        for (std::size_t k = 0; k < v.items.size(); ++k)
                            if (v.keys.empty() || (v.keys[k] != "/Parent" && v.keys[k] != "/P"))
                                self(v.items[k], self);
                    };
                    walk(value, walk);
                }
                for (const std::string& n : reached[p]) ++reached_by[n];
            }
            for (std::size_t p = 0; p < page_list.size(); ++p) {
                std::set<std::string> streams;
                for (const std::string& n : reached[p])
                    if (reached_by[n] == 1 && in.count(n)) streams.insert(in.at(n));
                EXPECT_LE(streams.size(), 2u) << "page " << p + 1;
            }
        }
    }
}

// poppler reads every page dictionary and its resource dictionary on its
// way to the page it draws, and the catalog first: a document pages or
// combine output keeps each page with its resources in a stream of page
// dictionaries and resources alone, never beside the links, actions and
// fonts it draws only when drawn, and the catalog apart from the name
// tree of every destination.
TEST(object_streams_through_tools, pages_and_their_resources_stand_apart_from_what_they_draw) {
    constexpr int pages = 60;
    const std::string source = long_typeset_file(pages, true);
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    for (const auto& [word, line] : std::map<std::string, std::string>{
             {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages)},
             {"combine", ""},
             {"page_reversed", "even_odd~0,0,0,1,0,0,0,0,0"}}) {
        SCOPED_TRACE(word);
        const test::step_pages run = test::run_step_pages(tools, word == "page_reversed" ? "page" : word,
                                                          line, source, test::page_renderer::none);
        ASSERT_EQ(run.said, "");
        ASSERT_FALSE(run.files.empty());
        for (const auto& [name, bytes] : run.files) {
            SCOPED_TRACE(name);
            const fs::path out = dir / (word + "_" + name);
            test::write_bytes(out, bytes);
            EXPECT_QPDF_CHECK_OK(out);
            const std::map<std::string, std::string> in = packed_objects(out);
            const auto doc = test::qpdf_json_pages(out);
            ASSERT_TRUE(doc);
            const json_value& objects = (*doc)["qpdf"].items.at(1);
            const std::vector<std::string> page_list = test::qpdf_pages(*doc);
            ASSERT_EQ(page_list.size(), static_cast<std::size_t>(pages));
            std::set<std::string> walked(page_list.begin(), page_list.end());
            std::set<std::string> page_streams;
            for (const std::string& p : page_list) {
                ASSERT_EQ(in.count(p), 1u) << p;
                page_streams.insert(in.at(p));
                const json_value& resources = objects["obj:" + p]["value"]["/Resources"];
                ASSERT_EQ(resources.type, json_value::kind::string) << p;
                ASSERT_EQ(in.count(resources.text), 1u) << resources.text;
                EXPECT_EQ(in.at(resources.text), in.at(p)) << p;
                walked.insert(resources.text);
            }
            const std::string root = objects["trailer"]["value"]["/Root"].text;
            ASSERT_EQ(in.count(root), 1u);
            walked.insert(root);
            walked.insert(objects["trailer"]["value"]["/Info"].text);
            for (const auto& [object, stream] : in)
                if (page_streams.count(stream) != 0) EXPECT_EQ(walked.count(object), 1u) << object;
            const std::string tree = objects["obj:" + root]["value"]["/Names"]["/Dests"].text;
            const std::string info = objects["trailer"]["value"]["/Info"].text;
            ASSERT_EQ(in.count(tree), 1u) << tree;
            ASSERT_EQ(in.count(info), 1u) << info;
            EXPECT_NE(in.at(tree), in.at(root));
            EXPECT_NE(in.at(tree), in.at(info));
        }
    }
}

// A file whose small objects stand in an object stream and whose one
// large value, a note whose text is 70 MB of one letter, stands outside it,
// as its producer left it: rotated, the value stays outside the output's
// object streams (packed, the output's streams would inflate past what a
// reader trusts of a file its size, and the next step would refuse it), and
// the output is rotated again.
TEST(object_streams_through_tools, a_long_value_of_one_letter_stays_outside_and_reads_back) {
    constexpr std::size_t letters = std::size_t{70} << 20;
    test::hand_pdf f;
    const std::string content = "0 0 1 rg 10 10 100 100 re f";
    const auto content_at =
        f.add(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    std::string note = "<< /Type /Annot /Subtype /Text /Rect [20 20 40 40] /Contents (";
    note.append(letters, 'a');
    note += ") >>";
    const auto note_at = f.add(5, note);
    std::string().swap(note);
    const auto stream_at =
        f.add_object_stream(6,
                            {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                             {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                             {3,
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                              "/Annots [5 0 R] >>"}},
                            true);
    const std::int64_t table = static_cast<std::int64_t>(f.bytes.size());
    f.add_xref_stream(7,
                      {{0, 0, 65535},
                       {2, 6, 0},
                       {2, 6, 1},
                       {2, 6, 2},
                       {1, content_at, 0},
                       {1, note_at, 0},
                       {1, stream_at, 0},
                       {1, table, 0}},
                      "/Size 8 /Root 1 0 R", {1, 4, 2});
    f.startxref(table);

    const auto tools = tools::builtin_tools();
    const test::step_pages once =
        test::run_step_pages(tools, "rotate", "", f.bytes, test::page_renderer::none);
    std::string().swap(f.bytes);
    ASSERT_EQ(once.said, "");
    ASSERT_EQ(once.files.size(), 1u);
    const std::string& rotated = once.files.begin()->second;
    // The letters stand as they stood, outside any stream.
    EXPECT_GT(rotated.size(), letters);
    const test::temp_folder dir;
    const fs::path out = dir / "rotated.pdf";
    test::write_bytes(out, rotated);
    const std::string rows = test::run_program({"qpdf", "--show-xref", out.string()}).output;
    EXPECT_NE(rows.find("compressed;"), std::string::npos) << rows;
    const test::step_pages twice =
        test::run_step_pages(tools, "rotate", "", rotated, test::page_renderer::none);
    EXPECT_EQ(twice.said, "");
    EXPECT_EQ(twice.files.size(), 1u);
}

}  // namespace
}  // namespace orvane
