// The graft map: the number each key was given, read back in every shape
// the numbering takes, what it costs, the queue of keys to write and the
// objects named ahead, counted, never timed.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "pdf/writer/graft_map.h"
#include "pdf/writer/written_objects.h"

namespace orvane::pdf {
namespace {

// A map and the output numbers it hands out, one after the other, as an
// output's counter would; and a test's own record of every key named.
struct numbering {
    written_objects written;
    graft_map map{written};
    std::int64_t next = 1;
    std::map<std::pair<std::uint32_t, std::int64_t>, std::int64_t> named;

    std::int64_t skip() { return next++; }
    void name(graft_key key) {
        if (map.number_of(key) != 0) return;
        const std::int64_t number = next++;
        map.set(key, static_cast<graft_map::number_type>(number));
        named[{key.source, key.number}] = number;
    }
    void bind(graft_key key, std::int64_t number) {
        map.set(key, static_cast<graft_map::number_type>(number));
        if (number == 0)
            named.erase({key.source, key.number});
        else
            named[{key.source, key.number}] = number;
    }
    void expect_read_back() const {
        for (const auto& [key, number] : named)
            EXPECT_EQ(map.number_of({key.first, key.second}), number)
                << "source " << key.first << " number " << key.second;
    }
};

TEST(graft_map, names_numbered_in_a_line_cost_a_byte_or_so_each) {
    // A copy's objects named in a run, and a tile's sheets and pages: every
    // sheet numbered between two of a page's objects, every page's object
    // sixteen numbers after the last.
    constexpr std::int64_t count = 1 << 16;
    struct line_case {
        const char* what;
        std::function<void(numbering&)> name;
    };
    const std::vector<line_case> cases{
        {"a run",
         [](numbering& n) {
             for (std::int64_t k = 1; k <= count; ++k) n.name({0, k});
         }},
        {"sheets between pages' objects",
         [](numbering& n) {
             for (std::int64_t k = 0; k < count; ++k) {
                 n.name({1, 15 + k});
                 if (k % 15 == 14) n.name({1, 2 * count + k / 15});
             }
         }},
        {"every sixteenth number",
         [](numbering& n) {
             for (std::int64_t k = 0; k < count; ++k) {
                 n.name({2, k});
                 for (int skip = 0; skip < 15; ++skip) n.skip();
             }
         }},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.what);
        numbering n;
        c.name(n);
        // Spelt out, each name would take four bytes and more; in a line,
        // its byte and its share of the group's line, under one and a
        // half, and the blocks' last few names.
        EXPECT_LT(n.map.bytes_held(), n.named.size() * 13 / 8);
        n.expect_read_back();
    }
}

TEST(graft_map, names_that_leave_their_line_read_back_as_numbered) {
    constexpr std::int64_t far = std::int64_t{1} << 24;
    struct break_case {
        const char* what;
        std::function<void(numbering&)> name;
    };
    const std::vector<break_case> cases{
        {"a name numbered out of step",
         [](numbering& n) {
             for (std::int64_t k = 1; k <= 200; ++k) {
                 if (k == 90)
                     for (int skip = 0; skip < 300; ++skip) n.skip();
                 n.name({0, k});
             }
         }},
        {"a name numbered behind its line",
         [](numbering& n) {
             for (std::int64_t k = 1; k <= 200; ++k) n.name({0, k});
             const std::int64_t early = n.skip();
             for (std::int64_t k = 201; k <= 300; ++k) n.name({0, k});
             n.bind({0, 250}, early - 150);
         }},
        {"a block half in step, half named backwards",
         [](numbering& n) {
             for (std::int64_t k = 0; k < 2048; ++k) n.name({3, k});
             for (std::int64_t k = 4095; k >= 2048; --k) n.name({3, k});
         }},
        {"names given a second number, or none",
         [](numbering& n) {
             for (std::int64_t k = 1; k <= 100; ++k) n.name({0, k});
             n.bind({0, 40}, n.skip());
             n.bind({0, 41}, 0);
             EXPECT_EQ(n.map.number_of({0, 41}), 0);
         }},
        // A table grown past the tables' reach holds no block there: names
        // beyond it are the far map's.
        {"far names past a grown table",
         [](numbering& n) {
             n.name({4, 1});
             n.name({4, far / 4 * 3});
             n.name({4, far - 1});
             n.name({4, far + 5});
             n.name({4, far + 4096});
             n.name({4, std::int64_t{1} << 40});
             EXPECT_EQ(n.map.number_of({4, far + 6}), 0);
             EXPECT_EQ(n.map.number_of({5, far + 5}), 0);
         }},
        // Sources past the tables' first thousand, a number below 0 and
        // one past every source's.
        {"far sources and numbers",
         [](numbering& n) {
             n.name({1023, 5});
             n.name({1024, 5});
             n.name({5000, 3});
             n.name({0xffffffffu, 1});
             n.name({6, -1});
             n.name({6, std::int64_t{1} << 62});
             n.bind({1024, 5}, 0);
             EXPECT_EQ(n.map.number_of({1024, 6}), 0);
         }},
    };
    for (const break_case& c : cases) {
        SCOPED_TRACE(c.what);
        numbering n;
        c.name(n);
        n.expect_read_back();
        // A name never given reads none, in a block named or not.
        EXPECT_EQ(n.map.number_of({0, 5000}), 0);
        EXPECT_EQ(n.map.number_of({7, 3}), 0);
    }
}

TEST(graft_map, objects_written_leave_the_queue_at_its_ends_and_the_rest_once_it_doubles) {
    numbering n;
    const auto queue = [&](std::int64_t k) {
        n.name({0, k});
        n.map.queue({0, k}, n.map.number_of({0, k}));
    };
    const auto write = [&](std::int64_t k) { n.written.add(n.map.number_of({0, k}), 0, 100 * k); };
    for (std::int64_t k = 1; k <= 10; ++k) queue(k);
    // Written at either end, or in the middle.
    write(1);
    write(2);
    write(10);
    write(5);
    n.map.let_go_of_written_ends();
    EXPECT_EQ(n.map.queued(), 7u);
    // A key in the middle waits for the queue to reach 4,096 keys (or
    // double); the rest keep their order.
    for (std::int64_t k = 11; k < 4100; ++k) {
        queue(k);
        if (k % 2 == 0) write(k);
    }
    std::vector<std::int64_t> left;
    n.map.each_queued([&](const graft_map::queued_key& queued) {
        left.push_back(queued.number);
        // Each key keeps the number it was given beside it.
        EXPECT_EQ(queued.output, n.map.number_of(queued.key()));
    });
    std::vector<std::int64_t> expected{3, 4, 6, 7, 8, 9};
    for (std::int64_t k = 11; k < 4100; k += 2) expected.push_back(k);
    EXPECT_EQ(left, expected);
    // Taken in order, and put back first.
    const std::optional<graft_map::queued_key> first = n.map.take_queued();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 3);
    EXPECT_EQ(first->output, n.map.number_of({0, 3}));
    const std::vector<graft_key> again{{0, 9000}, {0, 9001}};
    n.map.queue_first(again);
    EXPECT_EQ(n.map.take_queued()->number, 9000);
    EXPECT_EQ(n.map.take_queued()->number, 9001);
    EXPECT_EQ(n.map.take_queued()->number, 4);
}

TEST(graft_map, keys_named_ahead_read_back_and_are_reached_once) {
    numbering n;
    // Keys whose source and number fit their word, and those that fit none
    // (kept whole apart): a source past 2^19 - 2, a number past 2^44.
    const std::vector<graft_key> keys{
        {0, 1},
        {1, 7},
        {(1u << 19) - 2, (std::int64_t{1} << 44) - 1},
        {(1u << 19) - 1, 3},
        {1u << 20, 3},
        {0xfffffffeu, 12},
        {2, std::int64_t{1} << 44},
        {3, std::int64_t{1} << 62},
        {0, 4097},
    };
    EXPECT_FALSE(n.map.names_ahead());
    std::map<std::int64_t, graft_key> by_number;
    for (const graft_key& key : keys) {
        // Numbers across a block's edge of the table of them.
        const std::int64_t number = by_number.empty() ? 4094 : n.skip() + 4094;
        n.map.name_ahead(key, number);
        by_number[number] = key;
    }
    EXPECT_TRUE(n.map.names_ahead());
    for (const auto& [number, key] : by_number) {
        const std::optional<graft_key> read = n.map.named_key(number);
        ASSERT_TRUE(read) << number;
        EXPECT_EQ(*read, key) << number;
    }
    EXPECT_FALSE(n.map.named_key(0));
    EXPECT_FALSE(n.map.named_key(4093));
    EXPECT_FALSE(n.map.named_key(90000));
    EXPECT_FALSE(n.map.reach(4093));
    EXPECT_FALSE(n.map.reach(-1));
    // Reached once; the cursor then comes to each reached and not written,
    // in the order of their numbers.
    const std::vector<std::int64_t> reached{4100, 4096, 4098};
    for (const std::int64_t number : reached) {
        EXPECT_TRUE(n.map.reach(number)) << number;
        EXPECT_FALSE(n.map.reach(number)) << number;
    }
    n.written.add(4098, 0, 10);
    EXPECT_EQ(n.map.named_key(4098), by_number[4098]);
    EXPECT_FALSE(n.map.passed(4096));
    std::vector<std::int64_t> walked;
    while (const std::optional<std::int64_t> next = n.map.next_ahead()) {
        walked.push_back(*next);
        n.map.pass_ahead();
    }
    EXPECT_EQ(walked, (std::vector<std::int64_t>{4096, 4100}));
    EXPECT_TRUE(n.map.passed(4101));
    EXPECT_TRUE(n.map.passed(4096));
    // One reached after its turn, for the caller to queue.
    EXPECT_TRUE(n.map.reach(4095));
    EXPECT_TRUE(n.map.passed(4095));

    // Nothing reached: the cursor passes every one.
    numbering none;
    none.map.name_ahead({0, 5}, 3);
    none.map.name_ahead({0, 6}, 9000);
    EXPECT_FALSE(none.map.next_ahead());
    EXPECT_TRUE(none.map.passed(9000));
    EXPECT_TRUE(none.map.reach(9000));
}

}  // namespace
}  // namespace orvane::pdf
