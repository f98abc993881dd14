#pragma once
// A source's outline as one walk reads it: from the outline dictionary's
// /First, each level along /Next, an item's kids (its /First chain) read
// before the item's next sibling. The walk takes each item once: a chain
// ends at an item met already anywhere in the outline (or at the outline
// dictionary), at a value that is no dictionary, at a dictionary that is
// no outline item (a node of another tree: no /Title, and a /Type, /Kids,
// /Names, /Nums, /Subtype or /FT), and at a reference the table does not
// hold; so /Prev, /Last, /Parent and /Count are never read
// for where an item stands. Every copy that keeps an outline writes its
// pointers from this walk (pdf/writer/outline_writer.h).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/limits.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

struct outline_tree {
    static constexpr std::size_t no_parent = std::numeric_limits<std::size_t>::max();
    struct item {
        reference object;                // the item's object
        std::size_t parent = no_parent;  // its parent item; no_parent: the outline dictionary
        std::vector<std::size_t> kids;   // in /Next order
        std::size_t place = 0;           // its place among its parent's kids (or the top items)
        bool open = true;                // its /Count is not negative
        long long shown_below = 0;       // the items shown under it while it and those below are open as read
    };
    // The outline dictionary, number 0 when the catalog names none.
    reference root{0, 0};
    // Depth first: an item before its kids, its kids before its next sibling.
    std::vector<item> items;
    std::vector<std::size_t> top;
    long long shown = 0;  // the root's /Count: the items shown at the top and under open items
    // Items stood deeper than the walk was allowed to go; they are left out.
    bool cut = false;
};

// The levels an outline rebuilt item by item keeps (the deeper ones are
// left out, and the user told): as deep as a tree may be.
inline constexpr std::size_t kept_outline_levels = static_cast<std::size_t>(base::limits::max_tree_depth) + 1;

// The outline of `state`'s catalog, at most `levels` levels deep.
outline_tree read_outline_tree(reader_state& state,
                               std::size_t levels = std::numeric_limits<std::size_t>::max());

// The counts of `tree` (each item's shown_below, the root's shown) from
// its items and their open states: kids stand after their parent.
void count_shown(outline_tree& tree);

}  // namespace orvane::pdf
