#pragma once
// The one writer of the trees an output builds of its own: a name tree
// (string keys, /Names) and a number tree (integer keys, /Nums), written
// as producers write them. Pairs come in the order of their keys and fill
// leaves of at most `leaf_pairs` pairs (fewer where their text would pass
// `leaf_bytes`), each an object of its own with its /Limits, under nodes
// of at most `node_kids` kids with theirs, every leaf at one depth; a tree
// whose pairs fit one leaf is its root alone, without /Limits. Each node
// stays well under what the output packs into an object stream, and a
// reader that looks one name up inflates a few small leaves, never the
// whole list.
//
// A leaf is handed to the maker once it is full and its text let go: a
// tree of many names holds one leaf's text and two keys for each leaf.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"

namespace orvane::pdf {

// Makes `node` an object of the output's own, and gives the reference
// that names it.
using tree_node_maker = std::function<pdf_object(pdf_object node)>;

class search_tree_writer {
public:
    enum class keyed { by_name, by_number };
    static constexpr std::size_t leaf_pairs = 64;
    static constexpr std::size_t leaf_bytes = 16 * 1024;
    static constexpr std::size_t node_kids = 64;

    search_tree_writer(keyed keys, tree_node_maker make);

    // The next pair, its key and its value as written ("(Chapter.1)",
    // "12"; "[3 0 R /Fit]"). Keys come in ascending order: by their bytes,
    // or by their number.
    void add(std::string_view key, std::string_view value);
    // The same for a key and a value of the writer's own making.
    void add(const pdf_object& key, const pdf_object& value);
    // The pairs added.
    std::size_t size() const { return pairs_; }
    // The bytes it holds: the leaf being filled and the keys of those made.
    std::size_t bytes() const;
    // The tree's root, a dictionary for the caller to make: a leaf of every
    // pair where they fit one (of none: an empty list), else the /Kids of
    // the nodes above the leaves made.
    pdf_object finish();

private:
    struct made_node {
        pdf_object reference;
        std::string first, last;  // the keys its /Limits name
    };
    // Makes the leaf filled so far an object of its own.
    void close_leaf();
    // The node of `kids`' /Kids and the /Limits they span.
    pdf_object node_of(const made_node* kids, std::size_t count, bool limits) const;

    tree_node_maker make_;
    const char* list_key_;
    std::string leaf_;  // the pairs of the leaf being filled, as written
    std::string first_, last_;
    std::size_t leaf_count_ = 0;
    std::size_t pairs_ = 0;
    std::vector<made_node> leaves_;
};

// Entry `key` of `holder` (a catalog's /PageLabels) where it is a number
// tree of one /Nums list of more pairs than a leaf holds, keys ascending:
// written again as the tree search_tree_writer makes, its nodes below the
// root made by `make`, the root in the list's place. A list that fits one
// leaf, or is anything else, stays as it stands, as does one `kept` says
// stays (asked only of a list that would be parted). Whether it changed.
bool split_number_list(pdf_object& holder, std::string_view key, const tree_node_maker& make,
                       const std::function<bool()>& kept = {});

}  // namespace orvane::pdf
