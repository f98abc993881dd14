#pragma once
// How a copy moves what a page's annotations hold with the page: the
// rectangle step of a link (a shift, a scale, or the placement that draws
// the page's content on its new page), a long file's steps by page, and
// which links a step moves.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"

namespace orvane::pdf {

// What the rectangle of a link does: nothing, a shift by dx, dy or a scale
// by sx, sy (the links of the older whole-file steps), or a placement: the
// matrix by which a page tool draws the page's content on its new page
// (the form object's own turn and shift followed by the tool's). A
// placement moves every annotation its page lists, not only links.
struct link_rectangle {
    enum class kind { none, shift, scale, place };
    kind how = kind::none;
    double dx = 0, dy = 0;  // points, for shift
    double sx = 1, sy = 1;  // factors, for scale
    placement matrix{};     // for place
};

// A page placed by `m` as a link rectangle; kind none when the matrix
// changes nothing or cannot place an annotation (see is_usable).
link_rectangle placed_link(const placement& m);

// The link rectangle of each page by index (link_options::per_page): a long
// file's pages repeat a few of them, kept once each. A page past those set
// has none.
class page_steps {
public:
    page_steps() = default;
    page_steps(std::initializer_list<link_rectangle> steps);
    // `pages` pages, those not set before with no step.
    void resize(std::size_t pages);
    void set(std::size_t page, const link_rectangle& step);
    void push_back(const link_rectangle& step) { steps_.push_back(step); }
    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    // Valid until the next `set` or `resize`.
    const link_rectangle& operator[](std::size_t page) const { return steps_[page]; }

private:
    struct step_bits {
        auto operator()(const link_rectangle& x) const {
            return base::bits_of(x.how, x.dx, x.dy, x.sx, x.sy, placement_bits(x.matrix));
        }
    };
    base::indexed_values<link_rectangle, step_bits> steps_;
};

// Which links the rectangle step moves, by the page whose /Annots lists them.
enum class link_pages { all, odd, even, selected };

struct link_options {
    link_rectangle rectangle;
    link_pages pages = link_pages::all;
    // For `selected`: the fenced page list (",1,3,4,"), pages numbered from 1.
    std::string selected;
    // When not empty, each annotation (links and every other kind) takes
    // the placement of the page whose /Annots lists it (by page index), so
    // that pages placed differently move their own annotations; `rectangle`
    // and `pages` are then not used. An annotation no page lists, or listed
    // by a page past the end, stays.
    page_steps per_page;
};

// The resize tool's margin and Set Size fields, for the shift of its links.
struct resize_link_fields {
    std::string leftm, rightm, bottomm;  // typed texts, preferred unit
    std::int64_t setsize = 0;            // 0 margins, 1 size, 2 maximum, 3 minimum
    std::int64_t anchor_index = 4;       // 0 top left .. 8 bottom right
    double pg_width = 0, pg_height = 0;  // first page's box, points
    double max_wd = 0, max_ht = 0, min_wd = 0, min_ht = 0;
    geometry::unit unit = geometry::unit::mm;
};

// The resize tool's link rectangle: the Left and Bottom margins, or with Set
// Size the growth of the first page placed by the anchor. No step (kind
// none) while Left and Bottom are both empty.
link_rectangle resize_link_shift(const resize_link_fields& fields);

// The scale tool's link rectangle. A factor that is not a positive finite
// number leaves rectangles as they stand rather than collapsing them.
link_rectangle scale_link_factors(double csfh, double csfv);

// The rectangle step on a link's /Rect value, to be written by `box_value`;
// nullopt when the value holds fewer than four items or the step does
// nothing.
std::optional<geometry::rect> transform_rect(const pdf_object& rect, const link_rectangle& how);

// A page object with all five boxes set to [0 0 2×pg_width pg_height], keys
// that exist rewritten in place, absent ones added after the first "<<".
std::string replace_size(std::string_view page_text, double pg_width, double pg_height);

}  // namespace orvane::pdf
