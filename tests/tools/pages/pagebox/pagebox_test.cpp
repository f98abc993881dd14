// The page boxes tool: presets, the settings line, the page choice, the box
// rewriting of one page object, and whole files read back by pdfinfo.
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "geometry/number_text.h"
#include "pdf/hand_pdf.h"
#include "pdf/lexer.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "tools/pages/pagebox/pagebox_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// The page pagebox_page makes, as its text.
std::optional<std::string> pagebox_text(pdf::object_text_parts parts, const geometry::rect& base_box,
                                        const pagebox_settings& s, geometry::unit u, std::string& error) {
    const auto page = pagebox_page(std::move(parts), base_box, s, u, error);
    if (!page) return std::nullopt;
    return page->write();
}

using geometry::unit;

TEST(PageboxSettings, PresetsLineAndPages) {
    pagebox_settings s;
    select_preset(s, 2);
    EXPECT_EQ(s.boxes, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_TRUE(s.boxes_enabled);
    select_preset(s, 1);
    EXPECT_EQ(s.boxes, (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_FALSE(s.boxes_enabled);
    select_preset(s, 0);
    s.topm = s.bottomm = s.leftm = s.rightm = "3.00";
    const std::string line =
        "topm~3.00|bottomm~3.00|leftm~3.00|rightm~3.00|print~1,0,0|mediabox~1|artbox~0|cropbox~1|"
        "bleedbox~1|trimbox~1|sides~0,0,1,0|ex_pages~";
    EXPECT_EQ(pagebox_settings_line(s), line);
    pagebox_settings back;
    apply_pagebox_line(back, line);
    EXPECT_EQ(back, s);
    // The recorded ticks win over the preset's; the enabled state is the preset's.
    pagebox_settings custom;
    apply_pagebox_line(custom, "print~0,0,1|artbox~0|sides~0,0,0,1|ex_pages~1,5-7,10");
    EXPECT_TRUE(custom.boxes_enabled);
    EXPECT_FALSE(custom.boxes[art_box]);
    EXPECT_EQ(custom.ex_pages, "1,5-7,10");
    const auto chosen = pagebox_pages(custom, 6);
    EXPECT_EQ(chosen, (std::vector<bool>{true, false, false, false, true, true}));
    select_pagebox_sides(custom, 0);
    EXPECT_EQ(custom.ex_pages, "");
    EXPECT_EQ(pagebox_pages(custom, 5), (std::vector<bool>{true, false, true, false, true}));
}

TEST(PageboxPage, TheWorkedExampleToTheByte) {
    pagebox_settings s;
    s.topm = s.bottomm = s.leftm = s.rightm = "3.00";
    std::string error;
    const auto page = pagebox_text(
        pdf::parse_object_text(
            "12 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents 13 0 R>>\rendobj"),
        geometry::rect(0, 0, 595.28, 841.89), s, unit::mm, error);
    ASSERT_TRUE(page);
    EXPECT_EQ(*page,
              "12 0 obj\r<</TrimBox [8.503937 8.503937 586.776063 833.386063]/BleedBox [0 0 595.28 "
              "841.89]/CropBox [0 0 595.28 841.89]/Type /Page /Parent 2 0 R /MediaBox[0 0 595.28 841.89] "
              "/Contents 13 0 R>>\rendobj");
    select_preset(s, 1);
    const auto online = pagebox_text(
        pdf::parse_object_text("1 0 obj <</TrimBox [1 1 2 2] /Type /Page /MediaBox [0 0 10 10]>> endobj"),
        geometry::rect(0, 0, 10, 10), s, unit::mm, error);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->find("TrimBox"), std::string::npos);
    EXPECT_NE(online->find("/CropBox [0 0 10 10]"), std::string::npos);

    // The trim box sits at the margins' exact points: 20 mm in from a
    // 595.276 pt edge is 538.583087 pt, where the two-decimal 56.69 gave
    // 538.59; "2cm" under inches is the same 20 mm.
    for (const auto& [margin, u] : {std::pair{"20", unit::mm}, {"2cm", unit::in}, {"2", unit::cm}}) {
        SCOPED_TRACE(margin);
        pagebox_settings twenty;
        twenty.topm = twenty.bottomm = twenty.leftm = twenty.rightm = margin;
        const auto a4 = pagebox_text(
            pdf::parse_object_text("1 0 obj <</Type /Page /MediaBox [0 0 595.276 841.89]>> endobj"),
            geometry::rect(0, 0, 595.276, 841.89), twenty, u, error);
        ASSERT_TRUE(a4);
        EXPECT_NE(a4->find("/TrimBox [56.692913 56.692913 538.583087 785.197087]"), std::string::npos) << *a4;
    }

    select_preset(s, 0);
    s.leftm = s.rightm = "200";
    EXPECT_FALSE(pagebox_text(pdf::parse_object_text("1 0 obj <</MediaBox [0 0 595 842]>> endobj"),
                              geometry::rect(0, 0, 595, 842), s, unit::mm, error));
    EXPECT_EQ(error, "The bleed margins are larger than the page.");
}

TEST(PageboxPage, AReplacedBoxLeavesNoCommentBehind) {
    // The trim box takes the "<" of a damaged hexadecimal string that runs
    // over a "%" in the entry after it; the "%" must not start a comment in
    // the page written.
    pagebox_settings s;
    std::string error;
    const auto page = pagebox_text(pdf::parse_object_text("3 0 obj\n<< /Type /Page /MediaBox [0 0 595 842] "
                                                          "/TrimBox [5 5 590 8<2] /Note [5 % trimmed ]\n 590 "
                                                          "837] >>\nendobj"),
                                   geometry::rect(0, 0, 595, 842), s, unit::mm, error);
    ASSERT_TRUE(page) << error;
    EXPECT_EQ(pdf::without_comments(*page), *page);
    EXPECT_NE(page->find("/TrimBox[0 0 595 842]"), std::string::npos) << *page;
}

TEST(PageboxRun, PagesAreEditedFromTheirValuesAndLeaveNoCommentBehind) {
    // A page without a comment is edited from its read value, its other
    // entries and the bytes around it kept; a page whose dictionary holds a
    // comment is written without it.
    test::temp_folder dir;
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 612, 792};
    p.extra = "/Note (kept as it stands)";
    b.add_page(p);
    p.extra = "/Note (a comment follows) % a comment\n /UserUnit 1";
    b.add_page(p);
    const auto in = dir / "notes.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    const auto tools = tools::builtin_tools();
    const auto run = scripts::run_step_on_each(tools, "pagebox",
                                               "topm~10|bottomm~10|leftm~5|rightm~5|print~1,0,0", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    const auto out = dir / "notes_pagebox.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bytes = test::read_bytes(out);
    EXPECT_NE(bytes.find("/Note (kept as it stands)"), std::string::npos);
    EXPECT_NE(bytes.find("/Note (a comment follows)"), std::string::npos);
    EXPECT_EQ(bytes.find("a comment\n"), std::string::npos);
    EXPECT_EQ(bytes.find("% a comment"), std::string::npos);
    const auto raw = test::run_program({"pdfinfo", "-box", "-f", "1", "-l", "2", out.string()});
    std::string info;  // blanks folded, so the columns' widths do not matter
    for (const char c : raw.output) {
        if (c != ' ' || info.empty() || info.back() != ' ') info += c;
    }
    EXPECT_NE(info.find("Page 1 TrimBox: 14.17 28.35 597.83 763.65"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 TrimBox: 14.17 28.35 597.83 763.65"), std::string::npos) << info;
}

// A page whose text holds a comment is written without it, wherever it
// stands: after the object's header, which the edit keeps with the bytes
// around the page's value, or inside an entry the edit leaves alone.
TEST(PageboxRun, APageWithCommentsAroundAndInsideIsWrittenWithoutThem) {
    test::temp_folder dir;
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 612, 792};
    const int page = b.add_page(p);
    b.set_raw_object(page, " % the page\n<< /Type /Page /Parent " + std::to_string(b.pages_root_number()) +
                               " 0 R /MediaBox [0 0 612 792] /Note [5 % nested\n 6] >>\nendobj\n");
    const auto in = dir / "comments.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "pagebox",
                                               "topm~10|bottomm~10|leftm~5|rightm~5|print~1,0,0", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    const auto out = dir / "comments_pagebox.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bytes = test::read_bytes(out);
    EXPECT_EQ(bytes.find("the page"), std::string::npos);
    EXPECT_EQ(bytes.find("nested"), std::string::npos);
    EXPECT_NE(bytes.find("/TrimBox [14.173228 28.346457 597.826772 763.653543]"), std::string::npos);
    EXPECT_NE(bytes.find("/Note [5 \n 6]"), std::string::npos);
}

TEST(PageboxRun, ChosenPagesGetTheirBoxes) {
    test::temp_folder dir;
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 612, 792};
    for (int i = 0; i < 3; ++i) b.add_page(p);
    p.rotate = 90;
    b.add_page(p);
    b.set_catalog_extra("/StructTreeRoot << /Type /StructTreeRoot >>");
    const auto in = dir / "boxes.pdf";
    test::write_bytes(in, test::to_form(b.build(), test::pdf_form::object_streams));
    test::recording_user_port user;
    const auto tools = tools::builtin_tools();
    const auto run = scripts::run_step_on_each(
        tools, "pagebox", "topm~10|bottomm~10|leftm~5|rightm~5|print~1,0,0|sides~0,0,0,1|ex_pages~1,3-9",
        {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    EXPECT_EQ(run.reports[0].text, "boxes_pagebox.pdf with page boxes file created.");
    const auto out = dir / "boxes_pagebox.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const auto raw = test::run_program({"pdfinfo", "-box", "-f", "1", "-l", "4", out.string()});
    std::string info;  // blanks folded, so the columns' widths do not matter
    for (const char c : raw.output) {
        if (c != ' ' || info.empty() || info.back() != ' ') info += c;
    }
    // 10 mm is 28.35 points, 5 mm 14.17.
    EXPECT_NE(info.find("Page 1 TrimBox: 14.17 28.35 597.83 763.65"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 TrimBox: 0.00 0.00 612.00 792.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 4 TrimBox: 14.17 28.35 597.83 763.65"), std::string::npos) << info;
    // Every page stays the page it was: the structure tree, which leads
    // into them, stays with the catalog.
    const auto doc = test::qpdf_json_pages(out);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(
        test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]).has("/StructTreeRoot"));

    // A margin wider than the page stops the file before anything is written.
    std::filesystem::remove(out);
    const auto bad = scripts::run_step_on_each(tools, "pagebox", "leftm~300|rightm~300", {in}, user);
    EXPECT_FALSE(bad.reports.at(0).ok);
    EXPECT_EQ(bad.reports[0].text, "Page 1: The bleed margins are larger than the page.");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Pages are rewritten as the output reaches them, each checked before the
// file is begun: a page far down the file that its margins do not fit
// stops it with nothing written, and pages that take no trim box are
// never refused.
TEST(PageboxRun, ALatePageTheMarginsDoNotFitStopsTheFileBeforeItIsBegun) {
    test::temp_folder dir;
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 612, 792};
    for (int i = 0; i < 6; ++i) b.add_page(p);
    p.media = test::box{0, 0, 100, 100};
    b.add_page(p);
    const auto in = dir / "late.pdf";
    test::write_bytes(in, b.build());
    const auto out = dir / "late_pagebox.pdf";
    test::recording_user_port user;
    const auto tools = tools::builtin_tools();
    struct row {
        const char* name;
        const char* line;
        const char* refusal;  // nullptr: written
    };
    for (const row& r :
         {row{"trim box asked", "leftm~60|rightm~60", "Page 7: The bleed margins are larger than the page."},
          row{"no trim box", "leftm~60|rightm~60|trimbox~0", nullptr},
          row{"the small page not chosen", "leftm~60|rightm~60|sides~0,0,0,1|ex_pages~1-6", nullptr}}) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove(out);
        const auto run = scripts::run_step_on_each(tools, "pagebox", r.line, {in}, user);
        if (r.refusal) {
            EXPECT_FALSE(run.reports.at(0).ok);
            EXPECT_EQ(run.reports[0].text, r.refusal);
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), 7u);
    }
}

// A box the page only takes from its tree, and whose check box is not
// ticked, stays in force: every reader, ours and poppler, still shows the
// node's box, whichever reader's rule of inheritance it keeps to. A page
// holding its own loses it.
TEST(PageboxRun, AnUntickedBoxThePageOnlyInheritsStaysInForce) {
    test::temp_folder dir;
    const std::map<int, std::string> objects{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
        {3,
         "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [36 36 576 756]\n"
         "   /ArtBox [50 100 300 400] >>"},
        {4, "<< /Type /Page /Parent 3 0 R /Contents 6 0 R >>"},
        {5, "<< /Type /Page /Parent 3 0 R /ArtBox [60 60 200 200] /Contents 6 0 R >>"},
        {6, "<< /Length 0 >>\nstream\n\nendstream"}};
    const std::string source = test::classic_pdf(objects, 1);
    const auto tools = tools::builtin_tools();
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const auto in = dir / "inherits.pdf";
        test::write_bytes(in, form == test::pdf_form::classic ? source : test::to_form(source, form));
        test::recording_user_port user;
        // Only the media and trim boxes ticked.
        const auto run = scripts::run_step_on_each(
            tools, "pagebox",
            "mediabox~1|artbox~0|cropbox~0|bleedbox~0|trimbox~1|topm~0|bottomm~0|leftm~0|rightm~0", {in},
            user);
        ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
        const auto out = dir / "inherits_pagebox.pdf";
        EXPECT_QPDF_CHECK_OK(out);
        const auto boxes = test::pdfinfo_boxes(out);
        ASSERT_EQ(boxes.size(), 2u);
        // The base box is the media box cut by the crop box the node gives.
        const std::array<double, 4> base{36, 36, 576, 756}, node_crop{36, 36, 576, 756},
            node_art{50, 100, 300, 400};
        for (std::size_t p = 0; p < 2; ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ASSERT_TRUE(boxes[p].media && boxes[p].crop && boxes[p].art);
            EXPECT_EQ(*boxes[p].media, base);
            EXPECT_EQ(*boxes[p].crop, node_crop);
        }
        EXPECT_EQ(*boxes[0].art, node_art) << "the node's art box, which the page only inherits";
        EXPECT_EQ(*boxes[1].art, node_crop) << "the page's own art box is gone: the crop box stands";
    }
}

}  // namespace
}  // namespace orvane
