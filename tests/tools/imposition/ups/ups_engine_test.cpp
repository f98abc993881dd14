// The multiple-copies tool end to end, step and repeat: inputs built in the
// test are read, imposed and written through the engine and the shared run,
// and the outputs are checked with qpdf, pdfinfo and pixels rendered by
// pdftoppm: every copy in its cell with its head where the placement puts it.
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "base/setting_flags.h"
#include "geometry/number_text.h"
#include "pdf/page/fonts.h"
#include "scripts/headless_host.h"
#include "sheet_marks/descriptions.h"
#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_imposed.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/imposition/ups/ups_step_repeat.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;
using test::impose;
using test::imposed;

using test::coloured_pages;
using test::fixed_clock;
using test::is_dark;
using test::is_white;
using test::near_colour;
using test::page_h;
using test::page_w;
using test::palette;
using test::pt;

ups_settings sheet_settings() {
    ups_settings s;
    s.sh_wd = "320", s.sh_ht = "450", s.prt_wd = "300", s.prt_ht = "400";
    s.xg = "5", s.yg = "5";
    s.auto_rotate = false;
    s.cut_marks = false;
    return s;
}

// Where each cell's copy lands, cells in the order rows from the bottom.
struct cell {
    double x, y;
};
std::vector<cell> upright_cells() {
    const double x0 = 162.99, y0 = 233.86, sx = 283.46 + 14.17, sy = 396.85 + 14.17;
    return {{x0, y0}, {x0 + sx, y0}, {x0, y0 + sy}, {x0 + sx, y0 + sy}};
}

// A count of one takes the singular: "1 columns and 1 rows" read wrong.
TEST(ups_engine, created_messages_count_in_the_singular_for_one) {
    EXPECT_EQ(ups_created_text("a_ups.pdf", 1, 1, 'P'), "a_ups.pdf file created with 1 column and 1 row.");
    EXPECT_EQ(ups_created_text("a_ups.pdf", 1, 3, 'P'), "a_ups.pdf file created with 1 column and 3 rows.");
    EXPECT_EQ(ups_created_text("a_ups.pdf", 1, 3, 'L'), "a_ups.pdf file created with 3 columns and 1 row.");
    EXPECT_EQ(ups_cards_text("a_ups.pdf", 1), "a_ups.pdf file created with 1 card.");
    EXPECT_EQ(ups_cards_text("a_ups.pdf", 27), "a_ups.pdf file created with 27 cards.");
}

// One-sided, pages of two sizes hold two grids: the run names each with
// its sheets, never the last sheet's alone. On a print area of 300 x 400
// with 5 mm gaps, 140 x 190 takes 2 x 2 and 250 x 120 takes 1 x 3.
TEST(ups_engine, sheets_of_different_grids_are_each_named) {
    test::pdf_builder b;
    for (const auto& [w, h] : {std::pair{140.0, 190.0}, std::pair{250.0, 120.0}, std::pair{140.0, 190.0}}) {
        test::page_spec p;
        p.media = test::box{0, 0, pt(w), pt(h)};
        b.add_page(p);
    }
    ups_settings s = sheet_settings();
    s.duplex = false;
    imposed r;
    impose(r, b.build(), s);
    ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
    EXPECT_EQ(r.outcome.mess,
              "in_ups.pdf file created with 2 columns and 2 rows on sheets 1, 3 and 1 column and 3 rows on "
              "sheet 2.");
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(test::pdfinfo_page_sizes(r.out).size(), 3u);
    EXPECT_EQ(ups_grids_text("a_ups.pdf", {{2, 2}, {2, 2}}),
              "a_ups.pdf file created with 2 columns and 2 rows.");
    EXPECT_EQ(
        ups_grids_text("a_ups.pdf", {{1, 1}, {2, 1}, {3, 1}}),
        "a_ups.pdf file created with 1 column and 1 row on sheet 1, 2 columns and 1 row on sheet 2 and 3 "
        "columns and 1 row on sheet 3.");
}

// The strokes of a sheet's cut marks ("x y m x y l s"), in order.
std::vector<std::string> mark_strokes(const std::filesystem::path& file, std::size_t sheet) {
    const auto doc = test::qpdf_json_with_streams(file);
    if (!doc) return {"no json"};
    const std::string content = test::qpdf_page_content(*doc, test::qpdf_pages(*doc).at(sheet));
    std::vector<std::string> strokes;
    std::size_t from = 0;
    while (from < content.size()) {
        std::size_t to = content.find_first_of("\r\n", from);
        if (to == std::string::npos) to = content.size();
        std::string line = content.substr(from, to - from);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.size() > 4 && line.ends_with(" l s") && line.find(" m ") != std::string::npos)
            strokes.push_back(line);
        from = to + 1;
    }
    return strokes;
}

// Each sheet carries the cut marks of its own grid, as a file of its page
// alone has them, whatever sheets of other grids stand between those of one.
TEST(ups_engine, each_sheet_has_the_cut_marks_of_its_own_grid) {
    const std::pair<double, double> tall{140.0, 190.0}, wide{250.0, 120.0};
    const auto file_of = [](std::vector<std::pair<double, double>> sizes) {
        test::pdf_builder b;
        for (const auto& [w, h] : sizes) b.add_page({.media = test::box{0, 0, pt(w), pt(h)}});
        return b.build();
    };
    ups_settings s = sheet_settings();
    s.duplex = false;
    s.cut_marks = true;
    s.bleed = "3", s.bleed_offset = "2", s.bleed_length = "5";
    imposed mixed, tall_alone, wide_alone;
    impose(mixed, file_of({tall, wide, tall, wide}), s);
    impose(tall_alone, file_of({tall}), s);
    impose(wide_alone, file_of({wide}), s);
    for (const imposed* r : {&mixed, &tall_alone, &wide_alone}) {
        ASSERT_TRUE(r->outcome.written) << (r->user.messages.empty() ? "" : r->user.messages.back());
        EXPECT_QPDF_CHECK_OK(r->out);
    }
    const auto tall_marks = mark_strokes(tall_alone.out, 0), wide_marks = mark_strokes(wide_alone.out, 0);
    ASSERT_FALSE(tall_marks.empty());
    ASSERT_NE(tall_marks, wide_marks);
    for (std::size_t sheet = 0; sheet < 4; ++sheet)
        EXPECT_EQ(mark_strokes(mixed.out, sheet), sheet % 2 == 0 ? tall_marks : wide_marks)
            << "sheet " << sheet + 1;
}

TEST(ups_engine, four_upright_copies_a_sheet_one_sheet_a_page) {
    imposed r;
    impose(r, coloured_pages(3), sheet_settings());
    ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
    // Duplex, as the settings start: the backs over the side edge.
    EXPECT_EQ(r.outcome.mess, "in_ups.pdf file created with 2 columns and 2 rows.\rTurn over the side edge.");
    EXPECT_EQ(r.out.filename(), "in_ups.pdf");
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 3u);
    for (const auto& size : sizes) {
        EXPECT_NEAR(size.width, 907.09, 0.01);
        EXPECT_NEAR(size.height, 1275.59, 0.01);
    }
    const std::string bytes = test::read_bytes(r.out);
    EXPECT_EQ(bytes.find("/Outlines"), std::string::npos);
    // The objects are numbered from one with none left out. The catalog's
    // tree holds the three sheets in order; with no cut marks a sheet sets
    // no text, and names no mark font an output would hold for nothing.
    EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(r.out);
    ASSERT_TRUE(doc.has_value());
    const std::vector<std::string> sheets = test::qpdf_pages(*doc);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
    for (std::size_t k = 0; k < 3; ++k) {
        const test::json_value& sheet = test::qpdf_object(*doc, sheets[k]);
        const test::json_value& fonts = test::qpdf_resolved(*doc, sheet["/Resources"])["/Font"];
        EXPECT_FALSE(test::qpdf_resolved(*doc, fonts).has("/Tpage")) << k;
    }
    EXPECT_NE(bytes.find("\rstream\r\n"), std::string::npos);
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE(sheet);
        const auto page = test::render_page(r.out, sheet + 1);
        ASSERT_TRUE(page.has_value());
        for (const auto& c : upright_cells()) {
            EXPECT_TRUE(near_colour(page->at_point(c.x + page_w / 2, c.y + page_h / 2), palette[sheet]));
            EXPECT_TRUE(is_dark(page->at_point(c.x + 10, c.y + page_h - 10)));
            EXPECT_FALSE(is_dark(page->at_point(c.x + page_w - 10, c.y + page_h - 10)));
        }
        // The gutter and the margins stay white.
        EXPECT_FALSE(near_colour(page->at_point(162.99 + page_w + 7, 400), palette[sheet]));
        EXPECT_FALSE(near_colour(page->at_point(150, 400), palette[sheet]));
    }
    EXPECT_EQ(test::mutool_draw(r.out).exit_code, 0);
}

TEST(ups_engine, head_to_head_rows_and_turned_duplex_backs) {
    {
        SCOPED_TRACE("head to head");
        auto s = sheet_settings();
        s.head = true;
        imposed r;
        impose(r, coloured_pages(1), s);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        const auto cells = upright_cells();
        for (std::size_t k = 0; k < 4; ++k) {
            const auto& c = cells[k];
            EXPECT_TRUE(near_colour(page->at_point(c.x + page_w / 2, c.y + page_h / 2), palette[0])) << k;
            // The second row is upside down: its head at the cell's lower right.
            const bool turned = k >= 2;
            const double hx = turned ? c.x + page_w - 10 : c.x + 10;
            const double hy = turned ? c.y + 10 : c.y + page_h - 10;
            EXPECT_TRUE(is_dark(page->at_point(hx, hy))) << k;
        }
    }
    {
        SCOPED_TRACE("turned with duplex backs");
        auto s = sheet_settings();
        s.auto_rotate = true;
        s.back_side = true;
        imposed r;
        impose(r, coloured_pages(2), s);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_EQ(r.out.filename(), "in_back_ups.pdf");
        EXPECT_FALSE(r.after.back_side);  // the turned layout unticks it for good
        EXPECT_EQ(r.outcome.mess,
                  "in_back_ups.pdf file created with 2 columns and 3 rows.\rTurn over the side edge.");
        EXPECT_QPDF_CHECK_OK(r.out);
        // 140 wide cells, 100 high: 2 columns (285 of 300) by 3 rows.
        const double x0 = (320 - 285) / 2.0 / 25.4 * 72, y0 = (450 - 310) / 2.0 / 25.4 * 72;
        for (int sheet = 0; sheet < 2; ++sheet) {
            SCOPED_TRACE(sheet);
            const auto page = test::render_page(r.out, sheet + 1);
            ASSERT_TRUE(page.has_value());
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 2; ++col) {
                    const double x = x0 + col * (page_h + 14.17), y = y0 + row * (page_w + 14.17);
                    EXPECT_TRUE(near_colour(page->at_point(x + page_h / 2, y + page_w / 2), palette[sheet]));
                    // Every sheet of the back-side file is a back: the head to
                    // the left (bottom left), where a front's is to the right.
                    EXPECT_TRUE(is_dark(page->at_point(x + 10, y + 10)));
                }
            }
        }
    }
}

TEST(ups_engine, object_texts_of_the_sheet) {
    ups_file_input f;
    f.settings = sheet_settings();
    f.unit = unit::mm;
    ups_layout l;
    l.sheet_wd = test::pt(320), l.sheet_ht = test::pt(450);
    const pdf::reference tree{40, 0};
    EXPECT_EQ(test::page_text(ups_sheet_page(f, {0, 12, &l}, tree, {42, 0}, 37)),
              "<</Type /Page /Parent 40 0 R /MediaBox [0 0 907.086614 1275.590551] /TrimBox [0 0 907.086614 "
              "1275.590551] /Resources <</Font "
              "<</Tpage 37 "
              "0 R>> /XObject <</P12 12 0 R >>>> /Contents [42 0 R ]>>");
    // A page without a form: an empty XObject dictionary and no copies.
    EXPECT_NE(test::page_text(ups_sheet_page(f, {1, 0, &l}, tree, {44, 0}, 37))
                  .find("/XObject <<>>>> /Contents [44 0 R ]"),
              std::string::npos);
    EXPECT_EQ(ups_copy_placement(f, {1, 0, &l}), "");
    // On a plate the page is the plate.
    f.plate.name = "Plate", f.plate.pl_x = 400, f.plate.pl_y = 500;
    EXPECT_NE(test::page_text(ups_sheet_page(f, {0, 12, &l}, tree, {42, 0}, 37))
                  .find("/MediaBox [0 0 1133.858268 1417.322835]"),
              std::string::npos);

    // The placement's worked cells: 10 from the edges, 100 wide, gutter 5.
    l.left_off = l.bottom_off = test::pt(10), l.cell_wd = test::pt(100), l.cell_ht = test::pt(100),
    l.gutter_wd = l.gutter_ht = test::pt(5);
    l.ocol = 2, l.orow = 1;
    EXPECT_EQ(ups_copy_placement(f, {0, 12, &l}),
              "q 1 0 0 1 28.346 28.346 cm  q /P12 Do Q\rQ\rq 1 0 0 1 325.984 28.346 cm  q /P12 Do Q\rQ\r");
    l.auto_rotated = true, l.pg_width = 100, l.pg_height = 50;
    EXPECT_EQ(ups_copy_placement(f, {0, 12, &l})
                  .rfind("q 1 0 0 1 28.346 128.346 cm 0 -1 1 0 0 0 cm /P12 Do\rQ\r", 0),
              0u);
    // The backs of a duplex job turn the other way.
    EXPECT_EQ(ups_copy_placement(f, {1, 12, &l})
                  .rfind("q 1 0 0 1 78.346 28.346 cm 0 1 -1 0 0 0 cm /P12 Do\rQ\r", 0),
              0u);
}

TEST(ups_engine, refusals_leave_no_file) {
    {
        SCOPED_TRACE("page larger than the sheet");
        auto s = sheet_settings();
        s.sh_wd = "280", s.sh_ht = "290", s.prt_wd = "270", s.prt_ht = "280";
        test::pdf_builder b;
        test::page_spec p;
        p.media = test::box{0, 0, 850.39, 566.93};  // 300 by 200 mm
        b.add_page(p);
        imposed r;
        impose(r, b.build(), s);
        EXPECT_FALSE(r.outcome.written);
        EXPECT_FALSE(fs::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(r.user.messages.back(),
                  "Page size exceeds sheet size.\rPage size : 300x200\rSheet size : 280x290");
        s.sh_wd = "250", s.sh_ht = "400", s.prt_wd = "250", s.prt_ht = "400";
        s.auto_rotate = true;  // it fits only turned
        imposed ok;
        impose(ok, b.build(), s);
        EXPECT_TRUE(ok.outcome.written);
    }
    {
        SCOPED_TRACE("a later page on which no copy fits");
        test::pdf_builder b;
        test::page_spec p;
        p.media = test::box{0, 0, page_w, page_h};
        b.add_page(p);
        p.media = test::box{0, 0, 2000, 100};
        b.add_page(p);
        // One-sided, the page is laid out on a sheet of its own: 705.56 mm
        // fits the 320 x 450 sheet neither way round.
        auto one_sided = sheet_settings();
        one_sided.duplex = false;
        imposed r;
        impose(r, b.build(), one_sided);
        EXPECT_FALSE(r.outcome.written);
        EXPECT_FALSE(fs::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(
            r.user.messages.back(),
            "Page size exceeds sheet size.\rPage size : 705.56x35.28\rSheet size : 320x450\rThe first page "
            "that does not fit is page 2.");
        // Duplex, it is the back of page 1 and lies in page 1's cells.
        imposed back;
        impose(back, b.build(), sheet_settings());
        EXPECT_FALSE(back.outcome.written);
        EXPECT_FALSE(fs::exists(back.out));
        ASSERT_FALSE(back.user.messages.empty());
        EXPECT_EQ(
            back.user.messages.back(),
            "Cannot impose page 2 of 705.56 x 35.28 mm in its cell of 100 x 140 mm: page 2 is the back of "
            "page 1 and prints in its cell.");
    }
}

// A 90 x 55 mm business card, solid blue.
std::string blue_card() {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 255.12, 155.91};
    p.content = "0 0 1 rg 0 0 255.12 155.91 re f";
    b.add_page(p);
    return b.build();
}

// The lower-left corners of the upright copies a sheet's content places.
std::vector<cell> placed_corners(const std::string& bytes) {
    static const std::regex copy(R"(q 1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) cm +q +/P[0-9]+ Do Q)");
    std::vector<cell> corners;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), copy); it != std::sregex_iterator(); ++it)
        corners.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return corners;
}

// Typed margins keep their edges: the sheet holds only the cards that end
// inside the print area beside them, each whole, and a margin that leaves
// no room for a card writes nothing. The counts are worked by hand for
// cards of 90 x 55 mm in a print area of 310 x 450 mm centred on a 320 x
// 475 mm sheet (5 to 315 mm across, 12.5 to 462.5 mm up), no gutters.
TEST(ups_engine, typed_margins_keep_every_copy_whole_on_the_sheet) {
    struct row {
        const char* left;
        const char* top;
        std::int64_t cols, rows;
    };
    const row rows[] = {
        {"", "", 3, 8},          // 310 / 90 and 450 / 55
        {"60", "", 2, 8},        // 255 mm beside the margin holds 2 columns
        {"140", "", 1, 8},       // 175 mm holds 1
        {"", "400", 3, 1},       // 62.5 mm below it holds 1 row
        {"60", "300", 2, 2},     // 162.5 mm holds 2 rows
        {"225", "407.5", 1, 1},  // exactly one card in each direction
    };
    const double sheet_w = 907.09, sheet_h = 1346.46, card_w = 255.12, card_h = 155.91;
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string("left ") + k.left + ", top " + k.top);
        auto s = sheet_settings();
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "310", s.prt_ht = "450";
        s.xg = s.yg = "0";
        s.left_margin = k.left, s.top_margin = k.top;
        imposed r;
        impose(r, blue_card(), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_EQ(r.outcome.mess, "in_ups.pdf file created with " + std::to_string(k.cols) +
                                      (k.cols == 1 ? " column and " : " columns and ") +
                                      std::to_string(k.rows) + (k.rows == 1 ? " row." : " rows.") +
                                      "\rTurn over the side edge.");
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto corners = placed_corners(test::read_bytes(r.out));
        ASSERT_EQ(std::int64_t(corners.size()), k.cols * k.rows);
        // Corners are written to two decimals, so a card's edge may stand a
        // hundredth of a point from the line it ends on.
        for (const auto& c : corners) {
            EXPECT_GE(c.x, -0.02);
            EXPECT_GE(c.y, -0.02);
            EXPECT_LE(c.x + card_w, sheet_w + 0.02);
            EXPECT_LE(c.y + card_h, sheet_h + 0.02);
            if (*k.left) {
                EXPECT_GE(c.x, pt(std::stod(k.left)) - 0.02);
            }
            if (*k.top) {
                EXPECT_LE(c.y + card_h, sheet_h - pt(std::stod(k.top)) + 0.02);
            }
            EXPECT_LE(c.x + card_w, pt(315) + 0.02);
            EXPECT_GE(c.y, pt(12.5) - 0.02);
        }
        // Rendered, the sheet shows every card whole: as much blue as the
        // cards cover, give or take their edge pixels.
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        const double cards = double(k.cols * k.rows);
        EXPECT_NEAR(double(page->inked_pixels()), cards * card_w * card_h, cards * 2 * (card_w + card_h));
    }
    // Beside a margin of the sheet's whole width, or below one of its whole
    // height, no card fits: the run is refused and writes nothing.
    for (const auto& [left, top, named] :
         {std::tuple{"320", "", "Left margin \"320\""}, std::tuple{"", "421", "Top margin \"421\""},
          std::tuple{"230", "", "Left margin \"230\""}, std::tuple{"", "410", "Top margin \"410\""}}) {
        auto s = sheet_settings();
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "310", s.prt_ht = "450";
        s.left_margin = left, s.top_margin = top;
        imposed r;
        impose(r, blue_card(), s);
        EXPECT_FALSE(r.outcome.written);
        EXPECT_FALSE(fs::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(r.user.messages.back(), std::string(named) + " leaves no room for a page on the sheet.");
    }
}

// Work and turn, work and tumble and the mixed layout keep a typed margin's
// edge too (work and turn and tumble ending inside the print area, from 5
// to 315 mm across and 12.5 to 462.5 mm up): each sheet holds the cards
// counted here by hand, every one whole
// (as much blue as they cover), none in the margin, and a margin that leaves
// no room is refused. Cards of 90 x 55 mm, a front and a back, in a print
// area of 310 x 450 mm on a 320 x 475 mm sheet, no gutters, centre margin 0.
TEST(ups_engine, typed_margins_in_work_and_turn_tumble_and_the_mixed_layout) {
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 255.12, 155.91};
        p.content = "0 0 1 rg 0 0 255.12 155.91 re f";
        b.add_page(p);
    }
    const std::string cards = b.build();
    enum class mode { turn, tumble, mixed };
    struct row {
        const char* what;
        mode m;
        const char *left, *top;
        std::int64_t per_sheet;  // 0: refused
        const char* mess;
    };
    const row rows[] = {
        // The backs end the margin's width from the right edge: 2 x 60 + 2 x
        // 90 = 300 of 320 upright, 2 x 8; turned 120 + 4 x 55 = 340 is too
        // wide, 2 x 5.
        {"turn, left 60", mode::turn, "60", "", 16, "2 columns and 8 rows"},
        // 240 + 2 x 55 = 350: no pair fits between the margin and its mirror.
        {"turn, left 120", mode::turn, "120", "", 0, "Left margin \"120\""},
        // 162.5 mm below the margin down to the print area's foot: 2 rows
        // upright, 1 turned (4 across): no more.
        {"turn, top 300", mode::turn, "", "300", 4, "2 columns and 2 rows"},
        {"turn, left 200", mode::turn, "200", "", 0, "Left margin \"200\""},
        {"turn, left 290", mode::turn, "290", "", 0, "Left margin \"290\""},
        {"tumble, left 60", mode::tumble, "60", "", 16, "2 columns and 8 rows"},
        {"tumble, left 240", mode::tumble, "240", "", 0, "Left margin \"240\""},
        // 2 columns in 260 mm and a strip of 1 x 5 turned cards in the 80
        // mm left beside them.
        {"mixed, left 60", mode::mixed, "60", "", 21, "21 cards"},
        // Beside 140 the print area leaves 175 mm: 1 column and a strip of
        // 1 x 5 turned cards in the 85 mm beside it (the sheet's edge would
        // leave room for 2 columns and no strip).
        {"mixed, left 140", mode::mixed, "140", "", 13, "13 cards"},
        // 2 rows in the 162.5 mm down to the print area's foot, no room for
        // a strip.
        {"mixed, top 300", mode::mixed, "", "300", 6, "6 cards"},
        // The strip, centred up the sheet, would reach into the top margin.
        {"mixed, left 60, top 300", mode::mixed, "60", "300", 4, "4 cards"},
        {"mixed, top 480", mode::mixed, "", "480", 0, "Top margin \"480\""},
    };
    const double card_w = 255.12, card_h = 155.91;
    for (const auto& k : rows) {
        SCOPED_TRACE(k.what);
        auto s = sheet_settings();
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "310", s.prt_ht = "450";
        s.xg = s.yg = "0", s.c_margin = "0";
        s.turn = k.m == mode::turn, s.tumble = k.m == mode::tumble, s.mixed = k.m == mode::mixed;
        s.left_margin = k.left, s.top_margin = k.top;
        imposed r;
        impose(r, cards, s);
        if (k.per_sheet == 0) {
            EXPECT_FALSE(r.outcome.written);
            EXPECT_FALSE(fs::exists(r.out));
            ASSERT_FALSE(r.user.messages.empty());
            EXPECT_EQ(r.user.messages.back(),
                      std::string(k.mess) + " leaves no room for a page on the sheet.");
            continue;
        }
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        // Work and tumble backs over the gripper edge, the rest (duplex as
        // the settings start) over the side edge.
        EXPECT_EQ(r.outcome.mess, "in_ups.pdf file created with " + std::string(k.mess) + "." +
                                      (k.m == mode::tumble ? "\rTumble over the gripper edge."
                                                           : "\rTurn over the side edge."));
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sheets = test::pdfinfo_page_sizes(r.out);
        ASSERT_FALSE(sheets.empty());
        for (std::size_t n = 1; n <= sheets.size(); ++n) {
            const auto page = test::render_page(r.out, int(n));
            ASSERT_TRUE(page.has_value());
            const double placed = double(k.per_sheet);
            EXPECT_NEAR(double(page->inked_pixels()), placed * card_w * card_h,
                        placed * 2 * (card_w + card_h))
                << "sheet " << n;
            // Nothing outside the print area, a point's rounding aside.
            int outside = 0;
            for (double x = 0.5; x < pt(320); x += 1)
                for (double y = 0.5; y < pt(475); y += 1) {
                    const bool in = x > pt(5) - 1 && x < pt(315) + 1 && y > pt(12.5) - 1 && y < pt(462.5) + 1;
                    if (!in && !is_white(page->at_point(x, y))) ++outside;
                }
            EXPECT_EQ(outside, 0) << "sheet " << n;
        }
        // The front sheet keeps its left margin clear.
        if (*k.left) {
            const auto front = test::render_page(r.out, 1);
            ASSERT_TRUE(front.has_value());
            int inked = 0;
            for (double x = 0.5; x < pt(std::stod(k.left)) - 1; x += 1)
                for (double y = 0.5; y < 1346; y += 1) inked += is_white(front->at_point(x, y)) ? 0 : 1;
            EXPECT_EQ(inked, 0);
        }
    }
}

TEST(ups_engine, cut_and_fold_marks_descriptions_and_the_mark_font) {
    for (const bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner" : "outer edges");
        auto s = sheet_settings();
        s.cut_marks = true, s.inner = inner;
        s.bleed = "3", s.bleed_offset = "2", s.bleed_length = "5";
        s.fold_h = "1";
        s.job_desc = "Job [pageof] [filename]";
        s.r_mark = s.top_strip = true;
        s.job_color_row = "Red", s.job_color = "0 1 1 0";
        imposed r;
        impose(r, coloured_pages(2), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_EQ(r.outcome.mess,
                  "in_ups.pdf file created with 2 columns and 2 rows.\rTurn over the side edge.");
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        const double x0 = 162.99, y0 = 233.86, x1 = x0 + page_w + pt(5);
        // The bottom-left cell's left mark on its lower trim line, and the
        // fold mark under the middle of its trim.
        EXPECT_TRUE(is_dark(page->darkest_near(x0 - pt(4.5), y0 + pt(3), 1)));
        EXPECT_TRUE(is_dark(page->darkest_near(x0 + page_w / 2, y0 - pt(4.5), 1)));
        EXPECT_TRUE(is_dark(page->darkest_near(x0 + page_w - pt(3), y0 - pt(4.5), 1)));
        // Between the columns the marks stand only with "Inner".
        const auto gutter = page->darkest_near(x0 + page_w + pt(2.5), y0 + pt(3), 1);
        EXPECT_EQ(is_dark(gutter), inner);
        EXPECT_TRUE(is_white(page->at_point(x0 + page_w + pt(2.5), y0 + page_h / 2 + 20)));
        EXPECT_TRUE(near_colour(page->at_point(x1 + page_w / 2, y0 + page_h / 2), palette[0]));
        const auto text = test::run_program({"pdftotext", r.out.string(), "-"});
        // Each sheet's description names the turn of the duplex job.
        EXPECT_NE(text.output.find("Job 1 of 2 in.pdf Turn over the side edge"), std::string::npos)
            << text.output;
        EXPECT_NE(text.output.find("Job 2 of 2 in.pdf Turn over the side edge"), std::string::npos)
            << text.output;
        const auto fonts = test::run_program({"pdffonts", r.out.string()});
        EXPECT_NE(fonts.output.find("OpenSans-Bold"), std::string::npos) << fonts.output;
        EXPECT_EQ(test::mutool_draw(r.out).exit_code, 0);
    }
}

TEST(ups_engine, plate_pieces_drawn_by_the_engine) {
    auto s = sheet_settings();
    // The print area 10 mm in at the sides, 25 at the head and foot; the
    // dots' white discs 2 mm round them.
    s.opa = true, s.s_margin = "12", s.t_margin = "27";
    imposed r;
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    ups_engine engine(state, clock);
    engine.settings() = s;
    engine.settings().plate_name = "Plate 20";
    engine.plate().pl_x = 340, engine.plate().pl_y = 500, engine.plate().pl_o = 20, engine.plate().pl_g = 10;
    engine.settings().sheet_outline = engine.settings().side_lay = true;
    engine.settings().plate_desc = "Plate [page] of [filename]";
    const std::string input = coloured_pages(1);
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    engine.begin_file(in);
    ASSERT_TRUE(engine.analyze(input, r.user));
    const auto out = r.dir / "in_ups.pdf";
    ASSERT_TRUE(engine.write_pdf(in, out, r.user).written);
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 963.78, 0.01);
    const std::string bytes = test::read_bytes(out);
    // The plate shift at exact points: 10 mm and 20 mm.
    EXPECT_NE(bytes.find("stream\r\n1 0 0 1 28.346 56.693 cm \r0 0 907.09 1275.59 re s\rq .5 w "),
              std::string::npos);
    EXPECT_NE(bytes.find("Td (Plate 1 of in.pdf)Tj ET Q"), std::string::npos);
    // The colour letters stand over the description, so the text is
    // checked in the content rather than read back.
    EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
}

struct run_fixture {
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;
    test::recording_opener opener;
    fixed_clock clock;
    ups_engine engine{state, clock};
    run_fixture() {
        state.pref_unit = "mm";
        engine.settings() = sheet_settings();
    }
    run_outcome run() { return run_tool(ups_tool_description(), engine, state, user, opener); }
};

// The window's unit popup and a length typed with a unit's name change what
// the fields show, never the job: millimetres to inches and centimetres and
// back, or a gutter of "5mm" typed under inches (shown as 0.20 in), write
// the bytes of the job typed in millimetres.
TEST(ups_engine, a_unit_switch_and_a_unit_name_leave_the_job_as_typed) {
    auto job = [](const std::function<void(ups_engine&, app_state&)>& change) {
        run_fixture f;
        f.engine.settings().cut_marks = true;
        f.engine.settings().bleed_length = "3", f.engine.settings().bleed_offset = "1.5";
        change(f.engine, f.state);
        test::write_bytes(f.dir / "a.pdf", coloured_pages(3));
        f.state.files = {f.dir / "a.pdf"};
        const auto out = f.run();
        EXPECT_EQ(out.written, 1) << (f.user.messages.empty() ? "" : f.user.messages.back());
        return test::read_bytes(f.dir / "a_ups.pdf");
    };
    const std::string typed = job([](ups_engine&, app_state&) {});
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(job([](ups_engine& e, app_state&) {
                  for (int round = 0; round < 3; ++round) {
                      e.change_unit(geometry::unit::in);
                      e.change_unit(geometry::unit::cm);
                      e.change_unit(geometry::unit::mm);
                  }
              }),
              typed);
    EXPECT_EQ(job([](ups_engine& e, app_state&) {
                  e.change_unit(geometry::unit::in);
                  e.form().apply_line("xg~5mm|yg~0.5cm");
                  EXPECT_EQ(e.settings().xg.text(), "0.20");
                  EXPECT_EQ(e.settings().sh_wd.text(), "12.60");
                  e.change_unit(geometry::unit::mm);
                  EXPECT_EQ(e.settings().xg.text(), "5.00");
              }),
              typed);
}

TEST(ups_engine, run_summaries_and_stops) {
    {
        SCOPED_TRACE("three files, the second unreadable");
        run_fixture f;
        test::write_bytes(f.dir / "a.pdf", coloured_pages(1));
        test::write_bytes(f.dir / "b.pdf", "not a pdf at all");
        test::write_bytes(f.dir / "c.pdf", coloured_pages(2));
        f.state.files = {f.dir / "a.pdf", f.dir / "b.pdf", f.dir / "c.pdf"};
        const auto out = f.run();
        EXPECT_EQ(out.written, 2);
        ASSERT_FALSE(f.user.messages.empty());
        EXPECT_EQ(f.user.messages.back(),
                  "2 files imposed.\rTurn over the side edge.\r1 of the 3 files was not written.");
        EXPECT_QPDF_CHECK_OK(f.dir / "c_ups.pdf");
    }
    {
        SCOPED_TRACE("work and turn stops the run at an odd page count");
        run_fixture f;
        f.engine.settings().turn = true;
        test::write_bytes(f.dir / "a.pdf", coloured_pages(2));
        test::write_bytes(f.dir / "b.pdf", coloured_pages(5));
        test::write_bytes(f.dir / "c.pdf", coloured_pages(2));
        f.state.files = {f.dir / "a.pdf", f.dir / "b.pdf", f.dir / "c.pdf"};
        const auto out = f.run();
        EXPECT_TRUE(out.failed);
        EXPECT_EQ(out.written, 1);
        ASSERT_FALSE(f.user.messages.empty());
        EXPECT_EQ(f.user.messages.back(), "Number of pages in b.pdf is not even.");
        EXPECT_TRUE(fs::exists(f.dir / "a_ups.pdf"));
        EXPECT_FALSE(fs::exists(f.dir / "c_ups.pdf"));
    }
    {
        SCOPED_TRACE("automatic sheet size needs both counts");
        run_fixture f;
        f.engine.settings().auto_size = true;
        f.engine.settings().rows = "3";
        test::write_bytes(f.dir / "a.pdf", coloured_pages(1));
        f.state.files = {f.dir / "a.pdf"};
        const auto out = f.run();
        EXPECT_TRUE(out.stopped);
        EXPECT_EQ(f.user.messages, std::vector<std::string>{std::string(ups_auto_size_text)});
        EXPECT_FALSE(fs::exists(f.dir / "a_ups.pdf"));
    }
    {
        SCOPED_TRACE("automatic sheet size lasts");
        run_fixture f;
        f.engine.settings().auto_size = true;
        f.engine.settings().rows = "1", f.engine.settings().columns = "2";
        test::write_bytes(f.dir / "a.pdf", coloured_pages(1));
        f.state.files = {f.dir / "a.pdf"};
        f.run();
        EXPECT_EQ(f.engine.settings().sh_wd.text(), "205.00");
        EXPECT_EQ(f.engine.settings().prt_ht.text(), "140.00");
        EXPECT_EQ(f.user.messages.back(),
                  "a_ups.pdf file created with 2 columns and 1 row.\rTurn over the side edge.");
        EXPECT_QPDF_CHECK_OK(f.dir / "a_ups.pdf");
    }
}

// A 96 x 61 mm card: 90 x 55 mm with 3 mm of bleed around it.
std::string bled_card() {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 96 / 25.4 * 72, 61 / 25.4 * 72};
    p.content = "0 0 1 rg 0 0 272.13 172.91 re f";
    b.add_page(p);
    return b.build();
}

// The room kept for the cut marks (their length and offset, on every side
// of the block) is named where it keeps the card off the print area, and
// where it costs the sheet copies, counted by hand: 3 + 1 mm on each side.
TEST(ups_engine, the_cut_marks_room_is_named_where_it_costs_copies) {
    const struct {
        const char* what;
        std::string prt_wd, prt_ht, bleed_length;
        std::string said;
        int copies;
        bool mixed = false;
    } rows[] = {
        // The card is the print area: with 4 mm each side it needs 104 x 69.
        {"a print area the card fills", "96", "61", "3",
         "Page size exceeds print size.\rPage size : 96x61\rPrint size : 96x61\rPage size with cut marks : "
         "104x69",
         0},
        // 96 + 2 x 201 = 498 across, 61 + 402 = 463 up: neither way in 315 x 450.
        {"a cut mark of 200 mm", "315", "450", "200",
         "Page size exceeds print size.\rPage size : 96x61\rPrint size : 315x450\rPage size with cut marks : "
         "498x463",
         0},
        // 3 x 7 cards fill 288 x 427 exactly; with the marks' 8 mm across and
        // up, 2 x 6 stand upright (200 x 374) and 4 x 4 turned (252 x 392).
        {"a print area of exactly 3 x 7 cards", "288", "427", "3",
         "card_ups.pdf file created with 4 columns and 4 rows.\rTurn over the side edge.\rThe room kept for "
         "the cut marks, 4 mm on "
         "each "
         "side, leaves 16 copies on a sheet; the print area holds 21 without it.",
         16},
        // The mixed layout counts the same room.
        {"mixed cards on a print area the card fills", "96", "61", "3",
         "Page size exceeds print size.\rPage size : 96x61\rPrint size : 96x61\rPage size with cut marks : "
         "104x69",
         0, true},
        // Room for a fourth column and an eighth row of marks: nothing lost.
        {"room for the marks", "296", "435", "3",
         "card_ups.pdf file created with 3 columns and 7 rows.\rTurn over the side edge.", 21},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        run_fixture f;
        auto& s = f.engine.settings();
        s = ups_settings{};
        s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht;
        s.bleed = "3", s.bleed_length = r.bleed_length, s.bleed_offset = "1";
        s.mixed = r.mixed;
        test::write_bytes(f.dir / "card.pdf", bled_card());
        f.state.files = {f.dir / "card.pdf"};
        const auto out = f.run();
        ASSERT_FALSE(f.user.messages.empty());
        EXPECT_EQ(f.user.messages.back(), r.said);
        EXPECT_EQ(out.written, r.copies > 0 ? 1 : 0);
        EXPECT_EQ(fs::exists(f.dir / "card_ups.pdf"), r.copies > 0);
        if (r.copies == 0) continue;
        EXPECT_QPDF_CHECK_OK(f.dir / "card_ups.pdf");
        const std::string written = test::read_bytes(f.dir / "card_ups.pdf");
        static const std::regex drawn(R"(/P[0-9]+ +Do)");
        EXPECT_EQ(std::distance(std::sregex_iterator(written.begin(), written.end(), drawn),
                                std::sregex_iterator()),
                  r.copies);
    }
}

// A print area larger than its sheet (a sheet width of 32 typed for 320),
// and a size that is no plain number ("1e999" begins with 1), stop the file
// with the size message in every unit, and an earlier output stays as it
// was. The same sheet typed as meant writes.
TEST(ups_engine, a_print_area_beyond_its_sheet_and_a_size_that_is_no_number_are_refused) {
    struct unit_row {
        const char* unit;
        std::string sh_wd, sh_ht, prt_wd, prt_ht, slip;  // slip: the sheet width typed a digit short
        std::string page;                                // the page as the message gives it
    };
    const unit_row units[] = {
        {"mm", "320.00", "475.00", "315.00", "450.00", "32.00", "100x140"},
        {"cm", "32.00", "47.50", "31.50", "45.00", "3.20", "10x14"},
        {"in", "12.60", "18.70", "12.40", "17.72", "1.26", "3.94x5.51"},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        struct refused {
            const char* name;
            geometry::held_length ups_settings::*field;
            std::string typed;
            std::string message;
        };
        auto n = [](const std::string& t) { return geometry::short_number(geometry::read_number(t)); };
        auto area = [&](const std::string& sw, const std::string& sh) {
            return "Print size exceeds sheet size.\rPrint size : " + n(u.prt_wd) + "x" + n(u.prt_ht) +
                   "\rSheet size : " + n(sw) + "x" + n(sh);
        };
        const refused rows[] = {
            {"sheet width a digit short", &ups_settings::sh_wd, u.slip, area(u.slip, u.sh_ht)},
            {"sheet height below the print height", &ups_settings::sh_ht, u.prt_wd, area(u.sh_wd, u.prt_wd)},
            {"sheet width with an exponent", &ups_settings::sh_wd, "1e999",
             "Sheet width \"1e999\" is not a number."},
            {"print height with an exponent", &ups_settings::prt_ht, "1e999",
             "Print height \"1e999\" is not a number."},
            {"print width with a comma", &ups_settings::prt_wd, "31,5",
             "Print width \"31,5\" is not a number."},
            {"print width with letters", &ups_settings::prt_wd, "320abc",
             "Print width \"320abc\" is not a number."},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            run_fixture f;
            f.state.pref_unit = u.unit;
            auto& s = f.engine.settings();
            s.sh_wd = u.sh_wd, s.sh_ht = u.sh_ht, s.prt_wd = u.prt_wd, s.prt_ht = u.prt_ht;
            s.xg = s.yg = "0";
            test::write_bytes(f.dir / "a.pdf", coloured_pages(2));
            f.state.files = {f.dir / "a.pdf"};
            const auto good = f.run();
            ASSERT_EQ(good.written, 1) << (f.user.messages.empty() ? "" : f.user.messages.back());
            EXPECT_QPDF_CHECK_OK(f.dir / "a_ups.pdf");
            const std::string earlier = test::read_bytes(f.dir / "a_ups.pdf");

            s.*r.field = r.typed;
            f.user.messages.clear();
            f.state.files = {f.dir / "a.pdf"};
            const auto out = f.run();
            EXPECT_EQ(out.written, 0);
            ASSERT_EQ(f.user.messages.size(), 1u);
            EXPECT_EQ(f.user.messages.front(), r.message);
            EXPECT_EQ(test::read_bytes(f.dir / "a_ups.pdf"), earlier);
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(f.dir.path())) ++files;
            EXPECT_EQ(files, 2u) << "no temporary file stays";
        }
    }
}

TEST(ups_engine, mark_font_metrics) {
    // The sheet writers measure their texts with the bold mark font.
    const pdf::font_metrics& m = pdf::metrics_of(sheets::mark_font);
    EXPECT_EQ(m.first_char, 0);
    ASSERT_EQ(m.widths.size(), 256u);
    EXPECT_EQ(m.widths[0], 600);
    EXPECT_EQ(m.widths[32], 260);
    EXPECT_EQ(m.ascent, 1069);
    EXPECT_EQ(m.descent, -293);
}

TEST(ups_engine, unit_change_sets_the_preferred_unit) {
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    ups_engine engine(state, clock);
    engine.change_unit(geometry::unit::in);
    EXPECT_EQ(state.pref_unit, "in");
    EXPECT_EQ(engine.settings().sh_wd.text(), "12.60");
    EXPECT_EQ(engine.settings().sh_ht.text(), "18.70");
    EXPECT_EQ(engine.view().unit, "in");
}

TEST(ups_engine, recorded_step_replays_to_the_same_file_and_runs_headless) {
    test::temp_folder dir;
    const std::string input = coloured_pages(2);
    test::write_bytes(dir / "rec.pdf", input);
    // Recording: the run appends the step.
    app_state recording;
    recording.pref_unit = "mm";
    recording.run_mode = "n";
    recording.script_file_out.open(dir / "rec.sts", false);
    fixed_clock clock;
    ups_engine recorder(recording, clock);
    auto f = recorder.form();
    f.set_rows("2");
    f.set_columns("2");
    f.set_cut_marks(true);
    recorder.settings().xg = "5", recorder.settings().yg = "5";
    recorder.settings().job_desc = "Job [page]";
    f.set_mixed(false);
    recording.files = {dir / "rec.pdf"};
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(ups_tool_description(), recorder, recording, user, opener).written, 1);
    const std::string script = recording.script_file_out.text();
    ASSERT_EQ(script.rfind("ups\r\nset_names~0|", 0), 0u) << script;
    const std::string line = script.substr(5, script.find("\r\n", 5) - 5);
    const std::string recorded = test::read_bytes(dir / "rec_ups.pdf");

    // Replaying on a fresh copy of the input gives the same bytes.
    test::write_bytes(dir / "rep.pdf", input);
    app_state replaying;
    replaying.pref_unit = "mm";
    replaying.run_mode = "r";
    ups_engine replayer(replaying, clock);
    base::line_reader reader;
    reader.open_text(line + "\r\n");
    replayer.load_script(reader);
    EXPECT_EQ(replayer.settings(), recorder.settings());
    replaying.files = {dir / "rep.pdf"};
    ASSERT_EQ(run_tool(ups_tool_description(), replayer, replaying, user, opener).written, 1);
    std::string replayed = test::read_bytes(dir / "rep_ups.pdf");
    // The job description names its file; everything else is equal.
    for (auto at = replayed.find("rep.pdf"); at != std::string::npos; at = replayed.find("rep.pdf", at)) {
        replayed.replace(at, 7, "rec.pdf");
    }
    EXPECT_EQ(replayed.size(), recorded.size());
    EXPECT_TRUE(replayed == recorded);

    // The headless host runs the step from the same line.
    test::write_bytes(dir / "rec2.pdf", input);
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "ups", line, {dir / "rec2.pdf"}, user);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].ok) << run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(dir / "rec2_ups.pdf");
    std::string headless = test::read_bytes(dir / "rec2_ups.pdf");
    for (auto at = headless.find("rec2.pdf"); at != std::string::npos; at = headless.find("rec2.pdf", at)) {
        headless.replace(at, 8, "rec.pdf");
    }
    // The headless host's clock is the system's: only the date may differ.
    const std::string today = base::current_date_string(base::system_clock{});
    const std::string fixed = base::current_date_string(clock);
    for (auto at = headless.find(today); at != std::string::npos;
         at = headless.find(today, at + fixed.size()))
        headless.replace(at, today.size(), fixed);
    EXPECT_EQ(headless.size(), recorded.size());
    EXPECT_TRUE(headless == recorded);
}

}  // namespace
}  // namespace orvane
