// The texts book sheets carry besides their pages, byte for byte: the note,
// cut marks and external cut marks of both writers, the collation mark, and
// the section and side texts; texts reach the page in Windows-1252.
#include <gtest/gtest.h>
#include <string>

#include "geometry/number_text.h"
#include "pdf/page/fonts.h"
#include "tools/imposition/centre_pin/centre_pin_marks.h"

namespace orvane {
namespace {

using geometry::unit;

// Millimetres in points, counted apart from the code under test.
constexpr double mm_pt = 72 / 25.4;

// A page area of `w` x `h` points with a mark margin of `mark_mm`.
centre_pin_frame area(bool horizontal, double w, double h, double mark_mm, double xspace = 0) {
    // The sheet's size and section_step keep their defaults here, so a test that depends on them
    // sets them itself after this call.
    centre_pin_frame f;
    f.horizontal = horizontal;
    f.pg_width = w, f.pg_height = h, f.mark_pt = mark_mm * mm_pt, f.xspace = xspace;
    // The distance from the sheet's edge to the page area, which the cut marks take as their
    // origin: a 2 mm margin and no xspace give 5.669291 pt.
    f.page_area = xspace + f.mark_pt;
    return f;
}

// Sets the sheet's size both as numbers and as the texts written to the page stream. Both forms
// come from the same arguments, so they cannot drift apart within a test.
void sheet(centre_pin_frame& f, double w, double h) {
    f.sheet_wd = w, f.sheet_ht = h;
    f.sheet_width = geometry::stream_number(w), f.sheet_height = geometry::stream_number(h);
}

// Walks one note through the placement rules. An empty coordinate centres it, so x is (420 - 32.9)
// / 2 = 193.55, and a negative one counts from the far edge, so y is 595 - 30 mm (85.039 pt) =
// 509.961.
TEST(centre_pin_note, centred_turned_and_flush_right) {
    centre_pin_settings s;
    s.note_text = "abc";
    s.note_size = "20";
    s.note_y = "-30";
    auto note = measure_note(s, unit::mm, 420, 595);
    ASSERT_TRUE(note);
    EXPECT_DOUBLE_EQ(note->width, 32.9);
    EXPECT_EQ(draw_note(*note),
              "\rq 1 0 0 1 193.550 509.961 cm  \rBT /Tpage 20 Tf 0 Tc 0 Tw 0 0 Td (abc)Tj ET Q\r");
    // The number after the comma is the turn in degrees. A turned note moves to its anchor first,
    // at 420 / 2 = 210, then rotates, then steps back half its width, 32.9 / 2 = 16.45, along the
    // new baseline. In another order it would turn about its start instead of its middle.
    s.note_size = "20,90";
    EXPECT_EQ(draw_note(*measure_note(s, unit::mm, 420, 595)),
              "\rq 1 0 0 1 210.000 509.961 cm  0 -1 1 0 0 0 cm  1 0 0 1 -16.450 0.000 cm  \r"
              "BT /Tpage 20 Tf 0 Tc 0 Tw 0 0 Td (abc)Tj ET Q\r");
    s.note_size = "20,0";
    s.note_x = "-10.00";
    s.note_y = "";
    note = measure_note(s, unit::mm, 420, 595);
    // The note stands exactly 10 mm from the edge, not at 28.35 pt.
    EXPECT_NEAR(note->anchor_x + note->offset, 420 - 10 * mm_pt - 32.9, 1e-9);
    EXPECT_DOUBLE_EQ(note->anchor_y, 297.5);
    // Minus zero counts as zero and not as a distance from the right edge, so the anchor is the
    // left edge at 0 and not 420.
    s.note_x = "-0.00";
    EXPECT_DOUBLE_EQ(measure_note(s, unit::mm, 420, 595)->anchor_x, 0);
    // Without text there is no note at all, whatever size and position are still set, so callers
    // must test the result before drawing it.
    s.note_text.clear();
    EXPECT_FALSE(measure_note(s, unit::mm, 420, 595));
}

TEST(centre_pin_note, texts_are_windows_1252_with_escapes) {
    centre_pin_settings s;
    // The string covers each way a character can go: parentheses and the backslash gain an escape,
    // é and € become the single bytes E9 and 80, and the tick, which Windows-1252 lacks, becomes a
    // question mark.
    s.note_text = "a(b)\\ \xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93";  // é € ✓
    s.note_size = "10";
    const auto note = measure_note(s, unit::mm, 400, 600);
    ASSERT_TRUE(note);
    const std::string text = draw_note(*note);
    EXPECT_NE(text.find("(a\\(b\\)\\\\ \xE9 \x80 ?)Tj"), std::string::npos);
    // The width is taken from the text as it will be seen: the question mark stands in for the
    // tick, and the escaping backslashes are not counted. Counting them would push a centred note
    // to the left.
    EXPECT_DOUBLE_EQ(
        note->width,
        geometry::round_decimal(
            pdf::text_width(pdf::font_face::open_sans, "a(b)\\ \xC3\xA9 \xE2\x82\xAC ?", 10), 2));

    centre_pin_settings d;
    d.sec_pages = "16";
    d.ecut_marks = true;
    auto f = area(true, 300, 400, 5);
    sheet(f, 628.35, 428.35);
    // The description passes through the same conversion and escaping as a note, so its
    // parentheses cannot end the PDF string early.
    f.desc_text = "x(\xE2\x9C\x93)";
    centre_pin_side_marks marks(d, unit::mm, f, 8);
    EXPECT_NE(marks.side_text(0).find("Pages : 16 x\\(?\\)  Turn over the side edge)Tj ET\r"),
              std::string::npos);
}

TEST(centre_pin_cut_marks, both_writers) {
    centre_pin_settings s;
    s.ecut_marks = false;
    // Bleed 3 mm and the 1 mm ticks from a page area 2 mm in: each stroke
    // ends at the exact length, its own length shown with two decimals.
    auto hor = area(true, 420, 600, 2);
    // 3 mm is 8.503937 pt. A bare length is printed short, as 8.5 or 2.83, while a coordinate
    // measured from a far edge is summed at full precision and printed to six decimals: 600 -
    // 8.503937 = 591.496063 and 600 + 2.834646 = 602.834646. Rounding before the sum would change
    // these bytes.
    hor.bleed_pt = 3 * mm_pt;
    EXPECT_EQ(centre_pin_cut_marks(s, hor),
              "\r0 0 0 1 K\rq 1 0 0 1 5.669291 5.669291 cm\r"
              "8.5 0 m 8.5 -2.83 l s 0 8.5 m -2.83 8.5 l s\r"
              "8.5 600 m 8.5 602.834646 l s 0 591.496063 m -2.83 591.496063 l s\r"
              "420 0 m 420 -2.83 l s 420 600 m 420 602.834646 l s\r"
              "840 8.5 m 842.834646 8.5 l s 831.496063 0 m 831.496063 -2.83 l s\r"
              "840 591.496063 m 842.834646 591.496063 l s 831.496063 600 m 831.496063 602.834646 l s\r"
              "Q\r");
    // Two pages of 300 pt are stacked here, so the fold's ticks are at y 300 and the far edge at
    // 600, where the horizontal sheet has them at x 420 and 840. This text also starts directly
    // with q, with no colour line before it.
    auto ver = area(false, 420, 300, 2);
    ver.bleed_pt = 3 * mm_pt;
    EXPECT_EQ(centre_pin_cut_marks(s, ver),
              "q 1 0 0 1 5.669291 5.669291 cm\r"
              "8.5 0 m 8.5 -2.83 l s 0 8.5 m -2.83 8.5 l s\r"
              "8.5 600 m 8.5 602.834646 l s 0 591.496063 m -2.83 591.496063 l s\r"
              "0 300 m -2.83 300 l s 420 300 m 422.834646 300 l s\r"
              "420 8.5 m 422.834646 8.5 l s 411.496063 0 m 411.496063 -2.83 l s\r"
              "420 591.496063 m 422.834646 591.496063 l s 411.496063 600 m 411.496063 602.834646 l s\r"
              "Q\r");
    // White is still a colour, so the strokes are written; only clearing cut_marks yields an empty
    // text. With no bleed the corner's two ticks both start at 0 0.
    s.cut_color = "0 0 0 0";
    const std::string none = centre_pin_cut_marks(s, area(true, 420, 600, 2));
    EXPECT_EQ(none.substr(0, 11), "\r0 0 0 0 K\r");
    EXPECT_NE(none.find("0 0 m 0 -2.83 l s 0 0 m -2.83 0 l s\r"), std::string::npos);
    s.cut_marks = false;
    EXPECT_EQ(centre_pin_cut_marks(s, area(true, 420, 600, 2)), "");
}

TEST(centre_pin_cut_marks, a_colour_that_is_no_four_numbers_draws_in_black) {
    centre_pin_settings s;
    s.sec_mark = true;
    s.sm_width = "3";
    auto f = area(true, 420, 600, 5);
    sheet(f, 868.35, 628.35);
    // In turn: nothing, too few numbers, a part that is no number, operators trailing after four
    // good numbers, and an exponent. The colour is copied into the page stream as text, so
    // anything but four plain numbers has to be replaced as a whole.
    for (const char* bad : {"", "1 0 0", "1 0 x 0", "0 0 0 1 K q", "1e5 0 0 0"}) {
        s.cut_color = s.ecut_color = s.scut_color = bad;
        EXPECT_EQ(centre_pin_cut_marks(s, f).substr(0, 11), "\r0 0 0 1 K\r") << bad;
        EXPECT_EQ(centre_pin_external_cut_marks(s, f).substr(0, 11), "\r0 0 0 1 K\r") << bad;
        // The collation mark is a filled rectangle, hence the lower-case k of the fill colour
        // where the stroked marks have K.
        EXPECT_EQ(centre_pin_collation_mark(s, unit::mm, f, 0).substr(0, 11), "\r0 0 0 1 k\r") << bad;
    }
    // A valid colour is written exactly as typed, with .5 not rewritten as 0.5.
    s.cut_color = ".5 0 1 0.25";
    EXPECT_EQ(centre_pin_cut_marks(s, f).substr(0, 15), "\r.5 0 1 0.25 K\r");
}

TEST(centre_pin_cut_marks, external_ticks_of_both_writers) {
    centre_pin_settings s;
    const auto h = centre_pin_frame_for(s, unit::mm, {0, 0, 300, 400}, "a.pdf", 1);
    // Two pages of 300 pt and 5 mm of marks' room each side: 600 + 10 mm.
    EXPECT_EQ(h.sheet_width, "628.346457");
    EXPECT_EQ(h.sheet_height, "428.346457");
    EXPECT_EQ(centre_pin_external_cut_marks(s, h),
              "\r0 0 0 1 K\r"
              "0 14.17 m 2.83 14.17 l s 0 414.173228 m 2.83 414.173228 l s\r"
              "628.346457 14.17 m 625.511811 14.17 l s 628.346457 414.173228 m 625.511811 414.173228 l s\r"
              "14.17 0 m 14.17 2.83 l s 314.173228 0 m 314.173228 2.83 l s 614.173228 0 m 614.173228 2.83 "
              "l s\r"
              "14.17 428.346457 m 14.17 425.511811 l s 314.173228 428.346457 m 314.173228 425.511811 l s "
              "614.173228 428.346457 m 614.173228 425.511811 l s\r");
    // The second member selects the vertical sheet: one page wide and two high, so 300 + 28.346457
    // by 800 + 28.346457. The three-tick rows move to the left and right sides, because the fold
    // now crosses the height.
    s.hor = {false, true};
    s.ecut_color = "0 1 1 0";
    const auto v = centre_pin_frame_for(s, unit::mm, {0, 0, 300, 400}, "a.pdf", 1);
    EXPECT_EQ(centre_pin_external_cut_marks(s, v),
              "0 14.17 m 2.83 14.17 l s 0 414.173228 m 2.83 414.173228 l s 0 814.173228 m 2.83 814.173228 "
              "l s\r"
              "328.346457 14.17 m 325.511811 14.17 l s 328.346457 414.173228 m 325.511811 414.173228 l s "
              "328.346457 814.173228 m 325.511811 814.173228 l s\r"
              "14.17 0 m 14.17 2.83 l s 314.173228 0 m 314.173228 2.83 l s\r"
              "14.17 828.346457 m 14.17 825.511811 l s 314.173228 828.346457 m 314.173228 825.511811 l s\r");
    // The frame is built from this choice, so it must be horizontal again before the other units
    // can be compared with h.
    s.hor = {true, false};
    // The marks' room is 5 mm under inches and centimetres too, never the
    // 0.20 in (14.4 pt) or a length rounded in the unit: the same ticks.
    for (const unit u : {unit::in, unit::cm}) {
        s.ecut_color = "0 0 0 1";
        const auto other = centre_pin_frame_for(s, u, {0, 0, 300, 400}, "a.pdf", 1);
        EXPECT_EQ(other.sheet_width, h.sheet_width);
        EXPECT_EQ(centre_pin_external_cut_marks(s, other), centre_pin_external_cut_marks(s, h));
    }
    s.ecut_marks = false;
    EXPECT_EQ(centre_pin_external_cut_marks(s, h), "");
}

TEST(centre_pin_collation, the_staircase_across_the_fold) {
    centre_pin_settings s;
    s.sec_mark = true;
    // 0.25 in is 18 pt, centred on the fold: 864 / 2 - 9 = 423. Each section has a step of 648 / 3
    // = 216, and section 1, the middle of three, starts at 216.
    s.sm_width = "0.25";
    auto h = area(true, 432, 648, 0);
    sheet(h, 864, 648);
    h.section_step = 648.0 / 3;
    EXPECT_EQ(centre_pin_collation_mark(s, unit::in, h, 1), "\r0 0 0 1 k\r423 216 18 216 re f\r");
    // On a vertical sheet the axes swap: the steps run along the width, 432 / 3 = 144, and the bar
    // straddles the fold at 1296 / 2 = 648, from 639 to 657.
    auto v = area(false, 432, 648, 0);
    sheet(v, 432, 1296);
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
    sheet(h, 1200, 800);
    h.desc_text = "Job 12";
    // The last argument counts sheet sides of two pages each, so 32 gives 64 pages. A section of
    // 16 pages fills 8 sides, so zero-based side 8 is the first of section 2, shown as 2-1, and
    // side 9 is 2-2.
    centre_pin_side_marks marks(s, unit::mm, h, 32);
    std::string content;
    marks.append(content, 8, 1);
    EXPECT_NE(content.find("( Section 2-1  Pages : 64 Job 12  Turn over the side edge)Tj ET\r"),
              std::string::npos);
    // The text starts 5 mm to the right of the fold: 1200 / 2 + 14.173228 = 614.173228.
    EXPECT_EQ(marks.side_text(9),
              "BT /Tpage 8 Tf 0 Tc 0 Tw 614.173228 2 Td ( Section 2-2  Pages : 64 Job 12  Turn over the side "
              "edge)Tj ET\r");
    EXPECT_NE(marks.side_text(10).find("( Section 2-3  Pages"), std::string::npos);

    centre_pin_settings v;
    v.hor = {false, true};
    v.ecut_marks = false;
    auto ver = area(false, 300, 400, 2);
    // Without sections the text names the side, counted from one, so index 6 reads Side 7. With no
    // description it stands 7 mm in; with one, as in the next case, it starts at 5 mm.
    centre_pin_side_marks side(v, unit::mm, ver, 12);
    // The texts stand 7 mm and 5 mm in, exactly (19.84251969 and 14.17322835
    // pt), as the horizontal sheet's texts always did.
    EXPECT_EQ(
        side.side_text(6),
        "BT /Tpage 5 Tf 0 Tc 0 Tw 19.84252 1 Td (Side 7 Pages : 24  Tumble over the gripper edge)Tj ET\r");
    v.desc = "proof";
    ver.desc_text = "proof";
    centre_pin_side_marks described(v, unit::mm, ver, 12);
    EXPECT_EQ(described.side_text(0),
              "BT /Tpage 5 Tf 0 Tc 0 Tw 14.173228 1 Td (Side 1 Pages : 24 proof  Tumble over the gripper "
              "edge)Tj ET\r");
    // The sheets' content ends with the same text, its side's number in it.
    const auto appended = [](centre_pin_side_marks& m, std::int64_t index) {
        std::string content;
        m.append(content, index, -1);
        return content;
    };
    EXPECT_TRUE(appended(side, 6).ends_with(
        "BT /Tpage 5 Tf 0 Tc 0 Tw 19.84252 1 Td (Side 7 Pages : 24  Tumble over the gripper edge)Tj ET\r"));
    EXPECT_TRUE(appended(side, 10).ends_with(
        "BT /Tpage 5 Tf 0 Tc 0 Tw 19.84252 1 Td (Side 11 Pages : 24  Tumble over the gripper edge)Tj ET\r"));
    EXPECT_TRUE(appended(described, 0)
                    .ends_with("BT /Tpage 5 Tf 0 Tc 0 Tw 14.173228 1 Td (Side 1 Pages : 24 "
                               "proof  Tumble over the gripper edge)Tj ET\r"));
    // No margin: no side text; sections on vertical sheets are written all the same.
    centre_pin_side_marks bare(v, unit::mm, area(false, 300, 400, 0), 12);
    EXPECT_EQ(bare.side_text(0), "");
    EXPECT_EQ(appended(bare, 0).find("BT"), std::string::npos);
    // A custom section list is enough to switch from side texts to section texts, which do not
    // need the margin. The empty description still leaves its separating space, hence three spaces
    // before Tumble.
    v.custom_sec = "1x8";
    v.desc.clear();
    centre_pin_side_marks custom(v, unit::mm, area(false, 300, 400, 0), 4);
    EXPECT_EQ(custom.side_text(0),
              "BT /Tpage 5 Tf 0 Tc 0 Tw 14.173228 1 Td ( Section 0-0  Pages : 8   Tumble over the gripper "
              "edge)Tj ET\r");
}

}  // namespace
}  // namespace orvane
