#include "pdf/carry/named_destinations.h"

#include <unordered_set>

#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/name_of_its_own.h"

namespace orvane::pdf {

const named_destination_leads::lead* named_destination_leads::find(const pdf_object& name) const {
    const auto at = index.find(name);
    if (!at) return nullptr;
    return at->in_tree ? &tree[at->at] : &dests[at->at];
}

std::string name_of_its_own(const std::string& name, std::set<std::string>& taken) {
    return name_of_its_own(name, [&](const std::string& fresh) { return taken.insert(fresh).second; });
}

pdf_object flat_name_tree(flat_name_entries& entries) {
    pdf_object list = pdf_object::array(made_blanks::between);
    for (auto& [key, entry] : entries) {
        list.push_back(pdf_object::string_text(entry.first));
        list.push_back(std::move(entry.second));
    }
    pdf_object tree = pdf_object::dictionary(made_blanks::between);
    tree.set("Names", std::move(list));
    return tree;
}

merged_destinations merge_named_destinations(
    const std::vector<const named_destination_list*>& sources,
    const std::function<std::optional<pdf_object>(std::size_t source, const pdf_object* value)>& made) {
    std::set<std::string> taken;
    for (const named_destination_list* names : sources) {
        for (const auto& entry : names->dests) taken.insert(entry.key);
        for (const auto& entry : names->tree) taken.insert(entry.key);
    }
    merged_destinations merged;
    pdf_object dests = pdf_object::dictionary(made_blanks::between);
    std::unordered_set<std::string> written_names;
    bool any_name = false;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const named_destination_list& names = *sources[s];
        // In the order of their keys, each as a reader finds it.
        const std::map<std::string, std::size_t> by_name(names.index.dests.begin(), names.index.dests.end());
        const std::map<std::string, std::size_t> by_string(names.index.tree.begin(), names.index.tree.end());
        for (const auto& [key, at] : by_name) {
            auto value = made(s, names.dests[at].value);
            if (!value) continue;
            // The names written so far are kept beside the dictionary, which
            // would otherwise be searched once for each name.
            std::string written = written_names.count(key) ? name_of_its_own(key, taken) : key;
            dests.add(written, std::move(*value));
            written_names.insert(std::move(written));
            any_name = true;
        }
        for (const auto& [key, at] : by_string) {
            auto value = made(s, names.tree[at].value);
            if (!value) continue;
            if (merged.strings.count(key) == 0) {
                merged.strings.emplace(key, std::pair{names.tree[at].written, std::move(*value)});
            } else {
                std::string fresh = name_of_its_own(key, taken);
                std::string written = pdf_object::string_of(fresh).write();
                merged.strings.emplace(std::move(fresh), std::pair{std::move(written), std::move(*value)});
            }
        }
    }
    if (any_name) merged.dests = std::move(dests);
    return merged;
}

namespace {

bool drop_names_at(pdf_object& value, const dropped_destination_names& names, bool is_dests, bool catalog,
                   int depth) {
    if (depth > 6) return false;
    bool changed = false;
    // A value longer than the carry reads whole (a /Dests dictionary or a
    // tree the catalog holds in place) is walked a piece at a time: made a
    // value, it would cost many times its text.
    const auto long_value = [&](const pdf_object& item, bool item_is_dests) {
        return long_value_carried(item.source(), nullptr, &names, item_is_dests, depth + 1);
    };
    if (value.is_array()) {
        const std::vector<pdf_object>& items = value.items();
        bool pairs = !names.in_tree.empty() && !items.empty() && items.size() % 2 == 0;
        for (std::size_t k = 0; pairs && k < items.size(); ++k) pairs = items[k].is_string() == (k % 2 == 0);
        if (pairs) {
            // Dropped in one pass: one at a time, many names dropped would
            // move the rest once for each.
            std::vector<bool> gone(items.size(), false);
            for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
                if (!names.in_tree.count(destination_name_key(items[k]))) continue;
                gone[k] = gone[k + 1] = true;
                changed = true;
            }
            if (changed) value.erase_items(gone);
            return changed;
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!items[k].is_array() && !items[k].is_dictionary()) continue;
            if (past_carried_bound(items[k])) {
                if (auto made = long_value(items[k], false)) {
                    *value.edit_item(k) = std::move(*made);
                    changed = true;
                }
                continue;
            }
            pdf_object item = items[k];
            if (drop_names_at(item, names, false, false, depth + 1)) {
                *value.edit_item(k) = std::move(item);
                changed = true;
            }
        }
        return changed;
    }
    if (!value.is_dictionary()) return false;
    const std::size_t count = value.entries().size();
    std::vector<bool> gone(is_dests ? count : 0, false);
    bool any_gone = false;
    for (std::size_t k = 0; k < count; ++k) {
        const dictionary_entry& e = value.entries()[k];
        if (is_dests) {
            if (names.in_dests.count(e.key)) gone[k] = any_gone = true;
            continue;
        }
        if (!e.value.is_array() && !e.value.is_dictionary()) continue;
        const bool entry_is_dests = catalog && e.key == "Dests";
        if (past_carried_bound(e.value)) {
            if (auto made = long_value(e.value, entry_is_dests)) {
                *value.edit_entry(k) = std::move(*made);
                changed = true;
            }
            continue;
        }
        pdf_object entry = e.value;
        if (drop_names_at(entry, names, entry_is_dests, false, depth + 1)) {
            *value.edit_entry(k) = std::move(entry);
            changed = true;
        }
    }
    if (any_gone) value.erase_entries(gone);
    return changed || any_gone;
}

}  // namespace

bool drop_destination_names(pdf_object& value, const dropped_destination_names& names, bool is_dests,
                            bool catalog) {
    return drop_names_at(value, names, is_dests, catalog, 0);
}

}  // namespace orvane::pdf
