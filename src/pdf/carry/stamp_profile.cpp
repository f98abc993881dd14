#include "pdf/carry/stamp_profile.h"

#include <optional>

#include "pdf/page/page_writer.h"
#include "pdf/writer/form_object.h"

namespace orvane::pdf {

reader_options stamp_reader_options() {
    reader_options o;
    o.depth = analysis_depth::per_page;
    o.captions = true;
    o.check_pages = true;
    o.rotation_swap = true;
    return o;
}

copy_writer_options stamp_writer_options(stamp_tool tool, const stamp_bookmarks& bookmarks,
                                         std::optional<reference> page_tree) {
    copy_writer_options o;
    o.catalog.kind = output_kind::pages_remapped;
    o.catalog.page_tree = page_tree;
    o.pages = page_handling::form_object;
    o.tool_caption = tool == stamp_tool::add_text ? "Adding Text Objects" : "Writing Pages object";
    // The catalog drops /Outlines whenever the outline is not carried over.
    o.ignore_bookmarks = !bookmarks.carry_outline();
    // Each page's annotations stay on its new page: drawn into its form as
    // well, they would print twice.
    o.forms.draw_annotations = false;
    return o;
}

void prepare_stamp_carry(copy_carry& carry, const stamp_bookmarks& bookmarks, reader_state& state,
                         const reference_run& new_pages, base::user_port& user,
                         const std::vector<std::int64_t>& shown) {
    if (bookmarks.read_outline()) {
        carry.destinations().get_dests(false);
        carry.outline().import_bm();
    }
    // Each page's form is drawn where it stands; its annotations and the
    // destinations to it take the form's own turn and shift, in the units
    // the new page is written in (its own where it is past what readers
    // show in points).
    link_options links;
    const form_placements forms = page_form_placements(state, form_options{}, user);
    for (std::size_t k = 0; k < forms.size(); ++k)
        links.per_page.push_back(
            placed_link(k < state.page_dim.size() ? in_page_units(forms[k], state.page_dim[k]) : forms[k]));
    // What each new page shows of its page: the page's box, drawn from the
    // new page's corner. A spot the page does not show opens the nearest
    // spot it shows, as on every other tool's pages.
    const auto shown_of = [&](std::size_t k) -> std::optional<geometry::rect> {
        if (k >= state.page_dim.size()) return std::nullopt;
        const geometry::rect& box = state.page_dim[k];
        return in_page_units(geometry::rect{0, 0, box.width(), box.height()}, box);
    };
    if (shown.empty()) {
        page_mapping mapping;
        for (std::size_t k = 0; k < state.pages.size() && k < new_pages.size(); ++k) {
            const bool placed =
                k < links.per_page.size() && links.per_page[k].how == link_rectangle::kind::place;
            mapping.place(state.pages[k].number, new_pages[k].number,
                          placed ? links.per_page[k].matrix : placement{}, shown_of(k));
        }
        carry.set_mapping(std::move(mapping));
    } else {
        page_mapping mapping;
        for (std::size_t k = 0; k < shown.size() && k < new_pages.size(); ++k) {
            const auto p = static_cast<std::size_t>(shown[k]);
            if (shown[k] < 0 || p >= state.pages.size()) continue;
            const bool placed =
                p < links.per_page.size() && links.per_page[p].how == link_rectangle::kind::place;
            mapping.place(state.pages[p].number, new_pages[k].number,
                          placed ? links.per_page[p].matrix : placement{}, shown_of(p));
        }
        mapping.drop_unshown();
        carry.set_mapping(std::move(mapping));
    }
    carry.set_link_options(std::move(links));
}

std::function<void(std::int64_t, carried_object&)> stamp_copy_object(copy_carry& carry,
                                                                     const stamp_bookmarks& bookmarks) {
    const bool outline_as_is = bookmarks.read_outline() && !bookmarks.carry_outline();
    return [&carry, outline_as_is](std::int64_t n, carried_object& object) {
        // The outline is left out; what it reaches that something else
        // still reaches (a named destination) follows its page as any
        // other object does.
        if (outline_as_is && carry.outline().is_carrier(n))
            carry.new_object(n, object);
        else
            carry.copy_object(n, object);
    };
}

}  // namespace orvane::pdf
