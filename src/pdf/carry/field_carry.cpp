// How a copied field widget joins its form (join_form), so the form still
// reaches every widget the pages show; the form pruned of the fields whose
// widgets stand only on pages the output drops; and the /DA a scaled widget
// takes on itself.

#include "pdf/carry/field_carry.h"

#include <algorithm>
#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "pdf/fields/field_appearance.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/name_of_its_own.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_text.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

void field_carry::take_mapping() {
    if (!mapping_.drops_unshown()) return;
    prune_form();
}

field_carry::field_join field_carry::join_form(std::int64_t source, const pdf_object& annotation,
                                               std::int64_t copy, bool page_copy, object_numbers* numbers) {
    if (!is_widget(annotation)) return field_join::none;
    const auto parent = reference_of(annotation.get("Parent"));
    const std::int64_t above = parent ? parent->number : 0;
    const auto& place = form_array(above);
    if (!place) return field_join::none;
    const bool named = annotation.has("T");
    if (parent && is_kid_widget(annotation, &source_.cached_value(above))) {
        append_to_array(place->holder, place->key, place->within, copy);
        return field_join::widget;
    }
    if (page_copy || !named || !numbers) {
        append_to_array(place->holder, place->key, place->within, copy);
        return field_join::own_field;
    }
    // The field made for the widget and its copies stands where the widget
    // stood.
    auto [it, fresh] = shared_fields_.try_emplace(source);
    if (fresh) {
        it->second.number = numbers->reserve().number;
        it->second.parent = above;
        removed_fields_.insert(source);
        append_to_array(place->holder, place->key, place->within, it->second.number);
    }
    it->second.copies.push_back(copy);
    return field_join::same_field;
}

namespace {

// The widget as another widget of the field `field`: the field's keys are
// the field's.
void as_widget_of(carried_object& object, std::int64_t field) {
    pdf_object& value = object.value();
    if (!value.is_dictionary()) return;
    make_widget_of(value, pdf_object::reference_to(field));
    object.mark_edited();
}

}  // namespace

bool field_carry::into_shared_field(std::int64_t n, carried_object& object) const {
    const auto it = shared_fields_.find(n);
    if (it == shared_fields_.end() || !object.readable()) return false;
    as_widget_of(object, it->second.number);
    return true;
}

void field_carry::into_shared_field_of(std::int64_t source, carried_object& object) const {
    as_widget_of(object, shared_fields_.at(source).number);
}

void field_carry::add_shared_fields(std::vector<std::pair<std::int64_t, carried_object>>& out) {
    for (const auto& [widget, shared] : shared_fields_) {
        // Made from the widget's own object, whose field keys it takes; the
        // output writes it under its own number.
        carried_object object = carried_object::copied(std::string(source_.object_text(widget)));
        if (!object.readable() || !object.value().is_dictionary()) continue;
        pdf_object field = field_part_of(object.value());
        if (shared.parent != 0) field.set("Parent", pdf_object::reference_to(shared.parent));
        pdf_object kids = pdf_object::array(made_blanks::between, shared.copies.size() + 1);
        kids.push_back(pdf_object::reference_to(widget));
        for (const std::int64_t copy : shared.copies) kids.push_back(pdf_object::reference_to(copy));
        field.set("Kids", std::move(kids));
        object.value() = std::move(field);
        object.mark_edited();
        out.emplace_back(shared.number, std::move(object));
    }
}

std::string field_carry::own_field_name(std::int64_t source) {
    const pdf_object field = source_.value_once(source);
    const auto own = field_name(field);
    if (!own) return {};
    const auto parent = reference_of(field.get("Parent"));
    const std::int64_t above = parent ? parent->number : 0;
    auto [names, fresh] = field_names_.try_emplace(above);
    if (fresh) {
        if (const auto& place = form_array(above)) {
            const pdf_object& holder = source_.cached_value(place->holder);
            const pdf_object* in = place->within.empty() ? &holder : holder.get(place->within);
            const pdf_object* fields = in && !place->key.empty() ? in->get(place->key) : in;
            if (fields && fields->is_array()) {
                for (const pdf_object& item : fields->items()) {
                    const auto ref = reference_of(item);
                    if (!ref) continue;
                    if (auto name = field_name(source_.cached_value(ref->number)))
                        names->second.insert(std::move(*name));
                }
            }
        }
    }
    auto& taken = names->second;
    return name_of_its_own(*own, [&](const std::string& given) { return taken.insert(given).second; });
}

const std::optional<field_carry::array_place>& field_carry::form_array(std::int64_t parent) {
    const auto known = form_arrays_.find(parent);
    if (known != form_arrays_.end()) return known->second;
    std::optional<array_place> place;
    // The array `key` of `holder`'s dictionary (or of the one under
    // `within` in it), or the array object it names.
    const auto in = [&](std::int64_t holder, const pdf_object& dictionary, const char* key,
                        const char* within) {
        const pdf_object* array = dictionary.get(key);
        if (!array) return;
        if (const auto ref = reference_of(*array))
            place = array_place{ref->number, "", ""};
        else
            place = array_place{holder, key, within};
    };
    const auto value_of = [this](std::int64_t number) -> const pdf_object& {
        return source_.cached_value(number);
    };
    if (parent != 0) {
        in(parent, value_of(parent), "Kids", "");
    } else if (const auto root = trailer_root(source_.state.trailer_object)) {
        const pdf_object& catalog = value_of(root->number);
        if (const pdf_object* form = catalog.get("AcroForm")) {
            if (const auto form_object = reference_of(*form))
                in(form_object->number, value_of(form_object->number), "Fields", "");
            else
                in(root->number, *form, "Fields", "AcroForm");
        }
    }
    return form_arrays_.emplace(parent, std::move(place)).first->second;
}

void field_carry::append_to_array(std::int64_t holder, std::string key, std::string within,
                                  std::optional<std::int64_t> number) {
    auto& additions = appended_[holder];
    for (array_addition& a : additions) {
        if (a.key == key && a.within == within) {
            if (number) a.numbers.push_back(*number);
            return;
        }
    }
    additions.push_back({std::move(key), std::move(within), {}});
    if (number) additions.back().numbers.push_back(*number);
}

void field_carry::prune_form() {
    removed_fields_.clear();
    const auto& on = listing_.annotation_pages();
    const auto page_shown = [&](std::int64_t page) {
        const auto k = static_cast<std::size_t>(page);
        return k < source_.state.pages.size() && mapping_.find(source_.state.pages[k].number).has_value();
    };
    // When every page that carries an annotation is shown, no widget leaves
    // and the form is not read: a long form copied whole (duplicated pages)
    // would otherwise parse every field for nothing.
    std::unordered_set<std::int64_t> carriers;
    bool drops_a_carrier = false;
    for (const auto& entry : on) {
        if (carriers.insert(entry.second).second && !page_shown(entry.second)) {
            drops_a_carrier = true;
            break;
        }
    }
    if (!drops_a_carrier) return;
    const auto& top = form_array(0);
    if (!top) return;
    // A widget stays when a new page shows a page that carries it (any of
    // the pages that list it), or when no page carries it (as the source
    // has it).
    std::unordered_set<std::int64_t> on_shown;
    for (std::size_t k = 0; k < source_.state.pages.size(); ++k) {
        if (!page_shown(static_cast<std::int64_t>(k))) continue;
        for (const annotation_listing::annotation_item& item : listing_.annotation_items(k))
            if (item.is_reference()) on_shown.insert(item.number);
    }
    const auto shown = [&](std::int64_t widget) {
        return on.find(widget) == on.end() || on_shown.count(widget) != 0;
    };
    // The array a place names: an object of its own, or a dictionary's entry.
    const auto array_at = [&](const array_place& place) -> const pdf_object* {
        const pdf_object& holder = source_.cached_value(place.holder);
        if (place.key.empty()) return &holder;
        const pdf_object* dictionary = place.within.empty() ? &holder : holder.get(place.within);
        return dictionary ? dictionary->get(place.key) : nullptr;
    };
    field_walk visited(source_.state);
    // Whether field `n` keeps a widget; its kids that keep none are taken
    // out of its /Kids.
    const auto keeps = [&](std::int64_t n, int depth, const auto&) -> bool {
        const auto kids_of = [&](std::int64_t number, const pdf_object& field) -> const pdf_object* {
            if (!field.has("Kids")) return nullptr;
            const auto& place = form_array(number);
            return place ? array_at(*place) : nullptr;
        };
        const auto pruned = prune_field<bool>(
            visited, n, depth,
            [&](std::int64_t number, pdf_object&) { return &source_.cached_value(number); }, kids_of,
            [&](std::int64_t number, const pdf_object&) {
                return shown(number) ? std::optional(true) : std::nullopt;
            },
            [](std::int64_t, const pdf_object&) { return true; },
            [&](std::int64_t number, const pdf_object&, const pdf_object&, const auto& kept,
                const std::vector<std::int64_t>& gone) -> std::optional<bool> {
                const auto& place = form_array(number);
                for (const std::int64_t kid : gone) {
                    removed_fields_.insert(kid);
                    append_to_array(place->holder, place->key, place->within, std::nullopt);
                }
                return kept.empty() ? std::nullopt : std::optional(true);
            });
        return pruned.is != pruned_field<bool>::fate::gone;
    };
    const pdf_object* fields = array_at(*top);
    if (!fields || !fields->is_array()) return;
    std::vector<std::int64_t> top_numbers;
    for (const pdf_object& field : fields->items())
        if (field.is_reference()) top_numbers.push_back(field.ref_number());
    for (const std::int64_t field : top_numbers) {
        if (keeps(field, 0, keeps)) continue;
        removed_fields_.insert(field);
        append_to_array(top->holder, top->key, top->within, std::nullopt);
    }
}

namespace {

// The array value without the references in `removed` and with those of
// `numbers` appended; nullopt when it is no array.
std::optional<pdf_object> appended_array(const pdf_object& array, const std::vector<std::int64_t>& numbers,
                                         const std::unordered_set<std::int64_t>& removed) {
    if (!array.is_array()) return std::nullopt;
    const auto removes = [&](const pdf_object& item) {
        return item.is_reference() && removed.count(item.ref_number()) != 0;
    };
    const std::vector<pdf_object>& items = array.items();
    pdf_object out;
    if (std::any_of(items.begin(), items.end(), removes)) {
        out = pdf_object::array(made_blanks::between, items.size() + numbers.size());
        for (const pdf_object& item : items)
            if (!removes(item)) out.push_back(item);
    } else {
        out = array;
    }
    for (const std::int64_t n : numbers) out.push_back(pdf_object::reference_to(n));
    return out;
}

}  // namespace

void field_carry::append_numbers(std::int64_t n, carried_object& object) const {
    const auto it = appended_.find(n);
    if (it == appended_.end()) return;
    pdf_object& value = object.value();
    for (const array_addition& a : it->second) {
        if (a.key.empty()) {
            if (auto array = appended_array(value, a.numbers, removed_fields_)) {
                value = std::move(*array);
                object.mark_edited();
            }
            continue;
        }
        if (a.within.empty()) {
            const pdf_object* held = value.get(a.key);
            if (!held) continue;
            if (auto array = appended_array(*held, a.numbers, removed_fields_)) {
                value.set(a.key, std::move(*array));
                object.mark_edited();
            }
            continue;
        }
        const pdf_object* inner = value.get(a.within);
        if (!inner || !inner->is_dictionary()) continue;
        pdf_object dictionary = *inner;
        const pdf_object* held = dictionary.get(a.key);
        if (!held) continue;
        if (auto array = appended_array(*held, a.numbers, removed_fields_)) {
            dictionary.set(a.key, std::move(*array));
            value.set(a.within, std::move(dictionary));
            object.mark_edited();
        }
    }
}

void field_carry::take_own_da(pdf_object& annotation, const link_rectangle& step) {
    if (!scales_text(step.matrix)) return;
    if (annotation.has("DA") || !is_widget(annotation)) return;
    std::optional<std::string> da = inherited_field_da(source_.state, annotation);
    if (!da) {
        if (!form_da_) {
            const form_defaults& form = read_form_defaults(source_.state);
            form_da_ = form.da.empty() ? std::string() : "(" + escape_page_text(form.da) + ")";
        }
        if (form_da_->empty()) return;
        da = *form_da_;
    }
    annotation.set("DA", pdf_object::string_text(std::move(*da)));
}

}  // namespace orvane::pdf
