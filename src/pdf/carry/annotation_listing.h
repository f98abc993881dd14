#pragma once
// The annotations each source page lists in its /Annots, read once for the
// whole copy: the items of every page as the page lists them, and the
// first page that lists each annotation. The links, the annotation copies,
// the turned appearances and the form's pruning all read them here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "pdf/carry/carry_source.h"
#include "pdf/object.h"

namespace orvane::pdf {

class annotation_listing {
public:
    explicit annotation_listing(const carry_source& source) : source_(source) {}

    // Annotation object number -> index of the first page whose /Annots
    // lists it, as pairs in the order of the numbers: a long form's hundreds
    // of thousands of widgets take a pair each, not a node of a hash table.
    class annotation_page_table {
    public:
        using pair = std::pair<std::int64_t, std::int64_t>;
        using const_iterator = std::vector<pair>::const_iterator;
        // From (annotation, page) pairs in the order the pages list them:
        // the first pair of each annotation stands.
        void assign(std::vector<pair> found);
        const_iterator begin() const { return pairs_.begin(); }
        const_iterator end() const { return pairs_.end(); }
        const_iterator find(std::int64_t annotation) const;
        std::size_t count(std::int64_t annotation) const { return find(annotation) == end() ? 0 : 1; }
        std::int64_t at(std::int64_t annotation) const { return find(annotation)->second; }

    private:
        std::vector<pair> pairs_;
    };
    // Read when first asked for.
    const annotation_page_table& annotation_pages();

    // One item of a page's /Annots: a reference, or (in_place >= 0) the
    // annotation written in the array, kept in annotation_in_place_. A
    // long form lists many: each is held in a few bytes.
    struct annotation_item {
        std::int64_t number = 0;
        std::int64_t generation = 0;
        std::int64_t in_place = -1;
        bool is_reference() const { return in_place < 0; }
    };
    // The items of page k's /Annots as the page lists them.
    std::span<const annotation_item> annotation_items(std::size_t page);
    // An item as the page's array writes it ("12 0 R").
    pdf_object item_value(const annotation_item& item) const;
    // The annotation an item written in place holds.
    const pdf_object& in_place(const annotation_item& item) const {
        return annotation_in_place_[static_cast<std::size_t>(item.in_place)];
    }

private:
    const carry_source& source_;
    std::optional<annotation_page_table> annotation_pages_;
    // The items of every page's /Annots, page after page, filled with
    // annotation_pages_; page k's start at annotation_starts_[k] (none
    // listed where no page lists any).
    std::vector<annotation_item> annotation_items_;
    std::vector<std::size_t> annotation_starts_;
    std::vector<pdf_object> annotation_in_place_;
};

}  // namespace orvane::pdf
