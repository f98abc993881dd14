// The manual imposition page list, size test, presets and sheet texts.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/box_texts.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_layout.h"
#include "tools/imposition/manual/manual_sheets.h"

namespace orvane {
namespace {

// For unequal sides, "X" goes with a longer side greater than both print sides: 500 passes 320 and
// 460, so 500 x 400 is oversize. A longer side of 300 passes 150 but not 310, which gives "90", a
// turn. An empty result means the page stands as it is.
TEST(ManualLayout, SizeTestLooksAtTheLongerSideAgainstBothPrintSides) {
    struct c {
        double w, h, pw, ph;
        const char* r;
    };
    const c cases[] = {
        {300, 200, 310, 150, "90"},  // fits neither way, yet not oversize
        {320, 320, 330, 310, "X"},   // a square page is oversize when either side is smaller
        {210, 297, 210, 297, ""},    // exactly the print area fits
        {297, 210, 210, 297, "90"}, {500, 400, 320, 460, "X"},
        {100, 100, 0, 0, "X"},  // empty print fields read 0
    };
    for (const auto& k : cases)
        EXPECT_EQ(manual_size_class(k.w, k.h, k.pw, k.ph), k.r)
            << k.w << "x" << k.h << " on " << k.pw << "x" << k.ph;
}

TEST(ManualLayout, PageRowsGiveMillimetreSizesAndNameOversizePages) {
    // The boxes are in points and the rows in millimetres: 612 / 72 * 25.4 is 215.9. 595.28 pt
    // comes to about 210.0016 mm, yet the cell must read "210". The last box starts at 10 10, so
    // its size is the difference of its corners, 1000 x 1500 pt, not the corner values.
    const auto dims =
        test::boxes_of({"0 0 595.28 841.89", "0 0 612 792", "0 0 1000 1000", "10 10 1010 1510"});
    // 1000 pt is about 352.8 mm. The square third page is below 450 but above 317, which is enough
    // for a square. The fourth page's longer side, about 529.2 mm, passes both.
    const auto list = manual_page_rows(dims, 317, 450);
    ASSERT_EQ(list.rows.size(), 4u);
    const manual_row a4 = {"1", "210", "297", "", "", "", "", "1"};
    const manual_row letter = {"2", "215.9", "279.4", "", "", "", "", "1"};
    EXPECT_EQ(list.rows[0], a4);
    EXPECT_EQ(list.rows[1], letter);
    EXPECT_EQ(list.rows[2][col_r], "X");
    EXPECT_EQ(list.rows[3][col_r], "X");
    // The oversize list holds page numbers counted from 1, not row indexes: rows[2] and rows[3]
    // are pages 3 and 4.
    EXPECT_EQ(list.oversize, (std::vector<std::int64_t>{3, 4}));
}

// The list shows lengths as every length field does; a page 12.9 pt wide is
// 4.550000000000011 mm in the layout, which the list must not show.
TEST(ManualLayout, TheListShowsLengthsWithTwoDecimals) {
    const auto list = manual_page_rows(test::boxes_of({"0 0 12.9 841.89"}), 317, 450);
    // An ASSERT, since it ends the test here; reading rows[0] of an empty list would be undefined.
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(manual_shown_cell(col_width, list.rows[0][col_width]), "4.55");
    EXPECT_EQ(manual_shown_cell(col_height, list.rows[0][col_height]), "297.00");
    struct row {
        int column;
        const char* text;
        const char* shown;
    };
    // Two decimals belong to the length columns alone, so page, scale and sheet cells come back as
    // typed. In a length column, text that is no number, the empty cell included, also passes
    // through unchanged.
    for (const row& r : {row{col_x, "4.550000000000011", "4.55"}, row{col_y, "-2.5", "-2.50"},
                         row{col_y, "", ""}, row{col_x, "abc", "abc"}, row{col_page, "12", "12"},
                         row{col_scale, "0.333333", "0.333333"}, row{col_sheet, "1", "1"}})
        EXPECT_EQ(manual_shown_cell(r.column, r.text), r.shown) << r.column << " " << r.text;
}

// The oversize pages as ranges, and a long list cut with a count, so the
// message box stays on the screen whatever the file's length.
TEST(ManualLayout, OversizeMessageNamesRangesAndStaysShort) {
    // The en dash in UTF-8, joined to the digits with +. A hex escape takes in every hex digit
    // after it, so \x93 written directly before 3000 in one literal would be read as a single,
    // overlong escape.
    const std::string dash = "\xE2\x80\x93";
    const std::string tail = " the print size. You can ignore them or scale them.\r";
    std::vector<std::int64_t> odd, from_nine;
    // 1500 pages with no two adjacent, so no range can shorten the list. The message names 39 of
    // them and counts the other 1461. The second list is 2992 adjacent pages, which shrink to one
    // range.
    for (std::int64_t page = 1; page <= 3000; page += 2) odd.push_back(page);
    for (std::int64_t page = 9; page <= 3000; ++page) from_nine.push_back(page);
    struct case_ {
        std::vector<std::int64_t> pages;
        std::string start, end;  // the whole message when `end` is empty
    };
    const case_ cases[] = {
        {{}, "", ""},
        {{5}, "Page 5 exceeds" + tail, ""},
        {{2, 5, 7}, "Pages 2, 5, 7 exceed" + tail, ""},
        {from_nine, "Pages 9" + dash + "3000 exceed" + tail, ""},
        {odd, "Pages 1, 3, 5, 7, ", " and 1461 more exceed" + tail},
    };
    for (const auto& c : cases) {
        const std::string m = manual_oversize_message(c.pages);
        EXPECT_LT(m.size(), 400u) << m;
        if (c.end.empty()) {
            EXPECT_EQ(m, c.start);
            continue;
        }
        // rfind with position 0 tries a match at the very start and nowhere else, so this is a
        // test for a prefix.
        EXPECT_EQ(m.rfind(c.start, 0), 0u) << m;
        // Without this stop, a message shorter than the expected end would make the unsigned
        // subtraction below wrap round, and substr would throw.
        ASSERT_GE(m.size(), c.end.size());
        EXPECT_EQ(m.substr(m.size() - c.end.size()), c.end) << m;
    }
}

TEST(ManualLayout, RowAtNamesNoRowOutsideTheList) {
    manual_layout l;
    l.rows.resize(2);
    EXPECT_EQ(l.row_at(-1), nullptr);
    EXPECT_EQ(l.row_at(2), nullptr);
    // Comparing addresses shows that the caller gets the row in the list itself, so a change
    // through the pointer reaches the layout.
    EXPECT_EQ(l.row_at(1), &l.rows[1]);
}

TEST(ManualPresets, WithoutSavedSetsTheBuiltInTextsStand) {
    manual_layout l;
    manual_init_defaults(l, {}, {});
    EXPECT_EQ(l.sh_wd.text(), "320.00mm");
    EXPECT_EQ(l.sh_ht.text(), "475.00mm");
    EXPECT_EQ(l.prt_wd.text(), "315.00mm");
    EXPECT_EQ(l.prt_ht.text(), "450.00mm");
    // The margins agree with a centred print area: (320 - 315) / 2 is 2.5 and (475 - 450) / 2 is
    // 12.5.
    EXPECT_EQ(l.left_m.text(), "2.50");
    EXPECT_EQ(l.top_m.text(), "12.50");
    EXPECT_EQ(l.bleed.text(), "0.00");
    EXPECT_EQ(l.bleed_offset.text(), "1.00mm");
}

TEST(ManualPresets, NamedSetsConvertTheirUnitAndCentreThePrintArea) {
    const std::vector<std::string> names = {"Big", "custom", "Early"};
    // A setting is one string of name:key:value lines parted by \r. The lines are read in order,
    // so the place of pref_unit decides which sizes it converts.
    const std::vector<std::string> values = {
        "Big:type:sheet\rBig:pref_unit:in\rBig:sh_wd:12.6\rBig:sh_ht:18\rBig:prt_wd:12\rBig:prt_ht:17.5\rBig:"
        "bleed:9",
        "custom:type:sheet\rcustom:pref_unit:mm\rcustom:sh_wd:100",
        "Early:sh_wd:300\rEarly:pref_unit:cm\rEarly:sh_ht:40",
    };
    manual_layout l;
    // With saved sets present, the first one, "Big", fills the fields. Its inches become
    // millimetres: 12.6 * 25.4 is 320.04 and 12 * 25.4 is 304.80. The left margin is half the
    // difference, 7.62.
    manual_init_defaults(l, names, values);
    EXPECT_EQ(l.sh_wd.text(), "320.04");
    EXPECT_EQ(l.sh_ht.text(), "457.20");
    EXPECT_EQ(l.prt_wd.text(), "304.80");
    EXPECT_EQ(l.prt_ht.text(), "444.50");
    EXPECT_EQ(l.left_m.text(), "7.62");
    EXPECT_EQ(l.top_m.text(), "6.35");
    EXPECT_EQ(l.bleed.text(), "0") << "only the four sizes are taken from a setting";

    // This call also prepares the next one: it puts 315.00 back in the print width, which "Early"
    // has no line for. Without it, the last check below would find the 304.80 left by "Big".
    manual_choose_sheet_set(l, "custom", names, values);  // the built-in values, not its own lines
    EXPECT_EQ(l.sh_wd.text(), "320.00");
    EXPECT_EQ(l.prt_wd.text(), "315.00");

    manual_choose_sheet_set(l, "Early", names, values);  // a size before the unit line is millimetres
    EXPECT_EQ(l.sh_wd.text(), "300.00");
    EXPECT_EQ(l.sh_ht.text(), "400.00");
    EXPECT_EQ(l.prt_wd.text(), "315.00") << "a key the setting lacks leaves the field";
}

// The cut is made in the file name alone and ignores case: the folder a.pdf.b stays whole while
// x.PDF loses its ending. A doubled ending goes entirely, so Report.pdf.pdf becomes
// Report_manual.pdf.
TEST(ManualOutput, NamesCutAtTheFirstPdf) {
    EXPECT_EQ(manual_output_name("/a/brochure.pdf", false), std::filesystem::path("/a/brochure_manual.pdf"));
    EXPECT_EQ(manual_output_name("/a/brochure.pdf", true),
              std::filesystem::path("/a/brochure_manual_back.pdf"));
    EXPECT_EQ(manual_output_name("/a/Report.pdf.pdf", false), std::filesystem::path("/a/Report_manual.pdf"));
    EXPECT_EQ(manual_output_name("/a.pdf.b/x.PDF", false), std::filesystem::path("/a.pdf.b/x_manual.pdf"));
}

// Arguments follow the column order of a row, with the sheet before the angle. All eight are
// strings, so a swapped pair would still compile.
manual_row row(std::string page, std::string w, std::string h, std::string sheet, std::string r,
               std::string x, std::string y, std::string scale) {
    return {page, w, h, sheet, r, x, y, scale};
}

TEST(ManualSheets, PlacementBlockOnTheFront) {
    manual_layout l;
    l.sh_wd = "210";
    l.sh_ht = "297";
    l.cut_mark = false;
    // Y counts down from the sheet's top while PDF counts up from the bottom: 297 - 20 is 277 mm,
    // or 785.2 pt, and X 10 mm is 28.35 pt. The name P12 comes from the last argument, not from
    // the row's page 3.
    EXPECT_EQ(manual_placement_block(row("3", "100", "150", "1", "90", "10.00", "20.00", "1"), l, 12),
              "q 1 0 0 1 28.35 785.2 cm 0 -1 1 0 0 0 cm \r/P12 Do\r Q\r");
    // An angle of 0 or less adds no turn without Free Rotate; with it, every angle does.
    EXPECT_EQ(manual_placement_block(row("3", "100", "150", "1", "-90", "0", "0", "1"), l, 12),
              "q 1 0 0 1 0 841.89 cm \r/P12 Do\r Q\r");
    l.free_rotate = true;
    EXPECT_EQ(manual_placement_block(row("3", "100", "150", "1", "", "0", "0", "1"), l, 12),
              "q 1 0 0 1 0 841.89 cm 1 0 0 1 0 0 cm \r/P12 Do\r Q\r");
}

TEST(ManualSheets, AnchorPastTheEdgeKeepsItsSign) {
    manual_layout l;
    l.sh_wd = "210";
    l.sh_ht = "297";
    l.cut_mark = false;
    // Both anchors lie 10 mm off the sheet: X is -10, and 297 - 307 is -10 too, so each is written
    // as -28.35 pt rather than being held at the edge.
    EXPECT_EQ(manual_placement_block(row("1", "100", "150", "1", "", "-10", "307", "1"), l, 5),
              "q 1 0 0 1 -28.35 -28.35 cm \r/P5 Do\r Q\r");
}

TEST(ManualSheets, ScaleIsWrittenAsItsNumber) {
    manual_layout l;
    l.cut_mark = false;
    struct c {
        const char* cell;
        const char* expect;
    };
    const c cases[] = {
        {"1", "/P5 Do"},  // exactly "1" leaves the scale out
        {"1.00", "1 0 0 1 0 0 cm /P5 Do"},
        {"0.8", "0.8 0 0 0.8 0 0 cm /P5 Do"},
        {"0.5 0 0 9 0 0 cm BT", "0.5 0 0 0.5 0 0 cm /P5 Do"},  // typed text never reaches the stream
    };
    for (const auto& k : cases) {
        const auto block = manual_placement_block(row("1", "100", "150", "1", "", "0", "0", k.cell), l, 5);
        // The \r on both sides makes the match a whole line. Without the leading one, "/P5 Do"
        // would also be found behind a scale matrix, and the first case would prove nothing.
        EXPECT_NE(block.find(std::string("\r") + k.expect + "\r"), std::string::npos)
            << k.cell << ": " << block;
    }
}

TEST(ManualSheets, BackSideMirrorsAcrossTheSheet) {
    manual_layout l;
    l.sh_wd = "210";
    l.sh_ht = "297";
    l.cut_mark = false;
    l.back_side = true;
    struct c {
        const char* r;
        const char* head;
    };
    // X is measured from the other edge: 210 - 10 is 200 mm, or 566.93 pt. The upright page starts
    // its 100 mm width further left, at 283.46. At 90 the origin drops by that width, 277 - 100 =
    // 177 mm or 501.73 pt, and the matrix turns the opposite way from the front's. At 180 it moves
    // right to 300 mm, 850.39 pt, and at 270 up to 377 mm, 1068.66 pt.
    const c cases[] = {
        {"", "q 1 0 0 1 283.46 785.2 cm \r"},
        {"90", "q 1 0 0 1 566.93 501.73 cm 0 1 -1 0 0 0 cm \r"},
        {"180", "q 1 0 0 1 850.39 785.2 cm -1 0 0 -1 0 0 cm \r"},
        {"270", "q 1 0 0 1 566.93 1068.66 cm 0 -1 1 0 0 0 cm \r"},
    };
    for (const auto& k : cases) {
        const auto block = manual_placement_block(row("1", "100", "150", "1", k.r, "10", "20", "1"), l, 5);
        EXPECT_EQ(block.substr(0, std::string(k.head).size()), k.head) << k.r;
    }
    // An angle no quarter turn takes the free-turn form: q and Q stay paired.
    const auto odd = manual_placement_block(row("1", "100", "150", "1", "45", "10", "20", "1"), l, 5);
    EXPECT_EQ(odd.substr(0, 10), "q 1 0 0 1 ");
    // The free-turn form shifts the page back by its own width, 100 mm or 283.46 pt, in a matrix
    // of its own.
    EXPECT_NE(odd.find("1 0 0 1 -283.46 0 cm "), std::string::npos) << odd;
    EXPECT_EQ(odd.substr(odd.size() - 3), " Q\r");
}

// The matrices a block's "cm" operators set, in turn, the first applied last.
pdf::placement block_matrix(const std::string& block) {
    std::vector<double> numbers;
    pdf::placement m;
    std::size_t at = 0;
    while (at < block.size()) {
        const std::size_t end = block.find_first_of(" \r", at);
        const std::string token = block.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? block.size() : end + 1;
        // Two separators in a row give an empty token. strtod would stop at its end at once, and
        // the test below would take it for a number and push a false 0.
        if (token.empty()) continue;
        if (token == "cm" && numbers.size() >= 6) {
            const double* v = numbers.data() + numbers.size() - 6;
            // A later "cm" acts on the form before the earlier ones do, so the new matrix goes
            // first and the product so far second. Swapping them would turn or scale the offsets
            // as well.
            m = pdf::then({v[0], v[1], v[2], v[3], v[4], v[5]}, m);
        }
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        // The token counts as a number only if strtod used it to its end. Anything else, "cm" and
        // "q" included, empties the list, so operands of one operator can't leak into the next.
        if (stop && *stop == 0)
            numbers.push_back(v);
        else
            numbers.clear();
    }
    return m;
}

// Where a block says it draws its form is where its operators draw it (to
// the hundredth of a point the block writes), on both sides of the sheet,
// turned by quarters or freely, and scaled; a row whose page the file lacks
// draws nothing and says so.
TEST(ManualSheets, BlockTellsWhereItDrawsItsForm) {
    struct c {
        bool back, free_rotate;
        const char* r;
        const char* scale;
    };
    const c cases[] = {
        {false, false, "", "1"},   {false, false, "90", "1"},   {false, true, "45", "0.8"},
        {true, false, "", "1"},    {true, false, "90", "0.5"},  {true, false, "180", "1"},
        {true, false, "270", "1"}, {true, false, "45", "1.25"},
    };
    for (const auto& k : cases) {
        manual_layout l;
        l.sh_wd = "210";
        l.sh_ht = "297";
        l.cut_mark = false;
        l.back_side = k.back;
        l.free_rotate = k.free_rotate;
        std::vector<pdf::drawn_source> drawn;
        const std::string block =
            manual_placement_block(row("1", "100", "150", "1", k.r, "10", "20", k.scale), l, 5, &drawn);
        SCOPED_TRACE(block);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].form, 5);
        EXPECT_FALSE(drawn[0].clip);
        // The expected matrix is worked out from the written text alone, so it checks the reported
        // one by a separate path.
        const pdf::placement want = block_matrix(block);
        const pdf::placement& got = drawn[0].matrix;
        // The first pair spells out its type because the list's element type is deduced from it;
        // bare braces alone would give the compiler nothing to deduce.
        for (const auto& [g, w] : {std::pair{got.a, want.a},
                                   {got.b, want.b},
                                   {got.c, want.c},
                                   {got.d, want.d},
                                   {got.e, want.e},
                                   {got.f, want.f}})
            EXPECT_NEAR(g, w, 0.01);
        // Emptied first, or the entry from the call above would still be there and the check for
        // no drawing would fail.
        drawn.clear();
        // Form number 0 stands for a page the file lacks; the row is otherwise the same as before.
        manual_placement_block(row("1", "100", "150", "1", k.r, "10", "20", k.scale), l, 0, &drawn);
        EXPECT_TRUE(drawn.empty());
    }
}

TEST(ManualSheets, CutMarksFollowWidthHeightBleedAndOffset) {
    manual_layout l;
    l.bleed = "3";
    l.bleed_offset = "2";
    const auto marks = manual_cut_marks(row("1", "100", "150", "1", "", "0", "0", "1"), l);
    // Each end is summed in exact points and only then written with two
    // decimals: 100 mm + 2 mm + 1 mm is 103 / 25.4 * 72 = 291.9685 pt (the
    // rounded parts 283.46 + 5.67 + 2.83 would give 291.96), 150 mm - 3 mm
    // is 416.6929 pt (425.2 - 8.5 would give 416.7).
    const std::string lines[] = {
        "8.5 -5.67 m 8.5 -8.5 l S \r",          "-5.67 8.5 m -8.5 8.5 l S \r",
        "274.96 -5.67 m 274.96 -8.5 l S \r",    "289.13 8.5 m 291.97 8.5 l S \r",
        "-5.67 416.69 m -8.5 416.69 l S \r",    "8.5 430.87 m 8.5 433.7 l S \r",
        "289.13 416.69 m 291.97 416.69 l S \r", "274.96 430.87 m 274.96 433.7 l S \r",
    };
    std::string all;
    for (const auto& s : lines) all += s;
    // The strokes are compared as one string, so their order is fixed as well as their numbers.
    EXPECT_EQ(marks, all);
    l.bleed_offset = "-2";  // a negative offset counts as its magnitude
    EXPECT_EQ(manual_cut_marks(row("1", "100", "150", "1", "", "0", "0", "1"), l), all);
    l.cut_mark = false;
    EXPECT_EQ(manual_cut_marks(row("1", "100", "150", "1", "", "0", "0", "1"), l), "");
}

TEST(ManualSheets, RowOfAMissingPageKeepsBlockAndMarksWithoutTheDraw) {
    manual_layout l;
    l.sh_wd = "210";
    l.sh_ht = "297";
    l.sheet_count = 1;
    // Both rows are on sheet 1, but the list of forms passed below has one entry, so page 1 has
    // form 5 and page 7 has none.
    l.rows = {row("1", "100", "150", "1", "", "0", "0", "1"), row("7", "100", "150", "1", "", "0", "0", "1")};
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        // Numbering starts after 44, the page tree's own object, so the sheet's page is object 45
        // and its content 46, which the searches below rely on.
        out.number_from(45);
        write_manual_sheets(l, {5}, out, {44, 0});
    });
    const std::size_t page = bytes.find("45 0 obj\r"), stream = bytes.find("46 0 obj\r");
    ASSERT_NE(page, std::string::npos);
    ASSERT_NE(stream, std::string::npos);
    EXPECT_NE(bytes.substr(page, stream - page).find("/XObject <</P5 5 0 R >>>>"), std::string::npos)
        << bytes;
    const std::string content = bytes.substr(stream);
    EXPECT_EQ(content.find("/P7"), std::string::npos);
    std::size_t qs = 0;
    for (std::size_t at = content.find(" Q\r"); at != std::string::npos; at = content.find(" Q\r", at + 1))
        ++qs;
    // Two closing Q operators for two rows: the row without a form still writes its block, so the
    // saved graphics states stay paired.
    EXPECT_EQ(qs, 2u);
}

TEST(ManualSheets, EmptySheetIsABlankPageAndSheetCellsMatchExactly) {
    manual_layout l;
    l.sh_wd = "210";
    l.sh_ht = "297";
    l.sheet_count = 2;
    // A sheet cell is matched as text: "1.5" is not taken as sheet 1, and an empty cell belongs to
    // no sheet. Both sheets therefore stay blank.
    l.rows = {row("1", "100", "150", "1.5", "", "0", "0", "1"),
              row("1", "100", "150", "", "", "0", "0", "1")};
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(45);
        write_manual_sheets(l, {5}, out, {44, 0});
    });
    // A blank sheet still gets a page and a content stream of length 0, two objects per sheet,
    // hence the kids 45 and 47. The boxes carry six decimals, unlike the two used for placements.
    EXPECT_EQ(bytes,
              "44 0 obj\r<</Type /Pages /Count 2 /Kids [\r45 0 R 47 0 R]>>\rendobj\r"
              "45 0 obj\r<</Type /Page /Parent 44 0 R /MediaBox [0 0 595.275591 841.889764] /TrimBox [0 0 "
              "595.275591 841.889764] /Resources "
              "<</XObject <<>>>> /Contents [46 0 R ]>>\rendobj\r"
              "46 0 obj\r<</Length 0>>\rstream\r\n\rendstream\rendobj\r"
              "47 0 obj\r<</Type /Page /Parent 44 0 R /MediaBox [0 0 595.275591 841.889764] /TrimBox [0 0 "
              "595.275591 841.889764] /Resources "
              "<</XObject <<>>>> /Contents [48 0 R ]>>\rendobj\r"
              "48 0 obj\r<</Length 0>>\rstream\r\n\rendstream\rendobj\r");
    const std::string none = test::output_bytes([&](pdf::pdf_output& out) {
        // The lambda holds the layout by reference, so this changes the same object. With no
        // sheets the page tree is still written, with a count of 0 and no kids.
        l.sheet_count = 0;
        out.number_from(45);
        write_manual_sheets(l, {5}, out, {44, 0});
    });
    EXPECT_EQ(none, "44 0 obj\r<</Type /Pages /Count 0 /Kids [\r]>>\rendobj\r");
}

}  // namespace
}  // namespace orvane
