#include <gtest/gtest.h>

#include "geometry/field_text.h"

namespace orvane::geometry {
namespace {

constexpr const char* unchanged = "(unchanged)";

std::string shown(const std::optional<std::string>& replacement) {
    return replacement ? *replacement : unchanged;
}

// What a field keeping its length as text shows once the text is typed.
std::string kept_text(std::string_view typed, unit u) {
    const auto held = held_length::naming_unit(typed, u);
    return held ? held->line_text() : unchanged;
}

TEST(LengthFieldText, ConvertsWhenTheUnitNameIsComplete) {
    struct Case {
        const char* text;
        unit preferred;
        const char* expected;
    } cases[] = {
        {"1", unit::mm, unchanged},
        {"10", unit::mm, unchanged},
        {"10m", unit::mm, unchanged},
        {"10mm", unit::mm, "10.00"},
        {"10 MM", unit::mm, "10.00"},
        {"8.5in", unit::mm, "215.90"},
        // Every digit where two decimals would not hold the length.
        {"10 cm", unit::in, "3.937007874015748"},
        {"320.00mm", unit::mm, "320.00"},
        {"210mm", unit::cm, "21.00"},
        // A bare unit name clears the field.
        {"mm", unit::mm, ""},
        {"in", unit::cm, ""},
        // The resize tool's words stay, though "min" ends in "in".
        {"min", unit::mm, unchanged},
        {"max", unit::mm, unchanged},
        {"MIN", unit::mm, unchanged},
        // "1m" before "in" is no number: the text stays, to be refused.
        {"1min", unit::mm, unchanged},
        // Anything but one plain number before the unit stays, to be
        // refused as typed.
        {"70,5cm", unit::mm, unchanged},
        {"2e3mm", unit::mm, unchanged},
        {"abcmm", unit::mm, unchanged},
        // A trailing blank hides the unit until the field is left.
        {"10 mm ", unit::mm, unchanged},
        {"", unit::mm, unchanged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept_text(c.text, c.preferred), c.expected) << '"' << c.text << '"';
    }
}

TEST(LengthFieldText, LeavingMeasureAndMeasureN) {
    struct Case {
        const char* text;
        const char* measure;
        const char* measure_n;
    } cases[] = {
        {"12", "12.00", "12.00"},
        // A size is never negative: a negative stays as typed, for the run
        // to quote as typed; an offset takes it.
        {"-5", unchanged, "-5.00"},
        {"-2.5", unchanged, "-2.50"},
        {" 7 ", "7.00", "7.00"},
        {"0", unchanged, "0.00"},
        {"0.0", unchanged, "0.00"},
        {"-0", unchanged, "-0.00"},
        {"", unchanged, unchanged},
        {"max", unchanged, unchanged},
        {"Min", unchanged, unchanged},
        // What is not one number keeps what was typed, so that the run can
        // refuse it as typed; a number with more decimals keeps them, so
        // the length stays exact.
        {"12abc", unchanged, unchanged},
        {"320abc", unchanged, unchanged},
        {"70,5", unchanged, unchanged},
        {"1e999", unchanged, unchanged},
        {"abc", unchanged, unchanged},
        {"-", unchanged, unchanged},
        {"-abc", unchanged, unchanged},
        {"10 mm ", unchanged, unchanged},
        {"12.345", unchanged, unchanged},
        // Digits a double cannot hold to the hundredth stay as typed, never
        // a number read back from the double ("100000000000000000000.00").
        {"99999999999999999999", unchanged, unchanged},
        {"-99999999999999999999", unchanged, unchanged},
        {"10000000000000", unchanged, unchanged},
        {"999999999999", "999999999999.00", "999999999999.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(measure_text_on_leave(c.text)), c.measure) << '"' << c.text << '"';
        EXPECT_EQ(shown(measure_n_text_on_leave(c.text)), c.measure_n) << '"' << c.text << '"';
    }
}

TEST(LengthFieldText, RewrittenInAnotherUnit) {
    struct Case {
        const char* text;
        unit from, to;
        const char* expected;
    } cases[] = {
        {"320.00", unit::mm, unit::in, "12.60"},
        {"12.60", unit::in, unit::mm, "320.04"},  // two decimals each way drift
        {"475", unit::mm, unit::mm, "475.00"},    // the unit in use: two decimals
        {"-1.00", unit::mm, unit::in, "-0.04"},
        {"", unit::mm, unit::in, ""},
        {"2cm", unit::mm, unit::in, "0.79"},
        // A text that is not one length stays as typed.
        {"max", unit::mm, unit::in, "max"},
        {"Auto", unit::in, unit::cm, "Auto"},
        {"12abc", unit::cm, unit::mm, "12abc"},
        {"70,5", unit::mm, unit::in, "70,5"},
        {"1e999", unit::mm, unit::cm, "1e999"},
    };
    for (const auto& c : cases) {
        held_length h(c.text);
        h.convert(c.from, c.to);
        EXPECT_EQ(h.text(), c.expected) << c.text;
    }
}

TEST(LengthFieldText, LengthNumberNeverTheLeadingNumber) {
    EXPECT_EQ(held_length("70.5").number(unit::mm), 70.5);
    EXPECT_EQ(held_length("2cm").number(unit::mm), 20);
    EXPECT_EQ(held_length("320abc").number(unit::mm), 0);
    EXPECT_EQ(held_length("70,5").number(unit::mm), 0);
    EXPECT_EQ(held_length("1e999").number(unit::mm), 0);
    EXPECT_EQ(held_length("").number(unit::mm), 0);
}

TEST(LengthFieldText, CheckedByWhatTheFieldAllows) {
    using f = length_fault;
    struct Case {
        const char* text;
        length_allowance a;
        length_fault expected;
    } cases[] = {
        {"70.5", above_zero, f::none},
        {"2cm", above_zero, f::none},
        {"", above_zero, f::empty},
        {"  ", above_zero, f::empty},
        {"0", above_zero, f::not_above_zero},
        {"-5", above_zero, f::not_above_zero},
        {"70,5", above_zero, f::not_a_number},
        {"320abc", above_zero, f::not_a_number},
        {"1e999", above_zero, f::not_a_number},
        {"max", above_zero, f::not_a_number},
        {"", zero_or_more, f::none},
        {"0", zero_or_more, f::none},
        {"-5", zero_or_more, f::below_zero},
        {"2,5", zero_or_more, f::not_a_number},
        {"-5", any_length, f::none},
        {"-2cm", any_length, f::none},
        {"max", {true, true, true, true}, f::none},
    };
    for (const auto& c : cases) EXPECT_EQ(read_length({}, c.text, unit::mm, c.a).fault, c.expected) << c.text;
}

TEST(UnitPopup, RowsAfterThePromptNameTheUnit) {
    EXPECT_EQ(unit_popup_rows[0], "Change Units to");
    EXPECT_EQ(unit_popup_choice(0), std::nullopt);
    EXPECT_EQ(unit_popup_choice(1), unit::mm);
    EXPECT_EQ(unit_popup_choice(2), unit::in);
    EXPECT_EQ(unit_popup_choice(3), unit::cm);
    EXPECT_EQ(unit_popup_choice(4), std::nullopt);
    EXPECT_EQ(unit_popup_choice(-1), std::nullopt);
}

TEST(PopupRow, LeadingNumberCutTowardZeroInsideThePopup) {
    struct Case {
        const char* value;
        int rows;
        std::optional<int> expected;
    } cases[] = {
        {"0", 3, 0},
        {"2", 3, 2},
        {"2.9", 3, 2},
        {"3", 3, std::nullopt},
        {"-1", 3, std::nullopt},
        {"-0.5", 3, 0},
        {"abc", 3, 0},
        {"", 1, 0},
        {"99999999999", 3, std::nullopt},
        {"1", 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(popup_row(c.value, c.rows), c.expected) << c.value;
}

TEST(PageListShortcut, KeysOfBothFieldKinds) {
    EXPECT_EQ(page_list_shortcut('o', false), "Odd");
    EXPECT_EQ(page_list_shortcut('O', false), "Odd");
    EXPECT_EQ(page_list_shortcut('e', false), "Even");
    EXPECT_EQ(page_list_shortcut('R', false), "Right,Left");
    EXPECT_EQ(page_list_shortcut('b', false), "Bottom,Top");
    EXPECT_EQ(page_list_shortcut('a', false), "");
    EXPECT_EQ(page_list_shortcut('1', false), "");
    EXPECT_EQ(page_list_shortcut('a', true), "All");
    EXPECT_EQ(page_list_shortcut('O', true), "Others");
    EXPECT_EQ(page_list_shortcut('e', true), "");
    EXPECT_EQ(page_list_shortcut('-', true), "");
}

}  // namespace
}  // namespace orvane::geometry
