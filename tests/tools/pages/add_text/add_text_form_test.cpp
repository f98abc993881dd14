// The add text form's rules, without a window: lengths with units, the
// alignment that follows X and the leading, the digits, the colour and
// opacity pairs, the page selection, the data file and the replayed line.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/add_text/add_text_form.h"

namespace orvane {
namespace {

// The tests read s and v directly to see what the form wrote, so the form must work on these two
// objects. They are declared before form because members are built in declaration order. The
// constructor also calls open(), so a test starts from the opened state and not from bare
// defaults.
struct fixture {
    add_text_settings s;
    add_text_view v;
    add_text_form form;
    explicit fixture(geometry::unit u = geometry::unit::mm) : form(s, v, u) { form.open(); }
};

// Stroke row 11 goes with a zero colour, zero opacity and zero width, and both stroke controls
// start disabled.
TEST(add_text_form, opening_state) {
    fixture f;
    EXPECT_EQ(f.s.stroke_color_picker, 11);
    EXPECT_EQ(f.s.stroke_col, "0 0 0 0");
    EXPECT_EQ(f.s.stroke_opacity, "0");
    EXPECT_EQ(f.s.stroke_width, "0");
    EXPECT_FALSE(f.v.stroke_opacity_enabled);
    EXPECT_FALSE(f.v.stroke_width_enabled);
    EXPECT_EQ(f.v.stroke_slider, 0);
    EXPECT_EQ(f.s.odd_even, add_text_pages::all);
    EXPECT_EQ(f.s.pg_no, "All");
    EXPECT_FALSE(f.v.pg_no_enabled);
    EXPECT_FALSE(f.v.pg_qty_enabled);
    EXPECT_TRUE(f.v.first_page_visible);
    EXPECT_EQ(f.s.prefix_text, "Page ");
    EXPECT_EQ(f.v.focus, "num_start");
    EXPECT_EQ(f.s.text_col, "0 0 0 1");
    EXPECT_EQ(f.s.fill_opacity, "100");
    EXPECT_EQ(f.v.fill_slider, 100);
    EXPECT_TRUE(f.v.field_visible);
}

// The typed text picks the alignment: empty gives 1, a leading minus gives 2, anything else 0.
// "-0" counts as negative because of its sign, and "mm" gives 0 although the field it leaves is
// empty, so the alignment can't be worked out from the converted field.
TEST(add_text_form, x_and_alignment) {
    struct row {
        const char* typed;
        const char* field;
        int align;
    };
    for (const row& r : {row{"1in", "25.40", 0}, row{"-2cm", "-20.00", 2}, row{"-0", "-0", 2}, row{"", "", 1},
                         row{"mm", "", 0}, row{"abc", "abc", 0}, row{"12", "12", 0}}) {
        fixture f;
        // A value already in place makes the rows that expect an empty field prove that it was
        // cleared.
        f.s.p_x = "5";
        f.form.set_p_x(r.typed);
        EXPECT_EQ(f.s.p_x, r.field) << r.typed;
        EXPECT_EQ(f.s.text_align, r.align) << r.typed;
    }
    // Lengths are converted to the form's own unit, so 25.4 mm becomes 1.00 where the form works
    // in inches.
    fixture inches(geometry::unit::in);
    inches.form.set_p_x("25.4mm");
    EXPECT_EQ(inches.s.p_x, "1.00");
}

TEST(add_text_form, y_kern_and_leading) {
    fixture f;
    // Alignment 0 is set first so that "-1in" in Y would show up if Y moved the alignment the way
    // X does.
    f.form.set_text_align(0);
    for (const auto& [typed, field] : std::vector<std::pair<std::string, std::string>>{
             {"5MM", "5.00"}, {"5 mm", "5.00"}, {"-1in", "-25.40"}}) {
        f.form.set_p_y(typed);
        EXPECT_EQ(f.s.p_y, field);
    }
    EXPECT_EQ(f.s.text_align, 0);
    // A bare number stays as typed, while one with a unit is rewritten with two decimals: 0.1 in
    // is 2.54 mm.
    f.form.set_p_kern("2");
    EXPECT_EQ(f.s.p_kern, "2");
    f.form.set_p_kern("0.1in");
    EXPECT_EQ(f.s.p_kern, "2.54");

    // Unlike X, a leading of "mm" ends as empty and centres the text. A negative leading sets 2,
    // and a positive one leaves the alignment as it was, which is why 0 is set again before the
    // last two checks.
    f.form.set_p_lead("3");
    f.form.set_p_lead("mm");
    EXPECT_EQ(f.s.p_lead, "");
    EXPECT_EQ(f.s.text_align, 1);
    f.form.set_p_lead("-3");
    EXPECT_EQ(f.s.text_align, 2);
    f.form.set_text_align(0);
    f.form.set_p_lead("3");
    EXPECT_EQ(f.s.text_align, 0);
    f.form.set_p_lead("-0");
    EXPECT_EQ(f.s.text_align, 0);  // "-0" is not negative here
}

// The digit count grows to the length of a numeric start, so "001" raises 1 to 3, but "12" doesn't
// lower 4 to 2. A start that is no number leaves the count alone, and a negative count becomes 0.
TEST(add_text_form, digits_follow_the_start_number) {
    struct row {
        const char* digits;
        const char* start;
        const char* after;
    };
    for (const row& r : {row{"1", "001", "3"}, row{"4", "12", "4"}, row{"4", "", ""}, row{"-1", "", "0"},
                         row{"1", "Data", "1"}}) {
        fixture f;
        // Digits are written straight into the settings, so set_num_start is the one handler under
        // test here.
        f.s.digits = r.digits;
        f.form.set_num_start(r.start);
        EXPECT_EQ(f.s.digits, r.after) << r.start;
    }
}

TEST(add_text_form, colours_and_opacities) {
    fixture f;
    f.form.set_text_color(11);
    EXPECT_EQ(f.s.fill_opacity, "0");
    EXPECT_FALSE(f.v.fill_opacity_enabled);
    EXPECT_EQ(f.v.fill_slider, 0);
    // Leaving row 11 brings the opacity back to 100 and enables its control again; the 0 written
    // on entering the row doesn't stick.
    f.form.set_text_color(2);
    EXPECT_EQ(f.s.text_col, "0 1 1 0");
    EXPECT_EQ(f.s.fill_opacity, "100");
    EXPECT_TRUE(f.v.fill_opacity_enabled);

    f.form.set_stroke_color(4);
    EXPECT_EQ(f.s.stroke_col, "1 1 0 0");
    EXPECT_EQ(f.s.stroke_width, "0.25");
    EXPECT_EQ(f.s.stroke_opacity, "100");
    // The typed 2 differs from the width that a colour change writes, so the next check can tell a
    // reset from a value left alone.
    f.s.stroke_width = "2";
    f.form.set_stroke_color(2);
    EXPECT_EQ(f.s.stroke_width, "0.25");  // every colour change resets the width
    f.form.set_stroke_color(12);          // no row: nothing changes
    EXPECT_EQ(f.s.stroke_color_picker, 2);

    // Text and slider drive each other: the slider takes the whole part of the text, 37 for 37.9,
    // and moving the slider rewrites the text.
    f.form.set_fill_opacity("37.9");
    EXPECT_EQ(f.v.fill_slider, 37);
    f.form.set_fill_slider(80);
    EXPECT_EQ(f.s.fill_opacity, "80");
    f.form.set_fill_opacity("abc");
    EXPECT_EQ(f.v.fill_slider, 0);
    // A text that is no number moves the slider to 0, never to the 2 it
    // begins with; the field keeps it for the run to refuse.
    for (const char* typed : {"2,5", "2abc", "1e999"}) {
        f.form.set_stroke_opacity(typed);
        EXPECT_EQ(f.v.stroke_slider, 0) << typed;
        EXPECT_EQ(f.s.stroke_opacity.text(), typed);
    }
}

TEST(add_text_form, page_selection_and_page_list) {
    fixture f;
    f.form.set_odd_even(add_text_pages::even);
    EXPECT_FALSE(f.v.first_page_visible);
    EXPECT_EQ(f.s.pg_no, "Even");
    EXPECT_FALSE(f.v.pg_no_enabled);
    f.form.set_odd_even(add_text_pages::selected);
    EXPECT_EQ(f.s.pg_no, "1");
    EXPECT_TRUE(f.v.pg_no_enabled);
    EXPECT_TRUE(f.v.pg_qty_enabled);
    EXPECT_EQ(f.v.focus, "pg_no");
    EXPECT_FALSE(f.v.first_page_visible);
    // A quantity is put in place so that the switch to facing pages can be seen to clear it.
    f.s.pg_qty = "4";
    f.form.set_pg_no("r");
    EXPECT_EQ(f.s.pg_no, "Right,Left");
    EXPECT_EQ(f.s.pg_qty, "");
    EXPECT_FALSE(f.v.pg_qty_enabled);
    // A single letter expands to the full pair in either case, "r" to Right,Left and "T" to
    // Bottom,Top. The quantity control is enabled for the single page "3" but not for the range
    // "2-4".
    f.form.set_pg_no("T");
    EXPECT_EQ(f.s.pg_no, "Bottom,Top");
    f.form.set_pg_no("3");
    EXPECT_TRUE(f.v.pg_qty_enabled);
    f.form.set_pg_no("2-4");
    EXPECT_FALSE(f.v.pg_qty_enabled);

    f.form.set_odd_even(add_text_pages::all);
    EXPECT_TRUE(f.v.first_page_visible);
    f.s.first_page = true;
    f.form.set_odd_even(add_text_pages::odd);
    EXPECT_TRUE(f.s.first_page);  // between All and Odd the tick stays
}

TEST(add_text_form, data_file_examples) {
    {
        fixture f;
        // Without a page column the three records become the quantity, and the selection moves to
        // page 1, the page to repeat for them.
        f.form.load_data(std::vector<std::string>{"A", "B", "C"});
        EXPECT_EQ(f.s.records.size(), 3u);
        EXPECT_EQ(f.s.pg_qty, "3");
        EXPECT_TRUE(f.v.pg_qty_enabled);
        EXPECT_EQ(f.s.field, "1");
        EXPECT_TRUE(f.v.field_visible);
        EXPECT_EQ(f.s.odd_even, add_text_pages::selected);
        EXPECT_FALSE(f.v.first_page_visible);
        EXPECT_EQ(f.s.pg_no, "1");
        EXPECT_TRUE(f.v.pg_no_enabled);
        EXPECT_EQ(f.v.focus, "prefix_text");
    }
    {
        fixture f;
        // With column 1 named as the page column, its values become the page list "3,5" and the
        // text field moves on to column 2. The quantity is emptied, because the list already says
        // which pages are used.
        f.s.d_page = "1";
        f.form.load_data(std::vector<std::string>{"3\tX", "5\tY"});
        EXPECT_EQ(f.s.field, "2");
        EXPECT_EQ(f.s.pg_no, "3,5");
        EXPECT_FALSE(f.v.pg_no_enabled);
        EXPECT_EQ(f.s.pg_qty, "");
        EXPECT_EQ(f.s.odd_even, add_text_pages::selected);
    }
    {
        fixture f;  // a heading line is a record; its page value enters the list
        f.s.d_page = "1";
        // Empty lines stay as records and leave empty entries in the list, so list positions and
        // record positions still match.
        f.form.load_data(std::vector<std::string>{"Page\tName", "", "4\tB", "", "6\tD"});
        EXPECT_EQ(f.s.records.size(), 5u);
        EXPECT_EQ(f.s.pg_no, "Page,,4,,6");
    }
    {
        fixture f;  // an empty first record: no field
        f.form.load_data(std::vector<std::string>{"", "x"});
        EXPECT_FALSE(f.v.field_visible);
        EXPECT_EQ(f.s.field, "");
        EXPECT_EQ(f.s.pg_qty, "2");
    }
    {
        fixture f;
        f.form.load_data(std::vector<std::string>{"A"});
        // A cancelled load and clear_data both drop the records, but the cancelled load leaves the
        // quantity at "1" while clear_data empties quantity and field. Neither puts the page list
        // back to "All".
        f.form.load_data(std::nullopt);  // cancelled: records dropped, texts stay
        EXPECT_TRUE(f.s.records.empty());
        EXPECT_EQ(f.s.pg_qty, "1");
        EXPECT_EQ(f.v.focus, "num_start");
        f.form.load_data(std::vector<std::string>{"A"});
        f.form.clear_data();
        EXPECT_TRUE(f.s.records.empty());
        EXPECT_EQ(f.s.pg_qty, "");
        EXPECT_EQ(f.s.field, "");
        EXPECT_EQ(f.s.pg_no, "1");
    }
}

TEST(add_text_form, reading_the_data_file) {
    test::temp_folder dir;
    // The literal is split after the byte order mark because the "a" that follows is a hex digit
    // and would be read as part of the \xBF escape. The bytes mix CRLF, CR and LF, each of which
    // ends a record; the last one adds no empty record.
    test::write_bytes(dir / "d.txt",
                      "\xEF\xBB\xBF"
                      "a\tb\r\nc\rd\n");
    const auto read = read_add_text_data(dir / "d.txt");
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(read.records, (std::vector<std::string>{"a\tb", "c", "d"}));
    const auto missing = read_add_text_data(dir / "none.txt");
    EXPECT_TRUE(missing.records.empty());
    EXPECT_FALSE(missing.message.empty());
    std::string many;
    // The loop includes its upper bound, so it writes 100001 records, one over the limit. The file
    // is then refused whole, not cut down to the limit.
    for (int i = 0; i <= 100'000; ++i) many += "x\n";
    test::write_bytes(dir / "many.txt", many);
    const auto refused = read_add_text_data(dir / "many.txt");
    EXPECT_TRUE(refused.records.empty());
    EXPECT_EQ(refused.message, "The data file holds more than 100000 records.");
}

TEST(add_text_form, hidden_gradient_handlers) {
    fixture f;
    f.form.set_text_color(2);
    // One stop isn't yet a gradient, so the type choice stays disabled. The second stop turns on
    // linear with angle 0 and takes the text colour current at that moment.
    f.form.gradient_add();
    EXPECT_FALSE(f.form.gradient().types_enabled());
    EXPECT_EQ(f.s.gradient.size(), 1u);
    f.form.set_text_color(4);
    f.form.gradient_add();
    EXPECT_TRUE(f.s.linear);
    EXPECT_EQ(f.s.ang_rad, "0");
    EXPECT_EQ(f.s.gradient.size(), 2u);
    EXPECT_EQ(f.s.gradient[1].color, "1 1 0 0");
    f.form.set_ang_menu(1);
    EXPECT_EQ(f.s.ang_rad, "90");
    f.form.set_gradient_radial(true);
    EXPECT_FALSE(f.s.linear);
    EXPECT_EQ(f.s.ang_rad, "");
    EXPECT_EQ(f.v.ang_rad_caption, "Radius");
    EXPECT_TRUE(f.v.ang_rad_visible);
    EXPECT_EQ(f.v.ang_menu, 0);
    f.s.ang_rad = "20";  // a typed radius
    f.form.set_gradient_linear(true);
    EXPECT_TRUE(f.s.linear);
    EXPECT_EQ(f.s.ang_rad, "20");  // the menu already shows 0: no change, the radius stays
    f.form.set_gradient_linear(false);
    EXPECT_EQ(f.s.ang_rad, "");
    // A third stop goes last, and the one now in the middle is placed at 0.50. Indexes count from
    // 0, so removing 2 below drops the last stop.
    f.form.gradient_add();
    EXPECT_EQ(f.s.gradient[1].location, "0.50");
    f.form.gradient_location(1, "0.3");
    EXPECT_EQ(f.s.gradient[1].location, "0.3");
    f.form.gradient_remove(std::size_t{2});
    EXPECT_EQ(f.s.gradient.size(), 2u);
    f.form.gradient_clear();
    EXPECT_TRUE(f.s.gradient.empty());
}

// The recorded form is key~value pairs joined by "|". Some literals break in the middle of a
// value, so the spaces at their ends belong to the data. The page choice is a row of flags, the
// third of which stands for all pages.
const std::string example_line =
    "field~|d_page~|num_start~1|of_pages~1|digits~1|prefix_text~Page "
    "|suffix_text~|p_x~|p_y~10|text_align~1|rot~|"
    "p_lead~|p_kern~0|kern_align~0|font_name~2|text_size~10|increase_by~0|text_color_picker~0|text_col~0 0 0 "
    "1|fill_opacity~100|stroke_color_picker~11|stroke_col~0 0 0 "
    "0|stroke_opacity~0|stroke_width~0|odd_even~0,0,1,0|"
    "first_page~1|pg_no~All|pg_qty~";

TEST(add_text_form, replayed_line_puts_every_control_back) {
    fixture f;
    // Emptying X leaves alignment 1, which is what the expected line holds.
    f.form.set_p_y("10");
    f.form.set_p_x("5");
    f.form.set_p_x("");
    f.s.of_pages = true;
    f.s.font_name = 2;
    f.s.first_page = true;
    EXPECT_EQ(add_text_line(f.s), example_line);

    // This form starts from a different prefix and page choice, so a value the replay failed to
    // set would show in the line written back.
    fixture g;
    g.s.prefix_text = "x";
    g.form.set_odd_even(add_text_pages::selected);
    g.form.apply_line(example_line);
    EXPECT_EQ(add_text_line(g.s), example_line);
    EXPECT_FALSE(g.v.pg_qty_enabled);

    // Keys in capitals, a "|" inside a text, braces for script variables,
    // a row given as 1.9, a negative leading after the alignment.
    fixture h;
    // The "|" cuts the prefix at "a", and the rest is read as a pair with the unknown key "b". The
    // key " p_x" with its leading space matches nothing, so X stays empty.
    h.form.apply_line("PREFIX_TEXT~a|b~c|FONT_NAME~1.9|suffix_text~{who}|text_align~0|p_lead~-2| p_x~9",
                      [](std::string_view v) { return v == "{who}" ? std::string("you") : std::string(v); });
    EXPECT_EQ(h.s.prefix_text, "a");
    EXPECT_EQ(h.s.font_name, 1);
    EXPECT_EQ(h.s.suffix_text, "you");
    EXPECT_EQ(h.s.text_align, 2);
    EXPECT_EQ(h.s.p_x, "");
    // A row outside the list falls back to 0, and the second flag selects even pages although a
    // fifth one is set as well.
    h.form.apply_line("stroke_color_picker~40|odd_even~0,1,0,0,1");
    EXPECT_EQ(h.s.stroke_color_picker, 0);
    EXPECT_EQ(h.s.odd_even, add_text_pages::even);
}

// A run recorded into a script and replayed on a fresh copy of the input
// writes the same bytes.
TEST(add_text_form, recorded_and_replayed_runs_write_the_same_bytes) {
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    const std::string input = b.build();
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", input);

    app_state state;
    state.pref_unit = "mm";
    // Both engines share one state and so one unit. The values cover a negative X, a converted
    // length and a "(" that must be escaped in a PDF string.
    add_text_engine recorded(state);
    recorded.form().set_p_x("-20");
    recorded.form().set_p_y("1in");
    recorded.form().set_text_color(4);
    recorded.form().set_stroke_color(2);
    recorded.form().set_fill_opacity("60");
    recorded.settings().of_pages = true;
    recorded.settings().rot = "30";
    recorded.settings().prefix_text = "Sheet (";
    test::recording_user_port user;
    ASSERT_TRUE(recorded.analyze(input, user));
    ASSERT_TRUE(recorded.write_pdf(dir / "in.pdf", dir / "first.pdf", user).written);
    base::line_writer script;
    script.open(dir / "recorded.sts", false);
    recorded.write_script(script);

    add_text_engine replayed(state);
    // The tool name comes first in the script and has to be read off before load_script takes the
    // lines that follow.
    base::line_reader reader;
    reader.open_text(script.text());
    ASSERT_EQ(reader.read_line(), std::optional<std::string>("add_text"));
    replayed.load_script(reader);
    ASSERT_TRUE(replayed.analyze(input, user));
    ASSERT_TRUE(replayed.write_pdf(dir / "in.pdf", dir / "second.pdf", user).written);
    EXPECT_EQ(test::read_bytes(dir / "first.pdf"), test::read_bytes(dir / "second.pdf"));
    EXPECT_QPDF_CHECK_OK(dir / "second.pdf");
}

}  // namespace
}  // namespace orvane
