// The carry-over's copies of annotations that several placements show: an
// annotation object several pages list, or a page placed more than once,
// gets one annotation per placement. A copied field widget joins its form,
// so the form still reaches every widget it shows.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "pdf/carry/bookmarks.h"
#include "pdf/carry/destination_value.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/name_of_its_own.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

// Two placements by one step show an annotation at one place. The numbers'
// bytes tell steps apart exactly as their shortest exact texts would, at
// none of the cost of writing them for every placed page.
std::string step_key(const link_rectangle& step) {
    std::string key(1, static_cast<char>(step.how));
    const placement& m = step.matrix;
    for (const double v : {step.dx, step.dy, step.sx, step.sy, m.a, m.b, m.c, m.d, m.e, m.f}) {
        char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        key.append(bytes, sizeof v);
    }
    return key;
}

}  // namespace

bool carry_over::own_use_taken(std::int64_t annotation) const {
    if (annotation >= 0 && static_cast<std::uint64_t>(annotation) < own_uses_.size())
        return own_uses_[static_cast<std::size_t>(annotation)];
    return far_own_uses_.count(annotation) != 0;
}

void carry_over::take_own_use(std::int64_t annotation) {
    // Numbers the file's table covers get a bit each; a reference past it
    // (a damaged file) must not size the bits by its number.
    if (own_uses_.empty())
        own_uses_.resize(static_cast<std::size_t>(std::max<std::int64_t>(state_.last_obj, 0)) + 1);
    if (annotation >= 0 && static_cast<std::uint64_t>(annotation) < own_uses_.size())
        own_uses_[static_cast<std::size_t>(annotation)] = true;
    else
        far_own_uses_.insert(annotation);
}

void carry_over::placed_annotations(std::size_t page, const link_rectangle& step, reference new_page,
                                    std::vector<pdf_object>& items) {
    std::string key;
    const std::int64_t owner = new_page.number > 0 ? new_page.number : 0;
    if (page >= first_owners_.size()) first_owners_.resize(std::max(page + 1, state_.pages.size()), -1);
    if (first_owners_[page] < 0) first_owners_[page] = owner;
    const bool page_copy = first_owners_[page] != owner;
    for (const annotation_item& entry : annotation_items(page)) {
        const pdf_object item = item_value(entry);
        const auto ref = reference_of(item);
        // An annotation written in place in the array is placed by the same
        // rule as one by reference: its box, points, appearances and
        // destinations moved as this drawing shows its page. It belongs to
        // this page alone: the page's first placement leads its links as
        // the object's own use would, every later one to the copy it
        // stands on.
        if (!ref) {
            if (leads_nowhere(0, item)) continue;
            carried_object object(std::string_view{}, object_text_parts{{}, item, {}}, false);
            const link_rectangle* placed = step.how == link_rectangle::kind::none ? nullptr : &step;
            place_annotation_of(object, placed, static_cast<std::int64_t>(page), page_copy ? owner : 0, true);
            items.push_back(std::move(object.value()));
            continue;
        }
        if (dead_links_.count(ref->number) != 0) continue;
        // The object itself serves one placement: the first by the step of
        // the first page that lists it. Every other placement takes a copy,
        // so only whether that one is taken needs holding, in a bit per
        // object number.
        if (!own_use_taken(ref->number)) {
            if (key.empty()) key = step_key(step);
            const auto first = annotation_pages().find(ref->number);
            const auto own =
                first == annotation_pages().end() ? std::size_t{0} : static_cast<std::size_t>(first->second);
            const link_rectangle none;
            if (step_key(own < links_.per_page.size() ? links_.per_page[own] : none) == key) {
                take_own_use(ref->number);
                items.push_back(item);
                continue;
            }
        }
        // Only a dictionary can be copied; without numbers the object is
        // shared as it stands. Read once here for the form it joins too.
        const pdf_object annotation = copy_numbers_ ? value_once(ref->number) : pdf_object{};
        if (!annotation.is_dictionary()) {
            items.push_back(item);
            continue;
        }
        const std::int64_t number = copy_numbers_->reserve().number;
        annotation_copies_.push_back({ref->number, number, step, static_cast<std::int64_t>(page), owner, {}});
        items.push_back(pdf_object::reference_to(number));
        // Fields of one name are one field, with one value: a copy of a
        // page whose widget is a field of its own takes a name of its own,
        // so each copy is filled on its own; a field that several pages
        // show stays one field.
        const field_join joined = join_form(ref->number, annotation, number, page_copy);
        if (joined == field_join::own_field)
            annotation_copies_.back().field_name = own_field_name(ref->number);
        annotation_copies_.back().shares_field = joined == field_join::same_field;
    }
}

carry_over::field_join carry_over::join_form(std::int64_t source, const pdf_object& annotation,
                                             std::int64_t copy, bool page_copy) {
    if (!is_widget(annotation)) return field_join::none;
    const auto parent = reference_of(annotation.get("Parent"));
    const std::int64_t above = parent ? parent->number : 0;
    const auto& place = form_array(above);
    if (!place) return field_join::none;
    const bool named = annotation.has("T");
    if (parent && is_kid_widget(annotation, &cached_value(above))) {
        append_to_array(place->holder, place->key, place->within, copy);
        return field_join::widget;
    }
    if (page_copy || !named || !copy_numbers_) {
        append_to_array(place->holder, place->key, place->within, copy);
        return field_join::own_field;
    }
    // The field made for the widget and its copies stands where the widget
    // stood.
    auto [it, fresh] = shared_fields_.try_emplace(source);
    if (fresh) {
        it->second.number = copy_numbers_->reserve().number;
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

bool carry_over::into_shared_field(std::int64_t n, carried_object& object) const {
    const auto it = shared_fields_.find(n);
    if (it == shared_fields_.end() || !object.readable()) return false;
    as_widget_of(object, it->second.number);
    return true;
}

void carry_over::add_shared_fields(std::vector<std::pair<std::int64_t, carried_object>>& out) {
    for (const auto& [widget, shared] : shared_fields_) {
        // Made from the widget's own object, whose field keys it takes; the
        // output writes it under its own number.
        carried_object object = carried_object::copied(std::string(object_text(widget)));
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

std::string carry_over::own_field_name(std::int64_t source) {
    const auto name_of = [](const pdf_object& field) -> std::optional<std::string> {
        const pdf_object* t = field.get("T");
        if (!t || !t->is_string()) return std::nullopt;
        return decode_text_string(t->source().empty() ? t->write() : std::string(t->source()));
    };
    const pdf_object field = value_once(source);
    const auto own = name_of(field);
    if (!own) return {};
    const auto parent = reference_of(field.get("Parent"));
    const std::int64_t above = parent ? parent->number : 0;
    auto [names, fresh] = field_names_.try_emplace(above);
    if (fresh) {
        if (const auto& place = form_array(above)) {
            const pdf_object& holder = cached_value(place->holder);
            const pdf_object* in = place->within.empty() ? &holder : holder.get(place->within);
            const pdf_object* fields = in && !place->key.empty() ? in->get(place->key) : in;
            if (fields && fields->is_array()) {
                for (const pdf_object& item : fields->items()) {
                    const auto ref = reference_of(item);
                    if (!ref) continue;
                    if (auto name = name_of(cached_value(ref->number)))
                        names->second.insert(std::move(*name));
                }
            }
        }
    }
    auto& taken = names->second;
    return name_of_its_own(*own, [&](const std::string& given) { return taken.insert(given).second; });
}

const std::optional<carry_over::array_place>& carry_over::form_array(std::int64_t parent) {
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
    const auto value_of = [this](std::int64_t number) -> const pdf_object& { return cached_value(number); };
    if (parent != 0) {
        in(parent, value_of(parent), "Kids", "");
    } else if (const auto root = trailer_root(state_.trailer_object)) {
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

void carry_over::append_to_array(std::int64_t holder, std::string key, std::string within,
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

void carry_over::prune_form() {
    removed_fields_.clear();
    const auto& on = annotation_pages();
    const auto page_shown = [&](std::int64_t page) {
        const auto k = static_cast<std::size_t>(page);
        return k < state_.pages.size() && mapping_.find(state_.pages[k].number).has_value();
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
    for (std::size_t k = 0; k < state_.pages.size(); ++k) {
        if (!page_shown(static_cast<std::int64_t>(k))) continue;
        for (const annotation_item& item : annotation_items(k))
            if (item.is_reference()) on_shown.insert(item.number);
    }
    const auto shown = [&](std::int64_t widget) {
        return on.find(widget) == on.end() || on_shown.count(widget) != 0;
    };
    // The array a place names: an object of its own, or a dictionary's entry.
    const auto array_at = [&](const array_place& place) -> const pdf_object* {
        const pdf_object& holder = cached_value(place.holder);
        if (place.key.empty()) return &holder;
        const pdf_object* dictionary = place.within.empty() ? &holder : holder.get(place.within);
        return dictionary ? dictionary->get(place.key) : nullptr;
    };
    field_walk visited(state_);
    // Whether field `n` keeps a widget; its kids that keep none are taken
    // out of its /Kids.
    const auto keeps = [&](std::int64_t n, int depth, const auto&) -> bool {
        const auto kids_of = [&](std::int64_t number, const pdf_object& field) -> const pdf_object* {
            if (!field.has("Kids")) return nullptr;
            const auto& place = form_array(number);
            return place ? array_at(*place) : nullptr;
        };
        const auto pruned = prune_field<bool>(
            visited, n, depth, [&](std::int64_t number, pdf_object&) { return &cached_value(number); },
            kids_of,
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

void carry_over::append_numbers(std::int64_t n, carried_object& object) const {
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

std::optional<pdf_object> carry_over::page_annotations(std::size_t page, reference new_page) {
    if (links_.per_page.empty() || page >= links_.per_page.size()) return std::nullopt;
    std::vector<pdf_object> items;
    placed_annotations(page, links_.per_page[page], new_page, items);
    // Placing drops an item or puts a copy in its place, never adds one:
    // the same count of the same references is the page's own value.
    const std::span<const annotation_item> own = annotation_items(page);
    const auto same = [this](const pdf_object& a, const annotation_item& b) {
        if (a.is_reference() != b.is_reference()) return false;
        if (!a.is_reference())
            return a.source() == annotation_in_place_[static_cast<std::size_t>(b.in_place)].source();
        return a.ref_number() == b.number && a.ref_generation() == b.generation;
    };
    if (items.size() == own.size() && std::equal(items.begin(), items.end(), own.begin(), same))
        return std::nullopt;
    return annotation_array(std::move(items));
}

pdf_object annotation_array(std::vector<pdf_object> items) {
    pdf_object value = pdf_object::array(made_blanks::between, items.size());
    // An annotation written in the array itself stays as it stands.
    for (pdf_object& item : items) value.push_back(std::move(item));
    return value;
}

std::vector<std::pair<std::int64_t, carried_object>> carry_over::annotation_copies() {
    std::vector<std::pair<std::int64_t, carried_object>> out;
    // Each showing's copies by the annotation they copy: a copied note's
    // /Popup, its popup's /Parent and a reply's /IRT lead within the page
    // that shows them.
    annotation_showings showings;
    for (const annotation_copy& copy : annotation_copies_) showings.add(copy.owner, copy.source, copy.number);
    for (const annotation_copy& copy : annotation_copies_) {
        // Copied: a later lookup may replace the buffer it is read from.
        carried_object object = carried_object::copied(std::string(object_text(copy.source)));
        const link_rectangle* step = copy.step.how == link_rectangle::kind::none ? nullptr : &copy.step;
        place_annotation_of(object, step, copy.page, copy.owner, true);
        if (object.value().is_dictionary() && showings.point_within(copy.owner, object.value()))
            object.mark_edited();
        if (!copy.field_name.empty() && object.value().is_dictionary()) {
            object.value().set("T", pdf_object::string_text(pdf_text_string(copy.field_name)));
            object.mark_edited();
        }
        if (copy.shares_field) as_widget_of(object, shared_fields_.at(copy.source).number);
        if (!read_object_header(object.text(), skip_white_space(object.text(), 0))) continue;
        out.emplace_back(copy.number, std::move(object));
    }
    add_shared_fields(out);
    return out;
}

}  // namespace orvane::pdf
