// Every two-sided mode of multiple copies on files whose backs are not
// shaped like their fronts: A5 and A4 pages turned 0/90/0/270 (the backs
// landscape), pages turned alike by 90, 180 and 270, and four A4 pages then
// six A5. Each mode runs as its step line leaves Auto Rotate (Work & Turn,
// Work & Tumble and the mixed layout untick it; duplex keeps the window's
// tick, or a line unticks it). Every page lies inside the print area, and
// every back lies in its front's cell at the mirror of its front over the
// turn the run names, read from the written file apart from the layout
// code: each placed form's box through its matrices, named by the card its
// own content draws. A back that fits its front's cell in no way is refused
// by page, and nothing is written.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

enum class mode { turn, tumble, mixed, duplex, duplex_unrotated, head, head_unrotated };

struct mode_case {
    mode m;
    const char* line;
    bool one_sheet;  // fronts and backs on the same sheet
    test::sheet_turn turn;
};
const mode_case modes[] = {
    {mode::turn, "turn~1", true, test::sheet_turn::side},
    {mode::tumble, "tumble~1", true, test::sheet_turn::tumble},
    {mode::mixed, "mixed~1", false, test::sheet_turn::side},
    {mode::duplex, "duplex~1", false, test::sheet_turn::side},
    {mode::duplex_unrotated, "duplex~1|auto_rotate~0", false, test::sheet_turn::side},
    {mode::head, "head~1", false, test::sheet_turn::side},
    {mode::head_unrotated, "head~1|auto_rotate~0", false, test::sheet_turn::side},
};

// Pages of the sizes shown (millimetres), each turned by rotations[k % n]:
// odd pages the fronts of cards 1, 2, ..., even pages their backs.
std::string cards(const std::vector<std::pair<double, double>>& upright, const std::vector<int>& rotations) {
    std::vector<std::pair<double, double>> shown;
    for (std::size_t k = 0; k < upright.size(); ++k) {
        const int turn = rotations[k % rotations.size()];
        const auto [w, h] = upright[k];
        shown.push_back(turn % 180 != 0 ? std::pair{h, w} : std::pair{w, h});
    }
    return test::sized_cards(shown, true, rotations);
}

std::vector<std::pair<double, double>> of_size(int pages, double w, double h) {
    return std::vector<std::pair<double, double>>(std::size_t(pages), {w, h});
}

// A length in millimetres typed in `unit`.
std::string typed(double mm, const std::string& unit) {
    const double v = unit == "cm" ? mm / 10 : unit == "in" ? mm / 25.4 : mm;
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

struct job {
    const char* what;
    std::string input;
    double sheet_w, sheet_h, print_w, print_h;  // mm
    bool turned_alike;                          // every back turned as its front: heads are checked too
    std::string unit = "mm";
};

struct outcome {
    bool written = false;
    std::string said;
    fs::path out;
};

outcome run(const job& j, const mode_case& m, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path in = folder / "cards.pdf";
    test::write_bytes(in, j.input);
    const std::string line = std::string(m.line) + "|sh_wd~" + typed(j.sheet_w, j.unit) + "|sh_ht~" +
                             typed(j.sheet_h, j.unit) + "|prt_wd~" + typed(j.print_w, j.unit) + "|prt_ht~" +
                             typed(j.print_h, j.unit) + "|pref_unit~" + j.unit;
    test::recording_user_port user;
    const auto r = scripts::run_step_on_each(tools::builtin_tools(), "ups", line, {in}, user);
    outcome o;
    if (r.reports.size() != 1) return o;
    o.written = r.reports[0].ok;
    o.said = r.reports[0].text;
    o.out = r.reports[0].output;
    return o;
}

// Every page and mark inside the print area, every back behind its front.
void check_backed(const job& j, const mode_case& m, const outcome& o) {
    ASSERT_TRUE(o.written) << o.said;
    EXPECT_QPDF_CHECK_OK(o.out);
    EXPECT_NE(o.said.find(m.turn == test::sheet_turn::side ? "Turn over the side edge."
                                                           : "Tumble over the gripper edge."),
              std::string::npos)
        << o.said;
    test::print_area_rules rules;
    rules.print_w = test::print_area_mm(j.print_w), rules.print_h = test::print_area_mm(j.print_h);
    rules.sheet_lines_outside = true;  // the sheet centre line of the halves
    const auto area = test::check_print_area(o.out, rules);
    EXPECT_TRUE(area.inside()) << area.text();
    const auto placed = test::placed_cards(o.out);
    EXPECT_TRUE(placed.faults.empty()) << placed.faults.front();
    const int sheets = int(placed.sheets.size());
    ASSERT_GT(sheets, 0);
    int fronts = 0;
    for (int s = 1; s <= sheets; s += m.one_sheet ? 1 : 2) {
        const int back = m.one_sheet ? s : s + 1;
        if (back > sheets) break;  // a last front without its back
        const auto r = test::check_placed_backing(placed, s, back, m.turn, j.turned_alike);
        EXPECT_GT(r.fronts, 0) << "sheet " << s;
        EXPECT_EQ(r.backed, r.fronts) << "sheet " << s << ": " << r.text();
        EXPECT_EQ(r.backs, r.fronts) << "sheet " << back << ": " << r.text();
        EXPECT_TRUE(r.faults.empty()) << r.text();
        fronts += r.fronts;
    }
    EXPECT_GT(fronts, 0);
}

TEST(ups_two_sided, every_back_lies_behind_its_front_in_every_mode) {
    const std::vector<int> unlike{0, 90, 0, 270};
    const std::vector<job> jobs = {
        // The backs landscape behind portrait fronts: 2 x 2 A5 cells on the
        // default sheet, the halves one column each.
        {"A5 turned 0/90/0/270", cards(of_size(8, 148, 210), unlike), 320, 475, 315, 450, false},
        // Work & Turn lays A4 across (2 x 4 of 297 x 210 where upright holds
        // 2 x 3): page 2 is its cell's own size.
        {"A4 turned 0/90/0/270", cards(of_size(8, 210, 297), unlike), 700, 1000, 690, 990, false},
        {"A5 turned 0/90/0/270 in inches", cards(of_size(8, 148, 210), unlike), 320, 475, 315, 450, false,
         "in"},
        // Every page turned alike: backs turned as their fronts, heads too.
        {"A5 turned 90", cards(of_size(4, 148, 210), {90}), 320, 475, 315, 450, true},
        {"A5 turned 180", cards(of_size(4, 148, 210), {180}), 320, 475, 315, 450, true, "cm"},
        {"A4 turned 270", cards(of_size(4, 210, 297), {270}), 700, 1000, 690, 990, true, "in"},
        {"four A4 then six A5",
         cards({{210, 297},
                {210, 297},
                {210, 297},
                {210, 297},
                {148, 210},
                {148, 210},
                {148, 210},
                {148, 210},
                {148, 210},
                {148, 210}},
               {0}),
         450, 640, 440, 630, true},
    };
    test::temp_folder dir;
    int k = 0;
    for (const job& j : jobs) {
        for (const mode_case& m : modes) {
            SCOPED_TRACE(std::string(j.what) + ", " + m.line);
            const outcome o = run(j, m, dir / std::to_string(k++));
            check_backed(j, m, o);
        }
    }
}

// Four A4 pages, then six A5, Work & Turn on 450 x 640 mm (print area 440 x
// 630, 2 mm of cut marks' room at each side, so 436 x 626 for the cells).
// A4: 2 columns of 210 by 2 rows of 297, turned 1 column of 297 (made even,
// none): 4 cells, pages 1 to 4. A5: 2 columns of 148 by 2 rows of 210 = 4,
// turned 2 columns of 210 by 4 rows of 148 = 8: pages 5 to 10 and the
// sheet's first pair again. Two sheets, every cell filled. Work & Tumble
// lays A5 2 across by 2 rows (626 / 210 made even) = 4 cells: three sheets,
// the last one's pair repeated.
TEST(ups_two_sided, every_sheet_holds_as_many_pairs_as_its_own_cells) {
    const std::string input = cards({{210, 297},
                                     {210, 297},
                                     {210, 297},
                                     {210, 297},
                                     {148, 210},
                                     {148, 210},
                                     {148, 210},
                                     {148, 210},
                                     {148, 210},
                                     {148, 210}},
                                    {0});
    struct row {
        mode_case m;
        std::vector<std::vector<std::string>> labels;  // each sheet's cards, in any order
    };
    const std::vector<row> rows = {
        {modes[0], {{"F1", "F2", "B1", "B2"}, {"F3", "F4", "F5", "F3", "B3", "B4", "B5", "B3"}}},
        {modes[1], {{"F1", "F2", "B1", "B2"}, {"F3", "F4", "B3", "B4"}, {"F5", "F5", "B5", "B5"}}},
    };
    test::temp_folder dir;
    int k = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.m.line);
        const job j{"four A4 then six A5", input, 450, 640, 440, 630, true};
        const outcome o = run(j, r.m, dir / std::to_string(k++));
        check_backed(j, r.m, o);
        const auto placed = test::placed_cards(o.out);
        ASSERT_EQ(placed.sheets.size(), r.labels.size());
        for (std::size_t s = 0; s < r.labels.size(); ++s) {
            std::vector<std::string> got;
            for (const auto& c : placed.sheets[s]) got.push_back(c.label);
            auto want = r.labels[s];
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << "sheet " << s + 1;
        }
    }
}

// A page the layout did not count on: a later front of page 1's size after
// A5 pages begins a sheet laid out for it, never refused as larger than the
// A5 cells; a back that fits its front's cell in no way (an A4 behind an
// A5) is refused by page in every mode, naming no box the window has
// greyed, and nothing is written.
TEST(ups_two_sided, a_back_that_fits_its_front_in_no_way_is_refused_by_page) {
    const job later_a4{
        "A5 then A4", cards({{148, 210}, {148, 210}, {210, 297}, {210, 297}}, {0}), 450, 640, 440, 630, true};
    const job a4_back{"an A4 behind an A5",
                      cards({{148, 210}, {210, 297}, {148, 210}, {148, 210}}, {0}),
                      320,
                      475,
                      315,
                      450,
                      true};
    test::temp_folder dir;
    int k = 0;
    for (const mode_case& m : modes) {
        SCOPED_TRACE(m.line);
        check_backed(later_a4, m, run(later_a4, m, dir / std::to_string(k++)));
        const fs::path folder = dir / std::to_string(k++);
        const outcome o = run(a4_back, m, folder);
        EXPECT_FALSE(o.written);
        EXPECT_EQ(
            o.said,
            "Cannot impose page 2 of 210 x 297 mm in its cell of 148 x 210 mm: page 2 is the back of page 1 "
            "and prints in its cell.");
        EXPECT_FALSE(fs::exists(folder / "cards_ups.pdf"));
    }
}

// A front that Auto Rotate (or the turned trial of Work & Turn) lays
// turned (A4 portrait, four to a 640 x 450 mm sheet only when turned) names
// its cell as it stands when its back fits it in no way; laid as it stands,
// the same cell reads the same.
TEST(ups_two_sided, a_refused_back_names_its_cell_as_its_front_stands) {
    const std::string input = cards({{210, 297}, {297, 420}}, {0});
    const job laid_turned{"an A3 behind an A4 laid turned", input, 640, 450, 630, 440, true};
    const job laid_upright{"an A3 behind an A4 laid upright", input, 450, 640, 440, 630, true};
    test::temp_folder dir;
    int k = 0;
    for (const job* j : {&laid_turned, &laid_upright})
        for (const char* line :
             {"duplex~1", "duplex~1|auto_rotate~0", "duplex~1|mixed~1", "turn~1", "duplex~1|turn~1"}) {
            SCOPED_TRACE(std::string(j->what) + " " + line);
            const mode_case m{mode::duplex, line, false, test::sheet_turn::side};
            const fs::path folder = dir / std::to_string(k++);
            const outcome o = run(*j, m, folder);
            EXPECT_FALSE(o.written);
            EXPECT_EQ(
                o.said,
                "Cannot impose page 2 of 297 x 420 mm in its cell of 210 x 297 mm: page 2 is the back of "
                "page 1 and prints in its cell.");
            EXPECT_FALSE(fs::exists(folder / "cards_ups.pdf"));
        }
}

// The back-side file backs the file written without "Back Side": its sheet
// 2 (page 2, the back of card 1) lies on sheet 1's layout of page 1, so
// printed behind sheet 1 of the front file every copy of the landscape back
// stands behind a copy of its portrait front, with Auto Rotate ticked or
// not.
TEST(ups_two_sided, the_back_side_file_lies_on_its_fronts_layout) {
    const std::string input = cards(of_size(4, 148, 210), {0, 90});
    test::temp_folder dir;
    int k = 0;
    for (const char* rotate : {"auto_rotate~1", "auto_rotate~0"}) {
        SCOPED_TRACE(rotate);
        const auto written = [&](const std::string& line) {
            const fs::path folder = dir / std::to_string(k++);
            fs::create_directories(folder);
            test::write_bytes(folder / "cards.pdf", input);
            test::recording_user_port user;
            const auto r = scripts::run_step_on_each(tools::builtin_tools(), "ups", line + "|pref_unit~mm",
                                                     {folder / "cards.pdf"}, user);
            EXPECT_EQ(r.reports.size(), 1u);
            EXPECT_TRUE(!r.reports.empty() && r.reports[0].ok)
                << (r.reports.empty() ? r.error : r.reports[0].text);
            return r.reports.empty() ? fs::path() : r.reports[0].output;
        };
        const fs::path fronts = written(std::string("duplex~0|") + rotate);
        const fs::path backs = written(std::string("back_side~1|duplex~0|") + rotate);
        ASSERT_FALSE(fronts.empty());
        ASSERT_FALSE(backs.empty());
        EXPECT_EQ(backs.filename().string(), "cards_back_ups.pdf");
        EXPECT_QPDF_CHECK_OK(backs);
        const auto front_sheets = test::placed_cards(fronts), back_sheets = test::placed_cards(backs);
        ASSERT_EQ(front_sheets.sheets.size(), 4u);
        ASSERT_EQ(back_sheets.sheets.size(), 4u);
        for (int card = 0; card < 2; ++card) {
            test::placed_sheets both;
            both.sheets = {front_sheets.sheets[std::size_t(2 * card)],
                           back_sheets.sheets[std::size_t(2 * card + 1)]};
            both.sizes = {front_sheets.sizes[std::size_t(2 * card)],
                          back_sheets.sizes[std::size_t(2 * card + 1)]};
            const auto r = test::check_placed_backing(both, 1, 2, test::sheet_turn::side, false);
            EXPECT_GT(r.fronts, 0);
            EXPECT_EQ(r.backed, r.fronts) << r.text();
            EXPECT_TRUE(r.faults.empty()) << r.text();
        }
    }
}

}  // namespace
}  // namespace orvane
