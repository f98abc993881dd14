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

}  // namespace
}  // namespace orvane
