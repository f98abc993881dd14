#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tools/album/album_description.h"

namespace orvane {

namespace {

album_desc_page page() {
    album_desc_page p;
    p.album_name = "Summer";
    p.file_name = "rome.jpg";
    p.date = "17-12-2026";
    p.c_page = 12;
    p.r_page = 3;
    p.total_pages = 24;
    return p;
}

TEST(AlbumDescription, TokensAndPlainText) {
    album_desc_page p = page();
    const std::vector<std::pair<std::string, std::string>> all{
        {"[DATE] [Album]", "17-12-2026 Summer"},
        {"[[date]]", "]"},
        {"[filename] p[page]", "rome.jpg p12"},
        {"[pageof]", "12 of 24"},
        {"[r]red[k] [red] []", "red  "},
        {"open [date", "open [date"},  // a "[" without "]" ends the scan
        {"a]b", "a]b"},
    };
    for (const auto& [part, plain] : all) EXPECT_EQ(album_desc_plain(part, p), plain) << part;
    p.select_pages = "1-30";
    EXPECT_EQ(album_desc_plain("[pageof]", p), "12 (3) of 24");
    p.file_name.reset();
    EXPECT_EQ(album_desc_plain("x[filename]y", p), "xy");

    p.var_page = {"0", "3", "12"};
    p.var_data = {"any", "three", "twelve"};
    EXPECT_EQ(album_desc_plain("[VAR] [var]", p), "twelve ");
    p.c_page = 5;
    EXPECT_EQ(album_desc_plain("[var]", p), "any");
    p.var_page = {"3"};
    EXPECT_EQ(album_desc_plain("[var]", p), "");
}

TEST(AlbumDescription, RunsCarryTheColour) {
    album_desc_page p = page();
    std::string colour = "0 0 0 1 k ";
    EXPECT_EQ(album_desc_runs("Taken [r][date][k] in Rome", p, colour),
              "0 0 0 1 k (Taken ) Tj 0 1 1 0 k (17-12-2026) Tj 0 0 0 1 k ( in Rome) Tj ET Q\r");
    colour = "0 0 0 1 k ";
    EXPECT_EQ(album_desc_runs("a(b)\\ [w]", p, colour), "0 0 0 1 k (a\\(b\\)\\\\ ) Tj ET Q\r");
    EXPECT_EQ(colour, "0 0 0 0 k ");
}

TEST(AlbumDescription, BottomAndTopLines) {
    album_font_metrics m;
    m.char_width.assign(256, 500);
    album_desc_page p = page();
    p.desc = "Holiday";
    p.dm = 28.35;
    p.npg_width = 400;
    EXPECT_EQ(album_desc_fragment('L', p, m),
              "q 1 0 0 1 14.170 11.326 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Holiday) Tj ET Q\r");

    p.desc = "^^^Album [album]^xxxxxxxxxx^xxxxxxxxxx";
    p.desc_loc = 1;
    p.dm = 0;
    p.tdm = 30;
    p.npg_height = 500;
    EXPECT_EQ(album_desc_fragment('l', p, m),
              "q 1 0 0 1 14.170 512.151 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Album ) Tj 0 0 0 1 k (Summer) Tj ET Q\r");
    // Ten characters of 500 at 10 points: 50 wide.
    EXPECT_NE(album_desc_fragment('C', p, m).find("q 1 0 0 1 175.000 512.151 cm "), std::string::npos);
    EXPECT_NE(album_desc_fragment('R', p, m).find("q 1 0 0 1 335.830 512.151 cm "), std::string::npos);

    // The colour carries from the bottom line to the top line of one alignment.
    p.desc = "[r]Red^^^Plain";
    p.desc_loc = 2;
    p.dm = 28.35;
    EXPECT_NE(album_desc_fragment('L', p, m).find("0 1 1 0 k (Plain) Tj"), std::string::npos);
    p.desc_loc = 1;
    EXPECT_NE(album_desc_fragment('L', p, m).find("0 0 0 1 k (Plain) Tj"), std::string::npos);

    // The size is written as a number; none at all draws nothing.
    p.font_size = "10pt";
    EXPECT_NE(album_desc_fragment('L', p, m).find("/Tpage 10 Tf"), std::string::npos);
    p.font_size = "0";
    EXPECT_EQ(album_desc_text(p, m), "");
    p.font_size = "10";
    p.desc_loc = 3;
    EXPECT_EQ(album_desc_text(p, m), "");
}

}  // namespace

}  // namespace orvane
