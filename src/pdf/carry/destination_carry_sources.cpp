// Names and destinations as the carry of several sources rebuilds them
// (sources_destination_carry in destination_carry.h): the named
// destinations merged, the opening action, and where each link and
// bookmark leads in the output.
#include "base/ports.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/carry/sources_carry.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

// One entry goes into each list per source, in source order, so names_[s] is the name list of
// source s everywhere below. names_ keeps only the address of a list reached through read_, so the
// entries of read_ have to stay in place as long as names_ is used.
sources_destination_carry::sources_destination_carry(carry_context& c) : c_(c), out_(c.out) {
    for (std::size_t s = 0; s < out_.source_count(); ++s) {
        read_.push_back(c_.plans[s].names(quiet_));
        names_.push_back(&read_.back()->list);
    }
}

void sources_destination_carry::destinations(carried_catalog& catalog) {
    // The first callback turns a value of source s into an array for the output, or nullopt when
    // its page is not kept. It calls explicit_destination directly because its last argument is
    // true here, which explicit_dest does not pass. The second callback makes an object of a
    // finished node and hands back a reference to it.
    merged_destinations merged = merge_named_destinations(
        names_,
        [this](std::size_t s, const pdf_object* value) {
            return dest_at(s, explicit_destination(out_.source(s), *names_[s], value, quiet_, true));
        },
        [this](pdf_object node) { return out_.ref(out_.make(std::move(node))); });
    if (merged.dests) catalog.dests = out_.make(std::move(*merged.dests));
    if (merged.tree) catalog.names = out_.make(std::move(*merged.tree));
}

// Only the source at c_.first can give the output its opening action; those of the other sources
// are not looked at.
void sources_destination_carry::open_action(carried_catalog& catalog) {
    if (out_.source_count() == 0) return;
    const std::size_t p = c_.first;
    reader_state& first = out_.source(p);
    const pdf_object* action = c_.plans[p].opening_action();
    if (!action) return;
    const pdf_object& value = resolved(first, *action);
    // Three shapes are told apart: an action with another /S is carried as it is, a go-to action
    // is rebuilt from its /D, and anything else, a dictionary without /S included, is read as a
    // destination itself.
    const bool go_to = value.is_dictionary() && is_name_of(resolved_entry(first, value, "S"), "GoTo");
    if (value.is_dictionary() && value.has("S") && !go_to) {
        catalog.open_action = out_.carried(p, *action);
        return;
    }
    // Without a kept page there is no array, and the catalog's open_action is left untouched.
    auto made = new_dest(p, go_to ? value.get("D") : action);
    if (!made) return;
    if (!go_to) {
        catalog.open_action = std::move(*made);
        return;
    }
    pdf_object jump = pdf_object::dictionary(made_blanks::between);
    jump.set("S", pdf_object::name("GoTo"));
    jump.set("D", std::move(*made));
    catalog.open_action = std::move(jump);
}

const pdf_object* sources_destination_carry::explicit_dest(std::size_t s, const pdf_object* dest) {
    return explicit_destination(out_.source(s), *names_[s], dest, quiet_);
}

sources_destination_carry::output_page sources_destination_carry::target_page(std::size_t s,
                                                                              const pdf_object* array) {
    if (!array) return {};
    const destination_target target = target_of(*array, out_.source(s).pages.size());
    std::optional<int> index;
    // A page reference is looked up by object number, while a bare number is taken as the page
    // index: "[4 0 R /Fit]" asks for the place of object 4, "[2 /Fit]" for index 2.
    if (target.page) {
        index = c_.page_places[s].index_of(target.page->number);
    } else if (target.index) {
        index = static_cast<int>(*target.index);
    }
    if (!index) return {};
    const auto copy = c_.shown_at(s, std::nullopt, index);
    // The page is known in the source but no output page shows it. This is reported as gone, apart
    // from the empty result above for a destination that names no page, so that lead_of can pass
    // the difference on.
    if (!copy) return {outline_lead::kind::gone, 0};
    return {outline_lead::kind::kept, c_.pages[*copy].object};
}

std::optional<pdf_object> sources_destination_carry::new_dest(std::size_t s, const pdf_object* dest) {
    return dest_at(s, explicit_dest(s, dest));
}

std::optional<pdf_object> sources_destination_carry::dest_at(std::size_t s, const pdf_object* array) {
    return made_dest(array, target_page(s, array));
}

std::optional<pdf_object> sources_destination_carry::made_dest(const pdf_object* array,
                                                               const output_page& page) {
    // This test also guards the dereference of `array` below: target_page answers kept only for an
    // array that is not null.
    if (page.is != outline_lead::kind::kept) return std::nullopt;
    pdf_object made = pdf_object::array(made_blanks::between);
    // A placeholder for the page, so that the view name and coordinates keep their positions;
    // place_destination overwrites it at the end.
    made.push_back(pdf_object());
    const auto& items = array->items();
    // References and other values that are not plain scalars turn into null, since an object
    // number of the source means nothing in the output. With output page object 12, "[7 0 R /XYZ 0
    // 700 9 0 R]" becomes "[12 0 R /XYZ 0 700 null]".
    for (std::size_t i = 1; i < items.size(); ++i) {
        const object_kind kind = items[i].kind();
        const bool scalar = kind == object_kind::number || kind == object_kind::name ||
                            kind == object_kind::boolean || kind == object_kind::null;
        // A null of its own text: one of none reads as no entry, and
        // the array would lose its place.
        made.push_back(scalar ? items[i] : pdf_object::of("null"));
    }
    // The page is copied as it stands: its spot stays where it was.
    place_destination(made, page.object, placement{});
    return made;
}

outline_lead sources_destination_carry::lead_of(std::size_t s, const pdf_object& item) {
    const held_destination held = destination_held(out_.source(s), item);
    if (!held.holds) return {outline_lead::kind::none, std::nullopt};
    const pdf_object* array = held.value ? explicit_dest(s, held.value) : nullptr;
    // Looked up once and used for both the kind and the new array, so the two cannot disagree.
    const output_page page = target_page(s, array);
    return {page.is, made_dest(array, page)};
}

// Whichever key is written, the other is removed, so the item never keeps an old destination
// beside the new one.
void sources_destination_carry::set_dest(pdf_object& item, pdf_object dest, bool as_action) {
    if (as_action) {
        pdf_object action = pdf_object::dictionary(made_blanks::between);
        action.set("S", pdf_object::name("GoTo"));
        action.set("D", std::move(dest));
        item.set("A", std::move(action));
        item.erase("Dest");
    } else {
        item.set("Dest", std::move(dest));
        item.erase("A");
    }
}

}  // namespace orvane::pdf
