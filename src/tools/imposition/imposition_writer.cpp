#include "tools/imposition/imposition_writer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/object.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/form_object.h"

namespace orvane {

pdf::copy_writer_options imposition_writer_options(const app_state& state, std::string caption) {
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_imposed;
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    options.ignore_bookmarks = state.ignore_bookmarks;
    if (!state.filters.empty()) options.forms.filters = state.filters;
    return options;
}

namespace {

// Source page object number -> its first index in the page list.
std::unordered_map<std::int64_t, std::size_t> page_indices(const pdf::reader_state& state) {
    std::unordered_map<std::int64_t, std::size_t> index;
    index.reserve(state.pages.size());
    for (std::size_t k = 0; k < state.pages.size(); ++k) index.emplace(state.pages[k].number, k);
    return index;
}

// The one rule of where a destination leads: the new page that shows its
// point, placed as its page is drawn there (the form's own turn and shift,
// then the drawing's matrix), or nowhere when no new page shows its page.
pdf::page_mapping mapping_of(const pdf::page_places& places, pdf::reader_state& state,
                             const pdf::form_options& form_options, base::user_port& user) {
    const pdf::form_placements forms =
        places.empty() ? pdf::form_placements() : pdf::page_form_placements(state, form_options, user);
    const auto index = page_indices(state);
    // The first page that shows a spot is the first a reader meets, in the
    // page tree's order, whatever order the pages were written in.
    std::vector<std::size_t> in_order(places.size());
    for (std::size_t k = 0; k < in_order.size(); ++k) in_order[k] = k;
    if (places.order_size() != 0) {
        std::unordered_map<std::int64_t, std::size_t> position;
        position.reserve(places.order_size());
        for (std::size_t k = 0; k < places.order_size(); ++k) position.emplace(places.order_at(k), k);
        const auto at = [&](std::size_t shown) {
            const auto it = position.find(places[shown].sheet);
            return it == position.end() ? places.order_size() : it->second;
        };
        std::stable_sort(in_order.begin(), in_order.end(),
                         [&](std::size_t a, std::size_t b) { return at(a) < at(b); });
    }
    pdf::page_mapping mapping;
    for (const std::size_t shown : in_order) {
        const pdf::page_places::place p = places[shown];
        const auto at = index.find(p.form);
        if (at == index.end()) continue;
        const std::size_t k = at->second;
        // A spot the page does not show opens the nearest spot it shows on
        // the sheet, never the sheet beside it.
        const geometry::rect visible =
            k < state.page_dim.size()
                ? pdf::shown_part(p.visible, p.matrix, state.page_dim[k].width(), state.page_dim[k].height())
                : p.visible;
        mapping.place(state.pages[k].number, p.sheet,
                      pdf::then(k < forms.size() ? forms[k] : pdf::placement{}, p.matrix), visible);
    }
    mapping.drop_unshown();
    return mapping;
}

// The source page whose label each new page carries, in page-tree order: a
// page drawn from one source page carries that page's; a sheet of several
// (or none) the label its place in the source's list gives, as the list
// kept as it stands gives it. Empty when every new page reads as the kept
// list reads it.
std::vector<std::int64_t> labelled_pages(const pdf::page_places& places, const pdf::reader_state& state) {
    const auto index = page_indices(state);
    std::unordered_map<std::int64_t, std::int64_t> only;  // sheet -> its one page, -1 for several
    for (std::size_t k = 0; k < places.size(); ++k) {
        const pdf::page_places::place p = places[k];
        const auto at = index.find(p.form);
        const std::int64_t page = at == index.end() ? -1 : static_cast<std::int64_t>(at->second);
        const auto [it, added] = only.emplace(p.sheet, page);
        if (!added && it->second != page) it->second = -1;
    }
    std::vector<std::int64_t> shown;
    bool moved = false;
    for (std::size_t k = 0; k < places.order_size(); ++k) {
        const auto it = only.find(places.order_at(k));
        const auto own = k < state.pages.size() ? static_cast<std::int64_t>(k) : -1;
        shown.push_back(it != only.end() && it->second >= 0 ? it->second : own);
        moved = moved || shown.back() != own;
    }
    if (!moved) shown.clear();
    return shown;
}

// The carry of a tool that lays out sheets, the run's plan of what it
// carries, and the record of where its phase drew each page, which the copy
// reads once the phase is done.
struct sheets_drawn {
    std::shared_ptr<pdf::copy_carry> carry;
    std::optional<pdf::carry_plan> plan;
    std::shared_ptr<pdf::page_places> places = std::make_shared<pdf::page_places>();
    pdf::form_options forms;
    bool mapped = false;
};

}  // namespace

void carry_sheet_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user) {
    auto seen = std::make_shared<sheets_drawn>();
    seen->carry = std::make_shared<pdf::copy_carry>(state, user);
    seen->forms = options.forms;
    seen->plan.emplace(state);
    seen->plan->take_name_holders(*seen->carry);
    options.places = seen->places;
    const auto mapped = [seen, &state, &user] {
        if (seen->mapped) return;
        seen->carry->set_mapping(mapping_of(*seen->places, state, seen->forms, user));
        seen->mapped = true;
    };
    options.copy_object = [seen, mapped, &state](std::int64_t n, pdf::carried_object& object) {
        if (!seen->plan->carries(n, object)) return;
        mapped();
        seen->carry->copy_object(n, object);
        if (n == seen->plan->catalog() && seen->plan->has_labels())
            seen->plan->relabel(object, labelled_pages(*seen->places, state));
    };
    // A long list of names, or any other long holder of destinations, is
    // read a piece at a time; the catalog is never one.
    options.copy_long_object = [seen, mapped](std::int64_t n, pdf::carried_object& object) {
        if (!seen->plan->carries_long(n)) return;
        mapped();
        seen->carry->copy_long_object(n, object);
    };
}

shown_pages::shown_pages(std::size_t pages, const std::vector<bool>& written) : pages_(pages) {
    const auto shown = [&](std::size_t k) { return k < written.size() && written[k]; };
    for (std::size_t k = 0; k < pages && every_page_; ++k) every_page_ = shown(k);
    if (every_page_) return;
    for (std::size_t k = 0; k < pages; ++k)
        if (shown(k)) list_.push_back(k);
}

}  // namespace orvane
