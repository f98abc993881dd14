/*
 * Checks how a page list is spread over the cells of sheet sides. Helpers build a list of made-up
 * object numbers, with 0 for a blank, and turn each resulting side into a short string, so an
 * expected layout can be read as rows of pages. A table pins exact layouts for small jobs, a sweep
 * over the option combinations checks counts on a long list, and the last tests cover a list
 * without filler and refused input.
 */
#include <gtest/gtest.h>

#include "tools/imposition/single_copy/single_copy_order.h"

namespace orvane {
namespace {

// Page i has object number 100 + i so that a side reads back as "p1,p2/p3,b".
std::vector<std::int64_t> pages_with_blanks(int n, int blanks) {
    // Blanks always follow the pages: 3 pages and 1 blank give 101, 102, 103, 0.
    std::vector<std::int64_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(100 + i);
    for (int i = 0; i < blanks; ++i) v.push_back(0);
    return v;
}

// Cells are joined row by row, so 101, 102, 103, 0 with ocol 2 reads "p1,p2/p3,b". ocol must be
// nonzero and match the value given to the ordering call, or the row breaks fall in the wrong
// places.
std::string show(std::span<const std::int64_t> side, std::int64_t ocol) {
    std::string t;
    for (std::size_t k = 0; k < side.size(); ++k) {
        // The first cell gets no separator; without this test k = 0 would put a slash in front.
        if (k) t += (k % static_cast<std::size_t>(ocol) == 0) ? "/" : ",";
        t += side[k] == 0 ? "b" : "p" + std::to_string(side[k] - 100);
    }
    return t;
}

std::vector<std::string> sides_of(const single_copy_sides& r, std::int64_t ocol) {
    std::vector<std::string> out;
    for (const auto& s : r.sides) out.push_back(show(s, ocol));
    return out;
}

// One row of the table: the input list, the grid, the options and the expected sides in output
// order. Under duplex a front is followed directly by its back.
struct order_case {
    const char* name;
    int pages;
    int blanks;  // appended by the blank filling before the order runs
    std::int64_t ocol, orow;
    single_copy_order_options o;
    std::vector<std::string> sides;
};

TEST(single_copy_page_order, worked_table) {
    using O = single_copy_order_options;
    // In cut_stack, 12 entries on 4 cells make 3 sheets, so neighbouring cells are 3 pages apart:
    // 1, 4, 7, 10. With duplex, 16 entries make 2 sheets and the step is 4, since each cell uses a
    // front and a back per sheet. Backs are mirrored within each row, so p2 lies behind p1: the
    // front row "p1,p5" has the back row "p6,p2".
    const order_case cases[] = {
        {"plain", 10, 2, 2, 2, O{}, {"p1,p2/p3,p4", "p5,p6/p7,p8", "p9,p10/b,b"}},
        {"cut_stack", 10, 2, 2, 2, O{.cut_stack = true}, {"p1,p4/p7,p10", "p2,p5/p8,b", "p3,p6/p9,b"}},
        {"duplex_cut_stack",
         10,
         6,
         2,
         2,
         O{.cut_stack = true, .duplex = true},
         {"p1,p5/p9,b", "p6,p2/b,p10", "p3,p7/b,b", "p8,p4/b,b"}},
        {"duplex", 10, 6, 2, 2, O{.duplex = true}, {"p1,p2/p3,p4", "p6,p5/p8,p7", "p9,p10/b,b", "b,b/b,b"}},
        {"repeat_cyclic_3", 3, 0, 2, 2, O{.repeat = true}, {"p1,p2/p3,p1"}},
        {"repeat_cyclic_10", 10, 0, 2, 2, O{.repeat = true}, {"p1,p2/p3,p4"}},
        {"page_wise_3_on_2x3", 3, 0, 2, 3, O{.repeat = true, .page_wise = true}, {"p1,p1/p2,p2/p3,p3"}},
        {"page_wise_4_on_2x3", 4, 0, 2, 3, O{.repeat = true, .page_wise = true}, {"p1,p2/p3,p4/p1,p2"}},
        {"page_wise_3_on_2x2", 3, 0, 2, 2, O{.repeat = true, .page_wise = true}, {"p1,p2/p3,p1"}},
        {"repeat_duplex_cut_stack_4",
         4,
         0,
         2,
         2,
         O{.repeat = true, .cut_stack = true, .duplex = true},
         {"p1,p3/p1,p3", "p4,p2/p4,p2"}},
        {"repeat_duplex_4", 4, 0, 2, 2, O{.repeat = true, .duplex = true}, {"p1,p2/p3,p4", "p2,p1/p4,p3"}},
        {"page_wise_duplex_cut_stack_4",
         4,
         0,
         2,
         2,
         O{.repeat = true, .page_wise = true, .cut_stack = true, .duplex = true},
         {"p1,p1/p3,p3", "p2,p2/p4,p4"}},
        {"page_wise_duplex_cut_stack_3",
         3,
         0,
         2,
         2,
         O{.repeat = true, .page_wise = true, .cut_stack = true, .duplex = true},
         {"p1,p1/p1,p1", "p2,p2/p2,p2"}},
        {"manual_3_cells_duplex_cut_stack",
         6,
         0,
         3,
         1,
         O{.cut_stack = true, .duplex = true},
         {"p1,p3,p5", "p6,p4,p2"}},
        {"repeat_whole_sheets_8", 8, 0, 2, 2, O{.repeat = true}, {"p1,p2/p3,p4"}},
        // Odd page counts under repeat and duplex: a back with no page left
        // stays blank instead of reading past the list.
        {"repeat_duplex_odd_3",
         3,
         0,
         2,
         2,
         O{.repeat = true, .cut_stack = true, .duplex = true},
         {"p1,p3/p1,p3", "b,p2/b,p2"}},
        {"repeat_duplex_single",
         1,
         0,
         2,
         1,
         O{.repeat = true, .cut_stack = true, .duplex = true},
         {"p1,p1", "b,b"}},
        {"page_wise_duplex_single",
         1,
         0,
         2,
         1,
         O{.repeat = true, .page_wise = true, .cut_stack = true, .duplex = true},
         {"p1,p1", "b,b"}},
    };
    for (const auto& c : cases) {
        const auto pages = pages_with_blanks(c.pages, c.blanks);
        const auto r = single_copy_page_order(pages, c.ocol, c.orow, c.o);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(sides_of(r, c.ocol), c.sides) << c.name;
    }
}

TEST(single_copy_page_order, every_side_has_exactly_its_cells_and_no_page_is_lost) {
    // Large odd counts across all sixteen option combinations.
    for (int mask = 0; mask < 16; ++mask) {
        // Each bit of mask switches one option, so mask 5 is repeat with cut_stack.
        single_copy_order_options o{.repeat = bool(mask & 1),
                                    .page_wise = bool(mask & 2),
                                    .cut_stack = bool(mask & 4),
                                    .duplex = bool(mask & 8)};
        const int n = 2001;
        const std::int64_t ocol = 3, orow = 4, stacks = 12;
        const std::int64_t per_sheet = stacks * (o.duplex ? 2 : 1);
        // Fills the last sheet. 2001 leaves 9 over, so 12 cells need 3 blanks and 24 need 15. The
        // outer remainder turns a full sheet of blanks into 0 when the pages already fit.
        const int blanks = o.repeat ? 0 : int((per_sheet - n % per_sheet) % per_sheet);
        const auto pages = pages_with_blanks(n, blanks);
        const auto r = single_copy_page_order(pages, ocol, orow, o);
        ASSERT_TRUE(r.ok) << mask;
        // One slot more than n lets the page number serve as the index; slot 0 stays unused.
        std::vector<int> seen(n + 1, 0);
        for (const auto& s : r.sides) {
            ASSERT_EQ(static_cast<std::int64_t>(s.size()), stacks) << mask;
            for (auto p : s) {
                // Blanks must be skipped, as 0 - 100 would index before the vector.
                if (p) ++seen[p - 100];
            }
        }
        if (!o.repeat) {
            for (int i = 1; i <= n; ++i) EXPECT_EQ(seen[i], 1) << "mask " << mask << " page " << i;
            // 2004 / 12 = 167 sides for simplex, 2016 / 12 = 168 for duplex.
            EXPECT_EQ(static_cast<std::int64_t>(r.sides.size()), (n + blanks) / stacks);
        } else {
            // Repeat yields a single sheet, whose 12 or 24 cells cannot hold 2001 pages, so page
            // counts are not checked here.
            EXPECT_EQ(r.sides.size(), o.duplex ? 2u : 1u) << mask;
        }
    }
}

// Five pages on two cells with no filler added: the third side must still appear, with its free
// cell set to 0.
TEST(single_copy_page_order, short_list_leaves_cells_blank_instead_of_dropping_pages) {
    const auto pages = pages_with_blanks(5, 0);
    const auto r = single_copy_page_order(pages, 2, 1, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(sides_of(r, 2), (std::vector<std::string>{"p1,p2", "p3,p4", "p5,b"}));
}

TEST(single_copy_page_order, refuses_layouts_without_cells_or_beyond_the_bound) {
    const auto pages = pages_with_blanks(4, 0);
    // Covers zero and negative counts as well as large grids; 50,000 x 50,000 is 2.5 billion
    // cells, more than a signed 32-bit integer holds.
    for (auto [c, r] :
         {std::pair<std::int64_t, std::int64_t>{0, 2}, {2, 0}, {-1, 3}, {1'000'000, 1}, {50'000, 50'000}}) {
        const auto res = single_copy_page_order(pages, c, r, {});
        EXPECT_FALSE(res.ok) << c << "x" << r;
        EXPECT_EQ(res.message, "Page size exceeds print area size.");
    }
    // Repeating an empty list is refused even on a valid grid, since there is no page to repeat.
    EXPECT_FALSE(single_copy_page_order({}, 2, 2, {.repeat = true}).ok);
}

}  // namespace
}  // namespace orvane
