#include <gtest/gtest.h>

#include "geometry/number_text.h"
#include "tools/imposition/single_copy/single_copy_layout.h"
#include "tools/imposition/typed_margin_cases.h"

namespace orvane {
namespace {

using geometry::unit;

const geometry::rect a4{0, 0, 595.28, 841.89};
const geometry::rect a5{0, 0, 419.53, 595.28};
const geometry::rect a6{0, 0, 297.64, 419.53};
const geometry::rect card_90x50{0, 0, 255.12, 141.73};

single_copy_settings custom() { return single_copy_defaults(unit::mm); }

// The layout holds exact points; the expected texts are those points to two
// decimals, and the expected lengths millimetres counted by hand.
std::string pt(double points) { return geometry::short_number(geometry::round_decimal(points, 2)); }
double mm_of(double points) { return geometry::from_points(points, unit::mm); }

// Cells with their corners in millimetres, rid of the conversion's noise.
std::vector<single_copy_cell> in_mm(std::vector<single_copy_cell> cells) {
    for (auto& c : cells)
        c.x = geometry::round_decimal(mm_of(c.x), 6), c.y = geometry::round_decimal(mm_of(c.y), 6);
    return cells;
}

single_copy_layout layout_of(const single_copy_settings& s, geometry::rect box, std::int64_t pages = 1) {
    const auto r = single_copy_sheet_layout(s, box, pages, unit::mm);
    EXPECT_TRUE(r.ok) << r.message;
    return r.layout;
}

TEST(single_copy_sheet_layout, a4_on_sra3_turns_to_two_rows) {
    auto s = custom();
    s.sh_wd = "320.00", s.sh_ht = "450.00", s.prt_wd = "320.00", s.prt_ht = "450.00";
    s.xg = "5", s.yg = "5";
    const auto l = layout_of(s, a4);
    EXPECT_EQ(l.pmode, 'L');
    EXPECT_EQ(l.ocol, 1);
    EXPECT_EQ(l.orow, 2);
    EXPECT_EQ(pt(l.sheet_wd) + " x " + pt(l.sheet_ht), "907.09 x 1275.59");
    const auto cells = single_copy_cells(l, false);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(pt(cells[0].x) + " " + pt(cells[0].y), "32.6 644.88");
    EXPECT_EQ(pt(cells[1].x) + " " + pt(cells[1].y), "32.6 35.43");
    EXPECT_EQ(cells[0].angle, 90);

    s.auto_rotate = false;
    const auto p = layout_of(s, a4);
    EXPECT_EQ(p.pmode, 'P');
    EXPECT_EQ(p.stacks, 1);
    const auto c = single_copy_cells(p, false);
    EXPECT_EQ(pt(c[0].x) + " " + pt(c[0].y), "155.91 216.85");
}

TEST(single_copy_sheet_layout, counts_on_the_custom_set) {
    struct row {
        const char* name;
        geometry::rect box;
        char pmode;
        std::int64_t cols, rows;
    };
    const row rows[] = {
        {"A5", a5, 'P', 2, 2},
        {"A6", a6, 'L', 2, 4},
        {"cards 90x50 (equal products stay upright)", card_90x50, 'P', 3, 8},
        {"A4", a4, 'L', 1, 2},
    };
    for (const auto& r : rows) {
        const auto l = layout_of(custom(), r.box);
        EXPECT_EQ(l.pmode, r.pmode) << r.name;
        EXPECT_EQ(l.ocol, r.cols) << r.name;
        EXPECT_EQ(l.orow, r.rows) << r.name;
        EXPECT_EQ(l.stacks, r.cols * r.rows) << r.name;
    }
}

TEST(single_copy_sheet_layout, card_size_scale_and_units) {
    EXPECT_DOUBLE_EQ(layout_of(custom(), a4).card_wd, 210 / 25.4 * 72);
    const auto in = single_copy_sheet_layout(single_copy_defaults(unit::in), a4, 1, unit::in);
    ASSERT_TRUE(in.ok) << in.message;
    // In inches the box is no length of two decimals: the page is counted
    // and placed by its exact side, not the 8.27 x 11.69 it shows as.
    EXPECT_DOUBLE_EQ(in.layout.card_wd, 595.28);
    EXPECT_DOUBLE_EQ(in.layout.card_ht, 841.89);

    struct row {
        const char* x;
        const char* y;
        bool percent;
        double fx, fy;
        const char* str;
    };
    const row rows[] = {
        {"50", "", true, 0.5, 0.5, " 0.5 0 0 0.5 0 0 cm "},
        {"105", "", false, 0.5, 0.5, " 0.5 0 0 0.5 0 0 cm "},
        {"", "148.5", false, 0.5, 0.5, " 0.5 0 0 0.5 0 0 cm "},
        {"50", "25", true, 0.5, 0.25, " 0.5 0 0 0.25 0 0 cm "},
        {"", "", false, 1, 1, ""},
    };
    for (const auto& r : rows) {
        auto s = custom();
        s.scale_x = r.x, s.scale_y = r.y, s.percent = r.percent;
        const auto l = layout_of(s, a4);
        EXPECT_DOUBLE_EQ(l.scalex, r.fx) << r.x << "/" << r.y;
        EXPECT_DOUBLE_EQ(l.scaley, r.fy) << r.x << "/" << r.y;
        EXPECT_EQ(l.scale_str, r.str) << r.x << "/" << r.y;
        EXPECT_DOUBLE_EQ(l.card_wd, 210 * r.fx / 25.4 * 72);
    }
}

TEST(single_copy_sheet_layout, fit_search_and_fit_factor) {
    struct row {
        std::int64_t pages;
        const char* rows;
        const char* cols;
        const char* out_rows;
        const char* out_cols;
        double fit;
    };
    const row table[] = {
        {1, "", "", "2", "1", 0.7576}, {2, "", "", "3", "2", 0.5051}, {4, "", "", "3", "2", 0.5051},
        {6, "", "", "4", "3", 0.3788}, {1, "2", "2", "2", "2", 0.75}, {1, "1", "", "1", "", 1.5},
        {1, "", "1", "", "1", 1.0},
    };
    for (const auto& r : table) {
        auto s = custom();
        s.cut_marks = false;
        s.fit_page = true;
        s.rows = r.rows, s.columns = r.cols;
        const auto l = layout_of(s, a4, r.pages);
        EXPECT_EQ(l.rows, r.out_rows) << r.pages << " pages";
        EXPECT_EQ(l.columns, r.out_cols) << r.pages << " pages";
        EXPECT_NEAR(l.fit_scale, r.fit, 0.00005) << r.pages << " pages";
        EXPECT_NEAR(mm_of(l.card_wd), 210 * r.fit, 0.02);
        // Counts the search writes into the fields switch rotation off, as
        // any text in them does.
        if (!*r.rows && !*r.cols) {
            EXPECT_EQ(l.pmode, 'P');
        }
    }
}

TEST(single_copy_sheet_layout, scale_and_fit_draw_with_the_factors_they_measure) {
    auto s = custom();
    s.cut_marks = false;
    s.fit_page = true;
    s.rows = "1";
    s.scale_x = "50", s.percent = true;
    const auto l = layout_of(s, a4);
    EXPECT_DOUBLE_EQ(l.fit_scale, 3.0);
    EXPECT_DOUBLE_EQ(l.card_wd, 315 / 25.4 * 72);
    EXPECT_DOUBLE_EQ(l.scalex, 1.5);
    EXPECT_EQ(l.scale_str, " 1.5 0 0 1.5 0 0 cm ");
    // The placed page drawn with the factor measures the card.
    EXPECT_NEAR(geometry::pref_units(a4.width() * l.scalex, unit::mm), mm_of(l.card_wd), 0.01);
}

TEST(single_copy_sheet_layout, size_check_against_the_sheet) {
    auto s = custom();
    s.sh_wd = "200", s.sh_ht = "280", s.prt_wd = "190", s.prt_ht = "270";
    const auto r = single_copy_sheet_layout(s, a4, 1, unit::mm);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Page size exceeds sheet size.\rPage size : 210x297\rSheet size : 200x280");

    // Exactly as large as the sheet passes; a square card never fails here.
    s.sh_wd = "210", s.sh_ht = "297", s.prt_wd = "210", s.prt_ht = "297", s.cut_marks = false;
    EXPECT_TRUE(single_copy_sheet_layout(s, a4, 1, unit::mm).ok);
    auto sq = custom();
    sq.sh_wd = "200", sq.sh_ht = "200", sq.prt_wd = "190", sq.prt_ht = "190", sq.cut_marks = false;
    EXPECT_TRUE(single_copy_sheet_layout(sq, {0, 0, 538.58, 538.58}, 1, unit::mm).ok);
    // A square card larger than the sheet exceeds it, whichever side is the
    // longer.
    const auto square = single_copy_sheet_layout(sq, {0, 0, 850.39, 850.39}, 1, unit::mm);
    EXPECT_EQ(square.message, "Page size exceeds sheet size.\rPage size : 300x300\rSheet size : 200x200");
    // A 96 x 61 mm card whose longer side the sheet's height holds, but
    // neither way round both: the sheet is what it exceeds, not the print
    // area.
    struct narrow_row {
        const char *sh_wd, *sh_ht, *prt_wd, *prt_ht, *message;
    } narrow[] = {
        {"50", "475", "50", "450", "Page size exceeds sheet size.\rPage size : 96x61\rSheet size : 50x475"},
        {"60", "200", "55", "195", "Page size exceeds sheet size.\rPage size : 96x61\rSheet size : 60x200"},
    };
    for (const auto& n : narrow) {
        auto c = custom();
        c.sh_wd = n.sh_wd, c.sh_ht = n.sh_ht, c.prt_wd = n.prt_wd, c.prt_ht = n.prt_ht;
        EXPECT_EQ(single_copy_sheet_layout(c, {0, 0, 272.13, 172.91}, 1, unit::mm).message, n.message);
    }

    // A print area beyond its sheet (a width of 32 typed for 320) would
    // place pages off the sheet: refused with the message that says so, in
    // every unit.
    for (const unit u : {unit::mm, unit::cm, unit::in}) {
        auto wide = single_copy_defaults(u);
        wide.sh_wd = u == unit::mm ? "32" : u == unit::cm ? "3.2" : "1.26";
        const auto refused = single_copy_sheet_layout(wide, {0, 0, 28.35, 28.35}, 1, u);
        EXPECT_FALSE(refused.ok) << static_cast<int>(u);
        EXPECT_EQ(refused.message.rfind("Print size exceeds sheet size.\rPrint size : ", 0), 0u)
            << refused.message;
    }
}

TEST(single_copy_sheet_layout, layouts_without_cells_or_beyond_the_bound_stop) {
    struct row {
        const char* name;
        single_copy_settings s;
        geometry::rect box;
        const char* message;
    };
    auto with = [](auto f) {
        auto s = custom();
        f(s);
        return s;
    };
    const row rows[] = {
        {"page fits the sheet but neither way of the print area",
         with([](auto& s) { s.prt_wd = "200", s.prt_ht = "200"; }), a4,
         "Page size exceeds print area size.\rPage size : 210x297\rPrint size : 200x200"},
        {"typed negative rows", with([](auto& s) { s.rows = "-1"; }), a4,
         "Page size exceeds print area size."},
        {"typed rows beyond the bound", with([](auto& s) { s.rows = "200000"; }), a4,
         "The number of rows is too large (at most 100000)."},
        {"typed folds beyond the bound", with([](auto& s) { s.fold_v = "999999999"; }), a4,
         "The number of folds is too large for the trim (at most 209)."},
        {"tiny page makes too many cells",
         custom(),
         {0, 0, 1, 1},
         "The number of cells is too large (at most 100000)."},
        {"fit search with no room for a row", with([](auto& s) { s.fit_page = true, s.top_margin = "300"; }),
         a4, "Page size exceeds print area size."},
        {"fit search with row gutters", with([](auto& s) { s.fit_page = true, s.yg = "200"; }), a4,
         "Page size exceeds print area size."},
        {"page without area", custom(), {0, 0, 0, 841.89}, "Page size exceeds print area size."},
        // A manual layout that lays out no cell as typed is named with
        // its text.
        {"manual layout without tokens", with([](auto& s) { s.layout = "R"; }), a4,
         "Manual Layout \"R\" lays out no cell."},
        {"manual layout with counts of 0", with([](auto& s) { s.layout = "R P0 L"; }), a4,
         "Manual Layout \"R P0 L\" lays out no cell."},
        {"manual layout with a negative count", with([](auto& s) { s.layout = "R P3 L-2"; }), a4,
         "Manual Layout \"R P3 L-2\": \"L-2\" is a count of less than 0 cells."},
        {"manual layout of no number", with([](auto& s) { s.layout = "abc"; }), a4,
         "Manual Layout \"abc\": \"bc\" is not a letter and a number of cells (\"P3\", \"L2\")."},
        {"manual layout of a count and more", with([](auto& s) { s.layout = "R P3x"; }), a4,
         "Manual Layout \"R P3x\": \"P3x\" is not a letter and a number of cells (\"P3\", \"L2\")."},
        {"manual layout beyond the bound", with([](auto& s) { s.layout = "R P99999 P99999"; }), a4,
         "The number of cells is too large (at most 100000)."},
    };
    for (const auto& r : rows) {
        const auto res = single_copy_sheet_layout(r.s, r.box, 100, unit::mm);
        EXPECT_FALSE(res.ok) << r.name;
        EXPECT_EQ(res.message, r.message) << r.name;
    }
}

TEST(single_copy_sheet_layout, orientation_with_typed_counts) {
    auto s = custom();
    s.rows = "1", s.columns = "1";
    EXPECT_EQ(layout_of(s, a6).pmode, 'L');  // the box alone decides
    s.auto_rotate = false;
    EXPECT_EQ(layout_of(s, a6).pmode, 'P');

    auto c = custom();
    c.columns = "2";
    const auto l = layout_of(c, a6);
    EXPECT_EQ(l.ocol, 2);
    EXPECT_EQ(l.orow, 3);  // upright rows of 148 in 450 with 4 mm of marks
    EXPECT_EQ(l.pmode, 'L');

    c.columns = "2.9";
    EXPECT_EQ(layout_of(c, a6).ocol, 2);
}

TEST(single_copy_sheet_layout, counts_drop_until_the_gutters_fit) {
    auto s = custom();
    s.xg = "60";
    auto l = layout_of(s, a6);
    EXPECT_EQ(l.pmode, 'P');
    EXPECT_EQ(l.ocol, 2);
    EXPECT_EQ(l.orow, 3);

    // 31 columns of 10 mm cells must drop to 6 before 50 mm gutters fit.
    s.xg = "50";
    s.auto_rotate = false;
    l = layout_of(s, {0, 0, 28.35, 28.35});
    EXPECT_EQ(l.ocol, 6);
    EXPECT_EQ(l.orow, 44);

    // Margins wider than the print area: the fit search ends with a message
    // instead of searching on.
    s.fit_page = true;
    s.left_margin = "1000";
    const auto r = single_copy_sheet_layout(s, a4, 10, unit::mm);
    EXPECT_EQ(r.message, "Page size exceeds print area size.");
}

TEST(single_copy_sheet_layout, grid_position_options) {
    const geometry::rect card_80{0, 0, 226.77, 226.77};
    auto s = custom();
    s.sh_wd = "300", s.sh_ht = "300", s.prt_wd = "300", s.prt_ht = "300", s.cut_marks = false;
    s.columns = "3", s.rows = "1", s.auto_rotate = false;
    s.centre_page = true;
    auto l = layout_of(s, card_80);
    EXPECT_NEAR(mm_of(l.plm), 10, 1e-9);
    EXPECT_NEAR(mm_of(l.gutter_wd), 20, 1e-9);
    EXPECT_NEAR(mm_of(l.pbm), 110, 1e-9);
    s.centre_page = false, s.equal_margins = true;
    l = layout_of(s, card_80);
    EXPECT_NEAR(mm_of(l.plm), 15, 1e-9);
    EXPECT_NEAR(mm_of(l.gutter_wd), 15, 1e-9);
    // A typed left margin holds the horizontal axis; the vertical still centres.
    s.left_margin = "7", s.xg = "4";
    l = layout_of(s, card_80);
    EXPECT_NEAR(mm_of(l.plm), 7, 1e-9);
    EXPECT_NEAR(mm_of(l.gutter_wd), 4, 1e-9);
    EXPECT_NEAR(mm_of(l.pbm), 110, 1e-9);
    // The field beside "Bottom" is the bottom row's height above the
    // sheet's bottom edge; the rest of the sheet stays above the block.
    s.top_margin = "20";
    l = layout_of(s, card_80);
    EXPECT_NEAR(mm_of(l.pbm), 20, 1e-9);
    EXPECT_NEAR(mm_of(l.ptm), 200, 1e-9);
    EXPECT_NEAR(mm_of(single_copy_cells(l, false)[0].y), 20, 1e-9);
    s.rows = "2", s.yg = "6";
    l = layout_of(s, card_80);
    const auto cells = single_copy_cells(l, false);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_NEAR(mm_of(cells[0].y), 106, 1e-9);  // the top row
    EXPECT_NEAR(mm_of(cells[5].y), 20, 1e-9);   // the bottom row
    EXPECT_NEAR(mm_of(l.ptm), 300 - 166 - 20, 1e-9);
    s.rows = "1", s.yg.clear();
    EXPECT_NEAR(mm_of(l.twd), 80, 1e-9);
    s.bleed = "3";
    EXPECT_NEAR(mm_of(layout_of(s, card_80).twd), 74, 1e-9);
}

// Typed margins keep their edges: of the cells the print area holds, only
// those that end, with their marks, inside the print area (centred on the
// sheet) beside the left margin and above the bottom margin are placed,
// counted here by hand in both orientations with the gutters, the mark room
// and the margins, and the better one is taken (a tie stays upright). Every
// cell lies inside the print area on the far sides; a margin that leaves no
// room for one is refused by name.
TEST(single_copy_sheet_layout, a_typed_margin_keeps_its_edge_and_the_grid_holds_what_fits_beside_it) {
    const auto& pages = test::margin_pages;
    const auto& typed = test::margin_cases;
    const auto in_unit = test::shown_in_unit;
    const auto by_hand = test::fitting_by_hand;
    int cases = 0;
    for (const auto& page : pages) {
        for (const auto& m : typed) {
            for (int variant = 0; variant < 12; ++variant) {
                const unit u = variant / 4 == 0 ? unit::mm : variant / 4 == 1 ? unit::cm : unit::in;
                const bool opa = variant & 1, gutter = variant & 2;
                ++cases;
                single_copy_settings s = single_copy_defaults(u);
                s.sh_wd = in_unit(320, u), s.sh_ht = in_unit(475, u);
                s.prt_wd = in_unit(315, u), s.prt_ht = in_unit(450, u);
                s.xg = s.yg = in_unit(gutter ? 4 : 0, u);
                s.bleed_length = s.bleed_offset = in_unit(1, u);
                s.cut_marks = true, s.opa = opa, s.w_margin = "2";
                // OPA dots well inside the print area, the white margin of 2
                // in any unit around them.
                s.s_margin = s.t_margin = in_unit(70, u);
                s.auto_rotate = true;
                if (*m.left) s.left_margin = in_unit(geometry::read_number(m.left), u);
                if (*m.across) s.top_margin = in_unit(geometry::read_number(m.across), u);
                const auto points = [u](const geometry::held_length& f) {
                    return geometry::to_points(f.number(), u);
                };
                const double w = geometry::round_decimal(page.w / 25.4 * 72, 2),
                             h = geometry::round_decimal(page.h / 25.4 * 72, 2);
                // The card as the layout takes it: its sides to two decimals
                // of the unit.
                const double cw = geometry::to_points(geometry::pref_units(w, u), u),
                             ch = geometry::to_points(geometry::pref_units(h, u), u);
                const double sw = points(s.sh_wd), sh = points(s.sh_ht);
                const double pw = points(s.prt_wd), ph = points(s.prt_ht), g = points(s.xg);
                // Cut marks keep their offset and length beside the grid; OPA
                // marks 12.5 mm less the white margin above it.
                const double mark = 2 * points(s.bleed_length);
                const double above = opa ? std::max(mark, geometry::to_points(10.5, unit::mm)) : mark;
                const double lm = *m.left ? points(s.left_margin) : 0,
                             bm = *m.across ? points(s.top_margin) : 0;
                const double print_right = (sw + pw) / 2, print_top = (sh + ph) / 2;
                const auto count = [&](double x, double y) {
                    std::int64_t cols = by_hand(pw - 2 * mark, x, g), rows = by_hand(ph - mark - above, y, g);
                    if (*m.left) cols = std::min(cols, by_hand(print_right - mark - lm, x, g));
                    if (*m.across) rows = std::min(rows, by_hand(print_top - above - bm, y, g));
                    return cols * rows;
                };
                const std::int64_t upright = count(cw, ch), turned = count(ch, cw);
                const std::string what = std::string(page.name) + " margins " + m.left + "/" + m.across +
                                         " in " + std::string(geometry::unit_text(u)) + (opa ? ", OPA" : "") +
                                         (gutter ? ", gutters" : "");
                const auto got = single_copy_sheet_layout(s, {0, 0, w, h}, 1, u);
                // A margin in the unprintable edge is refused before any
                // count: the print area starts (sheet - print) / 2 in, the
                // cut marks reach 2 mm further (least 4.5 mm at the left,
                // 14.5 mm at the foot).
                std::string edge;
                if (*m.left)
                    edge = test::margin_edge_by_hand("Left margin", s.left_margin.text(), lm, (sw - pw) / 2,
                                                     mark, "the pages", true, u);
                if (edge.empty() && *m.across)
                    edge = test::margin_edge_by_hand("Bottom margin", s.top_margin.text(), bm, (sh - ph) / 2,
                                                     mark, "the pages", true, u);
                if (!edge.empty()) {
                    EXPECT_FALSE(got.ok) << what;
                    EXPECT_EQ(got.message, edge) << what;
                    continue;
                }
                if (std::max(upright, turned) == 0) {
                    EXPECT_FALSE(got.ok) << what;
                    const std::string named = *m.left && by_hand(print_right - mark - lm, cw, g) == 0
                                                  ? "Left margin \"" + s.left_margin.text() + "\""
                                                  : "Bottom margin \"" + s.top_margin.text() + "\"";
                    EXPECT_EQ(got.message, named + " leaves no room for a page on the sheet.") << what;
                    continue;
                }
                ASSERT_TRUE(got.ok) << what << ": " << got.message;
                const auto& l = got.layout;
                EXPECT_EQ(l.stacks, std::max(upright, turned)) << what;
                EXPECT_EQ(l.pmode, turned > upright ? 'L' : 'P') << what;
                const double to_pt = 1;  // the cells are in points
                const auto cells = single_copy_cells(l, false);
                ASSERT_EQ(std::int64_t(cells.size()), l.stacks) << what;
                double least_x = sw, least_y = sh;
                for (const auto& c : cells) {
                    least_x = std::min(least_x, c.x * to_pt), least_y = std::min(least_y, c.y * to_pt);
                    EXPECT_GE(c.x * to_pt, -0.01) << what;
                    EXPECT_GE(c.y * to_pt, -0.01) << what;
                    EXPECT_LE((c.x + l.pw) * to_pt, sw + 0.01) << what;
                    EXPECT_LE((c.y + l.ph) * to_pt, sh + 0.01) << what;
                    if (*m.left) {
                        EXPECT_LE((c.x + l.pw) * to_pt + mark, print_right + 0.01) << what;
                    }
                    if (*m.across) {
                        EXPECT_LE((c.y + l.ph) * to_pt + above, print_top + 0.01) << what;
                    }
                }
                if (*m.left) {
                    EXPECT_NEAR(least_x, lm, 0.01) << what;
                }
                if (*m.across) {
                    EXPECT_NEAR(least_y, bm, 0.01) << what;
                }
            }
        }
    }
    EXPECT_EQ(cases, 4 * test::margin_case_count * 12);
}

TEST(single_copy_sheet_layout, opa_keeps_room_above_the_grid) {
    auto s = custom();
    s.bleed_offset = "2", s.bleed_length = "2";
    EXPECT_NEAR(mm_of(layout_of(s, a6).tsp), 4, 1e-9);
    s.opa = true, s.s_margin = "4.5", s.t_margin = "14.5";
    EXPECT_NEAR(mm_of(layout_of(s, a6).tsp), 10.5, 1e-9);
    const auto in = single_copy_sheet_layout(
        [] {
            auto d = single_copy_defaults(unit::in);
            // Its white margin reads 2 in: the dots stand 3 in from the edges.
            d.opa = true, d.s_margin = "3", d.t_margin = "3";
            return d;
        }(),
        a6, 1, unit::in);
    // 10.5 mm exactly, 29.76378 pt, never the 0.41 in (29.52 pt) that
    // millimetres rounded through the unit's two decimals once gave.
    ASSERT_TRUE(in.ok) << in.message;
    EXPECT_NEAR(in.layout.tsp, 10.5 / 25.4 * 72, 1e-9);
}

TEST(single_copy_sheet_layout, manual_layouts) {
    const geometry::rect card_100x50{0, 0, 283.46, 141.73};
    auto s = custom();
    s.sh_wd = "400", s.sh_ht = "300", s.prt_wd = "400", s.prt_ht = "300", s.xg = "10", s.yg = "10";
    using C = single_copy_cell;
    struct row {
        const char* text;
        bool duplex;
        std::vector<C> front;
    };
    const row rows[] = {
        {"R P3 L2", false, {{40, 70, 0}, {150, 70, 0}, {260, 70, 0}, {145, 130, 90}, {205, 130, 90}}},
        {"  r   p3\tl2 ", false, {{40, 70, 0}, {150, 70, 0}, {260, 70, 0}, {145, 130, 90}, {205, 130, 90}}},
        {"C P2 P2", true, {{95, 95, 0}, {95, 155, 0}, {205, 95, 0}, {205, 155, 0}}},
        {"c p1 l1", false, {{120, 125, 0}, {230, 100, 90}}},
        // A lone P adds no cell but its height and gutter still count.
        {"R P1 P", false, {{150, 95, 0}}},
    };
    for (const auto& r : rows) {
        s.layout = r.text;
        s.duplex = r.duplex;
        const auto l = layout_of(s, card_100x50);
        EXPECT_TRUE(l.manual) << r.text;
        EXPECT_EQ(l.stacks, static_cast<std::int64_t>(r.front.size())) << r.text;
        EXPECT_EQ(l.ocol, l.stacks);
        EXPECT_EQ(l.orow, 1);
        EXPECT_EQ(in_mm(l.front), r.front) << r.text;
        EXPECT_EQ(in_mm(single_copy_cells(l, false)), r.front) << r.text;
        if (r.duplex) {
            EXPECT_EQ(in_mm(l.back), std::vector<C>(r.front.rbegin(), r.front.rend())) << r.text;
            EXPECT_EQ(single_copy_cells(l, true), l.back);
        } else {
            EXPECT_TRUE(l.back.empty()) << r.text;
        }
    }
    s.layout = "   ";
    EXPECT_FALSE(layout_of(s, card_100x50).manual);
}

// A manual layout is laid out as typed or refused by name, as typed rows and
// columns are: on the default sheet (print area 315 x 450, 1 mm cut marks 1
// mm off, 2 mm of room at every side), 90 x 55 cards without gutters.
TEST(single_copy_sheet_layout, a_manual_layout_the_print_area_cannot_hold_is_refused) {
    const geometry::rect card{0, 0, 255.12, 155.91};
    struct row {
        const char* layout;
        const char* said;  // empty: laid out
    };
    const row rows[] = {
        // Four upright cards side by side are 360 mm.
        {"R P4 P4 P4",
         "Manual Layout \"R P4 P4 P4\": 4 columns of 90 mm need 360 mm; the print width is 315 mm."},
        // Three are 270 + 4; three rows 165 + 4.
        {"R P3 P3 P3", ""},
        // Five turned cards up a column are the print height exactly; their
        // marks' 4 mm are beyond it.
        {"C L5",
         "Manual Layout \"C L5\": 5 rows of 90 mm and the marks beside them need 454 mm; the print "
         "height is 450 mm."},
        // Eight turned cards up a column: 8 x 90 = 720 mm.
        {"C L8", "Manual Layout \"C L8\": 8 rows of 90 mm need 720 mm; the print height is 450 mm."},
        // Four columns of 90 side by side, named with their one width.
        {"C P1 P1 P1 P1",
         "Manual Layout \"C P1 P1 P1 P1\": 4 columns of 90 mm need 360 mm; the print width is "
         "315 mm."},
        // Lines of different heights up the sheet: 5 x 90 turned and one of
        // 55 upright are 505 mm, named without one height.
        {"R L1 L1 L1 L1 L1 P1",
         "Manual Layout \"R L1 L1 L1 L1 L1 P1\": 6 rows need 505 mm; the print height "
         "is 450 mm."},
        {"R L3 L2 L2 P1 P1", ""},
    };
    for (const auto& r : rows) {
        auto s = custom();
        s.layout = r.layout;
        const auto got = single_copy_sheet_layout(s, card, 1, unit::mm);
        EXPECT_EQ(got.ok, !*r.said) << r.layout;
        EXPECT_EQ(got.message, r.said) << r.layout;
    }
}

TEST(single_copy_blanks, fills_the_last_sheet) {
    single_copy_layout l;
    l.stacks = 2;
    struct row {
        std::int64_t pages;
        bool duplex, repeat;
        std::int64_t blanks, append;
        const char* question;
    };
    const row rows[] = {
        {5, true, false, 3, 3, "Add 3 blanks at end and proceed ?"},
        {5, false, false, 1, 1, "Add 1 blank at end and proceed ?"},
        {5, true, true, 3, 0, "Repeat pages to fill 3 blanks ?"},
        {8, true, false, 0, 0, ""},
        {4, false, true, 0, 0, ""},
    };
    for (const auto& r : rows) {
        const auto p = single_copy_blanks(l, r.duplex, r.repeat, r.pages);
        EXPECT_EQ(p.blank_no, r.blanks);
        EXPECT_EQ(p.append, r.append);
        EXPECT_EQ(p.question, r.question);
    }
    EXPECT_EQ(single_copy_blanks(l, true, false, 5).declined, "Please add 3 blanks.");
    l.stacks = 0;
    EXPECT_EQ(single_copy_blanks(l, true, false, 5).blank_no, 0);
}

}  // namespace
}  // namespace orvane
