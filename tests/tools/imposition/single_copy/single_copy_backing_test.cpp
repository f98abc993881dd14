// Single copy duplex read back from the written file: every back prints
// behind its own front once the sheet is turned over its side edge, head
// the same way, with a typed left or bottom margin or none, and every card
// lies inside the print area on both sides.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double mm(double v) { return v * 72 / 25.4; }

struct backing_case {
    const char* name;
    double w, h;  // card, mm
    int rotate;
    int count;
    const char* line;                   // pref_unit last
    double beside = 2.5, above = 12.5;  // the print area's distance from the sheet's edges, mm
};

// The default sheet is 320 x 475 mm with a 315 x 450 mm print area centred
// on it (2.5 mm beside, 12.5 mm above and below). Worked by hand:
// - 90 x 55 cards, left margin 30: columns 30-120, 120-210, 210-300 (a
//   fourth would end at 390, past the print area's 317.5); 8 rows of 55 mm
//   in 450 mm: 24 a side, fronts 30-120 backed at 320-120 = 200 to 290.
// - A4 (210 x 297), left margin 30: one column 30-240 (turned, 297 wide,
//   one too: 30-327 runs past 317.5, so upright), behind 80-290.
// - A5 spreads (148 x 210), columns 2 on one row: 30-178, 178-326 runs past
//   the print area, so the typed count is refused; left margin 10: 10-158,
//   158-306, behind 14-162 and 162-310.
// - In cm and in the margin is the same distance typed in that unit.
const backing_case cases[] = {
    {"cards, left 30 mm", 90, 55, 0, 48, "duplex~1|left_margin~30"},
    {"cards, left 30 mm, no cut marks", 90, 55, 0, 48, "duplex~1|left_margin~30|cut_marks~0"},
    {"cards, left 20 mm, bottom 40 mm", 90, 55, 0, 48, "duplex~1|left_margin~20|top_margin~40"},
    {"cards, no margins", 90, 55, 0, 48, "duplex~1"},
    {"cards, odd count", 90, 55, 0, 47, "duplex~1|left_margin~30"},
    {"cards turned 90", 90, 55, 90, 48, "duplex~1|left_margin~30"},
    {"cards turned 180", 90, 55, 180, 48, "duplex~1|left_margin~30"},
    {"cards turned 270", 90, 55, 270, 48, "duplex~1|left_margin~30"},
    {"A6, left 30 mm", 105, 148, 0, 12, "duplex~1|left_margin~30"},
    {"A4, left 30 mm", 210, 297, 0, 4, "duplex~1|left_margin~30"},
    {"A5 spreads, left 10 mm", 148, 210, 0, 8, "duplex~1|left_margin~10|rows~1|columns~2"},
    {"cards, left 3 cm", 90, 55, 0, 48,
     "duplex~1|left_margin~3|sh_wd~32|sh_ht~47.5|prt_wd~31.5|prt_ht~45|bleed_length~0.1|bleed_offset~0.1|"
     "pref_unit~cm"},
    {"cards, left 1.2 in", 90, 55, 0, 48,
     "duplex~1|left_margin~1.2|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.7|bleed_length~0.04|bleed_offset~"
     "0.04|pref_unit~in",
     2.54, 12.7},
};

TEST(single_copy_backing, every_back_lies_behind_its_front_over_the_side_edge) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(c.count, c.w, c.h, c.rotate));
        test::recording_user_port user;
        user.answers = {true, true};  // blanks for an odd count
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "single_copy", c.line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        const fs::path out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_GE(sizes.size(), 2u);
        const auto words = test::words_of(out);
        const double sw = sizes[0].width, sh = sizes[0].height;
        const double left = mm(c.beside), right = sw - mm(c.beside), bottom = mm(c.above),
                     top = sh - mm(c.above);
        int fronts = 0, backs = 0;
        for (int p = 1; p + 1 <= int(sizes.size()); p += 2) {
            const auto r = test::check_backing(words, p, p + 1, sw, sh, test::sheet_turn::side);
            // An odd count leaves its last front without a back page.
            EXPECT_EQ(r.backed, r.backs) << "sheet " << p << ": " << r.text();
            EXPECT_GE(r.backed, r.fronts - 1) << "sheet " << p << ": " << r.text();
            fronts += r.fronts;
            backs += r.backed;
            // Every card on either side lies inside the print area: its
            // label stands at its centre, half its shorter side at least
            // from each of its edges (pdftotext measures y from the top).
            const double half = mm(std::min(c.w, c.h)) / 2;
            for (int side : {p, p + 1}) {
                for (const auto& w : test::card_words(words.pages[std::size_t(side - 1)], side == p)) {
                    EXPECT_GE(w.cx - half, left - 1) << "page " << side << " card " << w.card;
                    EXPECT_LE(w.cx + half, right + 1) << "page " << side << " card " << w.card;
                    EXPECT_GE(sh - w.cy - half, bottom - 1) << "page " << side << " card " << w.card;
                    EXPECT_LE(sh - w.cy + half, top + 1) << "page " << side << " card " << w.card;
                }
            }
        }
        EXPECT_EQ(fronts, (c.count + 1) / 2);
        EXPECT_EQ(backs, c.count / 2);
    }
}

}  // namespace
}  // namespace orvane
