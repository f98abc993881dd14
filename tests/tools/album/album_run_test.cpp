#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "images/jpeg_fixtures.h"
#include "pdf/page/page_writer.h"
#include "scripts/headless_host.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_dialogs.h"
#include "tools/album/album_engine.h"
#include "tools/album/album_run.h"
#include "tools/album/album_writer.h"
#include "tools/tool_engines.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

using test::find_word;
using test::word_box;

TEST(AlbumWriter, PredictedPageReferences) {
    using R = album_row_pages;
    EXPECT_EQ(album_page_refs({R{true, 1, true}}, {"1"}, false), std::vector<std::int64_t>{9});
    EXPECT_EQ(album_page_refs({R{true, 1, true}}, {"1"}, true), std::vector<std::int64_t>{10});
    EXPECT_EQ(album_page_refs({R{true, 2, true}, R{true, 1, true}}, {"1", "2", "3"}, false),
              (std::vector<std::int64_t>{9, 11, 14}));
    // A split image whose first page is not selected; a blank row takes no image number.
    EXPECT_EQ(album_page_refs({R{true, 2, true}}, {"2"}, false), std::vector<std::int64_t>{9});
    EXPECT_EQ(album_page_refs({R{false, 1, true}, R{true, 1, true}}, {"1", "2"}, false),
              (std::vector<std::int64_t>{8, 11}));
    // Per-image files count the pages of the rows before them.
    EXPECT_EQ(album_page_refs({R{true, 1, false}, R{true, 2, false}, R{true, 1, true}}, {"4"}, false),
              std::vector<std::int64_t>{9});
}

TEST(AlbumWriter, PageBoxAndOrientation) {
    using geometry::unit;
    EXPECT_EQ(pdf::box_value(
                  album_page_box(800, 300, 2, 20, 30, 0, std::nullopt, std::nullopt, unit::mm, 1, true).box)
                  .write(),
              "[0 0 420 330]");
    // A turned picture turns inside its drawing: the page takes the row's
    // size, which the list gives in the upright picture's proportions, and
    // is never rotated, on a sheet neither.
    const album_box six = album_page_box(200, 300, 1, 0, 0, 0, std::nullopt, std::nullopt, unit::mm, 6, true);
    EXPECT_EQ(pdf::box_value(six.box).write(), "[0 0 200 300]");
    EXPECT_EQ(six.matrix, (std::array<double, 6>{0, -1, 1, 0, 0, 1}));
    EXPECT_EQ(six.npg_width, 200);
    EXPECT_EQ(album_page_box(200, 300, 1, 0, 0, 0, std::nullopt, std::nullopt, unit::mm, 4, true).matrix,
              (std::array<double, 6>{1, 0, 0, -1, 0, 1}));
    EXPECT_EQ(album_page_box(200, 300, 1, 0, 0, 0, std::nullopt, std::nullopt, unit::mm, 1, true).matrix,
              (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(
        pdf::box_value(album_page_box(200, 300, 1, 0, 0, 0, 210.0, 297.0, unit::mm, 8, true).box).write(),
        "[0 0 595.275591 841.889764]");
    EXPECT_EQ(pdf::box_value(
                  album_page_box(200, 300, 1, 0, 0, 0, std::nullopt, std::nullopt, unit::mm, 6, false).box)
                  .write(),
              "[0 0 200 300]");
    EXPECT_EQ(album_page_box(200, 300, 1, 0, 0, 0, std::nullopt, std::nullopt, unit::mm, 6, false).matrix,
              (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(
        pdf::box_value(album_page_box(200, 300, 1, 0, 0, 0, 210.0, std::nullopt, unit::mm, 12, true).box)
            .write(),
        "[0 0 595.275591 0]");
}

TEST(AlbumWriter, WorkedSpreadContent) {
    album_page_geometry g;
    g.npg_width = 800;
    g.npg_height = 300;
    g.parts = 2;
    g.part = 2;
    g.bm = 20;
    g.bmd = 20;
    g.dm = 30;
    const std::string t = album_page_content(g);
    EXPECT_EQ(t,
              "q  1 0 0 1 20.000 0.000 cm   0 0 400 330 re W n \r"
              "q /Perceptual ri 1 0 0 1 -400 30 cm 1 0 0 1 0 0 cm 800 0 0 300 0 0 cm /Im1 Do Q\r Q\r");
    // The left-hand page before it: the margin at the right, the left half.
    g.part = 1;
    g.bmd = 0;
    EXPECT_EQ(album_page_content(g),
              "q  1 0 0 1 0.000 0.000 cm   0 0 400 330 re W n \r"
              "q /Perceptual ri 1 0 0 1 0 30 cm 1 0 0 1 0 0 cm 800 0 0 300 0 0 cm /Im1 Do Q\r Q\r");
    // A turned photo turns inside its own square, right before it is drawn.
    g.orientation_matrix =
        album_page_box(800, 300, 2, 20, 30, 0, std::nullopt, std::nullopt, geometry::unit::mm, 6, true)
            .matrix;
    EXPECT_EQ(
        album_page_content(g),
        "q  1 0 0 1 0.000 0.000 cm   0 0 400 330 re W n \r"
        "q /Perceptual ri 1 0 0 1 0 30 cm 1 0 0 1 0 0 cm 800 0 0 300 0 0 cm 0 -1 1 0 0 1 cm /Im1 Do Q\r "
        "Q\r");
}

TEST(AlbumWriter, LogoDrawingSize) {
    album_logo logo;
    logo.width = 400;
    logo.height = 200;
    // A binding margin of 20 mm (56.6929 pt): the logo is 18 mm across it,
    // 18 / 25.4 x 72 = 51.023622 pt, whatever the unit the margin was typed in.
    const double mm20 = 20 / 25.4 * 72, mm18 = 18 / 25.4 * 72;
    const auto h = album_logo_drawing_size(logo, mm20, true);
    EXPECT_NEAR(h.width, 51.023622, 1e-6);
    EXPECT_NEAR(h.height, 25.511811, 1e-6);
    const auto v = album_logo_drawing_size(logo, mm20, false);
    EXPECT_NEAR(v.height, mm18, 1e-9);
    EXPECT_NEAR(v.width, 102.047244, 1e-6);
    // 2 cm and 0.7874 in are the same band: the gap is 2 mm, never 2 units.
    EXPECT_NEAR(album_logo_drawing_size(logo, 2 / 2.54 * 72, true).width, mm18, 1e-9);
    EXPECT_NEAR(album_logo_drawing_size(logo, 20 / 25.4 * 72, true).width, mm18, 1e-9);
    EXPECT_NEAR(album_logo_drawing_size(logo, 1 / 25.4 * 72, true).width, 2.834646, 1e-6);
}

// The scales are exact, so the picture keeps its own proportions: 3000 x
// 2000 pixels at 300 ppi is 254 x 169.333 mm; in 200 x 150 mm it takes the
// width's scale 200 / 254, 133.333 mm high, its bands (150 - 133.333) / 2
// = 8.333 mm. Turned, the height's scale 150 / 254 draws it 100 mm wide:
// bands of (200 - 100) / 2 = 50 mm. A 3000 x 4000 photo at 72 dpi (1058.33
// x 1411.11 mm) in 190 x 250 mm took the two-decimal scales 0.18 and 0.18
// and was stretched out of its proportions; exactly, 250 / 1411.11 draws it
// 187.5 mm wide, bands of 1.25 mm.
TEST(AlbumRunNames, FillMargins) {
    const auto wide = album_place_picture(200, 150, {3000, 2000, 300, 300}, true, geometry::unit::mm);
    EXPECT_NEAR(wide.sbm, 25 / 3.0, 1e-9);
    EXPECT_EQ(wide.ssm, 0);
    const auto tall = album_place_picture(200, 150, {2000, 3000, 300, 300}, true, geometry::unit::mm);
    EXPECT_NEAR(tall.ssm, 50, 1e-9);
    EXPECT_EQ(tall.sbm, 0);
    const auto photo = album_place_picture(190, 250, {3000, 4000, 72, 72}, true, geometry::unit::mm);
    EXPECT_NEAR(photo.ssm, 1.25, 1e-9);
    EXPECT_EQ(photo.sbm, 0);
}

TEST(AlbumRunNames, HeaderSizeAgainstTheDecodedPicture) {
    struct row {
        album_pixel_size header, decoded;
        std::optional<album_pixel_size> written;
    };
    const row rows[] = {
        {{1200, 800}, {1200, 800}, std::nullopt},  // equal
        {{1200, 800}, {800, 1200}, std::nullopt},  // turned
        {{1200, 800}, {640, 480}, std::nullopt},   // neither side agrees
        {{1200, 800}, {1200, 801}, album_pixel_size{1200, 801}},
        {{1200, 800}, {801, 1200}, album_pixel_size{801, 1200}},
        {{1200, 0}, {1200, 800}, album_pixel_size{1200, 800}},  // height given later in the file
    };
    for (const row& r : rows) {
        EXPECT_EQ(album_checked_size(r.header, r.decoded), r.written)
            << r.header.width << "x" << r.header.height << " " << r.decoded.width << "x" << r.decoded.height;
    }
}

// Pages saved by earlier runs are named as ranges, a long list cut with a
// count: one box that stays on the screen however long the album.
TEST(AlbumRunNames, SavedPagesAreNamedAsRanges) {
    const std::string dash = "\xE2\x80\x93";
    const auto numbers = [](int first, int last, int step) {
        std::vector<std::string> out;
        for (int p = first; p <= last; p += step) out.push_back(std::to_string(p));
        return out;
    };
    struct case_ {
        const char* name;
        std::string select;
        std::int64_t total;
        std::vector<std::string> saved;
        std::string message, question;
        std::string message_end;  // when given, `message` is only the start
    };
    const case_ cases[] = {
        {"two of four",
         "All",
         4,
         {"1", "2"},
         "The following pages have already been saved.\r1, 2",
         "Save only remaining pages ?",
         ""},
        {"a long run", "All", 6000, numbers(9, 3000, 1),
         "The following pages have already been saved.\r9" + dash + "3000", "Save only remaining pages ?",
         ""},
        {"every other page", "All", 6000, numbers(1, 5999, 2),
         "The following pages have already been saved.\r1, 3, 5, ", "Save only remaining pages ?",
         " and 2961 more"},
        {"repeated",
         "2-4",
         4,
         {"2", "3", "4"},
         "These pages have already been saved.\r2" + dash + "4",
         "Proceed ?",
         ""},
        {"repeated over thousands", "1-3000", 3000, numbers(1, 3000, 1),
         "These pages have already been saved.\r1" + dash + "3000", "Proceed ?", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> saved = c.saved;
        test::recording_user_port user;
        album_select_pages(c.select, c.total, saved, user);
        ASSERT_EQ(user.messages.size(), 1u);
        const std::string& m = user.messages[0];
        EXPECT_LT(m.size(), 400u) << m;
        if (c.message_end.empty()) {
            EXPECT_EQ(m, c.message);
        } else {
            EXPECT_EQ(m.rfind(c.message, 0), 0u) << m;
            EXPECT_EQ(m.substr(m.size() - c.message_end.size()), c.message_end) << m;
        }
        EXPECT_EQ(user.questions, std::vector<std::string>{c.question});
    }
}

TEST(AlbumRunNames, FillColourIsFourNumbersFromZeroToOne) {
    EXPECT_EQ(album_fill_colour("0 0.5 1 0"), "0 0.5 1 0");
    for (const char* bad : {"", "0 0 0", "0 0 0 0 0", "0 0 2 0", "0 0 -1 0", "x y z w", "0 0 0 1)Tj"})
        EXPECT_EQ(album_fill_colour(bad), "0 0 0 1") << bad;
}

TEST(AlbumRunNames, FileNamesAreCheckedAndCut) {
    EXPECT_EQ(album_file_name("album", "All"), "album_All.pdf");
    EXPECT_EQ(album_file_name("album", "1-4,7"), "album_1-4_7.pdf");
    EXPECT_EQ(album_file_name("album", "2:5"), "album_2 to 5.pdf");
    EXPECT_FALSE(album_file_name("../x", "All"));
    EXPECT_FALSE(album_file_name("a/b", "All"));
    EXPECT_FALSE(album_file_name("a\nb", "All"));
    EXPECT_EQ(album_image_file_name("photo.jpeg"), "photo.pdf");
    EXPECT_EQ(album_image_file_name("PHOTO.JPG"), "PHOTO.pdf");
    EXPECT_EQ(album_image_file_name("a.jpx.jpg"), "a.pdf");
}

class AlbumRun : public ::testing::Test {
protected:
    AlbumRun() {
        jpeg = test::made_jpeg({"-jpeg", "-r", "144"});  // 72 x 36 pixels, red left half
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) test::write_bytes(tmp / n, jpeg);
    }
    album_list list_of(const std::vector<fs::path>& files, bool split_first) {
        album_list list;
        album_list_options o;
        o.min_res = "";
        list.intake(files, o, user, true);
        if (split_first) {
            list.set_cell(0, 4, "2");
            list.set_cell(0, 1, "50.80");  // twice the width: a spread
            list.show_pages();
        }
        return list;
    }
    album_run_result run(album_settings& s, const album_list& list) {
        album_run_ports ports{user, [this](const std::string&) { return name; }};
        return album_run(s, list, "mm", saved, ports);
    }
    // The album a headless step line writes of a.jpg, b.jpg and c.jpg, its
    // file removed after reading.
    std::string step_bytes(const std::string& line) {
        app_state state;
        const auto r = run_album_step(base::settings_line::parse(line),
                                      {tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, state, user);
        EXPECT_EQ(r.outputs, std::vector<fs::path>{tmp / "album_All.pdf"}) << line;
        EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
        std::string bytes = test::read_bytes(tmp / "album_All.pdf");
        fs::remove(tmp / "album_All.pdf");
        return bytes;
    }

    test::temp_folder tmp;
    std::string jpeg;
    test::recording_user_port user;
    std::vector<std::string> saved;
    std::string name = "album";
};

TEST_F(AlbumRun, CombinedAlbumWithASplitImage) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, true);
    album_settings s;
    const album_run_result r = run(s, list);
    ASSERT_TRUE(r.finished);
    const fs::path out = tmp / "album_All.pdf";
    ASSERT_EQ(r.written, std::vector<fs::path>{out});
    EXPECT_EQ(user.messages.back(), "PDF album_All.pdf created with 4 pages.");
    // The bar counts the rows and goes once the album is finished.
    EXPECT_EQ(user.progress_maximum, 3);
    EXPECT_EQ(user.progress_values, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(user.progress_visible);
    EXPECT_EQ(user.captions,
              (std::vector<std::string>{"Writing Cross Reference Table", "Convert JPEG to PDF"}));
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const std::string bytes = test::read_bytes(out);
    EXPECT_NE(bytes.find("/Count 4 /Kids [\r9 0 R 11 0 R 14 0 R 17 0 R]"), std::string::npos);
    EXPECT_EQ(bytes.find("stream\r%"), std::string::npos);
    // Every stream's data begins after CR LF: images, profile, font, pages.
    std::size_t streams = 0;
    for (std::size_t at = 0; (at = bytes.find("stream", at)) != std::string::npos; at += 6) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0) continue;
        EXPECT_EQ(bytes.substr(at + 6, 2), "\r\n") << at;
        ++streams;
    }
    EXPECT_EQ(streams, 3u + 1u + 1u + 4u);  // three images, profile, font file, four pages
    // The split image: page 1 shows its left (red) half, page 2 its right (white) half.
    const auto p1 = test::render_page(out, 1, 72);
    const auto p2 = test::render_page(out, 2, 72);
    ASSERT_TRUE(p1 && p2);
    const test::rgb left = p1->at_point(p1->width / 2.0, p1->height / 2.0);
    const test::rgb right = p2->at_point(p2->width / 2.0, p2->height / 2.0);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 80);
    EXPECT_GT(right.g, 200);
    EXPECT_EQ(s.album_name, "album");
}

// What the font cannot print is said once after the run, however many
// pages print it.
TEST_F(AlbumRun, CharactersTheFontCannotPrintAreNamedOnceAfterTheRun) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, false);
    album_settings s;
    s.desc =
        "\xc5\x81\xc3\xb3"
        "d\xc5\xba [var]";
    s.var_page = {"0"};
    s.var_data = {"Dvo\xc5\x99\xc3\xa1k"};
    ASSERT_TRUE(run(s, list).finished);
    ASSERT_GE(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[user.messages.size() - 2], "PDF album_All.pdf created with 3 pages.");
    EXPECT_EQ(user.messages.back(),
              "These characters are not in the font and were printed as \"?\": \xc5\x81 \xc5\xba \xc5\x99");

    // A byte the data file could not read is named by the file's reader, not
    // taken for a character the font lacks.
    user.messages.clear();
    saved.clear();
    name = "stray";
    s.desc = "[var]";
    s.var_data = {
        "Ren\xef\xbf\xbd"
        "e"};
    ASSERT_TRUE(run(s, list).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"PDF stray_All.pdf created with 3 pages."});

    user.messages.clear();
    saved.clear();
    name = "second";
    s.desc = "Caf\xc3\xa9 \xe2\x82\xac";
    s.var_data.clear(), s.var_page.clear();
    ASSERT_TRUE(run(s, list).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"PDF second_All.pdf created with 3 pages."});
}

TEST_F(AlbumRun, LogoIsObjectEightAndDrawnInTheBindingMargin) {
    album_list list = list_of({tmp / "a.jpg"}, false);
    album_settings s;
    s.logo = (tmp / "b.jpg").string();
    s.bind_margin = "20";
    run(s, list);
    // One image: the bar does not count.
    EXPECT_EQ(user.progress_values, std::vector<int>{0});
    EXPECT_FALSE(user.progress_visible);
    const fs::path out = tmp / "album_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bytes = test::read_bytes(out);
    EXPECT_NE(bytes.find("/Kids [\r10 0 R]"), std::string::npos);
    EXPECT_NE(bytes.find("/XObject <</Im1 9 0 R /Im0 8 0 R>>"), std::string::npos);
    EXPECT_NE(bytes.find(" 70.866142 cm 51.023622 0 0 25.511811 0 0 cm /Im0 Do Q"), std::string::npos);

    s.logo = (tmp / "missing.jpg").string();
    fs::remove(out);
    user.answers = {true};
    EXPECT_FALSE(run(s, list).finished);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(AlbumRun, ImagesAfterTheLogoKeepTheirOwnColourSpace) {
    // A colour logo, then a grey and a CMYK image: each object names its own.
    test::write_bytes(tmp / "grey.jpg", test::made_grey_jpeg());
    test::write_bytes(tmp / "cmyk.jpg", test::made_jpeg({"-jpegcmyk", "-r", "72"}));
    album_list list = list_of({tmp / "grey.jpg", tmp / "cmyk.jpg"}, false);
    album_settings s;
    s.logo = (tmp / "a.jpg").string();
    s.bind_margin = "20";
    ASSERT_TRUE(run(s, list).finished);
    const fs::path out = tmp / "album_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const std::string bytes = test::read_bytes(out);
    const std::size_t logo = bytes.find("\r8 0 obj\r");
    const std::size_t grey = bytes.find("\r9 0 obj\r");
    const std::size_t cmyk = bytes.find("\r12 0 obj\r");  // after the first page and its content
    ASSERT_TRUE(logo != std::string::npos && grey != std::string::npos && cmyk != std::string::npos);
    EXPECT_NE(bytes.substr(grey, 200).find("/DeviceGray"), std::string::npos) << bytes.substr(grey, 200);
    EXPECT_NE(bytes.substr(cmyk, 200).find("/DeviceCMYK"), std::string::npos) << bytes.substr(cmyk, 200);
    EXPECT_EQ(bytes.substr(logo, 200).find("/DeviceGray"), std::string::npos);
}

TEST_F(AlbumRun, DescriptionsReachThePages) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    for (int r = 0; r < 2; ++r) {
        list.set_cell(r, 1, "100");
        list.set_cell(r, 2, "50");
    }
    album_settings s;
    s.desc = "Page [page] [var]";
    s.desc_margin = "10";
    s.var_page = {"0", "2"};
    s.var_data = {"any", "second"};
    run(s, list);
    const fs::path out = tmp / "album_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const auto text = test::run_program({"pdftotext", "-f", "1", "-l", "1", out.string(), "-"});
    EXPECT_NE(text.output.find("Page 1 any"), std::string::npos) << text.output;
    const auto second = test::run_program({"pdftotext", "-f", "2", "-l", "2", out.string(), "-"});
    EXPECT_NE(second.output.find("Page 2 second"), std::string::npos) << second.output;
}

TEST_F(AlbumRun, RecordedStepReplaysTheSameAlbum) {
    app_state state;
    state.run_mode = "n";
    state.script_file_out.open(tmp / "rec.sts", false);
    album_tool_engine recorder(state);
    recorder.settings().sh_wd = "210";
    recorder.settings().sh_ht = "297";
    recorder.settings().bind_margin = "10";
    recorder.settings().opa = true;
    recorder.settings().ex_pages = "1";
    recorder.list().intake({tmp / "a.jpg", tmp / "b.jpg"}, recorder.list_options(), user, true);
    const auto first = recorder.run(user, [](const std::string&) { return std::string("album"); });
    ASSERT_EQ(first.written.size(), 1u);
    const std::string recorded = test::read_bytes(first.written[0]);
    const std::string script = state.script_file_out.text();
    EXPECT_EQ(script.substr(0, 10), "jpeg_pdf\r\n");

    fs::remove(first.written[0]);
    app_state replay;
    replay.run_mode = "r";
    replay.files = {tmp / "a.jpg", tmp / "b.jpg"};
    replay.script_file.open_text(script);
    ASSERT_EQ(replay.script_file.read_line(), "jpeg_pdf");
    album_tool_engine player(replay);
    player.load_script(replay.script_file);
    const auto second =
        player.run(user, [](const std::string& proposed) { return proposed_album_name(proposed); });
    ASSERT_EQ(second.written, first.written);
    EXPECT_EQ(test::read_bytes(second.written[0]), recorded);
    EXPECT_EQ(replay.files, second.written);
}

TEST_F(AlbumRun, SelectionPerImageFilesAndMessages) {
    {
        album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, true);
        album_settings s;
        s.select_pages = "2-3";
        run(s, list);
        EXPECT_EQ(user.messages.back(), "PDF album_2-3.pdf created with 2 of 4 pages.");
        EXPECT_QPDF_CHECK_OK(tmp / "album_2-3.pdf");
    }
    {
        std::vector<fs::path> five;
        for (int i = 0; i < 5; ++i) {
            five.push_back(tmp / ("p" + std::to_string(i) + ".jpg"));
            test::write_bytes(five.back(), jpeg);
        }
        album_list list = list_of(five, false);
        album_settings s;
        s.combine_jpegs = false;
        const auto r = run(s, list);
        EXPECT_EQ(user.messages.back(), "5 PDFs created.");
        ASSERT_EQ(r.written.size(), 5u);
        EXPECT_EQ(r.written[0], tmp / "p0.pdf");
        EXPECT_QPDF_CHECK_OK(r.written[4]);
        EXPECT_EQ(r.row_outputs, r.written);
    }
    {
        // A row not written hands on the output written last before it.
        album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, false);
        album_settings s;
        s.combine_jpegs = false;
        s.select_pages = "2";
        const auto r = run(s, list);
        EXPECT_EQ(r.written, std::vector<fs::path>{tmp / "b.pdf"});
        EXPECT_EQ(r.row_outputs, (std::vector<fs::path>{tmp / "a.jpg", tmp / "b.pdf", tmp / "b.pdf"}));
    }
}

// A file per image: the summary counts the files written, and says how many
// were not, never the rows listed. A folder stands where an output would go.
TEST_F(AlbumRun, TheSummaryCountsTheFilesWritten) {
    struct row {
        std::vector<std::string> images, blocked;
        std::string said;
    };
    const row rows[] = {
        {{"a", "b", "c"}, {"b"}, "2 PDFs created.\r1 of the 3 files was not written."},
        {{"a", "b"}, {"a"}, "PDF b.pdf file created.\r1 of the 2 files was not written."},
        {{"a", "b", "c"}, {"a", "c"}, "PDF b.pdf file created.\r2 of the 3 files were not written."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.said);
        test::temp_folder dir;
        std::vector<fs::path> images;
        for (const std::string& name : r.images) {
            images.push_back(dir / (name + ".jpg"));
            test::write_bytes(images.back(), jpeg);
        }
        for (const std::string& name : r.blocked) fs::create_directories(dir / (name + ".pdf") / "inside");
        album_settings s;
        s.combine_jpegs = false;
        // Each row a session of its own: no page saved before it.
        user.messages.clear();
        saved.clear();
        const auto written = run(s, list_of(images, false));
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), r.said);
        EXPECT_EQ(written.written.size(), r.images.size() - r.blocked.size());
        for (const fs::path& out : written.written) EXPECT_QPDF_CHECK_OK(out);
        for (const std::string& name : r.blocked)
            EXPECT_TRUE(fs::is_directory(dir / (name + ".pdf") / "inside"));
    }
}

TEST_F(AlbumRun, FailuresLeaveNoUnfinishedAlbum) {
    // An unreadable image stops the run before anything is written.
    test::write_bytes(tmp / "bad.jpg", "not a jpeg");
    album_list list;
    album_list_options o;
    o.min_res = "";
    list.intake({tmp / "a.jpg"}, o, user, true);
    album_row bad = list.rows()[0];
    bad.cells[0] = "bad.jpg";
    bad.cells[9] = (tmp / "bad.jpg").string();
    list.append_row(bad, tmp / "bad.jpg");
    list.show_pages();
    album_settings s;
    user.messages.clear();
    EXPECT_FALSE(run(s, list).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"bad.jpg is not a readable JPEG file."});
    EXPECT_FALSE(fs::exists(tmp / "album_All.pdf"));

    // A blank row with "No blanks" stops the run; nothing is left behind.
    album_list blanks;
    o.blanks = 3;
    o.alb_wd = "100";
    o.alb_ht = "100";
    blanks.intake({tmp / "a.jpg"}, o, user, true);
    EXPECT_FALSE(run(s, blanks).finished);
    EXPECT_FALSE(fs::exists(tmp / "album_All.pdf"));
    // With blanks asked for, the blank page is written; the stopped runs
    // saved no page, so nothing is asked about pages saved before.
    s.blanks = 3;
    user.questions.clear();
    EXPECT_TRUE(run(s, blanks).finished);
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(saved, (std::vector<std::string>{"1", "2"}));
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");

    // A file that cannot be written is named in a message and not counted.
    fs::remove(tmp / "album_All.pdf");
    fs::create_directory(tmp / "album_All.pdf");
    user.answers = {true};
    user.messages.clear();
    const auto blocked = run(s, blanks);
    EXPECT_TRUE(blocked.written.empty());
    ASSERT_FALSE(user.messages.empty());
    EXPECT_NE(user.messages.back().find("album_All.pdf"), std::string::npos) << user.messages.back();
    EXPECT_EQ(user.messages.back().find("created"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(tmp / "album_All.pdf"));
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(tmp.path())) left += e.path().extension() != ".jpg" ? 1 : 0;
    EXPECT_EQ(left, 1u);
    fs::remove(tmp / "album_All.pdf");

    // A name that is no plain file name is refused.
    name = "../escape";
    user.messages.clear();
    EXPECT_FALSE(run(s, blanks).finished);
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(tmp.path().parent_path() / "escape_All.pdf"));
}

TEST_F(AlbumRun, HeadlessStepWritesTheAlbumBesideTheImages) {
    app_state state;
    const auto settings =
        base::settings_line::parse("combine_jpegs~1|unit_menu~0|opa~1|ex_pages~1|sh_wd~|sh_ht~");
    const auto r = run_album_step(settings, {tmp / "a.jpg", tmp / "b.jpg"}, state, user);
    ASSERT_EQ(r.outputs, std::vector<fs::path>{tmp / "album_All.pdf"});
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
    EXPECT_EQ(user.messages.back(), "PDF album_All.pdf created with 2 pages.");

    // The step table runs the album once over the whole list.
    fs::remove(tmp / "album_All.pdf");
    const auto step = scripts::run_step_on_each(tools::builtin_tools(), "jpeg_pdf", "combine_jpegs~1",
                                                {tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, user);
    ASSERT_EQ(step.reports.size(), 1u);
    EXPECT_EQ(step.reports[0].output, tmp / "album_All.pdf");
    EXPECT_EQ(test::run_program({"qpdf", "--show-npages", (tmp / "album_All.pdf").string()}).output, "3\n");
}

// A job typed under millimetres, and the same job converted into inches or
// centimetres and recorded there (the step carries the exact lengths, its
// fields show two decimals), replays headless to the same bytes: the sheet,
// the album page and the OPA dots stand where the millimetres put them, and
// the photos keep their own size (0.635 cm, shown as 0.64).
TEST_F(AlbumRun, AJobRecordedUnderAnotherUnitReplaysToTheMillimetreBytes) {
    const std::string job =
        "combine_jpegs~1|sh_wd~304.8|sh_ht~406.4|opa~1|ex_pages~All|s_margin~3|t_margin~13.5|w_margin~2|"
        "opa_dia~4|alb_wd~127|alb_ht~63.5|left_margin~12.5|top_margin~7|desc_margin~9|bind_margin~11|"
        "extend_image~3|cut_marks~1|desc~Page [page]|fit~1|fill_color_picker~2";
    auto written = [&](const std::string& line) {
        app_state state;
        const auto r =
            run_album_step(base::settings_line::parse(line), {tmp / "a.jpg", tmp / "b.jpg"}, state, user);
        EXPECT_EQ(r.outputs, std::vector<fs::path>{tmp / "album_All.pdf"}) << line;
        EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
        std::string bytes = test::read_bytes(tmp / "album_All.pdf");
        fs::remove(tmp / "album_All.pdf");
        return bytes;
    };
    const std::string mm = written("unit_menu~0|" + job);
    ASSERT_FALSE(mm.empty());
    // The dots 4 mm wide: a white disc of 8 mm (22.677 pt), its radius 11.339.
    EXPECT_NE(mm.find("-11.339 -11.339 cm"), std::string::npos);
    for (const auto& [u, menu] : {std::pair{geometry::unit::in, "1"}, std::pair{geometry::unit::cm, "2"}}) {
        album_settings recorded;
        apply_album_settings_line(job, recorded, {});
        for (const auto& row : album_settings_table().rows()) {
            if (!row.length_member) continue;
            geometry::held_length& l = *row.length_member(recorded);
            if (!l.empty()) l.convert(geometry::unit::mm, u);
        }
        recorded.unit_menu = std::stoi(menu);
        const std::string line = album_settings_line(recorded);
        EXPECT_TRUE(written(line) == mm) << line;
    }
}

// One job typed in each unit: a 12 x 9 in sheet (864 x 648 pt), margins of
// 0.5 and 0.25 in, a 0.4 in description band under the picture, a 0.5 in
// binding margin and an album of 8 x 9 in, which the sheet's room
// (864 - 36 - 36 - 28.8 = 763.2 by 648 - 18 - 28.8 = 601.2 pt) fits to
// 534.4 x 601.2 pt, a spread to 1068.8 x 601.2.
TEST_F(AlbumRun, TheSameJobInEveryUnitWritesTheSameExactPoints) {
    const std::string common =
        "combine_jpegs~1|cut_marks~1|desc~Page [page]|auto_size~1|keep_album_size~1|fit~1|"
        "fill_color_picker~2|";
    const std::vector<std::string> jobs{
        "unit_menu~0|pref_unit~mm|sh_wd~304.8|sh_ht~228.6|left_margin~12.7|top_margin~6.35|"
        "desc_margin~10.16|bind_margin~12.7|alb_wd~203.2|alb_ht~228.6",
        "unit_menu~2|pref_unit~cm|sh_wd~30.48|sh_ht~22.86|left_margin~1.27|top_margin~0.635|"
        "desc_margin~1.016|bind_margin~1.27|alb_wd~20.32|alb_ht~22.86",
        "unit_menu~1|pref_unit~in|sh_wd~12|sh_ht~9|left_margin~0.5|top_margin~0.25|desc_margin~0.4|"
        "bind_margin~0.5|alb_wd~8|alb_ht~9"};
    std::vector<std::string> written;
    for (const std::string& job : jobs) written.push_back(step_bytes(common + job));
    const std::string& mm = written[0];
    ASSERT_FALSE(mm.empty());
    EXPECT_TRUE(written[1] == mm) << "cm";
    EXPECT_TRUE(written[2] == mm) << "in";
    EXPECT_NE(mm.find("/MediaBox [0 0 864 648]"), std::string::npos);
    // Page 1, odd, its binding margin at the left: the block stands 0.5 in
    // from the left edge and 0.25 in under the top (648 - 601.2 - 28.8 - 18
    // = 0), the margin band 36 wide beside the picture.
    EXPECT_NE(mm.find("1 0 0 1 36.000 0.000 cm \rq 0 0 0 0 k 0 28.8 36 601.2 re f Q"), std::string::npos);
    // The picture (72 x 36 pixels, twice as wide as high) fills its cell in
    // width, 534.4 pt, and keeps its proportions exactly: 534.4 / 2 = 267.2
    // pt high, its bands (601.2 - 267.2) / 2 = 167 pt above and below. The
    // scale rounded to 14.84 drew it 267.12 high, out of its proportions.
    EXPECT_NE(mm.find("cm 1 0 0 1 0 167 cm 534.4 0 0 267.2 0 0 cm /Im1 Do Q"), std::string::npos);
    EXPECT_NE(mm.find(" 0 0 534.4 630 re W n "), std::string::npos);
    // The spread, 1068.8 pt wide, draws it 1068.8 / 2 = 534.4 high, its bands
    // (601.2 - 534.4) / 2 = 33.4 pt; its halves are 534.4 wide, the second
    // drawn 534.4 to the left.
    EXPECT_NE(mm.find(" 0 0 534.4 630 re W n \rq /Perceptual ri 1 0 0 1 0 28.8 cm 1 0 0 1 0 33.4 cm "
                      "1068.8 0 0 534.4 0 0 cm /Im2 Do Q"),
              std::string::npos);
    EXPECT_NE(mm.find("1 0 0 1 -534.4 28.8 cm 1 0 0 1 0 33.4 cm 1068.8 0 0 534.4 0 0 cm /Im2 Do Q"),
              std::string::npos);
}

// A grid of album sizes that show with more than two decimals in their unit:
// 100.5 x 70.25 mm is 10.05 x 7.025 cm, shown "7.03" in the list, where
// the cells are still placed at their exact 199.133858 points.
TEST_F(AlbumRun, AGridJobUnderCentimetresWritesTheMillimetreBytes) {
    const std::string common = "combine_jpegs~1|rows~2|columns~2|auto_size~2|keep_album_size~1|";
    const std::string mm =
        step_bytes(common + "unit_menu~0|pref_unit~mm|alb_wd~100.5|alb_ht~70.25|sh_wd~320|sh_ht~450");
    const std::string cm =
        step_bytes(common + "unit_menu~2|pref_unit~cm|alb_wd~10.05|alb_ht~7.025|sh_wd~32|sh_ht~45");
    ASSERT_FALSE(mm.empty());
    EXPECT_TRUE(cm == mm);
    EXPECT_NE(mm.find(" 199.133858 re f Q"), std::string::npos);
    EXPECT_EQ(cm.find("199.2755"), std::string::npos);
}

TEST_F(AlbumRun, DescriptionInTheBindingMarginAlternatesSides) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    for (int r = 0; r < 2; ++r) {
        list.set_cell(r, 1, "100");
        list.set_cell(r, 2, "50");
    }
    album_settings s;
    s.desc = "Page [page]^^^Top";
    s.desc_loc = 3;
    s.desc_margin = "5";
    s.bind_margin = "10";
    run(s, list);
    const fs::path out = tmp / "album_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    const std::string bytes = test::read_bytes(out);
    // The page is the picture and the margin: 100 + 10 mm by 50 mm, exactly
    // 110 / 25.4 x 72 = 311.811024 by 141.732283 points.
    EXPECT_NE(bytes.find("/MediaBox [0 0 311.811024 141.732283]"), std::string::npos);
    EXPECT_EQ(bytes.find("(Top)"), std::string::npos);
    // Page 1 has its margin at the left, page 2 at the right; the text reads
    // upwards from 5 mm above the foot of the page.
    const word_box p1 = find_word(out, 1, "Page");
    EXPECT_GT(p1.x_min, 0);
    EXPECT_LT(p1.x_max, 28.35);
    EXPECT_GT(p1.y_max, 141.73 - 14.17 - 30);
    EXPECT_LT(p1.y_max, 141.73 - 14.17 + 1);
    const word_box p2 = find_word(out, 2, "Page");
    EXPECT_GT(p2.x_min, 283.46);
    EXPECT_LT(p2.x_max, 311.81);
    EXPECT_GT(find_word(out, 2, "2").x_max, 283.46);
}

TEST_F(AlbumRun, VerticalPagesCarryTheirDescriptions) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    for (int r = 0; r < 2; ++r) {
        list.set_cell(r, 1, "100");
        list.set_cell(r, 2, "50");
    }
    album_settings s;
    s.hor_ver = 1;
    s.desc = "Page [page]^^^Top";
    s.desc_margin = "10";
    run(s, list);
    const fs::path out = tmp / "album_All.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    // The strip at the page's left, 28.35 wide, the text reading upwards.
    const word_box strip = find_word(out, 1, "Page");
    EXPECT_GT(strip.x_min, 0);
    EXPECT_LT(strip.x_max, 28.35);
    EXPECT_GT(find_word(out, 2, "2").x_max, 0);
    EXPECT_EQ(test::read_bytes(out).find("(Top)"), std::string::npos);

    // In the binding margin: level, above the picture on page 1, below it on
    // page 2.
    fs::remove(out);
    s.desc_loc = 3;
    s.desc_margin = "";
    s.bind_margin = "10";
    user.answers = {true};
    run(s, list);
    EXPECT_QPDF_CHECK_OK(out);
    const word_box above = find_word(out, 1, "Page");
    EXPECT_GT(above.y_min, 0);
    EXPECT_LT(above.y_max, 28.35);
    EXPECT_NEAR(above.x_min, 14.17, 1);
    const word_box below = find_word(out, 2, "Page");
    EXPECT_GT(below.y_min, 141.73);
    EXPECT_LT(below.y_max, 141.73 + 28.35);
}

TEST_F(AlbumRun, JobDataFillsTheDescription) {
    album_list list = list_of({tmp / "a.jpg"}, false);
    list.set_cell(0, 1, "100");
    list.set_cell(0, 2, "50");
    album_settings s;
    s.desc = "Order {No}";
    s.desc_margin = "10";
    std::vector<std::string> titles;
    album_run_ports ports{user, [](const std::string&) { return std::string("album"); }};
    ports.fill_variables = [&](const std::string& title, const std::string& text) {
        titles.push_back(title);
        return text == "Order {No}" ? std::string("Order 42") : text;
    };
    ASSERT_TRUE(album_run(s, list, "mm", saved, ports).finished);
    EXPECT_EQ(titles, std::vector<std::string>{"Data for Job Description"});
    EXPECT_EQ(s.desc, "Order 42");
    const auto text = test::run_program({"pdftotext", (tmp / "album_All.pdf").string(), "-"});
    EXPECT_NE(text.output.find("Order 42"), std::string::npos) << text.output;
}

TEST_F(AlbumRun, TheDecodedPictureCorrectsTheHeaderWithAWarning) {
    // A frame header whose height is left to a later segment: without a
    // decoder to give the height the file is refused.
    std::string later = jpeg;
    const std::size_t sof = later.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    later[sof + 5] = 0;
    later[sof + 6] = 0;
    test::write_bytes(tmp / "later.jpg", later);
    album_list list = list_of({tmp / "a.jpg"}, false);
    album_row row = list.rows()[0];
    row.cells[0] = "later.jpg";
    row.cells[9] = (tmp / "later.jpg").string();
    list.append_row(row, tmp / "later.jpg");
    list.show_pages();
    album_settings s;
    user.messages.clear();
    EXPECT_FALSE(run(s, list).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"later.jpg is not a readable JPEG file."});

    // With a decoder, a picture that disagrees with its header on one side
    // is written at the picture's size, after the warning.
    std::vector<fs::path> decoded;
    album_run_ports ports{user, [](const std::string&) { return std::string("album"); }};
    ports.decoded_size = [&](const fs::path& file) -> std::optional<album_pixel_size> {
        decoded.push_back(file);
        return file.filename() == "b.jpg" ? album_pixel_size{72, 40} : album_pixel_size{72, 36};
    };
    album_list two = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    user.messages.clear();
    ASSERT_TRUE(album_run(s, two, "mm", saved, ports).finished);
    EXPECT_EQ(decoded, (std::vector<fs::path>{tmp / "a.jpg", tmp / "b.jpg"}));
    EXPECT_EQ(user.messages, (std::vector<std::string>{"Warning. Please Check image size in final output.",
                                                       "PDF album_All.pdf created with 2 pages."}));
    const std::string bytes = test::read_bytes(tmp / "album_All.pdf");
    const std::size_t first = bytes.find("/Width 72/Height 36");
    ASSERT_NE(first, std::string::npos);
    EXPECT_GT(bytes.find("/Width 72/Height 40"), first);
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");

    // A decoder that cannot read the file leaves the header's size.
    fs::remove(tmp / "album_All.pdf");
    ports.decoded_size = [](const fs::path&) { return std::optional<album_pixel_size>(); };
    album_list sound = list_of({tmp / "a.jpg"}, false);
    user.messages.clear();
    saved.clear();
    ASSERT_TRUE(album_run(s, sound, "mm", saved, ports).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"PDF album_All.pdf file created."});
}

TEST_F(AlbumRun, TheVerticalWriterFailsAsTheHorizontalDoes) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    album_settings s;
    s.hor_ver = 1;
    fs::create_directory(tmp / "album_All.pdf");
    user.messages.clear();
    const auto r = run(s, list);
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("album_All.pdf"), std::string::npos) << user.messages[0];
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(tmp.path())) left += e.path().extension() != ".jpg" ? 1 : 0;
    EXPECT_EQ(left, 1u);
}

TEST_F(AlbumRun, SplitCountsBeyondTheBoundCountAsTheBound) {
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg", tmp / "c.jpg"}, false);
    list.set_cell(1, 4, "99999999999");
    list.set_cell(2, 4, "-2");
    album_settings s;
    s.select_pages = "1";
    ASSERT_TRUE(run(s, list).finished);
    EXPECT_EQ(user.messages.back(), "PDF album_1.pdf created with 1 of 100001 pages.");
    EXPECT_QPDF_CHECK_OK(tmp / "album_1.pdf");
}

TEST_F(AlbumRun, AFinishedRunClearsTheWarningMarks) {
    app_state state;
    album_tool_engine engine(state);
    auto name_it = [](const std::string&) { return std::string("album"); };
    album_list list = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    for (album_row row : list.rows()) {
        row.bold = true;
        engine.list().append_row(row, row.cells[9]);
    }
    engine.list().show_pages();
    auto marked = [&] {
        std::size_t n = 0;
        for (const auto& r : engine.list().rows()) n += r.bold ? 1 : 0;
        return n;
    };
    // No keeps the marks: the run did not happen.
    user.questions.clear();
    EXPECT_FALSE(engine.run(user, name_it).finished);
    EXPECT_EQ(user.questions, std::vector<std::string>{"There are 2 warnings. Proceed ?"});
    EXPECT_EQ(marked(), 2u);
    user.answers = {true};
    ASSERT_TRUE(engine.run(user, name_it).finished);
    EXPECT_TRUE(fs::exists(tmp / "album_All.pdf"));
    EXPECT_EQ(marked(), 0u);
    // The second run on the same rows asks no warning question.
    user.questions.clear();
    user.answers = {true};
    ASSERT_TRUE(engine.run(user, name_it).finished);
    // (Its only question is about the pages the first run saved.)
    EXPECT_EQ(user.questions, std::vector<std::string>{"Save all pages ?"});

    // A grid run ends the same way.
    album_tool_engine grid(state);
    grid.list() = engine.list();
    album_row row = grid.list().rows()[0];
    row.bold = true;
    grid.list().append_row(row, row.cells[9]);
    grid.list().show_pages();
    grid.settings().rows = "1";
    grid.settings().columns = "2";
    grid.settings().sh_wd = "210";
    grid.settings().sh_ht = "297";
    grid.settings().alb_wd = "100";
    grid.settings().alb_ht = "100";
    user.answers = {true};
    ASSERT_TRUE(grid.run(user, name_it).finished);
    for (const auto& r : grid.list().rows()) EXPECT_FALSE(r.bold);
}

// A run on pages an earlier run saved says so before it asks about the
// warnings or the album name, in the replayed step's run as at the button.
TEST_F(AlbumRun, PagesSavedBeforeAreToldBeforeTheWarningsAndTheName) {
    album_list list;
    const album_list listed = list_of({tmp / "a.jpg", tmp / "b.jpg"}, false);
    for (album_row row : listed.rows()) {
        row.bold = true;
        list.append_row(row, row.cells[9]);
    }
    list.show_pages();
    album_settings s;
    user.answers = {true};
    ASSERT_TRUE(run(s, list).finished);
    ASSERT_EQ(saved, (std::vector<std::string>{"1", "2"}));
    const std::string written = test::read_bytes(tmp / "album_All.pdf");
    int names = 0;
    album_run_ports ports{user, [&](const std::string&) {
                              ++names;
                              return name;
                          }};
    user.messages.clear();
    user.questions.clear();
    EXPECT_FALSE(album_run(s, list, "mm", saved, ports).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"All pages have already been saved."});
    EXPECT_EQ(user.questions, std::vector<std::string>{"Save all pages ?"});
    EXPECT_EQ(names, 0);
    EXPECT_EQ(test::read_bytes(tmp / "album_All.pdf"), written);
    // Yes goes on to the warnings, then the name.
    user.questions.clear();
    user.answers = {true, true};
    EXPECT_TRUE(album_run(s, list, "mm", saved, ports).finished);
    EXPECT_EQ(user.questions,
              (std::vector<std::string>{"Save all pages ?", "There are 2 warnings. Proceed ?"}));
    EXPECT_EQ(names, 1);
}

TEST_F(AlbumRun, RunEntryChecksComeBeforeTheRun) {
    app_state state;
    album_tool_engine engine(state);
    auto name_it = [](const std::string&) { return std::string("album"); };
    // The list test comes before the sheet test.
    engine.settings().sh_wd = "210.00";
    user.messages.clear();
    EXPECT_FALSE(engine.start(user, name_it).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Please select JPEGS to convert"});
    engine.list() = list_of({tmp / "a.jpg"}, false);
    user.messages.clear();
    EXPECT_FALSE(engine.start(user, name_it).finished);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Invalid Sheet Size"});
    EXPECT_FALSE(fs::exists(tmp / "album_All.pdf"));
    // Both filled, even with texts that are no numbers, or both empty: the run starts.
    engine.settings().sh_ht = "297.00";
    EXPECT_TRUE(engine.start(user, name_it).finished);
    EXPECT_QPDF_CHECK_OK(tmp / "album_All.pdf");
}

}  // namespace

}  // namespace orvane
