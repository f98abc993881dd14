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
    // The inset is 5 mm in every unit: 5 / 25.4 x 72 = 14.173228 points.
    EXPECT_EQ(album_desc_fragment('L', p, m),
              "q 1 0 0 1 14.173 11.326 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Holiday) Tj ET Q\r");

    p.desc = "^^^Album [album]^xxxxxxxxxx^xxxxxxxxxx";
    p.desc_loc = 1;
    p.dm = 0;
    p.tdm = 30;
    p.npg_height = 500;
    EXPECT_EQ(album_desc_fragment('l', p, m),
              "q 1 0 0 1 14.173 512.151 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Album ) Tj 0 0 0 1 k (Summer) Tj ET Q\r");
    // Ten characters of 500 at 10 points: 50 wide.
    EXPECT_NE(album_desc_fragment('C', p, m).find("q 1 0 0 1 175.000 512.151 cm "), std::string::npos);
    EXPECT_NE(album_desc_fragment('R', p, m).find("q 1 0 0 1 335.827 512.151 cm "), std::string::npos);

    // The colour carries from the bottom line to the top line of one alignment.
    p.desc = "[r]Red^^^Plain";
    p.desc_loc = 2;
    p.dm = 28.35;
    EXPECT_NE(album_desc_fragment('L', p, m).find("0 1 1 0 k (Plain) Tj"), std::string::npos);
    p.desc_loc = 1;
    EXPECT_NE(album_desc_fragment('L', p, m).find("0 0 0 1 k (Plain) Tj"), std::string::npos);

    // The size is written as a number; none at all draws nothing, nor does
    // a text that is no number (once drawn at 10, its leading number; every
    // run refuses it first).
    p.font_size = "10.5";
    EXPECT_NE(album_desc_fragment('L', p, m).find("/Tpage 10.5 Tf"), std::string::npos);
    p.font_size = "10pt";
    EXPECT_EQ(album_desc_fragment('L', p, m), "");
    p.font_size = "0";
    EXPECT_EQ(album_desc_text(p, m), "");
    p.font_size = "10";
    p.desc_loc = 3;
    EXPECT_EQ(album_desc_text(p, m).find("(Plain)"), std::string::npos);
}

// The translation that opens a text object: "1 0 0 1 x y cm".
std::string move_of(const std::string& fragment) {
    const std::size_t end = fragment.find(" cm ");
    return fragment.size() > 2 && end != std::string::npos ? fragment.substr(2, end + 1) : std::string();
}

// Ten characters of 500 thousandths at 10 points measure 50.
album_font_metrics even_metrics() {
    album_font_metrics m;
    m.char_width.assign(256, 500);
    return m;
}

TEST(AlbumDescription, HorizontalBindingMargin) {
    const album_font_metrics m = even_metrics();
    album_desc_page p = page();
    p.c_page = 3;
    p.desc = "Page [page]^xxxxxxxxxx^xxxxxxxxxx^Top^Top^Top";
    p.desc_loc = 3;
    p.bm = 28.35;
    p.bmd = 28.35;
    p.npg_width = 400;
    p.npg_height = 566.93;
    // Left of the picture, turned to read upwards, the line box centred
    // across the margin.
    EXPECT_EQ(album_desc_fragment('L', p, m),
              "q 1 0 0 1 -11.326 14.173 cm  0 1 -1 0 0 0 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Page ) Tj 0 0 0 1 k (3) Tj ET Q\r");
    EXPECT_EQ(move_of(album_desc_fragment('c', p, m)), "1 0 0 1 -11.326 258.465 cm");
    EXPECT_EQ(move_of(album_desc_fragment('R', p, m)), "1 0 0 1 -11.326 502.757 cm");
    // The next page has the margin at the right of the picture.
    p.bmd = 0;
    EXPECT_EQ(move_of(album_desc_fragment('L', p, m)), "1 0 0 1 417.024 14.173 cm");
    // The top parts never appear; an empty part still draws its (empty)
    // text object, so the page holds one per alignment.
    p.desc = "^[r]";
    const std::string all = album_desc_text(p, m);
    EXPECT_EQ(all.find("Top"), std::string::npos);
    EXPECT_EQ(
        all,
        "q 1 0 0 1 417.024 14.173 cm  0 1 -1 0 0 0 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\rET Q\r"
        "q 1 0 0 1 417.024 283.465 cm  0 1 -1 0 0 0 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\rET Q\r"
        "q 1 0 0 1 417.024 552.757 cm  0 1 -1 0 0 0 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\rET Q\r");
}

TEST(AlbumDescription, VerticalLeftStrip) {
    const album_font_metrics m = even_metrics();
    album_desc_page p = page();
    p.desc = "Holiday^" + std::string(20, 'x') + "^" + std::string(20, 'x') + "^Top^Top^Top";
    p.dm = 28.35;
    p.npg_width = 400;
    p.npg_height = 1133.86;
    p.parts = 2;
    EXPECT_EQ(album_desc_fragment_vertical('L', p, m),
              "q 1 0 0 1 17.024 14.173 cm  0 1 -1 0 0 0 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Holiday) Tj ET Q\r");
    EXPECT_EQ(move_of(album_desc_fragment_vertical('C', p, m)), "1 0 0 1 17.024 233.465 cm");
    EXPECT_EQ(move_of(album_desc_fragment_vertical('r', p, m)), "1 0 0 1 17.024 452.757 cm");
    EXPECT_EQ(album_desc_fragment_vertical('X', p, m), "");
    // "At Top" leaves no strip: the baseline stands at the page's edge.
    p.desc_loc = 1;
    p.dm = 0;
    EXPECT_EQ(move_of(album_desc_fragment_vertical('L', p, m)), "1 0 0 1 2.849 14.173 cm");
    // Parts 4 to 6 never appear; an empty part draws nothing.
    p.desc = "^^Right^Top^Top^Top";
    const std::string all = album_desc_text_vertical(p, m);
    EXPECT_EQ(all.find("Top"), std::string::npos);
    EXPECT_EQ(all.find("BT"), all.rfind("BT"));
    EXPECT_NE(all.find("(Right) Tj ET Q\r"), std::string::npos);
}

TEST(AlbumDescription, VerticalBindingMargin) {
    const album_font_metrics m = even_metrics();
    album_desc_page p = page();
    p.c_page = 3;
    p.desc = "Page [page]^xxxxxxxxxx^xxxxxxxxxx";
    p.desc_loc = 3;
    p.bm = 28.35;
    p.bmd = 28.35;
    p.npg_width = 400;
    p.npg_height = 566.93;
    // Below the picture, level, centred across the margin's height.
    EXPECT_EQ(album_desc_fragment_vertical('L', p, m),
              "q 1 0 0 1 14.173 -17.024 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r"
              "0 0 0 1 k (Page ) Tj 0 0 0 1 k (3) Tj ET Q\r");
    // The next page has its margin above the picture.
    p.bmd = 0;
    EXPECT_EQ(move_of(album_desc_fragment_vertical('L', p, m)), "1 0 0 1 14.173 578.256 cm");
    EXPECT_EQ(move_of(album_desc_fragment_vertical('C', p, m)), "1 0 0 1 175.000 578.256 cm");
    EXPECT_EQ(move_of(album_desc_fragment_vertical('R', p, m)), "1 0 0 1 335.827 578.256 cm");
    // A part of colour tokens only: the head and the end of the text object.
    p.desc = "[r]";
    EXPECT_EQ(album_desc_fragment_vertical('L', p, m),
              "q 1 0 0 1 14.173 578.256 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\rET Q\r");
}

TEST(AlbumDescription, DispatcherOrder) {
    const album_font_metrics m = even_metrics();
    album_desc_page p = page();
    p.npg_width = 400;
    p.npg_height = 500;
    p.dm = 28.35;
    p.tdm = 28.35;
    EXPECT_EQ(album_desc_text(p, m), "");
    p.desc = "^^^^^";
    EXPECT_EQ(album_desc_text(p, m), "");
    EXPECT_EQ(album_desc_text_vertical(p, m), "");
    // Only the bottom centre filled, "At Bottom": the centred block alone.
    p.desc = "^Mid";
    const std::string mid = album_desc_text(p, m);
    EXPECT_EQ(mid, album_desc_fragment('C', p, m));
    EXPECT_EQ(mid.find("BT"), mid.rfind("BT"));
    // "At Top & Bottom", all six: per alignment the bottom block first, the
    // left blocks first and the right ones last, so right paints over left.
    p.desc = "B1^B2^B3^T4^T5^T6";
    p.desc_loc = 2;
    const std::string all = album_desc_text(p, m);
    std::size_t at = 0;
    for (const char* t : {"(B1)", "(T4)", "(B2)", "(T5)", "(B3)", "(T6)"}) {
        const std::size_t next = all.find(t);
        ASSERT_NE(next, std::string::npos) << t;
        EXPECT_GT(next, at) << t;
        at = next;
    }
    std::size_t blocks = 0;
    for (std::size_t i = all.find("ET Q\r"); i != std::string::npos; i = all.find("ET Q\r", i + 1)) ++blocks;
    EXPECT_EQ(blocks, 6u);
    EXPECT_EQ(all.substr(0, 2), "q ");
    // Vertical pages: the three bottom parts, left, centre, right.
    const std::string ver = album_desc_text_vertical(p, m);
    EXPECT_LT(ver.find("(B1)"), ver.find("(B2)"));
    EXPECT_LT(ver.find("(B2)"), ver.find("(B3)"));
    EXPECT_EQ(ver.find("(T"), std::string::npos);
}

}  // namespace

}  // namespace orvane
