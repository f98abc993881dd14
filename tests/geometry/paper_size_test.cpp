// Pages a rounding apart are one paper size: each side within a point on
// each end of the first page's, the pages as they stand. Checked against
// arithmetic on the sides alone.
#include <gtest/gtest.h>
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

TEST(paper_size, a_side_matches_within_the_overhang_on_both_ends) {
    EXPECT_TRUE(same_paper_side(100, 100));
    EXPECT_TRUE(same_paper_side(100, 100 + 2 * paper_side_overhang));
    EXPECT_TRUE(same_paper_side(100 + 2 * paper_side_overhang, 100));
    EXPECT_FALSE(same_paper_side(100, 100 + 2 * paper_side_overhang + 0.02));
    EXPECT_FALSE(same_paper_side(100 + 2 * paper_side_overhang + 0.02, 100));
}

}  // namespace
}  // namespace orvane::geometry
