#include "pdf/reader/name_tree.h"

#include <string>
#include <unordered_set>

#include "base/limits.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {

namespace {

// `value`, or the object it refers to through the cache (null when the
// object cannot be read, which get_object reports); null for none.
const pdf_object& direct_value(reader_state& state, const pdf_object* value, base::user_port& user) {
    static const pdf_object none;
    if (!value) return none;
    const auto ref = reference_of(*value);
    if (!ref) return *value;
    if (get_object(state, ref->number, user).empty()) return none;
    return cached_object(state, ref->number);
}

}  // namespace

std::vector<name_tree_leaf> name_tree_leaves(reader_state& state, const pdf_object& root, std::int64_t owner,
                                             base::user_port& user) {
    std::vector<name_tree_leaf> leaves;
    std::unordered_set<std::int64_t> visited;
    struct pending {
        const pdf_object* value;
        int depth;
        std::int64_t owner;
    };
    std::vector<pending> stack{{&root, 0, owner}};
    while (!stack.empty()) {
        pending node = stack.back();
        stack.pop_back();
        // A node of its own is read through the cache: its leaf is read
        // again for its names.
        const pdf_object* value = node.value;
        if (const auto ref = reference_of(*value)) {
            if (!visited.insert(ref->number).second) continue;
            if (get_object(state, ref->number, user).empty()) continue;
            value = &cached_object(state, ref->number);
            node.owner = ref->number;
        } else if (value->source().empty()) {
            continue;
        }
        const pdf_object& kids = direct_value(state, value->get("Kids"), user);
        const std::vector<pdf_object>& items = kids.items();
        if (items.empty()) {
            leaves.push_back({node.owner, value});
            continue;
        }
        if (node.depth >= base::limits::max_tree_depth) continue;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            stack.push_back({&*it, node.depth + 1, node.owner});
    }
    return leaves;
}

std::string destination_name_key(const pdf_object& name) {
    if (name.is_name()) return std::string(name.name_text());
    if (!name.is_string()) return {};
    const std::string_view token = name.source();
    return string_token_bytes(token.empty() ? std::string_view(name.write()) : token);
}

const pdf_object* named_destination(reader_state& state, const pdf_object& catalog, const pdf_object& name,
                                    base::user_port& user) {
    // A name and a string stand for the bytes they hold, and each is looked
    // up in either place, as readers do.
    if (!name.is_name() && !name.is_string()) return nullptr;
    const std::string key = destination_name_key(name);
    if (const pdf_object* listed = direct_value(state, catalog.get("Dests"), user).get(key)) return listed;
    const pdf_object* root = direct_value(state, catalog.get("Names"), user).get("Dests");
    if (!root) return nullptr;
    for (const name_tree_leaf& leaf : name_tree_leaves(state, *root, 0, user)) {
        const std::vector<pdf_object>& items = direct_value(state, leaf.value->get("Names"), user).items();
        for (std::size_t k = 0; k + 1 < items.size(); k += 2)
            if (destination_name_key(items[k]) == key) return &items[k + 1];
    }
    return nullptr;
}

}  // namespace orvane::pdf
