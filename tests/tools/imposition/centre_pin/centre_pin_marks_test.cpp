// The texts book sheets carry besides their pages, byte for byte: the note,
// cut marks and external cut marks of both writers, the collation mark, and
// the section and side texts; texts reach the page in Windows-1252.
#include <gtest/gtest.h>
#include <string>

#include "pdf/fonts.h"
#include "tools/imposition/centre_pin/centre_pin_marks.h"

namespace orvane {
namespace {

using geometry::unit;

centre_pin_frame area(bool horizontal, double w, double h, double mark_length, double xspace = 0) {
    centre_pin_frame f;
    f.horizontal = horizontal;
    f.pg_width = w, f.pg_height = h, f.mark_length = mark_length, f.xspace = xspace;
    return f;
}

TEST(centre_pin_note, centred_turned_and_flush_right) {
    centre_pin_settings s;
    s.note_text = "abc";
    s.note_size = "20";
    s.note_y = "-30";
    auto note = measure_note(s, unit::mm, 420, 595);
    ASSERT_TRUE(note);
    EXPECT_DOUBLE_EQ(note->width, 32.9);
    EXPECT_EQ(draw_note(*note),
              "\rq 1 0 0 1 193.550 509.960 cm  \rBT /Tpage 20 Tf 0 Tc 0 Tw 0 0 Td (abc)Tj ET Q\r");
    s.note_size = "20,90";
    EXPECT_EQ(draw_note(*measure_note(s, unit::mm, 420, 595)),
              "\rq 1 0 0 1 210.000 509.960 cm  0 -1 1 0 0 0 cm  1 0 0 1 -16.450 0.000 cm  \r"
              "BT /Tpage 20 Tf 0 Tc 0 Tw 0 0 Td (abc)Tj ET Q\r");
    s.note_size = "20,0";
    s.note_x = "-10.00";
    s.note_y = "";
    note = measure_note(s, unit::mm, 420, 595);
    EXPECT_DOUBLE_EQ(note->anchor_x + note->offset, 420 - 28.35 - 32.9);
    EXPECT_DOUBLE_EQ(note->anchor_y, 297.5);
    s.note_x = "-0.00";
    EXPECT_DOUBLE_EQ(measure_note(s, unit::mm, 420, 595)->anchor_x, 0);
    s.note_text.clear();
    EXPECT_FALSE(measure_note(s, unit::mm, 420, 595));
}

TEST(centre_pin_note, texts_are_windows_1252_with_escapes) {
    centre_pin_settings s;
    s.note_text = "a(b)\\ \xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93";  // é € ✓
    s.note_size = "10";
    const auto note = measure_note(s, unit::mm, 400, 600);
    ASSERT_TRUE(note);
    const std::string text = draw_note(*note);
    EXPECT_NE(text.find("(a\\(b\\)\\\\ \xE9 \x80 ?)Tj"), std::string::npos);
    EXPECT_DOUBLE_EQ(
        note->width,
        geometry::round_decimal(
            pdf::text_width(pdf::font_face::open_sans, "a(b)\\ \xC3\xA9 \xE2\x82\xAC ?", 10), 2));

    centre_pin_settings d;
    d.sec_pages = "16";
    d.ecut_marks = true;
    auto f = area(true, 300, 400, 5);
    f.sheet_width = "628.35";
    f.desc_text = "x(\xE2\x9C\x93)";
    centre_pin_side_marks marks(d, unit::mm, f, 8);
    EXPECT_NE(marks.side_text(0).find("Pages : 16 x\\(?\\))Tj ET\r"), std::string::npos);
}

TEST(centre_pin_cut_marks, both_writers) {
    centre_pin_settings s;
    s.ecut_marks = false;
    s.bleed = "3";
    EXPECT_EQ(centre_pin_cut_marks(s, unit::mm, area(true, 420, 600, 2)),
              "\r0 0 0 1 K\rq 1 0 0 1 5.67 5.67 cm\r"
              "8.5 0 m 8.5 -2.83 l s 0 8.5 m -2.83 8.5 l s\r"
              "8.5 600 m 8.5 602.83 l s 0 591.5 m -2.83 591.5 l s\r"
              "420 0 m 420 -2.83 l s 420 600 m 420 602.83 l s\r"
              "840 8.5 m 842.83 8.5 l s 831.5 0 m 831.5 -2.83 l s\r"
              "840 591.5 m 842.83 591.5 l s 831.5 600 m 831.5 602.83 l s\r"
              "Q\r");
    EXPECT_EQ(centre_pin_cut_marks(s, unit::mm, area(false, 420, 300, 2)),
              "q 1 0 0 1 5.67 5.67 cm\r"
              "8.5 0 m 8.5 -2.83 l s 0 8.5 m -2.83 8.5 l s\r"
              "8.5 600 m 8.5 602.83 l s 0 591.5 m -2.83 591.5 l s\r"
              "0 300 m -2.83 300 l s 420 300 m 422.83 300 l s\r"
              "420 8.5 m 422.83 8.5 l s 411.5 0 m 411.5 -2.83 l s\r"
              "420 591.5 m 422.83 591.5 l s 411.5 600 m 411.5 602.83 l s\r"
              "Q\r");
    s.cut_color = "0 0 0 0";
    s.bleed.clear();
    const std::string none = centre_pin_cut_marks(s, unit::mm, area(true, 420, 600, 2));
    EXPECT_EQ(none.substr(0, 11), "\r0 0 0 0 K\r");
    EXPECT_NE(none.find("0 0 m 0 -2.83 l s 0 0 m -2.83 0 l s\r"), std::string::npos);
    s.cut_marks = false;
    EXPECT_EQ(centre_pin_cut_marks(s, unit::mm, area(true, 420, 600, 2)), "");
}

TEST(centre_pin_cut_marks, a_colour_that_is_no_four_numbers_draws_in_black) {
    centre_pin_settings s;
    s.sec_mark = true;
    s.sm_width = "3";
    auto f = area(true, 420, 600, 5);
    f.sheet_width = "868.35";
    f.sheet_height = "628.35";
    for (const char* bad : {"", "1 0 0", "1 0 x 0", "0 0 0 1 K q", "1e5 0 0 0"}) {
        s.cut_color = s.ecut_color = s.scut_color = bad;
        EXPECT_EQ(centre_pin_cut_marks(s, unit::mm, f).substr(0, 11), "\r0 0 0 1 K\r") << bad;
        EXPECT_EQ(centre_pin_external_cut_marks(s, unit::mm, f).substr(0, 11), "\r0 0 0 1 K\r") << bad;
        EXPECT_EQ(centre_pin_collation_mark(s, unit::mm, f, 0).substr(0, 11), "\r0 0 0 1 k\r") << bad;
    }
    s.cut_color = ".5 0 1 0.25";
    EXPECT_EQ(centre_pin_cut_marks(s, unit::mm, f).substr(0, 15), "\r.5 0 1 0.25 K\r");
}

TEST(centre_pin_cut_marks, external_ticks_of_both_writers) {
    centre_pin_settings s;
    const auto h = centre_pin_frame_for(s, unit::mm, {0, 0, 300, 400}, "a.pdf", 1);
    EXPECT_EQ(h.sheet_width, "628.35");
    EXPECT_EQ(centre_pin_external_cut_marks(s, unit::mm, h),
              "\r0 0 0 1 K\r"
              "0 14.17 m 2.83 14.17 l s 0 414.18 m 2.83 414.18 l s\r"
              "628.35 14.17 m 625.52 14.17 l s 628.35 414.18 m 625.52 414.18 l s\r"
              "14.17 0 m 14.17 2.83 l s 314.175 0 m 314.175 2.83 l s 614.18 0 m 614.18 2.83 l s\r"
              "14.17 428.35 m 14.17 425.52 l s 314.175 428.35 m 314.175 425.52 l s 614.18 428.35 m 614.18 "
              "425.52 l s\r");
    s.hor = {false, true};
    s.ecut_color = "0 1 1 0";
    const auto v = centre_pin_frame_for(s, unit::mm, {0, 0, 300, 400}, "a.pdf", 1);
    EXPECT_EQ(centre_pin_external_cut_marks(s, unit::mm, v),
              "0 14.17 m 2.83 14.17 l s 0 414.175 m 2.83 414.175 l s 0 814.18 m 2.83 814.18 l s\r"
              "328.35 14.17 m 325.52 14.17 l s 328.35 414.175 m 325.52 414.175 l s 328.35 814.18 m 325.52 "
              "814.18 l s\r"
              "14.17 0 m 14.17 2.83 l s 314.18 0 m 314.18 2.83 l s\r"
              "14.17 828.35 m 14.17 825.52 l s 314.18 828.35 m 314.18 825.52 l s\r");
    s.hor = {true, false};
    const auto inches = centre_pin_frame_for(s, unit::in, {0, 0, 300, 400}, "a.pdf", 1);
    // The marks' room is 5 mm under inches too, never the 0.20 in (14.4 pt).
    EXPECT_EQ(centre_pin_external_cut_marks(s, unit::in, inches).substr(0, 26),
              "\r0 1 1 0 K\r0 14.17 m 2.83 ");
    s.ecut_marks = false;
    EXPECT_EQ(centre_pin_external_cut_marks(s, unit::mm, h), "");
}

TEST(centre_pin_collation, the_staircase_across_the_fold) {
    centre_pin_settings s;
    s.sec_mark = true;
    s.sm_width = "0.25";
    auto h = area(true, 432, 648, 0);
    h.sheet_width = "864";
    h.section_step = 648.0 / 3;
    EXPECT_EQ(centre_pin_collation_mark(s, unit::in, h, 1), "\r0 0 0 1 k\r423 216 18 216 re f\r");
    auto v = area(false, 432, 648, 0);
    v.sheet_height = "1296";
    v.section_step = 432.0 / 3;
    EXPECT_EQ(centre_pin_collation_mark(s, unit::in, v, 1), "\r0 0 0 1 k\r144 639 144 18 re f\r");
    s.sm_width = "0";
    EXPECT_EQ(centre_pin_collation_mark(s, unit::in, h, 1), "");
    s.sm_width = "0.25";
    s.sec_mark = false;
    EXPECT_EQ(centre_pin_collation_mark(s, unit::in, h, 1), "");
}

TEST(centre_pin_side_text, section_and_side_texts) {
    centre_pin_settings s;
    s.sec_pages = "16";
    s.ecut_marks = true;
    s.desc = "Job 12";
    auto h = area(true, 580, 800, 5);
    h.sheet_width = "1200";
    h.desc_text = "Job 12";
    centre_pin_side_marks marks(s, unit::mm, h, 32);
    std::string content;
    marks.append(content, 8, 1);
    EXPECT_NE(content.find("( Section 2-1  Pages : 64 Job 12)Tj ET\r"), std::string::npos);
    EXPECT_EQ(marks.side_text(9),
              "BT /Tpage 8 Tf 0 Tc 0 Tw 614.17 2 Td ( Section 2-2  Pages : 64 Job 12)Tj ET\r");
    EXPECT_NE(marks.side_text(10).find("( Section 2-3  Pages"), std::string::npos);

    centre_pin_settings v;
    v.hor = {false, true};
    v.ecut_marks = false;
    auto ver = area(false, 300, 400, 2);
    centre_pin_side_marks side(v, unit::mm, ver, 12);
    EXPECT_EQ(side.side_text(6), "BT /Tpage 5 Tf 0 Tc 0 Tw 19.84 1 Td (Side 7 Pages : 24)Tj ET\r");
    v.desc = "proof";
    ver.desc_text = "proof";
    centre_pin_side_marks described(v, unit::mm, ver, 12);
    EXPECT_EQ(described.side_text(0), "BT /Tpage 5 Tf 0 Tc 0 Tw 14.17 1 Td (Side 1 Pages : 24 proof)Tj ET\r");
    // No margin: no side text; sections on vertical sheets are written all the same.
    centre_pin_side_marks bare(v, unit::mm, area(false, 300, 400, 0), 12);
    EXPECT_EQ(bare.side_text(0), "");
    v.custom_sec = "1x8";
    v.desc.clear();
    centre_pin_side_marks custom(v, unit::mm, area(false, 300, 400, 0), 4);
    EXPECT_EQ(custom.side_text(0), "BT /Tpage 5 Tf 0 Tc 0 Tw 14.17 1 Td ( Section 0-0  Pages : 8 )Tj ET\r");
}

}  // namespace
}  // namespace orvane
