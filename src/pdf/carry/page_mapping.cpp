// The page mappings: where each source page is shown, and a destination
// array pointed at the new page that shows its spot.

#include "pdf/carry/page_mapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/rect_table.h"
#include "pdf/carry/destination_value.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/destinations.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

page_mapping page_mapping::one_to_one(const std::vector<reference>& pages,
                                      const std::vector<reference>& new_pages) {
    page_mapping m;
    const std::size_t n = std::min(pages.size(), new_pages.size());
    m.kept_.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (new_pages[k].number > 0) m.kept_.push_back({pages[k].number, new_pages[k].number, unplaced});
    }
    return m;
}

page_mapping page_mapping::one_to_one(const std::vector<reference>& pages,
                                      const std::vector<reference>& new_pages,
                                      const std::vector<link_rectangle>& steps) {
    page_mapping m;
    const std::size_t n = std::min(pages.size(), new_pages.size());
    for (std::size_t k = 0; k < n; ++k) {
        const bool placed = k < steps.size() && steps[k].how == link_rectangle::kind::place;
        m.place(pages[k].number, new_pages[k].number, placed ? steps[k].matrix : placement{});
    }
    return m;
}

void page_mapping::take_generations(const reader_state& state) {
    table_ = &state;
    index();
}

bool page_mapping::current(std::int64_t number, std::int64_t generation) const {
    return table_ ? names_current_object(*table_, number, generation) : generation == 0;
}

void page_mapping::index() const {
    if (by_page_.size() == kept_.size()) return;
    by_page_.resize(kept_.size());
    for (std::size_t k = 0; k < kept_.size(); ++k) by_page_[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(by_page_.begin(), by_page_.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return kept_[x].page < kept_[y].page; });
}

std::span<const std::uint32_t> page_mapping::showings_of(std::int64_t page) const {
    index();
    const auto from = std::lower_bound(by_page_.begin(), by_page_.end(), page,
                                       [&](std::uint32_t k, std::int64_t p) { return kept_[k].page < p; });
    const auto to = std::upper_bound(from, by_page_.end(), page,
                                     [&](std::int64_t p, std::uint32_t k) { return p < kept_[k].page; });
    return {by_page_.data() + (from - by_page_.begin()), static_cast<std::size_t>(to - from)};
}

bool page_mapping::placed(std::span<const std::uint32_t> showings) const {
    return std::any_of(showings.begin(), showings.end(),
                       [&](std::uint32_t k) { return kept_[k].look != unplaced; });
}

std::optional<std::int64_t> page_mapping::find(std::int64_t source_page) const {
    const std::span<const std::uint32_t> showings = showings_of(source_page);
    if (showings.empty()) return std::nullopt;
    return kept_[showings.front()].new_page;
}

std::optional<std::pair<std::int64_t, placement>> page_mapping::find_placed(std::int64_t source_page) const {
    const std::span<const std::uint32_t> showings = showings_of(source_page);
    if (showings.empty()) return std::nullopt;
    const kept& first = kept_[showings.front()];
    return std::pair{first.new_page, first.look == unplaced ? placement{} : looks_[first.look].matrix};
}

void page_mapping::place(std::int64_t page, std::int64_t shown, const placement& m,
                         std::optional<geometry::rect> visible) {
    if (page <= 0 || shown <= 0) return;
    look l;
    l.matrix = m;
    if (visible) {
        l.visible = *visible;
        l.has_visible = true;
    }
    kept_.push_back({page, shown, looks_.index_of(l)});
}

std::optional<page_mapping::shown_at> page_mapping::showing(const pdf_object& array,
                                                            std::span<const std::uint32_t> showings) const {
    // A page cut over several new pages opens on the one that shows the
    // destination's spot (its point, or its line).
    // How far the spot lies outside what a new page shows of it: 0 inside.
    const auto distance = [&](const shown_at& at) {
        if (!at.visible) return 0.0;
        pdf_object placed_array = array;
        place_destination(placed_array, at.new_page, at.matrix);
        const destination_spot spot = spot_of_destination(placed_array);
        const geometry::rect& v = *at.visible;
        const auto off = [](std::optional<double> p, double low, double high) {
            if (!p || !std::isfinite(*p)) return 0.0;
            return *p < low ? low - *p : (*p > high ? *p - high : 0.0);
        };
        return std::hypot(off(spot.x, v.left(), v.right()), off(spot.y, v.bottom(), v.top()));
    };
    // The first that shows it; a spot that none shows (the top of a page
    // whose crop cuts it off, a spot past the pieces a page is cut into)
    // opens the one that shows the nearest spot, at that spot (point).
    std::optional<shown_at> nearest;
    double least = 0;
    for (const std::uint32_t k : showings) {
        if (kept_[k].look == unplaced) continue;
        const look& l = looks_[kept_[k].look];
        shown_at at{kept_[k].new_page, l.matrix, std::nullopt};
        if (l.has_visible) at.visible = l.visible;
        const double d = distance(at);
        if (d == 0) return at;
        if (!nearest || d < least) {
            nearest = at;
            least = d;
        }
    }
    return nearest;
}

namespace {

// Page k of `state` as a reference: the page tree's walk keeps each page's
// number, and the page is the object the table holds under it, of the
// generation the table gives (an update that reused the number gives 1).
reference listed_page(const reader_state& state, std::size_t k) {
    const reference& page = state.pages[k];
    const auto at = state.index.find(page.number);
    return {page.number, at ? state.entries[*at].generation : page.generation};
}

}  // namespace

std::optional<destination_page> page_mapping::page_of(const pdf_object& array) const {
    if (auto page = page_of_destination(array)) return page;
    if (!table_ || !array.is_array() || array.items().empty()) return std::nullopt;
    const destination_target target = target_of(array, table_->pages.size());
    if (!target.index) return std::nullopt;
    const reference page = listed_page(*table_, *target.index);
    return destination_page{array.items().front().source(), page.number, page.generation};
}

std::optional<destination_page> page_mapping::page_of(std::string_view array) const {
    if (auto page = page_of_destination(array)) return page;
    if (!table_) return std::nullopt;
    const std::vector<std::string_view> items = array_items(array);
    if (items.size() < 2) return std::nullopt;
    const pdf_object first = pdf_object::parse(items.front());
    if (!first.as_int() || *first.as_int() < 0 ||
        static_cast<std::uint64_t>(*first.as_int()) >= table_->pages.size())
        return std::nullopt;
    const reference page = listed_page(*table_, static_cast<std::size_t>(*first.as_int()));
    return destination_page{items.front(), page.number, page.generation};
}

bool page_mapping::point(pdf_object& array) const {
    if (!array.is_array() || array.items().empty()) return false;
    const auto first = page_of(array);
    if (!first || first->number <= 0 || !current(first->number, first->generation)) return false;
    const std::int64_t page = first->number;
    const std::span<const std::uint32_t> showings = showings_of(page);
    if (!placed(showings)) {
        if (showings.empty()) return false;
        const std::int64_t shown = kept_[showings.front()].new_page;
        if (shown == page) {
            // The page is its own new page (a tool that hangs the source's
            // pages under a new tree as they stand): a reference leads
            // there as written, and a page number, which counts the pages
            // put in before it, becomes a reference of the generation the
            // source gives the page.
            if (array.items().front().is_reference()) return false;
            *array.edit_item(0) = pdf_object::reference_to(page, first->generation);
            return true;
        }
        *array.edit_item(0) = pdf_object::reference_to(shown);
        return true;
    }
    const std::optional<shown_at> chosen = showing(array, showings);
    if (!chosen) return false;
    place_destination(array, chosen->new_page, chosen->matrix);
    if (chosen->visible) clamp_destination(array, *chosen->visible);
    return true;
}

bool page_mapping::lost(std::string_view array) const {
    if (!drop_unshown_) return false;
    const auto page = page_of(array);
    if (!page || !current(page->number, page->generation)) return false;
    const std::span<const std::uint32_t> showings = showings_of(page->number);
    if (showings.empty()) return true;
    return placed(showings) && !showing(pdf_object::parse(array), showings);
}

bool page_mapping::lost(const pdf_object& array) const {
    if (!drop_unshown_) return false;
    const auto page = page_of(array);
    if (!page || !current(page->number, page->generation)) return false;
    const std::span<const std::uint32_t> showings = showings_of(page->number);
    if (showings.empty()) return true;
    return placed(showings) && !showing(array, showings);
}

}  // namespace orvane::pdf
