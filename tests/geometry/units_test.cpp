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
    const std::pair<const char*, std::optional<unit>> rows[] = {
        {"8.5in", unit::in}, {"2 CM", unit::cm}, {"mm", unit::mm},       {"12", std::nullopt},
        {"m", std::nullopt}, {"", std::nullopt}, {"3in ", std::nullopt}, {"5pt", std::nullopt},
    };
    for (const auto& [text, u] : rows) EXPECT_EQ(unit_of_ending(text), u) << text;
}

TEST(fixed_unit_conversions, give_point_texts) {
    struct row {
        std::string text;
        const char* expected;
    };
    const row rows[] = {
        {mm(210), "595.28"}, {mm(297), "841.89"},   {mm(25.4), "72"},     {mm(0), "0"},
        {mm(-5), "-14.17"},  {smm(-8), "-22.68"},   {smm(25.4), "72.00"}, {smm(0), "0.00"},
        {cms(21), "595.28"}, {cms(29.7), "841.89"}, {inch(8.5), "612"},   {inch(11.69), "841.68"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.text, r.expected);
}

TEST(points, convert_from_the_preferred_unit) {
    struct row {
        double length;
        unit u;
        const char* magnitude;
        const char* signed_text;
    };
    const row rows[] = {
        {210, unit::mm, "595.28", "595.28"},
        {-5, unit::mm, "14.17", "-14.17"},
        {8.5, unit::in, "612", "612"},
        {-0.5, unit::in, "36", "-36"},
        {29.7, unit::cm, "841.89", "841.89"},
        {-2.1, unit::cm, "59.53", "-59.53"},
        {0, unit::mm, "0", "0"},
        {-0.001, unit::mm, "0", "0"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(points(r.length, r.u), r.magnitude) << r.length << unit_text(r.u);
        EXPECT_EQ(spoints(r.length, r.u), r.signed_text) << r.length << unit_text(r.u);
    }
}

TEST(pref_units, converts_points_back_rounded_to_two_decimals) {
    EXPECT_EQ(pref_units(595.28, unit::mm), 210);  // 210.0016 before rounding
    EXPECT_EQ(pref_units(595.28, unit::in), 8.27);
    EXPECT_EQ(pref_units(595.28, unit::cm), 21);
    EXPECT_EQ(pref_units(612, unit::mm), 215.9);
    // The round trip of a length typed in millimetres.
    for (const double v : {210.0, 297.0, 12.5, 3.0, 1000.0})
        EXPECT_EQ(pref_units(read_number(mm(v)), unit::mm), v) << v;
}

TEST(round_decimal, rounds_the_binary_product) {
    EXPECT_EQ(round_decimal(2.345, 2), 2.35);  // 234.50000000000003
    EXPECT_EQ(round_decimal(1.005, 2), 1);     // 100.49999999999999
    EXPECT_EQ(round_decimal(-2.5, 0), -3);
    EXPECT_EQ(round_decimal(841.8897637795275, 2), 841.89);
}

TEST(convert_units, normalises_typed_lengths) {
    struct row {
        const char* text;
        unit u;
        const char* expected;
    };
    const row rows[] = {
        {"8.5in", unit::mm, "215.90"},
        {"2.5 cm", unit::mm, "25.00"},
        {"10MM", unit::mm, "10.00"},
        {"210mm", unit::in, "8.27"},
        {"21cm", unit::in, "8.27"},
        {"3in", unit::in, "3.00"},
        {"210mm", unit::cm, "21.00"},
        {"8.5in", unit::cm, "21.59"},
        {"4cm", unit::cm, "4.00"},
        // A final digit makes the whole text a plain number, whatever the unit.
        {"12", unit::in, "12.00"},
        {"-3.5", unit::mm, "-3.50"},
        {"10mm5", unit::mm, "10.00"},
        // A bare unit name clears the field.
        {"mm", unit::mm, ""},
        {"in", unit::cm, ""},
        {" cm ", unit::in, ""},
        {"IN", unit::mm, ""},
        // No unit name at the end.
        {"12pt", unit::mm, "0"},
        {"12.", unit::mm, "0"},
        {"12 ", unit::mm, "0"},
        {"", unit::mm, "0"},
        {"10 mm ", unit::mm, "0"},
        {"max", unit::mm, "0"},
        {"1,5cm", unit::mm, "10.00"},  // the comma ends the number
        {"min", unit::mm, "0.00"},     // "in" of the number 0
        {"-2in", unit::mm, "-50.80"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(convert_units(r.text, r.u), r.expected) << '"' << r.text << "\" " << unit_text(r.u);
}

TEST(convert_unitsd, writes_the_chosen_number_of_decimals) {
    struct row {
        const char* text;
        unit u;
        int decimals;
        const char* expected;
    };
    const row rows[] = {
        {"0.125in", unit::mm, 3, "3.175"}, {"2cm", unit::mm, 3, "20.000"},   {"1.5mm", unit::cm, 3, "0.150"},
        {"1in", unit::cm, 3, "2.540"},     {"25.4mm", unit::in, 3, "1.000"}, {"0.3", unit::in, 3, "0.300"},
        {"12.6mm", unit::mm, 0, "13"},     {"12pt", unit::mm, 3, "0"},
    };
    for (const auto& r : rows) EXPECT_EQ(convert_unitsd(r.text, r.decimals, r.u), r.expected) << r.text;
}

}  // namespace orvane::geometry
