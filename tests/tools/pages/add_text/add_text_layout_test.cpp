// The add text engine's pure part: selection, composition, position,
// measuring, alignment, the three drawing paths and the gradient painting,
// as tables over the settings and the embedded fonts' widths.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/pdf_output.h"
#include "support/reference_texts.h"
#include "support/sheet_page_text.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/add_text/add_text_layout.h"
#include "tools/pages/add_text/add_text_output.h"

namespace orvane {
namespace {

using geometry::unit;
// Widths are in thousandths of the font size, which is why the tests multiply by the size and
// divide by 1000.
const pdf::font_metrics& regular() { return pdf::metrics_of(pdf::font_face::open_sans); }

TEST(add_text_measure, page_1_in_open_sans_regular) {
    add_text_settings s;
    // A line is as wide as its glyphs' advances at the size, exactly (the
    // six advances of "Page 1" at 10 pt are 30.99 pt to two decimals), and a
    // growing line's each character at its own size.
    const std::string page_1 = "Page 1";
    // Both sums are built here from single glyph widths, apart from the code under test. In the
    // growing sum character i is set at 10 + i points, so the size rises after a character and not
    // before it.
    double exact = 0, growing = 0;
    for (std::size_t i = 0; i < page_1.size(); ++i) {
        const double w = regular().width_of(static_cast<unsigned char>(page_1[i]));
        exact += w * 10 / 1000;
        growing += w * (10 + static_cast<double>(i)) / 1000;
    }
    // This ties the rounded 30.99 used further down to the real font data; the check of the
    // measured width is the strict one.
    EXPECT_NEAR(exact, 30.99, 0.005);
    EXPECT_NEAR(add_text_line_width(s, regular(), "Page 1", unit::mm), exact, 1e-9);
    // The offset is a move to the left: nothing for 0, half the width for 1 and the whole width
    // for 2.
    s.text_align = 0;
    EXPECT_DOUBLE_EQ(add_text_align_offset(s, 30.99, 0), 0);
    s.text_align = 1;
    EXPECT_DOUBLE_EQ(add_text_align_offset(s, 30.99, 0), -15.495);
    s.text_align = 2;
    EXPECT_DOUBLE_EQ(add_text_align_offset(s, 30.99, 0), -30.99);
    // The last argument is the page index from 0, so index 1 is the facing page. There alignment 2
    // acts as 0 and 0 acts as 2; the pair is recognised in lower case too.
    s.pg_no = "right,left";  // facing pages exchange left and right
    EXPECT_DOUBLE_EQ(add_text_align_offset(s, 30.99, 1), 0);
    s.text_align = 0;
    EXPECT_DOUBLE_EQ(add_text_align_offset(s, 30.99, 1), -30.99);

    add_text_settings grow;
    grow.increase_by = "1";
    EXPECT_NEAR(add_text_line_width(grow, regular(), "Page 1", unit::mm), growing, 1e-9);
    // With a pitch the glyph widths drop out: six characters take six pitches, 6 x 3 mm or about
    // 51.02 pt.
    add_text_settings kern;
    kern.p_kern = "3";
    // Six pitches of exactly 3 mm.
    EXPECT_DOUBLE_EQ(add_text_line_width(kern, regular(), "Page 1", unit::mm), 6 * 3 / 25.4 * 72);
}

// Both parentheses need a backslash in the PDF string, but the width counts the three characters
// that are seen. A backslash counted as a character would push centred and right-aligned text off
// its place, and would add two pitches to the second case.
TEST(add_text_measure, escapes_are_not_measured) {
    add_text_settings s;
    const double with = add_text_line_width(s, regular(), "(a)", unit::mm);
    const auto& m = regular();
    EXPECT_NEAR(with, (m.width_of('(') + m.width_of('a') + m.width_of(')')) * 10 / 1000.0, 0.005);
    add_text_settings kern;
    kern.p_kern = "3";
    EXPECT_DOUBLE_EQ(add_text_line_width(kern, regular(), "(1)", unit::mm), 3 * 3 / 25.4 * 72);
}

// A negative X is measured from the right edge and an empty one is the middle of the page. With
// "Right,Left" the second page mirrors the position, so 20 mm from the left becomes 20 mm from the
// right. The sign of "-0" matters, since it means the right edge itself. A list with a space after
// the comma isn't taken as a facing pair.
TEST(add_text_position, fields_edges_and_facing_pages) {
    struct row {
        const char* x;
        const char* pages;
        double front, facing;
    };
    const double w = 595.276;
    // 20 mm and 15 mm in exact points, not the 56.69 and 42.52 they show as.
    const double mm20 = 20 / 25.4 * 72, mm15 = 15 / 25.4 * 72;
    for (const row& r : {row{"20", "Right,Left", mm20, w - mm20}, row{"-15", "Right,Left", w - mm15, mm15},
                         row{"", "Right,Left", w / 2, w / 2}, row{"0", "Right,Left", 0, w},
                         row{"-0", "Right,Left", w, 0}, row{"20", "All", mm20, mm20}, row{"-0", "All", w, w},
                         row{"20", "Right, Left", mm20, mm20}, row{"2cm", "All", mm20, mm20}}) {
        add_text_settings s;
        s.p_x = r.x;
        s.pg_no = r.pages;
        // The place is worked out once for a page size, and the origin is then asked for by page
        // index, which is where the mirroring comes in.
        const auto p = add_text_place(s, w, 841.89, unit::mm);
        EXPECT_NEAR(add_text_origin(s, p, 0).first, r.front, 1e-9) << r.x << " " << r.pages;
        EXPECT_NEAR(add_text_origin(s, p, 1).first, r.facing, 1e-9) << r.x << " " << r.pages;
        // Y is empty in these rows, which puts the text at half the page height on either page.
        EXPECT_NEAR(add_text_origin(s, p, 0).second, 841.89 / 2, 1e-9);
    }
    // Bottom,Top mirrors Y in the same way: 10 mm is 28.35 pt, so the facing page of a 200 pt
    // sheet has the text at 171.65.
    add_text_settings s;
    s.p_y = "10";
    s.pg_no = "Bottom,Top";
    const auto p = add_text_place(s, 100, 200, unit::mm);
    EXPECT_NEAR(add_text_origin(s, p, 0).second, 10 / 25.4 * 72, 1e-9);
    EXPECT_NEAR(add_text_origin(s, p, 1).second, 200 - 10 / 25.4 * 72, 1e-9);
}

// The skip flag takes page 1 out of the odd and the all choice, and changes nothing for even. "11"
// must stamp page 11 and not page 1, and an empty list stamps nothing.
TEST(add_text_pages, selection_table) {
    struct row {
        add_text_pages choice;
        bool skip;
        const char* list;
        int pages;
        std::vector<int> stamped;  // from 1
    };
    const std::vector<row> rows = {
        {add_text_pages::odd, true, "Odd", 6, {3, 5}},
        {add_text_pages::even, true, "Even", 6, {2, 4, 6}},
        {add_text_pages::all, false, "All", 3, {1, 2, 3}},
        {add_text_pages::all, true, "All", 3, {2, 3}},
        {add_text_pages::selected, false, "2,4-6", 8, {2, 4, 5, 6}},
        {add_text_pages::selected, false, "11", 11, {11}},
        {add_text_pages::selected, false, "", 3, {}},
    };
    for (const row& r : rows) {
        add_text_settings s;
        s.odd_even = r.choice;
        s.first_page = r.skip;
        s.pg_no = r.list;
        const auto selection = add_text_selection(s, r.pages);
        std::vector<int> stamped;
        // Pages are counted from 0 in the calls and from 1 in the table, hence the k + 1.
        for (int k = 0; k < add_text_output_pages(s, r.pages); ++k)
            if (add_text_stamps(s, selection, k)) stamped.push_back(k + 1);
        EXPECT_EQ(stamped, r.stamped) << r.list;
    }
}

TEST(add_text_pages, one_count_for_the_tree_and_the_engine) {
    add_text_settings s;
    for (const auto& [qty, pages] : std::vector<std::pair<std::string, std::int64_t>>{
             // A Qty that is no count (every run refuses it first) is none,
             // never the 2 that "2.5" begins with.
             {"", 3},
             {"0", 3},
             {"-2", 3},
             {"abc", 3},
             {"0.5", 3},
             {"1", 1},
             {"5", 5},
             {"2.5", 3}}) {
        s.pg_qty = qty;
        EXPECT_EQ(add_text_output_pages(s, 3), pages) << qty;
    }
    // With a quantity set the list names one page to repeat, so output page index 2 still comes
    // from source index 1, which is page 2. A list such as "All" names no single page and is
    // refused.
    s.pg_qty = "3";
    s.pg_no = "2";
    EXPECT_FALSE(add_text_check(s, 5).has_value());
    EXPECT_EQ(add_text_source_page(s, 2), 1);
    s.pg_no = "9";
    EXPECT_EQ(add_text_check(s, 5), "Page 9 to repeat is not in this file.");
    s.pg_no = "All";
    EXPECT_TRUE(add_text_check(s, 5).has_value());
    s.pg_no = "2";
    // The quantity is held against its limit of 100000 even though page 2 exists in the file.
    s.pg_qty = "1000000";
    EXPECT_EQ(add_text_check(s, 5), "Qty can be at most 100000.");
}

TEST(add_text_compose, numbers_prefix_suffix_and_fields) {
    // The digit count is a least width, so longer numbers aren't cut and 0 adds no padding. The
    // sign stands outside it: -3 with two digits is "-03".
    EXPECT_EQ(add_text_number(7, 3, true, 120), "007 of 120");
    EXPECT_EQ(add_text_number(120, 3, true, 120), "120 of 120");
    EXPECT_EQ(add_text_number(7, 0, true, 120), "7");
    EXPECT_EQ(add_text_number(-3, 2, false, 1), "-03");

    add_text_settings s;
    // Settings hold UTF-8 while the composed text has one byte a character in the Windows code
    // page, so the two bytes of the accented e become E9 and the three of the euro sign become 80.
    s.prefix_text = "Caf\xC3\xA9 ";
    s.suffix_text = " \xE2\x82\xAC";
    s.num_start = "10";
    s.odd_even = add_text_pages::odd;
    s.pg_no = "Odd";
    // next() must be called once for each output page in order, also for the pages left out. The
    // number moves on even then, so 10 is followed by 12.
    add_text_composer c(s, 3);
    EXPECT_EQ(c.next(true), "Caf\xE9 10 \x80");
    EXPECT_EQ(c.next(false), "");  // not in the list, no data: nothing
    EXPECT_EQ(c.next(true), "Caf\xE9 12 \x80");

    // Records behave the other way round: a page outside the list uses none up, so "x|y" is still
    // there for the next stamped page. A missing column or a used-up list gives an empty text, not
    // an error.
    add_text_settings d;
    d.prefix_text = "";
    d.num_start = "";
    d.field = "2";
    d.records = {"a\tZ\xC3\xBCrich", "b", "c\tx|y"};
    add_text_composer f(d, 3);
    EXPECT_EQ(f.next(true), "Z\xFCrich");
    EXPECT_EQ(f.next(true), "");   // the record has no second field
    EXPECT_EQ(f.next(false), "");  // outside the list: no record used
    EXPECT_EQ(f.next(true), "x|y");
    EXPECT_EQ(f.next(true), "");  // records used up

    // Three records for five pages are too few. With selected pages the quantity is what counts,
    // so 2 leaves a record over and 3 fits exactly.
    add_text_settings w;
    w.records = {"1", "2", "3"};
    EXPECT_EQ(add_text_data_warnings(w, 5), std::vector<std::string>{"Warning : Not enough data available"});
    w.odd_even = add_text_pages::selected;
    w.pg_qty = "2";
    EXPECT_EQ(add_text_data_warnings(w, 5),
              std::vector<std::string>{"Warning : Excess data will be ignored."});
    w.pg_qty = "3";
    EXPECT_TRUE(add_text_data_warnings(w, 5).empty());
}

// Row 11 stands for no paint, so it takes the fill or the stroke out of the mode. Two or more
// stops add 4, which makes the text a clipping path, and they replace the fill: fill and stroke is
// 2, but with a gradient it becomes 5. A single stop changes nothing.
TEST(add_text_draw, render_operators) {
    struct row {
        int text, stroke;
        std::size_t stops;
        const char* width;
        const char* ops;
    };
    for (const row& r : {row{0, 11, 0, "0.25", "0 Tr "}, row{0, 2, 0, "0.25", "2 Tr 0.25 w "},
                         row{11, 0, 0, "1.5", "1 Tr 1.5 w "}, row{11, 11, 0, "1", "3 Tr "},
                         row{11, 11, 2, "1", "7 Tr "}, row{0, 0, 2, "0.25", "5 Tr 0.25 w "},
                         row{0, 11, 1, "1", "0 Tr "}, row{0, 0, 0, "thick", "2 Tr 0 w "}}) {
        add_text_settings s;
        s.text_color_picker = r.text;
        s.stroke_color_picker = r.stroke;
        // The width operator is written just for modes that stroke, and a width that is no number
        // goes out as 0.
        s.stroke_width = r.width;
        s.gradient.assign(r.stops, {"0 0 0 1", ""});
        EXPECT_EQ(add_text_render_ops(s), r.ops);
    }
}

// A pitched line's first move is half or all of the pitch in exact points,
// in every unit: 0.3 cm halved is 0.15 / 2.54 x 72 = 4.2519685 pt (4.25
// through two-decimal text), 0.123 in is 8.856 pt (8.86).
TEST(add_text_draw, the_pitch_moves_by_its_exact_points_in_cm_and_in) {
    struct pitch_case {
        const char* kern;
        int align;
        unit u;
        const char* move;
    };
    for (const pitch_case& c : {pitch_case{"0.3", 1, unit::cm, "1 0 0 1 4.251969 0 cm\r"},
                                pitch_case{"0.123", 2, unit::in, "1 0 0 1 8.856 0 cm\r"},
                                pitch_case{"1.001", 2, unit::mm, "1 0 0 1 2.83748 0 cm\r"}}) {
        SCOPED_TRACE(c.kern);
        add_text_settings s;
        s.p_kern = c.kern;
        s.kern_align = c.align;
        const std::string text = add_text_draw_line(s, regular(), "Pa", 0, "0 Tr ", c.u).text;
        // The comparison stops at BT because the moves before it are what is tested: first the
        // alignment move, here 0, then the pitch move. Values have six decimals at most and drop
        // trailing zeros, so 1.001 mm is written as 2.83748.
        EXPECT_EQ(text.substr(0, text.find("BT")), std::string("1 0 0 1 0 0 cm\r") + c.move);
    }
}

TEST(add_text_draw, the_three_paths_for_pa) {
    const std::string R = "0 Tr ";
    // Without pitch or growth the line is drawn by one Tj, so the viewer itself advances from
    // glyph to glyph.
    add_text_settings whole;
    EXPECT_EQ(add_text_draw_line(whole, regular(), "Pa", 0, R, unit::mm).text,
              "1 0 0 1 0 0 cm\rBT /Fpage 10 Tf 0 Tc 0 Tw 0 Tr 0 0 Td (Pa)Tj ET\r");

    // A growing line sets the size anew for each character. The move 6.02 is the width of "P" at
    // 10 pt, and the box height is the size after the last step, 10 + 2 x 2 = 14.
    add_text_settings grow;
    grow.increase_by = "2";
    const auto g = add_text_draw_line(grow, regular(), "Pa", 0, R, unit::mm);
    EXPECT_EQ(g.text,
              "1 0 0 1 0 0 cm\rBT\r/Fpage 10 Tf 0 Tc 0 Tw 0 Tr  0 0 Td (P)Tj\r/Fpage 12 Tf 0 Tc 0 Tw 0 Tr  "
              "6.02 0 Td "
              "(a)Tj\rET\r");
    EXPECT_EQ(g.box_height, 14);

    // Characters are centred on their pitch. "P" starts half its width to the left, at -3.01. The
    // next move is the pitch plus half of "P" less half of "a": 8.503937 + 3.01 - 2.78 = 8.733937.
    add_text_settings kern;
    kern.p_kern = "3";
    kern.kern_align = 1;
    EXPECT_EQ(
        add_text_draw_line(kern, regular(), "Pa", 0, R, unit::mm).text,
        "1 0 0 1 0 0 cm\r1 0 0 1 4.251969 0 cm\rBT\r/Fpage 10 Tf 0 Tc 0 Tw 0 Tr  -3.01 0 Td (P)Tj\r/Fpage "
        "10 Tf 0 "
        "Tc 0 Tw 0 Tr  8.733937 0 Td (a)Tj\rET\r");

    // An escape pair is one character of the per-character paths.
    const std::string paren = add_text_draw_line(grow, regular(), "(1)", 0, R, unit::mm).text;
    EXPECT_NE(paren.find("Td (\\()Tj\r"), std::string::npos) << paren;
    EXPECT_NE(paren.find("Td (1)Tj\r"), std::string::npos);
    EXPECT_NE(paren.find("Td (\\))Tj\r"), std::string::npos);
    EXPECT_NE(add_text_draw_line(whole, regular(), "a\\b", 0, R, unit::mm).text.find("(a\\\\b)Tj"),
              std::string::npos);

    // Typed operands that are no numbers write the number read.
    add_text_settings bad;
    bad.text_size = "abc";
    EXPECT_NE(add_text_draw_line(bad, regular(), "x", 0, R, unit::mm).text.find("/Fpage 0 Tf"),
              std::string::npos);
    bad.text_size = "10.0";
    EXPECT_NE(add_text_draw_line(bad, regular(), "x", 0, R, unit::mm).text.find("/Fpage 10.0 Tf"),
              std::string::npos);
}

// The per-character moves of a pitched line set each character's centre
// exactly one pitch after the last one's (the pitch and the widths in exact
// points); no move carries binary noise (10.004999999999999) past the
// writer's six decimals.
TEST(add_text_draw, per_character_moves_carry_no_binary_noise) {
    // The pitch column holds the expected distance in points, worked out by hand from the unit. A
    // negative pitch spaces like a positive one. The last two rows only grow the line, so 0 there
    // means that just the decimals are checked.
    struct row {
        const char* kern;
        int align;
        const char* increase_by;
        unit u;
        double pitch;  // points
    };
    const row rows[] = {{"3", 0, "0", unit::mm, 3 / 25.4 * 72},
                        {"3", 1, "0", unit::mm, 3 / 25.4 * 72},
                        {"3.53", 2, "0", unit::mm, 3.53 / 25.4 * 72},
                        {"0.35", 1, "0", unit::cm, 3.5 / 25.4 * 72},
                        {"0.14", 0, "0", unit::in, 0.14 * 72},
                        {"-2.5", 0, "0", unit::mm, 2.5 / 25.4 * 72},
                        {"0", 0, "0.3", unit::mm, 0},
                        {"0", 0, "1.15", unit::mm, 0}};
    const std::string line = "Orvane PDF 1234 WMil frtj";
    const auto& m = regular();
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("kern ") + r.kern + ", increase " + r.increase_by);
        add_text_settings s;
        s.p_kern = r.kern;
        s.kern_align = r.align;
        s.increase_by = r.increase_by;
        s.text_size = "11.5";
        const std::string text = add_text_draw_line(s, m, line, 0, "0 Tr ", r.u).text;
        double origin = 0, first_centre = 0;
        std::size_t i = 0;
        // The number is found backwards from " 0 Td": it begins after the space before it. This
        // relies on the vertical part of the moves being 0.
        for (std::size_t at = text.find(" 0 Td"); at != std::string::npos;
             at = text.find(" 0 Td", at + 1), ++i) {
            const std::size_t begin = text.rfind(' ', at - 1) + 1;
            const std::string number = text.substr(begin, at - begin);
            const std::size_t point = number.find('.');
            const std::size_t decimals = point == std::string::npos ? 0 : number.size() - point - 1;
            EXPECT_LE(decimals, 6u) << number;
            if (r.pitch == 0) continue;
            // Td moves from the start of the last character, not from its end.
            origin += std::stod(number);
            // The glyph width uses 11.5 pt throughout, which is right because the rows with a
            // pitch don't grow.
            const double width = m.width_of(static_cast<unsigned char>(line[i])) * 11.5 / 1000;
            const double centre = origin + width / 2;
            if (i == 0) first_centre = centre;
            // Moves add up, so their rounding does too. At six decimals one move is off by at most
            // 0.0000005, and 24 of them after the first by 0.000012, which the tolerance of
            // 0.00002 covers.
            EXPECT_NEAR(centre - first_centre, static_cast<double>(i) * r.pitch, 2e-5) << i;
        }
        // The count proves that the search met one move for each character; without it a line with
        // no moves at all would pass.
        EXPECT_EQ(i, line.size());
    }
}

// The opening writes the fill colour with k and the stroke colour with K, then saves the state
// with q. The matching Q comes at the end of the drawn line.
TEST(add_text_draw, line_opening_colours_and_rotation) {
    add_text_settings s;
    s.text_col = "0 0 0 1";
    s.stroke_col = "red";  // not four numbers: Black
    EXPECT_EQ(add_text_line_opening(s, 10, 20.5), "0 0 0 1 k 0 0 0 1 K\rq 1 0 0 1 10 20.5 cm\r");
    // The rotation is a matrix of its own after the move, so the text turns about its own origin
    // and not about the corner of the page. At 90 degrees cosine 0 and sine 1 give 0 1 -1 0.
    s.rot = "90";
    EXPECT_EQ(add_text_line_opening(s, 0, 0), "0 0 0 1 k 0 0 0 1 K\rq 1 0 0 1 0 0 cm\r0 1 -1 0 0 0 cm\r");
    s.rot = "30";
    EXPECT_NE(add_text_line_opening(s, 0, 0).find("0.866 0.5 -0.5 0.866 0 0 cm\r"), std::string::npos);
}

TEST(add_text_draw, gradient_painting_texts) {
    add_text_settings s;
    s.gradient = {{"0 0 0 1", ""}, {"1 0 0 0", ""}};
    s.linear = true;
    // The shading is lowered by the descender's share of the size, 10 x 271 / 1319 or about 2.05
    // pt, so that it also covers the parts below the baseline. The two checks that follow hold the
    // font to the numbers used here.
    const std::string D = geometry::stream_number(10 * (271.0 / (1048 + 271)));
    EXPECT_EQ(regular().ascent, 1048);
    EXPECT_EQ(regular().descent, -271);
    struct row {
        const char* angle;
        std::string text;
    };
    // The four right angles each have a matrix of their own, and another angle such as 45 paints
    // nothing.
    for (const row& r :
         {row{"0", "\r1 0 0 1 0 -" + D + " cm 30.99 0 0 -30.99 0 5 cm BX /Shorvane sh EX\r"},
          row{"90", "\r1 0 0 1 0 -" + D + " cm  0 10 10 0 15.495 0 cm BX /Shorvane sh EX\r"},
          row{"180", "\r1 0 0 1 0 -" + D + " cm -30.99 0 0 -30.99 30.99 0 cm BX /Shorvane sh EX\r"},
          row{"270", "\r1 0 0 1 0 -" + D + " cm  0 -10 -15.495 0 15.495 10 cm BX /Shorvane sh EX\r"},
          row{"45", ""}}) {
        s.ang_rad = r.angle;
        EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"), r.text) << r.angle;
    }
    // A radial gradient is centred at half the line width, 15.495. An empty radius uses that same
    // half width, while a typed one sets the scale directly.
    s.linear = false;
    s.ang_rad = "";
    EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"),
              "\r1 0 0 1 15.495 -0 cm 15.495 0 0 15.495 0 0 cm BX /Shorvane sh EX\r");
    s.ang_rad = "20";
    EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"),
              "\r1 0 0 1 15.495 -0 cm 20 0 0 20 0 0 cm BX /Shorvane sh EX\r");

    s.ang_rad = "0";  // no radius: the default, half the line
    EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"),
              "\r1 0 0 1 15.495 -0 cm 15.495 0 0 15.495 0 0 cm BX /Shorvane sh EX\r");
    EXPECT_FALSE(add_text_radius_refusal(s));
    // A radius the run cannot read whole is refused naming it, never drawn
    // as the 20 it begins with; a linear gradient's angle is no radius, and
    // is refused as an angle.
    for (const char* typed : {"20,5", "20abc", "1e999"}) {
        s.ang_rad = typed;
        EXPECT_EQ(add_text_radius_refusal(s), "Radius \"" + std::string(typed) + "\" is not a number.");
    }
    s.ang_rad = "-5";
    EXPECT_EQ(add_text_radius_refusal(s), "Radius \"-5\" is less than 0.");
    s.ang_rad = "20.5";
    EXPECT_FALSE(add_text_radius_refusal(s));
    EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"),
              "\r1 0 0 1 15.495 -0 cm 20.5 0 0 20.5 0 0 cm BX /Shorvane sh EX\r");
    // The sign matters for a radius but not for an angle, so -22.5 passes once the gradient is
    // linear.
    s.linear = true;
    s.ang_rad = "-22.5";
    EXPECT_FALSE(add_text_radius_refusal(s));
    s.ang_rad = "2,5";
    EXPECT_EQ(add_text_radius_refusal(s), "Angle \"2,5\" is not a number.");
    s.linear = false;

    // A font without ascent and descent: no descender shift.
    pdf::font_metrics flat = regular();
    flat.ascent = flat.descent = 0;
    s.linear = true;
    s.ang_rad = "0";
    EXPECT_EQ(add_text_gradient_paint(s, flat, 30.99, 10, "10"),
              "\r1 0 0 1 0 0 cm 30.99 0 0 -30.99 0 5 cm BX /Shorvane sh EX\r");
    // One stop has no second colour to run to, so no shading is painted, in line with the drawing
    // modes above.
    s.gradient.resize(1);
    EXPECT_EQ(add_text_gradient_paint(s, regular(), 30.99, 10, "10"), "");
}

// The "|" in the composed text breaks lines. The empty line between the two bars is still drawn
// and still takes its leading, so "b" lands two steps down at -56.69 and not one.
TEST(add_text_page, lines_leading_and_unstamped_pages) {
    add_text_settings s;
    s.p_x = "0";
    s.p_y = "0";
    s.p_lead = "10";
    const add_text_position p = add_text_place(s, 200, 300, unit::mm);
    const std::string lines = add_text_page_lines(s, regular(), "a||b", p, 0, true, unit::mm);
    EXPECT_NE(lines.find("q 1 0 0 1 0 0 cm\r"), std::string::npos);
    // A leading of exactly 10 mm, 28.346457 pt, line after line.
    EXPECT_NE(lines.find("q 1 0 0 1 0 -28.346457 cm\r"), std::string::npos);
    EXPECT_NE(lines.find("q 1 0 0 1 0 -56.692913 cm\r"), std::string::npos);
    EXPECT_NE(lines.find("Td ()Tj ET\rQ\r"), std::string::npos);
    // A page that isn't stamped and a page with an empty text both give no content, not even an
    // opened state.
    EXPECT_EQ(add_text_page_lines(s, regular(), "a", p, 0, false, unit::mm), "");
    EXPECT_EQ(add_text_page_lines(s, regular(), "", p, 0, true, unit::mm), "");
}

// The numbers of a source whose last object is 39.
add_text_numbering numbered_after_39(std::int64_t pages, std::size_t gradient_stops = 2) {
    // The constructor takes the next free number, one above the last object of the source.
    pdf::object_numbers numbers(40);
    return number_add_text(numbers, pages, gradient_stops);
}

// Page and content objects take numbers in turn: page i has 47 + 2i and its content 48 + 2i. The
// shading follows the last pair, so three pages put it at 53, five at 57 and none at 47.
TEST(add_text_output, numbers_after_the_source) {
    // The opacity state first, then the font objects from 41.
    add_text_numbering n = numbered_after_39(3);
    EXPECT_EQ(n.opacity.number, 40);
    EXPECT_EQ(n.font.dictionary.number, 41);
    EXPECT_EQ(n.font.descriptor.number, 42);
    EXPECT_EQ(n.font.file.number, 43);
    EXPECT_EQ(n.q_stream.number, 44);
    EXPECT_EQ(n.unq_stream.number, 45);
    EXPECT_EQ(n.page_tree.number, 46);
    EXPECT_EQ(test::texts_of(n.pages.pages), (std::vector<std::string>{"47 0 R", "49 0 R", "51 0 R"}));
    EXPECT_EQ(n.pages.contents[2].number, 52);
    EXPECT_EQ(n.shading, 53);

    add_text_settings s;
    s.pg_qty = "5";
    n = numbered_after_39(add_text_output_pages(s, 3));
    EXPECT_EQ(n.pages.pages.size(), 5U);
    EXPECT_EQ(n.pages.pages[4].number, 55);
    EXPECT_EQ(n.shading, 57);
    // A Qty that is no count (every run refuses it first) repeats no page,
    // never the 2 that "2.5" begins with.
    s.pg_qty = "2.5";
    EXPECT_EQ(add_text_output_pages(s, 3), 3);
    EXPECT_EQ(numbered_after_39(0).shading, 47);
    // One stop paints no gradient: nothing is numbered for it.
    pdf::object_numbers numbers(40);
    // Shading 0 means that there is none. The next free number is then still 53, so no gap is left
    // in the numbering.
    EXPECT_EQ(number_add_text(numbers, 3, 1).shading, 0);
    EXPECT_EQ(numbers.next_number(), 53);
}

TEST(add_text_output, page_object_forms) {
    const add_text_numbering n = numbered_after_39(3);
    // The form number appears twice in the page, in the resource name /P12 and in the reference 12
    // 0 R, and the content must draw it under that same name.
    add_text_page_refs r;
    r.form = 12;
    r.width = 595.2756;
    r.height = 792;
    EXPECT_EQ(test::page_object_text(add_text_page(n, 0, r)),
              "47 0 obj\r<</Type /Page /Parent 46 0 R /MediaBox [0 0 595.2756 792] /TrimBox [0 0 595.2756 "
              "792] /Resources <</XObject "
              "<</P12 12 "
              "0 R >> /Font <</Fpage 41 0 R>> /ExtGState <</GST 40 0 R>>>> /Contents [48 0 R ]>>\rendobj");
    // Annotations and the shading resource are written when the source page or the gradient calls
    // for them; the first page shows the short form without either.
    r.annots = pdf::pdf_object::parse("[7 0 R]");
    r.shading = true;
    const std::string long_form = test::page_object_text(add_text_page(n, 1, r));
    EXPECT_NE(long_form.find("<</Type /Page /Annots [7 0 R] /Parent 46 0 R"), std::string::npos);
    EXPECT_NE(long_form.find(">> /Shading <</Shorvane 53 0 R>> /Font"), std::string::npos);
    // The source page is drawn before the opacity state is set, so the opacity reaches the added
    // text and not the page beneath it. The size counts two lines of eight bytes, each ended by a
    // single CR.
    const std::string content = add_text_page_content(12, "");
    EXPECT_EQ(content, "/P12 Do\r/GST gs\r");
    EXPECT_EQ(content.size(), 16u);
}

}  // namespace
}  // namespace orvane
