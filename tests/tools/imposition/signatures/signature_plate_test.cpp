// The plate pieces of a signature side and the job description: the plate
// frame, the side lay gauges, the plate description, the colour patches,
// the side register marks and the top strip, and the job description in
// the three page size modes; then a whole plate run checked with qpdf,
// pdftotext, pdffonts and rendered pixels.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "geometry/number_text.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/signatures/signature_sheet.h"

namespace orvane {
namespace {

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(signature_plate, plate_frame_in_inches) {
    signature_sheet_input in;
    in.unit = geometry::unit::in;
    in.ocol = in.orow = 2;
    in.card_wd = 6;
    in.card_ht = 9;
    in.pg_width = 432;
    in.pg_height = 648;
    in.margins.plm = in.margins.pbm = 0.375;
    in.settings.landscape = false;
    in.settings.sh_wd = "28";
    in.settings.h_gap = in.settings.v_gap = "0";
    in.plate = {true, 40, 30, 0.5, 0};
    const auto g = signature_sheet_geometry(in);
    EXPECT_EQ(geometry::stream_number(g.block_w), "918");
    EXPECT_EQ(signature_plate_marks(in, g, 0).rfind("q 1 0 0 1 432.000 36.000 cm \r", 0), 0u);
    in.plate = {};
    EXPECT_EQ(signature_plate_marks(in, signature_sheet_geometry(in), 0), "");
}

// Sheet 520 mm wide on a plate with offset 40 and gripper 10 mm; a block
// 1360.63 by 907.09 points standing upright.
signature_sheet_input plate_520() {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.ocol = in.orow = 1;
    in.card_wd = 480;
    in.card_ht = 320;
    in.pg_width = 1360.63;
    in.pg_height = 907.09;
    in.settings.landscape = true;
    in.settings.sh_wd = "520.00";
    in.settings.sh_ht = "700.00";
    in.settings.set_name = "Custom";
    in.settings.h_gap = in.settings.v_gap = "0";
    in.plate = {true, 1030, 800, 40, 10};
    in.side_count = 8;
    in.file_name = "brochure.pdf";
    in.date = "05-03-2024";
    return in;
}

TEST(signature_plate, patches_descriptions_and_marks) {
    auto in = plate_520();
    in.settings.plate_desc = "[filename] [pageof] [date]";
    in.settings.plate_desc_size = "12";
    in.settings.r_mark = true;
    in.settings.top_strip = true;
    const auto g = signature_sheet_geometry(in);
    const std::string t = signature_plate_marks(in, g, 2);
    EXPECT_TRUE(has(
        // 260 mm (737.007874 pt) less half the text's exact 173.712 pt.
        t,
        "\r1 1 1 1 k BT /Tpage 12 Tf 0 Tc 0 Tw 650.151874 -56.69 Td (brochure.pdf 3 of 8 05-03-2024)Tj ET\r"))
        << t;
    EXPECT_TRUE(has(
        t,
        "1 0 0 0 k 680.31 -22.68 28.35 28.35 re f\r0 0 0 0 k BT /Tpage 36 Tf 680.31 -22.68 Td (C)Tj ET\r"
        "0 1 0 0 k 708.66 -22.68 28.35 28.35 re f\r0 0 0 0 k BT /Tpage 36 Tf 705.83 -22.68 Td (M)Tj ET\r"
        "0 0 1 0 k 737.01 -22.68 28.35 28.35 re f\r0 0 0 0 k BT /Tpage 36 Tf 739.84 -22.68 Td (Y)Tj ET\r"
        "0 0 0 1 k 765.35 -22.68 28.35 28.35 re f\r0 0 0 0 k BT /Tpage 36 Tf 765.35 -22.68 Td (K)Tj ET\r"));
    // The marks stand 3 mm (8.503937 pt) beside the block's exact edges.
    EXPECT_TRUE(has(t, "1 0 0 1 48.189 481.891 cm")) << t;
    EXPECT_TRUE(has(t, "1 0 0 1 1425.827 481.891 cm"));
    EXPECT_LT(t.find("48.189 481.891"), t.find("1425.827 481.891"));  // left mark first
    EXPECT_TRUE(has(t, "1 0 0 1 737.008 943.940 cm")) << t;           // 260 mm across
    EXPECT_FALSE(has(t, "q .5 w"));                                   // side lay unticked
}

TEST(signature_plate, side_lay_gauges) {
    signature_sheet_input in = plate_520();
    in.settings.sh_wd = "320";
    in.card_wd = 300;
    in.settings.side_lay = true;
    const auto g = signature_sheet_geometry(in);
    const std::string t = signature_plate_marks(in, g, 0);
    EXPECT_TRUE(
        has(t,
            "q .5 w 11.34 42.52 m -11.34 184.25 l s 11.34 113.39 m -11.34 113.39 l s 11.34 113.39 m 11.34 "
            "184.25 l s 9.92 113.39 m 9.92 42.52 l s "))
        << t;
    // Labels centred on the ticks' exact points in Open Sans ("0" 572 and
    // "." 266 thousandths): 4 mm (11.338583 pt) less 1.43, 3.5 mm (9.92126
    // pt) less 3.525, 316 mm (895.748031 pt) less 1.43.
    EXPECT_TRUE(has(t, "BT /Tpage 5 Tf 0 Tc 0 Tw 9.908583 187.09 Td (0)Tj ET ")) << t;
    EXPECT_TRUE(has(t, "BT /Tpage 5 Tf 0 Tc 0 Tw 6.39626 36.85 Td (0.5)Tj ET "));
    EXPECT_TRUE(has(t, "BT /Tpage 5 Tf 0 Tc 0 Tw 894.318031 187.09 Td (0)Tj ET "));
    // No sheet set: no gauges.
    in.settings.set_name = "none";
    EXPECT_FALSE(has(signature_plate_marks(in, signature_sheet_geometry(in), 0), "q .5 w"));
}

TEST(signature_plate, job_description_by_page_size_mode) {
    auto in = plate_520();
    in.settings.job_desc = "Job 17 [page]";
    auto g = signature_sheet_geometry(in);
    EXPECT_EQ(signature_job_description(in, g, 2),
              "q 1 0 0 1 1426.063 42.520 cm  0 1 -1 0 0 0 cm \r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td "
              "(Job 17 3)Tj ET Q\r");
    in.plate = {};
    in.settings.set_name = "None";
    in.pg_width = 1292.6;
    in.margins.plm = in.margins.pbm = 12;
    g = signature_sheet_geometry(in);
    EXPECT_EQ(geometry::stream_number(g.block_w), "1360.631496");  // 1292.6 + 24 mm
    EXPECT_TRUE(has(signature_job_description(in, g, 2), "q 1 0 0 1 1335.356 34.016 cm "))
        << signature_job_description(in, g, 2);
}

TEST(signature_plate, job_description_texts_stay_valid) {
    auto in = plate_520();
    in.settings.job_desc = "[pageof] [pageof] [pageof] (a\\b";
    in.settings.job_desc_size = "big";
    const auto g = signature_sheet_geometry(in);
    const std::string t = signature_job_description(in, g, 2);
    EXPECT_TRUE(has(t, "/Tpage 10 Tf")) << t;
    EXPECT_TRUE(has(t, "(3 of 8 3 of 8 [pageof] \\(a\\\\b)Tj")) << t;
    in.settings.job_desc.clear();
    EXPECT_EQ(signature_job_description(in, g, 0), "");
}

std::string a4_pages(int count) {
    return test::same_pages(count, test::box{0, 0, 595.28, 841.89}, "0 0 1 rg 0 0 595.28 841.89 re f");
}

TEST(signature_plate, plate_run_writes_every_plate_piece) {
    app_state state;
    state.pref_unit = "mm";
    auto tool = make_signature_engine(state);
    auto& e = *tool.engine;
    auto& s = e.settings();
    s.set_name = "Custom";
    s.sh_wd = "700.00";
    s.sh_ht = "500.00";
    s.side_lay = s.r_mark = s.top_strip = s.pageno = true;
    s.job_desc = "Job [filename]";
    s.plate_desc = "Plate [pageof]";
    e.plate() = {true, 1030, 800, 40, 10};
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, a4_pages(8));
    state.files = {in};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto r = run_tool(tool.description, e, state, user, opener);
    ASSERT_EQ(r.written, 1) << (user.messages.empty() ? "" : user.messages.back());
    const auto out = dir / "job_8 Portrait.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width, 2919.69, 0.01);
    EXPECT_NEAR(sizes[0].height, 2267.72, 0.01);
    const auto text = test::run_program({"pdftotext", out.string(), "-"});
    EXPECT_TRUE(has(text.output, "Plate 1 of 2")) << text.output;
    EXPECT_TRUE(has(text.output, "Job job.pdf"));
    EXPECT_TRUE(has(text.output, "Page 1"));
    const auto fonts = test::run_program({"pdffonts", out.string()});
    EXPECT_TRUE(has(fonts.output, "OpenSans")) << fonts.output;
    EXPECT_FALSE(has(fonts.output, "Bold"));
    const auto page = test::render_page(out, 1);
    ASSERT_TRUE(page);
    // The cyan patch 8 mm under the sheet's middle: sheet from 165 to 865 mm
    // across the plate, so the patch's centre is 500 mm in, 37 mm up.
    const auto cyan = page->at_point(500.0 / 25.4 * 72, 37.0 / 25.4 * 72);
    EXPECT_LT(cyan.r, 60);
    EXPECT_GT(cyan.b, 180);
}

}  // namespace
}  // namespace orvane
