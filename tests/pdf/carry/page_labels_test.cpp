// Page labels through the tools that insert, repeat, join or cut pages:
// every page from the input keeps the label it had (each half of a cut page
// that of the page it was cut from), and an inserted page takes an empty
// one. The oracle is qpdf's label of every page, of the input and of
// the output, and pdftotext's reading of which input page each output page
// shows.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pdf/carry/page_labels.h"
#include "pdf/reader_test_support.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string roman(long long n, bool upper) {
    static const std::pair<int, const char*> digits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& [value, text] : digits) {
        for (; n >= value; n -= value) out += text;
    }
    if (upper) std::transform(out.begin(), out.end(), out.begin(), ::toupper);
    return out;
}

// What a viewer shows for a label as qpdf reports it.
std::string shown_label(const test::json_value& label) {
    if (label.type != test::json_value::kind::object) return "<none>";
    std::string prefix = label["/P"].text;
    if (prefix.rfind("u:", 0) == 0 || prefix.rfind("b:", 0) == 0) prefix.erase(0, 2);
    const std::string style = label["/S"].text;
    const auto number = static_cast<long long>(label.has("/St") ? label["/St"].number : 1);
    if (style == "/D") return prefix + std::to_string(number);
    if (style == "/r" || style == "/R") return prefix + roman(number, style == "/R");
    if (style == "/a" || style == "/A") {
        const char letter = static_cast<char>((style == "/a" ? 'a' : 'A') + (number - 1) % 26);
        return prefix + std::string(static_cast<std::size_t>((number - 1) / 26 + 1), letter);
    }
    return prefix;
}

std::vector<std::string> labels_by_qpdf(const std::filesystem::path& file) {
    const auto doc = test::qpdf_json(file);
    EXPECT_TRUE(doc);
    std::vector<std::string> out;
    if (!doc) return out;
    for (const auto& page : (*doc)["pages"].items) out.push_back(shown_label(page["label"]));
    return out;
}

// The input page (from 0) that each output page shows, read from its text
// ("SRC3"); -1 for a page without any. A page showing several takes the
// first.
std::vector<int> shown_sources(const std::filesystem::path& file, std::size_t pages) {
    std::vector<int> out;
    for (std::size_t k = 1; k <= pages; ++k) {
        const auto text = test::run_program(
            {"pdftotext", "-f", std::to_string(k), "-l", std::to_string(k), file.string(), "-"});
        int first = -1;
        for (std::size_t at = text.output.find("SRC"); at != std::string::npos;
             at = text.output.find("SRC", at + 3)) {
            const int n = std::atoi(text.output.c_str() + at + 3);
            if (first < 0 || n < first) first = n;
        }
        out.push_back(first);
    }
    return out;
}

// Six pages labelled i, ii, A-5, A-6, "Cover", "Cover" (a prefix alone), each
// saying on its left and right half which page it is.
// `labels` gives the /PageLabels value, adding what objects it needs.
std::string labelled_pdf(const std::function<std::string(test::pdf_builder&)>& labels) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int k = 0; k < 6; ++k) {
        test::page_spec page;
        page.media = test::box{0, 0, 300, 200};
        // On both halves, so that each half of a cut page still says
        // which page it was cut from.
        const std::string src = "(SRC" + std::to_string(k) + ") Tj ET";
        page.content = "BT /F1 12 Tf 20 100 Td " + src + " BT /F1 12 Tf 170 100 Td " + src;
        page.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        b.add_page(page);
    }
    b.set_catalog_extra("/PageLabels " + labels(b));
    return b.build();
}

std::string labelled_pdf(const std::string& labels) {
    return labelled_pdf([&](test::pdf_builder&) { return labels; });
}

const std::string six_labels = "<< /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 5 >> 4 << /P (Cover) >>] >>";

TEST(PageLabels, InsertedRepeatedAndJoinedPagesKeepTheirInputsLabels) {
    struct step_case {
        const char* word;
        const char* line;
    };
    const std::vector<step_case> steps = {
        {"blank_page", "ablanks~1|pg_after~2"},
        {"blank_page", "fblanks~2"},
        {"blank_page", "lblanks~1"},
        {"blank_page", "vblanks~1|vpage~1"},
        {"duplicate", "times~2"},
        {"duplicate", "pg_no~3|times~3"},
        {"join", ""},
    };
    // The labels in one node, and the same labels in two kids.
    const std::vector<std::pair<const char*, std::string>> trees = {
        {"nums", labelled_pdf(six_labels)},
        {"kids", labelled_pdf([](test::pdf_builder& b) {
             const int one =
                 b.add_object("<< /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 5 >>] /Limits [0 2] >>");
             const int two = b.add_object("<< /Nums [4 << /P (Cover) >>] /Limits [4 4] >>");
             return "<< /Kids [" + std::to_string(one) + " 0 R " + std::to_string(two) + " 0 R] >>";
         })},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run_number = 0;
    for (const auto& [tree_name, tree] : trees) {
        const auto source = dir / (std::string(tree_name) + ".pdf");
        test::write_bytes(source, tree);
        const std::vector<std::string> input = labels_by_qpdf(source);
        ASSERT_EQ(input, (std::vector<std::string>{"i", "ii", "A-5", "A-6", "Cover", "Cover"}));
        for (const step_case& c : steps) {
            const std::string label = std::string(c.word) + " " + c.line + " " + tree_name;
            SCOPED_TRACE(label);
            const auto out =
                test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(++run_number));
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            const std::vector<std::string> got = labels_by_qpdf(out);
            const std::vector<int> sources = shown_sources(out, got.size());
            ASSERT_EQ(sources.size(), got.size());
            std::vector<std::string> want;
            for (const int k : sources) want.push_back(k < 0 ? "" : input[static_cast<std::size_t>(k)]);
            EXPECT_EQ(got, want);
            // Every input page is shown somewhere (nothing was lost to the
            // check itself).
            EXPECT_NE(std::count(sources.begin(), sources.end(), -1), static_cast<long>(sources.size()));
        }
    }
}

// Split and saddle-to-perfect cut every page in two: each half carries the
// label of the page it was cut from, and no label appears that the input
// does not have.
TEST(PageLabels, CutPagesCarryTheLabelOfThePageTheyWereCutFrom) {
    struct step_case {
        const char* word;
        const char* line;
        std::vector<int> sources;  // by hand: the input page each output page shows
    };
    const std::vector<step_case> steps = {
        {"split", "", {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {"split", "cover~1", {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0}},
        {"split", "sides~0,0,0,1|pg_no~2-3|ignore_other_pages~1", {1, 1, 2, 2}},
        // The pages not chosen stay whole.
        {"split", "sides~0,0,0,1|pg_no~2-3", {0, 1, 1, 2, 2, 3, 4, 5}},
        // Six spreads of a saddle-stitched book of twelve pages: book page 1
        // is the right half of the first spread, 12 its left half.
        {"ss_perfect", "", {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0}},
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> trees = {
        {six_labels, {"i", "ii", "A-5", "A-6", "Cover", "Cover"}},
        {"<< /Nums [0 << /S /R /St 4 >> 2 << /S /D >> 4 << /S /a /P (App-) >>] >>",
         {"IV", "V", "1", "2", "App-a", "App-b"}},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run_number = 0;
    for (const auto& [tree, input] : trees) {
        const auto source = dir / "labelled.pdf";
        test::write_bytes(source, labelled_pdf(tree));
        ASSERT_EQ(labels_by_qpdf(source), input);
        for (const step_case& c : steps) {
            SCOPED_TRACE(std::string(c.word) + " " + c.line + " " + tree);
            const auto out =
                test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(++run_number));
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            const std::vector<std::string> got = labels_by_qpdf(out);
            ASSERT_EQ(shown_sources(out, got.size()), c.sources);
            std::vector<std::string> want;
            for (const int k : c.sources) want.push_back(input[static_cast<std::size_t>(k)]);
            EXPECT_EQ(got, want);
        }
    }
}

// The reader's view of a tree that is not as it should be: a page before
// the first range shows its number, an entry listed twice counts once, and
// a tree that refers back to itself ends.
TEST(PageLabels, ReadsDamagedTreesAsAViewerWould) {
    struct tree_case {
        std::string tree;
        std::vector<std::string> want;  // "style prefix number" per page
    };
    const auto text = [](const pdf::page_label& l) {
        return l.style.value_or("-") + " " + l.prefix.value_or("-") + " " + std::to_string(l.number);
    };
    const std::vector<tree_case> cases = {
        {"<< /Nums [2 << /S /R /St 3 >>] >>", {"/D - 1", "/D - 2", "/R - 3", "/R - 4", "/R - 5", "/R - 6"}},
        {"<< /Nums [0 << /S /a >> 0 << /S /D >> 3 << /P <416263> >>] >>",
         {"/a - 1", "/a - 2", "/a - 3", "- Abc 1", "- Abc 2", "- Abc 3"}},
        {"<< /Nums [4 << /S /D >> 0 << /S /r >>] >>",
         {"/r - 1", "/r - 2", "/r - 3", "/r - 4", "/D - 1", "/D - 2"}},
        // A string is no label, nor a node, whatever dictionary it spells
        // (qpdf shows no label from page 3 of the first).
        {"<< /Nums [0 << /S /r >> 2 (<< /S /R >>)] >>",
         {"/r - 1", "/r - 2", "- - 1", "- - 2", "- - 3", "- - 4"}},
        {"<< /Kids [(<< /Nums [0 << /S /R >>] >>)] >>",
         {"/D - 1", "/D - 2", "/D - 3", "/D - 4", "/D - 5", "/D - 6"}},
        // Styles read by their names' values: "/#52" is /R, "/#61" /a; a
        // prefix read by its bytes however it is spelt.
        {"<< /Nums [0 << /S /#52 /St 3 >> 2 << /S /#61 /P (x\\051) >> 4 << /S /D#20 >>] >>",
         {"/R - 3", "/R - 4", "/a x) 1", "/a x) 2", "/D  - 1", "/D  - 2"}},
        // Comments and CR line ends between the entries.
        {"<<\r/Nums % ranges\r[0 << /S /A % upper\r/St 2 >>\r3 << /P (x>>) >>]\r>>",
         {"/A - 2", "/A - 3", "/A - 4", "- x>> 1", "- x>> 2", "- x>> 3"}},
    };
    for (const tree_case& c : cases) {
        SCOPED_TRACE(c.tree);
        test::read_result read;
        test::analyze_file(read, labelled_pdf(c.tree));
        ASSERT_TRUE(read.ok);
        const auto labels = pdf::read_page_labels(read.state);
        ASSERT_TRUE(labels);
        std::vector<std::string> got;
        for (const auto& l : *labels) got.push_back(text(l));
        EXPECT_EQ(got, c.want);
    }
    // A node that lists itself as its kid.
    test::pdf_builder b;
    const int tree = b.reserve();
    for (int k = 0; k < 2; ++k) b.add_page(test::page_spec{});
    b.set_object(tree, "<< /Kids [" + std::to_string(tree) +
                           " 0 R << /Nums [1 << /S /D /St 7 >>] >>] /Nums [0 "
                           "<< /S /r >>] >>");
    b.set_catalog_extra("/PageLabels " + std::to_string(tree) + " 0 R");
    test::read_result read;
    test::analyze_file(read, b.build());
    ASSERT_TRUE(read.ok);
    const auto labels = pdf::read_page_labels(read.state);
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), 2u);
    EXPECT_EQ(text((*labels)[0]), "/r - 1");
    EXPECT_EQ(text((*labels)[1]), "/D - 7");
    // Written back, each name is escaped only where a byte needs it.
    {
        test::read_result escaped;
        test::analyze_file(
            escaped, labelled_pdf("<< /Nums [0 << /S /#52 /St 3 >> 1 << /S /r#20x /P <FEFF0041> >>] >>"));
        ASSERT_TRUE(escaped.ok);
        const auto carried = pdf::carried_page_labels(escaped.state, {1, 0, -1});
        ASSERT_TRUE(carried);
        EXPECT_EQ(carried->write(), "<</Nums [0 <</S /r#20x /P <FEFF0041>>> 1 <</S /R /St 3>> 2 <<>>]>>");
    }
    // Without labels the tools leave the catalog without them.
    test::read_result plain;
    test::analyze_file(plain, test::simple_pdf(2));
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(pdf::read_page_labels(plain.state));
    EXPECT_FALSE(pdf::carried_page_labels(plain.state, {0, -1, 1}));
}

// `pages` pages of 200 by 300 points labelled i, ii, iii, "Cover" twice
// (a prefix alone), then A-5 on.
std::string many_labelled_pages(int pages) {
    test::pdf_builder b;
    for (int k = 0; k < pages; ++k) {
        test::page_spec page;
        page.media = test::box{0, 0, 200, 300};
        b.add_page(page);
    }
    b.set_catalog_extra(
        "/PageLabels << /Nums [0 << /S /r >> 3 << /P (Cover) >> 5 << /S /D /P (A-) /St 5 >>] >>");
    return b.build();
}

// What the carry of labels holds, counted: the source's ranges, the text it
// writes and its looks. A run of output pages that continues one range
// costs nothing a page, whatever tool places them; fifteen tiles of each
// page cost a range's text a tile, a few dozen bytes (a value of its own
// for each range was about a kilobyte), and the value is that text, not
// yet read.
TEST(PageLabels, TheCarryHoldsAFewBytesAnOutputPage) {
    const auto held = [](const std::function<void()>& carry) {
        const std::uint64_t before = pdf::page_label_bytes_held.load();
        carry();
        return pdf::page_label_bytes_held.load() - before;
    };
    std::vector<std::uint64_t> one_a_page, tiles;
    for (const int pages : {60, 600}) {
        SCOPED_TRACE(pages);
        test::read_result read;
        test::analyze_file(read, many_labelled_pages(pages));
        ASSERT_TRUE(read.ok);
        const auto count = static_cast<std::size_t>(pages);
        std::optional<pdf::pdf_object> tree;
        one_a_page.push_back(held([&] {
            tree = pdf::carried_page_labels(read.state, count, [](std::size_t k) { return std::int64_t(k); });
        }));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->write(), "<</Nums [0 <</S /r>> 3 <</P (Cover)>> 5 <</S /D /P (A-) /St 5>>]>>");
        tiles.push_back(held([&] {
            tree = pdf::carried_page_labels(read.state, 15 * count,
                                            [](std::size_t k) { return static_cast<std::int64_t>(k / 15); });
        }));
        ASSERT_TRUE(tree);
        const pdf::pdf_object* nums = tree->get("Nums");
        ASSERT_TRUE(nums);
        EXPECT_TRUE(nums->unread());
        // A range a tile but where a tile's label follows the one before
        // (the first of a page's, the last of the page before) or a range
        // without a style goes on.
        const std::string text = tree->write();
        EXPECT_EQ(text.find("<</Nums [0 <</S /r>> 1 <</S /r>>"), 0u);
        EXPECT_NE(text.find(" 14 <</S /r>> 16 <</S /r /St 2>> 17 <</S /r /St 2>>"), std::string::npos);
        EXPECT_NE(text.find(" 44 <</S /r /St 3>> 45 <</P (Cover)>> 75 <</S /D /P (A-) /St 5>> 76 <</S "),
                  std::string::npos);
        EXPECT_LE(tiles.back(), 64u * 15u * count);
    }
    EXPECT_EQ(one_a_page[0], one_a_page[1]);
    EXPECT_GT(tiles[1], tiles[0]);

    // Through the tools that keep the labels of the pages they place: two
    // tiles a page (the sheet tools' carry) hold a few bytes a tile; every
    // page kept (the library's carry), on ten times the pages, holds what
    // the short file does.
    struct step_case {
        const char* word;
        const char* line;
        std::size_t tiles;  // output pages an input page
    };
    const std::vector<step_case> steps = {
        {"tile",
         "set_names~-1|sh_wd~80|sh_ht~60|prt_wd~75|prt_ht~55|overlap~0|duplex~0|auto_rotate~0|tile_no~1", 2},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-{last}", 1},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run_number = 0;
    for (const step_case& c : steps) {
        SCOPED_TRACE(c.word);
        std::vector<std::uint64_t> by_length;
        for (const int pages : {60, 600}) {
            const auto source = dir / ("pages" + std::to_string(pages) + ".pdf");
            test::write_bytes(source, many_labelled_pages(pages));
            std::string line = c.line;
            if (const auto at = line.find("{last}"); at != std::string::npos)
                line.replace(at, 6, std::to_string(pages));
            std::filesystem::path out;
            by_length.push_back(held([&] {
                out = test::step_output_of_copy(tools, c.word, line, source,
                                                dir / std::to_string(++run_number));
            }));
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            const std::vector<std::string> labels = labels_by_qpdf(out);
            ASSERT_EQ(labels.size(), c.tiles * static_cast<std::size_t>(pages));
            EXPECT_EQ(labels[c.tiles * 2], "iii");
            EXPECT_EQ(labels[c.tiles * 3], "Cover");
            EXPECT_EQ(labels[c.tiles * 5], "A-5");
            EXPECT_EQ(labels.back(), "A-" + std::to_string(pages - 1));
            EXPECT_LE(by_length.back(), 64u * labels.size());
        }
        EXPECT_GT(by_length[0], 0u);
        if (c.tiles == 1)
            EXPECT_EQ(by_length[0], by_length[1]);
        else
            EXPECT_GT(by_length[1], by_length[0]);
    }
}

}  // namespace
}  // namespace orvane
