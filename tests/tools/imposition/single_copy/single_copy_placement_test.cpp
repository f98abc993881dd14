#include <gtest/gtest.h>

#include "geometry/page_box.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/single_copy/single_copy_marks.h"
#include "tools/imposition/single_copy/single_copy_placement.h"

namespace orvane {
namespace {

using test::occurrences;

// The grid of the worked example: two by two cells of 210 by 297 mm.
single_copy_sheet_input grid_2x2() {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.ocol = 2, l.orow = 2, l.stacks = 4;
    l.plm = 10, l.pbm = l.ptm = 20, l.gutter_wd = 5, l.gutter_ht = 5;
    l.sheet_ht = 640;
    in.settings.page_number = true;
    return in;
}

// The texts of the cells, split where each cell frame opens.
std::vector<std::string> cells_of(const std::string& t) {
    std::vector<std::string> out;
    for (auto p = t.find("q 1 0 0 1 "); p != std::string::npos;) {
        const auto next = t.find("q 1 0 0 1 ", p + 1);
        out.push_back(t.substr(p, next == std::string::npos ? std::string::npos : next - p));
        p = next;
    }
    return out;
}

// Every corner is its exact length in points, written by the content
// stream's own rule (10 mm is 28.346457 pt, never the 28.35 of two
// decimals): the cells stand where the layout counted them.
TEST(single_copy_placement, worked_example) {
    const std::vector<std::int64_t> pages{5, 7, 9};
    const auto c = test::sheet_context(grid_2x2(), pages);
    const std::int64_t side[] = {5, 7, 9, 0};
    EXPECT_EQ(sheet_cells(c, {0, side}),
              "q 1 0 0 1 28.346457 915.590551 cm q \r/P5 Do Q\r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw "
              "297.637795 -10 Td "
              "(1)Tj ET\r Q\r"
              "q 1 0 0 1 637.795276 915.590551 cm q \r/P7 Do Q\r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw "
              "297.637795 -10 Td "
              "(2)Tj ET\r Q\r"
              "q 1 0 0 1 28.346457 59.527559 cm q \r/P9 Do Q\r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 297.637795 "
              "-10 Td "
              "(3)Tj ET\r Q\r"
              "q 1 0 0 1 637.795276 59.527559 cm q \rQ\r Q\r");
}

TEST(single_copy_placement, numbers_and_scale) {
    auto in = grid_2x2();
    in.settings.job_desc_size = "8.5";
    in.layout.scale_str = " 0.5 0 0 0.5 0 0 cm ";
    const std::vector<std::int64_t> pages{7, 5, 7};
    const std::int64_t side[] = {7, 7, 12};  // 12 is no page of the list; the fourth item is missing
    const auto cells = cells_of(sheet_cells(test::sheet_context(in, pages), {0, side}));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_NE(
        cells[0].find(
            " 0.5 0 0 0.5 0 0 cm /P7 Do Q\r1 1 1 1 k BT /Tpage 8.5 Tf 0 Tc 0 Tw 297.637795 -8.5 Td (1)Tj"),
        std::string::npos)
        << cells[0];
    EXPECT_NE(cells[1].find("(1)Tj"), std::string::npos);
    EXPECT_NE(cells[2].find("(0)Tj"), std::string::npos);
    EXPECT_EQ(cells[3], "q 1 0 0 1 637.795276 59.527559 cm q \rQ\r Q\r");
    in.settings.page_number = false;
    EXPECT_EQ(occurrences(sheet_cells(test::sheet_context(in, pages), {0, side}), "BT"), 0);
}

TEST(single_copy_placement, orientation_turns) {
    const std::string quarter = geometry::rotate_page(0, 0, 595.28, 841.89, 90);
    const std::string back_quarter = geometry::rotate_page(0, 0, 595.28, 841.89, 270);
    const std::string half = geometry::rotate_page(0, 0, 595.28, 841.89, 180);
    EXPECT_EQ(quarter, "1 0 0 1 0.000 595.280 cm 0 -1 1 0 0 0 cm ");
    struct row {
        bool duplex;
        std::int64_t side;
        bool horizontal;
        char pmode;
        std::string turn;
    };
    const row rows[] = {
        {false, 0, true, 'L', quarter}, {false, 1, true, 'L', quarter}, {false, 1, false, 'P', ""},
        {true, 0, true, 'L', quarter},  {true, 0, false, 'P', ""},      {true, 1, true, 'L', back_quarter},
        {true, 1, false, 'L', quarter}, {true, 1, true, 'P', ""},       {true, 1, false, 'P', half},
        {true, 2, false, 'P', ""},
    };
    for (const auto& r : rows) {
        auto in = test::sheet_input();
        in.settings.duplex = r.duplex;
        in.settings.hor_ver = {r.horizontal, !r.horizontal};
        in.layout.pmode = r.pmode;
        const std::int64_t side[] = {5};
        const auto t = sheet_cells(test::sheet_context(in), {r.side, side});
        EXPECT_EQ(t.substr(0, t.find("/P5")), "q 1 0 0 1 155.905512 252.283465 cm q " + r.turn + "\r")
            << r.duplex << r.side << r.horizontal << r.pmode;
    }
}

TEST(single_copy_placement, fold_panels) {
    const std::pair<const char*, std::int64_t> rows[] = {
        {"0", 1},
        {"1", 2},
        {"2", 3},
        {"2.0", 3},
        {"-1", 1},
        {"", 1},
        // A text that is no count folds nothing (every run refuses it first).
        {"2.9", 1},
        {"0.9", 1},
        {"x", 1},
        {"1e9", 1},
        {"2x", 1}};
    for (const auto& [text, panels] : rows) EXPECT_EQ(fold_panels(text), panels) << text;
}

TEST(single_copy_grid_marks, worked_example) {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.bl = 3, l.blo = 2, l.bll = 5, l.pw = 216, l.ph = 303, l.twd = 210, l.tht = 297;
    in.settings.cut_marks = true;
    in.settings.fold_h = "1";
    const std::int64_t side[] = {5};
    const auto t = sheet_cells(test::sheet_context(in), {0, side});
    const auto marks = t.substr(t.find("0 0 0 1 K\r"));
    EXPECT_EQ(marks.rfind("0 0 0 1 K\r8.5 -5.67 m 8.5 -19.84 l s\r603.78 -5.67 m 603.78 -19.84 l s\r306.14 "
                          "-5.67 m 306.14 -19.84 l s\r",
                          0),
              0u);
    EXPECT_NE(marks.find("617.95 8.5 m 632.13 8.5 l s\r617.95 850.39 m 632.13 850.39 l s\r Q\r"),
              std::string::npos)
        << marks;
    // Bottom and top groups with their fold, left and right without.
    EXPECT_EQ(occurrences(marks, " l s\r"), 3 + 3 + 2 + 2);
    in.settings.cut_mark_color = "";
    EXPECT_NE(sheet_cells(test::sheet_context(in), {0, side}).find("0 0 0 1 K\r"), std::string::npos);
    in.settings.cut_marks = false;
    EXPECT_EQ(sheet_cells(test::sheet_context(in), {0, side}).find(" K\r"), std::string::npos);
}

TEST(single_copy_grid_marks, outer_and_inner_edges) {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.ocol = 3, l.orow = 2, l.stacks = 6, l.pw = 90, l.ph = 100, l.plm = 10, l.ptm = 20, l.gutter_wd = 5,
    l.gutter_ht = 5;
    l.blo = 1, l.bll = 2;
    in.settings.cut_marks = true;
    const std::int64_t side[] = {1, 2, 3, 4, 5, 0};
    auto cells = cells_of(sheet_cells(test::sheet_context(in), {0, side}));
    ASSERT_EQ(cells.size(), 6u);
    const int expected[] = {4, 2, 4, 4, 2, 4};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(occurrences(cells[k], " l s\r"), expected[k]) << k;
    // The top-left cell: top group first, then left.
    EXPECT_NE(
        cells[0].find("0 286.3 m 0 291.97 l s\r255.12 286.3 m 255.12 291.97 l s\r-2.83 0 m -8.5 0 l s\r"),
        std::string::npos)
        << cells[0];
    // The cursor: next column, then back to the left and one row down.
    EXPECT_EQ(cells[1].rfind("q 1 0 0 1 297.637795 1006.299213 cm q \r", 0), 0u) << cells[1];
    EXPECT_EQ(cells[3].rfind("q 1 0 0 1 28.346457 708.661417 cm q \r", 0), 0u) << cells[3];
    in.settings.inner = true;
    cells = cells_of(sheet_cells(test::sheet_context(in), {0, side}));
    for (const auto& cell : cells) EXPECT_EQ(occurrences(cell, " l s\r"), 8);
    in.layout.ocol = 1, in.layout.orow = 1, in.layout.stacks = 1, in.settings.inner = false;
    EXPECT_EQ(occurrences(sheet_cells(test::sheet_context(in), {0, side}), " l s\r"), 8);
}

// Two manual cells of 100 by 50 mm: upright at (10, 20), turned at (120, 20).
single_copy_sheet_input manual() {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.manual = true;
    l.card_wd = 100, l.card_ht = 50;
    l.ocol = 2, l.orow = 1, l.stacks = 2;
    l.front = {{10, 20, 0}, {120, 20, 90}};
    l.back = {l.front[1], l.front[0]};
    in.pg_width = 283.46, in.pg_height = 141.73;
    return in;
}

TEST(single_copy_manual_cells, fronts_backs_and_endings) {
    auto in = manual();
    const std::int64_t side[] = {5, 6};
    const auto front = sheet_cells(test::sheet_context(in), {0, side});
    EXPECT_EQ(
        front,
        "q 1 0 0 1 28.346457 56.692913 cm q \r/P5 Do\r Q\r Q\r"
        "q 1 0 0 1 340.15748 56.692913 cm q \r1 0 0 1 0.000 283.460 cm 0 -1 1 0 0 0 cm /P6 Do\r Q\r Q\r");
    // The back: cell 1 mirrors front cell 2, turned the other way.
    const auto back = sheet_cells(test::sheet_context(in), {1, side});
    EXPECT_EQ(back.substr(0, back.find("/P5")),
              "q 1 0 0 1 425.19685 56.692913 cm q \r1 0 0 1 141.730 0.000 cm 0 1 -1 0 0 0 cm ");
    EXPECT_NE(back.find("q 1 0 0 1 595.275591 56.692913 cm q \r/P6 Do\r Q\r Q\r"), std::string::npos) << back;
    // Without duplex every side uses the front cells.
    in.settings.duplex = false;
    EXPECT_EQ(sheet_cells(test::sheet_context(in), {1, side}), front);
    // Cut marks follow the page on the same line as the first closing.
    in.settings.cut_marks = true;
    const auto c = test::sheet_context(in);
    const auto marks = single_copy_cut_marks(c.s(), c.pg_width, c.pg_height, geometry::unit::mm);
    EXPECT_NE(sheet_cells(c, {0, side}).find("/P5 Do\r" + marks + " Q\r Q\r"), std::string::npos);
    EXPECT_EQ(occurrences(sheet_cells(c, {0, side}), " K\r"), 0);
}

TEST(single_copy_manual_cells, scale_empty_cells_and_half_turns) {
    auto in = manual();
    in.settings.cut_marks = true;
    in.layout.scale_str = " 0.5 0 0 0.5 0 0 cm ";
    const std::int64_t side[] = {5, 0};
    const auto t = sheet_cells(test::sheet_context(in), {0, side});
    // The scale stays inside the page's own group, so the cut marks around it
    // are not scaled a second time.
    EXPECT_NE(t.find("\rq 0.5 0 0 0.5 0 0 cm /P5 Do Q\r"), std::string::npos) << t;
    // An empty turned cell's marks stand the way its page would.
    const auto empty = t.substr(t.find("q 1 0 0 1 340.15748"));
    EXPECT_EQ(empty.find("q 1 0 0 1 340.15748 56.692913 cm q \r1 0 0 1 0.000 "), 0u) << empty;
    // A "Vertical" back half-turns a turned cell within its own box.
    in.settings.hor_ver = {false, true};
    in.layout.scale_str.clear();
    in.settings.cut_marks = false;
    const std::int64_t both[] = {5, 6};
    const auto back = sheet_cells(test::sheet_context(in), {1, both});
    EXPECT_EQ(back.substr(0, back.find("/P5")), "q 1 0 0 1 425.19685 56.692913 cm q " +
                                                    geometry::rotate_page(0, 0, 141.73, 283.46, 180) + "\r" +
                                                    geometry::rotate_page(0, 0, 283.46, 141.73, 270));
    EXPECT_TRUE(test::q_balanced(back));
}

}  // namespace
}  // namespace orvane
