// The outline walk (import_bm) and the rewrite of destination carriers
// (carry_bm).

#include "pdf/carry/outline_carry.h"

#include <optional>
#include <unordered_set>

#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/destinations.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/outline_tree.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

std::optional<std::pair<std::int64_t, std::int64_t>> outline_carry::resolve(std::int64_t carrier,
                                                                            const pdf_object& dest,
                                                                            bool bare_page) {
    std::int64_t holder = 0;
    const named_destination_list& names = destinations_.names_read();
    if (const pdf_object* array =
            explicit_destination(source_.state, names, &dest, source_.user, false, &holder)) {
        const auto page = mapping_.page_of(*array);
        if (!page || !mapping_.current(page->number, page->generation)) return std::nullopt;
        if (array == &dest) return std::make_pair(carrier, page->number);
        // The object a reference led to is edited where the array is its
        // own destination (an array, a destination dictionary, a go-to).
        const bool own = holder > 0 && destination_value(source_.cached_value(holder)) == array;
        return std::make_pair(own ? holder : 0, page->number);
    }
    const auto ref = reference_of(dest);
    if (!ref || !bare_page || !mapping_.current(ref->number, ref->generation) ||
        !source_holds(source_.state, ref->number))
        return std::nullopt;
    const pdf_object& held = source_object(source_.state, ref->number);
    if (held.is_array() || held.is_name() || held.is_string()) return std::nullopt;
    return std::make_pair(carrier, ref->number);
}

void outline_carry::take_item(std::int64_t n) {
    const pdf_object& value = source_.cached_value(n);
    bmo.push_back(n);
    std::optional<std::pair<std::int64_t, std::int64_t>> found;
    const pdf_object* dest = destination_value(value);
    if (dest && !dest->source().empty()) {
        found = resolve(n, *dest, true);
    } else if (const pdf_object* action = value.get("A"); action && action->is_reference()) {
        // A go-to action of its own holds the destination; an action of
        // another kind names no page of this file.
        const pdf_object* held = reported_object(source_.state, action->ref_number(), source_.user);
        const pdf_object* to = held ? destination_value(*held) : nullptr;
        if (to && !to->source().empty()) found = resolve(action->ref_number(), *to, false);
    }
    if (!found || !destinations_.source_page(found->second)) take_nowhere(n, value);
    bmo_pages.push_back(found ? found->second : 0);
    bmo_titles.emplace_back(value.text_of("Title"));
    if (found && found->first > 0) {
        carrier_index_.emplace(found->first, bmd.size());
        bmd.push_back(found->first);
        bmp.push_back(found->second);
    }
}

void outline_carry::import_bm() {
    bmo.clear();
    bmd.clear();
    bmp.clear();
    bmo_pages.clear();
    bmo_titles.clear();
    bmo_parents.clear();
    carrier_index_.clear();
    nowhere_.clear();
    // The items the one walk reads, level by level: the top items, then
    // the kids of each item in the order the items are taken.
    const outline_tree tree = read_outline_tree(source_.state);
    std::vector<std::size_t> order = tree.top;
    bmo_parents.assign(order.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const outline_tree::item& item = tree.items[order[i]];
        take_item(item.object.number);
        for (const std::size_t kid : item.kids) {
            order.push_back(kid);
            bmo_parents.push_back(static_cast<std::int64_t>(i));
        }
    }
}

bool outline_carry::carry_bm(std::int64_t n, carried_object& object) const {
    const auto it = carrier_index_.find(n);
    if (it == carrier_index_.end()) return false;
    const std::int64_t page = bmp[it->second];
    const auto new_ref = mapping_.find(page);
    if (!new_ref && !mapping_.drops_unshown()) return false;
    return object.edit([&](pdf_object& value) {
        const pdf_object* found = destination_value(value);
        if (!found || found->source().empty()) return false;
        if (new_ref) {
            // The page is the destination's first item, however its
            // reference is spelt ("3  0 R", "3 0\rR").
            const auto first = mapping_.page_of(*found);
            if (!first || first->number != page || !mapping_.current(first->number, first->generation))
                return false;
        }
        pdf_object* dest = destination_of(value);
        if (!new_ref) {
            *dest = pdf_object{};
            return true;
        }
        if (mapping_.point(*dest)) return true;
        if (!mapping_.drops_unshown()) return false;
        // No new page shows its spot.
        *dest = pdf_object{};
        return true;
    });
}

void outline_carry::take_nowhere(std::int64_t n, const pdf_object& value) {
    const held_destination held = destination_held(source_.state, value);
    if (held.holds && destinations_.no_page_of_source(held.value)) nowhere_.insert(n);
}

bool outline_carry::drop_nowhere(std::int64_t n, carried_object& object) const {
    if (nowhere_.count(n) == 0) return false;
    return object.edit([](pdf_object& item) {
        if (!item.is_dictionary()) return false;
        // The destination the holder rule found: its /Dest, else its go-to.
        item.erase(item.has("Dest") ? "Dest" : "A");
        return true;
    });
}

}  // namespace orvane::pdf
