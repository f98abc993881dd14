/*
 * Checks the colour strip step from its smallest parts up to whole runs: the PDF text drawn for
 * one row, the rules for editing, converting, refusing and recording rows, and the files the
 * engine writes. Rows are built by one helper, so a test spells out just the cells it is about.
 * The engine tests write a generated PDF into a temporary folder, give the engine its rows, run it
 * and read the output back through qpdf, pdftotext or a rendering. Many oracles are exact strings
 * or bytes, so a change of spacing or number format in the drawing shows here as well as a change
 * of meaning.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "geometry/marks.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/marks/color_strip/color_strip_drawing.h"
#include "tools/marks/color_strip/color_strip_engine.h"
#include "tools/marks/color_strip/color_strip_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The same size as the /MediaBox numbered_pdf writes, so that the rendering test can find the
// middle of its page from these two.
constexpr double a4_width = 595.276;
constexpr double a4_height = 841.89;

// Takes the type and text first because most rows set little else; the braces below put the cells
// back in the order of strip_item itself, which is also the order of a recorded row: x, y, align,
// angle, size, text, type. The defaults are what new_strip_item gives a centred row, as the
// editing test checks.
strip_item item(std::string x, std::string y, std::string type, std::string text = {},
                std::string align = "Centre", std::string angle = "0", std::string size = "12") {
    return {std::move(x),    std::move(y),    std::move(align), std::move(angle),
            std::move(size), std::move(text), std::move(type)};
}

// An empty cell gives the middle, a plain number measures from the near edge and a minus sign from
// the far one. "-10" on the A4 width is 595.276 - 28.346 = 566.930 points.
TEST(color_strip_drawing, positions_centre_measure_from_either_edge) {
    struct position_case {
        std::string cell;
        double extent;
        double expected;
    };
    // A length in millimetres is mm x 72 / 25.4 points exactly (10 mm is
    // 28.3465 pt, where two decimals made it 28.35).
    const double pt = 72 / 25.4;
    // "0" and "-0" are equal as numbers yet stand at opposite edges, so the sign has to be taken
    // from the typed text; "-0.00" must do the same. "25.4254" is 1.001 inches, 72.072 points,
    // which a rounding to two decimals would miss.
    const position_case cases[] = {
        {"", a4_width, 297.638},       {"0", a4_width, 0},
        {"-0", a4_width, 595.276},     {"-10", a4_width, a4_width - 10 * pt},
        {"-0.00", a4_width, 595.276},  {"10", a4_width, 10 * pt},
        {"abc", a4_width, 0},          {"-0", a4_height, 841.89},
        {"", a4_height, 420.945},      {"-15.00", a4_height, a4_height - 15 * pt},
        {"25.4254", a4_width, 72.072},
    };
    for (const auto& c : cases) EXPECT_NEAR(strip_position(c.cell, c.extent), c.expected, 1e-9) << c.cell;
}

// Width, size and string form are tested together because they must agree on one text: what is
// measured has to be what is drawn, or centred and right-aligned rows land off their position.
TEST(color_strip_drawing, text_width_size_and_string_form) {
    // This width returns in the fragments below: a centred "Hello" is shifted by half of it,
    // 14.455, and a right-aligned one by all of it.
    EXPECT_NEAR(strip_text_width("Hello", 12), 28.91, 1e-9);
    // A size with decimals is cut, not rounded: 12.9 gives 12.
    EXPECT_EQ(strip_text_size("12.9"), 12);
    EXPECT_EQ(strip_text_size("0"), 0);
    EXPECT_EQ(strip_text_size("x"), 0);
    // A cell that is no number is no size, never the 1 it begins with.
    EXPECT_EQ(strip_text_size("1e999999999999999999999"), 0);
    EXPECT_EQ(strip_text_size("12abc"), 0);
    // Escapes add no width: a(b)c measures as its five characters.
    EXPECT_NEAR(strip_text_width("a(b)c", 10), strip_text_width("abc", 10) + 2 * 2.96, 1e-9);
    // Brackets and backslashes delimit or escape inside a PDF string, so each takes a backslash
    // before it; left bare, an unbalanced bracket would end the string early or run it on.
    EXPECT_EQ(strip_text_string("a(b)c"), "a\\(b\\)c");
    EXPECT_EQ(strip_text_string("C:\\job"), "C:\\\\job");
    // UTF-8 goes to one byte a character in WinAnsi: e acute is E9 and the euro sign 80. A
    // character with no code there becomes "?", and the next check measures it as "?" too.
    EXPECT_EQ(strip_text_string("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xE9 \x80 ?");
    EXPECT_NEAR(strip_text_width("\xE4\xB8\xAD", 12), strip_text_width("?", 12), 1e-9);
}

TEST(color_strip_drawing, text_fragment_turns_and_aligns) {
    // The first matrix moves the origin to the row's position and the second shifts the text back
    // by half its width, so the baseline's middle falls on x = 100. With no angle, no turning
    // matrix stands between them.
    EXPECT_EQ(strip_text_fragment(item("", "", "TEXT", "Hello"), 100, 50),
              "q 1 0 0 1 100.000 50.000 cm  1 0 0 1 -14.455 0.000 cm \rBT /Tpage 12 Tf 0 Tc 0 Tw 0 0 Td "
              "(Hello)Tj ET Q\r");
    // The turn comes before the alignment shift, so the shift runs along the turned baseline; in
    // the other order the text would move sideways off its position. The matrix 0 -1 1 0 turns
    // clockwise.
    const std::string right = strip_text_fragment(item("", "", "TEXT", "Hello", "right", "90"), 0, 0);
    EXPECT_NE(right.find("0 -1 1 0 0 0 cm  1 0 0 1 -28.910 0.000 cm \r"), std::string::npos) << right;
    // Left alignment needs no shift, so neither that matrix nor its line end is written. An angle
    // of -90 turns no text here, though a target's fragment passes the same angle on to its mark.
    const std::string left = strip_text_fragment(item("", "", "TEXT", "Hi", "Left", "-90", "12.9"), 0, 0);
    EXPECT_EQ(left, "q 1 0 0 1 0.000 0.000 cm  BT /Tpage 12 Tf 0 Tc 0 Tw 0 0 Td (Hi)Tj ET Q\r");
    // At size 0 the text has no width, so the centring shift is still written but comes to 0.000.
    const std::string zero = strip_text_fragment(item("", "", "TEXT", "Hi", "Centre", "0", "0"), 0, 0);
    EXPECT_NE(zero.find("1 0 0 1 0.000 0.000 cm \rBT /Tpage 0 Tf"), std::string::npos) << zero;
}

// Each target row is compared with the geometry function for its type, called with the position
// already worked out: empty cells on a 200 by 100 page give 100, 50, and "-0" across gives 200.
// The fragment adds one line end to what the function returns.
TEST(color_strip_drawing, item_types_ignore_case_and_unknown_draw_nothing) {
    EXPECT_EQ(strip_item_fragment(item("", "", "color"), 200, 100),
              geometry::register_colord(100, 50, 0) + "\r");
    EXPECT_EQ(strip_item_fragment(item("-0", "0", "CMYK", "", "Centre", "-90"), 200, 100),
              geometry::register_cmykd(200, 0, -90) + "\r");
    EXPECT_EQ(strip_item_fragment(item("10", "", "c+cmyk"), 200, 100),
              geometry::register_ccmykd(10 * 72 / 25.4, 50, 0) + "\r");
    // A type that is not known, the empty one included, gives an empty fragment and no error;
    // "Colour" is not taken as another spelling of "Color".
    EXPECT_EQ(strip_item_fragment(item("", "", ""), 200, 100), "");
    EXPECT_EQ(strip_item_fragment(item("", "", "Colour"), 200, 100), "");
}

TEST(color_strip_drawing, page_objects_and_numbering) {
    // The source page is drawn as a form, here object 5, and its number also makes its resource
    // name, /P5. The page's own number is set afterwards and does not enter into its dictionary.
    pdf::new_page page = strip_page({40, 0}, 5, 30, 595.2756, 841.8898, {44, 0});
    page.number = 43;
    EXPECT_EQ(test::page_object_text(std::move(page)),
              "43 0 obj\r<</Type /Page /Parent 40 0 R /MediaBox [0 0 595.2756 841.8898] /TrimBox [0 0 "
              "595.2756 841.8898] /Resources <</Font "
              "<</Tpage "
              "30 0 R>> /XObject <</P5 5 0 R >>>> /Contents [44 0 R ]>>\rendobj");
    // With no rows the content draws the form alone. The name must be the one strip_page put under
    // /XObject, or the page would come out blank.
    const std::string content = strip_page_content(5, {}, 100, 100);
    EXPECT_EQ(content, "/P5 Do\r");
}

// A target's row is held at "Centre", since alignment bears on text alone: changing a row's type
// to "Color" resets it, while setting "TEXT" keeps what was chosen.
TEST(color_strip_settings, editing_rules) {
    std::vector<strip_item> rows;
    rows.push_back(new_strip_item("Centre", "Color"));
    EXPECT_EQ(rows[0], item("", "", "Color"));
    rows.push_back(new_strip_item("Right", "TEXT"));
    EXPECT_EQ(rows[1].align, "Right");
    set_strip_type(rows[1], "TEXT");
    EXPECT_EQ(rows[1].align, "Right");
    set_strip_type(rows[1], "Color");
    EXPECT_EQ(rows[1].align, "Centre");
    // Two rows stand in the list, so 2 is one past the last. An index outside the list is answered
    // with false and removes nothing, which the final count of one row confirms.
    EXPECT_FALSE(delete_strip_item(rows, 2));
    EXPECT_FALSE(delete_strip_item(rows, -1));
    EXPECT_TRUE(delete_strip_item(rows, 0));
    EXPECT_EQ(rows.size(), 1u);
}

// The endings are read in either case and with or without a space before them. Only the two
// position cells are converted: a text of "5mm" is what the row prints and must stay, and a number
// without an ending keeps its typed form.
TEST(color_strip_settings, unit_endings_become_millimetres) {
    std::vector<strip_item> rows = {item("1in", "-2cm", "Color"), item("12", "", "TEXT", "5mm"),
                                    item("-15MM", "3 in", "Color")};
    convert_strip_units(rows);
    EXPECT_EQ(rows[0].x, "25.40");
    EXPECT_EQ(rows[0].y, "-20.00");
    EXPECT_EQ(rows[1].x, "12");
    EXPECT_EQ(rows[1].y, "");
    EXPECT_EQ(rows[1].text, "5mm");
    EXPECT_EQ(rows[2].x, "-15.00");
    EXPECT_EQ(rows[2].y, "76.20");
    // The exact length a unit's name gives, not its two decimals: 1.001 in
    // is 25.4254 mm, where "25.43" stood 0.0046 mm off; a number the reader
    // cannot read whole before the name stays, to be refused as typed.
    std::vector<strip_item> exact = {item("1.001in", "0.0001cm", "Color"), item("70,5cm", "-0.5in", "Color")};
    convert_strip_units(exact);
    // Compared for equality, not nearness: the converted cell must hold enough digits to read back
    // as the same double. 0.0001 cm is 0.001 mm, which two decimals would have turned into 0.00.
    EXPECT_EQ(std::stod(exact[0].x), 1.001 * 25.4);
    EXPECT_EQ(std::stod(exact[0].y), 0.0001 * 10);
    EXPECT_EQ(exact[1].x, "70,5cm");
    EXPECT_EQ(exact[1].y, "-12.70");
    // A cell the conversion left alone is caught by this check, so the message quotes what was
    // typed and not a half-converted value.
    EXPECT_EQ(strip_position_refusal(exact).value_or(""), "Row 2 X (mm) \"70,5cm\" is not a number.");
}

// A position is one length in millimetres (after the unit endings have
// become millimetres): a cell its leading number alone would read is
// refused naming its row and heading; empty (centred) and "-0" (the far
// edge) read.
TEST(color_strip_settings, a_position_that_is_no_length_is_refused_by_row_and_heading) {
    // "1e999" is well formed but too large for a double, and is refused like a cell that is no
    // number at all. The last three cases are the ones that must pass: centred, far edge and plain
    // lengths.
    const struct {
        std::string x, y, refusal;
    } cases[] = {
        {"70,5", "10", "Row 2 X (mm) \"70,5\" is not a number."},
        {"10", "320abc", "Row 2 Y (mm) \"320abc\" is not a number."},
        {"1e999", "", "Row 2 X (mm) \"1e999\" is not a number."},
        {"", "", ""},
        {"-0", "-0", ""},
        {"-12.5", "7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + " / " + c.y);
        // The second row, counted from 1 as the list shows it.
        const std::vector<strip_item> rows = {item("5", "5", "Color"), item(c.x, c.y, "Color")};
        const auto refused = strip_position_refusal(rows);
        // The message after EXPECT_FALSE is evaluated only when the check fails, which is when the
        // optional holds a value to read.
        if (c.refusal.empty())
            EXPECT_FALSE(refused) << *refused;
        else
            EXPECT_EQ(refused.value_or(""), c.refusal);
    }
}

// A row's Angle is any number of 0 or more (an empty one none) and a TEXT
// row's Size whole points of 0 or more (an empty one 0): a cell that reads
// otherwise is refused by row and heading, never drawn at the number it
// begins with. The refusals are written out by hand.
TEST(color_strip_settings, an_angle_or_size_cell_is_read_whole_or_refused_by_row_and_heading) {
    // The column is the cell's place in a recorded row, counted from 0: 3 is the angle and 4 the
    // size. The same cells go through both where the rules differ: "0.8" is an angle but no size,
    // and an empty angle passes where an empty size is refused.
    const struct {
        int column;
        std::string typed, refusal;
    } cases[] = {
        {3, "2,5", "Row 2 Angle \"2,5\" is not a number."},
        {3, "0.8", ""},
        {3, "abc", "Row 2 Angle \"abc\" is not a number."},
        {3, "1e999", "Row 2 Angle \"1e999\" is not a number."},
        {3, "-5", "Row 2 Angle \"-5\" is less than 0."},
        {3, "", ""},
        {4, "2,5", "Row 2 Size \"2,5\" is not a whole number."},
        {4, "0.8", "Row 2 Size \"0.8\" is not a whole number."},
        {4, "abc", "Row 2 Size \"abc\" is not a whole number."},
        {4, "1e999", "Row 2 Size \"1e999\" is not a whole number."},
        {4, "-5", "Row 2 Size \"-5\" is not more than 0."},
        // A text at size 0 prints nothing: it was written "0 Tf".
        {4, "0", "Row 2 Size \"0\" is not more than 0."},
        {4, "", "Row 2 Size is empty."},
        {4, "12abc", "Row 2 Size \"12abc\" is not a whole number."},
    };
    const auto tools = tools::builtin_tools();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strip_headings[c.column]) + " \"" + c.typed + "\"");
        // The first row is a sound target, so a refusal has to pass over it and name row 2. The
        // second is a TEXT row, for which a size matters.
        std::vector<strip_item> rows = {item("5", "5", "Color"), item("20", "20", "TEXT", "Hi")};
        rows[1].cell(c.column) = c.typed;
        const auto refused = strip_position_refusal(rows);
        if (!c.refusal.empty()) {
            // For a refused cell the message is all there is to check; the rest of the loop runs
            // the step, and only the angles "0.8" and "" get that far.
            EXPECT_EQ(refused.value_or(""), c.refusal);
            continue;
        }
        EXPECT_FALSE(refused) << *refused;
        // What reads whole is drawn as that number: the same bytes as the
        // step with the number written out plainly.
        const color_strip_settings s{rows};
        std::vector<strip_item> plain = rows;
        // Another spelling of the same number: "0" for an empty angle and ".8" for "0.8". Had the
        // cell been read only up to its point, "0.8" would be drawn at 0 and the two outputs would
        // differ.
        plain[1].cell(c.column) = c.typed.empty() ? "0" : c.typed == "0.8" ? ".8" : c.typed;
        const color_strip_settings p{plain};
        std::vector<std::string> written;
        // Each line runs in a folder of its own with the same file name and content, so the rows'
        // spelling is the one thing that can make the bytes differ.
        for (const std::string& line : {color_strip_settings_line(s), color_strip_settings_line(p)}) {
            test::temp_folder dir;
            test::write_bytes(dir / "in.pdf", test::simple_pdf(1));
            test::recording_user_port user;
            const auto run = scripts::run_step_on_each(tools, "color_strip", line, {dir / "in.pdf"}, user);
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << (user.messages.empty() ? "" : user.messages.front());
            EXPECT_QPDF_CHECK_OK(dir / "in_color.pdf");
            written.push_back(test::read_bytes(dir / "in_color.pdf"));
        }
        EXPECT_EQ(written[0], written[1]);
    }
}

TEST(color_strip_settings, record_both_ways) {
    color_strip_settings s;
    s.rows = {item("10.00", "", "Color"), item("", "-15.00", "TEXT", "Job 12", "Left", "90", "8")};
    const std::string line = color_strip_settings_line(s);
    // Seven cells a row, the rows run together with no mark between them, so a reader finds each
    // row by counting. An empty cell is written "*" to keep its place.
    EXPECT_EQ(line, "strip_box~10.00|*|Centre|0|12|*|Color|*|-15.00|Left|90|8|Job 12|TEXT");
    color_strip_settings back;
    // Starts with a row already in the list, to show that applying a line replaces the rows and
    // does not add to them.
    back.rows = {item("x", "y", "z")};
    apply_color_strip_line(back, line, {});
    EXPECT_EQ(back.rows, s.rows);
    EXPECT_EQ(color_strip_settings_line({}), "strip_box~");

    // The name before the first "~" is not checked here, and what follows a second "~" is dropped.
    // The nine cells make one full row and one of two cells, whose remaining five are left empty
    // and not filled with the usual "Centre", 0 and 12.
    apply_color_strip_line(back, "anything~1|2|Left|0|12|*|TEXT|3|4~ignored|x", {});
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[1], item("3", "4", "", "", "", "", ""));
    apply_color_strip_line(back, "strip_box~", {});
    EXPECT_TRUE(back.rows.empty());
    apply_color_strip_line(back, "no separator", {});
    EXPECT_TRUE(back.rows.empty());

    // Variables are put in before the split.
    apply_color_strip_line(back, "strip_box~*|*|Centre|0|12|Job {job}|TEXT", [](std::string_view v) {
        std::string out(v);
        const auto at = out.find("{job}");
        if (at != std::string::npos) out.replace(at, 5, "12");
        return out;
    });
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0].text, "Job 12");
}

// A TEXT item printing "*" (the mark of an empty cell) or a backslash comes
// back from the step and the settings file; lines without the escapes read
// as before, a "*" there an empty cell.
TEST(color_strip_settings, text_cells_come_back_as_typed) {
    test::temp_folder dir;
    color_strip_settings s;
    s.rows = {item("", "", "TEXT", "*", "Left"), item("5", "", "TEXT", "C:\\*", "Left")};
    const std::string line = color_strip_settings_line(s);
    // A cell that is just "*" is written with a backslash before it, and a backslash is doubled;
    // the "*" after "C:\" needs no escape, as it is not the whole cell. The lone backslash at the
    // very end marks the line as one that uses escapes.
    EXPECT_EQ(line, "strip_box~*|*|Left|0|12|\\*|TEXT|5|*|Left|0|12|C:\\\\*|TEXT|\\");
    color_strip_settings back;
    apply_color_strip_line(back, line, {});
    EXPECT_EQ(back.rows, s.rows);
    // Saving and loading return a message only when they fail, so an empty result is success.
    ASSERT_FALSE(save_color_strip_file(dir.path() / "strip.txt", s));
    color_strip_settings loaded;
    ASSERT_FALSE(load_color_strip_file(dir.path() / "strip.txt", loaded, {}));
    EXPECT_EQ(loaded.rows, s.rows);

    // The same cells without the closing backslash: "*" is now an empty cell and both backslashes
    // after "C:" belong to the text.
    apply_color_strip_line(back, "strip_box~*|*|Left|0|12|*|TEXT|5|*|Left|0|12|C:\\\\*|TEXT", {});
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].text, "");
    EXPECT_EQ(back.rows[1].text, "C:\\\\*");
}

TEST(color_strip_settings, settings_file_saved_atomically_and_checked_on_load) {
    test::temp_folder dir;
    color_strip_settings s;
    s.rows = {item("1", "2", "CMYK")};
    ASSERT_FALSE(save_color_strip_file(dir / "Color_Strip_Data.txt", s));
    // The file is the step's name on one line and its recorded line on the next, both ended by CR
    // LF.
    EXPECT_EQ(test::read_bytes(dir / "Color_Strip_Data.txt"),
              "color_strip\r\nstrip_box~1|2|Centre|0|12|*|CMYK\r\n");
    color_strip_settings back;
    EXPECT_FALSE(load_color_strip_file(dir / "Color_Strip_Data.txt", back, {}));
    EXPECT_EQ(back.rows, s.rows);

    // The heading is matched in any case, and a file with LF line ends loads too.
    test::write_bytes(dir / "upper.txt", "COLOR_STRIP\nstrip_box~5|*|*|*|*|*|TEXT\n");
    EXPECT_FALSE(load_color_strip_file(dir / "upper.txt", back, {}));
    EXPECT_EQ(back.rows[0].x, "5");

    // A space after the name, another step's name and an empty file are each refused. The list
    // must come through untouched: x is still the "5" loaded from the file before.
    for (const char* bad : {"color_strip \nstrip_box~1|2\n", "page_labels\nstrip_box~1\n", ""}) {
        test::write_bytes(dir / "bad.txt", bad);
        EXPECT_EQ(load_color_strip_file(dir / "bad.txt", back, {}).value_or(""), "Invalid file.") << bad;
        EXPECT_EQ(back.rows[0].x, "5");
    }
    EXPECT_EQ(load_color_strip_file(dir / "missing.txt", back, {}).value_or(""),
              "Unable to open missing.txt");
    // The folder does not exist, so the write fails and the message names the file without its
    // path.
    const auto unwritable = save_color_strip_file(dir / "no_folder" / "x.txt", s);
    ASSERT_TRUE(unwritable);
    EXPECT_NE(unwritable->find("Unable to write x.txt"), std::string::npos);
}

// A file whose highest object number is `highest` (the font its text is set
// in), with `pages` pages.
std::string numbered_pdf(int pages, int highest, const std::string& catalog_extra = {}) {
    // The pages carry no font of their own: /F1 and the page size are inherited from the root of
    // the page tree, which is filled in last, once the font's number is known.
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.content = "BT /F1 12 Tf 20 100 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        b.add_page(p);
    }
    b.set_catalog_extra(catalog_extra);
    // Numbers are taken one after another and filled until one reaches `highest`, which the font
    // then gets. If the pages have already used up that many, the first number taken is past it,
    // no filler is written and the font stands there.
    int n = 0;
    while ((n = b.reserve()) < highest) b.set_object(n, "<< /Filler " + std::to_string(n) + " >>");
    b.set_object(n, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.set_root_attributes("/MediaBox [0 0 595.276 841.89] /Resources << /Font << /F1 " + std::to_string(n) +
                          " 0 R >> >>");
    return b.build();
}

// Keeps the temporary folder together with the paths inside it, so a test can go on reading both
// files after the run. `written` is the count the run reports.
struct stripped {
    test::temp_folder dir;
    test::recording_user_port user;
    fs::path in, out;
    int written = 0;
};

// One whole run of the engine on one file, always named job.pdf so that two runs can be compared
// byte for byte. The rows are put straight into the engine's settings, without passing through a
// recorded line.
void strip(stripped& s, const std::string& pdf, std::vector<strip_item> rows, bool ignore_bookmarks = false) {
    s.in = s.dir / "job.pdf";
    s.out = s.dir / "job_color.pdf";
    test::write_bytes(s.in, pdf);
    app_state state;
    state.files = {s.in};
    state.ignore_bookmarks = ignore_bookmarks;
    auto tool = make_color_strip_engine(state);
    tool.engine->settings().rows = std::move(rows);
    test::recording_opener opener;
    s.written = run_tool(tool.description, *tool.engine, state, s.user, opener).written;
}

// Files whose last numbers sit past their pages (fillers, then the font
// their text is set in): the output numbers its objects from one with no
// gap, hangs each page from the catalog's tree with a content stream of its
// own that draws the page it came from, sets the strips' text in the one
// embedded font (and holds none where no strip sets text), and is written
// the same each time.
TEST(color_strip_engine, objects_are_numbered_from_one_without_gaps) {
    for (const int pages : {1, 3}) {
        SCOPED_TRACE(std::to_string(pages) + " pages");
        const std::string pdf = numbered_pdf(pages, 10);
        const std::vector<strip_item> rows = {item("10", "10", "TEXT", "Job 1")};
        stripped s;
        strip(s, pdf, rows);
        ASSERT_EQ(s.written, 1) << (s.user.messages.empty() ? "" : s.user.messages.back());
        EXPECT_EQ(s.user.messages, std::vector<std::string>{"job_color.pdf file created."});
        EXPECT_QPDF_CHECK_OK(s.out);
        EXPECT_EQ(test::numbering_faults(s.out), std::vector<std::string>{});
        const auto doc = test::qpdf_json_pages(s.out);
        ASSERT_TRUE(doc);
        const auto sheets = test::qpdf_pages(*doc);
        ASSERT_EQ(sheets.size(), static_cast<std::size_t>(pages));
        EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
        EXPECT_TRUE(test::numbered_in_page_order(*doc));
        // Only the strips' font may stand in the page's own resources; the source's Helvetica
        // belongs to the form that draws the old page. Every later page must name this same font
        // object, so the font is embedded once.
        const auto font = test::page_resources(*doc, 1, "/Font");
        ASSERT_EQ(font.size(), 1u);
        EXPECT_EQ(test::qpdf_object(*doc, font[0].ref)["/Subtype"].text, "/TrueType");
        EXPECT_NE(test::embedded_font_file(*doc, font[0].ref), "");
        std::vector<std::string> contents;
        for (int k = 1; k <= pages; ++k) {
            SCOPED_TRACE("page " + std::to_string(k));
            const auto& page = test::qpdf_object(*doc, sheets[k - 1]);
            EXPECT_EQ(test::page_resources(*doc, k, "/Font"), font);
            ASSERT_EQ(page["/Contents"].items.size(), 1u);
            const std::string content = page["/Contents"].items[0].text;
            EXPECT_FALSE(test::qpdf_stream_dictionary(*doc, content).is_null());
            // No earlier page may have used this content stream: a shared one would draw the same
            // source page twice.
            EXPECT_EQ(std::count(contents.begin(), contents.end(), content), 0);
            contents.push_back(content);
            const auto forms = test::page_resources(*doc, k, "/XObject");
            ASSERT_EQ(forms.size(), 1u);
            // Ties output page k to source page k through the text in its form, which a check of
            // the structure alone would not show.
            EXPECT_NE(test::stream_data(s.out, forms[0].ref).find("(Page " + std::to_string(k) + ")"),
                      std::string::npos);
        }
        // A second run in another folder, so neither the folder's path nor the moment of writing
        // may find its way into the output.
        stripped again;
        strip(again, pdf, rows);
        EXPECT_EQ(test::read_bytes(again.out), test::read_bytes(s.out));
        stripped bare;
        strip(bare, pdf, {});
        ASSERT_EQ(bare.written, 1);
        EXPECT_QPDF_CHECK_OK(bare.out);
        EXPECT_EQ(test::numbering_faults(bare.out), std::vector<std::string>{});
        const auto bare_doc = test::qpdf_json_pages(bare.out);
        ASSERT_TRUE(bare_doc);
        EXPECT_TRUE(test::page_resources(*bare_doc, 1, "/Font").empty());
    }
}

TEST(color_strip_engine, every_form_of_file_gets_its_strips) {
    const std::string classic = numbered_pdf(2, 12);
    for (const auto form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        stripped s;
        // The text holds brackets and a backslash, to be read back by pdftotext as typed. It
        // stands 20 mm from the left and, by the minus sign, 20 mm below the top.
        strip(s, test::to_form(classic, form),
              {item("", "", "Color"), item("20", "-20", "TEXT", "Sheet (A) \\ 1", "Left")});
        ASSERT_EQ(s.written, 1) << (s.user.messages.empty() ? "" : s.user.messages.back());
        EXPECT_QPDF_CHECK_OK(s.out);
        const std::string text = test::run_program({"pdftotext", s.out.string(), "-"}).output;
        EXPECT_NE(text.find("Sheet (A) \\ 1"), std::string::npos) << text;
        EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
    }
}

TEST(color_strip_engine, color_strip_prints_solid_and_half_cyan_beside_its_target) {
    stripped s;
    strip(s, numbered_pdf(1, 6), {item("", "", "Color")});
    ASSERT_EQ(s.written, 1);
    const auto page = test::render_page(s.out, 1, 144);
    ASSERT_TRUE(page);
    // The empty cells centre the mark, so the samples are taken from the middle of the page: 19 mm
    // to the left lies in solid cyan, 7 mm to the right in half cyan, and 10 mm above is bare
    // paper. Ranges are used because the RGB given for cyan depends on the renderer.
    const double cx = a4_width / 2, cy = a4_height / 2, mm = 72 / 25.4;
    const test::rgb solid = page->at_point(cx - 19 * mm, cy);
    EXPECT_LT(solid.r, 30);
    EXPECT_GT(solid.g, 140);
    EXPECT_GT(solid.b, 200);
    const test::rgb half = page->at_point(cx + 7 * mm, cy);
    EXPECT_GT(half.r, 100);
    EXPECT_LT(half.r, 220);
    EXPECT_GT(half.b, 200);
    const test::rgb paper = page->at_point(cx, cy + 10 * mm);
    EXPECT_GT(paper.r + paper.g + paper.b, 740);
}

// The turn is on the page tree's root, so the step has to look past the page to find it. Shown,
// the 400 by 200 page is 200 wide and 400 high with the square at its top left; a turn that is
// lost, doubled or reversed would move the square or swap the sides.
TEST(color_strip_engine, inherited_quarter_turn_turns_content_and_box_alike) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 400 200] /Rotate 90");
    test::page_spec p;
    p.content = "0 0 0 rg 0 0 50 50 re f";  // a black square in the lower-left corner
    b.add_page(p);
    stripped s;
    strip(s, b.build(), {});
    ASSERT_EQ(s.written, 1);
    EXPECT_QPDF_CHECK_OK(s.out);
    const auto in = test::render_page(s.in, 1);
    const auto out = test::render_page(s.out, 1);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(out->width, in->width);
    EXPECT_EQ(out->height, in->height);
    EXPECT_EQ(out->pixels, in->pixels);
}

TEST(color_strip_engine, bookmarks_follow_their_pages_or_go_when_ignored) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 300 300]");
    b.add_page({});
    const int second = b.add_page({});
    // Both numbers are reserved before either object is written, because the outline and its entry
    // refer to each other.
    const int outlines = b.reserve();
    const int entry = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(entry) + " 0 R /Last " +
                               std::to_string(entry) + " 0 R /Count 1 >>");
    b.set_object(entry, "<< /Title (Two) /Parent " + std::to_string(outlines) + " 0 R /Dest [" +
                            std::to_string(second) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R /StructTreeRoot 99 0 R");
    const std::string pdf = b.build();
    {
        stripped s;
        strip(s, pdf, {});
        ASSERT_EQ(s.written, 1);
        EXPECT_QPDF_CHECK_OK(s.out);
        const auto json = test::run_program({"qpdf", "--json", "--json-key=outlines", s.out.string()}).output;
        // qpdf counts pages from 1 here, so the entry must still lead to the second page although
        // the output's pages are new objects. The structure tree is not carried over.
        EXPECT_NE(json.find("\"destpageposfrom1\": 2"), std::string::npos) << json;
        EXPECT_EQ(test::read_bytes(s.out).find("/StructTreeRoot"), std::string::npos);
    }
    {
        stripped s;
        strip(s, pdf, {}, true);
        ASSERT_EQ(s.written, 1);
        EXPECT_QPDF_CHECK_OK(s.out);
        const std::string bytes = test::read_bytes(s.out);
        EXPECT_EQ(bytes.find("/Outlines " + std::to_string(outlines)), std::string::npos);
    }
}

// The count is of the files written, the file refused told apart.
TEST(color_strip_engine, failed_files_are_dropped_and_the_count_is_of_the_files_written) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", numbered_pdf(1, 6));
    test::write_bytes(dir / "b.pdf", "not a pdf");
    test::write_bytes(dir / "c.pdf", numbered_pdf(2, 8));
    app_state state;
    // The bad file stands between two good ones, to show that a failure does not stop the files
    // after it.
    state.files = {dir / "a.pdf", dir / "b.pdf", dir / "c.pdf"};
    state.run_mode = "r";
    auto tool = make_color_strip_engine(state);
    tool.engine->settings().rows = {item("1in", "-2cm", "Color")};
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 2);
    // After the run the list holds the outputs in place of the inputs, with the failed file left
    // out.
    EXPECT_EQ(state.files, (std::vector<fs::path>{dir / "a_color.pdf", dir / "c_color.pdf"}));
    EXPECT_EQ(user.messages.back(),
              "Colour registration marks added to 2 files.\r1 of the 3 files was not written.");
    EXPECT_FALSE(fs::exists(dir / "b_color.pdf"));
    // The conversion changes the engine's own rows, which this run keeps: what was typed as 1in
    // now stands as 25.40.
    EXPECT_EQ(tool.engine->settings().rows[0].x, "25.40");
    EXPECT_EQ(tool.engine->settings().rows[0].y, "-20.00");
}

TEST(color_strip_engine, a_refused_position_writes_nothing_and_a_unit_name_is_its_exact_length) {
    // Returns the bytes of the output, or an empty string when none was written, and hands back
    // the messages through `said`. The input is the same each time, so the outputs differ only by
    // the cell.
    auto run_with = [](const std::string& x, std::vector<std::string>& said) {
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", numbered_pdf(1, 9));
        app_state state;
        state.files = {dir / "job.pdf"};
        auto tool = make_color_strip_engine(state);
        tool.engine->settings().rows = {item(x, "", "Color")};
        test::recording_user_port user;
        test::recording_opener opener;
        run_tool(tool.description, *tool.engine, state, user, opener);
        said = user.messages;
        return fs::exists(dir / "job_color.pdf") ? test::read_bytes(dir / "job_color.pdf") : std::string();
    };
    std::vector<std::string> said;
    EXPECT_TRUE(run_with("70,5", said).empty());
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Row 1 X (mm) \"70,5\" is not a number.");
    std::vector<std::string> said_cm, said_mm;
    // "2cm" becomes "20.00" and "20" stays as typed, yet both must be drawn at the same place and
    // give the same bytes.
    const std::string cm = run_with("2cm", said_cm), mm = run_with("20", said_mm);
    ASSERT_FALSE(cm.empty());
    EXPECT_EQ(cm, mm);
    // Not the 2 mm its leading number is.
    EXPECT_NE(cm, run_with("2", said));
}

TEST(color_strip_engine, recorded_step_replays_to_the_same_bytes_and_empties_the_list) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", numbered_pdf(3, 9));
    app_state state;
    // With a script file open the run also records its step there, and in this mode the rows are
    // cleared once it is done; the run in mode "r" above keeps them.
    state.run_mode = "n";
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_color_strip_engine(state);
    tool.engine->settings().rows = {item("1in", "", "C+CMYK", "", "Centre", "30"),
                                    item("-0", "-2cm", "TEXT", "Proof", "Right")};
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    EXPECT_TRUE(tool.engine->settings().rows.empty());
    const std::string recorded = test::read_bytes(dir / "job_color.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_color.pdf");

    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "color_strip");
    // The record holds the converted lengths, not the typed units, so a replay has nothing left to
    // convert. "-0" is kept as text, since written as a plain 0 it would move to the near edge.
    EXPECT_EQ(lines[1],
              "strip_box~25.40|*|Centre|30|12|*|C+CMYK|-0|-20.00|Right|0|12|Proof|TEXT|pref_unit~mm");
    test::temp_folder again;
    // Same name and content as the first input, so the replay can differ only if the recorded line
    // failed to carry something the engine's rows held.
    test::write_bytes(again / "job.pdf", numbered_pdf(3, 9));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_EQ(test::read_bytes(again / "job_color.pdf"), recorded);
}

}  // namespace
}  // namespace orvane
