// The blank pages tool: the field rules, the new order in both modes, the
// page tree and blank page texts, and whole files written and rendered.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/page_reader.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "tools/pages/blank_pages/blank_pages_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Settings begin from their defaults on each call, so a field set for one line cannot leak into
// the next. The items are applied in the order they stand in the line, which matters because
// setting one field can empty others.
blank_pages_settings with(std::string_view line) {
    blank_pages_settings s;
    apply_blank_pages_line(s, line);
    return s;
}

// An order that was refused gives its error text in place of the page list, so one expected string
// per row covers both outcomes.
std::string order_of(std::string_view line, std::int64_t pages) {
    const blank_order o = blank_pages_order(with(line), pages);
    if (!o.error.empty()) return o.error;
    std::string text;
    // Entries of `kids` are source pages counted from 0, and a negative entry is a blank page. The
    // list {-1, 0, 1} therefore reads "b,1,2". The right operand is a std::string in both
    // branches, which makes the + join text and not add to a pointer.
    for (const auto k : o.kids)
        text += (text.empty() ? "" : ",") + (k < 0 ? std::string("b") : std::to_string(k + 1));
    return text;
}

// Two ways of placing blanks share this table: an interval (`vblanks` pages after every `vpage`)
// and fixed places (`fblanks` in front, `lblanks` at the end, `ablanks` after the pages listed in
// `pg_after`). With 2 blanks every 5 pages of 10, pairs follow pages 5 and 10.
TEST(BlankPagesOrder, BothModes) {
    struct row {
        const char* line;
        std::int64_t pages;
        const char* order;
    };
    // The list of pages need not be sorted: "4,2" puts its blanks after 2 and after 4. A page
    // named twice gets its blanks twice, so 1 blank after "2,2" gives "1,2,b,b,3". Page 0 means in
    // front of page 1. A count may carry a zero fraction, "2.0" being 2, while "2.7" is refused.
    // When several fields ask for nothing, the message names the first that holds text, a lone
    // space counting as empty.
    const row rows[] = {
        {"vblanks~1|vpage~3", 10, "1,2,3,b,4,5,6,b,7,8,9,b,10"},
        {"vblanks~2|vpage~5", 10, "1,2,3,4,5,b,b,6,7,8,9,10,b,b"},
        {"vblanks~1|vpage~0.5", 3, "1,b,2,b,3,b"},
        // A text that is no count holds none (every run refuses it first):
        // "2.9" is no interval of 2 and "2.7" no 2 blanks.
        {"vblanks~1|vpage~2.9", 4, "1,b,2,b,3,b,4,b"},
        {"vblanks~0.5", 3, "Pages after every \"0.5\": no count asks for a blank page."},
        {"fblanks~2|lblanks~1", 3, "b,b,1,2,3,b"},
        {"fblanks~1|ablanks~2|pg_after~4,2|lblanks~1", 5, "b,1,2,b,b,3,4,b,b,5,b"},
        {"ablanks~1|pg_after~0", 2, "b,1,2"},
        // An empty item is no page: the list is refused by name.
        {"ablanks~1|pg_after~2,", 3, "After pages \"2,\": an item between two commas is empty."},
        {"ablanks~1|pg_after~2,2", 3, "1,2,b,b,3"},
        {"fblanks~2.7|lblanks~-3", 2,
         "Blank pages at the beginning \"2.7\": no count asks for a blank page."},
        {"fblanks~2.0|lblanks~1", 2, "b,b,1,2,b"},
        // Counts that add no page would write the file as it was.
        {"pg_after~2", 3, "Blank pages at the beginning is empty: no count asks for a blank page."},
        {"", 3, "Blank pages at the beginning is empty: no count asks for a blank page."},
        {"fblanks~0|lblanks~0|ablanks~0", 3,
         "Blank pages at the beginning \"0\": no count asks for a blank page."},
        // The field named is the one typed into.
        {"lblanks~0", 3, "Pages at the end \"0\": no count asks for a blank page."},
        {"ablanks~0|pg_after~2", 3, "Pages after \"0\": no count asks for a blank page."},
        {"vblanks~0", 3, "Pages after every \"0\": no count asks for a blank page."},
        {"fblanks~|lblanks~ |vblanks~0", 3, "Pages after every \"0\": no count asks for a blank page."},
        // An interval past the last page adds none; one that ends on the
        // last page puts its blanks after it.
        {"vblanks~1|vpage~9999", 5,
         "Every \"9999\" is more than the 5 pages of this file: no blank page would be added."},
        {"vblanks~1|vpage~6", 5,
         "Every \"6\" is more than the 5 pages of this file: no blank page would be added."},
        {"vblanks~1|vpage~99999999999999999999", 5,
         "Every \"99999999999999999999\" is more than the 5 pages of this file: no blank page would be "
         "added."},
        {"vblanks~1|vpage~5", 5, "1,2,3,4,5,b"},
        {"ablanks~1|pg_after~4", 3, "After pages \"4\": this file has no page 4 (it has 3 pages)."},
        {"ablanks~1|pg_after~-1", 3, "After pages \"-1\": there is no page -1."},
        // A count past the limit is quoted as typed, however long.
        {"fblanks~100001", 3, "Blank pages at the beginning \"100001\" is larger than 100000."},
        {"lblanks~99999999999999999999", 3,
         "Pages at the end \"99999999999999999999\" is larger than 100000."},
        {"vblanks~99999999999999999999", 3,
         "Pages after every \"99999999999999999999\" is larger than 100000."},
    };
    // The check does not stop at a failing row, and the settings line is printed with it, since
    // the compared strings alone don't tell which row they belong to.
    for (const auto& r : rows) EXPECT_EQ(order_of(r.line, r.pages), r.order) << r.line;
}

// Here fields are set one at a time, as edits would arrive, and the order of the calls is what is
// tested: a value in one mode has to empty the fields of the other.
TEST(BlankPagesSettings, FieldRulesKeepTheModesApart) {
    blank_pages_settings s;
    set_blank_field(s, blank_field::vpage, "4");
    set_blank_field(s, blank_field::fblanks, "2");
    set_blank_field(s, blank_field::ablanks, "1");
    set_blank_field(s, blank_field::pg_after, "3,5");
    // This call switches to interval mode. It empties the three fields filled just above, and the
    // interval becomes 1, not the 4 given at the start. Both labels turn singular because both
    // numbers are now 1.
    set_blank_field(s, blank_field::vblanks, "1");
    EXPECT_EQ(s.fblanks, "");
    EXPECT_EQ(s.ablanks, "");
    EXPECT_EQ(s.pg_after, "");
    EXPECT_EQ(s.vpage, "1");
    EXPECT_EQ(s.vlabel1, "page after every");
    EXPECT_EQ(s.vlabel2, "page");
    set_blank_field(s, blank_field::vblanks, "3");
    EXPECT_EQ(s.vlabel1, "pages after every");
    set_blank_field(s, blank_field::vblanks, "0");
    EXPECT_EQ(s.vlabel1, "pages after every");  // not above 0: the label stays
    set_blank_field(s, blank_field::vpage, "2");
    EXPECT_EQ(s.vlabel2, "pages");
    set_blank_field(s, blank_field::vblanks, "2");
    // Switching back works through any field of the other mode; here a count at the end is enough
    // to empty `vblanks`.
    set_blank_field(s, blank_field::lblanks, "1");
    EXPECT_EQ(s.vblanks, "");
    set_blank_field(s, blank_field::pg_after, "4");
    // With no blanks to place after them, the listed pages have no use, so a count of 0 empties
    // `pg_after` as well.
    set_blank_field(s, blank_field::ablanks, "0");
    EXPECT_EQ(s.pg_after, "");

    // The recorded order restores a step exactly; a mixed line's later item wins.
    blank_pages_settings a = with("fblanks~1|lblanks~2|ablanks~3|pg_after~4,5|vblanks~|vpage~");
    // The line ends with empty `vblanks` and `vpage` items, and these must not clear the values in
    // front of them: only an item that holds a value may switch the mode. Otherwise a recorded
    // line could not be read back.
    EXPECT_EQ(blank_pages_settings_line(a), "fblanks~1|lblanks~2|ablanks~3|pg_after~4,5|vblanks~|vpage~");
    EXPECT_EQ(with("vblanks~2|fblanks~1").vblanks, "");
    EXPECT_EQ(with("FBLANKS~1|vblanks~2").fblanks, "");
}

// The same order as one row of the table above, now checked as numbers: one blank in front, source
// pages 0 and 1, two blanks after page 2, and so on.
TEST(BlankPagesTexts, OrderAndBlankPage) {
    const blank_order o = blank_pages_order(with("fblanks~1|ablanks~2|pg_after~4,2|lblanks~1"), 5);
    EXPECT_EQ(o.kids, (std::vector<std::int64_t>{-1, 0, 1, -1, -1, 2, 3, -1, -1, 4, -1}));
    // 1 in front, 2 after page 2, 2 after page 4 and 1 at the end make 6.
    EXPECT_EQ(o.blanks, 6);
    // The box keeps its corner at 10 10 instead of being moved to the origin, and the trim box
    // equals the media box. A rotation of 0 leaves /Rotate out; the next check, with 90, has it
    // written last.
    EXPECT_EQ(
        pdf::page_dictionary(blank_page({40, 0}, geometry::rect(10, 10, 600, 780), 0)).write(),
        "<</Type /Page /Parent 40 0 R /MediaBox [10 10 600 780] /TrimBox [10 10 600 780] /Contents []>>");
    EXPECT_EQ(pdf::page_dictionary(blank_page({40, 0}, geometry::rect(0, 0, 612, 792), 90)).write(),
              "<</Type /Page /Parent 40 0 R /MediaBox [0 0 612 792] /TrimBox [0 0 612 792] /Contents [] "
              "/Rotate 90>>");
}

// Every component is 0 or 255, so the integer division by 255 in `coloured` gives exactly 0 or 1,
// and a rendered pixel can be compared for equality. There are five colours, which limits
// `coloured` to five pages.
const int rgb[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};

// Builds a file whose pages are told apart by colour alone; page 1 is filled by "1 0 0 rg 0 0 300
// 400 re f". The page size stands on the page tree root and not on the pages, so the tool has to
// find an inherited size. `pages` must not exceed the number of rows in `rgb`.
std::string coloured(int pages) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 300 400]");
    b.set_catalog_extra("/PageLabels << /Nums [0 << /S /D >>] >>");
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.content = std::to_string(rgb[i][0] / 255) + " " + std::to_string(rgb[i][1] / 255) + " " +
                    std::to_string(rgb[i][2] / 255) + " rg 0 0 300 400 re f";
        b.add_page(p);
    }
    return b.build();
}

// Google Test builds a new fixture for each test, so each has its own folder and its own port, and
// file names can repeat between tests.
class BlankPagesRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;
};

TEST_F(BlankPagesRun, WhitePagesStandWhereTheOrderPutsThem) {
    const auto in = dir / "five.pdf";
    // Both passes use the same names, so the second one finds the first one's five_blank.pdf in
    // the folder and must still report that name.
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        test::write_bytes(in, test::to_form(coloured(5), form));
        const auto tools = tools::builtin_tools();
        const auto run = scripts::run_step_on_each(tools, "blank_page",
                                                   "fblanks~1|ablanks~1|pg_after~3|lblanks~1", {in}, user);
        ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
        const auto out = dir / "five_blank.pdf";
        EXPECT_EQ(run.reports[0].text, "five_blank.pdf file created with blank pages.");
        EXPECT_QPDF_CHECK_OK(out);
        // b, 1, 2, 3, b, 4, 5, b
        const int source[] = {0, 1, 2, 3, 0, 4, 5, 0};
        const auto sizes = test::pdfinfo_page_sizes(out);
        // The loop below indexes eight sizes, so a wrong count has to end the test here.
        ASSERT_EQ(sizes.size(), 8u);
        for (int k = 0; k < 8; ++k) {
            EXPECT_NEAR(sizes[static_cast<std::size_t>(k)].width, 300, 0.01);
            const auto page = test::render_page(out, k + 1, 36);
            ASSERT_TRUE(page);
            // The point is the middle of the 300 x 400 page, well inside the filled area. A blank
            // page draws nothing and shows white, 255 in all three components.
            const auto c = page->at_point(150, 200);
            const int s = source[k];
            EXPECT_EQ(c.r, s ? rgb[s - 1][0] : 255) << k;
            EXPECT_EQ(c.g, s ? rgb[s - 1][1] : 255) << k;
            EXPECT_EQ(c.b, s ? rgb[s - 1][2] : 255) << k;
        }
        // The labels belong to the catalog, which may sit in a compressed stream in the second
        // form; a search of the raw bytes could miss them. They have to survive the rewriting of
        // the page list.
        EXPECT_NE(test::unpacked(test::read_bytes(out)).find("/PageLabels"), std::string::npos);
    }
}

TEST_F(BlankPagesRun, FilesThatCannotTakeBlankPagesAreRefused) {
    test::pdf_builder b;
    test::page_spec a4;
    a4.media = test::box{0, 0, 595.28, 841.89};
    b.add_page(a4);
    // The same sheet turned on its side: the width and height are swapped, and that is enough to
    // make the sizes differ.
    a4.media = test::box{0, 0, 841.89, 595.28};
    b.add_page(a4);
    const auto mixed = dir / "mixed.pdf";
    test::write_bytes(mixed, b.build());
    const auto five = dir / "five.pdf";
    test::write_bytes(five, coloured(5));
    const auto tools = tools::builtin_tools();
    auto run = scripts::run_step_on_each(tools, "blank_page", "fblanks~1", {mixed}, user);
    EXPECT_FALSE(run.reports.at(0).ok);
    EXPECT_EQ(run.reports[0].text, "Cannot add blank pages to a file with different page sizes.");
    // One page number outside the file refuses the whole step; 6 is the first number past the end
    // of five pages.
    run = scripts::run_step_on_each(tools, "blank_page", "ablanks~1|pg_after~6", {five}, user);
    EXPECT_FALSE(run.reports.at(0).ok);
    EXPECT_EQ(run.reports[0].text, "After pages \"6\": this file has no page 6 (it has 5 pages).");
    // A refusal must come before any output is created, so neither name may exist afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir / "five_blank.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "mixed_blank.pdf"));
}

// Sizes a rounding apart are one size, as in every tool that needs one:
// even where their millimetre texts round to different hundredths (283.478
// pt is 100.00 mm, 283.481 pt 100.01 mm), and up to a point on each end
// apart; a hair more they are not.
TEST_F(BlankPagesRun, SizesOneRoundingApartAreOneSize) {
    struct size_case {
        double second_width;
        bool taken;
    };
    // 283.478 pt is 100 mm; A4's width is written as 595.28 and as 595.5.
    const std::vector<size_case> cases = {{283.481, true}, {283.478, true}, {283.7, true},   {283.0, true},
                                          {284.478, true}, {285.478, true}, {285.52, false}, {281.44, false}};
    const auto tools = tools::builtin_tools();
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.second_width);
        test::pdf_builder b;
        test::page_spec page;
        page.media = test::box{0, 0, 283.478, 400};
        b.add_page(page);
        // Only the second width varies. Measured against 283.478, 285.478 is 2 pt wider and taken,
        // 285.52 is 2.042 wider and refused, and 281.44 is 2.038 narrower and refused.
        page.media = test::box{0, 0, c.second_width, 400};
        b.add_page(page);
        const auto in = dir / "near.pdf";
        test::write_bytes(in, b.build());
        // The cases share one output name. A file left by an accepted case would make the check
        // that a refused case writes nothing fail.
        std::filesystem::remove(dir / "near_blank.pdf");
        const auto run = scripts::run_step_on_each(tools, "blank_page", "fblanks~1", {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].ok, c.taken) << run.reports[0].text;
        if (!c.taken) {
            EXPECT_EQ(run.reports[0].text, "Cannot add blank pages to a file with different page sizes.");
            EXPECT_FALSE(std::filesystem::exists(dir / "near_blank.pdf"));
            continue;
        }
        EXPECT_QPDF_CHECK_OK(dir / "near_blank.pdf");
        EXPECT_EQ(test::pdfinfo_page_sizes(dir / "near_blank.pdf").size(), 3u);
    }
}

TEST(BlankPagesReader, TheQuietFormWalksThePageListAlone) {
    // Without an argument the options are those of the form that reports captions; passing true
    // asks for the quiet one.
    const pdf::reader_options loud = blank_pages_reader_options();
    EXPECT_EQ(loud.depth, pdf::analysis_depth::page_walk);
    EXPECT_FALSE(loud.rotation_swap);
    EXPECT_FALSE(loud.filter_missing_by_catalog);
    EXPECT_FALSE(loud.size_walk_caption);
    const pdf::reader_options quiet = blank_pages_reader_options(true);
    EXPECT_FALSE(quiet.captions);
    EXPECT_FALSE(quiet.check_pages);
    pdf::reader_state state;
    // The options must be in place before `analyze` is called, as they decide what it does. The
    // file comes straight from memory, with nothing on disk.
    state.options = quiet;
    state.mb = coloured(3);
    test::recording_user_port user;
    ASSERT_TRUE(pdf::analyze(state, user));
    EXPECT_EQ(state.pages.size(), 3u);
    EXPECT_TRUE(user.captions.empty());
}

// The pages are 400 x 300 and turned by 90. A blank must copy the box as written along with the
// rotation, not a box with its sides swapped, or it would stand across its neighbours in a viewer.
TEST_F(BlankPagesRun, TheFirstPagesOwnRotationAndReplayedBytes) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 400, 300};
    p.rotate = 90;
    b.add_page(p);
    b.add_page(p);
    const auto in = dir / "turned.pdf";
    test::write_bytes(in, b.build());
    const auto tools = tools::builtin_tools();
    const auto run = scripts::run_step_on_each(tools, "blank_page", "vblanks~1|vpage~1", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok);
    const std::string bytes = test::read_bytes(run.reports[0].output);
    EXPECT_NE(bytes.find("/MediaBox [0 0 400 300] /TrimBox [0 0 400 300] /Contents [] /Rotate 90>>"),
              std::string::npos);
    EXPECT_QPDF_CHECK_OK(run.reports[0].output);
    const auto sizes = test::pdfinfo_page_sizes(run.reports[0].output);
    // One blank after each of two pages gives four, so index 1 is the first blank.
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[1].rotate, 90);
    const auto again = scripts::run_step_on_each(tools, "blank_page", "vblanks~1|vpage~1", {in}, user);
    // `bytes` was read before this second run, so the comparison holds even if both runs write to
    // the same path. Equal bytes mean that nothing which changes from run to run, such as a time,
    // may enter the file.
    EXPECT_EQ(test::read_bytes(again.reports.at(0).output), bytes);
}

}  // namespace
}  // namespace orvane
