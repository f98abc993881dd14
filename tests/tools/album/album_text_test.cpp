#include <gtest/gtest.h>

#include "tools/album/album_text.h"

namespace orvane {

namespace {

TEST(AlbumText, StringWidth) {
    album_font_metrics m;
    m.first_char = 65;
    m.char_width = {565, 566};
    EXPECT_DOUBLE_EQ(album_string_width("AB", 10, 0, m), 11.31);
    // 5.65 at 10 and 5.66 x 1.2 = 6.792 at 12: the widths are not rounded.
    EXPECT_DOUBLE_EQ(album_string_width("AB", 10, 2, m), 12.442);
    EXPECT_DOUBLE_EQ(album_string_width("", 10, 2, m), 0);
    EXPECT_DOUBLE_EQ(album_string_width("Z", 10, 0, m), 0);  // no width entry

    const album_font_metrics& font = album_description_metrics();
    EXPECT_EQ(font.first_char, 0);
    ASSERT_EQ(font.char_width.size(), 256u);
    EXPECT_DOUBLE_EQ(album_string_width("A", 10, 0, font), font.char_width['A'] / 100.0);
}

}  // namespace

}  // namespace orvane
