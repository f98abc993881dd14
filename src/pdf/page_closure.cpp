#include "pdf/page_closure.h"

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/page_reader.h"
#include "pdf/page_view.h"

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

}  // namespace

void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found) {
    collect(value, 0, found);
}

void add_closure(reader_state& state, std::int64_t start, base::user_port& user, object_number_set& keep) {
    if (start <= 0) return;
    get_page_objects(state, start, user);
    keep.insert(state.page_objects.begin(), state.page_objects.end());
}

void add_page_closure(reader_state& state, std::int64_t page, base::user_port& user,
                      object_number_set& keep) {
    add_closure(state, page, user, keep);
    const std::string_view text = get_object(state, page, user);
    // The reader has parsed every page already: its value is kept.
    if (text.empty() || cached_object(state, page).has("Resources")) return;
    auto add = [&](const pdf_object& reference) {
        if (keep.count(reference.ref_number()) == 0) add_closure(state, reference.ref_number(), user, keep);
    };
    // The inherited dictionary goes with the page as the tree held it: by
    // reference, the object itself and what it names; written in a node,
    // what it names.
    const page_view view(state, page, user);
    if (const pdf_object* inherited = view.inherited("Resources"); inherited && inherited->is_reference()) {
        add(*inherited);
        return;
    }
    collect(page_resources(state, page, user), 0, add);
}

}  // namespace orvane::pdf
