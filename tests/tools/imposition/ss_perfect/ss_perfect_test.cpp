// The saddle-stitch-to-perfect tool: the reading order of spread halves, the
// half pages it writes, its settings line, and whole files read, split and
// rendered.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "pdf/page/form_page.h"
#include "pdf/reader/page_reader.h"
#include "scripts/headless_host.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "tools/imposition/ss_perfect/ss_perfect_order.h"
#include "tools/imposition/ss_perfect/ss_perfect_pages.h"
#include "tools/imposition/ss_perfect/ss_perfect_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Puts a breakup through page_order and order_text together, so a test can compare a whole reading
// order as one comma-separated string. The default reading is sections, and the sizes-only tests
// pass the other one.
std::string order_of(std::string_view breakup, breakup_reading r = breakup_reading::sections) {
    return order_text(page_order(breakup, r));
}

// Spread halves are numbered through the file, so spread n holds halves 2n-1 and 2n. The entry at
// place p names the half that holds book page p. For 1x8 the spreads carry pages 8,1 then 2,7 then
// 6,3 then 4,5: page 1 is in half 2, page 2 in half 3, page 3 in half 6, and page 8 in half 1. A
// later section gives the same pattern raised by the halves before it, so in "1x4,1x8+4" the
// second section starts at 2 + 4 = 6.
TEST(SsPerfectOrder, BreakupsGiveTheirReadingOrder) {
    struct row {
        const char* breakup;
        const char* order;
    };
    const row rows[] = {
        {"1x8", "2,3,6,7,8,5,4,1"},
        {"1x4,1x8+4", "2,3,4,1,6,7,10,11,14,15,16,13,12,9,8,5"},
        {"2x8", "2,3,6,7,8,5,4,1,10,11,14,15,16,13,12,9"},
        {"1x12", "2,3,6,7,10,11,12,9,8,5,4,1"},
        {"1x8+4", "2,3,6,7,10,11,12,9,8,5,4,1"},
        {"1x8+", "2,3,6,7,8,5,4,1"},
        {"1x+4", "2,3,4,1"},
        {"1x2", "2,1"},
        {"1x7", "2,3,6,0,5,4"},  // an odd section leaves its middle page out
        {"16", ""},              // no count: no section
        {"0x8", ""},
        {"ax8", ""},
        {"", ""},
        {"1X8", "2,3,6,7,8,5,4,1"},
    };
    for (const auto& r : rows) EXPECT_EQ(order_of(r.breakup), r.order) << r.breakup;
}

TEST(SsPerfectOrder, TheWindowsExampleCoversOneHundredFortyEightPages) {
    const auto order = page_order("8x16,1x8+4,1x8");
    // 8 sections of 16 give 128 pages, 8+4 gives 12 and the last section 8, which makes 148, or
    // two for each of the 74 spreads. This has to be an ASSERT because the loops below index up to
    // 147.
    ASSERT_EQ(order.size(), 148u);
    const std::vector<std::int64_t> first{2, 3, 6, 7, 10, 11, 14, 15, 16, 13, 12, 9, 8, 5, 4, 1};
    // The first eight sections repeat one pattern, each raised by 16: section 0 begins with half
    // 2, section 1 with half 18.
    for (std::size_t s = 0; s < 8; ++s) {
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(order[s * 16 + i], first[i] + 16 * static_cast<std::int64_t>(s));
    }
    // Pages 129 to 140 lie on spreads 65 to 70, the last section on 71 to 74.
    for (std::size_t p = 128; p < 140; ++p) {
        // (half + 1) / 2 in whole numbers turns a half into its spread: halves 129 and 130 both
        // give 65, half 140 gives 70.
        EXPECT_GE((order[p] + 1) / 2, 65);
        EXPECT_LE((order[p] + 1) / 2, 70);
    }
    for (std::size_t p = 140; p < 148; ++p) EXPECT_GE((order[p] + 1) / 2, 71);
    EXPECT_FALSE(check_order(order, 74));
}

TEST(SsPerfectOrder, AnOrderThatDoesNotFitTheFileIsRefused) {
    // check_order returns no value when the order fits and a message for the user when it does
    // not, so EXPECT_FALSE here means accepted. The second argument counts spreads, not halves: 8
    // pages fit 4 spreads.
    EXPECT_FALSE(check_order(page_order("1x8"), 4));
    const auto wrong = check_order(page_order("1x8"), 8);
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->find("8 pages"), std::string::npos) << *wrong;
    EXPECT_NE(wrong->find("16 page halves"), std::string::npos) << *wrong;
    EXPECT_TRUE(check_order(page_order("1x7,1x1"), 4));  // a 0 entry
    EXPECT_TRUE(check_order(page_order("16"), 8));       // no section
    EXPECT_TRUE(check_order(page_order("1x3"), 1));
    EXPECT_TRUE(check_order({}, 0));
    // Word for word, a count of one in the singular.
    EXPECT_EQ(
        check_order(page_order("1x8"), 8).value_or(""),
        "The section breakup gives 8 pages in reading order, but the file has 16 page halves (8 spreads).");
    EXPECT_EQ(
        check_order({1}, 1).value_or(""),
        "The section breakup gives 1 page in reading order, but the file has 2 page halves (1 spread).");
}

TEST(SsPerfectOrder, TheDefaultBreakupIsOneSectionOfEveryHalf) {
    // With the flag true the breakup passed in is ignored and the spread count alone decides: 6
    // spreads have 12 halves, hence "1x12". With it false, only an empty breakup falls back to
    // that rule, and "2x8" is kept even though its 16 pages do not match 6 spreads; fitting is
    // left to check_order.
    EXPECT_EQ(effective_breakup(true, "2x8", 6), "1x12");
    EXPECT_EQ(effective_breakup(false, "", 4), "1x8");
    EXPECT_EQ(effective_breakup(false, "2x8", 6), "2x8");
    EXPECT_EQ(order_of(effective_breakup(true, "", 6)), "2,3,6,7,10,11,12,9,8,5,4,1");
}

TEST(SsPerfectOrder, TheSizesOnlyReadingTakesBareSizesAsSections) {
    const auto r = breakup_reading::sizes_only;
    // Under the sections reading a number without a count, such as "16", yields no section at all.
    // Here "12" is one section of 12.
    EXPECT_EQ(order_of("12", r), "2,3,6,7,10,11,12,9,8,5,4,1");
    EXPECT_EQ(order_of("2x8", r), "2,3,6,7,8,5,4,1,10,11,14,15,16,13,12,9");
    // The second section is a 4 (2,3,4,1) raised by the 8 halves of the first, which gives
    // 10,11,12,9.
    EXPECT_EQ(order_of("8,4", r), "2,3,6,7,8,5,4,1,10,11,12,9");
    EXPECT_EQ(order_of("1x16", r), "2,3,6,7,10,11,14,15,16,13,12,9,8,5,4,1");
    // Fractions are cut off, not rounded: 2.9x8.9 reads as 2x8, where rounding would make it 3x9.
    EXPECT_EQ(order_of("2.9x8.9", r), order_of("2x8", r));
    // A size that is no multiple of 4 still takes each of its pages once.
    EXPECT_EQ(order_of("6", r), "2,3,6,5,4,1");
    EXPECT_FALSE(check_order(page_order("6", r), 3));
    // "+" means nothing here: 8+4 is a section of 8.
    EXPECT_EQ(order_of("8+4", r), order_of("1x8"));
}

TEST(SsPerfectPages, TheWorkedExampleByteForByte) {
    // One input is filled once and then changed step by step, so whatever a later block does not
    // set carries over from the one before; parent and form stay as they are until the last check.
    half_page_input in;
    in.parent = {21, 0};
    // An odd width with a fraction shows that halving keeps it: 1224.5 / 2 = 612.25 in both boxes.
    in.spread_width = 1224.5;
    in.spread_height = 792;
    in.form = 4;
    in.content = {23, 0};
    in.position = 2;
    EXPECT_EQ(test::page_text(half_page(in)),
              "<</Type /Page /Parent 21 0 R /MediaBox [0 0 612.25 792] /TrimBox [0 0 612.25 792] /Resources "
              "<</XObject "
              "<</P4 4 0 R >>>> /Contents [23 0 R ]>>");
    // Position 2 is the right half, so the form is moved left by one half width to bring that half
    // to the page's origin. The form number 4 also makes the resource name P4, which must be the
    // same in the page and in its content. The carriage return at the end is part of the expected
    // bytes.
    EXPECT_EQ(half_page_content(in), "1 0 0 1 -612.250 0 cm /P4 Do\r");
    in.content = {29, 0};
    in.position = 1;
    in.turned = true;  // never in a horizontal run
    EXPECT_EQ(test::page_text(half_page(in)),
              "<</Type /Page /Parent 21 0 R /MediaBox [0 0 612.25 792] /TrimBox [0 0 612.25 792] /Resources "
              "<</XObject "
              "<</P4 4 0 R >>>> /Contents [29 0 R ]>>");
    // Position 1 needs no shift, but the horizontal text writes it as -0. The comparison is by
    // bytes, so the sign counts.
    EXPECT_EQ(half_page_content(in), "1 0 0 1 -0 0 cm /P4 Do\r");

    // A vertical spread is cut across its height: 1584.5 / 2 = 792.25. PDF's y axis runs upward,
    // so the lower half, position 2, is already at the origin and needs no shift, while the upper
    // half, position 1, is moved down by 792.25. Only in this split does turned add /Rotate 180.
    in.split = spread_split::vertical;
    in.spread_width = 612;
    in.spread_height = 1584.5;
    in.content = {23, 0};
    in.position = 2;
    in.turned = false;
    EXPECT_EQ(test::page_text(half_page(in)),
              "<</Type /Page /Parent 21 0 R /MediaBox [0 0 612 792.25] /TrimBox [0 0 612 792.25] /Resources "
              "<</XObject "
              "<</P4 4 0 R >>>> /Contents [23 0 R ]>>");
    EXPECT_EQ(half_page_content(in), "1 0 0 1 0 0 cm /P4 Do\r");
    in.content = {29, 0};
    in.position = 1;
    in.turned = true;
    EXPECT_EQ(test::page_text(half_page(in)),
              "<</Type /Page /Parent 21 0 R /MediaBox [0 0 612 792.25] /TrimBox [0 0 612 792.25] /Resources "
              "<</XObject "
              "<</P4 4 0 R >>>> /Contents [29 0 R ] /Rotate 180>>");
    EXPECT_EQ(half_page_content(in), "1 0 0 1 0 -792.250 cm /P4 Do\r");

    in.form = 0;  // no form: the XObject dictionary stays empty
    EXPECT_NE(test::page_text(half_page(in)).find("<</XObject <<>>>>"), std::string::npos);
}

TEST(SsPerfectSettings, HandlersAndTheSettingsLine) {
    ss_perfect_settings s = ss_perfect_defaults();
    EXPECT_EQ(s, (ss_perfect_settings{0, "", 0, false}));
    EXPECT_EQ(ss_perfect_caption(s), "Saddle Stitch to Perfect");
    // Changing the spread type clears the breakup, so text typed for one type is not carried into
    // the other.
    s.ex_pages = "2x8";
    select_spread_type(s, 1);
    EXPECT_EQ(s.ex_pages, "");
    EXPECT_EQ(ss_perfect_caption(s), "Section Sewed Perfect to Perfect");
    select_orientation(s, 1);
    EXPECT_TRUE(s.last_rotate);
    // The tick is cleared by hand first, so the next two calls show that choosing 0 leaves it off
    // and that choosing 1 sets it.
    s.last_rotate = false;
    select_orientation(s, 0);
    EXPECT_FALSE(s.last_rotate);
    select_orientation(s, 1);
    EXPECT_TRUE(s.last_rotate);  // Vertical ticks it again

    s = ss_perfect_defaults();
    // A pair such as "0,1" stores a choice as the place of its 1, counted from 0, so "0,1" gives
    // 1. The line's own last_rotate~0 holds in the result, although it comes with the vertical
    // choice that would tick the box in select_orientation.
    apply_ss_perfect_line(s, "ss_or_perfect~0,1|ex_pages~1x8+4|hor_ver~0,1|last_rotate~0");
    EXPECT_EQ(s, (ss_perfect_settings{1, "1x8+4", 1, false}));
    ss_perfect_settings upper = ss_perfect_defaults();
    // Keys match in either letter case, and a key the tool does not know is passed over without
    // disturbing the rest.
    apply_ss_perfect_line(upper, "SS_OR_PERFECT~0,1|EX_PAGES~1x8+4|HOR_VER~0,1|LAST_ROTATE~0|other~5");
    EXPECT_EQ(upper, s);
    s.last_rotate = true;
    s.ex_pages = "8x16,1x8+4,1x8";
    EXPECT_EQ(ss_perfect_settings_line(s),
              "ss_or_perfect~0,1|ex_pages~8x16,1x8+4,1x8|hor_ver~0,1|last_rotate~1");
    // The breakup itself contains commas, so reading the line back also shows that they are not
    // taken for the separators of a pair.
    ss_perfect_settings back = ss_perfect_defaults();
    apply_ss_perfect_line(back, ss_perfect_settings_line(s));
    EXPECT_EQ(back, s);
}

// A spread of two halves, each filled with its book page's colour and
// carrying a black mark at the head of the half.
struct colour {
    int r, g, b;
};
// Entry p - 1 is the colour of book page p. The eight colours all differ, so a rendered output
// page tells which book page it shows.
const colour palette[8] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                           {255, 0, 255}, {0, 255, 255}, {255, 128, 0}, {128, 0, 255}};

// Returns content that paints the box and then a black 20 by 20 square near its top left, 10 in
// from the left and 10 below the top. For the half at x 595, y 0, height 842, the square starts at
// 605, 812. The rg operator takes channels from 0 to 1, hence the division by 255. The trailing
// space lets two results be joined directly.
std::string fill(const colour& c, double x, double y, double w, double h) {
    auto f = [](int v) { return std::to_string(v / 255.0); };
    return f(c.r) + " " + f(c.g) + " " + f(c.b) + " rg " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " re f 0 0 0 rg " + std::to_string(x + 10) + " " +
           std::to_string(y + h - 30) + " 20 20 re f ";
}

// Four spreads of 1190 by 842 points imposed as one saddle-stitched section
// of eight pages.
std::string saddle_file() {
    // Book pages by half, left then right for each spread. This is the inverse of the expected
    // order 2,3,6,7,8,5,4,1: page 1 stands in the second place here, page 2 in the third, page 8
    // in the first.
    const std::vector<int> seq{8, 1, 2, 7, 6, 3, 4, 5};
    test::pdf_builder b;
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 1190, 842};
        p.content = fill(palette[seq[2 * k] - 1], 0, 0, 595, 842) +
                    fill(palette[seq[2 * k + 1] - 1], 595, 0, 595, 842);
        b.add_page(p);
    }
    return b.build();
}

// GoogleTest builds a new fixture for each test, so the folder, state and recorded messages start
// afresh every time. Engines made within one test share the same state.
class SsPerfectRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;

    // Analyses the file's bytes first and writes only if that succeeds; otherwise the caller gets
    // a default outcome and write_pdf is not called. Settings must be applied to the engine before
    // this call.
    write_outcome run(ss_perfect_engine& e, const std::filesystem::path& in) {
        auto bytes = test::read_bytes(in);
        if (!e.analyze(bytes, user)) return {};
        return e.write_pdf(in, {}, user);
    }
};

TEST_F(SsPerfectRun, SpreadsBecomePagesInReadingOrder) {
    const auto in = dir / "book.pdf";
    test::write_bytes(in, saddle_file());
    ss_perfect_engine e(state);
    const auto out = run(e, in);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.output, dir / "book_hperfect.pdf");
    EXPECT_EQ(out.mess, "Split book_hperfect.pdf file created with pages in Perfect Order.");
    // No breakup was set, so the four spreads become one section of 8 halves. That text is found
    // in the engine's settings after the run, and the order made from it in expages().
    EXPECT_EQ(e.settings().ex_pages, "1x8");
    EXPECT_EQ(e.expages(), "2,3,6,7,8,5,4,1");
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto sizes = test::pdfinfo_page_sizes(out.output);
    ASSERT_EQ(sizes.size(), 8u);
    for (const auto& s : sizes) {
        EXPECT_NEAR(s.width, 595, 0.01);
        EXPECT_NEAR(s.height, 842, 0.01);
    }
    for (int p = 1; p <= 8; ++p) {
        const auto page = test::render_page(out.output, p, 36);
        ASSERT_TRUE(page);
        // at_point takes points from the lower left, not pixels: at 36 dpi a page 595 points wide
        // is only about 298 pixels across. (300, 400) is near the middle, well away from the black
        // mark.
        const test::rgb c = page->at_point(300, 400);
        EXPECT_NEAR(c.r, palette[p - 1].r, 3) << "page " << p;
        EXPECT_NEAR(c.g, palette[p - 1].g, 3) << "page " << p;
        EXPECT_NEAR(c.b, palette[p - 1].b, 3) << "page " << p;
        // The head mark stands at the page's top left.
        const test::rgb m = page->at_point(20, 822);
        EXPECT_LT(m.r + m.g + m.b, 60) << "page " << p;
    }
    // The output's objects: numbered from one with no gap, the pages in
    // reading order under the catalog's tree, each drawing its half of a
    // spread through a form the file holds; a second run writes the same.
    EXPECT_EQ(test::numbering_faults(out.output), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(out.output);
    ASSERT_TRUE(doc);
    const auto pages = test::qpdf_pages(*doc);
    ASSERT_EQ(test::sheet_tree_faults(*doc, 8), std::vector<std::string>{});
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const auto forms = test::page_resources(*doc, k, "/XObject");
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(test::qpdf_stream_dictionary(*doc, forms[0].ref)["/Subtype"].text, "/Form");
    }
    const std::string bytes = test::read_bytes(out.output);
    ss_perfect_engine again(state);
    ASSERT_TRUE(run(again, in).written);
    EXPECT_EQ(test::read_bytes(out.output), bytes);
}

TEST_F(SsPerfectRun, VerticalSpreadsTurnTheLastPage) {
    test::pdf_builder b;
    // Upper half, then lower half, of each spread: 4 over 1, then 2 over 3. Two spreads make the
    // section 1x4, whose order 2,3,4,1 brings the pages out as 1, 2, 3, 4.
    const std::vector<int> seq{4, 1, 2, 3};
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 1684};
        p.content = fill(palette[seq[2 * k] - 1], 0, 842, 595, 842) +
                    fill(palette[seq[2 * k + 1] - 1], 0, 0, 595, 842);
        b.add_page(p);
    }
    const auto in = dir / "tall.pdf";
    // The input is stored with object streams, so this run also covers reading pages whose objects
    // lie inside compressed containers.
    test::write_bytes(in, test::to_form(b.build(), test::pdf_form::object_streams));
    ss_perfect_engine e(state);
    // Only the orientation is given. The last page is still expected to come out turned, although
    // the line does not mention last_rotate.
    apply_ss_perfect_line(e.settings(), "hor_ver~0,1");
    const auto out = run(e, in);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.output, dir / "tall_vperfect.pdf");
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto sizes = test::pdfinfo_page_sizes(out.output);
    ASSERT_EQ(sizes.size(), 4u);
    // Index 3 is the fourth and last page, cut from the upper half of the first spread.
    EXPECT_EQ(sizes[3].rotate, 180);
    EXPECT_EQ(sizes[0].rotate, 0);
    for (int p = 1; p <= 3; ++p) {
        const auto page = test::render_page(out.output, p, 36);
        ASSERT_TRUE(page);
        // Red and blue are enough to tell the first three pages apart: (255, 0), (0, 0) and (0,
        // 255).
        EXPECT_NEAR(page->at_point(300, 400).r, palette[p - 1].r, 3) << p;
        EXPECT_NEAR(page->at_point(300, 400).b, palette[p - 1].b, 3) << p;
    }
}

TEST_F(SsPerfectRun, ABreakupThatDoesNotFitWritesNothing) {
    const auto in = dir / "book.pdf";
    test::write_bytes(in, saddle_file());
    ss_perfect_engine e(state);
    // The breakup gives 12 pages, while four spreads have 8 halves. Both numbers must reach the
    // user in the last message, and no output file may be left behind.
    apply_ss_perfect_line(e.settings(), "ss_or_perfect~0,1|ex_pages~1x12");
    const auto out = run(e, in);
    EXPECT_FALSE(out.written);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_NE(user.messages.back().find("12 pages"), std::string::npos);
    EXPECT_NE(user.messages.back().find("8 page halves"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "book_hperfect.pdf"));
}

TEST_F(SsPerfectRun, AReplayedStepWritesTheSameBytesAndDropsFailedFiles) {
    const auto a = dir / "a.pdf";
    const auto bad = dir / "bad.pdf";
    test::write_bytes(a, saddle_file());
    test::write_bytes(bad, "no pdf");
    const auto tools = tools::builtin_tools();
    const auto first = scripts::run_step_on_each(
        tools, "ss_perfect", "ss_or_perfect~0,1|ex_pages~2x4|hor_ver~1,0|last_rotate~0", {a, bad}, user);
    ASSERT_EQ(first.reports.size(), 2u);
    ASSERT_TRUE(first.reports[0].ok);
    EXPECT_FALSE(first.reports[1].ok);
    const std::string bytes = test::read_bytes(first.reports[0].output);
    const auto second = scripts::run_step_on_each(
        tools, "ss_perfect", "ss_or_perfect~0,1|ex_pages~2x4|hor_ver~1,0|last_rotate~0", {a}, user);
    ASSERT_TRUE(second.reports[0].ok);
    EXPECT_EQ(test::read_bytes(second.reports[0].output), bytes);
    EXPECT_QPDF_CHECK_OK(second.reports[0].output);
}

// Four spreads of 600 by 400 turned 0, 90, 180 and 270, each showing words
// "SkXiYj" over its stored page, away from both middle lines, on a left half
// (as shown) shaded apart from the right: each spread is cut across its own
// box as it shows, so every word of every spread stands once on an output
// page, and each output page looks like one half of a spread, each half
// shown once.
TEST(SsPerfectTurned, EachSpreadIsCutAcrossItsOwnTurnedBox) {
    const int turns[] = {0, 90, 180, 270};
    // The cuts fall at x 300 or y 200 of the stored page. A six-character word at 9 points is
    // roughly 33 points wide, so one starting at 180 ends near 213 and no word reaches a cut.
    const double xs[] = {50, 180, 400, 530}, ys[] = {50, 120, 270, 340};
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<std::string> words;
    for (int k = 0; k < 4; ++k) {
        // The left half as shown: x below 300 upright, y below 200 turned
        // 90, x above 300 turned 180, y above 200 turned 270.
        const std::string left_half[] = {"0 0 300 400", "0 0 600 200", "300 0 300 400", "0 200 600 200"};
        std::string content = "0.8 g " + left_half[k] + " re f BT /F1 9 Tf 0 g ";
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                const std::string word =
                    "S" + std::to_string(k + 1) + "X" + std::to_string(i) + "Y" + std::to_string(j);
                words.push_back(word);
                content += "1 0 0 1 " + std::to_string(xs[i]) + " " + std::to_string(ys[j]) + " Tm (" + word +
                           ") Tj ";
            }
        }
        test::page_spec p;
        p.media = test::box{0, 0, 600, 400};
        p.rotate = turns[k];
        p.content = content + "ET";
        p.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        b.add_page(p);
    }
    // Pages come out in reading order, not in the order of the spreads, so both word lists are
    // sorted before they are compared. The lists keep duplicates, so a word lost and a word
    // printed twice both show up among the 64.
    std::sort(words.begin(), words.end());
    test::temp_folder dir;
    const auto in = dir / "spreads.pdf";
    test::write_bytes(in, b.build());
    EXPECT_QPDF_CHECK_OK(in);
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "ss_perfect", "", {in}, user);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    const auto out = run.reports[0].output;
    EXPECT_QPDF_CHECK_OK(out);

    const test::file_words printed = test::words_of(out);
    ASSERT_EQ(printed.pages.size(), 8u);
    std::vector<std::string> seen;
    for (const auto& page : printed.pages)
        for (const auto& w : page) seen.push_back(w.text);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, words);

    // Each source half as poppler shows it, beside each output page.
    const int dpi = 36;
    struct half {
        int page = 0;
        bool left = true;
        test::rendered_page picture;
    };
    std::vector<half> halves;
    for (int k = 0; k < 4; ++k) {
        const auto spread = test::render_page(in, k + 1, dpi);
        ASSERT_TRUE(spread);
        for (const bool left : {true, false}) {
            half h{k + 1, left, {}};
            // For an odd width the division drops the middle column, and the right half is then
            // taken from the right edge, so both halves have the same size. An upright spread is
            // 300 pixels wide at 36 dpi, which gives two halves of 150.
            h.picture.width = spread->width / 2;
            h.picture.height = spread->height;
            h.picture.dpi = dpi;
            // Pixels lie row by row, three bytes each. In an upright spread the right half of row
            // y starts at byte (y * 300 + 150) * 3.
            for (int y = 0; y < spread->height; ++y)
                h.picture.pixels += spread->pixels.substr(
                    static_cast<std::size_t>(
                        (y * spread->width + (left ? 0 : spread->width - h.picture.width)) * 3),
                    static_cast<std::size_t>(h.picture.width * 3));
            halves.push_back(std::move(h));
        }
    }
    // The mean difference of two pictures of one size, 0 to 255.
    const auto difference = [](const test::rendered_page& a, const test::rendered_page& b) {
        // One pixel of rounding in the page size is allowed. A larger gap returns the greatest
        // possible mean, so an upright half of 150 by 200 cannot pass for a sideways one of 100 by
        // 300.
        if (std::abs(a.width - b.width) > 1 || std::abs(a.height - b.height) > 1) return 255.0;
        const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
        double sum = 0;
        // The bytes must be read as unsigned: where char is signed, 128 would read as -128, and
        // its distance from 127 would come out as 255 instead of 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(static_cast<unsigned char>(
                                        a.pixels[static_cast<std::size_t>((y * a.width + x) * 3 + c)]) -
                                    static_cast<unsigned char>(
                                        b.pixels[static_cast<std::size_t>((y * b.width + x) * 3 + c)]));
        return sum / (3.0 * w * h);
    };
    std::vector<int> shown(halves.size(), 0);
    for (int k = 0; k < 8; ++k) {
        const auto page = test::render_page(out, k + 1, dpi);
        ASSERT_TRUE(page);
        std::size_t best = 0;
        // Starts above the largest possible difference of 255, so the first half compared is
        // always taken and best names a real candidate.
        double best_difference = 256;
        for (std::size_t h = 0; h < halves.size(); ++h) {
            const double d = difference(*page, halves[h].picture);
            if (d < best_difference) best = h, best_difference = d;
        }
        // A left half's grey is 204 against white's 255, so mistaking left for right costs far
        // more than 2. Halves of the same shade and shape differ only in their words, which is why
        // the nearest one is chosen and not the first under the limit.
        EXPECT_LT(best_difference, 2) << "output page " << k + 1 << " is no half of a spread";
        ++shown[best];
    }
    // Eight pages are matched to eight halves, so a count of one everywhere means that none was
    // left out and none was used twice.
    EXPECT_EQ(shown, std::vector<int>(halves.size(), 1));
}

}  // namespace
}  // namespace orvane
