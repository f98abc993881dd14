// The rotate or flip tool: its page choice and page texts, its settings line
// with the recorded angle kept, and whole files turned, mirrored and
// rendered, with bookmarks carried to the new pages.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/box_texts.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "tools/pages/rotate/rotate_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Applies a settings line on top of the defaults, so keys that are left out keep their default:
// "rot~1" still means turning, on all pages.
rotate_settings with(std::string_view line) {
    rotate_settings s;
    apply_rotate_line(s, line);
    return s;
}

// Turns the flag kept for each page into a list counted from 1, so flags 0, 2 and 4 give "1,3,5".
// An empty string means no page was chosen.
std::string chosen(const rotate_settings& s, const std::vector<std::string>& dims) {
    std::string text;
    const auto req = rotate_req_pages(s, test::boxes_of(dims));
    for (std::size_t j = 0; j < req.size(); ++j) {
        if (req[j]) text += (text.empty() ? "" : ",") + std::to_string(j + 1);
    }
    return text;
}

TEST(RotatePages, PageChoice) {
    const std::vector<std::string> five(5, "0 0 612 792");
    // The place of the 1 among the six sides flags picks the rule: odd, even, all, the listed
    // pages, portrait, landscape.
    EXPECT_EQ(chosen(with("sides~1,0,0,0,0,0"), five), "1,3,5");
    EXPECT_EQ(chosen(with("sides~0,1,0,0,0,0"), five), "2,4");
    EXPECT_EQ(chosen(with("sides~0,0,1,0,0,0"), five), "1,2,3,4,5");
    EXPECT_EQ(chosen(with("sides~0,0,0,1,0,0|ex_pages~2,4-5"), five), "2,4,5");
    // Entries that name no page of the file are dropped without an error: 0 is below the first
    // page, x is no number and 9 is past the fifth page. Nothing is left, and that does not fall
    // back to all pages.
    EXPECT_EQ(chosen(with("sides~0,0,0,1,0,0|ex_pages~0,x,9"), five), "");
    // The square third page is neither portrait nor landscape, so neither rule takes it.
    const std::vector<std::string> mixed{"0 0 612 792", "0 0 792 612", "0 0 600 600"};
    EXPECT_EQ(chosen(with("sides~0,0,0,0,1,0"), mixed), "1");
    EXPECT_EQ(chosen(with("sides~0,0,0,0,0,1"), mixed), "2");
}

TEST(RotatePages, PageAndStreamTextsByteForByte) {
    rotate_page_input in;
    in.parent = {41, 0};
    in.contents = {43, 0};
    // The form number serves twice: as the object the resources refer to, "7 0 R", and in the name
    // /P7 that the content draws.
    in.form = 7;
    in.box = geometry::rect(0, 0, 612, 792);
    in.changed = true;
    const auto rotate_page_text = [](const rotate_settings& s, const rotate_page_input& in) {
        pdf::new_page page = rotate_page(s, in);
        // The page number is given only after rotate_page has built the page, and it shows up as
        // "42 0 obj" in the text.
        page.number = 42;
        return test::page_object_text(std::move(page));
    };
    rotate_settings s = with("rot~1");
    // The angle is stored as an index, not in degrees: 0 gives 90, 1 gives 180 and 2 gives 270.
    EXPECT_EQ(rotate_page_text(s, in),
              "42 0 obj\r<</Type /Page /Parent 41 0 R /MediaBox [0 0 612 792] /TrimBox [0 0 612 792] "
              "/Resources <</XObject "
              "<</P7 7 0 "
              "R >>>> /Contents [43 0 R ] /Rotate 180>>\rendobj");
    EXPECT_EQ(rotate_content(s, in), "1 0 0 1 0 0 cm /P7 Do\r");
    // A page that was not chosen is still rebuilt around its form, but gets no /Rotate although
    // the settings ask for 180.
    in.changed = false;
    EXPECT_EQ(rotate_page_text(s, in).find("/Rotate"), std::string::npos);
    // The new page starts at the origin whatever the old box did: 622 - 10 is 612 and 812 - 20 is
    // 792.
    in.box = geometry::rect(10, 20, 622, 812);
    EXPECT_NE(rotate_page_text(s, in).find("/MediaBox [0 0 612 792]"), std::string::npos);
    in.annots = pdf::pdf_object::parse("[12 0 R 13 0 R]");
    EXPECT_NE(rotate_page_text(s, in).find("<</Type /Page /Annots [12 0 R 13 0 R] /Parent "),
              std::string::npos);

    // The two mirrors, 43 characters each.
    in.annots = {};
    in.changed = true;
    in.box = geometry::rect(0, 0, 595.276, 841.89);
    s = with("rotate_flip~0,1");
    // The matrix written last acts on the drawing first: x is negated, then moved back by the page
    // width. A point at 100 goes to -100 and then to 495.28. The width 595.276 is written with two
    // decimals.
    EXPECT_EQ(rotate_content(s, in), "1 0 0 1 595.28 0 cm -1 0 0 1 0 0 cm /P7 Do\r");
    s = with("rotate_flip~0,1|hor_ver~0,1");
    // The same in the other direction: y becomes 841.89 - y, and x stays as it was.
    EXPECT_EQ(rotate_content(s, in), "1 0 0 1 0 841.89 cm 1 0 0 -1 0 0 cm /P7 Do\r");
    // A mirrored page gets no /Rotate even though it is marked as changed, since the content
    // matrix does all the work.
    EXPECT_EQ(rotate_page_text(s, in).find("/Rotate"), std::string::npos);
}

TEST(RotateSettings, LinesAndTheRecordedAngle) {
    rotate_settings s;
    // The 2 is the sides index, which the line below writes as the third of six flags, all pages.
    EXPECT_EQ(s, (rotate_settings{0, 0, 0, 2, ""}));
    EXPECT_EQ(rotate_settings_line(s), "rotate_flip~1,0|hor_ver~1,0|rot~0|sides~0,0,1,0,0,0|ex_pages~");
    s = with("rotate_flip~0,1|hor_ver~0,1|rot~0|sides~0,0,0,1,0,0|ex_pages~1,5-7,10");
    EXPECT_EQ(rotate_settings_line(s),
              "rotate_flip~0,1|hor_ver~0,1|rot~0|sides~0,0,0,1,0,0|ex_pages~1,5-7,10");
    // Keys are matched whatever their case, a fraction is cut off rather than rounded, and an
    // index outside the three angles falls back to 0.
    EXPECT_EQ(with("ROT~2").rot, 2);
    EXPECT_EQ(with("rot~1.9").rot, 1);
    EXPECT_EQ(with("rot~7").rot, 0);
    // Landscape forces 270 while clicked, but a recorded angle stands.
    rotate_settings l;
    select_sides(l, 4);
    EXPECT_EQ(l.rot, 2);
    l.rot = 1;
    // The written line has rot ahead of sides, so if applying sides forced the angle whenever it
    // was met, it would overwrite the recorded 1. The force may act only when the line names no
    // rot, as the next check shows.
    EXPECT_EQ(with(rotate_settings_line(l)).rot, 1);
    EXPECT_EQ(with("sides~0,0,0,0,1,0").rot, 2);
    // Flip selects Horizontal, whatever was chosen before.
    rotate_settings f = with("hor_ver~0,1|rotate_flip~0,1");
    // Order counts within a line: here the flip comes after hor_ver and resets it to 0. In the
    // round trip above hor_ver comes after the flip, so its 1 stands.
    EXPECT_EQ(f.h_v, 0);
    // A list cut short is accepted, and the position of the 1 still decides.
    EXPECT_EQ(with("sides~0,1").sindex, 1);
}

// An A4 page in red with a black square at its top-left corner.
std::string a4_with_corner(int pages, const std::string& extra_catalog = {}) {
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        // PDF measures y upwards from the bottom, so the square from 782 to 832 lies 10 to 60
        // points below the top edge at 842.
        p.content = "1 0 0 rg 0 0 595 842 re f 0 g 10 782 50 50 re f";
        b.add_page(p);
    }
    if (!extra_catalog.empty()) b.set_catalog_extra(extra_catalog);
    return b.build();
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and its
// own user port.
class RotateRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    test::recording_user_port user;
    scripts::tool_registry tools = tools::builtin_tools();
};

TEST_F(RotateRun, TurnedAndMirroredPagesRender) {
    const auto in = dir / "a4.pdf";
    test::write_bytes(in, a4_with_corner(1));
    // "rot~0" is a quarter turn, not "leave as is", which is why the width and height below are
    // swapped.
    auto run = scripts::run_step_on_each(tools, "rotate", "rot~0", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    EXPECT_EQ(run.reports[0].text, "Rotated a4_rotated.pdf file created.");
    EXPECT_QPDF_CHECK_OK(dir / "a4_rotated.pdf");
    // At 72 dots per inch one point is one pixel, so the 595 by 842 page turns into an image of
    // 842 by 595.
    auto page = test::render_page(dir / "a4_rotated.pdf", 1, 72);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 842);
    EXPECT_EQ(page->height, 595);
    // Turned a quarter clockwise, the top-left corner goes to the top right.
    auto corner = [](const test::rendered_page& p, int x, int y) {
        // Pixels lie row after row from the top, three bytes each with no padding between rows, so
        // the offset is (y * width + x) * 3.
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
            3;
        return test::rgb{static_cast<unsigned char>(p.pixels[at]),
                         static_cast<unsigned char>(p.pixels[at + 1]),
                         static_cast<unsigned char>(p.pixels[at + 2])};
    };
    // Black and red differ in the red channel alone, near 0 against near 255, and the thresholds
    // leave room for rendering differences. The sample points lie 30 pixels in from the edges,
    // well inside the square's 10 to 60.
    EXPECT_LT(corner(*page, 842 - 30, 30).r, 40);
    EXPECT_GT(corner(*page, 30, 30).r, 200);

    // The horizontal mirror also takes the square to the top right, but the page keeps its 595 by
    // 842 size, which tells it apart from the turn. The output name ends in _flipped instead of
    // _rotated.
    run = scripts::run_step_on_each(tools, "rotate", "rotate_flip~0,1|hor_ver~1,0", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok);
    EXPECT_QPDF_CHECK_OK(dir / "a4_flipped.pdf");
    page = test::render_page(dir / "a4_flipped.pdf", 1, 72);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 595);
    EXPECT_EQ(page->height, 842);
    EXPECT_LT(corner(*page, 595 - 30, 30).r, 40);
    EXPECT_GT(corner(*page, 30, 30).r, 200);
}

// A file of more pages than wait gathered for the output (the rest are
// gathered again as it reaches them): every page turned shows its own
// words and its own stamp's, the last as the first.
TEST_F(RotateRun, EveryPageOfALongFileShowsItsOwnWordsAndStamp) {
    constexpr int pages = 300;
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string fonts = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
    for (int i = 1; i <= pages; ++i) {
        // The stamp's word sits in its own appearance stream, apart from the page content, so it
        // is lost or misplaced if the annotation is not carried to the right new page. The
        // rectangle is 200 by 40 like the /BBox, so the appearance is not scaled.
        const int look = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] " + fonts,
                                      "BT /F1 12 Tf 5 15 Td (STAMP" + std::to_string(i) + ") Tj ET");
        const int stamp =
            b.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect [100 100 300 140] /AP << /N " +
                         std::to_string(look) + " 0 R >> >>");
        b.add_page({.media = test::box{0, 0, 595, 842},
                    .content = "BT /F1 24 Tf 72 720 Td (PAGE" + std::to_string(i) + ") Tj ET",
                    .extra = fonts + " /Annots [" + std::to_string(stamp) + " 0 R]"});
    }
    const auto in = dir / "long.pdf";
    test::write_bytes(in, b.build());
    const auto run = scripts::run_step_on_each(tools, "rotate", "rot~0", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(dir / "long_rotated.pdf");
    const test::file_words words = test::words_of(dir / "long_rotated.pdf");
    ASSERT_EQ(words.pages.size(), static_cast<std::size_t>(pages));
    for (int i = 1; i <= pages; ++i) {
        std::vector<std::string> shown;
        for (const test::placed_word& w : words.pages[static_cast<std::size_t>(i - 1)])
            shown.push_back(w.text);
        // Sorting makes the order in which the words are found irrelevant; PAGE sorts before
        // STAMP, as in the expected list. The whole list is compared, so a word from another page
        // fails as surely as a missing one.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> own{"PAGE" + std::to_string(i), "STAMP" + std::to_string(i)};
        EXPECT_EQ(shown, own) << "page " << i;
    }
}

// The outline item to the second page opens the second new page, as qpdf
// follows it and as its /Dest reads through the written file; the file is
// numbered from 1 without gaps.
TEST_F(RotateRun, BookmarksFollowTheNewPagesNumberedWithoutGaps) {
    test::pdf_builder b;
    for (int i = 0; i < 2; ++i) b.add_page({});
    // The outline and its item refer to each other, so both numbers have to be reserved before
    // either object can be written.
    const int outline = b.reserve();
    const int item = b.reserve();
    b.set_object(outline, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                              std::to_string(item) + " 0 R /Count 1 >>");
    // The destination names the page by its object number. The rotated file has new page objects,
    // so a reference copied over unchanged would no longer lead to the second page.
    b.set_object(item, "<< /Title (Two) /Parent " + std::to_string(outline) + " 0 R /Dest [" +
                           std::to_string(b.page_numbers()[1]) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outline) + " 0 R");
    const auto in = dir / "marks.pdf";
    test::write_bytes(in, b.build());
    app_state state;
    state.ignore_bookmarks = false;
    rotate_engine e(state);
    ASSERT_TRUE(e.analyze(test::read_bytes(in), user));
    ASSERT_TRUE(e.write_pdf(in, {}, user).written);
    const auto out = dir / "marks_rotated.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const auto json = test::qpdf_json(out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 2u);
    ASSERT_EQ((*json)["outlines"].items.size(), 1u);
    EXPECT_EQ((*json)["outlines"].items[0]["title"].text, "Two");
    // qpdf counts this position from 1, so 2 is the second page.
    EXPECT_EQ((*json)["outlines"].items[0]["destpageposfrom1"].number, 2);
    // The same link is followed by hand, from the trailer through /Root, /Outlines and /First to
    // /Dest, whose two items are the page reference and /Fit.
    const auto& root = test::qpdf_object(*json, test::qpdf_object(*json, "trailer")["/Root"].text);
    const auto& first = test::qpdf_resolved(*json, test::qpdf_resolved(*json, root["/Outlines"])["/First"]);
    ASSERT_EQ(first["/Dest"].items.size(), 2u);
    EXPECT_EQ(test::page_position(*json, first["/Dest"].items[0].text), 2);
    EXPECT_EQ(test::numbering_faults(out), std::vector<std::string>{});
}

TEST_F(RotateRun, LandscapeOfATurnedPageAndReplayedBytes) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 612, 792};
    // The upright 612 by 792 box with /Rotate 90 is displayed as 792 by 612, so the page rule has
    // to go by the displayed shape, not by the box alone.
    p.rotate = 90;
    b.add_page(p);
    const auto in = dir / "turned.pdf";
    test::write_bytes(in, b.build());
    const auto run = scripts::run_step_on_each(tools, "rotate", "sides~0,0,0,0,0,1", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok);
    // The bytes are read before the second run, because that run gets the same input and may write
    // to the same path.
    const std::string bytes = test::read_bytes(run.reports[0].output);
    // Displayed landscape: Portrait turns it, by 270.
    EXPECT_NE(bytes.find("/MediaBox [0 0 792 612]"), std::string::npos);
    // The old 90 is taken up in the new box of 792 by 612, so the new angle stands alone. Adding
    // the two would give 360, which is no turn at all.
    EXPECT_NE(bytes.find("/Rotate 270>>"), std::string::npos);
    const auto again = scripts::run_step_on_each(tools, "rotate", "sides~0,0,0,0,0,1", {in}, user);
    EXPECT_EQ(test::read_bytes(again.reports.at(0).output), bytes);
}

}  // namespace
}  // namespace orvane
