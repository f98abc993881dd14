#include "pdf/writer/form_boxes.h"

#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_blending.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_view.h"

namespace orvane::pdf {

form_box_table page_form_boxes(reader_state& state, const form_options& options, base::user_port& user) {
    form_box_table table;
    const auto add = [&](const page_view& view, const reader_state::finish_boxes& boxes,
                         const pdf_object& group, const page_blending& blending) {
        // The page's resources play no part in where its form shows it.
        const form_input page = page_form_input(view, page_attribute_lookup(), options);
        const placement m = form_placement(page);
        const auto placed = [&](const std::optional<geometry::rect>& box) -> std::optional<geometry::rect> {
            if (!box) return std::nullopt;
            return box->transform({m.a, m.b, m.c, m.d, m.e, m.f});
        };
        form_boxes kept{placed(boxes.trim), placed(boxes.bleed), placed(boxes.art), {}, {}, {}};
        // The form shows the page's displayed box with its corner at the
        // origin, in points.
        if (!group.is_null() && page.box) {
            kept.group = group;
            kept.blending = blending;
            kept.shown = geometry::rect(0, 0, page.box->width(), page.box->height());
        }
        table.emplace(view.number(), std::move(kept));
    };
    // A page's own transparency group (never inherited), as it holds it,
    // and how it blends; null for none. Copied: following its references
    // may move what the cache holds.
    const auto group_of = [&](const page_view& view, page_blending& blending) -> pdf_object {
        const pdf_object* entry = view.group();
        if (!entry) return {};
        pdf_object group = *entry;
        blending = group_blending(state, &group);
        return blending.space == blending_space::none ? pdf_object() : group;
    };
    if (state.options.check_pages) {
        // The reader read every page's boxes with its size.
        for (std::size_t k = 0; k < state.pages.size(); ++k) {
            const finish_boxes* boxes = k < state.page_finish.size() ? state.page_finish.find(k) : nullptr;
            page_blending blending;
            // Read apart: a page that keeps no box and has no group is
            // not kept parsed for the rest of the run.
            const pdf_object group =
                group_of(page_view(state, list_page{k, page_reading::apart}, user), blending);
            if (boxes || !group.is_null())
                add(page_view(state, list_page{k}, user), boxes ? *boxes : finish_boxes{}, group, blending);
        }
        return table;
    }
    for (std::size_t k = 0; k < state.pages.size(); ++k) {
        const page_view view(state, list_page{k}, user);
        const page_boxes boxes = view.boxes();
        page_blending blending;
        const pdf_object group = group_of(view, blending);
        if (boxes.trim || boxes.bleed || boxes.art || !group.is_null())
            add(view, {boxes.trim, boxes.bleed, boxes.art}, group, blending);
    }
    return table;
}

}  // namespace orvane::pdf
