/*
 * Works out how many blanks complete the last set and deals a flat page list out to the cells of
 * each sheet side. The blanks have to be in the list before assign_signature_pages runs, because
 * it adds none itself. The tables give each cell a position within one set, and a running offset
 * moves those positions on from set to set.
 */
#include "tools/imposition/signatures/signature_order.h"

#include "base/list_text.h"

namespace orvane {

std::int64_t signature_blank_count(std::int64_t page_count, const signature_tables& t) {
    const std::int64_t per_set = t.pages_per_set();
    if (per_set <= 0) return 0;
    // With 16 pages per set, 10 pages leave r = 10 and need 6 blanks, while 32 leave 0 and need
    // none.
    const std::int64_t r = page_count % per_set;
    return r == 0 ? 0 : per_set - r;
}

std::string signature_blank_question(std::int64_t blank_no) {
    return "Add " + base::counted(blank_no, "blank page", "blank pages") + " at end and proceed ?";
}

std::string signature_blank_refusal(std::int64_t blank_no) {
    return "Please add " + base::counted(blank_no, "blank page", "blank pages") + ".";
}

std::vector<signature_side> assign_signature_pages(const std::vector<std::int64_t>& pages,
                                                   const signature_tables& t) {
    std::vector<signature_side> sides;
    const std::int64_t stacks = t.stacks();
    if (stacks <= 0 || t.sheet <= 0) return sides;
    const auto count = static_cast<std::int64_t>(pages.size());
    // Whole division: pages too few to fill a side get no side.
    const std::int64_t nsheets = count / stacks;
    sides.reserve(static_cast<std::size_t>(nsheets));
    std::int64_t offset = 0;
    for (std::int64_t i = 1; i <= nsheets; ++i) {
        // Numbers the sides within a set from 0: with t.sheet = 2, i = 1, 2, 3 gives 0, 1, 0.
        const std::int64_t side = (i % t.sheet == 0) ? t.sheet - 1 : i % t.sheet - 1;
        signature_side out;
        out.pages.reserve(static_cast<std::size_t>(stacks));
        out.turned.reserve(static_cast<std::size_t>(stacks));
        const auto& keys = t.pkey[static_cast<std::size_t>(side)];
        const auto& rots = t.prot[static_cast<std::size_t>(side)];
        for (std::int64_t c = 0; c < stacks; ++c) {
            // Keys count from 1, hence the p - 1 below; key 3 at offset 16 reads pages[18].
            const std::int64_t p = offset + keys[static_cast<std::size_t>(c)];
            // The tables were checked; a page outside the list stays blank.
            out.pages.push_back(p >= 1 && p <= count ? pages[static_cast<std::size_t>(p - 1)] : 0);
            out.turned.push_back(rots[static_cast<std::size_t>(c)]);
        }
        sides.push_back(std::move(out));
        // Moves on only after a set's last side, since all its sides draw on the same run of
        // pages.
        if (side == t.sheet - 1) offset += t.pages_per_set();
    }
    return sides;
}

std::string irot_text(const signature_side& side) {
    std::string t;
    for (std::size_t c = 0; c < side.turned.size(); ++c) {
        if (c) t += ',';
        t += std::to_string(side.turned[c]);
    }
    return t;
}

}  // namespace orvane
