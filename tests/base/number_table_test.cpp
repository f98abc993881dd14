// A table by number: what each number reads back, where its block's edges
// fall, what it keeps apart, and the bytes it holds at its best and worst
// shapes, counted, never timed.

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

#include "base/number_table.h"

namespace orvane {
namespace {

using table = base::number_table<std::uint32_t, std::int64_t>;
constexpr std::size_t block = table::block_size;
// What one block costs: its slots.
constexpr std::size_t block_bytes = 4096 * 4;
// What a number kept apart costs: its value, its number, a link and the hash.
constexpr std::size_t apart_bytes = 8 + 3 * 8;

TEST(number_table, numbers_read_back_across_block_edges_and_blocks_never_made_read_nothing) {
    table t;
    // Each side of the first three edges, and far past them.
    const std::vector<std::int64_t> numbers{0,    1,    4095,  4096,    4097,
                                            8191, 8192, 12287, 1 << 20, (1 << 20) + 4095};
    std::map<std::int64_t, std::uint32_t> noted;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const auto value = static_cast<std::uint32_t>(7 * k + 3);
        *t.make(numbers[k]) = value;
        noted[numbers[k]] = value;
    }
    for (const auto& [number, value] : noted) EXPECT_EQ(t.at(number), value) << number;
    // Blocks 0, 1, 2 and 256: the numbers between them, in a block made or
    // not, hold nothing.
    EXPECT_EQ(t.blocks_made(), 4u);
    for (const std::int64_t none :
         {2, 4094, 4098, 8190, 8193, 12286, 12288, 16384, (1 << 20) - 1, (1 << 20) + 4096})
        EXPECT_EQ(t.at(none), 0u) << none;
    EXPECT_EQ(t.find(16384), nullptr);
    EXPECT_EQ(t.find(-1), nullptr);
    EXPECT_EQ(t.at(std::numeric_limits<std::int64_t>::max()), 0u);
}

TEST(number_table, each_block_keeps_the_head_it_was_made_with_past_four_gigabytes) {
    // A table of offsets, each slot counted from its block's first: the head
    // takes what four bytes cannot.
    table t;
    const std::int64_t four_gb = std::int64_t{1} << 32;
    const struct {
        std::int64_t number, head;
    } made[] = {{1, 100},  {4095, 7},           {4096, four_gb + 5},
                {8191, 1}, {8192, 3 * four_gb}, {40000, four_gb - 1}};
    for (const auto& m : made) t.make(m.number, m.head);
    // The first number of a block sets its head; a later one leaves it.
    EXPECT_EQ(t.head(1), 100);
    EXPECT_EQ(t.head(4095), 100);
    EXPECT_EQ(t.head(4096), four_gb + 5);
    EXPECT_EQ(t.head(8191), four_gb + 5);
    EXPECT_EQ(t.head(8192), 3 * four_gb);
    EXPECT_EQ(t.head(40000), four_gb - 1);
}

TEST(number_table, every_number_kept_apart_reads_back_whole) {
    // Reach 10,000: the numbers past it, below 0 and far past every table
    // have no slot, and whatever the table's user keeps apart in its reach
    // (a value its slot has no room for) stands beside the slots.
    table t(10000);
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const std::map<std::int64_t, std::int64_t> apart{
        {-1, 11},   {least, 12},       {10000, 13}, {10001, 14},  {std::int64_t{1} << 40, 15},
        {most, 16}, {9999, 1LL << 40}, {0, -5},     {4096, most},
    };
    for (const auto& [number, whole] : apart) {
        if (!t.in_reach(number)) EXPECT_EQ(t.make(number), nullptr) << number;
        t.keep_apart(number, whole);
    }
    EXPECT_EQ(t.apart_count(), apart.size());
    for (const auto& [number, whole] : apart) {
        ASSERT_NE(t.apart(number), nullptr) << number;
        EXPECT_EQ(*t.apart(number), whole) << number;
    }
    EXPECT_EQ(t.apart(9998), nullptr);
    EXPECT_EQ(t.apart(10002), nullptr);
    // Kept again: the first only where asked so.
    EXPECT_FALSE(t.keep_apart_first(10000, 99));
    EXPECT_EQ(*t.apart(10000), 13);
    t.keep_apart(10000, 99);
    EXPECT_EQ(*t.apart(10000), 99);
    EXPECT_TRUE(t.keep_apart_first(10003, 98));
    t.drop_apart(9999);
    EXPECT_EQ(t.apart(9999), nullptr);
    EXPECT_EQ(t.apart_count(), apart.size());
    // Nothing kept apart made a block.
    EXPECT_EQ(t.blocks_made(), 0u);
}

TEST(number_table, a_number_costs_its_slot_when_dense_and_a_block_when_alone) {
    const auto directory = [](const table& t) {
        return t.bytes_held() - t.blocks_made() * block_bytes - t.apart_count() * apart_bytes;
    };
    struct shape {
        const char* what;
        std::vector<std::int64_t> numbers;
        std::size_t blocks;
    };
    std::vector<std::int64_t> dense, one_a_block, half_full;
    for (std::int64_t n = 1; n <= 100000; ++n) dense.push_back(n);
    for (std::int64_t n = 0; n < 100; ++n) one_a_block.push_back(n * 4096 + 17);
    for (std::int64_t n = 0; n < 8192; n += 2) half_full.push_back(n);
    const std::vector<shape> shapes{
        // 100,000 numbers from 1: 25 blocks, the last part filled.
        {"a run from 1", dense, 25},
        // One number in each of 100 blocks: a block each.
        {"one number a block", one_a_block, 100},
        // Every other number of two blocks.
        {"every other number", half_full, 2},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.what);
        table t;
        for (const std::int64_t n : s.numbers) *t.make(n) = 1;
        EXPECT_EQ(t.blocks_made(), s.blocks);
        // The directory: a few words a block at most.
        EXPECT_LE(directory(t), 16 * (s.numbers.back() / 4096 + 2) * 3 / 2 + 8);
        const double per_number = static_cast<double>(t.bytes_held()) / static_cast<double>(s.numbers.size());
        if (s.blocks == s.numbers.size())
            EXPECT_GE(per_number, 4.0 * block);
        else
            EXPECT_LE(per_number, 4.0 * block / static_cast<double>(s.numbers.size() / s.blocks) + 1);
    }
    // The best shape, by hand: 100,000 numbers at four bytes and 2.4 % of a
    // block unused.
    table t;
    for (const std::int64_t n : dense) *t.make(n) = 1;
    EXPECT_LT(t.bytes_held(), 100000 * 4 * 1025 / 1000 + 1024);
    // Numbers kept apart cost their node each.
    table apart(0);
    for (std::int64_t n = 0; n < 1000; ++n) apart.keep_apart(n, n);
    EXPECT_EQ(apart.blocks_made(), 0u);
    EXPECT_GE(apart.bytes_held(), 1000 * apart_bytes);
    EXPECT_LE(apart.bytes_held(), 1000 * apart_bytes + 8 * 2048);
}

TEST(number_table, room_asked_ahead_keeps_the_directory_from_moving) {
    table t;
    t.expect(1 << 20);
    const std::size_t before = t.bytes_held();
    for (std::int64_t n = 0; n < (1 << 20); n += 4096) *t.make(n) = 1;
    // Only the blocks were added to it.
    EXPECT_EQ(t.bytes_held(), before + 256 * block_bytes);
}

}  // namespace
}  // namespace orvane
