#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "geometry/page_limit.h"

namespace orvane::geometry {

// A side has a size when it is written with a digit that is not zero at
// three decimals: the border lies between 0.0004 and 0.0005 points.
TEST(page_has_size, a_side_counts_when_three_decimals_show_it) {
    struct row {
        double width, height;
        bool has_size;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const row rows[] = {
        {595, 842, true},       {0.001, 842, true},         {595, 0.001, true},
        {0.0006, 0.0006, true}, {0.0004, 842, false},       {595, 0.0004, false},
        {0, 842, false},        {-10, 842, false},          {595, 0, false},
        {inf, 842, false},      {595, std::nan(""), false},
    };
    for (const row& r : rows)
        EXPECT_EQ(page_has_size(r.width, r.height), r.has_size) << r.width << " x " << r.height;
}

}  // namespace orvane::geometry
