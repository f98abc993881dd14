/*
 * Puts a set of 64-bit numbers through insertion, lookup, counting and clearing, then fills the
 * same set again from a range to show that nothing of the first filling is left.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "pdf/reader/object_number_set.h"

namespace orvane::pdf {
namespace {

TEST(object_number_set, holds_each_number_once_near_and_far) {
    object_number_set set;
    // Small numbers, numbers past the table's first room, past its limit, and below zero.
    const std::vector<std::int64_t> numbers = {
        1, 63, 64, 65, 100'000, 16'777'215, 16'777'216, std::int64_t{1} << 40, -5, 0};
    for (const std::int64_t n : numbers) {
        EXPECT_FALSE(set.contains(n)) << n;
        EXPECT_TRUE(set.insert(n)) << n;
        EXPECT_FALSE(set.insert(n)) << n;
        EXPECT_TRUE(set.contains(n)) << n;
        EXPECT_EQ(set.count(n), 1u) << n;
    }
    EXPECT_EQ(set.size(), numbers.size());
    // Each of these lies right beside a stored number, so a lookup that is off by one shows here.
    for (const std::int64_t n : {2, 62, 66, 99'999, 16'777'217, -4}) EXPECT_FALSE(set.contains(n)) << n;

    set.clear();
    EXPECT_TRUE(set.empty());
    for (const std::int64_t n : numbers) EXPECT_FALSE(set.contains(n)) << n;
    // Five items but three distinct numbers, so the repeated 7 must not raise the size.
    const std::vector<std::int64_t> again = {7, 7, 3, std::int64_t{1} << 40, 7};
    set.insert(again.begin(), again.end());
    EXPECT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.contains(3));
    EXPECT_FALSE(set.contains(1));
}

}  // namespace
}  // namespace orvane::pdf
