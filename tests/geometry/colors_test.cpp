/*
 * Checks the colour popup and the CMYK texts behind it. A row is found by name or index and gives
 * a stored text of four fractions, with the custom row asking a callback for its text. Stored
 * fractions become percent texts for the fields, and percents become stored text, a preview colour
 * and slider positions. Fractions run from 0 to 1 and percents from 0 to 100, so each test depends
 * on which of the two scales its function takes.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "geometry/colors.h"

namespace orvane::geometry {
namespace {

TEST(ColorRows, NamesAndValuesInPopupOrder) {
    const char* names[] = {"Black",   "White",  "Red",     "Green",   "Blue",   "Cyan",
                           "Magenta", "Yellow", "Gray 20", "Gray 50", "Custom", "None"};
    ASSERT_EQ(color_rows.size(), 12u);
    // The order matters as well as the names, because other tests here address rows by number,
    // such as 2 for Red and 9 for Gray 50.
    for (std::size_t i = 0; i < color_rows.size(); ++i) EXPECT_EQ(color_rows[i].name, names[i]);
    EXPECT_EQ(color_row_cmyk(0), "0 0 0 1");
    EXPECT_EQ(color_row_cmyk(2), "0 1 1 0");
    EXPECT_EQ(color_row_cmyk(8), "0 0 0 .2");
    EXPECT_EQ(color_row_cmyk(9), "0 0 0 .5");
    EXPECT_EQ(color_row_cmyk(none_row), "0 0 0 0");
}

TEST(ColorRows, LookupIgnoresCaseAndFallsBackToBlack) {
    EXPECT_EQ(color_row_index("Gray 50"), 9);
    EXPECT_EQ(color_row_index("gray 50"), 9);
    EXPECT_EQ(color_row_index("CUSTOM"), custom_row);
    EXPECT_EQ(color_row_index("None"), none_row);
    EXPECT_EQ(color_row_index("Purple"), black_row);
    EXPECT_EQ(color_row_index(""), black_row);
    // The whole name has to match: "Gray" is only the start of two rows and so falls back to
    // Black.
    EXPECT_EQ(color_row_index("Gray"), black_row);
    // An index that is no row answers Black instead of reading past the table.
    EXPECT_EQ(color_row_cmyk(-1), "0 0 0 1");
    EXPECT_EQ(color_row_cmyk(12), "0 0 0 1");
}

TEST(ColorRows, ValueOfARowAsTheFormsKeepIt) {
    EXPECT_EQ(color_row_value(black_row, {}), "0 0 0 1");
    EXPECT_EQ(color_row_value(2, {}), "0 1 1 0");
    EXPECT_EQ(color_row_value(none_row, {}), "0 0 0 0");
    // Custom asks the window; without one (replay) it gives nothing.
    EXPECT_EQ(color_row_value(custom_row, {}), "");
    int asked = 0;
    EXPECT_EQ(color_row_value(custom_row, [&asked] { return ++asked, std::string(".1 .2 .3 .4"); }),
              ".1 .2 .3 .4");
    // One choice puts the question once; a second call would ask the user twice.
    EXPECT_EQ(asked, 1);
    // An index outside the table gives empty text here, unlike color_row_cmyk, which answers Black
    // for the same index.
    EXPECT_EQ(color_row_value(-1, {}), "");
    EXPECT_EQ(color_row_value(12, {}), "");
}

TEST(ColorRows, CustomChosenAgainAsksAnew) {
    struct settings {
        int cut_color_picker = 0;
        std::string cut_mark_color = "0 0 0 1";
    } s;
    struct form {
        settings& s;
        std::function<std::string()> custom;
        void set_cut_color(int row) {
            // This form ignores a row it already shows, so setting the custom row twice would
            // never ask again by itself. choose_cut_color has to bring about the second question
            // in spite of this return.
            if (row == s.cut_color_picker) return;
            s.cut_color_picker = row;
            s.cut_mark_color = color_row_value(row, custom);
        }
    };
    std::string answer = ".5 0 0 0";
    // The answer is captured by reference, so changing it below changes what the next question
    // returns.
    const std::function<std::string()> ask = [&answer] { return answer; };
    form f{s, ask};
    choose_cut_color(f, s, 2, ask);
    EXPECT_EQ(s.cut_mark_color, "0 1 1 0");
    choose_cut_color(f, s, custom_row, ask);
    EXPECT_EQ(s.cut_mark_color, ".5 0 0 0");
    answer = "0 .5 0 0";
    choose_cut_color(f, s, custom_row, ask);  // the same row, asked again
    EXPECT_EQ(s.cut_mark_color, "0 .5 0 0");
    // The row before Custom is Gray 50, a fixed row, so its own value is stored and the answer is
    // not used.
    choose_cut_color(f, s, custom_row - 1, ask);
    EXPECT_EQ(s.cut_mark_color, "0 0 0 .5");
    // A marker no row can produce: it survives only if choosing the same fixed row writes nothing.
    s.cut_mark_color = "kept";
    choose_cut_color(f, s, custom_row - 1, ask);  // a fixed row again: no change
    EXPECT_EQ(s.cut_mark_color, "kept");
}

TEST(ColorRows, ChosenByNameOnlyAChangeOfRowRewrites) {
    std::string row_name = "Black", cmyk = "typed";
    choose_named_color("black", row_name, cmyk, {});
    EXPECT_EQ(cmyk, "typed");  // the row it shows: nothing raised
    choose_named_color("None", row_name, cmyk, {});
    EXPECT_EQ(row_name, "None");
    EXPECT_EQ(cmyk, "0 0 0 0");
    // An unknown name counts as Black. The row shown is None, so this is a change and the colour
    // is rewritten.
    choose_named_color("no such colour", row_name, cmyk, {});
    EXPECT_EQ(row_name, "Black");
    EXPECT_EQ(cmyk, "0 0 0 1");
    choose_named_color("custom", row_name, cmyk, [] { return std::string("0 0 .3 0"); });
    EXPECT_EQ(row_name, "Custom");
    EXPECT_EQ(cmyk, "0 0 .3 0");
}

// Percents are held to 0 to 100 and rounded to whole hundredths: 12.7 gives .13, 0.5 goes up to
// .01 and 0.4 down to 0. The ends are written as plain 0 and 1, without a decimal point.
TEST(CmykText, InksOfStoredColour) {
    struct Case {
        double percent;
        const char* text;
    } cases[] = {
        {0, "0"},      {100, "1"},  {65, ".65"},   {5, ".05"}, {20, ".20"}, {0.4, "0"},   {99.6, "1"},
        {12.7, ".13"}, {50, ".50"}, {99.4, ".99"}, {-5, "0"},  {250, "1"},  {0.5, ".01"},
    };
    for (const auto& c : cases) EXPECT_EQ(cmyk_ink_text(c.percent), c.text) << c.percent;
    EXPECT_EQ(cmyk_text(65, 0, 100, 0), ".65 0 1 0");
    EXPECT_EQ(cmyk_text(0, 0, 0, 0), "0 0 0 0");
    EXPECT_EQ(cmyk_text(0, 0, 0, 100), "0 0 0 1");
}

TEST(CmykText, PercentTextsOnOpening) {
    struct Case {
        double fraction;
        const char* text;
    } cases[] = {
        {0.2, "20"},
        {0.57, "57"},
        {0.655, "65.5"},
        {1, "100"},
        {0, "0"},
        {0.05, "5"},
        {0.123456789, "12.34568"},
        {-0.5, "-50"},
        {12345, "1234500"},
        {1e-12, "0.0000000001"},
        {1e-20, "0"},
    };
    // In double precision 0.57 x 100 falls just below 57, so the text has to be rounded to read
    // "57". Small values are written without an exponent, and nothing is held to range: -0.5 gives
    // "-50".
    for (const auto& c : cases) EXPECT_EQ(percent_text(c.fraction), c.text) << c.fraction;
}

TEST(CmykText, FieldTextsFromStoredColour) {
    using texts = std::array<std::string, 4>;
    EXPECT_EQ(cmyk_percent_texts("0 0 0 1"), (texts{"0", "0", "0", "100"}));
    EXPECT_EQ(cmyk_percent_texts("0 0 0 .2"), (texts{"0", "0", "0", "20"}));
    EXPECT_EQ(cmyk_percent_texts(".65 0 1 0"), (texts{"65", "0", "100", "0"}));
    // Inks left out at the end count as 0, so the result has four texts even for a shorter colour.
    EXPECT_EQ(cmyk_percent_texts(".655 .57"), (texts{"65.5", "57", "0", "0"}));
    // Items are split at single blanks: a double blank leaves an empty item.
    EXPECT_EQ(cmyk_percent_texts(".1  .3 .4"), (texts{"10", "0", "30", "40"}));
    EXPECT_EQ(cmyk_percent_texts("x"), (texts{"0", "0", "0", "0"}));
}

TEST(CmykPreview, ChannelsFollowInkAndBlack) {
    struct Case {
        double c, m, y, k;
        rgb expected;
    } cases[] = {
        {0, 0, 0, 0, {255, 255, 255}},
        {0, 0, 0, 100, {0, 0, 0}},
        {100, 0, 0, 0, {0, 255, 255}},
        // 2.55 x 50 is just below 127.5 in double precision.
        {0, 0, 0, 50, {128, 128, 128}},
        // 2.55 x 10 is 25.5 and rounds away from zero.
        {0, 0, 0, 10, {229, 229, 229}},
        {60, 0, 0, 60, {0, 102, 102}},
        {12.7, 0, 0, 0, {224, 255, 255}},
        {-50, 0, 0, 0, {255, 255, 255}},
        {1e300, 0, 0, 1e300, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cmyk_preview(c.c, c.m, c.y, c.k), c.expected) << c.c << " " << c.k;
    }
}

TEST(CmykQuestion, BlackFullWithOtherInks) {
    EXPECT_FALSE(black_question_needed(0, 0, 0, 100));
    EXPECT_TRUE(black_question_needed(0, 0, 1, 100));
    EXPECT_TRUE(black_question_needed(0.5, 0, 0, 100));
    EXPECT_FALSE(black_question_needed(20, 0, 0, 99.9));
    EXPECT_TRUE(black_question_needed(0, 30, 0, 100.0));
}

TEST(CmykSlider, WholeAndHeldToRange) {
    EXPECT_EQ(slider_percent(12.7), 12);
    EXPECT_EQ(slider_percent(-3), 0);
    EXPECT_EQ(slider_percent(150), 100);
    // A double this large does not fit an int, so the value must be held to the range before it is
    // converted.
    EXPECT_EQ(slider_percent(1e300), 100);
}

}  // namespace
}  // namespace orvane::geometry
