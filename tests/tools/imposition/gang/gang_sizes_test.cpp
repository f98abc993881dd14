// The size-wise sheet: the packing's worked example front and back, the
// block under the margins, on a plate and centred, and the furniture.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/gang/gang_sizes.h"

namespace orvane {
namespace {

using geometry::unit;

struct example {
    gang_settings s;
    std::vector<gang_page> pages;
    gang_details d;
};

// Sheet 9 x 13 in, print area 8 x 12 in; page 0 is 4.5 x 8 in, pages 1 to 6
// are 4 x 3 in.
example worked(bool back) {
    example e;
    e.s.type = gang_type::size_wise;
    e.s.sh_wd = "9", e.s.sh_ht = "13", e.s.prt_wd = "8", e.s.prt_ht = "12";
    e.s.back = back;
    e.s.front = !back;
    e.pages.push_back({5, {0, 0, 324, 576}});
    for (const std::int64_t f : {9, 13, 17, 21, 25, 29}) e.pages.push_back({f, {0, 0, 288, 216}});
    e.d = get_gang_details(e.s, e.pages, gang_side::front, unit::in);
    return e;
}

// Page 0 (324 x 576) takes the lower left corner of the 576 x 864 room.
// Pages 1 and 2 (288 x 216) find no upright place beside it (252 left) and
// take the lowest upright places above it, at y 576; pages 3 and 4 then fit
// nowhere upright (the room above is 72 high) and stand turned beside page
// 0, 216 x 288 each, at x 324 and y 0 and 288; 5 and 6 fit nowhere. The
// block is 576 x 792, centred: (648 - 576) / 2 = 36 and (936 - 792) / 2 =
// 72 from the lower left corner.
TEST(gang_pack_sizes, worked_example) {
    auto e = worked(false);
    ASSERT_TRUE(e.d.error.empty());
    EXPECT_FALSE(e.d.switched);
    const auto packed = gang_pack_sizes(e.s, unit::in, e.pages, e.d, {});
    EXPECT_DOUBLE_EQ(packed.block.left, 36);
    EXPECT_DOUBLE_EQ(packed.block.bottom, 72);
    EXPECT_DOUBLE_EQ(packed.block.width, 576);
    EXPECT_DOUBLE_EQ(packed.block.height, 792);
    EXPECT_EQ(packed.sheet.content,
              "q 1 0 0 1 36 72 cm\r"
              "q 1 0 0 1 0 0 cm /P5 Do  Q\r"
              "q 1 0 0 1 0 576 cm /P9 Do  Q\r"
              "q 1 0 0 1 288 576 cm /P13 Do  Q\r"
              "q 1 0 0 1 540 0 cm 0 1 -1 0 0 0 cm /P17 Do  Q\r"
              "q 1 0 0 1 540 288 cm 0 1 -1 0 0 0 cm /P21 Do  Q\r"
              "Q\r");
    EXPECT_EQ(packed.sheet.left_off, (std::vector<std::int64_t>{5, 6}));
    const std::string page =
        test::page_text(gang_sheet_page(e.s, unit::in, {40, 0}, {42, 0}, packed.sheet.drawn, {44, 0, 0}));
    // The pages left off are no resources of the sheet: their forms would
    // be written with it.
    EXPECT_EQ(
        page,
        "<</Type /Page /Parent 40 0 R /MediaBox [0 0 648 936] /TrimBox [0 0 648 936] /Resources "
        "<</Font <</Tpage 44 0 R>> "
        "/XObject <</P5 5 0 R /P9 9 0 R /P13 13 0 R /P17 17 0 R /P21 21 0 R >>>> /Contents [42 0 R ]>>");
}

TEST(gang_pack_sizes, the_back_sheet_is_the_mirror_of_the_front) {
    auto f = worked(false);
    auto b = worked(true);
    const auto front = gang_pack_sizes(f.s, unit::in, f.pages, f.d, {}).sheet;
    const auto back = gang_pack_sizes(b.s, unit::in, b.pages, b.d, {}).sheet;
    EXPECT_EQ(back.content.substr(0, back.content.find('\r')), "q 1 0 0 1 -36 72 cm");
    ASSERT_EQ(front.ups.size(), back.ups.size());
    // On the sheet the front up spans 36 + x .. 36 + x + w; the back one
    // -36 + x' .. with x' = 648 - x - w: the mirror about the middle 324.
    for (std::size_t k = 0; k < front.ups.size(); ++k) {
        EXPECT_EQ(front.ups[k].page_index, back.ups[k].page_index);
        const auto& p = f.pages[static_cast<std::size_t>(front.ups[k].page_index)];
        const bool turned = k >= 3;
        const double extent = turned ? p.box.height() : p.box.width();
        const double front_left = 36 + front.ups[k].x - (turned ? extent : 0);
        const double back_left = -36 + back.ups[k].x;
        EXPECT_NEAR(front_left + back_left + extent, 648, 1e-9) << k;
    }
    EXPECT_NE(back.content.find("q 1 0 0 1 324 0 cm /P5 Do  Q\r"), std::string::npos);
    EXPECT_NE(back.content.find("q 1 0 0 1 360 576 cm /P9 Do Q\r"), std::string::npos);
    EXPECT_NE(back.content.find("q 1 0 0 1 108 288 cm 0 -1 1 0 0 0 cm /P17 Do Q\r"), std::string::npos);
}

TEST(gang_pack_sizes, one_size_fills_the_room_row_by_row) {
    gang_settings s;
    s.type = gang_type::size_wise;
    s.sh_wd = s.prt_wd = "4";  // 288 pt
    s.sh_ht = s.prt_ht = "3";  // 216 pt
    const std::vector<gang_page> pages(6, gang_page{7, {0, 0, 100, 100}});
    const auto d = get_gang_details(s, pages, gang_side::front, unit::in);
    const auto sheet = gang_pack_sizes(s, unit::in, pages, d, {}).sheet;
    ASSERT_EQ(sheet.ups.size(), 4u);
    EXPECT_EQ(sheet.ups[1].x, 100);
    EXPECT_EQ(sheet.ups[1].y, 0);
    EXPECT_EQ(sheet.ups[3].x, 100);
    EXPECT_EQ(sheet.ups[3].y, 100);
    EXPECT_EQ(sheet.content.find("0 1 -1 0 0 0 cm"), std::string::npos);
}

// The worked example's 576 x 792 block under margins, with the strip and on
// a plate. A top margin of 0.5 in puts the line 900 pt up: the block's top
// stands on it, its bottom at 900 - 792 = 108; the strip lowers the line
// by 5 mm exactly (14.173228 pt, never the 14.17 of a two-decimal text).
// The left margin puts the block's left edge at 0.25 in. On a plate the
// block stands on the gripper, 0.5 + 5 in up.
TEST(gang_pack_sizes, the_block_hangs_from_the_top_margin) {
    auto e = worked(false);
    e.s.top_margin = "0.5";
    e.s.left_margin = "0.5";
    auto b = gang_pack_sizes(e.s, unit::in, e.pages, e.d, {}).block;
    EXPECT_DOUBLE_EQ(b.bottom, 108);
    EXPECT_DOUBLE_EQ(b.left, 36);
    ASSERT_TRUE(b.ceiling);
    EXPECT_DOUBLE_EQ(*b.ceiling, 900);
    e.s.color_strip = true;
    EXPECT_NEAR(gang_pack_sizes(e.s, unit::in, e.pages, e.d, {}).block.bottom, 108 - 14.173228, 1e-6);
    sheets::plate p;
    p.name = "Plate";
    p.pl_g = 0.5;
    EXPECT_DOUBLE_EQ(gang_pack_sizes(e.s, unit::in, e.pages, e.d, p).block.bottom, 396);
}

TEST(gang_furniture, plate_pieces_keep_their_colours_inside_q_and_q) {
    gang_settings s;  // 320 mm wide
    s.type = gang_type::size_wise;
    gang_details d;
    d.cell_hor = 2, d.cell_ver = 2, d.cell_width = 100, d.cell_height = 100;
    sheets::plate p;
    p.name = "Plate";
    p.pl_x = 400, p.pl_y = 500, p.pl_o = 20, p.pl_g = 10;
    p.plate_desc = "Plate [filename]";
    p.plate_desc_size = "big";
    sheets::description_fields fields;
    fields.file_name = "a.pdf";
    const std::string t = gang_furniture(s, unit::mm, d, {100, 200, std::nullopt}, p, fields);
    // The plate shift at exact points: 40 mm and 20 mm.
    EXPECT_EQ(t.rfind("1 0 0 1 113.386 56.693 cm \r", 0), 0u) << t;
    EXPECT_NE(t.find("q 0 0 0 1 k BT /Tpage 36 Tf"), std::string::npos);
    EXPECT_NE(t.find("(Plate a.pdf)Tj ET Q\r"), std::string::npos);
    EXPECT_NE(t.find("q 1 0 0 0 k 396.85 -22.68 28.35 28.35 re f Q\r"), std::string::npos);
    EXPECT_NE(t.find("q 0 0 0 0 k BT /Tpage 36 Tf 396.85 -22.68 Td (C)Tj ET Q\r"), std::string::npos);
    EXPECT_NE(t.find("Tf 425.2 -22.68 Td (M)"), std::string::npos);
    EXPECT_NE(t.find("Tf 453.54 -22.68 Td (Y)"), std::string::npos);
    EXPECT_NE(t.find("Tf 481.89 -22.68 Td (K)"), std::string::npos);
    // Every q closed: nothing set here reaches the pages.
    std::size_t q = 0, close = 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const bool start = i == 0 || t[i - 1] == ' ' || t[i - 1] == '\r';
        if (start && t[i] == 'q' && (t[i + 1] == ' ' || t[i + 1] == '\r')) ++q;
        if (start && t[i] == 'Q' && (t[i + 1] == ' ' || t[i + 1] == '\r')) ++close;
    }
    EXPECT_EQ(q, close);

    sheets::plate none;
    s.top_strip = true;
    s.job_desc = "Job";
    s.job_desc_size = "x";
    const std::string u = gang_furniture(s, unit::mm, d, {100, 200, std::nullopt}, none, fields);
    EXPECT_NE(u.find(" re f"), std::string::npos);  // the bar's patches
    EXPECT_EQ(u.find("(C)"), std::string::npos);
    EXPECT_NE(u.find("0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Job)Tj ET Q\r"), std::string::npos);
}

TEST(gang_plain_size_objects, worked_example_numbers_one_higher_and_no_save) {
    gang_settings s;
    s.type = gang_type::size_wise;
    s.sh_wd = "16", s.sh_ht = "10", s.prt_wd = "14", s.prt_ht = "9";
    s.cut_mark = true;  // not read by this variant
    s.back = true, s.front = false;
    std::vector<gang_page> pages{{5, {0, 0, 450, 300}}, {6, {0, 0, 400, 300}}};
    for (std::int64_t f = 7; f <= 23; ++f) pages.push_back({f, {0, 0, 200, 100}});
    const auto d = get_gang_details(s, pages, gang_side::front, unit::in);
    ASSERT_TRUE(d.error.empty());
    EXPECT_EQ(d.cell_hor, 5);
    EXPECT_EQ(d.cell_ver, 6);
    EXPECT_FALSE(d.switched);
    gang_sheet sheet;
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(42);
        sheet = write_gang_plain_size_sheet(s, unit::in, pages, d, out, {41, 0});
    });
    const std::size_t page = bytes.find("42 0 obj\r");
    ASSERT_NE(page, std::string::npos);
    EXPECT_EQ(bytes.substr(page, bytes.find("/P5", page) - page),
              "42 0 obj\r<</Type /Page /Parent 41 0 R /MediaBox [0 0 1152 720] /TrimBox [0 0 1152 720] "
              "/Resources <</XObject <<");
    EXPECT_NE(bytes.find("/Contents [43 0 R ]"), std::string::npos);
    EXPECT_NE(bytes.find("43 0 obj\r<</Length " + std::to_string(sheet.content.size()) + ">>\rstream\r\n" +
                         sheet.content + "endstream\rendobj\r"),
              std::string::npos);
    const std::string& t = sheet.content;
    EXPECT_EQ(t.rfind("1 0 0 1 76 60 cm\rq 1 0 0 1 0 0 cm /P5 Do Q\rq 1 0 0 1 450 0 cm /P6 Do Q\r", 0), 0u)
        << t;
    EXPECT_NE(t.find("q 1 0 0 1 0 300 cm /P7 Do Q\r"), std::string::npos);
    EXPECT_NE(t.find("q 1 0 0 1 800 500 cm /P21 Do Q\r"), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 45), "q 1 0 0 1 950 0 cm 0 1 -1 0 0 0 cm /P22 Do Q\r");
    EXPECT_EQ(t.find("/P23 Do"), std::string::npos);
    EXPECT_EQ(sheet.ups.size(), 18u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Beside a typed left margin or below a typed top margin, a print area
// that ends exactly 3 cards of 96 mm (272.13 pt) to the right, or 7 of 61
// mm (172.91 pt) below, holds them all; a hundredth of a millimetre less
// holds one fewer that way. The 1000 mm print area fills the sheet: 1000 -
// 712 = 288 mm beside the left margin, in one row of 61 mm below a top
// margin of 939; a left margin of 904 leaves one column of 96 mm, and 1000
// - 573 = 427 mm below the top margin. The card left over fits nowhere
// turned (96 mm high in the 61 mm row; 60.99 mm left under the column).
// By hand.
TEST(gang_pack_sizes, cards_fit_exactly_beside_typed_margins) {
    struct row {
        geometry::unit u;
        const char *left, *top;
        int cards, upright, turned;
    };
    const row rows[] = {
        {geometry::unit::mm, "712", "939", 3, 3, 0},   {geometry::unit::mm, "712.01", "939", 3, 2, 0},
        {geometry::unit::cm, "71.2", "93.9", 3, 3, 0}, {geometry::unit::cm, "71.201", "93.9", 3, 2, 0},
        {geometry::unit::mm, "904", "573", 7, 7, 0},   {geometry::unit::mm, "904", "573.01", 7, 6, 0},
        {geometry::unit::cm, "90.4", "57.3", 7, 7, 0}, {geometry::unit::cm, "90.4", "57.301", 7, 6, 0},
    };
    for (const auto& r : rows) {
        const bool cm = r.u == geometry::unit::cm;
        SCOPED_TRACE(std::string(r.left) + "/" + r.top + " " + geometry::unit_text(r.u));
        gang_settings s;
        s.type = gang_type::size_wise;
        s.sh_wd = s.sh_ht = s.prt_wd = s.prt_ht = cm ? "100" : "1000";
        s.left_margin = r.left, s.top_margin = r.top;
        const std::vector<gang_page> pages(std::size_t(r.cards), gang_page{7, {0, 0, 272.13, 172.91}});
        const auto d = get_gang_details(s, pages, gang_side::front, r.u);
        ASSERT_TRUE(d.error.empty()) << d.error;
        const auto sheet = gang_pack_sizes(s, r.u, pages, d, {}).sheet;
        int upright = 0, turned = 0;
        for (std::size_t k = sheet.content.find("/P7 Do"); k != std::string::npos;
             k = sheet.content.find("/P7 Do", k + 1)) {
            const std::size_t start = sheet.content.rfind("q 1 0 0 1", k);
            (sheet.content.substr(start, k - start).find("0 1 -1 0 0 0 cm") == std::string::npos ? upright
                                                                                                 : turned)++;
        }
        EXPECT_EQ(upright, r.upright);
        EXPECT_EQ(turned, r.turned);
    }
}

}  // namespace
}  // namespace orvane
