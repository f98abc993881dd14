// Page labels of many ranges that a copy-writer step makes for its pages
// (the page labels tool's table, a step that adds a page) read back apart
// from the code: qpdf's objects hold a tree whose nodes below the root
// state their /Limits, every leaf at one depth with at most 64 ranges in
// ascending order, each node packed where the source was; qpdf reads each
// range as worked by hand. A table of one leaf stays one /Nums list.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

// `pages` pages of 200 points; where `ranges` > 0, page k of the first `ranges`
// labelled "c<k>-1" (a range of its own), the rest counting on in the last.
std::string labelled_pdf(int pages, int ranges, test::pdf_form form) {
    test::pdf_builder b;
    for (int k = 0; k < pages; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 200, 200};  // four tiles of 50 mm
        p.content = "0 0 " + std::to_string(10 + k % 50) + " 10 re f";
        b.add_page(p);
    }
    if (ranges > 0) {
        std::string nums;
        for (int k = 0; k < ranges; ++k)
            nums += std::to_string(k) + " << /S /D /P (c" + std::to_string(k) + "-) >>\n";
        b.set_catalog_extra("/PageLabels << /Nums [" + nums + "] >>");
    }
    return test::to_form(b.build(), form);
}

struct tree_read {
    std::vector<long long> keys;
    std::vector<std::string> nodes;  // the nodes of their own ("12 0 R")
    std::set<std::size_t> leaf_depths;
    std::size_t most_pairs = 0, most_kids = 0;
    bool root_listed = false;  // the root is one /Nums list
};

std::pair<long long, long long> walk(const json_value& doc, const json_value& at, std::size_t depth,
                                     tree_read& r) {
    if (at.type == json_value::kind::string && at.text.size() > 2 &&
        at.text.compare(at.text.size() - 2, 2, " R") == 0)
        r.nodes.push_back(at.text);
    const json_value& node = test::qpdf_resolved(doc, at);
    std::pair<long long, long long> span{-1, -1};
    if (node.has("/Kids")) {
        const std::vector<json_value>& kids = node["/Kids"].items;
        r.most_kids = std::max(r.most_kids, kids.size());
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const auto kid = walk(doc, kids[k], depth + 1, r);
            if (k == 0) span.first = kid.first;
            span.second = kid.second;
        }
    } else {
        if (depth == 0) r.root_listed = true;
        const std::vector<json_value>& items = node["/Nums"].items;
        EXPECT_EQ(items.size() % 2, 0u);
        r.most_pairs = std::max(r.most_pairs, items.size() / 2);
        r.leaf_depths.insert(depth);
        for (std::size_t k = 0; k + 1 < items.size(); k += 2)
            r.keys.push_back(static_cast<long long>(items[k].number));
        if (items.size() >= 2)
            span = {static_cast<long long>(items[0].number),
                    static_cast<long long>(items[items.size() - 2].number)};
    }
    if (depth == 0) {
        EXPECT_FALSE(node.has("/Limits"));
    } else {
        const json_value& limits = node["/Limits"];
        EXPECT_EQ(limits.items.size(), 2u) << at.text;
        if (limits.items.size() == 2) {
            EXPECT_EQ(static_cast<long long>(limits.items[0].number), span.first) << at.text;
            EXPECT_EQ(static_cast<long long>(limits.items[1].number), span.second) << at.text;
        }
    }
    return span;
}

std::optional<tree_read> read_labels_tree(const fs::path& file) {
    const auto doc = test::qpdf_json(file);
    EXPECT_TRUE(doc.has_value());
    if (!doc) return std::nullopt;
    const json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    if (!catalog.has("/PageLabels")) return std::nullopt;
    tree_read r;
    walk(*doc, catalog["/PageLabels"], 0, r);
    return r;
}

// The ranges qpdf reads from the labels, one a line: "index prefix start"
// ("-" for none). pypdf 3 reads no /Kids in a /PageLabels tree (it warns
// and shows page numbers), so qpdf's reading is the oracle here.
std::string qpdf_ranges(const fs::path& file) {
    const auto doc = test::qpdf_json(file);
    if (!doc) return "<no json>";
    std::string out;
    for (const json_value& e : (*doc)["pagelabels"].items) {
        const json_value& label = e["label"];
        out += std::to_string(static_cast<long long>(e["index"].number)) + " " +
               (label.has("/P") ? label["/P"].text : "-") + " " +
               (label.has("/St") ? std::to_string(static_cast<long long>(label["/St"].number)) : "-") + "\n";
    }
    return out;
}

// What a tree of `ranges` ranges must be: its root alone where they fit
// a leaf, else leaves of at most 64 at one depth, each packed as asked.
void expect_tree(const fs::path& out, std::size_t ranges, std::size_t depth, bool packed) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto tree = read_labels_tree(out);
    if (ranges == 0) {
        EXPECT_FALSE(tree.has_value());
        return;
    }
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->keys.size(), ranges);
    EXPECT_TRUE(std::is_sorted(tree->keys.begin(), tree->keys.end()));
    EXPECT_EQ(std::set<long long>(tree->keys.begin(), tree->keys.end()).size(), ranges);
    EXPECT_LE(tree->most_pairs, 64u);
    EXPECT_LE(tree->most_kids, 64u);
    EXPECT_EQ(tree->leaf_depths, std::set<std::size_t>{depth});
    EXPECT_EQ(tree->root_listed, depth == 0);
    // The root stands in the catalog as it did; every node below it is an
    // object of its own.
    if (depth > 0) EXPECT_FALSE(tree->nodes.empty());
    const auto in_streams = test::packed_objects(out);
    for (const std::string& node : tree->nodes) EXPECT_EQ(in_streams.count(node) != 0, packed) << node;
}

// The page labels tool: row k starts on page k+1 with "r<k>-" and number
// k+1; the last range runs on over two pages more.
TEST(label_trees, the_page_labels_tool_writes_a_long_table_as_a_tree) {
    struct shape {
        int rows;
        std::size_t depth;  // where the leaves stand, by hand
    };
    const shape shapes[] = {{0, 0}, {1, 0}, {64, 0}, {65, 1}, {4200, 2}};
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.rows);
        const test::temp_folder dir;
        const int pages = std::max(1, s.rows + 2);
        const fs::path in = dir / "book.pdf";
        test::write_bytes(in, labelled_pdf(pages, 0, test::pdf_form::object_streams));
        app_state state;
        state.files = {in};
        auto tool = make_page_labels_engine(state);
        std::string want;
        for (int k = 0; k < s.rows; ++k) {
            tool.engine->settings().rows.push_back(
                {std::to_string(k + 1), "Decimal", "r" + std::to_string(k) + "-", std::to_string(k + 1)});
            want += std::to_string(k) + " u:r" + std::to_string(k) + "- " + std::to_string(k + 1) + "\n";
        }
        test::recording_user_port user;
        test::recording_opener opener;
        ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
        const fs::path out = dir / "book_label.pdf";
        expect_tree(out, static_cast<std::size_t>(s.rows), s.depth, true);
        EXPECT_EQ(qpdf_ranges(out), want);
    }
}

// A step that adds a blank page after the last: its labels are the
// source's, re-based, and the new page's range of its own (no label).
TEST(label_trees, a_copy_step_writes_long_labels_as_a_tree_packed_as_its_source) {
    struct shape {
        int ranges;  // the source's
        test::pdf_form form;
        std::size_t depth;  // where the output's leaves stand, by hand
    };
    const shape shapes[] = {
        {0, test::pdf_form::object_streams, 0},  {1, test::pdf_form::object_streams, 0},
        {63, test::pdf_form::object_streams, 0}, {64, test::pdf_form::object_streams, 1},
        {64, test::pdf_form::classic, 1},        {2000, test::pdf_form::object_streams, 1}};
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.ranges) + " " + test::form_name(s.form));
        const test::temp_folder dir;
        const int pages = s.ranges + 1;
        const fs::path source = dir / "labelled.pdf";
        test::write_bytes(source, labelled_pdf(pages, s.ranges, s.form));
        const fs::path out =
            test::step_output_of_copy(tools, "blank_page", "lblanks~1", source, dir / std::to_string(++run));
        ASSERT_FALSE(out.empty());
        const std::size_t ranges = s.ranges == 0 ? 0 : static_cast<std::size_t>(s.ranges) + 1;
        expect_tree(out, ranges, s.depth, s.form == test::pdf_form::object_streams);
        std::string want;
        for (int k = 0; k < s.ranges; ++k) want += std::to_string(k) + " u:c" + std::to_string(k) + "- 1\n";
        // The blank page after the last: a range of its own, of no label.
        if (s.ranges > 0) want += std::to_string(pages) + " - 1\n";
        EXPECT_EQ(qpdf_ranges(out), want);
    }
}

// Tiles of each page on four sheets: every sheet a range of its own, the
// labels remade as the copy places the tiles.
TEST(label_trees, tiles_on_many_sheets_write_their_labels_as_a_tree) {
    struct shape {
        int ranges;  // the source's, one a page
        std::size_t depth;
    };
    const shape shapes[] = {{16, 0}, {17, 1}, {70, 1}};
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.ranges);
        const test::temp_folder dir;
        const fs::path source = dir / "labelled.pdf";
        test::write_bytes(source, labelled_pdf(s.ranges, s.ranges, test::pdf_form::object_streams));
        const fs::path out = test::step_output_of_copy(
            tools, "tile", "sh_wd~60|sh_ht~60|prt_wd~50|prt_ht~50|overlap~0|auto_rotate~0", source,
            dir / std::to_string(++run));
        ASSERT_FALSE(out.empty());
        expect_tree(out, 4 * static_cast<std::size_t>(s.ranges), s.depth, true);
        std::string want;
        for (int k = 0; k < 4 * s.ranges; ++k)
            want += std::to_string(k) + " u:c" + std::to_string(k / 4) + "- 1\n";
        EXPECT_EQ(qpdf_ranges(out), want);
    }
}

}  // namespace
}  // namespace orvane
