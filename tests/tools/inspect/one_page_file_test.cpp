// The page numbers the viewer's navigation shows.
#include <gtest/gtest.h>
#include <limits>

#include "tools/inspect/pdf_viewer/one_page_file.h"

namespace orvane::inspect {
namespace {

TEST(one_page_file, page_numbers_are_clamped) {
    const struct {
        double typed;
        std::int64_t count, page;
    } cases[] = {{1, 3, 1},    {3.5, 3, 3}, {2.5, 3, 2}, {0, 3, 1},
                 {-4, 3, 1},   {99, 3, 3},  {1, 0, 0},   {std::numeric_limits<double>::quiet_NaN(), 3, 1},
                 {1e300, 3, 3}};
    for (const auto& c : cases) EXPECT_EQ(page_to_show(c.typed, c.count), c.page) << c.typed;
}

}  // namespace
}  // namespace orvane::inspect
