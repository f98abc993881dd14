// The mixed (card) layout: front and back layouts as tables, the worked
// lines of the page objects, bands, cells, strips and back cells, and a
// duplex card file rendered: 27 cards on the front, their mirror behind.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_mixed.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

// Sizes are rounded to hundredths of a point, as page boxes in a file often are: 90 mm gives
// 255.12 and 50 mm gives 141.73, a little off the exact 255.118 and 141.732. The layout tests
// still compare grid positions with test::pt to 1e-9, so this rounding must not leak into the
// layout.
geometry::rect page_mm(double w, double h) {
    return {0, 0, geometry::round_decimal(w / 25.4 * 72, 2), geometry::round_decimal(h / 25.4 * 72, 2)};
}

// Shared base for most tests: a 450 x 320 mm sheet with a 440 x 310 print area and no gutters. It
// returns a fresh value, so a test may change its copy freely. The expected numbers below are
// worked from these fields, so changing one here shifts grids, strips and band positions in
// several tests.
ups_settings card_settings() {
    ups_settings s;
    s.sh_wd = "450", s.sh_ht = "320", s.prt_wd = "440", s.prt_ht = "310";
    s.xg = "0", s.yg = "0";
    s.cut_marks = true, s.bleed_offset = "2", s.bleed_length = "3", s.bleed = "0";
    s.auto_rotate = false;
    s.mixed = true;
    return s;
}

TEST(ups_mixed, front_layout_with_a_right_strip) {
    // Across, 440 / 90 gives 4 columns and 80 mm over, enough for one column of turned cards 50 mm
    // wide. Up, 310 / 50 gives 6 rows, and the turned cards fit 310 / 90 = 3 times. That makes 24
    // + 3 = 27 cards.
    const auto r = ups_mixed_front_layout(card_settings(), page_mm(90, 50), unit::mm, {});
    ASSERT_TRUE(r.ok) << r.message;
    const auto& l = r.layout;
    EXPECT_EQ(l.ocol, 4);
    EXPECT_EQ(l.orow, 6);
    EXPECT_EQ(l.right_cols, 1);
    EXPECT_EQ(l.right_rows, 3);
    EXPECT_EQ(l.right_cells, 3);
    EXPECT_EQ(l.top_cells, 0);
    EXPECT_EQ(l.total(), 27);
    // Grid and right strip are centred together: 4 x 90 + 50 = 410 mm leaves 40 of the 450, so 20
    // on each side. Up, 6 x 50 = 300 of 320 leaves 10.
    EXPECT_NEAR(l.grid_left, test::pt(20), 1e-9);
    EXPECT_NEAR(l.grid_bottom, test::pt(10), 1e-9);
    EXPECT_EQ(l.pmode, 'P');

    // A page that fits better turned turns the grid and drops the strips.
    auto s = card_settings();
    // Upright, a 297 x 210 page fits the 440 x 310 area once; turned to 210 x 297 it fits twice
    // across and once up.
    s.auto_rotate = true;
    const auto turned = ups_mixed_front_layout(s, page_mm(297, 210), unit::mm, {});
    ASSERT_TRUE(turned.ok);
    EXPECT_TRUE(turned.layout.grid_turned);
    EXPECT_EQ(turned.layout.ocol, 2);
    EXPECT_EQ(turned.layout.orow, 1);
    EXPECT_EQ(turned.layout.total(), 2);
    EXPECT_TRUE(turned.untick_mixed_and_back_side);

    // Both strips would overlap: the top strip is left out beside a right one.
    s = card_settings();
    s.prt_ht = "400", s.sh_ht = "420";
    const auto both = ups_mixed_front_layout(s, page_mm(90, 50), unit::mm, {});
    EXPECT_GT(both.layout.right_cells, 0);
    EXPECT_EQ(both.layout.top_cells, 0);
    // Without the right strip the top strip fills the room above.
    s.prt_wd = "370", s.sh_wd = "380", s.rows = "5";
    const auto top = ups_mixed_front_layout(s, page_mm(90, 50), unit::mm, {});
    EXPECT_EQ(top.layout.right_cells, 0);
    EXPECT_GT(top.layout.top_cells, 0);
    EXPECT_EQ(top.layout.total(), top.layout.ocol * top.layout.orow + top.layout.top_cells);

    // No card at all stops the file.
    s = card_settings();
    // A 90 mm card cannot go into a 50 mm wide area, and with auto_rotate off it may not be turned
    // to fit.
    s.prt_wd = "50";
    EXPECT_FALSE(ups_mixed_front_layout(s, page_mm(90, 50), unit::mm, {}).ok);
}

TEST(ups_mixed, back_layout_turns_the_sheet_for_more_cards) {
    ups_settings s;
    s.sh_wd = "450", s.sh_ht = "320", s.prt_wd = "440", s.prt_ht = "310";
    s.xg = "0", s.yg = "0", s.cut_marks = false, s.auto_rotate = true, s.mixed = false;
    // As entered, 440 x 310 holds 4 x 5 = 20 cards of 100 x 60. With the sheet turned, 310 x 440
    // holds 3 x 7 = 21, so the turned sheet wins and pmode becomes 'L'.
    auto r = ups_mixed_back_layout(s, page_mm(100, 60), unit::mm, {});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.layout.pmode, 'L');
    EXPECT_EQ(r.layout.ocol, 3);
    EXPECT_EQ(r.layout.orow, 7);
    EXPECT_EQ(r.layout.total(), 21);
    // The layout carries the turned sizes, width and height exchanged, and the margins follow from
    // them: (320 - 300) / 2 = 10 from the left and (450 - 420) / 2 = 15 from the bottom.
    EXPECT_NEAR(r.layout.sheet_wd, test::pt(320), 1e-9);
    EXPECT_NEAR(r.layout.print_ht, test::pt(440), 1e-9);
    EXPECT_NEAR(r.layout.grid_left, test::pt(10), 1e-9);
    EXPECT_NEAR(r.layout.grid_bottom, test::pt(15), 1e-9);
    EXPECT_EQ(s.sh_wd.text(), "450");  // the fields as entered stay

    // With strips counted the upright sheet wins: 470 / 100 gives 4 columns by 5 rows, and the 70
    // mm over takes a strip of 3 turned cards, 23 in all. Turned, the sheet gives 3 x 7 = 21 with
    // no room for a strip.
    s.prt_wd = "470", s.mixed = true;
    r = ups_mixed_back_layout(s, page_mm(100, 60), unit::mm, {});
    EXPECT_EQ(r.layout.pmode, 'P');
    EXPECT_EQ(r.layout.total(), 23);
}

TEST(ups_mixed, duplex_makes_every_second_page_a_back) {
    auto s = card_settings();
    s.duplex = true;
    // Five pages, an odd count, so the last front has no back: the plan must still give one sheet
    // for each form and not add an empty back.
    const std::vector<std::int64_t> forms{10, 11, 12, 13, 14};
    const std::vector<geometry::rect> boxes(5, page_mm(90, 50));
    const auto plan = ups_mixed_plan(s, forms, boxes, unit::mm, {});
    ASSERT_TRUE(plan.ok);
    ASSERT_EQ(plan.sheets.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(plan.sheets[k].layout.back, k % 2 == 1) << k;
    s.duplex = false;
    for (const auto& sheet : ups_mixed_plan(s, forms, boxes, unit::mm, {}).sheets)
        EXPECT_FALSE(sheet.layout.back);
}

ups_file_input input_mm() {
    ups_file_input f;
    f.unit = unit::mm;
    f.settings = card_settings();
    f.file_name = "cards.pdf";
    return f;
}

TEST(ups_mixed, page_objects_and_job_bands) {
    auto f = input_mm();
    mixed_sheet sheet;
    sheet.form_no = 12;
    sheet.layout.sheet_wd = test::pt(320), sheet.layout.sheet_ht = test::pt(450);
    const pdf::reference tree{57, 0}, content{59, 0};
    // Sizes in the page object keep six decimals, while the content lines tested below round to
    // two or three. The last argument is the object number of the font listed as /Tpage.
    EXPECT_EQ(test::page_text(ups_mixed_page(f, sheet, tree, content, 54)),
              "<</Type /Page /Parent 57 0 R /MediaBox [0 0 907.086614 1275.590551] /TrimBox [0 0 907.086614 "
              "1275.590551] /Resources <</Font "
              "<</Tpage 54 0 "
              "R>> /XObject <</P12 12 0 R >>>> /Contents [59 0 R ]>>");
    sheet.layout.back = true, sheet.layout.pmode = 'L';
    // A turned sheet's layout holds its sizes already exchanged, so the test swaps them by hand.
    // The MediaBox then comes out wide, and /Rotate 90 goes with it.
    std::swap(sheet.layout.sheet_wd, sheet.layout.sheet_ht);
    const std::string turned = test::page_text(ups_mixed_page(f, sheet, tree, content, 54));
    EXPECT_NE(turned.find("[0 0 1275.590551 907.086614] /Resources <</Font <</Tpage "), std::string::npos);
    EXPECT_NE(turned.find("/Contents [59 0 R ] /Rotate 90>>"), std::string::npos) << turned;
    // Under work and turn the following page is listed once more; the last
    // page has none.
    f.settings.turn = true;
    // A fresh sheet is used because the one above is by now a turned back. Its next_form_no is
    // what puts the second form, P15, among the resources.
    mixed_sheet front;
    front.form_no = 12, front.next_form_no = 15;
    front.layout.sheet_wd = test::pt(320), front.layout.sheet_ht = test::pt(450);
    EXPECT_NE(test::page_text(ups_mixed_page(f, front, tree, content, 54))
                  .find("/XObject <</P12 12 0 R /P15 15 0 R >>>>"),
              std::string::npos);

    // Bands: grid 20 from the left (band 14 wide less 2.8).
    f = input_mm();
    f.settings.job_color_row = "Cyan", f.settings.job_color = "1 0 0 0";
    f.settings.cut_marks = false;
    mixed_sheet band;
    // The comparisons with rfind(..., 0) == 0 ask that the content begins with the band, so the
    // band has to be written before any card.
    band.form_no = 0;
    band.layout.sheet_wd = test::pt(320), band.layout.sheet_ht = test::pt(450),
    band.layout.grid_left = test::pt(20);
    // 300 mm (850.393701 pt) plus 2.8; 20 mm (56.692913 pt) less 14.
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 853.193701 0 11.2 1275.59 re f Q\r", 0), 0u);
    // The band changes side with the sheet index: right of the grid at index 0, left of it at
    // index 1. Both are 14 - 2.8 = 11.2 wide.
    band.index = 1;
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 42.692913 0 11.2 1275.59 re f Q\r", 0), 0u);
    // The 320 mm sheet is centred on the 740 mm plate, so it starts at (740 - 320) / 2 = 210 mm,
    // which is 595.28 pt, and ends at 530 mm. pl_o lifts the band by 12 mm, or 34.02 pt.
    f.plate.name = "Plate", f.plate.pl_x = 740, f.plate.pl_y = 1030, f.plate.pl_o = 12;
    band.index = 0;
    // 530 mm (1502.362205 pt) less 14 plus 2.8.
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 1491.162205 34.02 11.2 1275.59 re f Q\r", 0),
              0u);
    band.index = 1;
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 595.28 34.02 11.2 1275.59 re f Q\r", 0), 0u);
    // A back's band takes neither the grid nor the index 0 position: it is 5 mm (14.17 pt) wide
    // and ends at the sheet's right edge, 1502.36 - 14.17 = 1488.19.
    band.layout.back = true;
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 1488.19 34.02 14.17 1275.59 re f Q\r", 0), 0u);
    // A back band without a plate ends at the sheet's right edge.
    f.plate = {};
    EXPECT_EQ(ups_mixed_content(f, band, 2).rfind("q 1 0 0 0 k 892.91 0 14.17 1275.59 re f Q\r", 0), 0u);
}

// The worked sheet in inches: pages 2 x 1 in, gutters 0.25, three columns
// from 0.5, a right strip of one column by three rows; the layout holds
// them in points (72 an inch).
mixed_sheet inch_sheet(bool back) {
    // Trim sizes are the cell less the bleed on both sides: 144 - 18 = 126 and 72 - 18 = 54. These
    // fields are set by hand and depend on each other, so a change to one means working out the
    // others and the expected lines again.
    mixed_sheet sheet;
    sheet.form_no = 12;
    auto& l = sheet.layout;
    l.back = back;
    l.page.pg_width = 144, l.page.pg_height = 72, l.page.cell_wd = 144, l.page.cell_ht = 72;
    l.gutter_wd = l.gutter_ht = 18;
    l.ocol = 3, l.orow = 1;
    l.grid_left = 36, l.grid_bottom = 36;
    l.sheet_wd = 864, l.sheet_ht = 576;
    l.right_cols = 1, l.right_rows = 3, l.right_cells = 3;
    // Along the strips, their cells centred with the gutter: the right
    // strip's 3 rows of 144 (432 + 36 of 576) from 54 up, the top strip's
    // cells (2 of 72, once it has them) from 351 across.
    l.right_strip_bottom = 54, l.right_strip_gutter = 18;
    l.top_strip_left = 351, l.top_strip_gutter = 18;
    l.bleed = 9, l.bleed_offset = 9, l.bleed_length = 18;
    l.page.trim_wd = 126, l.page.trim_ht = 54;
    return sheet;
}

TEST(ups_mixed, cells_strips_and_back_cells_worked_lines) {
    ups_file_input f;
    f.unit = unit::in;
    f.settings.cut_marks = false;
    mixed_sheet cell;
    cell.form_no = 12;
    cell.layout.ocol = cell.layout.orow = 1;
    cell.layout.page.cell_wd = cell.layout.page.cell_ht = 72;
    cell.layout.grid_left = 36, cell.layout.grid_bottom = 50.4;
    cell.layout.sheet_wd = 864, cell.layout.sheet_ht = 576;
    EXPECT_EQ(ups_mixed_content(f, cell, 1).rfind("q 1 0 0 1 36.000 50.400 cm  q /P12 Do Q\rQ\r", 0), 0u);

    auto front = inch_sheet(false);
    std::string t = ups_mixed_content(f, front, 1);
    // The grid ends at 36 + 3 x 144 + 2 x 18 = 504, and a gutter of 18 puts the strip from 522 to
    // 594. The matrix 0 1 -1 0 turns a card a quarter anticlockwise, so its origin is the lower
    // right corner, x = 594. Rows step by 144 + 18 = 162 from 54.
    for (const char* y : {"54.000", "216.000", "378.000"}) {
        EXPECT_NE(t.find(std::string("q 1 0 0 1 594.000 ") + y + " cm 0 1 -1 0 0 0 cm /P12 Do\rQ\r"),
                  std::string::npos)
            << y;
    }
    f.settings.cut_marks = true;
    f.settings.cut_mark_color = "0 0 0 1";
    t = ups_mixed_content(f, front, 1);
    // Marks are in the card's own turned coordinates. They stand at the trim edges, 9 and 63 one
    // way and 9 and 135 the other, starting 9 outside the cell and running 18, so from -9 to -27.
    // This lowest strip card gets them only below and to the right on the sheet, not towards the
    // next card or the grid.
    EXPECT_NE(t.find("q 1 0 0 1 594.000 54.000 cm 0 1 -1 0 0 0 cm \r0 0 0 1 K\r-9 9 m -27 9 l s \r-9 63 m "
                     "-27 63 l s \r"
                     "9 -9 m 9 -27 l s \r135 -9 m 135 -27 l s \rQ\r"),
              std::string::npos)
        << t;
    // The grid's right side faces the strip: no marks there.
    EXPECT_EQ(t.find("468 9 m"), std::string::npos);

    f.settings.cut_marks = false;
    auto back = inch_sheet(true);
    t = ups_mixed_content(f, back, 2);
    // Backs are mirrored about the sheet's width of 864: the first column, at 36 on the front,
    // lands at 864 - 36 - 144 = 684, and the second, at 198, at 522. Only the place is mirrored;
    // the card itself is drawn unflipped.
    EXPECT_NE(t.find("q 1 0 0 1 684.000 36.000 cm  q /P12 Do Q\rQ\r"), std::string::npos) << t;
    EXPECT_NE(t.find("q 1 0 0 1 522.000 36.000 cm  q /P12 Do Q\r"), std::string::npos);
    // The strip spans 522 to 594 on the front, so its back starts at 864 - 594 = 270. Turned the
    // other way by 0 -1 1 0, a card has its origin at the upper left corner, hence y = 54 + 144 =
    // 198.
    EXPECT_NE(t.find("q 1 0 0 1 270.000 198.000 cm 0 -1 1 0 0 0 cm  q /P12 Do Q\r"), std::string::npos);
    f.settings.cut_marks = true;
    t = ups_mixed_content(f, back, 2);
    // With the opposite turn the outer sides are the far end of the card's width and its bottom
    // edge: marks start at 144 + 9 = 153, and at -9. On the sheet that is below and to the left,
    // the mirror of the front.
    EXPECT_NE(
        t.find("q 1 0 0 1 270.000 198.000 cm 0 -1 1 0 0 0 cm  q /P12 Do Q\r0 0 0 1 K\r153 9 m 171 9 l s \r"
               "153 63 m 171 63 l s \r9 -9 m 9 -27 l s \r135 -9 m 135 -27 l s \rQ\r"),
        std::string::npos)
        << t;

    // Flip Back Side turns the top strip's backs half a turn.
    auto top = inch_sheet(true);
    // Clearing the right strip leaves the top strip as the only source of turned cards, since grid
    // cells are placed without a turn. Any quarter-turn matrix found in the text therefore belongs
    // to the top strip.
    top.layout.right_cells = 0, top.layout.right_cols = top.layout.right_rows = 0;
    top.layout.top_cols = 2, top.layout.top_rows = 1, top.layout.top_cells = 2;
    f.settings.cut_marks = false;
    const std::string plain = ups_mixed_content(f, top, 2);
    f.settings.flip_back = true;
    const std::string flipped = ups_mixed_content(f, top, 2);
    EXPECT_NE(plain.find("0 -1 1 0 0 0 cm  q /P12"), std::string::npos);
    EXPECT_NE(flipped.find("0 1 -1 0 0 0 cm  q /P12"), std::string::npos);
    EXPECT_EQ(plain.find("0 1 -1 0 0 0 cm"), std::string::npos);
}

TEST(ups_mixed, plate_bar_and_description) {
    auto f = input_mm();
    f.plate.name = "Plate", f.plate.pl_x = 470, f.plate.pl_y = 400, f.plate.pl_o = 20;
    f.plate.plate_desc = "[page]";
    mixed_sheet sheet;
    // The index counts from zero, so [page] prints as "3". The text lies below the sheet's bottom
    // edge, at a negative y, and is painted in all four inks.
    sheet.index = 2;
    sheet.layout.sheet_wd = test::pt(450), sheet.layout.sheet_ht = test::pt(320);
    const std::string t = ups_mixed_content(f, sheet, 3);
    // 225 mm (637.795276 pt) less half of "3" (571 thousandths of 36 pt).
    EXPECT_NE(t.find("q 1 1 1 1 k BT /Tpage 36 Tf 0 Tc 0 Tw 627.517276 -28.35 Td (3)Tj ET Q\r"),
              std::string::npos)
        << t;
    // The bar is four 10 mm squares (28.35 pt) side by side, centred like the text on 225 mm:
    // 637.8 - 2 x 28.35 = 581.1. Each start is rounded on its own, so the last reads 666.14 and
    // not 666.15.
    for (const char* x :
         {"q 1 0 0 0 k 581.1 -22.68 28.35 28.35 re f Q\r", "q 0 1 0 0 k 609.45 ", "q 0 0 1 0 k 637.8 ",
          "q 0 0 0 1 k 666.14 ", "Tf 606.61 -22.68 Td (M)", "Tf 640.63 -22.68 Td (Y)"}) {
        EXPECT_NE(t.find(x), std::string::npos) << x;
    }
}

TEST(ups_mixed, duplex_card_file_front_and_mirrored_back) {
    test::temp_folder dir;
    app_state state;
    state.pref_unit = "mm";
    test::fixed_clock clock;
    ups_engine engine(state, clock);
    auto s = card_settings();
    s.duplex = true;
    s.cut_marks = false;
    engine.settings() = s;
    // Two cards of 90 x 50 mm, each with its head marker.
    test::pdf_builder b;
    for (int i = 0; i < 2; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 255.12, 141.73};
        // The marker is a 15 pt square in the upper left corner, which shows how a card is turned,
        // something a plain fill could not. The two fills tell the front page from the back page.
        p.content = (i == 0 ? std::string("1 0 0 rg") : std::string("0 0 1 rg")) +
                    " 0 0 255.12 141.73 re f 0 0 0 rg 5 121.73 15 15 re f";
        b.add_page(p);
    }
    const std::string input = b.build();
    const auto in = dir / "x.pdf";
    test::write_bytes(in, input);
    test::recording_user_port user;
    // The order matters to the test: the file is begun, then analysed, then written, and writing
    // uses the settings given to the engine above.
    engine.begin_file(in);
    ASSERT_TRUE(engine.analyze(input, user));
    const auto out = dir / "x_ups.pdf";
    const auto outcome = engine.write_pdf(in, out, user);
    ASSERT_TRUE(outcome.written) << (user.messages.empty() ? "" : user.messages.back());
    EXPECT_EQ(outcome.mess, "x_ups.pdf file created with 27 cards.\rTurn over the side edge.");
    EXPECT_QPDF_CHECK_OK(out);
    const auto front = test::render_page(out, 1);
    const auto back = test::render_page(out, 2);
    ASSERT_TRUE(front && back);
    const double gl = test::pt(20), gb = test::pt(10), w = 255.12, h = 141.73, sheet_w = test::pt(450);
    int front_cards = 0, back_cards = 0;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double x = gl + col * w, y = gb + row * h;
            front_cards += test::near_colour(front->at_point(x + w / 2, y + h / 2), test::palette[0]);
            // A point 12 in from the left and 12 down from the top falls inside the marker, which
            // covers 5 to 20 across and 121.73 to 136.73 up. It is dark only if the card stands
            // upright.
            EXPECT_TRUE(test::is_dark(front->at_point(x + 12, y + h - 12))) << row << " " << col;
            // The back: the same cell mirrored about the sheet's centre line.
            const double bx = sheet_w - x - w;
            back_cards += test::near_colour(back->at_point(bx + w / 2, y + h / 2), test::palette[2]);
            // The marker is looked for at the upper left on the back too, since a back keeps its
            // card upright and readable and only moves it to the mirrored cell.
            EXPECT_TRUE(test::is_dark(back->at_point(bx + 12, y + h - 12))) << row << " " << col;
        }
    }
    EXPECT_EQ(front_cards, 24);
    EXPECT_EQ(back_cards, 24);
    // The right strip: three cards turned, head to the left on the front.
    const double sx = gl + 4 * w, sy = test::pt((320 - 270) / 2.0);
    for (int row = 0; row < 3; ++row) {
        const double y = sy + row * w;
        EXPECT_TRUE(test::near_colour(front->at_point(sx + h / 2, y + w / 2), test::palette[0])) << row;
        // Turned cards are h wide and w high. A quarter turn anticlockwise moves the marker from
        // the upper left to the lower left, so it is sampled 12 from both of those edges.
        EXPECT_TRUE(test::is_dark(front->at_point(sx + 12, y + 12))) << row;
        const double bx = sheet_w - sx - h;
        EXPECT_TRUE(test::near_colour(back->at_point(bx + h / 2, y + w / 2), test::palette[2])) << row;
    }
}

}  // namespace
}  // namespace orvane
