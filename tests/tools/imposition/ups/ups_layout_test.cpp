// The step-and-repeat layout as a table of cases: the copy's size after
// scaling and fit, the counts (typed, fitted, turned), the block's position,
// the automatic sheet size and the first page's size check.
#include <gtest/gtest.h>
#include <string>

#include "geometry/number_text.h"
#include "tools/imposition/typed_margin_cases.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_layout.h"

namespace orvane {
namespace {

using geometry::unit;

double pt(double mm) { return mm / 25.4 * 72; }

// A page of w x h millimetres, as points the way a reader gives them.
geometry::rect page_mm(double w, double h) {
    return {0, 0, geometry::round_decimal(w / 25.4 * 72, 2), geometry::round_decimal(h / 25.4 * 72, 2)};
}

// Every mark off, no rotation: only what a case sets counts.
ups_settings plain() {
    ups_settings s;
    s.cut_marks = false;
    s.auto_rotate = false;
    s.bleed = "0";
    return s;
}

TEST(ups_layout, counts_fit_the_print_area_with_gutters_and_allowances) {
    struct row {
        const char* name;
        double page_w, page_h;
        std::string prt_wd, prt_ht, xg, yg;
        bool cut_marks;
        std::int64_t cols, rows;
    };
    const row rows[] = {
        {"3 columns need 310 and drop to 2", 100, 140, "300", "400", "5", "5", false, 2, 2},
        {"equality fits", 100, 140, "300", "400", "0", "0", false, 3, 2},
        {"cut marks keep 8 on each side", 100, 140, "300", "400", "0", "0", true, 2, 2},
        {"negative gutters end at a count", 100, 140, "300", "400", "-100", "-200", false, 3, 2},
        {"no room at all ends at 0", 100, 140, "90", "400", "5", "5", false, 0, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = plain();
        s.sh_wd = "320", s.sh_ht = "450";
        s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht, s.xg = r.xg, s.yg = r.yg;
        s.cut_marks = r.cut_marks;
        s.bleed_offset = "3", s.bleed_length = "5";
        const auto got = ups_sheet_layout(s, page_mm(r.page_w, r.page_h), unit::mm);
        if (r.cols == 0) {
            EXPECT_FALSE(got.ok);
            EXPECT_EQ(got.message.rfind(ups_page_size_text, 0), 0u) << got.message;
            continue;
        }
        ASSERT_TRUE(got.ok) << got.message;
        EXPECT_EQ(got.layout.ocol, r.cols);
        EXPECT_EQ(got.layout.orow, r.rows);
    }
}

TEST(ups_layout, fit_count_never_goes_below_zero_nor_runs_on) {
    EXPECT_EQ(ups_fit_count(300, 100, 5, 0), 2);
    EXPECT_EQ(ups_fit_count(300, 100, -150, 0), 3);
    EXPECT_EQ(ups_fit_count(300, 100, -150, 350), 0);
    EXPECT_EQ(ups_fit_count(300, 100, 5, 400), 0);
    EXPECT_EQ(ups_fit_count(1e9, 0.001, 0, 0), 100'001);
    EXPECT_EQ(ups_fit_count(300, 0, 5, 0), 0);
}

// Uniform pages on common sheets: the copies placed are as many as the
// print area holds, counted by hand here from the print area less the mark
// room, with the gutters between copies, in the better of the two
// orientations (Auto Rotate turns only for strictly more). Exact fits, as
// 90 x 55 mm cards eight high in 440 mm, are kept in every unit.
TEST(ups_layout, uniform_copies_fill_what_the_print_area_holds) {
    struct size {
        const char* name;
        double w, h;  // millimetres
    };
    // The copy's size is taken to two decimals of the unit, so the inch
    // sizes are worked in inches and the metric ones in mm and cm.
    struct size_in_unit : size {
        bool inches;
    };
    const size_in_unit pages[] = {{{"card 85 x 55", 85, 55}, false},  {{"card 90 x 50", 90, 50}, false},
                                  {{"card 90 x 55", 90, 55}, false},  {{"A6", 105, 148}, false},
                                  {{"A5", 148, 210}, false},          {{"DL", 99, 210}, false},
                                  {{"50 mm square", 50, 50}, false},  {{"3.5 x 2 in", 88.9, 50.8}, true},
                                  {{"4 x 6 in", 101.6, 152.4}, true}, {{"5 x 7 in", 127, 177.8}, true}};
    struct sheet {
        const char* name;
        double sw, sh, pw, ph;
    };
    // Print areas with exact fits: 90 x 55 mm eight high in 440 mm, A6 three
    // by three in 315 x 444 mm (14.8 cm three times over is
    // 44.400000000000006 cm), DL three across 297 mm.
    const sheet sheets[] = {{"320 x 450", 320, 450, 310, 440},
                            {"320 x 475", 320, 475, 315, 440},
                            {"SRA3", 320, 450, 315, 444},
                            {"A3", 297, 420, 297, 416},
                            {"12 x 18 in", 304.8, 457.2, 304.8, 457.2},
                            {"B2", 500, 707, 490, 697}};
    const auto typed = [](double mm, unit u) {
        return geometry::fixed_number(u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4, 2);
    };
    const auto by_hand = [](double room, double len, double gutter) {
        std::int64_t k = 0;
        while ((k + 1) * len + k * gutter <= room + 0.01) ++k;
        return k;
    };
    int cases = 0;
    for (const auto& page : pages) {
        for (const auto& sh : sheets) {
            for (int variant = 0; variant < 16; ++variant) {
                const unit u = page.inches ? unit::in : variant & 8 ? unit::cm : unit::mm;
                if (page.inches && variant & 8) continue;
                ++cases;
                const bool strips = variant & 1, gutter = variant & 2, bleed = variant & 4;
                const double bleed_mm = page.inches ? 3.175 : 3;  // 1/8 in, 3 mm
                ups_settings s = plain();
                s.auto_rotate = true;
                s.sh_wd = typed(sh.sw, u), s.sh_ht = typed(sh.sh, u);
                s.prt_wd = typed(sh.pw, u), s.prt_ht = typed(sh.ph, u);
                s.xg = s.yg = typed(gutter ? 5 : 0, u);
                s.bleed = typed(bleed ? bleed_mm : 0, u);
                s.r_mark = s.top_strip = strips;
                const double w = pt(page.w + (bleed ? 2 * bleed_mm : 0)),
                             h = pt(page.h + (bleed ? 2 * bleed_mm : 0));
                const auto points = [u](const geometry::held_length& f) {
                    return geometry::to_points(f.number(), u);
                };
                const double pw = points(s.prt_wd), ph = points(s.prt_ht), g = points(s.xg);
                // The strips keep 5 mm free, exactly.
                const double five = 5 / 25.4 * 72;
                const double side = strips ? 2 * five : 0, top = strips ? five : 0;
                const std::int64_t upright = by_hand(pw - side, w, g) * by_hand(ph - top, h, g);
                const std::int64_t turned = by_hand(pw - side, h, g) * by_hand(ph - top, w, g);
                const auto got = ups_sheet_layout(s, {0, 0, w, h}, u);
                const std::string what = std::string(page.name) + " on " + sh.name + " in " +
                                         std::string(geometry::unit_text(u)) + (strips ? ", strips" : "") +
                                         (gutter ? ", gutters" : "") + (bleed ? ", bleed" : "");
                if (!got.ok) {
                    EXPECT_EQ(std::max(upright, turned), 0) << what << ": " << got.message;
                    continue;
                }
                EXPECT_EQ(got.layout.ocol * got.layout.orow, std::max(upright, turned)) << what;
            }
        }
    }
    EXPECT_EQ(cases, (7 * 2 + 3) * 6 * 8);
}

// Typed margins keep their edges: of the copies the print area holds, only
// those that lie on the sheet beside the left margin and below the top
// margin are placed, counted here by hand in both orientations with the
// gutters, the strips' room and the margins, and the better one is taken.
// Every placed copy lies on the sheet; a margin that leaves no room for one
// is refused by name.
TEST(ups_layout, a_typed_margin_keeps_its_edge_and_the_block_holds_what_fits_beside_it) {
    const auto& pages = test::margin_pages;
    const auto& typed = test::margin_cases;
    const auto in_unit = test::shown_in_unit;
    const auto by_hand = test::fitting_by_hand;
    int cases = 0;
    for (const auto& page : pages) {
        for (const auto& m : typed) {
            for (int variant = 0; variant < 12; ++variant) {
                const unit u = variant / 4 == 0 ? unit::mm : variant / 4 == 1 ? unit::cm : unit::in;
                const bool strips = variant & 1, gutter = variant & 2;
                ++cases;
                ups_settings s = plain();
                s.auto_rotate = true;
                s.sh_wd = in_unit(320, u), s.sh_ht = in_unit(475, u);
                s.prt_wd = in_unit(310, u), s.prt_ht = in_unit(450, u);
                s.xg = s.yg = in_unit(gutter ? 4 : 0, u);
                s.r_mark = s.top_strip = strips;
                if (*m.left) s.left_margin = in_unit(geometry::read_number(m.left), u);
                if (*m.across) s.top_margin = in_unit(geometry::read_number(m.across), u);
                const auto points = [u](const geometry::held_length& f) {
                    return geometry::to_points(f.number(), u);
                };
                const double w = pt(page.w), h = pt(page.h);
                const double sw = points(s.sh_wd), sh = points(s.sh_ht);
                const double pw = points(s.prt_wd), ph = points(s.prt_ht), g = points(s.xg);
                const double five = 5 / 25.4 * 72;  // the strips keep 5 mm free, exactly
                const double side = strips ? 2 * five : 0, top = strips ? five : 0;
                const double lm = *m.left ? points(s.left_margin) : 0,
                             tm = *m.across ? points(s.top_margin) : 0;
                // Beside a margin the block ends inside the print area,
                // centred on the sheet, with the side marks' room; below the
                // block no mark room is kept without cut marks.
                const double print_right = (sw + pw) / 2 - side / 2, print_foot = (sh + ph) / 2;
                const auto count = [&](double cw, double ch) {
                    std::int64_t cols = by_hand(pw - side, cw, g), rows = by_hand(ph - top, ch, g);
                    if (*m.left) cols = std::min(cols, by_hand(print_right - lm, cw, g));
                    if (*m.across) rows = std::min(rows, by_hand(print_foot - tm, ch, g));
                    return cols * rows;
                };
                const std::int64_t upright = count(w, h), turned = count(h, w);
                const std::string what = std::string(page.name) + " margins " + m.left + "/" + m.across +
                                         " in " + std::string(geometry::unit_text(u)) +
                                         (strips ? ", strips" : "") + (gutter ? ", gutters" : "");
                const auto got = ups_sheet_layout(s, {0, 0, w, h}, u);
                // A margin in the unprintable edge is refused before any
                // count: the print area starts 5 mm in at the side (10 with
                // the side register mark's room), 12.5 mm at the head (17.5
                // with the top strip's).
                std::string edge;
                if (*m.left)
                    edge = test::margin_edge_by_hand("Left margin", s.left_margin.text(), lm, (sw - pw) / 2,
                                                     side / 2, "the copies", false, u);
                if (edge.empty() && *m.across)
                    edge = test::margin_edge_by_hand("Top margin", s.top_margin.text(), tm, (sh - ph) / 2,
                                                     top, "the copies", false, u);
                if (!edge.empty()) {
                    EXPECT_FALSE(got.ok) << what;
                    EXPECT_EQ(got.message, edge) << what;
                    continue;
                }
                if (std::max(upright, turned) == 0) {
                    EXPECT_FALSE(got.ok) << what;
                    const std::string named = *m.left && by_hand(print_right - lm, w, g) == 0
                                                  ? "Left margin \"" + s.left_margin.text() + "\""
                                                  : "Top margin \"" + s.top_margin.text() + "\"";
                    EXPECT_EQ(got.message, named + " leaves no room for a page on the sheet.") << what;
                    continue;
                }
                ASSERT_TRUE(got.ok) << what << ": " << got.message;
                const auto& l = got.layout;
                EXPECT_EQ(l.total(), std::max(upright, turned)) << what;
                EXPECT_EQ(l.auto_rotated, turned > upright) << what;
                // The block keeps the typed edges and ends on the sheet.
                // The layout holds points.
                const double left = l.left_off, bottom = l.bottom_off;
                const double block_w = double(l.ocol) * l.cell_wd + double(l.ocol - 1) * l.gutter_wd;
                const double block_h = double(l.orow) * l.cell_ht + double(l.orow - 1) * l.gutter_ht;
                if (*m.left) {
                    EXPECT_NEAR(left, lm, 0.01) << what;
                }
                if (*m.across) {
                    EXPECT_NEAR(sh - bottom - block_h, tm, 0.01) << what;
                }
                EXPECT_GE(left, -0.01) << what;
                EXPECT_GE(bottom, -0.01) << what;
                EXPECT_LE(left + block_w, sw + 0.01) << what;
                EXPECT_LE(bottom + block_h, sh + 0.01) << what;
                if (*m.left) {
                    EXPECT_LE(left + block_w, print_right + 0.01) << what;
                }
                if (*m.across) {
                    EXPECT_GE(bottom, sh - print_foot - 0.01) << what;
                }
            }
        }
    }
    EXPECT_EQ(cases, 4 * test::margin_case_count * 12);
}

TEST(ups_layout, worked_block_positions) {
    auto s = plain();
    s.sh_wd = "320", s.sh_ht = "450", s.prt_wd = "300", s.prt_ht = "400", s.xg = "5", s.yg = "5";
    auto r = ups_sheet_layout(s, page_mm(100, 140), unit::mm);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.layout.total(), 4);
    // Two copies of 100 + 5 gutter across 320 and two of 140 up 450: the
    // block stands (320 - 205) / 2 = 57.5 and (450 - 285) / 2 = 82.5 mm in,
    // held in points.
    EXPECT_NEAR(r.layout.left_off, pt(57.5), 1e-9);
    EXPECT_NEAR(r.layout.bottom_off, pt(82.5), 1e-9);
    EXPECT_TRUE(r.layout.scale_str.empty());

    s.sh_wd = "500", s.prt_wd = "500", s.left_margin.clear();
    s.centre_page = true;
    s.rows = "1", s.columns = "2";
    r = ups_sheet_layout(s, page_mm(200, 140), unit::mm);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.layout.left_off, pt(25), 1e-9);
    EXPECT_NEAR(r.layout.gutter_wd, pt(50), 1e-9);
    s.centre_page = false, s.equal_margins = true;
    r = ups_sheet_layout(s, page_mm(200, 140), unit::mm);
    EXPECT_NEAR(r.layout.left_off, pt(100.0 / 3), 1e-9);
    EXPECT_NEAR(r.layout.gutter_wd, pt(100.0 / 3), 1e-9);

    s = plain();
    s.sh_ht = "700", s.prt_ht = "700", s.rows = "2", s.columns = "1", s.yg = "5", s.top_margin = "10";
    r = ups_sheet_layout(s, page_mm(100, 300), unit::mm);
    EXPECT_NEAR(r.layout.bottom_off, pt(85), 1e-9);

    // On a plate (no OPA) the block stands on the gripper and the mark room.
    s.cut_marks = true, s.bleed_offset = "3", s.bleed_length = "5";
    sheets::plate plate;
    plate.name = "Plate 20", plate.pl_x = 800, plate.pl_y = 900, plate.pl_g = 12;
    r = ups_sheet_layout(s, page_mm(100, 300), unit::mm, plate);
    EXPECT_NEAR(r.layout.bottom_off, pt(20), 1e-9);
    s.opa = true;
    r = ups_sheet_layout(s, page_mm(100, 300), unit::mm, plate);
    EXPECT_NEAR(r.layout.bottom_off, pt(700 - 600 - 5 - 10), 1e-9);
}

TEST(ups_layout, auto_rotate_takes_more_copies_turned_with_its_gutters) {
    auto s = plain();
    s.auto_rotate = true;
    s.prt_wd = "300", s.prt_ht = "200", s.xg = "0", s.yg = "0";
    auto r = ups_sheet_layout(s, page_mm(90, 140), unit::mm);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.layout.auto_rotated);
    EXPECT_TRUE(r.untick_back_side);
    EXPECT_EQ(r.layout.ocol, 2);
    EXPECT_EQ(r.layout.orow, 2);
    EXPECT_NEAR(r.layout.cell_wd, pt(140), 1e-9);
    EXPECT_NEAR(r.layout.cell_ht, pt(90), 1e-9);

    // The turned count put yg between columns: the turned block is placed
    // with those gutters.
    s.xg = "2", s.yg = "7";
    r = ups_sheet_layout(s, page_mm(90, 140), unit::mm);
    ASSERT_TRUE(r.layout.auto_rotated);
    EXPECT_NEAR(r.layout.gutter_wd, pt(7), 1e-9);
    EXPECT_NEAR(r.layout.gutter_ht, pt(2), 1e-9);

    // A tie keeps the upright layout.
    s.xg = s.yg = "0";
    s.rows = "1", s.columns = "2";
    r = ups_sheet_layout(s, page_mm(90, 140), unit::mm);
    EXPECT_FALSE(r.layout.auto_rotated);
    EXPECT_FALSE(r.untick_back_side);
}

TEST(ups_layout, allowances_for_side_marks_and_the_top_strip) {
    struct row {
        bool cut, r_mark, top_strip;
        const char* offset;
        double mark, side, top;
    };
    const row rows[] = {
        {true, true, false, "1", 2, 5, 2},
        {true, true, true, "6", 7, 7, 7},
        {false, false, true, "1", 0, 0, 5},
    };
    for (const auto& r : rows) {
        auto s = plain();
        s.cut_marks = r.cut, s.r_mark = r.r_mark, s.top_strip = r.top_strip;
        s.bleed_offset = r.offset, s.bleed_length = "1";
        const auto got = ups_sheet_layout(s, page_mm(100, 140), unit::mm);
        ASSERT_TRUE(got.ok);
        EXPECT_NEAR(got.layout.mark_allow, pt(r.mark), 1e-9);
        EXPECT_NEAR(got.layout.side_allow, pt(r.side), 1e-9);
        EXPECT_NEAR(got.layout.top_allow, pt(r.top), 1e-9);
    }
}

TEST(ups_layout, scaling_and_fit_give_one_matrix) {
    struct row {
        const char* name;
        std::string scale_x, scale_y;
        bool percent, fit;
        std::string rows, columns;
        double sx, sy;
        const char* scale_str;
    };
    const row rows[] = {
        {"nothing asked", "", "", false, false, "", "", 1, 1, ""},
        {"50 percent", "50", "", true, false, "", "", 0.5, 0.5, " 0.5 0 0 0.5 0 0 cm "},
        {"wanted width", "105", "", false, false, "", "", 0.5, 0.5, " 0.5 0 0 0.5 0 0 cm "},
        {"distorted", "80", "50", true, false, "", "", 0.8, 0.5, " 0.8 0 0 0.5 0 0 cm "},
        {"zero keeps 1", "0", "", false, false, "", "", 1, 1, " 1 0 0 1 0 0 cm "},
        {"fit without counts", "", "", false, true, "", "", 1, 1, " 1 0 0 1 0 0 cm "},
        {"scale and fit together", "50", "", true, true, "1", "", 0.5, 0.5, " 1 0 0 1 0 0 cm "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = plain();
        s.sh_wd = s.prt_wd = "320", s.sh_ht = s.prt_ht = "450";
        s.scale_x = r.scale_x, s.scale_y = r.scale_y, s.percent = r.percent, s.fit_page = r.fit;
        s.rows = r.rows, s.columns = r.columns;
        const auto got = ups_sheet_layout(s, page_mm(210, 297), unit::mm);
        ASSERT_TRUE(got.ok) << got.message;
        EXPECT_DOUBLE_EQ(got.layout.scalex, r.sx);
        EXPECT_DOUBLE_EQ(got.layout.scaley, r.sy);
        if (std::string(r.name) == "scale and fit together") {
            // Half size, then fitted to one row of 450: the matrix carries
            // both factors and the copy fills its cell.
            const double f = got.layout.fit_scale;
            EXPECT_NEAR(f, 450 / 148.5, 1e-9);
            EXPECT_EQ(got.layout.scale_str, " " + geometry::short_number(0.5 * f) + " 0 0 " +
                                                geometry::short_number(0.5 * f) + " 0 0 cm ");
            EXPECT_NEAR(got.layout.cell_ht, pt(450), 1e-9);
            EXPECT_NEAR(got.layout.pg_height, pt(450), 0.01);
        } else {
            EXPECT_EQ(got.layout.scale_str, r.scale_str);
        }
    }
}

TEST(ups_layout, fit_factors_by_rows_and_columns) {
    auto s = plain();
    s.fit_page = true;
    s.prt_wd = "300", s.prt_ht = "400", s.xg = "0", s.yg = "0";
    // Columns alone never enlarge.
    s.columns = "2";
    auto r = ups_sheet_layout(s, page_mm(100, 100), unit::mm);
    EXPECT_DOUBLE_EQ(r.layout.fit_scale, 1);
    // Rows alone may.
    s.columns = "", s.rows = "2";
    r = ups_sheet_layout(s, page_mm(100, 140), unit::mm);
    EXPECT_NEAR(r.layout.fit_scale, 200.0 / 140, 1e-9);
    // Both: the smaller factor.
    s.columns = "3", s.rows = "2";
    r = ups_sheet_layout(s, page_mm(100, 140), unit::mm);
    EXPECT_NEAR(r.layout.fit_scale, 1, 1e-9);
}

TEST(ups_layout, stops_for_no_copy_and_for_counts_past_the_limit) {
    auto s = plain();
    auto r = ups_sheet_layout(s, {0, 0, 0, 100}, unit::mm);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Page size exceeds print size.\rPage size : 0x35.28\rSheet size : 320x475");
    s.columns = "0.5";  // cut to 0: as many as fit
    s.rows = "1";
    r = ups_sheet_layout(s, page_mm(10, 10), unit::mm);
    EXPECT_EQ(r.layout.ocol, 31);
    s.columns = "-2";
    r = ups_sheet_layout(s, page_mm(10, 10), unit::mm);
    EXPECT_FALSE(r.ok);
    s.columns = "2.0";
    r = ups_sheet_layout(s, page_mm(10, 10), unit::mm);
    EXPECT_EQ(r.layout.ocol, 2);
    s.columns = "100001";
    r = ups_sheet_layout(s, page_mm(10, 10), unit::mm);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The number of columns is too large (at most 100000).");
    s.columns = "1000", s.rows = "1000";
    r = ups_sheet_layout(s, page_mm(0.1, 0.1), unit::mm);
    EXPECT_EQ(r.message, "The number of copies per sheet is too large (at most 100000).");
}

TEST(ups_layout, automatic_sheet_size_and_the_page_size_check) {
    ups_settings s;
    s.columns = "2", s.rows = "3", s.left_margin = "10", s.top_margin = "10", s.xg = "5", s.yg = "5";
    ups_auto_sheet_size(s, page_mm(210, 297), unit::mm);
    EXPECT_EQ(s.sh_wd.text(), "445.00");
    EXPECT_EQ(s.prt_wd.text(), "445.00");
    EXPECT_EQ(s.sh_ht.text(), "921.00");
    EXPECT_EQ(s.prt_ht.text(), "921.00");
    EXPECT_FALSE(ups_page_size_check(s, page_mm(210, 297), unit::mm));

    s.sh_wd = s.prt_wd = "250", s.sh_ht = s.prt_ht = "400";
    EXPECT_FALSE(ups_page_size_check(s, page_mm(300, 200), unit::mm));
    s.sh_wd = s.prt_wd = "280", s.sh_ht = s.prt_ht = "290";
    EXPECT_EQ(ups_page_size_check(s, page_mm(300, 200), unit::mm),
              "Page size exceeds sheet size.\rPage size : 300x200\rSheet size : 280x290");
    s.sh_wd = s.prt_wd = "10", s.sh_ht = s.prt_ht = "10";
    EXPECT_FALSE(ups_page_size_check(s, page_mm(300, 300), unit::mm));  // a square page always passes

    // The print area lies on its sheet: equal passes, a hundredth beyond
    // either side does not, and the message says which is larger.
    s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "320", s.prt_ht = "475";
    EXPECT_FALSE(ups_page_size_check(s, page_mm(210, 297), unit::mm));
    s.prt_wd = "320.01";
    EXPECT_EQ(ups_page_size_check(s, page_mm(210, 297), unit::mm),
              "Print size exceeds sheet size.\rPrint size : 320.01x475\rSheet size : 320x475");
    s.prt_wd = "315", s.prt_ht = "475.01";
    EXPECT_TRUE(ups_page_size_check(s, page_mm(210, 297), unit::mm));
}

// The OPA marks stand at the exact margins, in every unit: 3 mm (8.503937
// pt) and half the 4 mm disc (5.669291 pt) in from the side is 14.173 pt,
// 13.5 mm (38.267717 pt) and 5.669291 pt up is 43.937 pt; 475 mm (1346.456693
// pt) less that is 1302.520 pt; the same sheet and margins in inches, typed
// as their exact lengths, put them there too.
TEST(ups_opa_marks, the_margins_are_exact_lengths) {
    const struct {
        geometry::unit u;
        const char *sh_wd, *sh_ht, *side, *top, *white;
    } rows[] = {
        {geometry::unit::mm, "320", "475", "3", "13.5", "2"},
        {geometry::unit::cm, "32", "47.5", "0.3", "1.35", "0.2"},
        {geometry::unit::in, "12.598425196850394", "18.700787401574803", "0.11811023622047244",
         "0.531496062992126", "0.07874015748031496"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(geometry::unit_text(r.u));
        ups_settings s;
        s.sh_wd = r.sh_wd, s.sh_ht = r.sh_ht, s.s_margin = r.side, s.t_margin = r.top, s.w_margin = r.white;
        const std::string t = ups_opa_marks(s, r.u);
        EXPECT_EQ(t.rfind("0 0 0 0 k\rq 1 0 0 1 14.173 43.937 cm  1 0 0 1 -11.339 -11.339 cm\r", 0), 0u) << t;
        EXPECT_NE(t.find("q 1 0 0 1 892.913 1302.520 cm"), std::string::npos) << t;
    }
}

}  // namespace
}  // namespace orvane
