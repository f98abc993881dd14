#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "base/text_streams.h"
#include "tools/album/album_marks.h"

namespace orvane {

namespace {

std::string lines(const std::vector<std::string>& l) {
    std::string out = "\r";
    for (const auto& s : l) out += s + "\r";
    return out;
}

TEST(AlbumCutMarks, HorizontalOpeningAtBottom) {
    album_cut_mark_geometry g;
    g.bm = 20;
    g.bmd = 20;
    g.dm = 30;
    g.npg_width = 600;
    g.npg_height = 400;
    g.parts = 2;
    g.desc_margin_given = true;
    const std::string expected = lines({
        "0 0 m 0 30 l s",
        "0 1 1 0 K 2 w",
        "20 0 m 20 30 l s",
        "0 0 0 1 K 1 w",
        "320 0 m 320 30 l s",
        "0 0 m -30 0 l s",
        "0 30 m -30 30 l s",
        "0 430 m -30 430 l s",
        "0 430 m -30 430 l s",
        "320 0 m 350 0 l s",
        "320 30 m 350 30 l s",
        "320 430 m 350 430 l s",
        "0 430 m 0 460 l s",
        "0 1 1 0 K 2 w",
        "20 430 m 20 460 l s",
        "0 0 0 1 K 1 w",
        "320 430 m 320 460 l s",
    });
    EXPECT_EQ(album_cut_marks(g), expected);
    g.desc_loc = album_desc_place::in_binding;
    EXPECT_EQ(album_cut_marks(g), expected);

    // Without a description margin text the side binding marks are left out.
    g.desc_margin_given = false;
    const auto without = base::split_lines(album_cut_marks(g));
    EXPECT_EQ(without.size(), 1u + 15u);

    g.cut_marks = false;
    EXPECT_EQ(album_cut_marks(g), "");
}

TEST(AlbumCutMarks, VerticalOpeningAtTopAndBottom) {
    album_cut_mark_geometry g;
    g.horizontal = false;
    g.desc_loc = album_desc_place::top_and_bottom;
    g.bm = 20;
    g.bmd = 0;
    g.dm = 30;
    g.tdm = 30;
    g.npg_width = 600;
    g.npg_height = 400;
    g.parts = 1;
    g.desc_margin_given = true;
    // The marks are 3 mm long in every unit: 3 / 25.4 x 72 = 8.503937 points.
    EXPECT_EQ(album_cut_marks(g),
              lines({"0 0 m 0 8.503937 l s", "30 0 m 30 8.503937 l s", "630 0 m 630 8.503937 l s",
                     "0 0 m -8.503937 0 l s", "0 1 1 0 K 2 w", "0 400 m -8.503937 400 l s", "0 0 0 1 K 1 w",
                     "0 420 m -8.503937 420 l s", "0 420 m -8.503937 420 l s", "630 0 m 638.503937 0 l s",
                     "0 1 1 0 K 2 w", "630 400 m 638.503937 400 l s", "0 0 0 1 K 1 w",
                     "630 420 m 638.503937 420 l s", "0 420 m 0 411.496063 l s", "30 420 m 30 411.496063 l s",
                     "630 420 m 630 411.496063 l s"}));
}

TEST(AlbumOpa, WorkedExampleAndOrientation) {
    album_opa_settings s{"300", "400", "10", "20", "5", "2", geometry::unit::mm};
    const std::string text = album_opa_circles(s);
    const auto l = base::split_lines(text);
    ASSERT_GE(l.size(), 7u);
    EXPECT_EQ(l[0], "0 0 0 0 k");
    // Counted by hand at 72 / 25.4 pt a millimetre, exactly: the first
    // centre 10 + 2.5 mm across (35.433) and 20 + 2.5 mm up (63.780); the
    // white disc 5 + 2 + 2 mm wide, radius 12.756, its curve's control
    // points 0.5523 of the radius (7.045) either side; the far centre from
    // the page's box as written, its exact 850.393701 x 1133.858268 pt
    // (814.961, 1070.079), never from its two-decimal 850.39 x 1133.86.
    EXPECT_EQ(l[1], "q 1 0 0 1 35.433 63.780 cm  1 0 0 1 -12.756 -12.756 cm");
    EXPECT_EQ(l[2], "0 12.756 m");
    EXPECT_EQ(l[3], "0 19.801 5.711 25.512 12.756 25.512 c");
    EXPECT_EQ(l[4], "19.801 25.512 25.512 19.801 25.512 12.756 c");
    EXPECT_EQ(l[5], "25.512 5.711 19.801 0 12.756 0 c");
    EXPECT_EQ(l[6], "5.711 0 0 5.711 0 12.756 c  f Q");
    EXPECT_NE(text.find("q 1 0 0 1 814.961 1070.079 cm "), std::string::npos) << text;
    EXPECT_NE(text.find("\r0 0 0 1 k\r"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'Q'), 8);

    // A side margin of 1.001 mm puts the first centre 3.501 mm in
    // (9.924094 pt) and the far one at 850.393701 - 9.924094 = 840.470 pt
    // (840.466 from the two-decimal box).
    album_opa_settings fine = s;
    fine.s_margin = "1.001";
    const std::string fine_text = album_opa_circles(fine);
    EXPECT_NE(fine_text.find("q 1 0 0 1 9.924 63.780 cm "), std::string::npos) << fine_text;
    EXPECT_NE(fine_text.find("q 1 0 0 1 840.470 63.780 cm "), std::string::npos) << fine_text;

    album_opa_settings turned = s;
    turned.sh_wd = "400";
    turned.sh_ht = "300";
    EXPECT_NE(album_opa_circles(turned).find("q 1 0 0 1 63.780 35.433 cm "), std::string::npos);

    s.w_margin = "";
    const std::string plain = album_opa_circles(s);
    EXPECT_EQ(plain.substr(0, 10), "0 0 0 1 k\r");
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 'Q'), 4);
    s.w_margin = "-2";
    EXPECT_EQ(album_opa_circles(s).substr(0, 10), "0 0 0 0 k\r");
}

// The sheet is read as the length its field holds, whatever unit its text
// names, then to the two decimals of a point its box is written with: an
// 8.5 x 11 in sheet is 612 x 792 pt in every unit (its text's bare number,
// 8.5 of the preferred unit, put the far dots inside a sheet 8.5 mm wide).
TEST(AlbumOpa, TheSheetIsTheLengthItsFieldHolds) {
    struct unit_case {
        geometry::unit u;
        const char *w, *h;  // 8.5 x 11 in, typed in the unit
    };
    const unit_case units[] = {{geometry::unit::mm, "215.9", "279.4"},
                               {geometry::unit::cm, "21.59", "27.94"},
                               {geometry::unit::in, "8.5", "11"}};
    for (const auto& c : units) {
        SCOPED_TRACE(geometry::unit_text(c.u));
        const album_opa_settings named{"8.5in", "11in", "10mm", "20mm", "5mm", "2mm", c.u};
        const album_opa_settings plain{c.w, c.h, "10mm", "20mm", "5mm", "2mm", c.u};
        const std::string text = album_opa_circles(named);
        EXPECT_EQ(text, album_opa_circles(plain));
        // By hand: the far dot's centre 612 - (10 + 2.5) mm and 792 - (20 + 2.5) mm.
        EXPECT_NE(text.find("q 1 0 0 1 576.567 728.220 cm "), std::string::npos) << text;
    }
}

}  // namespace

}  // namespace orvane
