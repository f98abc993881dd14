#pragma once
// The one reader of a name tree (the catalog's /Dests tree and its like):
// its leaves in order, and what a destination name leads to. The carry
// reads the leaves for the names it lists, and the copy asks where a named
// opening action leads; both walk the tree the same way.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// A leaf of a name tree: its value (in the cache, or inside the value that
// holds it) and the object that holds it (`owner` for one inside the
// root's holder).
struct name_tree_leaf {
    std::int64_t owner = 0;
    const pdf_object* value = nullptr;
};

// The leaves of the tree under `root`, in left-to-right order. A node met a
// second time (a cycle, or a node listed twice) is passed over, and nodes
// deeper than any real tree are not followed; a root that holds /Names
// itself is a leaf.
std::vector<name_tree_leaf> name_tree_leaves(reader_state& state, const pdf_object& root, std::int64_t owner,
                                             base::user_port& user);

// A destination name (a string or a name) as destinations are looked up:
// the bytes it stands for, escapes decoded, so that "(two)", "<74776F>" and
// "/two" are one name, as readers take them in either place (the name tree
// and /Dests). Empty for any other value. The name tree's names, /Dests'
// keys (the same bytes) and the names that outline items, links and
// actions carry go through this one function.
std::string destination_name_key(const pdf_object& name);

// One entry of a name tree (or of the /Dests dictionary) as a source lists
// it: its name as names are looked up (destination_name_key), the string as
// written for one of a tree's, its value as listed (a reference stays one),
// and the object that lists it: the tree's leaf or its array of pairs of
// its own, the /Dests dictionary, or the catalog or /Names dictionary that
// holds either in place.
struct name_tree_entry {
    std::string key;
    std::string written;
    const pdf_object* value = nullptr;
    std::int64_t holder = 0;
};

// Told of each leaf of a name tree before it is read, by its place among
// the tree's leaves and their count (a progress bar counts them).
using leaf_progress = std::function<void(std::size_t leaf, std::size_t leaves)>;

// The entries of the name tree under `root` in the order listed, `owner`
// holding what the root holds in place; a string listed twice is listed
// twice.
std::vector<name_tree_entry> name_tree_entries(reader_state& state, const pdf_object& root,
                                               std::int64_t owner, base::user_port& user,
                                               const leaf_progress& each_leaf = {});

// Where each name of a source's named destinations stands, by
// destination_name_key: its place in the /Dests dictionary's entries and in
// the tree's, the first where a place lists a name twice. Holds no value,
// so a copy keeps it past the reading.
struct named_destination_index {
    std::unordered_map<std::string, std::size_t> dests, tree;
    // The place a destination name is found at, as most readers look it
    // up: a name in /Dests alone (qpdf and MuPDF find no name in the tree),
    // a string in /Dests and then in the tree (poppler and MuPDF take
    // /Dests first, qpdf and poppler find a string the tree alone lists).
    struct place {
        bool in_tree = false;
        std::size_t at = 0;
    };
    std::optional<place> find(const pdf_object& name) const;
};

// A source's named destinations, the one reading of them every copy path
// takes: the keys of the catalog's /Dests dictionary and the strings of its
// /Names /Dests tree, each in the order listed, the values in the cache or
// inside the values that hold them.
struct named_destination_list {
    std::vector<name_tree_entry> dests, tree;
    named_destination_index index;
    // The entry a destination name leads to (see named_destination_index);
    // nullptr when it names none.
    const name_tree_entry* find(const pdf_object& name) const;
};

// The named destinations of `catalog` (object `catalog_number`, the holder
// of what it holds in place). A tree node that cannot be read lists
// nothing, as `user` hears.
named_destination_list read_named_destinations(reader_state& state, const pdf_object& catalog,
                                               std::int64_t catalog_number, base::user_port& user,
                                               const leaf_progress& each_leaf = {});

// A source's named destinations as its catalog lists them, read once a run
// (source_named_destinations): the list, its holders those of the catalog
// (the catalog's number for what it holds in place), and what the reading
// told, so that each asker hears it as if it had read the names itself.
struct source_names {
    named_destination_list list;
    // The messages of the reading (an object it could not read), each after
    // the leaves it had come to, and the count of leaves.
    std::vector<std::pair<std::size_t, std::string>> messages;
    std::size_t leaves = 0;
};

// The one reading of a source's named destinations that every asker of a
// copy takes (the carry's names and their pages, the outline and the links
// that name one, the opening action, the check of what names no page): the
// tree is walked on the first ask and kept for the run (forgotten with the
// index). `user` hears the reading's messages and `each_leaf` is told of
// its leaves in the order the reading met them, on every ask.
std::shared_ptr<const source_names> source_named_destinations(reader_state& state, base::user_port& user,
                                                              const leaf_progress& each_leaf = {});

}  // namespace orvane::pdf
