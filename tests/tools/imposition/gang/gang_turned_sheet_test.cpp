// What a gang-up run says of the sheet it writes, through the step: the
// sheet turned whole only where turned it places more, and then named with
// its size in the message, in every packing and side mode; the turn over
// which a back goes to press; a margin refused as it was typed; a margin
// that no page would fit beside at any margin; and Front and Back locked in
// a two-sided run. Counts are worked by hand in the comments; the sheets
// are read back with pdfinfo, qpdf and the print-area check.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/gang/gang_step_files.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::gang_files;
using test::run_gang_line;

constexpr double mm(double v) { return v * 72 / 25.4; }

std::vector<std::pair<double, double>> cards(int n, double w, double h) {
    return std::vector<std::pair<double, double>>(static_cast<std::size_t>(n), {w, h});
}

struct sheet_case {
    const char* what;
    std::vector<std::pair<double, double>> pages;  // mm
    bool paired;
    std::string line;
    std::string message;
    double sheet_w = 0, sheet_h = 0;  // each file's sheet, mm
    double print_w = 0, print_h = 0;  // the print area the check centres on it, mm
    int placed = 0;                   // pages drawn on each sheet; 0: refused, nothing written
};

// The written sheets: each of the size worked by hand, passing qpdf, with
// its pages inside the print area.
void expect_sheets(const sheet_case& c, const gang_files& f) {
    ASSERT_EQ(f.outputs.size(), c.paired ? 2u : 1u);
    test::print_area_rules rules;
    rules.print_w = mm(c.print_w), rules.print_h = mm(c.print_h);
    for (const fs::path& o : f.outputs) {
        EXPECT_QPDF_CHECK_OK(o);
        const auto sizes = test::pdfinfo_page_sizes(o);
        ASSERT_EQ(sizes.size(), 1u) << o.filename();
        EXPECT_NEAR(sizes[0].width, mm(c.sheet_w), 0.01) << o.filename();
        EXPECT_NEAR(sizes[0].height, mm(c.sheet_h), 0.01) << o.filename();
        const auto report = test::check_print_area(o, rules);
        EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
        EXPECT_EQ(report.pages, std::vector<int>{c.placed}) << o.filename();
    }
}

// Each case through the step: its message word for word, and its sheets,
// or no file where it is refused.
void run_cases(const std::vector<sheet_case>& cases) {
    for (const sheet_case& c : cases) {
        SCOPED_TRACE(c.what);
        test::temp_folder dir;
        const gang_files f = run_gang_line(dir, "job.pdf", test::sized_cards(c.pages, c.paired), c.line);
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), c.message);
        if (c.placed > 0)
            expect_sheets(c, f);
        else
            EXPECT_TRUE(f.outputs.empty());
    }
}

// The default sheet 320 x 475 mm, print 315 x 450, cut marks 1 mm off and 1
// mm long (2 mm of room at each edge of the print area), no strip.
// - Height Wise and Width Wise, A6 (105 x 148): as typed 311 mm across hold
//   2 and 446 down 3: 6 of 8. Turned, 475 x 320 with print 450 x 315: 446
//   across hold 4 and 311 down 2: all 8, so the sheet turns. Two-sided the
//   fronts count the same, 8 pairs a side on the turned sheet. Work & Turn
//   halves the sheet: as typed a half's print area runs from 2.5 mm to the
//   joint at 160, 153.5 mm across for 1 and 446 down for 3, 3 pairs of 4;
//   turned, each half 237.5 x 320 with print from 12.5 to the joint, 221
//   across for 2 and 311 down for 2: all 4. A half's print area is the
//   joined sheet's, which no area centred on the half is: the blank margins
//   centre the block in it, and each half is checked across its width and
//   the print height (gang_print_area_rules reads the joined sheet's edge).
// - Size Wise, one page of 60 x 100 on 300 x 150, print 290 x 146, no
//   marks, the colour strip, a Top Margin of 100 mm: as typed the room runs
//   from the print area's 2 mm up to the margin's line at 50 (45 under the
//   strip), where the page is too tall upright and turned a quarter alike,
//   and so is it in the 48 mm Height Wise's rows would have. Turned, 150 x
//   300, the margin's line stands at 200 mm: the page upright, so the sheet
//   turns. Work & Turn on 600 x 150, print 590 x 146, the same margin: as
//   typed each half is 300 x 150, as short; turned, a half of 75 x 600 has
//   print from 2 mm to the joint, 73 mm across: the page upright.
TEST(gang_turned_sheet, the_message_names_the_turned_sheet_in_every_packing_and_side_mode) {
    const char* const turn_line = "\rTurn over the side edge.";
    const std::string halves =
        "\rIn a script Work & Turn writes the front and back files only: they are not joined into one file.";
    const std::string a6_turned = " created on the sheet turned to 475 x 320 mm.";
    const char* const big_size =
        "sh_wd~300|sh_ht~150|prt_wd~290|prt_ht~146|cut_mark~0|color_strip~1|top_margin~100|gang_type~1,0,0";
    const char* const big_halves =
        "sh_wd~600|sh_ht~150|prt_wd~590|prt_ht~146|cut_mark~0|color_strip~1|top_margin~100|gang_type~1,0,0|"
        "turn~1";
    const std::string a6 = "cut_mark~1|color_strip~0|";
    const std::vector<sheet_case> rows = {
        {"Height Wise, Front", cards(8, 105, 148), false, a6 + "gang_type~0,1,0",
         "Ganged up file job_gang_height.pdf" + a6_turned, 475, 320, 450, 315, 8},
        {"Width Wise, Front", cards(8, 105, 148), false, a6 + "gang_type~0,0,1",
         "Ganged up file job_gang_width.pdf" + a6_turned, 475, 320, 450, 315, 8},
        // A back of a sheet printed before names how it goes to press.
        {"Height Wise, Back", cards(8, 105, 148), false, a6 + "gang_type~0,1,0|back~1",
         "Ganged up file job_gang_height_back.pdf" + a6_turned + turn_line, 475, 320, 450, 315, 8},
        {"Width Wise, Back", cards(8, 105, 148), false, a6 + "gang_type~0,0,1|back~1",
         "Ganged up file job_gang_width_back.pdf" + a6_turned + turn_line, 475, 320, 450, 315, 8},
        {"Height Wise, Front & Back", cards(16, 105, 148), true, a6 + "gang_type~0,1,0|frontback~1",
         "Ganged up files job_gang_height_front.pdf and job_gang_height_back.pdf" + a6_turned + turn_line,
         475, 320, 450, 315, 8},
        {"Width Wise, Front & Back", cards(16, 105, 148), true, a6 + "gang_type~0,0,1|frontback~1",
         "Ganged up files job_gang_width_front.pdf and job_gang_width_back.pdf" + a6_turned + turn_line, 475,
         320, 450, 315, 8},
        {"Height Wise, Work & Turn", cards(8, 105, 148), true, a6 + "gang_type~0,1,0|turn~1",
         "Ganged up files job_gang_height_front.pdf and job_gang_height_back.pdf" + a6_turned + turn_line +
             halves,
         237.5, 320, 237.5, 315, 4},
        {"Width Wise, Work & Turn", cards(8, 105, 148), true, a6 + "gang_type~0,0,1|turn~1",
         "Ganged up files job_gang_width_front.pdf and job_gang_width_back.pdf" + a6_turned + turn_line +
             halves,
         237.5, 320, 237.5, 315, 4},
        {"Size Wise, Front", cards(1, 60, 100), false, big_size,
         "Ganged up file job_gang_size.pdf created on the sheet turned to 150 x 300 mm.", 150, 300, 146, 290,
         1},
        {"Size Wise, Back", cards(1, 60, 100), false, std::string(big_size) + "|back~1",
         std::string("Ganged up file job_gang_size_back.pdf created on the sheet turned to 150 x 300 mm.") +
             turn_line,
         150, 300, 146, 290, 1},
        {"Size Wise, Front & Back", cards(2, 60, 100), true, std::string(big_size) + "|frontback~1",
         std::string(
             "Ganged up files job_gang_size_front.pdf and job_gang_size_back.pdf created on the sheet "
             "turned to 150 x 300 mm.") +
             turn_line,
         150, 300, 146, 290, 1},
        {"Size Wise, Work & Turn", cards(2, 60, 100), true, big_halves,
         std::string(
             "Ganged up files job_gang_size_front.pdf and job_gang_size_back.pdf created on the sheet "
             "turned to 150 x 600 mm.") +
             turn_line + halves,
         75, 600, 73, 590, 1},
    };
    run_cases(rows);
}

// The sheet turns only where the turned sheet places more; where both ways
// place as much it stays as typed, whichever way a count of bare cells (the
// print area over the page, no marks) would lay it. The default sheet, cut
// marks (2 mm of room at each edge), no strip:
// - Cards of 50 x 105, Height Wise: as typed 311 mm across hold 6 and 446
//   down 4, room for 24; turned, 446 across hold 8 and 311 down 2, room for
//   16. Bare cells: as typed 6 by 4 (24), turned 9 by 3 (27). Sixteen cards
//   fit either way: the sheet stays as typed. Width Wise counts the same
//   in columns. Twenty-four fit only as typed.
// - Eight A6, Height Wise: 6 as typed, 8 turned (bare cells 3 by 3 = 9 as
//   typed, 4 by 2 = 8 turned): the sheet turns.
// - 48 cards of 90 x 55 as 24 pairs, Size Wise, Front & Back, Top Margin
//   14.5 mm (the print area's 12.5 and the marks' 2): as typed the rows hang
//   from 460.5 mm down to 20.5, 8 rows of 3 (270 of 311 across): 24. Turned,
//   475 x 320, the margin's line at 305.5 and 301 mm down to the marks'
//   room: 3 rows of 8 turned cards (55 across, 440 of 446) or any mix of
//   rows of 8 turned and 4 upright: 24 at most. A tie: as typed (bare cells
//   3 by 8 = 24 as typed, 5 by 5 = 25 turned).
TEST(gang_turned_sheet, the_sheet_turns_only_where_turned_it_places_more) {
    const std::string marks = "cut_mark~1|color_strip~0|";
    const std::string turned = " created on the sheet turned to 475 x 320 mm.";
    const std::vector<sheet_case> rows = {
        {"16 cards, Height Wise: a tie", cards(16, 50, 105), false, marks + "gang_type~0,1,0",
         "Ganged up file job_gang_height.pdf created.", 320, 475, 315, 450, 16},
        {"16 cards, Width Wise: a tie", cards(16, 50, 105), false, marks + "gang_type~0,0,1",
         "Ganged up file job_gang_width.pdf created.", 320, 475, 315, 450, 16},
        {"24 cards, Height Wise: more as typed", cards(24, 50, 105), false, marks + "gang_type~0,1,0",
         "Ganged up file job_gang_height.pdf created.", 320, 475, 315, 450, 24},
        {"eight A6, Height Wise: more turned", cards(8, 105, 148), false, marks + "gang_type~0,1,0",
         "Ganged up file job_gang_height.pdf" + turned, 475, 320, 450, 315, 8},
        {"24 pairs of cards, Size Wise, Front & Back, Top Margin 14.5: a tie", cards(48, 90, 55), true,
         marks + "gang_type~1,0,0|frontback~1|top_margin~14.5",
         "Ganged up files job_gang_size_front.pdf and job_gang_size_back.pdf created.\rTurn over the side "
         "edge.",
         320, 475, 315, 450, 24},
    };
    run_cases(rows);
}

// Several inputs: the sentence counts them, and a line after it names each
// input whose sheet lies turned (the eight A6 of the tests above turn it,
// sixteen cards of 50 x 105 keep it as typed, one-sided or as eight pairs);
// past five such inputs a count of the rest. A two-sided input (eight
// pairs of A6) names its front and back files.
TEST(gang_turned_sheet, a_run_of_several_inputs_names_each_turned_sheet) {
    const std::string a6 = test::sized_cards(cards(8, 105, 148), false);
    const std::string a6_pairs = test::sized_cards(cards(16, 105, 148), true);
    const std::string typed = test::sized_cards(cards(16, 50, 105), true);
    // The default sheet, Height Wise, with cut marks 1 mm off and 1 mm long.
    const auto run = [](const std::vector<std::pair<std::string, const std::string*>>& inputs,
                        bool front_and_back) {
        test::temp_folder dir;
        std::vector<fs::path> files;
        for (const auto& [name, bytes] : inputs) {
            files.push_back(dir / name);
            test::write_bytes(files.back(), *bytes);
        }
        gang_settings s;
        s.cut_mark = true;
        s.frontback = front_and_back;
        test::recording_user_port user;
        return run_gang(s, files, geometry::unit::mm, {}, user).summary;
    };
    const std::string on = " is on the sheet turned to 475 x 320 mm.";
    EXPECT_EQ(run({{"a.pdf", &a6}, {"b.pdf", &typed}, {"c.pdf", &a6}}, false),
              "3 ganged files created.\ra_gang_height.pdf" + on + "\rc_gang_height.pdf" + on);
    EXPECT_EQ(run({{"a.pdf", &a6_pairs}, {"b.pdf", &typed}}, true),
              "2 ganged files created.\ra_gang_height_front.pdf and a_gang_height_back.pdf are on the sheet "
              "turned to 475 x 320 mm.\rTurn over the side edge.");
    std::vector<std::pair<std::string, const std::string*>> seven;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "g.pdf"})
        seven.push_back({name, &a6});
    EXPECT_EQ(run(seven, false), "7 ganged files created.\ra_gang_height.pdf" + on + "\rb_gang_height.pdf" +
                                     on + "\rc_gang_height.pdf" + on + "\rd_gang_height.pdf" + on +
                                     "\re_gang_height.pdf" + on +
                                     "\rSheets were also turned for 2 more files.");
    EXPECT_EQ(run({{"b.pdf", &typed}, {"d.pdf", &typed}}, false), "2 ganged files created.");
}

// Eight A6, Height Wise, cut marks, no strip, on the default sheet: the
// typed sheet holds a left margin from 4.5 mm (its print area 2.5 mm in,
// and the marks' 2) and a top margin from 14.5 (12.5 and 2); the turned
// sheet, 475 x 320 with print 450 x 315, a left margin from 14.5 and a top
// margin from 4.5. A margin neither holds is refused with the typed
// sheet's least: inside the print area's edge it puts the pages outside
// it, past the edge but short of the marks' room only the cut marks. The
// quote is the text as typed, never the field's two decimals.
TEST(gang_refusals, a_refused_margin_is_quoted_as_typed) {
    const std::string a6 = "cut_mark~1|color_strip~0|gang_type~0,1,0|";
    const std::vector<sheet_case> rows = {
        {"three decimals", cards(8, 105, 148), false, a6 + "left_margin~3.456",
         "Left margin \"3.456\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {"blanks and trailing zeros", cards(8, 105, 148), false, a6 + "top_margin~ 4.000 ",
         "Top margin \"4.000\" puts the pages outside the print area; the least is 14.5 mm, or 4.5 mm on the "
         "sheet turned to 475 x 320 mm."},
        {"another unit", cards(8, 105, 148), false, a6 + "left_margin~0.2cm",
         "Left margin \"0.2cm\" puts the pages outside the print area; the least is 4.5 mm."},
    };
    run_cases(rows);
}

// Pages of 400 x 500 mm are larger than the default print area (315 x 450)
// either way round, so no margin places one: the run says that no page
// fits, not which margin to type. One A6 fits beside the least either way
// round, and a Top Margin of 4 mm is short of the least on both sheets
// (14.5 as typed, 4.5 turned): the least of each sheet is named, beside a
// page too large for the sheet too.
TEST(gang_refusals, where_no_page_fits_at_any_margin_the_run_says_so) {
    const std::vector<sheet_case> rows = {
        {"Height Wise, Top Margin 5", cards(2, 400, 500), false, "gang_type~0,1,0|top_margin~5",
         "No page of job.pdf fits on the sheet, so job_gang_height.pdf was not written."},
        {"Size Wise, Left Margin 1", cards(2, 400, 500), false, "gang_type~1,0,0|left_margin~1",
         "No page of job.pdf fits on the sheet, so job_gang_size.pdf was not written."},
        {"Front & Back, Top Margin 5", cards(2, 400, 500), true, "gang_type~0,1,0|frontback~1|top_margin~5",
         "No page of job.pdf fits on the sheet, so job_gang_height_front.pdf and job_gang_height_back.pdf "
         "were not written."},
        {"an A6 that fits at the least", cards(1, 105, 148), false,
         "gang_type~0,1,0|cut_mark~1|color_strip~0|top_margin~4",
         "Top margin \"4\" puts the pages outside the print area; the least is 14.5 mm, or 4.5 mm on the "
         "sheet turned to 475 x 320 mm."},
        {"an A6 beside a page too large, Size Wise",
         {{400, 500}, {105, 148}},
         false,
         "gang_type~1,0,0|cut_mark~1|color_strip~0|top_margin~4",
         "Top margin \"4\" puts the pages outside the print area; the least is 14.5 mm, or 4.5 mm on the "
         "sheet turned to 475 x 320 mm."},
    };
    run_cases(rows);
}

// The words each sheet of a written file shows.
std::vector<std::string> words_on(const fs::path& file) {
    std::vector<std::string> out;
    for (const auto& page : test::words_of(file).pages)
        for (const auto& w : page) out.push_back(w.text);
    return out;
}

bool shows(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// While Front & Back or Work & Turn is ticked, Front stays ticked and Back
// unticked, wherever the line names them: the run writes its front file
// with the fronts (pages 1 and 3: "F1", "F2") and its back file with the
// backs, and its message names each once.
TEST(gang_sides, front_and_back_stay_locked_in_a_two_sided_run) {
    const std::string both =
        "Ganged up files job_gang_height_front.pdf and job_gang_height_back.pdf created.\r"
        "Turn over the side edge.";
    const std::string halves =
        "\rIn a script Work & Turn writes the front and back files only: they are not joined into one file.";
    const struct {
        const char* line;
        std::string message;
    } rows[] = {
        {"gang_type~0,1,0|frontback~1|front~0", both},
        {"gang_type~0,1,0|front~0|frontback~1", both},
        {"gang_type~0,1,0|frontback~1|back~1", both},
        {"gang_type~0,1,0|turn~1|front~0", both + halves},
        {"gang_type~0,1,0|turn~1|back~1|front~0", both + halves},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        test::temp_folder dir;
        const gang_files f =
            run_gang_line(dir, "job.pdf", test::sized_cards(cards(4, 105, 148), true), r.line);
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), r.message);
        ASSERT_EQ(f.outputs.size(), 2u);
        EXPECT_EQ(f.outputs[0].filename(), "job_gang_height_back.pdf");
        EXPECT_EQ(f.outputs[1].filename(), "job_gang_height_front.pdf");
        for (const fs::path& o : f.outputs) EXPECT_QPDF_CHECK_OK(o);
        const auto back = words_on(f.outputs[0]), front = words_on(f.outputs[1]);
        EXPECT_TRUE(shows(front, "F1") && shows(front, "F2")) << testing::PrintToString(front);
        EXPECT_FALSE(shows(front, "B1") || shows(front, "B2")) << testing::PrintToString(front);
        EXPECT_TRUE(shows(back, "B1") && shows(back, "B2")) << testing::PrintToString(back);
        EXPECT_FALSE(shows(back, "F1") || shows(back, "F2")) << testing::PrintToString(back);
    }
}

}  // namespace
}  // namespace orvane
