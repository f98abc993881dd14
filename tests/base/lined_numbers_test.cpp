// A group of numbers on a line: each number given reads back, on the line
// or spelt out, and a group stays a byte a number while its numbers keep
// within a rest of the line; counted, never timed.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/lined_numbers.h"

namespace orvane {
namespace {

using group = base::lined_numbers<std::int32_t, 64>;

struct shape {
    std::string name;
    // (place, number) in the order given.
    std::vector<std::pair<std::size_t, std::int32_t>> given;
    bool spelt;
};

// Numbers worked out by hand: a run, every sixteenth, a line laid by its
// first two and a rest either side, and the shapes that leave it.
std::vector<shape> shapes() {
    std::vector<shape> rows;
    shape run{"a run from 10", {}, false};
    for (std::size_t k = 0; k < 64; ++k) run.given.emplace_back(k, static_cast<std::int32_t>(10 + k));
    rows.push_back(run);
    shape sixteenth{"every sixteenth, as tile's sheets", {}, false};
    for (std::size_t k = 0; k < 64; ++k)
        sixteenth.given.emplace_back(k, static_cast<std::int32_t>(1000 + 16 * k));
    rows.push_back(sixteenth);
    // Laid by 0 -> 100 and 1 -> 102 (step 2); 5 is 110 + 127 at most.
    rows.push_back({"the widest rest above", {{0, 100}, {1, 102}, {5, 110 + 127}}, false});
    rows.push_back({"the widest rest below", {{0, 500}, {1, 502}, {5, 510 - 127}}, false});
    rows.push_back({"a rest past the widest above", {{0, 100}, {1, 102}, {5, 110 + 128}}, true});
    rows.push_back({"a rest past the widest below", {{0, 500}, {1, 502}, {5, 510 - 128}}, true});
    // The second number before the first, or below it, lays no line.
    rows.push_back({"the second given before the first", {{9, 300}, {2, 200}}, true});
    rows.push_back({"the second below the first", {{2, 300}, {9, 200}}, true});
    // One number alone stands on the line wherever it is, and one taken
    // away leaves the other to lay it again.
    rows.push_back({"one number alone", {{63, 2'000'000'000}}, false});
    rows.push_back({"the first taken away before the second", {{4, 40}, {4, 0}, {1, 7}, {3, 9}}, false});
    rows.push_back({"the largest numbers", {{0, 2'147'483'000}, {63, 2'147'483'630}}, false});
    return rows;
}

TEST(lined_numbers, every_number_given_reads_back_on_the_line_or_spelt_out) {
    for (const shape& s : shapes()) {
        group g;
        std::vector<std::int32_t> expected(64, 0);
        for (const auto& [k, n] : s.given) {
            g.set(k, n);
            expected[k] = n;
        }
        EXPECT_EQ(g.spelt_out(), s.spelt) << s.name;
        EXPECT_EQ(g.bytes_apart(), s.spelt ? 64u * 4u : 0u) << s.name;
        for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(g.number(k), expected[k]) << s.name << " at " << k;
    }
}

TEST(lined_numbers, a_group_spelt_out_stays_so_and_takes_every_number) {
    group g;
    g.set(0, 10);
    g.set(1, 11);
    g.set(2, 5000);  // leaves the line
    ASSERT_TRUE(g.spelt_out());
    g.set(3, 12);
    g.set(1, 0);
    EXPECT_TRUE(g.spelt_out());
    EXPECT_EQ(g.number(0), 10);
    EXPECT_EQ(g.number(1), 0);
    EXPECT_EQ(g.number(2), 5000);
    EXPECT_EQ(g.number(3), 12);
}

TEST(lined_numbers, a_group_holds_its_line_and_a_byte_a_number) {
    // First, step, the mark, 64 rests and the pointer of a group spelt out.
    EXPECT_LE(sizeof(group), 8u + 4u + 4u + 64u + 8u);
}

}  // namespace
}  // namespace orvane
