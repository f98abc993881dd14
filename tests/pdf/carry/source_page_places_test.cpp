// Where one source's pages stand in the output: each page object's index,
// each page's first copy and first showing, read back from tables written
// by hand, for numbers flat and numbers kept apart.
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {
namespace {

// A source of `entries` objects, its last numbered `last`, listing pages
// of the object numbers `pages` in order.
void make_source(reader_state& source, std::size_t entries, std::int64_t last,
                 const std::vector<std::int64_t>& pages) {
    source.entries.resize(entries);
    source.last_obj = last;
    for (const std::int64_t number : pages) source.pages.push_back({number, 0});
}

TEST(source_page_places, pages_listed_once_read_back_flat_and_apart) {
    // 10,000 entries: numbers are flat to 44,096 (four an entry and a
    // block's more), though the file names one 50,000; past it, and a
    // number the reader gave a page apart, are kept apart.
    reader_state source;
    const std::int64_t read_name = first_read_name + 1;
    make_source(source, 10000, 50000, {3, 4095, 4096, 44096, 44097, read_name});
    ASSERT_EQ(flat_numbers_to(source), 44096);
    // Output pages: source 0's pages 2, 0, 2 again and 5, and another
    // source's page between them.
    const std::vector<carry_page> placed{{0, 2, 10}, {1, 0, 11}, {0, 0, 12}, {0, 2, 13}, {0, 5, 14}};
    const source_page_places places(source, 0, placed);

    const struct {
        std::int64_t number;
        std::optional<int> index;
        std::optional<std::size_t> showing;
    } numbers[] = {
        {3, 0, 2},
        {4095, 1, std::nullopt},
        {4096, 2, 0},
        {44096, 3, std::nullopt},
        {44097, 4, std::nullopt},
        {read_name, 5, 4},
        // No page there, flat or apart.
        {4, std::nullopt, std::nullopt},
        {0, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
        {44098, std::nullopt, std::nullopt},
        {49999, std::nullopt, std::nullopt},
    };
    for (const auto& row : numbers) {
        EXPECT_EQ(places.index_of(row.number), row.index) << row.number;
        EXPECT_EQ(places.first_showing(row.number), row.showing) << row.number;
    }
    const std::optional<std::size_t> copies[] = {2, std::nullopt, 0, std::nullopt, std::nullopt, 4};
    for (int index = 0; index < 6; ++index) EXPECT_EQ(places.first_copy(index), copies[index]) << index;
    EXPECT_EQ(places.first_copy(-1), std::nullopt);
    EXPECT_EQ(places.first_copy(6), std::nullopt);
    // Only the two numbers kept apart are hashed.
    EXPECT_EQ(places.hashed_entries(), 2u);

    // The other source's own places: its one page shown at output page 1.
    reader_state other;
    make_source(other, 10, 10, {7});
    const source_page_places theirs(other, 1, placed);
    EXPECT_EQ(theirs.index_of(7), 0);
    EXPECT_EQ(theirs.first_showing(7), 1u);
    EXPECT_EQ(theirs.index_of(3), std::nullopt);
    EXPECT_EQ(theirs.hashed_entries(), 0u);
}

TEST(source_page_places, a_page_listed_again_shows_at_its_first_kept_listing) {
    // Object 3 listed first and third: its showing is the first copy of
    // the first listing the output keeps, whichever is placed first.
    reader_state source;
    make_source(source, 20, 20, {3, 9, 3, 11});
    const std::vector<carry_page> placed{{0, 2, 10}, {0, 1, 11}, {0, 0, 12}};
    const source_page_places places(source, 0, placed);
    EXPECT_EQ(places.index_of(3), 0);
    EXPECT_EQ(places.index_of(9), 1);
    EXPECT_EQ(places.index_of(11), 3);
    EXPECT_EQ(places.first_copy(0), 2u);
    EXPECT_EQ(places.first_copy(2), 0u);
    EXPECT_EQ(places.first_showing(3), 2u);
    EXPECT_EQ(places.first_showing(9), 1u);
    // Listed and never placed.
    EXPECT_EQ(places.first_showing(11), std::nullopt);
    EXPECT_EQ(places.hashed_entries(), 2u);

    // Its first listing gone: the later one that stays.
    const std::vector<carry_page> later{{0, 2, 10}, {0, 1, 11}};
    const source_page_places kept(source, 0, later);
    EXPECT_EQ(kept.first_showing(3), 0u);
    EXPECT_EQ(kept.first_copy(0), std::nullopt);
}

}  // namespace
}  // namespace orvane::pdf
