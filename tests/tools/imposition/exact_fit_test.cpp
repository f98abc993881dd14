// Exact fits in every unit: posters of p + k(p - overlap) on tiles, and
// copies across a print area, counted by hand from millimetres (never
// through the code's conversion). A page's box is given in points as a PDF
// holds it: its millimetres times 72 / 25.4, to two decimals. Each count
// below was wrong while the lengths went to the fit as two-decimal texts
// or the page's side was rounded to 0.01 of the unit.

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "tools/imposition/single_copy/single_copy_layout.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/imposition/ups/ups_layout.h"

namespace orvane {
namespace {

using geometry::unit;

// A length in millimetres as a PDF box holds it, in points.
double box_pt(double mm) { return std::round(mm * 72 / 25.4 * 100) / 100; }

struct poster {
    const char* name;
    unit u;
    std::string print, overlap;  // typed in the unit
    double print_mm, overlap_mm;
};

TEST(exact_fit, a_poster_of_p_plus_k_times_p_less_overlap_takes_k_plus_1_tiles_along) {
    const poster rows[] = {
        {"287 mm, overlap 10 mm", unit::mm, "287", "10", 287, 10},
        {"28.7 cm, overlap 1 cm", unit::cm, "28.7", "1", 287, 10},
        {"200 mm, overlap 10 mm", unit::mm, "200", "10", 200, 10},
        {"20 cm, overlap 1 cm", unit::cm, "20", "1", 200, 10},
        {"12.34 cm, overlap 0.56 cm", unit::cm, "12.34", "0.56", 123.4, 5.6},
        {"123.4 mm, overlap 5.6 mm", unit::mm, "123.4", "5.6", 123.4, 5.6},
        {"8.5 in, overlap 0.5 in", unit::in, "8.5", "0.5", 215.9, 12.7},
    };
    for (const poster& r : rows) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(std::string(r.name) + ", k = " + std::to_string(k));
            const double side_mm = r.print_mm + k * (r.print_mm - r.overlap_mm);
            tile_settings s;
            s.sh_wd = s.prt_wd = r.print;
            s.sh_ht = s.prt_ht = r.print;
            s.overlap = r.overlap;
            s.auto_rotate = false;
            const auto got = plan_tile_grid(box_pt(side_mm), box_pt(side_mm), s, r.u);
            ASSERT_TRUE(got.grid) << got.message;
            EXPECT_EQ(got.grid->cols, k + 1);
            EXPECT_EQ(got.grid->rows, k + 1);
        }
    }
}

// The poster: A1 (594 x 841 mm) on A4's print area of 200 x 287 mm
// with 10 mm of overlap, Auto Rotate off: 200 + 3 x 190 = 770 covers 594
// (2 x 190 falls short) and 287 + 2 x 277 = 841 exactly: 4 x 3 tiles.
TEST(exact_fit, an_a1_poster_on_a4_takes_twelve_tiles_in_mm_and_cm) {
    for (const auto& [u, pw, ph, ov] :
         {std::tuple{unit::mm, "200", "287", "10"}, std::tuple{unit::cm, "20", "28.7", "1"}}) {
        SCOPED_TRACE(geometry::unit_text(u));
        tile_settings s;
        s.sh_wd = s.prt_wd = pw;
        s.sh_ht = s.prt_ht = ph;
        s.overlap = ov;
        s.auto_rotate = false;
        const auto got = plan_tile_grid(box_pt(594), box_pt(841), s, u);
        ASSERT_TRUE(got.grid) << got.message;
        EXPECT_EQ(got.grid->cols, 4);
        EXPECT_EQ(got.grid->rows, 3);
    }
}

struct across {
    const char* name;
    unit u;
    double page_mm;  // the page's width
    std::string print, sheet, gutter;
    std::int64_t cols;  // counted by hand
};

// 105.048 mm is a box of 297.77 pt, 10.50464 cm: three take 31.5139 cm, over
// a print width of 31.50 cm by 0.39 pt, within 31.52. 76.35 mm is 216.43 pt,
// 3.00597 in (3.01 to two decimals): three take 9.0179 in, within 9.02
// (0.15 pt to spare) and past 9.01. 100 mm is 283.46 pt, 99.9989 mm: three with 5 mm gutters take
// 309.997 mm, within 310 and past 309.9.
const across cases[] = {
    {"10.5048 cm, three over 31.50 cm", unit::cm, 105.048, "31.50", "32", "", 2},
    {"10.5048 cm, three within 31.52 cm", unit::cm, 105.048, "31.52", "32", "", 3},
    {"3.006 in, three within 9.02 in", unit::in, 76.35, "9.02", "10", "", 3},
    {"3.006 in, three over 9.01 in", unit::in, 76.35, "9.01", "10", "", 2},
    {"100 mm, three with gutters within 310 mm", unit::mm, 100, "310", "320", "5", 3},
    {"100 mm, three with gutters over 309.9 mm", unit::mm, 100, "309.9", "320", "5", 2},
    {"10 cm, three with gutters within 31 cm", unit::cm, 100, "31", "32", "0.5", 3},
    {"3.937 in, three with gutters within 12.22 in", unit::in, 100, "12.22", "13", "0.2", 3},
    {"3.937 in, three with gutters over 12.2 in", unit::in, 100, "12.2", "13", "0.2", 2},
};

TEST(exact_fit, multiple_copies_count_the_page_by_its_exact_side) {
    for (const across& r : cases) {
        SCOPED_TRACE(r.name);
        ups_settings s;
        s.cut_marks = false;
        s.auto_rotate = false;
        s.bleed = "0";
        s.sh_wd = r.sheet, s.prt_wd = r.print;
        s.sh_ht = s.prt_ht = r.u == unit::mm ? "400" : r.u == unit::cm ? "40" : "16";
        s.xg = r.gutter;
        const geometry::rect box{0, 0, box_pt(r.page_mm), box_pt(55)};
        const auto got = ups_sheet_layout(s, box, r.u);
        ASSERT_TRUE(got.ok) << got.message;
        EXPECT_EQ(got.layout.ocol, r.cols);
    }
}

TEST(exact_fit, single_copy_counts_the_page_by_its_exact_side_and_steps_by_it) {
    for (const across& r : cases) {
        SCOPED_TRACE(r.name);
        single_copy_settings s = single_copy_defaults(r.u);
        s.cut_marks = false;
        s.auto_rotate = false;
        s.bleed = "0";
        s.sh_wd = r.sheet, s.prt_wd = r.print;
        s.sh_ht = s.prt_ht = r.u == unit::mm ? "400" : r.u == unit::cm ? "40" : "16";
        s.xg = r.gutter;
        s.yg = "";
        const geometry::rect box{0, 0, box_pt(r.page_mm), box_pt(55)};
        const auto got = single_copy_sheet_layout(s, box, 1, r.u);
        ASSERT_TRUE(got.ok) << got.message;
        EXPECT_EQ(got.layout.ocol, r.cols);
        // Neighbours stand a whole page (and the gutter) apart: none
        // overlaps the next.
        const auto cells = single_copy_cells(got.layout, false);
        ASSERT_GE(cells.size(), 2u);
        const double step_pt = cells[1].x - cells[0].x;
        EXPECT_GE(step_pt, box.width() - 0.005) << step_pt;
    }
}

}  // namespace
}  // namespace orvane
