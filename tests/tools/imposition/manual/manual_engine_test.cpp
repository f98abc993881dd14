// The manual imposition run end to end: a file built here is read, its
// rows placed by hand, and the output checked with qpdf and pdftoppm.
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/imposition/manual/manual_sheets.h"

namespace orvane {
namespace {

constexpr double page_w = 283.46, page_h = 425.2;  // 100 by 150 mm

struct colour {
    double r, g, b;
};
const colour palette[] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1}, {1, 1, 0}};

// Pages of their own colour with a black square near the top-left corner
// that shows where the page's head went.
std::string coloured_pages(int count) {
    test::pdf_builder b;
    for (int i = 0; i < count; ++i) {
        const colour& c = palette[i % 4];
        test::page_spec p;
        p.media = test::box{0, 0, page_w, page_h};
        p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                    std::to_string(page_w) + " " + std::to_string(page_h) + " re f 0 0 0 rg 5 " +
                    std::to_string(page_h - 25) + " 20 20 re f";
        b.add_page(p);
    }
    return b.build();
}

bool near(const test::rgb& px, const colour& c) {
    return std::abs(px.r - c.r * 255) < 40 && std::abs(px.g - c.g * 255) < 40 &&
           std::abs(px.b - c.b * 255) < 40;
}

double pt(double mm) { return mm / 25.4 * 72; }

// Auto Fill Sheet on sheet 1 of the 320 x 475 mm sheet with its 315 x 450
// mm print area beside the typed Left and Top margins; the pages it placed.
std::int64_t fill_first_sheet(manual_layout& l, const char* left, const char* top, bool cut_marks,
                              bool centre, base::user_port& user) {
    l.sh_wd = "320", l.sh_ht = "475", l.prt_wd = "315", l.prt_ht = "450";
    l.left_m = left;
    manual_left_margin_changed(l);
    l.top_m = top;
    manual_top_margin_changed(l);
    l.sheet_no = "1", l.sheet_count = 1;
    l.cut_mark = cut_marks;
    l.auto_fill_sheet = true;
    l.centre_page = centre;
    base::random_source rnd(1);
    manual_cell_click(l, 0, col_page, user, rnd);
    std::int64_t placed = 0;
    for (const auto& r : l.rows) placed += r[col_sheet] == "1";
    return placed;
}

void place(manual_row& r, const char* sheet, const char* rot, const char* x, const char* y) {
    r[col_sheet] = sheet;
    r[col_r] = rot;
    r[col_x] = x;
    r[col_y] = y;
}

class ManualRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    test::recording_user_port user;
    manual_engine engine;

    std::filesystem::path input(int pages, test::pdf_form form = test::pdf_form::classic) {
        const auto file = dir / "brochure.pdf";
        test::write_bytes(file, test::to_form(coloured_pages(pages), form));
        return file;
    }

    // `count` blue cards of 90 x 55 mm.
    std::filesystem::path blue_cards(int count) {
        test::pdf_builder b;
        for (int i = 0; i < count; ++i) {
            test::page_spec p;
            p.media = test::box{0, 0, 255.12, 155.91};
            p.content = "0 0 1 rg 0 0 255.12 155.91 re f";
            b.add_page(p);
        }
        const auto file = dir / "cards.pdf";
        test::write_bytes(file, b.build());
        return file;
    }
};

TEST_F(ManualRun, OfSeveralFilesOnlyTheFirstIsReadAndListed) {
    const auto first = input(3);
    engine.do_action({first, dir / "missing.pdf", dir / "other.pdf"}, user);
    EXPECT_EQ(engine.caption(), "Create PDF");
    ASSERT_EQ(engine.layout().rows.size(), 3u);
    const manual_row expect = {"2", "100", "150", "", "", "", "", "1"};
    EXPECT_EQ(engine.layout().rows[1], expect);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_FALSE(user.progress_values.empty());
    EXPECT_EQ(user.progress_values.back(), 0);
}

TEST_F(ManualRun, AFileThatCannotBeOpenedChangesNothing) {
    engine.impose_pages(input(2), user);
    engine.set_caption("Impose Pages");
    EXPECT_FALSE(engine.impose_pages(dir / "gone.pdf", user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "Unable to open gone.pdf");
    EXPECT_EQ(engine.layout().rows.size(), 2u);
    EXPECT_EQ(engine.pdf_in().filename(), "brochure.pdf");
}

TEST_F(ManualRun, ADamagedFileShowsTheReadersMessageAndKeepsThePageList) {
    engine.impose_pages(input(2), user);
    test::write_bytes(dir / "bad.pdf", "not a pdf at all");
    EXPECT_FALSE(engine.impose_pages(dir / "bad.pdf", user));
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), "bad.pdf: Not a valid PDF.");
    EXPECT_EQ(engine.layout().rows.size(), 2u);
    // The caption and the file named are those before the read.
    EXPECT_EQ(engine.caption(), "Create PDF");
    EXPECT_EQ(engine.pdf_in().filename(), "brochure.pdf");
    ASSERT_FALSE(user.file_names.empty());
    EXPECT_EQ(user.file_names.back(), "brochure.pdf");
    ASSERT_FALSE(user.captions.empty());
    EXPECT_EQ(user.captions.back(), "Create PDF");
}

// A page's X, a gutter, the bleed or the offset that is no length is refused
// by name before anything is written: "70,5" never lands a page at 70 mm.
// So is a page on a sheet whose X or Y was left empty.
TEST_F(ManualRun, UnreadableLengthsAreRefusedByNameAndWriteNothing) {
    test::write_bytes(dir / "job.pdf", test::simple_pdf(2, 283.46, 425.2));
    ASSERT_TRUE(engine.impose_pages(dir / "job.pdf", user));
    place(engine.layout().rows[0], "1", "", "10", "160");
    engine.layout().sheet_count = 1;
    const struct {
        std::function<void(manual_layout&)> set;
        const char* refusal;
    } cases[] = {
        {[](manual_layout& l) { l.rows[0][col_x] = "70,5"; }, "Page 1 X \"70,5\" is not a number."},
        {[](manual_layout& l) { l.rows[0][col_y] = "160abc"; }, "Page 1 Y \"160abc\" is not a number."},
        {[](manual_layout& l) { l.g_x = "2,5"; }, "Gutter X \"2,5\" is not a number."},
        {[](manual_layout& l) { l.bleed = "-1"; }, "Bleed \"-1\" is less than 0."},
        {[](manual_layout& l) { l.bleed_offset = "1e999"; }, "Offset \"1e999\" is not a number."},
        {[](manual_layout& l) { l.left_m = "5x"; }, "Left margin \"5x\" is not a number."},
        // A page on a sheet without its place would lie wholly above the
        // sheet: X and Y are named as empty, X first.
        {[](manual_layout& l) { l.rows[0][col_x] = l.rows[0][col_y] = ""; }, "Page 1 X is empty."},
        {[](manual_layout& l) { l.rows[0][col_y] = ""; }, "Page 1 Y is empty."},
        {[](manual_layout& l) { l.rows[0][col_x] = "  "; }, "Page 1 X is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const manual_layout kept = engine.layout();
        c.set(engine.layout());
        user.messages.clear();
        EXPECT_TRUE(engine.create_pdf(user).empty());
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.front(), c.refusal);
        EXPECT_FALSE(std::filesystem::exists(dir / "job_manual.pdf"));
        engine.layout() = kept;
    }
    // A page on no sheet, or on a sheet the run does not write, needs no
    // place.
    engine.layout().rows[1][col_sheet] = "2";
    EXPECT_EQ(engine.create_pdf(user), dir / "job_manual.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_manual.pdf");
    EXPECT_EQ(test::pdfinfo_page_sizes(dir / "job_manual.pdf").size(), 1u);
}

// A length typed with a unit's name is the length it names, and a length
// held exactly is that length: each job writes the sheet of the one typed in
// plain millimetres (its box and its content stream; the object numbers rise
// with each write).
TEST_F(ManualRun, LengthsInOtherUnitsWriteTheMillimetreJob) {
    test::write_bytes(dir / "job.pdf", test::simple_pdf(2, 283.46, 425.2));
    ASSERT_TRUE(engine.impose_pages(dir / "job.pdf", user));
    auto run = [&](const std::function<void(manual_layout&)>& set) {
        manual_layout& l = engine.layout();
        const manual_layout kept = l;
        l.sh_wd = "420";
        l.sh_ht = "420";
        l.bleed = "3";
        l.bleed_offset = "2";
        place(l.rows[0], "1", "", "20", "160");
        place(l.rows[1], "1", "90", "130", "25.4");
        l.sheet_count = 1;
        set(l);
        const auto out = engine.create_pdf(user);
        l = kept;
        EXPECT_FALSE(out.empty());
        if (out.empty()) return std::string();
        EXPECT_QPDF_CHECK_OK(out);
        const std::string bytes = test::read_bytes(out);
        const auto box = bytes.rfind("/MediaBox [0 0 "), content = bytes.rfind("stream\r\nq ");
        EXPECT_NE(box, std::string::npos);
        EXPECT_NE(content, std::string::npos);
        if (box == std::string::npos || content == std::string::npos) return std::string();
        return bytes.substr(box, bytes.find(']', box) - box) + "\n" +
               bytes.substr(content, bytes.find("endstream", content) - content);
    };
    const std::string millimetres = run([](manual_layout&) {});
    const struct {
        const char* what;
        std::function<void(manual_layout&)> set;
    } cases[] = {
        {"X 2cm", [](manual_layout& l) { l.rows[0][col_x] = "2cm"; }},
        {"Y 1in", [](manual_layout& l) { l.rows[1][col_y] = "1in"; }},
        {"sheet 42cm", [](manual_layout& l) { l.sh_wd = "42cm"; }},
        {"bleed 0.3 cm", [](manual_layout& l) { l.bleed = "0.3 cm"; }},
        {"offset held", [](manual_layout& l) { l.bleed_offset = geometry::held_length::exactly(2.0); }},
    };
    ASSERT_NE(millimetres.find("/MediaBox [0 0 1190.551181 1190.551181"), std::string::npos) << millimetres;
    // X 20 mm is 56.69 pt; Y 160 mm from the top of 420 is 737.01 pt.
    ASSERT_NE(millimetres.find("q 1 0 0 1 56.69 737.01 cm"), std::string::npos) << millimetres;
    for (const auto& c : cases) EXPECT_EQ(run(c.set), millimetres) << c.what;
}

// A sheet size loaded from a preset in inches is placed at its exact length:
// 12.345 in shows as 313.56 mm, and the sheet is 12.345 x 72 = 888.84 pt
// wide, where the shown 313.56 mm would make it 888.83.
TEST_F(ManualRun, APresetSizeInInchesMakesTheSheetItsExactWidth) {
    test::write_bytes(dir / "job.pdf", test::simple_pdf(1, 283.46, 425.2));
    ASSERT_TRUE(engine.impose_pages(dir / "job.pdf", user));
    manual_layout& l = engine.layout();
    const std::vector<std::string> names = {"Odd"};
    const std::vector<std::string> values = {
        "Odd:type:sheet\rOdd:pref_unit:in\rOdd:sh_wd:12.345\rOdd:sh_ht:18\rOdd:prt_wd:12\rOdd:prt_ht:17"};
    manual_choose_sheet_set(l, "Odd", names, values);
    EXPECT_EQ(l.sh_wd.text(), "313.56");
    place(l.rows[0], "1", "", "10", "160");
    l.sheet_count = 1;
    const auto out = engine.create_pdf(user);
    ASSERT_FALSE(out.empty());
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].width, 888.84);
    EXPECT_DOUBLE_EQ(sizes[0].height, 1296);
}

// Pages that take their box from the page tree are listed at that size, and
// the output's catalog leads to the new sheets, not to the source's outline:
// nor does it open a bookmarks panel on none.
TEST_F(ManualRun, InheritedBoxesAreListedAndTheOutlineStaysBehind) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 283.46 425.2]");
    test::page_spec p;
    p.media.reset();
    b.add_page(p);
    b.add_page(p);
    const int outline = b.add_object("<</Type /Outlines /Count 0>>");
    b.set_catalog_extra("/Outlines " + std::to_string(outline) + " 0 R /PageMode /UseOutlines");
    const auto file = dir / "tree.pdf";
    test::write_bytes(file, b.build());
    ASSERT_TRUE(engine.impose_pages(file, user));
    ASSERT_EQ(engine.layout().rows.size(), 2u);
    EXPECT_EQ(engine.layout().rows[1], (manual_row{"2", "100", "150", "", "", "", "", "1"}));
    engine.layout().sh_wd = "210";
    engine.layout().sh_ht = "297";
    place(engine.layout().rows[0], "1", "", "10", "160");
    engine.layout().sheet_count = 1;
    const auto out = engine.create_pdf(user);
    ASSERT_EQ(out, dir / "tree_manual.pdf");
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bytes = test::read_bytes(out);
    const auto at = bytes.find(std::to_string(b.catalog_number()) + " 0 obj");
    ASSERT_NE(at, std::string::npos);
    const std::string catalog = bytes.substr(at, bytes.find("endobj", at) - at);
    EXPECT_EQ(catalog.find("/Outlines"), std::string::npos) << catalog;
    EXPECT_EQ(catalog.find("/PageMode"), std::string::npos) << catalog;
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 595.28, 0.01);
}

TEST_F(ManualRun, OversizePagesAreNamedInOneMessage) {
    const std::string tail = " the print size. You can ignore them or scale them.\r";
    struct case_ {
        int pages;
        std::string message;
    };
    const case_ cases[] = {
        {1, "Page 1 exceeds" + tail},
        {3,
         "Pages 1\xE2\x80\x93"
         "3 exceed" +
             tail},
        {3000,
         "Pages 1\xE2\x80\x93"
         "3000 exceed" +
             tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        manual_engine e;
        e.layout().prt_wd = "90";
        e.layout().prt_ht = "90";
        test::recording_user_port u;
        ASSERT_TRUE(e.impose_pages(input(c.pages), u));
        ASSERT_EQ(u.messages.size(), 1u);
        EXPECT_EQ(u.messages[0], c.message);
    }
}

TEST_F(ManualRun, ObjectsAreNumberedFromOneWithoutGapsAndEachWriteIsTheSame) {
    for (auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        manual_engine e;
        const auto file = input(2, form);
        ASSERT_TRUE(e.impose_pages(file, user));
        e.layout().sh_wd = "210";
        e.layout().sh_ht = "297";
        e.layout().sheet_count = 2;
        place(e.layout().rows[0], "1", "", "10", "160");
        const auto out = e.create_pdf(user);
        ASSERT_EQ(out, dir / "brochure_manual.pdf");
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(test::numbering_faults(out), std::vector<std::string>{});
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[1].width, 595.28, 0.01);

        // The catalog's tree holds the two sheets in order; the first
        // draws its page, the second, which no cell uses, is blank, and the
        // mark font, which no sheet sets text in, is not written: what is
        // written is what is reached.
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc.has_value());
        const std::vector<std::string> sheets = test::qpdf_pages(*doc);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
        const auto data = test::qpdf_json_with_streams(out);
        ASSERT_TRUE(data.has_value());
        EXPECT_NE(test::qpdf_page_content(*data, sheets[0]).find(" Do"), std::string::npos);
        EXPECT_EQ(test::qpdf_page_content(*data, sheets[1]), "") << "the empty sheet is a blank page";
        const std::vector<std::string> kinds = test::object_kinds(*doc);
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "/Font /TrueType"), kinds.end());

        const std::string first = test::read_bytes(out);
        const auto again = e.create_pdf(user);
        ASSERT_EQ(again, out);
        EXPECT_QPDF_CHECK_OK(again);
        EXPECT_EQ(test::read_bytes(again), first) << "a second write of the same layout";
        EXPECT_EQ(user.messages.back(), "brochure_manual.pdf Created.");
    }
}

// Each page's colour where its cells put it, and its head marker where R
// turns it: the anchor is the page's own lower-left corner, X from the
// left edge and Y down from the top.
TEST_F(ManualRun, PagesRenderWhereTheirCellsPutThemFrontAndBack) {
    ASSERT_TRUE(engine.impose_pages(input(4), user));
    manual_layout& l = engine.layout();
    l.sh_wd = "420";
    l.sh_ht = "420";
    l.sheet_count = 1;
    place(l.rows[0], "1", "", "10", "160");      // occupies x 10..110, y(top) 10..160
    place(l.rows[1], "1", "90", "120", "10");    // 90: right and down: x 120..270, y 10..110
    place(l.rows[2], "1", "180", "390", "170");  // 180: left and down: x 290..390, y 170..320
    place(l.rows[3], "1", "270", "110", "400");  // 270: left and up: x -40..110 → clipped, y 300..400

    struct probe {
        double x, y_top;
        int page;
    };
    const probe probes[] = {{60, 85, 0}, {195, 60, 1}, {340, 245, 2}, {60, 350, 3}};
    const double sh = pt(420);
    auto check = [&](const std::filesystem::path& out, bool back) {
        EXPECT_QPDF_CHECK_OK(out);
        const auto img = test::render_page(out, 1, 72);
        ASSERT_TRUE(img);
        for (const auto& p : probes) {
            const double x = back ? 420 - p.x : p.x;
            EXPECT_TRUE(near(img->at_point(pt(x), sh - pt(p.y_top)), palette[p.page]))
                << (back ? "back " : "front ") << "page " << p.page + 1;
        }
        // Head markers. Front: page 1 unturned has it at its top-left (x 10,
        // y 10), page 2 turned 90 at its top-right (x 270, y 10). The back
        // turns the content rather than reflecting it: page 1 keeps it at the
        // top-left of its mirrored outline (x 310), page 2, now turned 270,
        // at the bottom-left of its outline (x 150, y 110).
        const double m1x = back ? 313 : 13, m1y = 13, m2x = back ? 153 : 267, m2y = back ? 107 : 13;
        EXPECT_LT(img->darkest_near(pt(m1x), sh - pt(m1y), 3).r, 60) << (back ? "back" : "front");
        EXPECT_LT(img->darkest_near(pt(m2x), sh - pt(m2y), 3).r, 60) << (back ? "back" : "front");
    };
    l.cut_mark = false;
    check(engine.create_pdf(user), false);
    l.back_side = true;
    const auto back = engine.create_pdf(user);
    EXPECT_EQ(back.filename(), "brochure_manual_back.pdf");
    check(back, true);
}

// Each direction puts the clicked page one gutter from the previous one:
// rendered, the gutter is white and the pages on either side keep their colour.
TEST_F(ManualRun, DirectionPlacementsRenderWithTheGutterBetweenPages) {
    struct c {
        manual_direction d;
        double gap_x, gap_y, prev_x, prev_y, next_x, next_y;
    };
    // The previous page (red, 100 x 150) has its corner at X 150, Y 250: it
    // covers x 150..250 and y (from the top) 100..250. The gutter is 10.
    const c cases[] = {
        {manual_direction::right, 255, 175, 248, 175, 262, 175},
        {manual_direction::left, 145, 175, 152, 175, 138, 175},
        {manual_direction::above, 200, 95, 200, 102, 200, 88},
        {manual_direction::below, 200, 255, 200, 248, 200, 262},
    };
    const auto file = input(2);
    for (const auto& k : cases) {
        manual_engine e;
        ASSERT_TRUE(e.impose_pages(file, user));
        manual_layout& l = e.layout();
        l.sh_wd = "420";
        l.sh_ht = "420";
        l.sheet_no = "1";
        l.sheet_count = 1;
        l.cut_mark = false;
        l.g_x = "10";
        l.g_y = "10";
        place(l.rows[0], "1", "", "150", "250");
        l.current_page = 0;
        manual_direction_placement(l, 1, k.d);
        const auto out = e.create_pdf(user);
        EXPECT_QPDF_CHECK_OK(out);
        const auto img = test::render_page(out, 1, 72);
        ASSERT_TRUE(img);
        const double sh = pt(420);
        EXPECT_TRUE(near(img->at_point(pt(k.gap_x), sh - pt(k.gap_y)), {1, 1, 1})) << static_cast<int>(k.d);
        EXPECT_TRUE(near(img->at_point(pt(k.prev_x), sh - pt(k.prev_y)), palette[0]))
            << static_cast<int>(k.d);
        EXPECT_TRUE(near(img->at_point(pt(k.next_x), sh - pt(k.next_y)), palette[1]))
            << static_cast<int>(k.d);
    }
}

TEST_F(ManualRun, ScaledPagesCoverTheirScaledFootprint) {
    ASSERT_TRUE(engine.impose_pages(input(2), user));
    manual_layout& l = engine.layout();
    l.sh_wd = "300";
    l.sh_ht = "300";
    l.sheet_count = 1;
    place(l.rows[0], "1", "", "10", "100");  // at 0.5: x 10..60, y 25..100
    l.rows[0][col_scale] = "0.5";
    place(l.rows[1], "1", "90", "100", "100");  // at 0.5 turned: x 100..175, y 100..150
    l.rows[1][col_scale] = "0.50";
    for (bool back : {false, true}) {
        l.back_side = back;
        const auto out = engine.create_pdf(user);
        EXPECT_QPDF_CHECK_OK(out);
        const auto img = test::render_page(out, 1, 72);
        ASSERT_TRUE(img);
        const double sh = pt(300);
        auto at = [&](double x, double y) { return img->at_point(pt(back ? 300 - x : x), sh - pt(y)); };
        EXPECT_TRUE(near(at(35, 60), palette[0])) << back;
        EXPECT_TRUE(near(at(80, 60), {1, 1, 1})) << back;
        EXPECT_TRUE(near(at(35, 15), {1, 1, 1})) << back;
        EXPECT_TRUE(near(at(140, 125), palette[1])) << back;
        EXPECT_TRUE(near(at(140, 160), {1, 1, 1})) << back;
    }
}

TEST_F(ManualRun, BackFileWithFewerPagesKeepsTheLayoutAndStillWrites) {
    ASSERT_TRUE(engine.impose_pages(input(3), user));
    manual_layout& l = engine.layout();
    l.sheet_count = 1;
    for (auto& r : l.rows) place(r, "1", "", "10", "200");
    l.back_side = true;
    engine.set_caption("Impose Pages");
    const auto back_in = dir / "backs.pdf";
    test::write_bytes(back_in, coloured_pages(1));
    ASSERT_TRUE(engine.impose_pages(back_in, user));
    EXPECT_EQ(engine.layout().rows.size(), 3u);
    EXPECT_EQ(engine.layout().rows[2][col_sheet], "1");
    const auto out = engine.create_pdf(user);
    EXPECT_EQ(out.filename(), "backs_manual_back.pdf");
    EXPECT_QPDF_CHECK_OK(out);
}

// Auto Fill with a typed left margin wider than the sheet leaves beside
// the print area: the rows keep to the sheet, so of 90 x 55 mm cards 2 lie
// beside a 60 mm margin on a 320 mm sheet (not the 3 the 315 mm print area
// holds) and 8 rows between the 12.5 mm margins of 475 mm, each card whole.
TEST_F(ManualRun, AutoFillBesideATypedMarginKeepsEveryCardOnTheSheet) {
    const auto file = blue_cards(20);
    ASSERT_TRUE(engine.impose_pages(file, user));
    manual_layout& l = engine.layout();
    l.sh_wd = "320", l.sh_ht = "475", l.prt_wd = "315", l.prt_ht = "450";
    l.left_m = "60";
    manual_left_margin_changed(l);
    l.top_m = "12.5", l.bottom_m = "12.5";
    l.sheet_no = "1", l.sheet_count = 1;
    l.cut_mark = false;
    l.auto_fill_sheet = true;
    EXPECT_FALSE(manual_auto_fill(l, 0, 1, user));
    int placed = 0;
    for (const auto& r : l.rows) placed += r[col_sheet] == "1";
    EXPECT_EQ(placed, 16);
    const auto out = engine.create_pdf(user);
    ASSERT_FALSE(out.empty()) << (user.messages.empty() ? "" : user.messages.back());
    EXPECT_QPDF_CHECK_OK(out);
    const auto img = test::render_page(out, 1, 72);
    ASSERT_TRUE(img);
    const double card = 255.12 * 155.91, edge = 2 * (255.12 + 155.91);
    EXPECT_NEAR(double(img->inked_pixels()), 16 * card, 16 * edge);
    // Nothing in the margin.
    EXPECT_TRUE(near(img->at_point(pt(59), pt(240)), {1, 1, 1}));
}

// Auto Fill Sheet, Auto Centre on and off, beside typed margins that set
// the print area at each side of the 320 x 475 mm sheet (its print area 315
// x 450 mm): rendered, no ink lies outside the print area as far as it lies
// on the sheet, and inside it the cards, as much blue as they cover. The
// counts are worked by hand: 3 columns of 90 mm fit 280 mm or more across,
// 8 rows of 55 mm 450 mm down.
TEST_F(ManualRun, AutoFillRendersNoInkOutsideThePrintAreaBesideTypedMargins) {
    const auto file = blue_cards(30);
    struct margins {
        const char* left;
        const char* top;
        std::int64_t placed;
    };
    const margins rows[] = {
        {"0", "0", 3 * 8},       // the top left corner: right 5, bottom 25
        {"5", "25", 3 * 8},      // the bottom right corner: right and bottom 0
        {"2.5", "12.5", 3 * 8},  // centred
        {"40", "60", 3 * 7},     // past the right and bottom edges: 280 by 415
        {"150", "200", 1 * 5},   // 170 by 275
    };
    for (const auto& m : rows) {
        for (const bool centre : {false, true}) {
            SCOPED_TRACE(std::string("L M ") + m.left + ", T M " + m.top + (centre ? ", Auto Centre" : ""));
            manual_engine e;
            ASSERT_TRUE(e.impose_pages(file, user));
            const std::int64_t placed = fill_first_sheet(e.layout(), m.left, m.top, false, centre, user);
            EXPECT_EQ(placed, m.placed);
            const auto out = e.create_pdf(user);
            ASSERT_FALSE(out.empty()) << (user.messages.empty() ? "" : user.messages.back());
            EXPECT_QPDF_CHECK_OK(out);
            const auto img = test::render_page(out, 1, 72);
            ASSERT_TRUE(img);
            const double lm = std::stod(m.left), tm = std::stod(m.top);
            const double x0 = pt(lm), x1 = pt(std::min(lm + 315, 320.0));
            const double top = pt(475 - tm), foot = pt(std::max(475 - tm - 450, 0.0));
            std::int64_t outside = 0;
            for (double x = 0.5; x < pt(320); x += 1)
                for (double y = 0.5; y < pt(475); y += 1) {
                    const bool in = x > x0 - 1 && x < x1 + 1 && y > foot - 1 && y < top + 1;
                    if (!in && !near(img->at_point(x, y), {1, 1, 1})) ++outside;
                }
            EXPECT_EQ(outside, 0);
            const double card = 255.12 * 155.91, edge = 2 * (255.12 + 155.91);
            EXPECT_NEAR(double(img->inked_pixels()), double(placed) * card, double(placed) * edge);
        }
    }
}

// The house's print-area check, reading the written sheet, over Auto Fill
// Sheet with cut marks beside the margins that centre the 315 x 450 mm
// print area on the 320 x 475 mm sheet (2.5 mm at the sides, 12.5 mm at top
// and bottom), no gutter. A mark stands 1 mm beyond its card's edge, so the
// outer cards keep 1 mm inside the print area: 313 mm across hold 3 cards
// of 90 mm or 5 of 55 mm, 448 mm down 8 rows of 55 mm or 4 of 90 mm. Every
// card placed and every mark lies inside the print area.
TEST_F(ManualRun, AutoFillWithCutMarksKeepsCardsAndMarksInsideThePrintArea) {
    struct row {
        double w, h;
        std::int64_t placed;
    };
    for (const row r : {row{90, 55, 3 * 8}, row{55, 90, 5 * 4}}) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        test::pdf_builder b;
        for (int k = 0; k < 40; ++k) {
            test::page_spec p;
            p.media = test::box{0, 0, pt(r.w), pt(r.h)};
            p.content = "0 0 1 rg 0 0 " + std::to_string(pt(r.w)) + " " + std::to_string(pt(r.h)) + " re f";
            b.add_page(p);
        }
        const auto file = dir / "cards.pdf";
        test::write_bytes(file, b.build());
        manual_engine e;
        ASSERT_TRUE(e.impose_pages(file, user));
        const std::int64_t placed = fill_first_sheet(e.layout(), "2.5", "12.5", true, false, user);
        EXPECT_EQ(placed, r.placed);
        const auto out = e.create_pdf(user);
        ASSERT_FALSE(out.empty()) << (user.messages.empty() ? "" : user.messages.back());
        EXPECT_QPDF_CHECK_OK(out);
        test::print_area_rules rules;
        rules.print_w = test::print_area_mm(315), rules.print_h = test::print_area_mm(450);
        const auto area = test::check_print_area(out, rules);
        EXPECT_TRUE(area.inside()) << area.text();
        ASSERT_EQ(area.sheets(), 1);
        EXPECT_EQ(area.pages[0], placed);
        EXPECT_GT(area.marks[0], 0);
    }
}

// A page tree that lists one page twice gives two rows of one form: a sheet
// that shows both names the form once in its resources, and both places
// show the page.
TEST_F(ManualRun, APageListedTwiceInThePageTreeIsNamedOnceOnItsSheet) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, page_w, page_h};
    p.content = "1 0 0 rg 0 0 " + std::to_string(page_w) + " " + std::to_string(page_h) + " re f";
    const int page = b.add_page(p);
    const int last = b.add_object("null");
    const std::string kid = std::to_string(page) + " 0 R";
    const std::string twice = test::pdf_builder::append_update(
        b.build(), {{b.pages_root_number(), "<< /Type /Pages /Kids [" + kid + " " + kid + "] /Count 2 >>"}},
        b.catalog_number(), last + 1);
    const auto file = dir / "twice.pdf";
    test::write_bytes(file, twice);
    ASSERT_TRUE(engine.impose_pages(file, user));
    manual_layout& l = engine.layout();
    ASSERT_EQ(l.rows.size(), 2u);
    l.sh_wd = "320";
    l.sh_ht = "200";
    l.sheet_count = 1;
    l.cut_mark = false;
    place(l.rows[0], "1", "", "10", "160");   // x 10..110, y(top) 10..160
    place(l.rows[1], "1", "", "150", "160");  // x 150..250
    const auto out = engine.create_pdf(user);
    ASSERT_FALSE(out.empty()) << (user.messages.empty() ? "" : user.messages.back());
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bytes = test::read_bytes(out);
    const std::string name = "/P" + std::to_string(page) + " ";
    const auto first = bytes.find("/XObject <<" + name);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(bytes.substr(first, bytes.find(">>", first) - first).find(name, 12), std::string::npos);
    const auto img = test::render_page(out, 1, 72);
    ASSERT_TRUE(img);
    const double sh = pt(200);
    EXPECT_TRUE(near(img->at_point(pt(60), sh - pt(85)), palette[0]));
    EXPECT_TRUE(near(img->at_point(pt(200), sh - pt(85)), palette[0]));
    EXPECT_TRUE(near(img->at_point(pt(130), sh - pt(85)), {1, 1, 1}));
}

}  // namespace
}  // namespace orvane
