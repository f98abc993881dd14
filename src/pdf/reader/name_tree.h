#pragma once
// The one reader of a name tree (the catalog's /Dests tree and its like):
// its leaves in order, and what a destination name leads to. The carry
// reads the leaves for the names it lists, and the copy asks where a named
// opening action leads; both walk the tree the same way.

#include <cstdint>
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

// What a destination name stands for in `catalog`: a name in its /Dests
// dictionary, a string in its /Dests name tree, the string compared by the
// bytes it stands for (so "(two)" and "<74776F>" are one name). nullptr
// when it names none.
const pdf_object* named_destination(reader_state& state, const pdf_object& catalog, const pdf_object& name,
                                    base::user_port& user);

}  // namespace orvane::pdf
