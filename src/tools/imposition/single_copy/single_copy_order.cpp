#include "tools/imposition/single_copy/single_copy_order.h"

#include <algorithm>

#include "base/limits.h"

namespace orvane {

namespace {

// Entry k of the source list, or an empty cell past its end: an odd page
// count under duplex leaves the last back without a page, and that back
// stays blank rather than reading past the list.
std::int64_t page_at(std::span<const std::int64_t> s, std::size_t k) { return k < s.size() ? s[k] : 0; }

// Cyclic fill: each cell takes the next page (with duplex the next pair);
// the cycle restarts only after a complete cell.
std::vector<std::int64_t> cyclic_fill(std::span<const std::int64_t> s, std::int64_t stacks, bool duplex) {
    std::vector<std::int64_t> out;
    out.reserve(static_cast<std::size_t>(stacks) * (duplex ? 2 : 1));
    std::size_t k = 0;
    for (std::int64_t c = 0; c < stacks; ++c) {
        out.push_back(page_at(s, k++));
        if (duplex) out.push_back(page_at(s, k++));
        if (k >= s.size()) k = 0;
    }
    return out;
}

// Grouped fill: every unit (a page, or a front/back pair) gets an equal run
// of cells; the cells left over take the first units again.
std::vector<std::int64_t> grouped_fill(std::span<const std::int64_t> s, std::int64_t stacks, bool duplex) {
    const std::int64_t n = static_cast<std::int64_t>(s.size());
    const std::int64_t step = duplex ? 2 : 1;
    // A single page under duplex forms no complete pair; it still fills the
    // sheet, with its backs left blank, instead of dividing by zero.
    const std::int64_t units = std::max<std::int64_t>(1, n / step);
    const std::int64_t copies = stacks / units;
    std::vector<std::int64_t> out;
    out.reserve(static_cast<std::size_t>(stacks * step));
    std::int64_t filled = 0;
    std::size_t k = 0;
    for (std::int64_t u = 0; u < units; ++u) {
        for (std::int64_t q = 0; q < copies; ++q) {
            ++filled;
            out.push_back(page_at(s, k));
            if (duplex) out.push_back(page_at(s, k + 1));
        }
        k += static_cast<std::size_t>(step);
    }
    k = 0;
    for (; filled < stacks; ++filled) {
        out.push_back(page_at(s, k++));
        if (duplex) out.push_back(page_at(s, k++));
    }
    return out;
}

}  // namespace

single_copy_sides single_copy_page_order(std::span<const std::int64_t> pages, std::int64_t ocol,
                                         std::int64_t orow, const single_copy_order_options& o) {
    single_copy_sides r;
    if (ocol < 1 || orow < 1 || ocol > base::limits::max_user_count || orow > base::limits::max_user_count ||
        ocol * orow > base::limits::max_user_count) {
        r.message = "Page size exceeds print area size.";
        return r;
    }
    if (pages.empty()) {
        r.message = "The file has no pages to impose.";
        return r;
    }
    const std::int64_t stacks = ocol * orow;

    // A repeat fills a list of its own; otherwise the sides read the list
    // handed in, with no copy of it.
    std::vector<std::int64_t> filled;
    if (o.repeat)
        filled = o.page_wise ? grouped_fill(pages, stacks, o.duplex) : cyclic_fill(pages, stacks, o.duplex);
    const std::span<const std::int64_t> list = o.repeat ? std::span<const std::int64_t>(filled) : pages;
    // The blank filling makes the count a whole number of sheets; should a
    // caller hand over a short list, the missing cells are left empty rather
    // than dropping the pages of an incomplete last sheet.
    const std::size_t per_sheet = static_cast<std::size_t>(stacks) * (o.duplex ? 2 : 1);
    const std::size_t cell_count = (list.size() + per_sheet - 1) / per_sheet * per_sheet;

    const std::int64_t nsheets = static_cast<std::int64_t>(cell_count) / stacks;
    std::vector<std::int64_t> cells;
    cells.reserve(cell_count);
    std::int64_t g = 0;
    for (std::int64_t s = 1; s <= nsheets; ++s) {
        std::int64_t e = 0;
        for (std::int64_t row = 0; row < orow; ++row) {
            const auto row_start = cells.size();
            for (std::int64_t c = 0; c < ocol; ++c) {
                ++e;
                ++g;
                const std::int64_t i = o.cut_stack ? s + (e - 1) * nsheets : g;
                cells.push_back(page_at(list, static_cast<std::size_t>(i - 1)));
            }
            // A back side mirrors each row, so a page lands behind its front.
            if (o.duplex && s % 2 == 0)
                std::reverse(cells.begin() + static_cast<std::ptrdiff_t>(row_start), cells.end());
        }
    }
    r.sides = single_copy_side_table(std::move(cells), static_cast<std::size_t>(stacks));
    r.ok = true;
    return r;
}

}  // namespace orvane
