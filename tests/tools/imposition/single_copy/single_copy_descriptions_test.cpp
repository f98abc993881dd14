#include <gtest/gtest.h>

#include "pdf/page/page_text.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"

namespace orvane {
namespace {

TEST(single_copy_descriptions, placeholders_expand_once_in_order) {
    struct row {
        const char* text;
        std::int64_t side;
        const char* file;
        const char* expected;
    };
    const row rows[] = {
        {"Sheet [pageof] of [filename]", 3, "job.pdf", "Sheet 3 of 8 of job.pdf"},
        {"[page]/[page]", 2, "job.pdf", "2/[page]"},
        {"[PAGE]", 5, "job.pdf", "5"},
        {"[date]", 1, "job.pdf", "05-03-2026"},
        {"[pageof] [page]", 4, "job.pdf", "4 of 8 4"},
        // A file name that holds a later placeholder has it replaced.
        {"[filename]", 1, "a[date].pdf", "a05-03-2026.pdf"},
        {"no fields", 1, "job.pdf", "no fields"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(expand_description(r.text, {r.file, r.side, 8, "05-03-2026"}), r.expected) << r.text;
    }
}

TEST(single_copy_descriptions, strings_are_windows_1252_with_brackets_escaped) {
    EXPECT_EQ(pdf::page_text_string("a(b"), "(a\\(b)");
    EXPECT_EQ(pdf::page_text_string("x\\y)"), "(x\\\\y\\))");
    EXPECT_EQ(pdf::page_text_string("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "(Caf\xE9 \x80 ?)");
}

TEST(single_copy_descriptions, measures_in_the_mark_font) {
    // Exact points: the glyph widths' sum in thousandths of the size ("0" is
    // 571 wide, "." 285, "5" 571; "Plate 1" 3393), never rounded to 2.86.
    EXPECT_DOUBLE_EQ(mark_text_width("0", 5), 2.855);
    EXPECT_DOUBLE_EQ(mark_text_width("0.5", 5), 7.135);
    EXPECT_DOUBLE_EQ(mark_text_width("Plate 1", 36), 122.148);
    EXPECT_NEAR(description_text_rise(10), 3.76886, 1e-5);
}

TEST(single_copy_descriptions, job_description_worked_example) {
    auto in = test::sheet_input();
    in.layout.sheet_wd = 450, in.layout.plm = 10, in.layout.pbm = 20;
    in.settings.job_desc = "Job [page]";
    in.side_count = 8;
    const auto c = test::sheet_context(in);
    const std::int64_t none[] = {0};
    // A duplex sheet names its turn after the description.
    EXPECT_EQ(job_description(c, {2, none}),
              // 440 mm + 3.76886 mm rise = 1257.927 pt; 22 mm = 62.362 pt.
              "q 1 0 0 1 1257.927 62.362 cm  0 1 -1 0 0 0 cm \r"
              "1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Job 3  Turn over the side edge)Tj ET Q\r");
    in.settings.duplex = false;
    EXPECT_EQ(job_description(test::sheet_context(in), {2, none}),
              "q 1 0 0 1 1257.927 62.362 cm  0 1 -1 0 0 0 cm \r"
              "1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Job 3)Tj ET Q\r");
}

TEST(single_copy_descriptions, job_description_edges) {
    auto in = test::sheet_input();
    in.settings.duplex = false;
    const std::int64_t none[] = {0};
    EXPECT_EQ(job_description(test::sheet_context(in), {0, none}), "");
    // An empty description stays empty on a duplex sheet: no turn alone.
    in.settings.duplex = true;
    EXPECT_EQ(job_description(test::sheet_context(in), {0, none}), "");
    in.settings.duplex = false;
    in.settings.job_desc = " ";
    EXPECT_NE(job_description(test::sheet_context(in), {0, none}).find("Td ( )Tj"), std::string::npos);
    // A size that is no number falls back to the field's starting value.
    in.settings.job_desc = "J(1";
    in.settings.job_desc_size = "big";
    const auto t = job_description(test::sheet_context(in), {0, none});
    EXPECT_NE(t.find("/Tpage 10 Tf"), std::string::npos) << t;
    EXPECT_NE(t.find("(J\\(1)Tj"), std::string::npos) << t;
    // Inches: the 2 mm start and the rise stay exact millimetres, never the
    // 0.08 in and 0.15 in they show as.
    in.unit = geometry::unit::in;
    in.settings.job_desc_size = "10";
    in.layout.sheet_wd = 12, in.layout.plm = 1, in.layout.pbm = 1;
    const auto i = job_description(test::sheet_context(in), {0, none});
    // 792 pt + 3.76886 mm (10.683 pt) = 802.683 pt; 72 pt + 2 mm = 77.669 pt.
    EXPECT_EQ(i.substr(0, 30), "q 1 0 0 1 802.683 77.669 cm  0") << i;
}

TEST(single_copy_descriptions, plate_description_worked_example) {
    auto in = test::sheet_input();
    in.plate.name = "SM 74";
    in.plate.pl_x = 400, in.plate.pl_y = 510, in.plate.pl_o = 30;
    in.plate.plate_desc = "Plate [page]";
    const auto c = test::sheet_context(in);
    const std::int64_t none[] = {0};
    EXPECT_EQ(plate_description(c, {0, none}),
              // 160 mm (453.543307 pt) less half of 122.148.
              "q 1 1 1 1 k BT /Tpage 36 Tf 0 Tc 0 Tw 392.469307 -42.52 Td (Plate 1)Tj ET Q\r");
    in.plate.plate_desc_size = "12";
    EXPECT_EQ(plate_description(test::sheet_context(in), {0, none}).substr(0, 25),
              "q 1 1 1 1 k BT /Tpage 12 ");
    in.plate.plate_desc.clear();
    EXPECT_EQ(plate_description(test::sheet_context(in), {0, none}), "");
    in.plate.plate_desc = "x";
    in.plate.name = "none";
    EXPECT_EQ(plate_description(test::sheet_context(in), {0, none}), "");
}

}  // namespace
}  // namespace orvane
