// The house rules of the print area, kept by gang-up in every packing and
// side mode and read from the written files apart from the layout code:
// every page and every cut mark lies inside the print area (a Work & Turn
// half inside its part of the joined sheet's print area, never a half
// centred on itself), a typed margin is the distance from its own edge and
// a back mirrors it, a margin the print area cannot hold is refused by name
// with the least that keeps the pages in, a page placed in a set is placed
// alone and one that fits alone is never left off for room the set does not
// keep, and every two-sided run names the turn over which its backs lie
// behind their fronts.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/gang/gang_step_files.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

constexpr double mm(double v) { return v * 72 / 25.4; }
constexpr double to_mm(double pt) { return pt * 25.4 / 72; }

const char* unit_name(unit u) { return u == unit::mm ? "mm" : u == unit::cm ? "cm" : "in"; }

// A length of millimetres as typed in unit `u`, to four decimals.
std::string typed(double v_mm, unit u) {
    return geometry::fixed_number(u == unit::mm ? v_mm : u == unit::cm ? v_mm / 10 : v_mm / 25.4, 4);
}

using test::gang_files;
using test::run_gang_line;

// Every page and stroked mark of a Work & Turn pair of half sheets, read
// from the two files as the press joins them (the front half on the left,
// the back half on the right), against the joined sheet's print area,
// centred on the joined sheet. The faults, one a line; the boxes of the
// pages drawn, by form, in joined sheet points.
struct joined_reading {
    std::vector<std::string> faults;
    std::vector<test::drawn_box> fronts, backs;
    double marks_left = 1e300, marks_right = -1e300;
};
joined_reading read_joined(const fs::path& front, const fs::path& back, double print_w, double print_h) {
    joined_reading r;
    const auto sizes = test::pdfinfo_page_sizes(front);
    if (sizes.size() != 1) {
        r.faults.push_back("front file unread");
        return r;
    }
    const double half = sizes[0].width, h = sizes[0].height;
    const test::print_rect area = test::centred_print_area(2 * half, h, print_w, print_h);
    constexpr double slack = 0.02;
    const auto inside = [&](double x, double y) {
        return x >= area.left - slack && x <= area.right + slack && y >= area.bottom - slack &&
               y <= area.top + slack;
    };
    for (const bool is_back : {false, true}) {
        const double shift = is_back ? half : 0;
        const test::drawn_sheet d = test::drawn_in_file(is_back ? back : front);
        for (const auto& [form, b] : d.boxes) {
            const test::drawn_box j{b.left + shift, b.bottom, b.right + shift, b.top};
            (is_back ? r.backs : r.fronts).push_back(j);
            if (!inside(j.left, j.bottom) || !inside(j.right, j.top))
                r.faults.push_back(std::string(is_back ? "back" : "front") + " page at " +
                                   geometry::fixed_number(to_mm(j.left), 2) + ".." +
                                   geometry::fixed_number(to_mm(j.right), 2) + " mm");
        }
        for (const auto& l : d.lines) {
            const double x1 = l.x1 + shift, x2 = l.x2 + shift;
            r.marks_left = std::min({r.marks_left, x1, x2});
            r.marks_right = std::max({r.marks_right, x1, x2});
            if (!inside(x1, l.y1) || !inside(x2, l.y2))
                r.faults.push_back("mark at x " + geometry::fixed_number(to_mm(x1), 2) + " mm");
        }
    }
    return r;
}

// The backs of a two-sided run over the turn its message names, read from
// the words on the written sheets: Front & Back's two files, or Work &
// Turn's halves joined into the one sheet the press prints both sides of.
test::backing_report backing_of(const gang_files& f, bool work_and_turn, test::sheet_turn turn) {
    const fs::path& back = f.outputs[0];
    const fs::path& front = f.outputs[1];
    const auto fw = test::words_of(front), bw = test::words_of(back);
    const auto sizes = test::pdfinfo_page_sizes(front);
    test::file_words both;
    if (work_and_turn) {
        std::vector<test::placed_word> joined = fw.pages[0];
        for (test::placed_word w : bw.pages[0]) {
            w.box.x_min += sizes[0].width;
            w.box.x_max += sizes[0].width;
            joined.push_back(w);
        }
        both.pages = {joined};
        return test::check_backing(both, 1, 1, 2 * sizes[0].width, sizes[0].height, turn);
    }
    both.pages = {fw.pages[0], bw.pages[0]};
    return test::check_backing(both, 1, 2, sizes[0].width, sizes[0].height, turn);
}

// The Work & Turn sheet: 340 x 475 with print 300 x 450 (20 mm in at
// each side), two cards 90 x 55, cut marks 1 mm off and 1 mm long. The
// joined sheet's print area runs from 20 to 320 mm: the front half keeps
// its left edge at 20, the back half its right edge at 320. With blank
// margins every packing centres its one card in the half's 150 mm of print
// area less the marks' 2 mm reach: 20 + 2 + (146 - 90) / 2 = 50 mm, its
// marks from 48; its back mirrored over the joined sheet's side edge at
// 200-290, marks to 292. On the default sheet (print 2.5 mm in, the half's
// to the joint at 160) the card stands at 4.5 + (153.5 - 90) / 2 = 36.25 mm,
// its marks from 34.25 and its back's to 285.75 mm.
TEST(gang_print_area_rules, work_and_turn_keeps_the_joined_sheets_print_edge) {
    struct row {
        const char* what;
        const char* line;
        const char* word;
        double print_w, front_left, marks_left, marks_right;  // mm
    };
    const row rows[] = {
        {"Height Wise", "sh_wd~340|sh_ht~475|prt_wd~300|prt_ht~450|gang_type~0,1,0|turn~1|cut_mark~1",
         "height", 300, 50, 48, 292},
        {"Width Wise", "sh_wd~340|sh_ht~475|prt_wd~300|prt_ht~450|gang_type~0,0,1|turn~1|cut_mark~1", "width",
         300, 50, 48, 292},
        {"Size Wise", "sh_wd~340|sh_ht~475|prt_wd~300|prt_ht~450|gang_type~1,0,0|turn~1|cut_mark~1", "size",
         300, 50, 48, 292},
        {"Height Wise, the default sheet", "gang_type~0,1,0|turn~1|cut_mark~1", "height", 315, 36.25, 34.25,
         285.75},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "cards.pdf", test::front_back_cards(2, 90, 55), r.line);
        ASSERT_EQ(f.outputs.size(), 2u);
        const std::string w = r.word;
        ASSERT_FALSE(f.messages.empty());
        // A script's Work & Turn leaves the halves as they are written, and
        // says so.
        EXPECT_EQ(f.messages[0], "Ganged up files cards_gang_" + w + "_front.pdf and cards_gang_" + w +
                                     "_back.pdf created.\rTurn over the side edge.\r" +
                                     std::string(gang_halves_only_text));
        for (const auto& o : f.outputs) EXPECT_QPDF_CHECK_OK(o);
        const joined_reading j = read_joined(f.outputs[1], f.outputs[0], mm(r.print_w), mm(450));
        EXPECT_TRUE(j.faults.empty()) << ::testing::PrintToString(j.faults);
        ASSERT_EQ(j.fronts.size(), 1u);
        ASSERT_EQ(j.backs.size(), 1u);
        EXPECT_NEAR(to_mm(j.fronts[0].left), r.front_left, 0.01);
        const double joined_w = r.print_w == 300 ? 340 : 320;
        EXPECT_NEAR(to_mm(j.backs[0].right), joined_w - r.front_left, 0.01);
        EXPECT_NEAR(to_mm(j.marks_left), r.marks_left, 0.01);
        EXPECT_NEAR(to_mm(j.marks_right), r.marks_right, 0.01);
        const auto backed = backing_of(f, true, test::sheet_turn::side);
        EXPECT_EQ(backed.fronts, 1);
        EXPECT_EQ(backed.backed, backed.fronts) << backed.text();
    }
}

// The Size Wise sheet: pages 299 x 100 and 40 x 100 on 340 x 475,
// print 300 x 450, no gutters or marks. The 40 mm cells lie 7 across the
// print width, 280 mm centred at 30-310; the 299 mm page would reach 329,
// past the print area's 320, so the block moves to give it room centred in
// the print area: 20.5-319.5. The cell page takes the next row's first
// cell, above it. Front & Back: the pair's back (the 40 mm page) lies
// centred behind its front, mirrored over the side edge.
TEST(gang_print_area_rules, size_wise_gives_a_wide_page_room_inside_the_print_area) {
    const std::string line = "sh_wd~340|sh_ht~475|prt_wd~300|prt_ht~450|xg~0|yg~0|cut_mark~0|gang_type~1,0,0";
    test::print_area_rules rules;
    rules.print_w = mm(300), rules.print_h = mm(450);
    {
        test::temp_folder dir;
        const gang_files f =
            run_gang_line(dir, "pages.pdf", test::sized_cards({{299, 100}, {40, 100}}, false), line);
        ASSERT_EQ(f.outputs.size(), 1u);
        EXPECT_EQ(f.messages.back(), "Ganged up file pages_gang_size.pdf created.");
        EXPECT_QPDF_CHECK_OK(f.outputs[0]);
        const auto report = test::check_print_area(f.outputs[0], rules);
        EXPECT_TRUE(report.inside()) << report.text();
        EXPECT_EQ(report.pages, std::vector<int>{2});
        const auto cards = test::card_words(test::words_of(f.outputs[0]).pages[0], true);
        ASSERT_EQ(cards.size(), 2u);
        for (const auto& c : cards) EXPECT_NEAR(to_mm(c.cx), c.card == "1" ? 170 : 40.5, 0.5) << c.card;
    }
    {
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "pages.pdf", test::sized_cards({{299, 100}, {40, 100}}, true),
                                           line + "|frontback~1");
        ASSERT_EQ(f.outputs.size(), 2u);
        EXPECT_EQ(f.messages.back(),
                  "Ganged up files pages_gang_size_front.pdf and pages_gang_size_back.pdf created.\r"
                  "Turn over the side edge.");
        for (const auto& o : f.outputs) {
            EXPECT_QPDF_CHECK_OK(o);
            const auto report = test::check_print_area(o, rules);
            EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
        }
        const auto backed = backing_of(f, false, test::sheet_turn::side);
        EXPECT_EQ(backed.fronts, 1);
        EXPECT_EQ(backed.backed, 1) << backed.text();
    }
}

// The eight mixed pages on A4 in inches, their sides in millimetres
// as their media boxes stand, each with its /Rotate.
std::string eight_mixed_pages() {
    const double pages[][3] = {{126.6, 159.1, 90}, {283.6, 88.3, 270}, {153.3, 118.3, 180},
                               {286.1, 76.2, 270}, {64.9, 81.3, 0},    {131, 49.5, 0},
                               {147.9, 32.9, 0},   {151.5, 88.5, 90}};
    test::pdf_builder b;
    for (const auto& p : pages) {
        test::page_spec s;
        s.media = test::box{0, 0, mm(p[0]), mm(p[1])};
        if (p[2] != 0) s.rotate = int(p[2]);
        s.content = "0.8 0.9 1 rg 0 0 " + geometry::fixed_number(mm(p[0]), 2) + " " +
                    geometry::fixed_number(mm(p[1]), 2) + " re f";
        b.add_page(s);
    }
    return b.build();
}

// The completeness rule on the set: A4 (8.268 x 11.693 in), print
// 7.874 x 11.299 in (287 mm high), the strip's 0.39 in (9.91 mm) kept off
// the print height. Pages 2 and 4 stand 283.6 and 286.1 mm high, above the
// 277.1 mm the strip leaves: alone each is refused, and the set places
// neither. Upright, the set lays page 1 (159.1 x 126.6 as shown) and page
// 3 (153.3 x 118.3) one above the other, 244.9 of the 277.1 mm, and the
// rest find no room beside them. On the sheet turned (print 287 x 200 mm)
// page 1 takes the corner, page 3 stands turned beside it (159.1 + 118.3
// mm of the 278.9 the marks leave), page 6 (131 x 49.5) above page 1 and
// page 7 (147.9 x 32.9) above page 3: more of the print area, so the sheet
// turns; pages 5 and 8 find no room left and are named. Every page the set
// places is placed alone.
TEST(gang_print_area_rules, a_page_placed_in_a_set_is_placed_alone) {
    const std::string line =
        "pref_unit~in|sh_wd~8.268|sh_ht~11.693|prt_wd~7.874|prt_ht~11.299|xg~0.118|yg~0.118|cut_mark~1|"
        "gang_type~1,0,0";
    test::temp_folder dir;
    const std::string bytes = eight_mixed_pages();
    const gang_files f = run_gang_line(dir, "eight.pdf", bytes, line);
    ASSERT_EQ(f.outputs.size(), 1u);
    EXPECT_EQ(f.messages.back(),
              "Ganged up file eight_gang_size.pdf created on the sheet turned to 11.69 x 8.27 in.\r"
              "These pages do not fit on the sheet of eight_gang_size.pdf and were left off: 2, 4, 5, 8.");
    EXPECT_QPDF_CHECK_OK(f.outputs[0]);
    test::print_area_rules rules;
    rules.print_w = mm(7.874 * 25.4), rules.print_h = mm(11.299 * 25.4);
    const auto report = test::check_print_area(f.outputs[0], rules);
    EXPECT_TRUE(report.inside()) << report.text();
    EXPECT_EQ(report.pages, std::vector<int>{4});
    // Page 2 alone, and page 3 alone, on the same sheet.
    const auto one_page = [](double w, double h, int rotate) {
        test::pdf_builder b;
        test::page_spec s;
        s.media = test::box{0, 0, mm(w), mm(h)};
        s.rotate = rotate;
        b.add_page(s);
        return b.build();
    };
    test::temp_folder one, three;
    const gang_files refused = run_gang_line(one, "p2.pdf", one_page(283.6, 88.3, 270), line);
    EXPECT_TRUE(refused.outputs.empty());
    EXPECT_EQ(refused.messages.back(),
              "No page of p2.pdf fits on the sheet, so p2_gang_size.pdf was not written.");
    const gang_files placed = run_gang_line(three, "p3.pdf", one_page(153.3, 118.3, 180), line);
    EXPECT_EQ(placed.outputs.size(), 1u);
    EXPECT_EQ(placed.messages.back(), "Ganged up file p3_gang_size.pdf created.");
}

// Height Wise and Width Wise under typed margins, Front & Back, cards 90 x
// 55 on the default sheet (print 2.5 mm in at the sides, 12.5 mm at top
// and bottom), cut marks 1 mm off and 1 mm long. A margin is the distance
// of the pages from its edge: with Left 30 the fronts start at 30 mm and
// the backs end 30 mm from the right edge (290 mm); across, 30 to 315.5 mm
// (the print edge less the marks) holds 3 cards, down 450 - 4 mm holds 8:
// 24 pairs, the 25th named. With Top 30 the top row's top stands at 30 mm
// from the top edge on both sides; down to 14.5 mm above the bottom edge,
// 430.5 mm hold 7 rows of 3: 21 pairs, the 22nd named. Turned whole, 20
// pairs either way: the sheet stays as typed.
TEST(gang_print_area_rules, height_and_width_wise_keep_a_typed_margin) {
    struct row {
        const char* what;
        const char* line;
        const char* word;
        int pairs, placed;
        double left, top;  // mm from the sheet's left and top edges, below 0 none
    };
    const row rows[] = {
        {"Height Wise, Left 30", "frontback~1|left_margin~30|gang_type~0,1,0", "height", 25, 24, 30, -1},
        {"Height Wise, Top 30", "frontback~1|top_margin~30|gang_type~0,1,0", "height", 22, 21, -1, 30},
        {"Width Wise, Left 30", "frontback~1|left_margin~30|gang_type~0,0,1", "width", 25, 24, 30, -1},
        {"Width Wise, Top 30", "frontback~1|top_margin~30|gang_type~0,0,1", "width", 22, 21, -1, 30},
    };
    test::print_area_rules rules;
    rules.print_w = mm(315), rules.print_h = mm(450);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "cards.pdf", test::front_back_cards(2 * r.pairs, 90, 55),
                                           std::string(r.line) + "|cut_mark~1|bleed_offset~1|bleed_length~1");
        ASSERT_EQ(f.outputs.size(), 2u);
        const std::string w = r.word;
        const std::string last_front = std::to_string(2 * r.pairs - 1),
                          last_back = std::to_string(2 * r.pairs);
        EXPECT_EQ(f.messages.back(), "Ganged up files cards_gang_" + w + "_front.pdf and cards_gang_" + w +
                                         "_back.pdf created.\rTurn over the side edge.\r"
                                         "These pages do not fit on the sheet of cards_gang_" +
                                         w + "_front.pdf and were left off: " + last_front +
                                         ".\rThese pages do not fit on the sheet of cards_gang_" + w +
                                         "_back.pdf and were left off: " + last_back + ".");
        for (std::size_t k = 0; k < 2; ++k) {
            const bool back = k == 0;
            EXPECT_QPDF_CHECK_OK(f.outputs[k]);
            const auto report = test::check_print_area(f.outputs[k], rules);
            EXPECT_TRUE(report.inside()) << report.text();
            EXPECT_EQ(report.pages, std::vector<int>{r.placed});
            const auto sizes = test::pdfinfo_page_sizes(f.outputs[k]);
            ASSERT_EQ(sizes.size(), 1u);
            EXPECT_NEAR(sizes[0].width, mm(320), 0.01);
            const auto cards = test::card_words(test::words_of(f.outputs[k]).pages[0], !back);
            ASSERT_EQ(int(cards.size()), r.placed);
            double most_left = 1e300, most_right = -1e300, most_top = 1e300;
            for (const auto& c : cards) {
                most_left = std::min(most_left, to_mm(c.cx) - 45);
                most_right = std::max(most_right, to_mm(c.cx) + 45);
                most_top = std::min(most_top, to_mm(c.cy) - 27.5);  // from the top edge
            }
            if (r.left >= 0) {
                if (back) {
                    EXPECT_NEAR(most_right, 320 - r.left, 0.3);
                } else {
                    EXPECT_NEAR(most_left, r.left, 0.3);
                }
            }
            if (r.top >= 0) {
                EXPECT_NEAR(most_top, r.top, 0.3);
            }
        }
        const auto backed = backing_of(f, false, test::sheet_turn::side);
        EXPECT_EQ(backed.fronts, r.placed);
        EXPECT_EQ(backed.backed, r.placed) << backed.text();
    }
}

// A typed margin nearer its edge than the print area and the marks' reach
// is refused by name with the least that keeps them in, in the run's unit
// and whichever way round the sheet would lie; one past which the print
// area has no room says so; nothing is written. The default sheet's print
// area lies 2.5 mm in at the sides and 12.5 mm at top and bottom, turned
// the other way round; cut marks reach 2 mm (1 mm off, 1 mm long).
TEST(gang_print_area_rules, a_margin_outside_the_print_area_is_refused_with_the_least) {
    struct row {
        const char* line;
        const char* message;
    };
    const row rows[] = {
        {"left_margin~4|cut_mark~1|gang_type~0,1,0",
         "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {"left_margin~1|cut_mark~1|gang_type~0,0,1|frontback~1",
         "Left margin \"1\" puts the pages outside the print area; the least is 4.5 mm."},
        {"left_margin~1|cut_mark~0|gang_type~1,0,0|turn~1",
         "Left margin \"1\" puts the pages outside the print area; the least is 2.5 mm."},
        {"top_margin~1|cut_mark~1|gang_type~0,1,0",
         "Top margin \"1\" puts the pages outside the print area; the least is 14.5 mm, or 4.5 mm on the "
         "sheet turned to 475 x 320 mm."},
        {"top_margin~1|cut_mark~1|gang_type~1,0,0|color_strip~1",
         "Top margin \"1\" puts the pages outside the print area; the least is 12.5 mm, or 2.5 mm on the "
         "sheet turned to 475 x 320 mm."},
        {"pref_unit~cm|left_margin~0.1|cut_mark~1|bleed_offset~0.1|bleed_length~0.1|gang_type~0,1,0|"
         "frontback~1",
         "Left margin \"0.1\" puts the pages outside the print area; the least is 0.45 cm."},
        {"left_margin~318|cut_mark~1|gang_type~0,1,0", "Left margin \"318\" leaves no room on the sheet."},
        {"top_margin~470|cut_mark~1|gang_type~0,0,1|frontback~1",
         "Top margin \"470\" leaves no room on the sheet."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        test::temp_folder dir;
        const std::string line = std::string(r.line).find("bleed_offset") == std::string::npos
                                     ? std::string(r.line) + "|bleed_offset~1|bleed_length~1"
                                     : std::string(r.line);
        const gang_files f = run_gang_line(dir, "cards.pdf", test::front_back_cards(4, 90, 55), line);
        EXPECT_TRUE(f.outputs.empty());
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), r.message);
    }
}

// A margin that only the sheet turned the other way round holds lays the
// sheet so where the turned sheet places more: Top 10 mm is nearer the top
// than the upright print area (12.5 mm in) but not than the turned one (2.5
// mm). 25 pairs of cards: turned, 5 across 450 mm by 5 down the 307.5 mm
// under the margin hold 25, the top row hanging 10 mm under the top edge.
// Two pairs lie on the turned sheet under that margin and under 12.4 mm,
// which the upright sheet does not hold either; from 12.5 mm both sheets
// hold the margin and both place the two pairs: the sheet stays as typed.
// A margin neither holds is refused with the upright sheet's least.
TEST(gang_print_area_rules, a_margin_only_the_turned_sheet_holds_turns_it_where_it_places_more) {
    {
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "cards.pdf", test::front_back_cards(50, 90, 55),
                                           "top_margin~10|cut_mark~0|gang_type~0,1,0|frontback~1");
        ASSERT_EQ(f.outputs.size(), 2u);
        test::print_area_rules rules;
        rules.print_w = mm(315), rules.print_h = mm(450);
        for (const auto& o : f.outputs) {
            const auto sizes = test::pdfinfo_page_sizes(o);
            ASSERT_EQ(sizes.size(), 1u);
            EXPECT_NEAR(sizes[0].width, mm(475), 0.01);
            const auto report = test::check_print_area(o, rules);
            EXPECT_TRUE(report.inside()) << report.text();
            const auto cards = test::card_words(test::words_of(o).pages[0], o == f.outputs[1]);
            ASSERT_EQ(cards.size(), 25u);
            double top = 1e300;
            for (const auto& c : cards) top = std::min(top, to_mm(c.cy) - 27.5);
            EXPECT_NEAR(top, 10, 0.3);
        }
        const auto backed = backing_of(f, false, test::sheet_turn::side);
        EXPECT_EQ(backed.backed, 25) << backed.text();
    }
    const struct {
        const char* margin;
        const char* message;
        double width;  // the sheet written, mm
    } rows[] = {
        {"2",
         "Top margin \"2\" puts the pages outside the print area; the least is 12.5 mm, or 2.5 mm on the "
         "sheet turned to 475 x 320 mm.",
         0},
        {"10", "", 475},
        {"12.4", "", 475},
        {"12.5", "", 320},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.margin);
        test::temp_folder dir;
        const gang_files f =
            run_gang_line(dir, "cards.pdf", test::front_back_cards(4, 90, 55),
                          std::string("top_margin~") + r.margin + "|cut_mark~0|gang_type~0,1,0|frontback~1");
        ASSERT_FALSE(f.messages.empty());
        if (*r.message) {
            EXPECT_TRUE(f.outputs.empty());
            EXPECT_EQ(f.messages.back(), r.message);
            continue;
        }
        ASSERT_EQ(f.outputs.size(), 2u);
        for (const auto& o : f.outputs) EXPECT_NEAR(test::pdfinfo_page_sizes(o)[0].width, mm(r.width), 0.01);
    }
}

// The size-wise job description says how a two-sided sheet goes back, as
// the run's message does; a one-sided sheet's says nothing of it.
TEST(gang_print_area_rules, the_job_description_says_how_the_sheet_turns) {
    for (const char* sides : {"frontback~1", "turn~1", "frontback~0"}) {
        SCOPED_TRACE(sides);
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "cards.pdf", test::front_back_cards(4, 90, 55),
                                           std::string("gang_type~1,0,0|job_desc~Job 7|") + sides);
        ASSERT_FALSE(f.outputs.empty());
        const bool two = std::string(sides) != "frontback~0";
        for (const auto& o : f.outputs) {
            const std::string bytes = test::read_bytes(o);
            EXPECT_EQ(bytes.find("(Job 7  Turn over the side edge)Tj") != std::string::npos, two)
                << o.filename();
            EXPECT_NE(bytes.find("(Job 7"), std::string::npos) << o.filename();
        }
    }
}

enum side_mode { one_sided, back_ticked, front_and_back, work_and_turn };
const char* const side_names[] = {"one-sided", "Back ticked", "Front & Back", "Work & Turn"};

// The table of the print area: every packing and side mode, typed margins
// on each side and together, cut marks on and off, cards turned 0, 90, 180
// and 270 degrees, lengths in mm, cm and in, and print areas inset 2.5, 10
// and 20 mm on a 320 x 475 mm sheet. Each margin stands 3 mm past the
// least its edge allows (the inset and the marks' 2 mm). Read from the
// written files: nothing outside the print area, a Work & Turn half's
// pages inside the joined sheet's; every two-sided run says "Turn over the
// side edge." and every back lies behind its front over that turn.
TEST(gang_print_area_rules, every_layout_and_side_mode_keeps_to_the_print_area) {
    const std::pair<const char*, const char*> layouts[] = {
        {"1,0,0", "size"}, {"0,1,0", "height"}, {"0,0,1", "width"}};
    const unit units[] = {unit::mm, unit::cm, unit::in};
    const double insets[] = {2.5, 10, 20};
    int i = 0, checked = 0;
    for (const auto& [members, word] : layouts) {
        for (const side_mode mode : {one_sided, front_and_back, work_and_turn}) {
            for (int margins = 0; margins < 4; ++margins) {
                for (const bool marks : {true, false}) {
                    const int rotate = 90 * (i % 4);
                    const unit u = units[(i / 4) % 3];
                    const double inset = insets[(i / 2 + i / 12) % 3];
                    ++i;
                    const bool two = mode != one_sided;
                    const double reach = marks ? 2 : 0, margin = inset + reach + 3;
                    std::string line = std::string("pref_unit~") + unit_name(u) + "|sh_wd~" + typed(320, u) +
                                       "|sh_ht~" + typed(475, u) + "|prt_wd~" + typed(320 - 2 * inset, u) +
                                       "|prt_ht~" + typed(475 - 2 * inset, u) + "|bleed_offset~" +
                                       typed(1, u) + "|bleed_length~" + typed(1, u) + "|cut_mark~" +
                                       (marks ? "1" : "0") + "|color_strip~" + (i % 3 == 0 ? "1" : "0") +
                                       "|gang_type~" + members;
                    if (margins & 1) line += "|left_margin~" + typed(margin, u);
                    if (margins & 2) line += "|top_margin~" + typed(margin, u);
                    if (mode == front_and_back) line += "|frontback~1";
                    if (mode == work_and_turn) line += "|turn~1";
                    SCOPED_TRACE(std::string(side_names[mode]) + ", /Rotate " + std::to_string(rotate) +
                                 ": " + line);
                    test::temp_folder dir;
                    const gang_files f =
                        run_gang_line(dir, "cards.pdf", test::front_back_cards(8, 90, 55, rotate), line);
                    ASSERT_EQ(f.outputs.size(), two ? 2u : 1u);
                    ASSERT_FALSE(f.messages.empty());
                    const std::string w = word;
                    const std::string created = two ? "Ganged up files cards_gang_" + w +
                                                          "_front.pdf and cards_gang_" + w +
                                                          "_back.pdf created.\rTurn over the side edge."
                                                    : "Ganged up file cards_gang_" + w + ".pdf created.";
                    const std::string said = f.messages.back();
                    EXPECT_EQ(said.substr(0, created.size()), created);
                    EXPECT_TRUE(said.size() == created.size() ||
                                (said.size() > created.size() && said[created.size()] == '\r'))
                        << said;
                    for (const auto& o : f.outputs) EXPECT_QPDF_CHECK_OK(o);
                    if (mode == work_and_turn) {
                        const joined_reading j =
                            read_joined(f.outputs[1], f.outputs[0], mm(320 - 2 * inset), mm(475 - 2 * inset));
                        EXPECT_TRUE(j.faults.empty()) << ::testing::PrintToString(j.faults);
                        EXPECT_FALSE(j.fronts.empty());
                    } else {
                        test::print_area_rules rules;
                        rules.print_w = mm(320 - 2 * inset), rules.print_h = mm(475 - 2 * inset);
                        for (const auto& o : f.outputs) {
                            const auto report = test::check_print_area(o, rules);
                            EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
                        }
                    }
                    if (two) {
                        const auto backed = backing_of(f, mode == work_and_turn, test::sheet_turn::side);
                        EXPECT_GT(backed.fronts, 0);
                        EXPECT_EQ(backed.backed, backed.fronts) << backed.text();
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 3 * 3 * 4 * 2);
}

// 300 random sets, one-sided and two-sided, laid out in-process through the
// engine, each sheet's drawing read back from its content stream: every
// page and cut mark inside the print area (a Work & Turn half's inside its
// part of the joined sheet's), and the completeness rule both ways: a page
// a set places is placed alone, and a set of pages that each fit alone
// places one; the pages a set leaves off that fit alone, laid out by
// themselves, place one. Every 25th set is also written and read back from
// its files.
TEST(gang_print_area_rules, random_sets_keep_to_the_print_area_and_place_completely) {
    std::mt19937 rng(20261229);
    const auto next = [&](int n) { return int(rng() % unsigned(n)); };
    struct sheet {
        double sw, sh, inset_w, inset_h;  // mm
    };
    const sheet sheets[] = {{320, 475, 2.5, 12.5}, {340, 475, 20, 12.5},  {297, 420, 5, 5},
                            {320, 450, 10, 10},    {475, 320, 12.5, 2.5}, {500, 707, 20, 20}};
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    const unit units[] = {unit::mm, unit::cm, unit::in};
    std::map<std::string, bool> alone_cache;
    int sets = 0, two_sided = 0, left_off_sets = 0, written = 0;
    for (int n = 0; n < 300; ++n) {
        const sheet& sh = sheets[next(6)];
        const unit u = units[next(3)];
        const side_mode mode = static_cast<side_mode>(next(4));
        gang_settings s;
        s.type = types[next(3)];
        s.back = mode == back_ticked;
        s.frontback = mode == front_and_back;
        s.turn = mode == work_and_turn;
        s.sh_wd = typed(sh.sw, u), s.sh_ht = typed(sh.sh, u);
        s.prt_wd = typed(sh.sw - 2 * sh.inset_w, u), s.prt_ht = typed(sh.sh - 2 * sh.inset_h, u);
        s.cut_mark = next(2) == 0;
        s.bleed_offset = s.bleed_length = typed(1, u);
        s.color_strip = next(2) == 0;
        s.xg = s.yg = typed(next(2) * 3, u);
        // A margin the print area holds either way round of the sheet.
        const double least = std::max(sh.inset_w, sh.inset_h) + (s.cut_mark ? 2 : 0) + 0.1;
        const int margins = next(4);
        if (margins & 1) s.left_margin = typed(least + next(30), u);
        if (margins & 2) s.top_margin = typed(least + next(30), u);
        const bool two = s.two_sided();
        std::vector<std::pair<double, double>> sizes;
        const int count = two ? 2 * (1 + next(3)) : 1 + next(6);
        for (int k = 0; k < count; ++k) {
            if (two && k % 2 == 1) {
                const auto front = sizes.back();
                sizes.push_back(next(3) == 0 ? std::pair{front.second, front.first} : front);
                continue;
            }
            const int big = next(8);
            sizes.push_back({big == 0 ? 150.0 + next(200) : 20.0 + next(130),
                             big == 1 ? 150.0 + next(320) : 20.0 + next(130)});
        }
        std::vector<gang_page> pages;
        for (std::size_t k = 0; k < sizes.size(); ++k)
            pages.push_back({std::int64_t(4 + 2 * k), {0, 0, mm(sizes[k].first), mm(sizes[k].second)}});
        std::string what = "set " + std::to_string(n) + ", " + unit_name(u) + ", " +
                           std::string(gang_type_captions[std::size_t(s.type)]) + ", " + side_names[mode] +
                           ", " + geometry::fixed_number(sh.sw, 0) + " x " +
                           geometry::fixed_number(sh.sh, 0) + (s.cut_mark ? ", marks" : "") +
                           (s.color_strip ? ", strip" : "") + ", margins " + s.left_margin.text() + "/" +
                           s.top_margin.text() + ":";
        for (const auto& [pw, ph] : sizes)
            what += " " + geometry::fixed_number(pw, 0) + "x" + geometry::fixed_number(ph, 0);
        SCOPED_TRACE(what);
        ++sets;
        two_sided += two;
        const auto front = lay_out_gang_pass(s, u, pages, gang_side::front, {});
        ASSERT_TRUE(front.details.error.empty()) << front.details.error;
        // The print area of the sheet as written: the typed one, turned with
        // the sheet; Work & Turn's halves join into it.
        double W = mm(sh.sw), H = mm(sh.sh), P = mm(sh.sw - 2 * sh.inset_w), Q = mm(sh.sh - 2 * sh.inset_h);
        if (front.details.switched) std::swap(W, H), std::swap(P, Q);
        constexpr double slack = 0.02;
        const auto check = [&](const gang_pass_layout& pass, bool is_back) {
            const double shift = mode == work_and_turn && is_back ? W / 2 : 0;
            const auto inside = [&](double x, double y) {
                return x + shift >= (W - P) / 2 - slack && x + shift <= (W + P) / 2 + slack &&
                       y >= (H - Q) / 2 - slack && y <= (H + Q) / 2 + slack;
            };
            const test::drawn_sheet d = test::drawn_content(pass.sheet.content, pages);
            for (const auto& [index, b] : d.boxes)
                EXPECT_TRUE(inside(b.left, b.bottom) && inside(b.right, b.top))
                    << (is_back ? "back " : "") << "page " << index + 1 << " at " << to_mm(b.left + shift)
                    << ".." << to_mm(b.right + shift) << " x " << to_mm(b.bottom) << ".." << to_mm(b.top);
            for (const auto& l : d.lines)
                EXPECT_TRUE(inside(l.x1, l.y1) && inside(l.x2, l.y2))
                    << (is_back ? "back " : "") << "mark at " << to_mm(l.x1 + shift) << "," << to_mm(l.y1);
        };
        check(front, false);
        if (two) {
            const auto back = lay_out_gang_pass(s, u, pages, gang_side::back, {});
            ASSERT_TRUE(back.details.error.empty()) << back.details.error;
            EXPECT_EQ(back.sheet.ups.size(), front.sheet.ups.size());
            check(back, true);
        }
        // Whether a page (two-sided: with its back) alone takes a place.
        const auto fits_alone = [&](std::size_t k) {
            std::vector<gang_page> alone{pages[k]};
            if (two) alone.push_back(pages[k + 1]);
            std::string key = what.substr(0, what.find(':'));
            for (const auto& p : alone)
                key += " " + std::to_string(p.box.width()) + "x" + std::to_string(p.box.height());
            const auto found = alone_cache.find(key);
            if (found != alone_cache.end()) return found->second;
            const auto one = lay_out_gang_pass(s, u, alone, gang_side::front, {});
            const bool placed = one.details.error.empty() && one.sheet.ups.size() == 1;
            alone_cache.emplace(key, placed);
            return placed;
        };
        std::set<std::int64_t> placed;
        for (const gang_up& up : front.sheet.ups) placed.insert(up.page_index);
        for (const std::int64_t k : placed)
            EXPECT_TRUE(fits_alone(std::size_t(k))) << "page " << k + 1 << " placed, alone not";
        std::vector<gang_page> fitting_left_off;
        bool any_fits = false;
        for (std::size_t k = 0; k < pages.size(); k += two ? 2 : 1) {
            const bool fits = fits_alone(k);
            any_fits = any_fits || fits;
            if (fits && !placed.count(std::int64_t(k))) {
                fitting_left_off.push_back(pages[k]);
                if (two) fitting_left_off.push_back(pages[k + 1]);
            }
        }
        if (any_fits) {
            EXPECT_FALSE(front.sheet.ups.empty()) << "a set of pages that fit alone placed none";
        }
        if (!fitting_left_off.empty()) {
            ++left_off_sets;
            const auto rest = lay_out_gang_pass(s, u, fitting_left_off, gang_side::front, {});
            EXPECT_FALSE(rest.sheet.ups.empty())
                << "the pages left off that fit alone place none by themselves";
        }
        if (n % 25 != 0 || front.sheet.ups.empty()) continue;
        // Written and read back from the files.
        ++written;
        test::temp_folder dir;
        const fs::path in = dir / "set.pdf";
        test::write_bytes(in, test::sized_cards(sizes, two));
        test::recording_user_port user;
        const auto run = run_gang(s, {in}, u, {}, user);
        ASSERT_EQ(run.outputs.size(), two ? 2u : 1u) << run.summary;
        for (const auto& o : run.outputs) EXPECT_QPDF_CHECK_OK(o);
        if (two) {
            EXPECT_NE(run.summary.find("\rTurn over the side edge."), std::string::npos) << run.summary;
        }
        if (mode == work_and_turn) {
            const joined_reading j = read_joined(run.outputs[0], run.outputs[1], P, Q);
            EXPECT_TRUE(j.faults.empty()) << ::testing::PrintToString(j.faults);
        } else {
            test::print_area_rules rules;
            rules.print_w = mm(sh.sw - 2 * sh.inset_w), rules.print_h = mm(sh.sh - 2 * sh.inset_h);
            for (const auto& o : run.outputs) {
                const auto report = test::check_print_area(o, rules);
                EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
            }
        }
    }
    EXPECT_EQ(sets, 300);
    // The draws reach the cases the rules are about.
    EXPECT_GT(two_sided, 100);
    EXPECT_GT(left_off_sets, 10);
    EXPECT_GT(written, 5);
}

// On a plate the size-wise block stands above the gripper, but no lower
// than the print area keeps its pages and marks: with a gripper of 0 mm the
// block would stand 5 mm up, inside the 12.5 mm the default sheet's print
// area leaves below (2.5 mm turned); it stands at that inset + 5 mm (half
// the strip's 10 mm, more than the marks' 2 mm), and all 24 cards fit.
TEST(gang_print_area_rules, a_plate_block_stands_inside_the_print_area) {
    gang_settings s;
    s.type = gang_type::size_wise;
    s.color_strip = true;
    s.cut_mark = true;
    s.bleed_offset = s.bleed_length = "1";
    sheets::plate plate;
    plate.name = "Press";
    plate.pl_x = 1030, plate.pl_y = 790, plate.pl_g = 0;
    std::vector<gang_page> pages;
    for (int k = 0; k < 24; ++k) pages.push_back({4 + 2 * k, {0, 0, mm(90), mm(55)}});
    const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, plate);
    ASSERT_TRUE(pass.details.error.empty()) << pass.details.error;
    EXPECT_EQ(pass.sheet.ups.size(), 24u);
    EXPECT_TRUE(pass.sheet.left_off.empty());
    // The print area's inset below and above on the sheet as laid: 12.5
    // mm upright, 2.5 mm turned.
    const double inset = pass.details.switched ? 2.5 : 12.5;
    const double sheet_h = pass.details.switched ? 320 : 475;
    EXPECT_NEAR(to_mm(pass.block.bottom), inset + 5, 0.01);
    const test::drawn_sheet d = test::drawn_content(pass.sheet.content, pages);
    for (const auto& [index, b] : d.boxes) {
        EXPECT_GE(to_mm(b.bottom), inset + 2 - 0.01) << "page " << index + 1;
        EXPECT_LE(to_mm(b.top), sheet_h - inset - 2 + 0.01) << "page " << index + 1;
    }
    for (const auto& l : d.lines) EXPECT_GE(to_mm(std::min(l.y1, l.y2)), inset - 0.01);
}

}  // namespace
}  // namespace orvane
