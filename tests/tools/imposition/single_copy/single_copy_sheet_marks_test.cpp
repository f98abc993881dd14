#include <gtest/gtest.h>

#include "geometry/marks.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

namespace orvane {
namespace {

using test::occurrences;

const std::int64_t no_cells[] = {0};

single_copy_sheet_input with_plate(single_copy_sheet_input in) {
    in.plate.name = "SM 74";
    in.plate.pl_x = 400, in.plate.pl_y = 510, in.plate.pl_o = 10, in.plate.pl_g = 10;
    return in;
}

TEST(single_copy_sheet_background, worked_example) {
    auto in = test::sheet_input();
    in.layout.plm = 10;
    in.settings.back_color_row = "Black", in.settings.back_color = "0 0 0 1";
    in.settings.job_color_row = "Cyan", in.settings.job_color = "1 0 0 0";
    auto c = test::sheet_context(in);
    // The background keeps its colour to itself, so pages relying on the
    // default black stay black. The band stands at exact points: 310 mm
    // (878.740157 pt) plus 2.8, and 10 mm (28.346457 pt) less 14.
    EXPECT_EQ(sheet_background_and_plate(c, {0, no_cells}),
              "q 0 0 0 1 k 0 0 907.09 1346.46 re f Q\rq 1 0 0 0 k 881.540157 0 11.2 1346.46 re f Q\r");
    EXPECT_EQ(sheet_background_and_plate(c, {1, no_cells}),
              "q 0 0 0 1 k 0 0 907.09 1346.46 re f Q\rq 1 0 0 0 k 14.346457 0 11.2 1346.46 re f Q\r");
    EXPECT_EQ(sheet_background_and_plate(c, {2, no_cells}), sheet_background_and_plate(c, {0, no_cells}));

    auto p = with_plate(in);
    p.plate.sheet_outline = true;
    c = test::sheet_context(p);
    EXPECT_EQ(sheet_background_and_plate(c, {0, no_cells}),
              "q 0 0 0 1 k 113.39 28.35 907.09 1346.46 re f Q\r"
              // 360 mm (1020.472441 pt) less 14 plus 2.8; the plate shift 40 mm
              // (113.385827 pt) and 10 mm (28.346457 pt).
              "q 1 0 0 0 k 1009.272441 28.35 11.2 1346.46 re f Q\r"
              "1 0 0 1 113.386 28.346 cm \r"
              "0 0 907.09 1346.46 re s\r");
    EXPECT_EQ(sheet_background_and_plate(c, {1, no_cells}).substr(47, 44),
              "q 1 0 0 0 k 113.39 28.35 11.2 1346.46 re f Q");
}

TEST(single_copy_sheet_background, options) {
    auto in = test::sheet_input();
    EXPECT_EQ(sheet_background_and_plate(test::sheet_context(in), {0, no_cells}), "");
    in.settings.back_color_row = "NONE";
    in.settings.job_color_row = "Custom", in.settings.job_color = "";
    in.layout.plm = 3;
    // A custom colour replayed without its dialog paints black.
    EXPECT_EQ(sheet_background_and_plate(test::sheet_context(in), {0, no_cells}),
              // 317 mm (898.582677 pt) plus 2.8, the band 3 mm (8.503937 pt)
              // less 2.8 wide.
              "q 0 0 0 1 k 901.382677 0 5.703937 1346.46 re f Q\r");
    EXPECT_EQ(sheet_background_and_plate(test::sheet_context(in), {1, no_cells}),
              "q 0 0 0 1 k 0 0 5.703937 1346.46 re f Q\r");
    in.layout.plm = 0;
    EXPECT_NE(sheet_background_and_plate(test::sheet_context(in), {1, no_cells}).find(" -2.8 "),
              std::string::npos);
    // The outline belongs to the plate section.
    in.settings.job_color_row = "None";
    in.plate.sheet_outline = true;
    EXPECT_EQ(sheet_background_and_plate(test::sheet_context(in), {0, no_cells}), "");
    auto p = with_plate(in);
    p.plate.pl_x = 320, p.plate.pl_o = 0, p.plate.sheet_outline = false;
    EXPECT_EQ(sheet_background_and_plate(test::sheet_context(p), {0, no_cells}), "1 0 0 1 0.000 0.000 cm \r");
}

TEST(single_copy_side_lay, worked_example) {
    auto in = with_plate(test::sheet_input());
    in.plate.side_lay = true;
    const auto t = side_lay_marks(test::sheet_context(in));
    EXPECT_EQ(t.rfind("q .5 w 11.34 42.52 m -11.34 184.25 l s 11.34 113.39 m -11.34 113.39 l s "
                      "11.34 113.39 m 11.34 184.25 l s 9.92 113.39 m 9.92 42.52 l s ",
                      0),
              0u)
        << t;
    // Each label centred on its tick's exact points: 4 mm (11.338583 pt)
    // less half of "0" (2.855 pt wide), 3.5 mm (9.92126 pt) less half of
    // "0.5" (7.135 pt), and so on; the right scale from 316 mm.
    EXPECT_NE(t.find("BT /Tpage 5 Tf 0 Tc 0 Tw 9.911083 187.09 Td (0)Tj ET BT /Tpage 5 Tf 0 Tc 0 Tw 6.35376 "
                     "36.85 Td (0.5)Tj ET "),
              std::string::npos);
    EXPECT_NE(t.find(" -1.4275 187.09 Td (4)Tj ET "), std::string::npos);
    EXPECT_NE(t.find(" -4.984823 36.85 Td (4.5)Tj ET "), std::string::npos);
    for (const char* x :
         {" 894.320531 187.09 Td (0)", " 905.659114 187.09 Td (4)", " 916.997697 187.09 Td (8)",
          " 893.597854 36.85 Td (0.5)", " 904.936437 36.85 Td (4.5)", " 916.27502 36.85 Td (8.5)"}) {
        EXPECT_NE(t.find(x), std::string::npos) << x;
    }
    EXPECT_EQ(occurrences(t, " l s "), 2 * (2 + 18));
    EXPECT_EQ(t.substr(t.size() - 2), "Q\r");
    EXPECT_TRUE(test::q_balanced(t));
}

TEST(single_copy_side_lay, edges) {
    auto in = test::sheet_input();
    in.plate.side_lay = true;
    EXPECT_EQ(side_lay_marks(test::sheet_context(in)), "");
    in = with_plate(in);
    in.plate.side_lay = false;
    EXPECT_EQ(side_lay_marks(test::sheet_context(in)), "");
    in.plate.side_lay = true;
    // A width with decimals: the scale still starts at a whole unit.
    in.layout.sheet_wd = 320.5;
    auto t = side_lay_marks(test::sheet_context(in));
    EXPECT_NE(t.find("897.17 42.52 m 919.84 184.25 l s "), std::string::npos);   // 316.5 to 324.5
    EXPECT_NE(t.find("895.75 113.39 m 895.75 184.25 l s "), std::string::npos);  // tick at 316
    // Narrower than 4 units: the right scale has eight tick pairs and two labels.
    in.layout.sheet_wd = 3.5;
    t = side_lay_marks(test::sheet_context(in));
    EXPECT_EQ(occurrences(t, " l s "), 2 + 18 + 2 + 16);
    EXPECT_EQ(occurrences(t, "Tj ET "), 6 + 4);
}

TEST(single_copy_colour_patches, worked_example) {
    auto in = with_plate(test::sheet_input());
    EXPECT_EQ(colour_letter_patches(test::sheet_context(in)),
              "q 1 0 0 0 k 396.85 -22.68 28.35 28.35 re f Q\r"
              "q 0 0 0 0 k BT /Tpage 36 Tf 396.85 -22.68 Td (C)Tj ET Q\r"
              "q 0 1 0 0 k 425.2 -22.68 28.35 28.35 re f Q\r"
              "q 0 0 0 0 k BT /Tpage 36 Tf 422.36 -22.68 Td (M)Tj ET Q\r"
              "q 0 0 1 0 k 453.54 -22.68 28.35 28.35 re f Q\r"
              "q 0 0 0 0 k BT /Tpage 36 Tf 456.38 -22.68 Td (Y)Tj ET Q\r"
              "q 0 0 0 1 k 481.89 -22.68 28.35 28.35 re f Q\r"
              "q 0 0 0 0 k BT /Tpage 36 Tf 481.89 -22.68 Td (K)Tj ET Q\r");
    EXPECT_EQ(colour_letter_patches(test::sheet_context(test::sheet_input())), "");
    // Inches: the cyan square starts the exact 20 mm (56.692913 pt) left of
    // the centre line at 432 pt, never the 0.79 in it shows as.
    in.unit = geometry::unit::in;
    in.layout.sheet_wd = 12;
    EXPECT_EQ(colour_letter_patches(test::sheet_context(in)).substr(0, 19), "q 1 0 0 0 k 375.31 ");
}

TEST(single_copy_register_marks, worked_example) {
    auto in = test::sheet_input();
    in.layout.plm = 20, in.layout.pbm = 35, in.layout.orow = 2, in.layout.ph = 200, in.layout.gutter_ht = 5;
    auto c = test::sheet_context(in);
    EXPECT_EQ(side_register_marks(c), "");
    EXPECT_EQ(top_colour_strip(c), "");
    in.settings.r_mark = true, in.settings.top_strip = true;
    c = test::sheet_context(in);
    // Exact points: 303 mm and 17 mm across at 237.5 mm up; the strip at
    // 160 mm, 443 mm up, 280 mm long.
    const auto mm = [](double v) { return v / 25.4 * 72; };
    EXPECT_EQ(side_register_marks(c), geometry::register_mark(mm(303), mm(237.5), 90) +
                                          geometry::register_mark(mm(17), mm(237.5), 90));
    EXPECT_EQ(top_colour_strip(c), geometry::register_mcmykd(mm(160), mm(443), 0, mm(280)) + "\r");
    // A plate without OPA marks hangs the block 15 mm (gripper margin and
    // mark space) below the sheet's top edge, 55 mm above its bottom edge:
    // the marks stay beside the block and the strip above it, clear of the
    // placed pages.
    auto p = with_plate(in);
    p.layout.msp = 5;
    EXPECT_EQ(
        side_register_marks(test::sheet_context(p)),
        geometry::register_mark(mm(303), mm(257.5), 90) + geometry::register_mark(mm(17), mm(257.5), 90));
    p.settings.top_strip = true;
    EXPECT_EQ(top_colour_strip(test::sheet_context(p)),
              geometry::register_mcmykd(mm(160), mm(463), 0, mm(280)) + "\r");
    p.settings.opa = true;
    EXPECT_EQ(side_register_marks(test::sheet_context(p)), side_register_marks(c));
}

// The lines run along the middle of the gaps between the cells placed, from
// edge to edge of the sheet: 2 rows by 3 columns of 90 x 55 mm with gutters
// of 5 across and 4 up, 10 mm from the left edge: columns 10-100, 105-195
// and 200-290, so lines at 102.5 and 197.5 mm (290.55 and 559.84 pt); rows
// 180.5-235.5 and 239.5-294.5, a line at 237.5 mm (673.23 pt). The sheet's
// equal bands (106.67 mm) would cross the first column. A back's block
// stands 10 mm from the right edge (30-120, 125-215, 220-310): 122.5 and
// 217.5 mm.
TEST(single_copy_sheet_centre, lines_between_the_cells) {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.orow = 2, l.ocol = 3, l.stacks = 6;
    l.pw = l.card_wd = 90, l.ph = l.card_ht = 55, l.twd = 90, l.tht = 55;
    l.gutter_wd = 5, l.gutter_ht = 4;
    l.plm = 10, l.pbm = l.ptm = 180.5;
    const std::int64_t cells[] = {1, 2, 3, 4, 5, 6};
    const single_copy_side front{0, cells}, back{1, cells};
    EXPECT_EQ(sheet_centre_marks(test::sheet_context(in), front), "");
    in.settings.sheet_centre = true;
    const std::string rows = "q 0 0 0 1 K\r0 673.23 m 907.09 673.23 l s \r";
    EXPECT_EQ(sheet_centre_marks(test::sheet_context(in), front),
              rows + "290.55 0 m 290.55 1346.46 l s \r559.84 0 m 559.84 1346.46 l s \r Q\r");
    in.settings.duplex = true;
    const auto c = test::sheet_context(in);
    EXPECT_EQ(sheet_centre_marks(c, back),
              rows + "347.24 0 m 347.24 1346.46 l s \r616.54 0 m 616.54 1346.46 l s \r Q\r");
    EXPECT_EQ(sheet_centre_marks(c, single_copy_side{2, cells}), sheet_centre_marks(c, front));
    // Cells that touch have their line on the shared edge; one cell has none.
    l.gutter_wd = 0, l.orow = 1, l.ocol = 2, l.stacks = 2;
    EXPECT_EQ(sheet_centre_marks(test::sheet_context(in), front),
              "q 0 0 0 1 K\r283.46 0 m 283.46 1346.46 l s \r Q\r");
    l.orow = 1, l.ocol = 1, l.stacks = 1;
    in.settings.cut_mark_color = "";
    EXPECT_EQ(sheet_centre_marks(test::sheet_context(in), front), "q 0 0 0 1 K\r Q\r");
}

// A manual layout's lines of cells have lines between them; the cells of
// one line are of different sizes and places, so none runs up through the
// lines. Rows of "R P2 L1": 2 upright 90 x 55 cards side by side, below them
// one turned (55 wide, 90 high).
TEST(single_copy_sheet_centre, manual_layout_lines) {
    auto in = test::sheet_input();
    auto& l = in.layout;
    l.manual = true;
    l.card_wd = 90, l.card_ht = 55;
    l.orow = 1, l.ocol = 3, l.stacks = 3;
    l.front = {{65, 300, 0}, {160, 300, 0}, {132.5, 200, 90}};
    in.settings.sheet_centre = true;
    const std::int64_t cells[] = {1, 2, 3};
    // Up: 200-290 and 300-355, a gap at 295 mm (836.22 pt); across the
    // turned card 132.5-187.5 overlaps both upright ones: no vertical line.
    EXPECT_EQ(sheet_centre_marks(test::sheet_context(in), single_copy_side{0, cells}),
              "q 0 0 0 1 K\r0 836.22 m 907.09 836.22 l s \r Q\r");
}

}  // namespace
}  // namespace orvane
