/*
 * Turns references to source pages into positions among the output pages. The carry_context
 * constructor stores the placed pages and then builds one lookup per source from them, so the
 * lookups hold indices into `pages` and stay right only while that list keeps its order. A query
 * enters through shown_at, which settles which page object is meant and asks that source's lookup
 * for its first showing. An empty result means the output does not show the page.
 */
#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {

// With three sources and `first` = 1 the order is 1, 0, 2.
std::vector<std::size_t> carry_context::catalog_order() const {
    std::vector<std::size_t> order{first};
    for (std::size_t s = 0; s < out.source_count(); ++s)
        if (s != first) order.push_back(s);
    return order;
}

source_page_places::source_page_places(const reader_state& source, std::size_t s,
                                       const std::vector<carry_page>& placed) {
    const auto& list = source.pages;
    by_number_ = base::number_table<std::uint32_t, int>(flat_numbers_to(source) + 1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int64_t number = list[i].number;
        bool fresh = true;
        if (std::uint32_t* at = by_number_.make(number)) {
            // The slot holds index + 1, so 0 still means free. Only a free slot is written, which
            // keeps the lowest index when one number is listed twice.
            fresh = *at == 0;
            if (fresh) *at = static_cast<std::uint32_t>(i) + 1;
        } else {
            fresh = by_number_.keep_apart_first(number, static_cast<int>(i));
        }
        // One object listed twice: its showings go by listing too.
        if (!fresh) listed_again_ = true;
    }
    if (!source.listed_pages.empty()) listed_again_ = true;
    first_copy_.assign(list.size(), none);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const carry_page& at = placed[k];
        if (at.source != s || at.page < 0 || static_cast<std::size_t>(at.page) >= list.size()) continue;
        std::uint32_t& copy = first_copy_[static_cast<std::size_t>(at.page)];
        // `placed` is walked in output order, so the first k to arrive is the earliest copy and
        // later ones leave it alone.
        if (copy == none) copy = static_cast<std::uint32_t>(k);
    }
    // `showing_` stays empty here, and first_showing goes through the page index instead.
    if (!listed_again_) return;
    // A page the tree lists again leads to its first showing that stays,
    // though the first of its listings is gone.
    std::unordered_map<std::int64_t, int> listing;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (placed[k].source != s) continue;
        const int i = placed[k].page;
        if (i < 0 || static_cast<std::size_t>(i) >= list.size()) continue;
        std::int64_t number = list[static_cast<std::size_t>(i)].number;
        const auto& listed = source.listed_pages;
        if (const auto shown = listed.find(number); shown != listed.end()) number = shown->second;
        const auto [at, fresh] = listing.emplace(number, i);
        // The lowest listing wins, not the earliest output page: if listing 5 stands at output
        // page 0 and listing 2 of the same object at output page 3, the entry ends as 3.
        if (!fresh && at->second <= i) continue;
        at->second = i;
        showing_[number] = first_copy_[static_cast<std::size_t>(i)];
    }
}

std::optional<int> source_page_places::index_of(std::int64_t number) const {
    if (by_number_.in_reach(number)) {
        const std::uint32_t at = by_number_.at(number);
        if (at == 0) return std::nullopt;
        return static_cast<int>(at - 1);
    }
    // Numbers kept apart store the plain index, without the + 1 of the flat table.
    const int* apart = by_number_.apart(number);
    if (apart == nullptr) return std::nullopt;
    return *apart;
}

std::optional<std::size_t> source_page_places::first_copy(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= first_copy_.size()) return std::nullopt;
    const std::uint32_t copy = first_copy_[static_cast<std::size_t>(index)];
    if (copy == none) return std::nullopt;
    return copy;
}

// Looks the number up as given; shown_at first swaps a later listing's number for that of the page
// it shows, which is how `showing_` is keyed.
std::optional<std::size_t> source_page_places::first_showing(std::int64_t number) const {
    if (listed_again_) {
        const auto it = showing_.find(number);
        if (it == showing_.end()) return std::nullopt;
        return it->second;
    }
    // Each page object is listed once: it shows where its page's first copy stands.
    const auto index = index_of(number);
    if (!index) return std::nullopt;
    return first_copy(*index);
}

carry_context::carry_context(library_output& output, std::vector<std::string_view> files,
                             std::vector<carry_page> placed, std::vector<std::string> file_names,
                             std::size_t kept_catalog)
    : out(output),
      bytes(std::move(files)),
      names(std::move(file_names)),
      first(kept_catalog),
      pages(std::move(placed)),
      form(output.source_count(), false),
      widgets(output.source_count()) {
    plans.reserve(out.source_count());
    for (std::size_t s = 0; s < out.source_count(); ++s) plans.emplace_back(out.source(s));
    page_places.reserve(out.source_count());
    // Reads the member `pages`, because `placed` was moved from in the initialiser list.
    for (std::size_t s = 0; s < out.source_count(); ++s) page_places.emplace_back(out.source(s), s, pages);
}

std::size_t carry_context::hashed_page_entries() const {
    std::size_t n = 0;
    for (const source_page_places& places : page_places) n += places.hashed_entries();
    return n;
}

// A given `index` is tried first and, when that listing has no copy, its object number replaces
// `page`, so another listing of the same page can still answer. `s` must be below the source
// count, as it is not checked.
std::optional<std::size_t> carry_context::shown_at(std::size_t s, std::optional<std::int64_t> page,
                                                   std::optional<int> index) const {
    if (index) {
        if (const auto copy = page_places[s].first_copy(*index)) return copy;
        const auto& list = out.source(s).pages;
        if (*index < 0 || static_cast<std::size_t>(*index) >= list.size()) return std::nullopt;
        page = list[static_cast<std::size_t>(*index)].number;
    }
    if (!page) return std::nullopt;
    const auto& listed = out.source(s).listed_pages;
    if (const auto shown = listed.find(*page); shown != listed.end()) page = shown->second;
    return page_places[s].first_showing(*page);
}

}  // namespace orvane::pdf
