/*
 * Settles layout, blanks and page order in that sequence, each step reading what the earlier ones
 * left in the plan; the first refusal returns its message with ok still false.
 */
#include "tools/imposition/single_copy/single_copy_plan.h"

#include "tools/imposition/single_copy/single_copy_order.h"

namespace orvane {

single_copy_plan plan_single_copy(const single_copy_settings& s, std::span<const std::int64_t> pages,
                                  const geometry::rect& first, geometry::unit u, base::user_port& user) {
    single_copy_plan p;
    auto layout = single_copy_sheet_layout(s, first, static_cast<std::int64_t>(pages.size()), u);
    if (!layout.ok) {
        p.message = std::move(layout.message);
        return p;
    }
    p.layout = std::move(layout.layout);

    const auto blanks =
        single_copy_blanks(p.layout, s.duplex, s.repeat, static_cast<std::int64_t>(pages.size()));
    // An empty question short-circuits, so the user is asked only when there is something to
    // decide.
    if (!blanks.question.empty() && !user.question(blanks.question)) {
        p.message = blanks.declined;
        return p;
    }
    p.pages.reserve(pages.size() + static_cast<std::size_t>(blanks.append));
    p.pages.assign(pages.begin(), pages.end());
    // The added entries are 0, the empty cell: 5 pages with an append of 3 give 8 entries, the
    // last three 0.
    p.pages.resize(pages.size() + static_cast<std::size_t>(blanks.append), 0);

    auto order = single_copy_page_order(
        p.pages, p.layout.ocol, p.layout.orow,
        {.repeat = s.repeat, .page_wise = s.page_wise, .cut_stack = s.cut_stack, .duplex = s.duplex});
    if (!order.ok) {
        p.message = std::move(order.message);
        return p;
    }
    p.sides = std::move(order.sides);
    p.ok = true;
    return p;
}

}  // namespace orvane
