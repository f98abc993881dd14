#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "images/jpeg_fixtures.h"
#include "pdf/page/page_writer.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_run.h"
#include "tools/album/album_writer.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

TEST(AlbumVertical, PageBoxes) {
    using geometry::unit;
    EXPECT_EQ(
        pdf::box_value(
            album_page_box_vertical(576, 720, 1, 36, 0, std::nullopt, std::nullopt, unit::in, 1, false).box)
            .write(),
        "[0 0 576 756]");
    // The row's size is already the upright picture's: a turn leaves the box.
    EXPECT_EQ(
        pdf::box_value(
            album_page_box_vertical(576, 720, 1, 36, 0, std::nullopt, std::nullopt, unit::in, 6, true).box)
            .write(),
        "[0 0 576 756]");
    EXPECT_EQ(pdf::box_value(album_page_box_vertical(576, 720, 1, 36, 0, 8.5, 11.0, unit::in, 1, false).box)
                  .write(),
              "[0 0 612 792]");
}

TEST(AlbumVertical, WorkedContent) {
    album_page_geometry g;
    g.unit = geometry::unit::in;
    g.sh_wd = 8.5;
    g.sh_ht = 11.0;
    g.flood = true;
    g.fill_col = "0 0 0 1";
    g.npg_width = 432;
    g.npg_height = 576;
    g.parts = 2;
    g.part = 1;
    g.bm = 36;
    g.bmd = 36;
    g.dm = 18;
    g.description = "D";
    EXPECT_EQ(album_page_content_vertical(g),
              "0 0 0 1 k 0 0 612 792 re f\r"
              "1 0 0 1 81.000 234.000 cm \r"
              "q 0 0 0 0 k 18 0 432 36 re f Q\r"
              "1 0 0 1 0.000 36.000 cm  D 0 0 450 288 re W n \r"
              "q /Perceptual ri 1 0 0 1 18 -288 cm 1 0 0 1 0 0 cm 432 0 0 576 0 0 cm /Im1 Do Q\r");
    // A margin that holds text places the block from that edge; the empty
    // one beside it centres the other direction.
    g.left_margin = 1.0;
    EXPECT_NE(album_page_content_vertical(g).find("\r1 0 0 1 72.000 234.000 cm \r"), std::string::npos);
    g.left_margin.reset();
    g.top_margin = 1.0;
    EXPECT_NE(album_page_content_vertical(g).find("\r1 0 0 1 81.000 396.000 cm \r"), std::string::npos);
    g.odd = false;
    EXPECT_NE(album_page_content_vertical(g).find("\r1 0 0 1 81.000 72.000 cm \r"), std::string::npos);
    g.odd = true;
    g.top_margin.reset();
    g.extend_image = 0.25;
    const std::string extended = album_page_content_vertical(g);
    EXPECT_NE(extended.find("\rq 0 18 450 306 re W n \r1 0 0 1 0.000 36.000 cm \rq /Perceptual ri"),
              std::string::npos);
    EXPECT_NE(extended.find("Q 1 0 0 1 0.000 36.000 cm \rD\r"), std::string::npos);
}

TEST(AlbumVertical, AlbumRendersItsSharesTopFirst) {
    test::temp_folder tmp;
    // A picture red in its top half, white below.
    test::pdf_builder b;
    test::page_spec page;
    page.media = test::box{0, 0, 18, 36};
    page.content = "1 0 0 rg 0 18 18 18 re f";
    b.add_page(page);
    test::write_bytes(tmp / "p.pdf", b.build());
    ASSERT_EQ(test::run_program({"pdftoppm", "-jpeg", "-r", "144", "-singlefile", (tmp / "p.pdf").string(),
                                 (tmp / "top").string()})
                  .exit_code,
              0);
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.min_res = "";
    list.intake({tmp / "top.jpg"}, o, user, true);
    list.set_cell(0, 4, "2");
    list.show_pages();
    album_settings s;
    s.hor_ver = 1;
    s.bind_margin = "10";
    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string&) { return std::string("v"); }};
    ASSERT_TRUE(album_run(s, list, "mm", saved, ports).finished);
    const fs::path out = tmp / "v_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const auto p1 = test::render_page(out, 1, 144);
    const auto p2 = test::render_page(out, 2, 144);
    ASSERT_TRUE(p1 && p2);
    // Page 1 has its binding margin below the picture share, page 2 above it:
    // the top (red) share stands above the margin on page 1, the bottom
    // (white) share at the foot of page 2.
    const test::rgb first = p1->at_point(9, 37);
    const test::rgb second = p2->at_point(9, 9);
    EXPECT_GT(first.r, 200);
    EXPECT_LT(first.g, 80);
    EXPECT_GT(second.g, 200);
}

TEST(AlbumVertical, FileFrameAndPageObjects) {
    test::temp_folder tmp;
    test::write_bytes(tmp / "a.jpg", test::made_jpeg({"-jpeg", "-r", "144"}));
    test::recording_user_port user;
    album_list list;
    album_list_options o;
    o.min_res = "";
    list.intake({tmp / "a.jpg"}, o, user, true);
    list.set_cell(0, 1, "8");
    list.set_cell(0, 2, "10");
    album_settings s;
    s.hor_ver = 1;
    s.bind_margin = "0.5";
    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string&) { return std::string("v"); }};
    ASSERT_TRUE(album_run(s, list, "in", saved, ports).finished);
    const fs::path out = tmp / "v_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    std::string bytes = test::read_bytes(out);
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.4\r");
    EXPECT_EQ(bytes.substr(9, 8), "1 0 obj\r");
    EXPECT_EQ(bytes.substr(56, 8), "2 0 obj\r");
    EXPECT_NE(bytes.find("9 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 576 756] /TrimBox [0 0 576 "
                         "756] /Resources <</Font "
                         "<</Tpage 5 0 R>> /XObject <</Im1 8 0 R>> /ProcSet [/PDF /ImageC]>> /Contents [10 0 "
                         "R ]>>\rendobj"),
              std::string::npos);

    // With a logo: the logo is object 8, the image 9, the page 10.
    fs::remove(out);
    s.logo = (tmp / "a.jpg").string();
    s.bind_margin = "3";
    user.answers = {true};
    ASSERT_TRUE(album_run(s, list, "in", saved, ports).finished);
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    bytes = test::read_bytes(out);
    EXPECT_NE(bytes.find("10 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 576 936] /TrimBox [0 0 576 "
                         "936] /Resources"),
              std::string::npos);
    EXPECT_NE(
        bytes.find("/XObject <</Im1 9 0 R /Im0 8 0 R>> /ProcSet [/PDF /ImageC]>> /Contents [11 0 R ]>>"),
        std::string::npos);
}

// The fill-colour bands over the gaps a picture kept in proportion leaves:
// across the part above and below it, or at its sides.
TEST(AlbumFillBands, BothOpenings) {
    auto has = [](const std::string& t, const std::string& band) {
        return t.find(band) != std::string::npos;
    };
    album_page_geometry g;
    g.fill_strips = true;
    g.fill_col = "0 0 1 0";
    g.parts = 2;
    g.sbm = 10;  // millimetres

    // Vertical: the upper band on the first share only, the lower on the last.
    g.dm = 18;
    g.npg_width = 432;
    g.npg_height = 576;
    g.part = 1;
    std::string t = album_page_content_vertical(g);
    EXPECT_TRUE(has(t, "\r\r0 0 1 0 k 18 259.653543 432 28.346457 re f\r")) << t;
    EXPECT_FALSE(has(t, " 18 0 432 28.346457 re f"));
    g.part = 2;
    t = album_page_content_vertical(g);
    EXPECT_TRUE(has(t, "\r0 0 1 0 k 18 0 432 28.346457 re f\r"));
    EXPECT_FALSE(has(t, "259.65"));
    g.sbm = 0;
    g.ssm = 10;
    t = album_page_content_vertical(g);
    EXPECT_TRUE(has(t, "\r0 0 1 0 k 18 0 28.346457 288 re f\r\r0 0 1 0 k 421.653543 0 28.346457 288 re f\r"));

    // Horizontal: under and over the picture on every part; the side bands
    // at the outer sides of the whole picture only.
    g.dm = 30;
    g.npg_width = 800;
    g.npg_height = 300;
    g.part = 1;
    t = album_page_content(g);
    EXPECT_TRUE(has(t, "\r0 0 1 0 k 0 30 28.346457 300 re f\r"));
    EXPECT_FALSE(has(t, "371.65"));
    g.part = 2;
    t = album_page_content(g);
    EXPECT_TRUE(has(t, "\r0 0 1 0 k 371.653543 30 28.346457 300 re f\r"));
    EXPECT_FALSE(has(t, " 0 30 28.346457 300 re f"));
    g.ssm = 0;
    g.sbm = 10;
    t = album_page_content(g);
    EXPECT_TRUE(has(t, "\r0 0 1 0 k 0 30 400 28.346457 re f\r\r0 0 1 0 k 0 301.653543 400 28.346457 re f\r"));

    // No bands unless asked for.
    g.fill_strips = false;
    EXPECT_FALSE(has(album_page_content(g), " re f\r"));
    EXPECT_FALSE(has(album_page_content_vertical(g), " re f\r"));
}

}  // namespace

}  // namespace orvane
