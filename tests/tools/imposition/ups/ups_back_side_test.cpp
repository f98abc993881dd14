// The back-side writer, the mixed writer's option "every page a back
// sheet": for a table of settings every page's page object and content are
// those of the mixed writer's back path with "Flip Back Side" off; the
// worked results of the back sheets; a rendered one-cell back sheet.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/output_test_support.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_objects.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_mixed.h"

namespace orvane {
namespace {

using geometry::unit;
using test::page_mm;

// The base that the three tests start from and then change in part. The print area is 10 mm
// smaller than the sheet both ways, and the cut marks reach 2 + 3 = 5 mm past a card. That 5 mm is
// the marks' room in the sums below, unless a test sets its own offset and length.
ups_settings back_settings() {
    ups_settings s;
    s.sh_wd = "450", s.sh_ht = "320", s.prt_wd = "440", s.prt_ht = "310";
    s.xg = "0", s.yg = "0";
    s.cut_marks = true, s.bleed = "1", s.bleed_offset = "2", s.bleed_length = "3";
    s.auto_rotate = false;
    s.mixed = true;
    return s;
}

// Builds three sheets in one run with the option on, cuts the objects out of the raw bytes, then
// rebuilds them one page at a time through ups_mixed_back_layout, ups_mixed_page and
// ups_mixed_content without the option. The texts must agree byte for byte, so a change to number
// formatting or line ends on one path alone fails here.
TEST(ups_back_side, every_page_is_the_back_path_of_the_mixed_writer) {
    struct row {
        const char* name;
        // A plain function pointer, so the lambdas in the table must stay without captures.
        void (*set)(ups_settings&, sheets::plate&);
    };
    const row rows[] = {
        {"strips", [](ups_settings&, sheets::plate&) {}},
        {"sheet turn", [](ups_settings& s, sheets::plate&) { s.auto_rotate = true, s.mixed = false; }},
        {"plate",
         [](ups_settings&, sheets::plate& p) {
             p.name = "Plate", p.pl_x = 480, p.pl_y = 360, p.pl_o = 20, p.pl_g = 10;
             p.sheet_outline = p.side_lay = true;
             p.plate_desc = "Sheet [page] of [pageof]";
         }},
        {"inner marks and folds",
         [](ups_settings& s, sheets::plate&) { s.inner = true, s.fold_h = "1", s.fold_v = "2"; }},
        {"no cut marks, descriptions",
         [](ups_settings& s, sheets::plate&) {
             s.cut_marks = false, s.job_desc = "Job (1) [page] [filename]", s.r_mark = s.top_strip = true;
             s.job_color_row = "Red", s.job_color = "0 1 1 0";
         }},
        {"flip back is not read",
         [](ups_settings& s, sheets::plate&) {
             // 3 columns of 100 mm with 40 mm gutters fit 400 mm with their marks;
             // of 90 mm they leave no room for a strip beside them, so the strip
             // stands on top.
             s.flip_back = true, s.rows = "3", s.columns = "3", s.xg = "40", s.prt_wd = "400",
             s.sh_wd = "410";
         }},
    };
    // The middle page is larger than its equal neighbours, so the third sheet shows whether
    // anything settled on the second one carries over correctly.
    const std::vector<std::int64_t> forms{12, 14, 16};
    const std::vector<geometry::rect> boxes{page_mm(90, 50), page_mm(100, 60), page_mm(90, 50)};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Settings and plate start afresh in each row, so a row states only its differences and
        // none leaks into the next.
        ups_settings s = back_settings();
        sheets::plate plate;
        r.set(s, plate);
        // The planner works on a copy; the writer and the page-by-page path below both start from
        // the settings as the row left them.
        ups_settings planned = s;
        const mixed_options option{true};
        const auto plan = ups_mixed_plan(planned, forms, boxes, unit::mm, plate, option);
        ASSERT_TRUE(plan.ok) << plan.message;
        ASSERT_EQ(plan.sheets.size(), 3u);
        ups_file_input f;
        f.unit = unit::mm;
        f.settings = s;
        f.plate = plate;
        f.file_name = "b.pdf";
        f.date = "05-03-2026";
        const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
            // Number 40 is the page tree and 37 the font resource, both given by the caller. New
            // objects count up from 41, so the pages take 41, 43 and 45 and their contents 42, 44
            // and 46.
            out.number_from(41);
            write_mixed_sheets(f, plan, 3, out, {40, 0}, 37, option);
        });
        // The tree, then each sheet's page before its content stream.
        std::vector<std::string> texts;
        for (std::int64_t n = 41; n <= 46; ++n) {
            const std::string head = std::to_string(n) + " 0 obj\r";
            const std::size_t at = bytes.find(head), end = bytes.find("endobj\r", at);
            ASSERT_NE(at, std::string::npos) << n;
            ASSERT_NE(end, std::string::npos) << n;
            // The slice runs from behind the object's head up to endobj, so it keeps the carriage
            // return that closes the body; the expected texts below add the same one.
            texts.push_back(bytes.substr(at + head.size(), end - at - head.size()));
        }
        EXPECT_EQ(bytes.find("40 0 obj\r<</Type /Pages /Count 3 /Kids [\r41 0 R 43 0 R 45 0 R]>>"), 0u);
        // The live back path with Flip Back Side off, page by page.
        auto live = f;
        // The writer under test was given the row's own flip_back. Switching it off only here
        // makes equal output the proof that the option ignores that setting.
        live.settings.flip_back = false;
        // Lives outside the page loop on purpose: once a page's layout asks for mixed to be
        // unticked, it stays off for that page's output and for the layouts of the pages after it.
        ups_settings lasting = s;
        for (std::size_t k = 0; k < 3; ++k) {
            auto back = ups_mixed_back_layout(lasting, boxes[k], unit::mm, plate);
            ASSERT_TRUE(back.ok);
            if (back.untick_mixed_and_back_side) lasting.mixed = false;
            mixed_sheet sheet;
            sheet.index = static_cast<std::int64_t>(k);
            sheet.form_no = forms[k];
            sheet.layout = back.layout;
            live.settings.mixed = lasting.mixed;
            const pdf::reference content{42 + 2 * sheet.index, 0};
            EXPECT_EQ(texts[2 * k], test::page_text(ups_mixed_page(live, sheet, {40, 0}, content, 37)) + "\r")
                << k;
            const std::string drawn = ups_mixed_content(live, sheet, 3);
            // Length counts the drawn bytes alone, not the line end after the stream keyword.
            // Nothing is put before endstream, so the content has to bring its own last line end.
            EXPECT_EQ(texts[2 * k + 1],
                      "<</Length " + std::to_string(drawn.size()) + ">>\rstream\r\n" + drawn + "endstream\r")
                << k;
            EXPECT_TRUE(test::q_balanced(texts[2 * k + 1])) << k;
            if (s.flip_back && k == 0) {
                // The live writer with the box ticked turns the top strip.
                auto flipped = live;
                flipped.settings.flip_back = true;
                // Guards the comparison below: this row has to yield a top strip, and turning it
                // has to change the content, or the equality above would hold whether or not
                // flip_back was read.
                ASSERT_GT(sheet.layout.top_cells, 0);
                EXPECT_NE(ups_mixed_content(flipped, sheet, 3), ups_mixed_content(live, sheet, 3));
            }
        }
    }
}

TEST(ups_back_side, worked_results_of_the_back_sheets) {
    ups_settings s = back_settings();
    s.mixed = false;
    s.prt_wd = "320", s.xg = "5", s.bleed_offset = "1", s.bleed_length = "1";
    // Three cards need 3 x 100 + 2 x 5 = 310 mm and 2 x 2 mm for the marks, 314 of the 320.
    EXPECT_EQ(ups_mixed_back_layout(s, page_mm(100, 50), unit::mm, {}).layout.ocol, 3);
    s.xg = "10";
    // With 10 mm gutters three cards fill the 320 mm exactly, and the 4 mm for the marks push one
    // column out. Leaving out the marks' room would give 3.
    EXPECT_EQ(ups_mixed_back_layout(s, page_mm(100, 50), unit::mm, {}).layout.ocol, 2);
    s = back_settings();
    s.mixed = false;
    // Each card centred in its share of the print area less the marks'
    // room: 300 - 2 x 5 = 290, 96.67 a card of 90, 6.67 between and 5 +
    // 3.33 from the sheet's edge.
    s.sh_wd = "300", s.prt_wd = "300", s.columns = "3", s.centre_page = true;
    auto r = ups_mixed_back_layout(s, page_mm(90, 50), unit::mm, {});
    EXPECT_NEAR(r.layout.grid_left, test::pt(5 + 10.0 / 3), 1e-9);
    EXPECT_NEAR(r.layout.gutter_wd, test::pt(20.0 / 3), 1e-9);
    s = back_settings();
    s.mixed = false;
    s.sh_ht = "450", s.prt_ht = "450", s.rows = "4", s.yg = "5", s.top_margin = "10";
    r = ups_mixed_back_layout(s, page_mm(90, 100), unit::mm, {});
    // Four rows take 4 x 100 + 3 x 5 = 415 mm; 450 less the 10 mm top margin and 415 leaves 25
    // below.
    EXPECT_NEAR(r.layout.grid_bottom, test::pt(25), 1e-9);

    // The page object.
    ups_file_input f;
    f.unit = unit::mm;
    mixed_sheet sheet;
    sheet.form_no = 12;
    sheet.layout.back = true;
    sheet.layout.sheet_wd = test::pt(320), sheet.layout.sheet_ht = test::pt(450);
    EXPECT_EQ(test::page_text(ups_mixed_page(f, sheet, {40, 0}, {42, 0}, 37)),
              "<</Type /Page /Parent 40 0 R /MediaBox [0 0 907.086614 1275.590551] /TrimBox [0 0 907.086614 "
              "1275.590551] /Resources <</Font "
              "<</Tpage 37 0 "
              "R>> /XObject <</P12 12 0 R >>>> /Contents [42 0 R ]>>");

    // Descriptions, strip and centre lines.
    sheets::plate p;
    p.name = "Plate", p.pl_o = 20, p.plate_desc = "Sheet [page] of 12";
    const auto p_of = [](double mm) { return geometry::to_points(mm, unit::mm); };
    const sheets::sheet_frame frame{unit::mm, p_of(320), p_of(450), p_of(15), p_of(25), 0};
    // The start is the sheet's centre less half the text: 453.543307 - 227.628 / 2 = 339.729307.
    EXPECT_EQ(sheets::plate_description(frame, p, {"b.pdf", 3, 12, ""}),
              "q 1 1 1 1 k BT /Tpage 36 Tf 0 Tc 0 Tw 339.729307 -28.35 Td (Sheet 3 of 12)Tj ET Q\r");
    // 6323 thousandths of 36 pt: exact, 160 mm (453.543307 pt) less its half above.
    EXPECT_DOUBLE_EQ(sheets::mark_text_width("Sheet 3 of 12", 36), 227.628);
    // rfind with position 0 is a test of the beginning only; the rest of the drawn text is left
    // open.
    EXPECT_EQ(sheets::job_description(frame, "J", "10", {}, sheets::point_form::magnitude)
                  .rfind("q 1 0 0 1 875.250 76.535 cm ", 0),
              0u);
    const std::string patches = sheets::colour_letter_patches(frame, p);
    // The first four are 140, 150, 160 and 170 mm in points, steps of 10 mm around the sheet's
    // centre at 160. The two after Tf are 149 and 161 mm.
    for (const char* x : {"k 396.85 ", "k 425.2 ", "k 453.54 ", "k 481.89 ", "Tf 422.36 ", "Tf 456.38 "}) {
        EXPECT_NE(patches.find(x), std::string::npos) << x;
    }
    EXPECT_EQ(sheets::sheet_centre_lines(frame, 2, 2, "0 0 0 1"),
              "q 0 0 0 1 K\r0 637.8 m 907.09 637.8 l s \r453.54 0 m 453.54 1275.59 l s \r Q\r");
}

TEST(ups_back_side, one_cell_back_sheet_has_cut_marks_on_all_outer_sides) {
    ups_settings s = back_settings();
    s.mixed = false;
    s.sh_wd = "200", s.sh_ht = "200", s.prt_wd = "190", s.prt_ht = "190";
    // Marks run from 2 to 7 mm outside the card. A second column would need 200 + 14 mm and a
    // second row 280 + 14, both over the 190 mm print area, so one cell remains.
    s.bleed = "0", s.bleed_offset = "2", s.bleed_length = "5";
    // A green page of 100 x 140 mm as a form, drawn by the sheet's content.
    test::pdf_builder b;
    const int form = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 283.46 396.85]",
                                  "0 0.8 0 rg 0 0 283.46 396.85 re f");
    ups_settings planned = s;
    const std::vector<geometry::rect> boxes{page_mm(100, 140)};
    const auto plan = ups_mixed_plan(planned, std::vector<std::int64_t>{form}, boxes, unit::mm, {}, {true});
    ASSERT_TRUE(plan.ok);
    const auto& l = plan.sheets[0].layout;
    ASSERT_EQ(l.ocol, 1);
    ASSERT_EQ(l.orow, 1);
    ups_file_input f;
    f.unit = unit::mm;
    f.settings = s;
    // The marks are in the card's own coordinates, its lower left corner at 0 0. On the left they
    // go from -2 mm (-5.67) to -7 mm (-19.84), on the right from 283.46 + 5.67 = 289.13 to 303.31.
    const std::string content = ups_mixed_content(f, plan.sheets[0], 1, {true});
    // Left, right, bottom and top: two marks each.
    for (const char* mark : {"-5.67 0 m -19.84 0 l s \r", "289.13 0 m 303.31 0 l s \r",
                             "0 -5.67 m 0 -19.84 l s \r", "0 402.52 m 0 416.69 l s \r"}) {
        EXPECT_NE(content.find(mark), std::string::npos) << mark << "\n" << content;
    }
    test::page_spec page;
    page.media = test::box{0, 0, 566.93, 566.93};
    page.content = content;
    // The resource name must be P and the form's object number, the name under which the content
    // calls the form; otherwise the card would not be drawn.
    page.extra =
        "/Resources << /XObject << /P" + std::to_string(form) + " " + std::to_string(form) + " 0 R >> >>";
    b.add_page(page);
    test::temp_folder dir;
    const auto file = dir / "back.pdf";
    test::write_bytes(file, b.build());
    EXPECT_QPDF_CHECK_OK(file);
    const auto seen = test::render_page(file, 1, 288);
    ASSERT_TRUE(seen.has_value());
    // The card stands mirrored: 50 mm from the right edge.
    const double x0 = test::pt(200 - 50 - 100), y0 = test::pt(30), w = test::page_w, h = test::page_h;
    EXPECT_TRUE(test::near_colour(seen->at_point(x0 + w / 2, y0 + h / 2), test::palette[1]));
    // The four probes lie 4 mm outside the card, within the 2 to 7 mm that a mark covers, and in
    // line with a card edge.
    EXPECT_TRUE(test::is_dark(seen->darkest_near(x0 - test::pt(4), y0, 2)));      // left side
    EXPECT_TRUE(test::is_dark(seen->darkest_near(x0 + w + test::pt(4), y0, 2)));  // right side
    EXPECT_TRUE(test::is_dark(seen->darkest_near(x0, y0 - test::pt(4), 2)));      // bottom
    EXPECT_TRUE(test::is_dark(seen->darkest_near(x0, y0 + h + test::pt(4), 2)));  // top
}

}  // namespace
}  // namespace orvane
