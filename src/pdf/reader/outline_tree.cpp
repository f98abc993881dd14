#include "pdf/reader/outline_tree.h"

#include <optional>
#include <unordered_set>

#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

namespace {

// Whether a dictionary a /First or /Next names may be an outline item: a
// node of another tree (the page tree's root or a page, a name or number
// tree's node, a field, an annotation) that a damaged outline leads into
// holds no /Title and a key of its own kind. An item without a title and
// without such a key stays, as every reader shows it.
bool is_outline_item(const pdf_object& value) {
    if (value.has("Title")) return true;
    for (const std::string_view key : {"Type", "Kids", "Names", "Nums", "Subtype", "FT"})
        if (value.has(key)) return false;
    return true;
}

// The item a pointer names, as the walk takes it: a reference to an object
// the table holds, not met before, whose value is a dictionary.
const pdf_object* item_named(reader_state& state, const pdf_object* pointer,
                             const std::unordered_set<std::int64_t>& seen, reference& named) {
    const auto ref = reference_of(pointer);
    if (!ref || ref->number <= 0 || seen.count(ref->number) != 0) return nullptr;
    if (!names_current_object(state, ref->number, ref->generation)) return nullptr;
    const pdf_object& value = cached_object(state, ref->number);
    if (!value.is_dictionary() || !is_outline_item(value)) return nullptr;
    named = *ref;
    return &value;
}

bool is_open(reader_state& state, const pdf_object& item) {
    const pdf_object* count = resolved_entry(state, item, "Count");
    const auto n = count ? count->as_int() : std::nullopt;
    return !n || *n >= 0;
}

}  // namespace

outline_tree read_outline_tree(reader_state& state, std::size_t levels) {
    outline_tree tree;
    const pdf_object* given = catalog_object(state).get("Outlines");
    const auto root = reference_of(given);
    if (!given || levels == 0) return tree;
    if (root && !names_current_object(state, root->number, root->generation)) return tree;
    const pdf_object& outlines = resolved(state, *given);
    if (!outlines.is_dictionary()) return tree;
    // One written in the catalog itself has no number.
    if (root) tree.root = *root;
    std::unordered_set<std::int64_t> seen{tree.root.number};
    // The chains still being walked, innermost last: where each goes next,
    // the item whose kids it lists, and its level.
    struct chain {
        const pdf_object* next;
        std::size_t parent;
        std::size_t level;
    };
    std::vector<chain> chains{{outlines.get("First"), outline_tree::no_parent, 0}};
    while (!chains.empty()) {
        chain& at = chains.back();
        reference named;
        const pdf_object* value = item_named(state, at.next, seen, named);
        if (!value) {
            chains.pop_back();
            continue;
        }
        seen.insert(named.number);
        const std::size_t k = tree.items.size();
        const std::size_t parent = at.parent, level = at.level;
        const auto level_of = [&]() -> std::vector<std::size_t>& {
            return parent == outline_tree::no_parent ? tree.top : tree.items[parent].kids;
        };
        const std::size_t place = level_of().size();
        tree.items.push_back({named, parent, {}, place, is_open(state, *value), 0});
        level_of().push_back(k);
        at.next = value->get("Next");
        const pdf_object* first = value->get("First");
        if (level + 1 < levels) {
            chains.push_back({first, k, level + 1});
        } else if (reference ignored; item_named(state, first, seen, ignored)) {
            tree.cut = true;
        }
    }
    count_shown(tree);
    return tree;
}

void count_shown(outline_tree& tree) {
    // Kids stand after their parent: from the last item back, each count is
    // whole when its parent's is made.
    tree.shown = 0;
    for (outline_tree::item& item : tree.items) item.shown_below = 0;
    for (std::size_t k = tree.items.size(); k-- > 0;) {
        const outline_tree::item& item = tree.items[k];
        const long long shown = 1 + (item.open ? item.shown_below : 0);
        if (item.parent == outline_tree::no_parent)
            tree.shown += shown;
        else
            tree.items[item.parent].shown_below += shown;
    }
}

}  // namespace orvane::pdf
