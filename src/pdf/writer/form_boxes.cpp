#include "pdf/writer/form_boxes.h"

#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_boxes.h"

namespace orvane::pdf {

form_box_table page_form_boxes(reader_state& state, const form_options& options, base::user_port& user) {
    form_box_table table;
    const auto add = [&](std::size_t k, const reader_state::finish_boxes& boxes) {
        const std::int64_t n = state.pages[k].number;
        // The page's resources play no part in where its form shows it.
        const placement m =
            form_placement(page_form_input(state, n, k, page_attribute_lookup(), options, user));
        const auto placed = [&](const std::optional<geometry::rect>& box) -> std::optional<geometry::rect> {
            if (!box) return std::nullopt;
            return box->transform({m.a, m.b, m.c, m.d, m.e, m.f});
        };
        table.emplace(n, form_boxes{placed(boxes.trim), placed(boxes.bleed), placed(boxes.art)});
    };
    if (state.options.check_pages) {
        // The reader read every page's boxes with its size.
        for (std::size_t k = 0; k < state.page_finish.size() && k < state.pages.size(); ++k)
            if (const finish_boxes* boxes = state.page_finish.find(k)) add(k, *boxes);
        return table;
    }
    for (std::size_t k = 0; k < state.pages.size(); ++k) {
        const page_boxes boxes = read_page_boxes(state, state.pages[k].number, user);
        if (boxes.trim || boxes.bleed || boxes.art) add(k, {boxes.trim, boxes.bleed, boxes.art});
    }
    return table;
}

}  // namespace orvane::pdf
