// Marks placed on real pages: the file passes qpdf --check, poppler and MuPDF
// render it without complaint, and the pixels show each mark where it belongs,
// in its colours, without its colours leaking into what is drawn after it.
#include <gtest/gtest.h>
#include <string>

#include "geometry/marks.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::geometry {

namespace {

using test::rgb;

bool dark(rgb p) { return p.r < 110 && p.g < 110 && p.b < 110; }
// A hairline of .25 point covers a quarter of a pixel at 72 dpi: anti-aliased,
// it shows as a clear grey rather than black.
bool inked(rgb p) { return p.r < 200 && p.g < 200 && p.b < 200; }
bool white(rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool cyan(rgb p) { return p.r < 90 && p.g > 120 && p.b > 180; }
bool magenta(rgb p) { return p.g < 90 && p.r > 160 && p.b > 60; }
bool yellow(rgb p) { return p.b < 90 && p.r > 200 && p.g > 180; }
bool grey(rgb p) { return std::abs(p.r - p.g) < 40 && std::abs(p.g - p.b) < 40 && p.r > 60 && p.r < 200; }
std::string describe(rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// After the mark, a square in the default colours: black, unless a colour of
// the mark leaked out of its group.
const std::string leak_probe = "\r0 0 10 10 re f 20 5 m 40 5 l S";

struct marked_file {
    test::temp_folder folder;
    std::filesystem::path file;
};

// One page per content, each `width` by `height` points.
void write_pages(const std::filesystem::path& file, const std::vector<std::string>& contents, double width,
                 double height) {
    test::pdf_builder b;
    for (const auto& c : contents) {
        test::page_spec p;
        p.media = test::box{0, 0, width, height};
        p.content = c + leak_probe;
        b.add_page(p);
    }
    test::write_bytes(file, b.build());
}

test::rendered_page render(const std::filesystem::path& file, int page) {
    auto r = test::render_page(file, page);
    if (!r) {
        ADD_FAILURE() << "pdftoppm could not render page " << page;
        return {};
    }
    EXPECT_EQ(r->message, "") << "page " << page;
    EXPECT_TRUE(dark(r->at_point(5, 5)))
        << "colour leaked on page " << page << ": " << describe(r->at_point(5, 5));
    return *r;
}

void expect_clean_file(const std::filesystem::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    const auto m = test::mutool_draw(file);
    EXPECT_EQ(m.exit_code, 0) << m.output;
    EXPECT_EQ(m.output.find("error"), std::string::npos) << m.output;
}

}  // namespace

TEST(marks_on_a_page, registration_marks_are_drawn_on_their_centre_and_circle) {
    test::temp_folder t;
    const auto file = t / "register_mark.pdf";
    write_pages(file, {register_mark(100, 100, 0), register_mark(100, 100, 90)}, 200, 200);
    expect_clean_file(file);

    for (int page : {1, 2}) {
        const auto img = render(file, page);
        if (img.width == 0) return;
        EXPECT_TRUE(dark(img.darkest_near(100, 100, 1))) << "centre, page " << page;
        // The circle of diameter 8.5 where no crosshair line runs.
        for (const auto& [dx, dy] : {std::pair{3.0, 3.0}, {-3.0, 3.0}, {-3.0, -3.0}, {3.0, -3.0}})
            EXPECT_TRUE(inked(img.darkest_near(100 + dx, 100 + dy, 1)))
                << "circle at " << dx << "," << dy << ", page " << page << ": "
                << describe(img.darkest_near(100 + dx, 100 + dy, 1));
        EXPECT_TRUE(white(img.at_point(100.5, 100 + 8.5)) || page == 2);
        EXPECT_TRUE(white(img.at_point(120.5, 120.5)));
    }
    // The long line lies along the page at angle 0 and upright at angle 90.
    const auto flat = render(file, 1);
    const auto upright = render(file, 2);
    if (flat.width == 0 || upright.width == 0) return;
    EXPECT_TRUE(dark(flat.darkest_near(109, 100, 1)));
    EXPECT_TRUE(white(flat.at_point(100.5, 109.5)));
    EXPECT_TRUE(dark(upright.darkest_near(100, 109, 1)));
    EXPECT_TRUE(white(upright.at_point(109.5, 100.5)));
}

TEST(marks_on_a_page, a_colour_bar_runs_its_patches_out_from_the_middle) {
    test::temp_folder t;
    const auto file = t / "colour_bar.pdf";
    write_pages(file, {register_mcmykd(150, 100, 0, 250)}, 300, 200);
    expect_clean_file(file);
    const auto img = render(file, 1);
    if (img.width == 0) return;
    // Patch n is centred 19.84 + (n - 1) × 11.34 points from the middle.
    const double first = 19.84, step = 11.34;
    for (const double side : {1.0, -1.0}) {
        EXPECT_TRUE(cyan(img.at_point(150 + side * first, 100 + 3))) << side;
        EXPECT_TRUE(magenta(img.at_point(150 + side * (first + step), 103)))
            << describe(img.at_point(150 + side * (first + step), 103));
        EXPECT_TRUE(grey(img.at_point(150 + side * (first + 2 * step), 103)));
        EXPECT_TRUE(yellow(img.at_point(150 + side * (first + 4 * step), 103)));
        EXPECT_TRUE(dark(img.at_point(150 + side * (first + 5 * step), 103)));
        // Half the width is 125: the eleventh patch (centre 133.24), the first
        // beyond it, is still drawn and ends the run.
        EXPECT_FALSE(white(img.at_point(150 + side * (first + 10 * step), 103)));
        EXPECT_TRUE(white(img.at_point(150 + side * (first + 11 * step), 103)));
        // Nothing above or below the 4 mm band.
        EXPECT_TRUE(white(img.at_point(150 + side * first, 100 + 7.5)));
    }
    EXPECT_TRUE(dark(img.darkest_near(150, 100, 1)));
}

TEST(marks_on_a_page, register_targets_show_their_patches_and_letters) {
    test::temp_folder t;
    const auto file = t / "targets.pdf";
    write_pages(file,
                {register_colord(150, 100, 0), register_cmykd(150, 100, 0), register_colord(150, 100, 90)},
                300, 200);
    expect_clean_file(file);

    const auto tints = render(file, 1);
    const auto letters = render(file, 2);
    const auto turned = render(file, 3);
    if (tints.width == 0 || letters.width == 0 || turned.width == 0) return;
    for (const auto* img : {&tints, &letters}) {
        EXPECT_TRUE(cyan(img->at_point(150 - 53.86, 102)));
        EXPECT_TRUE(magenta(img->at_point(150 - 42.52, 102)));
        EXPECT_TRUE(yellow(img->at_point(150 - 31.18, 102)));
        EXPECT_TRUE(dark(img->at_point(150 - 19.84, 102)));
        EXPECT_TRUE(dark(img->darkest_near(150, 100, 1)));
        EXPECT_TRUE(white(img->at_point(150 - 53.86, 108)));
    }
    // 50 % patches: lighter than the full-strength ones.
    EXPECT_TRUE(grey(tints.at_point(150 + 53.86, 102))) << describe(tints.at_point(203.86, 102));
    const rgb half_cyan = tints.at_point(150 + 19.84, 102);
    EXPECT_GT(half_cyan.r, 90);
    EXPECT_GT(half_cyan.b, 200);
    // Letters: the stem of C (cell at 14.17, stem at 1), the middle stem of M
    // (cell at 28.34, at 5.67) and the stem of K (cell at 56.68).
    EXPECT_TRUE(cyan(letters.darkest_near(150 + 15.17, 101, 0))) << describe(letters.at_point(165.17, 101));
    EXPECT_TRUE(magenta(letters.at_point(150 + 34.01, 101))) << describe(letters.at_point(184.01, 101));
    EXPECT_TRUE(yellow(letters.at_point(150 + 42.51 + 5.67, 97))) << describe(letters.at_point(198.18, 97));
    EXPECT_TRUE(dark(letters.at_point(150 + 56.68, 98)));
    // Turned clockwise: the cyan patch comes to the top, the black 50 % to the bottom.
    EXPECT_TRUE(cyan(turned.at_point(150 + 2, 100 + 53.86)));
    EXPECT_TRUE(grey(turned.at_point(150 + 2, 100 - 53.86)));
}

TEST(marks_on_a_page, a_register_pair_stands_on_both_sides_of_its_anchor) {
    test::temp_folder t;
    const auto file = t / "pair.pdf";
    write_pages(file, {register_ccmykd(300, 100, 0)}, 600, 200);
    expect_clean_file(file);
    const auto img = render(file, 1);
    if (img.width == 0) return;
    // Circle centres 141.73 either side of the anchor.
    for (const double centre : {300 - 141.73, 300 + 141.73}) {
        EXPECT_TRUE(dark(img.darkest_near(centre, 100, 1))) << centre;
        EXPECT_TRUE(cyan(img.at_point(centre - 53.86, 102))) << centre;
    }
    EXPECT_TRUE(grey(img.at_point(300 - 141.73 + 53.86, 102)));
    EXPECT_TRUE(cyan(img.darkest_near(300 + 141.73 + 15.17, 101, 0)));
    EXPECT_TRUE(white(img.at_point(300.5, 100.5)));
}

TEST(marks_on_a_page, every_mark_together_on_one_page_and_in_every_file_form) {
    const std::string all =
        register_mark(60, 350, 90) + register_mark(540, 350, 90) + register_mcmykd(300, 380, 0, 400) +
        register_colord(150, 250, 0) + register_cmykd(450, 250, 0) + register_ccmykd(300, 150, 0) +
        register_colord(40, 150, 90) + "q 1 0 0 0 k " + draw_circle(300, 60, 30) + " f Q\r";
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 600, 420};
    p.content = all + leak_probe;
    b.add_page(p);
    test::temp_folder t;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const auto file = t / (std::string("all_") + test::form_name(form) + ".pdf");
        test::write_bytes(file, test::to_form(b.build(), form));
        expect_clean_file(file);
        const auto img = render(file, 1);
        if (img.width == 0) return;
        EXPECT_TRUE(cyan(img.at_point(300, 60))) << "the filled circle";
        EXPECT_TRUE(white(img.at_point(300 + 17, 60)));
        EXPECT_TRUE(dark(img.darkest_near(60, 350, 1)));
        EXPECT_TRUE(dark(img.darkest_near(540, 350, 1)));
    }
}

}  // namespace orvane::geometry
