/*
 * Pins the exact text of the rotation, translation and line operators for a PDF content stream,
 * and the rounded sines and cosines that the rotation matrices show.
 */
#include <gtest/gtest.h>

#include "geometry/operators.h"

namespace orvane::geometry {

TEST(sin_cos_deg, round_to_four_decimals_with_pi_as_3_14159) {
    struct row {
        double degrees, sine, cosine;
    };
    // With pi as 3.14159 the sine of 180 degrees is about 0.0000027, not 0; rounding to four
    // decimals is what makes the quarter turns exact.
    const row rows[] = {
        {0, 0, 1},    {30, 0.5, 0.866}, {45, 0.7071, 0.7071}, {60, 0.866, 0.5}, {90, 1, 0},
        {180, 0, -1}, {270, -1, 0},     {10, 0.1736, 0.9848}, {-90, -1, 0},     {360, 0, 1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(sin_deg(r.degrees), r.sine) << r.degrees;
        EXPECT_EQ(cos_deg(r.degrees), r.cosine) << r.degrees;
    }
}

TEST(radians, multiplies_by_the_degree_factor) {
    EXPECT_DOUBLE_EQ(radians(90), 1.570795);
    EXPECT_EQ(radians(1), degree_factor);
}

TEST(operator_texts, are_exact_and_end_with_one_blank) {
    struct row {
        std::string text;
        const char* expected;
    };
    // rotate_deg writes cosine, minus sine, sine, cosine, so a positive angle turns clockwise with
    // y pointing up. move pads to three decimals, while linep drops trailing zeros.
    const row rows[] = {
        {rotate_deg(30), "0.866 -0.5 0.5 0.866 0 0 cm "},
        {rotate_deg(45), "0.7071 -0.7071 0.7071 0.7071 0 0 cm "},
        {rotate_deg(90), "0 -1 1 0 0 0 cm "},
        {rotate_deg(-90), "0 1 -1 0 0 0 cm "},
        {rotate_deg(180), "-1 0 0 -1 0 0 cm "},  // the negated zero sine is written "0"
        {rotate_deg(270), "0 1 -1 0 0 0 cm "},
        {rotate_deg(0), "1 0 0 1 0 0 cm "},
        {move(12.5, -3), "1 0 0 1 12.500 -3.000 cm "},
        {move(0, 0), "1 0 0 1 0.000 0.000 cm "},
        {move(12345.6789, 1.23456), "1 0 0 1 12345.679 1.235 cm "},
        {move(-0.0001, 19.84), "1 0 0 1 0.000 19.840 cm "},
        {linep(100, 0, 100, 36.5), "100 0 m 100 36.5 l s "},
        {linep(-0.25, 1e-6, 0.123456, 1e6), "-0.25 0.000001 m 0.123456 1000000 l s "},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.text, r.expected);
        // The size is asserted first because size() - 2 would wrap around on a shorter text.
        ASSERT_GE(r.text.size(), 2u);
        EXPECT_EQ(r.text.back(), ' ');
        EXPECT_NE(r.text[r.text.size() - 2], ' ');
    }
}

}  // namespace orvane::geometry
