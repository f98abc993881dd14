#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {

std::vector<std::size_t> carry_context::catalog_order() const {
    std::vector<std::size_t> order{first};
    for (std::size_t s = 0; s < out.source_count(); ++s)
        if (s != first) order.push_back(s);
    return order;
}

carry_context::carry_context(library_output& output, std::vector<std::string_view> files,
                             std::vector<carry_page> placed, std::vector<std::string> file_names,
                             std::size_t kept_catalog)
    : out(output),
      bytes(std::move(files)),
      names(std::move(file_names)),
      first(kept_catalog),
      pages(std::move(placed)),
      page_index(output.source_count()),
      first_copy(output.source_count()),
      first_showing(output.source_count()),
      form(output.source_count(), false),
      widgets(output.source_count()) {
    plans.reserve(out.source_count());
    for (std::size_t s = 0; s < out.source_count(); ++s) plans.emplace_back(out.source(s));
    for (std::size_t s = 0; s < out.source_count(); ++s) {
        widgets[s].reserve(out.source(s).last_obj);
        const auto& list = out.source(s).pages;
        for (std::size_t i = 0; i < list.size(); ++i)
            page_index[s].emplace(list[i].number, static_cast<int>(i));
    }
    for (std::size_t k = 0; k < pages.size(); ++k) first_copy[pages[k].source].emplace(pages[k].page, k);
    // A page the tree lists again leads to its first showing that stays,
    // though the first of its listings is gone.
    std::vector<std::unordered_map<std::int64_t, int>> listing(out.source_count());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::size_t s = pages[k].source;
        const int i = pages[k].page;
        const auto& list = out.source(s).pages;
        if (i < 0 || static_cast<std::size_t>(i) >= list.size()) continue;
        std::int64_t number = list[static_cast<std::size_t>(i)].number;
        const auto& listed = out.source(s).listed_pages;
        if (const auto shown = listed.find(number); shown != listed.end()) number = shown->second;
        const auto [at, fresh] = listing[s].emplace(number, i);
        if (!fresh && at->second <= i) continue;
        at->second = i;
        first_showing[s][number] = first_copy[s].at(i);
    }
}

std::optional<std::size_t> carry_context::shown_at(std::size_t s, std::optional<std::int64_t> page,
                                                   std::optional<int> index) const {
    if (index) {
        if (const auto copy = first_copy[s].find(*index); copy != first_copy[s].end()) return copy->second;
        const auto& list = out.source(s).pages;
        if (*index < 0 || static_cast<std::size_t>(*index) >= list.size()) return std::nullopt;
        page = list[static_cast<std::size_t>(*index)].number;
    }
    if (!page) return std::nullopt;
    const auto& listed = out.source(s).listed_pages;
    if (const auto shown = listed.find(*page); shown != listed.end()) page = shown->second;
    const auto shown = first_showing[s].find(*page);
    if (shown == first_showing[s].end()) return std::nullopt;
    return shown->second;
}

}  // namespace orvane::pdf
