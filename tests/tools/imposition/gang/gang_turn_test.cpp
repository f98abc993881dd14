// Which way round gang-up lays its sheet, and what its margins leave, against
// counts made by hand here: the sheet lies the way that places more pages,
// counted with the gutters, the strip and the margins the packing keeps; a
// typed margin keeps its edge and one the sheet cannot hold is refused; a
// page left off is one that cannot be placed.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/ups/ups_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;
using test::drawn_box;
using test::drawn_boxes;

double mm_pt(double mm) { return mm * 72 / 25.4; }

// A length of millimetres as a user types it in unit `u`: two decimals.
std::string typed(double mm, unit u) {
    const double v = u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4;
    return geometry::fixed_number(v, 2);
}

// A typed length read back: its number in unit `u`, in points.
double points_of(const std::string& field, unit u) {
    return geometry::to_points(geometry::read_number(field), u);
}
double points_of(const geometry::held_length& field, unit u) { return points_of(field.line_text(), u); }

const char* unit_name(unit u) { return u == unit::mm ? "mm" : u == unit::cm ? "cm" : "in"; }

std::string_view packing_name(gang_type t) { return gang_type_captions[static_cast<std::size_t>(t)]; }

// The most lengths of `len` with `gutter` between them that lie within
// `room`, to a hundredth of a point.
std::int64_t by_hand(double room, double len, double gutter = 0) {
    std::int64_t k = 0;
    while ((k + 1) * len + k * gutter <= room + 0.01) ++k;
    return k;
}

// A sheet as the hand count reads it, in points: the sheet and print area
// the packing lays out on (Work & Turn's halves), the gutter, the strip's
// 10 mm as typed in the run's unit (0 unticked) and the typed margins (below
// 0 when empty), and how far the cut marks reach past a page's edges (the
// cut mark offset and length, 0 unticked).
struct laid_sheet {
    double sw = 0, sh = 0, pw = 0, ph = 0;
    double gutter = 0, strip = 0, marks = 0;
    double left = -1, top = -1;
    bool half = false;  // a Work & Turn half: its print area reaches the joint
    laid_sheet turned() const {
        laid_sheet t = *this;
        std::swap(t.sw, t.sh);
        std::swap(t.pw, t.ph);
        return t;
    }
};

laid_sheet laid_of(const gang_settings& s, unit u) {
    laid_sheet l;
    const double halves = s.turn ? 2 : 1;
    l.sw = points_of(geometry::fixed_number(geometry::read_number(s.sh_wd.text()) / halves, 2), u);
    l.pw = points_of(geometry::fixed_number(geometry::read_number(s.prt_wd.text()) / halves, 2), u);
    l.sh = points_of(s.sh_ht, u);
    l.ph = points_of(s.prt_ht, u);
    l.gutter = s.xg.empty() ? 0 : points_of(s.xg, u);
    l.strip = s.color_strip ? points_of(typed(10, u), u) : 0;
    if (s.cut_mark) l.marks = points_of(s.bleed_offset, u) + points_of(s.bleed_length, u);
    if (!s.left_margin.empty()) l.left = points_of(s.left_margin, u);
    if (!s.top_margin.empty()) l.top = points_of(s.top_margin, u);
    l.half = s.turn;
    return l;
}

// How many pages of `w` by `h` points one way round of the sheet holds.
// Everything keeps inside the print area with its cut marks: centred on
// the sheet, a Work & Turn half's from the joined sheet's edge to the
// joint. Height Wise and Width Wise: rows and columns of the print area
// less the marks' reach on each side, with the gutters between them, from
// a typed left margin and down from a typed top margin. Size Wise: cells of
// the page without gutters in the print area less the marks' reach across
// and, down, less the reach or half the strip's 10 mm where that is more,
// at each edge; a block hung from a typed top margin (5 mm lower with the
// strip) has no more rows than end inside that below it; beside a typed
// left margin no more columns than end inside it right of the margin.
std::int64_t uniform_by_hand(gang_type type, const laid_sheet& s, double w, double h) {
    const double print_right = s.half ? s.sw : (s.sw + s.pw) / 2, print_bottom = (s.sh - s.ph) / 2;
    if (type != gang_type::size_wise) {
        const double across = s.left >= 0 ? print_right - s.marks - s.left : s.pw - 2 * s.marks;
        const double down = s.top >= 0 ? s.sh - s.top - print_bottom - s.marks : s.ph - 2 * s.marks;
        return by_hand(across, w, s.gutter) * by_hand(down, h, s.gutter);
    }
    const double v = std::max(s.marks, s.strip / 2);
    std::int64_t across = by_hand(s.pw - 2 * s.marks, w);
    if (s.left >= 0) across = std::min(across, by_hand(print_right - s.marks - s.left, w));
    std::int64_t down = by_hand(s.ph - 2 * v, h);
    if (s.top >= 0) {
        const double line = s.sh - s.top - (s.strip > 0 ? mm_pt(5) : 0);
        down = std::min(down, by_hand(line - print_bottom - v, h));
    }
    return across * down;
}

// The sheet typed the other way round, whole: Work & Turn then halves the
// turned sheet.
laid_sheet laid_turned(const gang_settings& s, unit u) {
    gang_settings t = s;
    std::swap(t.sh_wd, t.sh_ht);
    std::swap(t.prt_wd, t.prt_ht);
    return laid_of(t, u);
}

// The turn a count of bare cells picks: the page's cells across and down
// the print area, less the strip's 10 mm down, turned when more fit turned.
bool cells_turn(const laid_sheet& s, double w, double h) {
    return by_hand(s.ph, w) * by_hand(s.pw - s.strip, h) > by_hand(s.pw, w) * by_hand(s.ph - s.strip, h);
}

enum side_mode { single, back_ticked, front_and_back, work_and_turn };
const char* const side_names[] = {"single", "Back ticked", "Front & Back", "Work & Turn"};

void set_side(gang_settings& s, side_mode mode) {
    s.back = mode == back_ticked;
    s.frontback = mode == front_and_back;
    s.turn = mode == work_and_turn;
}

struct uniform_size {
    const char* name;
    double w, h;  // millimetres
};
struct sheet_size {
    const char* name;
    double sw, sh, pw, ph;  // millimetres
};

constexpr uniform_size uniform_sizes[] = {
    {"card 85 x 55", 85, 55}, {"card 90 x 50", 90, 50},   {"card 90 x 55", 90, 55},
    {"A6", 105, 148},         {"A5", 148, 210},           {"DL", 99, 210},
    {"50 mm square", 50, 50}, {"3.5 x 2 in", 88.9, 50.8}, {"4 x 6 in", 101.6, 152.4},
};
constexpr sheet_size sheet_sizes[] = {
    {"320 x 475", 320, 475, 315, 450}, {"SRA3", 320, 450, 315, 444},
    {"A3", 297, 420, 287, 410},        {"12 x 18 in", 304.8, 457.2, 279.4, 431.8},
    {"B2", 500, 707, 490, 697},        {"475 x 320", 475, 320, 450, 315},
};

// Uniform pages on common sheets, in every packing and side mode and in
// each unit: the run places as many pages as the better way round of the
// sheet holds, counted by hand with the gutters, the strip and the margins.
// A two-sided sheet turns whole, front and back together (Work & Turn
// halves the turned sheet). Every sheet stays as typed where both ways
// hold as many, whichever way the bare cells would pick. The table holds
// jobs where the bare cells pick the way round that places fewer, and
// two-sided jobs that place more turned.
TEST(gang_capacity, the_sheet_lies_the_way_round_that_places_more) {
    const unit units[] = {unit::mm, unit::cm, unit::in};
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    struct margins {
        double left, top;  // millimetres, below 0 empty
    };
    // Each at least the print area's inset and the marks' reach from its
    // edge, either way round of every sheet.
    const margins margin_rows[] = {{-1, -1}, {-1, 20}, {20, -1}, {15, 45}, {-1, 60}};
    int cases = 0, at = 0, cells_pick_fewer = 0, turned_better = 0, typed_better = 0, two_sided_turned = 0;
    for (const auto& page : uniform_sizes) {
        for (const auto& sheet : sheet_sizes) {
            for (int variant = 0; variant < 4; ++variant, ++at) {
                const side_mode mode = static_cast<side_mode>(variant);
                const unit u = units[(variant + at / 4) % 3];
                const int mix = (at * 3 + at / 8) % 8;
                const bool strip = mix & 1, gutter = mix & 2, bleed = mix & 4;
                const margins& m = margin_rows[(at + at / 5) % 5];
                gang_settings s;
                set_side(s, mode);
                s.sh_wd = typed(sheet.sw, u), s.sh_ht = typed(sheet.sh, u);
                s.prt_wd = typed(sheet.pw, u), s.prt_ht = typed(sheet.ph, u);
                s.color_strip = strip;
                s.cut_mark = true;
                s.bleed_offset = s.bleed_length = typed(1, u);
                s.xg = s.yg = typed(gutter ? 5 : 0, u);
                s.bleed = typed(bleed ? 3 : 0, u);
                if (m.left >= 0) s.left_margin = typed(m.left, u);
                if (m.top >= 0) s.top_margin = typed(m.top, u);
                const double w = mm_pt(page.w + (bleed ? 6 : 0)), h = mm_pt(page.h + (bleed ? 6 : 0));
                const laid_sheet laid = laid_of(s, u), other = laid_turned(s, u);
                for (const gang_type type : types) {
                    ++cases;
                    s.type = type;
                    const std::int64_t as_typed = uniform_by_hand(type, laid, w, h);
                    const std::int64_t turned = uniform_by_hand(type, other, w, h);
                    const bool one_sided = !s.two_sided();
                    const bool turn = turned > as_typed;
                    const std::int64_t expected = turn ? turned : as_typed;
                    if (std::max(as_typed, turned) > std::min(as_typed, turned)) {
                        if (one_sided && cells_turn(laid, w, h) != (turned > as_typed)) ++cells_pick_fewer;
                        ++(turned > as_typed ? turned_better : typed_better);
                        if (!one_sided && turned > as_typed) ++two_sided_turned;
                    }
                    const std::string what =
                        std::string(page.name) + " on " + sheet.name + " in " + unit_name(u) + ", " +
                        std::string(packing_name(type)) + ", " + side_names[mode] + (strip ? ", strip" : "") +
                        (gutter ? ", gutters" : "") + (bleed ? ", bleed" : "") +
                        (m.left >= 0 ? ", left margin" : "") + (m.top >= 0 ? ", top margin" : "");
                    // A few more pages than fit; two-sided, in pairs of one size.
                    std::vector<gang_page> pages;
                    const std::int64_t count = (expected + 3) * (s.two_sided() ? 2 : 1);
                    for (std::int64_t k = 0; k < count; ++k) pages.push_back({5 + 4 * k, {0, 0, w, h}});
                    const auto pass = lay_out_gang_pass(s, u, pages, gang_side::front, {});
                    ASSERT_TRUE(pass.details.error.empty()) << what << ": " << pass.details.error;
                    if (type == gang_type::size_wise) {
                        // Size Wise lays the grid's rows and then turns pages
                        // into the room the rows leave: at least the better
                        // grid, and the other way round places no more.
                        EXPECT_GE(static_cast<std::int64_t>(pass.sheet.ups.size()),
                                  std::max(as_typed, turned))
                            << what;
                    } else {
                        EXPECT_EQ(static_cast<std::int64_t>(pass.sheet.ups.size()), expected) << what;
                        EXPECT_EQ(pass.details.switched, turn && expected > 0) << what;
                    }
                    EXPECT_EQ(pass.sheet.left_off.size() + pass.sheet.ups.size(),
                              s.two_sided() ? pages.size() / 2 : pages.size())
                        << what;
                    // Where the ups lie is the other tests' part; a sample here.
                    if (at % 3 != 0) continue;
                    const double sw = points_of(pass.settings.sh_wd, u),
                                 sh = points_of(pass.settings.sh_ht, u);
                    for (const auto& [index, b] : drawn_boxes(pass.sheet.content, pages))
                        EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, sw, sh))
                            << what << ": page " << index + 1 << " off the sheet";
                }
            }
        }
    }
    EXPECT_EQ(cases, 9 * 6 * 4 * 3);
    EXPECT_GT(cells_pick_fewer, 0);
    EXPECT_GT(turned_better, 0);
    EXPECT_GT(typed_better, 0);
    EXPECT_GT(two_sided_turned, 0);
}

std::vector<gang_page> sized_pages(const std::vector<std::pair<double, double>>& mm) {
    std::vector<gang_page> pages;
    for (std::size_t k = 0; k < mm.size(); ++k)
        pages.push_back(
            {5 + 4 * static_cast<std::int64_t>(k), {0, 0, mm_pt(mm[k].first), mm_pt(mm[k].second)}});
    return pages;
}

std::vector<std::pair<double, double>> repeated(int n, double w, double h) {
    return std::vector<std::pair<double, double>>(static_cast<std::size_t>(n), {w, h});
}

// A file of blank pages of the sizes given in millimetres.
std::string pages_pdf(const std::vector<std::pair<double, double>>& mm) {
    test::pdf_builder b;
    for (const auto& [w, h] : mm) {
        test::page_spec p;
        p.media = test::box{0, 0, mm_pt(w), mm_pt(h)};
        b.add_page(p);
    }
    return b.build();
}

// Jobs a new user runs first, each counted by hand in its comment.
TEST(gang_capacity, ordinary_jobs_place_every_page_that_fits) {
    struct row {
        const char* what;
        gang_type type;
        unit u;
        std::string sh_wd, sh_ht, prt_wd, prt_ht, gutter;
        bool strip;
        std::string top;
        std::vector<std::pair<double, double>> pages;
        std::size_t placed;
        std::vector<std::int64_t> left_off;
    };
    const std::vector<row> rows = {
        // 3 across (3 x 90 + 2 x 5 = 280 of 315) by 8 down (8 x 50 + 7 x 5
        // = 435 of 450); turned, 4 by 6.
        {"24 cards of 90 x 50 with 5 mm gutters",
         gang_type::height_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "5",
         false,
         "",
         repeated(24, 90, 50),
         24,
         {}},
        // 3 by 7 (7 x 55 + 30 = 415); turned 4 by 5 (5 x 55 + 20 = 295).
        {"24 cards of 90 x 55 with 5 mm gutters",
         gang_type::height_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "5",
         false,
         "",
         repeated(24, 90, 55),
         21,
         {21, 22, 23}},
        // 12 x 18 in, print 11 x 17 in, 0.2 in gutters: 3 by 7 (7 x 55 mm +
        // 6 x 5.08 mm = 415.5 of 431.8 mm); turned 4 by 4. Typed landscape,
        // the sheet turns to the 21.
        {"85 x 55 on 12 x 18 in",
         gang_type::height_wise,
         unit::in,
         "12",
         "18",
         "11",
         "17",
         "0.2",
         false,
         "",
         repeated(24, 85, 55),
         21,
         {21, 22, 23}},
        {"85 x 55 on 18 x 12 in",
         gang_type::height_wise,
         unit::in,
         "18",
         "12",
         "17",
         "11",
         "0.2",
         false,
         "",
         repeated(24, 85, 55),
         21,
         {21, 22, 23}},
        // 91 x 61 with bleed on B2's 490 x 697 print area: 5 by 11 as
        // typed, 7 by 8 turned; the strip reserves no room in rows or
        // columns, the cut marks 2 mm at each edge: 5 by 11 in 486 x 693,
        // turned 7 by 7 in 693 x 486 (8 x 61 = 488), so 55. Size Wise keeps
        // the strip's 10 mm: 7 by 7 turned, so 55 too.
        {"B2, 85 x 55 with 3 mm bleed, Height Wise",
         gang_type::height_wise,
         unit::mm,
         "500",
         "707",
         "490",
         "697",
         "",
         true,
         "",
         repeated(60, 91, 61),
         55,
         {55, 56, 57, 58, 59}},
        {"B2, 85 x 55 with 3 mm bleed, Width Wise",
         gang_type::width_wise,
         unit::mm,
         "500",
         "707",
         "490",
         "697",
         "",
         true,
         "",
         repeated(60, 91, 61),
         55,
         {55, 56, 57, 58, 59}},
        {"B2, 85 x 55 with 3 mm bleed, Size Wise",
         gang_type::size_wise,
         unit::mm,
         "500",
         "707",
         "490",
         "697",
         "",
         true,
         "",
         repeated(60, 91, 61),
         55,
         {55, 56, 57, 58, 59}},
        // Rows of 285 x 82, 110 x 148 and 240 x 201 stack 431 mm high in
        // the 450 mm; turned, the third finds no row in 315 mm.
        {"three mixed pages",
         gang_type::height_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "",
         false,
         "",
         {{110, 148}, {285, 82}, {240, 201}},
         3,
         {}},
        // The 40 x 420 page would end 650 mm up beside the 240 x 201 page.
        {"three mixed pages and a tall one",
         gang_type::height_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "",
         false,
         "",
         {{110, 148}, {285, 82}, {240, 201}, {40, 420}},
         3,
         {3}},
        // Eight A6 under a top margin of 20 mm, 5 mm lower with the strip:
        // 475 - 25 mm less the 12.5 + 4.95 mm below, 432.55 mm, holds 2
        // rows upright, and the 315 mm print width less the marks' 2 mm at
        // each side 2 of 105; the 136.55 mm above them 2 turned: 6. Turned
        // first, 4 rows of 105 mm, each of 2 (296 of 311): all 8.
        {"eight A6, Top Margin 20 mm",
         gang_type::size_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "",
         true,
         "20",
         repeated(8, 105, 148),
         8,
         {}},
        // On 9 x 13 in, print 8 x 12 in less the marks' 2 mm at each edge
        // (564.66 x 852.66 pt): the 4.5 x 8 in page (324 x 576) in the
        // corner, one card (288 x 216) in the 276.66 pt above it (two would
        // reach 576), two turned in the 240.66 pt beside it (3 x 288 would
        // reach 864): 72 sq in. Turned, the page turned in the corner, two
        // cards above it and one turned beside it place as much: the sheet
        // stays as the cells pick it, as typed.
        {"a large page and six cards",
         gang_type::size_wise,
         unit::in,
         "9",
         "13",
         "8",
         "12",
         "",
         false,
         "",
         {{114.3, 203.2},
          {101.6, 76.2},
          {101.6, 76.2},
          {101.6, 76.2},
          {101.6, 76.2},
          {101.6, 76.2},
          {101.6, 76.2}},
         4,
         {4, 5, 6}},
        // 410 mm less the 12.5 + 4.95 mm below the print area, 392.55 mm,
        // holds 2 rows of 2 upright (315 - 4 mm across) or 3 of 2 turned:
        // 6. Turned, 255 - 7.45 mm hold one row of 4 upright or 2 of 3
        // turned (3 x 148 of 446): 6. But Height Wise, which keeps no room
        // for the strip, hangs a row of 4 from the margin's line on the
        // turned sheet, 260 mm up, down to 112; the 107.5 mm below it, to
        // the marks' 4.5, hold 3 turned (444 of 446): 7, on the turned sheet.
        {"eight A6, Top Margin 60 mm",
         gang_type::size_wise,
         unit::mm,
         "320",
         "475",
         "315",
         "450",
         "",
         true,
         "60",
         repeated(8, 105, 148),
         7,
         {7}},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = r.type;
        s.sh_wd = r.sh_wd, s.sh_ht = r.sh_ht, s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht;
        s.xg = s.yg = r.gutter;
        s.color_strip = r.strip;
        s.cut_mark = true;
        // Cut marks 1 mm off the pages and 1 mm long, typed in the run's
        // unit: rows and columns keep 2 mm from the print area's edges.
        s.bleed_offset = s.bleed_length = typed(1, r.u);
        s.top_margin = r.top;
        const auto pages = sized_pages(r.pages);
        const auto pass = lay_out_gang_pass(s, r.u, pages, gang_side::front, {});
        ASSERT_TRUE(pass.details.error.empty()) << r.what;
        EXPECT_EQ(pass.sheet.ups.size(), r.placed) << r.what;
        std::vector<std::int64_t> left_off = pass.sheet.left_off;
        std::sort(left_off.begin(), left_off.end());
        EXPECT_EQ(left_off, r.left_off) << r.what;
    }
}

// Two-sided runs, counted by hand in the comments: the whole sheet turns,
// front and back together, where turned it holds more, and each back still
// lies right behind its front, mirrored across the sheet the pass writes.
TEST(gang_capacity, a_two_sided_sheet_turns_whole_where_turned_it_holds_more) {
    struct row {
        const char* what;
        gang_type type;
        unit u;
        bool work_and_turn;
        std::string sh_wd, sh_ht, prt_wd, prt_ht, gutter;
        bool strip;
        double w, h;  // millimetres, every page
        std::size_t placed;
        double sheet_w, sheet_h;  // the sheet each pass writes, millimetres
    };
    const std::vector<row> rows = {
        // Across 315: 3 x 85 + 2 x 5 = 265; down 450: 7 x 55 + 6 x 5 = 415,
        // so 21. Turned, across 450: 5 x 85 + 4 x 5 = 445; down 315: 5 x 55
        // + 4 x 5 = 295, so 25.
        {"Front & Back, 85 x 55, 5 mm gutters", gang_type::height_wise, unit::mm, false, "320", "475", "315",
         "450", "5", false, 85, 55, 25, 475, 320},
        {"Front & Back, Width Wise", gang_type::width_wise, unit::mm, false, "320", "475", "315", "450", "5",
         false, 85, 55, 25, 475, 320},
        {"Front & Back in cm", gang_type::height_wise, unit::cm, false, "32", "47.5", "31.5", "45", "0.5",
         false, 85, 55, 25, 475, 320},
        // Halves of 157.5: 1 x 85, by 7, so 7. Turned, halves of 225: 2 x 85
        // + 5 = 175, by 5 down 315, so 10.
        {"Work & Turn, 85 x 55, 5 mm gutters", gang_type::height_wise, unit::mm, true, "320", "475", "315",
         "450", "5", false, 85, 55, 10, 237.5, 320},
        {"Work & Turn in cm", gang_type::width_wise, unit::cm, true, "32", "47.5", "31.5", "45", "0.5", false,
         85, 55, 10, 237.5, 320},
        // Size Wise keeps the strip's room, 4.95 mm at top and bottom, and
        // turns cards into the room its rows leave: 3 across 311 by 8 down
        // 440.1 is 24, and the 56 mm beside them hold 5 turned (5 x 85 of
        // 440.1): 29; turned, 5 across 446 by 5 down 305.1 is 25, and the
        // 21 mm and 30.1 mm left hold none: the sheet stays as typed.
        {"Front & Back, Size Wise with the strip", gang_type::size_wise, unit::mm, false, "320", "475", "315",
         "450", "", true, 85, 55, 29, 320, 475},
        // Halves of 153.5 (157.5 less the marks at the outer edge and the
        // joint) by 440.1: 1 by 8 and, in the 68.5 mm beside, 5 turned: 13;
        // turned, halves of 221 by 305.1: 2 by 5, the 51 mm left too
        // narrow: 10.
        {"Work & Turn, Size Wise with the strip", gang_type::size_wise, unit::mm, true, "320", "475", "315",
         "450", "", true, 85, 55, 13, 160, 475},
        // 12 x 18 in, print 11 x 17 in, 0.2 in gutters: across 279.4 mm 3 x
        // 85 + 2 x 5.08 = 265.16, down 431.8 mm 7 x 55 + 6 x 5.08 = 415.48,
        // so 21; turned 4 by 4 = 16: the sheet stays as typed.
        {"Front & Back in inches, typed way round", gang_type::height_wise, unit::in, false, "12", "18", "11",
         "17", "0.2", false, 85, 55, 21, 304.8, 457.2},
        // 18 x 12 in, typed landscape: the same 21, turned.
        {"Front & Back in inches, typed landscape", gang_type::height_wise, unit::in, false, "18", "12", "17",
         "11", "0.2", false, 85, 55, 21, 304.8, 457.2},
        // Halves of 8.5 x 11 in: 3.5 x 2 in cards with 0.1 in gutters, 2
        // across (7.1) by 5 down (10.4): 10. Turned, halves of 5.5 x 17: 1 by
        // 8. Stays.
        {"Work & Turn in inches, typed way round", gang_type::width_wise, unit::in, true, "18", "12", "17",
         "11", "0.1", false, 88.9, 50.8, 10, 228.6, 304.8},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = r.type;
        s.frontback = !r.work_and_turn;
        s.turn = r.work_and_turn;
        s.sh_wd = r.sh_wd, s.sh_ht = r.sh_ht, s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht;
        s.xg = s.yg = r.gutter;
        s.color_strip = r.strip;
        s.cut_mark = true;
        // Cut marks 1 mm off the pages and 1 mm long, typed in the run's
        // unit: rows and columns keep 2 mm from the print area's edges,
        // which every count below leaves (the tightest: 5 x 85 + 4 x 5 =
        // 445 of 446).
        s.bleed_offset = s.bleed_length = typed(1, r.u);
        // Pairs of one size, a few more than fit.
        const auto pages = sized_pages(repeated(static_cast<int>(2 * (r.placed + 3)), r.w, r.h));
        const auto front = lay_out_gang_pass(s, r.u, pages, gang_side::front, {});
        const auto back = lay_out_gang_pass(s, r.u, pages, gang_side::back, {});
        ASSERT_TRUE(front.details.error.empty() && back.details.error.empty()) << r.what;
        EXPECT_EQ(front.sheet.ups.size(), r.placed) << r.what;
        EXPECT_EQ(back.sheet.ups.size(), r.placed) << r.what;
        EXPECT_EQ(front.sheet.left_off.size(), 3u) << r.what;
        EXPECT_EQ(back.sheet.left_off.size(), 3u) << r.what;
        for (const auto* pass : {&front, &back}) {
            EXPECT_NEAR(points_of(pass->settings.sh_wd, r.u), mm_pt(r.sheet_w), 0.02) << r.what;
            EXPECT_NEAR(points_of(pass->settings.sh_ht, r.u), mm_pt(r.sheet_h), 0.02) << r.what;
        }
        const double w = points_of(front.settings.sh_wd, r.u), h = points_of(front.settings.sh_ht, r.u);
        const auto fronts = drawn_boxes(front.sheet.content, pages);
        const auto backs = drawn_boxes(back.sheet.content, pages);
        ASSERT_EQ(fronts.size(), r.placed) << r.what;
        for (const auto& [index, f] : fronts) {
            EXPECT_TRUE(gang_on_sheet(f.left, f.bottom, f.right, f.top, w, h)) << r.what;
            const auto found = backs.find(index + 1);
            ASSERT_NE(found, backs.end()) << r.what << ": page " << index + 2 << " has no place";
            const drawn_box& b = found->second;
            // A place is drawn as the centring and the page's own move, each
            // written with two decimals: front and back agree to twice the
            // rounding.
            EXPECT_NEAR(b.left, w - f.right, 0.02) << r.what << ", page " << index + 2;
            EXPECT_NEAR(b.right, w - f.left, 0.02) << r.what << ", page " << index + 2;
            EXPECT_NEAR(b.bottom, f.bottom, 0.02) << r.what << ", page " << index + 2;
            EXPECT_NEAR(b.top, f.top, 0.02) << r.what << ", page " << index + 2;
        }
    }
}

// The run writes the turned sheets: 60 cards of 85 x 55 mm as 30 pairs,
// 5 mm gutters, on the default sheet.
TEST(gang_capacity, a_front_and_back_run_writes_25_cards_a_side_on_the_turned_sheet) {
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", pages_pdf(repeated(60, 85, 55)));
    struct row {
        bool work_and_turn;
        std::size_t per_side;
        double sheet_w;
        std::string front_name, back_name, left_off;
    };
    for (const row& r : {row{false, 25, 475, "cards_gang_height_front.pdf", "cards_gang_height_back.pdf",
                             "51, 53, 55, 57, 59."},
                         row{true, 10, 237.5, "cards_gang_height_front.pdf", "cards_gang_height_back.pdf",
                             "21, 23, 25, "}}) {
        gang_settings s;
        s.xg = s.yg = "5";
        s.frontback = !r.work_and_turn;
        s.turn = r.work_and_turn;
        test::recording_user_port user;
        const auto run = run_gang(s, {dir / "cards.pdf"}, unit::mm, {}, user);
        ASSERT_EQ(run.outputs.size(), 2u);
        EXPECT_EQ(run.outputs[0].filename(), r.front_name);
        EXPECT_EQ(run.outputs[1].filename(), r.back_name);
        EXPECT_NE(run.summary.find(r.front_name + " and were left off: " + r.left_off), std::string::npos)
            << run.summary;
        for (const auto& out : run.outputs) {
            EXPECT_QPDF_CHECK_OK(out);
            const auto sizes = test::pdfinfo_page_sizes(out);
            ASSERT_EQ(sizes.size(), 1u);
            EXPECT_NEAR(sizes[0].width, mm_pt(r.sheet_w), 0.01);
            EXPECT_NEAR(sizes[0].height, mm_pt(320), 0.01);
            const std::string written = test::read_bytes(out);
            std::size_t drawn = 0;
            for (auto d = written.find(" Do "); d != std::string::npos; d = written.find(" Do ", d + 1))
                ++drawn;
            EXPECT_EQ(drawn, r.per_side) << out;
        }
    }
}

// One 4.5 x 8 in page and six 4 x 3 in cards, Size Wise, on a 9 x 13 in
// sheet with an 8 x 12 in print area (576 x 864 pt, 36 pt in), no margins,
// placed one by one. The large page (324 x 576 pt) takes the corner; cards
// 1 and 2 (288 x 216) find no upright place beside it (252 pt) and take
// the lowest above it; cards 3 and 4 fit nowhere upright (72 pt are left
// above) and stand turned beside the page, one above the other. Cards 5 and
// 6 find no place: 87.5% of the print area is placed, where the six cards
// alone would place 75%. The block, 576 x 792 pt, lies centred: 36 pt in
// from the left, (936 - 792) / 2 = 72 pt up.
TEST(gang_capacity, a_large_page_and_six_cards_place_the_page_and_four_cards) {
    std::vector<std::pair<double, double>> sizes{{114.3, 203.2}};
    for (int k = 0; k < 6; ++k) sizes.emplace_back(101.6, 76.2);
    const auto pages = sized_pages(sizes);
    gang_settings s;
    s.type = gang_type::size_wise;
    s.sh_wd = "9", s.sh_ht = "13", s.prt_wd = "8", s.prt_ht = "12";
    const auto pass = lay_out_gang_pass(s, unit::in, pages, gang_side::front, {});
    ASSERT_TRUE(pass.details.error.empty());
    EXPECT_FALSE(pass.details.switched);
    EXPECT_NEAR(pass.block.left, 36, 0.01);
    EXPECT_NEAR(pass.block.bottom, 72, 0.01);
    const std::map<std::int64_t, drawn_box> expected{
        {0, {36, 72, 360, 648}},  {1, {36, 648, 324, 864}},  {2, {324, 648, 612, 864}},
        {3, {360, 72, 576, 360}}, {4, {360, 360, 576, 648}},
    };
    const auto drawn = drawn_boxes(pass.sheet.content, pages);
    ASSERT_EQ(drawn.size(), expected.size());
    for (const auto& [index, b] : expected) {
        const auto at = drawn.find(index);
        ASSERT_NE(at, drawn.end()) << "page " << index + 1;
        EXPECT_NEAR(at->second.left, b.left, 0.01) << "page " << index + 1;
        EXPECT_NEAR(at->second.bottom, b.bottom, 0.01) << "page " << index + 1;
        EXPECT_NEAR(at->second.right, b.right, 0.01) << "page " << index + 1;
        EXPECT_NEAR(at->second.top, b.top, 0.01) << "page " << index + 1;
    }
    // The cards beside the page are turned a quarter anticlockwise: the
    // translation stands at their right edge.
    EXPECT_NE(pass.sheet.content.find("q 1 0 0 1 540 0 cm 0 1 -1 0 0 0 cm /P17 Do"), std::string::npos)
        << pass.sheet.content;
    EXPECT_NE(pass.sheet.content.find("q 1 0 0 1 540 288 cm 0 1 -1 0 0 0 cm /P21 Do"), std::string::npos)
        << pass.sheet.content;
    EXPECT_EQ(pass.sheet.left_off, (std::vector<std::int64_t>{5, 6}));
}

// The run says what the sheet holds: every card of the first job, and a
// file that passes qpdf's check.
TEST(gang_capacity, the_run_places_24_cards_with_gutters_on_the_sheet_as_typed) {
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", pages_pdf(repeated(24, 90, 50)));
    gang_settings s;
    s.xg = s.yg = "5";
    test::recording_user_port user;
    const auto run = run_gang(s, {dir / "cards.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(run.outputs.size(), 1u);
    EXPECT_EQ(run.summary, "Ganged up file cards_gang_height.pdf created.");
    EXPECT_QPDF_CHECK_OK(run.outputs[0]);
    const auto sizes = test::pdfinfo_page_sizes(run.outputs[0]);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, mm_pt(320), 0.01);
    EXPECT_NEAR(sizes[0].height, mm_pt(475), 0.01);
}

// A typed margin stays the distance from its own edge of the printed sheet,
// whichever way round the sheet lies, and the block keeps beside it.
TEST(gang_margins, a_typed_margin_keeps_its_edge) {
    struct row {
        const char* what;
        unit u;
        std::string left, top;  // millimetres
        std::vector<std::pair<double, double>> pages;
        bool switched;
    };
    // Where both ways round place every page the sheet stays as typed.
    const std::vector<row> rows = {
        // Right of the margin 297.5 mm hold two A6 turned (296), and the
        // 440 mm the strip leaves four rows of 105: all eight as typed.
        {"eight A6, Left Margin 20 mm", unit::mm, "20", "", repeated(8, 105, 148), false},
        {"two squares and a card, Left Margin 20 mm",
         unit::cm,
         "20",
         "",
         {{50, 50}, {50, 50}, {90, 55}},
         false},
        // As typed 2 rows of 3 and 2 turned above them; turned, the 292.55
        // mm under the margin's line hold one row of 4 and 3 turned: 7.
        {"eight A6, Top Margin 15 mm", unit::in, "", "15", repeated(8, 105, 148), false},
        // 432.55 mm under the margin's line hold 2 rows of 3; turned, one
        // row of 4 and 3 turned above it: both place all six, and the sheet
        // stays as typed, though the cells would turn it (2 by 4 turned, 2
        // by 3 as typed).
        {"six A6, Top Margin 20 mm", unit::mm, "", "20", repeated(6, 105, 148), false},
        // Typed negative, a margin counts by its size.
        {"six A6, Top Margin -20 mm", unit::mm, "", "-20", repeated(6, 105, 148), false},
        {"four A5, margins 15 and 30 mm", unit::cm, "15", "30", repeated(4, 148, 210), false},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = gang_type::size_wise;
        s.color_strip = true;
        s.sh_wd = typed(320, r.u), s.sh_ht = typed(475, r.u), s.prt_wd = typed(315, r.u),
        s.prt_ht = typed(450, r.u);
        if (!r.left.empty()) s.left_margin = typed(std::stod(r.left), r.u);
        if (!r.top.empty()) s.top_margin = typed(std::stod(r.top), r.u);
        const double left = r.left.empty() ? -1 : std::abs(points_of(s.left_margin, r.u));
        const double top = r.top.empty() ? -1 : std::abs(points_of(s.top_margin, r.u));
        const auto pages = sized_pages(r.pages);
        const auto pass = lay_out_gang_pass(s, r.u, pages, gang_side::front, {});
        const std::string what = std::string(r.what) + " in " + unit_name(r.u);
        ASSERT_TRUE(pass.details.error.empty()) << what;
        EXPECT_EQ(pass.details.switched, r.switched) << what;
        EXPECT_TRUE(pass.sheet.left_off.empty()) << what;
        EXPECT_EQ(pass.sheet.ups.size(), pages.size()) << what;
        const double sw = points_of(pass.settings.sh_wd, r.u), sh = points_of(pass.settings.sh_ht, r.u);
        double most_left = 1e300, most_top = -1e300, most_bottom = 1e300;
        for (const auto& [index, b] : drawn_boxes(pass.sheet.content, pages)) {
            EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, sw, sh)) << what;
            most_left = std::min(most_left, b.left);
            most_top = std::max(most_top, b.top);
            most_bottom = std::min(most_bottom, b.bottom);
        }
        if (left >= 0) {
            EXPECT_NEAR(most_left, left, 0.02) << what;
        }
        if (top >= 0) {
            EXPECT_LE(most_top, sh - top - mm_pt(5) + 0.02) << what;
            // The print area lies centred on the sheet.
            EXPECT_GE(most_bottom, (sh - points_of(pass.settings.prt_ht, r.u)) / 2 - 0.02) << what;
        }
    }
}

// The boxes a written gang sheet draws, read from the file, by form.
std::map<std::int64_t, drawn_box> boxes_in_file(const fs::path& file) {
    return test::drawn_in_file(file).boxes;
}

// Beside a typed margin the size-wise block ends inside the print area,
// read from the written file: 30 cards of 55 x 90 mm, no marks, the
// default sheet, worked by hand here.
// - Top Margin 20 mm and the strip: the rows keep the strip's room, 5 mm,
//   off the print area's foot and hang 25 mm under the top. As typed, 5
//   across 315 by 4 down 432.5 and 3 turned in the 72.5 mm above: 23
//   (turned first, 3 by 7: 21); turned, 8 across 450 by 3 down 287.5: 24,
//   or turned first 5 (5 x 90 = 450) by 5 (275): 25.
// - Left Margin 140 mm, no strip: as typed, 177.5 mm lie right of the
//   margin up to the print area's edge: 3 across by 5 down 450; turned,
//   322.5 mm: 5 across (the sheet's edge, 335 mm away, would take 6) by 3
//   down 315: 15 either way round.
TEST(gang_margins, beside_a_typed_margin_the_size_wise_block_ends_inside_the_print_area) {
    struct row {
        const char* what;
        double left, top;  // millimetres, below 0 empty
        bool strip;
        std::size_t placed;
        bool must_turn;  // only the turned sheet holds as many
    };
    const row rows[] = {
        {"top margin 20, strip", -1, 20, true, 25, true},
        {"left margin 140", 140, -1, false, 15, false},
    };
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", pages_pdf(repeated(30, 55, 90)));
    for (const row& r : rows) {
        for (const unit u : {unit::mm, unit::cm, unit::in}) {
            SCOPED_TRACE(std::string(r.what) + " in " + unit_name(u));
            gang_settings s;
            s.type = gang_type::size_wise;
            s.cut_mark = false;
            s.color_strip = r.strip;
            s.sh_wd = typed(320, u), s.sh_ht = typed(475, u), s.prt_wd = typed(315, u),
            s.prt_ht = typed(450, u);
            if (r.left >= 0) s.left_margin = typed(r.left, u);
            if (r.top >= 0) s.top_margin = typed(r.top, u);
            test::recording_user_port user;
            const auto run = run_gang(s, {dir / "cards.pdf"}, u, {}, user);
            ASSERT_EQ(run.outputs.size(), 1u);
            EXPECT_QPDF_CHECK_OK(run.outputs[0]);
            const auto sizes = test::pdfinfo_page_sizes(run.outputs[0]);
            ASSERT_EQ(sizes.size(), 1u);
            const double sw = sizes[0].width, sh = sizes[0].height;
            const bool turned = std::abs(sw - points_of(s.sh_ht, u)) < 0.01;
            if (r.must_turn) {
                EXPECT_TRUE(turned);
            }
            const double pw = points_of(turned ? s.prt_ht : s.prt_wd, u);
            const double ph = points_of(turned ? s.prt_wd : s.prt_ht, u);
            const auto boxes = boxes_in_file(run.outputs[0]);
            EXPECT_EQ(boxes.size(), r.placed);
            for (const auto& [form, box] : boxes) {
                EXPECT_GE(box.left, (sw - pw) / 2 - 0.02) << form;
                EXPECT_LE(box.right, (sw + pw) / 2 + 0.02) << form;
                EXPECT_GE(box.bottom, (sh - ph) / 2 - 0.02) << form;
                EXPECT_LE(box.top, (sh + ph) / 2 + 0.02) << form;
                if (r.left >= 0) {
                    EXPECT_GE(box.left, points_of(s.left_margin, u) - 0.02) << form;
                }
                if (r.top >= 0) {
                    EXPECT_LE(box.top, sh - points_of(s.top_margin, u) - mm_pt(5) + 0.02) << form;
                }
            }
        }
    }
}

// A page that alone fits the empty sheet is placed, whatever page shaped
// the grid: a 40 x 460 mm page, the smallest in area, is taller than the
// 450 mm print area and leaves the size-wise grid no row; beside it the
// 145 x 205 mm page is placed under the typed top margin.
TEST(gang_margins, a_page_that_fits_alone_is_placed_under_a_top_margin) {
    test::temp_folder dir;
    test::write_bytes(dir / "two.pdf", pages_pdf({{145, 205}, {40, 460}}));
    for (const std::string top : {"20", "", "400"}) {
        SCOPED_TRACE("top margin " + top);
        gang_settings s;
        s.type = gang_type::size_wise;
        s.top_margin = top;
        test::recording_user_port user;
        const auto run = run_gang(s, {dir / "two.pdf"}, unit::mm, {}, user);
        if (top == "400") {
            // 75 mm under the margin hold neither page.
            EXPECT_TRUE(run.outputs.empty());
            EXPECT_EQ(user.messages, std::vector<std::string>{"No page of two.pdf fits on the sheet, so "
                                                              "two_gang_size.pdf was not written."});
            continue;
        }
        ASSERT_EQ(run.outputs.size(), 1u) << (user.messages.empty() ? "" : user.messages.back());
        EXPECT_EQ(run.summary,
                  "Ganged up file two_gang_size.pdf created.\rThese pages do not fit on the sheet of "
                  "two_gang_size.pdf and were left off: 2.");
        EXPECT_QPDF_CHECK_OK(run.outputs[0]);
        EXPECT_EQ(boxes_in_file(run.outputs[0]).size(), 1u);
    }
}

// A margin the sheet cannot hold is refused, naming it and what was typed;
// nothing is written and an earlier output stays. A margin the sheet holds
// with no page beside it writes nothing either, with the message of a sheet
// that holds no page.
TEST(gang_margins, a_margin_the_sheet_cannot_hold_is_refused) {
    struct row {
        std::string left, top;
        bool strip;
        bool frontback;
        std::string message;
    };
    const std::vector<row> rows = {
        {"", "500", false, false, "Top margin \"500\" leaves no room on the sheet."},
        {"", "475", false, false, "Top margin \"475\" leaves no room on the sheet."},
        {"", "472", true, true, "Top margin \"472\" leaves no room on the sheet."},
        {"320", "", false, false, "Left margin \"320\" leaves no room on the sheet."},
        // A margin is a distance from its edge: a negative one is refused
        // by name, as multiple copies refuses it, never taken by its size.
        {"-400", "20", false, true, "Left margin \"-400\" is less than 0."},
        {"", "-1", false, false, "Top margin \"-1\" is less than 0."},
        {"-1", "", false, true, "Left margin \"-1\" is less than 0."},
        {"", "400", false, false, "No page of a.pdf fits on the sheet, so a_gang_size.pdf was not written."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.left + " " + r.top);
        test::temp_folder dir;
        test::write_bytes(dir / "a.pdf", test::coloured_pages(4));
        gang_settings s;
        s.type = gang_type::size_wise;
        s.left_margin = r.left;
        s.top_margin = r.top;
        s.color_strip = r.strip;
        s.frontback = r.frontback;
        const fs::path output = dir / (r.frontback ? "a_gang_size_front.pdf" : "a_gang_size.pdf");
        const std::string earlier = "%PDF-1.4 an earlier output";
        test::write_bytes(output, earlier);
        test::recording_user_port user;
        const auto run = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
        EXPECT_TRUE(run.outputs.empty());
        EXPECT_EQ(run.summary, "");
        EXPECT_EQ(user.messages, std::vector<std::string>{r.message});
        EXPECT_EQ(test::read_bytes(output).substr(0, 100), earlier);
        EXPECT_FALSE(fs::exists(dir / "a_gang_size_back.pdf"));
    }
}

// Random jobs of drawn shapes, typed in each unit, in every packing and
// side mode, with gutters, strips and margins: a page left off is one that
// cannot be placed. Without the pages left off, every other page lies where
// it lay and none is left off; and a page that fits an empty sheet alone is
// never left off a sheet that then holds nothing else.
TEST(gang_completeness, a_page_left_off_is_one_that_cannot_be_placed) {
    std::uint32_t seed = 20261219;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // Mostly cards and leaflets, some posters, a few larger than any sheet.
    const auto side_mm = [&] {
        const int k = next(10);
        return k < 6 ? 20.0 + next(100) : k < 9 ? 120.0 + next(140) : 260.0 + next(260);
    };
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    const unit units[] = {unit::mm, unit::cm, unit::in};
    const auto same = [](const drawn_box& a, const drawn_box& b) {
        return std::abs(a.left - b.left) < 1e-6 && std::abs(a.bottom - b.bottom) < 1e-6 &&
               std::abs(a.right - b.right) < 1e-6 && std::abs(a.top - b.top) < 1e-6;
    };
    const auto boxes_by_form = [](const gang_pass_layout& pass, const std::vector<gang_page>& pages) {
        std::map<std::int64_t, drawn_box> out;
        for (const auto& [index, b] : drawn_boxes(pass.sheet.content, pages))
            out[pages[static_cast<std::size_t>(index)].form] = b;
        return out;
    };
    int runs = 0, left_off_runs = 0, grid_changed = 0, shaped_better = 0;
    for (int trial = 0; trial < 9; ++trial) {
        for (const unit u : units) {
            for (const gang_type type : types) {
                for (const side_mode mode : {single, back_ticked, front_and_back, work_and_turn}) {
                    ++runs;
                    const sheet_size& sheet = sheet_sizes[static_cast<std::size_t>(next(6))];
                    gang_settings s;
                    s.type = type;
                    set_side(s, mode);
                    s.sh_wd = typed(sheet.sw, u), s.sh_ht = typed(sheet.sh, u);
                    s.prt_wd = typed(sheet.pw, u), s.prt_ht = typed(sheet.ph, u);
                    s.color_strip = next(2) == 0;
                    s.xg = s.yg = typed(std::vector<double>{0, 3, 5}[static_cast<std::size_t>(next(3))], u);
                    // Margins the print area holds either way round.
                    const int margins = next(4);
                    const double inset = std::max(sheet.sw - sheet.pw, sheet.sh - sheet.ph) / 2 + 0.1;
                    if (margins & 1) s.left_margin = typed(inset + next(40), u);
                    if (margins & 2) s.top_margin = typed(inset + next(60), u);
                    const bool two = s.two_sided();
                    std::vector<gang_page> pages;
                    const int count = 2 * (1 + next(8));
                    for (int k = 0; k < count; ++k) {
                        double w = mm_pt(side_mm()), h = mm_pt(side_mm());
                        // A back mostly of its front's size, sometimes turned.
                        if (two && k % 2 == 1 && next(4) != 0) {
                            w = pages.back().box.width(), h = pages.back().box.height();
                            if (next(4) == 0) std::swap(w, h);
                        }
                        pages.push_back({5 + 4 * k, {0, 0, w, h}});
                    }
                    std::string what = "trial " + std::to_string(trial) + ", " + unit_name(u) + ", " +
                                       std::string(packing_name(type)) + ", " + side_names[mode] + ", " +
                                       sheet.name + (s.color_strip ? ", strip" : "") + ", gutter " +
                                       s.xg.text() + ", margins " + s.left_margin.text() + "/" +
                                       s.top_margin.text() + ":";
                    for (const auto& pg : pages)
                        what += " " + geometry::fixed_number(pg.box.width() * 25.4 / 72, 0) + "x" +
                                geometry::fixed_number(pg.box.height() * 25.4 / 72, 0);
                    const auto pass_of = [&](const std::vector<gang_page>& job, gang_side side) {
                        return lay_out_gang_pass(s, u, job, side, {});
                    };
                    const auto front = pass_of(pages, gang_side::front);
                    ASSERT_TRUE(front.details.error.empty()) << what << ": " << front.details.error;
                    if (front.sheet.left_off.empty()) continue;
                    ++left_off_runs;
                    // The grid the whole job would shape, against the one the
                    // sheet has.
                    gang_settings whole = gang_pass_settings(s, gang_side::front, u);
                    const gang_details first = get_gang_details(whole, pages, gang_side::front, u);
                    if (type == gang_type::size_wise && (first.cell_width != front.details.cell_width ||
                                                         first.cell_height != front.details.cell_height))
                        ++grid_changed;
                    // The job again without the pages (and, two-sided, the
                    // pairs) left off.
                    std::set<std::int64_t> dropped;
                    for (const std::int64_t i : front.sheet.left_off) {
                        dropped.insert(i);
                        if (two) dropped.insert(i % 2 == 0 ? i + 1 : i - 1);
                    }
                    std::vector<gang_page> kept;
                    for (std::size_t k = 0; k < pages.size(); ++k)
                        if (!dropped.count(static_cast<std::int64_t>(k))) kept.push_back(pages[k]);
                    // A sheet shaped better by the pages it left off (a smaller
                    // size-wise cell, beside which a larger page found its
                    // shelf) keeps them: without them the pages it placed
                    // would lose places.
                    const auto again_front = kept.empty() ? front : pass_of(kept, gang_side::front);
                    const gang_backing paired{0, two};
                    if (!kept.empty() && gang_placed_area(front.sheet, pages, paired) >
                                             gang_placed_area(again_front.sheet, kept, paired) * (1 + 1e-9))
                        ++shaped_better;
                    else if (!kept.empty()) {
                        const auto& again = again_front;
                        EXPECT_TRUE(again.sheet.left_off.empty()) << what;
                        const auto was = boxes_by_form(front, pages), now = boxes_by_form(again, kept);
                        EXPECT_EQ(was.size(), now.size()) << what;
                        for (const auto& [form, b] : was) {
                            const auto at = now.find(form);
                            EXPECT_TRUE(at != now.end() && same(at->second, b))
                                << what << ": form " << form << " moved once the pages left off were dropped";
                        }
                        if (two) {
                            const auto bw = boxes_by_form(pass_of(pages, gang_side::back), pages);
                            const auto bn = boxes_by_form(pass_of(kept, gang_side::back), kept);
                            EXPECT_EQ(bw.size(), bn.size()) << what;
                            for (const auto& [form, b] : bw) {
                                const auto at = bn.find(form);
                                EXPECT_TRUE(at != bn.end() && same(at->second, b))
                                    << what << ": back form " << form;
                            }
                        }
                    }
                    // Alone on an empty sheet, a page (two-sided, with its own
                    // back, which must fit the front's place) that the sheet
                    // holds by the hand count is placed, and the sheet it was
                    // left off holds another page.
                    const laid_sheet laid = laid_of(s, u);
                    for (const std::int64_t i : front.sheet.left_off) {
                        const gang_page& p = pages[static_cast<std::size_t>(i)];
                        bool fits =
                            uniform_by_hand(type, laid, p.box.width(), p.box.height()) > 0 ||
                            (!two && uniform_by_hand(type, laid.turned(), p.box.width(), p.box.height()) > 0);
                        std::vector<gang_page> alone{p};
                        if (two) {
                            const gang_page& b = pages[static_cast<std::size_t>(i + 1)];
                            fits = fits && ((b.box.width() <= p.box.width() + 0.01 &&
                                             b.box.height() <= p.box.height() + 0.01) ||
                                            (b.box.height() <= p.box.width() + 0.01 &&
                                             b.box.width() <= p.box.height() + 0.01));
                            alone.push_back(b);
                        }
                        if (!fits) continue;
                        const auto single_pass = pass_of(alone, gang_side::front);
                        EXPECT_EQ(single_pass.sheet.ups.size(), 1u) << what << ": page " << i + 1 << " alone";
                        EXPECT_FALSE(front.sheet.ups.empty())
                            << what << ": page " << i + 1 << " left off an empty sheet";
                    }
                }
            }
        }
    }
    EXPECT_EQ(runs, 9 * 3 * 3 * 4);
    // The draws reach the cases the property is about.
    EXPECT_GT(left_off_runs, runs / 3);
    EXPECT_GT(grid_changed, 0);
}

}  // namespace
}  // namespace orvane
