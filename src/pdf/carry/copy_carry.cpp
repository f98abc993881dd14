// The carry's parts wired together: each object the writer copies handed
// to the part that carries what it holds, in one pass over its value.

#include "pdf/carry/copy_carry.h"

#include <utility>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

copy_carry::copy_carry(reader_state& state, base::user_port& user)
    : source_{state, user},
      destinations_(source_, mapping_),
      outline_(source_, mapping_, destinations_),
      listing_(source_),
      fields_(source_, mapping_, listing_),
      appearances_(source_, links_, listing_),
      annotations_(source_, mapping_, links_, listing_, destinations_, fields_, appearances_) {
    // Taken here as well as in set_mapping, so that a carry still using its first mapping has them
    // too.
    mapping_.take_generations(state);
}

void copy_carry::set_mapping(page_mapping mapping) {
    mapping_ = std::move(mapping);
    // The assignment replaced the mapping filled in by the constructor, so the generations are
    // taken again before the parts are told of the change.
    mapping_.take_generations(source_.state);
    destinations_.take_mapping();
    fields_.take_mapping();
    annotations_.take_mapping();
}

void copy_carry::set_link_options(link_options options) {
    links_ = std::move(options);
    annotations_.take_link_options();
    appearances_.take_link_options();
}

// Both parts draw on the one object_numbers rather than each counting alone.
void copy_carry::number_copies_from(object_numbers& numbers) {
    annotations_.number_copies_from(numbers);
    appearances_.number_copies_from(numbers);
}

// Just the carry_object step runs; the name, outline and field steps of copy_object are not
// applied.
void copy_carry::new_object(std::int64_t n, carried_object& object) { carry_object(n, object); }

void copy_carry::copy_object(std::int64_t n, carried_object& object) {
    // Read once; each step edits the value, and it is written once.
    // Names that lead to a page the output drops are left out first; what
    // stays follows its page.
    destinations_.drop_names_of(n, object);
    outline_.drop_nowhere(n, object);
    // An outline carrier goes through carry_bm in place of carry_object, never through both.
    if (outline_.is_carrier(n))
        outline_.carry_bm(n, object);
    else
        carry_object(n, object);
    // The field steps come last and so work on the value as the steps above left it.
    fields_.into_shared_field(n, object);
    if (!fields_.appends_to(n)) return;
    fields_.append_numbers(n, object);
    object.mark_edited();
}

void copy_carry::copy_long_object(std::int64_t n, carried_object& object) {
    // These objects are changed as whole values in copy_object, so here they are left as they
    // stand instead of being searched for destinations.
    if (outline_.is_carrier(n) || outline_.is_nowhere(n) || fields_.appends_to(n) || appearances_.turns(n))
        return;
    // An annotation is placed as a value; one this long keeps its bytes.
    if (const auto subtype = dict_value(object_value(object.text()), "Subtype"); subtype && !subtype->empty())
        return;
    destinations_.carry_long(n, object);
}

bool copy_carry::carry_object(std::int64_t n, carried_object& object) {
    const std::string_view text = object.text();
    // Text that does not start with an object header is turned down before its value is asked for.
    if (!read_object_header(text, 0)) return false;
    pdf_object& value = object.value();
    // An appearance of an annotation on a turned or mirrored page turns with it.
    if (appearances_.turns(n)) return appearances_.turn(n, object);
    if (!object.readable()) return false;
    const bool dictionary = value.is_dictionary();
    if (!value.is_array() && !dictionary) return false;
    // A bead has no /Subtype, so without this test it would fall to the destination search below
    // and keep its source page.
    if (dictionary && value.has_name("Type", "Bead")) return carry_bead(object);
    // Tried before the /Subtype test, since an appearance is a form with /Subtype /Form and would
    // otherwise be handed on as an annotation.
    if (appearances_.lend_page_resources(n, object)) return true;
    // Arrays and dictionaries without a subtype can hold destinations in place; a dictionary with
    // one is left to the annotation part.
    if (value.is_array() || value.text_of("Subtype").empty()) return destinations_.carry_in_place(n, object);
    return annotations_.carry_annotation(n, object);
}

bool copy_carry::carry_bead(carried_object& object) {
    // An article's bead stands on the new page that shows its page, its
    // box placed as the page is drawn there.
    pdf_object& bead = object.value();
    const pdf_object* page = bead.get("P");
    if (!page || !page->is_reference()) return false;
    const auto shown = mapping_.find_placed(page->ref_number());
    // A bead whose page has no place in the output returns here unchanged, before /P is set.
    if (!shown) return false;
    bead.set("P", pdf_object::reference_to(shown->first));
    if (const pdf_object* rect = bead.get("R"))
        if (const auto placed = place_rect(*rect, shown->second)) bead.set("R", box_value(*placed));
    object.mark_edited();
    return true;
}

const std::vector<std::pair<std::int64_t, std::int64_t>>& copy_carry::source_beads() {
    if (source_beads_) return *source_beads_;
    // Filled before the lookup, so a source without threads is remembered as an empty list and not
    // looked up again.
    source_beads_.emplace();
    reader_state& state = source_.state;
    const pdf_object* threads = resolved_entry(state, catalog_object(state), "Threads");
    if (!threads || !threads->is_array()) return *source_beads_;
    // Shared by all threads, so a bead reached from two of them is listed once. A chain 10, 11,
    // 12, 10 stops when 10 fails to insert the second time.
    std::unordered_set<std::int64_t> seen;
    for (const pdf_object& item : threads->items()) {
        const pdf_object& thread = resolved(state, item);
        if (!thread.is_dictionary()) continue;
        // A chain that never comes back to its first bead ends where it
        // repeats.
        for (auto bead = reference_of(thread.get("F")); bead && seen.insert(bead->number).second;) {
            const pdf_object& value = source_.cached_value(bead->number);
            if (!value.is_dictionary()) break;
            // A bead without a page reference is left out of the list, but the chain is still
            // followed through its /N.
            if (const auto on = reference_of(value.get("P")))
                source_beads_->emplace_back(on->number, bead->number);
            bead = reference_of(value.get("N"));
        }
    }
    return *source_beads_;
}

namespace {

pdf_object bead_list(const std::vector<std::int64_t>& beads) {
    // No beads gives a default object rather than an empty array, the same result beads_on returns
    // for a page it does not find.
    if (beads.empty()) return {};
    pdf_object list = pdf_object::array(made_blanks::between, beads.size());
    for (const std::int64_t bead : beads) list.push_back(pdf_object::reference_to(bead));
    return list;
}

}  // namespace

pdf_object copy_carry::beads_on(std::int64_t page) {
    // Built from the mapping on the first call and kept; set_mapping does not clear it, so the
    // mapping has to be set before beads are asked for. If source page 5 is placed on new page 20
    // and has beads 10 and 11, the entry for 20 is 10, 11.
    if (!page_beads_) {
        page_beads_.emplace();
        for (const auto& [on, bead] : source_beads())
            if (const auto shown = mapping_.find_placed(on)) (*page_beads_)[shown->first].push_back(bead);
    }
    const auto found = page_beads_->find(page);
    return found == page_beads_->end() ? pdf_object() : bead_list(found->second);
}

bool copy_carry::is_bead(std::int64_t n) {
    if (!bead_numbers_) {
        bead_numbers_.emplace();
        // Beads without a page reference are not in source_beads, so is_bead answers false for
        // them.
        for (const auto& [on, bead] : source_beads()) bead_numbers_->insert(bead);
    }
    return bead_numbers_->count(n) != 0;
}

pdf_object copy_carry::beads_shown(const new_page& sheet) {
    // Keyed by source page and independent of the mapping, unlike the map in beads_on.
    if (!beads_by_source_) {
        beads_by_source_.emplace();
        for (const auto& [on, bead] : source_beads()) (*beads_by_source_)[on].push_back(bead);
    }
    std::vector<std::int64_t> beads;
    // The lists are joined in the order the sheet shows its sources: page 5 with beads 10 and 11,
    // then page 7 with bead 12, gives 10, 11, 12. A source shown twice has its beads listed twice.
    for (const drawn_source& d : sheet.shows)
        if (const auto found = beads_by_source_->find(d.form); found != beads_by_source_->end())
            beads.insert(beads.end(), found->second.begin(), found->second.end());
    return bead_list(beads);
}

void add_appearance_copies(copy_carry& carry, copy_writer_options& options) {
    // Both hooks hold the carry by reference and ask its parts when the writer calls them, not
    // now, so copies made during the copy are included.
    options.number_added_objects = [&carry] { carry.appearances().number_appearance_copies(); };
    options.added_objects = [&carry] {
        auto objects = carry.appearances().appearance_copies();
        for (auto& copy : carry.annotations().annotation_copies()) objects.push_back(std::move(copy));
        return objects;
    };
}

}  // namespace orvane::pdf
