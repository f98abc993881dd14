#pragma once
// Names and destinations as every copy path carries them: the writing both
// copy paths need (the library's one tree of every source's names, the copy
// path's names left out of the objects that list them where their page is
// gone). The names are read once, by the reader's read_named_destinations;
// where a destination leads is the reader's one rule (reader/destinations),
// which the copy server asks too. The copy path (copy_carry) and the
// library (document pages, combine) both come here.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/destinations.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/search_tree_writer.h"

namespace orvane::pdf {

// A name for a later source's entry whose name an earlier one holds:
// "name+1", "name+2", ..., the first that no source gives and no rename has
// given; it joins `taken`.
std::string name_of_its_own(const std::string& name, std::set<std::string>& taken);

// The entries of a name tree, by the bytes of each string: the string as
// written, and its value.
using flat_name_entries = std::map<std::string, std::pair<std::string, pdf_object>>;

// The name tree of `entries` (search_tree_writer), its nodes below the
// root made by `make_node`; the values are let go of as they are written.
pdf_object name_tree_of(flat_name_entries& entries, const tree_node_maker& make_node);

// The named destinations of several sources written as one: a /Dests
// dictionary of their names and one tree of their strings, each entry the
// destination `made` gives (none: the entry is left out). Of a name two
// sources give, the first source's keeps it and a later one's is written
// as name_of_its_own gives; a name a source lists twice in one place is
// written once, as a reader finds it. `sources` are each source's one
// reading of its names (source_named_destinations). Each value is read
// for `made` and dropped again, and what is written is held as its text:
// a merge of many names costs about the text it writes. The tree is
// written by the one tree writer (search_tree_writer), its nodes below the
// root made by `make_node` as they fill.
struct merged_destinations {
    std::optional<pdf_object> dests;
    // The tree's root.
    std::optional<pdf_object> tree;
};
merged_destinations merge_named_destinations(
    const std::vector<const named_destination_list*>& sources,
    const std::function<std::optional<pdf_object>(std::size_t source, const pdf_object* value)>& made,
    const tree_node_maker& make_node);

// Where each named destination of a source leads, as the copy path keeps it
// once read (no value of the source's): the number of the page its array
// names (0 for none; a page the mapping does not hold is none) and that
// array as the source writes it, each at the place the names' list gives.
struct named_destination_leads {
    struct lead {
        std::int64_t page = 0;
        std::string_view array;
    };
    std::shared_ptr<const source_names> names;
    std::vector<lead> dests, tree;
    // The arrays that stand in objects of their own, which the names' list
    // does not hold.
    std::deque<std::string> arrays;
    // Where destination name `name` leads, looked up as readers look it
    // up; nullptr for a name the source does not give.
    const lead* find(const pdf_object& name) const;
    bool empty() const { return dests.empty() && tree.empty(); }
};

// The names an object lists that a copy drops: a tree's strings and the
// keys of /Dests, each by destination_name_key.
struct dropped_destination_names {
    std::unordered_set<std::string> in_tree, in_dests;
};

// Drops `names` from `value`: the pairs of every array of names and
// destinations (a tree leaf's /Names) inside it, and with `is_dests` its
// own entries (the /Dests dictionary). `catalog`: `value` is the catalog,
// whose /Dests entry is that dictionary. True when it dropped any.
bool drop_destination_names(pdf_object& value, const dropped_destination_names& names, bool is_dests,
                            bool catalog);

}  // namespace orvane::pdf
