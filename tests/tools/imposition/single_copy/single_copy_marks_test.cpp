#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/imposition/single_copy/single_copy_marks.h"

namespace orvane {
namespace {

using geometry::unit;

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(single_copy_cut_marks, worked_example) {
    auto s = single_copy_defaults(unit::mm);
    s.bleed = "3", s.bleed_length = "5", s.bleed_offset = "2";
    // Every end in exact points, no longer two decimals: 3 mm is 8.503937
    // pt, 2 mm 5.669291, 2 + 5 mm 19.84252; 612 - 8.503937 is 603.496063.
    EXPECT_EQ(
        single_copy_cut_marks(s, 612, 792, unit::mm),
        "8.503937 -5.669291 m 8.503937 -19.84252 l S -5.669291 8.503937 m -19.84252 8.503937 l S "
        "603.496063 -5.669291 m 603.496063 -19.84252 l S 617.669291 8.503937 m 631.84252 8.503937 l S "
        "-5.669291 783.496063 m -19.84252 783.496063 l S 8.503937 797.669291 m 8.503937 811.84252 l S "
        "617.669291 783.496063 m 631.84252 783.496063 l S 603.496063 797.669291 m 603.496063 811.84252 l S ");
}

TEST(single_copy_cut_marks, options_and_signs) {
    auto s = single_copy_defaults(unit::mm);
    s.cut_marks = false;
    EXPECT_EQ(single_copy_cut_marks(s, 612, 792, unit::mm), "");
    s.cut_marks = true;
    s.bleed = "0", s.bleed_length = "5", s.bleed_offset = "0";
    const auto edge = single_copy_cut_marks(s, 612, 792, unit::mm);
    EXPECT_EQ(edge.substr(0, 30), "0 0 m 0 -14.173228 l S 0 0 m -");
    // A negative bleed and length count by their size; a negative offset
    // starts the marks inside the page.
    s.bleed = "-3", s.bleed_length = "-5", s.bleed_offset = "-2";
    EXPECT_EQ(single_copy_cut_marks(s, 612, 792, unit::mm)
                  .rfind("8.503937 5.669291 m 8.503937 -8.503937 l S 5.", 0),
              0u);
    // A page size with decimals keeps them.
    s.bleed = "3", s.bleed_offset = "2";
    EXPECT_NE(single_copy_cut_marks(s, 595.28, 841.89, unit::mm)
                  .find("586.776063 -5.669291 m 586.776063 -19.84252 l S"),
              std::string::npos);
    EXPECT_EQ(count_of(single_copy_cut_marks(s, 595.28, 841.89, unit::mm), " l S "), 8);
    EXPECT_EQ(single_copy_cut_marks(s, 612, 792, unit::mm).find('\r'), std::string::npos);
}

// The margins and the disc are exact lengths: a centre lies 3 mm (8.503937
// pt) and half the 4 mm disc (5.669291 pt) in from the side, so at 14.173
// pt, and 13.5 mm (38.267717 pt) plus 5.669291 pt up, at 43.937; the far ones
// 907.086614 - 14.173228 = 892.913 and 1346.456693 - 43.937008 = 1302.520
// pt. The white ring is the disc and 2 mm (5.669291 pt) each side: 22.677165
// pt across.
TEST(single_copy_opa_marks, worked_example) {
    auto s = single_copy_defaults(unit::mm);
    const auto t = single_copy_opa_marks(s, unit::mm);
    EXPECT_EQ(t.rfind("0 0 0 0 k\rq 1 0 0 1 14.173 43.937 cm  1 0 0 1 -11.339 -11.339 cm\r0 11.339 m\r", 0),
              0u)
        << t;
    EXPECT_EQ(count_of(t, " f Q\r"), 8);
    EXPECT_EQ(count_of(t, "0 0 0 1 k\r"), 1);
    for (const char* centre : {"14.173 43.937", "892.913 43.937", "14.173 1302.520", "892.913 1302.520"}) {
        EXPECT_EQ(count_of(t, std::string("q 1 0 0 1 ") + centre + " cm  "), 2) << centre;
    }
    EXPECT_EQ(count_of(t, "-5.669 -5.669 cm\r0 5.669 m\r0 8.800 2.538 11.339 5.669 11.339 c"), 4) << t;
    EXPECT_EQ(t.substr(t.size() - 7), "c  f Q\r");
}

TEST(single_copy_opa_marks, white_margin_and_frame) {
    struct row {
        const char* white;
        int items;
        bool discs;
    };
    // Any white margin above 0 draws its ring, however thin (0.001 mm is
    // 0.0028 pt, no longer lost to two decimals of a point).
    const row rows[] = {{"0", 4, false},    {"", 4, false},     {"x", 4, false},
                        {"0.001", 8, true}, {"0.002", 8, true}, {"-2", 8, true}};
    for (const auto& r : rows) {
        auto s = single_copy_defaults(unit::mm);
        s.w_margin = r.white;
        const auto t = single_copy_opa_marks(s, unit::mm);
        EXPECT_EQ(count_of(t, " f Q\r"), r.items) << r.white;
        EXPECT_EQ(t.rfind("0 0 0 0 k\r", 0) == 0, r.discs) << r.white;
    }
    // A landscape or square sheet measures the top margin from its left and
    // right edges.
    auto s = single_copy_defaults(unit::mm);
    s.sh_wd = "475", s.sh_ht = "320";
    EXPECT_NE(single_copy_opa_marks(s, unit::mm).find("q 1 0 0 1 43.937 14.173 cm"), std::string::npos);
    s.sh_wd = "320";
    EXPECT_NE(single_copy_opa_marks(s, unit::mm).find("q 1 0 0 1 43.937 14.173 cm"), std::string::npos);
}

// Gray value of a pixel of page 1 rendered at 72 dpi (one pixel a point),
// measured from the page's lower-left corner.
int gray_at(const std::filesystem::path& pdf, const std::filesystem::path& folder, int x, int y) {
    const auto base = folder / "render";
    const auto r = test::run_program(
        {"pdftoppm", "-gray", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf.string(), base.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::ifstream in(base.string() + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (magic != "P5" || x < 0 || x >= w || y < 0 || y >= h) return -1;
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>((h - 1 - y) * w + x)]);
}

TEST(single_copy_marks, drawn_marks_render) {
    auto s = single_copy_defaults(unit::mm);
    s.bleed = "3", s.bleed_length = "5", s.bleed_offset = "2";
    // A grey sheet shows the white discs around the black dots; a placed
    // page's cut marks are drawn in its own frame.
    const std::string content =
        "q 0 0 0 .5 k 0 0 907.09 1346.46 re f Q\rq " + single_copy_opa_marks(s, unit::mm) +
        "Q\rq 1 0 0 1 100 200 cm 0 0 0 1 K 1 w " + single_copy_cut_marks(s, 612, 792, unit::mm) + "Q\r";
    test::pdf_builder b;
    test::page_spec page;
    page.media = test::box{0, 0, 907.09, 1346.46};
    page.content = content;
    b.add_page(page);
    test::temp_folder t;
    const auto file = t / "marks.pdf";
    test::write_bytes(file, b.build());
    EXPECT_QPDF_CHECK_OK(file);
    EXPECT_LT(gray_at(file, t.path(), 14, 44), 60);       // dot centre, lower left
    EXPECT_LT(gray_at(file, t.path(), 893, 1302), 60);    // dot centre, upper right
    EXPECT_GT(gray_at(file, t.path(), 14 + 9, 44), 200);  // white ring around it
    EXPECT_GT(gray_at(file, t.path(), 450, 700), 90);     // grey sheet elsewhere
    EXPECT_LT(gray_at(file, t.path(), 108, 190), 120);    // a cut mark below the page's left trim line
}

}  // namespace
}  // namespace orvane
