// Signatures and centre pin say how the sheet goes back into the press, and
// over the turn they name every back prints behind its own front, head the
// same way: read back from the written file, for every built-in template
// and both book layouts, on pages turned 0, 90, 180 and 270.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct turn_case {
    const char* word;
    const char* line;
    int pages;        // of the fixture: a whole set
    int sheet_sides;  // sides of one set, front then back in pairs
    bool top_bound = false;
};

// The built-in templates by their row in the template popup, and the two
// book layouts.
const turn_case layouts[] = {
    {"signature", "signature_type~0", 8, 2},
    {"signature", "signature_type~1", 8, 2},
    {"signature", "signature_type~2", 16, 4},
    {"signature", "signature_type~3", 16, 4},
    {"signature", "signature_type~4", 16, 2},
    {"signature", "signature_type~5", 16, 2},
    {"signature", "signature_type~6", 12, 2},
    {"signature", "signature_type~7", 16, 2},
    {"signature", "signature_type~8", 32, 4},
    {"centre_pin", "hor~1,0", 8, 4},
    // The back cover of a vertical book turned a half turn is an option of
    // its own (the book turned over to read it): left off here.
    {"centre_pin", "hor~0,1|last_rotate~0", 8, 4, true},
};

// A vertical book is bound at the head of its pages: a leaf is turned up
// over that edge, so its back reads upright turned so, and stands head to
// foot through the sheet. Tumbled, each back lies at the mirror of its front
// up the sheet with its head pointing as the front's does on the page. The
// fronts found so backed, each one checked.
int top_bound_backed(const test::file_words& words, int front_page, int back_page, double h) {
    const auto fronts = test::card_words(words.pages[std::size_t(front_page - 1)], true);
    const auto backs = test::card_words(words.pages[std::size_t(back_page - 1)], false);
    int found = 0;
    for (const auto& f : fronts) {
        bool backed = false;
        for (const auto& b : backs) {
            if (b.card != f.card) continue;
            backed = backed || (std::fabs(b.cx - f.cx) < 1 && std::fabs(b.cy - (h - f.cy)) < 1 &&
                                b.hx * f.hx + b.hy * f.hy > 0);
        }
        std::string seen;
        for (const auto& b : backs)
            seen += " B" + b.card + " (" + std::to_string(b.cx) + ", " + std::to_string(b.cy) + ") head (" +
                    std::to_string(b.hx) + ", " + std::to_string(b.hy) + ")";
        EXPECT_TRUE(backed) << "F" << f.card << " on page " << front_page << " at (" << f.cx << ", " << f.cy
                            << ") head (" << f.hx << ", " << f.hy << "); backs:" << seen;
        ++found;
    }
    return found;
}

constexpr const char* side_text = "Turn over the side edge";
constexpr const char* tumble_text = "Tumble over the gripper edge";

TEST(sheet_turn_named, every_back_lies_behind_its_front_over_the_turn_the_run_names) {
    for (const auto& c : layouts) {
        for (int rotate : {0, 90, 180, 270}) {
            const std::string what =
                std::string(c.word) + " " + c.line + ", pages turned " + std::to_string(rotate);
            SCOPED_TRACE(what);
            test::temp_folder dir;
            const fs::path in = dir / "cards.pdf";
            test::write_bytes(in, test::front_back_cards(c.pages, 90, 55, rotate));
            test::recording_user_port user;
            const auto run = scripts::run_step_on_each(tools::builtin_tools(), c.word, c.line, {in}, user);
            ASSERT_TRUE(run.error.empty()) << run.error;
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
            ASSERT_FALSE(user.messages.empty());
            const std::string& said = user.messages.back();
            const bool side = said.find(side_text) != std::string::npos;
            const bool tumble = said.find(tumble_text) != std::string::npos;
            ASSERT_NE(side, tumble) << said;
            const fs::path out = run.reports[0].output;
            EXPECT_QPDF_CHECK_OK(out);
            const auto words = test::words_of(out);
            const auto sizes = test::pdfinfo_page_sizes(out);
            int fronts = 0;
            for (int p = 1; p + 1 <= int(sizes.size()); p += 2) {
                double w = sizes[std::size_t(p - 1)].width, h = sizes[std::size_t(p - 1)].height;
                if (sizes[std::size_t(p - 1)].rotate % 180 != 0) std::swap(w, h);
                // A folded sheet holds fronts and backs on either side: the
                // fronts of each side are looked for behind, on the other.
                for (const auto& [f, b] : {std::pair{p, p + 1}, std::pair{p + 1, p}}) {
                    if (c.top_bound) {
                        fronts += top_bound_backed(words, f, b, h);
                        continue;
                    }
                    const auto r = test::check_backing(
                        words, f, b, w, h, side ? test::sheet_turn::side : test::sheet_turn::tumble);
                    EXPECT_EQ(r.backed, r.fronts)
                        << "fronts on " << f << ", backs on " << b << ": " << r.text();
                    fronts += r.fronts;
                }
            }
            EXPECT_EQ(fronts, c.pages / 2);
        }
    }
}

TEST(sheet_turn_named, messages_and_descriptions_name_the_turn) {
    struct row {
        const char* word;
        const char* line;
        int pages;
        const char* message;
    } rows[] = {
        // 90 x 55 cards: the 8 page portrait template's block stands upright
        // and backs page 2 above page 1, turned: a tumble; the landscape
        // one lays its block sideways, and so turns over the side edge.
        {"signature", "signature_type~0|job_desc~Job", 8,
         "Folded Signature cards_8 Portrait.pdf file created.\rTumble over the gripper edge."},
        {"signature", "signature_type~1|job_desc~Job", 8,
         "Folded Signature cards_8 Landscape.pdf file created.\rTurn over the side edge."},
        {"signature", "signature_type~8|job_desc~Job", 32,
         "Folded Signature cards_32 Portrait.pdf file created.\rTurn over the side edge.\r"
         "Fold the sheets of a set together as one."},
        {"centre_pin", "hor~1,0|desc~Job", 8,
         "Imposed file cards_imposed.pdf created.\rTurn over the side edge."},
        {"centre_pin", "hor~0,1|desc~Job", 8,
         "Imposed file cards_imposed.pdf created.\rTumble over the gripper edge."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, test::front_back_cards(r.pages, 90, 55));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.word, r.line, {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), r.message);
        // The sheet says it too, after the job description.
        std::string text;
        for (const auto& page : test::words_of(run.reports[0].output).pages)
            for (const auto& w : page) text += w.text + " ";
        const std::string said = r.message;
        const std::string turn = said.find(side_text) != std::string::npos ? side_text : tumble_text;
        EXPECT_NE(text.find("Job"), std::string::npos);
        EXPECT_NE(text.find(turn), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace orvane
