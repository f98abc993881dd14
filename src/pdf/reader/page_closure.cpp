#include "pdf/reader/page_closure.h"

#include <vector>

#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

namespace {

// Resource dictionaries nest a few levels; a deeper value is no resource.
constexpr int max_depth = 32;

template <typename Found>
void collect(const pdf_object& value, int depth, Found& found) {
    if (depth > max_depth) return;
    if (value.is_reference()) {
        found(value);
        return;
    }
    for (const dictionary_entry& e : value.entries()) collect(e.value, depth + 1, found);
    for (const pdf_object& item : value.items()) collect(item, depth + 1, found);
}

// A page or a node of the tree: what it reaches is a page's own, or the
// tree's, and is walked from its page.
bool in_page_tree(const pdf_object& value) {
    const pdf_object* type = value.get("Type");
    return value.has("Kids") || (type && (type->is_name("Page") || type->is_name("Pages")));
}

}  // namespace

void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found) {
    collect(value, 0, found);
}

bool holds_whole(reader_state& state, std::int64_t number) {
    const auto row = state.index.find(number);
    if (!row || state.entries[*row].type == 'f' || state.entries[*row].type == 'F') return false;
    return !find_object(state, number).empty();
}

std::int64_t lacking_in_reach(reader_state& state, std::int64_t page,
                              std::unordered_set<std::int64_t>& reached) {
    std::vector<std::int64_t> waiting;
    const auto reach = [&](const pdf_object& reference) {
        if (reached.insert(reference.ref_number()).second) waiting.push_back(reference.ref_number());
    };
    // The way up (a page's, a field's /Parent) and an annotation's page
    // lead into the tree: its nodes are no page's need.
    const auto reach_from = [&](const pdf_object& value) {
        for (const dictionary_entry& e : value.entries())
            if (!e.is("Parent") && !e.is("P")) collect(e.value, 1, reach);
        for (const pdf_object& item : value.items()) collect(item, 1, reach);
    };
    reach_from(cached_object(state, page));
    while (!waiting.empty()) {
        const std::int64_t number = waiting.back();
        waiting.pop_back();
        if (number <= 0) continue;
        if (!holds_whole(state, number)) return number;
        const pdf_object& value = cached_object(state, number);
        if (!in_page_tree(value)) reach_from(value);
    }
    return 0;
}

}  // namespace orvane::pdf
