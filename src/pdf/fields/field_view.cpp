/*
 * Gives a form lacking a proper field list a new /Fields array, and answers lookups on a widget
 * together with the fields above it. The view's constructor walks up the /Parent chain once and
 * records the widget, then each field from nearest to farthest. Lookups then search that list in
 * order, so no lookup climbs the chain again.
 */
#include "pdf/fields/field_view.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pdf/reader/object_cache.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

bool mend_form_fields(reader_state& state, pdf_object& acro_form) {
    if (!acro_form.is_dictionary() || lists_fields(state, acro_form)) return false;
    std::vector<pdf_object> fields;
    // The fields are copied out before the form is edited, as the walk reads the same dictionary
    // that receives the new list.
    for_each_top_field(state, acro_form, [&](const pdf_object& field) { fields.push_back(field); });
    pdf_object list = pdf_object::array(made_blanks::between, fields.size());
    for (pdf_object& field : fields) list.push_back(std::move(field));
    acro_form.set("Fields", std::move(list));
    return true;
}

std::int64_t mend_catalog_form(reader_state& state, pdf_object& catalog, bool& changed) {
    const pdf_object* form = catalog.is_dictionary() ? catalog.get("AcroForm") : nullptr;
    if (!form) return 0;
    if (const auto ref = reference_of(*form)) return ref->number;
    if (!form->is_dictionary() || lists_fields(state, *form)) return 0;
    // The call stands left of the || so that the form is mended even when changed is already true.
    changed = mend_form_fields(state, *catalog.edit("AcroForm")) || changed;
    return 0;
}

field_view::field_view(reader_state& state, const pdf_object& widget) : state_(&state) {
    nodes_.push_back(&widget);
    for_each_field_above(
        widget, 0, [&](std::int64_t number) { return &field_node(number); },
        [&](std::int64_t, std::int64_t, const pdf_object& field) { nodes_.push_back(&field); });
}

const pdf_object& field_view::field_node(std::int64_t number) {
    const auto cached = state_->parsed_objects.find(number);
    if (cached != state_->parsed_objects.end()) return cached->second;
    // A field of one widget is met once, through that widget: it is read
    // for this view alone, as a long form has as many as it has widgets.
    // One that more widgets share is kept for the next of them.
    pdf_object& own = owned_.emplace_back();
    const pdf_object& node = object_once(*state_, number, own);
    const pdf_object* kids = node.get("Kids");
    // The entry is tested unresolved, so /Kids given by reference counts as shared, while a direct
    // array of one kid does not.
    if (kids && (!kids->is_array() || kids->items().size() > 1)) {
        pdf_object& kept = state_->parsed_objects[number];
        // node may refer to own, so it is not used past this move.
        kept = std::move(own);
        owned_.pop_back();
        return kept;
    }
    // nodes_ keeps this address, which a list leaves valid as later fields are added.
    return node;
}

const pdf_object* field_view::own(std::string_view key) const {
    return resolved_entry(*state_, *nodes_.front(), key);
}

const pdf_object* field_view::inherited(std::string_view key) const {
    for (const pdf_object* node : nodes_) {
        // The nearest node with the key ends the search, whatever its value resolves to.
        if (const pdf_object* value = node->get(key)) return &resolved(*state_, *value);
    }
    return nullptr;
}

std::int64_t field_view::integer(std::string_view key, std::int64_t otherwise) const {
    const pdf_object* value = inherited(key);
    if (!value) return otherwise;
    return value->as_int().value_or(0);
}

std::optional<std::string_view> field_view::appearance_string() const {
    const pdf_object* da = inherited("DA");
    if (!da) return std::nullopt;
    return da->source();
}

const pdf_object* field_view::characteristics() const {
    const pdf_object* mk = own("MK");
    return mk && mk->is_dictionary() ? mk : nullptr;
}

}  // namespace orvane::pdf
