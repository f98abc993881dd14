/*
 * Builds one output page and its content line for a single spread half. Both functions read the
 * same half_page_input: half_page sets the page's size and rotation, half_page_content the shift
 * that brings the wanted half onto it.
 */
#include "tools/imposition/ss_perfect/ss_perfect_pages.h"

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/page/form_page.h"

namespace orvane {

namespace {

bool first_half(std::int64_t q) { return q % 2 != 0; }

}  // namespace

std::string half_page_content(const half_page_input& in, std::vector<pdf::drawn_source>* drawn) {
    const std::string draw = "/P" + std::to_string(in.form) + " Do\r";
    const bool first = first_half(in.position);
    if (drawn) {
        // Records the same shift as the cm operator below, but unrounded; the two must change
        // together.
        drawn->push_back({in.form,
                          in.split == spread_split::horizontal
                              ? pdf::translation(first ? 0 : -in.spread_width / 2, 0)
                              : pdf::translation(0, first ? -in.spread_height / 2 : 0),
                          std::nullopt});
    }
    if (in.split == spread_split::horizontal) {
        // The form already puts the spread's corner at the origin; "-0" is
        // how the left half has always been written.
        return first_half(in.position)
                   ? "1 0 0 1 -0 0 cm " + draw
                   : "1 0 0 1 -" + geometry::fixed_number(in.spread_width / 2, geometry::move_decimals) +
                         " 0 cm " + draw;
    }
    // PDF's y axis points up, so the upper half is the one moved down: a spread 800 high shifts by
    // -400 for an odd position and not at all for an even one.
    return first_half(in.position)
               ? "1 0 0 1 0 -" + geometry::fixed_number(in.spread_height / 2, geometry::move_decimals) +
                     " cm " + draw
               : "1 0 0 1 0 0 cm " + draw;
}

pdf::new_page half_page(const half_page_input& in) {
    const bool horizontal = in.split == spread_split::horizontal;
    pdf::form_page_input page;
    page.parent = in.parent.number;
    page.width = horizontal ? in.spread_width / 2 : in.spread_width;
    page.height = horizontal ? in.spread_height : in.spread_height / 2;
    page.form = in.form;
    page.contents = in.content.number;
    // The turned flag has no effect on a horizontal split, even when the caller sets it.
    if (!horizontal && in.turned) page.rotate = 180;
    return pdf::form_page(page);
}

}  // namespace orvane
