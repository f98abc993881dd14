/*
 * Checks the barcode encoders against worked bar strings, check values and refusal messages.
 * encode picks the encoder for a symbology and returns a barcode_result, which holds either the
 * completed value with its modules ('1' dark, '0' light) or the reason for refusal; number_message
 * turns that reason into text. Literal strings pin some symbols outright, while other expectations
 * are put together from the symbol tables, and those test the choice and order of patterns rather
 * than the patterns themselves.
 */
#include <gtest/gtest.h>
#include <string>

#include "barcodes/encoders.h"
#include "barcodes/symbol_tables.h"

namespace orvane::barcodes {

namespace {

// The 95 modules are 3 for the start guard, 6 x 7 for the left digits, 5 for the centre, 6 x 7 for
// the right digits and 3 for the end guard.
const char* ean_4006381333931 =
    "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100110101";

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(barcode_encoders, worked_values) {
    struct row {
        symbology kind;
        std::string value;
        // The value as encoded: interleaved 2 of 5 gains a leading 0 when the digit count is odd,
        // EAN-13 gains its check digit, and UPC-A gains both a leading 0 and a missing check
        // digit.
        std::string completed;
        std::string modules;  // empty: only the count is checked
        std::size_t count;
        // -1 stands for a symbology whose encoder works out no check value.
        int check;
    };
    // The counts follow from the length n of the completed value. Code 39 takes 13 x (n + 2) - 1,
    // so "A" gives 38. Code 128 takes 11n + 35, so "Hi" gives 57. Interleaved 2 of 5 takes 7n + 8,
    // so "12345", padded to six digits, gives 50. An empty Code 128 value still has a check value,
    // from the start character alone: 104 % 103 = 1.
    const row rows[] = {
        {symbology::code_39, "", "", "1001011011010100101101101", 25, -1},
        {symbology::code_39, "A", "A",
         "1001011011010"
         "1101010010110"
         "100101101101",
         38, -1},
        {symbology::code_128, "", "", "11010010000110011011001100011101011", 35, 1},
        {symbology::code_128, "Hi", "Hi", "", 57, 84},
        {symbology::code_128, "01-1", "01-1", "", 79, 55},
        {symbology::code_128, "A1", "A1", "", 57, 68},
        {symbology::interleaved_2_of_5, "", "", "10101101", 8, -1},
        {symbology::interleaved_2_of_5, "12", "12", "1010110100101011001101", 22, -1},
        {symbology::interleaved_2_of_5, "12345", "012345", "", 50, -1},
        {symbology::ean_13, "400638133393", "4006381333931", ean_4006381333931, 95, 1},
        {symbology::ean_13, "4006381333931", "4006381333931", ean_4006381333931, 95, 1},
        {symbology::upc_a, "03600029145", "0036000291452", "", 95, 2},
        {symbology::upc_a, "036000291452", "0036000291452", "", 95, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(symbology_name(r.kind)) + " \"" + r.value + "\"");
        const barcode_result got = encode(r.kind, r.value);
        // This has to stop the test: a refused result has no modules, and front() and back()
        // further down are undefined on an empty string.
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value, r.completed);
        EXPECT_EQ(got.modules.size(), r.count);
        if (!r.modules.empty()) {
            EXPECT_EQ(got.modules, r.modules);
        }
        EXPECT_EQ(got.check, r.check);
        EXPECT_EQ(got.modules.find_first_not_of("01"), std::string::npos);
        // A symbol begins and ends with a dark bar, so the modules include no quiet zone; whoever
        // draws them has to add it.
        EXPECT_EQ(got.modules.front(), '1');
        EXPECT_EQ(got.modules.back(), '1');
    }
}

TEST(barcode_encoders, code_39_ignores_letter_case_and_encodes_each_character) {
    EXPECT_EQ(encode_code_39("a").modules, encode_code_39("A").modules);
    EXPECT_EQ(encode_code_39("code-39 $/+%.").modules, encode_code_39("CODE-39 $/+%.").modules);
    // The value keeps its letters as typed; only the bars fold the case.
    EXPECT_EQ(encode_code_39("a").value, "a");
    // The characters stand in table order, so position i here is also the index into c39_code. "*"
    // is left out because the encoder refuses it as data.
    const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    const barcode_result r = encode_code_39(all);
    ASSERT_TRUE(r.ok());
    // Each character is 12 modules plus a light gap, the start and stop characters add two more,
    // and the last one has no gap: 13 x 45 - 1 = 584.
    ASSERT_EQ(r.modules.size(), 13u * (all.size() + 2) - 1);
    // i + 1 steps over the start character, so the first data character begins at module 13.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(r.modules.substr(13 * (i + 1), 13), std::string(c39_code[i]) + "0") << i;
}

TEST(barcode_encoders, code_128_values_are_code_points_less_32) {
    // Two characters: sum 104 + 1 x 40 + 2 x 73 = 290, check value 84.
    const barcode_result hi = encode_code_128("Hi");
    // The order is start, data, check, stop. "H" is code point 72 and so value 40; "i" is 105 and
    // so value 73.
    EXPECT_EQ(hi.modules, std::string(c128_start_b) + std::string(c128_code[40]) +
                              std::string(c128_code[73]) + std::string(c128_code[84]) +
                              std::string(c128_stop));
    // Code points 127 to 134 are the function and code-change values 95 to
    // 102, written in UTF-8 as two bytes each.
    const barcode_result f = encode_code_128("\x7f\xc2\x80\xc2\x86");
    ASSERT_TRUE(f.ok());
    // Three characters, although the text is five bytes long: a count by bytes would give 90
    // modules instead of 68.
    EXPECT_EQ(f.modules.size(), 11u * 3 + 35);
    EXPECT_EQ(f.modules.substr(11, 33),
              std::string(c128_code[95]) + std::string(c128_code[96]) + std::string(c128_code[102]));
    // The sum is 697, which leaves 79.
    EXPECT_EQ(f.check, (104 + 95 + 2 * 96 + 3 * 102) % 103);
}

// The check sum is kept reduced as it grows, so a long value gets the same
// check value as the plain sum gives.
TEST(barcode_encoders, code_128_check_value_of_a_long_value) {
    // The 20,000 characters have values 91 to 94, so the plain sum is about 18.5 billion, more
    // than a 32-bit int can hold. That is why the expected sum is a long long.
    const std::string value = repeat("~}|{", 5000);
    long long sum = 104;
    // Weights count from 1, and the cast comes before the multiplication so that the product is 64
    // bits wide.
    for (std::size_t i = 0; i < value.size(); ++i) sum += static_cast<long long>(i + 1) * (value[i] - 32);
    const barcode_result r = encode_code_128(value);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.check, sum % 103);
    EXPECT_EQ(r.modules.size(), 11 * value.size() + 35);
}

TEST(barcode_encoders, interleaved_2_of_5_weaves_pairs) {
    // The first digit of a pair in the bars, the second in the spaces: "21"
    // swaps the wide elements of "12" between bars and spaces.
    EXPECT_EQ(encode_interleaved_2_of_5("21").modules, "1010100110101011001101");
    // Digits are drawn in pairs, so an odd count is evened out with a 0 in front, which keeps the
    // number's value.
    EXPECT_EQ(encode_interleaved_2_of_5("1").value, "01");
    // A digit has three narrow elements of one module and two wide ones of two, 7 in all; the
    // start and stop patterns take 4 each.
    EXPECT_EQ(encode_interleaved_2_of_5("0123456789").modules.size(), 7u * 10 + 8);
}

TEST(barcode_encoders, ean_13_left_half_follows_the_parity_of_the_first_digit) {
    // Digits 2 to 7 of 4006381333931 in sets A, B, A, A, B, B.
    const std::string m = encode_ean_13("400638133393").modules;
    // The leading 4 has no bars of its own; only the sequence of sets tells it. The six digits
    // drawn here are 0, 0, 6, 3, 8 and 1, beginning after the 3-module guard.
    EXPECT_EQ(m.substr(3, 42), std::string(e13o_string[0]) + std::string(e13e_string[0]) +
                                   std::string(e13o_string[6]) + std::string(e13o_string[3]) +
                                   std::string(e13e_string[8]) + std::string(e13e_string[1]));
    EXPECT_EQ(m.substr(0, 3), "101");
    // The centre guard starts at 3 + 42 = 45, and the end guard at 45 + 5 + 42 = 92.
    EXPECT_EQ(m.substr(45, 5), "01010");
    EXPECT_EQ(m.substr(92, 3), "101");
    // A UPC-A number is the EAN-13 number with first digit 0: set A throughout.
    const std::string u = encode_upc_a("03600029145").modules;
    EXPECT_EQ(u, encode_ean_13("003600029145").modules);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto d = static_cast<std::size_t>("036000"[i] - '0');
        EXPECT_EQ(u.substr(3 + 7 * i, 7), e13o_string[d]) << i;
    }
}

TEST(barcode_encoders, ean_check_digit) {
    struct row {
        const char* digits;
        // Digits are weighted 1 and 3 in turn from the left, and the check digit lifts the sum to
        // the next multiple of ten: 89 needs 1. A sum that is already a multiple, such as 0, gives
        // 0 and not 10.
        int sum;
        int check;
    };
    const row rows[] = {
        {"400638133393", 89, 1},  {"003600029145", 58, 2}, {"000000000000", 0, 0},
        {"999999999999", 216, 4}, {"590123412345", 83, 7},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ean_weighted_sum(r.digits), r.sum) << r.digits;
        EXPECT_EQ(ean_check_digit(r.digits), r.check) << r.digits;
    }
}

TEST(barcode_encoders, refusals_and_their_messages) {
    struct row {
        symbology kind;
        std::string value;
        refusal why;
        std::string message;
        // Counted from 0, and compared only for no_pattern rows; elsewhere the 0 is a filler.
        std::size_t position;  // of the character without a pattern
    };
    // For EAN-13 and UPC-A a wrong length and a bad character share one sentence, so only the
    // refusal and the position tell them apart. The other symbologies name the character, as U+
    // and its code where it is a control character. In Code 128, U+001F lies just below the first
    // value, and U+008A would be value 106, one past the end of the table.
    const row rows[] = {
        {symbology::ean_13, "40063813339", refusal::length, "40063813339 is an invalid EAN 13 Number", 0},
        {symbology::ean_13, "40063813339311", refusal::length, "40063813339311 is an invalid EAN 13 Number",
         0},
        {symbology::ean_13, "", refusal::length, " is an invalid EAN 13 Number", 0},
        {symbology::ean_13, "4006381333932", refusal::check_digit, "Invalid check digit", 0},
        // A letter is not read as 0: the number would change.
        {symbology::ean_13, "40063813339A", refusal::no_pattern, "40063813339A is an invalid EAN 13 Number",
         11},
        {symbology::ean_13, "400638133393\xc2\xb9", refusal::no_pattern,
         "400638133393\xc2\xb9 is an invalid EAN 13 Number", 12},
        {symbology::upc_a, "0360002914", refusal::length, "0360002914 is an invalid UPC-A Number", 0},
        {symbology::upc_a, "0360002914520", refusal::length, "0360002914520 is an invalid UPC-A Number", 0},
        {symbology::upc_a, "036000291453", refusal::check_digit, "Invalid check digit", 0},
        {symbology::upc_a, "0360O0291452", refusal::no_pattern, "0360O0291452 is an invalid UPC-A Number", 4},
        {symbology::code_39, "AB_C", refusal::no_pattern,
         "AB_C cannot be encoded as Code 39: the character \"_\" has no pattern", 2},
        // "*" only starts and stops: inside the data no scanner reads it.
        {symbology::code_39, "A*B", refusal::no_pattern,
         "A*B cannot be encoded as Code 39: the character \"*\" has no pattern", 1},
        {symbology::code_39, "\xc3\xa9t\xc3\xa9", refusal::no_pattern,
         "\xc3\xa9t\xc3\xa9 cannot be encoded as Code 39: the character \"\xc3\xa9\" has no pattern", 0},
        {symbology::code_39, "A\tB", refusal::no_pattern,
         "A\tB cannot be encoded as Code 39: the character U+0009 has no pattern", 1},
        {symbology::code_128, "x\x1f", refusal::no_pattern,
         "x\x1f cannot be encoded as Code 128: the character U+001F has no pattern", 1},
        // The start characters 103 to 105 would begin a new symbol.
        {symbology::code_128, "ab\xc2\x87", refusal::no_pattern,
         "ab\xc2\x87 cannot be encoded as Code 128: the character U+0087 has no pattern", 2},
        {symbology::code_128, "\xc2\x89", refusal::no_pattern,
         "\xc2\x89 cannot be encoded as Code 128: the character U+0089 has no pattern", 0},
        {symbology::code_128, "\xc2\x8a", refusal::no_pattern,
         "\xc2\x8a cannot be encoded as Code 128: the character U+008A has no pattern", 0},
        {symbology::code_128, "na\xc3\xafve", refusal::no_pattern,
         "na\xc3\xafve cannot be encoded as Code 128: the character \"\xc3\xaf\" has no pattern", 2},
        // A malformed byte is a character of its own, not a way round the check.
        {symbology::code_128, "a\xff", refusal::no_pattern,
         "a\xff cannot be encoded as Code 128: the character U+FFFD has no pattern", 1},
        {symbology::interleaved_2_of_5, "12a4", refusal::no_pattern,
         "12a4 cannot be encoded as Code i25: the character \"a\" has no pattern", 2},
        {symbology::interleaved_2_of_5, "1 2", refusal::no_pattern,
         "1 2 cannot be encoded as Code i25: the character \" \" has no pattern", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(symbology_name(r.kind)) + " \"" + r.value + "\"");
        const barcode_result got = encode(r.kind, r.value);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.refused, r.why);
        EXPECT_TRUE(got.modules.empty());
        // The message quotes the value as typed, so a refused UPC-A number appears without the
        // leading 0 that encoding adds.
        EXPECT_EQ(number_message(r.kind, r.value, got), r.message);
        if (r.why == refusal::no_pattern) {
            EXPECT_EQ(got.bad_position, r.position);
        }
    }
}

TEST(barcode_encoders, refused_check_digit_names_the_right_one) {
    const barcode_result r = encode_ean_13("4006381333930");
    EXPECT_EQ(r.refused, refusal::check_digit);
    // The result carries the correct digit even though the number was refused, so a caller can
    // tell the user that 1 was expected where 0 was typed.
    EXPECT_EQ(r.check, 1);
}

TEST(barcode_encoders, edges_of_the_code_128_range_are_accepted) {
    // These are values 0, 94, 95 and 102: the lowest, the last printable ASCII character, the
    // first function value and the highest one accepted.
    for (const char* v : {" ", "~", "\x7f", "\xc2\x86"}) EXPECT_TRUE(encode_code_128(v).ok()) << v;
    // An accepted value yields an empty message.
    EXPECT_EQ(number_message(symbology::code_128, "A", encode_code_128("A")), "");
}

TEST(barcode_encoders, item_type_names) {
    struct row {
        const char* name;
        symbology kind;
    };
    const row rows[] = {
        {"Code 39", symbology::code_39},
        {"code 128", symbology::code_128},
        {"CODE I25", symbology::interleaved_2_of_5},
        {"EAN 13", symbology::ean_13},
        {"upc a", symbology::upc_a},
    };
    for (const auto& r : rows) {
        // Letter case in the name does not matter, as the mixed spellings in the rows show.
        ASSERT_EQ(symbology_named(r.name), r.kind) << r.name;
        EXPECT_EQ(symbology_named(symbology_name(r.kind)), r.kind);
    }
    EXPECT_FALSE(symbology_named("Text"));
    // The space is part of the name, so a spelling without it finds no symbology.
    EXPECT_FALSE(symbology_named("EAN13"));
}

}  // namespace orvane::barcodes
