// The table of distinct values: each distinct value held once, however
// many others came between its showings, and a list of them holding an
// index an entry; counted, not timed.

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/distinct_values.h"

namespace orvane {
namespace {

struct pair_value {
    double x = 0, y = 0;
};
struct pair_bits {
    auto operator()(const pair_value& v) const { return base::bits_of(v.x, v.y); }
};

TEST(distinct_values, a_value_met_again_after_many_others_is_the_one_held) {
    // 65 page sizes in turn outran a look back over the last 64; 10,000 a
    // hash that kept few.
    for (const int kinds : {1, 64, 65, 10000}) {
        base::distinct_values<pair_value, pair_bits> values;
        std::vector<std::uint32_t> first(kinds);
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < kinds; ++k) {
                const std::uint32_t at = values.index_of({double(k), 842});
                if (round == 0) first[k] = at;
                ASSERT_EQ(at, first[k]) << kinds << " kinds, value " << k << " in round " << round;
            }
        EXPECT_EQ(values.size(), std::size_t(kinds));
        // Indices are given in the order values are first met.
        for (int k = 0; k < kinds; ++k) EXPECT_EQ(first[k], std::uint32_t(k));
    }
}

TEST(distinct_values, values_are_told_apart_by_their_bits) {
    base::distinct_values<pair_value, pair_bits> values;
    const double nan = std::nan("");
    const std::vector<pair_value> apart = {{0, 0},   {-0.0, 0}, {0, -0.0}, {1e-300, 0},
                                           {nan, 0}, {0, 1},    {1, 0}};
    for (std::size_t k = 0; k < apart.size(); ++k) EXPECT_EQ(values.index_of(apart[k]), k);
    for (std::size_t k = 0; k < apart.size(); ++k) EXPECT_EQ(values.index_of(apart[k]), k);
    EXPECT_EQ(values.size(), apart.size());
    // A value read back is the one noted, to the bit.
    EXPECT_TRUE(std::signbit(values[1].x));
    EXPECT_TRUE(std::isnan(values[4].x));
}

TEST(distinct_values, flags_and_kinds_are_part_of_a_value) {
    enum class kind : std::uint8_t { none, shift };
    struct tagged {
        bool on = false;
        kind how = kind::none;
        double x = 0;
    };
    struct tagged_bits {
        auto operator()(const tagged& v) const { return base::bits_of(v.on, v.how, v.x); }
    };
    base::distinct_values<tagged, tagged_bits> values;
    EXPECT_EQ(values.index_of({false, kind::none, 5}), 0u);
    EXPECT_EQ(values.index_of({true, kind::none, 5}), 1u);
    EXPECT_EQ(values.index_of({false, kind::shift, 5}), 2u);
    EXPECT_EQ(values.index_of({false, kind::none, 5}), 0u);
    static_assert(sizeof(base::bits_of(true, kind::shift, 1.0)) == 3 * sizeof(std::uint64_t));
}

TEST(indexed_values, a_long_list_of_few_values_holds_a_byte_an_entry) {
    base::indexed_values<pair_value, pair_bits> list;
    constexpr int pages = 100000;
    list.reserve(pages);
    for (int k = 0; k < pages; ++k) list.push_back({double(k % 65), 1});
    EXPECT_EQ(list.size(), std::size_t(pages));
    EXPECT_EQ(list.distinct(), 65u);
    for (int k = 0; k < pages; k += 997) EXPECT_EQ(list[k].x, double(k % 65));
    EXPECT_EQ(list.index_at(65), 0u);
    EXPECT_EQ(list.index_bytes(), 1u);
    EXPECT_EQ(list.front().x, 0);
    EXPECT_EQ(list.back().x, double((pages - 1) % 65));

    // An entry set anew, and the list grown and cut with a value of its own.
    list.set(3, {7, 7});
    EXPECT_EQ(list[3].x, 7);
    EXPECT_EQ(list.distinct(), 66u);
    list.resize(pages + 10, {9, 9});
    EXPECT_EQ(list[pages + 9].y, 9);
    list.resize(10, {11, 11});
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list.distinct(), 67u);  // cutting keeps no value of its own
    const base::indexed_values<pair_value, pair_bits> filled(5, {2, 3});
    EXPECT_EQ(filled.size(), 5u);
    EXPECT_EQ(filled.distinct(), 1u);
    EXPECT_EQ(filled[4].y, 3);
}

// Every entry widens once where a number past what its width holds comes,
// and each reads back what was put there, however it came: pushed, set or
// resized to.
TEST(widening_index, entries_widen_past_255_and_65535_and_read_back) {
    struct row {
        std::size_t count;  // entries 0, 1, ... count - 1
        std::size_t width;
    };
    for (const row r :
         {row{1, 1}, row{255, 1}, row{256, 1}, row{257, 2}, row{65'535, 2}, row{65'536, 2}, row{65'537, 4}}) {
        base::widening_index index;
        index.reserve(r.count);
        for (std::size_t k = 0; k < r.count; ++k) index.push_back(static_cast<std::uint32_t>(k));
        ASSERT_EQ(index.size(), r.count);
        EXPECT_EQ(index.width(), r.width) << r.count;
        index.shrink_to_fit();
        EXPECT_EQ(index.capacity(), r.count) << r.count;
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < r.count; ++k) wrong += index[k] != k;
        EXPECT_EQ(wrong, 0u) << r.count;
    }
}

TEST(widening_index, a_wide_number_set_or_resized_to_widens_the_entries_before_it) {
    const std::uint32_t most = 0xffffffffu;
    base::widening_index index;
    index.resize(300, 255);
    EXPECT_EQ(index.width(), 1u);
    index.set(150, 256);
    EXPECT_EQ(index.width(), 2u);
    index.resize(301, 65'536);
    EXPECT_EQ(index.width(), 4u);
    index.push_back(most);
    EXPECT_EQ(index.size(), 302u);
    for (std::size_t k = 0; k < 300; ++k)
        if (k != 150) ASSERT_EQ(index[k], 255u) << k;
    EXPECT_EQ(index[150], 256u);
    EXPECT_EQ(index[300], 65'536u);
    EXPECT_EQ(index.at(301), most);
    EXPECT_THROW((void)index.at(302), std::out_of_range);
    // Cut, it keeps its width; cleared, it starts again at a byte.
    index.resize(2, 0);
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.width(), 4u);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.width(), 1u);
    index.push_back(7);
    EXPECT_EQ(index.width(), 1u);
    EXPECT_EQ(index[0], 7u);
}

TEST(indexed_values, an_entry_takes_the_bytes_its_distinct_values_need) {
    for (const auto& [kinds, bytes] :
         {std::pair<int, std::size_t>{256, 1}, {257, 2}, {65'536, 2}, {65'537, 4}}) {
        base::indexed_values<pair_value, pair_bits> list;
        // Each value twice, the second round after all the others.
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < kinds; ++k) list.push_back({double(k), 0});
        EXPECT_EQ(list.distinct(), std::size_t(kinds));
        EXPECT_EQ(list.index_bytes(), bytes) << kinds;
        std::size_t wrong = 0;
        for (int k = 0; k < 2 * kinds; ++k) wrong += list[k].x != double(k % kinds);
        EXPECT_EQ(wrong, 0u) << kinds;
    }
}

}  // namespace
}  // namespace orvane
