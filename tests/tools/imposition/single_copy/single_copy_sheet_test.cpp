#include <gtest/gtest.h>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"
#include "tools/imposition/single_copy/single_copy_marks.h"
#include "tools/imposition/single_copy/single_copy_placement.h"
#include "tools/imposition/single_copy/single_copy_sheet.h"
#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

namespace orvane {
namespace {

using test::occurrences;

TEST(single_copy_sheet_page, worked_example) {
    auto in = test::sheet_input();
    in.layout.stacks = 4;
    const auto c = test::sheet_context(in);
    const pdf::reference tree{41, 0};
    const std::int64_t side[] = {5, 7, 5, 0};
    EXPECT_EQ(test::page_text(single_copy_sheet_page(c, {0, side}, tree, {43, 0}, 37)),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 907.086614 1346.456693] /TrimBox [0 0 907.086614 "
              "1346.456693] /Resources "
              "<</Font <</Tpage "
              "37 0 R>> /XObject <</P5 5 0 R /P7 7 0 R >>>> /Contents [43 0 R ]>>");
    const std::int64_t empty[] = {0, 0, 0, 0};
    const auto t = test::page_text(single_copy_sheet_page(c, {1, empty}, tree, {45, 0}, 37));
    EXPECT_NE(t.find(" /XObject <<>>>> /Contents [45 0 R ]>>"), std::string::npos) << t;
    // Items after the side's cells are not looked at.
    const std::int64_t longer[] = {5, 0, 0, 0, 9};
    EXPECT_EQ(test::page_text(single_copy_sheet_page(c, {0, longer}, tree, {43, 0}, 37)).find("/P9"),
              std::string::npos);
    // A plate gives the page the plate's size.
    in.plate.name = "SM 74", in.plate.pl_x = 400, in.plate.pl_y = -510;
    EXPECT_NE(test::page_text(single_copy_sheet_page(test::sheet_context(in), {0, side}, tree, {43, 0}, 37))
                  .find("[0 0 1133.858268 1445.669291]"),
              std::string::npos);
}

// Every mark on: the pieces come in their fixed order and close what they open.
single_copy_sheet_input everything() {
    auto in = test::sheet_input();
    auto& s = in.settings;
    s.back_color_row = "Gray 20", s.back_color = "0 0 0 .2";
    s.job_color_row = "Cyan", s.job_color = "1 0 0 0";
    s.r_mark = s.top_strip = s.sheet_centre = s.opa = s.cut_marks = s.page_number = true;
    s.job_desc = "Job (1) [page]";
    in.plate.name = "SM 74";
    in.plate.pl_x = 400, in.plate.pl_y = 510, in.plate.pl_o = 10, in.plate.pl_g = 10;
    in.plate.sheet_outline = in.plate.side_lay = true;
    in.plate.plate_desc = "Plate [pageof]";
    return in;
}

TEST(single_copy_sheet_content, pieces_in_order_and_balanced) {
    const auto c = test::sheet_context(everything(), std::vector<std::int64_t>{5});
    const std::int64_t cells[] = {5};
    const single_copy_side side{0, cells};
    const std::string pieces[] = {
        sheet_background_and_plate(c, side),
        side_lay_marks(c),
        plate_description(c, side),
        colour_letter_patches(c),
        side_register_marks(c),
        top_colour_strip(c),
        job_description(c, side),
        sheet_cells(c, side),
        sheet_centre_marks(c, side),
        single_copy_opa_marks(c.s(), c.u()),
    };
    std::string joined;
    for (const auto& p : pieces) {
        EXPECT_FALSE(p.empty());
        joined += p;
    }
    const auto content = single_copy_sheet_content(c, side);
    EXPECT_EQ(content, joined);
    EXPECT_TRUE(test::q_balanced(content));
    // The description and page number strings are escaped.
    EXPECT_NE(content.find("(Job \\(1\\) 1  Turn over the side edge)Tj"), std::string::npos);
    EXPECT_NE(content.find("(Plate 1 of 2)Tj"), std::string::npos);
    // Without a plate the plate section is gone and nothing else changes.
    auto in = everything();
    in.plate.name = "None";
    const auto plain = single_copy_sheet_content(test::sheet_context(in, std::vector<std::int64_t>{5}), side);
    EXPECT_EQ(plain.find(" re s\r"), std::string::npos);
    EXPECT_EQ(plain.find("(C)Tj"), std::string::npos);
    EXPECT_EQ(plain.find("q .5 w"), std::string::npos);
    EXPECT_TRUE(test::q_balanced(plain));
    // Nothing ticked: an empty cell alone.
    const std::int64_t none[] = {0};
    EXPECT_EQ(single_copy_sheet_content(test::sheet_context(test::sheet_input()), {0, none}),
              "q 1 0 0 1 155.905512 252.283465 cm q \rQ\r Q\r");
}

TEST(single_copy_sheet_content, every_side_written_in_order) {
    auto in = test::sheet_input();
    const auto c = test::sheet_context(in);
    const single_copy_side_table sides({5, 6, 0}, 1);
    const std::string all = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(42);
        write_single_copy_sheets(c, sides, out, {41, 0}, 37);
    });
    // The tree, then each side's page before its content stream, whose
    // last line ends with a CR that /Length does not count.
    EXPECT_EQ(all.find("41 0 obj\r<</Type /Pages /Count 3 /Kids [\r42 0 R 44 0 R 46 0 R]>>\rendobj\r"), 0u);
    std::size_t at = 0;
    for (const std::int64_t n : {42, 43, 44, 45, 46, 47}) {
        const std::size_t next = all.find(std::to_string(n) + " 0 obj\r", at);
        ASSERT_NE(next, std::string::npos) << n;
        const std::string head = std::to_string(n) + (n % 2 ? " 0 obj\r<</Length " : " 0 obj\r<</Type /Page");
        EXPECT_EQ(all.compare(next, head.size(), head), 0) << n;
        at = next;
    }
    const std::string content = single_copy_sheet_content(c, {2, sides[2]});
    EXPECT_NE(all.find("47 0 obj\r<</Length " + std::to_string(content.size()) + ">>\rstream\r\n" + content +
                       "\rendstream\rendobj\r"),
              std::string::npos);
    EXPECT_EQ(occurrences(all, "/Contents ["), 3);
    const std::string none = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(42);
        write_single_copy_sheets(c, {}, out, {41, 0}, 37);
    });
    EXPECT_EQ(none, "41 0 obj\r<</Type /Pages /Count 0 /Kids [\r]>>\rendobj\r");
}

// A sheet page with every mark, its form standing in for a placed page,
// read by qpdf and drawn by poppler: the background stays off the page,
// which keeps the default black of its own drawing.
TEST(single_copy_sheet_content, draws_in_a_pdf) {
    auto in = everything();
    in.settings.back_color_row = "Yellow", in.settings.back_color = "0 0 1 0";
    in.pg_width = 200, in.pg_height = 300;
    in.layout.pw = in.layout.card_wd = 70.56, in.layout.ph = in.layout.card_ht = 105.83;
    const auto c = test::sheet_context(in, std::vector<std::int64_t>{5});

    test::pdf_builder b;
    const int font = b.add_object("<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>");
    // The form fills its box without setting a colour: it relies on black.
    const int form = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 300]", "0 0 200 300 re f");
    const std::int64_t cells[] = {form};
    const auto content = single_copy_sheet_content(c, {0, cells});
    test::page_spec p;
    p.media = test::box{0, 0, 1133.86, 1445.67};
    p.content = content;
    p.extra = "/Resources <</Font <</Tpage " + std::to_string(font) + " 0 R>> /XObject <</P" +
              std::to_string(form) + " " + std::to_string(form) + " 0 R>>>>";
    b.add_page(p);
    test::temp_folder dir;
    const auto file = dir / "sheet.pdf";
    test::write_bytes(file, b.build());
    EXPECT_QPDF_CHECK_OK(file);
    const auto page = test::render_page(file, 1);
    ASSERT_TRUE(page.has_value()) << "pdftoppm failed";
    // The sheet lies at (113.39, 28.35) on the plate; the cell's top 89 mm
    // below the sheet's top edge and 55 mm in from its left edge.
    const double x = 113.39 + 155.91, y = 28.35 + (475 - 105.83 - 89) / 25.4 * 72;
    const auto placed = page->at_point(x + 100, y + 150);
    EXPECT_LT(placed.r + placed.g + placed.b, 60) << placed.r << " " << placed.g << " " << placed.b;
    const auto sheet = page->at_point(113.39 + 60, 28.35 + 1300);
    EXPECT_GT(sheet.r, 200);
    EXPECT_LT(sheet.b, 80);
    EXPECT_EQ(test::mutool_draw(file).exit_code, 0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(single_copy_sheet_context, set_up_once_per_file) {
    auto in = test::sheet_input();
    in.layout.plm = 12;
    in.layout.scalex = 0.5, in.layout.scaley = 2;
    EXPECT_EQ(test::sheet_context(in).bar_room, 14.0);
    in.layout.plm = 4.9;
    in.settings.page_number = true;
    const auto c = test::sheet_context(in, std::vector<std::int64_t>{5, 7, 5, 0});
    // 4.9 mm in exact points, as the band's marks take the margin.
    EXPECT_DOUBLE_EQ(c.bar_room, 4.9 / 25.4 * 72);
    EXPECT_DOUBLE_EQ(c.pg_width, 297.64);
    EXPECT_DOUBLE_EQ(c.pg_height, 1683.78);
    // The first place of a page in the list is its number.
    EXPECT_EQ(c.page_number_of(5), 1);
    EXPECT_EQ(c.page_number_of(7), 2);
    EXPECT_EQ(c.page_number_of(6), 0);
    EXPECT_EQ(c.page_number_of(8), 0);
    // A plate without OPA marks hangs the block the gripper margin and the
    // mark space below the sheet's top edge; what is left lies below it.
    in.plate.name = "SM 74", in.plate.pl_g = 10;
    in.layout.msp = 7, in.layout.orow = 2, in.layout.ph = 100, in.layout.gutter_ht = 5;
    auto p = test::sheet_context(in);
    EXPECT_NEAR(test::mm_of(p.l.ptm), 17, 1e-9);
    EXPECT_NEAR(test::mm_of(p.l.pbm), 475 - 205 - 17, 1e-9);
    // A manual layout places its own cells; its marks stand on the gripper
    // margin and the mark space.
    in.layout.manual = true;
    p = test::sheet_context(in);
    EXPECT_NEAR(test::mm_of(p.l.pbm), 17, 1e-9);
    in.layout.manual = false;
    in.settings.opa = true;
    p = test::sheet_context(in);
    EXPECT_NEAR(test::mm_of(p.l.pbm), 89, 1e-9);
    EXPECT_NEAR(test::mm_of(p.l.ptm), 89, 1e-9);
}

}  // namespace
}  // namespace orvane
