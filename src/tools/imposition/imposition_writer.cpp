#include "tools/imposition/imposition_writer.h"

#include <memory>
#include <utility>

#include "pdf/bookmarks.h"
#include "pdf/form_object.h"
#include "pdf/page_rewrite.h"

namespace orvane {

pdf::copy_writer_options imposition_writer_options(const app_state& state, std::int64_t page_tree_offset,
                                                   std::string caption) {
    pdf::copy_writer_options options;
    options.catalog = pdf::imposition_catalog(page_tree_offset);
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    options.ignore_bookmarks = state.ignore_bookmarks;
    if (!state.filters.empty()) options.forms.filters = state.filters;
    return options;
}

namespace {

// Whether `text` holds `name` ("/XYZ") anywhere. Every object copied is
// searched: the name is found from its first letter, which stands far more
// rarely in an object than the "/" that opens each of its names.
bool holds_name(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name[1], 1); at != std::string_view::npos;
         at = text.find(name[1], at + 1))
        if (text.compare(at - 1, name.size(), name) == 0) return true;
    return false;
}

}  // namespace

void carry_named_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user, const std::vector<std::int64_t>& shown,
                              const std::vector<std::string>& new_pages, const std::vector<drawn_page>& drawn) {
    const std::vector<pdf::placement> forms =
        drawn.empty() ? std::vector<pdf::placement>() : pdf::page_form_placements(state, options.forms, user);
    pdf::page_mapping mapping;
    for (std::size_t k = 0; k < shown.size() && k < new_pages.size(); ++k) {
        const auto p = static_cast<std::size_t>(shown[k]);
        if (shown[k] < 0 || p >= state.pages.size()) continue;
        if (k < drawn.size() && p < forms.size())
            mapping.place(state.pages[p].text(), new_pages[k], pdf::then(forms[p], drawn[k].matrix),
                          drawn[k].visible);
        else
            mapping.place(state.pages[p].text(), new_pages[k], pdf::placement{});
    }
    mapping.drop_unshown();
    auto carry = std::make_shared<pdf::carry_over>(state, user);
    carry->set_mapping(std::move(mapping));
    options.copy_object = [carry](std::int64_t n, std::string_view text) -> std::optional<std::string> {
        // Every destination array names its view ("/XYZ", "/Fit..."): an
        // object without one, and listing no name that is dropped, is
        // passed over unread.
        if (!carry->lists_dropped_names(n) && !holds_name(text, "/XYZ") && !holds_name(text, "/Fit"))
            return std::nullopt;
        return carry->copy_object(n, text);
    };
}

}  // namespace orvane
