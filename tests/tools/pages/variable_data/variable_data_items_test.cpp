// Text and barcode items: the worked values of the cell settings, colours,
// positions, widths and text objects, and the symbols rendered and read
// back by zbarimg, the texts found by pdftotext where they belong.

#include <gtest/gtest.h>
#include <regex>

#include "base/text_compare.h"
#include "pdf/page/fonts.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/pages/variable_data/variable_data_items.h"

namespace orvane {
namespace {

// Text and barcode rows are tested from single cells up to scanned pages. The helper here fills a
// row, whose cells are all text, and the early tests pass it to the parsing, colour, position and
// text functions to compare exact numbers and operators. The middle ones send a row through drawn,
// which loads its colours and calls draw_item for one page. The last ones give rows to the engine,
// which must analyse the input before it writes, and read the result back with zbarimg and
// pdftotext.
variable_item item(std::string type, std::string x, std::string y, std::string align, std::string angle,
                   std::string width, std::string height, std::string text, std::string size,
                   std::string colour = "0 0 0 1,0 0 0 1,.25,100,100") {
    variable_item r;
    r[vcol_type] = std::move(type);
    r[vcol_x] = std::move(x);
    r[vcol_y] = std::move(y);
    r[vcol_align] = std::move(align);
    r[vcol_angle] = std::move(angle);
    r[vcol_width] = std::move(width);
    r[vcol_height] = std::move(height);
    r[vcol_text] = std::move(text);
    r[vcol_font] = "1";
    r[vcol_size] = std::move(size);
    r[vcol_color] = std::move(colour);
    return r;
}

// The table begins at code 32 and its 224 entries reach code 255, so a character's entry is its
// code less 32. Widths are thousandths of the font size, and one equal width keeps the expected
// sums easy to follow.
pdf::font_metrics flat(int width) {
    pdf::font_metrics m;
    m.first_char = 32;
    m.widths.assign(224, width);
    return m;
}

TEST(variable_data_items, kern_cells) {
    struct case_ {
        std::string cell;
        double pitch;
        int align;
    };
    // The alignment is handed in and changed by the call. A Text row sets it from the letter after
    // the number, 0 for L, 1 for C and 2 for R, and to 1 when there is no letter.
    int cell_align = 0;
    // Millimetres in exact points: 5 mm is 5 / 25.4 x 72 pt, a unit's name
    // the length it names.
    for (const auto& c : std::vector<case_>{{"0", 0, 1},
                                            {"5", 5 / 25.4 * 72, 1},
                                            {"5L", 5 / 25.4 * 72, 0},
                                            {"5r", 5 / 25.4 * 72, 2},
                                            {"12.5C", 12.5 / 25.4 * 72, 1},
                                            {"C", 0, 1},
                                            {"2cmL", 20 / 25.4 * 72, 0}}) {
        // The size cell packs several values with plus signs: "12+0.5+2" gives the size 12 and a
        // growth of 0.5 per letter. In the width cell "2cmL" the c belongs to the unit and must
        // not be taken for centring; the value is 20 mm.
        const auto cells =
            read_item_cells(item("Text", "", "", "", "", c.cell, "", "", "12+0.5+2"), cell_align);
        EXPECT_NEAR(cells.kern_pitch, c.pitch, 1e-9) << c.cell;
        EXPECT_EQ(cell_align, c.align) << c.cell;
        EXPECT_EQ(cells.ttext_size, "12");
        EXPECT_EQ(cells.tincrease_by, "0.5");
    }
    // A barcode's width is the width of its symbol and not a letter pitch. The call must then
    // leave the caller's alignment alone, so it is first set to 2, a value the loop did not end
    // on.
    cell_align = 2;
    EXPECT_EQ(read_item_cells(item("Code 39", "", "", "Centre", "", "30", "", "", ""), cell_align).kern_pitch,
              0);
    EXPECT_EQ(cell_align, 2);
    // The align cell is separate from that letter: Centre gives 1 and an empty cell -1.
    EXPECT_EQ(read_item_cells(item("Text", "", "", "Centre", "", "", "", "", ""), cell_align).align, 1);
    EXPECT_EQ(read_item_cells(item("Text", "", "", "", "", "", "", "", ""), cell_align).align, -1);
    variable_item odd_font = item("Text", "", "", "", "", "", "", "", "");
    // A font number outside the known ones falls back to font 1.
    odd_font[vcol_font] = "9";
    EXPECT_EQ(read_item_cells(odd_font, cell_align).font, 1);
}

TEST(variable_data_items, colours_and_render_prefixes) {
    struct case_ {
        std::string type, color_cell, fill, stroke, prefix;
    };
    // Two stops and no plain text colour make a true gradient. The text then has to act as a clip
    // for the shading, hence 7 Tr, or 5 Tr when it is outlined as well. A gradient with a single
    // stop is just a fill and gets 0 Tr.
    const std::string keyed_grad =
        "linear@1%gradient_box@0 0 0 1*$1 0 0 0*%text_col@None%stroke_col@None%stroke_width@.3";
    const std::string keyed_grad_stroke =
        "linear@1%gradient_box@0 0 0 1*$1 0 0 0*%text_col@None%stroke_col@0 0 0 1%stroke_width@0.3";
    for (const auto& c : std::vector<case_>{
             {"Text", "0 0 0 1,1 0 0 0,0.5,1,1", "0 0 0 1 k", "1 0 0 0 K", "2 Tr 0.5 w "},
             {"Text", "0 0 0 1,None,1,1,1", "0 0 0 1 k", "", "0 Tr "},
             {"Text", "None,0 1 1 0,0.25,1,1", "", "0 1 1 0 K", "1 Tr 0.25 w "},
             {"Text", "none,NONE,1,1,1", "", "", "3 Tr "},
             {"Text", keyed_grad, "", "", "7 Tr "},
             {"Text", keyed_grad_stroke, "", "0 0 0 1 K", "5 Tr 0.3 w "},
             {"Text", "linear@1%gradient_box@0 1 0 0*%text_col@None%stroke_col@None", "0 1 0 0 k", "",
              "0 Tr "},
             {"Text", "red,0 0 0 1,thick,100,100", "0 0 0 1 k", "0 0 0 1 K", "2 Tr .25 w "},
             {"Code 128", "0 0 0 1,0 0 0 1,1,1,1", "0 0 0 1 k ", "0 0 0 1 K ", ""},
             {"Code 128", "None,0 1 0 0", "", "0 1 0 0 K ", ""},
             {"EAN 13", "0 0 0 1", "0 0 0 1 k ", "", ""},
         }) {
        SCOPED_TRACE(c.color_cell);
        item_colors colors;
        // The cell is loaded first, and item_colours then turns the result into operators: small k
        // fills, capital K strokes. "None" in any case gives no operator, and an unreadable colour
        // or width becomes black or .25.
        load_color(colors, c.color_cell);
        // Tr follows from what is left to paint: 0 fill, 1 stroke, 2 both, 3 neither. The line
        // width is written only when there is a stroke. Barcode operators carry a trailing space,
        // text operators do not.
        const item_paint p = item_colours(item(c.type, "", "", "", "", "", "", "", "", c.color_cell), colors);
        EXPECT_EQ(p.fill_op, c.fill);
        EXPECT_EQ(p.stroke_op, c.stroke);
        // The prefix belongs to text objects, so it is not compared for barcodes.
        if (c.type == "Text") {
            EXPECT_EQ(p.render_prefix, c.prefix);
        }
    }
}

TEST(variable_data_items, positions_and_widths) {
    struct case_ {
        std::string x, y, pg_no;
        int out_index;
        double ax, ay;
        bool left;
    };
    const double w = 595.28, h = 841.89;
    // The table's millimetres in exact points: 20 mm is 56.6929134 pt, 10 mm
    // 28.3464567 pt (never 56.69 and 28.35).
    const double x20 = 20 / 25.4 * 72, y10 = 10 / 25.4 * 72;
    // A minus sign counts from the right or top edge, and "-0" is that edge itself, so the sign
    // has to be read from the text and not from the number. Under "Right,Left" the second page is
    // mirrored: 20 becomes w - x20 and -20 becomes x20. "Bottom,Top" mirrors y in the same way. An
    // empty cell means the middle of the page, an unreadable one 0.
    for (const auto& c : std::vector<case_>{
             {"20", "10", "", 0, x20, y10, false},
             {"20", "10", "Right,Left", 1, w - x20, y10, true},
             {"-20", "10", "right,left", 0, w - x20, y10, false},
             {"-20", "10", "Right,Left", 1, x20, y10, true},
             {"", "", "Right,Left", 1, w / 2, h / 2, true},
             {"0", "-0", "", 1, 0, h, false},
             {"0", "0", "Right,Left", 1, w, 0, true},
             {"-0", "0", "Right,Left", 1, 0, 0, true},
             {"20", "10", "Bottom,Top", 1, x20, h - y10, false},
             {"abc", "", "1,3", 1, 0, h / 2, false},
         }) {
        SCOPED_TRACE(c.x + " " + c.y + " " + c.pg_no);
        // The index counts output pages from 0, so 1 is the second page and the left-hand one. A
        // plain page list such as "1,3" mirrors nothing.
        const auto a = place_item(c.x, c.y, c.pg_no, w, h, c.out_index);
        EXPECT_NEAR(a.x, c.ax, 1e-9);
        EXPECT_NEAR(a.y, c.ay, 1e-9);
        EXPECT_EQ(a.left_page, c.left);
    }
    const auto m = flat(556);
    // Two advances of 556 at 12 pt: 2 x 6.672.
    EXPECT_NEAR(line_width(m, "AB", 12, 0, 0), 13.344, 1e-9);
    // With a growth of 1 the second letter is set at 13: 12 x 0.556 + 13 x 0.556 = 13.9.
    EXPECT_DOUBLE_EQ(line_width(m, "AB", 12, 1, 0), 13.9);
    // A fixed pitch replaces the letters' own widths: 2 x 5.67 = 11.34.
    EXPECT_DOUBLE_EQ(line_width(m, "AB", 12, 1, 5.67), 11.34);
    EXPECT_DOUBLE_EQ(line_width(m, "", 12, 0, 0), 0);
    // A code past the end of the table measures 0 and reads nothing outside.
    pdf::font_metrics short_table = flat(500);
    // Ten entries reach only code 41. The byte FF lies beyond them and counts 0, yet it still uses
    // up a growth step, so the exclamation mark is measured at 11: 11 x 0.5 = 5.5. The byte must
    // be read as unsigned, or its place in the table would be negative.
    short_table.widths.resize(10);
    EXPECT_DOUBLE_EQ(line_width(short_table, "\xFF\x21", 10, 1, 0), 5.5);
}

TEST(variable_data_items, text_objects) {
    // The size goes in as text and appears as it was typed. Brackets and backslashes in the value
    // are escaped, as they would otherwise end or garble the PDF string.
    EXPECT_EQ(plain_text_line(1, "12", "0 Tr ", "AB"), "BT /Fpage1 12 Tf 0 Tc 0 Tw 0 Tr  0 0 Td (AB)Tj ET\r");
    EXPECT_EQ(plain_text_line(1, "12", "", "a(b)\\"),
              "BT /Fpage1 12 Tf 0 Tc 0 Tw  0 0 Td (a\\(b\\)\\\\)Tj ET\r");
    const auto m = flat(556);
    // Each letter gets its own font size. Td moves from the start of the previous piece, so the B
    // is given just the advance of the A, 12 x 0.556 = 6.672, and not a running total.
    EXPECT_EQ(growing_text_line(m, 1, 12, 1, "0 Tr ", "AB"),
              "BT\r/Fpage1 12 Tf 0 Tc 0 Tw 0 Tr  0 0 Td (A)Tj\r/Fpage1 13 Tf 0 Tc 0 Tw 0 Tr  6.672 0 Td "
              "(B)Tj\rET\r");
    EXPECT_EQ(growing_text_line(m, 1, 12, 1, "", "("), "BT\r/Fpage1 12 Tf 0 Tc 0 Tw  0 0 Td (\\()Tj\rET\r");
    // A falling size is written with one sign.
    EXPECT_NE(growing_text_line(m, 1, 12, -5, "", "AB").find("/Fpage1 7 Tf"), std::string::npos);
    pdf::font_metrics ab = flat(500);
    // The A is now 9 points wide at size 12 and the B 6, so centring in equal cells gives them
    // different offsets.
    ab.widths['A' - 32] = 750;
    // The origin moves to the middle of the first 10 point cell. The A starts half its width back,
    // at -4.5. The B's start is 10 - 3 = 7, which is 11.5 from the A's.
    EXPECT_EQ(fixed_pitch_line(ab, 1, 12, 0, 10, 1, "0 Tr ", "AB"),
              "1 0 0 1 5 0 cm\rBT\r/Fpage1 12 Tf 0 Tc 0 Tw 0 Tr  -4.5 0 Td (A)Tj\r/Fpage1 12 Tf 0 Tc 0 Tw 0 "
              "Tr  11.5 0 "
              "Td (B)Tj\rET\r");
    // Left alignment needs no half-cell move, so the text object comes first.
    EXPECT_EQ(fixed_pitch_line(ab, 1, 12, 0, 10, 0, "", "A").substr(0, 3), "BT\r");
}

// Draws one row on one A4 page and returns its content stream. The page struct holds pointers to
// the row and to the local colours, so it must not outlive this call. The alignment starts at 0
// each time, and refusals are collected only when the caller passes a list.
std::string drawn(const variable_item& row, std::string value, std::int64_t out_index = 0,
                  std::string pg_no = "", std::vector<std::string>* messages = nullptr) {
    item_colors c;
    // The colours are loaded here because draw_item receives them ready parsed.
    load_color(c, row[vcol_color]);
    item_page p;
    p.row = &row;
    p.colors = &c;
    p.value = std::move(value);
    p.pg_no = std::move(pg_no);
    p.pg_width = 595.28;
    p.pg_height = 841.89;
    p.out_index = out_index;
    int cell_align = 0;
    return draw_item(p, cell_align, [&](const std::string& m) {
        if (messages) messages->push_back(m);
    });
}

TEST(variable_data_items, barcode_frames_and_digits) {
    const std::string ean =
        drawn(item("EAN 13", "20", "20", "Left", "0", "31.35", "20", "", "8"), "400638133393");
    EXPECT_NE(ean.find("0 0 0 1 k  0 0 0 1 K \r"), std::string::npos);
    // 31.35 mm over the 95 modules of an EAN 13 gives a module of about 0.935 points. Bars are
    // stroked lines, so the symbol is shifted by half a module, 0.4675, to bring the first bar's
    // edge onto the place asked for.
    EXPECT_NE(ean.find("1 0 0 1 -0.4675 0 cm\r0.935 w\r"), std::string::npos) << ean;
    // A guard bar 20 mm high: 20 / 25.4 x 72 = 56.692913 pt.
    EXPECT_NE(ean.find("0 2.4 m 0 56.692913 l s \r"), std::string::npos) << ean;
    std::vector<std::string> digits;
    const std::regex tj("\\(([0-9]+)\\)Tj");
    for (std::sregex_iterator i(ean.begin(), ean.end(), tj), e; i != e; ++i) digits.push_back((*i)[1]);
    // Twelve digits go in and thirteen come out: the weighted sum of 400638133393 is 89, so the
    // check digit is 1. Each digit is a text of its own.
    EXPECT_EQ(digits,
              (std::vector<std::string>{"4", "0", "0", "6", "3", "8", "1", "3", "3", "3", "9", "3", "1"}));
    // The outer guard takes three modules, 3 x 0.935 = 2.805, and the middle one five, 4.675.
    EXPECT_NE(ean.find("1 0 0 1 2.805 0 cm\r"), std::string::npos);
    EXPECT_NE(ean.find("1 0 0 1 4.675 0 cm\r"), std::string::npos);

    const std::string upc =
        drawn(item("UPC A", "20", "20", "Left", "90", "31.35", "20", "", "8"), "03600029145");
    // The matrix 0 1 -1 0 turns the symbol anticlockwise.
    EXPECT_NE(upc.find("0 1 -1 0 0 0 cm\r"), std::string::npos) << upc;
    digits.clear();
    for (std::sregex_iterator i(upc.begin(), upc.end(), tj), e; i != e; ++i) digits.push_back((*i)[1]);
    // The first digit and the check digit stand apart from the two groups of five. The check digit
    // comes from 3 x 14 + 16 = 58, which lacks 2 to the next ten.
    EXPECT_EQ(digits, (std::vector<std::string>{"0", "36000", "29145", "2"}));

    std::vector<std::string> messages;
    // A value with all thirteen digits is checked instead of completed. Here the last digit should
    // be 1, so the result is an empty string and a message, and no symbol that would scan wrongly.
    EXPECT_EQ(
        drawn(item("EAN 13", "", "", "Left", "0", "31", "20", "", "8"), "4006381333932", 0, "", &messages),
        "");
    EXPECT_EQ(drawn(item("EAN 13", "", "", "Left", "0", "31", "20", "", "8"), "12345", 6, "", &messages), "");
    EXPECT_EQ(drawn(item("Code 39", "", "", "Left", "0", "31", "20", "", "8"), "A_B", 2, "", &messages), "");
    // Each refusal names the value, so the record can be found; the run adds
    // its pages.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "4006381333932: Invalid check digit", "12345 is an invalid EAN 13 Number",
                            "A_B cannot be encoded as Code 39: the character \"_\" has no pattern"}));
    // An empty value draws no symbol and no readable line in any symbology.
    for (const char* type : {"Code 128", "Code 39", "Code i25", "EAN 13", "UPC A"}) {
        // The list is emptied for each type, so that a failure names the symbology that
        // complained.
        messages.clear();
        EXPECT_EQ(drawn(item(type, "", "", "Left", "0", "31", "20", "", "8"), "", 0, "", &messages), "")
            << type;
        EXPECT_TRUE(messages.empty()) << type;
    }

    // "None" bars: no bar, no "None K"; the readable line stays.
    const std::string none =
        drawn(item("Code 128", "", "", "Centre", "0", "40", "10", "", "8", "0 0 0 1,None"), "AB");
    // Bars take the stroke colour and the readable line the fill colour, so "None" in the second
    // field removes the bars alone. Each bar ends in " l s", which makes that text the sign to
    // look for.
    EXPECT_EQ(none.find("None"), std::string::npos);
    EXPECT_EQ(none.find(" l s"), std::string::npos);
    EXPECT_NE(none.find("(AB)Tj"), std::string::npos);
    // Left on a left-hand page becomes Right.
    const std::string right =
        drawn(item("Code 39", "20", "20", "Left", "0", "50", "10", "", "8"), "A", 1, "Right,Left");
    // The symbol, 50 mm (141.732283 pt), and half a module (1.865 pt) left of X.
    // X from the right edge: 595.28 - 56.6929134 = 538.5870866 pt.
    EXPECT_NE(right.find("q 1 0 0 1 538.587087 56.692913 cm\r1 0 0 1 -143.597283 0 cm\r"), std::string::npos)
        << right;
}

// The run's one message about refused values: a line per value with its
// pages, a few lines at most and a count of the rest, then the records (or
// pages) written without their barcode.
TEST(variable_data_items, refused_values_are_told_in_a_few_lines) {
    barcode_refusals none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.text(true), "");

    barcode_refusals r;
    // The remainder by 20 makes twenty different refusals of fifty pages each, starting with 1 on
    // page 1. The value 1 therefore comes back on pages 21, 41 and so on.
    for (int page = 1; page <= 1000; ++page)
        r.add(std::to_string(page % 20) + " is an invalid EAN 13 Number", page);
    EXPECT_FALSE(r.empty());
    const std::string text = r.text(true);
    const std::vector<std::string_view> lines = base::split_text(text, '\r');
    // Five values, one line counting the other 20 - 5 = 15 and the closing range make seven lines.
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[0].substr(0, 48), "1 is an invalid EAN 13 Number (pages 1, 21, 41, ");
    EXPECT_NE(lines[0].find(" more)"), std::string_view::npos) << lines[0];
    EXPECT_EQ(lines[4].substr(0, 30), "5 is an invalid EAN 13 Number ");
    EXPECT_EQ(lines[5], "15 more values cannot be drawn.");
    EXPECT_EQ(lines[6],
              "These records were written without their barcode: 1\xE2\x80\x93"
              "1000.");
    // Fifty page numbers written out for one value would overrun this limit, so the list has to be
    // cut short and the rest counted.
    for (const auto line : lines) EXPECT_LT(line.size(), 260u) << line;

    // The same refusal twice on one page, as two like items would give, is told with the page
    // once. The argument of text picks "records" or "pages" for the closing line.
    barcode_refusals one;
    one.add("4006381333932: Invalid check digit", 3);
    one.add("4006381333932: Invalid check digit", 3);
    EXPECT_EQ(one.text(false),
              "4006381333932: Invalid check digit (page 3)\r"
              "These pages were written without their barcode: 3.");
}

// The five symbols drawn from a settings line, read back by zbarimg on an
// odd and an even page of a "Right,Left" run and turned by 90 degrees.
TEST(variable_data_items, symbols_scan_as_their_values) {
    struct case_ {
        std::string type, value, scanned;
    };
    // The scanned value can differ from the given one. Interleaved 2 of 5 codes digits in pairs,
    // so 12345 gets a leading 0, and the EAN and UPC values gain their check digit.
    const std::vector<case_> cases = {
        {"Code 128", "VD-0042", "VD-0042"},       {"Code 39", "ORVANE42", "ORVANE42"},
        {"Code i25", "12345", "012345"},          {"EAN 13", "400638133393", "4006381333931"},
        {"UPC A", "03600029145", "036000291452"},
    };
    for (const auto& c : cases) {
        for (const std::string angle : {"0", "90"}) {
            SCOPED_TRACE(c.type + " " + angle);
            app_state state;
            variable_data_engine engine(state);
            auto& s = engine.settings();
            // These two have a set number of modules and manage with 40 mm, about 0.42 mm or five
            // pixels per module at 300 dpi. The others get 70 mm.
            const bool ean = c.type == "EAN 13" || c.type == "UPC A";
            s.items = {item(c.type, "60", "60", "Centre", angle, ean ? "40" : "70", "25", c.value, "10")};
            // The second page is placed as a left-hand page, so both ways of placing are scanned.
            s.pg_no = "Right,Left";
            test::temp_folder dir;
            test::recording_user_port user;
            const auto in = dir / "in.pdf";
            const std::string input = test::simple_pdf(2);
            test::write_bytes(in, input);
            ASSERT_TRUE(engine.analyze(input, user));
            const auto out = dir / "in_variable.pdf";
            ASSERT_TRUE(engine.write_pdf(in, out, user).written);
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(
                test::run_program({"mutool", "draw", "-o", (dir / "m.png").string(), out.string()}).exit_code,
                0);
            for (int page : {1, 2}) {
                const auto png = dir / ("p" + std::to_string(page));
                // With -singlefile pdftoppm adds just ".png" to the name it is given, without a
                // page number, which is the name zbarimg is then handed.
                test::run_program({"pdftoppm", "-r", "300", "-gray", "-png", "-f", std::to_string(page), "-l",
                                   std::to_string(page), "-singlefile", out.string(), png.string()});
                const auto scan = test::run_program({"zbarimg", "-q", "--raw", png.string() + ".png"});
                // The value is searched for within the output, which also holds at least a line
                // end.
                EXPECT_NE(scan.output.find(c.scanned), std::string::npos) << page << ": " << scan.output;
            }
        }
    }
}

TEST(variable_data_items, texts_stand_where_placed) {
    app_state state;
    variable_data_engine engine(state);
    auto& s = engine.settings();
    // The bar character in the text starts a new line, and the height cell of 5 mm is the distance
    // between lines, 14.17 points.
    s.items = {
        item("Text", "20", "30", "Left", "0", "0", "5", "Hello|World", "12", "0 0 0 1,None,.25,100,100")};
    // In this mode pg_no is a list of pages, where elsewhere the same setting holds "Right,Left".
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2";
    test::temp_folder dir;
    test::recording_user_port user;
    const auto in = dir / "in.pdf";
    const std::string input = test::simple_pdf(3, 595.28, 841.89);
    test::write_bytes(in, input);
    ASSERT_TRUE(engine.analyze(input, user));
    const auto out = dir / "in_variable.pdf";
    ASSERT_TRUE(engine.write_pdf(in, out, user).written);
    EXPECT_QPDF_CHECK_OK(out);
    const std::string bbox = test::run_program({"pdftotext", "-bbox", out.string(), "-"}).output;
    // Page 2 only; "Hello" at x 56.69, its baseline at 85.04 from the
    // bottom; "World" 14.17 lower.
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">(\\w+)</word>");
    std::vector<std::string> words;
    for (std::sregex_iterator i(bbox.begin(), bbox.end(), word), e; i != e; ++i) {
        words.push_back((*i)[3]);
        EXPECT_NEAR(std::stod((*i)[1]), 56.69, 1.0);
    }
    // Two words in the whole output also show that the item was not repeated on another page.
    EXPECT_EQ(words, (std::vector<std::string>{"Hello", "World"}));
    const auto pages = bbox.find("<page");
    const auto hello = bbox.find("Hello");
    EXPECT_NE(bbox.find("<page", pages + 1), std::string::npos);
    // Page tags come before their words, so a word found after the second tag is not on page 1.
    EXPECT_GT(hello, bbox.find("<page", pages + 1)) << "not on page 1";
}

// The page choices put the items on exactly their pages.
TEST(variable_data_items, items_on_the_chosen_pages) {
    struct case_ {
        variable_data_pages mode;
        bool skip_first;
        std::string pg_no, qty, expected;
    };
    using P = variable_data_pages;
    // Odd pages without the first leave 3 and 5 of the five. In the last case page 3 is chosen
    // with a quantity of 4, and the output is four copies of it instead of the five input pages.
    for (const auto& c : std::vector<case_>{{P::odd, true, "", "", "00101"},
                                            {P::selected, false, "2,4", "", "01010"},
                                            {P::selected, false, "3", "4", "1111"}}) {
        SCOPED_TRACE(c.expected);
        app_state state;
        variable_data_engine engine(state);
        auto& s = engine.settings();
        s.items = {item("Text", "20", "20", "Left", "0", "0", "5", "Mark", "12", "0 0 0 1,None,.25,100,100")};
        s.odd_even = c.mode;
        s.first_page = c.skip_first;
        s.pg_no = c.pg_no;
        s.pg_qty = c.qty;
        test::temp_folder dir;
        test::recording_user_port user;
        const std::string input = test::simple_pdf(5);
        test::write_bytes(dir / "in.pdf", input);
        ASSERT_TRUE(engine.analyze(input, user));
        const auto out = dir / "in_variable.pdf";
        ASSERT_TRUE(engine.write_pdf(dir / "in.pdf", out, user).written);
        EXPECT_QPDF_CHECK_OK(out);
        std::string got;
        // Each page is read on its own and gives one digit, so a failure shows at once which page
        // gained or lost its mark.
        for (std::size_t page = 1; page <= c.expected.size(); ++page) {
            const std::string text = test::run_program({"pdftotext", "-f", std::to_string(page), "-l",
                                                        std::to_string(page), out.string(), "-"})
                                         .output;
            got += text.find("Mark") != std::string::npos ? '1' : '0';
        }
        EXPECT_EQ(got, c.expected);
        // The loop stops at the expected length, so pages written beyond it would go unseen
        // without this count.
        EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), c.expected.size());
    }
}

}  // namespace
}  // namespace orvane
