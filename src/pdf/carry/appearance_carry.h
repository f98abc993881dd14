#pragma once
// The appearances of annotations on pages placed in turns: an appearance
// turns with the first page that shows it, and the annotations of a page in
// another turn are pointed at a copy turned as their page is.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/carried_object.h"
#include "pdf/carry/annotation_listing.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/link_rectangle.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"

namespace orvane::pdf {

class object_numbers;

class appearance_carry {
public:
    // Each page's placement is the one `links` gives it (per_page).
    appearance_carry(const carry_source& source, const link_options& links, annotation_listing& listing)
        : source_(source), links_(links), listing_(listing) {}

    // The link options have been set: the appearances that pages placed
    // in turns show are found now.
    void take_link_options();
    // Whether object n is an appearance that turns with its first page.
    bool turns(std::int64_t n) const { return appearance_pages_.count(n) != 0; }
    // Appearance n (turns) turned as its first page is; false: unchanged.
    bool turn(std::int64_t n, carried_object& object);
    // An appearance with no /Resources of its own is drawn with those of
    // the page its annotation stands on, which the page it is carried onto
    // may not hold (a page drawn as a form keeps them in its form): object
    // n, such an appearance of an annotation of a page, is given the
    // resources of the first page that shows it. False: n is no such
    // appearance, and is unchanged.
    bool lend_page_resources(std::int64_t n, carried_object& object);
    // Points the annotation's appearances at the copies turned as `page`
    // is; false when it uses none.
    bool with_appearance_copies(pdf_object& annotation, std::int64_t page) const;

    // An appearance that annotations of pages placed in different turns
    // share cannot turn with each of them: it turns with its first page,
    // and the annotations of a page in another turn are pointed at a copy
    // turned as their page is. The copies take their numbers from those
    // number_copies_from gives, those of appearances shown now first
    // (without them, the first turn serves the rest).
    // Called before the copy pass.
    void number_copies_from(object_numbers& numbers) { copy_numbers_ = &numbers; }
    void number_appearance_copies();
    // The copies that took a number, each with the number and its source
    // object, turned as its page is, that the output writes under it.
    std::vector<std::pair<std::int64_t, carried_object>> appearance_copies();

private:
    // The appearance streams of annotations on pages whose placement turns
    // or mirrors them, each with the first page that shows it; and the
    // copies that pages in other turns need.
    void find_turned_appearances();
    // Whether the object is a form with no /Resources of its own.
    static bool lacks_resources(carried_object& object);
    // The object given the resources page `page` (its index) draws with,
    // inherited ones too; false where the page has none.
    bool lend_resources_of(std::int64_t page, carried_object& object) const;
    // Each appearance stream (by number) the annotations of each page show,
    // with that page (its index) and whether it shows now (its normal
    // appearance, in the state /AS chooses), in page order.
    void each_appearance(const std::function<void(std::int64_t stream, std::int64_t page, bool now)>& each);
    // The linear part of page k's placement (the identity for a page that
    // is not placed).
    placement turn_of(std::int64_t page) const;

    const carry_source& source_;
    const link_options& links_;
    annotation_listing& listing_;
    object_numbers* copy_numbers_ = nullptr;
    std::unordered_map<std::int64_t, std::int64_t> appearance_pages_;
    // Every appearance with the first page that shows it, read the first
    // time an appearance without resources is met.
    std::optional<std::unordered_map<std::int64_t, std::int64_t>> first_pages_;
    struct appearance_copy {
        std::int64_t stream = 0;  // the appearance copied
        std::int64_t page = 0;    // the first page in the copy's turn
        std::int64_t number = 0;  // 0 until number_appearance_copies
        bool shown = false;       // a normal appearance in its annotation's state
    };
    std::vector<appearance_copy> appearance_copies_;
    // (appearance, page) -> the copy that page's annotations show.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> copy_for_page_;
};

}  // namespace orvane::pdf
