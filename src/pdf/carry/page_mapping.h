#pragma once
// The page mapping of a copy: which new page object shows each source
// page, and how it draws it, which every carried structure reads to point
// a destination, an annotation's /P or a link at its new page.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/link_rectangle.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Which new page object shows a source page. Pages are held by their
// object numbers; a reference names a page when it also carries the
// generation the source's table holds for it (an update that reused a
// number gives its page generation 1, and a reference of another
// generation reads as null): the one rule every copy reads references by.
class page_mapping {
public:
    page_mapping() = default;
    // Source page k (pages[k]) is shown by new_pages[k].
    static page_mapping one_to_one(const std::vector<reference>& pages,
                                   const std::vector<reference>& new_pages);
    // The same with each page shown by its step (link_options::per_page):
    // destinations to it are placed as its content is.
    static page_mapping one_to_one(const std::vector<reference>& pages,
                                   const std::vector<reference>& new_pages,
                                   const std::vector<link_rectangle>& steps);
    // The number of the new page that shows a source page (by its number);
    // nullopt when no new page shows it.
    std::optional<std::int64_t> find(std::int64_t source_page) const;
    // The same with how that page draws it (the identity where it was
    // noted with no placement).
    std::optional<std::pair<std::int64_t, placement>> find_placed(std::int64_t source_page) const;
    bool empty() const { return kept_.empty(); }
    // For an output that keeps no source page as a page of its own: a
    // destination naming a source page that no new page shows would lead
    // to an object that is no page, so it is dropped (written as null, which
    // a name tree, a /Dests dictionary and a link read as no destination).
    void drop_unshown() { drop_unshown_ = true; }
    bool drops_unshown() const { return drop_unshown_; }
    // The source whose table `current` reads; it must outlive the mapping.
    void take_generations(const reader_state& state);
    // Whether a reference of `number` and `generation` names the object the
    // source holds under that number (names_current_object).
    bool current(std::int64_t number, std::int64_t generation) const;

    // New page `new_page` shows source page `source_page` drawn by `m`
    // (the form's own turn and shift followed by the tool's), within
    // `visible` of the new page (everything when nullopt). A page shown
    // more than once is found at the first new page that shows it (find);
    // a destination opens the first that shows its point (point).
    void place(std::int64_t source_page, std::int64_t new_page, const placement& m,
               std::optional<geometry::rect> visible = std::nullopt);
    // A destination array pointed at the new page that shows its page,
    // its coordinates placed as the page is: the first new page that shows
    // its spot, else the one that shows the nearest spot, the spot moved
    // there; false when no new page shows the page, or when the page is
    // its own new page and the array names it by reference (the array is
    // then unchanged).
    bool point(pdf_object& array) const;
    // The source page a destination array names (its span the first
    // item's bytes): a page reference, or the page number from 0 that some
    // writers put where the reference belongs, read as the page it numbers
    // in the source `take_generations` gave (poppler and MuPDF read it so);
    // nullopt for neither.
    std::optional<destination_page> page_of(const pdf_object& array) const;
    std::optional<destination_page> page_of(std::string_view array) const;
    // For an output that drops what it does not show: whether the
    // destination array (its text) names a page no new page shows.
    bool lost(std::string_view array) const;
    // The same for the array's value.
    bool lost(const pdf_object& array) const;

private:
    struct shown_at {
        std::int64_t new_page = 0;
        placement matrix;
        std::optional<geometry::rect> visible;
    };
    // How a page is drawn where it is shown: a layout's sheets repeat a
    // few of these, kept once each (a long file places a million pages).
    struct look {
        placement matrix;
        geometry::rect visible;
        bool has_visible = false;
    };
    struct look_bits {
        auto operator()(const look& x) const {
            return base::bits_of(x.has_visible, placement_bits(x.matrix), geometry::rect_bits(x.visible));
        }
    };
    // One showing, in the order they were noted; `look` unplaced for a page
    // shown with no placement (one_to_one without steps).
    static constexpr std::uint32_t unplaced = UINT32_MAX;
    struct kept {
        std::int64_t page = 0, new_page = 0;
        std::uint32_t look = unplaced;
    };
    // The showings of source page `page`, as indices into kept_, in the
    // order they were noted.
    std::span<const std::uint32_t> showings_of(std::int64_t page) const;
    // Whether any showing of `showings` places its page.
    bool placed(std::span<const std::uint32_t> showings) const;
    // The first of `showings` that shows the array's spot; when none does,
    // the one that shows the nearest spot (the first of those as near).
    std::optional<shown_at> showing(const pdf_object& array, std::span<const std::uint32_t> showings) const;
    std::vector<kept> kept_;
    base::distinct_values<look, look_bits> looks_;
    // kept_'s indices by source page, then in the order noted: sorted when
    // first asked after a place (the carry asks for it when it takes the
    // mapping, before any thread reads it).
    mutable std::vector<std::uint32_t> by_page_;
    void index() const;
    const reader_state* table_ = nullptr;
    bool drop_unshown_ = false;
};

}  // namespace orvane::pdf
