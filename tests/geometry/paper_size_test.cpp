// Pages a rounding apart are one paper size: each side within a point on
// each end of the first page's, the pages as they stand. Checked against
// arithmetic on the sides alone.
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "geometry/fitting.h"

namespace orvane::geometry {
namespace {

rect page(double w, double h) { return {0, 0, w, h}; }

TEST(paper_size, sides_a_rounding_apart_are_one_size_and_a_hair_more_is_not) {
    struct row {
        const char* what;
        std::vector<rect> boxes;
        bool one;
    };
    const row rows[] = {
        {"no page", {}, false},
        {"one page", {page(595, 842)}, true},
        {"equal", {page(595.28, 841.89), page(595.28, 841.89)}, true},
        {"A4 of two producers", {page(595.28, 841.89), page(595, 842)}, true},
        {"the other first", {page(595, 842), page(595.28, 841.89)}, true},
        {"Letter of two producers", {page(612, 792), page(612, 791.97)}, true},
        {"a point each end wider", {page(595, 842), page(597, 842)}, true},
        {"a point each end narrower", {page(597, 842), page(595, 842)}, true},
        {"just past a point each end, width", {page(595, 842), page(597.03, 842)}, false},
        {"just past a point each end, height", {page(595, 842), page(595, 839.97)}, false},
        // Each page against the first: no chain of roundings drifts.
        {"a drift of roundings", {page(595, 842), page(597, 842), page(599, 842)}, false},
        {"A4 and Letter", {page(595.28, 841.89), page(612, 792)}, false},
        // As the pages stand: a page shown turned is another shape.
        {"a page turned", {page(595.28, 841.89), page(842, 595)}, false},
        {"every page turned", {page(842, 595), page(841.89, 595.28)}, true},
        // The box's corner is no part of its size.
        {"a box off the origin", {page(595.28, 841.89), rect{10, 20, 605, 862}}, true},
    };
    for (const row& r : rows) EXPECT_EQ(one_paper_size(r.boxes), r.one) << r.what;
}

// The cell is the size most pages share, the first met among sizes as
// many share; the first page off is the first whose side is more than a
// point on each end from the cell's.
TEST(paper_size, the_cell_is_the_size_most_pages_share_and_the_first_page_off_it_is_named) {
    const rect a4 = page(595.28, 841.89), a4b = page(595, 842), small = page(593.28, 839.89),
               large = page(597.28, 843.89), past = page(597.3, 841.89), turned = page(841.89, 595.28);
    struct row {
        const char* what;
        std::vector<rect> boxes;
        std::size_t cell;
        std::optional<std::size_t> off;
    };
    const row rows[] = {
        {"no page", {}, 0, std::nullopt},
        {"one page", {small}, 0, std::nullopt},
        {"page 1 alone a rounding off", {a4b, a4, a4, a4}, 1, std::nullopt},
        {"page 1 alone a point a side smaller", {small, a4, a4}, 1, std::nullopt},
        {"page 1 alone a point a side larger", {large, a4, a4}, 1, std::nullopt},
        {"a middle page a point a side larger", {a4, a4, large, a4}, 0, std::nullopt},
        {"page 1 alone a hair past a point", {past, a4, a4}, 1, 0},
        {"a middle page a hair past a point", {a4, a4, past, a4}, 0, 2},
        // A point a side either way of the cell: two apart, both in.
        {"a point larger and a point smaller", {large, a4, small, a4}, 1, std::nullopt},
        {"two sizes tied, page 1's first", {small, a4, small, a4}, 0, std::nullopt},
        {"two sizes tied, page 1's last to reach the count", {a4, small, small, a4}, 0, std::nullopt},
        {"a tie page 1 is in neither of", {page(596, 843), large, a4, large, a4}, 1, std::nullopt},
        {"the most of three sizes", {a4b, a4, large, a4}, 1, std::nullopt},
        // The body smaller than a cover a point larger: the cover, not the
        // body, passes the cell.
        {"a cover among a smaller body", {a4, small, small, small}, 1, std::nullopt},
        {"a page turned among upright", {a4, a4, turned}, 0, 2},
        {"the turned page first", {turned, a4, a4}, 1, 0},
        {"every page turned", {turned, page(842, 595), turned}, 0, std::nullopt},
        // Sizes, not corners: boxes off the origin of one size are one.
        {"boxes off the origin",
         {rect{10, 20, 605.28, 861.89}, a4, rect{-5, -5, 590.28, 836.89}},
         0,
         std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const rect_table boxes(r.boxes);
        EXPECT_EQ(cell_page(boxes), r.cell);
        EXPECT_EQ(first_page_off(boxes, cell_page(boxes)), r.off);
        EXPECT_EQ(one_paper_size(boxes), !r.boxes.empty() && !r.off);
    }
}

TEST(paper_size, a_side_matches_within_the_overhang_on_both_ends) {
    EXPECT_TRUE(same_paper_side(100, 100));
    EXPECT_TRUE(same_paper_side(100, 100 + 2 * paper_side_overhang));
    EXPECT_TRUE(same_paper_side(100 + 2 * paper_side_overhang, 100));
    EXPECT_FALSE(same_paper_side(100, 100 + 2 * paper_side_overhang + 0.02));
    EXPECT_FALSE(same_paper_side(100 + 2 * paper_side_overhang + 0.02, 100));
}

}  // namespace
}  // namespace orvane::geometry
