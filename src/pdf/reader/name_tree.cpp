#include "pdf/reader/name_tree.h"

#include <string>

#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reader/tree_walk.h"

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
    // A node of its own is read through the cache: its leaf is read again
    // for its names.
    const auto open = [&](const pdf_object& item) -> const pdf_object* {
        if (const auto ref = reference_of(item)) {
            if (get_object(state, ref->number, user).empty()) return nullptr;
            return &cached_object(state, ref->number);
        }
        return item.source().empty() ? nullptr : &item;
    };
    const auto kids = [&](const pdf_object& node) -> const pdf_object& {
        return direct_value(state, node.get("Kids"), user);
    };
    walk_tree(root, owner, open, kids,
              [&](const pdf_object& node, std::int64_t holder, const std::vector<pdf_object>& items) {
                  if (items.empty()) leaves.push_back({holder, &node});
              });
    return leaves;
}

std::string destination_name_key(const pdf_object& name) {
    if (name.is_name()) return std::string(name.name_text());
    if (!name.is_string()) return {};
    const std::string_view token = name.source();
    return string_token_bytes(token.empty() ? std::string_view(name.write()) : token);
}

std::optional<named_destination_index::place> named_destination_index::find(const pdf_object& name) const {
    if (!name.is_name() && !name.is_string()) return std::nullopt;
    const std::string key = destination_name_key(name);
    if (const auto it = dests.find(key); it != dests.end()) return place{false, it->second};
    if (name.is_name()) return std::nullopt;
    if (const auto it = tree.find(key); it != tree.end()) return place{true, it->second};
    return std::nullopt;
}

const name_tree_entry* named_destination_list::find(const pdf_object& name) const {
    const auto at = index.find(name);
    if (!at) return nullptr;
    return at->in_tree ? &tree[at->at] : &dests[at->at];
}

std::vector<name_tree_entry> name_tree_entries(reader_state& state, const pdf_object& root,
                                               std::int64_t owner, base::user_port& user,
                                               const leaf_progress& each_leaf) {
    std::vector<name_tree_entry> found;
    const std::vector<name_tree_leaf> leaves = name_tree_leaves(state, root, owner, user);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (each_leaf) each_leaf(i, leaves.size());
        const name_tree_leaf& leaf = leaves[i];
        const pdf_object* pairs_value = leaf.value->get("Names");
        const auto pairs_ref = reference_of(pairs_value);
        const std::vector<pdf_object>& items = direct_value(state, pairs_value, user).items();
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            const pdf_object& name = direct_value(state, &items[k], user);
            if (!name.is_string()) continue;
            found.push_back({destination_name_key(name), std::string(name.source()), &items[k + 1],
                             pairs_ref ? pairs_ref->number : leaf.owner});
        }
    }
    return found;
}

named_destination_list read_named_destinations(reader_state& state, const pdf_object& catalog,
                                               std::int64_t catalog_number, base::user_port& user,
                                               const leaf_progress& each_leaf) {
    ++state.named_destination_readings;
    named_destination_list found;
    if (const pdf_object* names = catalog.get("Names")) {
        const auto names_ref = reference_of(*names);
        if (const pdf_object* root = direct_value(state, names, user).get("Dests")) {
            found.tree = name_tree_entries(state, *root, names_ref ? names_ref->number : catalog_number, user,
                                           each_leaf);
            for (std::size_t k = 0; k < found.tree.size(); ++k)
                found.index.tree.emplace(found.tree[k].key, k);
        }
    }
    if (const pdf_object* old = catalog.get("Dests")) {
        const auto dests_ref = reference_of(*old);
        for (const dictionary_entry& e : direct_value(state, old, user).entries()) {
            found.index.dests.emplace(e.key, found.dests.size());
            found.dests.push_back({e.key, {}, &e.value, dests_ref ? dests_ref->number : catalog_number});
        }
    }
    return found;
}

namespace {

// What a reading says, kept to be told to each asker in turn.
class noting_port final : public base::windowless_user_port {
public:
    explicit noting_port(source_names& read) : read_(read) {}
    void message(std::string_view text) override {
        read_.messages.emplace_back(read_.leaves, std::string(text));
    }
    bool question(std::string_view) override { return false; }

private:
    source_names& read_;
};

}  // namespace

std::shared_ptr<const source_names> source_named_destinations(reader_state& state, base::user_port& user,
                                                              const leaf_progress& each_leaf) {
    if (!state.source_names_read) {
        auto read = std::make_shared<source_names>();
        const pdf_object trailer = parse_object_text(state.trailer_object).value;
        const pdf_object* root = trailer.get("Root");
        const std::int64_t catalog_number = root && root->is_reference() ? root->ref_number() : 0;
        noting_port noting(*read);
        read->list =
            read_named_destinations(state, catalog_object(state), catalog_number, noting,
                                    [&read](std::size_t leaf, std::size_t) { read->leaves = leaf + 1; });
        state.source_names_read = std::move(read);
    }
    const source_names& read = *state.source_names_read;
    std::size_t told = 0;
    const auto tell_leaves = [&](std::size_t until) {
        for (; told < until; ++told)
            if (each_leaf) each_leaf(told, read.leaves);
    };
    for (const auto& [after, message] : read.messages) {
        tell_leaves(after);
        user.message(message);
    }
    tell_leaves(read.leaves);
    return state.source_names_read;
}

}  // namespace orvane::pdf
