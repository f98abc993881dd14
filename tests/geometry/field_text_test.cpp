#include <gtest/gtest.h>

#include "geometry/field_text.h"

namespace orvane::geometry {
namespace {

constexpr const char* unchanged = "(unchanged)";

std::string shown(const std::optional<std::string>& replacement) {
    return replacement ? *replacement : unchanged;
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
        {"10 cm", unit::in, "3.94"},
        {"320.00mm", unit::mm, "320.00"},
        {"210mm", unit::cm, "21.00"},
        // A bare unit name clears the field.
        {"mm", unit::mm, ""},
        {"in", unit::cm, ""},
        // The resize tool's words stay, though "min" ends in "in".
        {"min", unit::mm, unchanged},
        {"max", unit::mm, unchanged},
        {"MIN", unit::mm, unchanged},
        {"1min", unit::mm, "25.40"},
        // A trailing blank hides the unit until the field is left.
        {"10 mm ", unit::mm, unchanged},
        {"", unit::mm, unchanged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(length_text_on_change(c.text, c.preferred)), c.expected) << '"' << c.text << '"';
    }
}

TEST(LengthFieldText, LeavingMeasureAndMeasureN) {
    struct Case {
        const char* text;
        const char* measure;
        const char* measure_n;
    } cases[] = {
        {"12", "12.00", "12.00"},      {"-5", "-5.00", "-5.00"},      {"12abc", "12.00", "12.00"},
        {"-2.5", "-2.50", "-2.50"},    {"10 mm ", "10.00", "10.00"},  {"0", unchanged, "0.00"},
        {"0.0", unchanged, "0.00"},    {"abc", unchanged, "0.00"},    {"", unchanged, unchanged},
        {"-", unchanged, "-0.00"},     {"-0", unchanged, "-0.00"},    {"-abc", unchanged, "-0.00"},
        {"max", unchanged, unchanged}, {"Min", unchanged, unchanged}, {"12.345", "12.35", "12.35"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(measure_text_on_leave(c.text)), c.measure) << '"' << c.text << '"';
        EXPECT_EQ(shown(measure_n_text_on_leave(c.text)), c.measure_n) << '"' << c.text << '"';
    }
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
