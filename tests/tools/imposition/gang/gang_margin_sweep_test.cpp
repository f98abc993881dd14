// Which sheet a typed margin lays gang-up on, against counts made here by
// hand: the sheet as typed and the sheet turned, each where it holds the
// margins as typed; of two that hold them the one that places more (a tie
// keeps the sheet as typed); where neither holds them the refusal names the
// typed sheet's least, word for word. The default sheet is 320 x 475 mm
// with print 315 x 450 (2.5 mm in at the sides, 12.5 at head and foot),
// turned 475 x 320 with print 450 x 315; the cut marks, 1 mm off and 1 mm
// long, keep 2 mm inside the print area. So the typed sheet holds a left
// margin from 4.5 mm and a top margin from 14.5, the turned one a left
// margin from 14.5 and a top margin from 4.5; Work & Turn's halves (160 x
// 475 with print from 2.5 mm to the joint, or turned 237.5 x 320 with print
// from 12.5) have the same leasts. A run that leaves pages off is never
// refused once they are taken out.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_step_files.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

constexpr double mm(double v) { return v * 72 / 25.4; }

enum side_mode { one_sided, back_ticked, front_and_back, work_and_turn };
const char* const side_names[] = {"one-sided", "Back ticked", "Front & Back", "Work & Turn"};

gang_settings settings_of(gang_type type, side_mode mode) {
    gang_settings s;
    s.type = type;
    s.cut_mark = true;
    s.bleed_offset = s.bleed_length = "1";
    s.back = mode == back_ticked;
    s.front = mode != back_ticked;
    s.frontback = mode == front_and_back;
    s.turn = mode == work_and_turn;
    return s;
}

std::vector<gang_page> cards(int n, double w, double h) {
    std::vector<gang_page> pages;
    for (int k = 0; k < n; ++k) pages.push_back({4 + 2 * k, {0, 0, mm(w), mm(h)}});
    return pages;
}

// One way round of the default sheet as a pass lays it, millimetres: the
// sheet (a Work & Turn half), and its print area's edges.
struct laid_sheet {
    double w, h, print_left, print_right, print_bottom, print_top;
};
laid_sheet sheet_of(bool turned, bool half) {
    const double W = turned ? 475 : 320, H = turned ? 320 : 475, P = turned ? 450 : 315,
                 Q = turned ? 315 : 450;
    if (half) return {W / 2, H, (W - P) / 2, W / 2, (H - Q) / 2, (H + Q) / 2};
    return {W, H, (W - P) / 2, (W + P) / 2, (H - Q) / 2, (H + Q) / 2};
}

// The most lengths of `len` that lie within `room`, to a hundredth of a mm.
int fit(double room, double len) { return room < len - 0.01 ? 0 : int(std::floor((room + 0.01) / len)); }

// How many cards of w x h mm the rows (or columns) of Height Wise (Width
// Wise) hold on one way round: the print area less the marks' 2 mm, from a
// typed left margin and down from a typed top margin (below 0: none). Pages
// all of one size fill the same grid either way.
int grid_by_hand(const laid_sheet& s, double left, double top, double w, double h) {
    const double l = left >= 0 ? left : s.print_left + 2, r = s.print_right - 2;
    const double b = s.print_bottom + 2, t = top >= 0 ? s.h - top : s.print_top - 2;
    return fit(r - l, w) * fit(t - b, h);
}

// The least a margin takes on one way round, and its refusal as the house
// words it: inside the print area's edge the pages, past it the cut marks.
double least_of(const laid_sheet& s, bool left) { return (left ? s.print_left : s.h - s.print_top) + 2; }
// The refusal names the typed sheet's least, and the turned sheet's where
// that one takes the margin nearer its edge (the sheet turned is named
// whole, 475 x 320, Work & Turn's halves joined).
std::string refusal(const laid_sheet& s, const laid_sheet& turned, bool left, const std::string& typed,
                    double margin) {
    const double inset = left ? s.print_left : s.h - s.print_top;
    const std::string turned_least = least_of(turned, left) < least_of(s, left)
                                         ? ", or " + geometry::short_number(least_of(turned, left)) +
                                               " mm on the sheet turned to 475 x 320 mm"
                                         : "";
    return std::string(left ? "Left" : "Top") + " margin \"" + typed + "\" puts " +
           (margin < inset - 0.001 ? "the pages" : "the cut marks") +
           " outside the print area; the least is " + geometry::short_number(least_of(s, left)) + " mm" +
           turned_least + ".";
}

// The job's pages as one pass considers them: its fronts, two-sided.
int fronts_of(side_mode mode, int pages) {
    return mode == front_and_back || mode == work_and_turn ? pages / 2 : pages;
}

// Every page and cut mark of a pass inside the print area of the sheet it
// lies on (a Work & Turn half's part of it, from its outer edge to the
// joint), read from its content stream.
void expect_inside(const gang_pass_layout& pass, const std::vector<gang_page>& pages, bool half,
                   const std::string& what) {
    const laid_sheet s = sheet_of(pass.details.switched, half);
    const test::drawn_sheet d = test::drawn_content(pass.sheet.content, pages);
    const auto inside = [&](double x, double y) {
        const double l = pass.settings.back && half ? s.w - s.print_right : s.print_left,
                     r = pass.settings.back && half ? s.w - s.print_left : s.print_right;
        return x >= mm(l) - 0.02 && x <= mm(r) + 0.02 && y >= mm(s.print_bottom) - 0.02 &&
               y <= mm(s.print_top) + 0.02;
    };
    for (const auto& [index, b] : d.boxes)
        EXPECT_TRUE(inside(b.left, b.bottom) && inside(b.right, b.top)) << what << ": page " << index + 1;
    for (const auto& l : d.lines) EXPECT_TRUE(inside(l.x1, l.y1) && inside(l.x2, l.y2)) << what << ": mark";
}

// Height Wise and Width Wise, every side mode, a left or a top margin from
// 0 to 40 mm in steps of half a millimetre, 48 cards of 90 x 55 mm: a
// margin neither sheet holds is refused with the least of each sheet that
// takes it nearer its edge; one
// sheet alone holding it takes the job; both holding it, the sheet that
// places more by hand takes it, the typed one where they tie. As typed the
// cards stand 3 across 311 mm by 8 down 446 (24), turned 4 across 446 by 5
// down 311 (20); Work & Turn's halves 1 across 153.5 by 8 (8) as typed and
// 2 across 221 by 5 (10) turned. Each margin moves its edge of the grid.
TEST(gang_margin_sweep, a_margin_lays_the_job_on_a_sheet_that_holds_it) {
    const std::vector<gang_page> pages = cards(48, 90, 55);
    int refused = 0, only_typed = 0, only_turned = 0, both_typed = 0, both_turned = 0;
    for (const gang_type type : {gang_type::height_wise, gang_type::width_wise}) {
        for (const side_mode mode : {one_sided, back_ticked, front_and_back, work_and_turn}) {
            const bool half = mode == work_and_turn;
            const laid_sheet typed = sheet_of(false, half), turned = sheet_of(true, half);
            for (const bool left : {true, false}) {
                for (int step = 0; step <= 80; ++step) {
                    const double m = step / 2.0;
                    const std::string text = geometry::short_number(m);
                    gang_settings s = settings_of(type, mode);
                    (left ? s.left_margin : s.top_margin) = text;
                    const std::string what = std::string(gang_type_captions[std::size_t(type)]) + ", " +
                                             side_names[mode] + ", " + (left ? "left" : "top") + " margin " +
                                             text;
                    const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
                    const bool held_typed = m >= least_of(typed, left) - 0.001;
                    const bool held_turned = m >= least_of(turned, left) - 0.001;
                    if (!held_typed && !held_turned) {
                        EXPECT_EQ(pass.details.error, refusal(typed, turned, left, text, m)) << what;
                        ++refused;
                        continue;
                    }
                    ASSERT_EQ(pass.details.error, "") << what;
                    const double l = left ? m : -1, t = left ? -1 : m;
                    const int as_typed = held_typed ? grid_by_hand(typed, l, t, 90, 55) : -1;
                    const int on_turned = held_turned ? grid_by_hand(turned, l, t, 90, 55) : -1;
                    const bool turn = on_turned > as_typed;
                    const int fronts = fronts_of(mode, int(pages.size()));
                    EXPECT_EQ(pass.details.switched, turn) << what;
                    EXPECT_EQ(int(pass.sheet.ups.size()), std::min(fronts, turn ? on_turned : as_typed))
                        << what;
                    if (held_typed && held_turned)
                        ++(turn ? both_turned : both_typed);
                    else
                        ++(held_typed ? only_typed : only_turned);
                    if (step % 10 == 0) expect_inside(pass, pages, half, what);
                }
            }
        }
    }
    // The sweep meets every case of the rule.
    EXPECT_GT(refused, 0);
    EXPECT_GT(only_typed, 0);
    EXPECT_GT(only_turned, 0);
    EXPECT_GT(both_typed, 0);
    EXPECT_GT(both_turned, 0);
}

// Size Wise, the 48 cards again, worked by hand. The free room takes a
// page at its lowest, then leftmost, place, upright first, then turned
// first where that places more, and the rows and columns of the grids.
// - No margin: as typed 3 by 8 (24); turned 8 turned cards (440 of 446) by
//   3 (270 of 311): 24. A tie: as typed. Work & Turn: as typed 1 by 8 and 4
//   turned in the 63.5 mm beside them, 12; turned 4 turned (220 of 221) by
//   3, 12. A tie again.
// - Left 10: only the typed sheet holds it; 305.5 mm across: 24.
// - Left 20: as typed 295.5 across, 24; turned 440.5 across, 8 turned by 3,
//   24: a tie. Work & Turn: as typed 138 mm across, 1 by 8, or 2 turned by
//   4 and one upright above (86 mm): 9; turned 215.5 across, 2 by 5: 10.
// - Left 60: as typed 255.5 across: 2 by 8 and 4 turned in the 75.5 beside
//   them, 20; turned 400.5 across: 7 turned (385) by 3, 21.
// - Top 10: only the turned sheet holds it; 305.5 down under it, 8 turned
//   by 3: 24. Work & Turn: 4 turned by 3 in 221 x 305.5: 12.
// - Top 20: as typed 440.5 down, 3 by 8: 24; turned 295.5 down, 8 turned
//   by 3: 24. A tie. Work & Turn: as typed 1 by 8 and 4 turned beside, 12;
//   turned 4 turned by 3, 12.
// - Top 60: as typed 400.5 down, 3 by 7: 21; turned 255.5 down, 4 by 4 and
//   a row of 4 above (75.5): 20.
// - Left 3 and Top 4: neither sheet holds them.
TEST(gang_margin_sweep, size_wise_margins_worked_by_hand) {
    struct row {
        side_mode mode;
        const char *left, *top;
        bool turned;
        int placed;  // 0: refused
        const char* refusal;
    };
    const row rows[] = {
        {one_sided, "", "", false, 24, ""},
        {work_and_turn, "", "", false, 12, ""},
        {one_sided, "10", "", false, 24, ""},
        {front_and_back, "10", "", false, 24, ""},
        {one_sided, "20", "", false, 24, ""},
        {work_and_turn, "20", "", true, 10, ""},
        {one_sided, "60", "", true, 21, ""},
        {front_and_back, "60", "", true, 21, ""},
        {back_ticked, "60", "", true, 21, ""},
        {one_sided, "", "10", true, 24, ""},
        {work_and_turn, "", "10", true, 12, ""},
        {one_sided, "", "20", false, 24, ""},
        {work_and_turn, "", "20", false, 12, ""},
        {one_sided, "", "60", false, 21, ""},
        {one_sided, "3", "", false, 0,
         "Left margin \"3\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {work_and_turn, "", "4", false, 0,
         "Top margin \"4\" puts the pages outside the print area; the least is 14.5 mm, or 4.5 mm on the "
         "sheet turned to 475 x 320 mm."},
    };
    const std::vector<gang_page> pages = cards(48, 90, 55);
    for (const row& r : rows) {
        gang_settings s = settings_of(gang_type::size_wise, r.mode);
        s.left_margin = r.left;
        s.top_margin = r.top;
        const std::string what =
            std::string(side_names[r.mode]) + ", margins \"" + r.left + "\" and \"" + r.top + "\"";
        SCOPED_TRACE(what);
        const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
        EXPECT_EQ(pass.details.error, r.refusal);
        if (r.placed == 0) continue;
        EXPECT_EQ(pass.details.switched, r.turned);
        EXPECT_EQ(int(pass.sheet.ups.size()), r.placed);
        expect_inside(pass, pages, r.mode == work_and_turn, what);
    }
}

// Through the step, in each unit, as the user types it: eight A6 (105 x
// 148) Height Wise with cut marks and no strip, Margin Left 10 mm. The
// typed sheet holds it and places 2 across the 305.5 mm right of it by 3
// down 446: 6, and names the two it leaves off; the turned sheet would hold
// all eight, but not the margin. Left 16 mm both sheets hold, and the
// turned one places all eight (4 across 444.5 by 2 down 311): it takes
// them. Left 4 mm neither holds: the typed sheet's least is named. The
// files pass qpdf and keep to the print area.
TEST(gang_margin_sweep, the_typed_sheet_takes_a_margin_only_it_holds) {
    struct row {
        const char* unit;
        const char* left;
        const char* message;
        bool turned;
        int placed;
    };
    const char* const six =
        "Ganged up file a6_gang_height.pdf created.\rThese pages do not fit on the sheet of "
        "a6_gang_height.pdf and were left off: 7, 8.";
    const char* const eight =
        "Ganged up file a6_gang_height.pdf created on the sheet turned to 475 x 320 mm.";
    const row rows[] = {
        {"mm", "10", six, false, 6},
        {"cm", "1", six, false, 6},
        {"in", "0.4", six, false, 6},
        {"mm", "1cm", six, false, 6},
        {"mm", "16", eight, true, 8},
        {"cm", "1.6", "Ganged up file a6_gang_height.pdf created on the sheet turned to 47.5 x 32 cm.", true,
         8},
        {"mm", "4", "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm.",
         false, 0},
        {"in", "0.15",
         "Left margin \"0.15\" puts the cut marks outside the print area; the least is 0.18 in.", false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.left) + " in " + r.unit);
        test::temp_folder dir;
        const fs::path out = dir / "a6_gang_height.pdf";
        test::write_bytes(out, "an earlier output");
        const std::string u = r.unit;
        const auto f = test::run_gang_line(
            dir, "a6.pdf", test::sized_cards(std::vector<std::pair<double, double>>(8, {105, 148}), false),
            "pref_unit~" + u +
                "|sh_wd~320mm|sh_ht~475mm|prt_wd~315mm|prt_ht~450mm|bleed_offset~1mm|bleed_length~1mm|"
                "cut_mark~1|color_strip~0|gang_type~0,1,0|left_margin~" +
                r.left);
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), r.message);
        if (r.placed == 0) {
            EXPECT_EQ(test::read_bytes(out), "an earlier output");
            continue;
        }
        EXPECT_QPDF_CHECK_OK(out);
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width, mm(r.turned ? 475 : 320), 0.01);
        test::print_area_rules rules;
        rules.print_w = mm(315), rules.print_h = mm(450);
        const auto report = test::check_print_area(out, rules);
        EXPECT_TRUE(report.inside()) << report.text();
        EXPECT_EQ(report.pages, std::vector<int>{r.placed});
        // The margin is the distance of the pages from the sheet's left edge.
        double most_left = 1e300;
        for (const auto& [form, b] : test::drawn_in_file(out).boxes) most_left = std::min(most_left, b.left);
        EXPECT_NEAR(most_left, mm(r.turned ? 16 : 10) + (std::string(r.unit) == "in" ? mm(0.16) : 0), 0.02);
    }
}

// Random jobs of mixed sizes, in every packing and side mode, with margins
// anywhere from 0 to 40 mm (held by both sheets, one or neither): where a
// pass lays out, the job without the pages it left off lays out too, and
// places every page it kept; where it is refused, the job without any of
// its pages but one is refused the same way. Which sheet holds a margin
// does not hang on the pages.
TEST(gang_margin_sweep, taking_out_the_pages_left_off_never_makes_a_refusal) {
    std::mt19937 rng(20270105);
    const auto next = [&](int n) { return int(rng() % unsigned(n)); };
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    int runs = 0, left_off_runs = 0, refusals = 0, one_sheet = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const gang_type type = types[trial % 3];
        const side_mode mode = static_cast<side_mode>(next(4));
        gang_settings s = settings_of(type, mode);
        s.cut_mark = next(3) != 0;
        s.color_strip = next(3) == 0;
        s.xg = s.yg = geometry::short_number(std::vector<double>{0, 3, 5}[std::size_t(next(3))]);
        if (next(3) != 0) s.left_margin = geometry::short_number(next(80) / 2.0);
        if (next(3) != 0) s.top_margin = geometry::short_number(next(80) / 2.0);
        const bool two = s.two_sided();
        std::vector<gang_page> pages;
        const int count = 2 * (1 + next(10));
        for (int k = 0; k < count; ++k) {
            double w = mm(20 + next(k % 5 == 4 ? 400 : 140)), h = mm(20 + next(k % 5 == 4 ? 400 : 140));
            if (two && k % 2 == 1) w = pages.back().box.width(), h = pages.back().box.height();
            pages.push_back({4 + 2 * k, {0, 0, w, h}});
        }
        const std::string what = "trial " + std::to_string(trial) + ", " +
                                 std::string(gang_type_captions[std::size_t(type)]) + ", " +
                                 side_names[mode] + ", margins \"" + s.left_margin.text() + "\" / \"" +
                                 s.top_margin.text() + "\"";
        SCOPED_TRACE(what);
        ++runs;
        gang_settings turned = s;
        turn_sheet(turned);
        const bool held_typed =
            gang_check_margins(gang_pass_settings(s, gang_side::front, unit::mm), unit::mm, {}).held();
        const bool held_turned =
            gang_check_margins(gang_pass_settings(turned, gang_side::front, unit::mm), unit::mm, {}).held();
        one_sheet += held_typed != held_turned;
        const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
        if (!pass.details.error.empty()) {
            ++refusals;
            // Refused only where neither sheet holds the margins, whatever
            // the job holds.
            EXPECT_FALSE(held_typed || held_turned) << pass.details.error;
            std::vector<gang_page> one(pages.begin(), pages.begin() + (two ? 2 : 1));
            EXPECT_EQ(lay_out_gang_pass(s, unit::mm, one, gang_side::front, {}).details.error,
                      pass.details.error);
            continue;
        }
        if (pass.sheet.left_off.empty() || pass.sheet.ups.empty()) continue;
        ++left_off_runs;
        std::set<std::int64_t> dropped;
        for (const std::int64_t i : pass.sheet.left_off) {
            dropped.insert(i);
            if (two) dropped.insert(i % 2 == 0 ? i + 1 : i - 1);
        }
        std::vector<gang_page> kept;
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (!dropped.count(std::int64_t(k))) kept.push_back(pages[k]);
        const auto again = lay_out_gang_pass(s, unit::mm, kept, gang_side::front, {});
        EXPECT_EQ(again.details.error, "");
        EXPECT_EQ(again.sheet.ups.size(), pass.sheet.ups.size());
        EXPECT_TRUE(again.sheet.left_off.empty());
    }
    EXPECT_EQ(runs, 120);
    EXPECT_GT(left_off_runs, 20);
    EXPECT_GT(refusals, 5);
    EXPECT_GT(one_sheet, 10);
}

}  // namespace
}  // namespace orvane
