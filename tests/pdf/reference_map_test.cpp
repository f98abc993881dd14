// The one reader of references in copied bytes: what it reads as a
// reference and what it leaves, on the shapes real files hold, and the
// same reading as the lexer's on many texts made of the tokens that tell
// them apart.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reference_map.h"
#include "support/lexed_references.h"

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
    // A text longer than the room the writing takes at first grows it as it goes.
    for (const std::size_t count : {std::size_t{400}, std::size_t{40000}}) {
        SCOPED_TRACE(count);
        std::string text = "[";
        std::string expected = "kept [";
        for (std::size_t k = 0; k < count; ++k) {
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
        lexed = test::lexed_references(text);
        ASSERT_EQ(by_bytes, lexed) << text;
    }
}

using found_reference = std::tuple<std::int64_t, std::int64_t, std::size_t, std::size_t>;

// What the reading of a copied object gives: whether it is sound, where it
// stopped, and the references it found.
struct reading {
    bool sound;
    std::size_t end;
    std::vector<found_reference> references;
};
reading copied(std::string_view text, scan_end stop = scan_end::text) {
    reading r{};
    const copied_reading read = scan_copied_bytes(
        text,
        [&](const reference_at& at) {
            r.references.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
        },
        stop);
    r.sound = read.sound;
    r.end = read.end;
    return r;
}
reading hopped(std::string_view text, scan_end stop = scan_end::text) {
    reading r{true, 0, {}};
    r.end = scan_reference_bytes(
        text,
        [&](const reference_at& at) {
            r.references.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
        },
        stop);
    return r;
}

// The one reading of a copied object tells what no reader can read as a
// value as the grammar's walk always told it (each row's answer is the one
// the separate walk gave): a reference is one value, its parts never a key
// and a value; a number too long for a reference's mapping is still a
// value; nesting stops at the parser's depth; only a stream or "endobj"
// may follow. On a sound text its references and its end are the hop
// scan's.
TEST(reference_bytes, one_reading_tells_a_sound_value_as_the_grammar_does) {
    const struct {
        std::string text;
        bool unsound;
    } rows[] = {
        {"<</A 1 0 R /B 2>>", false},
        {"<</A 1 2 0 R>>", true},
        {"[1 2 0 R 3]", false},
        {"<</A 1 0 %c\nR>>", false},
        {"<</A 1%c\n0 R>>", false},
        {"<</A 0 R>>", true},
        {"<</A 99999999999999999999 0 R>>", false},
        {"<</A 1 0 Rx>>", true},
        {"<</A 1 0 R R>>", true},
        {"<</A 1 0 R 2 0 R>>", true},
        {"<</A (x)0 R>>", true},
        {"<</A [1 0 R 2 0 R] /B true /C null /D -.5 /E 4.>>", false},
        {"<</A +>>", true},
        {"<</A 1.2.3>>", true},
        // Reals as writers write them, and runs of regular bytes longer
        // than the eight the walk looks at together.
        {"<</Rect [40.000000 780.5 .25 7.]>>", false},
        {"<</A 1.5e3>>", true},
        {"<</A 12.50x>>", true},
        {"<</A 0.5R>>", true},
        {"<</A 12345678.123456789 /B 123456789012 0 R>>", false},
        {"<</ABCDEFGH /ABCDEFGHIJKLMNOPQ /ABCDEFG /H>>", false},
        {"<</ABCDEFGH /ABCDEFGHIJKLMNOPQ /ABCDEFG>>", true},
        {"<</A 123456789x>>", true},
        {"<</A {1}>>", true},
        {"<</A /B /C 1 0 R>>", false},
        {"[<</A 1>> <41> (x) /N]", false},
        {"<</A [1 0]>>stream\r\nabc", false},
        {"<</A 1>>endobj", false},
        {"<</A 1>> 5 0 R endobj", true},
        {"<</A 1>>streamx", true},
        {"<</A (never closed>>", true},
        {"<</A <3E>>", true},
        {std::string(257, '[') + std::string(257, ']'), false},
        {std::string(258, '[') + std::string(258, ']'), true},
        {std::string(256, '[') + "1" + std::string(256, ']'), false},
        {std::string(257, '[') + "1" + std::string(257, ']'), true},
        {"<</A " + std::string(256, '[') + std::string(256, ']') + ">>", false},
        {"<</A " + std::string(257, '[') + std::string(257, ']') + ">>", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        for (const scan_end stop : {scan_end::text, scan_end::at_stream}) {
            const reading read = copied(row.text, stop);
            EXPECT_EQ(!read.sound, row.unsound);
            EXPECT_EQ(holds_unsound_value(row.text), row.unsound);
            EXPECT_EQ(holds_unsound_value("3 0 obj\n" + row.text), row.unsound);
            if (read.sound) {
                const reading hop = hopped(row.text, stop);
                EXPECT_EQ(read.end, hop.end);
                EXPECT_EQ(read.references, hop.references);
            }
        }
    }
    // A reference the mapping cannot number is left as written, as the hop
    // scan leaves it.
    EXPECT_TRUE(copied("<</A 99999999999999999999 0 R /B 7 0 R>>").sound);
    EXPECT_EQ(copied("<</A 99999999999999999999 0 R /B 7 0 R>>").references,
              (std::vector<found_reference>{{7, 0, 33, 38}}));
}

// Many values made as a writer makes them, a few of them damaged at any
// depth: the parse of each that the one reading calls sound gives back its
// bytes as they stand, and its references and end are the hop scan's.
TEST(reference_bytes, one_reading_of_many_values_agrees_with_the_parse_and_the_hop_scan) {
    std::mt19937 random(4711);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* blanks[] = {" ", " ", " ", "", "\n", "%c\n", "\r\n", " %x\r"};
    const char* damage[] = {")",     ">", "]", "}",   "{",   "x",  "R",      "(open", "<3E",
                            "1.2.3", "+", "/", "1 0", "0 R", ">>", "endobj", "stream"};
    const auto blank = [&] { return std::string(blanks[pick(8)]); };
    std::function<std::string(int)> value = [&](int depth) -> std::string {
        if (pick(60) == 0) return damage[pick(17)];
        switch (pick(depth > 4 ? 8 : 11)) {
            case 0: return std::to_string(pick(30));
            case 1:
                return std::to_string(pick(30)) + blank() + " " + std::to_string(pick(3)) + blank() + " R";
            case 2: return "/N" + std::to_string(pick(9));
            case 3: return pick(3) ? "(s)" : "(s(x))";
            case 4: return "<4" + std::to_string(pick(9)) + ">";
            case 5: return pick(2) ? "true" : "null";
            case 6: return "-" + std::to_string(pick(9)) + ".5";
            case 7: return std::to_string(pick(5)) + blank() + " " + std::to_string(pick(5));
            case 8:
            case 9: {
                std::string d = "<<";
                for (int k = pick(5); k-- > 0;) {
                    d += blank() + "/K" + std::to_string(k) + blank() + (pick(2) ? " " : "") +
                         value(depth + 1);
                    if (pick(80) == 0) d += " " + value(depth + 1);
                }
                return d + blank() + (pick(90) ? ">>" : "");
            }
            default: {
                std::string a = "[";
                for (int k = pick(5); k-- > 0;) a += blank() + " " + value(depth + 1);
                return a + blank() + (pick(90) ? "]" : "");
            }
        }
    };
    int sound = 0, unsound = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = value(0);
        if (text[0] != '<' && text[0] != '[') text = "<</A " + text + ">>";
        const int tail = pick(10);
        text += tail < 5 ? "\nendobj" : tail < 7 ? "\nstream\r\nxyz" : tail < 8 ? " junk endobj" : "";
        SCOPED_TRACE(text);
        for (const scan_end stop : {scan_end::text, scan_end::at_stream}) {
            const reading read = copied(text, stop);
            if (!read.sound) {
                ++unsound;
                continue;
            }
            ++sound;
            const reading hop = hopped(text, stop);
            ASSERT_EQ(read.end, hop.end);
            ASSERT_EQ(read.references, hop.references);
            ASSERT_EQ(parse_object_text(text, repeated_keys::known_absent).write(), text);
        }
    }
    // Both kinds are many.
    EXPECT_GT(sound, 10000);
    EXPECT_GT(unsound, 5000);
}

// The numbers of a reference and the digits of a number are read a word at
// a time: references of every width, at the start of a text and past its
// first eight bytes, and reals of long fractions read as the hop scan and
// the parse read them.
TEST(reference_bytes, one_reading_reads_numbers_of_every_width) {
    const std::string digits = "98765432109876543210123";
    for (std::size_t width = 1; width <= 21; ++width) {
        const std::string n = digits.substr(0, width);
        const std::string g = digits.substr(digits.size() - std::min<std::size_t>(width, 5));
        for (const std::string& text :
             {"[" + n + " 0 R]", "[" + n + " " + g + " R " + n + "0 1 R]",
              "<</A " + n + " " + g + " R /B 0." + n + " /C [" + n + "." + n + " " + n + "]>>\nendobj",
              "<< /Kids [1 0 R 22 0 R " + n + " 0 R] /Count " + n + " >>"}) {
            SCOPED_TRACE(text);
            const reading read = copied(text);
            ASSERT_TRUE(read.sound);
            const reading hop = hopped(text);
            EXPECT_EQ(read.end, hop.end);
            EXPECT_EQ(read.references, hop.references);
        }
    }
}

// A text of more references than the reading keeps for the writing (a long
// form's /Fields) is written as the hop scan maps it, where a short one is
// written from its reading: the same bytes and end either way, a reference
// dropped to null included; the room kept for the reading never grows past
// its bound; a long text that is not sound is left to the caller, its map
// never asked.
TEST(reference_bytes, a_text_of_many_references_maps_as_one_of_few) {
    const std::size_t kept = references_kept_from_reading;
    for (const std::size_t count : {std::size_t{3}, kept - 1, kept, kept + 1, 3 * kept}) {
        for (const scan_end stop : {scan_end::text, scan_end::at_stream}) {
            std::string list;
            for (std::size_t k = 1; k <= count; ++k) {
                list += std::to_string(k) + (k % 97 == 0 ? " %c\n0" : " 0") + " R";
                list += k % 50 == 0 ? " (a (b) c) " : " ";
            }
            const std::string text = "<< /Fields [" + list + "] /DA (/Helv 0 Tf) >>" +
                                     (stop == scan_end::at_stream ? "\nstream\r\nxyz 1 0 R" : "\nendobj");
            SCOPED_TRACE(std::to_string(count));
            const auto numbering = [](std::int64_t n, std::int64_t) -> std::optional<reference> {
                if (n == 5) return std::nullopt;
                return reference{n * 3, 0};
            };
            std::string hop;
            const std::size_t hop_end = append_mapped_references(hop, text, numbering, stop);
            std::vector<reference_at> found;
            std::string once = "head ";
            const auto end = append_sound_mapped_references(once, text, numbering, found, stop);
            ASSERT_TRUE(end.has_value());
            EXPECT_EQ(*end, hop_end);
            EXPECT_EQ(once, "head " + hop);
            EXPECT_LE(found.size(), kept);

            // A value past the last key: no value as a reader reads it.
            const std::string unsound = "<< /Fields [" + list + "] 7 >>\nendobj";
            int asked = 0;
            std::string none = "head ";
            EXPECT_FALSE(append_sound_mapped_references(
                             none, unsound,
                             [&](std::int64_t n, std::int64_t) -> std::optional<reference> {
                                 ++asked;
                                 return reference{n, 0};
                             },
                             found, stop)
                             .has_value());
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(none, "head ");
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
