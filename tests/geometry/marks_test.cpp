/*
 * Checks the exact operator text the mark functions write into a page's content, without rendering
 * anything. Most expected texts are put together from shared tables of lines: concat chains the
 * parts, join_cr ends each line with CR, and the result is compared as one string, so a changed
 * space or third decimal fails. Other tests look at single lines, search for fragments or count
 * operators where a whole text would hide the point. expect_balanced runs over the finished marks,
 * because an unmatched q or Q would change the drawing state of whatever follows.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "base/limits.h"
#include "geometry/marks.h"

namespace orvane::geometry {

namespace {

// The lines of a mark text, split at CR; the last piece is what follows the
// last CR (empty when the text ends with CR).
std::vector<std::string> lines(const std::string& text) {
    // A text with n CRs gives n + 1 pieces: "a\rb\r" gives "a", "b" and "".
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
        out.push_back(text.substr(start, cr - start));
    out.push_back(text.substr(start));
    return out;
}

// The last line gets its CR too, as a finished mark has it; splitting the result with lines()
// gives one empty piece more than went in.
std::string join_cr(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\r";
    return out;
}

// The search goes on one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every "q" has its "Q", never closed before it is opened, and nothing but
// operators of marks: no LF.
void expect_balanced(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A letter counts as an operator only between spaces, CRs or the ends of the text.
        const bool alone = (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\r') &&
                           (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\r');
        if (!alone) continue;
        if (text[i] == 'q') ++depth;
        if (text[i] == 'Q') {
            --depth;
            // A failed ASSERT leaves this helper only; the calling test runs on.
            ASSERT_GE(depth, 0) << "Q before its q at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

// The circle of the registration marks, centre (0, 0) and diameter 3 mm
// (8.503937 pt, never the 8.5 of its two-decimal text),
// as it stands after "q 1 1 1 1 K .25 w ".
const std::vector<std::string> circle_lines = {
    "1 0 0 1 -4.252 -4.252 cm",          "0 4.252 m",
    "0 6.600 1.904 8.504 4.252 8.504 c", "6.600 8.504 8.504 6.600 8.504 4.252 c",
    "8.504 1.904 6.600 0 4.252 0 c",     "1.904 0 0 1.904 0 4.252 c  s Q",
};

// Lines 2 to 9 of a register target: the magenta, yellow and black patches,
// the step to the centre, the circle, the crosshair and the step beyond it.
std::vector<std::string> target_middle_lines() {
    // The target starts 59.528 left of its centre. Four patches of 11.339 (the cyan one stands on
    // the line before these) and the step of 14.173 add up to that, so the circle and crosshair
    // fall on the centre.
    std::vector<std::string> v = {
        "0 1 0 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
        "0 0 1 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
        "0 0 0 1 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
        "1 0 0 1 14.173 0.000 cm ",
        "q 1 1 1 1 K .25 w " + circle_lines[0],
    };
    // The circle's first line already stands behind the pen setup above, hence begin() + 1.
    v.insert(v.end(), circle_lines.begin() + 1, circle_lines.end());
    // The Q that ends the circle drops its colour, line width and shift to the corner, so the
    // crosshair sets its pen again and is drawn around the centre.
    v.push_back("1 1 1 1 K .25 w -11.34 0 m 11.34 0 l s");
    v.push_back(".25 w 0 -5.67 m 0 5.67 l s");
    v.push_back("1 0 0 1 14.173 0.000 cm ");
    return v;
}

// The right half: the same four patches at half strength. The closing Q matches the q that opens
// the target's first line.
const std::vector<std::string> tint_lines = {
    ".5 0 0 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
    "0 .5 0 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
    "0 0 .5 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
    "0 0 0 .5 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ",
    " Q",
};

// C, M, Y and K as strokes 2 wide, each cell 14.173 after the one before. The two literals of the
// M have no comma between them and form one line, so there are eight lines here.
const std::vector<std::string> letter_lines = {
    "2 w 1 0 0 0 K 8.5 -4.67 m 1 -4.67 l 1 4.67 l 8.5 4.67 l S",
    "1 0 0 1 14.173 0.000 cm ",
    "0 1 0 0 K 0 -5.67 m 0 5.67 l S 0 4.67 m 11.34 4.67 l S 11.34 5.67 m 11.34 -5.67 l S "
    "5.67 5.67 m 5.67 -5.67 l S",
    "1 0 0 1 14.173 0.000 cm ",
    "0 0 1 0 K 0 4.67 m 5.67 0 l 11.34 4.67 l S 5.67 0 m 5.67 -5.67 l S",
    "1 0 0 1 14.173 0.000 cm ",
    "0 0 0 1 K 0 -5.67 m 0 5.67 l S 0 0 m 8.5 4.67 l S 0 0 m 8.5 -4.67 l S",
    " Q",
};

// Kept apart from the other patches because it shares a line with the operators that place the
// target.
const char* first_cyan = "1 0 0 0 k 0 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm ";

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(draw_circle, builds_four_bezier_curves_around_the_centre) {
    // With radius 4.25 the control points lie 0.5523 × 4.25 = 2.347 either side of the middle:
    // 4.25 + 2.347 = 6.597 and 4.25 - 2.347 = 1.903. The path starts at the left edge and runs
    // over the top. No painting operator ends it, so the caller can stroke or fill.
    const std::string expected =
        "1 0 0 1 -4.250 -4.250 cm\r0 4.250 m\r"
        "0 6.597 1.903 8.500 4.250 8.500 c\r"
        "6.597 8.500 8.500 6.597 8.500 4.250 c\r"
        "8.500 1.903 6.597 0 4.250 0 c\r"
        "1.903 0 0 1.903 0 4.250 c ";
    EXPECT_EQ(draw_circle(0, 0, 8.5), expected);
}

TEST(draw_circle, moves_to_the_bounding_square_and_keeps_six_lines) {
    // Centre less radius: -10 - 2 = -12 and 5 - 2 = 3.
    EXPECT_EQ(lines(draw_circle(-10, 5, 4))[0], "1 0 0 1 -12.000 3.000 cm");
    const auto zero = lines(draw_circle(7, 8, 0));
    ASSERT_EQ(zero.size(), 6u);
    EXPECT_EQ(zero[0], "1 0 0 1 7.000 8.000 cm");
    EXPECT_EQ(zero[5], "0.000 0 0 0.000 0 0.000 c ");
    // With no q of its own, the path's shift stays in force until the caller restores the state.
    EXPECT_EQ(draw_circle(0, 0, 8.5).find('q'), std::string::npos);  // a path only
}

TEST(register_mark, matches_its_known_text) {
    // The turn follows the move to (100, 200), so the mark turns clockwise about its own centre.
    std::vector<std::string> expected = {"q 1 0 0 1 100.000 200.000 cm  0 -1 1 0 0 0 cm  q 1 1 1 1 K .25 w " +
                                         circle_lines[0]};
    expected.insert(expected.end(), circle_lines.begin() + 1, circle_lines.end());
    expected.push_back("1 1 1 1 K .25 w -11.34 0 m 11.34 0 l s");
    expected.push_back(".25 w 0 -5.67 m 0 5.67 l s");
    expected.push_back(" Q");
    const std::string mark = register_mark(100, 200, 90);
    EXPECT_EQ(mark, join_cr(expected));
    expect_balanced(mark);
}

TEST(register_mark, writes_no_rotation_for_angle_zero_and_signs_negative_places) {
    EXPECT_EQ(lines(register_mark(100, 200, 0))[0],
              "q 1 0 0 1 100.000 200.000 cm q 1 1 1 1 K .25 w 1 0 0 1 -4.252 -4.252 cm");
    EXPECT_EQ(lines(register_mark(-12.5, 0, 0))[0].substr(0, 29), "q 1 0 0 1 -12.500 0.000 cm q ");
    // A tiny angle still writes a rotation, even one that rounds to no turn.
    EXPECT_NE(register_mark(0, 0, 0.001).find("1 0 0 1 0.000 0.000 cm  1 0 0 1 0 0 cm  q 1 1 1 1 K"),
              std::string::npos);
    EXPECT_NE(register_mark(0, 0, -90).find("0 1 -1 0 0 0 cm"), std::string::npos);
}

TEST(register_mcmykd, matches_its_known_text) {
    std::vector<std::string> expected = {"q 1 0 0 1 300.000 500.000 cm q 1 1 1 1 K .25 w " + circle_lines[0]};
    expected.insert(expected.end(), circle_lines.begin() + 1, circle_lines.end());
    expected.push_back("1 1 1 1 K .25 w -11.34 0 m 11.34 0 l s");
    expected.push_back(".25 w 0 -5.67 m 0 5.67 l s");
    // The right run comes first. Each run has its own q and Q, so the left one starts from the
    // centre again. Only the steps change sign, as each patch is drawn around its own origin.
    for (const char* sign : {"", "-"}) {
        expected.push_back(std::string("q 1 0 0 1 ") + sign + "19.843 0.000 cm ");
        for (const char* colour : {"1 0 0 0 k ", "0 1 0 0 k ", ".65 .57 .50 0 k ", "0 0 0 .7 k "})
            expected.push_back(std::string(colour) + " -5.67 -5.67 11.34 11.34 re f 1 0 0 1 " + sign +
                               "11.339 0.000 cm ");
        expected.push_back(" Q");
    }
    expected.push_back(" Q");
    const std::string bar = register_mcmykd(300, 500, 0, 100);
    EXPECT_EQ(bar, join_cr(expected));
    expect_balanced(bar);
}

TEST(register_mcmykd, patches_per_run_follow_the_width) {
    struct row {
        double width;
        std::size_t per_run;
    };
    // Centres lie at 19.84 + (n - 1) × 11.34. For 200, half is 100: the eighth (99.21) is inside,
    // the ninth (110.55) is the first beyond and ends the run. For 160, the sixth (76.54) is still
    // inside 80, but the seventh (87.87) would begin a new row beyond it.
    const row rows[] = {
        // The first centre lies 7 mm (19.842520 pt) out: a width of 39.68
        // still holds none beyond its half, 39.69 does.
        {-50, 1}, {0, 1},    {39.68, 1}, {39.69, 2}, {40, 2},
        {100, 4}, {160, 6},  {175.6, 6},  // a row whose first centre lies beyond half the width is not begun
        {176, 8},                         // once the seventh patch is drawn the eighth follows
        {200, 9}, {500, 22},
    };
    for (const auto& r : rows) {
        const std::string bar = register_mcmykd(0, 0, 0, r.width);
        EXPECT_EQ(occurrences(bar, " re f "), 2 * r.per_run) << r.width;
        expect_balanced(bar);
    }
}

TEST(register_mcmykd, the_left_run_repeats_the_colour_order_and_tints_follow) {
    // A width of 200 gives nine patches a run, enough to reach past the six full colours into the
    // tints.
    const std::string bar = register_mcmykd(0, 0, 0, 200);
    const auto l = lines(bar);
    // Lines 9.. hold the right run: its seventh patch is the cyan tint.
    EXPECT_EQ(l[9 + 6].substr(0, 11), ".5 0 0 0 k ");
    const std::size_t left = bar.find("q 1 0 0 1 -19.843 0.000 cm ");
    ASSERT_NE(left, std::string::npos);
    // 28 is the length of the run's opening text, 27 characters, plus its CR.
    EXPECT_EQ(bar.substr(left + 28, 11), "1 0 0 0 k  ");
}

TEST(register_mcmykd, a_width_that_is_no_number_cannot_run_without_end) {
    // No centre lies beyond half of infinity, and comparisons with NaN are false, so the width
    // cannot end these runs; the expected count is the patch limit for each of the two.
    for (const double w :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        const std::string bar = register_mcmykd(0, 0, 0, w);
        EXPECT_EQ(occurrences(bar, " re f "), 2u * base::limits::max_colour_bar_patches) << w;
        expect_balanced(bar);
    }
}

TEST(register_colord, matches_its_known_text) {
    auto expected =
        concat({"q 1 0 0 1 100.000 200.000 cm  1 0 0 1 -59.528 0.000 cm  " + std::string(first_cyan)},
               target_middle_lines());
    expected = concat(expected, tint_lines);
    const std::string target = register_colord(100, 200, 0);
    EXPECT_EQ(target, join_cr(expected));
    expect_balanced(target);
    // 14 is the opening line, eight lines of the middle and five of the tints, counting the circle
    // as one line.
    EXPECT_EQ(occurrences(target, "\r"), 14u + 5u);  // five inside the circle
}

TEST(register_colord, puts_the_rotation_between_the_translations) {
    // The shift of -59.528 comes after the turn and so runs along the turned axis, which keeps the
    // target's centre on its anchor. Before the turn, it would make the target swing about its
    // left end.
    EXPECT_EQ(
        lines(register_colord(-12.5, 0, 90))[0],
        "q 1 0 0 1 -12.500 0.000 cm  0 -1 1 0 0 0 cm   1 0 0 1 -59.528 0.000 cm  " + std::string(first_cyan));
}

TEST(register_cmykd, matches_its_known_text_and_shares_the_first_half) {
    auto expected =
        concat({"q 1 0 0 1 100.000 200.000 cm  1 0 0 1 -59.528 0.000 cm  " + std::string(first_cyan)},
               target_middle_lines());
    expected = concat(expected, letter_lines);
    const std::string target = register_cmykd(100, 200, 0);
    EXPECT_EQ(target, join_cr(expected));
    expect_balanced(target);
    EXPECT_EQ(occurrences(target, "\r"), 17u + 5u);
    EXPECT_EQ(occurrences(target, " w "), 4u);  // .25 w three times, the letter width once
    const std::string colour = register_colord(100, 200, 45);
    const std::string letters = register_cmykd(100, 200, 45);
    // The first tint marks the end of the common half. An angle of 45 brings the rotation into the
    // comparison.
    const std::size_t shared = colour.find(".5 0 0 0 k");
    EXPECT_EQ(colour.substr(0, shared), letters.substr(0, shared));
}

// The pair's targets stand 50 mm either side of the anchor, 141.732 pt by
// hand (50 / 25.4 x 72 = 141.7323); through two decimals they stood at 141.730.
TEST(register_ccmykd, matches_its_known_text) {
    auto expected = concat({"q 1 0 0 1 100.000 200.000 cm 1 0 0 1 -141.732 0.000 cm  "
                            "1 0 0 1 -59.528 0.000 cm  " +
                            std::string(first_cyan)},
                           target_middle_lines());
    expected = concat(expected, tint_lines);
    // The first target's Q has undone its placement, so the second moves to the anchor anew before
    // stepping to the other side.
    expected = concat(expected, {"q 1 0 0 1 100.000 200.000 cm 1 0 0 1 141.732 0.000 cm  "
                                 "1 0 0 1 -59.528 0.000 cm  " +
                                 std::string(first_cyan)});
    expected = concat(expected, target_middle_lines());
    expected = concat(expected, letter_lines);
    const std::string pair = register_ccmykd(100, 200, 0);
    EXPECT_EQ(pair, join_cr(expected));
    expect_balanced(pair);
}

TEST(register_ccmykd, turns_both_targets_about_the_anchor) {
    const std::string pair = register_ccmykd(0, 0, 90);
    EXPECT_EQ(occurrences(pair, "1 0 0 1 0.000 0.000 cm  0 -1 1 0 0 0 cm  1 0 0 1 -141.732 0.000 cm  "), 1u);
    EXPECT_EQ(occurrences(pair, "1 0 0 1 0.000 0.000 cm  0 -1 1 0 0 0 cm  1 0 0 1 141.732 0.000 cm  "), 1u);
    // A full turn is still written out as a rotation: " 0 0 cm" is the end of its matrix, while
    // the translations write "0.000".
    EXPECT_NE(register_ccmykd(0, 0, 360).find(" 0 0 cm  1 0 0 1 -141.732"), std::string::npos);
}

}  // namespace orvane::geometry
