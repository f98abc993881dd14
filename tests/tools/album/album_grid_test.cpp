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

#include <filesystem>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_grid_run.h"

namespace orvane {

namespace {

TEST(AlbumGrid, ContentOfATwoColumnSpread) {
    album_grid_cell_image left{0, 576, 432, 2, 1};
    album_grid_cell_image right{0, 576, 432, 2, 2};
    const std::string t = album_grid_content({left, right}, 2, 288, 432, "0 0 0 .2 k 0 0 576 432 re f\r");
    EXPECT_EQ(t,
              "0 0 0 .2 k 0 0 576 432 re f\r"
              "q 1 0 0 1 0.000 0.000 cm \rq 0 0 288 432 re W n\r"
              "q /Perceptual ri 1 0 0 1 0.000 0.000 cm 576 0 0 432 0 0 cm /Im0 Do Q\r Q Q\r"
              "q 1 0 0 1 288.000 0.000 cm \rq 0 0 288 432 re W n\r"
              "q /Perceptual ri 1 0 0 1 -288.000 0.000 cm 576 0 0 432 0 0 cm /Im0 Do Q\r Q Q\r");
    EXPECT_EQ(t.size(), 275u);
}

TEST(AlbumGrid, FourImagesOnATwoByTwoGrid) {
    test::temp_folder tmp;
    const char* colours[] = {"1 0 0 rg", "0 1 0 rg", "0 0 1 rg", "1 1 0 rg"};
    std::vector<std::filesystem::path> jpegs;
    for (int i = 0; i < 4; ++i) {
        test::pdf_builder b;
        test::page_spec page;
        page.media = test::box{0, 0, 20, 28};
        page.content = std::string(colours[i]) + " 0 0 20 28 re f";
        b.add_page(page);
        const auto pdf = tmp / ("c" + std::to_string(i) + ".pdf");
        test::write_bytes(pdf, b.build());
        ASSERT_EQ(test::run_program({"pdftoppm", "-jpeg", "-r", "72", "-singlefile", pdf.string(),
                                     (tmp / ("c" + std::to_string(i))).string()})
                      .exit_code,
                  0);
        jpegs.push_back(tmp / ("c" + std::to_string(i) + ".jpg"));
    }
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.min_res = "";
    list.intake(jpegs, o, user, true);
    for (int r = 0; r < 4; ++r) {
        list.set_cell(r, 1, "100");
        list.set_cell(r, 2, "140");
    }
    album_settings s;
    s.sh_wd = "210";
    s.sh_ht = "297";
    s.alb_wd = "100";
    s.alb_ht = "140";
    s.rows = "2";
    s.columns = "2";
    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string&) { return std::string("grid"); }};
    ASSERT_TRUE(album_grid_run(s, list, "mm", saved, ports).finished);
    const auto out = tmp / "grid_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const std::string bytes = test::read_bytes(out);
    EXPECT_NE(bytes.find("/Count 1/Type/Pages/Kids[12 0 R]"), std::string::npos);
    EXPECT_NE(bytes.find("/MediaBox[0 0 595.28 841.89]"), std::string::npos);
    const auto page = test::render_page(out, 1, 72);
    ASSERT_TRUE(page);
    // Cell order "1 2 3 4": row 1 at the foot of the sheet, column 1 at the left.
    const test::rgb c1 = page->at_point(140, 200), c2 = page->at_point(420, 200);
    const test::rgb c3 = page->at_point(140, 600), c4 = page->at_point(420, 600);
    EXPECT_GT(c1.r, 200);
    EXPECT_LT(c1.g, 80);
    EXPECT_GT(c2.g, 200);
    EXPECT_LT(c2.r, 80);
    EXPECT_GT(c3.b, 200);
    EXPECT_LT(c3.r, 80);
    EXPECT_GT(c4.r, 200);
    EXPECT_GT(c4.g, 200);
    EXPECT_LT(c4.b, 80);

    // Rows or columns that make no grid stop the run before anything is written.
    std::filesystem::remove(out);
    s.rows = "0";
    user.messages.clear();
    EXPECT_FALSE(album_grid_run(s, list, "mm", saved, ports).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Invalid grid."});
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace

}  // namespace orvane
