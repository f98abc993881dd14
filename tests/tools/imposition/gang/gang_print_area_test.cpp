// Height Wise and Width Wise against pages a few millimetres larger than one
// side of the print area, read back from the written files: no page lies
// outside the print area, a page that does not fit it is left off and named,
// every page that fits is placed, and on a two-sided run every back lies
// behind its front.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double mm(double v) { return v * 72 / 25.4; }
constexpr double to_mm(double pt) { return pt * 25.4 / 72; }

// Pages of the given sizes in millimetres, each named "F<k>" at its centre
// (k from 1), with a head word above it, as the backing cards are; on a
// two-sided job the even pages are named "B<k>" and are the backs.
std::string sized_cards(const std::vector<std::pair<double, double>>& sizes, bool paired) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double w = mm(sizes[i].first), h = mm(sizes[i].second);
        const bool front = !paired || i % 2 == 0;
        const std::string label = std::string(front ? "F" : "B") + std::to_string(paired ? i / 2 + 1 : i + 1);
        const double size = std::min(w, h) / 8;
        const auto word_at = [&](const std::string& t, double cy) {
            return "BT /C " + std::to_string(size) + " Tf " +
                   std::to_string(w / 2 - 0.3 * size * double(t.size())) + " " +
                   std::to_string(cy - 0.236 * size) + " Td (" + t + ") Tj ET ";
        };
        test::page_spec p;
        p.media = test::box{0, 0, w, h};
        p.extra = "/Resources << /Font << /C " + std::to_string(font) + " 0 R >> >>";
        p.content = "0.8 0.9 1 rg 0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f 0 g " +
                    word_at(label, h / 2) + word_at("h" + label, h * 0.82);
        b.add_page(p);
    }
    return b.build();
}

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
     "Ganged up files cards_gang_height_front.pdf and cards_gang_height_back.pdf created."},
    // Work & Turn: each half of the 320 mm sheet (print 157.5 x 450) takes
    // one 150 mm wide page across; 210 + 210 of the 450 mm height: two a
    // half. A 160 mm wide pair fits no half and is left off and named.
    {"pairs on half sheets, Height Wise, Work & Turn",
     {{150, 210}, {150, 210}, {150, 210}, {150, 210}, {160, 100}, {160, 100}},
     true,
     "gang_type~0,1,0|turn~1",
     {"1", "2"},
     "Ganged up files cards_gang_height_front.pdf and cards_gang_height_back.pdf created.\r"
     "These pages do not fit on the sheet of cards_gang_height_front.pdf and were left off: 5.\r"
     "These pages do not fit on the sheet of cards_gang_height_back.pdf and were left off: 6."},
};

TEST(gang_print_area, pages_past_the_print_area_are_left_off_and_named) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, sized_cards(c.sizes, c.paired));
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
            // & Turn prints each half of the sheet with half the print width.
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
            const auto cards = test::card_words(words.pages[0], fronts);
            std::vector<std::string> labels;
            for (const auto& w : cards) {
                labels.push_back(w.card);
                const std::size_t index = std::size_t(std::stoi(w.card) - 1) * (c.paired ? 2 : 1);
                const auto [cw, ch] = c.sizes[index];
                // The head word says which way the page stands on the sheet.
                const bool upright = std::fabs(w.hy) > std::fabs(w.hx);
                const double half_w = mm(upright ? cw : ch) / 2, half_h = mm(upright ? ch : cw) / 2;
                EXPECT_GE(w.cx - half_w, (sw - pw) / 2 - 1) << w.card << " at x " << to_mm(w.cx);
                EXPECT_LE(w.cx + half_w, (sw + pw) / 2 + 1) << w.card << " at x " << to_mm(w.cx);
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

}  // namespace
}  // namespace orvane
