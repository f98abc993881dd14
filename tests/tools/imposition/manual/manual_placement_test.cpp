// The manual imposition placement engine: clicks on page list cells.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_placement.h"

namespace orvane {
namespace {

manual_row page(std::string w, std::string h, std::string r = "", std::string x = "", std::string y = "",
                std::string scale = "1", std::string sheet = "") {
    return {"1", w, h, sheet, r, x, y, scale};
}

manual_layout two_rows(manual_row prev, manual_row clicked) {
    manual_layout l;
    l.sheet_no = "1";
    l.sheet_count = 1;
    l.rows = {std::move(prev), std::move(clicked)};
    l.current_page = 0;
    return l;
}

struct direction_case {
    const char* name;
    manual_direction d;
    manual_row prev, clicked;
    const char* gx;
    const char* gy;
    const char* x;
    const char* y;
};

TEST(ManualDirections, TablesPutThePageBesideThePreviousOne) {
    const direction_case cases[] = {
        {"right, both upright", manual_direction::right, page("100", "150", "", "10.00", "200.00"),
         page("100", "150"), "5", "0", "115.00", "200.00"},
        {"right after 90", manual_direction::right, page("100", "150", "90", "10", "20"), page("100", "150"),
         "5", "0", "165.00", "120.00"},
        {"right, 90 after 270", manual_direction::right, page("100", "150", "270", "300", "250"),
         page("80", "150", "90"), "5", "0", "305.00", "170.00"},
        {"right, 90 after 90 keeps tops level", manual_direction::right,
         page("100", "150", "90", "10", "20.5"), page("60", "150", "90"), "0", "0", "160.00", "20.5"},
        {"left, both upright", manual_direction::left, page("100", "150", "", "100.00", "200.00"),
         page("50", "150"), "5", "0", "45.00", "200.00"},
        {"left copies the text", manual_direction::left, page("100", "150", "", "100", "12.5"),
         page("50", "150"), "0", "0", "50.00", "12.5"},
        {"left, 270 after 270", manual_direction::left, page("100", "80", "270", "300", "50"),
         page("100", "60", "270"), "0", "0", "220.00", "50"},
        {"above, both upright", manual_direction::above, page("100", "50", "", "20.00", "150.00"),
         page("100", "40"), "0", "5", "20.00", "95.00"},
        {"above, no gutter", manual_direction::above, page("100", "50", "", "20.00", "150.00"),
         page("100", "40"), "0", "0", "20.00", "100.00"},
        {"above after 270", manual_direction::above, page("60", "80", "270", "200", "300"), page("100", "40"),
         "0", "0", "120.00", "240.00"},
        {"above, half-scale 180 after 90", manual_direction::above, page("100", "150", "90", "20", "30"),
         page("100", "40", "180", "", "", "0.5"), "0", "0", "70.00", "10.00"},
        {"below, both upright", manual_direction::below, page("100", "50", "", "10.00", "50.00"),
         page("100", "100"), "0", "5", "10.00", "155.00"},
        {"below, no gutter", manual_direction::below, page("100", "50", "", "10.00", "50.00"),
         page("100", "100"), "0", "0", "10.00", "150.00"},
        {"below, 180 after half-scale 90", manual_direction::below,
         page("100", "150", "90", "20", "30", "0.5"), page("100", "40", "180"), "0", "0", "120.00", "80.00"},
        {"below after 180", manual_direction::below, page("60", "150", "180", "200", "10"), page("100", "40"),
         "0", "0", "140.00", "200.00"},
        {"below copies X", manual_direction::below, page("60", "150", "", "57", "10"),
         page("100", "40", "90"), "0", "0", "57", "10.00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto l = two_rows(k.prev, k.clicked);
        l.g_x = k.gx;
        l.g_y = k.gy;
        manual_direction_placement(l, 1, k.d);
        EXPECT_EQ(l.rows[1][col_x], k.x);
        EXPECT_EQ(l.rows[1][col_y], k.y);
        EXPECT_EQ(l.rows[1][col_sheet], "1");
        EXPECT_EQ(l.prev_page, 0);
        EXPECT_EQ(l.current_page, 1);
    }
}

TEST(ManualDirections, GuardLeavesPlacedAndOversizeRowsToTheGutterAlone) {
    // Already on a sheet: only the gutter moves it, on every click.
    auto l = two_rows(page("100", "150", "", "10", "20"), page("100", "150", "", "300", "400", "1", "2"));
    l.g_x = "5";
    manual_direction_placement(l, 1, manual_direction::right);
    l.current_page = 0;
    manual_direction_placement(l, 1, manual_direction::right);
    EXPECT_EQ(l.rows[1][col_x], "310.00");
    EXPECT_EQ(l.rows[1][col_y], "400");
    EXPECT_EQ(l.rows[1][col_sheet], "2");
    // An oversize row gets no sheet; an empty X becomes the gutter value.
    auto o = two_rows(page("100", "150", "", "10", "20"), page("500", "500", "x"));
    o.g_y = "5";
    manual_direction_placement(o, 1, manual_direction::below);
    EXPECT_EQ(o.rows[1][col_sheet], "");
    EXPECT_EQ(o.rows[1][col_y], "5.00");
    // A previous row turned by an angle no table knows: the sheet, no position.
    auto a = two_rows(page("100", "150", "45", "10", "20"), page("100", "150", "", "7", "8"));
    manual_direction_placement(a, 1, manual_direction::left);
    EXPECT_EQ(a.rows[1][col_sheet], "1");
    EXPECT_EQ(a.rows[1][col_x], "7.00");
    EXPECT_EQ(a.rows[1][col_y], "8");
}

TEST(ManualDirections, APreviousRowThatNamesNoRowPlacesNothing) {
    for (int prev : {-1, 5}) {
        auto l = two_rows(page("100", "150", "", "10", "20"), page("100", "150", "", "7", "8"));
        l.g_x = "5";
        l.current_page = prev;
        manual_direction_placement(l, 1, manual_direction::right);
        EXPECT_EQ(l.rows[1][col_x], "7") << prev;
        EXPECT_EQ(l.rows[1][col_y], "8") << prev;
        EXPECT_EQ(l.current_page, 1);
    }
    auto l = two_rows(page("100", "150"), page("100", "150"));
    manual_direction_placement(l, 9, manual_direction::right);  // a clicked row past the end
    EXPECT_EQ(l.current_page, 0);
}

TEST(ManualDirections, AutoFillStopsAtTheUsableEdge) {
    manual_layout l;
    l.sheet_no = "1";
    l.sh_wd = "320";
    l.right_m = "10";
    l.g_x = "5";
    l.rside = true;
    l.auto_fill = true;
    l.rows = {page("100", "150", "", "0", "200"), page("100", "150"), page("100", "150"), page("100", "150")};
    l.current_page = 0;
    manual_direction_placement(l, 1, manual_direction::right);
    EXPECT_EQ(l.rows[1][col_x], "105.00");
    EXPECT_EQ(l.rows[2][col_x], "210.00");  // ends at 310, on the limit: placed
    EXPECT_EQ(l.rows[3][col_x], "");
    EXPECT_EQ(l.rows[3][col_sheet], "");
    EXPECT_FALSE(l.auto_fill);
    EXPECT_FALSE(l.rside);
    EXPECT_EQ(l.current_page, 1);
}

TEST(ManualSizeQuestions, FitTurnOrFullSize) {
    struct c {
        std::deque<bool> answers;
        const char* r;
        const char* scale;
    };
    const c cases[] = {
        {{true, true, true}, "90", "0.8"},
        {{true, true, false}, "", "0.64"},
        {{true, false}, "", "1"},
        {{false}, "X", "1"},
    };
    for (const auto& k : cases) {
        manual_layout l;
        l.prt_wd = "320";
        l.prt_ht = "460";
        l.rows = {page("500", "400", "X"), page("500", "400", "X")};
        test::recording_user_port user;
        user.answers = k.answers;
        base::random_source rnd(1);
        const auto r = manual_cell_click(l, 1, col_r, user, rnd);
        EXPECT_FALSE(r.consumed);
        EXPECT_EQ(l.rows[1][col_r], k.r);
        EXPECT_EQ(l.rows[1][col_scale], k.scale);
        EXPECT_EQ(l.current_page, k.answers.front() ? 1 : 0);
    }
    // No size: no fit is written.
    manual_layout z;
    z.rows = {page("0", "400", "X")};
    test::recording_user_port user;
    user.answers = {true, true, true};
    manual_size_questions(z, 0, user);
    EXPECT_EQ(z.rows[0][col_r], "X");
    EXPECT_EQ(z.rows[0][col_scale], "1");
}

TEST(ManualClick, QuarterTurnsCycleAndOtherAnglesStay) {
    manual_row r = page("100", "150", "", "5", "6");
    const char* seen[] = {"90", "180", "270", ""};
    for (const char* s : seen) {
        manual_quarter_turn(r);
        EXPECT_EQ(r[col_r], s);
    }
    r[col_r] = "45";
    manual_quarter_turn(r);
    EXPECT_EQ(r[col_r], "45");
    EXPECT_EQ(r[col_x], "5");
}

TEST(ManualClick, SheetColumnAsksAndIsConsumed) {
    manual_layout l;
    l.sheet_no = "2";
    l.rows = {page("100", "150"), page("100", "150", "90", "5", "6", "0.5", "2"),
              page("1", "1", "", "", "", "1", "2.0")};
    test::recording_user_port user;
    base::random_source rnd(1);
    user.answers = {true, true, false};
    EXPECT_TRUE(manual_cell_click(l, 0, col_sheet, user, rnd).consumed);
    EXPECT_EQ(l.rows[0][col_sheet], "2");
    EXPECT_EQ(l.rows[0][col_x], "");
    EXPECT_TRUE(manual_cell_click(l, 1, col_sheet, user, rnd).consumed);
    EXPECT_EQ(l.rows[1], (manual_row{"1", "100", "150", "", "90", "", "", "0.5"}));
    EXPECT_TRUE(manual_cell_click(l, 2, col_sheet, user, rnd).consumed);
    EXPECT_EQ(l.rows[2][col_sheet], "2.0");
    EXPECT_EQ(user.questions, (std::vector<std::string>{"Change sheet number ?", "Remove from Sheet 2 ?",
                                                        "Change sheet number ?"}));
}

TEST(ManualClick, WithoutDirectionTheRowJoinsTheSheetWhereItStands) {
    manual_layout l;
    l.sheet_no = "3";
    l.rows = {page("100", "150", "", "1", "2", "1", "1"), page("100", "150", "", "4", "5")};
    test::recording_user_port user;
    base::random_source rnd(1);
    manual_cell_click(l, 0, col_page, user, rnd);
    EXPECT_EQ(l.rows[0][col_sheet], "1");
    manual_cell_click(l, 1, col_x, user, rnd);
    EXPECT_EQ(l.rows[1][col_sheet], "3");
    EXPECT_EQ(l.rows[1][col_x], "4");
    EXPECT_EQ(l.loc_x, "4");
    EXPECT_EQ(l.prev_page, 0);
    EXPECT_EQ(l.current_page, 1);
}

// Under Free Rotate a click on R or Scale opens the cell for typing; the
// layer arrows wait until a click places again, and a sheet-column click
// leaves them as they are.
TEST(ManualClick, FreeRotateCellsHoldTheLayerArrowsUntilTheNextPlacingClick) {
    manual_layout l;
    l.sheet_no = "1";
    l.free_rotate = true;
    l.rows = {page("100", "150", "", "1", "2", "1", "1"), page("100", "150")};
    test::recording_user_port user;
    base::random_source rnd(1);
    for (int column : {col_r, col_scale}) {
        l.layer_enabled = true;
        const auto r = manual_cell_click(l, 0, column, user, rnd);
        EXPECT_TRUE(r.edit_cell) << column;
        EXPECT_FALSE(r.consumed) << column;
        EXPECT_FALSE(l.layer_enabled) << column;
    }
    user.answers = {false};
    manual_cell_click(l, 1, col_sheet, user, rnd);
    EXPECT_FALSE(l.layer_enabled);
    manual_cell_click(l, 1, col_page, user, rnd);
    EXPECT_TRUE(l.layer_enabled);
    // Without Free Rotate the R cell turns the page instead of opening.
    l.free_rotate = false;
    const auto turned = manual_cell_click(l, 0, col_r, user, rnd);
    EXPECT_FALSE(turned.edit_cell);
    EXPECT_EQ(l.rows[0][col_r], "90");
    EXPECT_TRUE(l.layer_enabled);
}

TEST(ManualRandom, StaysInItsBoundsAndPassesOversizeRows) {
    for (const char* left : {"10", "200"}) {  // 200 reverses the range on a 320 sheet
        manual_layout l;
        l.sheet_no = "1";
        l.sh_wd = "320";
        l.sh_ht = "475";
        l.left_m = left;
        l.bottom_m = "12.5";
        l.arbitrary = true;
        for (int i = 0; i < 40; ++i) l.rows.push_back(page("100", "150", i % 7 == 3 ? "X" : ""));
        test::recording_user_port user;
        base::random_source rnd(42);
        manual_cell_click(l, 2, col_page, user, rnd);
        EXPECT_FALSE(l.arbitrary);
        const double lo = std::min(std::stod(left), 320 - std::stod(left));
        const double hi = std::max(std::stod(left), 320 - std::stod(left));
        for (std::size_t i = 0; i < l.rows.size(); ++i) {
            const auto& r = l.rows[i];
            if (i < 2 || r[col_r] == "X") {
                EXPECT_EQ(r[col_sheet], "") << i;
                continue;
            }
            EXPECT_EQ(r[col_sheet], "1");
            const int a = std::stoi(r[col_r]), x = std::stoi(r[col_x]), y = std::stoi(r[col_y]);
            EXPECT_TRUE(a >= 0 && a <= 360);
            EXPECT_TRUE(x >= static_cast<int>(lo) && x <= static_cast<int>(hi)) << x;
            EXPECT_TRUE(y >= 12 && y <= 462) << y;
            EXPECT_EQ(r[col_x].find('.'), std::string::npos);
        }
    }
}

manual_layout fill_layout(int rows) {
    manual_layout l;
    l.sheet_no = "3";
    l.sheet_count = 3;
    l.sh_wd = "320";
    l.sh_ht = "475";
    l.prt_wd = "315";
    l.prt_ht = "450";
    l.left_m = "2.5";
    l.top_m = "12.5";
    l.bottom_m = "12.5";
    // Without cut marks the pages fill the print area edge to edge; the
    // marks' room inside it is read from the written sheet in the engine's
    // print-area test.
    l.cut_mark = false;
    l.auto_fill_pages = true;
    for (int i = 0; i < rows; ++i) l.rows.push_back(page("105", "148"));
    return l;
}

TEST(ManualAutoFill, AllPagesOverflowToANewSheet) {
    auto l = fill_layout(13);  // three rows of three fit; the tenth page overflows
    test::recording_user_port user;
    base::random_source rnd(1);
    EXPECT_FALSE(manual_cell_click(l, 0, col_page, user, rnd).consumed);
    EXPECT_EQ(l.rows[0][col_x], "2.5");
    EXPECT_EQ(l.rows[0][col_y], "462.5");
    EXPECT_EQ(l.rows[1][col_x], "107.5");
    EXPECT_EQ(l.rows[3][col_y], "314.5");
    EXPECT_EQ(l.rows[8][col_sheet], "3");
    EXPECT_EQ(l.rows[9][col_sheet], "4");
    EXPECT_EQ(l.rows[9][col_y], "462.5");
    EXPECT_EQ(l.sheet_count, 4);
    EXPECT_EQ(l.sheet_no, "4");
    EXPECT_FALSE(l.auto_fill_pages);
}

TEST(ManualAutoFill, SheetStopsAtTheFirstPageThatDoesNotFitAndDuplexTakesEverySecondRow) {
    auto l = fill_layout(24);
    l.auto_fill_pages = false;
    l.auto_fill_sheet = true;
    l.duplex = true;
    test::recording_user_port user;
    base::random_source rnd(1);
    manual_cell_click(l, 0, col_page, user, rnd);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(l.rows[static_cast<std::size_t>(i)][col_sheet], i % 2 ? "" : "3") << i;
    EXPECT_EQ(l.rows[18][col_sheet], "");
    EXPECT_EQ(l.sheet_count, 3);
    EXPECT_FALSE(l.auto_fill_sheet);
}

TEST(ManualAutoFill, RefusedClearingChangesNothing) {
    auto l = fill_layout(3);
    l.rows[1][col_sheet] = "3";
    l.rows[1][col_x] = "9";
    const auto before = l.rows;
    test::recording_user_port user;
    user.answers = {false};
    base::random_source rnd(1);
    EXPECT_TRUE(manual_cell_click(l, 0, col_page, user, rnd).consumed);
    EXPECT_EQ(l.rows, before);
    EXPECT_TRUE(l.auto_fill_pages);
    EXPECT_EQ(user.questions, (std::vector<std::string>{"This sheet has contents. Clear its contents ?"}));
}

// Auto Fill Sheet with uniform pages: the first sheet takes as many pages
// as its print width (no wider than the sheet leaves beside the left margin)
// and the height between the margins hold, counted by
// hand here with the gutters between pages. Sizes carried in inches or with
// decimals add up with binary noise (3 x 88.9 is 266.70000000000005), and
// an exact fit still holds.
TEST(ManualAutoFill, UniformPagesFillWhatTheSheetHolds) {
    struct size {
        const char* w;
        const char* h;
    };
    const size sizes[] = {{"85", "55"},  {"90", "50"}, {"90", "55"},     {"105", "148"},    {"148", "210"},
                          {"99", "210"}, {"50", "50"}, {"88.9", "50.8"}, {"101.6", "152.4"}};
    struct sheet {
        const char* w;
        const char* h;
        const char* prt_wd;
    };
    const sheet sheets[] = {{"320", "450", "310"}, {"320", "475", "315"},       {"320", "450", "266.7"},
                            {"297", "420", "287"}, {"304.8", "457.2", "304.8"}, {"500", "707", "490"}};
    const auto by_hand = [](double room, double len, double gutter) {
        std::int64_t k = 0;
        while ((k + 1) * len + k * gutter <= room + 0.01 * 25.4 / 72) ++k;
        return k;
    };
    int cases = 0;
    for (const auto& z : sizes) {
        for (const auto& sh : sheets) {
            for (const char* gutter : {"0", "5", "0.3"}) {
                ++cases;
                manual_layout l;
                l.sheet_no = "1";
                l.sheet_count = 1;
                l.sh_wd = sh.w;
                l.sh_ht = sh.h;
                l.prt_wd = sh.prt_wd;
                l.left_m = "2.5";
                l.top_m = "12.5";
                l.bottom_m = "7.5";
                l.g_x = l.g_y = gutter;
                l.cut_mark = false;  // the marks' room: the engine's print-area test
                l.auto_fill_sheet = true;
                const double w = std::stod(z.w), h = std::stod(z.h), g = std::stod(gutter);
                // The rows keep to the print width and to the sheet beside
                // the left margin (12 x 18 in has no room for the 2.5 mm).
                const double across = std::min(std::stod(sh.prt_wd), std::stod(sh.w) - 2.5);
                const std::int64_t expected =
                    by_hand(across, w, g) * by_hand(std::stod(sh.h) - 7.5 - 12.5, h, g);
                for (std::int64_t i = 0; i < expected + 3; ++i) l.rows.push_back(page(z.w, z.h));
                test::recording_user_port user;
                base::random_source rnd(1);
                manual_cell_click(l, 0, col_page, user, rnd);
                std::int64_t placed = 0;
                for (const auto& r : l.rows) placed += r[col_sheet] == "1";
                EXPECT_EQ(placed, expected) << z.w << " x " << z.h << " on " << sh.w << " x " << sh.h
                                            << ", print width " << sh.prt_wd << ", gutter " << gutter;
            }
        }
    }
    EXPECT_EQ(cases, 9 * 6 * 3);
}

// Auto Fill Sheet beside typed margins, Auto Centre on and off: 30 cards
// of 90 x 55 mm on the 320 x 475 mm sheet with its 315 x 450 mm print area.
// Every card lies in the print area the margins set, as far as it lies on
// the sheet; its footprint is read from the cells here (X and Y the upright
// card's top left corner, Y counted down from the sheet's top edge). L M 40
// and T M 60 push the print area 35 mm past the right and bottom edges: the
// cards keep to 40..320 across and 60..475 down, 3 columns of 90 and 7 rows
// of 55 in the 415 mm left.
TEST(ManualAutoFill, CardsStayInThePrintAreaBesideTypedMarginsCentredOrNot) {
    struct margins {
        const char* left;
        const char* top;
        std::int64_t placed;  // 3 columns of 90 fit 280 mm or more across
    };
    const margins rows[] = {
        {"40", "60", 3 * 7},     // 280 across, 415 down
        {"2.5", "12.5", 3 * 8},  // the print area centred: 315 by 450
        {"0", "0", 3 * 8},       // at the top left corner: 315 by 450
        {"5", "25", 3 * 8},      // 315 by 450
        {"150", "200", 1 * 5},   // 170 across, 275 down
    };
    for (const auto& m : rows) {
        for (const bool centre : {false, true}) {
            SCOPED_TRACE(std::string("L M ") + m.left + ", T M " + m.top + (centre ? ", Auto Centre" : ""));
            manual_layout l;
            l.sheet_no = "1";
            l.sheet_count = 1;
            l.sh_wd = "320", l.sh_ht = "475", l.prt_wd = "315", l.prt_ht = "450";
            l.left_m = m.left;
            manual_left_margin_changed(l);
            l.top_m = m.top;
            manual_top_margin_changed(l);
            l.cut_mark = false;  // the marks' room: the engine's print-area test
            l.auto_fill_sheet = true;
            l.centre_page = centre;
            for (int i = 0; i < 30; ++i) l.rows.push_back(page("90", "55"));
            test::recording_user_port user;
            base::random_source rnd(1);
            manual_cell_click(l, 0, col_page, user, rnd);
            const double lm = std::stod(m.left), tm = std::stod(m.top);
            const double right = std::min(lm + 315, 320.0), foot = std::min(tm + 450, 475.0);
            std::int64_t placed = 0;
            for (const auto& r : l.rows) {
                if (r[col_sheet] != "1") continue;
                ++placed;
                const double x = std::stod(r[col_x]), y = std::stod(r[col_y]);
                EXPECT_GE(x, lm - 0.001);
                EXPECT_LE(x + 90, right + 0.001);
                EXPECT_GE(y - 55, tm - 0.001);
                EXPECT_LE(y, foot + 0.001);
            }
            EXPECT_EQ(placed, m.placed);
        }
    }
}

TEST(ManualCentre, EqualGapsOnOppositeSides) {
    manual_layout l;
    l.sheet_no = "1";
    l.sh_wd = "320";
    l.sh_ht = "475";
    l.left_m = "1.5";
    l.right_m = "1.5";
    l.top_m = "12.5";
    l.bottom_m = "12.5";
    l.rows = {page("210", "297", "", "10", "307", "1", "1"), page("10", "10", "", "0", "0", "1", "2")};
    manual_centre(l);
    EXPECT_EQ(l.rows[0][col_x], "55");
    EXPECT_EQ(l.rows[0][col_y], "386");
    EXPECT_EQ(l.rows[1][col_x], "0");

    manual_layout m;
    m.sheet_no = "1";
    m.sh_wd = "320";
    m.sh_ht = "475";
    m.rows = {page("100", "150", "", "0", "150", "1", "1"), page("100", "150", "90", "100", "0", "1", "1")};
    manual_centre(m);
    EXPECT_EQ(m.rows[0][col_x], "35");
    EXPECT_EQ(m.rows[0][col_y], "312.5");
    EXPECT_EQ(m.rows[1][col_x], "135");
    EXPECT_EQ(m.rows[1][col_y], "162.5");
}

}  // namespace
}  // namespace orvane
