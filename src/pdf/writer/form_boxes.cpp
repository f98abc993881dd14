#include "pdf/writer/form_boxes.h"

#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_boxes.h"

namespace orvane::pdf {

namespace {

// A group's blending space has four components: /DeviceCMYK, or an ICC
// profile of four (its /N, else its alternate's).
bool blends_in_four_inks(reader_state& state, const pdf_object& group) {
    const pdf_object* space = resolved_entry(state, group, "CS");
    if (!space) return false;
    if (space->is_name("DeviceCMYK")) return true;
    if (!space->is_array() || space->items().size() < 2 || !space->items()[0].is_name("ICCBased"))
        return false;
    const pdf_object& profile = resolved(state, space->items()[1]);
    if (!profile.is_dictionary()) return false;
    if (const pdf_object* n = resolved_entry(state, profile, "N"); n && n->as_int()) return *n->as_int() == 4;
    const pdf_object* alternate = resolved_entry(state, profile, "Alternate");
    return alternate && alternate->is_name("DeviceCMYK");
}

}  // namespace

form_box_table page_form_boxes(reader_state& state, const form_options& options, base::user_port& user,
                               kept_groups groups) {
    form_box_table table;
    const auto add = [&](std::size_t k, const reader_state::finish_boxes& boxes, const pdf_object* group) {
        const std::int64_t n = state.pages[k].number;
        // The page's resources play no part in where its form shows it.
        const form_input page = page_form_input(state, n, k, page_attribute_lookup(), options, user);
        const placement m = form_placement(page);
        const auto placed = [&](const std::optional<geometry::rect>& box) -> std::optional<geometry::rect> {
            if (!box) return std::nullopt;
            return box->transform({m.a, m.b, m.c, m.d, m.e, m.f});
        };
        form_boxes kept{placed(boxes.trim), placed(boxes.bleed), placed(boxes.art), {}, {}};
        // The form shows the page's displayed box with its corner at the
        // origin, in points.
        if (group && page.box) {
            kept.group = *group;
            kept.shown = geometry::rect(0, 0, page.box->width(), page.box->height());
        }
        table.emplace(n, std::move(kept));
    };
    // A page's own transparency group (never inherited), as it holds it.
    // Where the step draws marks of its own on the page, only a group that
    // blends in four inks goes with it: the marks, set in process inks,
    // blend there as on any press sheet, where a grey or RGB group on the
    // new page would take their colour.
    const auto group_of = [&](std::size_t k, pdf_object& own) -> const pdf_object* {
        const pdf_object& page = object_once(state, state.pages[k].number, own);
        const pdf_object* group = resolved_entry(state, page, "Group");
        if (!group || !group->is_dictionary()) return nullptr;
        if (groups == kept_groups::process_inks && !blends_in_four_inks(state, *group)) return nullptr;
        return page.get("Group");
    };
    if (state.options.check_pages) {
        // The reader read every page's boxes with its size.
        for (std::size_t k = 0; k < state.pages.size(); ++k) {
            const finish_boxes* boxes = k < state.page_finish.size() ? state.page_finish.find(k) : nullptr;
            pdf_object own;
            const pdf_object* group = group_of(k, own);
            if (boxes || group) add(k, boxes ? *boxes : finish_boxes{}, group);
        }
        return table;
    }
    for (std::size_t k = 0; k < state.pages.size(); ++k) {
        const page_boxes boxes = read_page_boxes(state, state.pages[k].number, user);
        pdf_object own;
        const pdf_object* group = group_of(k, own);
        if (boxes.trim || boxes.bleed || boxes.art || group)
            add(k, {boxes.trim, boxes.bleed, boxes.art}, group);
    }
    return table;
}

}  // namespace orvane::pdf
