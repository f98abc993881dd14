#include "tools/imposition/imposition_writer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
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

// An object number as a list holds it: a page's reference, a sheet's number.
std::int64_t number_of(const pdf::reference& page) { return page.number; }
std::int64_t number_of(std::int64_t number) { return number; }

// The first place in `list` of each object number it holds, found by
// halves in a flat table: the places in the order of their numbers (where
// the list rises already, no table at all). Four bytes a place, never a
// hash-map entry.
template <class List>
class first_places {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    explicit first_places(const List& list) : list_(list) {
        const auto by = [&](std::size_t a, std::size_t b) { return number_of(list[a]) < number_of(list[b]); };
        bool rising = true;
        for (std::size_t k = 1; k < list.size() && rising; ++k) rising = !by(k, k - 1);
        if (rising) return;
        by_number_.resize(list.size());
        for (std::size_t k = 0; k < by_number_.size(); ++k) by_number_[k] = static_cast<std::uint32_t>(k);
        std::sort(by_number_.begin(), by_number_.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return by(a, b) || (!by(b, a) && a < b); });
    }

    // The first place of `number`; none where the list does not hold it.
    std::size_t find(std::int64_t number) const {
        std::size_t low = 0, high = list_.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (number_of(list_[at(mid)]) < number)
                low = mid + 1;
            else
                high = mid;
        }
        return low < list_.size() && number_of(list_[at(low)]) == number ? at(low) : none;
    }

private:
    std::size_t at(std::size_t k) const { return by_number_.empty() ? k : by_number_[k]; }

    const List& list_;
    std::vector<std::uint32_t> by_number_;
};

// The new pages in the order the page tree lists them, read as a list:
// the record holds them as runs.
struct tree_kids {
    const pdf::page_places& places;
    std::size_t size() const { return places.order_size(); }
    bool empty() const { return size() == 0; }
    std::int64_t operator[](std::size_t k) const { return places.order_at(k); }
};

using page_places_of = first_places<std::vector<pdf::reference>>;
using sheet_places_of = first_places<tree_kids>;

// The one rule of where a destination leads: the new page that shows its
// point, placed as its page is drawn there (the form's own turn and shift,
// then the drawing's matrix), or nowhere when no new page shows its page.
pdf::page_mapping mapping_of(const pdf::page_places& places, pdf::reader_state& state,
                             const pdf::form_options& form_options, base::user_port& user) {
    const pdf::form_placements forms =
        places.empty() ? pdf::form_placements() : pdf::page_form_placements(state, form_options, user);
    const page_places_of index(state.pages);
    // The first page that shows a spot is the first a reader meets, in the
    // page tree's order, whatever order the pages were written in: the
    // places by their sheet's place in the tree (a sheet it does not list
    // last), in the order noted among one sheet's, by a count of each.
    std::vector<std::uint32_t> in_order(places.size());
    const tree_kids order{places};
    if (order.empty()) {
        for (std::size_t k = 0; k < in_order.size(); ++k) in_order[k] = static_cast<std::uint32_t>(k);
    } else {
        const sheet_places_of position(order);
        const auto at = [&](std::size_t shown) {
            const std::size_t p = position.find(places[shown].sheet);
            return p == sheet_places_of::none ? order.size() : p;
        };
        std::vector<std::uint32_t> starts(order.size() + 2, 0);
        for (std::size_t k = 0; k < places.size(); ++k) ++starts[at(k) + 1];
        for (std::size_t p = 1; p < starts.size(); ++p) starts[p] += starts[p - 1];
        for (std::size_t k = 0; k < places.size(); ++k)
            in_order[starts[at(k)]++] = static_cast<std::uint32_t>(k);
    }
    pdf::page_mapping mapping;
    for (const std::uint32_t shown : in_order) {
        const pdf::page_places::place p = places[shown];
        const std::size_t k = index.find(p.form);
        if (k == page_places_of::none) continue;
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
// kept as it stands gives it. One entry a new page, by its place in the
// tree.
class labelled_pages {
public:
    labelled_pages(const pdf::page_places& places, const pdf::reader_state& state)
        : order_{places}, pages_(state.pages.size()), only_(order_.size(), unseen) {
        const page_places_of index(state.pages);
        const sheet_places_of position(order_);
        for (std::size_t k = 0; k < places.size(); ++k) {
            const pdf::page_places::place p = places[k];
            const std::size_t at = position.find(p.sheet);
            if (at == sheet_places_of::none) continue;
            const std::size_t found = index.find(p.form);
            const std::uint32_t page =
                found == page_places_of::none ? several : static_cast<std::uint32_t>(found);
            std::uint32_t& only = only_[at];
            only = only == unseen || only == page ? page : several;
        }
        // A sheet listed again carries what its first listing carries.
        for (std::size_t k = 0; k < order_.size(); ++k) {
            const std::size_t first = position.find(order_[k]);
            if (first != k) only_[k] = only_[first];
        }
    }

    std::size_t size() const { return order_.size(); }
    // The source page new page `k` carries the label of; -1 for none.
    std::int64_t operator[](std::size_t k) const {
        const std::uint32_t page = only_[k];
        if (page != unseen && page != several) return page;
        return k < pages_ ? static_cast<std::int64_t>(k) : -1;
    }
    // Whether some new page carries another label than the kept list gives it.
    bool moved() const {
        for (std::size_t k = 0; k < size(); ++k) {
            if ((*this)[k] != (k < pages_ ? static_cast<std::int64_t>(k) : -1)) return true;
        }
        return false;
    }

private:
    static constexpr std::uint32_t unseen = UINT32_MAX, several = UINT32_MAX - 1;
    const tree_kids order_;
    std::size_t pages_;
    std::vector<std::uint32_t> only_;  // by place in the tree: its one page, unseen or several
};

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
                              base::user_port& user, sheet_threads threads) {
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
    const bool beads = threads == sheet_threads::on_their_pages;
    if (beads) {
        options.catalog.threads_kept = true;
        options.page_beads = [seen](std::int64_t, const pdf::new_page& sheet) {
            return seen->carry->beads_shown(sheet);
        };
    }
    options.copy_object = [seen, mapped, &state, beads](std::int64_t n, pdf::carried_object& object) {
        if (beads && seen->carry->is_bead(n)) {
            mapped();
            seen->carry->copy_object(n, object);
            return;
        }
        if (!seen->plan->carries(n, object)) return;
        // A catalog carried for its labels alone asks for no page mapping:
        // a sheet of each page's tiles would take one entry a tile.
        if (!seen->plan->carried_for_labels_alone(n, object)) {
            mapped();
            seen->carry->copy_object(n, object);
        }
        if (n == seen->plan->catalog() && seen->plan->has_labels()) {
            const labelled_pages shown(*seen->places, state);
            if (shown.moved())
                seen->plan->relabel(object, shown.size(), [&shown](std::size_t k) { return shown[k]; });
        }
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
