/*
 * Checks the decoding of UTF-8 one step at a time, the Windows-1252 table and the conversion from
 * it to UTF-8. The local scan turns a text into a list of code points by following the length of
 * each step, so a table row covers both the value read and the distance moved. The remaining
 * checks put whole strings through the conversion and the validity check.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/utf8_text.h"

namespace orvane {

namespace {

// The scan as a caller runs it: code points, 0 for each malformed step.
std::vector<char32_t> scan(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const base::utf8_step s = base::read_utf8(text, i);
        // As 0 marks a malformed step, a real U+0000 would look the same; the rows below hold
        // none.
        out.push_back(s.valid ? s.code : 0);
        i += s.length;
    }
    return out;
}

}  // namespace

TEST(read_utf8, reads_code_points_and_steps_over_malformed_bytes) {
    using v = std::vector<char32_t>;
    struct row {
        std::string text;
        v codes;
    };
    // A malformed sequence costs one step per byte: E0 80 AF gives three zeros, and after E2 82
    // the plain A is still read.
    const row rows[] = {
        {"", v{}},
        {"Az~\x7f", v{'A', 'z', '~', 0x7F}},
        {"\xc2\x80\xc3\xa9", v{0x80, 0xE9}},
        {"\xe2\x82\xac", v{0x20AC}},
        {"\xf0\x9f\x98\x80", v{0x1F600}},
        {"\xf4\x8f\xbf\xbf", v{0x10FFFF}},
        {"\x80", v{0}},                       // stray continuation byte
        {"\xc0\xaf", v{0, 0}},                // never a lead byte
        {"\xe0\x80\xaf", v{0, 0, 0}},         // overlong
        {"\xed\xa0\x80", v{0, 0, 0}},         // surrogate
        {"\xf4\x90\x80\x80", v{0, 0, 0, 0}},  // past U+10FFFF
        {"\xe2\x82", v{0, 0}},                // cut off at the end
        {"\xe2\x82"
         "A",
         v{0, 0, 'A'}},  // cut off by a plain byte
        {"\xff"
         "b",
         v{0, 'b'}},
    };
    for (const auto& r : rows) EXPECT_EQ(scan(r.text), r.codes) << r.text;
    EXPECT_EQ(base::read_utf8("a\xe2\x82\xac", 1).length, 3u);
}

TEST(windows_1252, reads_every_byte_as_its_character) {
    EXPECT_EQ(base::windows_1252_character(0x41), U'A');
    EXPECT_EQ(base::windows_1252_character(0x80), U'\u20AC');
    EXPECT_EQ(base::windows_1252_character(0x9F), U'\u0178');
    EXPECT_EQ(base::windows_1252_character(0xE9), U'\u00E9');
    for (unsigned char unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(base::windows_1252_character(unassigned), 0u);
    EXPECT_EQ(base::utf8_from_windows_1252("Caf\xE9 \x93q\x94 \x8D"),
              "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xEF\xBF\xBD");
    // Every byte but 0, the five unassigned ones included, has to come out as well-formed UTF-8.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_TRUE(base::is_utf8(base::utf8_from_windows_1252(all)));
    EXPECT_TRUE(base::is_utf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_TRUE(base::is_utf8(""));
    for (const char* bad : {"Caf\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\x80"})
        EXPECT_FALSE(base::is_utf8(bad)) << bad;
}

}  // namespace orvane
