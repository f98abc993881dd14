// The one reader of references in copied bytes: what it reads as a
// reference and what it leaves, on the shapes real files hold, and the
// same reading as the lexer's on many texts made of the tokens that tell
// them apart.
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/page_reader.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {
namespace {

// The text with each reference numbered from 1 in the order met, and
// written at generation 0; a reference to `dropped` written as null.
std::string mapped(std::string_view text, std::int64_t dropped = -1) {
    std::int64_t next = 1;
    std::string out;
    append_mapped_references(out, text, [&](std::int64_t n, std::int64_t) -> std::optional<reference> {
        if (n == dropped) return std::nullopt;
        return reference{next++, 0};
    });
    return out;
}

TEST(reference_bytes, map_what_the_lexer_reads_as_references_and_leave_the_rest) {
    struct row {
        const char* text;
        const char* expected;
    };
    const std::vector<row> rows{
        {"<</A 7 0 R /B 7 1 R /C [8 0 R 7 0 R]>>", "<</A 1 0 R /B 2 0 R /C [3 0 R 4 0 R]>>"},
        // Strings, hexadecimal strings, names and reals hold none.
        {"<</S (9 0 R \\) 9 0 R) /H <39 20 30> /N /12 0 R /F 1.5 0 R /G 9 0 R>>",
         "<</S (9 0 R \\) 9 0 R) /H <39 20 30> /N /12 0 R /F 1.5 0 R /G 1 0 R>>"},
        // Three numbers in a row: the last two are the reference.
        {"[1 2 3 R]", "[1 1 0 R]"},
        // Comments between a reference's parts; one that names a reference.
        {"<</A 7 % 8 0 R\n0 R>>", "<</A 1 % 8 0 R\n0 R>>"},
        {"<</A 7 0 %c\rR /B 8%c\n0 R>>", "<</A 1 0 %c\rR /B 2%c\n0 R>>"},
        {"<</A [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16] % 9 0 R\n/B 9 0 R>>",
         "<</A [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16] % 9 0 R\n/B 1 0 R>>"},
        // A string's end, a name, an "R" run into a word or a delimiter
        // between the parts: no reference; a string's end before the number
        // is no hindrance.
        {"(x)5 0 R (y) 6 (z) 0 R 7 0 Rx /R 8 [0] R 9 0 R/N",
         "(x)1 0 R (y) 6 (z) 0 R 7 0 Rx /R 8 [0] R 2 0 R/N"},
        // A "(" that never closes is one byte, as the lexer reads it.
        {"[(5 0 R", "[(1 0 R"},
        // Numbers too long for 64 bits, signs and points make no reference.
        {"99999999999999999999 0 R 5 99999999999999999999 R +3 0 R -4 0 R 1.0 2 R",
         "99999999999999999999 0 R 5 99999999999999999999 R +3 0 R -4 0 R 1.0 2 R"},
        // Long runs between the bytes of note, read sixteen at a time.
        {"<</Title /abcdefghijklmnopqrstuvwxyz0123456789ABCD /A 7 0 R /B 123456789012345 8 0 R>>",
         "<</Title /abcdefghijklmnopqrstuvwxyz0123456789ABCD /A 1 0 R /B 123456789012345 2 0 R>>"},
        // Numbers of seven, eight and nine digits, leading zeros, and
        // dictionaries opened on every side of a reference.
        {"<</A 1234567 0 R /B 12345678 0 R/C 123456789 12 R /D 007 00 R<</E<<<</F 9 0 R>>>>>>>>",
         "<</A 1 0 R /B 2 0 R/C 3 0 R /D 4 0 R<</E<<<</F 5 0 R>>>>>>>>"},
    };
    for (const row& r : rows) EXPECT_EQ(mapped(r.text), r.expected) << r.text;
    EXPECT_EQ(mapped("<</A 7 0 R /B [8 0 R]>>", 8), "<</A 1 0 R /B [null]>>");
}

// New numbers of every width, far longer than the old ones, written in
// place of many short references after text already in the output: each
// reads as std::to_string writes it, and the bytes around stay.
TEST(reference_bytes, write_new_numbers_of_every_width_over_short_references) {
    const std::vector<std::int64_t> numbers{
        1,        9,         10,        99,         100,           999,     1000,
        9999,     10000,     12345,     99999,      100000,        9999999, 10000000,
        99999999, 100000000, 123456789, 1000000000, 9876543210123, 999999,  INT64_MAX - 1,
        INT64_MAX};
    const auto to_of = [&](std::size_t k) { return numbers[k % numbers.size()]; };
    const auto generation_of = [&](std::size_t k) { return numbers[(k * 7) % numbers.size()] % 65536; };
    std::string text = "[";
    std::string expected = "kept [";
    for (std::size_t k = 0; k < 400; ++k) {
        const std::string to = std::to_string(to_of(k)), generation = std::to_string(generation_of(k));
        text += "1 0 R";
        expected += to + " " + generation + " R";
        // A comment and runs of blanks between the parts stay as they were.
        if (k % 5 == 0) {
            text += " 2 %c\n0\t\tR";
            expected += " " + to + " %c\n" + generation + "\t\tR";
        }
        text += ' ';
        expected += ' ';
    }
    text += "] (3 0 R)";
    expected += "] (3 0 R)";
    std::string out = "kept ";
    std::size_t k = 0;
    bool second = false;
    append_mapped_references(out, text, [&](std::int64_t, std::int64_t) -> std::optional<reference> {
        const reference to{to_of(k), generation_of(k)};
        // The two references of every fifth turn take the same numbers.
        if (k % 5 == 0 && !second) {
            second = true;
        } else {
            second = false;
            ++k;
        }
        return to;
    });
    EXPECT_EQ(out, expected);
}

// Many texts of the tokens whose reading decides what a reference is:
// both readers find the same ones at the same places.
TEST(reference_bytes, read_as_the_lexer_reads_on_texts_of_every_kind) {
    const std::vector<std::string> tokens{
        "1",  "0",  "12",  "007",     "R",   "R ", "Rx", " ",   " ",  "\r",      "\n",      "%c", "% 5 0 R",
        "(",  ")",  "(a)", "(b(c)d)", "\\)", "<",  ">",  "<<",  ">>", "<41>",    "[",       "]",  "/",
        "/N", "/5", "1.5", "-2",      "+3",  "{",  "}",  "obj", "\t", "1234567", "98765432"};
    std::mt19937 random(153);
    // Short texts, and long ones whose bytes of note fall on every side of
    // the blocks of sixteen the scan reads.
    for (int round = 0; round < 24000; ++round) {
        std::string text;
        const int length = round < 20000 ? std::uniform_int_distribution<int>(1, 24)(random)
                                         : std::uniform_int_distribution<int>(40, 160)(random);
        for (int k = 0; k < length; ++k)
            text += tokens[std::uniform_int_distribution<std::size_t>(0, tokens.size() - 1)(random)];
        std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t, std::size_t>> by_bytes, lexed;
        scan_reference_bytes(text, [&](const reference_at& at) {
            by_bytes.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
        });
        for_each_reference_at(text, [&](std::int64_t n, std::size_t start, std::size_t end) {
            const std::size_t generation_at = skip_white_space(text, end);
            const std::size_t generation_end = regular_run_end(text, generation_at);
            const auto generation =
                digit_run_value(std::string_view(text).substr(generation_at, generation_end - generation_at));
            lexed.emplace_back(n, generation.value_or(-1), start, skip_white_space(text, generation_end) + 1);
        });
        ASSERT_EQ(by_bytes, lexed) << text;
    }
}

}  // namespace
}  // namespace orvane::pdf
