#include <gtest/gtest.h>

#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane::geometry {
namespace {

// Points counted by hand: 1 in = 72 pt = 25.4 mm.
constexpr double pt_per_mm = 72 / 25.4;

TEST(ReadLength, ReadsOnePlainNumberInTheFieldsUnitAndANamedUnitExactly) {
    struct Case {
        const char* typed;
        unit u;
        double points;
    } cases[] = {
        {"70.5", unit::mm, 70.5 * pt_per_mm},
        {" 320 ", unit::mm, 320 * pt_per_mm},
        {"32", unit::cm, 320 * pt_per_mm},
        {"13", unit::in, 13 * 72},
        // A unit's name is the exact length it names, in every unit: never
        // the 0.79 in (20.066 mm) of two decimals.
        {"2cm", unit::in, 20 * pt_per_mm},
        {"297mm", unit::in, 297 * pt_per_mm},
        {"297 MM", unit::cm, 297 * pt_per_mm},
        {"8.5in", unit::mm, 8.5 * 72},
        {".5", unit::in, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const length_reading r = read_length("Sheet width", c.typed, c.u);
        ASSERT_TRUE(r.value) << r.refusal;
        EXPECT_NEAR(*r.value, c.points, 1e-9);
        EXPECT_TRUE(r.refusal.empty());
    }
}

TEST(ReadLength, RefusesNamingTheFieldAndTheText) {
    struct Case {
        const char* typed;
        length_allowance allows;
        const char* refusal;
    } cases[] = {
        {"70,5", above_zero, "Sheet width \"70,5\" is not a number."},
        {"320abc", above_zero, "Sheet width \"320abc\" is not a number."},
        {"1e999", above_zero, "Sheet width \"1e999\" is not a number."},
        {"70,5cm", above_zero, "Sheet width \"70,5cm\" is not a number."},
        {"cm", above_zero, "Sheet width \"cm\" is not a number."},
        {"", above_zero, "Sheet width is empty."},
        {"  ", above_zero, "Sheet width is empty."},
        {"0", above_zero, "Sheet width \"0\" is not more than 0."},
        {"-5", above_zero, "Sheet width \"-5\" is not more than 0."},
        {"-5", zero_or_more, "Sheet width \"-5\" is less than 0."},
        {"-2cm", zero_or_more, "Sheet width \"-2cm\" is less than 0."},
        {"max", above_zero, "Sheet width \"max\" is not a number."},
        {"abcdefghijklmnopqrstuvwxyz", above_zero,
         "Sheet width \"abcdefghijklmnopqrstuvwx...\" is not a number."},
        // A control byte is shown, never quoted as a text that reads.
        {"1\x01", above_zero, "Sheet width \"1\\x01\" is not a number."},
        {"\x7F"
         "5",
         above_zero, "Sheet width \"\\x7F5\" is not a number."},
        {"2\x1B"
         "0",
         above_zero, "Sheet width \"2\\x1B0\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const length_reading r = read_length("Sheet width", c.typed, unit::mm, c.allows);
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.refusal, c.refusal);
    }
}

TEST(ReadLength, TakesWhatTheFieldAllows) {
    EXPECT_EQ(read_length("Gutter X", "", unit::mm, zero_or_more).value.value(), 0);
    EXPECT_EQ(read_length("Gutter X", "0", unit::mm, zero_or_more).value.value(), 0);
    EXPECT_NEAR(read_length("Offset", "-5", unit::mm, any_length).value.value(), -5 * pt_per_mm, 1e-9);
    constexpr length_allowance margins{true, false, false, true};
    EXPECT_EQ(read_length("Top", "MAX", unit::mm, margins).value.value(), 0);
}

TEST(ReadPlainNumber, AUnitsNameMakesAPercentageNoNumber) {
    constexpr length_allowance scale{true, false, false, false};
    EXPECT_EQ(read_plain_number("Scale X", "8cm", scale).refusal, "Scale X \"8cm\" is not a number.");
    EXPECT_EQ(read_plain_number("Scale X", "80,5", scale).refusal, "Scale X \"80,5\" is not a number.");
    EXPECT_EQ(read_plain_number("Scale X", "0", scale).refusal, "Scale X \"0\" is not more than 0.");
    EXPECT_TRUE(read_plain_number("Scale X", "80.5", scale).refusal.empty());
    EXPECT_TRUE(read_plain_number("Scale X", "", scale).refusal.empty());
}

TEST(ExactLengthText, TwoDecimalsWhereTheyHoldTheLengthElseEveryDigit) {
    EXPECT_EQ(exact_length_text(10), "10.00");
    EXPECT_EQ(exact_length_text(8.5 * 25.4), "215.90");
    EXPECT_EQ(exact_length_text(2 / 2.54), "0.7874015748031495");  // 2 cm in inches
    EXPECT_EQ(exact_length_text(1.5, 3), "1.500");
    EXPECT_EQ(length_in(exact_length_text(297 / 25.4), unit::in), 297 / 25.4);
}

// A held length shows two decimals and keeps the length behind them.
TEST(HeldLength, ShowsTwoDecimalsAndHoldsTheLengthExactly) {
    held_length typed("2cm");
    typed.hold_unit_name(unit::in);
    EXPECT_EQ(typed.text(), "0.79");
    EXPECT_DOUBLE_EQ(*typed.value(unit::in), 20 / 25.4);
    EXPECT_DOUBLE_EQ(std::stod(typed.line_text()), 20 / 25.4);
    EXPECT_EQ(held_length(typed.line_text()), typed);  // the step line gives it back

    held_length sheet("333.33");
    for (int round = 0; round < 5; ++round) {
        sheet.convert(unit::mm, unit::in);
        EXPECT_EQ(sheet.text(), "13.12");
        sheet.convert(unit::in, unit::cm);
        sheet.convert(unit::cm, unit::mm);
    }
    EXPECT_EQ(sheet.text(), "333.33");
    EXPECT_NEAR(*sheet.value(unit::mm), 333.33, 1e-12);

    // What no length reads as stays as typed, for the run to refuse.
    for (const char* bad : {"70,5", "320abc", "", "max"}) {
        held_length h(bad);
        h.convert(unit::mm, unit::in);
        h.hold_unit_name(unit::in);
        EXPECT_EQ(h.text(), bad);
        EXPECT_FALSE(h.value(unit::in));
    }
    EXPECT_EQ(held_length("3"), held_length("3.00"));
    EXPECT_NE(held_length("3"), held_length("3.01"));
    EXPECT_DOUBLE_EQ(*held_length("8.5in").value(unit::mm), 215.9);
}

// A refusal quotes what was typed, not the two decimals the field shows for
// it: "3.456" held as 3.46 shown, "1cm" as 10.00 in millimetres. A text the
// field shows as it came keeps it; a unit switch makes a new text.
TEST(HeldLength, KeepsTheTextAsTypedBesideTheTextShown) {
    held_length replayed("3.456");
    replayed.hold_shown();
    EXPECT_EQ(replayed.text(), "3.46");
    EXPECT_EQ(replayed.as_typed(), "3.456");
    EXPECT_DOUBLE_EQ(*replayed.value(unit::mm), 3.456);
    const held_length named = held_length::typed("1cm", unit::mm);
    EXPECT_EQ(named.text(), "10.00");
    EXPECT_EQ(named.as_typed(), "1cm");
    const held_length entered = held_length::entered(" 1cm", unit::mm);
    EXPECT_EQ(entered.text(), "10.00");
    EXPECT_EQ(entered.as_typed(), " 1cm");
    for (const char* same : {"3", "3.45", "", "70,5"}) {
        held_length h(same);
        h.hold_shown();
        h.hold_unit_name(unit::mm);
        EXPECT_EQ(h.as_typed(), same);
    }
    held_length switched = named;
    switched.convert(unit::mm, unit::in);
    EXPECT_EQ(switched.as_typed(), switched.text());
    EXPECT_EQ(held_length::typed("3.456", unit::mm).as_typed(), "3.456");
}

// A unit's name typed into each kind of length field, under each unit: a
// field whose window holds the length (`entered`) shows two decimals and
// holds the exact length; a field that keeps its length as text
// (`typed_line`) keeps every digit the length needs; a replayed line
// (`typed`) holds the length the same way but leaves a unit's name alone, for
// the run to refuse. Lengths counted by hand: 10 mm = 1 cm = 0.3937007874 in,
// 2 cm = 0.7874015748 in, 1 in = 25.4 mm = 2.54 cm.
TEST(HeldLength, AUnitsNameTypedIntoEachKindOfFieldUnderEachUnit) {
    const std::string huge = std::string(400, '9') + "in";
    struct Case {
        std::string typed;
        unit u;
        const char* shown;     // the window's field
        double millimetres;    // what it holds; -1 for no length
        const char* kept;      // the text a text-kept field keeps
        const char* replayed;  // what a replayed line shows
    } cases[] = {
        {"10mm", unit::mm, "10.00", 10, "10.00", "10.00"},
        {"10mm", unit::cm, "1.00", 10, "1.00", "1.00"},
        {"10mm", unit::in, "0.39", 10, "0.3937007874015748", "0.39"},
        {"2cm", unit::mm, "20.00", 20, "20.00", "20.00"},
        {"2 CM", unit::cm, "2.00", 20, "2.00", "2.00"},
        {"2cm", unit::in, "0.79", 20, "0.7874015748031495", "0.79"},
        {"1in", unit::mm, "25.40", 25.4, "25.40", "25.40"},
        {"1in", unit::cm, "2.54", 25.4, "2.54", "2.54"},
        {"1 In", unit::in, "1.00", 25.4, "1.00", "1.00"},
        // A unit's name alone empties a field being typed into.
        {"cm", unit::mm, "", -1, "", "cm"},
        {" in", unit::in, "", -1, "", " in"},
        // Anything but one plain number before the name stays as typed.
        {"70,5cm", unit::cm, "70,5cm", -1, "70,5cm", "70,5cm"},
        {"1min", unit::in, "1min", -1, "1min", "1min"},
        {"min", unit::mm, "min", -1, "min", "min"},
        {huge, unit::mm, huge.c_str(), -1, huge.c_str(), huge.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " under " + unit_text(c.u));
        const held_length field = held_length::entered(c.typed, c.u);
        EXPECT_EQ(field.text(), c.shown);
        EXPECT_EQ(held_length::typed_line(c.typed, c.u), c.kept);
        const held_length replayed = held_length::typed(c.typed, c.u);
        EXPECT_EQ(replayed.text(), c.replayed);
        if (c.millimetres < 0) {
            EXPECT_FALSE(field.value(c.u));
            EXPECT_FALSE(replayed.value(c.u));
            continue;
        }
        EXPECT_NEAR(field.points(c.u), c.millimetres * pt_per_mm, 1e-9);
        EXPECT_NEAR(replayed.points(c.u), c.millimetres * pt_per_mm, 1e-9);
        EXPECT_NEAR(between_units(length_in(c.kept, c.u).value(), c.u, unit::mm), c.millimetres, 1e-9);
        // The step line carries what the field holds, and reads back as it.
        EXPECT_EQ(held_length(field.line_text()), field);
    }
}

}  // namespace
}  // namespace orvane::geometry
