// The shape texts as tables: numbering, page selection, coordinates, each
// shape's path and painting, the free path and the page's content framing.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/marks.h"
#include "pdf/lexer.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/pdf_output.h"
#include "support/reference_texts.h"
#include "support/sheet_page_text.h"
#include "tools/pages/shapes/shapes_draw.h"

namespace orvane {
namespace {

using geometry::unit;

// The expected texts are written with "\n" to stay readable, while the code under test ends its
// lines with a carriage return. One character replaces another, so the length checks still hold.
std::string crs(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = '\r';
    }
    return text;
}

shapes_paint stroke_only() {
    shapes_paint p;
    p.stroke = "0 0 0 1 K";
    return p;
}

// The page tree 40 and three pages: the numbers after the tree, as the
// output document hands them out.
shapes_numbering numbered_after_40(std::size_t gradient_stops) {
    // The counter is new on each call, so two calls in one test give the same page numbers.
    pdf::object_numbers numbers(41);
    return number_shapes(numbers, {40, 0}, 3, gradient_stops);
}

// Each page takes two numbers in turn, itself and then its contents: pages 10 and 12, contents 11
// and 13. With two stops the shading comes next, at 14, which leaves 15 as the next free number.
TEST(shapes_numbering, object_numbers) {
    pdf::object_numbers numbers(10);
    const shapes_numbering n = number_shapes(numbers, {9, 0}, 2, 2);
    EXPECT_EQ(test::texts_of(n.pages.pages), (std::vector<std::string>{"10 0 R", "12 0 R"}));
    EXPECT_EQ(n.shading, 14);
    // The shading alone: its functions are numbered as they are written.
    EXPECT_EQ(numbers.next_number(), 15);

    // Three pages use up 41 to 46. A single stop reserves no shading, shown as 0, while two stops
    // give it 47.
    const shapes_numbering m = numbered_after_40(1);
    EXPECT_EQ(m.pages.pages[0].number, 41);
    EXPECT_EQ(m.pages.pages[2].number, 45);
    EXPECT_EQ(m.pages.contents[0].number, 42);
    EXPECT_EQ(m.pages.contents[2].number, 46);
    EXPECT_EQ(m.shading, 0);
    EXPECT_EQ(numbered_after_40(2).shading, 47);
}

TEST(shapes_page_object, resources_and_opacities) {
    // The form's object number also makes its resource name, so 5 gives /P5. The content stream
    // has to use the same name. The fill opacity of 50 becomes /ca 0.50 in /orvane, while /orvanen
    // stays fully opaque for drawing the page itself.
    shapes_settings s;
    s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", ""}};
    s.stroke_opacity = "100";
    s.fill_opacity = "50";
    EXPECT_EQ(
        test::page_object_text(shapes_page(numbered_after_40(2), 0, 5, 595.276, 841.89, s)),
        crs("41 0 obj\n<</Type /Page /Parent 40 0 R /MediaBox [0 0 595.276 841.89] /TrimBox [0 0 595.276 "
            "841.89] /Resources <</XObject "
            "<</P5 5 0 R >> /Shading <</Shorvane 47 0 R>> /ExtGState <</orvanen <</CA 1.00 /ca 1.00>> "
            "/orvane "
            "<</CA 1.00 /ca 0.50>>>>>> /Contents [42 0 R ]>>\nendobj"));
    // One stop paints no gradient: no shading entry. Opacities are held
    // to 0..100; no form leaves the XObject dictionary empty.
    s.gradient.resize(1);
    s.stroke_opacity = "150";
    s.fill_opacity = "-5";
    // Page index 1 takes the second pair of numbers, 43 and 44. Whole page sizes are written
    // without decimals.
    EXPECT_EQ(
        test::page_object_text(shapes_page(numbered_after_40(1), 1, 0, 612, 792, s)),
        crs("43 0 obj\n<</Type /Page /Parent 40 0 R /MediaBox [0 0 612 792] /TrimBox [0 0 612 792] "
            "/Resources <</XObject "
            "<<>> /ExtGState <</orvanen <</CA 1.00 /ca 1.00>> /orvane <</CA 1.00 /ca 0.00>>>>>> /Contents "
            "[44 0 R ]>>\nendobj"));
}

TEST(shapes_selection, page_radios_and_lists) {
    // Lists are typed counting from 1 and the result counts from 0, so "2,4-5" gives 1, 3, 4.
    // Pages past the count and page 0 are dropped, a repeated page stays repeated, and "2.5" is
    // read as page 2. The last two rows share sindex 2 and differ in odd_even: 2 selects every
    // page, -1 selects none.
    struct row {
        int sindex;
        int odd_even;
        std::string list;
        std::int64_t count;
        std::vector<std::int64_t> pages;
    };
    const row rows[] = {
        {3, 3, "2,4-5", 6, {1, 3, 4}},
        {3, 3, "Odd", 5, {0, 2, 4}},
        {3, 3, "all", 3, {0, 1, 2}},
        {3, 3, "9", 3, {}},
        {3, 3, "3,3", 4, {2, 2}},
        {3, 3, "", 4, {}},
        {3, 3, "0", 4, {}},
        {3, 3, "abc", 4, {}},
        {3, 3, "2.5", 4, {1}},
        {0, 0, "", 5, {0, 2, 4}},
        {1, 1, "", 5, {1, 3}},
        {2, 2, "", 3, {0, 1, 2}},
        {2, -1, "", 3, {}},
    };
    for (const row& r : rows) {
        shapes_settings s;
        s.sindex = r.sindex;
        s.odd_even = r.odd_even;
        s.pg_no = r.list;
        EXPECT_EQ(shapes_selected_pages(s, r.count), r.pages) << r.list << " " << r.sindex;
    }
}

TEST(shapes_coordinates, fields_against_the_page) {
    // On a 600 x 792 page an empty field means the centre, 300 or 396, but a blank or unreadable
    // text means 0. A minus sign measures from the far edge, and it is taken from the text:
    // "-0.00" gives 600, although its value equals zero. With line_box 1, x2 counts from 300
    // instead, so "-25.00" goes back from there.
    struct row {
        std::string field;  // x1 y1 x2 y2
        std::string text;
        int kind;
        double want;
    };
    // 25 mm is 25 / 25.4 * 72 points exactly, not the 70.87 it shows as.
    const double mm25 = 25 / 25.4 * 72;
    const row rows[] = {
        {"x1", "", 0, 300},
        {"y1", "", 0, 396},
        {"x1", "25.00", 0, mm25},
        {"x1", "0.00", 0, 0},
        {"x1", "-0.00", 0, 600},
        {"y1", "-25.00", 0, 792 - mm25},
        {"x2", "-25.00", 0, 600 - mm25},
        {"x2", "-25.00", 1, 300 - mm25},
        {"x2", "", 1, 300},
        {"y2", "abc", 0, 0},
        {"x1", " ", 0, 0},
        {"x1", "2cm", 0, 20 / 25.4 * 72},
    };
    for (const row& r : rows) {
        shapes_settings s;
        s.line_box = r.kind;
        if (r.field == "x1") s.p_x1 = r.text;
        if (r.field == "y1") s.p_y1 = r.text;
        if (r.field == "x2") s.p_x2 = r.text;
        if (r.field == "y2") s.p_y2 = r.text;
        const shapes_coords c = shapes_resolve(s, 600, 792, unit::mm);
        const double got = r.field == "x1" ? c.x1 : r.field == "y1" ? c.y1 : r.field == "x2" ? c.x2 : c.y2;
        EXPECT_NEAR(got, r.want, 1e-9) << r.field << " '" << r.text << "'";
    }
    // A bare number is read in the unit passed in: "-1" in inches is 792 - 72 = 720.
    shapes_settings s;
    s.p_y1 = "-1";
    EXPECT_NEAR(shapes_resolve(s, 600, 792, unit::in).y1, 720, 1e-9);
}

TEST(shapes_run_values, radius_repeats_and_colours) {
    shapes_settings s;
    s.p_r = "5.00";
    s.r_x = "-10.00";
    s.r_n = "2";
    // radius_ctl is the distance from a corner's arc end to its curve control point, 0.5523 of the
    // radius: 14.173 points give about 7.828.
    shapes_run_values r = shapes_run(s, unit::mm);
    // The radius and offsets in exact points, an offset without its sign.
    EXPECT_DOUBLE_EQ(r.radius, 5 / 25.4 * 72);
    EXPECT_NEAR(r.radius_ctl, 5 / 25.4 * 72 * 0.5523, 1e-9);
    EXPECT_DOUBLE_EQ(r.repeat_x, 10 / 25.4 * 72);
    EXPECT_EQ(r.repeat_y, 0);
    EXPECT_EQ(r.repeat_count, 2);
    EXPECT_EQ(r.stroke, "0 0 0 1 K");
    EXPECT_EQ(r.fill, "");
    // Unlike the repeat offsets, the radius and the count keep their minus sign. The colour
    // operators differ in case: "k" sets the fill and "K" the stroke.
    s.p_r = "-3.00";
    s.r_n = "-1";
    s.fill_color_picker = 10;
    s.fill_col = "0 .5 0 0";
    s.stroke_color_picker = 0;
    s.stroke_col = "red";  // not four numbers: black
    r = shapes_run(s, unit::mm);
    EXPECT_DOUBLE_EQ(r.radius, -3 / 25.4 * 72);
    EXPECT_NEAR(r.radius_ctl, -3 / 25.4 * 72 * 0.5523, 1e-9);
    EXPECT_EQ(r.repeat_count, -1);
    EXPECT_EQ(r.fill, "0 .5 0 0 k");
    EXPECT_EQ(r.stroke, "0 0 0 1 K");
    s.r_n = "";
    EXPECT_EQ(shapes_run(s, unit::mm).repeat_count, 0);
    // A count that is no whole number (every run refuses it first) repeats
    // nothing, never the 2 that "2.9" begins with.
    for (const char* typed : {"2.9", "2,5", "2abc"}) {
        s.r_n = typed;
        EXPECT_EQ(shapes_run(s, unit::mm).repeat_count, 0) << typed;
    }
}

TEST(ellipse_path, worked_examples) {
    using geometry::ellipse_part;
    // The path moves the origin to the centre and then draws each quarter as one Bezier curve. The
    // control distance is 0.5519 of the half size, 27.596 for 50, which is not the 0.5523 that
    // rounded corners use, so the two factors cannot be merged without changing these texts.
    EXPECT_EQ(geometry::ellipse_path(100, 200, 100, 100, ellipse_part::full),
              crs("\n1 0 0 1 100.000 200.000 cm\n50.000 0 m\n50.000 27.596 27.596 50.000 0 50.000 c\n"
                  "-27.596 50.000 -50.000 27.596 -50.000 0 c\n-50.000 -27.596 -27.596 -50.000 0 -50.000 c\n"
                  "27.596 -50.000 50.000 -27.596 50.000 0 c\n"));
    EXPECT_EQ(geometry::ellipse_path(100, 200, 100, 100, ellipse_part::full).size(), 205u);
    // A quarter starts at the centre and closes back to it like a slice of pie, while a half, as
    // below, goes straight from one arc end to the other.
    EXPECT_EQ(
        geometry::ellipse_path(100, 200, 100, 100, ellipse_part::top_right),
        crs("\n1 0 0 1 100.000 200.000 cm\n0 0 m 50.000 0  l \n50.000 27.596 27.596 50.000 0 50.000 c h\n"));
    EXPECT_EQ(geometry::ellipse_path(100, 200, 100, 60, ellipse_part::right),
              crs("\n1 0 0 1 100.000 200.000 cm\n0 -30.000 m\n27.596 -30.000 50.000 -16.557 50.000 0 c\n"
                  "50.000 16.557 27.596 30.000 0 30.000 c h\n"));
    // With no part chosen the translation remains, 26 characters between two line ends.
    EXPECT_EQ(geometry::ellipse_path(100, 200, 100, 100, ellipse_part::none).size(), 28u);
}

TEST(shapes_paths, circle_and_oval) {
    // The width and height are passed separately from the coordinates, and c supplies the centre.
    // The q and Q around the path keep the translation away from whatever is drawn next.
    shapes_coords c{100, 200, 20, 0};
    EXPECT_EQ(shapes_ellipse(c, 20, 20, geometry::ellipse_part::full, stroke_only()),
              crs("q \n1 0 0 1 100.000 200.000 cm\n10.000 0 m\n10.000 5.519 5.519 10.000 0 10.000 c\n"
                  "-5.519 10.000 -10.000 5.519 -10.000 0 c\n-10.000 -5.519 -5.519 -10.000 0 -10.000 c\n"
                  "5.519 -10.000 10.000 -5.519 10.000 0 c\n\n s Q\n"));
    const std::string top = shapes_ellipse(c, 40, 20, geometry::ellipse_part::top, stroke_only());
    EXPECT_NE(top.find(crs("20.000 0 m\n20.000 5.519 11.038 10.000 0 10.000 c\n"
                           "-11.038 10.000 -20.000 5.519 -20.000 0 c h\n")),
              std::string::npos);
    const std::string right = shapes_ellipse(c, 40, 20, geometry::ellipse_part::right, stroke_only());
    EXPECT_NE(right.find(crs("0 -10.000 m\n11.038 -10.000 20.000 -5.519 20.000 0 c\n"
                             "20.000 5.519 11.038 10.000 0 10.000 c h\n")),
              std::string::npos);
    // Clip: the path is left open after its empty line.
    shapes_paint clip = stroke_only();
    clip.clip = true;
    // Two line ends at the tail mean that neither a painting operator nor Q was written. The
    // caller has to add "W n" and close the state once the clipped page is drawn.
    const std::string clipped = shapes_ellipse(c, 20, 20, geometry::ellipse_part::full, clip);
    EXPECT_EQ(clipped.substr(clipped.size() - 2), "\r\r");
    // Radial gradient of 10 mm: no translation, the radius 10 x 72 / 25.4 =
    // 28.346457 points, never the 28.35 of its two-decimal text.
    shapes_paint g;
    g.gradient = true;
    g.ang_rad = "10";
    // The ellipse has already moved the origin to its own centre, which is why the shading needs
    // no offset here, unlike the box and the triangle.
    const std::string radial = shapes_ellipse(c, 20, 20, geometry::ellipse_part::full, g);
    EXPECT_NE(radial.find(crs("\n\nq W n 28.346457 0 0 28.346457 0 0 cm BX /Shorvane sh EX Q Q\n")),
              std::string::npos)
        << radial;
}

TEST(shapes_paths, rounded_box) {
    // Around the centre the box reaches 50 and 25. Straight edges stop one radius short, at 40 and
    // 15, and the control points lie 5.523 beyond that, at 45.523 and 20.523.
    const std::string t = shapes_rounded_box(shapes_coords{300, 400, 100, 50}, 10, 5.523, stroke_only());
    EXPECT_EQ(t, crs("q 1 0 0 1 300 400 cm\n-50 -15 m\n-50 15 l\n-50 20.523 -45.523 25 -40 25 c\n40 25 l\n"
                     "45.523 25 50 20.523 50 15 c\n50 -15 l\n50 -20.523 45.523 -25 40 -25 c\n-40 -25 l\n"
                     "-45.523 -25 -50 -20.523 -50 -15 c\n s Q\n"));
}

TEST(shapes_paths, line_box_and_triangle) {
    // A line takes two end points, but a box and a triangle take a centre and a size:
    // 100,200,80,40 has its lower left corner at 100 - 40 = 60 and 200 - 20 = 180.
    EXPECT_EQ(shapes_line_shape({10, 20, 110, 20}), crs("10 20 m 110 20 l s\n"));
    shapes_paint both = stroke_only();
    // Fill and stroke together end in "b" and stroke alone in "s". With neither, the path is
    // written without a painting operator.
    both.fill = "0 0 1 0 k";
    EXPECT_EQ(shapes_box({100, 200, 80, 40}, both), crs("60 180 80 40 re  b\n"));
    shapes_paint none;
    EXPECT_EQ(shapes_box({100, 200, 80, 40}, none), crs("60 180 80 40 re \n"));
    EXPECT_EQ(shapes_triangle({100, 200, 80, 60}, stroke_only()),
              crs("q 60 170 m 140 170 l 100 230 l 60 170 l\n s Q\n"));
    shapes_paint radial;
    radial.gradient = true;
    radial.ang_rad = "10";
    // The radial centre of a triangle is not the middle of its height: 194 lies 24 of the 60
    // points above the base at 170.
    EXPECT_EQ(shapes_triangle({100, 200, 80, 60}, radial),
              crs("q 60 170 m 140 170 l 100 230 l 60 170 l\n\nq W n 1 0 0 1 100 194 cm 28.346457 0 0 "
                  "28.346457 0 0 cm BX "
                  "/Shorvane sh EX Q Q\n"));
}

// An empty or zero radius would scale the shading to a point: the radial
// gradient takes half the shape's width instead. A radius too small for two
// decimals of a point is still that radius.
TEST(shapes_paths, radial_gradient_without_a_radius_takes_half_the_width) {
    shapes_paint small;
    small.gradient = true;
    small.ang_rad = "0.001";
    EXPECT_NE(shapes_ellipse(shapes_coords{0, 0, 0, 0}, 60, 20, geometry::ellipse_part::full, small)
                  .find("q W n 0.002835 0 0 0.002835 0 0 cm BX"),
              std::string::npos);
    // Both texts count as no radius: the ellipse, 60 wide, gets 30 and the triangle, 80 wide, gets
    // 40.
    for (const char* radius : {"", "0"}) {
        shapes_paint g;
        g.gradient = true;
        g.ang_rad = radius;
        const std::string ellipse =
            shapes_ellipse(shapes_coords{0, 0, 0, 0}, 60, 20, geometry::ellipse_part::full, g);
        EXPECT_NE(ellipse.find("q W n 30 0 0 30 0 0 cm BX /Shorvane sh EX Q"), std::string::npos)
            << radius << ": " << ellipse;
        EXPECT_NE(shapes_triangle({100, 200, 80, 60}, g).find("100 194 cm 40 0 0 40 0 0 cm BX"),
                  std::string::npos)
            << radius;
    }
}

TEST(shapes_paths, gradient_placement_on_a_box) {
    // The matrix places the shading inside the box, from its lower left corner at 60,180. For 0 it
    // starts at the middle of the left edge and runs 80 to the right; for 90 it starts at the
    // middle of the bottom edge and runs 40 up. An angle outside the four right angles, such as
    // 45, writes no shading. A radial "-10" loses its sign and gives the same 28.346457 as 10.
    struct row {
        bool linear;
        std::string angle;
        std::string block;
    };
    const row rows[] = {
        {true, "0", "\nq W n 1 0 0 1 60 180 cm 80 0 0 -80 0 20 cm BX /Shorvane sh EX Q"},
        {true, "", "\nq W n 1 0 0 1 60 180 cm 80 0 0 -80 0 20 cm BX /Shorvane sh EX Q"},
        {true, "90.0", "\nq W n 1 0 0 1 60 180 cm  0 40 40 0 40 0 cm BX /Shorvane sh EX Q"},
        {true, "180", "\nq W n 1 0 0 1 60 180 cm -80 0 0 -80 80 0 cm BX /Shorvane sh EX Q"},
        {true, "270", "\nq W n 1 0 0 1 60 180 cm  0 -40 -40 0 40 40 cm BX /Shorvane sh EX Q"},
        {true, "45", ""},
        {false, "-10",
         "\nq W n 1 0 0 1 60 180 cm 1 0 0 1 40 20 cm 28.346457 0 0 28.346457 0 0 cm BX /Shorvane sh EX Q"},
    };
    for (const row& r : rows) {
        shapes_paint p = stroke_only();
        p.gradient = true;
        p.linear = r.linear;
        p.ang_rad = r.angle;
        // The paint also has a stroke, yet no stroke operator is expected: asking for a gradient
        // replaces it, even for 45, where no shading is written either.
        EXPECT_EQ(shapes_box({100, 200, 80, 40}, p), "60 180 80 40 re " + crs(r.block) + "\r") << r.angle;
    }
    // A negative width after a written minus is one number.
    shapes_paint p;
    p.gradient = true;
    p.linear = true;
    p.ang_rad = "0";
    EXPECT_EQ(shapes_gradient_block(p, 0, 0, -80, 40),
              crs("\nq W n 1 0 0 1 0 0 cm -80 0 0 80 0 20 cm BX /Shorvane sh EX Q"));
}

TEST(shapes_free_path, worked_examples) {
    // The first line holds the centre and size, the rest is the path, and line breaks in it become
    // spaces. The units mix freely: mm(25.4), cms(2.54) and inch(1) are each 72 points.
    const shapes_free_path one =
        shapes_parse_free("0,0,0,0\nmm(25.4) cms(2.54) m inch(2) mm(50.8) l\ninch(1) inch(3) l h");
    EXPECT_EQ(one.path, "72 72 m 144 144 l 72 216 l h");
    EXPECT_EQ(shapes_free(one, stroke_only()), crs("q 72 72 m 144 144 l 72 216 l h\n s Q\n"));

    // The declared centre and size place the gradient, not the points of the path: 100,200,80,40
    // puts its corner at 60,180, as for a box.
    const shapes_free_path two = shapes_parse_free("100,200,80,40\n60 180 m 140 180 l 100 220 l h");
    shapes_paint g;
    g.gradient = true;
    g.linear = true;
    g.ang_rad = "90";
    EXPECT_EQ(shapes_free(two, g),
              crs("q 60 180 m 140 180 l 100 220 l h\n\nq W n 1 0 0 1 60 180 cm  0 40 40 0 40 0 cm "
                  "BX /Shorvane sh EX Q Q\n"));

    // The corner is 144 - 36 = 108 and 216 - 36 = 180, and the radial centre lies another 36 along
    // each axis.
    const shapes_free_path three = shapes_parse_free("inch(2),inch(3),inch(1),inch(1)\n0 0 m");
    EXPECT_EQ(three.cx, 144);
    EXPECT_EQ(three.cy, 216);
    g.linear = false;
    g.ang_rad = "10";
    EXPECT_NE(shapes_free(three, g).find(
                  "q W n 1 0 0 1 108 180 cm 1 0 0 1 36 36 cm 28.346457 0 0 28.346457 0 0 cm"),
              std::string::npos);
}

TEST(shapes_free_path, only_numbers_and_path_operators_pass) {
    // Words that are neither numbers nor path operators are dropped one by one, so "re f" keeps
    // "re" and loses the painting. Dropping a bad number does not drop its operator: two calls
    // without a space join into a word with two decimal points, which goes, and "0 m" stays. A "|"
    // separates lines just as a line break does.
    struct row {
        std::string text;
        std::string path;
    };
    const row rows[] = {
        {"CX,CY,W,H\npath", ""},
        {"0,0,0,0\n10 10 m Q BT (x) Tj 20 20 l S", "10 10 m 20 20 l"},
        {"0,0,0,0\n1 2 3 4 re f", "1 2 3 4 re"},
        {"0,0,0,0\nmm(10)mm(20) 0 m", "0 m"},
        {"0,0,0,0\nmm(-10) 0 m", "-28.346457 0 m"},
        {"0,0,0,0\nmm(10 0 m", "0 m"},
        {"0,0,0,0\r\n5 5 m\r\n6 6 l", "5 5 m 6 6 l"},
        {"0,0,0,0|7 7 m|8 8 l", "7 7 m 8 8 l"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(shapes_parse_free(r.text).path, r.path) << r.text;
    }
    // Each call is its length's exact points, to six decimals: 10 mm is
    // 10 / 25.4 x 72 = 28.3464567 pt, 20 mm 56.6929134 pt, 2.54 cm 72 pt.
    EXPECT_EQ(shapes_unit_calls("mm(10)mm(20)"), "28.34645756.692913");
    // Calls do not nest: the outer one ends at the first ")", its content "inch(1" is no number
    // and gives 0, and the second ")" is left behind.
    EXPECT_EQ(shapes_unit_calls("mm(inch(1))"), "0)");
    EXPECT_EQ(shapes_unit_calls("inch(1) mm(10) cms(2.54)"), "72 28.346457 72");
    EXPECT_EQ(shapes_unit_calls("a mm(10 b"), "a mm(10 b");
    // The template draws nothing and opens what it closes.
    EXPECT_EQ(shapes_free(shapes_parse_free("CX,CY,W,H\npath"), stroke_only()), crs("q \n Q\n"));
}

TEST(shapes_content, framing_repeats_background_and_clip) {
    shapes_settings s;
    s.line_box = static_cast<int>(shapes_kind::circle);
    shapes_run_values run = shapes_run(s, unit::mm);
    run.repeat_count = 1;
    run.repeat_x = 10;
    shapes_paint paint = shapes_paint_of(s, run, unit::mm);
    // The fields are the form's number, whether the page is selected, and the shape's coordinates.
    // An unselected page is drawn with no shape and no saved state.
    shapes_page_input page{12, false, {100, 200, 20, 20}};
    EXPECT_EQ(shapes_content(s, run, paint, page), crs("/P12 Do\n/orvane gs\n"));
    EXPECT_EQ(shapes_content(s, run, paint, page).size(), 19u);

    page.selected = true;
    const std::string circle = shapes_ellipse(page.coords, 20, 20, geometry::ellipse_part::full, paint);
    // Each shape is followed by its offset, so one repeat gives two circles and two moves. The
    // last move has nothing to shift and ends with the closing Q.
    EXPECT_EQ(shapes_content(s, run, paint, page), crs("q \n/P12 Do\n/orvane gs\n0.25 w 0 0 0 1 K \n") +
                                                       circle + crs("1 0 0 1 10 0 cm\n") + circle +
                                                       crs("1 0 0 1 10 0 cm\n\nQ\n"));

    // Back ground: the page last, over the shape, with no clip taken; the
    // shape's style and opacity end with their state before the page is
    // drawn.
    s.back_ground = true;
    run.repeat_count = 0;
    EXPECT_EQ(shapes_content(s, run, paint, page),
              crs("q \n/orvane gs\n0.25 w 0 0 0 1 K \n") + circle + crs("Q\n/orvanen gs /P12 Do\n"));

    // Clip mask: the path clips the page drawn in place, and every state
    // opened is closed. A clip paints nothing: no style is set for the
    // page to take.
    s.clip = true;
    // The paint carries its own copy of the clip choice, so it has to be built again after s.clip
    // changes.
    paint = shapes_paint_of(s, run, unit::mm);
    shapes_paint open = paint;
    const std::string path = shapes_ellipse(page.coords, 20, 20, geometry::ellipse_part::full, open);
    // The ellipse moved the origin to 100,200, so the opposite move comes before the page is
    // drawn, or the page would land off its place. The last Q closes the q that the path left
    // open.
    EXPECT_EQ(shapes_content(s, run, paint, page),
              crs("/orvane gs\n") + path + crs("W n\n1 0 0 1 -100 -200 cm\n/orvanen gs /P12 Do\nQ\n"));

    // Clip with a square box repeated once: each copy in its own state.
    s.line_box = static_cast<int>(shapes_kind::box);
    run.repeat_count = 1;
    // A box is drawn at its own coordinates, so the first copy needs no move back. The second is
    // shifted by 10, clips there, and then moves back by 10 so that the page stays in place behind
    // the shifted opening.
    EXPECT_EQ(
        shapes_content(s, run, paint, page),
        crs("/orvane gs\nq \n90 190 20 20 re W n\n/orvanen gs /P12 Do\nQ\n"
            "q 1 0 0 1 10 0 cm\nq \n90 190 20 20 re W n\n1 0 0 1 -10 0 cm\n/orvanen gs /P12 Do\nQ\nQ\n"));
}

}  // namespace
}  // namespace orvane
