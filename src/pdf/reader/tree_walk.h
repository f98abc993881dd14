#pragma once
// The one walk of a name or number tree (the catalog's name trees, the
// page labels): each node once, from the root down and left to right,
// however the tree refers back to itself, and no node deeper than
// base::limits::max_tree_depth below the root. How a node is read (told to
// the user or quietly) and what is taken of it are the caller's; the loop
// and the depth rule are this one.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "pdf/object.h"
#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

// Walks the tree whose root `root` stands as written (a reference or the
// node in place), `owner` holding what the root holds in place.
// `open(item)` gives the node an item of /Kids (or the root) reads as, or
// nullptr where it cannot be read; `kids(node)` its /Kids, read; and
// `visit(node, owner, kids)` is told of each node, `owner` the object that
// holds it (its own number, or the holder of the node it stands in).
template <class Open, class Kids, class Visit>
void walk_tree(const pdf_object& root, std::int64_t owner, Open&& open, Kids&& kids, Visit&& visit) {
    std::unordered_set<std::int64_t> visited;
    struct pending {
        const pdf_object* item;
        int depth;
        std::int64_t owner;
    };
    std::vector<pending> stack{{&root, 0, owner}};
    while (!stack.empty()) {
        pending node = stack.back();
        stack.pop_back();
        if (const auto ref = reference_of(*node.item)) {
            // A node met a second time, a cycle or a node listed twice, is
            // passed over.
            if (!visited.insert(ref->number).second) continue;
            node.owner = ref->number;
        }
        const pdf_object* value = open(*node.item);
        if (!value) continue;
        const std::vector<pdf_object>& items = kids(*value).items();
        visit(*value, node.owner, items);
        if (items.empty() || node.depth >= base::limits::max_tree_depth) continue;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            stack.push_back({&*it, node.depth + 1, node.owner});
    }
}

}  // namespace orvane::pdf
