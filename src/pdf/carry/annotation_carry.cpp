// Link annotations and the other annotations a page lists as the copy
// carries them (carry_annotation): their rectangle steps, their
// destinations and /P pointed at the new pages, the links that lead nowhere
// once their pages are gone; and the copies of annotations that several
// placements show: an annotation object several pages list, or a page
// placed more than once, gets one annotation per placement.

#include "pdf/carry/annotation_carry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "pdf/carry/appearance_carry.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/field_carry.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/text_string.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

// The destination array's page pointed at its new page, in place; false
// when the array names no page that a new page shows.
bool repoint(pdf_object& array, const page_mapping& mapping) {
    const auto page = mapping.page_of(array);
    if (!page || !mapping.current(page->number, page->generation)) return false;
    return mapping.point(array);
}

}  // namespace

bool annotation_carry::lost_destination(const pdf_object& array) const { return mapping_.lost(array); }

void annotation_carry::take_link_options() {
    selected_links_ = geometry::page_selection(links_.selected);
    const bool per_page = !links_.per_page.empty();
    if (per_page || (links_.pages != link_pages::all && links_.rectangle.how != link_rectangle::kind::none))
        listing_.annotation_pages();
}

void annotation_carry::take_mapping() {
    lost_action_links_.clear();
    dead_links_.clear();
    if (!mapping_.drops_unshown()) return;
    // A link whose go-to action is an object of its own leads nowhere once
    // that action's page or name is gone; the copy reads no object, so such
    // links are found now, as are the links left with no destination.
    for (const auto& entry : listing_.annotation_pages()) {
        // A link's own bytes name its subtype, as they stand or escaped: the
        // widgets of a long form, most of its annotations, are spared the
        // parse.
        const std::string_view source = source_.object_text(entry.first);
        if (!may_hold_name(source, "Link")) continue;
        const pdf_object value = source_.value_once(entry.first);
        if (!value.has_name("Subtype", "Link")) continue;
        if (const auto action = reference_of(value.get("A"))) {
            const pdf_object& held = source_.cached_value(action->number);
            const pdf_object* d = held.get("D");
            if (held.has_name("S", "GoTo") && d && lost_link_destination(*d))
                lost_action_links_.insert(entry.first);
        }
        if (leads_nowhere(entry.first, value)) dead_links_.insert(entry.first);
    }
}

bool annotation_carry::lost_link_destination(const pdf_object& dest) {
    if (dest.is_array()) return lost_destination(dest);
    if (const auto ref = reference_of(dest); ref && mapping_.current(ref->number, ref->generation)) {
        if (!mapping_.drops_unshown()) return false;
        if (mapping_.find(ref->number)) return false;
        // A destination array of its own follows its page as the object is
        // copied, a name of its own leads where the name does; anything else
        // is a page reference written without its array.
        const pdf_object& held = source_.cached_value(ref->number);
        if (held.is_array()) return lost_destination(held);
        if (held.is_name() || held.is_string()) return destinations_.lost_named_destination(held);
        return true;
    }
    return destinations_.lost_named_destination(dest);
}

bool annotation_carry::lost_link_action(std::int64_t n, const pdf_object& link) {
    if (lost_action_links_.count(n) != 0) return true;
    const pdf_object* action = link.get("A");
    if (!action || !action->is_dictionary() || !action->has_name("S", "GoTo")) return false;
    const pdf_object* d = action->get("D");
    return d && lost_link_destination(*d);
}

bool annotation_carry::leads_nowhere(std::int64_t n, const pdf_object& link) {
    if (!mapping_.drops_unshown() || !link.has_name("Subtype", "Link")) return false;
    const pdf_object* dest = link.get("Dest");
    const bool action = link.has("A");
    if (!dest && !action) return false;  // as the source has it
    return (!dest || lost_link_destination(*dest)) && (!action || lost_link_action(n, link));
}

bool annotation_carry::link_names_no_page(const pdf_object& link) {
    const pdf_object* value = link.get("Dest");
    if (!value) {
        const pdf_object* action = resolved_entry(source_.state, link, "A");
        if (!action || !action->is_dictionary() || !action->has_name("S", "GoTo")) return false;
        value = action->get("D");
    }
    // A reference leads where the copy follows it: a destination of its
    // own, or a page written without its array.
    if (value && value->is_reference()) return false;
    return destinations_.no_page_of_source(value);
}

bool annotation_carry::link_selected(std::int64_t n) {
    if (links_.pages == link_pages::all) return true;
    const auto& on = listing_.annotation_pages();
    const auto it = on.find(n);
    if (it == on.end()) return false;
    const std::int64_t p = it->second;
    switch (links_.pages) {
        case link_pages::odd: return p % 2 == 0;
        case link_pages::even: return p % 2 == 1;
        case link_pages::selected: return selected_links_.selects(p + 1);
        default: return true;
    }
}

const link_rectangle* annotation_carry::link_step(std::int64_t n) {
    if (!links_.per_page.empty()) {
        const auto& on = listing_.annotation_pages();
        const auto it = on.find(n);
        if (it == on.end() || it->second < 0) return nullptr;
        const auto page = static_cast<std::size_t>(it->second);
        if (page >= links_.per_page.size() || links_.per_page[page].how == link_rectangle::kind::none)
            return nullptr;
        return &links_.per_page[page];
    }
    if (links_.rectangle.how == link_rectangle::kind::none || !link_selected(n)) return nullptr;
    return &links_.rectangle;
}

bool annotation_carry::carry_annotation(std::int64_t n, carried_object& object) {
    const bool listed = !links_.per_page.empty() && listing_.annotation_pages().count(n) != 0;
    if (lost_action_links_.count(n) != 0) {
        // The link keeps no action that leads nowhere, which viewers would
        // warn of.
        object.edit([](pdf_object& link) {
            if (link.has("A")) link.erase("A");
            return true;
        });
    }
    return place_annotation_of(object, link_step(n), listed ? listing_.annotation_pages().at(n) : -1, 0,
                               listed) ||
           object.edited();
}

bool annotation_carry::place_annotation_of(carried_object& object, const link_rectangle* step,
                                           std::int64_t page, std::int64_t owner, bool listed) {
    // Its /P at its new page: the one given, or the one that shows its page.
    const auto new_owner = [&](pdf_object& annotation) {
        if (links_.per_page.empty()) return false;
        if (owner == 0) return repoint_owner(annotation);
        if (!annotation.has("P")) return false;
        annotation.set("P", pdf_object::reference_to(owner));
        return true;
    };
    if (!object.value().has_name_in_any_case("Subtype", "Link")) {
        // Another annotation (/Type is optional on one a page lists) keeps
        // its keys as they stand (a /Dest means nothing on it) but moves
        // with its page's content; the go-to actions it runs follow their
        // pages.
        if (!listed && !object.value().has_name_in_any_case("Type", "Annot")) return false;
        bool changed = false;
        if (step && !links_.per_page.empty()) {
            changed = object.edit([&](pdf_object& annotation) {
                const pdf_object* rect = annotation.get("Rect");
                if (!rect || !place_rect(*rect, step->matrix)) return false;
                fields_.take_own_da(annotation, *step);
                return place_annotation(annotation, step->matrix);
            });
        }
        pdf_object& annotation = object.value();
        if (new_owner(annotation)) changed = true;
        if (page >= 0 && appearances_.with_appearance_copies(annotation, page)) changed = true;
        for (std::string_view key : {"A", "AA"}) {
            const pdf_object* action = annotation.get(key);
            if (!action || !is_container(*action)) continue;
            pdf_object moved = *action;
            if (repoint_pages(moved, mapping_, 0)) {
                *annotation.edit(key) = std::move(moved);
                changed = true;
            }
        }
        if (changed) object.mark_edited();
        return changed;
    }

    return object.edit([&](pdf_object& annotation) {
        bool changed = false;
        if (step && step->how == link_rectangle::kind::place && place_annotation(annotation, step->matrix))
            changed = true;
        if (step && step->how != link_rectangle::kind::place) {
            if (const pdf_object* rect = annotation.get("Rect")) {
                if (const auto moved = transform_rect(*rect, *step)) {
                    annotation.set("Rect", box_value(*moved));
                    changed = true;
                }
            }
        }
        if (link_names_no_page(annotation)) {
            // It opens nothing in the source, as readers read it there: it
            // stays without a destination that a reader would warn of.
            annotation.erase(annotation.has("Dest") ? "Dest" : "A");
            changed = true;
        }
        if (const pdf_object* dest = annotation.get("Dest")) {
            if (lost_link_destination(*dest)) {
                annotation.erase("Dest");
                changed = true;
            } else if (dest->is_array()) {
                // Written back single-spaced, as the copy has always written it.
                pdf_object array = pdf_object::parse_owned(one_line_value(dest->source()));
                if (point_link(array, page, owner, step)) {
                    annotation.set("Dest", std::move(array));
                    changed = true;
                }
            } else if (auto own = own_page_by_name(*dest, page, owner, step)) {
                annotation.set("Dest", std::move(*own));
                changed = true;
            } else if (const auto ref = reference_of(*dest);
                       ref && mapping_.current(ref->number, ref->generation)) {
                // A page reference written without its array.
                if (const auto new_page = mapping_.find(ref->number)) {
                    annotation.set("Dest", pdf_object::reference_to(*new_page));
                    changed = true;
                }
            }
        }
        if (const pdf_object* action = annotation.get("A"); action && action->is_dictionary()) {
            if (action->has_name("S", "GoTo")) {
                if (const pdf_object* d = action->get("D")) {
                    if (lost_link_action(0, annotation)) {
                        // A link whose page is gone leads nowhere: it keeps
                        // no action, which viewers would warn of.
                        annotation.erase("A");
                        changed = true;
                    } else if (d->is_array()) {
                        pdf_object moved = *d;
                        if (point_link(moved, page, owner, step)) {
                            *annotation.edit("A")->edit("D") = std::move(moved);
                            changed = true;
                        }
                    } else if (auto own = own_page_by_name(*d, page, owner, step)) {
                        *annotation.edit("A")->edit("D") = std::move(*own);
                        changed = true;
                    }
                }
            }
        }
        if (new_owner(annotation)) changed = true;
        return changed;
    });
}

std::optional<pdf_object> annotation_carry::own_page_by_name(const pdf_object& name, std::int64_t page,
                                                             std::int64_t owner, const link_rectangle* step) {
    // A name leads every copy to the one page the name tree gives: a copy's
    // link by the name of its own page is written as the array the name
    // stands for, pointed at that copy.
    const auto k = static_cast<std::size_t>(page);
    if (owner == 0 || page < 0 || k >= source_.state.pages.size()) return std::nullopt;
    // So does an array of its own that several copies' links name.
    std::string_view array;
    if (const auto ref = reference_of(name); ref && mapping_.current(ref->number, ref->generation)) {
        const pdf_object& held = source_.cached_value(ref->number);
        const auto named = held.is_array() ? std::nullopt : destinations_.named_array(held);
        if (!held.is_array() && !named) return std::nullopt;
        array = named ? *named : held.source();
    } else if (const auto named = destinations_.named_array(name)) {
        array = *named;
    } else {
        return std::nullopt;
    }
    const auto target = mapping_.page_of(array);
    if (!target || target->number != source_.state.pages[k].number ||
        !mapping_.current(target->number, target->generation))
        return std::nullopt;
    pdf_object own = pdf_object::parse_owned(one_line_value(array));
    if (!own.is_array()) return std::nullopt;
    place_destination(own, owner,
                      step && step->how == link_rectangle::kind::place ? step->matrix : placement{});
    return own;
}

bool annotation_carry::point_link(pdf_object& array, std::int64_t page, std::int64_t owner,
                                  const link_rectangle* step) const {
    // A copy's link to the page it stands on leads to that copy, placed as
    // the copy is, not to the first page that shows the page.
    const auto k = static_cast<std::size_t>(page);
    if (owner != 0 && page >= 0 && k < source_.state.pages.size()) {
        const auto target = mapping_.page_of(array);
        if (target && target->number == source_.state.pages[k].number &&
            mapping_.current(target->number, target->generation)) {
            place_destination(array, owner,
                              step && step->how == link_rectangle::kind::place ? step->matrix : placement{});
            return true;
        }
    }
    return repoint(array, mapping_);
}

bool annotation_carry::repoint_owner(pdf_object& annotation) const {
    const pdf_object* owner = annotation.get("P");
    if (!owner) return false;
    const auto ref = reference_of(*owner);
    if (!ref || !mapping_.current(ref->number, ref->generation)) return false;
    const auto new_page = mapping_.find(ref->number);
    if (!new_page) return false;
    annotation.set("P", pdf_object::reference_to(*new_page));
    return true;
}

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

bool annotation_carry::own_use_taken(std::int64_t annotation) const {
    if (annotation >= 0 && static_cast<std::uint64_t>(annotation) < own_uses_.size())
        return own_uses_[static_cast<std::size_t>(annotation)];
    return far_own_uses_.count(annotation) != 0;
}

void annotation_carry::take_own_use(std::int64_t annotation) {
    // Numbers the file's table covers get a bit each; a reference past it
    // (a damaged file) must not size the bits by its number.
    if (own_uses_.empty())
        own_uses_.resize(static_cast<std::size_t>(std::max<std::int64_t>(source_.state.last_obj, 0)) + 1);
    if (annotation >= 0 && static_cast<std::uint64_t>(annotation) < own_uses_.size())
        own_uses_[static_cast<std::size_t>(annotation)] = true;
    else
        far_own_uses_.insert(annotation);
}

void annotation_carry::placed_annotations(std::size_t page, const link_rectangle& step, reference new_page,
                                          std::vector<pdf_object>& items) {
    // A page that lists none has nothing to place, and takes no room in
    // the table of first owners: most of a long file's pages list none.
    if (listing_.annotation_items(page).empty()) return;
    std::string key;
    const std::int64_t owner = new_page.number > 0 ? new_page.number : 0;
    if (page >= first_owners_.size())
        first_owners_.resize(std::max(page + 1, source_.state.pages.size()), -1);
    if (first_owners_[page] < 0) first_owners_[page] = owner;
    const bool page_copy = first_owners_[page] != owner;
    for (const annotation_item& entry : listing_.annotation_items(page)) {
        const pdf_object item = listing_.item_value(entry);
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
            const auto first = listing_.annotation_pages().find(ref->number);
            const auto own = first == listing_.annotation_pages().end()
                                 ? std::size_t{0}
                                 : static_cast<std::size_t>(first->second);
            const link_rectangle none;
            if (step_key(own < links_.per_page.size() ? links_.per_page[own] : none) == key) {
                take_own_use(ref->number);
                items.push_back(item);
                continue;
            }
        }
        // Only a dictionary can be copied; without numbers the object is
        // shared as it stands. Read once here for the form it joins too.
        const pdf_object annotation = copy_numbers_ ? source_.value_once(ref->number) : pdf_object{};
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
        const field_carry::field_join joined =
            fields_.join_form(ref->number, annotation, number, page_copy, copy_numbers_);
        if (joined == field_carry::field_join::own_field)
            annotation_copies_.back().field_name = fields_.own_field_name(ref->number);
        annotation_copies_.back().shares_field = joined == field_carry::field_join::same_field;
    }
}

std::optional<pdf_object> annotation_carry::page_annotations(std::size_t page, reference new_page) {
    if (links_.per_page.empty() || page >= links_.per_page.size()) return std::nullopt;
    std::vector<pdf_object> items;
    placed_annotations(page, links_.per_page[page], new_page, items);
    // Placing drops an item or puts a copy in its place, never adds one:
    // the same count of the same references is the page's own value.
    const std::span<const annotation_item> own = listing_.annotation_items(page);
    const auto same = [this](const pdf_object& a, const annotation_item& b) {
        if (a.is_reference() != b.is_reference()) return false;
        if (!a.is_reference()) return a.source() == listing_.in_place(b).source();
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

std::vector<std::pair<std::int64_t, carried_object>> annotation_carry::annotation_copies() {
    std::vector<std::pair<std::int64_t, carried_object>> out;
    // Each showing's copies by the annotation they copy: a copied note's
    // /Popup, its popup's /Parent and a reply's /IRT lead within the page
    // that shows them.
    annotation_showings showings;
    for (const annotation_copy& copy : annotation_copies_) showings.add(copy.owner, copy.source, copy.number);
    for (const annotation_copy& copy : annotation_copies_) {
        // Copied: a later lookup may replace the buffer it is read from.
        carried_object object = carried_object::copied(std::string(source_.object_text(copy.source)));
        const link_rectangle* step = copy.step.how == link_rectangle::kind::none ? nullptr : &copy.step;
        place_annotation_of(object, step, copy.page, copy.owner, true);
        if (object.value().is_dictionary() && showings.point_within(copy.owner, object.value()))
            object.mark_edited();
        if (!copy.field_name.empty() && object.value().is_dictionary()) {
            object.value().set("T", pdf_object::string_text(pdf_text_string(copy.field_name)));
            object.mark_edited();
        }
        if (copy.shares_field) fields_.into_shared_field_of(copy.source, object);
        if (!read_object_header(object.text(), skip_white_space(object.text(), 0))) continue;
        out.emplace_back(copy.number, std::move(object));
    }
    fields_.add_shared_fields(out);
    return out;
}

}  // namespace orvane::pdf
