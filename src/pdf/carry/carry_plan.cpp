/*
 * Construction boils the source's catalog down to two object numbers and three flags, and later
 * questions are answered from these or by looking an entry up again through the reader state.
 * Whether an object needs the carry is settled by its number where possible, and by a search of
 * its value otherwise. The holder set starts empty, so take_name_holders has to run before carries
 * or carries_long is asked. Labels reach the output either as a catalog entry set before the copy
 * or through relabel on the catalog while it is copied. Both hook overloads store pointers, not
 * copies, in the writer's options.
 */
#include "pdf/carry/carry_plan.h"

#include <utility>

#include "pdf/carry/destination_value.h"
#include "pdf/carry/page_labels.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

carry_plan::carry_plan(reader_state& state) : state_(state) {
    const auto root = catalog_reference(state);
    // Object 0 is never in use in a PDF, so a catalog_ of 0 matches no object that is copied.
    catalog_ = root ? root->number : 0;
    const pdf_object& catalog = catalog_object(state);
    // An action written in place has no number and leaves open_action_ at 0; the has test on
    // OpenAction below still gets the catalog carried for it.
    if (const auto action = reference_of(catalog.get("OpenAction"))) open_action_ = action->number;
    const pdf_object* names = catalog.get("Names");
    labels_ = catalog.has("PageLabels");
    // A /Names given as a reference counts without being followed: /Names 12 0 R sets the flag,
    // while an in-place dictionary listing just /EmbeddedFiles does not.
    catalog_leads_ = catalog.has("OpenAction") || catalog.has("Dests") ||
                     (names && (!names->is_dictionary() || names->has("Dests")));
    catalog_carried_ = labels_ || catalog_leads_;
}

void carry_plan::take_name_holders(copy_carry& carry) { holders_ = carry.name_holders(); }

bool carry_plan::carries(std::int64_t n, const carried_object& object) const {
    if (n == catalog_ && catalog_carried_) return true;
    if (holders_.count(n) != 0 || n == open_action_) return true;
    // An object the reader found no view's name in holds no destination;
    // any other is carried when its value (of a stream, its dictionary)
    // holds one.
    if (n != catalog_ && !may_name_a_view(state_, n)) return false;
    // A catalog not carried for its entries also gets here, as the filter above exempts it, so a
    // destination inside its value still counts.
    return holds_destination(object.value());
}

bool carry_plan::carried_for_labels_alone(std::int64_t n, const carried_object& object) const {
    if (n != catalog_ || !labels_ || catalog_leads_ || holders_.count(n) != 0 || n == open_action_)
        return false;
    const pdf_object& value = object.value();
    if (!value.is_dictionary()) return false;
    // A form or an outline written in place is the carry's to change.
    for (const char* key : {"AcroForm", "Outlines"}) {
        const pdf_object* entry = value.get(key);
        // A form or outline given by reference is an object of its own, asked about under its own
        // number, so it does not stand in the way here.
        if (entry && !entry->is_reference()) return false;
    }
    return !holds_destination(value);
}

bool carry_plan::carries_long(std::int64_t n) const {
    // No value is searched, so the answer is broader than that of carries: a long object with a
    // view's name in it is taken even if it turns out to hold no destination.
    return holders_.count(n) != 0 || n == open_action_ || may_name_a_view(state_, n);
}

std::optional<source_labels> carry_plan::labels() const {
    if (!labels_) return std::nullopt;
    return source_labels::read(state_);
}

std::shared_ptr<const source_names> carry_plan::names(base::user_port& user) const {
    return source_named_destinations(state_, user);
}

const pdf_object* carry_plan::opening_action() const {
    const pdf_object& catalog = catalog_object(state_);
    return catalog.is_dictionary() ? catalog.get("OpenAction") : nullptr;
}

const pdf_object* carry_plan::attachments() const {
    // A /Names given by reference is followed here, but the /EmbeddedFiles entry is returned as
    // written and may itself be a reference.
    const pdf_object* names = resolved_entry(state_, catalog_object(state_), "Names");
    return names && names->is_dictionary() ? names->get("EmbeddedFiles") : nullptr;
}

std::vector<name_tree_entry> carry_plan::attachment_entries(base::user_port& user) const {
    const pdf_object* tree = attachments();
    if (!tree) return {};
    return name_tree_entries(state_, *tree, 0, user);
}

std::optional<pdf_object> carried_page_labels(const std::vector<const carry_plan*>& plans, std::size_t count,
                                              const std::function<labelled_page(std::size_t k)>& shown,
                                              const tree_node_maker& make_node) {
    // One slot for each plan, empty where that source has no labels, keeps the positions in step
    // with plans.
    std::vector<std::optional<source_labels>> read;
    read.reserve(plans.size());
    for (const carry_plan* plan : plans) read.push_back(plan->labels());
    return carried_page_labels(read, count, shown, make_node);
}

std::optional<pdf_object> carry_plan::page_labels(const std::vector<std::int64_t>& shown) const {
    if (!labels_) return std::nullopt;
    return carried_page_labels(state_, shown);
}

std::optional<pdf_object> carry_plan::page_labels(std::size_t count, const shown_page& shown) const {
    if (!labels_) return std::nullopt;
    return carried_page_labels(state_, count, shown);
}

void carry_plan::set_page_labels(catalog_options& catalog, const std::vector<std::int64_t>& shown) const {
    if (shown.empty()) return;
    if (auto labels = page_labels(shown)) catalog.rebuild_entry("PageLabels", std::move(*labels));
}

std::optional<pdf_object> carry_plan::viewer_preferences(const std::vector<std::int64_t>& shown) const {
    const pdf_object* preferences = resolved_entry(state_, catalog_object(state_), "ViewerPreferences");
    if (!preferences) return std::nullopt;
    return preferences_for_pages(*preferences, shown);
}

void carry_plan::set_viewer_preferences(catalog_options& catalog,
                                        const std::vector<std::int64_t>& shown) const {
    // viewer_preferences gives nullopt both for a source without the entry and for one with
    // nothing left of it. Testing the entry first keeps the two apart, so that just the second
    // replaces it with an empty object.
    if (shown.empty() || !resolved_entry(state_, catalog_object(state_), "ViewerPreferences")) return;
    catalog.rebuild_entry("ViewerPreferences", viewer_preferences(shown).value_or(pdf_object{}));
}

bool carry_plan::relabel(carried_object& catalog, const std::vector<std::int64_t>& shown) const {
    // With shown as {2, -1, 0} the count is 3 and k = 1 gives -1, an inserted page.
    return relabel(catalog, shown.size(), [&shown](std::size_t k) { return shown[k]; });
}

bool carry_plan::relabel(carried_object& catalog, std::size_t count, const shown_page& shown) const {
    if (count == 0 || !labels_) return false;
    auto labels = page_labels(count, shown);
    // Both tests come before the value is touched, so a false result means the catalog was neither
    // changed nor marked.
    if (!labels || !catalog.value().is_dictionary()) return false;
    catalog.value().set("PageLabels", std::move(*labels));
    catalog.mark_edited();
    return true;
}

void carry_plan::hook(copy_carry& carry, copy_writer_options& options,
                      std::function<void(std::int64_t, carried_object&)> copy_object) const {
    copy_carry* c = &carry;
    if (copy_object)
        options.copy_object = std::move(copy_object);
    else
        options.copy_object = [c](std::int64_t n, carried_object& object) { c->copy_object(n, object); };
    // A caller's own copy_object does not replace this one: long objects go to the carry either
    // way.
    options.copy_long_object = [c](std::int64_t n, carried_object& object) {
        c->copy_long_object(n, object);
    };
    add_appearance_copies(carry, options);
    options.catalog.threads_kept = true;
    options.page_beads = [c](std::int64_t page, const new_page&) { return c->beads_on(page); };
}

void carry_plan::hook(const page_mapping& mapping, copy_writer_options& options) const {
    const page_mapping* m = &mapping;
    reader_state* state = &state_;
    // An object as the source holds it whose value the reader found no
    // view's name in holds no destination, and is not read for one: the
    // reader learnt that when it first found the object.
    options.copy_object = [m, state, catalog = catalog_](std::int64_t n, carried_object& object) {
        // What the reader found holds for the source's value, so an object edited since then is
        // searched regardless, as is the catalog.
        if (!object.edited() && n != catalog && !may_name_a_view(*state, n)) return;
        repoint_destinations(object, *m);
    };
    options.copy_long_object = [m](std::int64_t, carried_object& object) {
        repoint_long_destinations(object, *m);
    };
}

}  // namespace orvane::pdf
