#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "support/recording_user_port.h"
#include "tools/album/album_list.h"
#include "tools/album/album_run.h"

namespace orvane {

namespace {

using pictures = std::vector<std::pair<std::filesystem::path, std::optional<album_picture>>>;

album_picture picture(int w, int h, int res) { return {w, h, res, res}; }

std::vector<std::string> column(const album_list& list, int c) {
    std::vector<std::string> out;
    for (const auto& row : list.rows()) out.push_back(row.cells[c]);
    return out;
}

TEST(AlbumList, ImageRowsGivePrintedSizeAndResolution) {
    struct row_case {
        album_picture p;
        const char* unit;
        std::array<const char*, 3> shown;
    };
    const row_case cases[] = {
        {picture(3000, 2000, 300), "mm", {"254.00", "169.33", "300"}},
        {picture(3000, 2000, 300), "in", {"10.00", "6.67", "300"}},
        {picture(720, 360, 0), "mm", {"254.00", "127.00", "72"}},
        {picture(720, 360, 0), "cm", {"25.40", "12.70", "72"}},
    };
    for (const auto& c : cases) {
        const album_row row = album_image_row("a.jpg", c.p, c.unit, "1", "/x/a.jpg");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row.cells[1 + i], c.shown[i]) << c.unit;
            EXPECT_EQ(row.cells[6 + i], c.shown[i]) << c.unit;
        }
        EXPECT_EQ(row.cells[5], "");
        EXPECT_EQ(row.cells[9], "/x/a.jpg");
    }
}

TEST(AlbumList, DropAppendsBlanksKeepsFilesInStepAndNamesUnreadableFiles) {
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.alb_wd = "200";
    o.alb_ht = "150";
    o.blanks = 1;
    const auto r = list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)},
                                         {"/p/bad.jpg", std::nullopt},
                                         {"/p/b.jpg", picture(720, 360, 0)}},
                                        o, user);
    ASSERT_EQ(list.rows().size(), 4u);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"", "a.jpg", "b.jpg", ""}));
    EXPECT_EQ(list.rows()[0].cells, (std::array<std::string, 10>{"", "200.00", "150.00", "72", "1", "1",
                                                                 "200.00", "150.00", "72", ""}));
    EXPECT_EQ(list.files().size(), 4u);
    EXPECT_TRUE(list.files()[0].empty());
    EXPECT_EQ(list.files()[1], std::filesystem::path("/p/a.jpg"));
    EXPECT_EQ(list.parent_folder(), std::filesystem::path("/p"));
    EXPECT_EQ(user.messages, std::vector<std::string>{"bad.jpg is not a readable JPEG file."});
    EXPECT_EQ(list.total_pages(), 4);
    EXPECT_EQ(list.crow(), 3);
    EXPECT_EQ(r.selected, 0);

    // A second drop adds to the list; the file dialog replaces it.
    o.blanks = 0;
    list.intake_pictures({{"/q/c.jpg", picture(720, 360, 0)}}, o, user);
    EXPECT_EQ(list.rows().size(), 5u);
    EXPECT_EQ(list.crow(), 4);
    list.intake_pictures({{"/q/c.jpg", picture(720, 360, 0)}}, o, user, true);
    EXPECT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.crow(), 0);
    EXPECT_EQ(list.parent_folder(), std::filesystem::path("/q"));
}

// However many of the files dropped are unreadable, one box names them: a
// few lines and a count of the rest.
TEST(AlbumList, UnreadableFilesAreToldInOneShortMessage) {
    struct case_ {
        int unreadable;
        std::vector<std::string> lines;
    };
    const case_ cases[] = {
        {2, {"bad1.jpg is not a readable JPEG file.", "bad2.jpg is not a readable JPEG file."}},
        {6,
         {"bad1.jpg is not a readable JPEG file.", "bad2.jpg is not a readable JPEG file.",
          "bad3.jpg is not a readable JPEG file.", "bad4.jpg is not a readable JPEG file.",
          "bad5.jpg is not a readable JPEG file.", "1 more file is not a readable JPEG file."}},
        {3000,
         {"bad1.jpg is not a readable JPEG file.", "bad2.jpg is not a readable JPEG file.",
          "bad3.jpg is not a readable JPEG file.", "bad4.jpg is not a readable JPEG file.",
          "bad5.jpg is not a readable JPEG file.", "2995 more files are not readable JPEG files."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadable);
        pictures dropped;
        for (int k = 1; k <= c.unreadable; ++k) {
            dropped.push_back({"/p/good" + std::to_string(k) + ".jpg", picture(720, 360, 0)});
            dropped.push_back({"/p/bad" + std::to_string(k) + ".jpg", std::nullopt});
        }
        album_list list;
        test::recording_user_port user;
        list.intake_pictures(dropped, album_list_options{}, user);
        EXPECT_EQ(list.rows().size(), static_cast<std::size_t>(c.unreadable));
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_LT(user.messages[0].size(), 400u);
        std::vector<std::string> lines;
        for (const auto line : base::split_text(user.messages[0], '\r')) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(AlbumList, AutoSizeWorkedExample) {
    for (const bool yes : {true, false}) {
        album_list list;
        test::recording_user_port user;
        user.answers = {yes};
        album_list_options o;
        o.unit = "in";
        o.alb_wd = "8.00";
        o.alb_ht = "8.00";
        o.auto_size = 2;
        const auto r = list.intake_pictures({{"/p/photo.jpg", picture(1000, 500, 100)}}, o, user);
        const auto& c = list.rows()[0].cells;
        // Stretched to 8 x 8 in, its 500 pixels down are drawn at 62.5 ppi.
        const std::string figure = yes ? "62" : "125";
        EXPECT_EQ(c[3], figure);
        EXPECT_EQ(c[1], "8.00");
        EXPECT_EQ(c[2], yes ? "8.00" : "4.00");
        EXPECT_TRUE(list.rows()[0].bold);
        EXPECT_EQ(r.flagged, 0);
        const std::string proportion = "WARNING : photo.jpg not in Proportion.";
        const std::string low = "WARNING : photo.jpg has a Low Resolution of " + figure;
        // Answered No, the rows stay out of proportion: the closing message
        // repeats their lines ahead of the resolution check's.
        EXPECT_EQ(user.messages, (std::vector<std::string>{proportion, yes ? low : proportion + "\r" + low}));
        EXPECT_EQ(user.questions, std::vector<std::string>{"Do you want to maintain Album size ?"});
    }
}

// An album of 8 x 8 in whose photos are fitted one to a page.
album_list_options eight_inch_square_album() {
    album_list_options o;
    o.unit = "in";
    o.alb_wd = "8.00";
    o.alb_ht = "8.00";
    o.auto_size = 2;
    return o;
}

// The run's question counts the warning lines the list showed, not the
// photos marked: photo.jpg (1000 x 500 px at 100 dpi) is out of proportion
// in an 8 x 8 in album and drawn at 62 ppi, two lines; sharp.jpg (4000 x
// 2000 at 300) out of proportion only (drawn at 4000 / 8 = 500 and 2000 /
// 8 = 250 ppi, above 150); square.jpg (800 x 800 at 100) fits the square
// and is drawn at 800 / 8 = 100 ppi, low. Four lines, three photos.
TEST(AlbumList, TheRunAsksOfEveryWarningLineShown) {
    album_list list;
    test::recording_user_port user;
    user.answers = {true, false};
    const album_list_options o = eight_inch_square_album();
    list.intake_pictures({{"/p/photo.jpg", picture(1000, 500, 100)},
                          {"/p/sharp.jpg", picture(4000, 2000, 300)},
                          {"/p/square.jpg", picture(800, 800, 100)}},
                         o, user);
    std::size_t lines = 0;
    for (const std::string& m : user.messages)
        for (const auto line : base::split_text(m, '\r')) lines += line.starts_with("WARNING : ") ? 1 : 0;
    ASSERT_EQ(lines, 4u);
    EXPECT_EQ(
        std::count_if(list.rows().begin(), list.rows().end(), [](const album_row& r) { return r.bold; }), 3);
    user.questions.clear();
    EXPECT_FALSE(album_confirm_warnings(list.rows(), user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 4 warnings. Proceed ?"});
    // An edited row is no longer warned of, by either of its lines.
    list.edit_cell(0, 1, "7.00");
    user.answers = {true};
    user.questions.clear();
    EXPECT_TRUE(album_confirm_warnings(list.rows(), user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 2 warnings. Proceed ?"});
}

// Twenty photos out of proportion are told of in one line, "20 images not
// in Proportion.", and seven of low resolution line by line: the question
// counts the eight lines shown, not the twenty-seven marks.
TEST(AlbumList, TheRunCountsALineTellingOfManyOnce) {
    album_list list;
    test::recording_user_port user;
    user.answers = {true, false};
    const album_list_options o = eight_inch_square_album();
    std::vector<std::pair<std::filesystem::path, std::optional<album_picture>>> photos;
    for (int k = 0; k < 20; ++k)
        photos.push_back({"/p/wide" + std::to_string(k) + ".jpg", picture(4000, 2000, 300)});
    for (int k = 0; k < 7; ++k)
        photos.push_back({"/p/square" + std::to_string(k) + ".jpg", picture(800, 800, 100)});
    list.intake_pictures(photos, o, user);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0], "20 images not in Proportion.");
    std::size_t shown = 0;
    for (const std::string& m : user.messages) shown += base::split_text(m, '\r').size();
    ASSERT_EQ(shown, 8u);
    user.questions.clear();
    EXPECT_FALSE(album_confirm_warnings(list.rows(), user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 8 warnings. Proceed ?"});
    // The one line stands while one of its rows is still marked.
    for (int r = 0; r < 19; ++r) list.edit_cell(r, 1, "7.00");
    user.answers = {true};
    user.questions.clear();
    EXPECT_TRUE(album_confirm_warnings(list.rows(), user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 8 warnings. Proceed ?"});
    list.edit_cell(19, 1, "7.00");
    user.answers = {true};
    user.questions.clear();
    EXPECT_TRUE(album_confirm_warnings(list.rows(), user));
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 7 warnings. Proceed ?"});
}

// The figure warned of is the resolution the picture is drawn at. A
// portrait of 3000 x 4000 pixels at 72 dpi (41.67 x 55.56 in) in an album
// of 16 x 8 in is fitted to 6 x 8 in and kept at the album size. Under
// "Fill Color" it keeps its proportions inside the row's size: 4000 px over
// 8 in is 500 ppi. Fitted into a sheet's room of 8 x 4 in, the row's width
// scale said 3000 / 8 = 375, where the picture is drawn 3 x 4 in inside the
// room at 4000 / 4 = 1000 ppi. Stretched (Fit to Page) over 16 x 8 in its
// 3000 px across are drawn at 187.5 ppi, over the room's 8 x 4 in at 375.
TEST(AlbumList, FillColourWarnsOfTheResolutionDrawn) {
    const struct {
        bool fill;
        std::optional<album_page_room> room;
        const char* figure;
    } cases[] = {
        {true, album_page_room{8, 4}, "1000"},
        {false, album_page_room{8, 4}, "375"},
        {true, std::nullopt, "500"},
        {false, std::nullopt, "188"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + (c.fill ? " fill" : " fit"));
        album_list list;
        test::recording_user_port user;
        album_list_options o;
        o.unit = "in";
        o.alb_wd = "16";
        o.alb_ht = "8";
        o.auto_size = 2;
        o.keep_album_size = true;
        o.min_res = "2000";
        o.fill = c.fill;
        o.room = c.room;
        list.intake_pictures({{"/p/portrait.jpg", picture(3000, 4000, 72)}}, o, user);
        EXPECT_EQ(list.rows()[0].cells[3], c.figure);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(),
                  std::string("WARNING : portrait.jpg has a Low Resolution of ") + c.figure);
    }
}

// Under "Fit to Page", the default, "Do you want to maintain Album size ?"
// answered Yes stretches a photo to its cell: a photo of 1500 x 2000 pixels
// (72 dpi) fitted to the height of an album page of 300 x 200 mm is listed
// at 2000 px over 200 mm = 254 ppi, then drawn 300 mm across, where its
// 1500 px give 127 ppi: below a Min. Resolution of 150, and warned of.
// Kept in proportion, or under "Fill Color", it is drawn at 254 both ways.
TEST(AlbumList, TheFigureIsTheResolutionDrawnAcrossAndDown) {
    const struct {
        const char* unit;
        const char* wd;
        const char* ht;
        bool keep, fill;
        const char* figure;
    } cases[] = {
        {"mm", "300", "200", true, false, "127"},  {"in", "11.81", "7.87", true, false, "127"},
        {"mm", "300", "200", false, false, "254"}, {"in", "11.81", "7.87", false, false, "254"},
        {"mm", "300", "200", true, true, "254"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.keep ? " Yes" : " No") + (c.fill ? " fill" : " fit"));
        album_list list;
        test::recording_user_port user;
        user.answers = {c.keep};
        album_list_options o;
        o.unit = c.unit;
        o.alb_wd = c.wd;
        o.alb_ht = c.ht;
        o.auto_size = 2;
        o.fill = c.fill;
        list.intake_pictures({{"/p/photo.jpg", picture(1500, 2000, 72)}}, o, user);
        EXPECT_EQ(list.rows()[0].cells[3], c.figure);
        const std::string proportion = "WARNING : photo.jpg not in Proportion.";
        std::vector<std::string> said{proportion};
        // After a No the closing message shows the proportion lines again,
        // alone where no image is low.
        const std::string low =
            std::string(c.figure) == "127" ? "WARNING : photo.jpg has a Low Resolution of 127" : "";
        if (!c.keep)
            said.push_back(low.empty() ? proportion : proportion + "\r" + low);
        else if (!low.empty())
            said.push_back(low);
        EXPECT_EQ(user.messages, said);
    }
}

// A fit writes the two decimals a cell shows and holds the exact size
// behind them: an album of 8 x 9 in fitted into a room of 10.6 by 25/3 in
// is 7.407407 x 8.333333 in, shown "7.41" x "8.33"; an album size of
// 2 cm under inches is held as 0.787402 in, shown "0.79".
TEST(AlbumList, FitsHoldTheExactSizeBehindTheShownCells) {
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.unit = "in";
    o.alb_wd = "8";
    o.alb_ht = "9";
    o.auto_size = 2;
    o.keep_album_size = true;
    o.room = album_page_room{10.6, 25.0 / 3};
    list.intake_pictures({{"/p/a.jpg", picture(600, 300, 100)}}, o, user);
    const album_row& row = list.rows()[0];
    EXPECT_EQ(row.cells[1], "7.41");
    EXPECT_EQ(row.cells[2], "8.33");
    EXPECT_DOUBLE_EQ(*row.length(1, geometry::unit::in), 8 * (25.0 / 3) / 9);
    EXPECT_DOUBLE_EQ(*row.length(2, geometry::unit::in), 25.0 / 3);
    // Fitted exactly, the row fits its room with nothing to spare...
    EXPECT_TRUE(album_row_fits(row, *o.room, true, geometry::unit::in));
    // ...within the half hundredth a typed cell of two decimals may stand
    // above it, and no further.
    EXPECT_TRUE(album_row_fits(row, album_page_room{10.6, 25.0 / 3 - 0.004}, true, geometry::unit::in));
    EXPECT_FALSE(album_row_fits(row, album_page_room{10.6, 25.0 / 3 - 0.006}, true, geometry::unit::in));

    album_list sized;
    o.room.reset();
    o.alb_wd = "0.7874015748031495";
    o.alb_ht = "0.7874015748031495";
    user.answers = {true};
    sized.intake_pictures({{"/p/a.jpg", picture(600, 300, 100)}}, o, user);
    EXPECT_EQ(sized.rows()[0].cells[1], "0.79");
    EXPECT_DOUBLE_EQ(*sized.rows()[0].length(1, geometry::unit::in), 2 / 2.54);
    EXPECT_DOUBLE_EQ(*sized.rows()[0].length(2, geometry::unit::in), 2 / 2.54);
}

TEST(AlbumList, OnePlusTwoPlusOneSplits) {
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.alb_wd = "100";
    o.alb_ht = "100";
    o.auto_size = 1;
    o.min_res = "";
    pictures five;
    for (int i = 0; i < 5; ++i) five.emplace_back("/p/" + std::to_string(i) + ".jpg", picture(720, 360, 0));
    const auto r = list.intake_pictures(five, o, user);
    EXPECT_TRUE(r.split_ticked);
    EXPECT_EQ(column(list, 4), (std::vector<std::string>{"1", "2", "2", "2", "1"}));
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"1", "2,3", "4,5", "6,7", "8"}));

    album_list one;
    one.intake_pictures({five[0]}, o, user);
    EXPECT_EQ(column(one, 4), std::vector<std::string>{"1"});
}

TEST(AlbumList, TwentyOrMoreFlaggedRowsAreCounted) {
    for (const int n : {19, 20, 23}) {
        album_list list;
        test::recording_user_port user;
        album_list_options o;
        o.unit = "in";
        o.alb_wd = "8";
        o.alb_ht = "8";
        o.auto_size = 2;
        o.min_res = "150";
        pictures many;
        for (int i = 0; i < n; ++i)
            many.emplace_back("/p/" + std::to_string(i) + ".jpg", picture(1000, 500, 100));
        user.answers = {true};
        list.intake_pictures(many, o, user);
        ASSERT_EQ(user.messages.size(), 2u);
        if (n < 20) {
            EXPECT_EQ(std::count(user.messages[0].begin(), user.messages[0].end(), '\r'), n - 1);
        } else {
            EXPECT_EQ(user.messages[0], std::to_string(n) + " images not in Proportion.");
            EXPECT_EQ(user.messages[1], std::to_string(n) + " images have Low Resolution.");
        }
    }
}

TEST(AlbumList, ZeroSizesAreLeftAloneAndRatioModeStretchesEveryRow) {
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.alb_wd = "0";
    o.alb_ht = "0";
    o.auto_size = 4;
    o.min_res = "";
    list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}}, o, user);
    EXPECT_EQ(list.rows()[0].cells[1], "254.00");
    EXPECT_TRUE(user.messages.empty());

    o.alb_wd = "100";
    o.alb_ht = "100";
    o.auto_size = 2;
    list.set_cell(0, 1, "0");
    list.auto_size_rows(o, user);
    EXPECT_EQ(list.rows()[0].cells[1], "0");

    album_list ratio;
    o.auto_size = 4;
    user.answers = {true};
    ratio.intake_pictures({{"/p/a.jpg", picture(720, 300, 0)}, {"/p/b.jpg", picture(300, 200, 72)}}, o, user);
    // The wide image became a spread, the other a page; both were out of
    // proportion and both take the album size, the first row included.
    EXPECT_EQ(column(ratio, 4), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(column(ratio, 1), (std::vector<std::string>{"200.00", "100.00"}));
    EXPECT_EQ(column(ratio, 2), (std::vector<std::string>{"100.00", "100.00"}));
}

TEST(AlbumList, ShowPagesArrowsAndBounds) {
    album_list list;
    for (const char* split : {"1", "2", "1"}) {
        album_row row;
        row.cells[0] = std::string("r") + split;
        row.cells[4] = split;
        list.append_row(row, row.cells[0]);
    }
    list.show_pages();
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"1", "2,3", "4"}));
    EXPECT_EQ(list.pgi(), (std::vector<std::int64_t>{-1, 0, 1, 1, 2}));
    EXPECT_EQ(list.pgs(), (std::vector<std::int64_t>{-1, 1, 1, 2, 1}));
    EXPECT_EQ(list.total_pages(), 4);

    list.set_crow(2);
    list.move_up();
    EXPECT_EQ(list.crow(), 1);
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"r1", "r1", "r2"}));
    EXPECT_EQ(list.files()[2], std::filesystem::path("r2"));
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"1", "2", "3,4"}));
    list.set_crow(2);
    list.move_down();  // the last row cannot move down
    EXPECT_EQ(list.crow(), 2);
    list.set_crow(-1);
    list.move_up();
    EXPECT_EQ(list.crow(), -1);

    list.set_cell(0, 4, "2.7");
    list.set_cell(1, 4, "x");
    list.set_cell(2, 4, "1e12");
    list.show_pages();
    EXPECT_EQ(list.rows()[1].cells[5], "");
    EXPECT_EQ(list.total_pages(), 3);  // "1e12" reads as 1
    list.set_cell(2, 4, "999999999");
    list.show_pages();
    EXPECT_EQ(list.total_pages(), 2 + 100'000);
}

TEST(AlbumList, OpeningDetectionAndUnitChange) {
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.split = true;
    o.min_res = "";
    const auto r = list.intake_pictures(
        {{"/p/a.jpg", picture(720, 360, 0)}, {"/p/b.jpg", picture(1440, 360, 0)}}, o, user);
    EXPECT_EQ(r.hor_ver, 0);
    const auto v = list.intake_pictures(
        {{"/p/a.jpg", picture(720, 360, 0)}, {"/p/b.jpg", picture(720, 720, 0)}}, o, user, true);
    EXPECT_EQ(v.hor_ver, 1);

    list.change_unit("mm", "in");
    EXPECT_EQ(list.rows()[0].cells[1], "10.00");
    EXPECT_EQ(list.rows()[0].cells[6], "10.00");
    EXPECT_EQ(list.rows()[0].cells[3], "72");
}

// The unit popup converts the length a size cell holds, not the two decimals
// it shows: millimetres to inches (or centimetres) and back show the sizes
// typed, where the shown 3.95 in of a typed 100.3 mm came back as 100.33.
TEST(AlbumList, UnitSwitchThereAndBackKeepsTheTypedSizes) {
    const struct {
        const char* typed_w;
        const char* typed_h;
        std::vector<const char*> units;  // from "mm", each in turn
        const char* shown_w;             // at the last unit but one
        const char* shown_h;
    } cases[] = {
        {"100.3", "70.05", {"in", "mm"}, "3.95", "2.76"},
        {"297", "210", {"in", "mm"}, "11.69", "8.27"},
        {"100.3", "70.05", {"cm", "in", "mm"}, "3.95", "2.76"},
        {"33.33", "0.07", {"in", "cm", "mm"}, "3.33", "0.01"},
    };
    for (const auto& c : cases) {
        album_list list;
        test::recording_user_port user;
        album_list_options o;
        o.min_res = "";
        list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}}, o, user);
        list.edit_cell(0, 1, c.typed_w);
        list.edit_cell(0, 2, c.typed_h);
        std::string from = "mm";
        for (std::size_t k = 0; k < c.units.size(); ++k) {
            list.change_unit(from, c.units[k]);
            from = c.units[k];
            if (k + 2 == c.units.size()) {
                EXPECT_EQ(list.rows()[0].cells[1], c.shown_w) << c.typed_w;
                EXPECT_EQ(list.rows()[0].cells[2], c.shown_h) << c.typed_h;
            }
        }
        const album_row& row = list.rows()[0];
        // The lengths the run reads: as typed, to the last bit.
        EXPECT_EQ(row.length(1, geometry::unit::mm), std::stod(c.typed_w)) << c.typed_w;
        EXPECT_EQ(row.length(2, geometry::unit::mm), std::stod(c.typed_h)) << c.typed_h;
        // The picture's own size, 10 x 5 in, comes back as 254 x 127 mm.
        EXPECT_EQ(row.cells[6], "254.00");
        EXPECT_EQ(row.cells[7], "127.00");
    }
    // Under inches the cell shows two decimals and holds the length typed.
    album_list list;
    test::recording_user_port user;
    album_list_options o;
    o.min_res = "";
    list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}}, o, user);
    list.edit_cell(0, 1, "100.3");
    list.change_unit("mm", "in");
    EXPECT_EQ(list.rows()[0].cells[1], "3.95");
    EXPECT_DOUBLE_EQ(*list.rows()[0].length(1, geometry::unit::in), 100.3 / 25.4);
    // Typed over, the cell holds what is typed.
    list.edit_cell(0, 1, "3.95");
    EXPECT_EQ(list.rows()[0].length(1, geometry::unit::in), 3.95);
}

// A size cell that is no length stops the run, named by its row and
// heading; a blank page's row and a row of no pages are not asked.
TEST(AlbumList, SizeCellsThatAreNoLengthAreRefusedByRowAndHeading) {
    const struct {
        int column;
        const char* typed;
        const char* split;
        const char* refusal;  // empty: none
    } cases[] = {
        {1, "5abc", "1", "Row 2 Width \"5abc\" is not a number."},
        {2, "70,5", "1", "Row 2 Height \"70,5\" is not a number."},
        {1, "1e999", "1", "Row 2 Width \"1e999\" is not a number."},
        {2, "-5", "1", "Row 2 Height \"-5\" is not more than 0."},
        {1, "0", "1", "Row 2 Width \"0\" is not more than 0."},
        {1, "", "1", "Row 2 Width is empty."},
        {1, "5abc", "0", ""},
        {1, "120.5", "2", ""},
    };
    for (const auto& c : cases) {
        album_list list;
        test::recording_user_port user;
        album_list_options o;
        o.min_res = "";
        list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}, {"/p/b.jpg", picture(720, 360, 0)}}, o,
                             user);
        list.edit_cell(1, c.column, c.typed);
        list.edit_cell(1, 4, c.split);
        const auto refusal = album_row_length_refusal(list.rows(), geometry::unit::mm);
        EXPECT_EQ(refusal.value_or(""), c.refusal) << c.typed;
    }
}

}  // namespace

// Blanks and the sort chosen after the photos are listed: the rows become
// those one intake of the same photos with the new choice gives.
TEST(AlbumList, BlanksAndSortChosenAfterTheIntakeFollowAsTheIntakeBuildsThem) {
    const pictures photos = {{"/p/c.jpg", picture(1200, 800, 72)},
                             {"/p/a.jpg", picture(600, 900, 72)},
                             {"/p/b.jpg", picture(500, 500, 72)}};
    struct change_case {
        int from_blanks;
        bool from_sort;
        int to_blanks;
        bool to_sort;
        std::vector<std::string> names;
    };
    const change_case cases[] = {
        {0, false, 1, false, {"", "c.jpg", "a.jpg", "b.jpg", ""}},
        {0, false, 2, false, {"", "c.jpg", "a.jpg", "b.jpg"}},
        {0, false, 3, false, {"c.jpg", "a.jpg", "b.jpg", ""}},
        {1, false, 0, false, {"c.jpg", "a.jpg", "b.jpg"}},
        {2, false, 3, false, {"c.jpg", "a.jpg", "b.jpg", ""}},
        {0, false, 0, true, {"a.jpg", "b.jpg", "c.jpg"}},
        {0, false, 1, true, {"", "", "a.jpg", "b.jpg", "c.jpg"}},
        // Unticked, the sort leaves the order as it stands.
        {0, true, 0, false, {"a.jpg", "b.jpg", "c.jpg"}},
    };
    for (int mode : {0, 1}) {
        for (const change_case& c : cases) {
            album_list_options o;
            o.alb_wd = "200";
            o.alb_ht = "150";
            o.auto_size = mode;
            o.blanks = c.from_blanks;
            o.name_sort = c.from_sort;
            test::recording_user_port user;
            album_list list;
            list.intake_pictures(photos, o, user);
            o.blanks = c.to_blanks;
            o.name_sort = c.to_sort;
            o.split = list.rows().size() > 0 && mode == 1;
            // Only a change the list follows tells the window to show it again.
            EXPECT_EQ(list.refit(o), c.from_blanks != c.to_blanks || c.to_sort);
            EXPECT_EQ(column(list, 0), c.names) << c.to_blanks << c.to_sort;
            // The files follow the rows, blank pages with no file.
            ASSERT_EQ(list.files().size(), list.rows().size());
            for (std::size_t r = 0; r < list.rows().size(); ++r)
                EXPECT_EQ(list.files()[r].empty(), list.rows()[r].blank());
            if (c.from_sort) continue;
            // The pages and sizes are those of one intake with the new choice.
            album_list once;
            o.split = false;
            once.intake_pictures(photos, o, user);
            for (int k : {1, 2, 4}) EXPECT_EQ(column(list, k), column(once, k)) << k;
            EXPECT_EQ(list.total_pages(), once.total_pages());
        }
    }
}

// A blank page the user typed a size into stays when the blanks change,
// and its size with it.
TEST(AlbumList, TypedBlankRowStaysWhenTheBlanksChange) {
    album_list_options o;
    o.alb_wd = "200";
    o.alb_ht = "150";
    o.blanks = 2;
    test::recording_user_port user;
    album_list list;
    list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}}, o, user);
    list.edit_cell(0, 1, "100");
    o.blanks = 1;
    EXPECT_TRUE(list.refit(o));
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"", "a.jpg", ""}));
    EXPECT_EQ(list.rows()[0].cells[1], "100");
    o.blanks = 0;
    EXPECT_TRUE(list.refit(o));
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"", "a.jpg"}));
    EXPECT_EQ(list.rows()[0].cells[1], "100");
}

// The rows typed into travel in one settings item: each row's number and
// its Width, Height, Res and Split cells, or its Split alone where only that
// was typed, a cell cut where the step line would read it otherwise; parts
// without a row number are passed over.
TEST(AlbumList, TypedRowsTravelAsOneItem) {
    std::vector<album_row> rows(5);
    rows[1].typed = true;
    rows[1].cells = {"a.jpg", "100", "50.5", "183", "2", "2,3", "254.00", "127.00", "72", "/p/a.jpg"};
    rows[2].split_typed = true;
    rows[2].cells = {"b.jpg", "200.00", "100.00", "91", "2", "4,5", "254.00", "127.00", "72", "/p/b.jpg"};
    rows[4].typed = true;
    rows[4].split_typed = true;
    rows[4].cells = {"", "8|x", "5^1", "72{w}", "1\t2", "", "", "", "", ""};
    const std::string text = album_typed_rows_text(rows);
    EXPECT_EQ(text, "2\t100\t50.5\t183\t2^3\t2^5\t8\t5\t72\t1");
    EXPECT_EQ(album_typed_rows_from(text),
              (std::vector<album_typed_row>{{1, true, {"100", "50.5", "183", "2"}},
                                            {2, false, {"", "", "", "2"}},
                                            {4, true, {"8", "5", "72", "1"}}}));
    EXPECT_EQ(album_typed_rows_text(std::vector<album_row>(2)), "");
    EXPECT_TRUE(album_typed_rows_from("").empty());
    EXPECT_EQ(album_typed_rows_from("x\t1^0\t1\t1\t1\t1^\t5^3.7\t9^4\t1\t2"),
              (std::vector<album_typed_row>{{2, false, {"", "", "", "9"}}, {3, true, {"1", "2", "", ""}}}));
}

// A replayed step's typed rows take their cells before the intake fits the
// others: the fit passes them by, as it passed them by in the window; a
// Split typed alone comes after the fit; rows are counted as the list shows
// them, after the sort.
TEST(AlbumList, AReplayedIntakeGivesTypedRowsTheirCellsBeforeTheFit) {
    const pictures photos = {{"/p/c.jpg", picture(720, 360, 0)},
                             {"/p/a.jpg", picture(720, 360, 0)},
                             {"/p/b.jpg", picture(720, 360, 0)}};
    struct typed_case {
        bool sort;
        std::vector<std::string> names;  // as listed
        const char* proportion;          // the rows the fit flags, in intake order
        const char* resolution;
    };
    const typed_case cases[] = {
        {false,
         {"c.jpg", "a.jpg", "b.jpg"},
         "WARNING : a.jpg not in Proportion.\rWARNING : b.jpg not in Proportion.",
         "WARNING : a.jpg has a Low Resolution of 91\rWARNING : b.jpg has a Low Resolution of 91"},
        {true,
         {"a.jpg", "b.jpg", "c.jpg"},
         "WARNING : c.jpg not in Proportion.\rWARNING : b.jpg not in Proportion.",
         "WARNING : c.jpg has a Low Resolution of 91\rWARNING : b.jpg has a Low Resolution of 91"},
    };
    for (const typed_case& c : cases) {
        album_list_options o;
        o.alb_wd = "200";
        o.alb_ht = "150";
        o.auto_size = 2;
        o.name_sort = c.sort;
        o.keep_album_size = false;
        o.typed = {{0, true, {"100", "50", "183", "1"}}, {2, false, {"", "", "", "2"}}};
        test::recording_user_port user;
        album_list list;
        list.intake_pictures(photos, o, user, true);
        EXPECT_EQ(column(list, 0), c.names);
        // 254 x 127 mm fitted to the width of a 200 x 150 page.
        EXPECT_EQ(column(list, 1), (std::vector<std::string>{"100", "200.00", "200.00"})) << c.sort;
        EXPECT_EQ(column(list, 2), (std::vector<std::string>{"50", "100.00", "100.00"})) << c.sort;
        EXPECT_EQ(column(list, 3), (std::vector<std::string>{"183", "91", "91"})) << c.sort;
        // The last row's Split, typed after the fit, leaves its fitted size.
        EXPECT_EQ(column(list, 4), (std::vector<std::string>{"1", "1", "2"})) << c.sort;
        EXPECT_EQ(list.total_pages(), 4) << c.sort;
        EXPECT_TRUE(list.rows()[0].typed);
        EXPECT_FALSE(list.rows()[0].bold);
        // Album size not kept: the closing message repeats the proportion
        // lines ahead of the low resolutions.
        EXPECT_EQ(user.messages,
                  (std::vector<std::string>{c.proportion, std::string(c.proportion) + "\r" + c.resolution}))
            << c.sort;
        EXPECT_TRUE(user.questions.empty());
    }
}

// Rows fitted quietly, as the window fits them when the album size is typed
// after the photos, hold back their warnings and the proportion question;
// the report tells them once, and the answer shapes the rows as it does at
// an intake.
TEST(AlbumList, AQuietFitIsReportedOnce) {
    album_list_options o;
    test::recording_user_port user;
    album_list list;
    list.intake_pictures({{"/p/a.jpg", picture(720, 360, 0)}, {"/p/b.jpg", picture(720, 360, 0)}}, o, user);
    EXPECT_FALSE(list.unreported());
    o.alb_wd = "200";
    o.alb_ht = "150";
    o.auto_size = 2;
    ASSERT_TRUE(list.refit(o));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(user.questions.empty());
    EXPECT_TRUE(list.unreported());
    EXPECT_FALSE(list.proportion_answer());
    EXPECT_EQ(column(list, 2), (std::vector<std::string>{"100.00", "100.00"}));

    // Stretched to 200 x 150 mm, 720 x 360 pixels are drawn at 91.44 ppi
    // across and 60.96 down.
    user.answers = {true};
    list.report_fit(o, user);
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{
                  "WARNING : a.jpg not in Proportion.\rWARNING : b.jpg not in Proportion.",
                  "WARNING : a.jpg has a Low Resolution of 61\rWARNING : b.jpg has a Low Resolution of 61"}));
    EXPECT_EQ(user.questions, std::vector<std::string>{"Do you want to maintain Album size ?"});
    EXPECT_EQ(list.proportion_answer(), std::optional<bool>(true));
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"200.00", "200.00"}));
    EXPECT_EQ(column(list, 2), (std::vector<std::string>{"150.00", "150.00"}));
    EXPECT_FALSE(list.unreported());
    list.report_fit(o, user);
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.questions.size(), 1u);

    // A fit that flags nothing leaves nothing to tell.
    o.alb_wd = "254";
    o.alb_ht = "127";
    o.min_res = "";
    ASSERT_TRUE(list.refit(o));
    EXPECT_FALSE(list.unreported());
}

// The report fits the rows in the order the quiet fit met them: sorted by
// name since, each row keeps the pages it took, and the rows are those one
// intake with the same choices gives (what a replay of the step builds); a
// Split typed after the quiet fit stays.
TEST(AlbumList, AReportFitsTheRowsInTheOrderTheQuietFitMetThem) {
    const pictures photos = {{"/p/c.jpg", picture(1200, 800, 72)},
                             {"/p/a.jpg", picture(600, 900, 72)},
                             {"/p/b.jpg", picture(500, 500, 72)}};
    album_list_options o;
    test::recording_user_port user;
    album_list list;
    list.intake_pictures(photos, o, user);
    o.alb_wd = "200";
    o.alb_ht = "150";
    o.auto_size = 1;
    o.split = true;
    ASSERT_TRUE(list.refit(o));
    o.name_sort = true;
    ASSERT_TRUE(list.refit(o));
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(column(list, 4), (std::vector<std::string>{"2", "1", "1"}));
    list.edit_cell(1, 4, "2");
    user.answers = {true};
    list.report_fit(o, user);
    EXPECT_EQ(user.questions, std::vector<std::string>{"Do you want to maintain Album size ?"});
    EXPECT_EQ(column(list, 0), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(column(list, 4), (std::vector<std::string>{"2", "2", "1"}));
    EXPECT_EQ(list.total_pages(), 5);
    ASSERT_EQ(list.files().size(), 3u);
    EXPECT_EQ(list.files()[0].filename(), "a.jpg");

    album_list once;
    o.keep_album_size = true;
    once.intake_pictures(photos, o, user);
    for (int k : {1, 2, 3}) EXPECT_EQ(column(list, k), column(once, k)) << k;
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"400.00", "200.00", "200.00"}));
}

// Rows the user moves keep the pages their fit gave them, and the step's
// orders let a replay's intake of the same files fit and list them so: a
// move after the fit (the moved row keeps its one page), and a move before
// a refit (the refit met the rows in the moved order). Blank pages and the
// name sort count as the intake counts them.
TEST(album_list, a_replay_lists_and_fits_the_rows_as_the_user_left_them) {
    const pictures files = {{"/p/d.jpg", picture(720, 360, 0)},
                            {"/p/a.jpg", picture(360, 720, 0)},
                            {"/p/c.jpg", picture(720, 720, 0)},
                            {"/p/b.jpg", picture(720, 480, 0)}};
    struct job {
        const char* name;
        int blanks;
        bool name_sort;
        bool refit_after_the_move;
    };
    const job jobs[] = {{"moved after the fit", 0, false, false},
                        {"moved, then fitted again", 0, false, true},
                        {"with blank pages", 1, false, false},
                        {"sorted by name", 0, true, true}};
    for (const job& j : jobs) {
        SCOPED_TRACE(j.name);
        test::recording_user_port user;
        album_list_options o;
        o.alb_wd = "200", o.alb_ht = "150", o.auto_size = 1, o.split = true, o.min_res = "";
        o.blanks = j.blanks;
        o.name_sort = j.name_sort;
        o.keep_album_size = false;
        album_list window;
        window.intake_pictures(files, o, user, true);
        const int last = static_cast<int>(window.rows().size()) - 1;
        window.set_crow(last - (j.blanks ? 1 : 0));
        window.move_up();
        if (j.refit_after_the_move) {
            o.alb_wd = "180";
            window.refit(o);
        }
        album_list_options replayed = o;
        replayed.order = window.order_text(o);
        replayed.fit_order = window.fit_order_text(o);
        EXPECT_FALSE(replayed.order.empty());
        EXPECT_EQ(replayed.fit_order.empty(), !j.refit_after_the_move);
        album_list replay;
        replay.intake_pictures(files, replayed, user, true);
        ASSERT_EQ(replay.rows().size(), window.rows().size());
        for (std::size_t r = 0; r < replay.rows().size(); ++r) {
            for (int c = 0; c <= 5; ++c)
                EXPECT_EQ(replay.rows()[r].cells[c], window.rows()[r].cells[c]) << r << "," << c;
        }
        EXPECT_EQ(replay.files(), window.files());
        // Other files than the step's: the intake's own order stands.
        album_list other;
        other.intake_pictures({files[0], files[1]}, replayed, user, true);
        EXPECT_EQ(other.rows().size(), std::size_t{2u + (j.blanks ? 2u : 0u)});
    }
}

}  // namespace orvane
