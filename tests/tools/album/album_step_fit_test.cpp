// The album's headless step builds its list as the window's intake does
// from the recorded settings, and no page loses part of its photo.

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings_line.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_engine.h"
#include "tools/album/album_frames.h"
#include "tools/album/album_run.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct AlbumStep : ::testing::Test {
    test::temp_folder tmp;
    test::recording_user_port user;
    app_state state;

    void SetUp() override {
        // 300 x 200 and 200 x 300 pixels at 72 ppi: 105.83 x 70.56 mm and
        // 70.56 x 105.83 mm, neither in the album's proportion.
        for (const char* name : {"c.jpg", "a.jpg"})
            test::write_bytes(tmp / name, test::framed_jpeg(300, 200, 72));
        test::write_bytes(tmp / "b.jpg", test::framed_jpeg(200, 300, 72));
    }
    scripts::tool_run_result step(const std::string& line) {
        return run_album_step(base::settings_line::parse(line), {tmp / "c.jpg", tmp / "a.jpg", tmp / "b.jpg"},
                              state, user);
    }
    std::vector<test::page_size> pages() { return test::pdfinfo_page_sizes(tmp / "album_All.pdf"); }
};

// Within a fifth of a point: the list holds its sizes to two decimals.
bool near(double a, double b) { return std::fabs(a - b) < 0.2; }

// An album of 200 x 150 mm with Auto Size : 1+1+1: every page is the album
// size when the step says the album size is kept, and the album's width
// with the photo's proportion when it is not; the headless host answers
// No where the step records no answer.
TEST_F(AlbumStep, AnAlbumSizeGivesAlbumSizePages) {
    const std::string album =
        "combine_jpegs~1|album_name~album|unit_menu~0|alb_wd~200|alb_ht~150|auto_size~2";
    ASSERT_FALSE(step(album + "|keep_album_size~1").outputs.empty()) << user.messages.front();
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    ASSERT_EQ(pages().size(), 3u);
    for (const auto& p : pages()) {
        EXPECT_TRUE(near(p.width, 566.93)) << p.width;
        EXPECT_TRUE(near(p.height, 425.20)) << p.height;
    }
    EXPECT_TRUE(user.questions.empty());

    fs::remove(tmp / "album_All.pdf");
    ASSERT_FALSE(step(album).outputs.empty());
    EXPECT_EQ(user.questions, std::vector<std::string>{"Do you want to maintain Album size ?"});
    const auto kept = pages();
    ASSERT_EQ(kept.size(), 3u);
    // 300 x 200 fitted to the width, 200 x 300 to the height.
    EXPECT_TRUE(near(kept[0].width, 566.93) && near(kept[0].height, 377.95))
        << kept[0].width << " " << kept[0].height;
    EXPECT_TRUE(near(kept[2].width, 283.46) && near(kept[2].height, 425.20))
        << kept[2].width << " " << kept[2].height;
}

// Blank pages front and back and the sort by name, as the window's intake
// gives them: five pages, the blanks first (their empty names sort first)
// and the photos by name.
TEST_F(AlbumStep, BlanksAndNameSortAreTheIntakes) {
    ASSERT_FALSE(step("combine_jpegs~1|album_name~album|unit_menu~0|alb_wd~200|alb_ht~150|auto_size~2|"
                      "keep_album_size~2|blanks~1|name_sort~1|desc~[filename]|desc_margin~10")
                     .outputs.empty());
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    ASSERT_EQ(pages().size(), 5u);
    const test::file_words words = test::words_of(tmp / "album_All.pdf");
    ASSERT_EQ(words.pages.size(), 5u);
    std::vector<std::string> names;
    for (const auto& page : words.pages) names.push_back(page.empty() ? "" : page.front().text);
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "a.jpg", "b.jpg", "c.jpg"}));
}

// A sheet and no album size: a 72-ppi photo of 1200 x 800 pixels is 423 x
// 282 mm, larger than A4. The step fits it into the sheet's room, so the
// photo shows whole, with its cut marks and description, on every page.
TEST_F(AlbumStep, ASheetWithoutAnAlbumSizeHoldsEveryPhotoWhole) {
    test::write_bytes(tmp / "big.jpg", test::framed_jpeg(1200, 800, 72));
    test::write_bytes(tmp / "tall.jpg", test::framed_jpeg(800, 1200, 72));
    const auto r = run_album_step(
        base::settings_line::parse("combine_jpegs~1|album_name~album|unit_menu~0|sh_wd~210|sh_ht~297|"
                                   "desc~[filename]|desc_margin~8|bind_margin~5"),
        {tmp / "big.jpg", tmp / "tall.jpg"}, state, user);
    ASSERT_FALSE(r.outputs.empty()) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    const test::file_words words = test::words_of(tmp / "album_All.pdf");
    const char* names[] = {"big.jpg", "tall.jpg"};
    const double aspects[] = {test::framed_aspect(1200, 800), test::framed_aspect(800, 1200)};
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const auto shown = test::render_page(tmp / "album_All.pdf", page, 24);
        ASSERT_TRUE(shown);
        const test::framed_view v = test::view_framed(*shown);
        EXPECT_TRUE(v.left && v.right && v.top && v.bottom);
        EXPECT_NEAR(static_cast<double>(v.green_width) / v.green_height, aspects[page - 1], 0.05);
        EXPECT_GT(v.marks, 0);
        const test::word_box box = test::find_word(tmp / "album_All.pdf", page, names[page - 1]);
        EXPECT_GT(box.x_min, 0);
        EXPECT_GT(box.y_min, 0);
        EXPECT_LT(box.x_max, 595.28);
        EXPECT_LT(box.y_max, 841.89);
    }
}

// A row the user typed a size into keeps it; when that size is larger than
// its page, the run is refused, naming the row, and nothing is written.
TEST_F(AlbumStep, ARowTypedLargerThanItsPageIsRefusedByName) {
    album_tool_engine album(state);
    album_settings& s = album.settings();
    s.sh_wd = "210";
    s.sh_ht = "297";
    album.take_jpegs({tmp / "a.jpg", tmp / "b.jpg"}, album_intake_kind::dialog, user);
    album.list().edit_cell(1, 1, "300");
    album.list().rescale(1, 1);
    const auto run = album.start(user, [](const std::string&) { return std::string("album"); });
    EXPECT_FALSE(run.finished);
    EXPECT_FALSE(fs::exists(tmp / "album_All.pdf"));
    ASSERT_FALSE(user.messages.empty());
    EXPECT_NE(user.messages.back().find("Row 2 (b.jpg)"), std::string::npos) << user.messages.back();
    EXPECT_EQ(user.messages.back().find("a.jpg"), std::string::npos) << user.messages.back();

    // The rows follow a sheet typed after them, except the typed one.
    s.sh_wd = "100";
    s.sh_ht = "100";
    ASSERT_TRUE(album.refit());
    EXPECT_FALSE(album.refit());
    const auto& rows = album.list().rows();
    EXPECT_TRUE(
        album_row_fits(rows[0], *album_page_room_of(s, geometry::unit::mm), true, geometry::unit::mm));
    EXPECT_EQ(rows[1].cells[1], "300");
}

// A size typed into a row travels in the step: the headless step draws that
// row's page at the typed size and the others as before. Row 2 is a.jpg,
// typed to 100 x 50 mm, 283.46 x 141.73 points.
TEST_F(AlbumStep, ASizeTypedIntoARowIsDrawnAtThatSize) {
    const std::string album =
        "combine_jpegs~1|album_name~album|unit_menu~0|alb_wd~200|alb_ht~150|auto_size~2|keep_album_size~2";
    ASSERT_FALSE(step(album + "|row_sizes~2\t100\t50\t72\t1").outputs.empty()) << user.messages.front();
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    const auto typed = pages();
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_TRUE(near(typed[0].width, 566.93) && near(typed[0].height, 377.95));
    EXPECT_TRUE(near(typed[1].width, 283.46) && near(typed[1].height, 141.73))
        << typed[1].width << " " << typed[1].height;
    EXPECT_TRUE(near(typed[2].width, 283.46) && near(typed[2].height, 425.20));
    // Only the rows the fit met are told of: a.jpg's size was the user's.
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.front(),
              "WARNING : c.jpg not in Proportion.\rWARNING : b.jpg not in Proportion.");
}

// Photos listed before the album size is set: the rows follow the size
// quietly, and the run asks what the intake would have asked, after the
// warnings, before its own question. The answer goes into the step, whose
// replay writes the same bytes.
TEST_F(AlbumStep, PhotosBeforeTheAlbumSizeAreAskedAboutAtTheRun) {
    album_tool_engine album(state);
    album_settings& s = album.settings();
    s.album_name = "album";
    album.take_jpegs({tmp / "c.jpg", tmp / "a.jpg", tmp / "b.jpg"}, album_intake_kind::dialog, user);
    s.alb_wd = "200";
    s.alb_ht = "150";
    s.auto_size = 2;
    ASSERT_TRUE(album.refit());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(user.questions.empty());
    user.answers = {true, true};
    const auto run = album.start(user, [](const std::string&) { return std::string("album"); });
    ASSERT_TRUE(run.finished);
    // One warning for each of the six lines shown, two for each photo.
    EXPECT_EQ(user.questions, (std::vector<std::string>{"Do you want to maintain Album size ?",
                                                        "There are 6 warnings. Proceed ?"}));
    // Kept at the album size, each photo is stretched over 200 x 150 mm:
    // 300 x 200 pixels are drawn at 38.1 ppi across and 33.9 down, 200 x
    // 300 at 25.4 across and 50.8 down; the lower is the figure.
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{
                  "WARNING : c.jpg not in Proportion.\rWARNING : a.jpg not in Proportion.\r"
                  "WARNING : b.jpg not in Proportion.",
                  "WARNING : c.jpg has a Low Resolution of 34\rWARNING : a.jpg has a Low Resolution of 34\r"
                  "WARNING : b.jpg has a Low Resolution of 25",
                  "PDF album_All.pdf created with 3 pages."}));
    EXPECT_EQ(s.keep_album_size, 1);
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    for (const auto& p : pages()) EXPECT_TRUE(near(p.width, 566.93) && near(p.height, 425.20));

    const std::string recorded = test::read_bytes(tmp / "album_All.pdf");
    fs::remove(tmp / "album_All.pdf");
    test::recording_user_port replaying;
    ASSERT_FALSE(run_album_step(base::settings_line::parse(album_settings_line(s)),
                                {tmp / "c.jpg", tmp / "a.jpg", tmp / "b.jpg"}, state, replaying)
                     .outputs.empty());
    EXPECT_TRUE(replaying.questions.empty());
    EXPECT_EQ(test::read_bytes(tmp / "album_All.pdf"), recorded);
}

// The figure each row shows is the resolution its photo is drawn at in
// the written album, as poppler measures it on the page (pdfimages' x-ppi
// and y-ppi, the lower of the two), in every fit: stretched to the album
// size under Fit to Page, in its own proportions under Fill Color, and
// stretched over its cell on a grid, which draws every photo so whatever
// the fit.
TEST_F(AlbumStep, EachRowShowsTheResolutionItsPhotoIsDrawnAt) {
    const struct {
        int fit;
        const char* columns;
        std::vector<std::string> figures;
    } cases[] = {
        {0, "", {"34", "34", "25"}},
        {1, "", {"38", "38", "51"}},
        {1, "2", {"34", "34", "25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fit) + " grid " + c.columns);
        album_tool_engine album(state);
        album_settings& s = album.settings();
        s.album_name = "album";
        s.alb_wd = "200";
        s.alb_ht = "150";
        s.auto_size = 2;
        s.fit = c.fit;
        if (*c.columns) {
            s.rows = "1";
            s.columns = c.columns;
        }
        user.answers = {true, true};
        album.take_jpegs({tmp / "c.jpg", tmp / "a.jpg", tmp / "b.jpg"}, album_intake_kind::dialog, user);
        std::vector<std::string> figures;
        for (const auto& row : album.list().rows()) figures.push_back(row.cells[3]);
        ASSERT_TRUE(album.start(user, [](const std::string&) { return std::string("album"); }).finished)
            << testing::PrintToString(user.messages);
        const auto listed = test::run_program({"pdfimages", "-list", (tmp / "album_All.pdf").string()});
        ASSERT_EQ(listed.exit_code, 0) << listed.output;
        std::vector<std::string> drawn;
        std::istringstream lines(listed.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream f(line);
            std::vector<std::string> cols;
            for (std::string col; f >> col;) cols.push_back(col);
            if (cols.size() < 14 || cols[2] != "image") continue;
            const double lower = std::min(std::stod(cols[12]), std::stod(cols[13]));
            drawn.push_back(std::to_string(static_cast<long>(std::lround(lower))));
        }
        EXPECT_EQ(figures, drawn) << listed.output;
        EXPECT_EQ(figures, c.figures);
        std::filesystem::remove(tmp / "album_All.pdf");
        user.messages.clear();
        user.questions.clear();
    }
}

}  // namespace
}  // namespace orvane
