// Work and turn, work and tumble: the cell counts, the pairing of fronts and
// backs, the page objects, placements and marks as exact texts, and whole
// files rendered: every back at its front's mirror position.
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "scripts/headless_host.h"
#include "sheet_marks/sheet_marks.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_halves.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

// Rounding to two decimals of a point gives sizes a little off the exact length: 100 mm is
// 283.4646 pt and comes out as 283.46. The layout has to count and fit such pages as if they were
// exact.
geometry::rect page_mm(double w, double h) {
    return {0, 0, geometry::round_decimal(w / 25.4 * 72, 2), geometry::round_decimal(h / 25.4 * 72, 2)};
}

// Returned by value, so a test can change its copy without touching the next case. Columns and
// rows are left alone here; the cases that need a typed count set it themselves.
ups_settings count_settings() {
    ups_settings s;
    s.cut_marks = false;
    s.prt_wd = "600", s.prt_ht = "400", s.sh_wd = "620", s.sh_ht = "420";
    s.xg = "5", s.yg = "5", s.c_margin = "10";
    return s;
}

// Print area 600 x 400 mm, pages of 100 x 140, gutters 5, centre margin
// 10, no marks. A count typed across the halves is laid out as typed: an
// odd one, whose middle column (or row) would back itself, is refused by
// name with the most the halves hold. Across for work and turn: upright
// 6 x 100 + 4 x 5 + 10 = 630 of 600, 5 then made even: 4; turned 4 x 140 +
// 2 x 5 + 10 = 580 fits: 4. Up for work and tumble: 2 x 140 + 10 = 290
// fits, 3 x 140 + 5 + 10 = 435 does not: 2.
TEST(ups_halves, cell_counts_of_the_first_page) {
    // One call of ups_halves_layout and what it must give back. The cells cover the whole sheet,
    // fronts and backs together, so 4 columns by 3 rows count as 12, and a refusal goes with 0.
    struct row {
        const char* name;
        halves_axis axis;
        std::string columns, rows, prt_wd, prt_ht, c_margin;
        std::int64_t cells;
        bool untick;
        std::string said;  // the refusal; empty where the cells are laid out
    };
    // The first row works out as 4 columns by 3 rows turned (3 x 100 + 2 x 5 = 310 of 400 up), 12
    // cells, against 4 by 2 = 8 upright. With 2 columns typed it is 2 by 3 = 6 against 2 by 2 = 4,
    // so the pages are turned again.
    const row rows[] = {
        {"turn: the turned trial wins", halves_axis::side_by_side, "", "", "600", "400", "10", 12, true, ""},
        {"turn: 2 typed columns, turned", halves_axis::side_by_side, "2", "", "600", "400", "10", 6, true,
         ""},
        {"turn: 3 columns", halves_axis::side_by_side, "3", "", "600", "400", "10", 0, false,
         "Columns \"3\" is odd: Work & Turn places the backs in as many columns as the fronts; at most 4 "
         "fit."},
        {"turn: 1 column", halves_axis::side_by_side, "1", "", "600", "400", "10", 0, false,
         "Columns \"1\" is odd: Work & Turn places the backs in as many columns as the fronts; at most 4 "
         "fit."},
        {"turn: 5 columns", halves_axis::side_by_side, "5", "2", "600", "400", "10", 0, false,
         "Columns \"5\" is odd: Work & Turn places the backs in as many columns as the fronts; at most 4 "
         "fit."},
        // 4 x 100 + 2 x 5 + 10 = 420 across, 2 x 140 + 5 = 285 up.
        {"turn: 4 columns", halves_axis::side_by_side, "4", "2", "600", "400", "10", 8, false, ""},
        // 2 x 100 + 10 = 210 of 200 upright, 2 x 140 + 10 turned: none fit.
        {"turn: 3 columns where none fit", halves_axis::side_by_side, "3", "", "200", "400", "10", 0, false,
         "Columns \"3\" is odd: Work & Turn places the backs in as many columns as the fronts; 2 do not "
         "fit."},
        {"tumble: columns not made even", halves_axis::head_to_foot, "", "", "600", "400", "10", 10, false,
         ""},
        {"tumble: print height 500 gives 2 rows", halves_axis::head_to_foot, "", "", "600", "500", "10", 10,
         false, ""},
        {"tumble: 3 rows", halves_axis::head_to_foot, "1", "3", "600", "400", "10", 0, false,
         "Rows \"3\" is odd: Work & Tumble places the backs in as many rows as the fronts; at most 2 fit."},
        {"tumble: 2 rows", halves_axis::head_to_foot, "1", "2", "600", "400", "10", 2, false, ""},
        // An odd count along the halves is laid out as typed.
        {"tumble: 3 columns", halves_axis::head_to_foot, "3", "2", "600", "400", "10", 6, false, ""},
        {"turn: 1 row", halves_axis::side_by_side, "4", "1", "600", "400", "10", 4, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = count_settings();
        s.columns = r.columns, s.rows = r.rows, s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht,
        s.c_margin = r.c_margin;
        const auto got = ups_halves_layout(s, page_mm(100, 140), unit::mm, r.axis);
        EXPECT_EQ(got.layout.cells(), r.cells);
        // True is expected just where the turned trial wins. A tie stays upright: 4 typed columns
        // by 2 rows make 8 cells either way, so that row expects false.
        EXPECT_EQ(got.untick_mixed_and_back_side, r.untick);
        // Compared on the rows that are laid out as well, so a layout that succeeds must leave the
        // message empty.
        EXPECT_EQ(got.message, r.said);
    }
    auto s = count_settings();
    s.prt_ht = "500";
    // The table compares the product of columns and rows, so the row count is checked here by
    // itself. Three rows need 3 x 140 + 5 + 10 = 435 of 500 and would fit, but an odd count across
    // the halves drops to 2. Turned pages would give 4 by 4 = 16 cells at this height; the 10
    // expected in the table means the tumbled sheet stays upright.
    EXPECT_EQ(ups_halves_layout(s, page_mm(100, 140), unit::mm, halves_axis::head_to_foot).layout.orow, 2);
    // 300 wide, pages of 90, gutter 5, centre margin 10: 3 fit, made even.
    s = count_settings();
    s.prt_wd = "300";
    // One typed row takes the row count out of the comparison. Turned pages also come to 2 across
    // (2 x 140 + 10 = 290 of 300), so the answer is 2 whichever way the pages lie.
    s.rows = "1";
    EXPECT_EQ(ups_halves_layout(s, page_mm(90, 140), unit::mm, halves_axis::side_by_side).layout.ocol, 2);
    // Side register marks keep 5 mm on each side.
    s = count_settings();
    s.prt_wd = "215", s.rows = "1", s.c_margin = "10", s.xg = "0";
    EXPECT_EQ(ups_halves_layout(s, page_mm(100, 140), unit::mm, halves_axis::side_by_side).layout.ocol, 2);
    s.r_mark = true;
    // The pair needs 2 x 100 + 10 = 210. The width of 215 holds it without the marks, but 215 - 2
    // x 5 = 205 does not, and a half without a column leaves 0 rather than a lone front column.
    EXPECT_EQ(ups_halves_layout(s, page_mm(100, 140), unit::mm, halves_axis::side_by_side).layout.ocol, 0);
}

TEST(ups_halves, sheet_counts_and_pairs) {
    // Arguments are pages, then cells on a sheet. Fronts and backs share the sheet, so each page
    // uses one cell and the division rounds up: 8 pages in 6 cells need 2 sheets, 8 in 3 need 3.
    EXPECT_EQ(ups_halves_sheet_count(8, 4), 2);
    EXPECT_EQ(ups_halves_sheet_count(8, 6), 2);
    EXPECT_EQ(ups_halves_sheet_count(6, 6), 1);
    EXPECT_EQ(ups_halves_sheet_count(8, 3), 3);
    // No cells must give no sheets; a plain division would divide by zero here.
    EXPECT_EQ(ups_halves_sheet_count(8, 0), 0);

    const std::vector<std::int64_t> eight{1, 2, 3, 4, 5, 6, 7, 8}, six{1, 2, 3, 4, 5, 6},
        ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    using v = std::vector<std::int64_t>;
    // Arguments are the page list, the index of the sheet's first page, the cells on the sheet and
    // whether spare cells stay blank. Neighbouring pages form a pair: the first goes to the
    // fronts, the second to the backs, half the cells each.
    auto p = ups_halves_pairs(eight, 0, 8, false);
    EXPECT_EQ(p.fronts, (v{1, 3, 5, 7}));
    EXPECT_EQ(p.backs, (v{2, 4, 6, 8}));
    // Four columns leave two in each half, and every row of backs is reversed across: (2, 4), (6,
    // 8) become (4, 2), (8, 6). Page 2 then lands on the outer edge, the mirror position of page
    // 1.
    EXPECT_EQ(ups_back_order(p.backs, 4, 2, halves_axis::side_by_side), (v{4, 2, 8, 6}));
    // Head to foot, the order of the rows is reversed and each row keeps its own order: (2, 4),
    // (6, 8) become (6, 8), (2, 4).
    EXPECT_EQ(ups_back_order(p.backs, 2, 4, halves_axis::head_to_foot), (v{6, 8, 2, 4}));

    p = ups_halves_pairs(six, 0, 8, true);
    EXPECT_EQ(p.fronts, (v{1, 3, 5, 0}));
    // A blank is carried as 0 and is mirrored like a page, so the empty back lies behind the empty
    // front: (6, 0) becomes (0, 6).
    EXPECT_EQ(ups_back_order(p.backs, 4, 2, halves_axis::side_by_side), (v{4, 2, 0, 6}));
    EXPECT_EQ(ups_back_order(p.backs, 2, 4, halves_axis::head_to_foot), (v{6, 0, 2, 4}));
    p = ups_halves_pairs(six, 0, 8, false);
    // Without blanks the spare pair starts over from the sheet's first pair, giving fronts 1, 3,
    // 5, 1 with backs 2, 4, 6, 2. Fronts and backs must start over together or a repeated front
    // would get the wrong back.
    EXPECT_EQ(p.fronts, (v{1, 3, 5, 1}));
    EXPECT_EQ(ups_back_order(p.backs, 4, 2, halves_axis::side_by_side), (v{4, 2, 2, 6}));
    EXPECT_EQ(ups_back_order(p.backs, 2, 4, halves_axis::head_to_foot), (v{6, 2, 2, 4}));

    p = ups_halves_pairs(ten, 8, 8, false);
    // The repeat stays within the pages of this sheet: starting at index 8 only 9 and 10 are left,
    // so 9 fills all the fronts and does not go back to page 1.
    EXPECT_EQ(p.fronts, (v{9, 9, 9, 9}));
    p = ups_halves_pairs(ten, 8, 8, true);
    EXPECT_EQ(p.fronts, (v{9, 0, 0, 0}));

    EXPECT_EQ(ups_back_order(v{1, 2, 3}, 6, 1, halves_axis::side_by_side), (v{3, 2, 1}));
    // With one row in the half there is nothing to reverse, so the order stays. The next case is
    // the same for a half of one column.
    EXPECT_EQ(ups_back_order(v{1, 2, 3}, 3, 2, halves_axis::head_to_foot), (v{1, 2, 3}));
    EXPECT_EQ(ups_back_order(v{1, 2}, 2, 2, halves_axis::side_by_side), (v{1, 2}));
    // A layout with more cells than pairs reads blanks, never past the list.
    EXPECT_EQ(ups_back_order(v{1, 2}, 4, 2, halves_axis::side_by_side), (v{2, 1, 0, 0}));
}

halves_layout worked_layout() {
    halves_layout l;
    // Lengths in points: the millimetres below.
    using test::pt;
    l.left_off = pt(10), l.bottom_off = pt(20), l.cell_w = pt(90), l.cell_h = pt(130), l.gutter_wd = pt(5),
    l.gutter_ht = pt(4), l.centre_gap = pt(8);
    l.ocol = 4, l.orow = 2;
    l.sheet_wd = pt(320), l.sheet_ht = pt(450);
    // The page fills its cell: 255.118 pt is 90 mm and 368.504 pt is 130 mm. If the cell size
    // changes, these must change with it.
    l.pg_width = 255.118, l.pg_height = 368.504;
    return l;
}

TEST(ups_halves, page_objects_list_each_form_once) {
    halves_layout l;
    l.sheet_wd = test::pt(320), l.sheet_ht = test::pt(450);
    // The numbers in the page lists are PDF object numbers, and each form is named after its own:
    // 12 becomes /P12 12 0 R. Fronts come first, then backs in the order given. The last three
    // arguments supply the parent, the content stream and the font object.
    EXPECT_EQ(test::page_text(ups_halves_page(l, std::vector<std::int64_t>{12, 16},
                                              std::vector<std::int64_t>{18, 14}, {57, 0}, {59, 0}, 54)),
              "<</Type /Page /Parent 57 0 R /MediaBox [0 0 907.086614 1275.590551] /TrimBox [0 0 907.086614 "
              "1275.590551] /Resources <</Font "
              "<</Tpage 54 "
              "0 R>> /XObject <</P12 12 0 R /P16 16 0 R /P18 18 0 R /P14 14 0 R >>>> /Contents [59 0 R "
              "]>>");
    // Work and tumble, 2 columns by 4 rows of 8 pages 12, 14, ... 26.
    const std::vector<std::int64_t> pages{12, 14, 16, 18, 20, 22, 24, 26};
    const auto p = ups_halves_pairs(pages, 0, 8, false);
    // The backs 14, 18, 22, 26 stand in two rows of two, and swapping the rows gives 22, 26, 14,
    // 18. That is the order the resource list must show after the fronts.
    const auto placed = ups_back_order(p.backs, 2, 4, halves_axis::head_to_foot);
    EXPECT_NE(test::page_text(ups_halves_page(l, p.fronts, placed, {57, 0}, {59, 0}, 54))
                  .find("/XObject <</P12 12 0 R /P16 16 0 R /P20 20 0 R /P24 24 0 R /P22 22 0 R /P26 26 0 R "
                        "/P14 14 0 R "
                        "/P18 18 0 R >>>>"),
              std::string::npos);
    // Repeated pages are listed once.
    const auto rep = ups_halves_pairs(std::vector<std::int64_t>{12, 14}, 0, 8, false);
    // Two pages in eight cells put 12 in all four fronts and 14 in all four backs. A PDF
    // dictionary may not hold the same key twice, so the repeats have to collapse to one entry
    // each.
    const std::string text = test::page_text(ups_halves_page(l, rep.fronts, rep.backs, {57, 0}, {59, 0}, 54));
    EXPECT_NE(text.find("/XObject <</P12 12 0 R /P14 14 0 R >>>>"), std::string::npos);
}

TEST(ups_halves, placements_worked_cells) {
    auto l = worked_layout();
    // Cells are numbered along each row from the lower left, so with 4 columns index 4 starts the
    // second row. The placements take fronts and backs in this same order.
    const auto turn = ups_halves_cells(l, halves_axis::side_by_side);
    ASSERT_EQ(turn.size(), 8u);
    // Exact points: 10, 10 + 95, 105 + 90 + 8 and 203 + 95 mm.
    const double xs[] = {test::pt(10), test::pt(105), test::pt(203), test::pt(298)};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(turn[static_cast<std::size_t>(c)].at.x, xs[c], 1e-9) << c;
        EXPECT_EQ(turn[static_cast<std::size_t>(c)].back, c >= 2);
    }
    EXPECT_NEAR(turn[0].at.y, test::pt(20), 1e-9);
    // Up the sheet the rows are parted by the gutter alone, 20 + 130 + 4 = 154 mm; the centre
    // margin of 8 lies only between the halves, here across.
    EXPECT_NEAR(turn[4].at.y, test::pt(154), 1e-9);

    ups_settings s;
    s.orientation = true;
    const std::vector<std::int64_t> fronts{12, 12, 12, 12}, backs{14, 14, 14, 14};
    const std::string placed = ups_halves_placements(l, s, halves_axis::side_by_side, fronts, backs);
    // Searching backwards from position 0 can match only at the start, so this asks that the text
    // begins with the first cell: 10 and 20 mm are 28.346 and 56.693 pt.
    EXPECT_EQ(placed.rfind("q 1 0 0 1 28.346 56.693 cm /P12 Do\rQ\r", 0), 0u);
    // A half turn swings the page to the left of and below its origin, so the origin moves to the
    // cell's upper right corner: 203 + 90 = 293 mm is 830.551 pt and 20 + 130 = 150 mm is 425.197
    // pt.
    EXPECT_NE(placed.find("q 1 0 0 1 830.551 425.197 cm -1 0 0 -1 0 0 cm /P14 Do\rQ\r"), std::string::npos)
        << placed;
    // A blank cell keeps its group.
    const std::string blank = ups_halves_placements(
        l, s, halves_axis::side_by_side, std::vector<std::int64_t>{0, 12}, std::vector<std::int64_t>{});
    // The lists are shorter than the layout's 8 cells on purpose. A 0 and an entry past the end of
    // its list both write an empty group, so the third cell, a back with no list behind it, is
    // also q Q.
    EXPECT_EQ(blank.rfind("q Q\rq 1 0 0 1 297.638 56.693 cm /P12 Do\rQ\rq Q\r", 0), 0u);

    l.ocol = 4, l.orow = 2;
    const auto tumble = ups_halves_cells(l, halves_axis::head_to_foot);
    EXPECT_NEAR(tumble[2].at.x, test::pt(200), 1e-9);
    EXPECT_NEAR(tumble[3].at.x, test::pt(295), 1e-9);
    // The centre margin takes the place of the gutter between the halves: 20 + 130 + 8 = 158 mm,
    // not 162. Across, the columns keep the plain gutter, which puts the third at 10 + 2 x 95 =
    // 200.
    EXPECT_NEAR(tumble[4].at.y, test::pt(158), 1e-9);
    EXPECT_TRUE(tumble[4].back);
    EXPECT_FALSE(tumble[3].back);
    // A negative centre margin keeps its sign on a tumbled sheet.
    l.centre_gap = -test::pt(8);
    // At -8 the backs' row starts 8 mm below the top of the fronts' row, so the halves overlap.
    // Cutting the margin off at zero would give 150 instead of 142.
    EXPECT_NEAR(ups_halves_cells(l, halves_axis::head_to_foot)[4].at.y, test::pt(20 + 130 - 8), 1e-9);
}

TEST(ups_halves, marks_description_and_centre_lines) {
    ups_file_input f;
    f.unit = unit::mm;
    f.settings.cut_marks = true;
    f.settings.bleed = "3", f.settings.bleed_offset = "2", f.settings.bleed_length = "5";
    halves_layout l;
    using test::pt;
    l.cell_w = pt(90), l.cell_h = pt(50), l.bleed = pt(3), l.bleed_offset = pt(2), l.bleed_length = pt(5);
    l.ocol = 2, l.orow = 1, l.left_off = pt(10), l.bottom_off = pt(15), l.centre_gap = pt(10),
    l.sheet_wd = pt(320), l.sheet_ht = pt(450);
    // Both lists hold a blank, so the expected marks do not depend on any page being placed. The
    // texts are in points from the cell's corner: the 3 mm bleed puts the trim at 8.5, and the
    // marks run from 2 mm (5.67) to 7 mm (19.84) outside the cell. The far trims are 87 mm
    // (246.61) and 47 mm (133.23). The front has no marks on its right side, which faces the
    // centre margin.
    const std::string content = ups_halves_content(
        f, l, halves_axis::side_by_side, 1, 2, std::vector<std::int64_t>{0}, std::vector<std::int64_t>{0});
    EXPECT_NE(content.find("q 1 0 0 1 28.346 42.520 cm \r0 0 0 1 K\r-5.67 8.5 m -19.84 8.5 l s \r"
                           "-5.67 133.23 m -19.84 133.23 l s \r8.5 -5.67 m 8.5 -19.84 l s \r"
                           "246.61 -5.67 m 246.61 -19.84 l s \r8.5 147.4 m 8.5 161.57 l s \r"
                           "246.61 147.4 m 246.61 161.57 l s \rQ\r"),
              std::string::npos)
        << content;
    f.settings.sheet_centre = true;
    f.settings.cut_marks = false;
    // The line follows the border between the halves: upright at 160 mm (453.54 pt) for work and
    // turn, level at 225 mm (637.8 pt) for work and tumble. Empty page lists are accepted.
    EXPECT_NE(ups_halves_content(f, l, halves_axis::side_by_side, 1, 2, {}, {})
                  .find("q 0 0 0 1 K\r453.54 0 m 453.54 1275.59 l s  Q\r"),
              std::string::npos);
    EXPECT_NE(ups_halves_content(f, l, halves_axis::head_to_foot, 1, 2, {}, {})
                  .find("q 0 0 0 1 K\r0 637.8 m 907.09 637.8 l s  Q\r"),
              std::string::npos);
    const auto p_of = [](double mm) { return geometry::to_points(mm, unit::mm); };
    const sheets::sheet_frame frame{unit::mm, p_of(450), p_of(300), p_of(20), p_of(30), 0};
    // The 430 mm are 450 less 20, and the page number 12 replaces [page] in the text. The second
    // matrix turns the line a quarter turn, so it reads up the sheet.
    EXPECT_EQ(sheets::job_description(frame, "Job [page]", "10", {"a.pdf", 12, 16, ""},
                                      sheets::point_form::magnitude),
              // 430 mm + 3.76886 mm rise = 1229.581 pt; 32 mm = 90.709 pt.
              "q 1 0 0 1 1229.581 90.709 cm  0 1 -1 0 0 0 cm \r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td "
              "(Job 12)Tj ET Q\r");
}

using test::coloured_pages;
using test::fixed_clock;
using test::is_dark;
using test::is_white;
using test::near_colour;
using test::page_h;
using test::page_w;
using test::palette;
using test::pt;

// The output lies inside dir, so a test keeps the whole struct alive while it renders or checks
// the file.
struct imposed {
    test::temp_folder dir;
    fs::path out;
    test::recording_user_port user;
    write_outcome outcome;
    ups_settings after;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function and
// the calling test goes on, so each caller checks the outcome itself.
void impose(imposed& r, int pages, const ups_settings& s) {
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    ups_engine engine(state, clock);
    // The settings go in before the file is begun. Analysis, the check of the first page and the
    // writing then follow in that order on the same engine, since each step works on what the
    // earlier ones left in it.
    engine.settings() = s;
    const std::string input = coloured_pages(pages);
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    engine.begin_file(in);
    ASSERT_TRUE(engine.analyze(input, r.user));
    ASSERT_TRUE(engine.check_file(r.user));
    r.out = output_name(in, "_ups.pdf");
    r.outcome = engine.write_pdf(in, r.out, r.user);
    // The engine ends with this function, so its settings are copied out for tests that check what
    // a run changed.
    r.after = engine.settings();
}

ups_settings file_settings() {
    ups_settings s;
    s.sh_wd = "320", s.sh_ht = "450", s.prt_wd = "300", s.prt_ht = "400";
    s.xg = "5", s.yg = "5", s.c_margin = "10";
    s.cut_marks = false;
    return s;
}

// Where a cell's page stands and where its head marker went.
struct expect_cell {
    double x, y;  // lower-left corner, points
    int page;     // index from 0, -1 for a blank cell
    int turn;     // 0 upright, 90 head right, 180 upside down, 270 head left
};

// Samples the middle of each cell for the page's colour and one corner for the head marker. The
// colour tells which page stands there and the marker which way it is turned; either alone would
// let a wrong placement through.
void check_cells(const test::rendered_page& page, const std::vector<expect_cell>& cells, bool turned_cells) {
    // A page on its side swaps its width and height, and without this the sample points would fall
    // outside the cell or into the neighbouring one.
    const double w = turned_cells ? page_h : page_w, h = turned_cells ? page_w : page_h;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& c = cells[k];
        SCOPED_TRACE("cell " + std::to_string(k));
        if (c.page < 0) {
            EXPECT_TRUE(is_white(page.at_point(c.x + w / 2, c.y + h / 2)));
            continue;
        }
        EXPECT_TRUE(near_colour(page.at_point(c.x + w / 2, c.y + h / 2), palette[c.page % 8]));
        // The marker is sampled 10 pt in from the page's own upper left corner. Turned with the
        // head to the right, that corner is the cell's upper right; upside down, the lower right;
        // head to the left, the lower left.
        double hx = c.x + 10, hy = c.y + h - 10;
        if (c.turn == 180) hx = c.x + w - 10, hy = c.y + 10;
        if (c.turn == 90) hx = c.x + w - 10, hy = c.y + h - 10;
        if (c.turn == 270) hx = c.x + 10, hy = c.y + 10;
        EXPECT_TRUE(is_dark(page.at_point(hx, hy)));
    }
}

TEST(ups_halves, work_and_turn_backs_at_their_mirror_positions) {
    for (const bool orientation : {false, true}) {
        SCOPED_TRACE(orientation ? "Hor. Orientation" : "upright backs");
        auto s = file_settings();
        s.turn = true;
        // With both counts typed, upright and turned tie at 4 cells and the pages stay upright.
        // Left open, the same sheet takes turned pages, as the next test has it.
        s.rows = "2", s.columns = "2";
        s.orientation = orientation;
        imposed r;
        impose(r, 8, s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_EQ(r.outcome.mess,
                  "in_ups.pdf file created with 2 columns and 2 rows.\rTurn over the side edge.");
        EXPECT_QPDF_CHECK_OK(r.out);
        ASSERT_EQ(test::pdfinfo_page_sizes(r.out).size(), 2u);
        // Left 55, centre margin 10; rows from 82.5 with gutter 5.
        const double x0 = pt(55), x1 = pt(165), y0 = pt(82.5), y1 = pt(227.5);
        const int back_turn = orientation ? 180 : 0;
        for (int sheet = 0; sheet < 2; ++sheet) {
            const auto page = test::render_page(r.out, sheet + 1);
            ASSERT_TRUE(page.has_value());
            // Four cells take four pages, so the second sheet starts at index 4. With one column
            // in each half, a back stands directly to the right of its front.
            const int p = 4 * sheet;
            check_cells(
                *page,
                {{x0, y0, p, 0}, {x1, y0, p + 1, back_turn}, {x0, y1, p + 2, 0}, {x1, y1, p + 3, back_turn}},
                false);
        }
    }
}

TEST(ups_halves, work_and_turn_turned_cells_and_fill_blanks) {
    for (const bool orientation : {false, true}) {
        SCOPED_TRACE(orientation ? "Hor. Orientation" : "backs head left");
        auto s = file_settings();
        s.turn = true;
        s.back_side = true;  // the turned cells untick it for good
        // The turned cells are 2 by 3, so 8 pages fill one sheet with three pairs and leave a
        // single pair for the second. Without this setting that pair would be repeated instead of
        // leaving blanks.
        s.fill_blanks = true;
        s.orientation = orientation;
        imposed r;
        impose(r, 8, s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_FALSE(r.after.back_side);
        EXPECT_QPDF_CHECK_OK(r.out);
        ASSERT_EQ(test::pdfinfo_page_sizes(r.out).size(), 2u);
        // Cells 140 x 100, left 15, centre 10; rows from 70 with gutter 5.
        const double x0 = pt(15), x1 = pt(165);
        const double ys[] = {pt(70), pt(175), pt(280)};
        const int back_turn = orientation ? 90 : 270;
        auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        std::vector<expect_cell> cells;
        for (int row = 0; row < 3; ++row) {
            cells.push_back({x0, ys[row], 2 * row, 90});
            cells.push_back({x1, ys[row], 2 * row + 1, back_turn});
        }
        check_cells(*page, cells, true);
        // The second sheet holds the last pair, then blank cells.
        page = test::render_page(r.out, 2);
        ASSERT_TRUE(page.has_value());
        // One blank is sampled among the fronts and one among the backs, since both halves must
        // stay empty together.
        check_cells(*page,
                    {{x0, ys[0], 6, 90}, {x1, ys[0], 7, back_turn}, {x0, ys[1], -1, 0}, {x1, ys[2], -1, 0}},
                    true);
    }
}

TEST(ups_halves, work_and_tumble_backs_above) {
    for (const bool orientation : {false, true}) {
        SCOPED_TRACE(orientation ? "Hor. Orientation" : "backs upside down");
        auto s = file_settings();
        s.tumble = true;
        s.orientation = orientation;
        s.prt_ht = "420", s.sh_ht = "450";
        s.columns = "2", s.rows = "2";
        s.cut_marks = true, s.inner = false, s.bleed_offset = "1", s.bleed_length = "2";
        imposed r;
        impose(r, 4, s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_QPDF_CHECK_OK(r.out);
        // Columns from 107.5... : (320 - 200 - 5) / 2 = 57.5; rows (450 - 280 - 10) / 2 = 80.
        const double x0 = pt(57.5), x1 = pt(162.5), y0 = pt(80), y1 = pt(230);
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        // The opposite of work and turn: here the backs stand upside down unless the orientation
        // setting is on.
        const int back_turn = orientation ? 0 : 180;
        // Fronts 1, 3 below; the backs' row reversed: 2 above 1, 4 above 3.
        check_cells(*page, {{x0, y0, 0, 0}, {x1, y0, 2, 0}, {x0, y1, 1, back_turn}, {x1, y1, 3, back_turn}},
                    false);
        // No cut marks point into the centre margin.
        const auto fine = test::render_page(r.out, 1, 288);
        ASSERT_TRUE(fine.has_value());
        // The marks run from 1 to 3 mm outside the page. This point, 2.5 mm above the front's
        // head, would lie on one if it were drawn there; the point 2 mm below the foot shows that
        // the outer marks are.
        EXPECT_TRUE(is_white(fine->darkest_near(x0, y0 + page_h + pt(2.5), 2)));
        EXPECT_TRUE(is_dark(fine->darkest_near(x0, y0 - pt(2), 2)));
    }
}

// The step on two-sided cards of 90 x 55 mm, the default sheet: print area
// 315 x 450 mm, no gutters or centre margin, 2 mm of cut marks' room at
// each outer edge. Across work and turn's halves upright 3 x 90 + 4 = 274
// fits, made even 2; turned 5 x 55 + 4 = 279, even 4: at most 4. Up work
// and tumble's halves 8 x 55 + 4 = 444: 8. Four typed columns are laid out
// turned (4 x 90 + 4 = 364 upright is too wide), in 4 rows of 90 (364 of
// 450).
TEST(ups_halves, the_step_lays_out_a_count_across_the_halves_as_typed_or_refuses_it) {
    struct row {
        std::string line;
        std::string said;  // the whole last message; a refusal writes nothing
    };
    // The step line holds name~value settings parted by a bar. Spaces typed around the 1 do not
    // reach the message. Two typed columns stay upright, as 8 rows (8 x 55 + 4 = 444 of 450) make
    // 16 cells against 2 by 4 = 8 turned.
    const row rows[] = {
        {"turn~1|columns~3",
         "Columns \"3\" is odd: Work & Turn places the backs in as many columns as the fronts; at most 4 "
         "fit."},
        {"turn~1|columns~ 1 ",
         "Columns \"1\" is odd: Work & Turn places the backs in as many columns as the fronts; at most 4 "
         "fit."},
        {"tumble~1|rows~3",
         "Rows \"3\" is odd: Work & Tumble places the backs in as many rows as the fronts; at most 8 fit."},
        {"turn~1|columns~4",
         "cards_ups.pdf file created with 4 columns and 4 rows.\rTurn over the side edge."},
        {"turn~1|columns~2",
         "cards_ups.pdf file created with 2 columns and 8 rows.\rTurn over the side edge."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        test::temp_folder dir;
        const auto in = dir / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(2, 90, 55));
        test::recording_user_port user;
        // Runs the tool by its name through the step runner, so the reading of the typed line is
        // covered too, which the tests that fill the settings directly leave out.
        scripts::run_step_on_each(tools::builtin_tools(), "ups", r.line, {in}, user);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), r.said);
        const auto out = dir / "cards_ups.pdf";
        if (r.said.find(" is odd") != std::string::npos) {
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        EXPECT_QPDF_CHECK_OK(out);
        const auto backed = test::check_backing(out, 1, 1, test::sheet_turn::side);
        // At least one front is required, because a sheet with nothing found on it would otherwise
        // count as fully backed.
        EXPECT_TRUE(backed.fronts > 0 && backed.backed == backed.fronts) << backed.text();
    }
}

// 2 x 100 + 10 mm of 150 upright, 2 x 140 + 10 turned: no pair fits.
TEST(ups_halves, sheet_too_small_leaves_no_file) {
    auto s = file_settings();
    s.turn = true;
    // Only the print width shrinks; a single page of 100 x 140 still fits, so the first page's
    // check passes and the refusal has to come from the writing step.
    s.prt_wd = "150";
    imposed r;
    impose(r, 2, s);
    EXPECT_FALSE(r.outcome.written);
    // impose sets this path before it writes, so the test looks where the output would have gone.
    EXPECT_FALSE(fs::exists(r.out));
    ASSERT_FALSE(r.user.messages.empty());
    EXPECT_EQ(
        r.user.messages.back(),
        "Warning ! Sheet size is small.\rPage 1 of 100 x 140 mm and its back do not fit side by side on the "
        "sheet of 320 x 450 mm, print size 150 x 400 mm.");
}

}  // namespace
}  // namespace orvane
