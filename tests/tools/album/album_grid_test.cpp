#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/album/album_grid.h"

namespace orvane {

namespace {

std::vector<std::string> range(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST(AlbumGrid, CellOrder) {
    struct grid_case {
        std::vector<std::string> pages;
        int rows, columns;
        std::vector<std::string> entries;
    };
    const std::vector<grid_case> cases{
        {range(1, 16), 2, 2, {"1 5 9 13", "6 2 14 10", "3 7 11 15", "8 4 16 12"}},
        {range(1, 20), 2, 3, {"1 5 9 13 17 0", "10 6 2 0 18 14", "3 7 11 15 19 0", "12 8 4 0 20 16"}},
        {{"4", "9", "2", "7"}, 1, 2, {"4 2", "7 9"}},
        {{}, 2, 2, {}},
        {range(1, 6), 1, 2, {"1 4", "5 2", "3 6"}},
        {range(1, 2), 1, 2, {"1 2"}},
        {range(1, 3), 2, 2, {"1 2 3 0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(album_grid_cells(c.pages, {c.rows, c.columns}), c.entries) << c.rows << "x" << c.columns;
    }
}

TEST(AlbumGrid, OnlyWholeRowsAndColumnsOfOneOrMore) {
    EXPECT_TRUE(read_album_grid("2", "3"));
    for (const auto& [r, c] : std::vector<std::pair<std::string, std::string>>{
             {"", "2"}, {"0", "2"}, {"2", "1.5"}, {"-1", "2"}, {"x", "2"}, {"2", "999999999"}}) {
        EXPECT_FALSE(read_album_grid(r, c)) << r << "," << c;
    }
}

}  // namespace

}  // namespace orvane
