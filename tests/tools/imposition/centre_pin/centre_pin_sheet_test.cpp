// The book sheets' texts: the frame's sizes, the page and content objects,
// and the page placement of horizontal and vertical sides with creep, spine
// bleed and the turned last page, byte for byte.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/output_test_support.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/centre_pin/centre_pin_sheet.h"

namespace orvane {
namespace {

using geometry::unit;

// Millimetres in points, counted apart from the code under test.
constexpr double mm_pt = 72 / 25.4;

centre_pin_settings framed(bool horizontal) {
    centre_pin_settings s;
    s.hor = {horizontal, !horizontal};
    s.bleed = "3.00";
    s.centre_bleed = true;
    s.extra = "5.00";
    s.ecut_marks = true;
    return s;
}

TEST(centre_pin_frame, sheet_sizes_of_both_writers) {
    const geometry::rect a4{0, 0, 595.276, 841.89};
    const auto h = centre_pin_frame_for(framed(true), unit::mm, a4, "Book.pdf", 4);
    // Exact points of 3 mm, 5 mm and twice 5 mm, never 8.5, 14.17 and 28.35.
    EXPECT_DOUBLE_EQ(h.bleed_pt, 3 * mm_pt);
    EXPECT_DOUBLE_EQ(h.spine_bleed_pt, 3 * mm_pt);
    EXPECT_DOUBLE_EQ(h.xspace, 5 * mm_pt);
    EXPECT_DOUBLE_EQ(h.margin, 10 * mm_pt);
    // 595.276 - 8.503937008 pt; twice that + 4 x 14.17322835 pt.
    EXPECT_EQ(geometry::stream_number(h.pg_width), "586.772063");
    EXPECT_EQ(h.sheet_width, "1230.237039");
    EXPECT_EQ(h.sheet_height, "898.582913");
    EXPECT_EQ(geometry::stream_number(h.section_step), "210.4725");

    const auto v = centre_pin_frame_for(framed(false), unit::mm, a4, "Book.pdf", 4);
    EXPECT_EQ(geometry::stream_number(v.pg_width), "595.276");
    EXPECT_EQ(geometry::stream_number(v.pg_height), "833.386063");
    EXPECT_EQ(v.sheet_width, "651.968913");
    EXPECT_EQ(v.sheet_height, "1723.465039");
    EXPECT_EQ(geometry::stream_number(v.section_step), "148.819");

    // A box away from the origin gives the same cell.
    const auto moved = centre_pin_frame_for(framed(true), unit::mm, {10, 20, 605.276, 861.89}, "Book.pdf", 4);
    EXPECT_EQ(moved.sheet_width, h.sheet_width);
}

TEST(centre_pin_frame, mark_margin_and_description) {
    struct row {
        bool ecut, cut;
        std::string desc;
        unit u;
        double margin;
    };
    // Twice 5 mm or twice 2 mm, exactly, in every unit.
    const std::vector<row> rows = {
        {true, false, "", unit::mm, 10 * mm_pt},  {true, true, "x", unit::cm, 10 * mm_pt},
        {true, false, "", unit::in, 10 * mm_pt},  {false, true, "", unit::mm, 4 * mm_pt},
        {false, false, "x", unit::in, 4 * mm_pt}, {false, false, "", unit::mm, 0},
    };
    for (const auto& r : rows) {
        centre_pin_settings s;
        s.ecut_marks = r.ecut, s.cut_marks = r.cut, s.desc = r.desc;
        const auto f = centre_pin_frame_for(s, r.u, {0, 0, 100, 200}, "a.pdf", 1);
        EXPECT_DOUBLE_EQ(f.margin, r.margin) << r.ecut << r.cut << r.desc;
    }
    centre_pin_settings none;
    none.ecut_marks = none.cut_marks = false;
    const auto bare = centre_pin_frame_for(none, unit::mm, {0, 0, 100, 200}, "a.pdf", 1);
    EXPECT_EQ(bare.sheet_width, "200");
    EXPECT_EQ(bare.origin, "0");

    EXPECT_EQ(centre_pin_desc_text("FileName", "Book.pdf"), "File : Book");
    EXPECT_EQ(centre_pin_desc_text("filename", "a.pdf.b.pdf"), "File : a");
    EXPECT_EQ(centre_pin_desc_text("filename", "Book"), "File : Book");
    EXPECT_EQ(centre_pin_desc_text("proof", "Book.pdf"), "proof");
}

centre_pin_frame cell(double w, double h, double spine) {
    centre_pin_frame f;
    f.pg_width = w, f.pg_height = h, f.spine_bleed_pt = spine;
    return f;
}

TEST(centre_pin_placement, horizontal_side_with_creep_and_spine_bleed) {
    const auto f = cell(400, 600, 9);
    EXPECT_EQ(place_pages_hor(f, {17, 12}, 0.5, false),
              "q 1 0 0 1 0.5 0 cm 0 0 399.5 600 re W n\r"
              "q 0 0 400 600 re W n /P17  Do Q Q 1 0 0 1 400 0 cm \r"
              "q 0 0 399.5 600 re W n 1 0 0 1 -0.5 0 cm\r"
              "q 1 0 0 1 -9 0 cm 9 0 400 600 re W n /P12 Do Q Q  Q\r");
    EXPECT_EQ(place_pages_hor(f, {17, 12}, 0.5, true),
              "q 1 0 0 1 0.5 0 cm 0.99875 0 0 1 0 0 cm\r"
              "q 0 0 400 600 re W n /P17  Do Q Q 1 0 0 1 400 0 cm \r"
              "q 0.99875 0 0 1 0 0 cm\r"
              "q 1 0 0 1 -9 0 cm 9 0 400 600 re W n /P12 Do Q Q  Q\r");
    // No creep, no spine bleed, blank pages.
    EXPECT_EQ(place_pages_hor(cell(400, 600, 0), {3, 0}, 0, false),
              "q 0 0 400 600 re W n /P3  Do Q 1 0 0 1 400 0 cm \r Q\r");
    EXPECT_EQ(place_pages_hor(cell(400, 600, 0), {0, 4}, 0.25, false),
              "1 0 0 1 400 0 cm \rq 0 0 399.75 600 re W n 1 0 0 1 -0.25 0 cm\r"
              "q 1 0 0 1 -0 0 cm 0 0 400 600 re W n /P4 Do Q Q  Q\r");
    EXPECT_EQ(place_pages_hor(cell(400, 600, 0), {0, 0}, 1, false), "1 0 0 1 400 0 cm \r Q\r");
}

TEST(centre_pin_placement, vertical_side_and_the_turned_last_page) {
    const auto f = cell(600, 400, 9);
    EXPECT_EQ(place_pages_ver(f, {17, 12}, 0.5, false, false),
              "q 1 0 0 1 0 0.5 cm 0 0 600 399.5 re W n\r"
              "q 0 0 600 400 re W n /P12 Do Q Q 1 0 0 1 0 400 cm \r"
              "q 0 0 600 399.5 re W n 1 0 0 1 0 -0.5 cm\r"
              "q 1 0 0 1 0 -9 cm 0 9 600 400 re W n /P17 Do Q Q  Q\r");
    EXPECT_EQ(place_pages_ver(f, {17, 12}, 0.5, true, false),
              "q 1 0 0 1 0 0.5 cm 1 0 0 0.99875 0 0 cm\r"
              "q 0 0 600 400 re W n /P12 Do Q Q 1 0 0 1 0 400 cm \r"
              "q 1 0 0 0.99875 0 0 cm\r"
              "q 1 0 0 1 0 -9 cm 0 9 600 400 re W n /P17 Do Q Q  Q\r");
    EXPECT_EQ(place_pages_ver(f, {40, 5}, 0, false, true),
              "q 0 0 600 400 re W n /P5 Do Q 1 0 0 1 600 800 cm -1 0 0 -1 0 0 cm\r"
              "q 0 0 600 400 re W n /P40 Do Q  Q\r");
    EXPECT_EQ(place_pages_ver(f, {0, 0}, 0, false, false), "1 0 0 1 0 400 cm \r Q\r");
}

// Where the blocks draw each page, as they write it: the matrix and the
// clip a page stands under on the sheet, its origin 10 points in. Worked by
// hand from the blocks above.
TEST(centre_pin_placement, each_page_is_recorded_as_its_block_draws_it) {
    struct drawn_case {
        const char* name;
        bool horizontal, scale, turn;
        double creep;
        centre_pin_side side;
        // The first and second page: its matrix (a, d, e, f) and clip.
        double first[4], first_clip[4], second[4], second_clip[4];
    };
    const drawn_case cases[] = {
        // The first page moved by the creep and clipped to 399.5; the
        // second moved back by it and by the spine bleed, clipped to both.
        {"horizontal, creep clipped",
         true,
         false,
         false,
         0.5,
         {17, 12},
         {1, 1, 10.5, 10},
         {10.5, 10, 410, 610},
         {1, 1, 400.5, 10},
         {410, 10, 809.5, 610}},
        // Scaled to 399.5 of 400 across.
        {"horizontal, creep scaled",
         true,
         true,
         false,
         0.5,
         {17, 12},
         {0.99875, 1, 10.5, 10},
         {10.5, 10, 410, 610},
         {0.99875, 1, 401.01125, 10},
         {410, 10, 809.5, 610}},
        // The lower page is the second; the upper turned over the page's
        // middle, its clip the upper cell.
        {"vertical, last page turned",
         false,
         false,
         true,
         0,
         {40, 5},
         {-1, -1, 610, 810},
         {10, 410, 610, 810},
         {1, 1, 10, 10},
         {10, 10, 610, 410}},
    };
    for (const drawn_case& c : cases) {
        SCOPED_TRACE(c.name);
        centre_pin_frame f = c.horizontal ? cell(400, 600, 9) : cell(600, 400, 9);
        f.page_area = 10;
        std::vector<pdf::drawn_source> drawn;
        if (c.horizontal)
            place_pages_hor(f, c.side, c.creep, c.scale, {}, &drawn);
        else
            place_pages_ver(f, c.side, c.creep, c.scale, c.turn, &drawn);
        ASSERT_EQ(drawn.size(), 2u);
        // Horizontal sides draw the first page first, vertical ones the second.
        const pdf::drawn_source& first = c.horizontal ? drawn[0] : drawn[1];
        const pdf::drawn_source& second = c.horizontal ? drawn[1] : drawn[0];
        EXPECT_EQ(first.form, c.side.first);
        EXPECT_EQ(second.form, c.side.second);
        const auto expect = [](const pdf::drawn_source& d, const double* m, const double* clip) {
            EXPECT_NEAR(d.matrix.a, m[0], 1e-9);
            EXPECT_NEAR(d.matrix.d, m[1], 1e-9);
            EXPECT_NEAR(d.matrix.e, m[2], 1e-9);
            EXPECT_NEAR(d.matrix.f, m[3], 1e-9);
            EXPECT_EQ(d.matrix.b, 0);
            EXPECT_EQ(d.matrix.c, 0);
            ASSERT_TRUE(d.clip);
            EXPECT_NEAR(d.clip->left(), clip[0], 1e-9);
            EXPECT_NEAR(d.clip->bottom(), clip[1], 1e-9);
            EXPECT_NEAR(d.clip->right(), clip[2], 1e-9);
            EXPECT_NEAR(d.clip->top(), clip[3], 1e-9);
        };
        expect(first, c.first, c.first_clip);
        expect(second, c.second, c.second_clip);
    }
}

TEST(centre_pin_creep, restarts_with_each_section_and_grows_on_even_sides) {
    const std::vector<std::int64_t> markers{0, 5};
    std::vector<double> got;
    double creep = -0.25;
    for (std::int64_t i = 0; i < 9; ++i) got.push_back(creep = next_creep(creep, i, markers, 0.25));
    EXPECT_EQ(got, (std::vector<double>{0, 0, 0.25, 0.25, 0.5, 0, 0.25, 0.25, 0.5}));
    creep = -0.25;
    got.clear();
    for (std::int64_t i = 0; i < 6; ++i) got.push_back(creep = next_creep(creep, i, {}, 0.25));
    EXPECT_EQ(got, (std::vector<double>{0, 0, 0.25, 0.25, 0.5, 0.5}));
}

TEST(centre_pin_creep, a_creep_reaching_the_cell_is_refused) {
    centre_pin_plan plan;
    plan.sides.resize(8);
    plan.sec_marker = {0};
    auto f = cell(400, 600, 0);
    f.thick_pt = 100;  // sides 6 and 7 reach 300
    EXPECT_FALSE(centre_pin_creep_check(f, plan));
    // The step as the frame holds it: 47.04 mm in exact points, so three
    // steps make 141.12 mm, not the 141.1182 mm of a step rounded to
    // 133.34 pt.
    f.thick_pt = 47.04 / 25.4 * 72;
    f.thick_typed = "47.04";
    const auto refused = centre_pin_creep_check(f, plan);
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        *refused,
        "Creep Value \"47.04\" makes a creep of 141.12 mm, which reaches the page width of 141.11 mm. Please "
        "use a smaller Creep Value.");
    f.horizontal = false;
    f.thick_pt = 2.78 * 72;
    f.thick_typed = "2.78";
    f.unit = unit::in;
    EXPECT_EQ(
        centre_pin_creep_check(f, plan).value_or(""),
        "Creep Value \"2.78\" makes a creep of 8.34 in, which reaches the page height of 8.33 in. Please "
        "use a smaller Creep Value.");
}

TEST(centre_pin_objects, page_object_content_object_and_page_tree) {
    centre_pin_frame f;
    // The page object takes the sheet's points, not its text.
    f.sheet_wd = 1230.2418, f.sheet_ht = 898.58;
    f.sheet_width = "0", f.sheet_height = "0";
    EXPECT_EQ(test::page_text(centre_pin_page({58, 0}, {60, 0}, f, 55, {12, 30})),
              "<</Type /Page /Parent 58 0 R /MediaBox [0 0 1230.2418 898.58] /TrimBox [0 0 1230.2418 898.58] "
              "/Resources <</Font "
              "<</Tpage 55 "
              "0 R>> /XObject <</P12 12 0 R /P30 30 0 R >>>> /Contents [60 0 R ]>>");
    EXPECT_EQ(test::page_text(centre_pin_page({58, 0}, {62, 0}, f, 55, {0, 0})),
              "<</Type /Page /Parent 58 0 R /MediaBox [0 0 1230.2418 898.58] /TrimBox [0 0 1230.2418 898.58] "
              "/Resources <</Font "
              "<</Tpage 55 "
              "0 R>> /XObject <<>>>> /Contents [62 0 R ]>>");

    // Side by side through the loop: the opening with D, page then content.
    centre_pin_settings s;
    s.desc = "x";
    s.ecut_marks = true;
    s.extra = "0";
    const auto frame = centre_pin_frame_for(s, unit::mm, {0, 0, 100, 200}, "a.pdf", 1);
    EXPECT_EQ(frame.origin, "14.173228");
    centre_pin_plan plan;
    plan.pages = {12, 30};
    plan.sides = {{12, 30}, {0, 0}};
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(59);
        write_centre_pin_sheets({s, frame, plan, 58, 55}, out);
    });
    const std::size_t tree =
        bytes.find("58 0 obj\r<</Type /Pages /Count 2 /Kids [\r59 0 R 61 0 R]>>\rendobj\r");
    const std::size_t first = bytes.find("59 0 obj\r<</Type /Page /Parent 58 0 R ");
    const std::size_t content = bytes.find("60 0 obj\r<</Length ");
    const std::size_t second = bytes.find("61 0 obj\r"), last = bytes.find("62 0 obj\r");
    EXPECT_EQ(tree, 0u);
    EXPECT_LT(tree, first);
    EXPECT_LT(first, content);
    EXPECT_LT(content, second);
    EXPECT_LT(second, last);
    EXPECT_NE(
        bytes.find("stream\r\nq 1 0 0 1 14.173228 14.173228 cm\rq 0 0 100 200 re W n /P12  Do Q ", content),
        std::string::npos);
}

}  // namespace
}  // namespace orvane
