// Named destinations (get_dests): the /Dests name tree under the catalog's
// /Names, and the older /Dests dictionary of the catalog.

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "base/limits.h"
#include "pdf/carry/bookmarks.h"
#include "pdf/carry/destination_value.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

namespace {

// A value that is a reference is replaced by the referenced object's value,
// from the reader's cache; an inline value stays as it is. Null for a value
// that is absent.
const pdf_object& direct_value(reader_state& state, const pdf_object* value, base::user_port& user) {
    static const pdf_object none;
    if (!value) return none;
    if (const auto ref = reference_of(*value)) {
        // Looked up as every reader of it does, so a missing object is reported.
        get_object(state, ref->number, user);
        return cached_object(state, ref->number);
    }
    return *value;
}

// The catalog's object number; 0 when the trailer names none.
std::int64_t catalog_number(const reader_state& state) {
    const auto root = trailer_root(state.trailer_object);
    return root ? root->number : 0;
}

}  // namespace

void carry_over::add_dest(std::string name, std::int64_t object) {
    dest_index_.emplace(name, dest_names.size());
    dest_names.push_back(std::move(name));
    dest_objects.push_back(object);
}

void carry_over::read_name_tree(const pdf_object& root, bool progress_bar) {
    std::vector<const pdf_object*> leaves;
    for (const name_leaf& leaf : name_tree_leaves(root, 0)) leaves.push_back(leaf.value);
    if (progress_bar) {
        const std::size_t top = leaves.empty() ? 0 : leaves.size() - 1;
        user_.set_progress_maximum(top > INT_MAX ? INT_MAX : static_cast<int>(top));
        user_.set_progress_value(0);
        user_.set_progress_visible(true);
        user_.repaint();
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (progress_bar && i % 50 == 0 && i <= INT_MAX) {
            user_.set_progress_value(static_cast<int>(i));
            user_.repaint();
        }
        const pdf_object& names = direct_value(state_, leaves[i]->get("Names"), user_);
        const std::vector<pdf_object>& items = names.items();
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            if (!items[k].is_string()) continue;
            // The table holds references to destination objects only. A
            // destination written in place in the leaf follows its page when
            // the leaf itself is copied (new_object), and an outline item or
            // link that names it keeps the name.
            const auto ref = reference_of(items[k + 1]);
            if (!ref) continue;
            add_dest(destination_name_key(items[k]), ref->number);
        }
    }
}

void carry_over::read_old_dests(const pdf_object& dests) {
    // The older form: a dictionary whose keys are the names (/chap1).
    const pdf_object& dictionary = direct_value(state_, &dests, user_);
    for (const dictionary_entry& e : dictionary.entries())
        if (e.value.is_reference()) add_dest(e.key, e.value.ref_number());
}

void carry_over::set_mapping(page_mapping mapping) {
    mapping_ = std::move(mapping);
    mapping_.take_generations(state_);
    named_pages_.clear();
    dropped_names_.clear();
    lost_action_links_.clear();
    dead_links_.clear();
    if (!mapping_.drops_unshown()) return;
    read_named_pages();
    prune_form();
    // A link whose go-to action is an object of its own leads nowhere once
    // that action's page or name is gone; the copy reads no object, so such
    // links are found now, as are the links left with no destination.
    for (const auto& entry : annotation_pages()) {
        // A link's own bytes name its subtype, as they stand or escaped: the
        // widgets of a long form, most of its annotations, are spared the
        // parse.
        const std::string_view source = object_text(entry.first);
        if (source.find("Link") == std::string_view::npos && source.find('#') == std::string_view::npos)
            continue;
        const pdf_object value = value_once(entry.first);
        if (!value.has_name("Subtype", "Link")) continue;
        if (const auto action = reference_of(value.get("A"))) {
            const pdf_object& held = cached_value(action->number);
            const pdf_object* d = held.get("D");
            if (held.has_name("S", "GoTo") && d && lost_link_destination(*d))
                lost_action_links_.insert(entry.first);
        }
        if (leads_nowhere(entry.first, value)) dead_links_.insert(entry.first);
    }
}

bool carry_over::lost_link_destination(const pdf_object& dest) {
    if (dest.is_array()) return lost_destination(dest);
    if (const auto ref = reference_of(dest); ref && mapping_.current(ref->number, ref->generation)) {
        if (!mapping_.drops_unshown()) return false;
        if (mapping_.find(ref->number)) return false;
        // A destination array of its own follows its page as the object is
        // copied, a name of its own leads where the name does; anything else
        // is a page reference written without its array.
        const pdf_object& held = cached_value(ref->number);
        if (held.is_array()) return lost_destination(held);
        if (held.is_name() || held.is_string()) return lost_named_destination(held);
        return true;
    }
    return lost_named_destination(dest);
}

bool carry_over::lost_link_action(std::int64_t n, const pdf_object& link) {
    if (lost_action_links_.count(n) != 0) return true;
    const pdf_object* action = link.get("A");
    if (!action || !action->is_dictionary() || !action->has_name("S", "GoTo")) return false;
    const pdf_object* d = action->get("D");
    return d && lost_link_destination(*d);
}

bool carry_over::leads_nowhere(std::int64_t n, const pdf_object& link) {
    if (!mapping_.drops_unshown() || !link.has_name("Subtype", "Link")) return false;
    const pdf_object* dest = link.get("Dest");
    const bool action = link.has("A");
    if (!dest && !action) return false;  // as the source has it
    return (!dest || lost_link_destination(*dest)) && (!action || lost_link_action(n, link));
}

void carry_over::read_named_pages() {
    // A destination value's page: an array in place, a dictionary holding
    // it as /D, or either in an object of its own.
    using found_page = std::optional<std::pair<std::int64_t, std::string>>;  // its number and the array
    const auto page_of = [this](const pdf_object& value) -> found_page {
        const pdf_object& direct = direct_value(state_, &value, user_);
        const pdf_object* array = direct.is_dictionary() ? direct.get("D") : &direct;
        const auto page = array ? page_of_destination(*array) : std::nullopt;
        if (!page || !mapping_.current(page->number, page->generation)) return std::nullopt;
        return std::make_pair(page->number, std::string(array->source()));
    };
    // A name whose page no new page shows is left out of the object that
    // lists it: a name written as null is one a reader warns of.
    const auto note = [this](std::string key, found_page found, std::int64_t holder, bool in_tree) {
        const std::int64_t page = found ? found->first : 0;
        if (holder > 0) name_holders_.insert(holder);
        if (page > 0 && holder > 0 && mapping_.lost(found->second)) {
            auto& dropped = dropped_names_[holder];
            (in_tree ? dropped.in_tree : dropped.in_dests).insert(key);
        }
        if (found) named_arrays_.emplace(key, std::move(found->second));
        named_pages_.emplace(std::move(key), page);
    };
    const std::int64_t catalog_ref = catalog_number(state_);
    const pdf_object& catalog = catalog_object(state_);
    if (const pdf_object* names = catalog.get("Names")) {
        const auto names_ref = reference_of(*names);
        const pdf_object& names_dict = direct_value(state_, names, user_);
        if (const pdf_object* root = names_dict.get("Dests")) {
            for (const name_leaf& leaf :
                 name_tree_leaves(*root, names_ref ? names_ref->number : catalog_ref)) {
                const pdf_object* pairs_value = leaf.value->get("Names");
                const auto pairs_ref = reference_of(pairs_value);
                const pdf_object& pairs = direct_value(state_, pairs_value, user_);
                const std::vector<pdf_object>& items = pairs.items();
                for (std::size_t k = 0; k + 1 < items.size(); k += 2)
                    if (items[k].is_string())
                        note(destination_name_key(items[k]), page_of(items[k + 1]),
                             pairs_ref ? pairs_ref->number : leaf.owner, true);
            }
        }
    }
    if (const pdf_object* old = catalog.get("Dests")) {
        const auto dests_ref = reference_of(*old);
        const pdf_object& dict = direct_value(state_, old, user_);
        for (const dictionary_entry& e : dict.entries())
            note(e.key, page_of(e.value), dests_ref ? dests_ref->number : catalog_ref, false);
    }
}

namespace {

using carry_over_dropped = carry_over::dropped_names;

// Drops the names listed in `names` from `value`: the pairs of every array
// of names and destinations (a tree leaf's /Names) inside it, and with
// `is_dests` its own entries (the /Dests dictionary). `catalog`: `value` is
// the catalog, whose /Dests entry is that dictionary. True when it dropped
// any.
bool drop_names(pdf_object& value, const carry_over_dropped& names, bool is_dests, bool catalog, int depth) {
    if (depth > 6) return false;
    bool changed = false;
    if (value.is_array()) {
        const std::vector<pdf_object>& items = value.items();
        bool pairs = !names.in_tree.empty() && !items.empty() && items.size() % 2 == 0;
        for (std::size_t k = 0; pairs && k < items.size(); ++k) pairs = items[k].is_string() == (k % 2 == 0);
        if (pairs) {
            for (std::size_t k = items.size(); k >= 2; k -= 2) {
                if (!names.in_tree.count(destination_name_key(items[k - 2]))) continue;
                value.erase_item(k - 1);
                value.erase_item(k - 2);
                changed = true;
            }
            return changed;
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!items[k].is_array() && !items[k].is_dictionary()) continue;
            pdf_object item = items[k];
            if (drop_names(item, names, false, false, depth + 1)) {
                *value.edit_item(k) = std::move(item);
                changed = true;
            }
        }
        return changed;
    }
    if (!value.is_dictionary()) return false;
    std::vector<std::string> gone;
    for (const dictionary_entry& e : value.entries()) {
        if (is_dests) {
            if (names.in_dests.count(e.key)) gone.push_back(e.key);
            continue;
        }
        if (!e.value.is_array() && !e.value.is_dictionary()) continue;
        pdf_object entry = e.value;
        if (drop_names(entry, names, catalog && e.key == "Dests", false, depth + 1)) {
            *value.edit(e.key) = std::move(entry);
            changed = true;
        }
    }
    for (const std::string& key : gone) value.erase(key);
    return changed || !gone.empty();
}

}  // namespace

bool carry_over::drop_names_of(std::int64_t n, carried_object& object) const {
    const auto it = dropped_names_.find(n);
    if (it == dropped_names_.end()) return false;
    if (!object.readable()) return false;
    // The /Dests dictionary may be an object of its own: its entries are
    // the names.
    const bool catalog = catalog_number(state_) == n;
    const pdf_object& catalog_value = catalog_object(state_);
    const pdf_object* old = catalog_value.get("Dests");
    const auto old_ref = reference_of(old);
    const bool is_dests = !catalog && old_ref && old_ref->number == n;
    if (!drop_names(object.value(), it->second, is_dests, catalog, 0)) return false;
    object.mark_edited();
    return true;
}

const std::string* carry_over::named_array(const pdf_object& name) {
    if (!name.is_name() && !name.is_string()) return nullptr;
    if (!named_read_) {
        named_read_ = true;
        if (named_arrays_.empty()) {
            // Read for the arrays alone: the names' pages stay as the
            // mapping read them.
            auto pages = std::move(named_pages_);
            auto holders = std::move(name_holders_);
            auto dropped = std::move(dropped_names_);
            named_pages_.clear();
            read_named_pages();
            named_pages_ = std::move(pages);
            name_holders_ = std::move(holders);
            dropped_names_ = std::move(dropped);
        }
    }
    const auto it = named_arrays_.find(destination_name_key(name));
    return it == named_arrays_.end() ? nullptr : &it->second;
}

bool carry_over::open_action_by_name(std::int64_t n, pdf_object& value) {
    // The catalog's own action, or a go-to action of its own that the
    // catalog names.
    const pdf_object& catalog = catalog_object(state_);
    const auto action_ref = reference_of(catalog.get("OpenAction"));
    const bool in_catalog = n == catalog_number(state_);
    if (!in_catalog && !(action_ref && action_ref->number == n)) return false;
    const pdf_object* action = in_catalog ? value.get("OpenAction") : &value;
    if (!action) return false;
    const bool go_to = action->is_dictionary() && action->has_name("S", "GoTo");
    if (!in_catalog && !go_to) return false;
    const pdf_object* name = go_to ? action->get("D") : action;
    if (!name || (!name->is_name() && !name->is_string())) return false;
    const pdf_object& found = direct_value(state_, named_destination(state_, catalog, *name, user_), user_);
    // A destination dictionary holds the array under /D.
    const pdf_object& array = found.is_dictionary() ? direct_value(state_, found.get("D"), user_) : found;
    if (!array.is_array() || array.source().empty()) return false;
    pdf_object dest = pdf_object::parse_owned(one_line_value(array.source()));
    if (!in_catalog)
        value.set("D", std::move(dest));
    else if (go_to)
        *value.edit("OpenAction")->edit("D") = std::move(dest);
    else
        value.set("OpenAction", std::move(dest));
    return true;
}

std::unordered_set<std::int64_t> carry_over::name_holders() {
    name_holders_.clear();
    read_named_pages();
    // Read for the holders alone: the names' pages are read again once the
    // mapping is set.
    named_pages_.clear();
    dropped_names_.clear();
    return name_holders_;
}

bool carry_over::lost_named_destination(const pdf_object& name) const {
    if (!mapping_.drops_unshown() || (!name.is_name() && !name.is_string())) return false;
    const std::string key = destination_name_key(name);
    const auto it = named_pages_.find(key);
    if (it == named_pages_.end() || it->second <= 0) return false;
    const auto array = named_arrays_.find(key);
    return array == named_arrays_.end() ? !mapping_.find(it->second) : mapping_.lost(array->second);
}

void carry_over::get_dests(bool progress_bar) {
    dest_names.clear();
    dest_objects.clear();
    dest_index_.clear();
    const pdf_object& catalog = catalog_object(state_);
    const pdf_object* tree_root = nullptr;
    if (const pdf_object* names = catalog.get("Names")) {
        const pdf_object& names_dict = direct_value(state_, names, user_);
        tree_root = names_dict.get("Dests");
    }
    user_.set_caption("Reading Destinations");
    user_.repaint();
    if (tree_root && !tree_root->source().empty()) {
        read_name_tree(*tree_root, progress_bar);
    } else if (progress_bar) {
        user_.set_progress_maximum(0);
        user_.set_progress_value(0);
        user_.set_progress_visible(true);
        user_.repaint();
    }
    if (const pdf_object* old = catalog.get("Dests")) read_old_dests(*old);
}

}  // namespace orvane::pdf
