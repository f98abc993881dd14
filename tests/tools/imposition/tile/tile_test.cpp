// The tile tool: its grid, the order of the tile pages, the content of each
// tile, the sheet presets and settings line, and whole files tiled and
// rendered.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "geometry/number_text.h"
#include "pdf/output_test_support.h"
#include "pdf/page/form_page.h"
#include "scripts/headless_host.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/tile/tile_drawings.h"
#include "tools/imposition/tile/tile_engine.h"
#include "tools/imposition/tile/tile_pages.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/imposition/tile/tile_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using geometry::unit;

TEST(TilePlan, TheWorkedGridUprightAndTurned) {
    const auto up = plan_tile_grid(700, 500, 300, 200, 20, false);
    ASSERT_TRUE(up.grid);
    EXPECT_EQ(up.grid->cols, 3);
    EXPECT_EQ(up.grid->rows, 3);
    EXPECT_DOUBLE_EQ(up.grid->esx, 80);
    EXPECT_DOUBLE_EQ(up.grid->esy, 30);
    EXPECT_EQ(up.grid->htile, (std::vector<double>{0, 200, 480}));
    EXPECT_EQ(up.grid->vtile, (std::vector<double>{0, 150, 330}));
    EXPECT_EQ(up.grid->tile_count, 9);
    EXPECT_FALSE(up.grid->switched);

    const auto turned = plan_tile_grid(700, 500, 300, 200, 20, true);
    ASSERT_TRUE(turned.grid);
    EXPECT_TRUE(turned.grid->switched);
    EXPECT_EQ(turned.grid->cols, 4);
    EXPECT_EQ(turned.grid->rows, 2);
    EXPECT_DOUBLE_EQ(turned.grid->pw, 200);
    EXPECT_DOUBLE_EQ(turned.grid->ph, 300);
    EXPECT_DOUBLE_EQ(turned.grid->esx, 20);
    EXPECT_DOUBLE_EQ(turned.grid->esy, 40);
    EXPECT_EQ(turned.grid->htile, (std::vector<double>{0, 160, 340, 520}));
    EXPECT_EQ(turned.grid->vtile, (std::vector<double>{0, 240}));
    EXPECT_EQ(turned.grid->tile_count, 8);
}

TEST(TilePlan, EdgeGridsAndRefusals) {
    struct row {
        double w, h, pw, ph, ov;
        bool turn;
        std::int64_t cols, rows;
        double esx;
    };
    const row rows[] = {
        {300, 200, 300, 200, 20, false, 1, 1, 0},   // exactly the print size
        {250, 150, 300, 200, 20, false, 1, 1, 25},  // smaller than the print area
        {301, 200, 300, 200, 20, false, 2, 1, 139.5},
        {600, 200, 300, 200, 0, false, 2, 1, 0},   // no overlap: the tiles abut
        {400, 400, 300, 300, 20, true, 2, 2, 90},  // square: turning gains nothing
    };
    for (const auto& r : rows) {
        const auto p = plan_tile_grid(r.w, r.h, r.pw, r.ph, r.ov, r.turn);
        ASSERT_TRUE(p.grid) << r.w;
        EXPECT_EQ(p.grid->cols, r.cols) << r.w;
        EXPECT_EQ(p.grid->rows, r.rows) << r.w;
        EXPECT_DOUBLE_EQ(p.grid->esx, r.esx) << r.w;
        EXPECT_FALSE(p.grid->switched) << r.w;
        EXPECT_EQ(p.grid->htile.size(), static_cast<std::size_t>(r.cols));
    }
    // What would divide by zero or give no tile stops with a message.
    const double refused[][5] = {
        {700, 500, 300, 200, 300},                           // overlap as wide as the print area
        {700, 500, 300, 200, 200},                           // as high
        {700, 500, 300, 200, 400}, {10, 500, 300, 200, 20},  // a page no wider than the overlap
        {700, 20, 300, 200, 20},   {0, 0, 300, 200, 20},     // no page box
        {700, 500, 0, 0, 0},                                 // no print size
        {1e9, 1e9, 1, 1, 0},                                 // more tiles than anyone may ask for
    };
    for (const auto& r : refused) {
        const auto p = plan_tile_grid(r[0], r[1], r[2], r[3], r[4], true);
        EXPECT_FALSE(p.grid) << r[0] << " " << r[4];
        EXPECT_FALSE(p.message.empty());
    }
}

// An overlap not smaller than both print sizes is refused by the field and
// the text as typed, with the side it fails against in the unit the fields
// hold; one a hair shorter is planned. It said only "The overlap must be
// smaller than the print width and the print height.".
TEST(TilePlan, AnOverlapNotSmallerThanThePrintAreaIsQuotedAsTyped) {
    struct row {
        unit u;
        const char *wd, *ht, *typed, *shown, *said;
    };
    const row rows[] = {
        {unit::mm, "200", "300", "9999", "9999", "the print width is 200 mm"},
        {unit::mm, "200", "300", "300", "300.00", "the print width is 200 mm"},
        {unit::mm, "300", "200", "250", "250", "the print height is 200 mm"},
        {unit::mm, "300", "200", "200", "200.00", "the print height is 200 mm"},
        {unit::mm, "300", "200", "199.99", "199.99", nullptr},
        {unit::mm, "300", "200.5", "200.25", "200.25", nullptr},
        {unit::in, "4", "3.5", "3.5", "3.50", "the print height is 3.5 in"},
        {unit::in, "2.75", "11", "4", "4.00", "the print width is 2.75 in"},
        {unit::in, "4", "3", "2.99", "2.99", nullptr},
        {unit::cm, "20", "30", "25", "25.00", "the print width is 20 cm"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.typed) + " under " + geometry::unit_text(r.u));
        tile_settings s;
        s.sh_wd = "40";
        s.sh_ht = "40";
        if (r.u == unit::mm) s.sh_wd = s.sh_ht = "1000";
        s.prt_wd = r.wd;
        s.prt_ht = r.ht;
        // As the field holds it once left: shown with two decimals, the
        // text typed kept.
        s.overlap = r.typed;
        s.overlap.reshown(r.shown);
        EXPECT_EQ(s.overlap.text(), r.shown);
        const std::string m = tile_overlap_refusal(s, r.u);
        // A page of the print area's size: one tile where the overlap stands.
        const auto plan = plan_tile_grid(s.prt_wd.points(r.u), s.prt_ht.points(r.u), s, r.u);
        if (!r.said) {
            EXPECT_EQ(m, "");
            EXPECT_TRUE(plan.grid);
            continue;
        }
        EXPECT_EQ(m, "Overlap \"" + std::string(r.typed) +
                         "\" must be smaller than the print width and the print height; " + r.said + ".");
        EXPECT_FALSE(plan.grid);
        EXPECT_EQ(plan.message, m);
        EXPECT_EQ(tile_settings_refusal(s, r.u), m);
    }
}

TEST(TilePlan, AFromSettingsTurnExchangesTheFields) {
    tile_settings s;
    s.sh_wd = "320.00";
    s.sh_ht = "475.00";
    s.prt_wd = "300.00";
    s.prt_ht = "450.00";
    s.overlap = "10";
    const auto p = plan_tile_grid(1190.55, 1683.78, s, unit::mm);
    ASSERT_TRUE(p.grid);
    EXPECT_TRUE(p.grid->switched);
    // Unrounded: 10 mm is 28.3465 pt, not the 28.35 of its two decimals.
    EXPECT_DOUBLE_EQ(p.grid->ov, 10 / 25.4 * 72);
    EXPECT_EQ(s.sh_wd.text(), "475.00");
    EXPECT_EQ(s.sh_ht.text(), "320.00");
    EXPECT_EQ(s.prt_wd.text(), "450.00");
    EXPECT_EQ(s.prt_ht.text(), "300.00");
    // A refusal leaves the fields alone.
    s.overlap = "500";
    EXPECT_FALSE(plan_tile_grid(1190.55, 1683.78, s, unit::mm).grid);
    EXPECT_EQ(s.sh_wd.text(), "475.00");
}

// Sheets and print area of 4 x 3 in, overlapping by 0.25 in, not turned.
tile_settings four_by_three_inches() {
    tile_settings s;
    s.sh_wd = "4";
    s.sh_ht = "3";
    s.prt_wd = "4";
    s.prt_ht = "3";
    s.overlap = "0.25";
    s.auto_rotate = false;
    return s;
}

// Each page of a file is gridded by its own box under the print area the
// first page's plan chose: 4 x 3 in (288 x 216 pt), overlap 0.25 in (18),
// so by hand cols = ceil((W - 288) / 270) + 1, rows = ceil((H - 216) / 198) + 1.
TEST(TilePlan, EveryPageByItsOwnBox) {
    tile_settings s = four_by_three_inches();
    const std::vector<geometry::rect> boxes = {
        geometry::rect(0, 0, 700, 500),  // 3 x 3
        geometry::rect(0, 0, 500, 700),  // ceil(212/270) + 1 = 2 across, ceil(484/198) + 1 = 4 up
        geometry::rect(0, 0, 250, 150),  // one tile
    };
    const auto plan = plan_tile_pages(boxes, s, unit::in, false);
    ASSERT_EQ(plan.grids.size(), 3u) << plan.message;
    EXPECT_EQ(plan.grids[0].cols, 3);
    EXPECT_EQ(plan.grids[0].rows, 3);
    EXPECT_EQ(plan.grids[1].cols, 2);
    EXPECT_EQ(plan.grids[1].rows, 4);
    // (2 x 288 - 18 - 500) / 2 = 29 a side; (4 x 216 - 3 x 18 - 700) / 2 = 55.
    EXPECT_NEAR(plan.grids[1].esx, 29, 1e-9);
    EXPECT_NEAR(plan.grids[1].esy, 55, 1e-9);
    ASSERT_EQ(plan.grids[1].vtile.size(), 4u);
    EXPECT_NEAR(plan.grids[1].htile[1], 288 - 29 - 18, 1e-9);
    EXPECT_NEAR(plan.grids[1].vtile[3], 216 - 55 - 18 + 2 * 198, 1e-9);
    EXPECT_EQ(plan.grids[2].tile_count, 1);
    EXPECT_NEAR(plan.grids[2].esx, 19, 1e-9);
    EXPECT_NEAR(plan.grids[2].esy, 33, 1e-9);

    // Back to back, pages 1 and 2 share the grid covering both, 3 across
    // and 4 up, each centred in it: page 1 (4 x 216 - 54 - 500) / 2 = 155
    // over below, page 2 (3 x 288 - 36 - 500) / 2 = 164 to its left. The
    // lone third page keeps its own.
    const auto duplex = plan_tile_pages(boxes, s, unit::in, true);
    ASSERT_EQ(duplex.grids.size(), 3u);
    for (const std::size_t k : {0, 1}) {
        EXPECT_EQ(duplex.grids[k].cols, 3) << k;
        EXPECT_EQ(duplex.grids[k].rows, 4) << k;
    }
    EXPECT_NEAR(duplex.grids[0].esy, 155, 1e-9);
    EXPECT_NEAR(duplex.grids[1].esx, 164, 1e-9);
    EXPECT_EQ(duplex.grids[2].tile_count, 1);

    // A later page that cannot be gridded is refused by its number, and
    // nothing is planned.
    const auto refused =
        plan_tile_pages({geometry::rect(0, 0, 700, 500), geometry::rect(0, 0, 10, 500)}, s, unit::in, false);
    EXPECT_TRUE(refused.grids.empty());
    EXPECT_EQ(refused.message, "Page 2 must be wider and higher than Overlap \"0.25\".");
}

// A long file of a few sizes keeps each grid once, however many pages: the
// pages of one size in turn, and sizes that come back, share theirs; with
// Duplex each pair's grid is kept once too.
TEST(TilePlan, PagesOfOneSizeKeepOneGrid) {
    tile_settings s = four_by_three_inches();
    std::vector<geometry::rect> boxes;
    for (int k = 0; k < 3000; ++k)
        boxes.push_back(k % 3 == 2 ? geometry::rect(0, 0, 500, 700) : geometry::rect(0, 0, 700, 500));
    const auto plan = plan_tile_pages(boxes, s, unit::in, false);
    ASSERT_EQ(plan.grids.size(), boxes.size()) << plan.message;
    EXPECT_EQ(plan.grids.distinct(), 2u);
    for (std::size_t k = 0; k < boxes.size(); k += 499)
        EXPECT_EQ(plan.grids[k].cols, k % 3 == 2 ? 2 : 3) << k;
    const auto duplex = plan_tile_pages(boxes, s, unit::in, true);
    ASSERT_EQ(duplex.grids.size(), boxes.size()) << duplex.message;
    EXPECT_LE(duplex.grids.distinct(), 6u);
    for (std::size_t k = 0; k < boxes.size(); k += 2) {
        EXPECT_EQ(duplex.grids[k].cols, duplex.grids[k + 1].cols) << k;
        EXPECT_EQ(duplex.grids[k].rows, duplex.grids[k + 1].rows) << k;
    }
}

// A grid met again is the one kept however many others came between: a
// file cycling through more sizes than a short look back sees keeps each
// once, and two grids alike in their sizes but not in their columns are two.
TEST(TilePlan, EachDistinctGridIsKeptOnceHoweverManyComeBetween) {
    for (const std::size_t sizes : {std::size_t{1}, std::size_t{8}, std::size_t{9}, std::size_t{300}}) {
        tile_grids grids;
        for (int round = 0; round < 3; ++round)
            for (std::size_t k = 0; k < sizes; ++k) {
                tile_grid g;
                g.page_width = 100 + static_cast<double>(k);
                g.htile = {0, static_cast<double>(k)};
                grids.push_back(g);
            }
        EXPECT_EQ(grids.size(), 3 * sizes);
        EXPECT_EQ(grids.distinct(), sizes);
        EXPECT_EQ(grids[2 * sizes + sizes - 1].htile.back(), static_cast<double>(sizes - 1));
    }
    tile_grids grids;
    tile_grid g;
    g.htile = {0, 10};
    grids.push_back(g);
    g.htile = {0, 10, 20};
    grids.push_back(g);
    g.vtile = {0, 10, 20};
    grids.push_back(g);
    g.vtile = {-0.0, 10, 20};  // apart by a bit
    grids.push_back(g);
    EXPECT_EQ(grids.distinct(), 4u);
    EXPECT_EQ(grids[1].htile.size(), 3u);
    EXPECT_TRUE(std::signbit(grids[3].vtile[0]));
}

// Each page names its grid in one byte while a file holds at most 256
// grids; past that every page's index widens, to two bytes and then to
// four, and each page still reads its own grid.
TEST(TilePlan, ManyGridsWidenEveryPagesIndex) {
    for (const auto& [count, bytes] :
         {std::pair<std::size_t, std::size_t>{256, 1}, {257, 2}, {65'536, 2}, {65'537, 4}}) {
        tile_grids grids;
        for (std::size_t k = 0; k < count; ++k) {
            tile_grid g;
            g.page_width = static_cast<double>(k);
            grids.push_back(g);
        }
        ASSERT_EQ(grids.size(), count);
        EXPECT_EQ(grids.distinct(), count);
        EXPECT_EQ(grids.index_bytes(), bytes) << count;
        for (std::size_t k = 0; k < count; ++k)
            if (grids[k].page_width != static_cast<double>(k)) {
                ADD_FAILURE() << "page " << k << " of " << count << " reads " << grids[k].page_width;
                break;
            }
        EXPECT_EQ(grids.back().page_width, static_cast<double>(count - 1));
    }
}

// Pages of one grid each, as plan_tile_pages gives them.
std::vector<tile_grid> shaped(const std::vector<std::pair<std::int64_t, std::int64_t>>& shapes) {
    std::vector<tile_grid> grids;
    for (const auto& [cols, rows] : shapes) {
        tile_grid g;
        g.cols = cols;
        g.rows = rows;
        g.tile_count = cols * rows;
        grids.push_back(g);
    }
    return grids;
}

TEST(TileKids, PlainAndDuplexOrders) {
    const auto same = [](std::int64_t pages, std::int64_t cols, std::int64_t rows) {
        return shaped(std::vector<std::pair<std::int64_t, std::int64_t>>(static_cast<std::size_t>(pages),
                                                                         {cols, rows}));
    };
    EXPECT_EQ(tile_kids(same(2, 2, 2), false), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tile_kids(same(2, 2, 2), true), (std::vector<std::size_t>{0, 5, 1, 4, 2, 7, 3, 6}));
    EXPECT_EQ(tile_kids(same(4, 2, 1), true), (std::vector<std::size_t>{0, 3, 1, 2, 4, 7, 5, 6}));
    // An odd last page follows the pairs in its own order, each tile with a
    // blank back (numbered after the tiles): no tile backs another.
    EXPECT_EQ(tile_kids(same(3, 2, 1), true), (std::vector<std::size_t>{0, 3, 1, 2, 4, 6, 5, 7}));
    EXPECT_EQ(tile_blank_backs(same(3, 2, 1), true), 2u);
    EXPECT_EQ(tile_kids(same(1, 3, 1), true), (std::vector<std::size_t>{0, 3, 1, 4, 2, 5}));
    EXPECT_EQ(tile_blank_backs(same(1, 3, 1), true), 3u);
    EXPECT_EQ(tile_kids(same(1, 2, 1), false), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(tile_blank_backs(same(1, 2, 1), false), 0u);
    EXPECT_EQ(tile_blank_backs(same(2, 2, 1), true), 0u);
    // Pages of their own grids: each page's tiles follow the tiles of the
    // pages before it (1, then 2 x 2, then 3 x 1); a lone last page after
    // a pair of 2 x 1 keeps its own order, with its blank backs.
    EXPECT_EQ(tile_kids(shaped({{1, 1}, {2, 2}, {3, 1}}), false),
              (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tile_kids(shaped({{2, 1}, {2, 1}, {3, 1}}), true),
              (std::vector<std::size_t>{0, 3, 1, 2, 4, 7, 5, 8, 6, 9}));
}

// The page tree's walk gives the places tile_kids lists wherever it is
// asked: in turn, again from the first, backwards and by leaps.
TEST(TileKids, WalkAnswersInAnyOrder) {
    for (const bool duplex : {false, true}) {
        const tile_grids grids(shaped({{2, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 2}}));
        const std::vector<std::size_t> kids = tile_kids(grids, duplex);
        tile_kid_walk walk(grids, duplex);
        ASSERT_EQ(walk.count(), kids.size());
        for (std::size_t k = kids.size(); k > 0; --k) EXPECT_EQ(walk.at(k - 1), kids[k - 1]) << k - 1;
        for (const std::size_t k : {std::size_t{3}, std::size_t{9}, std::size_t{4}, std::size_t{0}})
            if (k < kids.size()) EXPECT_EQ(walk.at(k), kids[k]) << k;
    }
}

tile_sheet worked_sheet(bool labels) {
    tile_sheet s;
    s.ml = 5 / 25.4 * 72;  // 14.173228
    s.li = 2 / 25.4 * 72;  // 5.669291
    s.pw = 300;
    s.ph = 200;
    s.ov = 20;
    s.mx = 10;
    s.my = 10;
    s.sw = 320;
    s.sh = 220;
    s.labels = labels;
    return s;
}

// A tile's drawing is its place's stream, shared by every page of its grid,
// and then its page's part of the label: "Tile 3x3" stands where one text
// "Page 2   Tile 3x3" would set it, so the pair prints what one stream did.
TEST(TileContent, TheWorkedTilesByteForByte) {
    const auto g = *plan_tile_grid(700, 500, 300, 200, 20, false).grid;
    const std::string head = "1 0 0 1 10 10 cm\r0 0 300 200 re W n\r";
    EXPECT_EQ(tile_content(g, worked_sheet(false), 0, 0), head +
                                                              "q 1 0 0 1 80 30 cm \r"
                                                              "1 0 0 1 0 0 cm /P Do Q\r"
                                                              "280 0 m 280 14.173 l s\r"
                                                              "280 185.827 m 280 200 l s\r"
                                                              "0 180 m 14.173 180 l s\r"
                                                              "285.827 180 m 300 180 l s\r"
                                                              "80 30 m 80 200 l s\r"
                                                              "80 30 m 300 30 l s\r"
                                                              "0 0 300 200 re s\r");
    const std::string upper_right = head +
                                    "q 1 0 0 1 0 0 cm \r"
                                    "1 0 0 1 -480 -330 cm /P Do Q\r"
                                    "220 0 m 220 170 l s\r"
                                    "0 170 m 220 170 l s\r"
                                    "0 0 300 200 re s\r";
    EXPECT_EQ(tile_content(g, worked_sheet(false), 2, 2), upper_right);
    const std::string label = "1 0 0 1 294.331 5.669 cm\r0 1 -1 0 0 0 cm\r";
    // "Page 1   " in Open Sans at 10 points; its figures are all one
    // width, so pages of as many figures share their streams.
    EXPECT_DOUBLE_EQ(tile_label_lead(0), 38.79);
    EXPECT_EQ(tile_label_lead(1), tile_label_lead(8));
    EXPECT_DOUBLE_EQ(tile_label_lead(9) - tile_label_lead(0), 5.72);
    EXPECT_EQ(tile_content(g, worked_sheet(true), 0, 0, 0, tile_label_lead(0)),
              tile_content(g, worked_sheet(false), 0, 0) + label +
                  "BT /Tpage 10 Tf 0 Tc 0 Tw 38.79 0 Td (Tile 1x1)Tj ET\r");
    EXPECT_EQ(tile_page_label_content(0), "BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Page 1   )Tj ET\r");
    EXPECT_EQ(tile_content(g, worked_sheet(true), 2, 2, 0, tile_label_lead(1)),
              upper_right +
                  "1 0 0 1 294.331 5.669 cm\r"
                  "0 1 -1 0 0 0 cm\r"
                  "BT /Tpage 10 Tf 0 Tc 0 Tw 38.79 0 Td (Tile 3x3)Tj ET\r");
    EXPECT_EQ(tile_page_label_content(1), "BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Page 2   )Tj ET\r");
    // Where the drawing puts the page, from the same numbers: the shift
    // that brings the tile's window into the print area, clipped to it.
    const pdf::drawn_source first = tile_shown(g, worked_sheet(false), 12, 0, 0);
    EXPECT_EQ(first.form, 12);
    EXPECT_DOUBLE_EQ(first.matrix.e, 90);
    EXPECT_DOUBLE_EQ(first.matrix.f, 40);
    const pdf::drawn_source last = tile_shown(g, worked_sheet(false), 12, 2, 2);
    EXPECT_DOUBLE_EQ(last.matrix.e, -470);
    EXPECT_DOUBLE_EQ(last.matrix.f, -320);
    ASSERT_TRUE(last.clip);
    EXPECT_EQ(*last.clip, geometry::rect(10, 10, 310, 210));
}

TEST(TileContent, OneTileGetsTheWholeOutlineAndNoTicks) {
    const auto g = *plan_tile_grid(250, 150, 300, 200, 20, false).grid;
    const std::string c = tile_content(g, worked_sheet(false), 0, 0);
    EXPECT_EQ(c.find(" 14.173 l s"), std::string::npos);
    EXPECT_NE(c.find("25 25 m 25 175 l s\r"), std::string::npos);    // left
    EXPECT_NE(c.find("275 25 m 275 175 l s\r"), std::string::npos);  // right
    EXPECT_NE(c.find("25 25 m 275 25 l s\r"), std::string::npos);    // bottom
    EXPECT_NE(c.find("25 175 m 275 175 l s\r"), std::string::npos);  // top
}

TEST(TilePage, TheObjectNamesTheFontAndTheForm) {
    const auto sheet = worked_sheet(true);
    const pdf::reference contents[] = {{46, 0}, {47, 0}};
    EXPECT_EQ(
        test::page_text(tile_page({44, 0}, contents, 41, sheet, 12)),
        "<</Type /Page /Parent 44 0 R /MediaBox [0 0 320 220] /TrimBox [0 0 320 220] /Resources <</Font "
        "<</Tpage 41 0 R>> /XObject <</P 12 0 R>>>> /Contents [46 0 R 47 0 R ]>>");
    EXPECT_NE(
        test::page_text(tile_page({44, 0}, std::span(contents, 1), 41, sheet, 0)).find("/XObject <<>>>>"),
        std::string::npos);
    // Under a node of its page's tiles a tile lists neither its sheet nor
    // its resources: the node holds them.
    pdf::new_page under = tile_page({44, 0}, std::span(contents, 1), 41, sheet, 12);
    under.resources = pdf::pdf_object();
    under.media_from_tree = true;
    EXPECT_EQ(test::page_text(under),
              "<</Type /Page /Parent 44 0 R /TrimBox [0 0 320 220] /Contents [46 0 R ]>>");
    EXPECT_EQ(test::page_text(tile_page_under_node({44, 0}, std::span(contents, 1), sheet)),
              "<</Type /Page /Parent 44 0 R /TrimBox [0 0 320 220] /Contents [46 0 R ]>>");
    const pdf::reference kids[] = {{50, 0}, {51, 0}};
    std::string node;
    tile_page_node({3, 0}, kids, sheet, tile_resources(41, 12)).write_to(node);
    EXPECT_EQ(
        node,
        "<</Type /Pages /Parent 3 0 R /Count 2 /Kids [50 0 R 51 0 R] /MediaBox [0 0 320 220] /Resources "
        "<</Font <</Tpage 41 0 R>> /XObject <</P 12 0 R>>>>>>");
}

// The sheet's offsets count in the preferred unit; the overlap ticks and the
// tile number's inset are marks, 5 mm and 2 mm in every unit.
TEST(TileSheet, OffsetsCountInThePreferredUnitAndMarksAreFixed) {
    tile_settings s;
    s.sh_wd = "300";
    s.sh_ht = "300";
    s.prt_wd = "320";  // a sheet smaller than the print area
    s.prt_ht = "290";
    const tile_sheet mm = tile_sheet_values(s, unit::mm);
    EXPECT_DOUBLE_EQ(mm.ml, 5 * 72 / 25.4);
    EXPECT_DOUBLE_EQ(mm.mx, 10 * 72 / 25.4);  // half of 320 - 300 mm, exactly
    EXPECT_DOUBLE_EQ(mm.my, 5 * 72 / 25.4);
    for (const unit u : {unit::mm, unit::cm, unit::in}) {
        const tile_sheet t = tile_sheet_values(s, u);
        EXPECT_DOUBLE_EQ(t.ml, 5 * 72 / 25.4) << geometry::unit_text(u);  // 5 mm
        EXPECT_DOUBLE_EQ(t.li, 2 * 72 / 25.4) << geometry::unit_text(u);  // 2 mm
    }
}

const std::vector<std::string> preset_names = {"Big", "Inch", "custom"};
const std::vector<std::string> preset_values = {
    "Big:type:sheet\rBig:pref_unit:mm\rBig:sh_wd:500\rBig:sh_ht:700\rBig:prt_wd:480\rBig:prt_ht:680\r"
    "Big:bleed:3\rBig:cut_mark_color:Red",
    "Inch:type:sheet\rINCH:pref_unit:in\rInch:sh_wd:12\rInch:prt_ht:10",
    "custom:type:sheet\rcustom:pref_unit:mm\rcustom:sh_wd:999",
};
const tile_presets presets{&preset_names, &preset_values};

TEST(TileSettings, OpeningPresetsAndSwitch) {
    const tile_presets none;
    struct row {
        unit u;
        const char* w;
        const char* h;
        const char* pw;
        const char* ph;
    };
    for (const row& r : {row{unit::mm, "320.00", "475.00", "315.00", "450.00"},
                         row{unit::in, "12.60", "18.70", "12.40", "17.72"},
                         row{unit::cm, "32.00", "47.50", "31.50", "45.00"}}) {
        const tile_settings s = tile_open_settings(none, r.u);
        EXPECT_EQ(s.set_names, -1);
        EXPECT_EQ(s.sh_wd.text(), r.w);
        EXPECT_EQ(s.sh_ht.text(), r.h);
        EXPECT_EQ(s.prt_wd.text(), r.pw);
        EXPECT_EQ(s.prt_ht.text(), r.ph);
        EXPECT_TRUE(s.overlap.empty());
        EXPECT_FALSE(s.duplex);
        EXPECT_TRUE(s.auto_rotate && s.tile_no);
    }
    tile_settings s = tile_open_settings(presets, unit::mm);
    EXPECT_EQ(s.set_names, 0);
    EXPECT_EQ(s.sh_wd.text(), "500.00");
    EXPECT_EQ(s.prt_ht.text(), "680.00");
    s.overlap = "7";
    select_tile_preset(s, 1, presets, unit::mm);  // saved in inches
    EXPECT_EQ(s.sh_wd.text(), "304.80");
    EXPECT_EQ(s.sh_ht.text(), "700.00");  // a key the preset lacks
    EXPECT_EQ(s.prt_ht.text(), "254.00");
    EXPECT_EQ(s.overlap.text(), "7");
    select_tile_preset(s, 1, presets, unit::cm);
    EXPECT_EQ(s.sh_wd.text(), "30.48");
    select_tile_preset(s, 2, presets, unit::mm);  // "Custom" in any case: built-in sizes
    EXPECT_EQ(s.sh_wd.text(), "320.00");
    const tile_settings before = s;
    switch_tile_sizes(s);
    EXPECT_EQ(s.sh_wd.text(), "475.00");
    EXPECT_EQ(s.prt_wd.text(), "450.00");
    switch_tile_sizes(s);
    EXPECT_EQ(s, before);

    change_tile_units(s, unit::mm, unit::in);
    EXPECT_EQ(s.sh_wd.text(), "12.60");
    EXPECT_EQ(s.overlap.text(), "0.28");
}

TEST(TileSettings, TheLineRecordedAndReplayed) {
    test::temp_folder dir;
    tile_settings s = tile_open_settings(presets, unit::mm);
    select_tile_preset(s, 2, presets, unit::mm);
    s.overlap = "10.00";
    EXPECT_EQ(tile_settings_line(s),
              "set_names~2|sh_wd~320.00|sh_ht~475.00|prt_wd~315.00|prt_ht~450.00|overlap~10.00|duplex~0|"
              "auto_rotate~1|tile_no~1");
    base::line_writer out;
    out.open(dir / "step.sts", false);
    write_tile_step(out, s);
    EXPECT_EQ(out.text(), "tile\r\n" + tile_settings_line(s) + "\r\n");

    tile_settings r = tile_open_settings(presets, unit::mm);
    apply_tile_line(r, "SET_NAMES~1|SH_WD~1in|bogus~3|prt_wd~{w}|Duplex~1|tile_no~yes", presets, unit::mm,
                    [](std::string_view v) { return v == "{w}" ? std::string("222") : std::string(v); });
    EXPECT_EQ(r.set_names, 1);
    EXPECT_EQ(r.sh_wd.text(), "25.40");
    EXPECT_EQ(r.prt_wd.text(), "222");
    EXPECT_TRUE(r.duplex);
    EXPECT_FALSE(r.tile_no);
    EXPECT_TRUE(r.auto_rotate);  // absent: as the window opened
    // A preset after a length wins over it; an index outside the list
    // selects nothing.
    apply_tile_line(r, "sh_wd~1|set_names~0", presets, unit::mm);
    EXPECT_EQ(r.sh_wd.text(), "500.00");
    apply_tile_line(r, "set_names~7.9", presets, unit::mm);
    EXPECT_EQ(r.set_names, -1);

    // No preset is written as the popup's row for it, "Custom"; that line
    // and one recorded with "-1" both replay as no preset, keeping the
    // sizes, whatever presets are saved.
    tile_settings custom = tile_open_settings(presets, unit::mm);
    choose_tile_popup_row(custom, 0, presets, unit::mm);
    custom.sh_wd = "123.00";
    const std::string line = tile_settings_line(custom);
    EXPECT_TRUE(line.starts_with("set_names~Custom|sh_wd~123.00|")) << line;
    for (const std::string& replayed : {line, "set_names~-1" + line.substr(line.find('|')),
                                        "set_names~custom" + line.substr(line.find('|'))}) {
        tile_settings back = tile_open_settings(presets, unit::mm);
        ASSERT_EQ(back.set_names, 0);
        apply_tile_line(back, replayed, presets, unit::mm);
        EXPECT_EQ(back, custom) << replayed;
    }
}

// An A2 page in four coloured quarters with a black head mark at the top left.
struct colour {
    int r, g, b;
};
const colour quarters[2][4] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}},
                               {{255, 0, 255}, {0, 255, 255}, {255, 128, 0}, {128, 0, 255}}};
constexpr double a2_w = 1190.55, a2_h = 1683.78;

std::string quarter_page(const colour (&q)[4]) {
    std::string s;
    auto f = [](int v) { return std::to_string(v / 255.0); };
    const double hw = a2_w / 2, hh = a2_h / 2;
    const double xs[4] = {0, hw, 0, hw}, ys[4] = {0, 0, hh, hh};
    for (int i = 0; i < 4; ++i)
        s += f(q[i].r) + " " + f(q[i].g) + " " + f(q[i].b) + " rg " + std::to_string(xs[i]) + " " +
             std::to_string(ys[i]) + " " + std::to_string(hw) + " " + std::to_string(hh) + " re f ";
    return s + "0 0 0 rg 100 1600 60 60 re f";
}

std::string a2_file() {
    test::pdf_builder b;
    for (const auto& q : quarters) {
        test::page_spec p;
        p.media = test::box{0, 0, a2_w, a2_h};
        p.content = quarter_page(q);
        b.add_page(p);
    }
    return b.build();
}

// What keeps a tiled file from holding `pages` nodes of `per_page` tiles
// each under its catalog's tree: each node lists its page's tiles in page
// order and gives them their sheet and resources, which no tile lists
// itself; the tiles are numbered in page order. Empty when all hold.
std::vector<std::string> tile_tree_faults(const test::json_value& doc, std::size_t pages,
                                          std::size_t per_page) {
    std::vector<std::string> faults;
    const std::vector<std::string> tiles = test::qpdf_pages(doc);
    if (tiles.size() != pages * per_page) faults.push_back(std::to_string(tiles.size()) + " tiles");
    if (!test::numbered_in_page_order(doc)) faults.push_back("the tiles are not numbered in page order");
    const std::string tree =
        test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"])["/Pages"].text;
    const test::json_value& root = test::qpdf_object(doc, tree);
    if (root["/Count"].number != static_cast<double>(pages * per_page)) faults.push_back("the tree's /Count");
    if (root["/Kids"].items.size() != pages) faults.push_back("the tree lists no node a page");
    for (std::size_t p = 0; p < root["/Kids"].items.size() && p < pages; ++p) {
        const std::string node_ref = root["/Kids"].items[p].text;
        const test::json_value& node = test::qpdf_object(doc, node_ref);
        const std::string at = "node " + std::to_string(p + 1) + ": ";
        if (node["/Type"].text != "/Pages" || node["/Parent"].text != tree) faults.push_back(at + "no node");
        if (node["/Count"].number != static_cast<double>(per_page)) faults.push_back(at + "/Count");
        if (node["/MediaBox"].is_null() || node["/Resources"].is_null()) faults.push_back(at + "no sheet");
        for (std::size_t t = 0; t < per_page; ++t) {
            const std::size_t k = p * per_page + t;
            if (t >= node["/Kids"].items.size() || k >= tiles.size() ||
                node["/Kids"].items[t].text != tiles[k]) {
                faults.push_back(at + "its kids are not its tiles");
                break;
            }
            const test::json_value& tile = test::qpdf_object(doc, tiles[k]);
            if (tile["/Parent"].text != node_ref) faults.push_back(tiles[k] + " hangs from another node");
            if (!tile["/MediaBox"].is_null() || !tile["/Resources"].is_null())
                faults.push_back(tiles[k] + " lists what its node gives");
        }
    }
    return faults;
}

class TileRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;

    write_outcome run(tile_engine& e, const std::filesystem::path& in) {
        auto bytes = test::read_bytes(in);
        if (!e.analyze(bytes, user)) return {};
        return e.write_pdf(in, {}, user);
    }
};

TEST_F(TileRun, AnA2FileOnA3PlusSheets) {
    state.pref_unit = "mm";
    const auto in = dir / "poster.pdf";
    test::write_bytes(in, a2_file());
    tile_engine e(state);
    apply_tile_line(e.settings(), "prt_wd~300|prt_ht~450|overlap~10|auto_rotate~0", {}, unit::mm);
    const auto out = run(e, in);
    ASSERT_TRUE(out.written) << (user.messages.empty() ? "" : user.messages.back());
    EXPECT_EQ(out.output, dir / "poster_tiled.pdf");
    EXPECT_EQ(out.mess, "Tiled poster_tiled.pdf file created.");
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto sizes = test::pdfinfo_page_sizes(out.output);
    ASSERT_EQ(sizes.size(), 8u);
    for (const auto& s : sizes) {
        EXPECT_NEAR(s.width, 907.09, 0.01);
        EXPECT_NEAR(s.height, 1346.46, 0.01);
    }
    const tile_grid& g = e.grid();
    ASSERT_EQ(g.cols, 2);
    ASSERT_EQ(g.rows, 2);
    const double mx = 28.35, my = 35.43;
    // Where a point of the page lands on the sheet of tile (r, c).
    auto on_sheet = [&](double x, double y, int r, int c) {
        const double dx = c == 0 ? g.esx : -g.htile[1];
        const double dy = r == 0 ? g.esy : -g.vtile[1];
        return std::pair<double, double>{mx + dx + x, my + dy + y};
    };
    const double qx[4] = {300, 900, 300, 900}, qy[4] = {421, 421, 1260, 1260};
    for (int p = 0; p < 2; ++p) {
        for (int t = 0; t < 4; ++t) {
            const int r = t / 2, c = t % 2;
            const auto page = test::render_page(out.output, p * 4 + t + 1, 36);
            ASSERT_TRUE(page);
            // The quarter of the page that this tile holds.
            const int q = r * 2 + c;
            const auto [x, y] = on_sheet(qx[q], qy[q], r, c);
            const test::rgb seen = page->at_point(x, y);
            EXPECT_NEAR(seen.r, quarters[p][q].r, 3) << p << " " << t;
            EXPECT_NEAR(seen.g, quarters[p][q].g, 3) << p << " " << t;
            EXPECT_NEAR(seen.b, quarters[p][q].b, 3) << p << " " << t;
            // Inside the print area but past the page's edge: white.
            const auto [ox, oy] = on_sheet(c == 0 ? -100 : a2_w + 100, r == 0 ? -100 : a2_h + 100, r, c);
            const test::rgb white = page->at_point(ox, oy);
            EXPECT_GT(white.r + white.g + white.b, 740) << p << " " << t;
            if (r == 1 && c == 0) {
                const auto [hx, hy] = on_sheet(130, 1630, r, c);
                const test::rgb head = page->at_point(hx, hy);
                EXPECT_LT(head.r + head.g + head.b, 60) << p;
            }
        }
    }
    // The output's objects: numbered from one with no gap, the tiles in
    // order under the catalog's tree; the four tiles of a page draw that
    // page's one form and every tile sets its text in the one embedded font.
    EXPECT_EQ(test::numbering_faults(out.output), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(out.output);
    ASSERT_TRUE(doc);
    EXPECT_EQ(tile_tree_faults(*doc, 2, 4), std::vector<std::string>{});
    const auto first_font = test::page_resources(*doc, 1, "/Font");
    ASSERT_EQ(first_font.size(), 1u);
    EXPECT_EQ(first_font[0].name, "/Tpage");
    EXPECT_EQ(test::qpdf_object(*doc, first_font[0].ref)["/BaseFont"].text, "/OpenSans");
    EXPECT_NE(test::embedded_font_file(*doc, first_font[0].ref), "");
    std::string form_of_page[2];
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("tile " + std::to_string(k + 1));
        EXPECT_EQ(test::page_resources(*doc, k + 1, "/Font"), first_font);
        const auto forms = test::page_resources(*doc, k + 1, "/XObject");
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(test::qpdf_stream_dictionary(*doc, forms[0].ref)["/Subtype"].text, "/Form");
        std::string& form = form_of_page[k / 4];
        if (form.empty()) form = forms[0].ref;
        EXPECT_EQ(forms[0].ref, form);
    }
    EXPECT_NE(form_of_page[0], form_of_page[1]);
}

TEST_F(TileRun, AutoRotateTurnsTheSheetAndKeepsTheTurn) {
    state.pref_unit = "mm";
    const auto in = dir / "a.pdf.pdf";
    test::write_bytes(in, test::to_form(a2_file(), test::pdf_form::object_streams));
    tile_engine e(state);
    apply_tile_line(e.settings(), "sh_wd~320|sh_ht~475|prt_wd~300|prt_ht~450|overlap~10|duplex~1", {},
                    unit::mm);
    const auto out = run(e, in);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.output, dir / "a_tiled.pdf");
    EXPECT_TRUE(e.switched());
    // The texts change places as they stand.
    EXPECT_EQ(e.settings().sh_wd.text(), "475");
    EXPECT_EQ(e.settings().sh_ht.text(), "320");
    EXPECT_EQ(e.settings().prt_wd.text(), "450");
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto sizes = test::pdfinfo_page_sizes(out.output);
    ASSERT_EQ(sizes.size(), 6u);
    EXPECT_NEAR(sizes[0].width, 1346.46, 0.01);
    EXPECT_NEAR(sizes[0].height, 907.09, 0.01);
}

TEST_F(TileRun, ARotatedFirstPageIsPlannedAsShownAndBadGridsWriteNothing) {
    state.pref_unit = "mm";
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, a2_h, a2_w};
    b.set_root_attributes("/Rotate 90");
    b.add_page(p);
    const auto in = dir / "turned.pdf";
    test::write_bytes(in, b.build());
    tile_engine e(state);
    apply_tile_line(e.settings(), "prt_wd~300|prt_ht~450|overlap~10|auto_rotate~0", {}, unit::mm);
    ASSERT_TRUE(run(e, in).written);
    EXPECT_NEAR(e.grid().page_width, a2_w, 0.01);
    EXPECT_EQ(e.grid().tile_count, 4);
    EXPECT_QPDF_CHECK_OK(dir / "turned_tiled.pdf");

    // A grid that cannot be made stops the file before anything is
    // written: the earlier output stays as it was.
    test::write_bytes(dir / "turned_tiled.pdf", "earlier output");
    apply_tile_line(e.settings(), "overlap~300", {}, unit::mm);
    EXPECT_FALSE(run(e, in).written);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(),
              "Overlap \"300\" must be smaller than the print width and the print height; the print width is "
              "300 mm.");
    EXPECT_EQ(test::read_bytes(dir / "turned_tiled.pdf"), "earlier output");
}

// A long file tiled fifteen to a page: each page's tiles stand under one
// node that gives them their sheet and resources, each page its own; the
// tiles in one place of every page whose label's page number is as wide
// draw with one stream, and each page's tiles share the stream of its
// page's part of the label. A tile costs its page object, which lists no
// box but its trim and no resources, and its row in the table.
TEST_F(TileRun, TheTilesOfAPageShareItsNodeAndTheirPlacesShareTheirDrawing) {
    state.pref_unit = "mm";
    test::pdf_builder b;
    constexpr int pages = 100, per_page = 15;
    for (int k = 0; k < pages; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = "0 0 0 1 k 10 10 " + std::to_string(10 + k) + " 20 re f";
        b.add_page(p);
    }
    const auto in = dir / "long.pdf";
    test::write_bytes(in, b.build());
    tile_engine e(state);
    apply_tile_line(e.settings(), "sh_wd~85|sh_ht~80|prt_wd~75|prt_ht~70|overlap~5|auto_rotate~0|tile_no~1",
                    {}, unit::mm);
    const auto out = run(e, in);
    ASSERT_TRUE(out.written) << (user.messages.empty() ? "" : user.messages.back());
    EXPECT_QPDF_CHECK_OK(out.output);
    EXPECT_EQ(test::numbering_faults(out.output), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(out.output);
    ASSERT_TRUE(doc);
    EXPECT_EQ(tile_tree_faults(*doc, pages, per_page), std::vector<std::string>{});
    ASSERT_EQ((*doc)["pages"].items.size(), static_cast<std::size_t>(pages * per_page));
    const auto contents_of = [&](int page, int tile) {
        const auto& item = (*doc)["pages"].items[static_cast<std::size_t>(page * per_page + tile)];
        std::vector<std::string> refs;
        for (const auto& c : test::qpdf_object(*doc, item["object"].text)["/Contents"].items)
            refs.push_back(c.text);
        return refs;
    };
    // Pages 1 to 9, 10 to 99 and 100: three sets of fifteen drawings.
    std::map<std::string, std::set<int>> places_of;
    std::set<std::string> labels;
    std::string last_forms;
    for (int p = 0; p < pages; ++p) {
        const auto forms = test::page_resources(*doc, p * per_page + 1, "/XObject");
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0].name, "/P");
        EXPECT_NE(forms[0].ref, last_forms);
        last_forms = forms[0].ref;
        const std::string label = contents_of(p, 0).at(1);
        EXPECT_TRUE(labels.insert(label).second) << p;
        for (int t = 0; t < per_page; ++t) {
            const auto refs = contents_of(p, t);
            ASSERT_EQ(refs.size(), 2u);
            EXPECT_EQ(refs[1], label);
            places_of[refs[0]].insert(t);
        }
    }
    EXPECT_EQ(places_of.size(), 3u * per_page);
    for (const auto& [ref, places] : places_of) EXPECT_EQ(places.size(), 1u) << ref;
    EXPECT_EQ(test::stream_data(out.output, contents_of(41, 0)[1]),
              "BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Page 42   )Tj ET\r");
    const std::string file = test::read_bytes(out.output);
    std::size_t bytes = 0;
    for (const auto& page : (*doc)["pages"].items)
        bytes += test::raw_object(file, page["object"].text).size();
    EXPECT_LT(static_cast<double>(bytes) / (pages * per_page), 125) << bytes;
    // The whole file, the embedded font aside, a tile at a time.
    const auto font = test::page_resources(*doc, 1, "/Font");
    ASSERT_EQ(font.size(), 1u);
    const std::size_t font_bytes =
        test::raw_object(
            file,
            test::qpdf_resolved(*doc, test::qpdf_object(*doc, font[0].ref)["/FontDescriptor"])["/FontFile2"]
                .text)
            .size();
    EXPECT_LT(static_cast<double>(file.size() - font_bytes) / (pages * per_page), 200) << file.size();
}

// The drawings of the tiles are written once a grid: pages alike add none,
// and pages of ever new sizes keep no more than a few sets.
TEST(TileDrawings, PagesAlikeShareOneSetAndManySizesKeepAFew) {
    const tile_sheet sheet = worked_sheet(true);
    const auto numbers = [](const std::vector<pdf::reference>& refs) {
        std::vector<std::int64_t> n;
        for (const pdf::reference& r : refs) n.push_back(r.number);
        return n;
    };
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        tile_drawings drawings(out, sheet);
        const auto g = *plan_tile_grid(700, 500, 300, 200, 20, false).grid;
        const std::vector<std::int64_t> first = numbers(drawings.of(g, 0, tile_label_lead(0)));
        EXPECT_EQ(first.size(), 9u);
        for (int p = 1; p < 9; ++p) EXPECT_EQ(numbers(drawings.of(g, 0, tile_label_lead(p))), first);
        EXPECT_EQ(drawings.streams_written(), 9u);
        // A turned form, a wider page number and another grid draw apart.
        EXPECT_NE(numbers(drawings.of(g, 90, tile_label_lead(0))), first);
        EXPECT_NE(numbers(drawings.of(g, 0, tile_label_lead(9))), first);
        EXPECT_EQ(drawings.streams_written(), 27u);
        for (int k = 0; k < 100; ++k) {
            const auto other = *plan_tile_grid(700 + k, 500, 300, 200, 20, false).grid;
            drawings.of(other, 0, 0);
            EXPECT_LE(drawings.sets_kept(), tile_drawings::most_kept);
        }
        // The first set left the few kept: it is written again, once.
        const std::size_t before = drawings.streams_written();
        drawings.of(g, 0, tile_label_lead(0));
        drawings.of(g, 0, tile_label_lead(1));
        EXPECT_EQ(drawings.streams_written(), before + 9);
    });
    EXPECT_NE(bytes.find("(Tile 3x3)Tj ET\r"), std::string::npos);
}

// Of several files a page too small for the overlap names its file, as a
// run of one names the page alone; the file before it is written, and the
// run's summary follows the refusal.
TEST(TileRuns, OfSeveralFilesAPageTooSmallForTheOverlapNamesItsFile) {
    test::temp_folder dir;
    const auto pages_of = [](std::vector<test::box> boxes) {
        test::pdf_builder b;
        for (const test::box& box : boxes) {
            test::page_spec p;
            p.media = box;
            b.add_page(p);
        }
        return b.build();
    };
    const test::box a4{0, 0, 595.28, 841.89}, card{0, 0, 85, 55};
    test::write_bytes(dir / "a.pdf", pages_of({a4, a4}));
    test::write_bytes(dir / "b.pdf", pages_of({a4, card}));
    const auto tools = tools::builtin_tools();
    test::recording_user_port user;
    const std::string line = "prt_wd~100|prt_ht~100|overlap~40";
    scripts::run_step_on_all(tools, "tile", line, {dir / "a.pdf", dir / "b.pdf"}, user);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0], "Page 2 of b.pdf must be wider and higher than Overlap \"40\".");
    EXPECT_EQ(user.messages[1], "Tiled a_tiled.pdf file created.\r1 of the 2 files was not written.");
    EXPECT_QPDF_CHECK_OK(dir / "a_tiled.pdf");
    EXPECT_FALSE(std::filesystem::exists(dir / "b_tiled.pdf"));
    test::recording_user_port alone;
    scripts::run_step_on_all(tools, "tile", line, {dir / "b.pdf"}, alone);
    EXPECT_EQ(alone.messages,
              std::vector<std::string>{"Page 2 must be wider and higher than Overlap \"40\"."});
}

// Duplex over three pages: the first two back each other tile for tile, and
// the third has no page to back it, so each of its tiles is followed by a
// blank sheet and the run says so. Read from the file: in page order the
// sheets go in twos, front and back, and no back draws a tile of its
// front's page or of another front (only its partner page's, or nothing);
// each blank back renders white.
TEST_F(TileRun, DuplexWithAnOddPageCountBacksTheLastPageWithBlanks) {
    test::pdf_builder b;
    for (int k = 0; k < 3; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 700, 500};
        p.content = "0 0 1 rg 0 0 700 500 re f";
        b.add_page(p);
    }
    const auto in = dir / "three.pdf";
    test::write_bytes(in, test::to_form(b.build(), test::pdf_form::xref_stream));
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        state.pref_unit = unit;
        tile_engine e(state);
        // About 300 by 100 points: three columns. (35.28 mm is 100.006 pt, whose
        // six rows fall 0.025 pt short of the page's 500 once the length goes
        // unrounded to the count; 35.3 mm keeps them.)
        apply_tile_line(e.settings(),
                        "sh_wd~110mm|sh_ht~40mm|prt_wd~105.83mm|prt_ht~35.3mm|overlap~7.06mm|duplex~1", {},
                        geometry::unit_from_text(unit));
        const auto out = run(e, in);
        ASSERT_TRUE(out.written);
        EXPECT_EQ(out.mess,
                  "Tiled three_tiled.pdf file created.\rTurn over the side edge.\rPage 3 has no page to back "
                  "it, so its tiles have blank backs.");
        ASSERT_EQ(e.grid().cols, 3);
        EXPECT_QPDF_CHECK_OK(out.output);
        const int tiles = int(e.grid().tile_count);
        const int sheets = int(test::pdfinfo_page_sizes(out.output).size());
        ASSERT_EQ(sheets, 4 * tiles);
        const auto doc = test::qpdf_json_pages(out.output);
        ASSERT_TRUE(doc);
        const auto form_of = [&](int sheet) {
            const auto forms = test::page_resources(*doc, sheet, "/XObject");
            return forms.empty() ? std::string() : forms[0].ref;
        };
        std::vector<std::string> page_forms;  // each source page's form, as its first tile draws it
        for (const int first_tile : {1, 2, 2 * tiles + 1}) page_forms.push_back(form_of(first_tile));
        ASSERT_NE(page_forms[0], page_forms[1]);
        ASSERT_NE(page_forms[1], page_forms[2]);
        for (int front = 1; front < sheets; front += 2) {
            SCOPED_TRACE("sheet " + std::to_string(front));
            const std::string f = form_of(front), k = form_of(front + 1);
            if (front < 2 * tiles) {
                EXPECT_EQ(f, page_forms[0]);
                EXPECT_EQ(k, page_forms[1]);
                continue;
            }
            EXPECT_EQ(f, page_forms[2]);
            EXPECT_EQ(k, "");
            const auto blank = test::render_page(out.output, front + 1, 36);
            ASSERT_TRUE(blank);
            EXPECT_EQ(blank->pixels.find_first_not_of('\xff'), std::string::npos);
        }
    }
    // The step says the same and writes as many sheets.
    test::recording_user_port step_user;
    const auto step = scripts::run_step_on_each(
        tools::builtin_tools(), "tile",
        "pref_unit~cm|sh_wd~11|sh_ht~4|prt_wd~10.583|prt_ht~3.53|overlap~0.706|duplex~1", {in}, step_user);
    ASSERT_EQ(step.reports.size(), 1u);
    const std::filesystem::path written = step.reports[0].output;
    ASSERT_FALSE(step_user.messages.empty());
    EXPECT_EQ(step_user.messages.back(),
              "Tiled three_tiled.pdf file created.\rTurn over the side edge.\rPage 3 has no page to back it, "
              "so its tiles have blank backs.");
    EXPECT_QPDF_CHECK_OK(written);
    EXPECT_EQ(test::pdfinfo_page_sizes(written).size(), 4u * 18u);
}

// Two-sided tiles are turned over the side edge, and the run says so: each
// back tile, rendered, shows the back page's red patch where the sheet,
// turned over its side edge, puts the front page's patch behind it. The
// back page is the front page mirrored (its patch at W - x), so a back tile
// shows its patch exactly mirrored about the sheet's middle: left edge at
// the sheet's width less the front patch's right edge. Every tile that
// shows the patch is checked. One page alone has no back and names no turn.
TEST_F(TileRun, DuplexBacksStandBehindTheirFrontsOverTheSideEdge) {
    state.pref_unit = "mm";
    const double W = 700, H = 500;
    // A patch that straddles two tiles across and two up.
    const double x = 195, y = 80, side = 40;
    test::pdf_builder b;
    for (const double at : {x, W - x - side}) {
        test::page_spec p;
        p.media = test::box{0, 0, W, H};
        p.content = "1 0 0 rg " + geometry::short_number(at) + " " + geometry::short_number(y) + " " +
                    geometry::short_number(side) + " " + geometry::short_number(side) + " re f";
        b.add_page(p);
    }
    const auto in = dir / "two.pdf";
    test::write_bytes(in, b.build());
    tile_engine e(state);
    // A sheet of 110 x 40 mm: tiles of 300 x 100 pt, three columns.
    apply_tile_line(e.settings(),
                    "sh_wd~110|sh_ht~40|prt_wd~105.83|prt_ht~35.3|overlap~7.06|duplex~1|tile_no~0", {},
                    unit::mm);
    const auto out = run(e, in);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.mess, "Tiled two_tiled.pdf file created.\rTurn over the side edge.");
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto sheets = static_cast<int>(test::pdfinfo_page_sizes(out.output).size());
    ASSERT_EQ(sheets, 2 * e.grid().tile_count);
    struct patch {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        bool seen() const { return right >= 0; }
    };
    const auto red_patch = [](const test::rendered_page& page) {
        patch p;
        for (int py = 0; py < page.height; ++py)
            for (int px = 0; px < page.width; ++px) {
                const std::size_t i = (static_cast<std::size_t>(py) * page.width + px) * 3;
                const auto r = static_cast<unsigned char>(page.pixels[i]),
                           g = static_cast<unsigned char>(page.pixels[i + 1]),
                           bl = static_cast<unsigned char>(page.pixels[i + 2]);
                if (r > 200 && g < 80 && bl < 80)
                    p.left = std::min(p.left, px), p.right = std::max(p.right, px),
                    p.top = std::min(p.top, py), p.bottom = std::max(p.bottom, py);
            }
        return p;
    };
    int checked = 0;
    for (int front = 1; front < sheets; front += 2) {
        const auto f = test::render_page(out.output, front, 144);
        const auto k = test::render_page(out.output, front + 1, 144);
        ASSERT_TRUE(f && k);
        const patch pf = red_patch(*f), pk = red_patch(*k);
        EXPECT_EQ(pf.seen(), pk.seen()) << "sheet " << front;
        if (!pf.seen() || !pk.seen()) continue;
        ++checked;
        EXPECT_NEAR(pk.left, f->width - 1 - pf.right, 1) << "sheet " << front;
        EXPECT_NEAR(pk.right, f->width - 1 - pf.left, 1) << "sheet " << front;
        EXPECT_NEAR(pk.top, pf.top, 1) << "sheet " << front;
        EXPECT_NEAR(pk.bottom, pf.bottom, 1) << "sheet " << front;
    }
    EXPECT_EQ(checked, 4);

    // One page: no back, so no turn; its tiles have blank backs.
    test::pdf_builder one;
    test::page_spec p;
    p.media = test::box{0, 0, W, H};
    one.add_page(p);
    const auto single = dir / "one.pdf";
    test::write_bytes(single, one.build());
    const auto alone = run(e, single);
    ASSERT_TRUE(alone.written);
    EXPECT_EQ(
        alone.mess,
        "Tiled one_tiled.pdf file created.\rPage 1 has no page to back it, so its tiles have blank backs.");
    EXPECT_QPDF_CHECK_OK(alone.output);
    EXPECT_EQ(int(test::pdfinfo_page_sizes(alone.output).size()), 2 * e.grid().tile_count);
}

TEST_F(TileRun, AReplayedStepWritesTheSameBytesAndDropsFailedFiles) {
    const auto a = dir / "a.pdf";
    const auto bad = dir / "bad.pdf";
    test::write_bytes(a, a2_file());
    test::write_bytes(bad, "no pdf");
    const auto tools = tools::builtin_tools();
    const std::string line =
        "set_names~-1|sh_wd~320|sh_ht~475|prt_wd~300|prt_ht~450|overlap~10|duplex~1|auto_rotate~1|tile_no~1";
    const auto first = scripts::run_step_on_each(tools, "tile", line, {a, bad}, user);
    ASSERT_EQ(first.reports.size(), 2u);
    ASSERT_TRUE(first.reports[0].ok);
    EXPECT_FALSE(first.reports[1].ok);
    const std::string bytes = test::read_bytes(first.reports[0].output);
    const auto second = scripts::run_step_on_each(tools, "tile", line, {a}, user);
    ASSERT_TRUE(second.reports[0].ok);
    EXPECT_EQ(test::read_bytes(second.reports[0].output), bytes);
    EXPECT_QPDF_CHECK_OK(second.reports[0].output);
}

// The page's far edges are drawn from where the page exactly stands in its
// tile, not from the three decimals its placement is written with: a page
// 238.0007 pt wide centred in a 4 in (288 pt) print area stands from
// 24.99965 to 263.00035 (written 263.001 when the edge was reached from the
// written 25). Under every unit, the page upright or turned.
TEST_F(TileRun, ThePageEdgesStandWhereThePageExactlyStands) {
    struct unit_case {
        const char* unit;
        const char* four_inches;
    };
    const unit_case units[] = {{"mm", "101.6"}, {"cm", "10.16"}, {"in", "4"}};
    auto f3 = [](double v) { return geometry::stream_number(v, 3); };
    for (const int turn : {0, 90, 180, 270}) {
        // The box is inherited, so it keeps every digit.
        test::pdf_builder b;
        b.set_root_attributes("/MediaBox [0 0 238.0007 150] /Rotate " + std::to_string(turn));
        test::page_spec p;
        p.content = "0 0 1 rg 0 0 238.0007 150 re f";
        b.add_page(p);
        const std::string pdf = b.build();
        const bool quarter = turn % 180 != 0;
        const double W = quarter ? 150 : 238.0007, H = quarter ? 238.0007 : 150;
        // By hand: the page centred on the 288 pt print area.
        const std::string right = f3((288 + W) / 2) + " " + f3((288 - H) / 2) + " m " + f3((288 + W) / 2) +
                                  " " + f3((288 + H) / 2) + " l s\r";
        for (const unit_case& u : units) {
            SCOPED_TRACE(std::string(u.unit) + " turned " + std::to_string(turn));
            const std::string four = u.four_inches;
            const std::string line = "sh_wd~" + four + "|sh_ht~" + four + "|prt_wd~" + four + "|prt_ht~" +
                                     four + "|overlap~0|auto_rotate~0|tile_no~0|pref_unit~" + u.unit;
            const auto in = dir / (std::string("edge_") + u.unit + std::to_string(turn) + ".pdf");
            test::write_bytes(in, pdf);
            const auto run = scripts::run_step_on_each(tools::builtin_tools(), "tile", line, {in}, user);
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
            EXPECT_QPDF_CHECK_OK(run.reports[0].output);
            const std::string bytes = test::read_bytes(run.reports[0].output);
            EXPECT_NE(bytes.find(right), std::string::npos) << right;
        }
    }
}

// A4 portrait, A4 landscape, an A4 portrait page turned a quarter (shown
// landscape) and an A5 portrait page, each filled blue over its whole box,
// with named destinations on the landscape page (its object number in
// `landscape`).
std::string mixed_shapes_file() {
    test::pdf_builder b;
    const double a4w = 595.28, a4h = 841.89, a5w = 419.53, a5h = 595.28;
    const auto fill = [](double w, double h) {
        return "0 0 1 rg 0 0 " + geometry::short_number(w) + " " + geometry::short_number(h) + " re f";
    };
    struct shape {
        double w, h;
        int rotate;
    };
    int landscape = 0;
    for (const shape& sh :
         {shape{a4w, a4h, 0}, shape{a4h, a4w, 0}, shape{a4w, a4h, 90}, shape{a5w, a5h, 0}}) {
        test::page_spec p;
        p.media = test::box{0, 0, sh.w, sh.h};
        if (sh.rotate != 0) p.rotate = sh.rotate;
        p.content = fill(sh.w, sh.h);
        const int n = b.add_page(p);
        if (landscape == 0 && sh.w > sh.h) landscape = n;
    }
    const std::string page = std::to_string(landscape) + " 0 R";
    b.set_catalog_extra("/Names << /Dests << /Names [(fit) [" + page + " /Fit] (inside) [" + page +
                        " /XYZ 800 500 0] (outside) [" + page + " /XYZ 1000 300 0]] >> >>");
    return b.build();
}

// Tiles of 150 x 150 mm (425.197 pt) on sheets of that size, no overlap:
// cols = ceil((W - 425.197) / 425.197) + 1, rows likewise. By hand:
//   A4 portrait 595.28 x 841.89:  ceil(0.40) + 1 = 2 across, ceil(0.98) + 1 = 2 up: 4 tiles;
//   A4 landscape 841.89 x 595.28: 2 x 2: 4 tiles;
//   A4 turned 90, shown 841.89 x 595.28: 2 x 2: 4 tiles;
//   A5 portrait 419.53 x 595.28: 1 across, 2 up: 2 tiles.
const char* const mixed_line =
    "sh_wd~150|sh_ht~150|prt_wd~150|prt_ht~150|overlap~0|auto_rotate~1|tile_no~0|duplex~0";

class TileMixedRun : public TileRun {
protected:
    write_outcome run_mixed_shapes(const std::string& more = "") {
        state.pref_unit = "mm";
        const auto in = dir / "mixed.pdf";
        test::write_bytes(in, mixed_shapes_file());
        tile_engine e(state);
        apply_tile_line(e.settings(), std::string(mixed_line) + more, {}, unit::mm);
        return run(e, in);
    }
};

// Every page's whole area stands on its own tiles: the blue pixels of its
// tiles, rendered, add up to the page's area (the tiles do not overlap),
// whatever its shape beside the first page's. Back to back, the A5 page
// shares the 2 x 2 grid of the page it backs (16 tiles), and the tiles of
// each pair, fronts and backs in turn, show both pages whole.
TEST_F(TileMixedRun, EveryPageShowsItsWholeAreaOnItsTiles) {
    const double a4 = 595.28 * 841.89, a5 = 419.53 * 595.28;
    struct group {
        int tiles;
        double area;
    };
    struct tile_case {
        const char* more;
        std::vector<group> groups;  // runs of sheets in page-tree order
    };
    const tile_case cases[] = {
        {"", {{4, a4}, {4, a4}, {4, a4}, {2, a5}}},
        {"|duplex~1", {{8, a4 + a4}, {8, a4 + a5}}},
    };
    for (const tile_case& c : cases) {
        SCOPED_TRACE(c.more);
        const auto out = run_mixed_shapes(c.more);
        ASSERT_TRUE(out.written) << (user.messages.empty() ? "" : user.messages.back());
        EXPECT_QPDF_CHECK_OK(out.output);
        const auto sizes = test::pdfinfo_page_sizes(out.output);
        int sheets = 0;
        for (const group& g : c.groups) sheets += g.tiles;
        EXPECT_EQ(static_cast<int>(sizes.size()), sheets);
        constexpr int dpi = 36;
        const double pixel = (72.0 / dpi) * (72.0 / dpi);  // points squared
        int sheet = 1;
        for (std::size_t k = 0; k < c.groups.size(); ++k) {
            double shown = 0;
            for (int t = 0; t < c.groups[k].tiles && sheet <= static_cast<int>(sizes.size()); ++t, ++sheet) {
                EXPECT_NEAR(sizes[static_cast<std::size_t>(sheet - 1)].width, 425.20, 0.01);
                const auto page = test::render_page(out.output, sheet, dpi);
                ASSERT_TRUE(page);
                std::int64_t blue = 0;
                for (std::size_t i = 0; i + 2 < page->pixels.size(); i += 3) {
                    const auto r = static_cast<unsigned char>(page->pixels[i]),
                               g = static_cast<unsigned char>(page->pixels[i + 1]),
                               b = static_cast<unsigned char>(page->pixels[i + 2]);
                    if (b > 128 && r < 128 && g < 128) ++blue;
                }
                shown += static_cast<double>(blue) * pixel;
            }
            // The frame and outline lines and the pixels along the edges
            // take well under two in a hundred.
            EXPECT_NEAR(shown / c.groups[k].area, 1.0, 0.02) << "group " << k + 1;
        }
    }
}

// A destination opens the tile that shows its spot, at that spot; one
// whose spot no tile shows opens the tile that shows the nearest, read by
// qpdf. On the landscape page
// (2 x 2 tiles): esx = (2 x 425.197 - 841.89) / 2 = 4.252 and esy =
// (850.394 - 595.28) / 2 = 127.557, so the second column begins at
// 425.197 - 4.252 = 420.945 and the second row at 425.197 - 127.557 =
// 297.640 of the page. (800, 500) stands in row 2, column 2: the fourth
// tile of the page, output page 4 + 4 = 8, at 800 - 420.945 = 379.055
// across and 500 - 297.640 = 202.360 up. (1000, 300) lies past the last
// column's right edge, 846.142: no tile shows it. A /Fit opens the page's
// first tile, output page 5.
TEST_F(TileMixedRun, ADestinationOpensTheTileShowingItsSpotOrGoes) {
    const auto out = run_mixed_shapes();
    ASSERT_TRUE(out.written);
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto doc = test::qpdf_json(out.output);
    ASSERT_TRUE(doc);
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    const auto resolved = [&](const test::json_value& v) -> const test::json_value& {
        return test::qpdf_resolved(*doc, v);
    };
    const auto& root = resolved(test::qpdf_object(*doc, "trailer")["/Root"]);
    std::map<std::string, const test::json_value*> named;
    const auto walk = [&](const test::json_value& node, const auto& self) -> void {
        const auto& pairs = resolved(node["/Names"]);
        for (std::size_t k = 0; k + 1 < pairs.items.size(); k += 2) {
            std::string name = pairs.items[k].text;
            if (name.rfind("u:", 0) == 0) name = name.substr(2);
            named[name] = &resolved(pairs.items[k + 1]);
        }
        for (const auto& kid : resolved(node["/Kids"]).items) self(resolved(kid), self);
    };
    walk(resolved(resolved(root["/Names"])["/Dests"]), walk);
    // The spot past the right edge opens the tile nearest it, at the
    // nearest spot of the page it shows: the page's right edge, 841.89 -
    // 420.945 = 420.945 across (the tile runs on 4.25 pt past the page,
    // showing none of it), 300 - 297.640 = 2.360 up.
    ASSERT_EQ(named.count("outside"), 1u);
    const auto page_of = [&](const test::json_value& d) {
        const auto at = std::find(pages.begin(), pages.end(), d.items.at(0).text);
        return at == pages.end() ? 0 : static_cast<int>(at - pages.begin()) + 1;
    };
    ASSERT_EQ(named.count("inside"), 1u);
    const test::json_value& inside = *named["inside"];
    ASSERT_EQ(inside.items.size(), 5u);
    EXPECT_EQ(page_of(inside), 8);
    EXPECT_NEAR(inside.items[2].number, 379.055, 0.01);
    EXPECT_NEAR(inside.items[3].number, 202.360, 0.01);
    ASSERT_EQ(named.count("fit"), 1u);
    EXPECT_EQ(page_of(*named["fit"]), 5);
    const test::json_value& outside = *named["outside"];
    ASSERT_EQ(outside.items.size(), 5u);
    EXPECT_EQ(page_of(outside), 8);
    EXPECT_NEAR(outside.items[2].number, 420.945, 0.01);
    EXPECT_NEAR(outside.items[3].number, 2.360, 0.01);
}

}  // namespace
}  // namespace orvane
