// The back-up check against cards whose places are known: the fixture's
// words read back where they were drawn, whatever the page's turn, and
// backs mirrored by hand are found behind their fronts (and moved ones not).
#include <gtest/gtest.h>

#include "support/backing.h"
#include "support/pdf_tools.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

constexpr double mm(double v) { return v * 72 / 25.4; }

TEST(backing_cards, words_read_upright_at_the_centre_of_each_shown_page) {
    const fs::path dir = fs::path(testing::TempDir()) / "backing_cards";
    fs::create_directories(dir);
    for (int rotate : {0, 90, 180, 270}) {
        const fs::path file = dir / ("cards" + std::to_string(rotate) + ".pdf");
        write_bytes(file, front_back_cards(4, 90, 55, rotate));
        EXPECT_QPDF_CHECK_OK(file);
        const auto words = words_of(file);
        ASSERT_EQ(words.pages.size(), 4u) << rotate;
        for (int p = 0; p < 4; ++p) {
            const auto cards = card_words(words.pages[std::size_t(p)], p % 2 == 0);
            ASSERT_EQ(cards.size(), 1u) << rotate << " page " << p + 1;
            EXPECT_EQ(cards[0].card, std::to_string(p / 2 + 1));
            EXPECT_NEAR(cards[0].cx, mm(45), 1.0) << rotate;
            EXPECT_NEAR(cards[0].cy, mm(27.5), 1.0) << rotate;
            // pdftotext measures from the top: the head word stands above.
            EXPECT_LT(cards[0].hy, -mm(10)) << rotate;
            EXPECT_NEAR(cards[0].hx, 0, 1.0) << rotate;
        }
    }
}

placed_word at(const std::string& text, double cx, double cy) {
    return {text, {cx - 5, cy - 3, cx + 5, cy + 3}};
}

TEST(backing_check, finds_mirrored_backs_and_names_the_rest) {
    // A 300 x 200 pt sheet. Card 1's front at (50, 100) with its head up;
    // over the side edge its back is at (250, 100), head up; tumbled, at
    // (50, 100) mirrored up the sheet, head down.
    struct row {
        const char* name;
        sheet_turn turn;
        double bx, by, bhy;
        int backed;
    } rows[] = {
        {"side turn, behind", sheet_turn::side, 250, 100, -20, 1},
        {"side turn, off by 16 pt", sheet_turn::side, 234, 100, -20, 0},
        {"side turn, upside down", sheet_turn::side, 250, 100, 20, 0},
        {"tumble, behind", sheet_turn::tumble, 50, 100, 20, 1},
        {"tumble, head up", sheet_turn::tumble, 50, 100, -20, 0},
    };
    for (const auto& r : rows) {
        file_words w;
        w.pages.push_back({at("F1", 50, 100), at("hF1", 50, 80)});
        w.pages.push_back({at("B1", r.bx, r.by), at("hB1", r.bx, r.by + r.bhy)});
        const auto report = check_backing(w, 1, 2, 300, 200, r.turn);
        EXPECT_EQ(report.backed, r.backed) << r.name << "\n" << report.text();
        EXPECT_EQ(report.fronts, 1) << r.name;
        EXPECT_EQ(int(report.faults.size()), 1 - r.backed) << r.name;
    }
}

}  // namespace
}  // namespace orvane::test
