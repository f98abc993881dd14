// Page text in Windows-1252 with escapes, and Mac Roman both ways.

#include <gtest/gtest.h>
#include <string>

#include "pdf/page/fonts.h"
#include "pdf/page/page_text.h"
#include "pdf/reader/mac_roman.h"

using namespace orvane::pdf;

TEST(page_text, windows_1252_with_the_three_escapes) {
    // The two UTF-8 bytes of é become the single byte E9; the enclosing parentheses are the
    // string's delimiters and stay unescaped.
    EXPECT_EQ(page_text_string("Caf\xC3\xA9 (x) \\"), "(Caf\xE9 \\(x\\) \\\\)");
    EXPECT_EQ(page_text_string("\xE2\x82\xAC"), "(\x80)");
    EXPECT_EQ(page_text_string("\xE2\x86\x92"), "(?)");
    // The literal is split because a hex escape takes every hex digit that follows, so \xFFb would
    // be read as one escape.
    EXPECT_EQ(page_text_string("a\xFF"
                               "b"),
              "(a?b)");  // a malformed byte
    EXPECT_EQ(escape_page_char('('), "\\(");
    EXPECT_EQ(escape_page_char('a'), "a");
}

TEST(page_text, measured_as_printed_not_as_escaped) {
    // Widths are in thousandths of the font size, and three glyphs count here, not the five that
    // "\(a\)" would give.
    const double plain = text_width(font_face::open_sans, "(a)", 10);
    const auto& m = metrics_of(font_face::open_sans);
    EXPECT_DOUBLE_EQ(plain, (m.width_of('(') + m.width_of('a') + m.width_of(')')) * 10 / 1000.0);
    EXPECT_DOUBLE_EQ(text_width(font_face::open_sans, "\xE2\x82\xAC", 10), m.width_of(0x80) * 10 / 1000.0);
}

TEST(mac_roman, all_bytes_round_trip) {
    for (int b = 0; b < 256; ++b) {
        // Built by count, since byte 0 passed as a C string would give an empty string.
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(to_mac_roman(mac_roman_to_utf8(byte)), byte) << b;
        EXPECT_EQ(mac_roman_byte(mac_roman_code_point(static_cast<unsigned char>(b))), b);
    }
}

// The round trip would pass with any one-to-one table; these fixed pairs tie it to the real code
// points.
TEST(mac_roman, known_letters_and_the_missing) {
    EXPECT_EQ(mac_roman_to_utf8("\x8E"), "\xC3\xA9");      // é
    EXPECT_EQ(mac_roman_to_utf8("\xA5"), "\xE2\x80\xA2");  // •
    EXPECT_EQ(mac_roman_to_utf8("\xF0"), "\xEF\xA3\xBF");  // the Apple logo, private use
    EXPECT_EQ(to_mac_roman("Caf\xC3\xA9"), "Caf\x8E");
    EXPECT_EQ(to_mac_roman("\xE2\x86\x92"), "?");                           // → is not in Mac Roman
    EXPECT_EQ(mac_roman_byte(0x20AC), std::optional<unsigned char>(0xDB));  // €
}
