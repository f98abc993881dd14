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

TEST(fixed_number, pads_and_rounds_to_the_pattern) {
    struct row {
        double value;
        int decimals;
        const char* text;
    };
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
        {1e20, 2, "100000000000000000000.00"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "0.000"},
    };
    for (const auto& r : rows) EXPECT_EQ(fixed_number(r.value, r.decimals), r.text) << r.value;
}

TEST(read_number, takes_the_leading_decimal_number_or_zero) {
    struct row {
        const char* text;
        double value;
    };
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
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read_number(text)), std::bit_cast<std::uint64_t>(expected))
            << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read_number("-" + text)),
                  std::bit_cast<std::uint64_t>(-expected))
            << text;
    }
}

TEST(read_number, a_number_too_long_for_a_double_stays_finite) {
    const std::string huge(400, '9');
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
    for (const char* bad : {"", " ", ".", "-", "abc", "1,5", "12mm", "1e3", "1.2.3", "0 5"})
        EXPECT_FALSE(whole_number(bad).has_value()) << bad;
}
