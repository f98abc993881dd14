// What the reader holds for each page of a long file: flat tables by page
// index that grow by a few bytes a page, never a hashed node or a parsed
// value a page kept past the walk, and never a second list of what every
// page shares. Each table is measured by what it holds (distinct boxes,
// listed ends, values kept), not by a clock or the process's memory.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "generated_pdf.h"
#include "geometry/rect_table.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"

namespace orvane::pdf {
namespace {

TEST(per_page_tables, a_long_file_of_one_size_and_one_content_holds_them_once) {
    constexpr int pages = 3000;
    test::read_result r;
    // Past what the cache keeps, as a file of a million pages is.
    r.state.options.parsed_values_kept = 200;
    test::analyze_file(r, bench::generate_shared_content_pdf(pages));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.pages.size(), static_cast<std::size_t>(pages));
    // The pages stand in four turns, so in two shapes: two boxes held for
    // all of them, each page's read back turned as it stands.
    ASSERT_EQ(r.state.page_dim.size(), static_cast<std::size_t>(pages));
    EXPECT_EQ(r.state.page_dim.distinct(), 2u);
    for (std::size_t i = 0; i < r.state.page_dim.size(); i += 997)
        EXPECT_EQ(r.state.page_dim[i].text(), i % 2 ? "0 0 792 612" : "0 0 612 792") << i;
    // One content stream a page: its number alone, no end listed.
    ASSERT_EQ(r.state.cxstream.size(), static_cast<std::size_t>(pages));
    EXPECT_EQ(r.state.cxstream.listed_ends(), 0u);
    EXPECT_EQ(r.state.cxstream.all().size(), static_cast<std::size_t>(pages));
    EXPECT_EQ(r.state.cxstream[pages - 1].size(), 1u);
    // No page's value kept once the walk is done with it, the first ones
    // included; the tree's nodes stay (a few hundred, not one a page).
    std::size_t kept_pages = 0;
    for (const reference& page : r.state.pages) kept_pages += r.state.parsed_objects.count(page.number);
    EXPECT_EQ(kept_pages, 0u);
    EXPECT_LT(r.state.parsed_objects.size(), static_cast<std::size_t>(pages) / 4);
    // What only a page listed twice needs is not made for pages listed once.
    EXPECT_TRUE(r.state.listed_pages.empty());
    EXPECT_TRUE(r.state.direct_kids.empty());
    EXPECT_TRUE(r.state.repaired_at.empty());
    EXPECT_TRUE(r.state.page_finish.empty());
}

TEST(per_page_tables, pages_of_several_sizes_and_streams_read_back_as_they_stand) {
    test::pdf_builder b;
    const test::box sizes[] = {{0, 0, 595, 842}, {0, 0, 842, 595}, {0, 0, 300, 400}};
    for (int i = 0; i < 90; ++i) b.add_page({.media = sizes[i % 3], .content = "0 0 m"});
    test::read_result r;
    test::analyze_file(r, b.build());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.page_dim.size(), 90u);
    EXPECT_EQ(r.state.page_dim.distinct(), 3u);
    for (std::size_t i = 0; i < 90; ++i) {
        const test::box& s = sizes[i % 3];
        EXPECT_EQ(r.state.page_dim[i], geometry::rect(s.x0, s.y0, s.x1, s.y1)) << i;
    }
}

TEST(per_page_tables, content_lists_list_ends_only_from_a_page_of_other_than_one_stream) {
    page_content_lists lists;
    const std::vector<std::int64_t> one{7}, two{8, 9}, none;
    for (int i = 0; i < 100; ++i) lists.push_back(one);
    EXPECT_EQ(lists.listed_ends(), 0u);
    lists.push_back(two);
    lists.push_back(none);
    lists.push_back(one);
    ASSERT_EQ(lists.size(), 103u);
    EXPECT_EQ(lists.listed_ends(), 103u);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(lists[i].size(), 1u) << i;
        EXPECT_EQ(lists[i][0], 7);
    }
    ASSERT_EQ(lists[100].size(), 2u);
    EXPECT_EQ(lists[100][1], 9);
    EXPECT_TRUE(lists[101].empty());
    ASSERT_EQ(lists.back().size(), 1u);
    EXPECT_EQ(lists.back()[0], 7);
    // A first page of no stream lists its end at once.
    page_content_lists empty_first;
    empty_first.push_back(none);
    empty_first.push_back(one);
    EXPECT_TRUE(empty_first[0].empty());
    ASSERT_EQ(empty_first[1].size(), 1u);
}

TEST(per_page_tables, a_rectangle_table_holds_each_box_once_bit_for_bit) {
    geometry::rect_table table;
    const geometry::rect a(0, 0, 595, 842), b(0, 0, 842, 595), negative_zero(-0.0, 0, 10, 10),
        zero(0, 0, 10, 10);
    for (int i = 0; i < 10000; ++i) table.push_back(i % 2 ? a : b);
    EXPECT_EQ(table.distinct(), 2u);
    table.push_back(negative_zero);
    table.push_back(zero);
    EXPECT_EQ(table.distinct(), 4u);
    EXPECT_TRUE(std::signbit(table[10000].left()));
    EXPECT_FALSE(std::signbit(table[10001].left()));
    table.set(0, zero);
    EXPECT_EQ(table[0], zero);
    EXPECT_EQ(table.distinct(), 4u);
    const std::vector<geometry::rect> listed = table.to_vector();
    ASSERT_EQ(listed.size(), table.size());
    EXPECT_EQ(geometry::rect_table(listed), table);
}

}  // namespace
}  // namespace orvane::pdf
