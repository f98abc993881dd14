#pragma once
// The one reader of a name tree (the catalog's /Dests tree and its like):
// its leaves in order, and what a destination name leads to. The carry
// reads the leaves for the names it lists, and the copy asks where a named
// opening action leads; both walk the tree the same way.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// One named destination as a source lists it, kept as views of the
// source's bytes and no value made of them, so that a source of many names
// costs a few words for each: the key of /Dests as written ("/n1") or the
// tree's string token ("(n1)"), the value as listed ("[3 0 R /XYZ 0 792
// 0]", "12 0 R"), and the object that lists it (named_destination_list::
// holder).
struct named_destination {
    const char* written_at = nullptr;
    const char* value_at = nullptr;
    std::uint32_t written_size = 0;
    std::uint32_t value_size = 0;
    std::uint32_t holder_at = 0;
    // Its key's place among the list's decoded keys, for a key that reads
    // otherwise than its bytes ("/a#20b", "(a\\b)", "<6162>"); `plain` else.
    std::uint32_t decoded = plain;
    static constexpr std::uint32_t plain = 0xFFFFFFFFu;

    std::string_view written() const { return {written_at, written_size}; }
    std::string_view value() const { return {value_at, value_size}; }
};

// The entries of one place, in small blocks: a list of many names grown
// by doubling would take up to twice its size, and the room of each
// step given back would stay with the process.
using named_destination_entries = std::deque<named_destination>;

// A source's named destinations, the one reading of them every copy path
// takes: the keys of the catalog's /Dests dictionary and the strings of its
// /Names /Dests tree, each in the order listed, as views of the texts that
// list them (the file's, or a copy the list keeps).
struct named_destination_list {
    // Its entries may view the texts it keeps: it moves, and is never
    // copied.
    named_destination_list() = default;
    named_destination_list(const named_destination_list&) = delete;
    named_destination_list& operator=(const named_destination_list&) = delete;
    named_destination_list(named_destination_list&&) = default;
    named_destination_list& operator=(named_destination_list&&) = default;

    named_destination_entries dests, tree;

    // Where a destination name is found, as most readers look it up: a
    // name in /Dests alone (qpdf and MuPDF find no name in the tree), a
    // string in /Dests and then in the tree (poppler and MuPDF take /Dests
    // first, qpdf and poppler find a string the tree alone lists); the
    // first where a place lists a name twice.
    struct place {
        bool in_tree = false;
        std::size_t at = 0;
    };
    std::optional<place> find(const pdf_object& name) const;
    // The same by the name's key (destination_name_key).
    std::optional<std::size_t> find_key(std::string_view key, bool in_tree) const;
    // The entry at a place.
    const named_destination& at(const place& p) const { return p.in_tree ? tree[p.at] : dests[p.at]; }

    // An entry's name as names are looked up (destination_name_key).
    std::string_view key(const named_destination& e, bool in_tree) const;
    // The object that lists an entry: the tree's leaf or its array of
    // pairs, the /Dests dictionary, or the catalog or /Names dictionary
    // that holds either in place.
    std::int64_t holder(const named_destination& e) const { return holders[e.holder_at]; }
    // The value a name leads to (find), read as a value once and kept for
    // the run: the few names links and bookmarks ask for. nullptr for a
    // name it does not list.
    const pdf_object* value_of(const pdf_object& name) const;

    // What the entries hold: the objects that list them, the keys that
    // read otherwise than their bytes, the texts read from values (an
    // edited catalog's) that no object text holds, and the places by key
    // (sort_keys).
    std::vector<std::int64_t> holders;
    std::deque<std::string> decoded_keys;
    std::deque<std::string> texts;
    std::vector<std::uint32_t> dests_by_key, tree_by_key;
    // Sorts the places by key, the first listed first: made once the
    // entries are read.
    void sort_keys();

private:
    mutable std::unordered_map<std::uint64_t, pdf_object> values_;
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
    // Whether the messages were told: a run hears each once, however many
    // of its askers take the reading.
    mutable bool messages_told = false;
};

// The one reading of a source's named destinations that every asker of a
// copy takes (the carry's names and their pages, the outline and the links
// that name one, the opening action, the check of what names no page): the
// tree is walked on the first ask and kept for the run (forgotten with the
// index). `user` hears the reading's messages on the first ask that
// `tells` them (an asker that keeps quiet leaves them to the next), and
// `each_leaf` is told of its leaves in the order the reading met them, on
// every ask.
std::shared_ptr<const source_names> source_named_destinations(reader_state& state, base::user_port& user,
                                                              const leaf_progress& each_leaf = {},
                                                              bool tells = true);

}  // namespace orvane::pdf
