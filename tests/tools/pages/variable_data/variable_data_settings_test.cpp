// The variable data tool's plain parts: the settings line and its packed
// item table, the colour text in both forms, the object numbering, the page
// objects, the page plan, the page number text and the field templates.

#include <gtest/gtest.h>

#include "pdf/page/fonts.h"
#include "pdf/page/page_text.h"
#include "pdf/writer/gradient.h"
#include "support/reference_texts.h"
#include "tools/pages/variable_data/variable_data_color.h"
#include "tools/pages/variable_data/variable_data_output.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {
namespace {

// Cells are filled from the left and those not given keep what a new item holds, so row({"Text"})
// sets cell 0 alone. The index is not checked here: the list must not be longer than an item has
// cells.
variable_item row(std::initializer_list<std::string> cells) {
    variable_item item;
    std::size_t i = 0;
    for (const auto& c : cells) item[i++] = c;
    return item;
}

// The whole default line is compared, so a field that moves, goes missing or changes its default
// shows here. odd_even is written as four flags with one of them set: the third for the default,
// the first for odd pages.
TEST(variable_data_settings, default_line_and_packed_table) {
    variable_data_settings s;
    EXPECT_EQ(variable_data_line(s),
              "variable_box~|num_start~1|digits~1|prefix_text~|suffix_text~|font_name~0|text_color_picker~0|"
              "text_col~0 0 0 1|fill_opacity~100|stroke_color_picker~11|stroke_col~0 0 0 0|stroke_width~.25|"
              "odd_even~0,0,1,0|pg_no~|of_pages~0|stroke_opacity~100|first_page~0|pg_qty~");
    s.items = {row({"Text", "10", "10", "Left", "0", "0", "4", "Hello|World", "1", "10",
                    "0 0 0 1,0 0 0 0,.25,100,100"}),
               row({"Code 128", "", "", "Left", "0", "30", "10", "[code]", "1", "10",
                    "0 0 0 1,0 0 0 1,.25,100,100"})};
    // In the packed table "^" parts the cells and "#" the items, and an empty cell is written "*",
    // so the barcode row's blank X and Y become "^*^*". The "|" of "Hello|World" turns into "_"
    // because the settings line puts "|" between its own fields.
    EXPECT_EQ(pack_items(s.items),
              "Text^10^10^Left^0^0^4^Hello_World^1^10^0 0 0 1,0 0 0 0,.25,100,100#Code "
              "128^*^*^Left^0^30^10^[code]^1^10^0 0 0 1,0 0 0 1,.25,100,100");
    // The values set here differ from the defaults. Were one of them left out by the writer or the
    // reader, `back`, which starts from the defaults, would keep the default and the comparison
    // would fail.
    s.of_pages = true;
    s.first_page = true;
    s.pg_qty = "250";
    s.stroke_opacity = "40";
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2";
    variable_data_settings back;
    apply_variable_data_line(back, variable_data_line(s));
    EXPECT_EQ(back, s);
}

// Any text the cells accept comes back: an underscore of its own, a lone
// "*", a backslash, beside the "|" that breaks a text item's line; lines
// written without the escapes read as they always did.
TEST(variable_data_settings, text_cells_come_back_as_typed) {
    variable_data_settings s;
    // The third row puts a literal "*" next to an empty cell, and an underscore in the same text
    // as a "|". The plain form writes each of these pairs alike, so they come back right only
    // through the escapes.
    s.items = {
        row({"Text", "10", "10", "Left", "0", "0", "4", "ORDER_NO", "1", "10",
             "0 0 0 1,0 0 0 0,.25,100,100"}),
        row({"Code 128", "", "", "Left", "0", "30", "10", "AB_12", "1", "10", "0 0 0 1,0 0 0 1,.25,100,100"}),
        row({"Text", "*", "", "Left", "0", "0", "4", "a\\_b|c_d\\", "1", "10", ""}),
        row({"Text", "", "", "Left", "0", "0", "4", "*", "1", "10", ""})};
    const std::string line = variable_data_line(s);
    // The typed underscore is written with a backslash before it, which tells it from the "_" that
    // stands for a "|".
    EXPECT_NE(line.find("ORDER\\_NO"), std::string::npos) << line;
    variable_data_settings back;
    apply_variable_data_line(back, line);
    EXPECT_EQ(back.items, s.items);
    // Only the rows the plain form can carry: written as before.
    s.items.resize(1);
    s.items[0][vcol_text] = "Hello|World";
    // With the other rows gone no cell holds an underscore, a backslash or a lone "*", so the
    // table is written in the plain form: eleven cells and nothing after them.
    EXPECT_EQ(pack_items(s.items), "Text^10^10^Left^0^0^4^Hello_World^1^10^0 0 0 1,0 0 0 0,.25,100,100");

    struct old_line {
        std::string value;
        std::vector<std::string> texts;
    };
    const std::vector<old_line> old_lines = {
        {"Text^10^10^Left^0^0^4^Hello_World^1^10^0 0 0 1,0 0 0 0,.25,100,100#Code "
         "128^*^*^Left^0^30^10^[code]^1^10^0 0 0 1,0 0 0 1,.25,100,100",
         {"Hello|World", "[code]"}},
        {"Text^*^*^*^*^*^*^a\\_b\\^*^*^*", {"a\\|b\\"}},
        {"Text^*^*^*^*^*^*^*^*^*^*", {""}},
        // A twelfth cell other than the mark is dropped, as always.
        {"Text^*^*^*^*^*^*^x_y^*^*^*^\\\\", {"x|y"}},
        {"Text^*^*^*^*^*^*^x_y^*^*^*^z", {"x|y"}},
    };
    for (const auto& o : old_lines) {
        SCOPED_TRACE(o.value);
        const auto items = unpack_items(o.value);
        // The sizes are asserted before the loop, so a table split into too many or too few items
        // ends the test instead of indexing past o.texts.
        ASSERT_EQ(items.size(), o.texts.size());
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i][vcol_text], o.texts[i]);
    }
}

TEST(variable_data_settings, reading_rules) {
    struct case_ {
        std::string line;
        std::function<void(const variable_data_settings&)> check;
    };
    // Each case starts from default settings. A key given twice keeps its last value, as digits
    // does with "4", and an unknown key is passed over.
    const std::vector<case_> cases = {
        {"VARIABLE_BOX~a^*^b",
         [](auto& s) {
             // The key is in capitals and still found. "*" reads as an empty cell, and a cell past
             // the last one given is empty too. A failed assert leaves the lambda before items[0]
             // is read from an empty table.
             ASSERT_EQ(s.items.size(), 1u);
             EXPECT_EQ(s.items[0][0], "a");
             EXPECT_EQ(s.items[0][1], "");
             EXPECT_EQ(s.items[0][2], "b");
             EXPECT_EQ(s.items[0][3], "");
         }},
        {"variable_box~Text^^^^^^^A_B", [](auto& s) { EXPECT_EQ(s.items[0][vcol_text], "A|B"); }},
        {"variable_box~", [](auto& s) { EXPECT_TRUE(s.items.empty()); }},
        {"font_name~2.9|text_color_picker~x",
         [](auto& s) {
             // A number is cut to its whole part, 2.9 to 2, and text that is no number reads as 0.
             // This is a place in the font list, counted from 0, unlike an item's Font cell, which
             // counts from 1.
             EXPECT_EQ(s.font_name, 2);
             EXPECT_EQ(s.text_color_picker, 0);
         }},
        {"odd_even~1,0,0,0", [](auto& s) { EXPECT_EQ(s.odd_even, variable_data_pages::odd); }},
        {"of_pages~1|first_page~1",
         [](auto& s) {
             EXPECT_TRUE(s.of_pages);
             EXPECT_TRUE(s.first_page);
         }},
        {"digits~3|digits~4|unknown~9", [](auto& s) { EXPECT_EQ(s.digits, "4"); }},
        {"prefix_text~{who}x", [](auto& s) { EXPECT_EQ(s.prefix_text, "Annx"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        variable_data_settings s;
        // The third argument rewrites values on their way into the settings. This one swaps the
        // five characters of "{who}" for "Ann" and hands other values back unchanged, so "{who}x"
        // is stored as "Annx".
        apply_variable_data_line(s, c.line, [](std::string_view v) {
            std::string out(v);
            if (auto at = out.find("{who}"); at != std::string::npos) out.replace(at, 5, "Ann");
            return out;
        });
        c.check(s);
    }
}

// The whole part of the cell counts when it lies from 1 to 8: 2.9 gives 2 and 1.5 gives 1. Empty,
// non-numeric, zero, negative and too large cells fall back to 1.
TEST(variable_data_settings, font_cells_outside_the_list_are_font_one) {
    for (auto [cell, n] : std::vector<std::pair<std::string, int>>{
             {"2", 2}, {"2.9", 2}, {"8", 8}, {"1.5", 1}, {"", 1}, {"0", 1}, {"9", 1}, {"-3", 1}, {"x", 1}})
        EXPECT_EQ(font_number_of(cell), n) << cell;
}

// The keyed form of a colour cell: "%" parts the pairs, "@" the key from its value, "$" the
// gradient stops and "*" a stop's colour from its location. The two end stops carry no location;
// the middle one stands at 0.50.
constexpr const char* keyed_example =
    "linear@1%radial@0%ang_menu@2%ang_rad@180%gradient_box@0 0 0 1*$0 1 1 0*0.50$1 0 0 0*%text_col@None%"
    "stroke_col@0 0 0 1%stroke_width@.25%fill_opacity@100%stroke_opacity@100";

// The same text is first written from a panel and then read into item_colors, which holds writer
// and reader to one form. The stops come back as two lists of equal length, gbc for the colours
// and gbl for the locations, with an empty string where a stop gave none.
TEST(variable_data_color, keyed_form_written_and_read) {
    color_panel p;
    p.linear = true;
    p.ang_menu = 2;
    p.ang_rad = "180";
    p.gradient_box = {{"0 0 0 1", ""}, {"0 1 1 0", "0.50"}, {"1 0 0 0", ""}};
    p.stroke_col = "0 0 0 1";
    EXPECT_EQ(get_gradient(p), keyed_example);

    item_colors c;
    load_color(c, keyed_example);
    EXPECT_TRUE(c.lin_val);
    EXPECT_FALSE(c.rad_val);
    EXPECT_EQ(c.angmenu, 2);
    EXPECT_EQ(c.angrad, "180");
    EXPECT_EQ(c.gbc, (std::vector<std::string>{"0 0 0 1", "0 1 1 0", "1 0 0 0"}));
    EXPECT_EQ(c.gbl, (std::vector<std::string>{"", "0.50", ""}));
    EXPECT_EQ(c.tcol, "None");
    EXPECT_EQ(c.scol, "0 0 0 1");
    EXPECT_EQ(c.swidth, ".25");

    // A comma text after it renews the stops and the five fields only.
    load_color(c, "0 1 1 0,0 0 0 1,.5,100,80");
    // Comma text has no place for the gradient switches or the angle, so lin_val and angrad keep
    // the values of the cell read before while the stops are cleared. Code that reuses an
    // item_colors cannot take lin_val alone as the sign of a gradient.
    EXPECT_TRUE(c.gbc.empty());
    EXPECT_TRUE(c.lin_val);
    EXPECT_EQ(c.angrad, "180");
    EXPECT_EQ(c.tcol, "0 1 1 0");
    EXPECT_EQ(c.sopa, "80");

    // Keyed odd cases: a key in capitals, a second separator, two stop lists,
    // script variables in keyed values only.
    load_color(c, "LINEAR@1%text_col@0 0 0 1@x%gradient_box@a*0.5*z$b%gradient_box@c%stroke_width@{w}",
               [](std::string_view v) { return v == "{w}" ? std::string("2") : std::string(v); });
    // A second "@" ends the value, so "@x" is lost, and so is "*z" after a stop's location. The
    // second gradient_box adds its stop to those of the first, which gives a, b, c.
    EXPECT_EQ(c.tcol, "0 0 0 1");
    EXPECT_EQ(c.gbc, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c.gbl, (std::vector<std::string>{"0.5", "", ""}));
    EXPECT_EQ(c.swidth, "2");
}

TEST(variable_data_color, missing_comma_fields_keep_the_item_visible) {
    item_colors c;
    // The comma fields stand in the order fill, stroke, width, fill opacity, stroke opacity. The
    // missing opacities become 100; a 0 would make the item invisible.
    load_color(c, "0 0 0 1,0 0 0 1");
    EXPECT_EQ(c.swidth, ".25");
    EXPECT_EQ(c.fopa, "100");
    EXPECT_EQ(c.sopa, "100");
    load_color(c, "0 0 0 1");
    EXPECT_EQ(c.scol, "None");
    EXPECT_EQ(gstate_value("0 0 0 1,0 0 0 1").write(),
              "<</OPM 1/BM /Normal/CA 1.00000/OP false/SMask /None/ca 1.00000/AIS false/op "
              "false/Type /ExtGState/SA true>>");
    // In a PDF graphics state CA is the stroke opacity and ca the fill opacity, each from 0 to 1,
    // so the percentages are divided by 100: a fill of 50 becomes ca 0.50000. Values outside the
    // range are held to its ends, 150 to 1 and -20 to 0.
    EXPECT_NE(gstate_value("x,y,.25,50,100").write().find("/CA 1.00000/OP false/SMask /None/ca 0.50000/"),
              std::string::npos);
    EXPECT_NE(gstate_value("x,y,.25,150,-20").write().find("/CA 0.00000/OP false/SMask /None/ca 1.00000/"),
              std::string::npos);
    EXPECT_NE(gstate_value(keyed_example).write().find("/CA 1.00000/OP false/SMask /None/ca 1.00000/"),
              std::string::npos);
}

TEST(variable_data_color, set_color_chooses_the_form_and_the_row) {
    std::vector<variable_item> items = {row({"Text"}), row({"Code 128"}), row({"Jpeg"})};
    color_panel p;
    p.text_col = "0 1 1 0";
    p.stroke_col = "0 0 0 1";
    p.stroke_width = ".5";
    p.stroke_opacity = "80";
    set_color(items, 0, p, false);
    EXPECT_EQ(items[0][vcol_color], "0 1 1 0,0 0 0 1,.5,100,80");
    // Two stops in the panel turn the Text row's cell into the keyed form. The barcode row is
    // given the same panel and still gets the comma form, without the stops.
    p.gradient_box = {{"0 0 0 1", ""}, {"1 0 0 0", ""}};
    set_color(items, 0, p, false);
    EXPECT_TRUE(is_keyed_cell(items[0][vcol_color]));
    set_color(items, 1, p, false);
    EXPECT_EQ(items[1][vcol_color], "0 1 1 0,0 0 0 1,.5,100,80");
    // One comparison covers three calls: an image row with the last argument set, a row past the
    // end and row -1 leave the table as it was. An index outside the table is ignored.
    const auto before = items;
    set_color(items, 2, p, true);   // var_add
    set_color(items, 3, p, false);  // past the last row
    set_color(items, -1, p, false);
    EXPECT_EQ(items, before);
}

TEST(variable_data_output, numbering_of_states_shadings_fonts_and_profile) {
    // From 21: graphics states 21-24; row 1's shading 25 (its functions are
    // numbered as they are written); one number passed over; fonts 3, 1, 5
    // from 27; the ICC pair 36-37; the tree 38, then each page followed by
    // its content.
    std::vector<variable_item> items = {
        row({"Text", "", "", "", "", "", "", "", "3", "", "0 0 0 1,None,.25,100,100"}),
        row({"TEXT", "", "", "", "", "", "", "", "1", "", keyed_example}),
        row({"Jpeg", "", "", "", "", "", "", "", "3", "", "0 0 0 1,None,.25,100,100"}),
        row({"Code 39", "", "", "", "", "", "", "", "5", "", keyed_example}),
    };
    // colors runs beside items, one entry a row in the same order, because number_objects is given
    // both and answers by row.
    std::vector<item_colors> colors(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) load_color(colors[i], items[i][vcol_color]);
    pdf::object_numbers numbers(21);
    const auto n = number_objects(numbers, items, colors, 3);
    // The image row gets a graphics state as well, so a row's state number is the first one plus
    // the row's index.
    EXPECT_EQ(n.opacity_object, (std::vector<std::int64_t>{21, 22, 23, 24}));
    // One entry a row, with 0 for no shading. "TEXT" in capitals counts as a text item; the Code
    // 39 row holds the same gradient and gets none.
    EXPECT_EQ(n.gobj, (std::vector<std::int64_t>{0, 25, 0, 0}));
    // Font numbers stand in the order in which the rows first name them. Row 2 names font 3 again
    // and adds nothing.
    EXPECT_EQ(n.fused, (std::vector<int>{3, 1, 5}));
    ASSERT_EQ(n.fonts.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // A font takes three numbers in a row, for its dictionary, descriptor and file. Three
        // fonts use 27 to 35, which is why the ICC pair begins at 36.
        const std::int64_t first = 27 + 3 * static_cast<std::int64_t>(k);
        EXPECT_EQ(n.fonts[k].dictionary.number, first);
        EXPECT_EQ(n.fonts[k].descriptor.number, first + 1);
        EXPECT_EQ(n.fonts[k].file.number, first + 2);
    }
    ASSERT_TRUE(n.icc.has_value());
    EXPECT_EQ(n.icc->colour_space.number, 36);
    EXPECT_EQ(n.icc->profile.number, 37);
    EXPECT_EQ(n.page_tree.number, 38);
    EXPECT_EQ(test::texts_of(n.pages.pages), (std::vector<std::string>{"39 0 R", "41 0 R", "43 0 R"}));
    EXPECT_EQ(test::texts_of(n.pages.contents), (std::vector<std::string>{"40 0 R", "42 0 R", "44 0 R"}));
    // The carried annotations' copies and the images come after the last page.
    EXPECT_EQ(numbers.next_number(), 45);

    // Without items there are no states, fonts or ICC pair, but one number is still passed over:
    // 21 is skipped and the tree gets 22.
    pdf::object_numbers none(21);
    const auto empty = number_objects(none, {}, {}, 1);
    EXPECT_TRUE(empty.fonts.empty());
    EXPECT_FALSE(empty.icc.has_value());
    EXPECT_EQ(empty.page_tree.number, 22);
}

TEST(variable_data_output, gradient_objects_of_the_worked_example) {
    item_colors c;
    load_color(c, "linear@1%gradient_box@0 0 0 1*$1 0 0 0*0.50$0 1 0 0*");
    const auto stops = c.stops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_NE(pdf::gradient_shading(pdf::gradient_kind::axial, {21, 0}).write().find("/ShadingType 2"),
              std::string::npos);
    // Three stops make two blends, one between each pair of neighbours, and the stitching function
    // joins them. Its Bounds hold the inner location alone, 0.50, since the Domain fixes the ends,
    // and Encode has a 0 to 1 pair for each blend.
    const std::vector<pdf::reference> blends = {{22, 0}, {23, 0}};
    EXPECT_EQ(pdf::gradient_stitching(stops, blends).write(),
              "<</FunctionType 3/Encode [0.0 1.0 0.0 1.0]/Domain [0.0 1.0]/Functions [22 0 R 23 0 R]/Bounds "
              "[0.50]>>");
    EXPECT_NE(pdf::gradient_blend(stops[0], stops[1]).write().find("<</C0 [0 0 0 1]/C1 [1 0 0 0]"),
              std::string::npos);
    EXPECT_NE(pdf::gradient_blend(stops[1], stops[2]).write().find("<</C0 [1 0 0 0]/C1 [0 1 0 0]"),
              std::string::npos);
    // Under two stops: no shading, and the numbering gives the row none.
    std::vector<variable_item> items = {
        row({"Text", "", "", "", "", "", "", "", "1", "", "linear@1%gradient_box@0 1 0 0*"})};
    std::vector<item_colors> colors(1);
    load_color(colors[0], items[0][vcol_color]);
    pdf::object_numbers numbers(21);
    EXPECT_EQ(number_objects(numbers, items, colors, 1).gobj, (std::vector<std::int64_t>{0}));
}

TEST(variable_data_output, page_dictionary) {
    // fused and font_objects go together by position: font 1 is object 9, hence /Fpage1 9 0 R. The
    // source page and the images are named after their object numbers, P12 and Im31, while the GST
    // entries are named after the row.
    variable_page_refs r;
    r.parent = 7;
    r.source = 12;
    r.width = 600;
    r.height = 800;
    r.images = {31};
    r.fused = {1};
    r.font_objects = {9};
    r.opacity_object = {20, 21};
    r.gobj = {0, 0};
    r.content = 32;
    EXPECT_EQ(
        page_dictionary(r).write(),
        "<</Type /Page /Parent 7 0 R /MediaBox [0 0 600 800] /TrimBox [0 0 600 800] /Resources <</XObject "
        "<</P12 12 0 R "
        "/Im31 31 0 R >> /Font <</Fpage1 9 0 R >> /ExtGState <</GST0 20 0 R /GST1 21 0 R >>>> /Contents "
        "[32 0 R ]>>");
    // Grad1 is named after row 1, not after object 25. Row 0's zero leaves no entry; with both at
    // zero, as above, there is no /Shading dictionary at all.
    r.gobj = {0, 25};
    EXPECT_NE(page_dictionary(r).write().find(">> /Shading <</Grad1 25 0 R >> /Font <<"), std::string::npos);
    r.annots = pdf::pdf_object::parse("[5 0 R 6 0 R]");
    r.width = 595.2756;
    EXPECT_NE(page_dictionary(r).write().find(
                  "<</Type /Page /Annots [5 0 R 6 0 R] /Parent 7 0 R /MediaBox [0 0 595.2756 "),
              std::string::npos);
    // With source, images and items unset, the three resource dictionaries are still written,
    // empty, and no P entry refers to object 0.
    variable_page_refs bare;
    bare.parent = 3;
    bare.content = 5;
    EXPECT_NE(page_dictionary(bare).write().find("<</XObject <<>> /Font <<>> /ExtGState <<>>>>"),
              std::string::npos);
}

TEST(variable_data_output, page_plan) {
    // out_count is the number of pages written, source the zero-based source page of the third
    // output page, and list_count the number of pages the list stands for: "1,5-10,12" gives 1 + 6
    // + 1 = 8. The zeros in the refused cases are not compared.
    struct case_ {
        variable_data_pages mode;
        std::string qty, pg_no;
        std::int64_t source_pages;
        bool ok;
        std::int64_t out_count, source, list_count;
    };
    using P = variable_data_pages;
    const std::vector<case_> cases = {
        {P::all, "", "", 3, true, 3, 2, 3},
        {P::selected, "10", "2", 3, true, 10, 1, 1},
        {P::selected, "10", "right,left", 3, true, 10, 0, 10},
        // A quantity that is no count (every run refuses it first) asks
        // for no copies, never the 2 that "2.9" begins with.
        {P::selected, "2.9", "1", 3, true, 3, 2, 1},
        {P::selected, "0.5", "1", 3, true, 3, 2, 1},
        {P::selected, "10", "4", 3, false, 0, 0, 0},
        {P::selected, "10", "", 3, false, 0, 0, 0},
        // Every copy shows the page the list begins with.
        {P::selected, "10", "Odd", 3, true, 10, 0, 5},
        {P::selected, "4", "Even", 3, true, 4, 1, 2},
        {P::selected, "3", "1-3", 7, true, 3, 0, 3},
        {P::selected, "3", "3-5", 7, true, 3, 2, 3},
        {P::selected, "3", "2.5", 7, false, 0, 0, 0},
        {P::selected, "3", "0", 7, false, 0, 0, 0},
        {P::selected, "3", "abc", 7, false, 0, 0, 0},
        {P::selected, "3", "5-3", 7, false, 0, 0, 0},
        {P::selected, "99999999", "1", 3, false, 0, 0, 0},
        {P::selected, "", "2,4", 5, true, 5, 2, 2},
        {P::all, "", "1,5-10,12", 20, true, 20, 2, 8},
        {P::selected, "3", "2", 5, true, 3, 1, 1},  // three copies of page 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty + " / " + c.pg_no);
        variable_data_settings s;
        s.odd_even = c.mode;
        s.pg_qty = c.qty;
        s.pg_no = c.pg_no;
        variable_page_run run;
        // plan_pages answers with a message when it refuses and with nothing when it has filled
        // run, so a refused case stops before run is read.
        const auto message = plan_pages(s, c.source_pages, run);
        EXPECT_EQ(!message.has_value(), c.ok) << message.value_or("");
        if (!c.ok) continue;
        EXPECT_EQ(run.out_count, c.out_count);
        // Without a quantity, output page 2 shows source page 2. With one it shows the page the
        // list begins with: index 2 for "3-5", but index 0 for "1-3".
        EXPECT_EQ(source_page_of(run, 2), c.source);
        EXPECT_EQ(run.list_count, c.list_count);
    }
}

TEST(variable_data_output, pages_that_carry_the_items) {
    using P = variable_data_pages;
    // Odd pages with the first left out give 001010, that is pages 3 and 5. Six copies of page 2
    // give 111111: under a quantity the list picks the page to copy, and the copies all carry the
    // items.
    struct case_ {
        P mode;
        bool skip_first;
        std::string pg_no, qty;
        std::string expected;  // per output page of 6
    };
    const std::vector<case_> cases = {
        {P::odd, true, "", "", "001010"},          {P::odd, false, "", "", "101010"},
        {P::even, true, "", "", "010101"},         {P::all, true, "", "", "011111"},
        {P::selected, false, "2,4", "", "010100"}, {P::selected, false, "2", "6", "111111"},
    };
    for (const auto& c : cases) {
        variable_data_settings s;
        s.odd_even = c.mode;
        s.first_page = c.skip_first;
        s.pg_no = c.pg_no;
        s.pg_qty = c.qty;
        variable_page_run run;
        ASSERT_FALSE(plan_pages(s, 6, run));
        std::string got;
        for (int k = 0; k < 6; ++k) got += item_on_page(s, run, k) ? '1' : '0';
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.mode) << c.pg_no;
    }
}

TEST(variable_data_output, page_number_texts) {
    // The settings are taken by value and a new page_number_text is made for each call, so no
    // count carries over from one expectation to the next. The output pages are asked for in order
    // from index 0, unlisted ones included.
    auto texts = [](variable_data_settings s, std::int64_t pages, int count) {
        variable_page_run run;
        EXPECT_FALSE(plan_pages(s, pages, run));
        page_number_text numbers(s, run);
        std::vector<std::string> out;
        for (int k = 0; k < count; ++k) out.push_back(numbers.next(k));
        return out;
    };
    variable_data_settings s;
    s.prefix_text = "Page ";
    s.digits = "3";
    s.of_pages = true;
    auto t = texts(s, 12, 12);
    // digits is a least width, filled up with zeros, and applies to the number but not to the
    // total after "of". Under a quantity the total is the number of copies, 250 below, though that
    // document has one page.
    EXPECT_EQ(t[0], "Page 001 of 12");
    EXPECT_EQ(t[11], "Page 012 of 12");
    s.odd_even = variable_data_pages::selected;
    s.pg_qty = "250";
    s.pg_no = "1";
    EXPECT_EQ(texts(s, 1, 1)[0], "Page 001 of 250");
    s = {};
    s.prefix_text = "Page ";
    s.digits = "";
    s.of_pages = true;
    // An empty digits field drops the " of 2" as well, although of_pages is set.
    EXPECT_EQ(texts(s, 2, 1)[0], "Page 1");
    s.digits = "99999";  // bounded
    // The length is made up of 5 for "Page ", 255 for the padded number, which is as wide as it
    // gets, and 5 for " of 1".
    EXPECT_EQ(texts(s, 1, 1)[0].size(), 5u + 255u + 5u);
    s = {};
    s.prefix_text = "(";
    s.suffix_text = ")\\";
    s.num_start = "5";
    // The brackets and the backslash come back as typed. An escape added at this stage would
    // itself be escaped by escape_page_text below.
    const std::string five = texts(s, 1, 1)[0];
    EXPECT_EQ(five, "(5)\\");
    // Escaped once, where it is written.
    EXPECT_EQ(pdf::escape_page_text(pdf::to_windows_1252(five)), "\\(5\\)\\\\");
    s.num_start = "";
    // An empty starting number leaves out the number alone; prefix and suffix still stand on the
    // three pages.
    EXPECT_EQ(texts(s, 3, 3), (std::vector<std::string>{"()\\", "()\\", "()\\"}));
    s = {};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2,4";
    // Until the first listed page the count stands one below the start. From 1 that is 0 on page
    // 1, 1 on pages 2 and 3, and 2 from page 4 on.
    EXPECT_EQ(texts(s, 5, 5), (std::vector<std::string>{"0", "1", "1", "2", "2"}));
    s = {};
    s.num_start = "10";
    EXPECT_EQ(texts(s, 1, 1)[0], "10");
    // Only the listed pages count, and the total is the list's length.
    s = {};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2,4";
    s.num_start = "10";
    s.digits = "2";
    s.of_pages = true;
    const auto listed = texts(s, 5, 5);
    EXPECT_EQ(listed[1], "10 of 2");
    EXPECT_EQ(listed[3], "11 of 2");
    // Entries past the document still count towards the total.
    s = {};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "1,5-10,12";
    s.of_pages = true;
    EXPECT_EQ(texts(s, 8, 1)[0], "1 of 8");
}

TEST(variable_data_output, field_templates) {
    const std::vector<std::string> head = {"Name", "City"};
    const std::string record = "Ann\tParis";
    struct case_ {
        std::string in, record, out;
    };
    // A name runs from "[" to the next "]" and is matched without regard to case; one that fits no
    // field expands to nothing. So "[[Name]]" looks up "[Name" and leaves the last "]", and the
    // spaces in "[ $auto ]" make it a different name. An unclosed "[" stays as typed. A field's
    // value is not expanded again: "[City]" out of the record prints as it stands.
    const std::vector<case_> cases = {
        {"Dear [Name] of [CITY]", record, "Dear Ann of Paris"},
        {"Dear [Name] of [CITY]", "", "Dear  of "},
        {"No [$AUTO] here", record, "No 007 here"},
        {"[ $auto ]", record, ""},
        {"[[Name]]", record, "]"},
        {"a]b[Name]", record, "a]bAnn"},
        {"[Name]", "[City]\tx", "[City]"},
        {"plain", record, "plain"},
        {"[City] [Name", record, "Paris [Name"},
        {"[City]", "Ann", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(expand_fields(c.in, c.record, head, "007"), c.out) << c.in;
    EXPECT_EQ(expand_fields("[2]", record, {"1", "2"}, ""), "Paris");
    // Both headings fit when case is ignored, and the first one wins.
    EXPECT_EQ(expand_fields("[a]", "x\ty", {"A", "a"}, ""), "x");
    // A number reaches its field under a heading too, unless a heading has
    // that name; a reference to no field is gathered once.
    std::vector<std::string> unknown;
    // No heading is called 1 or 2, so these read as field numbers counted from 1. [3] is past the
    // two fields and [x] is no number, so both go into unknown, [x] once although it stands twice.
    EXPECT_EQ(expand_fields("Mr.[1] [2][3][x][x]", "Smith\tParis", {"Name", "City"}, "", &unknown),
              "Mr.Smith Paris");
    EXPECT_EQ(unknown, (std::vector<std::string>{"3", "x"}));
    EXPECT_EQ(expand_fields("[1]", "a\tb", {"2", "1"}, ""), "b");
    // [01] reads as field 1, while 0 and -1 are no field numbers and expand to nothing.
    EXPECT_EQ(expand_fields("[0][01][-1]", "a\tb", {"Name", "City"}, ""), "a");
    EXPECT_EQ(unknown_fields_notice(unknown, "names.txt"),
              "[3] is not a field of names.txt\r[x] is not a field of names.txt");
}

TEST(variable_data_output, data_warnings) {
    // The first number counts the records, the second what they are needed for. Having no records
    // gives no warning, unlike having too few.
    EXPECT_EQ(data_warning(5, 3), "Warning : Excess data will be ignored.");
    EXPECT_EQ(data_warning(2, 3), "Warning : Not enough data available");
    EXPECT_FALSE(data_warning(3, 3));
    EXPECT_FALSE(data_warning(0, 3));
}

}  // namespace
}  // namespace orvane
