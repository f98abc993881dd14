/*
 * Gives where the trim, bleed and art boxes of the source pages land once each page is placed as a
 * form, keyed by the page's object number.
 */
#include "pdf/form_boxes.h"

#include "pdf/page_boxes.h"
#include "pdf/page_rewrite.h"

namespace orvane::pdf {

form_box_table page_form_boxes(reader_state& state, const form_options& options, base::user_port& user) {
    form_box_table table;
    for (std::size_t k = 0; k < state.pages.size(); ++k) {
        const std::int64_t n = state.pages[k].number;
        const page_boxes boxes = read_page_boxes(state, n, user);
        // A page with none of the three gets no entry, and its placement is not worked out.
        if (!boxes.trim && !boxes.bleed && !boxes.art) continue;
        // The page's resources play no part in where its form shows it.
        const placement m =
            form_placement(page_form_input(state, n, k, page_attribute_lookup(), options, user));
        const auto placed = [&](const std::optional<geometry::rect>& box) -> std::optional<geometry::rect> {
            if (!box) return std::nullopt;
            return box->transform({m.a, m.b, m.c, m.d, m.e, m.f});
        };
        // A box the page lacks is stored as nullopt beside those it has.
        table.emplace(n, form_boxes{placed(boxes.trim), placed(boxes.bleed), placed(boxes.art)});
    }
    return table;
}

}  // namespace orvane::pdf
