#include "pdf/reader/annotation_showing.h"

#include <string>
#include <utility>
#include <vector>

#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

std::optional<pdf_object> carried_annotation_item(const pdf_object& item) {
    if (!item.is_reference() && !item.is_dictionary() && !item.is_null()) return std::nullopt;
    // A value the reader mended (a dictionary left open over the page's
    // other entries) has no source of its own: what it writes holds the
    // comments and strings of the values it took, and is read again too.
    const std::string_view source = item.source();
    if (!source.empty() && source.find_first_of("%(\r\n") == std::string_view::npos) return item;
    return pdf_object::parse_owned(one_line_value(source.empty() ? item.write() : std::string(source)));
}

std::int64_t annotation_showings::own(std::int64_t showing, std::int64_t source) const {
    const auto on = own_.find(showing);
    if (on == own_.end()) return 0;
    const auto it = on->second.find(source);
    return it == on->second.end() ? 0 : it->second;
}

bool annotation_showings::point_within(std::int64_t showing, pdf_object& annotation) const {
    if (!annotation.is_dictionary()) return false;
    std::vector<std::pair<std::string, std::int64_t>> moved;
    for_each_annotation_pointer(annotation, [&](const char* key, std::int64_t number) {
        const std::int64_t copy = own(showing, number);
        if (copy != 0 && copy != number) moved.emplace_back(key, copy);
    });
    for (const auto& [key, copy] : moved) annotation.set(key, pdf_object::reference_to(copy));
    return !moved.empty();
}

std::optional<pdf_object> page_annotation_array(reader_state& state, const pdf_object& page) {
    const pdf_object* annots = page.get("Annots");
    if (!annots) return std::nullopt;
    if (const auto ref = reference_of(annots)) annots = &cached_object(state, ref->number);
    if (!annots->is_array()) return std::nullopt;
    return *annots;
}

}  // namespace orvane::pdf
