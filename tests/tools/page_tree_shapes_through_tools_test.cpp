// Page trees as producers and damaged files write them, through every tool:
// each tool reads the pages by the reader's one walk down /Kids, and a tool
// that keeps the tree keeps it as that walk read it (a node met again, a
// kid that leads back up, an item that is no kid and a node whose /Kids is
// no array left out; its /Count the pages under it), so every output holds
// the pages the tool showed, and passes qpdf --check.
//
// By hand: each tree's pages show the texts of its row in document order,
// laid out as the damaged fixtures' sound files are (A4, Helvetica 24 at
// 72 720), and every output is what the tool writes for the sound file of
// those texts. Each tree is written twice: with a classic table, and with
// every object but the streams in an object stream under a cross-reference
// stream.
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/damaged_pdf.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// Pages 3 and 4 show P1 and P2 (contents 5 and 6), set in font 7; their
// parents and attributes as the row gives them.
using objects = std::map<int, std::string>;

std::string page(int content, const std::string& parent, bool own_attributes = true) {
    return "<< /Type /Page /Parent " + parent + " 0 R" +
           (own_attributes ? " /MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >>" : "") +
           " /Contents " + std::to_string(content) + " 0 R >>";
}

std::string text_stream(const std::string& text) {
    const std::string data = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

objects two_pages(const std::string& root, const std::string& parent1, const std::string& parent2) {
    return {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, root},
            {3, page(5, parent1)},
            {4, page(6, parent2)},
            {5, text_stream("P1")},
            {6, text_stream("P2")},
            {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
}

// The same objects, those that are no stream in one object stream (Flate),
// indexed by a cross-reference stream.
std::string in_object_stream(const objects& all) {
    test::hand_pdf file;
    std::vector<std::pair<int, std::string>> packed;
    std::map<int, std::int64_t> offsets;
    for (const auto& [n, body] : all) {
        if (body.find("stream\n") != std::string::npos)
            offsets[n] = file.add(n, body);
        else
            packed.emplace_back(n, body);
    }
    const int holder = all.rbegin()->first + 1, table = holder + 1;
    offsets[holder] = file.add_object_stream(holder, packed, true);
    std::map<int, std::size_t> index;
    for (std::size_t k = 0; k < packed.size(); ++k) index[packed[k].first] = k;
    std::vector<test::xref_row> rows = {{0, 0, 65535}};
    const std::int64_t at = static_cast<std::int64_t>(file.bytes.size());
    for (int n = 1; n <= table; ++n) {
        if (n == table)
            rows.push_back({1, at, 0});
        else if (offsets.count(n))
            rows.push_back({1, offsets[n], 0});
        else if (index.count(n))
            rows.push_back({2, holder, static_cast<std::int64_t>(index[n])});
        else
            rows.push_back({0, 0, 0});
    }
    file.add_xref_stream(table, rows, "/Size " + std::to_string(table + 1) + " /Root 1 0 R");
    file.startxref(at);
    return file.bytes;
}

struct tree_row {
    std::string name;
    objects file;
    std::vector<std::string> texts;  // the pages, as the reader's walk reads them
};

std::vector<tree_row> tree_rows() {
    std::vector<tree_row> rows;
    // The media box and resources given once at the root, the pages under a
    // node of their own without /Type.
    {
        objects o = two_pages(
            "<< /Type /Pages /Count 2 /Kids [8 0 R] /MediaBox [0 0 595 842] "
            "/Resources << /Font << /F1 7 0 R >> >> >>",
            "8", "8");
        o[3] = page(5, "8", false);
        o[4] = page(6, "8", false);
        o[8] = "<< /Parent 2 0 R /Count 2 /Kids [3 0 R 4 0 R] >>";
        rows.push_back({"attributes inherited from the root", o, {"P1", "P2"}});
    }
    // Node 8 listed under the root and again under node 9: its pages are
    // read once (MuPDF and poppler read P1 twice, qpdf finds a loop).
    {
        objects o = two_pages("<< /Type /Pages /Count 2 /Kids [8 0 R 9 0 R] >>", "8", "9");
        o[8] = "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [3 0 R] >>";
        o[9] = "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [8 0 R 4 0 R] >>";
        rows.push_back({"a node listed under two nodes", o, {"P1", "P2"}});
    }
    // Node 9, two levels down, lists the root and the node above it.
    {
        objects o = two_pages("<< /Type /Pages /Count 2 /Kids [8 0 R 4 0 R] >>", "9", "2");
        o[8] = "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [9 0 R] >>";
        o[9] = "<< /Type /Pages /Parent 8 0 R /Count 1 /Kids [3 0 R 2 0 R 8 0 R] >>";
        rows.push_back({"a kid two levels down that leads back to the root", o, {"P1", "P2"}});
    }
    // A null, a number and a reference to object 0 among the kids.
    rows.push_back({"kids that are a null, a number and object 0",
                    two_pages("<< /Type /Pages /Count 2 /Kids [null 3 0 R 12 0 0 R 4 0 R] >>", "2", "2"),
                    {"P1", "P2"}});
    // A node between the pages whose /Kids is null, and one whose /Kids
    // names a number.
    {
        objects o = two_pages("<< /Type /Pages /Count 2 /Kids [3 0 R 8 0 R 9 0 R 4 0 R] >>", "2", "2");
        o[8] = "<< /Type /Pages /Parent 2 0 R /Count 0 /Kids null >>";
        o[9] = "<< /Type /Pages /Parent 2 0 R /Count 0 /Kids 10 0 R >>";
        o[10] = "12";
        rows.push_back({"nodes whose /Kids is null or a number", o, {"P1", "P2"}});
    }
    // A chain of nodes 40 deep, P1 at its top and P2 at its bottom, the
    // media box and resources inherited from the root.
    {
        objects o = two_pages(
            "<< /Type /Pages /Count 2 /Kids [3 0 R 20 0 R] /MediaBox [0 0 595 842] /Resources << /Font << "
            "/F1 7 0 R >> >> >>",
            "2", "59");
        o[3] = page(5, "2", false);
        o[4] = page(6, "59", false);
        for (int n = 20; n < 60; ++n)
            o[n] = "<< /Type /Pages /Parent " + std::to_string(n == 20 ? 2 : n - 1) +
                   " 0 R /Count 1 /Kids [" + std::to_string(n == 59 ? 4 : n + 1) + " 0 R] >>";
        rows.push_back({"a tree 41 nodes deep", o, {"P1", "P2"}});
    }
    // A chain deeper than the reader walks: the page at its bottom is not
    // read, and no output lists it.
    {
        objects o = two_pages("<< /Type /Pages /Count 2 /Kids [3 0 R 20 0 R] >>", "2", "339");
        for (int n = 20; n < 340; ++n)
            o[n] = "<< /Type /Pages /Parent " + std::to_string(n == 20 ? 2 : n - 1) +
                   " 0 R /Count 1 /Kids [" + std::to_string(n == 339 ? 4 : n + 1) + " 0 R] >>";
        rows.push_back({"a tree deeper than the reader walks", o, {"P1"}});
    }
    return rows;
}

const std::vector<tree_row>& rows() {
    static const std::vector<tree_row> all = tree_rows();
    return all;
}

// What each step writes for the sound file of a row's texts, worked out
// once for every row of those texts.
const test::step_pages& sound_pages(const scripts::tool_registry& tools, const std::string& word,
                                    const std::string& line, const std::vector<std::string>& texts) {
    static std::map<std::pair<std::string, std::vector<std::string>>, test::step_pages> known;
    auto found = known.find({word, texts});
    if (found == known.end())
        found = known
                    .emplace(std::pair{word, texts},
                             test::run_step_pages(tools, word, line, test::sound_text_pdf(texts)))
                    .first;
    return found->second;
}

class page_tree_in_every_step : public ::testing::TestWithParam<std::size_t> {};

TEST_P(page_tree_in_every_step, writes_the_pages_it_reads) {
    const tree_row& row = rows()[GetParam()];
    const std::string classic = test::classic_pdf(row.file, 1);
    const std::string packed = in_object_stream(row.file);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages& expected = sound_pages(tools, word, line, row.texts);
            ASSERT_EQ(expected.said, "");
            for (const auto& [form, bytes] : {std::pair{"classic", &classic}, std::pair{"packed", &packed}}) {
                SCOPED_TRACE(form);
                test::expect_same_pages(expected, test::run_step_pages(tools, word, line, *bytes));
            }
        });
}

INSTANTIATE_TEST_SUITE_P(shapes, page_tree_in_every_step, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char c : rows()[info.param].name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Three pages under a root that gives them a box of 300 by 500 turned a
// quarter: P1, then `middle` (a kid reference), then P2.
objects turned_root_tree(const std::string& middle) {
    objects o =
        two_pages("<< /Type /Pages /Count 3 /Kids [3 0 R " + middle +
                      " 4 0 R] /MediaBox [0 0 300 500] /Rotate 90 /Resources << /Font << /F1 7 0 R >> >> >>",
                  "2", "2");
    o[3] = page(5, "2", false);
    o[4] = page(6, "2", false);
    return o;
}

// Each page's size as drawn (turn included), by poppler, by MuPDF, and by
// poppler of qpdf's rewrite of the pages (which gives each page what it
// inherits from the nodes that list it); `pages` pages asked of each.
std::vector<std::vector<std::pair<int, int>>> drawn_sizes(const std::string& bytes, int pages) {
    const test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", bytes);
    test::run_program(
        {"qpdf", "--empty", "--pages", (dir / "in.pdf").string(), "--", (dir / "q.pdf").string()});
    std::vector<std::vector<std::pair<int, int>>> readers(3);
    for (int k = 1; k <= pages; ++k) {
        const auto size = [](const std::optional<test::rendered_page>& r) {
            return r ? std::pair{r->width, r->height} : std::pair{0, 0};
        };
        readers[0].push_back(size(test::render_page(dir / "in.pdf", k)));
        readers[1].push_back(size(test::mutool_render_page(dir / "in.pdf", k)));
        readers[2].push_back(size(test::render_page(dir / "q.pdf", k)));
    }
    return readers;
}

// The root lists P1, `entry` and P2, its /Count `count`; `more` adds
// objects (object 9, an information dictionary nothing names, keeps a free
// object 8 inside the table).
objects tree_with_entry(const std::string& entry, int count, const objects& more = {}) {
    objects o =
        two_pages("<< /Type /Pages /Count " + std::to_string(count) + " /Kids [3 0 R " + entry + " 4 0 R] >>",
                  "2", "2");
    o[9] = "<< /Producer (a tree writer) >>";
    for (const auto& [n, body] : more) o[n] = body;
    return o;
}

struct entry_row {
    std::string name;
    objects file;
    // What the reader reads, each page's text; a blank of the default box
    // where a page's text is "".
    std::vector<std::string> texts;
    // Where the reader parts from the majority of qpdf, poppler and
    // MuPDF, why; "" where it reads as they do.
    std::string departure = {};
    // Run through every step: one entry of each kind (one that reads as
    // null, a dictionary, the catalog) counted and not.
    bool every_step = false;
};

std::vector<entry_row> entry_rows() {
    const objects annotation{{8, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Contents (a note) >>"}};
    const objects null_object{{8, "null"}};
    const objects empty_node{{8, "<< /Type /Pages /Parent 2 0 R /Count 0 /Kids [] >>"}};
    const std::vector<std::pair<std::string, std::pair<std::string, objects>>> shapes = {
        {"absent", {"55 0 R", {}}},
        {"free", {"8 0 R", {}}},
        {"null", {"8 0 R", null_object}},
        {"a font", {"7 0 R", {}}},
        {"an annotation", {"8 0 R", annotation}},
        {"the catalog", {"1 0 R", {}}}};
    // Where the entry is counted, qpdf and MuPDF show a blank page in its
    // place (poppler passes over one that reads as null, and shows a
    // dictionary as a blank page); where /Count leaves it out, poppler and
    // MuPDF show two pages: poppler P1 and P2 where the entry reads as null,
    // both P1 and a blank for a dictionary (the /Count ends the list before
    // P2), and qpdf three.
    std::vector<entry_row> rows;
    for (const auto& [shape, entry] : shapes) {
        const bool every_step = shape == "absent" || shape == "a font" || shape == "the catalog";
        rows.push_back(
            {shape + ", counted", tree_with_entry(entry.first, 3, entry.second), {"P1", "", "P2"}});
        const bool dictionary = shape == "a font" || shape == "an annotation" || shape == "the catalog";
        rows.push_back({shape + ", not counted",
                        tree_with_entry(entry.first, 2, entry.second),
                        {"P1", "P2"},
                        dictionary ? "poppler and MuPDF show the entry as page 2 and lose P2 past the /Count"
                        : shape == "absent" || shape == "free" || shape == "null"
                            ? "no two agree: poppler P1 P2, MuPDF P1 and a blank, qpdf three pages"
                            : "",
                        every_step});
    }
    // Under a node of its own whose /Count leaves it out, the root's
    // counting the two pages: MuPDF, which finds a page by the nodes'
    // counts, shows P1 and P2 as poppler does.
    {
        objects o = two_pages("<< /Type /Pages /Count 2 /Kids [8 0 R 4 0 R] >>", "8", "2");
        o[8] = "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [3 0 R 55 0 R] >>";
        rows.push_back({"absent under a node, not counted", o, {"P1", "P2"}, "", true});
    }
    rows.push_back({"an empty node", tree_with_entry("8 0 R", 2, empty_node), {"P1", "P2"}});
    rows.push_back({"a leaf listed twice", tree_with_entry("3 0 R", 3), {"P1", "P1", "P2"}});
    return rows;
}

// A /Kids entry that is no page (absent, free, null, a font, an
// annotation, the catalog) is a page only where the tree's /Count counts
// it: then a blank one, as qpdf and MuPDF show it; where /Count leaves it
// out it is none, and every step writes the two pages P1 and P2, as it
// writes for the sound file of them. An empty node is no page; a leaf
// listed twice is two. Each row's readings by the three readers are
// worked out here: where two of them agree and the row names no
// departure, the reader reads as they do; every row's page count is the
// majority's. One entry of each kind runs through every step.
TEST(page_tree_in_every_step, an_entry_that_is_no_page_is_a_page_only_where_counted) {
    const std::vector<entry_row> table = entry_rows();
    for (const entry_row& row : table) {
        SCOPED_TRACE(row.name);
        const std::string bytes = test::classic_pdf(row.file, 1);
        const std::vector<std::vector<std::string>> read = {
            test::qpdf_page_texts(bytes), test::poppler_page_texts(bytes), test::mupdf_page_texts(bytes)};
        std::optional<std::vector<std::string>> agreed;
        std::map<std::size_t, int> counts;
        for (std::size_t a = 0; a < read.size(); ++a) {
            ++counts[read[a].size()];
            for (std::size_t b = a + 1; b < read.size(); ++b)
                if (read[a] == read[b]) agreed = read[a];
        }
        std::size_t most = 0;
        for (const auto& [pages, readers] : counts)
            if (readers >= 2) most = pages;
        EXPECT_EQ(row.texts.size(), most);
        if (row.departure.empty()) {
            ASSERT_TRUE(agreed.has_value());
            EXPECT_EQ(*agreed, row.texts);
        } else {
            EXPECT_NE(agreed, std::optional(row.texts)) << row.departure;
        }
    }
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const entry_row& row : table) {
                if (!row.every_step) continue;
                SCOPED_TRACE(row.name);
                std::vector<std::size_t> blanks;
                for (std::size_t k = 0; k < row.texts.size(); ++k)
                    if (row.texts[k].empty()) blanks.push_back(k);
                const test::step_pages expected =
                    test::run_step_pages(tools, word, line, test::sound_text_pdf(row.texts, blanks));
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, test::classic_pdf(row.file, 1));
                // A step that takes pages of one size refuses the blank
                // page's default box among A4 pages, as it refuses the
                // sound file.
                if (!expected.said.empty()) {
                    EXPECT_EQ(got.said, expected.said);
                    continue;
                }
                test::expect_same_pages(expected, got);
            }
        });
}

// A catalog listed among its own tree's kids is a blank page that takes
// the tree's box and turn as the pages listed beside it take them: qpdf and
// poppler draw it 500 by 300, MuPDF (which walks up the catalog's missing
// /Parent) at the default box upright. Every step writes what it writes
// for the same tree with a blank page of its own in the catalog's place.
TEST(page_tree_in_every_step, a_catalog_listed_in_its_tree_inherits_as_a_listed_page) {
    const std::string listed = test::classic_pdf(turned_root_tree("1 0 R"), 1);
    objects blank = turned_root_tree("8 0 R");
    blank[8] = "<< /Type /Page /Parent 2 0 R >>";
    const std::string sound = test::classic_pdf(blank, 1);
    const auto read = drawn_sizes(listed, 3);
    const std::vector<std::pair<int, int>> turned(3, {500, 300});
    // The majority: poppler and qpdf, as the sound file reads in all three.
    EXPECT_EQ(read[0], turned);
    EXPECT_EQ(read[2], turned);
    EXPECT_NE(read[1], turned);
    for (const auto& reader : drawn_sizes(sound, 3)) EXPECT_EQ(reader, turned);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages expected = test::run_step_pages(tools, word, line, sound);
            ASSERT_EQ(expected.said, "");
            test::expect_same_pages(expected, test::run_step_pages(tools, word, line, listed));
        });
}

// A root of A4 (which gives the pages their font) lists a node of Letter
// whose one page, P1, is A4 of its own; then `entry`, counted; then P2,
// which takes the root's A4. Object 10 keeps a free object 9 inside the
// table.
objects root_box_tree(const std::string& entry, const objects& more = {}) {
    objects o = two_pages("<< /Type /Pages /Count 3 /Kids [8 0 R " + entry +
                              " 4 0 R] /MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >> >>",
                          "8", "2");
    o[3] = "<< /Type /Page /Parent 8 0 R /MediaBox [0 0 595 842] /Contents 5 0 R >>";
    o[4] = page(6, "2", false);
    o[8] = "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [3 0 R] /MediaBox [0 0 612 792] >>";
    o[10] = "<< /Producer (a tree writer) >>";
    for (const auto& [n, body] : more) o[n] = body;
    return o;
}

// An entry of the root that reads as null (absent, free, a null object) is
// a blank page that takes its box from the node that lists it, as a page
// that node lists does: A4 here, never the Letter of the node before it
// nor the default box, so a tree of one size stays of one size and the
// steps that take one size (ups) impose it. Every step writes what it
// writes for the same tree with a blank page of its own in the entry's
// place, which qpdf, poppler and MuPDF draw at A4. (Of the entry itself
// no two of them agree: poppler passes over it, qpdf lists a page that is
// no dictionary, MuPDF draws it at the default box.)
TEST(page_tree_in_every_step, an_entry_of_the_root_that_reads_as_null_takes_the_roots_box) {
    const std::string sound =
        test::classic_pdf(root_box_tree("9 0 R", {{9, "<< /Type /Page /Parent 2 0 R >>"}}), 1);
    const std::vector<std::pair<int, int>> a4(3, {595, 842});
    for (const auto& reader : drawn_sizes(sound, 3)) EXPECT_EQ(reader, a4);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"absent", test::classic_pdf(root_box_tree("55 0 R"), 1)},
        {"free", test::classic_pdf(root_box_tree("9 0 R"), 1)},
        {"null", test::classic_pdf(root_box_tree("9 0 R", {{9, "null"}}), 1)}};
    for (const auto& [shape, bytes] : entries) {
        SCOPED_TRACE(shape);
        EXPECT_EQ(drawn_sizes(bytes, 3)[1],
                  (std::vector<std::pair<int, int>>{{595, 842}, {612, 792}, {595, 842}}));
    }
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages expected = test::run_step_pages(tools, word, line, sound);
            ASSERT_EQ(expected.said, "");
            for (const auto& [shape, bytes] : entries) {
                SCOPED_TRACE(shape);
                test::expect_same_pages(expected, test::run_step_pages(tools, word, line, bytes));
            }
        });
}

}  // namespace
}  // namespace orvane
