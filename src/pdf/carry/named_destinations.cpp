#include "pdf/carry/named_destinations.h"

#include <algorithm>
#include <unordered_set>

#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/name_of_its_own.h"

namespace orvane::pdf {

const named_destination_leads::lead* named_destination_leads::find(const pdf_object& name) const {
    if (!names) return nullptr;
    const auto at = names->list.find(name);
    if (!at) return nullptr;
    const std::vector<lead>& leads = at->in_tree ? tree : dests;
    return at->at < leads.size() ? &leads[at->at] : nullptr;
}

std::string name_of_its_own(const std::string& name, std::set<std::string>& taken) {
    return name_of_its_own(name, [&](const std::string& fresh) { return taken.insert(fresh).second; });
}

pdf_object name_tree_of(flat_name_entries& entries, const tree_node_maker& make_node) {
    search_tree_writer written(search_tree_writer::keyed::by_name, make_node);
    for (auto& [key, entry] : entries) {
        written.add(pdf_object::string_text(entry.first), entry.second);
        entry.second = pdf_object();
    }
    return written.finish();
}

namespace {

// A name as the merge writes it: a source's key, or that key given
// "+N" (name_of_its_own) where an earlier source holds it.
struct merged_name {
    std::string_view key;
    std::uint32_t renamed = 0;
    std::string text() const {
        std::string name(key);
        if (renamed) name += "+" + std::to_string(renamed);
        return name;
    }
};

// Whether `a` sorts before `b` by the bytes of the names they write, as a
// map of those names would order them.
bool sorts_before(const merged_name& a, const merged_name& b) {
    if (!a.renamed && !b.renamed) return a.key < b.key;
    // Compared as the texts they write, none made: a key and its "+N".
    struct written {
        std::string_view key;
        char suffix[16];
        std::size_t suffix_size = 0;
        explicit written(const merged_name& name) : key(name.key) {
            if (!name.renamed) return;
            const std::string n = std::to_string(name.renamed);
            suffix[0] = '+';
            n.copy(suffix + 1, sizeof suffix - 1);
            suffix_size = n.size() + 1;
        }
        std::size_t size() const { return key.size() + suffix_size; }
        unsigned char at(std::size_t k) const {
            return static_cast<unsigned char>(k < key.size() ? key[k] : suffix[k - key.size()]);
        }
    };
    const written x(a), y(b);
    const std::size_t common = std::min(x.key.size(), y.key.size());
    const int keys = x.key.substr(0, common).compare(y.key.substr(0, common));
    if (keys != 0) return keys < 0;
    // Past the shorter key, one of the two has its "+N" left alone: a few
    // bytes.
    for (std::size_t k = common; k < x.size() && k < y.size(); ++k)
        if (x.at(k) != y.at(k)) return x.at(k) < y.at(k);
    return x.size() < y.size();
}

// What the merge knows of each source's entries as it goes: which of its
// names it wrote (its destination was made), and the "+N" each was given.
struct merge_marks {
    std::vector<bool> dests_written, tree_written;
    std::vector<std::uint32_t> dests_renamed, tree_renamed;
};

class name_merge {
public:
    name_merge(const std::vector<const named_destination_list*>& sources,
               const std::function<std::optional<pdf_object>(std::size_t, const pdf_object*)>& made,
               const tree_node_maker& make_node)
        : sources_(sources), made_(made), make_node_(make_node), marks_(sources.size()) {
        for (std::size_t s = 0; s < sources.size(); ++s) {
            marks_[s].dests_written.assign(sources[s]->dests.size(), false);
            marks_[s].tree_written.assign(sources[s]->tree.size(), false);
            marks_[s].dests_renamed.assign(sources[s]->dests.size(), 0);
            marks_[s].tree_renamed.assign(sources[s]->tree.size(), 0);
        }
    }

    merged_destinations merge() {
        merged_destinations merged;
        std::string dests = "<<";
        dests.reserve(room());
        bool any_name = false;
        // The tree's entries, each by source and place, written once all
        // are known in the order of the names they write.
        struct tree_entry {
            std::uint32_t source, at, renamed;
        };
        std::vector<tree_entry> tree;
        std::size_t listed_in_trees = 0;
        for (const named_destination_list* names : sources_) listed_in_trees += names->tree.size();
        tree.reserve(listed_in_trees);
        const auto name_of = [this](const tree_entry& e) {
            const named_destination_list& names = *sources_[e.source];
            return merged_name{names.key(names.tree[e.at], true), e.renamed};
        };
        for (std::size_t s = 0; s < sources_.size(); ++s) {
            const named_destination_list& names = *sources_[s];
            // In the order of their keys, each as a reader finds it (the
            // first where a name is listed twice).
            each_name(names, false, [&](std::uint32_t at, std::string_view key) {
                std::optional<pdf_object> value = made(s, names.dests[at]);
                if (!value) return;
                marks_[s].dests_written[at] = true;
                merged_name name{key};
                if (written_before(s, key, false)) name.renamed = marks_[s].dests_renamed[at] = fresh(s, key);
                std::string entry = any_name ? " " : "";
                append_name(entry, name.text());
                entry += ' ';
                value->write_to(entry);
                append(dests, entry);
                any_name = true;
            });
            each_name(names, true, [&](std::uint32_t at, std::string_view key) {
                if (!made(s, names.tree[at])) return;
                marks_[s].tree_written[at] = true;
                merged_name name{key};
                if (written_before(s, key, true)) name.renamed = marks_[s].tree_renamed[at] = fresh(s, key);
                tree.push_back({static_cast<std::uint32_t>(s), at, name.renamed});
            });
        }
        dests += ">>";
        if (any_name) merged.dests = pdf_object::parse_owned_unread(std::move(dests));
        if (tree.empty()) return merged;
        std::sort(tree.begin(), tree.end(), [&](const tree_entry& a, const tree_entry& b) {
            return sorts_before(name_of(a), name_of(b));
        });
        search_tree_writer written(search_tree_writer::keyed::by_name, make_node_);
        std::string key, value_text;
        for (const tree_entry& entry : tree) {
            const named_destination& listed = sources_[entry.source]->tree[entry.at];
            std::optional<pdf_object> value = made(entry.source, listed);
            if (!value) continue;
            key.clear();
            if (entry.renamed)
                pdf_object::string_of(name_of(entry).text()).write_to(key);
            else
                key = listed.written();
            value_text.clear();
            value->write_to(value_text);
            written.add(key, value_text);
        }
        merged.tree = written.finish();
        return merged;
    }

private:
    // The room the merged /Dests text is first given: about what the
    // sources list there, with room for the "+N" of a later source's
    // names. A text of many names written by doubling would take twice its
    // size.
    std::size_t room() const {
        std::size_t bytes = 64;
        for (std::size_t s = 0; s < sources_.size(); ++s) {
            for (const named_destination& e : sources_[s]->dests)
                bytes += e.written_size + e.value_size + 2 + (s > 0 ? 4 : 0);
        }
        return bytes;
    }
    // `piece` appended to `text`, which past its room grows by an eighth.
    static void append(std::string& text, std::string_view piece) {
        if (text.size() + piece.size() > text.capacity())
            text.reserve(std::max(text.size() + piece.size(), text.capacity() + text.capacity() / 8));
        text += piece;
    }

    // Each key of one place of `names` once, in the order of the keys, with
    // the place of its first listing.
    template <class Each>
    static void each_name(const named_destination_list& names, bool in_tree, Each&& each) {
        const std::vector<std::uint32_t>& by_key = in_tree ? names.tree_by_key : names.dests_by_key;
        const named_destination_entries& entries = in_tree ? names.tree : names.dests;
        std::string_view last;
        bool any = false;
        for (const std::uint32_t at : by_key) {
            const std::string_view key = names.key(entries[at], in_tree);
            if (any && key == last) continue;
            any = true;
            last = key;
            each(at, key);
        }
    }

    // The destination `made` gives for an entry, its value read for the
    // ask and dropped after.
    std::optional<pdf_object> made(std::size_t s, const named_destination& entry) {
        const pdf_object value = pdf_object::parse(entry.value());
        return made_(s, &value);
    }

    // Whether an earlier source wrote `key` in the same place.
    bool written_before(std::size_t s, std::string_view key, bool in_tree) const {
        for (std::size_t t = 0; t < s; ++t) {
            const auto at = sources_[t]->find_key(key, in_tree);
            if (at && (in_tree ? marks_[t].tree_written : marks_[t].dests_written)[*at]) return true;
        }
        return false;
    }

    // Whether any source lists `name` in either place.
    bool listed(std::string_view name) const {
        for (const named_destination_list* names : sources_)
            if (names->find_key(name, false) || names->find_key(name, true)) return true;
        return false;
    }

    // The "+N" of name_of_its_own for `key` of source `s`: after the last
    // given to that key (every "+N" before it is taken or given), the first
    // that no source lists. A name of "+N" reads as its key and N alone, so
    // no other key's is ever the same.
    std::uint32_t fresh(std::size_t s, std::string_view key) const {
        std::uint32_t last = 0;
        for (std::size_t t = 0; t <= s; ++t) {
            const merge_marks& marks = marks_[t];
            if (const auto at = sources_[t]->find_key(key, false))
                last = std::max(last, marks.dests_renamed[*at]);
            if (const auto at = sources_[t]->find_key(key, true))
                last = std::max(last, marks.tree_renamed[*at]);
        }
        std::uint32_t n = last;
        std::string name;
        do {
            ++n;
            name.assign(key);
            name += "+" + std::to_string(n);
        } while (listed(name));
        return n;
    }

    const std::vector<const named_destination_list*>& sources_;
    const std::function<std::optional<pdf_object>(std::size_t, const pdf_object*)>& made_;
    const tree_node_maker& make_node_;
    std::vector<merge_marks> marks_;
};

}  // namespace

merged_destinations merge_named_destinations(
    const std::vector<const named_destination_list*>& sources,
    const std::function<std::optional<pdf_object>(std::size_t source, const pdf_object* value)>& made,
    const tree_node_maker& make_node) {
    return name_merge(sources, made, make_node).merge();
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
