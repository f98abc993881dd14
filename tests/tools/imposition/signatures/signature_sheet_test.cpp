// The sheet sides of a signature output: the page tree, the page objects in
// the three page size modes, the block's size and orientation, the checks
// against sheet and plate, the placed pages of a side, the cut marks and
// the section marker, and the content stream object.
#include <gtest/gtest.h>
#include <string>

#include "geometry/number_text.h"
#include "geometry/units.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/signatures/signature_sheet.h"

namespace orvane {
namespace {

// Each test fills a signature_sheet_input, has signature_sheet_geometry turn its unit lengths into
// points, and hands both to the function under test, whose text or numbers are compared exactly.
// The geometry is a snapshot, so tests that change a size, gap, plate or orientation compute it
// again before the next check. Side content also takes a running marker position that the caller
// owns and keeps from one side to the next. The labels are built from the list of page forms; the
// empty ones here serve the tests that don't look at page numbers.
const signature_labels no_labels({});

// The margin for page labels and the description holds the text in every
// unit: 1.2 times the size in whole millimetres, the same length in every
// unit (so a sheet drawn in millimetres replays alike under inches).
TEST(signature_sheet, text_margin_holds_its_text_in_every_unit) {
    // Size 10 needs 12 pt, which is 4.23 mm and rounds to 4 mm; size 4 needs 4.8 pt, 1.69 mm, and
    // rounds to 2; size 36 needs 43.2 pt, 15.24 mm, and rounds to 15. The rounding happens in
    // millimetres even when the form is in inches, hence margins such as 4 / 25.4.
    const struct {
        geometry::unit unit;
        const char* size;
        double margin;  // in the unit
    } rows[] = {
        {geometry::unit::mm, "10", 4},         {geometry::unit::cm, "10", 0.4},
        {geometry::unit::in, "10", 4 / 25.4},  {geometry::unit::mm, "4", 2},
        {geometry::unit::in, "4", 2 / 25.4},   {geometry::unit::mm, "36", 15},
        {geometry::unit::in, "36", 15 / 25.4}, {geometry::unit::cm, "36", 1.5},
    };
    for (const auto& r : rows) {
        signature_settings s;
        // Mark length and offset also ask for margin, so both are zero here and the text alone
        // decides the result.
        s.bleed_length = "0";
        s.bleed_offset = "0";
        s.pageno = true;
        s.job_desc_size = r.size;
        const signature_margins m = signature_mark_margins(s, r.unit);
        EXPECT_DOUBLE_EQ(m.plm, r.margin) << r.size << " " << static_cast<int>(r.unit);
        EXPECT_EQ(m.pbm, m.plm);
        // Rounding can go down, as from 4.23 to 4 mm, so the margin may be less than 1.2 times the
        // size. It must still hold the bare size: 4 mm is 11.34 pt for a 10 pt text.
        EXPECT_GE(geometry::to_points(m.plm, r.unit), std::stod(r.size));
    }
}

// Two columns and two rows of 4 x 6 in pages with a quarter inch around them: 2 x 288 + 2 x 18 =
// 612 pt across and 2 x 432 + 2 x 18 = 900 pt up. The card sizes and margins are in the unit, the
// page sizes in points.
signature_sheet_input four_by_six_inches() {
    signature_sheet_input in;
    in.unit = geometry::unit::in;
    in.ocol = 2;
    in.orow = 2;
    in.card_wd = 4;
    in.card_ht = 6;
    in.pg_width = 288;
    in.pg_height = 432;
    in.margins.plm = in.margins.pbm = 0.25;
    in.side_count = 2;
    in.settings.h_gap = "0";
    in.settings.v_gap = "0";
    return in;
}

TEST(signature_sheet, block_size_and_orientation) {
    auto in = four_by_six_inches();
    in.settings.landscape = true;
    // The block keeps its upright width and height in landscape too; the sideways flag alone says
    // that it is laid down.
    auto g = signature_sheet_geometry(in);
    EXPECT_EQ(geometry::stream_number(g.block_w), "612");
    EXPECT_EQ(geometry::stream_number(g.block_h), "900");
    EXPECT_TRUE(g.sideways);
    // The geometry is points: 8.5 x 12.5 in.
    EXPECT_DOUBLE_EQ(g.need_wd, 612);
    EXPECT_DOUBLE_EQ(g.need_ht, 900);
    // A side holds two parallel lists by cell: the object number of the form to show, with 0 for a
    // blank, and whether the cell is turned upside down.
    const signature_side side{{5}, {0}};
    // With neither plate nor sheet in use the page is as large as the block, so the sideways flag
    // swaps the two MediaBox lengths.
    EXPECT_NE(
        test::page_text(signature_page(in, g, side, {20, 0}, {22, 0}, 17)).find("/MediaBox [0 0 900 612]"),
        std::string::npos);
    in.settings.landscape = false;
    g = signature_sheet_geometry(in);
    EXPECT_FALSE(g.sideways);
    EXPECT_NE(
        test::page_text(signature_page(in, g, side, {20, 0}, {22, 0}, 17)).find("/MediaBox [0 0 612 900]"),
        std::string::npos);
}

TEST(signature_sheet, section_gaps_replace_the_margins) {
    auto in = four_by_six_inches();
    // Only the unit changes, so the margin of 0.25 set by the helper now means 0.25 mm, which the
    // last check relies on. The gaps are read in millimetres as well.
    in.unit = geometry::unit::mm;
    in.settings.h_gap = "10";
    in.settings.v_gap = "0";
    auto g = signature_sheet_geometry(in);
    const auto mm = [](double n) { return n / 25.4 * 72; };
    // The margin on both axes becomes half the section gap, 10 / 2 = 5 mm, even though only the
    // horizontal gap is set.
    EXPECT_DOUBLE_EQ(g.plm, mm(5));
    EXPECT_DOUBLE_EQ(g.pbm, mm(5));
    in.settings.h_gap = "0";
    in.settings.v_gap = "6";
    g = signature_sheet_geometry(in);
    // Either gap can set both margins: 6 mm up gives 3 mm here, while the horizontal gap itself
    // stays 0.
    EXPECT_DOUBLE_EQ(g.plm, mm(3));
    EXPECT_DOUBLE_EQ(g.h_gap, 0);
    in.settings.h_gap = "10";
    in.settings.v_gap = "-4";
    g = signature_sheet_geometry(in);
    // A negative gap is kept as a gap, which lets the halves overlap, but it doesn't shrink the
    // margins; those follow the 10 mm gap.
    EXPECT_DOUBLE_EQ(g.v_gap, mm(-4));
    EXPECT_DOUBLE_EQ(g.pbm, mm(5));
    in.settings.h_gap = "-1";
    in.settings.v_gap = "";
    g = signature_sheet_geometry(in);
    EXPECT_DOUBLE_EQ(g.plm, mm(0.25));  // no gap: the margins stay
}

TEST(signature_sheet, plate_and_sheet_checks) {
    auto in = four_by_six_inches();
    in.settings.landscape = true;
    in.settings.set_name = "Custom";
    in.settings.sh_wd = "8";
    in.settings.sh_ht = "11";
    // The plate is 9 x 12 in with no offset and a gripper of 0.5. The 8 x 11 in sheet fits, since
    // 11 + 0.5 is under 12, but the block needs 12.5 x 8.5 lying down. On a plate that shortfall
    // is a question the user may accept, not a refusal.
    in.plate = {true, 9, 12, 0, 0.5};
    auto c = signature_sheet_check(in, signature_sheet_geometry(in));
    EXPECT_EQ(c.refusal, "");
    EXPECT_EQ(c.question, "Warning :\rSheet size should be at least 12.5 x 8.5\rContinue ?");
    // Wider than the 9 in plate, so this is refused on width alone.
    in.settings.sh_wd = "9.5";
    c = signature_sheet_check(in, signature_sheet_geometry(in));
    EXPECT_EQ(c.refusal, "Sheet size is bigger than plate size");
    in.settings.sh_wd = "8";
    // 11.6 in would fit the 12 in plate by itself; the gripper takes it to 12.1 and causes the
    // refusal.
    in.settings.sh_ht = "11.6";
    EXPECT_EQ(signature_sheet_check(in, signature_sheet_geometry(in)).refusal,
              "Sheet size is bigger than plate size");
    // A sheet and gripper that fill the plate exactly (11.3 + 0.3 adds up
    // to 11.600000000000001) fit it.
    in.settings.sh_ht = "11.3";
    in.plate = {true, 9, 11.6, 0, 0.3};
    EXPECT_EQ(signature_sheet_check(in, signature_sheet_geometry(in)).refusal, "");
    // The allowance covers rounding noise only: a plate 0.01 in too short is still refused.
    in.plate = {true, 9, 11.59, 0, 0.3};
    EXPECT_EQ(signature_sheet_check(in, signature_sheet_geometry(in)).refusal,
              "Sheet size is bigger than plate size");
    in.settings.set_name = "None";  // no sheet set: nothing is checked
    c = signature_sheet_check(in, signature_sheet_geometry(in));
    EXPECT_EQ(c.refusal, "");
    EXPECT_EQ(c.question, "");
}

// Without a plate the block is laid on the sheet itself: a sheet smaller
// than the block across or up is refused with the size it needs, the same
// size the plate's question names, and one that holds it exactly passes.
TEST(signature_sheet, without_a_plate_a_sheet_smaller_than_the_block_is_refused) {
    struct row {
        bool landscape;
        const char *wd, *ht;
        const char* refusal;
    };
    // Lying down the block needs 12.5 x 8.5 in, upright 8.5 x 12.5. Each axis is compared by
    // itself and the sheet is not rotated to fit, so the last row fails although the same sheet
    // holds the block in landscape. The 8.49 rows miss by 0.01 in on one axis.
    const row rows[] = {
        {true, "8", "11", "Sheet size should be at least 12.5 x 8.5"},
        {true, "12.5", "8.49", "Sheet size should be at least 12.5 x 8.5"},
        {true, "12.5", "8.5", ""},
        {true, "13", "20", ""},
        {false, "8.49", "12.5", "Sheet size should be at least 8.5 x 12.5"},
        {false, "8.5", "12.5", ""},
        {false, "12.5", "8.5", "Sheet size should be at least 8.5 x 12.5"},
    };
    for (const auto& r : rows) {
        auto in = four_by_six_inches();
        in.settings.landscape = r.landscape;
        in.settings.set_name = "Custom";
        in.settings.sh_wd = r.wd;
        in.settings.sh_ht = r.ht;
        const auto c = signature_sheet_check(in, signature_sheet_geometry(in));
        EXPECT_EQ(c.refusal, r.refusal) << r.wd << " x " << r.ht;
        EXPECT_EQ(c.question, "") << r.wd << " x " << r.ht;
    }
}

TEST(signature_sheet, page_object_in_sheet_mode) {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.settings.set_name = "Custom";
    in.settings.sh_wd = "320";
    in.settings.sh_ht = "475";
    in.ocol = 2;
    in.orow = 2;
    const auto g = signature_sheet_geometry(in);
    const signature_side side{{5, 9, 0, 7}, {0, 0, 0, 0}};
    // The sheet, 320 x 475 mm, sets both boxes. The forms are named in cell order and the blank
    // third cell is skipped, because an entry for object 0 would point at nothing. The arguments
    // after the side are the page's parent, its content stream and the font object.
    EXPECT_EQ(test::page_text(signature_page(in, g, side, {41, 0}, {43, 0}, 36)),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 907.086614 1346.456693] /TrimBox [0 0 907.086614 "
              "1346.456693] /Resources <</Font "
              "<</Tpage 36 0 R>> /XObject <</P5 5 0 R /P9 9 0 R /P7 7 0 R >>>> /Contents [43 0 R ]>>");
    // A form shown twice is named once; a side of blanks names none.
    const signature_side twice{{5, 5, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NE(test::page_text(signature_page(in, g, twice, {41, 0}, {45, 0}, 36)).find("<</P5 5 0 R >>>>"),
              std::string::npos);
    const signature_side blank{{0, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NE(test::page_text(signature_page(in, g, blank, {41, 0}, {45, 0}, 36))
                  .find("/XObject <<>>>> /Contents [45 0 R ]"),
              std::string::npos);
}

TEST(signature_sheet, page_object_in_plate_mode) {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.plate = {true, 740, 605, 0, 0};
    in.ocol = 1;
    in.orow = 1;
    // The page box is the plate, 740 x 605 mm, whichever way the block lies; orientation swaps the
    // box only when the block itself sets the page size.
    for (bool landscape : {true, false}) {
        in.settings.landscape = landscape;
        const auto g = signature_sheet_geometry(in);
        EXPECT_NE(test::page_text(signature_page(in, g, {{3}, {0}}, {9, 0}, {11, 0}, 5))
                      .find("/MediaBox [0 0 2097.637795 1714.96063]"),
                  std::string::npos);
    }
}

// The A4 "8 Portrait" side of the placement example: margins 4 mm, no gaps.
signature_sheet_input a4_eight_portrait(bool landscape) {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.ocol = 2;
    in.orow = 2;
    in.card_wd = 210;
    in.card_ht = 297;
    in.pg_width = 595.28;
    in.pg_height = 841.89;
    in.settings.landscape = landscape;
    in.settings.pageno = true;
    in.settings.rows = "2";
    in.settings.h_gap = "0";
    in.settings.v_gap = "0";
    in.settings.cut_marks = false;
    // This has to follow the settings above, because turning page labels on is what asks for room
    // for text: 4 mm here.
    in.margins = signature_mark_margins(in.settings, in.unit);
    in.side_count = 2;
    return in;
}

TEST(signature_sheet, placement_of_a_side) {
    auto in = a4_eight_portrait(false);
    EXPECT_DOUBLE_EQ(in.margins.plm, 4);
    const auto g = signature_sheet_geometry(in);
    EXPECT_EQ(geometry::stream_number(g.block_w), "1213.237165");
    EXPECT_EQ(geometry::stream_number(g.block_h), "1706.457165");
    EXPECT_FALSE(g.sideways);
    double marker = 0;
    // The top row, cells three and four, is turned so that the heads of the pages meet at the
    // fold.
    const signature_side side{{17, 3, 11, 9}, {0, 0, 1, 1}};
    // A page's number is its form's place in this list, counted from 1: form 17 stands eighth and
    // is labelled 8, form 3 stands first and is labelled 1.
    const signature_labels labels({3, 5, 7, 9, 11, 13, 15, 17});
    const std::string t = signature_side_content(in, g, side, 0, marker, labels);
    // The half turn is about the origin and would throw the page below and left of its cell, so a
    // shift by the page's full width and height comes first.
    const std::string turn = "q 1 0 0 1 595.280 841.890 cm -1 0 0 -1 0 0 cm ";
    // Bottom row labels stand 3 mm under the page and 2 mm in from its left edge, inside the 4 mm
    // margin.
    auto bottom = [](int n) {
        return "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 -8.503937 Td (Page " + std::to_string(n) + ")Tj ET\r";
    };
    // Top row labels stand 1 mm above the 297 mm page, at 298 mm. They are written before the
    // turn, so they read upright over a page that is upside down.
    auto top = [](int n) {
        return "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 844.724409 Td (Page " + std::to_string(n) + ")Tj ET\r";
    };
    // The side is written in two passes over the cells: the pages first, then a group per cell for
    // cut marks, empty here because the marks are off. Cells step by the card size from the
    // margin, so the second column starts at 4 + 210 = 214 mm, or 606.614173 pt.
    const std::string expected =
        "q 1 0 0 1 0.000 0.000 cm \r"
        "q 1 0 0 1 11.338583 11.338583 cm " +
        bottom(8) +
        "/P17 Do\r Q\r"
        "q 1 0 0 1 606.614173 11.338583 cm " +
        bottom(1) +
        "/P3 Do\r Q\r"
        "q 1 0 0 1 11.338583 853.228346 cm " +
        top(5) + turn +
        "/P11 Do\rQ \r Q\r"
        "q 1 0 0 1 606.614173 853.228346 cm " +
        top(4) + turn +
        "/P9 Do\rQ \r Q\r"
        "q 1 0 0 1 11.338583 11.338583 cm  Q\r"
        "q 1 0 0 1 606.614173 11.338583 cm  Q\r"
        "q 1 0 0 1 11.338583 853.228346 cm  Q\r"
        "q 1 0 0 1 606.614173 853.228346 cm  Q\r"
        " Q\r";
    EXPECT_EQ(t, expected);

    auto wide = a4_eight_portrait(true);
    const auto gw = signature_sheet_geometry(wide);
    EXPECT_TRUE(gw.sideways);
    // The quarter turn is clockwise and sends the block's width downwards, so the origin is first
    // raised by that width, 1213.237 pt.
    EXPECT_EQ(signature_side_content(wide, gw, side, 0, marker, no_labels)
                  .rfind("q 1 0 0 1 0.000 1213.237 cm  0 -1 1 0 0 0 cm \r", 0),
              0u);
}

TEST(signature_sheet, blank_turned_cell_keeps_its_turn) {
    auto in = a4_eight_portrait(false);
    const auto g = signature_sheet_geometry(in);
    double marker = 0;
    // A blank cell draws no form and gets no label, but its turn is still written with its own q
    // and Q, which keeps the graphics state balanced.
    const std::string t = signature_side_content(in, g, {{0, 0, 0, 0}, {0, 0, 1, 1}}, 0, marker, no_labels);
    EXPECT_EQ(t.find(" Do"), std::string::npos);
    EXPECT_NE(
        t.find("q 1 0 0 1 11.338583 853.228346 cm q 1 0 0 1 595.280 841.890 cm -1 0 0 -1 0 0 cm Q \r Q\r"),
        std::string::npos);
}

TEST(signature_sheet, horizontal_section_gap_opens_between_the_middle_columns) {
    signature_sheet_input in = a4_eight_portrait(false);
    in.ocol = 4;
    // Set after the helper worked out its 4 mm margins; the geometry replaces them with half of
    // this gap, 10 mm.
    in.settings.h_gap = "20";
    in.settings.pageno = false;
    const auto g = signature_sheet_geometry(in);
    double marker = 0;
    // The list of turns may be empty, in which case no cell is turned.
    const std::string t = signature_side_content(in, g, {{1, 2, 3, 4, 5, 6, 7, 8}, {}}, 0, marker, no_labels);
    // plm 10: columns at 10, 220, 430 + 20 and 660 mm, each its exact points.
    EXPECT_NE(t.find("q 1 0 0 1 28.346457 28.346457 cm /P1"), std::string::npos);
    EXPECT_NE(t.find("q 1 0 0 1 623.622047 28.346457 cm /P2"), std::string::npos);
    EXPECT_NE(t.find("q 1 0 0 1 1275.590551 28.346457 cm /P3"), std::string::npos);
    EXPECT_NE(t.find("q 1 0 0 1 1870.866142 28.346457 cm /P4"), std::string::npos);
}

TEST(signature_sheet, cut_marks_in_inches) {
    signature_sheet_input in;
    in.unit = geometry::unit::in;
    in.ocol = 2;
    in.orow = 2;
    in.card_wd = 6;
    in.card_ht = 9;
    in.pg_width = 432;
    in.pg_height = 648;
    in.settings.bleed = "0.125";
    in.settings.bleed_length = "0.25";
    in.settings.bleed_offset = "0.125";
    // With inner marks off, only the outer edges of the block are marked: the left cells get none
    // on their right and the lower cells none on their top.
    in.settings.inner = false;
    in.settings.h_gap = "0";
    in.settings.v_gap = "0";
    // The margin is mark length plus offset, 0.25 + 0.125 in = 27 pt, so the marks end exactly at
    // the block's edge.
    in.margins = signature_mark_margins(in.settings, in.unit);
    in.side_count = 2;
    const auto g = signature_sheet_geometry(in);
    double marker = 0;
    const std::string t = signature_side_content(in, g, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 0, marker, no_labels);
    // Skips the page pass and compares the marks alone; blank cells are marked too. In a cell's
    // own coordinates the cut line lies 9 pt inside the page for the bleed, at 9 and 432 - 9 = 423
    // across. A mark starts 9 pt outside the page and runs 18 pt further, from -9 to -27.
    const std::string marks = t.substr(t.find("q 1 0 0 1 27 27 cm 0 0 0 1 K"));
    EXPECT_EQ(marks,
              "q 1 0 0 1 27 27 cm 0 0 0 1 K\r9 -9 m 9 -27 l s\r423 -9 m 423 -27 l s\r-9 9 m -27 9 l s\r"
              "-9 639 m -27 639 l s\r Q\r"
              "q 1 0 0 1 459 27 cm 0 0 0 1 K\r9 -9 m 9 -27 l s\r423 -9 m 423 -27 l s\r441 9 m 459 9 l s\r"
              "441 639 m 459 639 l s\r Q\r"
              "q 1 0 0 1 27 675 cm 0 0 0 1 K\r9 657 m 9 675 l s\r423 657 m 423 675 l s\r-9 9 m -27 9 l s\r"
              "-9 639 m -27 639 l s\r Q\r"
              "q 1 0 0 1 459 675 cm 0 0 0 1 K\r9 657 m 9 675 l s\r423 657 m 423 675 l s\r441 9 m 459 9 l s\r"
              "441 639 m 459 639 l s\r Q\r"
              " Q\r");
    // An empty colour (Custom replayed without its text) strokes black.
    in.settings.cut_mark_color = "";
    EXPECT_NE(signature_side_content(in, g, {{0, 0, 0, 0}, {}}, 0, marker, no_labels).find("cm 0 0 0 1 K\r"),
              std::string::npos);
}

TEST(signature_sheet, section_marker_on_every_second_side) {
    signature_sheet_input in;
    in.unit = geometry::unit::in;
    in.ocol = 2;
    in.orow = 2;
    in.card_wd = 6;
    in.card_ht = 9;
    in.pg_width = 432;
    in.pg_height = 648;
    in.settings.section = true;
    in.settings.cut_marks = false;
    in.side_count = 4;
    const auto g = signature_sheet_geometry(in);
    // Four sides make two sheets, so the 648 pt page height is shared in two steps of 324.
    EXPECT_DOUBLE_EQ(g.marker_step, 324);
    // One variable for the whole run: a marked side draws from this height and moves it up a step,
    // so the marks climb 0 to 324, then 324 to 648. Resetting it between sides would put them all
    // at the same height.
    double marker = 0;
    std::string all;
    for (int s = 0; s < 4; ++s)
        all += signature_side_content(in, g, {{0, 0, 0, 0}, {}}, s, marker, no_labels) + "|";
    EXPECT_NE(all.find("6 w 432 0 m 432 324 l s\r"), std::string::npos);
    EXPECT_NE(all.find("6 w 432 324 m 432 648 l s\r"), std::string::npos);
    EXPECT_EQ(all.substr(0, all.find('|')).find("6 w"), std::string::npos);
}

TEST(signature_sheet, job_bar_and_sheet_outline) {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.ocol = in.orow = 1;
    in.settings.sh_wd = "700";
    in.settings.sh_ht = "500";
    in.settings.set_name = "Custom";
    in.settings.job_color_picker = 5;  // Cyan
    in.settings.job_color = "1 0 0 0";
    in.settings.draw_sheet = true;
    // The 700 mm sheet is centred on the 745 mm plate, so it starts at 22.5 mm (63.779528 pt),
    // raised by the 10 mm offset. The bar is 5 mm wide and lies inside the sheet's right edge, at
    // 722.5 - 5 = 717.5 mm.
    in.plate = {true, 745, 900, 10, 0};
    auto g = signature_sheet_geometry(in);
    EXPECT_EQ(
        signature_sheet_reference(in, g),
        "q 1 0 0 0 k 2033.858268 28.346457 14.173228 1417.322835 re f Q\r63.779528 28.346457 1984.251969 "
        "1417.322835 re s\r");
    // Without a plate the sheet stands for it: the bar at its right edge,
    // the outline on its edges.
    in.plate = {};
    g = signature_sheet_geometry(in);
    EXPECT_EQ(signature_sheet_reference(in, g),
              "q 1 0 0 0 k 1970.07874 0 14.173228 1417.322835 re f Q\r0 0 1984.251969 1417.322835 re s\r");
    // Neither plate nor sheet: nothing to place them against.
    in.settings.set_name = "None";
    g = signature_sheet_geometry(in);
    EXPECT_EQ(signature_sheet_reference(in, g), "");
    in.settings.set_name = "Custom";
    // The colour text still holds cyan, so it is the picker row that leaves the bar out.
    in.settings.job_color_picker = 11;  // None
    in.settings.draw_sheet = false;
    EXPECT_EQ(signature_sheet_reference(in, signature_sheet_geometry(in)), "");
}

TEST(signature_sheet, one_row_cells_get_both_labels_blank_cells_none) {
    signature_sheet_input in = a4_eight_portrait(false);
    in.orow = 1;
    in.settings.rows = "1";
    const auto g = signature_sheet_geometry(in);
    // A single row is both the bottom and the top one, so the cell gets a label at each end.
    const std::string both = signature_cell_labels(in, g, 1, 3);
    EXPECT_EQ(both,
              "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 -8.503937 Td (Page 3)Tj ET\r"
              "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 844.724409 Td (Page 3)Tj ET\r");
    double marker = 0;
    // Cell one is blank and must not come out as page 0; form 7 in cell two stands at places one
    // and two of the list.
    const std::string t =
        signature_side_content(in, g, {{0, 7}, {0, 0}}, 0, marker, signature_labels({7, 7}));
    EXPECT_EQ(t.find("(Page 2)"), std::string::npos);  // a page listed twice takes its first place
    EXPECT_NE(t.find("(Page 1)"), std::string::npos);
    EXPECT_EQ(t.find("(Page 0)"), std::string::npos);
}

}  // namespace
}  // namespace orvane
