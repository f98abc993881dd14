// The viewer's one-page file ending and its page numbers.
#include <gtest/gtest.h>
#include <limits>

#include "tools/inspect/pdf_viewer/one_page_file.h"

namespace orvane::inspect {
namespace {

TEST(one_page_file, the_worked_ending) {
    const auto ending = one_page_ending({{1, 0, 9}, {2, 0, 80}, {3, 0, 160}, {5, 0, 240}, {6, 0, 400}}, 500,
                                        {7, 0}, {5, 0}, {1, 0});
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(
        *ending,
        "7 0 obj\r<</Type /Pages /Count 1 /Kids [\r5 0 R]>>\rendobj\r"
        "xref\r0 4\r0000000000 65535 f \r0000000009 00000 n \r0000000080 00000 n \r0000000160 00000 n \r"
        "5 3\r0000000240 00000 n \r0000000400 00000 n \r0000000500 00000 n \r"
        "trailer\r<</Size 8 /Root 1 0 R>>\rstartxref\r556\r%%EOF");
    std::string error;
    EXPECT_FALSE(one_page_ending({{3, 0, 9}, {3, 0, 20}}, 30, {3, 0}, {3, 0}, {1, 0}, &error).has_value());
    EXPECT_EQ(error, "Object 3 was written twice.");
}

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
