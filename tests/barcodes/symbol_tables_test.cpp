#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "barcodes/symbol_tables.h"

namespace orvane::barcodes {

namespace {

// Widths of the alternating runs of a module text, the first run dark.
std::vector<int> runs(std::string_view modules) {
    std::vector<int> out;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (i == 0 || modules[i] != modules[i - 1]) out.push_back(0);
        ++out.back();
    }
    return out;
}

template <class Table>
std::set<std::string_view> distinct(const Table& t) {
    return {t.begin(), t.end()};
}

}  // namespace

TEST(symbol_tables, counts) {
    EXPECT_EQ(c39_string.size(), 44u);
    EXPECT_EQ(c39_code.size(), 44u);
    EXPECT_EQ(c39_value.size(), 45u);
    EXPECT_EQ(c128_code.size(), 106u);
    EXPECT_EQ(c128_value.size(), 106u);
    EXPECT_EQ(c128_string.size(), 106u);
    EXPECT_EQ(ci25_string.size(), 10u);
    EXPECT_EQ(e13_parity.size(), 10u);
    EXPECT_EQ(e13o_string.size(), 10u);
    EXPECT_EQ(e13e_string.size(), 10u);
    EXPECT_EQ(e13r_string.size(), 10u);
}

TEST(symbol_tables, telling_rows) {
    struct row {
        std::string_view got, want;
    };
    const row rows[] = {
        {c39_code[0], "101001101101"},   {c39_code[10], "110101001011"},  {c39_code[38], "100110101101"},
        {c39_code[43], "100101101101"},  {c128_code[0], "11011001100"},   {c128_code[1], "11001101100"},
        {c128_code[33], "10100011000"},  {c128_code[103], "11010000100"}, {c128_code[104], "11010010000"},
        {c128_code[105], "11010011100"}, {ci25_string[0], "nnWWn"},       {ci25_string[1], "WnnnW"},
        {ci25_string[9], "nWnWn"},       {e13_parity[0], "oooooo"},       {e13_parity[1], "ooeoee"},
        {e13_parity[9], "oeeoeo"},       {e13o_string[0], "0001101"},     {e13o_string[1], "0011001"},
        {e13o_string[9], "0001011"},     {e13e_string[0], "0100111"},     {e13e_string[1], "0110011"},
        {e13e_string[9], "0010111"},     {e13r_string[0], "1110010"},     {e13r_string[1], "1100110"},
        {e13r_string[9], "1110100"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.want);
    EXPECT_EQ(c39_string[0], '0');
    EXPECT_EQ(c39_string[10], 'A');
    EXPECT_EQ(c39_string[38], ' ');
    EXPECT_EQ(c39_string[43], '*');
    EXPECT_EQ(c128_start_b, c128_code[104]);
}

TEST(symbol_tables, value_and_character_columns) {
    for (std::size_t i = 0; i < c39_value.size(); ++i) EXPECT_EQ(c39_value[i], static_cast<std::int64_t>(i));
    for (std::size_t i = 0; i < c128_value.size(); ++i)
        EXPECT_EQ(c128_value[i], static_cast<std::int64_t>(i));
    EXPECT_EQ(c128_string[0], U' ');
    EXPECT_EQ(c128_string[1], U'!');
    EXPECT_EQ(c128_string[33], U'A');
    EXPECT_EQ(c128_string[65], U'a');
    EXPECT_EQ(c128_string[94], U'~');
    EXPECT_EQ(c128_string[95], char32_t{127});
    for (std::size_t i = 96; i <= 105; ++i) EXPECT_EQ(c128_string[i], static_cast<char32_t>(128 + i - 96));
    EXPECT_EQ(std::string(c39_string.begin(), c39_string.end()),
              "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
}

// Every Code 39 character: nine elements, three of them wide, bar first.
TEST(symbol_tables, code_39_patterns_are_nine_elements_three_wide) {
    for (std::size_t i = 0; i < c39_code.size(); ++i) {
        const auto r = runs(c39_code[i]);
        EXPECT_EQ(c39_code[i].size(), 12u) << i;
        EXPECT_EQ(c39_code[i].front(), '1') << i;
        EXPECT_EQ(c39_code[i].back(), '1') << i;
        ASSERT_EQ(r.size(), 9u) << i;
        EXPECT_EQ(std::count(r.begin(), r.end(), 2), 3) << i;
        EXPECT_EQ(std::count(r.begin(), r.end(), 1), 6) << i;
    }
    EXPECT_EQ(distinct(c39_code).size(), 44u);
}

// Every Code 128 value: three bars and three spaces of 1 to 4 modules, the
// bars an even number of modules (the symbology's own parity check), and no
// pattern used twice; the stop pattern is none of them.
TEST(symbol_tables, code_128_patterns_are_six_elements_with_even_bars) {
    for (std::size_t v = 0; v < c128_code.size(); ++v) {
        const auto r = runs(c128_code[v]);
        EXPECT_EQ(c128_code[v].size(), 11u) << v;
        ASSERT_EQ(r.size(), 6u) << v;
        EXPECT_EQ(c128_code[v].back(), '0') << v;
        EXPECT_EQ((r[0] + r[2] + r[4]) % 2, 0) << v;
        for (int w : r) EXPECT_TRUE(w >= 1 && w <= 4) << v;
    }
    EXPECT_EQ(distinct(c128_code).size(), 106u);
    EXPECT_EQ(c128_stop.size(), 13u);
    EXPECT_EQ(runs(c128_stop), (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));
    for (const auto p : c128_code) EXPECT_NE(p, c128_stop.substr(0, 11));
}

TEST(symbol_tables, interleaved_2_of_5_digits_have_two_wide_elements) {
    for (std::size_t d = 0; d < ci25_string.size(); ++d) {
        ASSERT_EQ(ci25_string[d].size(), 5u) << d;
        EXPECT_EQ(std::count(ci25_string[d].begin(), ci25_string[d].end(), 'W'), 2) << d;
        EXPECT_EQ(std::count(ci25_string[d].begin(), ci25_string[d].end(), 'n'), 3) << d;
    }
    EXPECT_EQ(distinct(ci25_string).size(), 10u);
}

// Set C is set A with dark and light exchanged, and set B is set C read
// backwards; each digit is two bars and two spaces.
TEST(symbol_tables, ean_number_sets_follow_each_other) {
    for (std::size_t d = 0; d < 10; ++d) {
        std::string complement(e13o_string[d]);
        for (char& c : complement) c = c == '1' ? '0' : '1';
        EXPECT_EQ(e13r_string[d], complement) << d;
        EXPECT_EQ(e13e_string[d], std::string(e13r_string[d].rbegin(), e13r_string[d].rend())) << d;
        for (const auto set : {e13o_string[d], e13e_string[d], e13r_string[d]}) {
            EXPECT_EQ(set.size(), 7u) << d;
            EXPECT_EQ(runs(set).size(), 4u) << d;
        }
        EXPECT_EQ(e13o_string[d].front(), '0') << d;
        EXPECT_EQ(std::count(e13o_string[d].begin(), e13o_string[d].end(), '1') % 2, 1) << d;
        EXPECT_EQ(std::count(e13e_string[d].begin(), e13e_string[d].end(), '1') % 2, 0) << d;
    }
    EXPECT_EQ(distinct(e13o_string).size(), 10u);
    EXPECT_EQ(distinct(e13e_string).size(), 10u);
}

// Each parity row starts with set A and holds three of each set beyond row
// 0, so the leading digit can be read back from the left half alone.
TEST(symbol_tables, ean_parity_rows_are_distinct) {
    for (std::size_t d = 0; d < 10; ++d) {
        ASSERT_EQ(e13_parity[d].size(), 6u) << d;
        EXPECT_EQ(e13_parity[d].front(), 'o') << d;
        const auto evens = std::count(e13_parity[d].begin(), e13_parity[d].end(), 'e');
        EXPECT_EQ(evens, d == 0 ? 0 : 3) << d;
    }
    EXPECT_EQ(distinct(e13_parity).size(), 10u);
}

}  // namespace orvane::barcodes
