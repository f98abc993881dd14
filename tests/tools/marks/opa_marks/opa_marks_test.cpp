/*
 * Checks the marks tool in three layers: the settings and their one-line text form, the drawing
 * functions that turn settings into PDF operators, and whole runs of the engine on small PDFs. The
 * drawing tests compare exact operator text, so a change of rounding or order shows up at once.
 * Engine tests go through mark(), which writes job.pdf, runs the tool and leaves the count,
 * messages and questions in a `marked`; its answers and state must be prepared before that call.
 * Refused runs are also checked for what they leave on disk.
 */
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "barcodes/encoders.h"
#include "base/text_streams.h"
#include "pdf/lzw_encoder.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/marks/opa_marks/opa_marks_drawing.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "tools/marks/opa_marks/opa_marks_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A4 in points: 210 mm x 72 / 25.4 = 595.276 and 297 mm gives 841.89.
constexpr double a4_width = 595.276;
constexpr double a4_height = 841.89;

// Picks one column out of the bar table. Column 0 holds the row names, 1 and 2 the two barcodes,
// and the rows run X, Y, Width, Height, Align, Rotate.
std::vector<std::string> column(const opa_settings& s, int c) {
    std::vector<std::string> out;
    for (const bar_row& r : s.bar_box) out.push_back(r[static_cast<std::size_t>(c)]);
    return out;
}

TEST(opa_marks_settings, barcode_table_follows_sheet_and_margins) {
    opa_settings s;
    set_barcode(s);
    // From a sheet of 320 and a side margin of 3, the first barcode gets X 320 - 3 = 317. The
    // second stands 6.5 further in, at 310.5, while the Y values show the same step the other way:
    // 13.5 and 20.
    EXPECT_EQ(column(s, 1), (std::vector<std::string>{"317", "20", "15", "4", "Left", "90"}));
    EXPECT_EQ(column(s, 2), (std::vector<std::string>{"310.5", "13.5", "15", "4", "Right", "0"}));
    // The laid-out table is a fixed starting text and differs from the computed one: 310 here,
    // 310.5 after set_barcode.
    EXPECT_EQ(laid_out_bar_box()[0][2], "310");

    // Typed texts pass as typed; a field without a number counts 0.
    s.opa_dia = "4.0";
    // An empty margin counts 0, so X is 5 - 0 = 5 and the second barcode lands at 5 - 6.5 = -1.5.
    // A negative position is kept, not clipped.
    s.side_margin = "";
    s.sheet_width = "5";
    set_barcode(s);
    EXPECT_EQ(column(s, 1)[0], "5");
    // The dot's size is copied as text into the Height row, so "4.0" does not become "4".
    EXPECT_EQ(column(s, 1)[3], "4.0");
    EXPECT_EQ(column(s, 2)[0], "-1.5");

    // Margin changes recompute only while Bar Code is ticked; the sheet
    // width always does.
    opa_settings t;
    // A value that no computation would give, so it is plain whether the table was recomputed.
    t.bar_box[0][1] = "99";
    set_margin_text(t, t.side_margin, "4");
    EXPECT_EQ(t.bar_box[0][1], "99");
    set_bar_code(t, true);
    // Ticking Bar Code picks up the margin changed before: 320 - 4 = 316.
    EXPECT_EQ(t.bar_box[0][1], "316");
    set_bar_code(t, false);
    set_sheet_width(t, "300");
    // Bar Code is off again here, yet the new width gives 300 - 4 = 296.
    EXPECT_EQ(t.bar_box[0][1], "296");
    EXPECT_EQ(seven_digits(1.0 / 3), "0.3333333");
}

TEST(opa_marks_settings, kinds_apply_their_defaults) {
    opa_settings s;
    s.bar_code = true;
    s.sheet_width = "500";
    select_kind(s, false);
    EXPECT_EQ(s.opa_dia, "5");
    EXPECT_EQ(s.top_margin, "12.5");
    EXPECT_EQ(s.side_margin, "5");
    EXPECT_EQ(s.white, "12.5");
    // Choosing CNC unticks Bar Code and leaves the sheet alone, so a caller who wants barcodes in
    // CNC mode has to tick it after choosing the kind.
    EXPECT_FALSE(s.bar_code);
    EXPECT_EQ(s.sheet_width, "500");
    select_kind(s, true);
    // Going back to OPA resets the sheet to 320 x 475 and recomputes the bar table from it, though
    // Bar Code is still off.
    EXPECT_EQ(s.sheet_width, "320");
    EXPECT_EQ(s.sheet_height, "475");
    EXPECT_EQ(column(s, 2)[0], "310.5");
    set_opa_color(s, 1);
    // Choosing a colour overwrites the value text, so a custom value has to be set after the
    // colour.
    EXPECT_EQ(s.opa_value, "0 1 0 0");
    set_opa_color(s, 0);
    EXPECT_EQ(s.opa_value, "0 0 0 1");
}

TEST(opa_marks_settings, settings_line_both_ways) {
    const opa_settings laid_out;
    const std::string line = opa_settings_line(laid_out);
    // Items are parted by "|", a name from its value by "~" and bar table cells by "^", row after
    // row. Renaming or reordering items changes files and scripts that users already have.
    EXPECT_EQ(
        line,
        "opa_cnc~1|opa_dia~4|top_margin~13.5|side_margin~3|white~2|opa_color~0|opa_value~0 0 0 1|bar_code~0|"
        "sheet_width~320|sheet_height~475|batch_string~01-|batch_no~1|bar_box~X mm^317^310^Y mm^20^13.5^"
        "Width^15^15^Height^4^4^Align^Left^Right^Rotate^90^0|ex_pages~");
    opa_settings back;
    // A value unlike the line's, so the comparison fails if the line is not applied over it.
    back.opa_dia = "9";
    apply_opa_line(back, line, {});
    EXPECT_EQ(opa_settings_line(back), line);

    // A CNC line: the kind's defaults first, then the line's own values.
    opa_settings cnc;
    // The item name is matched without regard to case. Four cells make two rows of three: "*"
    // reads as empty, and the last row is filled up with empty cells.
    apply_opa_line(cnc, "OPA_CNC~0|opa_dia~6|opa_value~0 1 1 0|bar_box~a^*^c^d", {});
    EXPECT_FALSE(cnc.opa);
    EXPECT_EQ(cnc.opa_dia, "6");
    EXPECT_EQ(cnc.top_margin, "12.5");
    EXPECT_EQ(cnc.opa_value, "0 1 1 0");
    ASSERT_EQ(cnc.bar_box.size(), 2u);
    EXPECT_EQ(cnc.bar_box[0], (bar_row{"a", "", "c"}));
    EXPECT_EQ(cnc.bar_box[1], (bar_row{"d", "", ""}));

    // Items apply in the order they stand: a kind after the sizes wins.
    opa_settings order;
    // opa_dia~9 is lost because opa_cnc~1 after it puts back the default 4. A value ends at a
    // second "~", so "A~B" gives "A", an unknown name is skipped, and opa_color~1 brings its own
    // value text.
    apply_opa_line(order, "opa_dia~9|opa_cnc~1|batch_string~A~B|unknown~1|opa_color~1", {});
    EXPECT_EQ(order.opa_dia, "4");
    EXPECT_EQ(order.batch_string, "A");
    EXPECT_EQ(order.opa_color, 1);
    EXPECT_EQ(order.opa_value, "0 1 0 0");

    // Nineteen cells give seven rows; script variables are put in.
    std::string cells = "bar_box~";
    // Three cells go to a row, so 19 make six full rows and a seventh that holds "18" and two
    // empty cells.
    for (int k = 0; k < 19; ++k) cells += (k ? "^" : "") + std::to_string(k);
    apply_opa_line(order, cells + "|batch_string~{job}-", [](std::string_view v) {
        std::string out(v);
        const auto at = out.find("{job}");
        if (at != std::string::npos) out.replace(at, 5, "77");
        return out;
    });
    EXPECT_EQ(order.bar_box.size(), 7u);
    EXPECT_EQ(order.bar_box[6][0], "18");
    EXPECT_EQ(order.batch_string, "77-");
    opa_settings untouched;
    // An empty line changes nothing, not even back to defaults of a kind.
    apply_opa_line(untouched, "", {});
    EXPECT_EQ(opa_settings_line(untouched), line);
}

// A bar box cell typed as "*" (the mark of an empty cell) comes back from
// the step; lines without the escapes read as before.
TEST(opa_marks_settings, bar_box_cells_come_back_as_typed) {
    opa_settings s;
    // A typed "*" is written as "\*" to tell it from the bare "*" that marks an empty cell.
    s.bar_box[bar_align][1] = "*";
    s.bar_box[bar_align][2] = "";
    const std::string line = opa_settings_line(s);
    EXPECT_NE(line.find("Align^\\*^*^"), std::string::npos) << line;
    opa_settings back;
    apply_opa_line(back, line, {});
    EXPECT_EQ(back.bar_box, s.bar_box);

    opa_settings old;
    // A backslash counts as an escape only where it forms one: in "a\b" it stays as it is, so
    // lines written without escapes keep their cells.
    apply_opa_line(old, "bar_box~Align^*^a\\b", {});
    ASSERT_EQ(old.bar_box.size(), 1u);
    EXPECT_EQ(old.bar_box[0], (bar_row{"Align", "", "a\\b"}));
}

TEST(opa_marks_settings, defaults_file_created_saved_and_read) {
    test::temp_folder dir;
    const fs::path file = dir / "opa_defaults.txt";
    opa_settings s;
    // Reading and writing return an error text or nothing, so false means success. A missing file
    // is created empty and the settings keep their values.
    ASSERT_FALSE(read_opa_defaults(file, s));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(test::read_bytes(file), "");
    s.batch_string = "JOB-";
    s.bar_code = true;
    ASSERT_FALSE(write_opa_defaults(file, s));
    EXPECT_EQ(test::read_bytes(file), opa_settings_line(s) + "\r\n");
    opa_settings back;
    ASSERT_FALSE(read_opa_defaults(file, back));
    EXPECT_EQ(back.batch_string, "JOB-");
    EXPECT_TRUE(back.bar_code);
    // With the folder missing, neither function can create the file, so both report an error where
    // a merely missing file is no error.
    const auto unwritable = write_opa_defaults(dir / "missing" / "opa_defaults.txt", s);
    ASSERT_TRUE(unwritable);
    EXPECT_NE(unwritable->find("Unable to save opa_defaults.txt"), std::string::npos);
    EXPECT_TRUE(read_opa_defaults(dir / "missing" / "opa_defaults.txt", back).has_value());
}

TEST(opa_marks_drawing, size_question_only_when_sizes_differ) {
    opa_settings s;
    s.bar_code = true;
    // Points are shown as millimetres with needless decimals dropped: 595.28 x 25.4 / 72 is
    // 210.002 and reads 210, while 612 gives 215.9. The lines are parted by a carriage return.
    EXPECT_EQ(size_question(s, 595.28, 841.89).value_or(""),
              "PDF page size is 210x297\rSpecified size is 320x475\rProceed ?");
    EXPECT_EQ(size_question(s, 612, 792).value_or(""),
              "PDF page size is 215.9x279.4\rSpecified size is 320x475\rProceed ?");
    // The sizes are compared as numbers, so "210.00" matches a page of 210 mm.
    s.sheet_width = "210.00";
    s.sheet_height = "297";
    EXPECT_FALSE(size_question(s, 595.28, 841.89));
    // A turned page counts as a different size: 297 x 210 is not accepted for 210 x 297.
    EXPECT_TRUE(size_question(s, 841.89, 595.28));
    s.bar_code = false;
    EXPECT_FALSE(size_question(s, 100, 100));
    s.bar_code = true;
    s.opa = false;
    EXPECT_FALSE(size_question(s, 100, 100));
}

// The marks stand at the exact lengths: 5 mm is 14.1732 pt, so the right
// marks of A4 stand at 595.276 - 14.173 = 581.103, where the two-decimal
// 14.17 put them at 581.106.
TEST(opa_marks_drawing, cnc_marks_at_the_defaults) {
    opa_settings s;
    select_kind(s, false);
    const std::string t = cnc_marks(s, a4_width, a4_height);
    // Each mark is an L drawn as one path: from the end of the horizontal arm to the corner, then
    // along the vertical arm. The first corner is 5 mm and 12.5 mm from the edges (14.17, 35.43),
    // and the arms are 5 mm long, so they end at 28.35 and 49.61.
    EXPECT_EQ(t,
              "q\r0 0 0 1 K\r"
              "28.35 35.43 m\r14.17 35.43 l\r14.17 49.61 l S\r"
              "28.35 806.457 m\r14.17 806.457 l\r14.17 792.284 l S\r"
              "566.93 35.43 m\r581.103 35.43 l\r581.103 49.61 l S\r"
              "566.93 806.457 m\r581.103 806.457 l\r581.103 792.284 l S\r"
              "Q\r");
    // A value that is not exactly four numbers is replaced whole by black, without mixing its
    // readable parts with defaults.
    for (const char* bad : {"", "0 0 0", "a b c d", "0 0 0 1 1"}) {
        s.opa_value = bad;
        EXPECT_EQ(cnc_marks(s, a4_width, a4_height).substr(0, 12), "q\r0 0 0 1 K\r") << bad;
    }
    // Extra blanks between or before the four numbers are dropped, and the value is used.
    s.opa_value = " 0  1 1 0";
    EXPECT_EQ(cnc_marks(s, a4_width, a4_height).substr(0, 12), "q\r0 1 1 0 K\r");
}

TEST(opa_marks_drawing, opa_dots_centres_halos_and_colour) {
    const opa_settings s;
    const opa_geometry g = opa_dot_geometry(s, a4_width, a4_height);
    // Centres 3 + 2 mm from the sides and 13.5 + 2 mm from the ends, a dot
    // of 4 mm in a halo of 4 + 2 + 2 mm, each counted from 72 / 25.4 pt.
    const double pt = 72 / 25.4;
    // The order is bottom left, bottom right, top left, top right, and the index k below relies on
    // it.
    const point expected[] = {{5 * pt, 15.5 * pt},
                              {a4_width - 5 * pt, 15.5 * pt},
                              {5 * pt, a4_height - 15.5 * pt},
                              {a4_width - 5 * pt, a4_height - 15.5 * pt}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(g.centres[static_cast<std::size_t>(k)].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(g.centres[static_cast<std::size_t>(k)].y, expected[k].y, 1e-9) << k;
    }
    EXPECT_NEAR(g.halo, 8 * pt, 1e-9);
    EXPECT_NEAR(g.dot, 4 * pt, 1e-9);
    const std::string dots = opa_dots(s, a4_width, a4_height);
    // The halo is painted first, since a later one would cover the dot. Its corner is moved back
    // by half the halo's 22.677 pt, so the shape is centred on the point; the dot below moves by
    // half of 11.339. rfind with position 0 tests for a beginning.
    EXPECT_EQ(dots.rfind("q\r0 0 0 0 k\rq 1 0 0 1 14.173 43.937 cm  1 0 0 1 -11.339 -11.339 cm\r", 0), 0u)
        << dots;
    EXPECT_NE(dots.find("0 0 0 1 k\rq 1 0 0 1 14.173 43.937 cm  1 0 0 1 -5.669 -5.669 cm\r"),
              std::string::npos)
        << dots;
    EXPECT_EQ(dots.substr(dots.size() - 2), "Q\r");

    // On a page wider than tall, page_settings exchanges the two margins, so the centre is now
    // 13.5 + 2 mm from the side and 3 + 2 mm from the end.
    const opa_geometry turned = opa_dot_geometry(page_settings(s, a4_height, a4_width), a4_height, a4_width);
    EXPECT_NEAR(turned.centres[0].x, 15.5 * pt, 1e-9);
    EXPECT_NEAR(turned.centres[0].y, 5 * pt, 1e-9);
    // A page 210.004 mm wide and 210.001 mm tall is wider than tall, though
    // both show as 210.00 mm: its margins change places too.
    const opa_settings nearly = page_settings(s, 210.004 * pt, 210.001 * pt);
    EXPECT_EQ(nearly.top_margin.text(), s.side_margin.text());
    EXPECT_EQ(nearly.side_margin.text(), s.top_margin.text());
    // Guards the two checks above: with equal margins they would pass without an exchange.
    EXPECT_NE(s.top_margin.text(), s.side_margin.text());

    opa_settings spot = s;
    spot.opa_color = 1;
    // A white of 0 leaves the halo out altogether instead of drawing one as large as the dot. The
    // colour choice then sets the named colour space in place of CMYK numbers.
    spot.white = "0";
    const std::string spot_dots = opa_dots(spot, a4_width, a4_height);
    EXPECT_EQ(spot_dots.find("0 0 0 0 k"), std::string::npos);
    EXPECT_EQ(spot_dots.rfind("q\r/OPA cs 1  scn\r", 0), 0u);
}

TEST(opa_marks_drawing, batch_barcode_encodes_with_the_one_code_128_table) {
    opa_settings s;
    // The second argument counts pages from 0 and is added to batch_no: 1 + 11 gives "01-12". The
    // number is read as a value, so "007" loses its zeros and "x" counts 0.
    EXPECT_EQ(batch_text(s, 0), "01-1");
    EXPECT_EQ(batch_text(s, 11), "01-12");
    s.batch_no = "007";
    EXPECT_EQ(batch_text(s, 0), "01-7");
    s.batch_no = "x";
    EXPECT_EQ(batch_text(s, 2), "01-2");

    const auto code = barcodes::encode_code_128("01-1");
    // Start code B is 104, and "0", "1", "-", "1" have the values 16, 17, 13, 17: 104 + 16 + 2 x
    // 17 + 3 x 13 + 4 x 17 = 261, which leaves 55 on division by 103.
    EXPECT_EQ(code.check, 55);
    // Start, four characters and check take 11 modules each and the stop takes 13: 6 x 11 + 13 =
    // 79.
    EXPECT_EQ(code.modules.size(), 79u);
    // 42.52 pt is the 15 mm width shared among the modules, 42.52 / 79 = 0.538. A shorter text has
    // fewer modules and so wider bars.
    EXPECT_EQ(module_width_text(42.52, 79), "0.538");
    EXPECT_EQ(module_width_text(42.52, barcodes::encode_code_128("A1").modules.size()), "0.746");

    opa_settings d;
    set_barcode(d);
    const std::string one = batch_barcode(d, 1, "01-1");
    // X 317 mm and Y 20 mm become the shift 898.583, 56.693. The turn follows as its own matrix,
    // so the bars are drawn along an unturned line from 0 0.
    EXPECT_EQ(one.rfind("q 0 0 0 1 k 0 0 0 1 K\r1 0 0 1 898.583 56.693 cm\r0 1 -1 0 0 0 cm\r0.538 w\r0 0 m 0 "
                        "11.34 l s \r",
                        0),
              0u)
        << one;
    const std::string two = batch_barcode(d, 2, "01-1");
    // Right alignment moves the start back by the whole width: 880.158 - 42.52 = 837.638. A turn
    // of 0 writes no matrix.
    EXPECT_EQ(two.rfind("q 0 0 0 1 k 0 0 0 1 K\r1 0 0 1 837.638 38.268 cm\r0.538 w\r", 0), 0u) << two;
    std::size_t bars = 0;
    // Bars are counted by their stroke operator and must equal the dark modules, because
    // neighbouring dark modules are stroked one by one and not merged.
    for (std::size_t at = two.find(" l s "); at != std::string::npos; at = two.find(" l s ", at + 1)) ++bars;
    std::size_t dark = 0;
    for (const char m : code.modules) dark += m == '1';
    EXPECT_EQ(bars, dark);

    d.bar_box[bar_align][1] = "centre";
    d.bar_box[bar_rotate][1] = "-30.5";
    // Centre alignment, accepted in small letters, takes off half the width: 898.583 - 21.26 =
    // 877.323. The turn of -30.5 is drawn as -30, whose cosine and sine give 0.866 and -0.5.
    const std::string turned = batch_barcode(d, 1, "A");
    EXPECT_EQ(
        turned.rfind("q 0 0 0 1 k 0 0 0 1 K\r1 0 0 1 877.323 56.693 cm\r0.866 -0.5 0.5 0.866 0 0 cm\r", 0),
        0u)
        << turned;

    opa_settings bad;
    bad.bar_code = true;
    EXPECT_FALSE(check_batch_text(bad));
    bad.batch_string = "Lot\xC3\xA9-";
    // Here a true result is a refusal. Letters outside ASCII and control characters such as the
    // tab are refused, but the text is checked only while Bar Code is ticked.
    EXPECT_TRUE(check_batch_text(bad));
    bad.batch_string = "Lot\t";
    EXPECT_TRUE(check_batch_text(bad));
    bad.bar_code = false;
    EXPECT_FALSE(check_batch_text(bad));
}

TEST(opa_marks_drawing, objects_of_the_marked_file) {
    // The page shows the original through a form whose name is made from its object number, P7 for
    // object 7. The ColorSpace entry appears when a reference is passed, as below, and is left out
    // for nullopt.
    EXPECT_EQ(pdf::page_dictionary(opa_page({41, 0}, 7, a4_width, a4_height, std::nullopt, {43, 0})).write(),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 595.276 841.89] /TrimBox [0 0 595.276 841.89] "
              "/Resources <</XObject "
              "<</P7 7 "
              "0 R >>>> /Contents [43 0 R ]>>");
    EXPECT_EQ(pdf::page_dictionary(opa_page({41, 0}, 7, a4_width, a4_height, pdf::reference{40, 0}, {43, 0}))
                  .write(),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 595.276 841.89] /TrimBox [0 0 595.276 841.89] "
              "/Resources <</XObject "
              "<</P7 7 "
              "0 R >> /ColorSpace <</OPA 40 0 R>>>> /Contents [43 0 R ]>>");
    opa_settings s;
    s.opa_value = "0 1 0 0";
    EXPECT_EQ(spot_colour_value(s).write(),
              "[/Separation/Scodix/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[0 1 0 0]/FunctionType 2/N "
              "1.0/Domain[0 1]/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>]");
    // Unlike the CNC colour, a short value is filled up here: the numbers are rounded to one
    // decimal, so .55 becomes 0.6, and the missing two become 0.
    s.opa_value = "1  .55";
    EXPECT_NE(spot_colour_value(s).write().find("/C1[1 0.6 0 0]"), std::string::npos);
}

// A file of `pages` A4 pages, each filled grey so that the white halos show.
std::string grey_pdf(int pages, const std::string& root = "/MediaBox [0 0 595.276 841.89]") {
    test::pdf_builder b;
    b.set_root_attributes(root);
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        // A square of 900 pt covers the whole A4 page, and 0.5 g renders near 128, the level
        // expected outside the halos.
        p.content = "0.5 g 0 0 900 900 re f";
        b.add_page(p);
    }
    return b.build();
}

// The folder is declared first and is therefore destroyed last, after the state that names files
// in it.
struct marked {
    test::temp_folder dir;
    test::recording_user_port user;
    fs::path in;
    int written = 0;
    app_state state;
};

// Runs the engine once on `pdf` as job.pdf. The settings are replaced whole by `s`, so nothing is
// recomputed on the way in: a test that wants a bar table for its sheet has to prepare it.
void mark(marked& m, const std::string& pdf, const opa_settings& s) {
    m.in = m.dir / "job.pdf";
    test::write_bytes(m.in, pdf);
    m.state.files = {m.in};
    auto tool = make_opa_marks_engine(m.state);
    tool.engine->settings() = s;
    test::recording_opener opener;
    m.written = run_tool(tool.description, *tool.engine, m.state, m.user, opener).written;
}

TEST(opa_marks_engine, black_dots_in_white_halos) {
    // The same job is run on a classic file and on one with object streams, since the tool has to
    // read both.
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        marked m;
        mark(m, test::to_form(grey_pdf(2), form), opa_settings{});
        ASSERT_EQ(m.written, 1) << (m.user.messages.empty() ? "" : m.user.messages.back());
        EXPECT_EQ(m.user.messages, std::vector<std::string>{"job_opa.pdf file created."});
        const fs::path out = m.dir / "job_opa.pdf";
        EXPECT_QPDF_CHECK_OK(out);
        // Without barcodes there is no list, so the file must not appear even empty.
        EXPECT_FALSE(fs::exists(m.dir / "job_csv.csv"));
        EXPECT_EQ(m.state.files, std::vector<fs::path>{m.in});
        const auto page = test::render_page(out, 2, 144);
        ASSERT_TRUE(page);
        for (const auto& c :
             {point{14.17, 43.94}, point{581.106, 43.94}, point{14.17, 797.95}, point{581.106, 797.95}}) {
            // Measured from the centre, the dot reaches 5.67 pt and the halo 11.34 pt. The centre
            // must be dark, 8.5 pt up falls in the white ring, and 14 pt up is back on the grey
            // page.
            const test::rgb dot = page->at_point(c.x, c.y);
            EXPECT_LT(dot.r + dot.g + dot.b, 120) << c.x << "," << c.y;
            const test::rgb halo = page->at_point(c.x, c.y + 8.5);
            EXPECT_GT(halo.r + halo.g + halo.b, 740) << c.x << "," << c.y;
            const test::rgb outside = page->at_point(c.x, c.y + 14);
            EXPECT_NEAR(outside.r, 128, 10);
        }
    }
}

TEST(opa_marks_engine, barcodes_and_their_list) {
    opa_settings s;
    s.bar_code = true;
    set_barcode(s);
    {
        marked m;
        // The answer Yes is queued before the run, as the question comes up during it. Three pages
        // of one size lead to one question.
        m.user.answers = {true};
        mark(m, grey_pdf(3), s);
        ASSERT_EQ(m.written, 1) << (m.user.messages.empty() ? "" : m.user.messages.back());
        EXPECT_EQ(m.user.questions,
                  std::vector<std::string>{"PDF page size is 210x297\rSpecified size is 320x475\rProceed ?"});
        EXPECT_QPDF_CHECK_OK(m.dir / "job_opa.pdf");
        const std::string e(list_line_end());
        // The list has a heading and a line of page number and barcode text per page, with no line
        // end after the last.
        EXPECT_EQ(test::read_bytes(m.dir / "job_csv.csv"),
                  "ScodixPage,ScodixBarcode" + e + "1,01-1" + e + "2,01-2" + e + "3,01-3");
        EXPECT_EQ(test::mutool_draw(m.dir / "job_opa.pdf").exit_code, 0);
    }
    {
        marked m;
        // Barcodes go on pages 2 and 3 alone. Page 1 keeps an empty line in the list, and the
        // numbers follow the page, so page 2 carries 01-2 and not 01-1.
        s.ex_pages = "2,3";
        s.sheet_width = "210";
        s.sheet_height = "297";
        mark(m, grey_pdf(3), s);
        ASSERT_EQ(m.written, 1);
        EXPECT_TRUE(m.user.questions.empty());
        const std::string e(list_line_end());
        EXPECT_EQ(test::read_bytes(m.dir / "job_csv.csv"),
                  "ScodixPage,ScodixBarcode" + e + e + "2,01-2" + e + "3,01-3");
    }
}

TEST(opa_marks_engine, a_bar_code_tick_in_cnc_mode_draws_and_lists_as_in_opa_mode) {
    opa_settings s;
    // The kind stands first because choosing CNC unticks Bar Code. The sheet of 1 x 1 can't match
    // the page, which makes the missing question below meaningful.
    apply_opa_line(s, "opa_cnc~0|bar_code~1|sheet_width~1|sheet_height~1", {});
    ASSERT_FALSE(s.opa);
    ASSERT_TRUE(s.bar_code);
    marked m;
    mark(m, grey_pdf(2), s);
    ASSERT_EQ(m.written, 1);
    EXPECT_TRUE(m.user.questions.empty());  // the size question belongs to OPA mode
    EXPECT_QPDF_CHECK_OK(m.dir / "job_cnc.pdf");
    const std::string e(list_line_end());
    EXPECT_EQ(test::read_bytes(m.dir / "job_csv.csv"),
              "ScodixPage,ScodixBarcode" + e + "1,01-1" + e + "2,01-2");
}

TEST(opa_marks_engine, refusals_touch_no_output) {
    opa_settings s;
    s.bar_code = true;
    {
        // No answer is queued, and the question then counts as refused. An older output must
        // survive such a run.
        marked m;  // No to the size question
        test::write_bytes(m.dir / "job_opa.pdf", "older");
        mark(m, grey_pdf(1), s);
        EXPECT_EQ(m.written, 0);
        EXPECT_EQ(m.user.questions.size(), 1u);
        EXPECT_EQ(test::read_bytes(m.dir / "job_opa.pdf"), "older");
        EXPECT_FALSE(fs::exists(m.dir / "job_csv.csv"));
    }
    {
        marked m;  // a batch text no barcode can carry
        // The sheet still differs from the page, so the empty list of questions proves that the
        // batch text is checked before the size is asked about.
        s.batch_string = "N\xC2\xB0";
        mark(m, grey_pdf(1), s);
        EXPECT_EQ(m.written, 0);
        ASSERT_EQ(m.user.messages.size(), 1u);
        EXPECT_NE(m.user.messages[0].find("Code 128"), std::string::npos);
        EXPECT_TRUE(m.user.questions.empty());
        EXPECT_FALSE(fs::exists(m.dir / "job_opa.pdf"));
    }
    {
        marked m;  // the list cannot take its place: the earlier marked file stays as it was
        s.batch_string = "01-";
        s.sheet_width = "210";
        s.sheet_height = "297";
        // A folder with something in it can't be replaced by the list file, whatever rights the
        // test runs with. The PDF and its list belong together, so when one can't be placed the
        // other is not replaced either.
        fs::create_directories(m.dir / "job_csv.csv" / "inside");
        test::write_bytes(m.dir / "job_opa.pdf", "older");
        mark(m, grey_pdf(1), s);
        EXPECT_EQ(m.written, 0);
        EXPECT_EQ(test::read_bytes(m.dir / "job_opa.pdf"), "older");
        ASSERT_FALSE(m.user.messages.empty());
        EXPECT_EQ(m.user.messages.back(),
                  "Unable to delete existing job_csv.csv\rI/O Error Code : " + std::to_string(EISDIR));
    }
}

// With Bar Code ticked the sheet's sizes place the barcodes: a size that is
// no length is refused by its caption and text before anything is written,
// and a size typed with a unit's name is the length it names.
TEST(opa_marks_engine, sheet_sizes_for_barcodes_are_read_whole) {
    // The texts cover a decimal comma, trailing letters, a number too large for a double, a
    // negative size and an empty field. In the Height cases the width is valid, so that the later
    // field is reached.
    const struct {
        const char* width;
        const char* height;
        const char* refusal;
    } cases[] = {
        {"210,5", "297", "Width \"210,5\" is not a number."},
        {"210abc", "297", "Width \"210abc\" is not a number."},
        {"210", "1e999", "Height \"1e999\" is not a number."},
        {"210", "-297", "Height \"-297\" is not more than 0."},
        {"210", "", "Height is empty."},
    };
    for (const auto& c : cases) {
        const std::string line =
            std::string("bar_code~1|sheet_width~") + c.width + "|sheet_height~" + c.height;
        opa_settings s;
        apply_opa_line(s, line, {});
        // The settings are asked directly first, then through a run, which must give the same text
        // as its single message.
        EXPECT_EQ(opa_length_refusal(s).value_or(""), c.refusal) << line;
        marked m;
        mark(m, grey_pdf(1), s);
        EXPECT_EQ(m.written, 0) << line;
        EXPECT_FALSE(fs::exists(m.dir / "job_opa.pdf")) << line;
        EXPECT_FALSE(fs::exists(m.dir / "job_csv.csv")) << line;
        ASSERT_EQ(m.user.messages.size(), 1u) << line;
        EXPECT_EQ(m.user.messages[0], c.refusal);
    }
    // Unticked, the sheet is not read.
    opa_settings off;
    apply_opa_line(off, "bar_code~0|sheet_width~210,5", {});
    EXPECT_FALSE(opa_length_refusal(off));
    // "21cm" x "29.7cm" places the barcodes where 210 x 297 mm places them.
    opa_settings named, plain;
    apply_opa_line(named, "bar_code~1|sheet_width~21cm|sheet_height~29.7cm|top_margin~2cm", {});
    apply_opa_line(plain, "bar_code~1|sheet_width~210|sheet_height~297|top_margin~20", {});
    EXPECT_FALSE(opa_length_refusal(named));
    // The table cells are compared as texts, so the computed positions must be written alike, not
    // just be equal in points.
    EXPECT_EQ(named.bar_box, plain.bar_box);
    EXPECT_EQ(batch_barcode(named, 1, "01-1"), batch_barcode(plain, 1, "01-1"));
    EXPECT_EQ(page_marks(named, a4_width, a4_height), page_marks(plain, a4_width, a4_height));
    EXPECT_FALSE(size_question(named, a4_width, a4_height));
}

// With Bar Code ticked each barcode's X, Y, Width, Height and Rotate cell is
// read whole: a cell that is no length (a turn that is no number) is
// refused by its column and row, as the step gives it, with nothing
// written; a cell typed with a unit's name is the length it names.
TEST(opa_marks_engine, barcode_cells_are_read_whole_and_refused_by_column_and_row) {
    // The column is also the barcode's number in the message, and an empty refusal marks a text
    // that must be accepted. X may be negative while Width may not, and a turn takes no unit, so
    // "1cm" is refused there.
    const struct {
        int row, column;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {bar_x, 1, "317,5", "Barcode 1 X mm \"317,5\" is not a number."},
        {bar_y, 2, "13.5abc", "Barcode 2 Y mm \"13.5abc\" is not a number."},
        {bar_width, 1, "1e999", "Barcode 1 Width \"1e999\" is not a number."},
        {bar_width, 2, "-15", "Barcode 2 Width \"-15\" is less than 0."},
        {bar_height, 1, "4mmm", "Barcode 1 Height \"4mmm\" is not a number."},
        {bar_rotate, 1, "90abc", "Barcode 1 Rotate \"90abc\" is not a number."},
        {bar_rotate, 2, "90deg", "Barcode 2 Rotate \"90deg\" is not a number."},
        {bar_rotate, 2, "1cm", "Barcode 2 Rotate \"1cm\" is not a number."},
        {bar_x, 2, "-10", ""},
        {bar_height, 2, "0.4cm", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        opa_settings s;
        apply_opa_line(s, "bar_code~1|sheet_width~210|sheet_height~297", {});
        // The cell is set after the line, because the sheet width in the line recomputes the table
        // and would overwrite it.
        s.bar_box[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.typed;
        EXPECT_EQ(opa_length_refusal(s).value_or(""), c.refusal);
        // The same table through the step, as the headless runner reads it.
        opa_settings replayed;
        // Writing the settings out and reading them back shows that the bad text survives the line
        // unchanged and is refused in the same words.
        apply_opa_line(replayed, opa_settings_line(s), {});
        marked m;
        mark(m, grey_pdf(1), replayed);
        if (*c.refusal == 0) {
            EXPECT_EQ(m.written, 1) << (m.user.messages.empty() ? "" : m.user.messages.back());
            continue;
        }
        EXPECT_EQ(m.written, 0);
        EXPECT_FALSE(fs::exists(m.dir / "job_opa.pdf"));
        EXPECT_FALSE(fs::exists(m.dir / "job_csv.csv"));
        ASSERT_EQ(m.user.messages.size(), 1u);
        EXPECT_EQ(m.user.messages[0], c.refusal);
    }
    // Unticked, the table is not read.
    opa_settings off;
    apply_opa_line(off, "bar_code~1|sheet_width~210|sheet_height~297", {});
    off.bar_box[bar_x][1] = "317,5";
    set_bar_code(off, false);
    // Set again after the untick, so the bad cell is surely in the table when the check looks,
    // whatever the untick did to it.
    off.bar_box[bar_x][1] = "317,5";
    EXPECT_FALSE(opa_length_refusal(off));
    // A height of 0.4 in is 10.16 mm: its bars reach 28.8 pt (0.4 x 72),
    // and a turn is drawn whole.
    opa_settings named;
    apply_opa_line(named, "bar_code~1|sheet_width~210|sheet_height~297", {});
    named.bar_box[bar_height][1] = "0.4in";
    named.bar_box[bar_rotate][1] = "45";
    ASSERT_FALSE(opa_length_refusal(named));
    const std::string drawn = batch_barcode(named, 1, "01-1");
    EXPECT_NE(drawn.find(" 28.8 l"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("0.7071 0.7071 -0.7071 0.7071 0 0 cm"), std::string::npos) << drawn;
}

TEST(opa_marks_engine, cnc_marks_spot_colour_and_turned_pages) {
    {
        opa_settings s;
        select_kind(s, false);
        marked m;
        // A portrait page turned by 90 degrees is shown as landscape, so the output must count as
        // 841.89 wide.
        mark(m, grey_pdf(2, "/MediaBox [0 0 595.276 841.89] /Rotate 90"), s);
        ASSERT_EQ(m.written, 1);
        const fs::path out = m.dir / "job_cnc.pdf";
        EXPECT_QPDF_CHECK_OK(out);
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0].width, 841.89, 0.01);
        const auto page = test::render_page(out, 1, 144);
        ASSERT_TRUE(page);
        // On the landscape page the typed side margin (5 mm) measures from
        // the top and the typed top margin (12.5 mm) from the sides.
        const test::rgb corner = page->darkest_near(35.43, 595.276 - 14.17, 2);
        EXPECT_LT(corner.r + corner.g + corner.b, 120);
        // The place the corner would have without the exchange must show no mark. Plain grey adds
        // up to about 384, well above the limit of 300.
        const test::rgb unexchanged = page->darkest_near(14.17, 595.276 - 35.43, 2);
        EXPECT_GT(unexchanged.r + unexchanged.g + unexchanged.b, 300);
    }
    {
        opa_settings s;
        set_opa_color(s, 1);
        marked m;
        mark(m, grey_pdf(1), s);
        ASSERT_EQ(m.written, 1);
        const fs::path out = m.dir / "job_opa.pdf";
        EXPECT_QPDF_CHECK_OK(out);
        const std::string bytes = test::read_bytes(out);
        // The search goes through the raw bytes of the file, so both entries have to stand in it
        // uncompressed.
        EXPECT_NE(bytes.find("[/Separation/Scodix/DeviceCMYK"), std::string::npos);
        EXPECT_NE(bytes.find("/ColorSpace <</OPA "), std::string::npos);
        EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
    }
}

TEST(opa_marks_engine, lzw_pages_refused_here_while_other_tools_convert_them) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 200 200]");
    const int page = b.add_page({});
    const std::string data = test::lzw_encode("0 0 m 10 10 l S").bytes;
    // The object numbered just below the page is replaced by an LZW stream, with the length taken
    // from the encoded data and not from the plain operators.
    b.set_object(page - 1, "<< /Filter /LZWDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                               data + "\nendstream");
    const std::string pdf = b.build();
    marked m;
    m.state.filters = {"FlateDecode", "LZWDecode", "ASCIIHexDecode", "ASCII85Decode"};
    mark(m, pdf, opa_settings{});
    EXPECT_EQ(m.written, 0);
    ASSERT_FALSE(m.user.messages.empty());
    EXPECT_EQ(m.user.messages.back(), "LZWDecode is an unsupported Filter");
    EXPECT_FALSE(fs::exists(m.dir / "job_opa.pdf"));
    // The engine refuses LZW without taking it out of the filter list in the shared state, where
    // other tools would miss it.
    EXPECT_EQ(m.state.filters.size(), 4u);

    // The shared list is as it was: the colour strip still converts the page.
    auto strip = tools::builtin_tools();
    // An empty strip table adds no marks, so this run succeeds or fails on reading the page alone.
    const auto replay = scripts::run_step_on_each(strip, "color_strip", "strip_box~", {m.in}, m.user);
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_QPDF_CHECK_OK(m.dir / "job_color.pdf");
}

TEST(opa_marks_engine, recorded_step_replays_to_the_same_bytes_and_keeps_the_inputs) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", grey_pdf(3));
    app_state state;
    state.run_mode = "n";
    // The script output has to be open before the run, as the step is recorded into it while the
    // tool works.
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_opa_marks_engine(state);
    opa_settings& s = tool.engine->settings();
    s.bar_code = true;
    // Plain assignment to the fields leaves the bar table as laid out. In the recorded line
    // bar_box stands after sheet_width, so on replay its cells are applied last and the computed
    // ones do not remain.
    s.sheet_width = "210";
    s.sheet_height = "297";
    s.batch_string = "LOT-";
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    // The run must leave the selected files as they were, so that a following step starts from the
    // same input.
    EXPECT_EQ(state.files, std::vector<fs::path>{dir / "job.pdf"});
    const std::string recorded = test::read_bytes(dir / "job_opa.pdf");
    const auto lines = base::split_lines(state.script_file_out.text());
    // Two lines make up the step: the tool's name and its settings. The replay below is fed with
    // just these.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "opa_marks");

    // The replay gets a fresh folder with an equal input, so nothing left by the first run can be
    // mistaken for its output.
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", grey_pdf(3));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text << "|" << user.messages.back();
    EXPECT_EQ(test::read_bytes(again / "job_opa.pdf"), recorded);
    EXPECT_EQ(test::read_bytes(again / "job_csv.csv"), test::read_bytes(dir / "job_csv.csv"));
}

}  // namespace
}  // namespace orvane
