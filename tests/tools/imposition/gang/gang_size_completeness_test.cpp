// Size Wise places every page that fits in the room the placed pages leave,
// keeps a typed margin on every side and never loses a placed page to the
// pages it left off: a table worked by hand, read from the written files,
// and 300 random mixed sets laid out in-process both ways (the set, then the
// set without the pages it left off), each page left off tried beside the
// placed ones in the room worked out here from the settings.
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
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_step_files.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

constexpr double mm(double v) { return v * 72 / 25.4; }
constexpr double to_mm(double pt) { return pt * 25.4 / 72; }

using test::gang_files;
using test::run_gang_line;

// The table, each row worked by hand; lengths in millimetres. The step's
// form ticks Cut Marks (1 mm off, 1 mm long: 2 mm of room at each edge)
// and the colour strip unless the line says otherwise.
// - Two pages of 124.7 x 132.6 and 55.7 x 118 on 150 x 200, print 146 x
//   196, no marks or strip. Upright, the first takes the corner and the
//   second fits neither beside it (124.7 + 55.7 = 180.4 > 146) nor above it
//   upright (132.6 + 118 > 196), but turned above it (118 of 146 across,
//   132.6 + 55.7 = 188.3 of 196): both. Turned, 196 x 146, side by side
//   (180.4 of 196): both. Though the cells of the smaller page would pick
//   the turned sheet (3 by 1 against 2 by 1), both ways place as much and
//   the sheet stays as typed, 150 mm wide.
// - Eight A6 (105 x 148) under a top margin of 20 mm, no strip: the room
//   is 311 mm across (315 less the marks) by 475 - 20 - 14.5 = 440.5 down.
//   Upright they lie 2 by 2 and 2 turned above (6); turned first, 2 across
//   (296 of 311) by 4 down (420 of 440.5): all 8 on the upright sheet
//   (turned, 446 x 295.5 holds 4 upright and 3 turned, or 3 turned by 2:
//   7). The top row's top stands 20 mm under the top edge.
// - Eight cards of 90 x 55 under a top margin of 30 mm: upright 3 by 3
//   (the room 311 x 430.5), turned 4 by 2 (446 x 285.5): all 8 either way,
//   so the sheet stays as typed, though the cells would pick the turned
//   sheet (5 by 5 against 3 by 8). The block
//   hangs from the margin: the top row's top 30 mm under the top edge. As
//   four pairs (Front & Back) the sheet stays as typed where both ways
//   hold as many, and the backs' top row stands 30 mm under the top edge
//   too, each back behind its front.
// - The same under a left margin of 30 mm, Front & Back: the fronts'
//   left edges 30 mm from the left edge, the backs' right edges 30 mm from
//   the right edge.
struct table_row {
    const char* what;
    std::vector<std::pair<double, double>> pages;
    const char* line;
    bool two_sided;
    const char* message;  // the run's last message, with NAME for the output's name
    int placed;           // a side
    double sheet_w;       // the sheet written, mm
    double top, left;     // mm from the top and left edges, below 0 unchecked
    double print_w, print_h;
};

TEST(gang_size_completeness, a_table_worked_by_hand) {
    const std::vector<std::pair<double, double>> a6(8, {105, 148});
    const std::vector<std::pair<double, double>> eight_cards(8, {90, 55});
    const table_row rows[] = {
        {"two pages on the sheet as typed",
         {{124.7, 132.6}, {55.7, 118}},
         "sh_wd~150|sh_ht~200|prt_wd~146|prt_ht~196|cut_mark~0|color_strip~0|gang_type~1,0,0",
         false,
         "Ganged up file set_gang_size.pdf created.",
         2,
         150,
         -1,
         -1,
         146,
         196},
        {"eight A6 under a top margin of 20 mm", a6, "gang_type~1,0,0|top_margin~20|color_strip~0", false,
         "Ganged up file set_gang_size.pdf created.", 8, 320, 20, -1, 315, 450},
        {"eight cards under a top margin of 30 mm", eight_cards,
         "gang_type~1,0,0|cut_mark~1|top_margin~30|color_strip~0", false,
         "Ganged up file set_gang_size.pdf created.", 8, 320, 30, -1, 315, 450},
        {"eight pairs under a top margin of 30 mm, Front & Back", eight_cards,
         "gang_type~1,0,0|cut_mark~1|top_margin~30|color_strip~0|frontback~1", true,
         "Ganged up files set_gang_size_front.pdf and set_gang_size_back.pdf created.\rTurn over the side "
         "edge.",
         4, 320, 30, -1, 315, 450},
        {"eight pairs beside a left margin of 30 mm, Front & Back", eight_cards,
         "gang_type~1,0,0|cut_mark~1|left_margin~30|color_strip~0|frontback~1", true,
         "Ganged up files set_gang_size_front.pdf and set_gang_size_back.pdf created.\rTurn over the side "
         "edge.",
         4, -1, -1, 30, 315, 450},
    };
    for (const table_row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "set.pdf", test::sized_cards(r.pages, r.two_sided), r.line);
        ASSERT_EQ(f.outputs.size(), r.two_sided ? 2u : 1u);
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), r.message);
        test::print_area_rules rules;
        rules.print_w = mm(r.print_w), rules.print_h = mm(r.print_h);
        for (std::size_t k = 0; k < f.outputs.size(); ++k) {
            const fs::path& o = f.outputs[k];
            const bool back = r.two_sided && k == 0;
            EXPECT_QPDF_CHECK_OK(o);
            const auto report = test::check_print_area(o, rules);
            EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
            EXPECT_EQ(report.pages, std::vector<int>{r.placed}) << o.filename();
            const auto sizes = test::pdfinfo_page_sizes(o);
            ASSERT_EQ(sizes.size(), 1u);
            if (r.sheet_w > 0) {
                EXPECT_NEAR(sizes[0].width, mm(r.sheet_w), 0.01) << o.filename();
            }
            const double sheet_w = to_mm(sizes[0].width), sheet_h = to_mm(sizes[0].height);
            // The pages' edges as drawn, mm from the sheet's top and side
            // edges.
            double top = 1e300, left = 1e300, right = 1e300;
            for (const auto& [form, b] : test::drawn_in_file(o).boxes) {
                top = std::min(top, sheet_h - to_mm(b.top));
                left = std::min(left, to_mm(b.left));
                right = std::min(right, sheet_w - to_mm(b.right));
            }
            if (r.top >= 0) {
                EXPECT_NEAR(top, r.top, 0.01) << o.filename();
            }
            if (r.left >= 0) {
                EXPECT_NEAR(back ? right : left, r.left, 0.01) << o.filename();
            }
        }
        if (r.two_sided) {
            const auto fw = test::words_of(f.outputs[1]), bw = test::words_of(f.outputs[0]);
            const auto sizes = test::pdfinfo_page_sizes(f.outputs[1]);
            test::file_words both;
            both.pages = {fw.pages[0], bw.pages[0]};
            const auto backed =
                test::check_backing(both, 1, 2, sizes[0].width, sizes[0].height, test::sheet_turn::side);
            EXPECT_EQ(backed.fronts, r.placed);
            EXPECT_EQ(backed.backed, r.placed) << backed.text();
        }
    }
}

// The room a Size Wise sheet gives its pages, worked out here from the
// settings, points from the sheet's lower left corner as the front lies:
// the print area (centred; a Work & Turn front half's runs from the joined
// sheet's print edge to the joint) less the cut marks' reach at each side
// and, below and above, the reach or half the strip's 10 mm where that is
// more; a typed left margin is the left edge, a typed top margin's line
// (5 mm lower with the strip, which stands above the pages) the top, and
// then only the reach is kept at the foot.
struct room_rect {
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct random_sheet {
    double sw, sh, pw, ph;  // mm, as typed
};

room_rect room_of(const random_sheet& typed, bool turned, bool work_and_turn, bool marks, bool strip,
                  double left_margin, double top_margin) {
    double W = typed.sw, H = typed.sh, P = typed.pw, Q = typed.ph;
    if (turned) std::swap(W, H), std::swap(P, Q);
    const double reach = marks ? 2 : 0, down = std::max(reach, strip ? 5.0 : 0.0);
    double print_left = (W - P) / 2, print_right = (W + P) / 2;
    if (work_and_turn) print_right = W / 2;
    room_rect r;
    r.left = left_margin >= 0 ? left_margin : print_left + reach;
    r.right = print_right - reach;
    r.bottom = (H - Q) / 2 + (top_margin >= 0 ? reach : down);
    r.top = top_margin >= 0 ? H - top_margin - (strip ? 5 : 0) : (H + Q) / 2 - down;
    return {mm(r.left), mm(r.bottom), mm(r.right), mm(r.top)};
}

// Whether a page of w x h points fits somewhere in the room, clear of the
// placed boxes, with `spare` points to spare each way. A page that fits
// anywhere also fits with its left edge on the room's left edge or on a
// placed box's right edge, and its bottom on the room's foot or on a
// placed box's top: slid left and down, it stops against one of them.
bool fits_beside(double w, double h, const room_rect& room, const std::vector<test::drawn_box>& placed,
                 double spare) {
    std::vector<double> xs{room.left}, ys{room.bottom};
    for (const auto& b : placed) xs.push_back(b.right), ys.push_back(b.top);
    for (const double x : xs) {
        for (const double y : ys) {
            if (x < room.left - 0.02 || y < room.bottom - 0.02) continue;
            if (x + w + spare > room.right || y + h + spare > room.top) continue;
            bool clear = true;
            for (const auto& b : placed) {
                if (x + w + spare > b.left && x < b.right - 0.02 && y + h + spare > b.bottom &&
                    y < b.top - 0.02) {
                    clear = false;
                    break;
                }
            }
            if (clear) return true;
        }
    }
    return false;
}

enum side_mode { one_sided, back_ticked, front_and_back, work_and_turn };
const char* const side_names[] = {"one-sided", "Back ticked", "Front & Back", "Work & Turn"};

TEST(gang_size_completeness, random_sets_place_every_page_that_fits_and_lose_none) {
    std::mt19937 rng(20261230);
    const auto next = [&](int n) { return int(rng() % unsigned(n)); };
    const random_sheet sheets[] = {{320, 475, 315, 450}, {340, 475, 300, 450}, {297, 420, 287, 410},
                                   {320, 450, 300, 430}, {475, 320, 450, 315}, {500, 707, 460, 667}};
    int sets = 0, with_left_off = 0, left_off_tried = 0, two_sided = 0, with_margins = 0;
    for (int n = 0; n < 300; ++n) {
        const random_sheet& sh = sheets[next(6)];
        const side_mode mode = static_cast<side_mode>(next(4));
        gang_settings s;
        s.type = gang_type::size_wise;
        s.back = mode == back_ticked;
        s.front = mode != back_ticked;
        s.frontback = mode == front_and_back;
        s.turn = mode == work_and_turn;
        s.sh_wd = geometry::fixed_number(sh.sw, 2), s.sh_ht = geometry::fixed_number(sh.sh, 2);
        s.prt_wd = geometry::fixed_number(sh.pw, 2), s.prt_ht = geometry::fixed_number(sh.ph, 2);
        s.cut_mark = next(2) == 0;
        s.bleed_offset = s.bleed_length = "1";
        s.color_strip = next(3) == 0;
        // A margin the print area holds either way round of the sheet.
        const double inset = std::max(std::max(sh.sw - sh.pw, sh.sh - sh.ph) / 2, 0.0);
        const double least = inset + (s.cut_mark ? 2 : 0) + 0.1;
        const int margins = next(4);
        double left_margin = -1, top_margin = -1;
        if (margins & 1) left_margin = std::round((least + next(30)) * 10) / 10;
        if (margins & 2) top_margin = std::round((least + next(30)) * 10) / 10;
        if (left_margin >= 0) s.left_margin = geometry::fixed_number(left_margin, 1);
        if (top_margin >= 0) s.top_margin = geometry::fixed_number(top_margin, 1);
        const bool two = s.two_sided();
        std::vector<std::pair<double, double>> sizes;
        const int count = two ? 2 * (2 + next(10)) : 2 + next(20);
        for (int k = 0; k < count; ++k) {
            if (two && k % 2 == 1) {
                const auto front = sizes.back();
                sizes.push_back(next(3) == 0 ? std::pair{front.second, front.first} : front);
                continue;
            }
            const int kind = next(8);
            if (kind < 2) {
                sizes.push_back({150.0 + next(180), 100.0 + next(300)});
            } else if (kind < 5) {
                sizes.push_back({90, 55});
            } else {
                sizes.push_back({20.0 + next(150), 20.0 + next(150)});
            }
        }
        std::vector<gang_page> pages;
        for (std::size_t k = 0; k < sizes.size(); ++k)
            pages.push_back({std::int64_t(4 + 2 * k), {0, 0, mm(sizes[k].first), mm(sizes[k].second)}});
        std::string what = "set " + std::to_string(n) + ", " + side_names[mode] + ", " +
                           geometry::fixed_number(sh.sw, 0) + " x " + geometry::fixed_number(sh.sh, 0) +
                           (s.cut_mark ? ", marks" : "") + (s.color_strip ? ", strip" : "") + ", margins " +
                           s.left_margin.text() + "/" + s.top_margin.text() + ":";
        for (const auto& [pw, ph] : sizes)
            what += " " + geometry::fixed_number(pw, 0) + "x" + geometry::fixed_number(ph, 0);
        SCOPED_TRACE(what);
        ++sets;
        two_sided += two;
        with_margins += margins != 0;
        const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
        ASSERT_TRUE(pass.details.error.empty()) << pass.details.error;
        const bool turned = pass.details.switched;
        const double sheet_w = mm(mode == work_and_turn ? (turned ? sh.sh : sh.sw) / 2
                                  : turned              ? sh.sh
                                                        : sh.sw);
        // The placed boxes as the front lies (a Back sheet mirrors them).
        std::vector<test::drawn_box> placed;
        std::vector<std::int64_t> placed_index;
        std::set<std::int64_t> placed_pages;
        for (const auto& [index, b] : test::drawn_content(pass.sheet.content, pages).boxes) {
            test::drawn_box f = b;
            if (s.back) f = {sheet_w - b.right, b.bottom, sheet_w - b.left, b.top};
            placed.push_back(f);
            placed_index.push_back(index);
            placed_pages.insert(index);
        }
        const auto in_room = [](const test::drawn_box& f, const room_rect& room) {
            return f.left >= room.left - 0.02 && f.right <= room.right + 0.02 &&
                   f.bottom >= room.bottom - 0.02 && f.top <= room.top + 0.02;
        };
        // The room the sheet keeps; or, where the pages lie as Height Wise's
        // rows or Width Wise's columns lie without the strip's room, the
        // room those modes give them.
        room_rect room =
            room_of(sh, turned, mode == work_and_turn, s.cut_mark, s.color_strip, left_margin, top_margin);
        if (s.color_strip && !std::all_of(placed.begin(), placed.end(),
                                          [&](const test::drawn_box& f) { return in_room(f, room); })) {
            room = room_of(sh, turned, mode == work_and_turn, s.cut_mark, false, left_margin, top_margin);
        }
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const test::drawn_box& f = placed[k];
            EXPECT_TRUE(in_room(f, room))
                << "page " << placed_index[k] + 1 << " outside the room: " << to_mm(f.left) << ".."
                << to_mm(f.right) << " x " << to_mm(f.bottom) << ".." << to_mm(f.top);
        }
        // Each page left off fits nowhere beside the placed ones, either
        // way round.
        const std::vector<std::int64_t>& left_off = pass.sheet.left_off;
        with_left_off += !left_off.empty();
        for (const std::int64_t k : left_off) {
            ASSERT_GE(k, 0);
            ASSERT_LT(std::size_t(k), pages.size());
            const double w = pages[std::size_t(k)].box.width(), h = pages[std::size_t(k)].box.height();
            ++left_off_tried;
            EXPECT_FALSE(fits_beside(w, h, room, placed, 0.05) || fits_beside(h, w, room, placed, 0.05))
                << "page " << k + 1 << " left off fits beside the placed pages";
        }
        // The set without the pages it left off places every page it placed.
        if (left_off.empty() || placed_pages.empty()) continue;
        std::vector<gang_page> kept;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const std::size_t front = two ? k - k % 2 : k;
            if (placed_pages.count(std::int64_t(front))) kept.push_back(pages[k]);
        }
        const auto again = lay_out_gang_pass(s, unit::mm, kept, gang_side::front, {});
        ASSERT_TRUE(again.details.error.empty()) << again.details.error;
        EXPECT_EQ(again.sheet.ups.size(), placed_pages.size()) << "a page placed in the set is lost without "
                                                                  "the pages it left off";
        EXPECT_TRUE(again.sheet.left_off.empty());
    }
    EXPECT_EQ(sets, 300);
    // The draws reach the cases the rules are about.
    EXPECT_GT(with_left_off, 100);
    EXPECT_GT(left_off_tried, 300);
    EXPECT_GT(two_sided, 100);
    EXPECT_GT(with_margins, 150);
}

// Size Wise never places less than a grid: on the same settings, with the
// colour strip ticked (whose room Height Wise and Width Wise do not keep)
// and unticked, it places at least as much of the print area as Height
// Wise's rows and Width Wise's columns do, and with as much no fewer
// pages; a set of one size, where area and count go together, never fewer
// pages. In every side mode, with gutters and margins. Each packing is run
// whole, choosing its own way round; the areas and counts are read from the
// sheets' content streams. The first two sets are 48 cards of 90 x 55 as 24
// pairs under a Top Margin of 14.5 mm, where 8 rows of 3 hang from the
// margin, with the strip and without: all 24 on the sheet as typed.
TEST(gang_size_completeness, size_wise_never_places_less_than_a_grid) {
    std::mt19937 rng(20270107);
    const auto next = [&](int n) { return int(rng() % unsigned(n)); };
    int sets = 0;
    for (int n = 0; n < 200; ++n) {
        const side_mode mode = n < 2 ? front_and_back : static_cast<side_mode>(next(4));
        gang_settings s;
        s.back = mode == back_ticked;
        s.front = mode != back_ticked;
        s.frontback = mode == front_and_back;
        s.turn = mode == work_and_turn;
        s.cut_mark = n < 2 || next(2) == 0;
        s.bleed_offset = s.bleed_length = "1";
        s.color_strip = n % 2 == 0;
        if (n >= 2) {
            s.xg = s.yg = geometry::short_number(std::vector<double>{0, 0, 3}[std::size_t(next(3))]);
            if (next(3) == 0) s.left_margin = geometry::short_number(15 + next(30));
            if (next(3) == 0) s.top_margin = geometry::short_number(15 + next(30));
        } else {
            s.top_margin = "14.5";
        }
        const bool two = s.two_sided();
        std::vector<gang_page> pages;
        const int count = n < 2 ? 48 : 2 * (1 + next(12));
        // Mostly one or two sizes of card, where a grid is at its best.
        const std::pair<double, double> kinds[] = {
            {90, 55}, {55, 90}, {105, 148}, {99, 210}, {20.0 + next(100), 20.0 + next(100)}};
        const int first = next(5), second = next(5);
        for (int k = 0; k < count; ++k) {
            auto [w, h] = n < 2 ? std::pair{90.0, 55.0} : kinds[k % 3 == 2 ? second : first];
            if (two && k % 2 == 1) w = to_mm(pages.back().box.width()), h = to_mm(pages.back().box.height());
            pages.push_back({std::int64_t(4 + 2 * k), {0, 0, mm(w), mm(h)}});
        }
        std::set<std::pair<double, double>> sizes;
        for (const auto& p : pages) sizes.insert({p.box.width(), p.box.height()});
        const bool one_size = sizes.size() == 1;
        std::string what = "set " + std::to_string(n) + ", " + side_names[mode] +
                           (s.color_strip ? ", strip" : "") + ", gutter " + s.xg.text() + ", margins " +
                           s.left_margin.text() + "/" + s.top_margin.text() + ":";
        for (const auto& p : pages)
            what += " " + geometry::fixed_number(to_mm(p.box.width()), 0) + "x" +
                    geometry::fixed_number(to_mm(p.box.height()), 0);
        SCOPED_TRACE(what);
        ++sets;
        // The area a pass's sheet covers with its pages (and, two-sided,
        // their backs), read from its content.
        // Every page of the side is drawn once or named left off: none lost.
        const auto placed = [&](gang_type type, std::size_t& ups, bool& turned) {
            gang_settings t = s;
            t.type = type;
            const auto pass = lay_out_gang_pass(t, unit::mm, pages, gang_side::front, {});
            EXPECT_TRUE(pass.details.error.empty()) << pass.details.error;
            turned = pass.details.switched;
            double area = 0;
            const auto boxes = test::drawn_content(pass.sheet.content, pages).boxes;
            std::multiset<std::int64_t> seen(pass.sheet.left_off.begin(), pass.sheet.left_off.end());
            for (const auto& box : boxes) seen.insert(box.first);
            std::multiset<std::int64_t> side;
            for (std::size_t k = 0; k < pages.size(); k += two ? 2 : 1) side.insert(std::int64_t(k));
            EXPECT_EQ(seen, side) << "pages drawn and left off, " << int(type);
            for (const auto& [index, b] : boxes) {
                area += (b.right - b.left) * (b.top - b.bottom);
                if (two)
                    area += pages[std::size_t(index + 1)].box.width() *
                            pages[std::size_t(index + 1)].box.height();
            }
            ups = boxes.size();
            return area;
        };
        std::size_t size_ups = 0, row_ups = 0, column_ups = 0;
        bool size_turned = false, row_turned = false, column_turned = false;
        const double size_area = placed(gang_type::size_wise, size_ups, size_turned);
        const double row_area = placed(gang_type::height_wise, row_ups, row_turned);
        const double column_area = placed(gang_type::width_wise, column_ups, column_turned);
        for (const auto& [area, ups] : {std::pair{row_area, row_ups}, std::pair{column_area, column_ups}}) {
            EXPECT_GE(size_area, area - 1e-6 * area) << "a grid places more of the print area";
            if (std::abs(size_area - area) <= 1e-6 * area) {
                EXPECT_GE(size_ups, ups) << "a grid places more pages";
            }
            if (one_size) {
                EXPECT_GE(size_ups, ups) << "a grid places more pages of the one size";
            }
        }
        if (n < 2) {
            EXPECT_EQ(size_ups, 24u);
            EXPECT_EQ(row_ups, 24u);
            EXPECT_FALSE(size_turned) << "a tie keeps the sheet as typed";
            EXPECT_FALSE(row_turned);
        }
    }
    EXPECT_EQ(sets, 200);
}

}  // namespace
}  // namespace orvane
