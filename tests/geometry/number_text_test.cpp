/*
 * Checks how doubles become decimal text and how text becomes doubles again. Tables pin the edge
 * cases, and seeded random sweeps compare the same functions with oracles built on std::to_chars
 * and std::from_chars. The writers differ in rounding: short_number keeps the full value,
 * stream_number rounds halves away from zero and drops trailing zeros, and fixed_number sends
 * exact halves to the even digit and pads. The tests share no state, so their order does not
 * matter.
 */
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/number_text.h"

namespace orvane::geometry {

TEST(short_number, writes_no_trailing_zeros_no_exponent_and_no_negative_zero) {
    struct row {
        double value;
        const char* text;
    };
    const row rows[] = {
        {595.28, "595.28"},
        {612, "612"},
        {283.5, "283.5"},
        {-14.17, "-14.17"},
        {0.7071, "0.7071"},
        {-0.5, "-0.5"},
        {0, "0"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {1e20, "100000000000000000000"},
        {0.1 + 0.2, "0.30000000000000004"},  // the text reads back as the same double
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& r : rows) EXPECT_EQ(short_number(r.value), r.text) << r.value;
}

TEST(stream_number, rounds_to_six_decimals_then_writes_the_shortest_text) {
    struct row {
        double value;
        const char* text;
    };
    // A half at the sixth decimal goes away from zero: 0.0000005 scales to 0.5 and becomes
    // 0.000001, while 0.0000004 scales to 0.4 and becomes 0.
    const row rows[] = {
        {595.275590551181, "595.275591"},  // A4's 210 mm in points
        {841.8897637795276, "841.889764"},
        {10.004999999999999, "10.005"},  // a sum's binary noise
        {612, "612"},
        {-14.1700004, "-14.17"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {0.0000005, "0.000001"},
        {-0.0000005, "-0.000001"},
        {7999999999.999999, "7999999999.999999"},
        {123456789012.25, "123456789012.25"},  // too large to round: the shortest text of the value
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& r : rows) EXPECT_EQ(stream_number(r.value), r.text) << r.value;
}

TEST(stream_number, matches_the_shortest_fixed_text_of_the_rounded_value) {
    // The oracle: the rounded value written by the library's shortest fixed
    // form, over sheet-sized values, millimetre steps and large ones.
    std::mt19937_64 random(20261229);
    const auto oracle = [](double v) {
        // Below 2^53, about 9.007e15, a double holds every whole number, so the scaled value can
        // be rounded to whole millionths. From 9e15 on the value stays as it is: 123456789012.25
        // scales to about 1.2e17 and is left alone, while 7999999999.999999 scales to about 8e15
        // and is rounded.
        const double rounded = std::fabs(v * 1e6) >= 9e15 ? v : std::round(v * 1e6) / 1e6;
        // The comparison also catches -0.0, which std::to_chars would write as "-0".
        if (rounded == 0) return std::string("0");
        char buf[400];
        return std::string(buf, std::to_chars(buf, buf + sizeof(buf), rounded, std::chars_format::fixed).ptr);
    };
    std::uniform_real_distribution<double> sheet(-5000, 5000);
    std::uniform_int_distribution<int> exponent(-8, 9);
    // 8e15 stays below both 2^53 and the 9e15 limit, so each count converts to double exactly and
    // the quotient still takes the rounding branch.
    std::uniform_int_distribution<std::int64_t> micro(-8'000'000'000'000'000, 8'000'000'000'000'000);
    for (int k = 0; k < 200'000; ++k) {
        const double a = sheet(random);
        const double b = sheet(random) * std::pow(10.0, exponent(random));
        const double c = static_cast<double>(micro(random)) / 1e6;
        // This is k millimetres in points, at 72 points and 25.4 mm to the inch: k = 210 gives
        // about 595.27559.
        const double d = static_cast<double>(k) * 72 / 25.4;
        for (const double v : {a, b, c, d}) ASSERT_EQ(stream_number(v), oracle(v)) << v;
    }
}

TEST(stream_number, with_fewer_decimals_matches_the_shortest_fixed_text_of_the_rounded_value) {
    // The same oracle at each fixed digit count a drawing asks for: the
    // value rounded there, then the library's shortest fixed form.
    std::mt19937_64 random(20261230);
    // Unlike the six-decimal oracle, this one has no upper limit: a large value is still
    // multiplied and divided, so a last-bit change from those two steps belongs to the expected
    // text.
    const auto oracle = [](double v, int decimals) {
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(v * scale) / scale;
        if (rounded == 0 || !std::isfinite(rounded)) return std::string("0");
        char buf[400];
        return std::string(buf, std::to_chars(buf, buf + sizeof(buf), rounded, std::chars_format::fixed).ptr);
    };
    std::uniform_real_distribution<double> sheet(-5000, 5000);
    std::uniform_int_distribution<int> exponent(-8, 12);
    for (int k = 0; k < 40'000; ++k) {
        const double a = sheet(random);
        const double b = sheet(random) * std::pow(10.0, exponent(random));
        // At three decimals, 1.234 + 0.0005 scales to about 1234.5, so binary error decides which
        // way it rounds, and stream_number must decide alike.
        const double c = std::round(sheet(random) * 1000) / 1000 + 0.0005;  // halves of the last digit
        const double d = static_cast<double>(k) * 72 / 25.4;
        for (int decimals = 0; decimals < 6; ++decimals)
            for (const double v : {a, b, c, d})
                ASSERT_EQ(stream_number(v, decimals), oracle(v, decimals)) << v << " " << decimals;
    }
}

TEST(stream_number, with_fewer_decimals_rounds_there_then_writes_the_short_form) {
    struct row {
        double value;
        int decimals;
        const char* text;
    };
    // A count below 0 acts as 0 and one above 6 acts as 6, as the rows with -1 and 9 show.
    // Rounding works on the scaled double: 1.005 * 100 falls just below 100.5 and gives "1".
    const row rows[] = {
        {595.275591, 2, "595.28"}, {612.0, 2, "612"},           {-0.004, 2, "0"},
        {-0.0004, 3, "0"},         {2.345, 2, "2.35"},          {1.005, 2, "1"},
        {0.70710678, 4, "0.7071"}, {-14.174, 2, "-14.17"},      {12.5, 0, "13"},
        {12.5, -1, "13"},          {1.23456789, 6, "1.234568"}, {1.23456789, 9, "1.234568"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(stream_number(r.value, r.decimals), r.text) << r.value << " " << r.decimals;
    EXPECT_EQ(stream_number(std::numeric_limits<double>::quiet_NaN(), 2), "0");
    EXPECT_EQ(stream_number(std::numeric_limits<double>::infinity(), 3), "0");
}

TEST(fixed_number, pads_and_rounds_to_the_pattern) {
    struct row {
        double value;
        int decimals;
        const char* text;
    };
    // Where stream_number turns 12.5 into "13" at no decimals, an exact half here goes to the even
    // digit. NaN counts as zero and is still padded to the decimals asked for.
    const row rows[] = {
        {12, 2, "12.00"},
        {215.9, 2, "215.90"},
        {-3.5, 2, "-3.50"},
        {0, 2, "0.00"},
        {-0.001, 2, "0.00"},  // no minus sign in front of nothing but zeros
        {-0.0, 3, "0.000"},
        {12.5, 3, "12.500"},
        {12345.6789, 3, "12345.679"},
        {1.23456, 3, "1.235"},
        {0.2, 3, "0.200"},
        {12.4, 0, "12"},
        {0.125, 2, "0.12"},  // an exact half goes to the even digit
        {0.375, 2, "0.38"},
        {-0.125, 2, "-0.12"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1.005, 2, "1.00"},  // just below the half, as a double
        {1e20, 2, "100000000000000000000.00"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "0.000"},
    };
    for (const auto& r : rows) EXPECT_EQ(fixed_number(r.value, r.decimals), r.text) << r.value;
}

TEST(fixed_number, matches_the_library_fixed_form_with_ties_to_even) {
    // The oracle: the library's own fixed form at the same decimals, with the
    // minus of a value that rounds to zero dropped.
    const auto oracle = [](double v, int decimals) {
        char buf[400];
        std::string text(buf,
                         std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals).ptr);
        // The search starts after the minus: "-0.00" holds only zeros and the point and becomes
        // "0.00", while "-0.12" stops at the 1 and keeps its sign.
        if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
        return text;
    };
    std::mt19937_64 random(1229);
    std::uniform_real_distribution<double> sheet(-3000, 3000);
    std::uniform_int_distribution<int> exponent(-12, 8);
    std::uniform_int_distribution<std::int64_t> eighths(-8'000'000'000, 8'000'000'000);
    for (int k = 0; k < 100'000; ++k) {
        const double a = sheet(random);
        const double b = sheet(random) * std::pow(10.0, exponent(random));
        const double tie = static_cast<double>(eighths(random)) / 8;  // exact halves at 0, 1 and 2 decimals
        const double mm = static_cast<double>(k) * 72 / 25.4;
        // At one decimal 999999999.99 carries through all its nines to 1000000000.0, and 5e-324,
        // the smallest positive double, must give only zeros. For k = 0, -mm is -0.0, which
        // exercises the dropped sign.
        for (const double v : {a, b, tie, mm, -mm, 999999999.99, 5e-324}) {
            for (int d = 0; d <= 9; ++d) ASSERT_EQ(fixed_number(v, d), oracle(v, d)) << v << " at " << d;
        }
    }
}

TEST(read_number, takes_the_leading_decimal_number_or_zero) {
    struct row {
        const char* text;
        double value;
    };
    // Leading blanks and tabs are skipped, then come one optional sign and digits with at most one
    // point; the first character that does not fit ends the number. Without a digit the result is
    // 0, so "abc" and "0" read alike.
    const row rows[] =
        {
            {"12.5mm", 12.5},  {"1,5", 1}, {"abc", 0},   {"", 0},
            {"  -3.5x", -3.5}, {"+2", 2},  {".5", 0.5},  {"5.", 5},
            {"1.2.3", 1.2},    {"-", 0},   {".", 0},     {"1e5", 1},  // no exponent: "e" ends the number
            {"\t7 ", 7},       {"--3", 0}, {"12 5", 12},
        };
    for (const auto& r : rows) EXPECT_EQ(read_number(r.text), r.value) << r.text;
}

// Short numbers take a quicker reading than long ones: both must give the
// double nearest the decimal, bit for bit what the standard reader gives.
TEST(read_number, gives_the_nearest_double_for_short_and_long_numbers) {
    const auto standard = [](const std::string& text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
        return value;
    };
    // Several texts sit where a shortcut could lose a bit. 9007199254740993 is 2^53 + 1, halfway
    // between two doubles, and goes to the even 9007199254740992; 12345678901234567890 is past the
    // signed 64-bit range. The zeros leading the last text add length but no significant digits.
    std::vector<std::string> texts = {"0.1",
                                      "0.3",
                                      "2.675",
                                      "1.005",
                                      "595.276",
                                      "0.000001",
                                      "123456789012345.6",
                                      "9007199254740993",
                                      "9007199254740992.5",
                                      "0.1234567890123456789",
                                      "1234567890123456789",
                                      "12345678901234567890",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "4503599627370497.5",
                                      "72.00000000000001",
                                      "000000000000000000000001.5"};
    std::mt19937_64 random(12);
    for (int k = 0; k < 20000; ++k) {
        std::string digits = std::to_string(random() % 100000000000000000ull);
        const std::size_t point = random() % (digits.size() + 1);
        texts.push_back(digits.substr(0, point) + "." + digits.substr(point));
    }
    for (const std::string& text : texts) {
        const double expected = standard(text);
        // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read_number(text)), std::bit_cast<std::uint64_t>(expected))
            << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read_number("-" + text)),
                  std::bit_cast<std::uint64_t>(-expected))
            << text;
    }
}

TEST(read_number, a_number_too_long_for_a_double_stays_finite) {
    const std::string huge(400, '9');
    // Past the range the result is held at the largest double of the same sign instead of
    // infinity, while a decimal too small for a double becomes 0.
    EXPECT_EQ(read_number(huge), std::numeric_limits<double>::max());
    EXPECT_EQ(read_number("-" + huge), -std::numeric_limits<double>::max());
    EXPECT_EQ(read_number("0." + std::string(400, '0') + "1"), 0);
}

}  // namespace orvane::geometry

TEST(whole_number, only_a_text_that_is_one_number) {
    using orvane::geometry::whole_number;
    EXPECT_EQ(whole_number("0.50"), 0.5);
    EXPECT_EQ(whole_number(" .5 "), 0.5);
    EXPECT_EQ(whole_number("-3"), -3.0);
    EXPECT_EQ(whole_number("50"), 50.0);
    // Blanks around a number are accepted, but the whole text must be used up. read_number takes
    // 1.2 from "1.2.3" and 0 from "abc"; here both give no value, which keeps a bad entry distinct
    // from a typed 0.
    for (const char* bad : {"", " ", ".", "-", "abc", "1,5", "12mm", "1e3", "1.2.3", "0 5"})
        EXPECT_FALSE(whole_number(bad).has_value()) << bad;
}
