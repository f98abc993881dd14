// Height Wise and Width Wise against pages a few millimetres larger than one
// side of the print area, read back from the written files: no page lies
// outside the print area, a page that does not fit it is left off and named,
// every page that fits is placed, and on a two-sided run every back lies
// behind its front. With cut marks the same holds of every mark: a page
// fits where it fits with the marks' reach on each side.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double mm(double v) { return v * 72 / 25.4; }
constexpr double to_mm(double pt) { return pt * 25.4 / 72; }

struct area_case {
    const char* name;
    std::vector<std::pair<double, double>> sizes;  // mm
    bool paired;
    const char* line;
    std::vector<std::string> placed;  // labels on the (front) sheet, worked by hand
    const char* message;
};

// Sheets and print areas (all centred):
// - 305 x 457, print 295 x 445 (5 mm and 6 mm in), A4 pages, Width Wise,
//   gutter 3: a column of one A4 (297 of 445 high), the next column at
//   213 mm would end at 423, past the 295 mm print width. Turned whole the
//   print area is 445 x 295, where no A4 (297 high) fits. So one pair a
//   side, the second pair left off and named.
// - 150 x 300, print 146 x 290, Height Wise (pages by height): the 148 x 60
//   page comes first and is 2 mm wider than the print area: left off, where
//   it would start a row of its own up to the sheet's edge. The 140 x 80
//   page starts the row, the 100 x 100 one the next (140 + 100 > 146). The
//   sheet stays upright: the smallest sides, 100 x 60, give 1 x 4 cells
//   either way round.
// - The same sheet, Width Wise (pages by width): the 50 x 293 page is 3 mm
//   taller than the print area and is left off; 60 x 280 starts a column,
//   80 x 80 the next (280 + 80 > 290), ending at 140 of 146.
const area_case cases[] = {
    {"A4 pairs, Width Wise, Front & Back",
     {{210, 297}, {210, 297}, {210, 297}, {210, 297}},
     true,
     "sh_wd~305|sh_ht~457|prt_wd~295|prt_ht~445|xg~3|gang_type~0,0,1|frontback~1",
     {"1"},
     "Ganged up files cards_gang_width_front.pdf and cards_gang_width_back.pdf created.\r"
     "Turn over the side edge.\r"
     "These pages do not fit on the sheet of cards_gang_width_front.pdf and were left off: 3.\r"
     "These pages do not fit on the sheet of cards_gang_width_back.pdf and were left off: 4."},
    {"wider than the print area, Height Wise",
     {{148, 60}, {100, 100}, {140, 80}},
     false,
     "sh_wd~150|sh_ht~300|prt_wd~146|prt_ht~290|gang_type~0,1,0",
     {"2", "3"},
     "Ganged up file cards_gang_height.pdf created.\r"
     "These pages do not fit on the sheet of cards_gang_height.pdf and were left off: 1."},
    {"taller than the print area, Width Wise",
     {{50, 293}, {80, 80}, {60, 280}},
     false,
     "sh_wd~150|sh_ht~300|prt_wd~146|prt_ht~290|gang_type~0,0,1",
     {"2", "3"},
     "Ganged up file cards_gang_width.pdf created.\r"
     "These pages do not fit on the sheet of cards_gang_width.pdf and were left off: 1."},
    {"A5 pairs a little wider than half the print area, Height Wise, Front & Back",
     {{150, 210}, {150, 210}, {150, 210}, {150, 210}},
     true,
     "sh_wd~305|sh_ht~457|prt_wd~295|prt_ht~445|gang_type~0,1,0|frontback~1",
     {"1", "2"},
     "Ganged up files cards_gang_height_front.pdf and cards_gang_height_back.pdf created.\r"
     "Turn over the side edge."},
    // Work & Turn: each half of the 320 mm sheet (print 157.5 x 450) takes
    // one 150 mm wide page across; 210 + 210 of the 450 mm height: two a
    // half. A 160 mm wide pair fits no half and is left off and named.
    {"pairs on half sheets, Height Wise, Work & Turn",
     {{150, 210}, {150, 210}, {150, 210}, {150, 210}, {160, 100}, {160, 100}},
     true,
     "gang_type~0,1,0|turn~1",
     {"1", "2"},
     "Ganged up files cards_gang_height_front.pdf and cards_gang_height_back.pdf created.\r"
     "Turn over the side edge.\r"
     "In a script Work & Turn writes the front and back files only: they are not joined into one file.\r"
     "These pages do not fit on the sheet of cards_gang_height_front.pdf and were left off: 5.\r"
     "These pages do not fit on the sheet of cards_gang_height_back.pdf and were left off: 6."},
};

TEST(gang_print_area, pages_past_the_print_area_are_left_off_and_named) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, test::sized_cards(c.sizes, c.paired));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "gang", c.line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), c.message);
        std::vector<fs::path> outs;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path() != in) outs.push_back(e.path());
        std::sort(outs.begin(), outs.end());
        ASSERT_EQ(outs.size(), c.paired ? 2u : 1u);
        // The sheet read back: the sheet's size from pdfinfo, the print area
        // from the settings line, every card inside it.
        for (std::size_t k = 0; k < outs.size(); ++k) {
            EXPECT_QPDF_CHECK_OK(outs[k]);
            const auto sizes = test::pdfinfo_page_sizes(outs[k]);
            ASSERT_EQ(sizes.size(), 1u);
            const double sw = sizes[0].width, sh = sizes[0].height;
            // The print area keeps its sides to the sheet's: turned with it.
            const std::string line = c.line;
            // A field the line leaves out keeps the window's default; Work
            // & Turn prints each half of the sheet with its half of the
            // joined sheet's print area: from the joined sheet's own edge on
            // the half's outer side (the front's left, the back's right) to
            // the joint.
            const auto field = [&](const std::string& key, double fallback) {
                const auto at = line.find(key + "~");
                return at == std::string::npos ? fallback : std::stod(line.substr(at + key.size() + 1));
            };
            const bool halves = line.find("turn~1") != std::string::npos;
            double pw = mm(field("prt_wd", 315)) / (halves ? 2 : 1), ph = mm(field("prt_ht", 450));
            const double lw = mm(field("sh_wd", 320)) / (halves ? 2 : 1), lh = mm(field("sh_ht", 475));
            if ((sw > sh) != (lw > lh)) std::swap(pw, ph);
            const auto words = test::words_of(outs[k]);
            const bool fronts = !c.paired || outs[k].string().find("_front") != std::string::npos;
            const double print_left = halves ? (fronts ? sw - pw : 0) : (sw - pw) / 2;
            const auto cards = test::card_words(words.pages[0], fronts);
            std::vector<std::string> labels;
            for (const auto& w : cards) {
                labels.push_back(w.card);
                const std::size_t index = std::size_t(std::stoi(w.card) - 1) * (c.paired ? 2 : 1);
                const auto [cw, ch] = c.sizes[index];
                // The head word says which way the page stands on the sheet.
                const bool upright = std::fabs(w.hy) > std::fabs(w.hx);
                const double half_w = mm(upright ? cw : ch) / 2, half_h = mm(upright ? ch : cw) / 2;
                EXPECT_GE(w.cx - half_w, print_left - 1) << w.card << " at x " << to_mm(w.cx);
                EXPECT_LE(w.cx + half_w, print_left + pw + 1) << w.card << " at x " << to_mm(w.cx);
                EXPECT_GE(w.cy - half_h, (sh - ph) / 2 - 1) << w.card << " at y " << to_mm(w.cy);
                EXPECT_LE(w.cy + half_h, (sh + ph) / 2 + 1) << w.card << " at y " << to_mm(w.cy);
            }
            std::sort(labels.begin(), labels.end());
            EXPECT_EQ(labels, c.placed);
        }
        if (c.paired) {
            // Front & Back: the back file's sheet is turned over its side edge.
            const auto front_words = test::words_of(outs[1]);
            const auto back_words = test::words_of(outs[0]);
            test::file_words both;
            both.pages = {front_words.pages[0], back_words.pages[0]};
            const auto sizes = test::pdfinfo_page_sizes(outs[1]);
            const auto r =
                test::check_backing(both, 1, 2, sizes[0].width, sizes[0].height, test::sheet_turn::side);
            EXPECT_EQ(r.backed, r.fronts) << r.text();
            EXPECT_EQ(r.fronts, int(c.placed.size()));
        }
    }
}

// Pages of the given displayed sizes in millimetres, each turned by
// `rotate` degrees through /Rotate (its media box the other way round where
// a quarter turn shows it so).
// Each page filled in a blue of its own, 0.8 0.9k 1 for page index k, so
// that the form a sheet draws tells which page it is.
std::string page_fill(std::size_t index) { return "0.8 0.9" + std::to_string(index) + " 1 rg"; }

std::string turned_pages(const std::vector<std::pair<double, double>>& sizes, int rotate) {
    test::pdf_builder b;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const auto [w, h] = sizes[k];
        const bool across = rotate % 180 != 0;
        test::page_spec p;
        p.media = test::box{0, 0, mm(across ? h : w), mm(across ? w : h)};
        if (rotate != 0) p.rotate = rotate;
        p.content = page_fill(k) + " 0 0 " + std::to_string(mm(across ? h : w)) + " " +
                    std::to_string(mm(across ? w : h)) + " re f";
        b.add_page(p);
    }
    return b.build();
}

// The index of the page whose fill form `content` draws; -1 for none.
int page_of_form(const std::string& content, std::size_t pages) {
    for (std::size_t k = 0; k < pages; ++k)
        if (content.find(page_fill(k) + " ") != std::string::npos) return int(k);
    return -1;
}

struct marks_case {
    const char* name;
    std::vector<std::pair<double, double>> sizes;  // mm
    bool paired;
    std::vector<std::pair<const char*, double>> lengths;  // mm, typed in the run's unit
    const char* rest;                                     // the line's other items
    std::vector<int> placed;                              // front page indices, worked by hand
    const char* message;  // "{300 x 150}": that sheet in the run's unit, as the message names it
};

// The 300 x 150 mm sheet as a message names it in each unit, by hand: 30 x
// 15 cm, 11.811 x 5.906 in to two decimals.
std::string named_in_unit(std::string message, const char* unit_name) {
    const std::string key = "{300 x 150}";
    const auto at = message.find(key);
    if (at == std::string::npos) return message;
    const std::map<std::string, std::string> named = {
        {"mm", "300 x 150 mm"}, {"cm", "30 x 15 cm"}, {"in", "11.81 x 5.91 in"}};
    return message.replace(at, key.size(), named.at(unit_name));
}

// Cut marks 1 mm beyond each page's edges and 1 mm long reach 2 mm past
// them, so the pages lie inside the print area less 2 mm on every side.
// Sheet 150 x 300, print 146 x 290 (2 and 5 mm in) unless said:
// - Height Wise, 144 x 100 and 100 x 120: upright the 144 mm page needs
//   148 of the 146 mm print width and is left off; turned, the print area
//   is 290 x 146, rows of 286 mm by 142 hold both in one row (244 wide,
//   120 high): the turned sheet places more and is taken.
// - Width Wise, 60 x 288 and 80 x 80: the 288 mm page needs 292 of the
//   290 mm print height (turned, of 146): left off and named; the card
//   stands at the corner, 2 mm in.
// - The same without cut marks keeps no room: 60 x 288 stands in a column
//   of its own, 80 x 80 in the next, 60 mm over (140 of 146 wide).
// - The Height Wise pages 148 x 60, 100 x 100, 140 x 80: 148 is
//   past the print width with or without marks; 140 x 80 starts the row
//   (144 of 146 with its marks), 100 x 100 the next (140 + 100 > 142),
//   180 + 4 of 290 high. Turned, 148 x 60 and then 140 x 80 in a second
//   row hold 20080 square mm against upright's 21200: upright.
// - The A4 pairs, Width Wise, Front & Back, sheet 305 x 457, print
//   295 x 445, gutter 3: a column of one A4 (297 + 4 of 445), the next
//   column at 213 would end at 423 + 4, past 295. Turned whole, 297 + 4
//   high of 295: none. One pair a side, the second left off and named.
// - Work & Turn, Height Wise, the default sheet 320 x 475, print 315 x 450,
//   each half 160 x 475 with print 157.5 x 450: the 155 x 200 pair needs
//   159 of 157.5 and is left off; the 150 x 210 pairs one a row, 420 + 4
//   of 450 high: pairs 2 and 3. Turned whole (halves 237.5 x 320, print
//   225 x 315) the 155 mm pair stands alone (the 150 mm pair's row would
//   reach 410 + 4 of 315): one pair, less.
const marks_case marks_cases[] = {
    {"a page past the print area with its marks turns the sheet, Height Wise",
     {{144, 100}, {100, 120}},
     false,
     {{"sh_wd", 150},
      {"sh_ht", 300},
      {"prt_wd", 146},
      {"prt_ht", 290},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,1,0|cut_mark~1",
     {0, 1},
     "Ganged up file cards_gang_height.pdf created on the sheet turned to {300 x 150}."},
    {"a page past the print area with its marks is left off, Width Wise",
     {{60, 288}, {80, 80}},
     false,
     {{"sh_wd", 150},
      {"sh_ht", 300},
      {"prt_wd", 146},
      {"prt_ht", 290},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,0,1|cut_mark~1",
     {1},
     "Ganged up file cards_gang_width.pdf created.\r"
     "These pages do not fit on the sheet of cards_gang_width.pdf and were left off: 1."},
    {"no marks, no room, Width Wise",
     {{60, 288}, {80, 80}},
     false,
     {{"sh_wd", 150},
      {"sh_ht", 300},
      {"prt_wd", 146},
      {"prt_ht", 290},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,0,1|cut_mark~0",
     {0, 1},
     "Ganged up file cards_gang_width.pdf created."},
    {"wider than the print area, Height Wise",
     {{148, 60}, {100, 100}, {140, 80}},
     false,
     {{"sh_wd", 150},
      {"sh_ht", 300},
      {"prt_wd", 146},
      {"prt_ht", 290},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,1,0|cut_mark~1",
     {1, 2},
     "Ganged up file cards_gang_height.pdf created.\r"
     "These pages do not fit on the sheet of cards_gang_height.pdf and were left off: 1."},
    {"A4 pairs, Width Wise, Front & Back",
     {{210, 297}, {210, 297}, {210, 297}, {210, 297}},
     true,
     {{"sh_wd", 305},
      {"sh_ht", 457},
      {"prt_wd", 295},
      {"prt_ht", 445},
      {"xg", 3},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,0,1|frontback~1|cut_mark~1",
     {0},
     "Ganged up files cards_gang_width_front.pdf and cards_gang_width_back.pdf created.\r"
     "Turn over the side edge.\r"
     "These pages do not fit on the sheet of cards_gang_width_front.pdf and were left off: 3.\r"
     "These pages do not fit on the sheet of cards_gang_width_back.pdf and were left off: 4."},
    {"pairs on half sheets, Height Wise, Work & Turn",
     {{155, 200}, {155, 200}, {150, 210}, {150, 210}, {150, 210}, {150, 210}},
     true,
     {{"sh_wd", 320},
      {"sh_ht", 475},
      {"prt_wd", 315},
      {"prt_ht", 450},
      {"bleed_offset", 1},
      {"bleed_length", 1}},
     "gang_type~0,1,0|turn~1|cut_mark~1",
     {2, 4},
     "Ganged up files cards_gang_height_front.pdf and cards_gang_height_back.pdf created.\r"
     "Turn over the side edge.\r"
     "In a script Work & Turn writes the front and back files only: they are not joined into one file.\r"
     "These pages do not fit on the sheet of cards_gang_height_front.pdf and were left off: 1.\r"
     "These pages do not fit on the sheet of cards_gang_height_back.pdf and were left off: 2."},
};

// Every page and every cut mark lies inside the print area, read from the
// written files, on pages turned every way and in every unit; the pages
// placed are the ones worked by hand above.
TEST(gang_print_area, cut_marks_lie_inside_the_print_area) {
    const std::pair<geometry::unit, const char*> units[] = {
        {geometry::unit::mm, "mm"}, {geometry::unit::cm, "cm"}, {geometry::unit::in, "in"}};
    for (const auto& c : marks_cases) {
        for (const int rotate : {0, 90, 180, 270}) {
            for (const auto& [u, unit_name] : units) {
                SCOPED_TRACE(std::string(c.name) + ", /Rotate " + std::to_string(rotate) + ", " + unit_name);
                std::string line;
                std::map<std::string, double> typed;
                for (const auto& [key, v] : c.lengths) {
                    typed[key] = v;
                    const double in_unit = u == geometry::unit::mm   ? v
                                           : u == geometry::unit::cm ? v / 10
                                                                     : v / 25.4;
                    line += std::string(key) + "~" + geometry::fixed_number(in_unit, 6) + "|";
                }
                line += std::string(c.rest) + "|pref_unit~" + unit_name;
                test::temp_folder dir;
                const fs::path in = dir / "cards.pdf";
                test::write_bytes(in, turned_pages(c.sizes, rotate));
                test::recording_user_port user;
                const auto run = scripts::run_step_on_each(tools::builtin_tools(), "gang", line, {in}, user);
                ASSERT_TRUE(run.error.empty()) << run.error;
                ASSERT_FALSE(user.messages.empty());
                EXPECT_EQ(user.messages.back(), named_in_unit(c.message, unit_name));
                std::vector<fs::path> outs;
                for (const auto& e : fs::directory_iterator(dir.path()))
                    if (e.path() != in) outs.push_back(e.path());
                std::sort(outs.begin(), outs.end());  // _back before _front
                ASSERT_EQ(outs.size(), c.paired ? 2u : 1u);
                const bool halves = std::string(c.rest).find("turn~1") != std::string::npos;
                for (std::size_t k = 0; k < outs.size(); ++k) {
                    EXPECT_QPDF_CHECK_OK(outs[k]);
                    const bool back = c.paired && k == 0;
                    const auto sizes = test::pdfinfo_page_sizes(outs[k]);
                    ASSERT_EQ(sizes.size(), 1u);
                    const double sw = sizes[0].width, sh = sizes[0].height;
                    // The print area turns with the sheet; Work & Turn prints
                    // each half sheet with its half of the joined sheet's
                    // print area, from the joined sheet's edge to the joint.
                    double pw = mm(typed["prt_wd"]) / (halves ? 2 : 1), ph = mm(typed["prt_ht"]);
                    const double lw = mm(typed["sh_wd"]) / (halves ? 2 : 1), lh = mm(typed["sh_ht"]);
                    if ((sw > sh) != (lw > lh)) std::swap(pw, ph);
                    const double left = halves ? (back ? 0 : sw - pw) : (sw - pw) / 2, right = left + pw;
                    const double bottom = (sh - ph) / 2, top = (sh + ph) / 2;
                    // Numbers are written to two decimals of a point.
                    constexpr double slack = 0.02;
                    const auto inside = [&](double x, double y) {
                        return x >= left - slack && x <= right + slack && y >= bottom - slack &&
                               y <= top + slack;
                    };
                    const test::drawn_sheet drawn = test::drawn_in_file(outs[k]);
                    std::set<int> placed;
                    for (const auto& [form, b] : drawn.boxes) {
                        const int index = page_of_form(drawn.form_contents.at(form), c.sizes.size());
                        ASSERT_GE(index, 0) << "form " << form << " draws " << drawn.form_contents.at(form);
                        placed.insert(index);
                        const auto [w, h] = c.sizes[std::size_t(index)];
                        // Drawn at its own size, upright or turned a quarter.
                        const double bw = to_mm(b.right - b.left), bh = to_mm(b.top - b.bottom);
                        EXPECT_TRUE((std::fabs(bw - w) < 0.05 && std::fabs(bh - h) < 0.05) ||
                                    (std::fabs(bw - h) < 0.05 && std::fabs(bh - w) < 0.05))
                            << "page " << index + 1 << " drawn " << bw << " x " << bh;
                        EXPECT_TRUE(inside(b.left, b.bottom) && inside(b.right, b.top))
                            << "page " << index + 1 << " at " << to_mm(b.left) << ".." << to_mm(b.right)
                            << " x " << to_mm(b.bottom) << ".." << to_mm(b.top);
                    }
                    std::set<int> expected;
                    for (const int i : c.placed) expected.insert(back ? i + 1 : i);
                    EXPECT_EQ(placed, expected);
                    const bool marks = std::string(c.rest).find("cut_mark~1") != std::string::npos;
                    // Two marks at each of a page's four corners.
                    EXPECT_EQ(drawn.lines.size(), marks ? 8 * placed.size() : 0u);
                    for (const auto& l : drawn.lines)
                        EXPECT_TRUE(inside(l.x1, l.y1) && inside(l.x2, l.y2))
                            << "mark " << to_mm(l.x1) << "," << to_mm(l.y1) << " to " << to_mm(l.x2) << ","
                            << to_mm(l.y2);
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane
