// Work & Turn and Work & Tumble on files whose pages are not all turned
// alike: the cells are laid out for the sheet's first page, and no page is
// ever placed beyond its cell. A page that a quarter turn makes fit is
// turned, whatever "Auto Rotate" says, its back still behind its front; a
// page that fits in no way is refused naming the page and its size against
// the cell, and nothing is written. The placements are read from the written
// file: the print-area reader (every form's box through its matrices) and
// pdftotext's words at each card's centre, mirrored by hand.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "frame/tool_run.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_imposed.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::impose;
using test::imposed;

constexpr double pt_of(double mm) { return mm * 72 / 25.4; }

// Cards of A5, each page's /Rotate from `rotations`: the media stays A5
// upright, so a page turned a quarter shows 210 x 148 mm.
std::string a5_cards(int pairs, const std::vector<int>& rotations) {
    std::vector<std::pair<double, double>> sizes;
    for (int k = 0; k < 2 * pairs; ++k) {
        const int turn = rotations[static_cast<std::size_t>(k) % rotations.size()];
        const bool across = turn % 180 != 0;
        sizes.push_back(across ? std::pair{210.0, 148.0} : std::pair{148.0, 210.0});
    }
    return test::sized_cards(sizes, true, rotations);
}

ups_settings halves(bool tumble, bool auto_rotate, double sheet_w, double sheet_h, double print_w,
                    double print_h) {
    ups_settings s;
    s.turn = !tumble;
    s.tumble = tumble;
    s.auto_rotate = auto_rotate;
    s.cut_marks = false;
    s.sh_wd = geometry::held_length(std::to_string(sheet_w));
    s.sh_ht = geometry::held_length(std::to_string(sheet_h));
    s.prt_wd = geometry::held_length(std::to_string(print_w));
    s.prt_ht = geometry::held_length(std::to_string(print_h));
    return s;
}

TEST(ups_mixed_turns, a_page_that_does_not_fit_its_cell_is_refused_by_name) {
    struct row {
        const char* what;
        bool tumble, auto_rotate;
        std::vector<std::pair<double, double>> sizes;  // mm as shown
        std::string message;
    };
    // A back no turn makes fit is refused whatever Auto Rotate says, and
    // the message names no box: a quarter turn is always tried.
    const std::string a4_back =
        "Cannot impose page 2 of 210 x 297 mm in its cell of 148 x 210 mm: page 2 is the back of page 1 and "
        "prints "
        "in its cell.";
    const std::vector<row> rows = {
        {"Work & Turn, an A4 back", false, true, {{148, 210}, {210, 297}, {148, 210}, {148, 210}}, a4_back},
        {"Work & Turn, an A4 back, Auto Rotate unticked",
         false,
         false,
         {{148, 210}, {210, 297}, {148, 210}, {148, 210}},
         a4_back},
        {"Work & Tumble, an A4 back", true, false, {{148, 210}, {210, 297}, {148, 210}, {148, 210}}, a4_back},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        imposed run;
        impose(run, test::sized_cards(r.sizes, true, std::vector<int>{0}),
               halves(r.tumble, r.auto_rotate, 320, 475, 315, 450));
        EXPECT_FALSE(run.outcome.written);
        EXPECT_EQ(run.user.messages, std::vector<std::string>{r.message});
        EXPECT_FALSE(fs::exists(run.out));
    }
}

// The words of each card, keyed "F1", "B1", ...: their centres, points from
// the shown sheet's top left.
std::map<std::string, test::card_word> labels(const std::vector<test::placed_word>& page) {
    std::map<std::string, test::card_word> out;
    for (const bool fronts : {true, false})
        for (const auto& w : test::card_words(page, fronts)) out[(fronts ? "F" : "B") + w.card] = w;
    return out;
}

TEST(ups_mixed_turns, auto_rotate_turns_a_page_into_its_cell_behind_its_front) {
    struct row {
        const char* what;
        bool tumble;
        std::vector<int> rotations;
        double sheet_w, sheet_h, print_w, print_h;
        // Every pair turned alike: the backs' heads are checked as well.
        bool heads;
    };
    const std::vector<row> rows = {
        {"Work & Turn, landscape backs", false, {0, 90, 0, 270}, 320, 475, 315, 450, false},
        {"Work & Tumble, landscape backs", true, {0, 90, 0, 270}, 320, 475, 315, 450, false},
        // The 500 mm sheet, where a back stood 25 mm past it.
        {"Work & Turn on 500 x 320", false, {0, 90, 0, 270}, 500, 320, 490, 310, false},
        {"Work & Turn, the second pair turned", false, {0, 0, 90, 90}, 320, 475, 315, 450, true},
        {"Work & Tumble, the second pair turned", true, {0, 0, 90, 90}, 320, 475, 315, 450, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        imposed run;
        impose(run, a5_cards(4, r.rotations),
               halves(r.tumble, true, r.sheet_w, r.sheet_h, r.print_w, r.print_h));
        ASSERT_TRUE(run.outcome.written) << (run.user.messages.empty() ? "" : run.user.messages.back());
        EXPECT_QPDF_CHECK_OK(run.out);
        // Every page inside the print area: none past its cell, so none
        // past the sheet.
        test::print_area_rules rules;
        rules.print_w = pt_of(r.print_w), rules.print_h = pt_of(r.print_h);
        rules.sheet_lines_outside = true;  // the sheet centre line
        const auto area = test::check_print_area(run.out, rules);
        EXPECT_TRUE(area.inside()) << area.text();
        // No two placed pages overlap: each keeps to its own cell.
        for (std::size_t s = 0; s < area.forms.size(); ++s) {
            const auto& forms = area.forms[s];
            for (std::size_t a = 0; a < forms.size(); ++a)
                for (std::size_t b = a + 1; b < forms.size(); ++b) {
                    const auto p = test::placed_rect(forms[a].bbox, forms[a].matrix);
                    const auto q = test::placed_rect(forms[b].bbox, forms[b].matrix);
                    const double over_x = std::min(p[2], q[2]) - std::max(p[0], q[0]);
                    const double over_y = std::min(p[3], q[3]) - std::max(p[1], q[1]);
                    EXPECT_FALSE(over_x > 0.05 && over_y > 0.05)
                        << "sheet " << s + 1 << ": forms " << a << ", " << b;
                }
        }
        // Each back's centre at the mirror of its front's over the turn
        // named: x to W - x over the side edge, y to H - y over the gripper.
        const auto sizes = test::pdfinfo_page_sizes(run.out);
        const auto words = test::words_of(run.out);
        ASSERT_EQ(words.pages.size(), sizes.size());
        int pairs = 0;
        for (std::size_t p = 0; p < words.pages.size(); ++p) {
            const double w = sizes[p].width, h = sizes[p].height;
            const auto on = labels(words.pages[p]);
            for (const auto& [name, front] : on) {
                if (name[0] != 'F') continue;
                const auto back = on.find("B" + name.substr(1));
                ASSERT_NE(back, on.end()) << name << " has no back on sheet " << p + 1;
                const double ex = r.tumble ? front.cx : w - front.cx, ey = r.tumble ? h - front.cy : front.cy;
                EXPECT_NEAR(back->second.cx, ex, 1.0) << name;
                EXPECT_NEAR(back->second.cy, ey, 1.0) << name;
                ++pairs;
            }
            if (r.heads) {
                const auto backed =
                    test::check_backing(words, int(p) + 1, int(p) + 1, w, h,
                                        r.tumble ? test::sheet_turn::tumble : test::sheet_turn::side);
                EXPECT_EQ(backed.backed, backed.fronts) << backed.text();
            }
        }
        EXPECT_EQ(pairs, 4);
        EXPECT_NE(
            run.outcome.mess.find(r.tumble ? "Tumble over the gripper edge." : "Turn over the side edge."),
            std::string::npos)
            << run.outcome.mess;
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Through the step: Work & Turn unticks Auto Rotate, and the landscape
// backs are still turned into their cells; a line that ticks it as well
// writes the same sheets, since the box chooses how a sheet is laid, not
// whether a back may meet its front.
TEST(ups_mixed_turns, the_step_places_the_backs_whatever_auto_rotate_says) {
    std::vector<std::string> written;
    for (const char* line : {"turn~1|cut_marks~0", "turn~1|cut_marks~0|auto_rotate~1"}) {
        SCOPED_TRACE(line);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, a5_cards(4, {0, 90, 0, 270}));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "ups", line, {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << (user.messages.empty() ? "" : user.messages.back());
        written.push_back(test::read_bytes(run.reports[0].output));
    }
    EXPECT_EQ(written[0], written[1]);
}

}  // namespace
}  // namespace orvane
