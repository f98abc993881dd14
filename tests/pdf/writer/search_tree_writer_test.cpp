// The one writer of the name and number trees an output builds: a tree
// whose pairs fit one leaf is its root alone; any longer one is leaves of
// at most 64 pairs (fewer where their text would be long), each with its
// /Limits, under nodes of at most 64 kids with theirs, every leaf at one
// depth and every key once, in order. The shapes are counted by hand.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/writer/search_tree_writer.h"

namespace orvane::pdf {
namespace {

// The nodes a tree makes, each named by its place from 1.
struct made_nodes {
    std::vector<pdf_object> nodes;
    tree_node_maker maker() {
        return [this](pdf_object node) {
            nodes.push_back(std::move(node));
            return pdf_object::reference_to(static_cast<std::int64_t>(nodes.size()));
        };
    }
    const pdf_object& at(const pdf_object& reference) const {
        return nodes.at(static_cast<std::size_t>(reference.ref_number() - 1));
    }
};

// What a walk of a written tree finds.
struct walked {
    std::vector<std::string> keys;  // every key, in the order the leaves list them
    std::vector<std::size_t> leaf_pairs;
    std::vector<std::size_t> leaf_depths;
    std::size_t most_kids = 0;
    std::size_t nodes = 0;  // the nodes below the root
};

// Walks `node` (its keys first and last returned), checking that each
// node below the root states the /Limits of what it holds and the root
// states none.
std::pair<std::string, std::string> walk(const made_nodes& made, const pdf_object& node, const char* list,
                                         std::size_t depth, walked& w) {
    EXPECT_TRUE(node.is_dictionary());
    std::pair<std::string, std::string> span;
    if (const pdf_object* kids = node.get("Kids")) {
        EXPECT_EQ(node.get(list), nullptr);
        EXPECT_FALSE(kids->items().empty());
        w.most_kids = std::max(w.most_kids, kids->items().size());
        for (std::size_t k = 0; k < kids->items().size(); ++k) {
            ++w.nodes;
            const auto kid = walk(made, made.at(kids->items()[k]), list, depth + 1, w);
            if (k == 0) span.first = kid.first;
            span.second = kid.second;
        }
    } else {
        const pdf_object* pairs = node.get(list);
        EXPECT_NE(pairs, nullptr);
        if (!pairs) return span;
        const std::vector<pdf_object>& items = pairs->items();
        EXPECT_EQ(items.size() % 2, 0u);
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) w.keys.push_back(items[k].write());
        if (!items.empty()) span = {items.front().write(), items[items.size() - 2].write()};
        w.leaf_pairs.push_back(items.size() / 2);
        w.leaf_depths.push_back(depth);
    }
    const pdf_object* limits = node.get("Limits");
    if (depth == 0) {
        EXPECT_EQ(limits, nullptr);
    } else {
        EXPECT_NE(limits, nullptr);
        EXPECT_EQ(limits ? limits->write() : "", "[" + span.first + " " + span.second + "]");
    }
    return span;
}

std::string name_key(std::size_t k) {
    std::string digits = std::to_string(k);
    return "(n" + std::string(6 - digits.size(), '0') + digits + ")";
}

// `count` leaves of `pairs` pairs, then one of `last` where it is not 0.
std::vector<std::size_t> leaves(std::size_t count, std::size_t pairs, std::size_t last = 0) {
    std::vector<std::size_t> all(count, pairs);
    if (last > 0) all.push_back(last);
    return all;
}

TEST(search_tree_writer, trees_of_each_size_have_their_leaves_and_nodes) {
    struct shape {
        std::size_t pairs;
        std::size_t value_bytes;
        // Counted by hand: the nodes made below the root, the pairs of each
        // leaf in order, and the depth of every leaf.
        std::size_t nodes;
        std::vector<std::size_t> leaves;
        std::size_t depth;
    };
    const std::vector<shape> shapes = {
        {0, 1, 0, {0}, 0},
        {1, 1, 0, {1}, 0},
        {63, 1, 0, {63}, 0},
        {64, 1, 0, {64}, 0},
        {65, 1, 2, leaves(1, 64, 1), 1},
        {128, 1, 2, leaves(2, 64), 1},
        {129, 1, 3, leaves(2, 64, 1), 1},
        {64 * 64, 1, 64, leaves(64, 64), 1},
        // 65 leaves: two nodes of 33 and 32 leaves under the root.
        {64 * 64 + 1, 1, 67, leaves(64, 64, 1), 2},
        // Long values: three pairs of 5,000 bytes fill a leaf's 16 KiB.
        {10, 5000, 4, leaves(3, 3, 1), 1},
        // A pair longer than a leaf's bytes still stands in a leaf.
        {2, 20000, 2, leaves(2, 1), 1},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.pairs) + " pairs of " + std::to_string(s.value_bytes) + " bytes");
        made_nodes made;
        search_tree_writer tree(search_tree_writer::keyed::by_name, made.maker());
        const std::string value = s.value_bytes == 1 ? "0" : "(" + std::string(s.value_bytes - 2, 'v') + ")";
        std::vector<std::string> keys;
        for (std::size_t k = 0; k < s.pairs; ++k) {
            keys.push_back(name_key(k));
            tree.add(keys.back(), value);
        }
        EXPECT_EQ(tree.size(), s.pairs);
        const pdf_object root = tree.finish();
        walked w;
        walk(made, root, "Names", 0, w);
        EXPECT_EQ(w.keys, keys);
        EXPECT_EQ(made.nodes.size(), s.nodes);
        EXPECT_EQ(w.nodes, s.nodes);
        EXPECT_EQ(w.leaf_pairs, s.leaves);
        EXPECT_EQ(w.leaf_depths, std::vector<std::size_t>(s.leaves.size(), s.depth));
        EXPECT_LE(w.most_kids, search_tree_writer::node_kids);
        for (const pdf_object& node : made.nodes)
            if (node.get("Names")) EXPECT_LE(node.write().size(), 2 * search_tree_writer::leaf_bytes);
    }
}

// The root of a tree of one leaf is that leaf as a reader reads it, and a
// number tree keys its leaves and limits by number.
TEST(search_tree_writer, a_root_alone_and_a_number_tree) {
    {
        made_nodes made;
        search_tree_writer tree(search_tree_writer::keyed::by_name, made.maker());
        EXPECT_EQ(tree.finish().write(), "<</Names []>>");
    }
    {
        made_nodes made;
        search_tree_writer tree(search_tree_writer::keyed::by_name, made.maker());
        tree.add(pdf_object::string_of("a b"), pdf_object::parse("[3 0 R /Fit]"));
        tree.add("<62>", "[4 0 R /XYZ 0 792 0]");
        EXPECT_EQ(tree.finish().write(), "<</Names [(a b) [3 0 R /Fit] <62> [4 0 R /XYZ 0 792 0]]>>");
        EXPECT_TRUE(made.nodes.empty());
    }
    made_nodes made;
    search_tree_writer tree(search_tree_writer::keyed::by_number, made.maker());
    for (int k = 0; k < 65; ++k) tree.add(std::to_string(10 * k), "<</S /D>>");
    EXPECT_EQ(tree.finish().write(), "<</Kids [1 0 R 2 0 R]>>");
    ASSERT_EQ(made.nodes.size(), 2u);
    EXPECT_EQ(made.nodes[1].write(), "<</Limits [640 640] /Nums [640 <</S /D>>]>>");
    EXPECT_EQ(made.nodes[0].get("Limits")->write(), "[0 630]");
    EXPECT_EQ(made.nodes[0].get("Nums")->items().size(), 128u);
    walked w;
    walk(made, pdf_object::parse("<</Kids [1 0 R 2 0 R]>>"), "Nums", 0, w);
    EXPECT_EQ(w.leaf_pairs, (std::vector<std::size_t>{64, 1}));
}

// A catalog's one /Nums list is parted only where it passes a leaf and
// reads the same parted: its keys integers in ascending order, nothing
// beside the list. Any other stays as it stands, byte for byte.
TEST(search_tree_writer, a_long_label_list_is_parted_and_any_other_kept) {
    const auto list = [](int pairs, int swapped = -1) {
        std::string text = "<</Nums [";
        for (int k = 0; k < pairs; ++k) {
            const int key = k == swapped ? k + 1 : k == swapped + 1 ? k - 1 : k;
            text += (k ? " " : "") + std::to_string(key) + " <</S /D /St " + std::to_string(key + 1) + ">>";
        }
        return text + "]";
    };
    struct list_case {
        const char* what;
        std::string labels;  // the catalog's /PageLabels
        bool parted;
        std::size_t leaves;  // by hand
    };
    const list_case cases[] = {
        {"one pair", list(1) + ">>", false, 0},
        {"a full leaf", list(64) + ">>", false, 0},
        {"one past a leaf", list(65) + ">>", true, 2},
        {"two leaves' worth and one", list(129) + ">>", true, 3},
        {"keys out of order", list(65, 30) + ">>", false, 0},
        {"a key twice", list(65, 30).replace(list(65, 30).find(" 31 <<"), 4, " 30 ") + ">>", false, 0},
        {"an odd count", list(65).substr(0, list(65).size() - 1) + " 70]>>", false, 0},
        {"a key not an integer",
         "<</Nums [" + list(65).substr(9, list(65).size() - 10) + " 65.5 <</S /D>>]>>", false, 0},
        {"an entry beside the list", "<</Limits [0 64] /Nums [" + list(65).substr(9), false, 0},
        {"a tree of kids", "<</Kids [1 0 R]>>", false, 0},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.what);
        pdf_object catalog = pdf_object::parse_owned("<</Type /Catalog /PageLabels " + c.labels + ">>");
        const std::string before = catalog.write();
        made_nodes made;
        EXPECT_EQ(split_number_list(catalog, "PageLabels", made.maker()), c.parted);
        if (!c.parted) {
            EXPECT_EQ(catalog.write(), before);
            EXPECT_TRUE(made.nodes.empty());
            continue;
        }
        const pdf_object* root = catalog.get("PageLabels");
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->get("Kids"), nullptr);
        EXPECT_EQ(root->get("Kids")->items().size(), c.leaves);
        EXPECT_EQ(made.nodes.size(), c.leaves);
        EXPECT_EQ(catalog.get("Type")->name_text(), "Catalog");
    }
    // A list the caller keeps (the source's own) stays, however long.
    pdf_object catalog = pdf_object::parse_owned("<</PageLabels " + list(200) + ">>>>");
    const std::string before = catalog.write();
    made_nodes made;
    EXPECT_FALSE(split_number_list(catalog, "PageLabels", made.maker(), [] { return true; }));
    EXPECT_EQ(catalog.write(), before);
    EXPECT_TRUE(made.nodes.empty());
}

}  // namespace
}  // namespace orvane::pdf
