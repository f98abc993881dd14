/*
 * Checks that unit names, unit endings, point conversions and decimal rounding agree with one
 * another. Text is turned into a unit, a length in that unit into points, and points back into a
 * length cut to two decimals. Most comparisons are exact on doubles, so the order of the
 * arithmetic counts as well as the result.
 */
#include <gtest/gtest.h>

#include "geometry/number_text.h"
#include "geometry/units.h"

namespace orvane::geometry {

TEST(unit_from_text, ignores_case_and_falls_back_to_millimetres) {
    EXPECT_EQ(unit_from_text("MM"), unit::mm);
    EXPECT_EQ(unit_from_text("In"), unit::in);
    EXPECT_EQ(unit_from_text(" cm "), unit::cm);
    EXPECT_EQ(unit_from_text("pt"), unit::mm);
    EXPECT_EQ(unit_from_text(""), unit::mm);
    for (const unit u : {unit::mm, unit::in, unit::cm}) EXPECT_EQ(unit_from_text(unit_text(u)), u);
}

TEST(unit_of_ending, reads_the_last_two_characters) {
    // A space after the unit counts as one of the two characters: "3in " ends in "n " and so names
    // no unit.
    const std::pair<const char*, std::optional<unit>> rows[] = {
        {"8.5in", unit::in}, {"2 CM", unit::cm}, {"mm", unit::mm},       {"12", std::nullopt},
        {"m", std::nullopt}, {"", std::nullopt}, {"3in ", std::nullopt}, {"5pt", std::nullopt},
    };
    for (const auto& [text, u] : rows) EXPECT_EQ(unit_of_ending(text), u) << text;
}

TEST(to_points, converts_from_the_preferred_unit_exactly) {
    struct row {
        double length;
        unit u;
        double expected;
    };
    // The expected values repeat the arithmetic step by step, because EXPECT_EQ on doubles fails
    // on a difference in the last bit.
    const row rows[] = {
        {210, unit::mm, 210 / 25.4 * 72},
        {-5, unit::mm, -5 / 25.4 * 72},
        {8.5, unit::in, 612},
        {-0.5, unit::in, -36},
        {29.7, unit::cm, 29.7 / 2.54 * 72},
        {0, unit::mm, 0},
        {25.4, unit::mm, 72},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(to_points(r.length, r.u), r.expected) << r.length << unit_text(r.u);
        // The way back may lose a last bit, so it gets a tolerance.
        EXPECT_NEAR(from_points(to_points(r.length, r.u), r.u), r.length, 1e-12)
            << r.length << unit_text(r.u);
    }
}

TEST(pref_units, converts_points_back_rounded_to_two_decimals) {
    EXPECT_EQ(pref_units(595.28, unit::mm), 210);  // 210.0016 before rounding
    // 595.28 / 72 is 8.2677..., which rounds to 8.27.
    EXPECT_EQ(pref_units(595.28, unit::in), 8.27);
    EXPECT_EQ(pref_units(595.28, unit::cm), 21);
    EXPECT_EQ(pref_units(612, unit::mm), 215.9);
    // The round trip of a length typed in millimetres.
    for (const double v : {210.0, 297.0, 12.5, 3.0, 1000.0})
        EXPECT_EQ(pref_units(round_decimal(to_points(v, unit::mm), 2), unit::mm), v) << v;
}

TEST(round_decimal, rounds_the_binary_product) {
    EXPECT_EQ(round_decimal(2.345, 2), 2.35);  // 234.50000000000003
    EXPECT_EQ(round_decimal(1.005, 2), 1);     // 100.49999999999999
    // A half goes away from zero, also below it.
    EXPECT_EQ(round_decimal(-2.5, 0), -3);
    EXPECT_EQ(round_decimal(841.8897637795275, 2), 841.89);
}

}  // namespace orvane::geometry
