// The name trees the library's outputs build of their own (the named
// destinations of every input, the attachments of several), read back
// apart from the code: as qpdf's objects hold them, every node below the
// root states its /Limits, every leaf stands at one depth with at most 64
// names in the order of their bytes, and each node is packed into an
// object stream; pypdf finds every name leading to the page it named, and
// qpdf lists every attachment. An input's long /Dests dictionary of its
// own is read as names, never made a value by the catalog's carry.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/carry/library_output.h"
#include "pdf/carry/sources_carry.h"
#include "pdf/library/library_catalog_carry.h"
#include "pdf/library/pdf_library.h"
#include "pdf/object.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {
namespace {

namespace fs = std::filesystem;
using test::json_value;

constexpr int pages_of_source = 3;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

std::string name_of(int k) {
    std::string digits = std::to_string(k);
    return "n" + std::string(5 - digits.size(), '0') + digits;
}

// Three pages, and `names` destinations in one leaf, name k leading to
// page k % 3; `files` attachments, "<prefix>k.txt"; in object streams.
std::string named_pdf(int names, int files = 0, const std::string& prefix = "a") {
    test::pdf_builder b;
    std::vector<int> pages;
    for (int i = 0; i < pages_of_source; ++i) {
        test::page_spec p;
        p.content = "0." + std::to_string(2 + 3 * i) + " g 0 0 300 200 re f";
        pages.push_back(b.add_page(p));
    }
    std::string names_entry;
    if (names > 0) {
        std::string pairs;
        for (int k = 0; k < names; ++k)
            pairs +=
                "(" + name_of(k) + ") [" + ref(pages[static_cast<std::size_t>(k % 3)]) + " /XYZ 0 200 0]\n";
        names_entry += "/Dests " + ref(b.add_object("<< /Names [" + pairs + "] >>"));
    }
    if (files > 0) {
        std::string pairs;
        for (int k = 0; k < files; ++k) {
            const std::string file = prefix + std::to_string(k) + ".txt";
            const int data = b.add_object("<< /Type /EmbeddedFile /Length 2 >>\nstream\nhi\nendstream");
            const int filespec = b.add_object("<< /Type /Filespec /F (" + file + ") /UF (" + file +
                                              ") /EF << /F " + ref(data) + " >> >>");
            pairs += "(" + file + ") " + ref(filespec) + "\n";
        }
        names_entry += " /EmbeddedFiles << /Names [" + pairs + "] >>";
    }
    if (!names_entry.empty()) b.set_catalog_extra("/Names << " + names_entry + " >>");
    return test::to_form(b.build(), test::pdf_form::object_streams);
}

// The output of every page of each of `inputs` in turn.
void write_pages(const std::vector<fs::path>& inputs, const fs::path& out) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    for (const fs::path& in : inputs) {
        ASSERT_TRUE(doc.open_import(in).result);
        for (int page = 1; page <= pages_of_source; ++page) ASSERT_TRUE(doc.import_page(page));
    }
    const auto closed = doc.close_file();
    ASSERT_TRUE(closed) << closed.message;
}

// What a walk of a tree as qpdf holds it finds.
struct tree_read {
    std::vector<std::string> keys;    // every key, as the leaves list them
    std::vector<std::string> values;  // each key's value: its reference or the page it leads to
    std::vector<std::string> nodes;   // the nodes of their own ("12 0 R"), the root's too
    std::set<std::size_t> leaf_depths;
    std::size_t most_pairs = 0, most_kids = 0;
};

std::string key_text(const json_value& key) {
    if (key.type == json_value::kind::number) return std::to_string(static_cast<long long>(key.number));
    return key.text.rfind("u:", 0) == 0 ? key.text.substr(2) : key.text;
}

// Walks the tree `node`; its first and last key.
std::pair<std::string, std::string> walk(const json_value& doc, const json_value& at, std::size_t depth,
                                         const std::vector<std::string>& pages, const char* list,
                                         tree_read& r) {
    if (at.type == json_value::kind::string && at.text.size() > 2 &&
        at.text.compare(at.text.size() - 2, 2, " R") == 0)
        r.nodes.push_back(at.text);
    const json_value& node = test::qpdf_resolved(doc, at);
    std::pair<std::string, std::string> span;
    if (node.has("/Kids")) {
        const std::vector<json_value>& kids = node["/Kids"].items;
        r.most_kids = std::max(r.most_kids, kids.size());
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const auto kid = walk(doc, kids[k], depth + 1, pages, list, r);
            if (k == 0) span.first = kid.first;
            span.second = kid.second;
        }
    } else {
        const std::vector<json_value>& items = node[list].items;
        EXPECT_EQ(items.size() % 2, 0u);
        r.most_pairs = std::max(r.most_pairs, items.size() / 2);
        r.leaf_depths.insert(depth);
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            r.keys.push_back(key_text(items[k]));
            const json_value& value = test::qpdf_resolved(doc, items[k + 1]);
            if (value.type == json_value::kind::array && !value.items.empty()) {
                const auto page = std::find(pages.begin(), pages.end(), value.items[0].text);
                r.values.push_back(page == pages.end() ? "no page"
                                                       : std::to_string(page - pages.begin() + 1));
            } else {
                r.values.push_back(items[k + 1].text);
            }
        }
        if (!r.keys.empty() && !items.empty()) span = {key_text(items[0]), key_text(items[items.size() - 2])};
    }
    if (depth == 0) {
        EXPECT_FALSE(node.has("/Limits"));
    } else {
        const json_value& limits = node["/Limits"];
        EXPECT_EQ(limits.items.size(), 2u) << at.text;
        if (limits.items.size() == 2) {
            EXPECT_EQ(key_text(limits.items[0]), span.first);
            EXPECT_EQ(key_text(limits.items[1]), span.second);
        }
    }
    return span;
}

// The tree the catalog's /Names holds under `key`; nullopt where there is none.
std::optional<tree_read> read_tree(const fs::path& file, const std::string& key) {
    const auto doc = test::qpdf_json(file);
    EXPECT_TRUE(doc.has_value());
    if (!doc) return std::nullopt;
    const json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    const json_value& names = test::qpdf_resolved(*doc, catalog["/Names"]);
    if (!names.has(key)) return std::nullopt;
    tree_read r;
    walk(*doc, names[key], 0, test::qpdf_pages(*doc), "/Names", r);
    return r;
}

// pypdf's named destinations: each name and the page it leads to, in order.
std::optional<std::vector<std::pair<std::string, int>>> pypdf_dests(const fs::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return std::nullopt;
    const auto run = test::run_program({*python, "-c",
                                        "import sys, pypdf\n"
                                        "r = pypdf.PdfReader(sys.argv[1])\n"
                                        "for name, d in sorted(r.named_destinations.items()):\n"
                                        "    print(name, r.get_destination_page_number(d) + 1)\n",
                                        file.string()});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::vector<std::pair<std::string, int>> dests;
    std::istringstream lines(run.output);
    std::string name;
    int page = 0;
    while (lines >> name >> page) dests.emplace_back(name, page);
    return dests;
}

// Sizes about the bound of one leaf: none, one, a leaf's worth, one past
// it, and many over two levels of nodes.
TEST(library_name_trees, merged_destinations_are_a_tree_of_small_packed_leaves) {
    test::temp_folder dir;
    struct shape {
        int count;
        // Counted by hand: the tree's objects, its root's included, and the
        // leaves' depth (64 names a leaf, 64 kids a node).
        std::size_t nodes, depth;
    };
    // 5,000 names: 79 leaves, under two nodes of 40 and 39.
    for (const shape s : {shape{0, 0, 0}, {1, 1, 0}, {64, 1, 0}, {65, 3, 1}, {5000, 82, 2}}) {
        const int count = s.count;
        SCOPED_TRACE(std::to_string(count) + " names");
        const fs::path in = dir / ("names" + std::to_string(count) + ".pdf");
        const fs::path out = dir / ("out" + std::to_string(count) + ".pdf");
        test::write_bytes(in, named_pdf(count));
        write_pages({in}, out);
        EXPECT_QPDF_CHECK_OK(out);
        const auto tree = read_tree(out, "/Dests");
        if (count == 0) {
            EXPECT_FALSE(tree.has_value());
            continue;
        }
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(tree->nodes.size(), s.nodes);
        EXPECT_EQ(tree->leaf_depths, (std::set<std::size_t>{s.depth}));
        EXPECT_LE(tree->most_pairs, 64u);
        EXPECT_LE(tree->most_kids, 64u);
        std::vector<std::string> want_keys;
        std::vector<std::string> want_pages;
        for (int k = 0; k < count; ++k) {
            want_keys.push_back(name_of(k));
            want_pages.push_back(std::to_string(k % 3 + 1));
        }
        EXPECT_EQ(tree->keys, want_keys);
        EXPECT_EQ(tree->values, want_pages);
        const std::set<std::string> packed = test::packed_objects(out);
        for (const std::string& node : tree->nodes)
            EXPECT_TRUE(packed.count(node)) << node << " stands apart";
        if (const auto dests = pypdf_dests(out)) {
            std::vector<std::pair<std::string, int>> want;
            for (int k = 0; k < count; ++k) want.emplace_back(name_of(k), k % 3 + 1);
            EXPECT_EQ(*dests, want);
        }
    }
}

// Two inputs of the same names: the later one's renamed, each leading to
// its own input's page; and their attachments merged into one tree that
// qpdf lists whole.
TEST(library_name_trees, a_combine_writes_every_name_and_attachment_in_one_tree) {
    test::temp_folder dir;
    const fs::path first = dir / "first.pdf", second = dir / "second.pdf", out = dir / "out.pdf";
    test::write_bytes(first, named_pdf(100, 50, "a"));
    test::write_bytes(second, named_pdf(100, 50, "b"));
    write_pages({first, second}, out);
    EXPECT_QPDF_CHECK_OK(out);
    const auto dests = read_tree(out, "/Dests");
    ASSERT_TRUE(dests.has_value());
    // 200 names, by their bytes: "n00000", "n00000+1", "n00001", ...
    std::vector<std::string> want_keys, want_pages;
    for (int k = 0; k < 100; ++k) {
        want_keys.push_back(name_of(k));
        want_pages.push_back(std::to_string(k % 3 + 1));
        want_keys.push_back(name_of(k) + "+1");
        want_pages.push_back(std::to_string(k % 3 + 4));
    }
    EXPECT_EQ(dests->keys, want_keys);
    EXPECT_EQ(dests->values, want_pages);
    EXPECT_EQ(dests->nodes.size(), 5u);  // four leaves and the root
    EXPECT_LE(dests->most_pairs, 64u);
    if (const auto read = pypdf_dests(out)) {
        std::vector<std::pair<std::string, int>> want;
        for (std::size_t k = 0; k < want_keys.size(); ++k)
            want.emplace_back(want_keys[k], std::stoi(want_pages[k]));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(*read, want);
    }

    const auto files = read_tree(out, "/EmbeddedFiles");
    ASSERT_TRUE(files.has_value());
    std::vector<std::string> want_files;
    for (const char* prefix : {"a", "b"})
        for (int k = 0; k < 50; ++k) want_files.push_back(prefix + std::to_string(k) + ".txt");
    std::sort(want_files.begin(), want_files.end());
    EXPECT_EQ(files->keys, want_files);
    EXPECT_EQ(files->nodes.size(), 3u);  // two leaves and the root
    const std::set<std::string> packed = test::packed_objects(out);
    for (const std::string& node : files->nodes) EXPECT_TRUE(packed.count(node)) << node << " stands apart";
    const auto listed = test::run_program({"qpdf", "--list-attachments", out.string()});
    EXPECT_EQ(listed.exit_code, 0) << listed.output;
    for (const std::string& file : want_files)
        EXPECT_TRUE(std::regex_search(
            listed.output, std::regex("(^|\n)" + std::regex_replace(file, std::regex("\\."), "\\.") + " ->")))
            << file << " is not listed:\n"
            << listed.output;
}

// Page labels of more ranges than a leaf holds: a number tree of two
// leaves, qpdf reading each page's label as the input gives it.
TEST(library_name_trees, page_labels_of_many_ranges_are_a_number_tree) {
    test::temp_folder dir;
    constexpr int pages = 100;
    test::pdf_builder b;
    std::string nums;
    for (int k = 0; k < pages; ++k) {
        b.add_page({});
        nums += std::to_string(k) + " << /P (A" + std::to_string(k) + ") >> ";
    }
    b.set_catalog_extra("/PageLabels << /Nums [" + nums + "] >>");
    const fs::path in = dir / "labels.pdf", out = dir / "out.pdf";
    test::write_bytes(in, test::to_form(b.build(), test::pdf_form::object_streams));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(in).result);
    for (int page = 1; page <= pages; ++page) ASSERT_TRUE(doc.import_page(page));
    ASSERT_TRUE(doc.close_file());
    EXPECT_QPDF_CHECK_OK(out);
    const auto json = test::qpdf_json(out);
    ASSERT_TRUE(json.has_value());
    std::vector<std::string> want;
    for (int k = 0; k < pages; ++k) want.push_back("A" + std::to_string(k));
    EXPECT_EQ(test::qpdf_page_labels(*json), want);
    const json_value& catalog = test::qpdf_resolved(*json, test::qpdf_object(*json, "trailer")["/Root"]);
    tree_read r;
    walk(*json, catalog["/PageLabels"], 0, test::qpdf_pages(*json), "/Nums", r);
    std::vector<std::string> keys;
    for (int k = 0; k < pages; ++k) keys.push_back(std::to_string(k));
    EXPECT_EQ(r.keys, keys);
    EXPECT_EQ(r.nodes.size(), 3u);  // two leaves, of 64 ranges and 36, and the root
    EXPECT_EQ(r.leaf_depths, (std::set<std::size_t>{1}));
    const std::set<std::string> packed = test::packed_objects(out);
    for (const std::string& node : r.nodes) EXPECT_TRUE(packed.count(node)) << node << " stands apart";
}

// The carry of the catalog's kept entries reads only those it remakes: an
// input's /Dests dictionary of its own, longer than the carry reads whole
// (the reading of names reads it in pieces), is never made a value of a
// value for each name.
TEST(library_name_trees, the_kept_entries_leave_a_long_dests_dictionary_unread) {
    test::temp_folder dir;
    const auto held = [&](int count) {
        test::pdf_builder b;
        std::vector<int> pages;
        for (int i = 0; i < pages_of_source; ++i) pages.push_back(b.add_page({}));
        std::string dests;
        for (int k = 0; k < count; ++k)
            dests += "/" + name_of(k) + " [" + ref(pages[static_cast<std::size_t>(k % 3)]) + " /Fit]\n";
        b.set_catalog_extra("/PageMode /UseNone /Dests " + ref(b.add_object("<<\n" + dests + ">>")));
        const std::string file = b.build();
        EXPECT_GT(file.size(), base::limits::max_carried_value_bytes);
        test::read_pages r;
        test::read_with_pages(r, file);
        EXPECT_TRUE(r.read.ok);
        library_output out({&r.read.state}, dir / "out.pdf", output_version());
        carry_context context(out, {r.read.state.mb.view()}, {carry_page{0, 0, 0}});
        carried_catalog carried;
        const std::int64_t before = pdf_object::values_read_held();
        carry_kept_entries(context, carried);
        EXPECT_TRUE(carried.kept.has("PageMode"));
        EXPECT_FALSE(carried.kept.has("Dests"));
        return pdf_object::values_read_held() - before;
    };
    const std::int64_t small = held(30000);
    const std::int64_t large = held(60000);
    EXPECT_LE(large, small + 64) << small << " " << large;
}

}  // namespace
}  // namespace orvane::pdf
