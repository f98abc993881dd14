// The page tools' lengths through the step runner as a replay runs them: a
// job recorded under centimetres, and one under inches typed with unit
// names ("10cm", "2cm"), write the bytes of the same job in millimetres, and
// those bytes put the page, the box or the text at the length's exact
// points (counted by hand here, read back with pdfinfo, pdftotext and
// qpdf), never at the two decimals a field shows.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/step_on_copy.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double mm = 72 / 25.4;  // points in a millimetre
constexpr double a4w = 595.276, a4h = 841.89;

// The file's text as qpdf writes it out uncompressed, to find a drawing
// operator in.
std::string qdf_text(const fs::path& pdf, const fs::path& folder) {
    const fs::path out = folder / "qdf.pdf";
    const auto r = test::run_program(
        {"qpdf", "--qdf", "--object-streams=disable", "--static-id", pdf.string(), out.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return test::read_bytes(out);
}

struct unit_case {
    std::string name;
    std::string word;
    // The same job in mm, in cm, and in inches typed with unit names.
    std::string mm_line, cm_line, in_line;
    double width, height;  // the first page's size in points, counted by hand
    std::string drawn;     // an operator the page draws or a box it carries ("" none)
};

TEST(page_lengths, a_job_in_any_unit_writes_the_millimetre_bytes_at_exact_points) {
    const unit_case cases[] = {
        // 100 mm wide, the height in proportion.
        {"scale", "scale", "s_width~100", "s_width~10|pref_unit~cm", "s_width~10cm|pref_unit~in", 100 * mm,
         a4h * 100 * mm / a4w, ""},
        {"scale to exact size", "scale", "s_width~100|s_height~50|exact_size~1",
         "s_width~10|s_height~5|exact_size~1|pref_unit~cm",
         "s_width~100mm|s_height~5cm|exact_size~1|pref_unit~in", 100 * mm, 50 * mm, ""},
        // 10 mm on each side, the page moved by their exact 28.346457 pt.
        {"resize margins", "resize", "topm~10|leftm~10|rightm~10|bottomm~10",
         "topm~1|leftm~1|rightm~1|bottomm~1|pref_unit~cm",
         "topm~1cm|leftm~1cm|rightm~1cm|bottomm~1cm|pref_unit~in", a4w + 20 * mm, a4h + 20 * mm,
         "1 0 0 1 28.346457 28.346457 cm"},
        {"resize to a size", "resize", "set_size~1|leftm~100|rightm~200",
         "set_size~1|leftm~10|rightm~20|pref_unit~cm", "set_size~1|leftm~10cm|rightm~20cm|pref_unit~in",
         100 * mm, 200 * mm, ""},
        // The trim box 20 mm in: 56.692913 and 595.276 - 56.692913, where
        // 595.276 - 56.69 would give 538.59; the boxes are written with the
        // page's own 595.276 and the margins' exact points.
        {"page box", "pagebox", "topm~20|bottomm~20|leftm~20|rightm~20",
         "topm~2|bottomm~2|leftm~2|rightm~2|pref_unit~cm",
         "topm~2cm|bottomm~2cm|leftm~2cm|rightm~2cm|pref_unit~in", a4w, a4h,
         "/TrimBox [56.692913 56.692913 538.583087 785.197087]"},
        // A box 50 x 30 mm about its origin at 10, 10 mm: its corner at
        // 10 - 25 = -15 mm and 10 - 15 = -5 mm.
        {"shapes", "shapes", "line_box~0,1|p_x1~10|p_y1~10|p_x2~50|p_y2~30|fill_color_picker~0",
         "line_box~0,1|p_x1~1|p_y1~1|p_x2~5|p_y2~3|fill_color_picker~0|pref_unit~cm",
         "line_box~0,1|p_x1~1cm|p_y1~1cm|p_x2~5cm|p_y2~3cm|fill_color_picker~0|pref_unit~in", a4w, a4h,
         "-42.519685 -14.173228 141.732283 85.03937 re"},
        // A line set 20 mm in and 30 mm up, 10 mm apart.
        {"add text", "add_text", "p_x~20|p_y~30|p_lead~10|prefix_text~Page|suffix_text~|of_pages~0",
         "p_x~2|p_y~3|p_lead~1|prefix_text~Page|suffix_text~|of_pages~0|pref_unit~cm",
         "p_x~2cm|p_y~3cm|p_lead~1cm|prefix_text~Page|suffix_text~|of_pages~0|pref_unit~in", a4w, a4h,
         "q 1 0 0 1 56.692913 85.03937 cm"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const fs::path source = dir / "a4.pdf";
    test::write_bytes(source, test::simple_pdf(2, a4w, a4h));
    int run = 0;
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> bytes;
        for (const std::string& line : {c.mm_line, c.cm_line, c.in_line}) {
            SCOPED_TRACE(line);
            const fs::path out =
                test::step_output_of_copy(tools, c.word, line, source, dir / ("run" + std::to_string(run++)));
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            bytes.push_back(test::read_bytes(out));
            if (bytes.size() > 1) continue;
            const auto sizes = test::pdfinfo_page_sizes(out);
            ASSERT_FALSE(sizes.empty());
            // pdfinfo prints three decimals at most.
            EXPECT_NEAR(sizes[0].width, c.width, 0.0015);
            EXPECT_NEAR(sizes[0].height, c.height, 0.0015);
            if (!c.drawn.empty()) {
                EXPECT_TRUE(bytes[0].find(c.drawn) != std::string::npos ||
                            qdf_text(out, out.parent_path()).find(c.drawn) != std::string::npos)
                    << c.drawn;
            }
        }
        EXPECT_TRUE(bytes[1] == bytes[0]) << "the centimetre job differs";
        EXPECT_TRUE(bytes[2] == bytes[0]) << "the inch job differs";
    }
}

// The text of add text stands where its position puts it, read back by
// pdftotext: 20 mm from the left edge is 56.693 pt, not the 56.69 shown.
TEST(page_lengths, added_text_stands_at_its_exact_position) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const fs::path source = dir / "a4.pdf";
    test::write_bytes(source, test::simple_pdf(1, a4w, a4h));
    for (const std::string line :
         {"p_x~20|p_y~30|prefix_text~Marker|suffix_text~|num_start~",
          "p_x~2cm|p_y~3cm|prefix_text~Marker|suffix_text~|num_start~|pref_unit~in"}) {
        SCOPED_TRACE(line);
        const fs::path out =
            test::step_output_of_copy(tools, "add_text", line, source, dir / line.substr(0, 8));
        ASSERT_FALSE(out.empty());
        const test::word_box w = test::find_word(out, 1, "Marker");
        EXPECT_NEAR(w.x_min, 20 * mm, 0.001);
    }
}

// A blank PDF has no input to copy: the same page from a line in each unit.
TEST(page_lengths, a_blank_pdf_in_any_unit_is_the_millimetre_file) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const fs::path source = dir / "in.pdf";
    test::write_bytes(source, test::simple_pdf(1));
    std::vector<std::string> bytes;
    int run = 0;
    for (const std::string line :
         {"page_width~100|page_height~50|page_nos~2", "page_width~10|page_height~5|page_nos~2|pref_unit~cm",
          "page_width~10cm|page_height~50mm|page_nos~2|pref_unit~in"}) {
        SCOPED_TRACE(line);
        const fs::path out = test::step_output_of_copy(tools, "blank_pdf", line, source,
                                                       dir / ("run" + std::to_string(run++)));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        bytes.push_back(test::read_bytes(out));
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_EQ(sizes.size(), 2u);
        // 100 x 50 mm is 283.464567 x 141.732283 pt, which pdfinfo prints
        // with three decimals.
        EXPECT_NEAR(sizes[0].width, 283.465, 1e-9);
        EXPECT_NEAR(sizes[0].height, 141.732, 1e-9);
    }
    EXPECT_TRUE(bytes[1] == bytes[0]);
    EXPECT_TRUE(bytes[2] == bytes[0]);
}

}  // namespace
}  // namespace orvane
