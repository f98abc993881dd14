#include "pdf/page_closure.h"

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/page_reader.h"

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

std::vector<std::int64_t> references_in(std::string_view value) {
    std::vector<std::int64_t> out;
    auto add = [&out](const pdf_object& reference) { out.push_back(reference.ref_number()); };
    collect(pdf_object::parse(value), 0, add);
    return out;
}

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
    std::string resources = get_resource(state, text, user);
    constexpr std::string_view key = "/Resources";
    if (resources.rfind(key, 0) == 0) resources.erase(0, key.size());
    for (const std::int64_t n : references_in(resources)) {
        if (keep.count(n) == 0) add_closure(state, n, user, keep);
    }
}

}  // namespace orvane::pdf
