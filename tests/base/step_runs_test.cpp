// A list of numbers held as runs of a step: what it reads back and how
// many runs it takes, counted, never timed.

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>
#include <vector>

#include "base/step_runs.h"

namespace orvane {
namespace {

// A run takes its step from its first two numbers and goes on while the next number fits; one that
// does not fit opens a new run. In 1, 2, 4, 8 the 4 is not the expected 3, so the runs are 1, 2
// and 4, 8. A step must itself fit in 64 bits: from least to 0 it is 2^63, one too many, so least
// stands alone, while 0 and most share a run.
TEST(step_runs, numbers_read_back_as_noted_in_as_few_runs_as_their_steps_allow) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct row {
        const char* shape;
        std::vector<std::int64_t> values;
        std::size_t runs;
    };
    const std::vector<row> rows = {
        {"none", {}, 0},
        {"one", {7}, 1},
        {"a sheet and its content at a time", {10, 12, 14, 16, 18}, 1},
        {"a step down", {9, 6, 3, 0, -3}, 1},
        {"the same number again", {4, 4, 4}, 1},
        {"two runs", {1, 2, 3, 10, 20, 30}, 2},
        {"a step that changes after two", {1, 2, 4, 8}, 2},
        {"no two alike", {5, 1, 9, 2, 8, 3}, 3},
        {"the ends of the numbers", {least, 0, most}, 2},
        {"a step past what a number holds", {most, least, most}, 3},
    };
    for (const row& r : rows) {
        base::step_runs list;
        for (const std::int64_t v : r.values) list.push_back(v);
        EXPECT_EQ(list.size(), r.values.size()) << r.shape;
        EXPECT_EQ(list.runs(), r.runs) << r.shape;
        // Reading the list whole and reading it by index are checked separately, against the same
        // values.
        EXPECT_EQ(list.to_vector(), r.values) << r.shape;
        for (std::size_t k = 0; k < r.values.size(); ++k)
            EXPECT_EQ(list[k], r.values[k]) << r.shape << " at " << k;
    }
}

TEST(step_runs, a_run_given_whole_takes_one_run_of_any_length) {
    base::step_runs list;
    // The arguments are the first number, the step and the count, so this run ends at 100 + 2 *
    // 999999 = 2000098. The 1 noted later is not the next in step and opens the second run.
    list.push_run(100, 2, 1000000);
    list.push_run(5, 0, 0);  // nothing
    list.push_back(1);
    list.push_back(2);
    EXPECT_EQ(list.size(), 1000002u);
    EXPECT_EQ(list.runs(), 2u);
    EXPECT_EQ(list[0], 100);
    // The last place of the first run and the first of the second are read side by side, to catch
    // an index off by one where the runs meet.
    EXPECT_EQ(list[999999], 100 + 2 * 999999);
    EXPECT_EQ(list[1000000], 1);
    EXPECT_EQ(list[1000001], 2);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.runs(), 0u);
}

TEST(step_runs, a_run_alone_works_out_each_number_and_reads_back_from_a_list) {
    // Four numbers from 7 by steps of 2: 7, 9, 11, 13. Place 3 is 7 + 3 * 2, worked out at compile
    // time without a list.
    constexpr base::step_run sheets{7, 2, 4};
    static_assert(sheets[0] == 7 && sheets[3] == 13 && sheets.size() == 4);
    static_assert(base::step_run{}.empty() && base::step_run{}.step == 1);
    constexpr base::step_run down{-1, -3, 3};
    static_assert(down[2] == -7);

    base::step_runs list;
    list.push_run(sheets);
    // After 13 the step would lead to 15, so 100 opens a run of its own, and 50 then sets that
    // run's step to -50. The next in step would be 0, so the -1 that starts the last run does not
    // continue it.
    list.push_back(100);
    list.push_back(50);
    list.push_run(down);
    ASSERT_EQ(list.runs(), 3u);
    const std::vector<std::int64_t> read = {7, 9, 11, 13, 100, 50, -1, -4, -7};
    EXPECT_EQ(list.to_vector(), read);
    // Each run as it is held: where it starts, its step, how many.
    const base::step_run first = list.run_at(0), second = list.run_at(1), third = list.run_at(2);
    EXPECT_EQ(first.first, 7);
    EXPECT_EQ(first.step, 2);
    EXPECT_EQ(first.count, 4u);
    EXPECT_EQ(second.first, 100);
    EXPECT_EQ(second.step, -50);
    EXPECT_EQ(second.count, 2u);
    EXPECT_EQ(third.first, -1);
    EXPECT_EQ(third.step, -3);
    EXPECT_EQ(third.count, 3u);
}

// Places of a page as the page record holds them: a sheet, a form and a
// look, stepping together by 16-bit steps.
using places = base::joint_step_runs<std::int16_t, std::int64_t, std::int64_t, std::uint32_t>;

// An entry joins a run only if its three numbers all move by the run's steps: after 1, 1, 1 and 2,
// 2, 2 the entry 3, 3, 4 opens a second run because of its last number. Steps are signed even for
// the unsigned third number, which may go 9, 6, 3, 0. A step has to fit in 16 bits, -32768 to
// 32767, so one of 32768 splits the run.
TEST(joint_step_runs, entries_read_back_as_noted_in_as_few_runs_as_their_steps_allow) {
    using e = places::entry;
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct row {
        const char* shape;
        std::vector<e> entries;
        std::size_t runs;
    };
    const std::vector<row> rows = {
        {"none", {}, 0},
        {"one", {{5, 3, 0}}, 1},
        {"the tiles of one page: a sheet and a look on", {{10, 4, 0}, {12, 4, 1}, {14, 4, 2}, {16, 4, 3}}, 1},
        {"copies of pages: a sheet and a form on", {{10, 4, 7}, {11, 6, 7}, {12, 8, 7}}, 1},
        {"steps down", {{100, 50, 9}, {99, 48, 6}, {98, 46, 3}, {97, 44, 0}}, 1},
        {"one number out of step", {{1, 1, 1}, {2, 2, 2}, {3, 3, 4}}, 2},
        {"the widest step", {{0, 0, 0}, {32767, -32768, 1}, {65534, -65536, 2}}, 1},
        {"a step past 16 bits up, twice", {{0, 0, 0}, {32768, 0, 0}, {65536, 0, 0}}, 3},
        {"a step past 16 bits down, twice", {{0, 0, 0}, {0, -32769, 0}, {0, -65538, 0}}, 3},
        {"a look far on", {{1, 1, 0}, {2, 1, 70000}}, 2},
        {"a step past 64 bits", {{-1, 0, 0}, {most, 0, 0}, {-1, 0, 0}}, 3},
        {"no two in step", {{5, 1, 0}, {1, 9, 3}, {9, 2, 1}, {2, 8, 8}, {8, 3, 2}}, 3},
    };
    for (const row& r : rows) {
        places list;
        // An entry that is out of step is still taken; it costs another run but is not refused.
        for (const e& x : r.entries) EXPECT_TRUE(list.push_back(x)) << r.shape;
        EXPECT_EQ(list.size(), r.entries.size()) << r.shape;
        EXPECT_EQ(list.runs(), r.runs) << r.shape;
        for (std::size_t k = 0; k < r.entries.size(); ++k)
            EXPECT_EQ(list[k], r.entries[k]) << r.shape << " at " << k;
    }
}

TEST(joint_step_runs, a_run_takes_32_bytes_however_long_and_a_place_out_of_step_a_run) {
    // Two 64-bit numbers, a 32-bit one, where it starts and three steps:
    // 30 bytes, 32 as aligned.
    static_assert(places::run_bytes() == 32);
    // At the best shape (the tiles of one page after another, a sheet and
    // a look on each): one run for 100,000 places.
    places best;
    // The steps are 2, 0 and 1 from one entry to the next, so one start and three steps describe
    // the whole list.
    for (std::uint32_t k = 0; k < 100000; ++k) best.push_back({20 + 2 * k, 7, k});
    EXPECT_EQ(best.runs(), 1u);
    EXPECT_EQ(best[99999], (places::entry{20 + 2 * 99999, 7, 99999}));
    // At the worst (each place's sheet further from the one before than
    // 16 bits step): a run a place.
    places worst;
    // The first number moves by 100007 and 99993 in turn. Both are above 32767, so no entry can
    // join the one before it.
    for (std::int64_t k = 0; k < 1000; ++k) worst.push_back({k * 100000 + (k % 2) * 7, 3, 0});
    EXPECT_EQ(worst.runs(), 1000u);
    for (std::int64_t k = 0; k < 1000; ++k) EXPECT_EQ(std::get<0>(worst[k]), k * 100000 + (k % 2) * 7);
}

// A run is made only from six numbers in step upwards. At 20 bytes a run costs as much as five
// flat numbers of 4 bytes, so six is the first length at which it saves anything. Numbers in step
// over a shorter stretch stay flat, as in 1, 2, 3, 5, 7, 9, 12, 15, 18, where no step lasts long
// enough. In the row with a run, flat, a run, the six 3s make a run of step 0, then 0, 9, 2 stay
// flat and 1 to 6 make the second run.
TEST(flat_step_runs, numbers_in_step_are_held_as_runs_and_the_rest_flat) {
    constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    struct row {
        const char* shape;
        std::vector<std::uint32_t> values;
        std::size_t runs, flat;
    };
    const std::vector<row> rows = {
        {"none", {}, 0, 0},
        {"one", {7}, 0, 1},
        {"five in step: too few for a run", {1, 2, 3, 4, 5}, 0, 5},
        {"six in step", {1, 2, 3, 4, 5, 6}, 1, 0},
        {"pages in turn, then one apart", {1, 2, 3, 4, 5, 6, 7, 8, 40}, 1, 1},
        {"a blank place, then pages in turn", {0, 5, 6, 7, 8, 9, 10}, 1, 1},
        {"pages in turn down", {90, 80, 70, 60, 50, 40, 30}, 1, 0},
        {"two runs", {1, 2, 3, 4, 5, 6, 100, 90, 80, 70, 60, 50}, 2, 0},
        {"a run, flat, a run", {3, 3, 3, 3, 3, 3, 0, 9, 2, 1, 2, 3, 4, 5, 6}, 2, 3},
        {"a step that changes every third", {1, 2, 3, 5, 7, 9, 12, 15, 18}, 0, 9},
        {"no two in step", {5, 1, 9, 2, 8, 3, 7}, 0, 7},
        {"the ends of 32 bits", {0, most, 0, most, 0, most}, 0, 6},
        {"the widest steps", {0, 2147483647, 0, 2147483647}, 0, 4},
    };
    for (const row& r : rows) {
        base::flat_step_runs list;
        for (const std::uint32_t v : r.values) list.push_back(v);
        EXPECT_EQ(list.size(), r.values.size()) << r.shape;
        EXPECT_EQ(list.runs(), r.runs) << r.shape;
        EXPECT_EQ(list.flat(), r.flat) << r.shape;
        // Reading by index has to find the right place whether the number lies in a run or flat,
        // and in the order noted.
        for (std::size_t k = 0; k < r.values.size(); ++k)
            EXPECT_EQ(list[k], r.values[k]) << r.shape << " at " << k;
    }
}

TEST(flat_step_runs, no_shape_takes_more_than_four_bytes_a_number) {
    static_assert(base::flat_step_runs::run_bytes() == 20);
    // Counts only what the runs and the flat numbers take, at 4 bytes for each flat 32-bit number,
    // not what the containers add.
    const auto bytes = [](const base::flat_step_runs& list) {
        return list.runs() * base::flat_step_runs::run_bytes() + list.flat() * 4;
    };
    // Best: every page in turn, one run.
    base::flat_step_runs best;
    for (std::uint32_t k = 1; k <= 100000; ++k) best.push_back(k);
    EXPECT_EQ(best.runs(), 1u);
    EXPECT_EQ(best.flat(), 0u);
    EXPECT_EQ(best[99999], 100000u);
    // Worst: no two steps alike, each number flat.
    base::flat_step_runs worst;
    std::uint32_t v = 0;
    // The growing k is added each time, giving 0, 1, 3, 6, 10 and so on, so the step is never the
    // same twice.
    for (std::uint32_t k = 0; k < 1000; ++k) worst.push_back(v += k);
    EXPECT_EQ(worst.runs(), 0u);
    EXPECT_EQ(bytes(worst), 4u * 1000);
    // Runs just long enough, one out of step between: under four bytes.
    base::flat_step_runs just;
    std::vector<std::uint32_t> noted;
    // Each group of seven holds six numbers in step and one far off: 0 to 5, then 1000006, then 7
    // to 12, then 1000013. The 700 numbers make 100 groups, so 100 runs and 100 flat numbers take
    // 100 * 20 + 100 * 4 = 2400 bytes, against 2800 if all were flat.
    for (std::uint32_t k = 0; k < 700; ++k) noted.push_back(k % 7 == 6 ? 1000000 + k : k);
    for (const std::uint32_t n : noted) just.push_back(n);
    EXPECT_EQ(just.runs(), 100u);
    EXPECT_EQ(just.flat(), 100u);
    EXPECT_LT(bytes(just), 4u * 700);
    for (std::size_t k = 0; k < noted.size(); ++k) EXPECT_EQ(just[k], noted[k]) << k;
    // Clearing must empty both the runs and the flat numbers, so the list is filled with a mix of
    // the two beforehand.
    just.clear();
    EXPECT_TRUE(just.empty());
    EXPECT_EQ(just.runs() + just.flat(), 0u);
}

}  // namespace
}  // namespace orvane
