#include "pdf/reader/page_closure.h"

#include "pdf/object.h"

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

}  // namespace orvane::pdf
