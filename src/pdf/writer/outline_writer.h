#pragma once
// What happens to an outline in a copy, whatever the tool: the one writer
// of an outline from a list of items (the library's rebuilt outline of
// document pages and combine, the bookmarks tool's outline from its grid),
// the reading of a source's items into that list with the items a copy
// drops left out and their kids lifted into their place, and the rewrite in
// place of a source's own items as the copy-writer serves them (the tools
// that copy the source's outline keep every page it leads to). Every
// /Parent, /First, /Last, /Prev, /Next and /Count a copy writes is made
// here; where an item's destination leads is the destination carry's
// answer, taken by a callback.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "pdf/carried_object.h"
#include "pdf/object.h"
#include "pdf/reader/outline_tree.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// One item of an outline to write.
struct outline_entry {
    pdf_object title;                  // a string
    std::optional<pdf_object> dest;    // its destination in the output
    bool as_action = false;            // that destination was a go-to action
    std::optional<pdf_object> action;  // an action other than a go-to
    std::optional<pdf_object> colour;  // /C
    std::optional<pdf_object> flags;   // /F
    bool open = true;                  // its kids are shown
    // The entry whose kid it is, an entry before it; no_parent: the top.
    std::size_t parent = outline_tree::no_parent;
};

struct outline_object {
    std::int64_t number = 0;
    pdf_object dictionary;
};

// Sets `dest` on an item in the form it had (a /Dest, or a go-to action
// of its own); empty: a /Dest.
using outline_dest_setter = std::function<void(pdf_object& item, pdf_object dest, bool as_action)>;

// The outline dictionary and one item per entry, in that order, each
// numbered by `number` as it is taken: the entries' kids in the order they
// stand, the counts of the items shown under every open item, the closed
// ones negative. Empty when there is no entry.
std::vector<outline_object> write_outline(std::vector<outline_entry> entries,
                                          const std::function<std::int64_t()>& number,
                                          const outline_dest_setter& set_dest = {});

// An item's /C as readers take it: an array whose items that are no number
// read as 0; nullopt for a value that is no array.
std::optional<pdf_object> outline_colour(const pdf_object& colour);

// Whether an item leads nowhere of itself: no /Dest and no action. Such
// an item whose kids all leave goes with them (read_outline_entries).
bool leads_nowhere(reader_state& state, const pdf_object& item);

// Where an item leads in the output, as the destination carry answers:
// `none`, the item holds no destination (no /Dest, no go-to action);
// `nowhere`, it holds one that names no page of its source (readers show
// its title and open nothing); `gone`, the page it names is not in the
// output; `kept`, it leads to `dest`.
struct outline_lead {
    enum class kind { none, nowhere, gone, kept };
    kind is = kind::none;
    std::optional<pdf_object> dest;
};

// How a reading takes an item's destination for the output (the
// destination carry's own functions).
struct outline_targets {
    // Where the item leads in the output.
    std::function<outline_lead(const pdf_object& item)> lead;
    // Another action, its references the output's.
    std::function<pdf_object(const pdf_object& action)> carried;
};

// The items of `tree` as a rebuilt outline holds them, in the walk's order:
// an item whose page is not in the output goes, and its kids take its
// place; one whose destination names no page of its source stays without
// a destination, as one that holds none. A missing title reads empty.
std::vector<outline_entry> read_outline_entries(reader_state& state, const outline_tree& tree,
                                                const outline_targets& targets);

// The outline pointers of object `n` as the walk read them, when `n` is
// the outline dictionary or one of its items: /Parent, /Prev, /Next,
// /First, /Last and /Count set from the walk (references of the source's,
// for the copy to map), those the walk gives it none of removed; an item's
// title, colour and flags as readers take them. Whether the object
// changed. Lookups are by an index made with the tree.
class outline_links {
public:
    explicit outline_links(outline_tree tree);
    bool write(std::int64_t n, carried_object& object) const;
    const outline_tree& tree() const { return tree_; }
    // Whether object `n` is one of the items (not the outline dictionary).
    bool holds_item(std::int64_t n) const { return by_number_.count(n) != 0; }

private:
    outline_tree tree_;
    std::unordered_map<std::int64_t, std::size_t> by_number_;
};

}  // namespace orvane::pdf
