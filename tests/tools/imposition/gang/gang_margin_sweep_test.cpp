// A typed margin never lays out fewer pages: gang-up over 48 cards of 90 x
// 55 mm on the default sheet (320 x 475 mm, print 315 x 450, 2.5 and 12.5
// mm in), cut marks 1 mm off and 1 mm long, with a left or a top margin
// from 0 to 30 mm, in every packing and side mode. A margin either lays out
// no fewer pages than any larger one, or is refused by name with the least
// of the way round the layout takes, word for word, naming the turned sheet
// where that is the way; the least named is taken and 0.1 mm less refused.
// Each sheet written keeps its pages and marks inside the print area, read
// from the file by the shared check.
#include <gtest/gtest.h>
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

std::vector<gang_page> cards() {
    std::vector<gang_page> pages;
    for (int k = 0; k < 48; ++k) pages.push_back({4 + 2 * k, {0, 0, mm(90), mm(55)}});
    return pages;
}

// Which way round each packing takes the default sheet for the 48 cards,
// by hand, the marks keeping 2 mm inside the print area (311 x 446 mm
// upright, 446 x 311 turned; a Work & Turn half 153.5 x 446 upright, 223 x
// 311 turned):
// - Height and Width Wise: upright 3 by 8, 24; turned 4 by 5, 20 (two-sided
//   24 pairs against 20). Work & Turn's halves: upright 1 by 8, turned 2 by
//   5: 10 against 8, the turned sheet.
// - Size Wise: upright 3 by 8, 24 (turned first 5 by 4 and 3 above: 23);
//   turned 4 by 5 and 3 turned beside, 23, or turned first 8 by 3, 24: as
//   many, so a margin only the turned sheet holds is refused with the
//   upright least. Work & Turn's halves: 1 by 8 and 4 turned beside, 12;
//   turned, 4 turned by 3, 12: as many again.
// The least the upright sheet takes is 2.5 + 2 = 4.5 mm at the left and
// 12.5 + 2 = 14.5 at the top; the turned sheet 14.5 at the left and 4.5 at
// the top.
bool names_turned(gang_type type, side_mode mode) {
    return type != gang_type::size_wise && mode == work_and_turn;
}

struct laid_result {
    std::string error;
    std::size_t placed = 0;
    bool switched = false;
};

laid_result lay(gang_settings s, bool left, double margin, const std::vector<gang_page>& pages) {
    (left ? s.left_margin : s.top_margin) = geometry::fixed_number(margin, 2);
    const auto pass = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
    return {pass.details.error, pass.sheet.ups.size(), pass.details.switched};
}

// The refusal as the house words it, by hand.
std::string refusal_text(bool left, double margin, bool turned) {
    const double inset = left == turned ? 12.5 : 2.5;
    const std::string typed_text = geometry::fixed_number(margin, 2);
    const double least = inset + 2;
    std::string least_text = geometry::fixed_number(least, 1);
    if (least_text.size() > 2 && least_text.substr(least_text.size() - 2) == ".0")
        least_text.resize(least_text.size() - 2);
    return std::string(left ? "Left" : "Top") + " margin \"" + typed_text + "\" puts " +
           (margin < inset ? "the pages" : "the cut marks") + " outside the print area" +
           (turned ? " of the sheet turned to 475 x 320 mm" : "") + "; the least is " + least_text + " mm.";
}

// Every page and mark of a sheet laid out in-process inside the print area
// of the sheet as laid: a Work & Turn half inside its part of the joined
// sheet's print area.
void expect_inside(const gang_settings& s, bool left, double margin, const std::vector<gang_page>& pages,
                   const std::string& what) {
    gang_settings t = s;
    (left ? t.left_margin : t.top_margin) = geometry::fixed_number(margin, 2);
    const auto pass = lay_out_gang_pass(t, unit::mm, pages, gang_side::front, {});
    ASSERT_TRUE(pass.details.error.empty()) << what << ": " << pass.details.error;
    const bool turned = pass.details.switched;
    const double W = mm(turned ? 475 : 320), H = mm(turned ? 320 : 475);
    const double P = mm(turned ? 450 : 315), Q = mm(turned ? 315 : 450);
    const test::drawn_sheet d = test::drawn_content(pass.sheet.content, pages);
    const auto inside = [&](double x, double y) {
        return x >= (W - P) / 2 - 0.02 && x <= (W + P) / 2 + 0.02 && y >= (H - Q) / 2 - 0.02 &&
               y <= (H + Q) / 2 + 0.02;
    };
    for (const auto& [index, b] : d.boxes)
        EXPECT_TRUE(inside(b.left, b.bottom) && inside(b.right, b.top)) << what << ": page " << index + 1;
    for (const auto& l : d.lines) EXPECT_TRUE(inside(l.x1, l.y1) && inside(l.x2, l.y2)) << what << ": mark";
}

TEST(gang_margin_sweep, a_typed_margin_never_lays_out_fewer_pages) {
    const std::vector<gang_page> pages = cards();
    const std::string bytes = test::front_back_cards(48, 90, 55);
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    int refusals = 0, turned_refusals = 0, written = 0;
    for (const gang_type type : types) {
        for (const side_mode mode : {one_sided, back_ticked, front_and_back, work_and_turn}) {
            for (const bool left : {true, false}) {
                const gang_settings s = settings_of(type, mode);
                const std::string what = std::string(gang_type_captions[std::size_t(type)]) + ", " +
                                         side_names[mode] + ", " + (left ? "left" : "top") + " margin";
                SCOPED_TRACE(what);
                // The way round a margin of 0 names, by hand, and the least
                // each way takes.
                const bool turned = names_turned(type, mode);
                const auto least_of = [&](bool on_turned) { return left == on_turned ? 14.5 : 4.5; };
                const double least = least_of(turned);
                std::size_t before = 0;
                bool any = false;
                for (int tenth = 0; tenth <= 300; tenth += 5) {
                    const double m = tenth / 10.0;
                    const laid_result r = lay(s, left, m, pages);
                    if (m == 0) {
                        EXPECT_EQ(r.error, refusal_text(left, m, turned));
                    }
                    if (!r.error.empty()) {
                        // Refused only nearer the edge than the least it
                        // names, word for word; that least is taken and
                        // 0.1 mm less refused the same way.
                        const bool on_turned = r.error.find(" turned ") != std::string::npos;
                        const double named = least_of(on_turned);
                        EXPECT_LT(m, named) << m;
                        EXPECT_EQ(r.error, refusal_text(left, m, on_turned)) << m;
                        EXPECT_TRUE(lay(s, left, named, pages).error.empty()) << m;
                        EXPECT_EQ(lay(s, left, named - 0.1, pages).error,
                                  refusal_text(left, named - 0.1, on_turned))
                            << m;
                        ++refusals;
                        turned_refusals += on_turned;
                        continue;
                    }
                    EXPECT_GE(m, least) << m;
                    // No larger margin places more.
                    if (any) EXPECT_LE(r.placed, before) << m;
                    EXPECT_GT(r.placed, 0u) << m;
                    before = r.placed, any = true;
                    if (tenth % 50 == 0) expect_inside(s, left, m, pages, what + " " + std::to_string(m));
                }
                // At the least the layout takes the way round it names.
                const laid_result at = lay(s, left, least, pages);
                EXPECT_TRUE(at.error.empty()) << at.error;
                EXPECT_GE(at.placed, lay(s, left, least + 5, pages).placed);
                // Size Wise places as many both ways round, and there the
                // cells pick the way where both hold the margin.
                if (type != gang_type::size_wise) EXPECT_EQ(at.switched, turned);
                expect_inside(s, left, least, pages, what + " at the least");
                // Written at the least and 10 mm past it, the files read
                // back inside the print area by the shared check (a Work &
                // Turn half's print area is no centred one: checked above).
                if (mode == work_and_turn) continue;
                for (const double m : {least, least + 10}) {
                    test::temp_folder dir;
                    const fs::path in = dir / "cards.pdf";
                    test::write_bytes(in, bytes);
                    gang_settings t = s;
                    (left ? t.left_margin : t.top_margin) = geometry::fixed_number(m, 2);
                    test::recording_user_port user;
                    const auto run = run_gang(t, {in}, unit::mm, {}, user);
                    ASSERT_EQ(run.outputs.size(), mode == front_and_back ? 2u : 1u) << run.summary;
                    test::print_area_rules rules;
                    rules.print_w = mm(315), rules.print_h = mm(450);
                    for (const auto& o : run.outputs) {
                        EXPECT_QPDF_CHECK_OK(o);
                        const auto report = test::check_print_area(o, rules);
                        EXPECT_TRUE(report.inside()) << o.filename() << ": " << report.text();
                        ++written;
                    }
                }
            }
        }
    }
    EXPECT_GT(refusals, 100);
    EXPECT_GT(turned_refusals, 20);
    EXPECT_EQ(written, 3 * 2 * (1 + 1 + 2) * 2);
}

// The issue's runs, word for word: Height Wise under a top margin of 10 mm
// is refused with the upright sheet's least, where the turned sheet would
// have placed 20 cards of the 24 the upright one holds; Work & Turn's half
// sheets hold more turned (10 against 8), so 4 mm is refused with the
// turned sheet's least, 4.5 mm, which is taken.
TEST(gang_margin_sweep, the_issues_margins_word_for_word) {
    struct row {
        const char* line;
        const char* message;
    };
    const row rows[] = {
        {"gang_type~0,1,0|cut_mark~1|top_margin~10",
         "Top margin \"10\" puts the pages outside the print area; the least is 14.5 mm."},
        {"gang_type~0,1,0|turn~1|top_margin~4|cut_mark~1",
         "Top margin \"4\" puts the cut marks outside the print area of the sheet turned to 475 x 320 mm; "
         "the "
         "least is 4.5 mm."},
        {"gang_type~0,1,0|turn~1|top_margin~4.5|cut_mark~1", ""},
        {"gang_type~0,1,0|cut_mark~1|top_margin~14.5", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(48, 90, 55));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "gang", r.line, {in}, user);
        ASSERT_FALSE(user.messages.empty());
        if (*r.message) {
            EXPECT_EQ(user.messages.back(), r.message);
            continue;
        }
        EXPECT_EQ(user.messages.back().rfind("Ganged up file", 0), 0u) << user.messages.back();
    }
}

}  // namespace
}  // namespace orvane
