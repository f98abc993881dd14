#pragma once
// A page's annotations as the copy path carries them: each link's
// rectangle step and destinations pointed at the new page (a link that
// leads nowhere once its page is gone left off), every annotation moved
// with its page's content and its /P at its new page, and the copies that
// an annotation several placements show needs, one per placement. For an
// output of several sources (the library's document pages and combine):
// each output page's /Annots (carry_page_annotations, in
// annotation_carry_sources.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/page_list.h"
#include "pdf/carried_object.h"
#include "pdf/carry/annotation_listing.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/link_rectangle.h"
#include "pdf/carry/page_mapping.h"
#include "pdf/object.h"
#include "pdf/writer/sheet_numbers.h"

namespace orvane::pdf {

class appearance_carry;
class destination_carry;
class field_carry;
class object_numbers;
class sources_destination_carry;
struct carry_context;

class annotation_carry {
public:
    // Links lead by the names `destinations` reads, widgets join their form
    // through `fields`, and annotations show the appearances `appearances`
    // turns.
    annotation_carry(const carry_source& source, const page_mapping& mapping, const link_options& links,
                     annotation_listing& listing, destination_carry& destinations, field_carry& fields,
                     appearance_carry& appearances)
        : source_(source),
          mapping_(mapping),
          links_(links),
          listing_(listing),
          destinations_(destinations),
          fields_(fields),
          appearances_(appearances) {}

    // The link options have been set: the pages' /Annots are read now when
    // the options choose pages, so that the copy itself reads no object.
    void take_link_options();
    // The mapping has been set: for one that drops the pages no new page
    // shows, the links whose go-to action, an object of its own, leads to
    // a page or a name the output drops, and those left with no
    // destination, are found now.
    void take_mapping();

    // The copy of annotation n (a dictionary with a /Subtype), edited where
    // it stands: a link gets its rectangle step and its destination (/Dest,
    // or /D of an inline go-to action) pointed at the new page; another
    // annotation moves with its page's content. False: unchanged.
    bool carry_annotation(std::int64_t n, carried_object& object);

    // An annotation object that several pages list, or a page placed more
    // than once, needs one annotation per placement: the object itself
    // serves the placement it is copied for (its first page's step) and
    // every placement by the same step on another new page; each other
    // placement gets a copy placed by its own step, with its /P at its new
    // page. Copies take their numbers from `numbers` as they are made, in
    // the order asked for (and appearance copies the numbers after them),
    // so the objects the output
    // adds after the copy (copy_writer_options::numbers, the same numbers)
    // follow them. Called before the new pages' annotations are asked for;
    // `numbers` must outlive the copy.
    void number_copies_from(object_numbers& numbers) { copy_numbers_ = &numbers; }
    // The /Annots value of new page `new_page` that shows source
    // page `page` by its own step: nullopt when the page's own value serves
    // (every annotation is the object itself); else the array of its items
    // with copies in place of the annotations that need them ("[12 0 R 40 0
    // R]").
    std::optional<pdf_object> page_annotations(std::size_t page, reference new_page);
    // The items (references, or an annotation written in place) of source
    // page `page`'s /Annots, placed by `step` on new page `new_page`,
    // appended to `items` (a new page that shows several placements lists
    // them all).
    void placed_annotations(std::size_t page, const link_rectangle& step, reference new_page,
                            std::vector<pdf_object>& items);
    // The annotation copies, each with its number and its source object,
    // placed by its own step, that the output writes under it.
    std::vector<std::pair<std::int64_t, carried_object>> annotation_copies();

private:
    using annotation_item = annotation_listing::annotation_item;
    bool link_selected(std::int64_t n);
    // The rectangle step for link annotation n; nullptr when it stays.
    const link_rectangle* link_step(std::int64_t n);
    // Whether a destination array names a page the output drops
    // (page_mapping::drop_unshown).
    bool lost_destination(const pdf_object& array) const;
    // Whether a link's /Dest or a go-to action's /D (an array, a name, a
    // reference to an array of its own or a bare page reference), or the
    // go-to action of link n (`link` its dictionary), leads to a page the
    // output drops.
    bool lost_link_destination(const pdf_object& dest);
    bool lost_link_action(std::int64_t n, const pdf_object& link);
    // A link whose every destination the output drops would be a framed
    // area that does nothing: no new page lists it.
    bool leads_nowhere(std::int64_t n, const pdf_object& link);
    // Whether a link's destination (its /Dest, or its go-to's /D) names no
    // page of the source; a destination held in an object of its own is
    // followed where the copy follows it.
    bool link_names_no_page(const pdf_object& link);
    // Points the annotation's /P at the new page; false when it names no
    // page that a new page shows.
    bool repoint_owner(pdf_object& annotation) const;
    // An annotation as one placement shows it: placed by `step` (nullptr:
    // where it stands), its appearances those of `page`'s turn (-1: none),
    // its /P at `owner` (its number; 0: the new page that shows the page it
    // names), its go-to actions following their pages. False: unchanged.
    bool place_annotation_of(carried_object& object, const link_rectangle* step, std::int64_t page,
                             std::int64_t owner, bool listed);
    // A link's destination array pointed at its new page: on a copy
    // (`owner` not 0) showing `page`, one to that page leads to the
    // copy, placed by `step`; any other by the mapping. False: unchanged.
    bool point_link(pdf_object& array, std::int64_t page, std::int64_t owner,
                    const link_rectangle* step) const;
    // On a copy (`owner` not 0) showing `page`: a link's name or the
    // reference of an array of its own (/Dest, or /D of its go-to action)
    // that leads to that page, as the array to the copy placed by `step`;
    // nullopt otherwise.
    std::optional<pdf_object> own_page_by_name(const pdf_object& name, std::int64_t page, std::int64_t owner,
                                               const link_rectangle* step);
    // Whether the annotation object itself is placed already, by the step
    // of its first page: by its number, and past the file's numbers in the
    // set.
    bool own_use_taken(std::int64_t annotation) const;
    void take_own_use(std::int64_t annotation);

    const carry_source& source_;
    const page_mapping& mapping_;
    const link_options& links_;
    annotation_listing& listing_;
    destination_carry& destinations_;
    field_carry& fields_;
    appearance_carry& appearances_;
    geometry::page_selection selected_links_;  // links_.selected, read once
    // Links whose go-to action, an object of its own, leads to a page or a
    // name the output drops (take_mapping).
    std::unordered_set<std::int64_t> lost_action_links_;
    // Links that lead nowhere once their pages are gone (take_mapping).
    std::unordered_set<std::int64_t> dead_links_;
    struct annotation_copy {
        std::int64_t source = 0;  // the annotation copied
        std::int64_t number = 0;
        link_rectangle step;
        std::int64_t page = 0;   // the source page whose placement it shows
        std::int64_t owner = 0;  // its new page
        // A copied field of its own: its new name (its /T); empty to keep it.
        std::string field_name;
        // Another widget of the field made for its source (shared_fields_).
        bool shares_field = false;
    };
    std::vector<annotation_copy> annotation_copies_;
    // By source page index, the first new page that shows it (0: none; -1
    // not shown yet): a page shown again is a copy of it.
    std::vector<std::int64_t> first_owners_;
    std::vector<bool> own_uses_;
    std::unordered_set<std::int64_t> far_own_uses_;
    object_numbers* copy_numbers_ = nullptr;
};

// The /Annots values annotation_carry::page_annotations gives a run of new
// pages, asked for before any page is written, as the copies it makes are
// numbered first; held only for the pages whose value is not their own,
// as a long file's pages mostly carry theirs as they stand.
class page_annotations_ahead {
public:
    // New page k (0 to count - 1) is `new_pages[k]` and shows source page
    // `source_of(k)`.
    template <typename source_of_page>
    page_annotations_ahead(annotation_carry& carry, const reference_run& new_pages, std::int64_t count,
                           source_of_page source_of) {
        for (std::int64_t k = 0; k < count; ++k)
            if (auto placed = carry.page_annotations(source_of(k), new_pages[static_cast<std::size_t>(k)]))
                held_.emplace_back(k, std::move(*placed));
    }
    // The value of new page k, asked for in rising order of k (a page
    // passed over lets its value go): nullopt where the page's own serves.
    std::optional<pdf_object> take(std::int64_t k) {
        while (next_ < held_.size() && held_[next_].first < k) ++next_;
        if (next_ >= held_.size() || held_[next_].first != k) return std::nullopt;
        return std::move(held_[next_++].second);
    }

private:
    std::vector<std::pair<std::int64_t, pdf_object>> held_;
    std::size_t next_ = 0;
};

// An /Annots array of `items` (as placed_annotations lists them) on one
// line: "[12 0 R 40 0 R]".
pdf_object annotation_array(std::vector<pdf_object> items);

// Gives every output page of several sources its /Annots, each page made
// (carry_context::make_page) and finished in turn: widgets of a page placed
// again become widgets of their own, links and buttons lead where
// `destinations` rebuilds their destinations (a link whose page is gone
// goes), and each placement's annotations are its own, their /P, /Popup,
// /Parent and /IRT within its page.
void carry_page_annotations(carry_context& context, sources_destination_carry& destinations);

}  // namespace orvane::pdf
