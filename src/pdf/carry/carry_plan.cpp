#include "pdf/carry/carry_plan.h"

#include <utility>

#include "pdf/carry/destination_value.h"
#include "pdf/carry/page_labels.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

carry_plan::carry_plan(reader_state& state) : state_(state) {
    const auto root = catalog_reference(state);
    catalog_ = root ? root->number : 0;
    const pdf_object& catalog = catalog_object(state);
    if (const auto action = reference_of(catalog.get("OpenAction"))) open_action_ = action->number;
    const pdf_object* names = catalog.get("Names");
    labels_ = catalog.has("PageLabels");
    catalog_carried_ = labels_ || catalog.has("OpenAction") || catalog.has("Dests") ||
                       (names && (!names->is_dictionary() || names->has("Dests")));
}

void carry_plan::take_name_holders(carry_over& carry) { holders_ = carry.name_holders(); }

bool carry_plan::carries(std::int64_t n, const carried_object& object) const {
    if (n == catalog_ && catalog_carried_) return true;
    if (holders_.count(n) != 0 || n == open_action_) return true;
    // An object the reader found no view's name in holds no destination;
    // any other is carried when its value (of a stream, its dictionary)
    // holds one.
    if (n != catalog_ && !may_name_a_view(state_, n)) return false;
    return holds_destination(object.value());
}

bool carry_plan::carries_long(std::int64_t n) const {
    return holders_.count(n) != 0 || n == open_action_ || may_name_a_view(state_, n);
}

std::optional<pdf_object> carry_plan::page_labels(const std::vector<std::int64_t>& shown) const {
    if (!labels_) return std::nullopt;
    return carried_page_labels(state_, shown);
}

void carry_plan::set_page_labels(catalog_options& catalog, const std::vector<std::int64_t>& shown) const {
    if (shown.empty()) return;
    if (auto labels = page_labels(shown)) catalog.set_entries.emplace_back("PageLabels", std::move(*labels));
}

bool carry_plan::relabel(carried_object& catalog, const std::vector<std::int64_t>& shown) const {
    if (shown.empty() || !labels_) return false;
    auto labels = page_labels(shown);
    if (!labels || !catalog.value().is_dictionary()) return false;
    catalog.value().set("PageLabels", std::move(*labels));
    catalog.mark_edited();
    return true;
}

void carry_plan::hook(carry_over& carry, copy_writer_options& options,
                      std::function<void(std::int64_t, carried_object&)> copy_object) const {
    carry_over* c = &carry;
    if (copy_object)
        options.copy_object = std::move(copy_object);
    else
        options.copy_object = [c](std::int64_t n, carried_object& object) { c->copy_object(n, object); };
    options.copy_long_object = [c](std::int64_t n, carried_object& object) {
        c->copy_long_object(n, object);
    };
    add_appearance_copies(carry, options);
}

void carry_plan::hook(const page_mapping& mapping, copy_writer_options& options) const {
    const page_mapping* m = &mapping;
    reader_state* state = &state_;
    // An object as the source holds it whose value the reader found no
    // view's name in holds no destination, and is not read for one: the
    // reader learnt that when it first found the object.
    options.copy_object = [m, state, catalog = catalog_](std::int64_t n, carried_object& object) {
        if (!object.edited() && n != catalog && !may_name_a_view(*state, n)) return;
        repoint_destinations(object, *m);
    };
    options.copy_long_object = [m](std::int64_t, carried_object& object) {
        repoint_long_destinations(object, *m);
    };
}

}  // namespace orvane::pdf
