// Named destinations as the copy path carries them (get_dests, the names
// whose page a mapping drops), read and followed through the one reading
// (read_named_destinations) and the one destination rule
// (named_destinations.h).

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "base/limits.h"
#include "pdf/carry/bookmarks.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

namespace {

// The catalog's object number; 0 when the trailer names none.
std::int64_t catalog_number(const reader_state& state) {
    const auto root = trailer_root(state.trailer_object);
    return root ? root->number : 0;
}

}  // namespace

void carry_over::set_mapping(page_mapping mapping) {
    mapping_ = std::move(mapping);
    mapping_.take_generations(state_);
    named_ = {};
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
        if (!may_hold_name(source, "Link")) continue;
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
    const auto reading = source_named_destinations(state_, user_);
    const named_destination_list& names = reading->list;
    named_ = {};
    named_.index = names.index;
    const auto read = [&](const std::vector<name_tree_entry>& entries, bool in_tree,
                          std::vector<named_destination_leads::lead>& leads) {
        leads.reserve(entries.size());
        for (const name_tree_entry& entry : entries) {
            named_destination_leads::lead& lead = leads.emplace_back();
            if (entry.holder > 0) name_holders_.insert(entry.holder);
            const pdf_object* array = explicit_destination(state_, names, entry.value, user_, true);
            const auto page = array ? mapping_.page_of(*array) : std::nullopt;
            if (!page || !mapping_.current(page->number, page->generation)) continue;
            lead.page = page->number;
            lead.array = std::string(array->source());
            // A name whose page no new page shows is left out of the
            // object that lists it: a name written as null is one a reader
            // warns of.
            if (entry.holder > 0 && mapping_.lost(lead.array)) {
                auto& dropped = dropped_names_[entry.holder];
                (in_tree ? dropped.in_tree : dropped.in_dests).insert(entry.key);
            }
        }
    };
    read(names.tree, true, named_.tree);
    read(names.dests, false, named_.dests);
}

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
    if (!drop_destination_names(object.value(), it->second, is_dests, catalog)) return false;
    object.mark_edited();
    return true;
}

void carry_over::copy_long_object(std::int64_t n, carried_object& object) {
    if (is_carrier(n) || nowhere_.count(n) != 0 || appended_.count(n) != 0 || appearance_pages_.count(n) != 0)
        return;
    // An annotation is placed as a value; one this long keeps its bytes.
    if (const auto subtype = dict_value(object_value(object.text()), "Subtype"); subtype && !subtype->empty())
        return;
    const auto dropped = dropped_names_.find(n);
    const auto dests = reference_of(catalog_object(state_).get("Dests"));
    const bool is_dests = dests && dests->number == n && catalog_number(state_) != n;
    repoint_long_destinations(object, mapping_, dropped == dropped_names_.end() ? nullptr : &dropped->second,
                              is_dests);
}

const std::string* carry_over::named_array(const pdf_object& name) {
    if (!name.is_name() && !name.is_string()) return nullptr;
    if (!named_read_) {
        named_read_ = true;
        if (named_.empty()) {
            // Read for the arrays alone: the names the output drops stay
            // as the mapping read them.
            auto holders = std::move(name_holders_);
            auto dropped = std::move(dropped_names_);
            read_named_pages();
            name_holders_ = std::move(holders);
            dropped_names_ = std::move(dropped);
        }
    }
    const named_destination_leads::lead* lead = named_.find(name);
    return lead && lead->page > 0 ? &lead->array : nullptr;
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
    const pdf_object* array =
        explicit_destination(state_, source_named_destinations(state_, user_)->list, name, user_);
    if (!array || array->source().empty()) return false;
    pdf_object dest = pdf_object::parse_owned(one_line_value(array->source()));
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
    named_ = {};
    dropped_names_.clear();
    return name_holders_;
}

bool carry_over::lost_named_destination(const pdf_object& name) const {
    if (!mapping_.drops_unshown() || (!name.is_name() && !name.is_string())) return false;
    const named_destination_leads::lead* lead = named_.find(name);
    return lead && lead->page > 0 && mapping_.lost(lead->array);
}

void carry_over::get_dests(bool progress_bar) {
    dest_names.clear();
    dest_objects.clear();
    user_.set_caption("Reading Destinations");
    user_.repaint();
    bool shown = false;
    const auto show = [&](std::size_t leaf, std::size_t leaves) {
        if (!progress_bar) return;
        if (leaf == 0) {
            const std::size_t top = leaves - 1;
            user_.set_progress_maximum(top > INT_MAX ? INT_MAX : static_cast<int>(top));
            user_.set_progress_value(0);
            user_.set_progress_visible(true);
            user_.repaint();
            shown = true;
        }
        if (leaf % 50 == 0 && leaf <= INT_MAX) {
            user_.set_progress_value(static_cast<int>(leaf));
            user_.repaint();
        }
    };
    std::shared_ptr<const source_names> read = source_named_destinations(state_, user_, show);
    const named_destination_list& names = read->list;
    if (progress_bar && !shown) {
        user_.set_progress_maximum(0);
        user_.set_progress_value(0);
        user_.set_progress_visible(true);
        user_.repaint();
    }
    // The table holds references to destination objects only. A destination
    // written in place follows its page when the object that holds it is
    // copied (new_object), and an outline item or link that names it keeps
    // the name.
    const auto take = [&](const std::vector<name_tree_entry>& entries) {
        for (const name_tree_entry& entry : entries) {
            const auto ref = reference_of(*entry.value);
            if (!ref) continue;
            dest_names.push_back(entry.key);
            dest_objects.push_back(ref->number);
        }
    };
    take(names.tree);
    take(names.dests);
    dests_read_ = std::move(read);
}

void carry_over::take_nowhere(std::int64_t n, const pdf_object& value) {
    const held_destination held = destination_held(state_, value);
    if (held.holds && no_page_of_source(held.value)) nowhere_.insert(n);
}

bool carry_over::no_page_of_source(const pdf_object* value) { return no_page_.names_no_page(state_, value); }

bool carry_over::link_names_no_page(const pdf_object& link) {
    const pdf_object* value = link.get("Dest");
    if (!value) {
        const pdf_object* action = resolved_entry(state_, link, "A");
        if (!action || !action->is_dictionary() || !action->has_name("S", "GoTo")) return false;
        value = action->get("D");
    }
    // A reference leads where the copy follows it: a destination of its
    // own, or a page written without its array.
    if (value && value->is_reference()) return false;
    return no_page_of_source(value);
}

bool carry_over::source_page(std::int64_t n) { return no_page_.source_page(state_, n); }

bool carry_over::drop_nowhere(std::int64_t n, carried_object& object) const {
    if (nowhere_.count(n) == 0) return false;
    return object.edit([](pdf_object& item) {
        if (!item.is_dictionary()) return false;
        // The destination the holder rule found: its /Dest, else its go-to.
        item.erase(item.has("Dest") ? "Dest" : "A");
        return true;
    });
}

}  // namespace orvane::pdf
