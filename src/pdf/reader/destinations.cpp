/*
 * Finds the page a link or bookmark leads to in three stages: the spot in a holder where its
 * destination value stands, the array that value leads to, and the page that array's first item
 * gives. Reading and editing share one lookup of the spot, so both meet the same value.
 * no_page_reading runs the last two stages for many values of one source and keeps what it
 * gathered between calls.
 */
#include "pdf/reader/destinations.h"

#include <string_view>

namespace orvane::pdf {

namespace {

// Where a holder keeps its destination: itself (no key), under a key of
// its own, or under its inline action's /D.
struct destination_place {
    bool found = false;
    std::string_view key;
    bool in_action = false;
};

// Looks only at what is written in the holder and follows no reference, so an /A that refers to
// another object gives no place here; destination_held resolves that one itself.
destination_place place_of(const pdf_object& holder) {
    if (holder.is_array()) return {true, {}, false};
    if (!holder.is_dictionary()) return {};
    // An action of another kind (a go-to into another file) names no page here.
    if (const pdf_object* kind = holder.get("S"); kind && !kind->is_name("GoTo")) return {};
    for (std::string_view key : {"Dest", "D"}) {
        if (!holder.text_of(key).empty()) return {true, key, false};
    }
    const pdf_object* action = holder.get("A");
    if (action && action->is_dictionary()) {
        if (!action->has_name("S", "GoTo") || !action->has("D")) return {};
        return {true, "D", true};
    }
    return {};
}

}  // namespace

pdf_object* destination_of(pdf_object& holder) {
    const destination_place place = place_of(holder);
    if (!place.found) return nullptr;
    if (place.key.empty()) return &holder;
    return place.in_action ? holder.edit("A")->edit("D") : holder.edit(place.key);
}

const pdf_object* destination_value(const pdf_object& holder) {
    const destination_place place = place_of(holder);
    if (!place.found) return nullptr;
    if (place.key.empty()) return &holder;
    return place.in_action ? holder.get("A")->get("D") : holder.get(place.key);
}

const pdf_object* explicit_destination(reader_state& state, const named_destination_list& names,
                                       const pdf_object* value, base::user_port& user, bool named,
                                       std::int64_t* holder) {
    bool looked_up = named;
    std::int64_t held_in = 0;
    const auto found = [&](const pdf_object* array) {
        if (holder) *holder = held_in;
        return array;
    };
    // Each step takes a reference, a dictionary's /D or one name: a value
    // that leads on past them leads nowhere.
    for (int step = 0; step < 4 && value; ++step) {
        // A reference is followed as every reader of it follows it: a
        // missing object is reported, and leads nowhere.
        const auto ref = reference_of(*value);
        const pdf_object* held = ref ? reported_object(state, ref->number, user) : value;
        if (!held) return found(nullptr);
        // A value written in place keeps the earlier number: for a reference to object 12 whose /D
        // is an array written there, the holder stays 12.
        if (ref) held_in = ref->number;
        const pdf_object& direct = *held;
        if (direct.is_array()) return found(&direct);
        if (direct.is_dictionary()) {
            value = direct.get("D");
            continue;
        }
        if (looked_up || (!direct.is_name() && !direct.is_string())) return found(nullptr);
        looked_up = true;
        // The array now comes from the name's entry, so the object that held the name must not be
        // given as its holder.
        held_in = 0;
        value = names.value_of(direct);
    }
    return found(nullptr);
}

bool no_page_reading::names_no_page(reader_state& state, const pdf_object* value) {
    base::silent_user_port quiet;
    // An array or a null asks no name.
    const bool by_name = value && !value->is_array() && !value->is_null();
    // A reference counts as a value that may name one, since it can lead to a name or a string.
    if (by_name && !names_) names_ = source_named_destinations(state, quiet, {}, false);
    // Called to fill pages_, which the last line reads; the answer for 0 is dropped.
    source_page(state, 0);
    static const named_destination_list none;
    return pdf::names_no_page(state, names_ ? names_->list : none, value, pages_, quiet);
}

bool no_page_reading::source_page(reader_state& state, std::int64_t n) {
    // An empty set means not gathered yet. Once filled it is not refreshed, so one object of this
    // class serves one source.
    if (pages_.empty())
        for (const reference& page : state.pages) pages_.insert(page.number);
    return pages_.count(n) != 0;
}

destination_target target_of(const pdf_object& array, std::size_t page_count) {
    if (!array.is_array() || array.items().empty()) return {};
    const pdf_object& page = array.items().front();
    if (const auto ref = reference_of(page)) return {ref, std::nullopt};
    // With 5 pages, 4 gives index 4, while 5 and -1 give neither.
    if (const auto n = page.as_int(); n && *n >= 0 && static_cast<std::uint64_t>(*n) < page_count)
        return {std::nullopt, static_cast<std::size_t>(*n)};
    return {};
}

held_destination destination_held(reader_state& state, const pdf_object& holder) {
    if (const pdf_object* dest = destination_value(holder)) return {true, dest};
    const pdf_object* action = resolved_entry(state, holder, "A");
    if (!action || !action->is_dictionary()) return {};
    const pdf_object* kind = resolved_entry(state, *action, "S");
    if (!kind || !kind->is_name("GoTo")) return {};
    return {true, destination_value(*action)};
}

bool names_no_page(reader_state& state, const named_destination_list& names, const pdf_object* value,
                   const std::unordered_set<std::int64_t>& pages, base::user_port& user) {
    const pdf_object* array = value ? explicit_destination(state, names, value, user) : nullptr;
    if (!array) return true;
    const destination_target target = target_of(*array, state.pages.size());
    // target_of has held an index against the page count but a reference against nothing, so only
    // the reference is looked up in `pages`.
    if (target.index) return false;
    return !target.page || pages.count(target.page->number) == 0;
}

}  // namespace orvane::pdf
