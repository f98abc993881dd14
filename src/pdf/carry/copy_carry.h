#pragma once
// The bookmark, destination and link carry of the copy path. A tool that
// rebuilds the page tree turns every source page into a form object and
// gives it a new page object; bookmarks and links of the source would then
// lead to form objects. The carry reads the named destinations and the
// outline of the source before the output is written, and while the writer
// copies the source objects it hands back each object that holds a
// destination with the source page reference replaced by the new page's
// reference. Link rectangles move or scale with the page content.
//
// One carry serves every tool; what differs is the page mapping (one new
// page per source page, or join's sheets) and the link options. It is made
// of one part per carried structure, each in a module of its own: the
// named destinations (destination_carry), the outline (outline_carry), the
// annotations each page lists (annotation_listing), a page's annotations
// and their copies (annotation_carry), the turned appearances
// (appearance_carry) and the form a copied widget joins (field_carry).
// Objects are read only through the reader's get_object (carry_source).
//
// Keys are read with the strict lexer (a key inside a title string or a
// nested dictionary is not the item's key), and every walk stops at an
// object it has already seen, so a cyclic outline or name tree ends.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "pdf/carried_object.h"
#include "pdf/carry/annotation_carry.h"
#include "pdf/carry/annotation_listing.h"
#include "pdf/carry/appearance_carry.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/field_carry.h"
#include "pdf/carry/link_rectangle.h"
#include "pdf/carry/outline_carry.h"
#include "pdf/carry/page_mapping.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

class object_numbers;

// The carry of one source file. It lives beside the tool's reader state
// while the tool writes that file. A tool's writer, per file:
//   copy_carry carry(state, user);
//   if (!ignore_bookmarks) { carry.destinations().get_dests(progress_bar); carry.outline().import_bm(); }
//   carry.set_mapping(page_mapping::one_to_one(state.pages, new_pages));  // join: place() per page
//   carry.set_link_options(...);  // resize: resize_link_shift, scale: scale_link_factors
//   carry_plan(state).hook(carry, options);  // the copy's hooks, as the run's plan wires them
//   write_copy(...);
// The links are rewritten whether bookmarks are ignored or not.
class copy_carry {
public:
    copy_carry(reader_state& state, base::user_port& user);
    // Its parts hold references to one another.
    copy_carry(const copy_carry&) = delete;
    copy_carry& operator=(const copy_carry&) = delete;

    destination_carry& destinations() { return destinations_; }
    outline_carry& outline() { return outline_; }
    annotation_carry& annotations() { return annotations_; }
    appearance_carry& appearances() { return appearances_; }

    // The new pages; set before the copy pass. A mapping that drops the
    // pages no new page shows reads the named destinations' pages now, so
    // that a link naming one that is dropped is dropped with it while the
    // copy itself reads no object.
    void set_mapping(page_mapping mapping);
    // Reads the pages' /Annots now when the options choose pages, so that
    // the copy itself reads no object.
    void set_link_options(link_options options);
    // Annotation and appearance copies take their numbers from `numbers`
    // (annotation_carry::number_copies_from); it must outlive the copy.
    void number_copies_from(object_numbers& numbers);

    // The objects that list named destinations
    // (destination_carry::name_holders).
    std::unordered_set<std::int64_t> name_holders() { return destinations_.name_holders(); }

    // The copy of an object that is no carrier, edited where it stands: a
    // link annotation gets its rectangle step and its destination (/Dest,
    // or /D of an inline go-to action) pointed at the new page; every other
    // object gets repoint_destinations, so a destination written in place
    // (a /Dests dictionary, a name-tree leaf, a go-to action) follows its
    // page as one held in an object of its own. Left unedited when nothing
    // changes.
    void new_object(std::int64_t n, carried_object& object);
    // The writer's one call for every source object it copies in no other
    // way: a carrier gets its destination's source page replaced by the
    // new page's reference, any other object new_object's steps.
    void copy_object(std::int64_t n, carried_object& object);
    // The same for an object whose value is longer than the carry reads
    // whole: a list of names (a /Dests dictionary, a name-tree leaf) or
    // any other holder of destinations in place, read and written a piece
    // at a time (repoint_long_destinations), its names the output drops
    // left out. An outline item, an annotation or an appearance that long
    // is copied as it stands.
    void copy_long_object(std::int64_t n, carried_object& object);

    // The beads of the source's article threads that carry_bead stands on
    // the new page `page`, in the order the threads list them, as the
    // page's /B; null where none stands there. The threads are read the
    // first time a page asks.
    pdf_object beads_on(std::int64_t page);
    // The same for a sheet written before the mapping is made (the pages
    // a colour strip draws, one source page on each): the beads of every
    // source page it shows.
    pdf_object beads_shown(const new_page& sheet);
    // Object n is a bead of one of the source's threads.
    bool is_bead(std::int64_t n);

private:
    // The carry of any object that is no carrier on the object read once;
    // false: unchanged.
    bool carry_object(std::int64_t n, carried_object& object);
    // An article bead pointed at its page's new page; false where no new
    // page shows it, or it names none.
    bool carry_bead(carried_object& object);

    carry_source source_;
    page_mapping mapping_;
    link_options links_;
    destination_carry destinations_;
    outline_carry outline_;
    annotation_listing listing_;
    field_carry fields_;
    appearance_carry appearances_;
    annotation_carry annotations_;
    // The beads of the source's threads, each with the source page it
    // stands on, in the order the threads run; read once.
    const std::vector<std::pair<std::int64_t, std::int64_t>>& source_beads();
    std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> source_beads_;
    // The same by page, in that order.
    std::optional<std::unordered_map<std::int64_t, std::vector<std::int64_t>>> beads_by_source_;
    std::optional<std::unordered_set<std::int64_t>> bead_numbers_;
    // Each new page's beads, by its number.
    std::optional<std::unordered_map<std::int64_t, std::vector<std::int64_t>>> page_beads_;
};

// Numbers the carry's appearance copies before the copy and writes those
// copies and the annotation copies (copy_writer_options
// number_added_objects, added_objects).
struct copy_writer_options;
void add_appearance_copies(copy_carry& carry, copy_writer_options& options);

}  // namespace orvane::pdf
