/*
 * Checks how album pages are placed on a grid of rows and columns, from the cell order up to the
 * finished PDF. The first tests work on plain values: page order, the choice of a grid run, and
 * the reading of the two fields. The later ones take JPEGs into an album list, run the grid into a
 * temporary folder and examine the resulting bytes, with outside PDF programs as a second opinion.
 * Many expected strings hold object numbers, which follow from the writing order: objects up to 7
 * come first, then a logo if there is one, the images, and a page and its content for each grid
 * page.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tools/album/album_grid.h"

namespace orvane {

namespace {

// Both ends are included, so range(1, 3) gives "1", "2", "3".
std::vector<std::string> range(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST(AlbumGrid, CellOrder) {
    struct grid_case {
        std::vector<std::string> pages;
        int rows, columns;
        std::vector<std::string> entries;
    };
    // The number of grid pages is the page count divided by the cells, rounded up, and each cell
    // takes that many consecutive pages. With 20 pages on 2x3 that is 4, so the cells start at 1,
    // 5, 9, 13, 17 and 21; the last is beyond the list and becomes 0. Every second grid page is a
    // back: its rows are reversed, turning 2 6 10 into 10 6 2, so that each page lies behind its
    // predecessor when the sheet is turned.
    const std::vector<grid_case> cases{
        {range(1, 16), 2, 2, {"1 5 9 13", "6 2 14 10", "3 7 11 15", "8 4 16 12"}},
        {range(1, 20), 2, 3, {"1 5 9 13 17 0", "10 6 2 0 18 14", "3 7 11 15 19 0", "12 8 4 0 20 16"}},
        {{"4", "9", "2", "7"}, 1, 2, {"4 2", "7 9"}},
        {{}, 2, 2, {}},
        {range(1, 6), 1, 2, {"1 4", "5 2", "3 6"}},
        {range(1, 2), 1, 2, {"1 2"}},
        {range(1, 3), 2, 2, {"1 2 3 0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(album_grid_cells(c.pages, {c.rows, c.columns}), c.entries) << c.rows << "x" << c.columns;
    }
}

// The fields are compared as text, not as numbers: "1" asks for no grid, but "01" and " 1" do.
// Even "x" asks for one, which leaves it to read_album_grid to refuse the value.
TEST(AlbumGrid, WhichRunTheFieldsAsk) {
    for (const auto& [r, c] :
         std::vector<std::pair<std::string, std::string>>{{"", ""}, {"", "1"}, {"1", "1"}})
        EXPECT_FALSE(album_grid_wanted(r, c)) << r << "," << c;
    for (const auto& [r, c] :
         std::vector<std::pair<std::string, std::string>>{{"1", "2"}, {"01", ""}, {" 1", ""}, {"", "x"}})
        EXPECT_TRUE(album_grid_wanted(r, c)) << r << "," << c;
}

TEST(AlbumGrid, OnlyWholeRowsAndColumnsOfOneOrMore) {
    EXPECT_TRUE(read_album_grid("2", "3"));
    // The last pair is a whole number above zero, so its refusal shows that there is an upper
    // limit too.
    for (const auto& [r, c] : std::vector<std::pair<std::string, std::string>>{
             {"", "2"}, {"0", "2"}, {"2", "1.5"}, {"-1", "2"}, {"x", "2"}, {"2", "999999999"}}) {
        EXPECT_FALSE(read_album_grid(r, c)) << r << "," << c;
    }
}

}  // namespace

}  // namespace orvane

#include <filesystem>
#include <functional>

#include "images/jpeg_fixtures.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_engine.h"
#include "tools/album/album_grid_run.h"
#include "tools/album/album_marks.h"

namespace orvane {

namespace {

TEST(AlbumGrid, ContentOfATwoColumnSpread) {
    // Both entries use image 0, which is 576 wide and spans two columns, as its parts 1 and 2.
    // Each cell is 288 wide and clips to itself. The right cell moves its origin to 288 and the
    // image back by 288, which brings the second half of the picture into view.
    album_grid_cell_image left{0, 576, 432, 2, 1, ""};
    album_grid_cell_image right{0, 576, 432, 2, 2, ""};
    const std::string t = album_grid_content({left, right}, 2, 288, 432, "0 0 0 .2 k 0 0 576 432 re f\r");
    EXPECT_EQ(t,
              "0 0 0 .2 k 0 0 576 432 re f\r"
              "q 1 0 0 1 0.000 0.000 cm \rq 0 0 288 432 re W n\r"
              "q /Perceptual ri 1 0 0 1 0.000 0.000 cm 576 0 0 432 0 0 cm /Im0 Do Q\r Q Q\r"
              "q 1 0 0 1 288.000 0.000 cm \rq 0 0 288 432 re W n\r"
              "q /Perceptual ri 1 0 0 1 -288.000 0.000 cm 576 0 0 432 0 0 cm /Im0 Do Q\r Q Q\r");
    EXPECT_EQ(t.size(), 275u);
}

TEST(AlbumGrid, FourImagesOnATwoByTwoGrid) {
    test::temp_folder tmp;
    const char* colours[] = {"1 0 0 rg", "0 1 0 rg", "0 0 1 rg", "1 1 0 rg"};
    std::vector<std::filesystem::path> jpegs;
    for (int i = 0; i < 4; ++i) {
        test::pdf_builder b;
        test::page_spec page;
        // At 72 dpi a box of 20 by 28 points becomes 20 by 28 pixels, the same 5:7 shape as the
        // album page of 100 by 140 mm, so the picture fills its cell without a change of
        // proportion.
        page.media = test::box{0, 0, 20, 28};
        page.content = std::string(colours[i]) + " 0 0 20 28 re f";
        b.add_page(page);
        const auto pdf = tmp / ("c" + std::to_string(i) + ".pdf");
        test::write_bytes(pdf, b.build());
        ASSERT_EQ(test::run_program({"pdftoppm", "-jpeg", "-r", "72", "-singlefile", pdf.string(),
                                     (tmp / ("c" + std::to_string(i))).string()})
                      .exit_code,
                  0);
        jpegs.push_back(tmp / ("c" + std::to_string(i) + ".jpg"));
    }
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.min_res = "";
    list.intake(jpegs, o, user, true);
    for (int r = 0; r < 4; ++r) {
        list.set_cell(r, 1, "100");
        list.set_cell(r, 2, "140");
    }
    album_settings s;
    s.sh_wd = "210";
    s.sh_ht = "297";
    s.alb_wd = "100";
    s.alb_ht = "140";
    s.rows = "2";
    s.columns = "2";
    std::vector<std::string> saved;
    // The callback supplies just the base name. The run adds the page selection, giving
    // grid_All.pdf, and puts the file in the folder of the images.
    album_run_ports ports{user, [](const std::string&) { return std::string("grid"); }};
    ASSERT_TRUE(album_grid_run(s, list, "mm", saved, ports).finished);
    const auto out = tmp / "grid_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const std::string bytes = test::read_bytes(out);
    // Four images take objects 8 to 11, so the one grid page is object 12.
    EXPECT_NE(bytes.find("/Count 1 /Kids [\r12 0 R]"), std::string::npos);
    EXPECT_NE(bytes.find("/MediaBox [0 0 595.275591 841.889764]"), std::string::npos);
    const auto page = test::render_page(out, 1, 72);
    ASSERT_TRUE(page);
    // Cell order "1 2 3 4": row 1 at the foot of the sheet, column 1 at the left.
    const test::rgb c1 = page->at_point(140, 200), c2 = page->at_point(420, 200);
    // The four points lie well inside the four quarters of the sheet, whose middle is near (298,
    // 421). The limits of 200 and 80 leave room for the colour shifts of JPEG compression.
    const test::rgb c3 = page->at_point(140, 600), c4 = page->at_point(420, 600);
    EXPECT_GT(c1.r, 200);
    EXPECT_LT(c1.g, 80);
    EXPECT_GT(c2.g, 200);
    EXPECT_LT(c2.r, 80);
    EXPECT_GT(c3.b, 200);
    EXPECT_LT(c3.r, 80);
    EXPECT_GT(c4.r, 200);
    EXPECT_GT(c4.g, 200);
    EXPECT_LT(c4.b, 80);

    // Rows or columns that make no grid stop the run before anything is written.
    std::filesystem::remove(out);
    // The earlier output and messages are cleared around this change, so what the checks find can
    // come from the refused run alone.
    s.rows = "0";
    user.messages.clear();
    EXPECT_FALSE(album_grid_run(s, list, "mm", saved, ports).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Invalid grid."});
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Two images on a grid of one row by two columns: row 0 one album page, row
// 1 split over pages 2 and 3. The cell order gives "1 3" and "0 2".
class AlbumGridFile : public ::testing::Test {
protected:
    AlbumGridFile() {
        test::write_bytes(tmp / "a.jpg", test::made_jpeg({"-jpeg", "-r", "144"}));
        test::write_bytes(tmp / "b.jpg", test::made_jpeg({"-jpeg", "-r", "144"}));
        album_list_options o;
        o.min_res = "";
        list.intake({tmp / "a.jpg", tmp / "b.jpg"}, o, user, true);
        // The second image now takes two album pages. Three pages on two cells make two grid
        // pages, which is where the 0 in the second one comes from.
        list.set_cell(1, 4, "2");
        list.show_pages();
        s.sh_wd = "210";
        s.sh_ht = "297";
        s.alb_wd = "100";
        s.alb_ht = "140";
        s.rows = "1";
        s.columns = "2";
    }
    // Runs the grid with the fixture's present settings and returns the bytes of the file. It can
    // be called again after a setting is changed, and a file of the same name is then replaced.
    // The checks are EXPECT ones because a fatal ASSERT cannot be used in a function that returns
    // a value.
    std::string run() {
        std::vector<std::string> saved;
        album_run_ports ports{user, [](const std::string&) { return std::string("grid"); }};
        ports.fill_variables = fill;
        EXPECT_TRUE(album_grid_run(s, list, "mm", saved, ports).finished);
        const auto out = tmp / album_file_name("grid", s.select_pages).value_or("");
        EXPECT_QPDF_CHECK_OK(out);
        return test::read_bytes(out);
    }

    // Declared first, so it is destroyed last, after the list and the settings that hold paths
    // into it.
    test::temp_folder tmp;
    test::recording_user_port user;
    album_list list;
    album_settings s;
    // Empty unless a test sets it; run() copies it into the ports, so it has to be set before the
    // call.
    std::function<std::string(const std::string&, const std::string&)> fill;
};

TEST_F(AlbumGridFile, PageTreeAndPageObjects) {
    const std::string bytes = run();
    // The images are objects 8 and 9. Each page is followed by its content, hence pages 10 and 12
    // with contents 11 and 13.
    EXPECT_NE(bytes.find("2 0 obj\r<</Type /Pages /Count 2 /Kids [\r10 0 R 12 0 R]>>\rendobj"),
              std::string::npos);
    EXPECT_NE(bytes.find("10 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 595.275591 841.889764] "
                         "/TrimBox [0 0 595.275591 841.889764] "
                         "/Resources <</Font <</Tpage 5 0 R>> /XObject <</Im0 8 0 R /Im1 9 0 R >> "
                         "/ProcSet [/PDF /ImageC]>> /Contents [11 0 R ]>>\rendobj"),
              std::string::npos);
    // The back lists only the image it shows, once for its one cell.
    EXPECT_NE(bytes.find("12 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 595.275591 841.889764] "
                         "/TrimBox [0 0 595.275591 841.889764] "
                         "/Resources <</Font <</Tpage 5 0 R>> /XObject <</Im1 9 0 R >> "),
              std::string::npos);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(AlbumGridFile, TableAndTrailer) {
    const std::string bytes = run();
    // The leading CR keeps the search from stopping at the "xref" inside "startxref". If nothing
    // is found, npos + 1 wraps to 0, which the next check catches.
    const std::size_t xref = bytes.rfind("\rxref\r") + 1;
    ASSERT_GT(xref, 0u);
    // Objects 1 to 13, object 0 the head of the free list; every entry 20 bytes.
    const std::string head = "xref\r0 14\n0000000000 65535 f \r0000000009 00000 n \r";
    ASSERT_EQ(bytes.substr(xref, head.size()), head);
    EXPECT_EQ(bytes.substr(9, 8), "1 0 obj\r");
    // Object 3 directly follows object 1, because object 2, the page tree, is written later.
    EXPECT_EQ(bytes.substr(56, 8), "3 0 obj\r");
    // "xref", CR, "0 14" and LF are 10 bytes, so the entries start there and entry n is 20 * n
    // further on.
    const std::size_t entries = xref + 10;
    for (int n = 0; n < 14; ++n) {
        const std::string entry = bytes.substr(entries + 20 * n, 20);
        ASSERT_EQ(entry.back(), '\r') << n;
        if (n == 0) continue;
        // Each offset points at its own object, the page tree's too, though
        // it follows the images in the file.
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(bytes.substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj") << n;
    }
    const std::string tail =
        "trailer\r<</Size 14 /Root 1 0 R>>\rstartxref\r" + std::to_string(xref) + "\r%%EOF";
    EXPECT_EQ(bytes.substr(entries + 20 * 14), tail);

    // "Combine JPEGs" plays no part: the same file either way.
    s.combine_jpegs = false;
    EXPECT_EQ(run(), bytes);
}

TEST_F(AlbumGridFile, LogoIsWrittenButNeverListed) {
    s.logo = (tmp / "a.jpg").string();
    const std::string bytes = run();
    // The logo takes number 8 and moves everything after it up by one: images 9 and 10, pages 11
    // and 13, size 15.
    EXPECT_NE(bytes.find("\r8 0 obj\r<</Subtype /Image"), std::string::npos);
    EXPECT_NE(bytes.find("/Kids [\r11 0 R 13 0 R]"), std::string::npos);
    EXPECT_NE(bytes.find("/XObject <</Im0 9 0 R /Im1 10 0 R >> "), std::string::npos);
    EXPECT_EQ(bytes.find(" 8 0 R"), std::string::npos);
    EXPECT_NE(bytes.find("<</Size 15 /Root 1 0 R>>"), std::string::npos);
    EXPECT_EQ(test::mutool_draw(tmp / "grid_All.pdf").exit_code, 0);
}

TEST_F(AlbumGridFile, JobDataFillsTheTemplate) {
    std::vector<std::string> asked;
    fill = [&](const std::string& title, const std::string& text) {
        asked.push_back(title + "|" + text);
        return std::string("Order 42");
    };
    s.desc = "Order {No}";
    const std::string bytes = run();
    // The callback gets the title and the unfilled template, and its answer replaces s.desc. That
    // is why the second run below finds no braces and asks nothing.
    EXPECT_EQ(asked, std::vector<std::string>{"Data for Job Description|Order {No}"});
    EXPECT_EQ(s.desc, "Order 42");
    // The grid pages print no description.
    EXPECT_EQ(bytes.find("Order"), std::string::npos);
    // No braces, no form.
    run();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(AlbumGridFile, WithoutASheetEachPageTakesTheAlbumSize) {
    s.sh_wd.clear();
    s.sh_ht.clear();
    const std::string bytes = run();
    // One album page per grid page, every selected page drawn once.
    EXPECT_NE(bytes.find("/Type /Pages /Count 3 "), std::string::npos);
    // 100 mm is 100 / 25.4 * 72 = 283.464567 points, and 140 mm is 396.850394.
    EXPECT_NE(bytes.find("/MediaBox [0 0 283.464567 396.850394]"), std::string::npos);
    EXPECT_EQ(test::run_program({"qpdf", "--show-npages", (tmp / "grid_All.pdf").string()}).output, "3\n");
}

TEST_F(AlbumGridFile, TheEngineRunsTheGridWhenTheFieldsAskForIt) {
    app_state state;
    album_tool_engine engine(state);
    // The engine gets copies of the fixture's settings and list. Its own check of the rows and
    // columns must choose the grid: the count of 2 is that of the grid pages, while the list has
    // three album pages.
    engine.settings() = s;
    engine.list() = list;
    const auto r = engine.run(user, [](const std::string&) { return std::string("grid"); });
    ASSERT_EQ(r.written, std::vector<std::filesystem::path>{tmp / "grid_All.pdf"});
    EXPECT_QPDF_CHECK_OK(tmp / "grid_All.pdf");
    EXPECT_NE(test::read_bytes(tmp / "grid_All.pdf").find("/Type /Pages /Count 2 "), std::string::npos);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(AlbumGridFile, AFileThatCannotBeWrittenIsNamed) {
    // A folder with the output's name makes the write fail. The run is called directly here
    // because run() expects it to finish.
    std::filesystem::create_directory(tmp / "grid_All.pdf");
    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string&) { return std::string("grid"); }};
    const auto r = album_grid_run(s, list, "mm", saved, ports);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("grid_All.pdf"), std::string::npos) << user.messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "grid_All.pdf"));
    // Counts what is not a source image. The folder itself is the one allowed entry, so a partly
    // written file left behind would raise the count to 2.
    std::size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        left += e.path().extension() != ".jpg";
    EXPECT_EQ(left, 1u);
}

TEST_F(AlbumGridFile, FloodFillTakesASoundColourOnly) {
    // The flood covers the A4 sheet's box to its exact points (210 and
    // 297 mm are 595.2755906 and 841.8897638 pt), as the box is written.
    s.flood = true;
    s.fill_col = "0 0.5 0 0";
    EXPECT_NE(run().find("0 0.5 0 0 k 0 0 595.275591 841.889764 re f\r"), std::string::npos);
    // A colour that is no four numbers from 0 to 1 would break the content.
    s.fill_col = "0 0 0 1) Tj";
    const std::string bytes = run();
    EXPECT_NE(bytes.find("0 0 0 1 k 0 0 595.275591 841.889764 re f\r"), std::string::npos);
    EXPECT_EQ(bytes.find("1) Tj"), std::string::npos);
}

TEST_F(AlbumGridFile, OpaMarksOnTheGridPagesListed) {
    s.opa = true;
    s.ex_pages = "2";
    s.s_margin = "10";
    s.t_margin = "10";
    s.opa_dia = "5";
    s.w_margin = "2";
    const std::string bytes = run();
    // The expected marks come from the same function with the sheet size and the margins set
    // above, so this test is about where they are placed, not how they are drawn.
    const std::string marks = album_opa_circles({"210", "297", "10", "10", "5", "2", geometry::unit::mm});
    const std::size_t at = bytes.find("\r" + marks);
    ASSERT_NE(at, std::string::npos);
    // Only grid page 2, whose content is object 13, carries them.
    EXPECT_GT(at, bytes.find("13 0 obj"));
    // The marks begin at at + 1, after the CR, so searching from at + 2 passes over the copy
    // already found and would meet a second one.
    EXPECT_EQ(bytes.find(marks, at + 2), std::string::npos);
    EXPECT_EQ(test::mutool_draw(tmp / "grid_All.pdf").exit_code, 0);
}

TEST_F(AlbumGridFile, EmptyCellsForPagesBeyondTheListAndBlankRows) {
    // The list ends at page 3, so page 9 gives an empty cell. Both cells fit on one grid page,
    // which is object 9 because just image 8 is written, and the comma becomes an underscore in
    // the file name.
    s.select_pages = "1,9";
    std::string bytes = run();
    EXPECT_NE(bytes.find("/Count 1 /Kids [\r9 0 R]"), std::string::npos);
    EXPECT_NE(bytes.find("/XObject <</Im0 8 0 R >> "), std::string::npos);
    EXPECT_EQ(test::mutool_draw(tmp / "grid_1_9.pdf").exit_code, 0);

    // Blank rows: with "No blanks" the run stops before anything is written;
    // with blanks asked for their cells stay empty.
    album_list_options o;
    o.min_res = "";
    o.blanks = 3;
    o.alb_wd = "100";
    o.alb_ht = "140";
    // A new list drops the fixture's two images, so having more than one row after taking in a
    // single JPEG proves that blank rows were added.
    list = album_list();
    list.intake({tmp / "a.jpg"}, o, user, true);
    ASSERT_GT(list.rows().size(), 1u);
    s.select_pages = "All";
    std::filesystem::remove(tmp / "grid_All.pdf");
    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string&) { return std::string("grid"); }};
    EXPECT_FALSE(album_grid_run(s, list, "mm", saved, ports).finished);
    EXPECT_FALSE(std::filesystem::exists(tmp / "grid_All.pdf"));
    s.blanks = 3;
    bytes = run();
    EXPECT_NE(bytes.find("/XObject <</Im"), std::string::npos);
    EXPECT_EQ(test::mutool_draw(tmp / "grid_All.pdf").exit_code, 0);
}

}  // namespace

}  // namespace orvane
