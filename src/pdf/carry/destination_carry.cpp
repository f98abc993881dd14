// Named destinations as the copy path carries them (get_dests, the names
// whose page a mapping drops, the opening action by name), read and
// followed through the one reading (read_named_destinations) and the one
// destination rule (named_destinations.h).

#include "pdf/carry/destination_carry.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "base/limits.h"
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

void destination_carry::take_mapping() {
    named_ = {};
    dropped_names_.clear();
    if (!mapping_.drops_unshown()) return;
    read_named_pages();
}

void destination_carry::read_named_pages() {
    auto reading = source_named_destinations(source_.state, source_.user);
    const named_destination_list& names = reading->list;
    named_ = {};
    const auto read = [&](const named_destination_entries& entries, bool in_tree,
                          std::vector<named_destination_leads::lead>& leads) {
        leads.reserve(entries.size());
        for (const named_destination& entry : entries) {
            named_destination_leads::lead& lead = leads.emplace_back();
            const std::int64_t holder = names.holder(entry);
            if (holder > 0) name_holders_.insert(holder);
            // Read for the ask and dropped after: a list of many names is
            // never held as values.
            const pdf_object value = pdf_object::parse(entry.value());
            const pdf_object* array = explicit_destination(source_.state, names, &value, source_.user, true);
            const auto page = array ? mapping_.page_of(*array) : std::nullopt;
            if (!page || !mapping_.current(page->number, page->generation)) continue;
            lead.page = page->number;
            const std::string_view source = array->source();
            const std::string_view listed = entry.value();
            // The array in place in its entry is a view of the list's
            // text; one in an object of its own is kept here.
            if (source.data() >= listed.data() &&
                source.data() + source.size() <= listed.data() + listed.size())
                lead.array = source;
            else
                lead.array = named_.arrays.emplace_back(source);
            // A name whose page no new page shows is left out of the
            // object that lists it: a name written as null is one a reader
            // warns of.
            if (holder > 0 && mapping_.lost(lead.array)) {
                auto& dropped = dropped_names_[holder];
                (in_tree ? dropped.in_tree : dropped.in_dests).insert(std::string(names.key(entry, in_tree)));
            }
        }
    };
    read(names.tree, true, named_.tree);
    read(names.dests, false, named_.dests);
    named_.names = std::move(reading);
}

bool destination_carry::drop_names_of(std::int64_t n, carried_object& object) const {
    const auto it = dropped_names_.find(n);
    if (it == dropped_names_.end()) return false;
    if (!object.readable()) return false;
    // The /Dests dictionary may be an object of its own: its entries are
    // the names.
    const bool catalog = catalog_number(source_.state) == n;
    const pdf_object& catalog_value = catalog_object(source_.state);
    const pdf_object* old = catalog_value.get("Dests");
    const auto old_ref = reference_of(old);
    const bool is_dests = !catalog && old_ref && old_ref->number == n;
    if (!drop_destination_names(object.value(), it->second, is_dests, catalog)) return false;
    object.mark_edited();
    return true;
}

void destination_carry::carry_long(std::int64_t n, carried_object& object) {
    const auto dropped = dropped_names_.find(n);
    const auto dests = reference_of(catalog_object(source_.state).get("Dests"));
    const bool is_dests = dests && dests->number == n && catalog_number(source_.state) != n;
    repoint_long_destinations(object, mapping_, dropped == dropped_names_.end() ? nullptr : &dropped->second,
                              is_dests);
}

std::optional<std::string_view> destination_carry::named_array(const pdf_object& name) {
    if (!name.is_name() && !name.is_string()) return std::nullopt;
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
    if (!lead || lead->page <= 0) return std::nullopt;
    return lead->array;
}

bool destination_carry::open_action_by_name(std::int64_t n, pdf_object& value) {
    // The catalog's own action, or a go-to action of its own that the
    // catalog names.
    const pdf_object& catalog = catalog_object(source_.state);
    const auto action_ref = reference_of(catalog.get("OpenAction"));
    const bool in_catalog = n == catalog_number(source_.state);
    if (!in_catalog && !(action_ref && action_ref->number == n)) return false;
    const pdf_object* action = in_catalog ? value.get("OpenAction") : &value;
    if (!action) return false;
    const bool go_to = action->is_dictionary() && action->has_name("S", "GoTo");
    if (!in_catalog && !go_to) return false;
    const pdf_object* name = go_to ? action->get("D") : action;
    if (!name || (!name->is_name() && !name->is_string())) return false;
    const pdf_object* array = explicit_destination(
        source_.state, source_named_destinations(source_.state, source_.user)->list, name, source_.user);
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

std::unordered_set<std::int64_t> destination_carry::name_holders() {
    name_holders_.clear();
    read_named_pages();
    // Read for the holders alone: the names' pages are read again once the
    // mapping is set.
    named_ = {};
    dropped_names_.clear();
    return name_holders_;
}

bool destination_carry::lost_named_destination(const pdf_object& name) const {
    if (!mapping_.drops_unshown() || (!name.is_name() && !name.is_string())) return false;
    const named_destination_leads::lead* lead = named_.find(name);
    return lead && lead->page > 0 && mapping_.lost(lead->array);
}

void destination_carry::get_dests(bool progress_bar) {
    dest_names.clear();
    dest_objects.clear();
    source_.user.set_caption("Reading Destinations");
    source_.user.repaint();
    bool shown = false;
    const auto show = [&](std::size_t leaf, std::size_t leaves) {
        if (!progress_bar) return;
        if (leaf == 0) {
            const std::size_t top = leaves - 1;
            source_.user.set_progress_maximum(top > INT_MAX ? INT_MAX : static_cast<int>(top));
            source_.user.set_progress_value(0);
            source_.user.set_progress_visible(true);
            source_.user.repaint();
            shown = true;
        }
        if (leaf % 50 == 0 && leaf <= INT_MAX) {
            source_.user.set_progress_value(static_cast<int>(leaf));
            source_.user.repaint();
        }
    };
    std::shared_ptr<const source_names> read = source_named_destinations(source_.state, source_.user, show);
    const named_destination_list& names = read->list;
    if (progress_bar && !shown) {
        source_.user.set_progress_maximum(0);
        source_.user.set_progress_value(0);
        source_.user.set_progress_visible(true);
        source_.user.repaint();
    }
    // The table holds references to destination objects only. A destination
    // written in place follows its page when the object that holds it is
    // copied (new_object), and an outline item or link that names it keeps
    // the name.
    const auto take = [&](const named_destination_entries& entries, bool in_tree) {
        for (const named_destination& entry : entries) {
            // Only a value that reads "N G R" can be a reference.
            const std::string_view listed = entry.value();
            if (listed.empty() || listed.back() != 'R') continue;
            const auto ref = reference_of(pdf_object::parse(listed));
            if (!ref) continue;
            dest_names.emplace_back(names.key(entry, in_tree));
            dest_objects.push_back(ref->number);
        }
    };
    take(names.tree, true);
    take(names.dests, false);
    dests_read_ = std::move(read);
}

const named_destination_list& destination_carry::names_read() const {
    // Names lead nowhere before get_dests has read them.
    static const named_destination_list no_names;
    return dests_read_ ? dests_read_->list : no_names;
}

bool destination_carry::no_page_of_source(const pdf_object* value) {
    return no_page_.names_no_page(source_.state, value);
}

bool destination_carry::source_page(std::int64_t n) { return no_page_.source_page(source_.state, n); }

bool destination_carry::carry_in_place(std::int64_t n, carried_object& object) {
    const std::string_view text = object.text();
    pdf_object& value = object.value();
    // A destination array of its own, or an array of a name tree's names
    // and their destinations; go-to actions, named destinations'
    // dictionaries, /Dests dictionaries and name-tree leaves: every
    // destination they hold, in place or not. A stream's dictionary holds
    // no destination; its data stay untouched.
    const bool dictionary = value.is_dictionary();
    if (mapping_.empty() || (dictionary && find_stream_data(text))) return false;
    const bool named_action = dictionary && open_action_by_name(n, value);
    if (!repoint_pages(value, mapping_, 0) && !named_action) return false;
    if (named_action) {
        // A named action whose page no new page shows leads nowhere.
        const pdf_object* action = value.get("OpenAction");
        const pdf_object* to = action && action->is_dictionary() ? action->get("D") : action;
        if (!to || to->is_null()) value.erase("OpenAction");
    }
    object.mark_edited();
    return true;
}

}  // namespace orvane::pdf
