// Image items and gradient-filled text: the worked placement, clip and
// gradient numbers, and rendered pages showing the image where its anchor
// puts it, the rounded corners, the colour spaces and the gradients.

#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "base/text_compare.h"
#include "images/jpeg_fixtures.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/pages/variable_data/variable_data_images.h"
#include "tools/pages/variable_data/variable_data_items.h"

namespace orvane {
namespace {

// Image rows and gradient numbers are checked here in two ways: as exact content-stream strings,
// and as pixels of finished pages. Rows built by image_item go straight to image_placement for the
// strings, or through run, which writes the pictures beside an input PDF, lets the engine analyse
// it and write the output, and leaves path and messages in a run_result. Lengths in a row are
// millimetres as text, while the expected strings are in points. A height of 0 is worked out from
// the picture's own proportions, so the pixel sizes handed to image_placement matter.
variable_item image_item(std::string name, std::string align = "CT", std::string radius = "0",
                         std::string outline = "0 0 0 1,None,.25,100,100") {
    variable_item r;
    r[vcol_type] = "Jpeg";
    r[vcol_x] = "20";
    r[vcol_y] = "30";
    r[vcol_align] = std::move(align);
    r[vcol_angle] = "0";
    r[vcol_width] = "50";
    r[vcol_height] = "0";
    r[vcol_text] = std::move(name);
    r[vcol_font] = "1";
    r[vcol_size] = std::move(radius);
    r[vcol_color] = std::move(outline);
    return r;
}

TEST(variable_data_images, placement_of_the_worked_example) {
    // A picture of 1200 x 800 pixels at 50 mm wide gets 50 x 800 / 1200 = 33.333 mm of height. The
    // first shift is half the width, 141.732283 / 2 = 70.866142, and the second the full height of
    // 94.488189, so CT hangs the picture below its anchor by the middle of its top edge.
    const std::string p = image_placement(image_item("x.jpg"), 40, 1200, 800, 595.28, 841.89);
    EXPECT_EQ(
        p,
        // 20 and 30 mm in, 50 x 33.333 mm, the anchor at the middle of
        // the foot: every length its exact points (20 mm is 56.692913).
        "q /Perceptual ri 1 0 0 1 56.692913 85.03937 cm 1 0 0 1 -70.866142 0 cm 1 0 0 1 0 -94.488189 cm "
        "q 141.732283 0 0 94.488189 0 0 cm /Im40 Do Q\rQ\r");
    // LB needs no shift, so the turn follows the anchor directly. The matrix 0 -1 1 0 sends the x
    // axis downwards, which turns the picture clockwise.
    variable_item turned = image_item("x.jpg", "LB");
    turned[vcol_angle] = "90";
    EXPECT_NE(image_placement(turned, 40, 1200, 800, 595.28, 841.89).find("85.03937 cm 0 -1 1 0 0 0 cm  q"),
              std::string::npos);
    variable_item from_top = image_item("x.jpg", "LB");
    // A negative y counts down from the top edge: 841.89 - 85.03937 = 756.85063.
    from_top[vcol_y] = "-30";
    EXPECT_NE(image_placement(from_top, 40, 1200, 800, 595.28, 841.89).find("1 0 0 1 56.692913 756.85063 cm"),
              std::string::npos);
    variable_item sized = image_item("x.jpg");
    // With the width at 0 the height leads instead: 20 x 1200 / 800 = 30 mm.
    sized[vcol_width] = "0";
    sized[vcol_height] = "20";
    EXPECT_DOUBLE_EQ(image_item_size(sized, 1200, 800).w, 30);
    // The second field of the colour cell strokes the frame and the third is its line width. The
    // frame has the picture's own size and is drawn before the closing Q, so it shares the
    // picture's placement.
    EXPECT_NE(image_placement(image_item("x.jpg", "LB", "0", "0 0 0 1,0 1 0 0,.25"), 1, 1200, 800, 600, 800)
                  .find("0 1 0 0 K .25 w\r0 0 141.732283 94.488189 re\rS\rQ\r"),
              std::string::npos);
    // A stroke colour and a width that cannot be read fall back to black and .25, so no stray word
    // reaches the content stream.
    EXPECT_NE(image_placement(image_item("x.jpg", "LB", "0", "0 0 0 1,x,y"), 1, 1200, 800, 600, 800)
                  .find("0 0 0 1 K .25 w\r"),
              std::string::npos);
}

TEST(variable_data_images, rounded_clip) {
    const std::string path = rounded_path(141.73, 85.04, 14.17);
    EXPECT_EQ(path.substr(0, path.find("c\r")),
              "1 0 0 1 70.865 42.52 cm\r-70.865 -28.35 m\r-70.865 28.35 l\r-70.865 36.176091 -64.521091 "
              "42.52 -56.695 42.52 ");
    const std::string p =
        image_placement(image_item("x.jpg", "LB", "5", "0 0 0 1,0 0 0 1,.5"), 3, 1200, 720, 600, 800);
    // Half of 50 x 30 mm in exact points: 70.866142 x 42.519685.
    EXPECT_NE(p.find("W n\r1 0 0 1 -70.866142 -42.519685 cm\r"), std::string::npos) << p;
    // Clip and frame both work from the centre while the picture is drawn from its corner. The
    // origin therefore goes back by half the size after the clip and forward again before the
    // frame; leaving out either step would shift one against the other.
    EXPECT_NE(p.find("0 0 0 1 K .5 w\r1 0 0 1 70.866142 42.519685 cm\r"), std::string::npos) << p;
}

TEST(variable_data_images, unsafe_names_are_refused) {
    // Names are refused when empty, when they hold a slash of either kind or a control character,
    // and when they are the parent folder itself. The accepted ones show that spaces, further dots
    // and a capital extension are allowed.
    for (std::string_view bad : {"", "../x.jpg", "a/b.jpg", "a\\b.jpg", "x\x01.jpg", ".."})
        EXPECT_FALSE(safe_image_name(bad)) << bad;
    for (std::string_view good : {"x.jpg", "photo 1.JPEG", "a.b.jpg"})
        EXPECT_TRUE(safe_image_name(good)) << good;
}

TEST(variable_data_images, gradient_painting_numbers) {
    // The strings end in a Q with no q of their own, so the caller has to have saved the graphics
    // state first. The first move is down by 250 thousandths of the size, 12 x 0.25 = 3. At 90
    // degrees the unit axis becomes 12 points upwards from the middle of the 60 point line, at x
    // 30.
    EXPECT_EQ(paint_gradient(12, "12", 60, 2, true, "90", 750, 250),
              "\r1 0 0 1 0 -3 cm  0 12 12 0 30 0 cm BX /Grad2 sh EX\rQ\r");
    // At 0 degrees the axis is the full 60 points from the left end, at half the size, 6. At 180
    // it starts at x 60 and runs back, and at 270 it starts 12 up and runs down.
    EXPECT_EQ(paint_gradient(12, "12", 60, 0, true, "0", 750, 250),
              "\r1 0 0 1 0 -3 cm 60 0 0 -60 0 6 cm BX /Grad0 sh EX\rQ\r");
    EXPECT_EQ(paint_gradient(12, "12", 60, 0, true, "180", 750, 250),
              "\r1 0 0 1 0 -3 cm -60 0 0 -60 60 0 cm BX /Grad0 sh EX\rQ\r");
    EXPECT_EQ(paint_gradient(12, "12", 60, 0, true, "270", 750, 250),
              "\r1 0 0 1 0 -3 cm  0 -12 -30 0 30 12 cm BX /Grad0 sh EX\rQ\r");
    // A radial gradient takes half the line's width, 30, both as its centre and as its radius, and
    // needs no angle.
    EXPECT_EQ(paint_gradient(12, "12", 60, 1, false, "", 750, 250),
              "\r1 0 0 1 30 -0 cm 30 0 0 30 0 0 cm BX /Grad1 sh EX\rQ\r");
    // An angle other than the four quarter turns tried above, here 45, paints no shading, but the
    // Q is still written so that the saved state is closed.
    EXPECT_EQ(paint_gradient(12, "12", 60, 1, true, "45", 750, 250), "Q\r");
    // A falling size: one sign per number.
    const std::string falling = paint_gradient(-5, "-5", 20, 0, true, "270", 750, 250);
    EXPECT_EQ(falling.find("- -"), std::string::npos) << falling;
    EXPECT_EQ(falling.find("--"), std::string::npos) << falling;
}

// Folder, messages and output path stay together because the tests read the written PDF after run
// has returned. A run that stops early leaves written at false.
struct run_result {
    test::temp_folder dir;
    test::recording_user_port user;
    std::filesystem::path out;
    bool written = false;
};

// The result comes back through a parameter because gtest's ASSERT macros need a function
// returning void. A failed ASSERT here leaves only this function, so callers must check written
// themselves before they open the output.
void run(run_result& r, variable_data_settings settings, int pages,
         const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) test::write_bytes(r.dir / name, bytes);
    app_state state;
    variable_data_engine engine(state);
    engine.settings() = std::move(settings);
    const auto in = r.dir / "in.pdf";
    const std::string input = test::simple_pdf(pages, 595.28, 841.89);
    test::write_bytes(in, input);
    // The engine analyses the same bytes that were saved as in.pdf, and does so before write_pdf
    // is called.
    ASSERT_TRUE(engine.analyze(input, r.user));
    r.out = r.dir / "in_variable.pdf";
    r.written = engine.write_pdf(in, r.out, r.user).written;
}

// The limits leave room for JPEG loss. A pixel blended at an edge may be neither red nor white,
// which is why the probes keep some distance from the edges.
bool red(const test::rgb& p) { return p.r > 200 && p.g < 90 && p.b < 90; }
bool white(const test::rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; }

TEST(variable_data_images, image_stands_at_its_anchor) {
    // A 36 x 18 picture, red on its left half: 50 mm wide, 25 mm high, its
    // top centre at (170.08, 85.04).
    const std::string jpeg = test::made_jpeg({"-jpeg", "-r", "72"});
    for (const std::string radius : {"0", "5"}) {
        SCOPED_TRACE(radius);
        variable_data_settings s;
        s.items = {image_item("pic.jpg", "CT", radius)};
        // At x 60 mm the centre is at 170.08 points, leaving the whole 50 mm width on the page;
        // with the default 20 mm the left edge would fall outside it.
        s.items[0][vcol_x] = "60";
        run_result r;
        run(r, s, 1, {{"pic.jpg", jpeg}});
        ASSERT_TRUE(r.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(test::mutool_draw(r.out).exit_code, 0);
        const auto page = test::render_page(r.out, 1, 72);
        ASSERT_TRUE(page);
        // Half the width, 70.87, gives the left edge. The height is half the width of 141.73, so
        // the same 70.87 taken from the top gives the foot at 14.17.
        const double left = 170.08 - 70.87, top = 85.04, bottom = 85.04 - 70.87;
        // Two points well inside the red half, then one point 1.5 beyond the top, left and bottom
        // edges. Together they fix position and size; a picture turned upside down would pass, as
        // both its halves are plain from top to foot.
        EXPECT_TRUE(red(page->at_point(left + 20, top - 20)));
        EXPECT_TRUE(red(page->at_point(left + 20, bottom + 20)));
        EXPECT_TRUE(white(page->at_point(left + 20, top + 1.5)));
        EXPECT_TRUE(white(page->at_point(left - 1.5, top - 20)));
        EXPECT_TRUE(white(page->at_point(left + 20, bottom - 1.5)));
        // The corner shows the page beneath only when it is rounded.
        EXPECT_EQ(white(page->at_point(left + 1, top - 1)), radius == "5");
        // Twenty points below the top the edge is straight again in both cases, so rounding must
        // not cut the picture here.
        EXPECT_TRUE(red(page->at_point(left + 1, top - 20)));
    }
}

TEST(variable_data_images, colour_spaces_one_object_per_file_and_names_per_page) {
    variable_data_settings s;
    // The fourth row takes its name from the record's File column and so changes from page to
    // page. The fifth repeats the second, to show that a file used twice on a page is still stored
    // once.
    s.items = {image_item("grey.jpg"), image_item("rgb.jpg"), image_item("cmyk.jpg"), image_item("[File]"),
               image_item("rgb.jpg")};
    s.items[3][vcol_y] = "200";
    s.data.loaded = true;
    s.data.head = {"File"};
    s.data.filedata = {"grey.jpg", "cmyk.jpg", "../escape.jpg", "missing.jpg"};
    // The record count is set by hand and must match filedata, which holds one line per record.
    s.data.datacount = 4;
    run_result r;
    run(r, s, 4,
        {{"grey.jpg", test::made_grey_jpeg()},
         {"rgb.jpg", test::made_jpeg({"-jpeg", "-r", "72"})},
         {"cmyk.jpg", test::made_jpeg({"-jpegcmyk", "-r", "72"})}});
    ASSERT_TRUE(r.written);
    // The name that climbs out of the folder and the name without a file are told in the same
    // words, and the run still writes its pages.
    EXPECT_EQ(r.user.messages,
              (std::vector<std::string>{"../escape.jpg image does not exist.\r"
                                        "missing.jpg image does not exist.\r"
                                        "These records were written without their image: 3, 4."}));
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(test::mutool_draw(r.out).exit_code, 0);
    const std::string list = test::run_program({"pdfimages", "-list", r.out.string()}).output;
    // page num type width height color comp bpc enc interp object ...
    const std::regex row(
        "\\n\\s*(\\d+)\\s+\\d+\\s+image\\s+\\d+\\s+\\d+\\s+(\\w+)\\s+(\\d)\\s+\\d+\\s+jpeg\\s+\\w+\\s+(\\d+"
        ")");
    std::set<std::string> objects;
    std::map<int, std::vector<std::string>> colours;
    for (std::sregex_iterator i(list.begin(), list.end(), row), e; i != e; ++i) {
        // Group 1 is the page, 2 the colour space and 4 the object number. The set folds repeated
        // uses together, so three files on four pages must leave three objects.
        objects.insert((*i)[4]);
        colours[std::stoi((*i)[1])].push_back((*i)[2]);
    }
    EXPECT_EQ(objects.size(), 3u) << list;
    // The fourth entry follows the record: grey on page 1, CMYK on page 2. On page 3 its picture
    // is missing and four remain.
    EXPECT_EQ(colours[1], (std::vector<std::string>{"gray", "icc", "cmyk", "gray", "icc"})) << list;
    EXPECT_EQ(colours[2], (std::vector<std::string>{"gray", "icc", "cmyk", "cmyk", "icc"})) << list;
    EXPECT_EQ(colours[3].size(), 4u);

    // Damaged or unusable files are named and left off.
    variable_data_settings bad;
    // The same bad file stands in two rows and on two pages, yet it is to be named once.
    bad.items = {image_item("text.jpg"), image_item("text.jpg"), image_item("cut.jpg")};
    run_result b;
    // A JPEG cut off inside its picture data would print a grey remainder.
    const std::string whole = test::made_jpeg({"-jpeg", "-r", "72"});
    run(b, bad, 2, {{"text.jpg", "not a jpeg"}, {"cut.jpg", whole.substr(0, whole.size() * 2 / 3)}});
    ASSERT_TRUE(b.written);
    EXPECT_EQ(b.user.messages,
              (std::vector<std::string>{"text.jpg is not a JPEG image.\r"
                                        "cut.jpg is not a JPEG image.\r"
                                        "These pages were written without their image: 1, 2."}));
    EXPECT_QPDF_CHECK_OK(b.out);
}

// Pictures missing on thousands of records are told in one message: the
// files by name, a few lines at most, and the records left without their
// picture as ranges.
TEST(variable_data_images, missing_images_are_told_once_per_run) {
    const std::string dash = "\xE2\x80\x93";
    struct case_ {
        const char* name;
        std::string item;                 // the image item's text
        // A plain function pointer is enough because the lambdas capture nothing. Null means that
        // no data file is loaded, which also turns "records" into "pages" in the last line.
        std::string (*record)(int page);  // the data file's record, none for ""
        std::vector<std::string> lines;
    };
    // Five names are listed and the rest counted: 3000 - 5 = 2995. In the second case records 1 to
    // 8 find grey.jpg, so the range starts at 9.
    const case_ cases[] = {
        {"every record its own missing picture",
         "[File]",
         [](int page) { return "pic" + std::to_string(page) + ".jpg"; },
         {"pic1.jpg image does not exist.", "pic2.jpg image does not exist.",
          "pic3.jpg image does not exist.", "pic4.jpg image does not exist.",
          "pic5.jpg image does not exist.", "2995 more images cannot be placed.",
          "These records were written without their image: 1" + dash + "3000."}},
        {"one picture missing from record 9 on",
         "[File]",
         [](int page) { return std::string(page <= 8 ? "grey.jpg" : "missing.jpg"); },
         {"missing.jpg image does not exist.",
          "These records were written without their image: 9" + dash + "3000."}},
        {"a fixed name without a data file",
         "gone.jpg",
         nullptr,
         {"gone.jpg image does not exist.",
          "These pages were written without their image: 1" + dash + "3000."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        variable_data_settings s;
        s.items = {image_item(c.item)};
        if (c.record) {
            s.data.loaded = true;
            s.data.head = {"File"};
            for (int page = 1; page <= 3000; ++page) s.data.filedata.push_back(c.record(page));
            s.data.datacount = 3000;
        }
        run_result r;
        run(r, s, 3000, {{"grey.jpg", test::made_grey_jpeg()}});
        ASSERT_TRUE(r.written);
        ASSERT_EQ(r.user.messages.size(), 1u);
        const std::string& text = r.user.messages[0];
        EXPECT_LT(text.size(), 400u) << text;
        // The lines are copied into strings to compare with the expected ones. There is no
        // carriage return after the last line, as it would add an empty entry.
        const auto lines = base::split_text(text, '\r');
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << text;
        EXPECT_QPDF_CHECK_OK(r.out);
    }
}

TEST(variable_data_images, gradient_text_changes_colour) {
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear" : "radial");
        variable_item text;
        text[vcol_type] = "Text";
        text[vcol_x] = "20";
        text[vcol_y] = "100";
        text[vcol_align] = "Left";
        text[vcol_angle] = "0";
        text[vcol_width] = "0";
        text[vcol_height] = "30";
        text[vcol_text] = "IIIIIIII";
        text[vcol_font] = "3";
        text[vcol_size] = "120";
        // The keyed cell joins name@value pairs with %, and the gradient's stops are parted by $.
        // Red stands at the start and again at 0.50 and blue at the end, so the first half is
        // plain red and only the second half blends.
        text[vcol_color] = std::string("linear@") + (linear ? "1" : "0") + "%radial@" + (linear ? "0" : "1") +
                           "%ang_menu@0%ang_rad@" + (linear ? "0" : "") +
                           "%gradient_box@0 1 1 0*$0 1 1 0*0.50$1 1 0 0*%text_col@None%stroke_col@None%"
                           "stroke_width@.25%fill_opacity@100%stroke_opacity@100";
        variable_data_settings s;
        s.items = {text};
        run_result r;
        run(r, s, 1, {});
        ASSERT_TRUE(r.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(test::mutool_draw(r.out).exit_code, 0);
        const auto page = test::render_page(r.out, 1, 72);
        ASSERT_TRUE(page);
        // Count red and blue pixels by third of the line's width.
        const auto bbox = test::run_program({"pdftotext", "-bbox", r.out.string(), "-"}).output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            bbox, m,
            std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\"")));
        const double x0 = std::stod(m[1]), x1 = std::stod(m[3]);
        // pdftotext measures from the top of the page and at_point from the foot, so the middle of
        // the word's box is turned over. The scan runs along this one row, across the upright
        // strokes.
        const double y = 841.89 - (std::stod(m[2]) + std::stod(m[4])) / 2;
        // The mean of blue minus red over the inked pixels of each third.
        double sum[3] = {}, count[3] = {};
        for (double x = x0; x < x1; x += 0.5) {
            const auto p = page->at_point(x, y);
            // Paper between the strokes has blue equal to red and would pull the means towards 0.
            if (p.r > 230 && p.g > 230 && p.b > 230) continue;
            // The quotient can round up to 3 just before the right end, which would write past the
            // arrays.
            const int third = std::min(2, static_cast<int>((x - x0) / (x1 - x0) * 3));
            sum[third] += p.b - p.r;
            count[third] += 1;
        }
        // The product is 0 as soon as one third has no ink, which would make a division below
        // meaningless.
        ASSERT_GT(count[0] * count[1] * count[2], 0);
        const double left = sum[0] / count[0], middle = sum[1] / count[1], right = sum[2] / count[2];
        if (linear) {
            EXPECT_LT(left, -150) << "left third red";
            EXPECT_LT(left, middle);
            EXPECT_LT(middle, right);
            // The right third covers 0.67 to 1 of the line, a third of the way into the blend up
            // to pure blue. The limit is loose because converting CMYK to screen colours differs
            // from plain arithmetic.
            EXPECT_GT(right, -60) << "right third towards blue";
        } else {
            // Red at the centre, bluer towards both ends.
            EXPECT_LT(middle, left) << middle << " " << left;
            EXPECT_GT(right, middle);
        }
    }
}

}  // namespace
}  // namespace orvane
