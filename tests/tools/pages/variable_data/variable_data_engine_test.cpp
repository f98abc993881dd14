// The variable data tool end to end: files built in the test are read and
// written, and the outputs are checked with qpdf, pdftoppm and the reader.

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "data_files/loaded_data_file.h"
#include "frame/tool_run.h"
#include "images/jpeg_fixtures.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/reference_texts.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

variable_item text_item(std::string text) {
    variable_item item;
    item[vcol_type] = "Text";
    item[vcol_x] = "10";
    item[vcol_y] = "10";
    item[vcol_align] = "Left";
    item[vcol_angle] = "0";
    item[vcol_width] = "0";
    item[vcol_height] = "4";
    item[vcol_text] = std::move(text);
    item[vcol_font] = "1";
    item[vcol_size] = "10";
    item[vcol_color] = "0 0 0 1,None,.25,100,100";
    return item;
}

// A barcode of `type` for `text`, centred at 60, 60 in a box `width` wide
// and 25 high, in black.
variable_item barcode_item(std::string type, std::string text, std::string width) {
    variable_item item = text_item(std::move(text));
    item[vcol_type] = std::move(type);
    item[vcol_x] = "60";
    item[vcol_y] = "60";
    item[vcol_align] = "Centre";
    item[vcol_width] = std::move(width);
    item[vcol_height] = "25";
    item[vcol_color] = "0 0 0 1,0 0 0 1,.25,100,100";
    return item;
}

// Three pages of different greys; page 1 links to page 3, the outline
// names page 3, and the catalog has a structure tree.
struct fixture {
    std::string pdf;
    int link = 0;
    std::vector<int> pages;
};
fixture three_pages() {
    fixture f;
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), st = b.reserve();
    f.link = b.reserve();
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        p.content = "0." + std::to_string(2 + 3 * i) + " g 0 0 300 400 re f";
        if (i == 0) p.extra = "/Annots [" + ref(f.link) + "]";
        pages.push_back(b.add_page(p));
    }
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /StructTreeRoot " + ref(st) +
                        " /PageMode /UseOutlines");
    b.set_object(st, "<< /Type /StructTreeRoot >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(one) + " /Count 1 >>");
    b.set_object(one,
                 "<< /Title (Three) /Parent " + ref(outlines) + " /Dest [" + ref(pages[2]) + " /Fit] >>");
    b.set_object(f.link, "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Dest [" + ref(pages[2]) +
                             " /XYZ 0 400 0] >>");
    f.pdf = b.build();
    f.pages = pages;
    return f;
}

struct written {
    test::temp_folder dir;
    test::recording_user_port user;
    write_outcome outcome;
    std::filesystem::path out;
};

void run_engine(written& r, variable_data_engine& engine, const std::string& input) {
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    r.out = r.dir / "in_variable.pdf";
    ASSERT_TRUE(engine.analyze(input, r.user));
    r.outcome = engine.write_pdf(in, r.out, r.user);
}

// The source form object each output page draws.
std::vector<std::int64_t> drawn_forms(test::read_result& back) {
    std::vector<std::int64_t> out;
    for (const pdf::reference& page : back.state.pages) {
        const std::string text(pdf::get_object(back.state, page.number, back.port));
        const auto at = text.find("/XObject <</P");
        out.push_back(at == std::string::npos ? 0 : std::stoll(text.substr(at + 13)));
    }
    return out;
}

TEST(variable_data_engine, every_input_form_gives_a_clean_output) {
    const fixture f = three_pages();
    for (test::pdf_form form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        for (const bool ignore : {false, true}) {
            SCOPED_TRACE(std::string(test::form_name(form)) + (ignore ? " ignored" : " kept"));
            app_state state;
            state.ignore_bookmarks = ignore;
            variable_data_engine engine(state);
            engine.settings().items = {text_item("[$auto]"), text_item("x")};
            engine.settings().items[1][vcol_color] =
                "linear@1%radial@0%ang_menu@0%ang_rad@0%gradient_box@0 0 0 1*$1 0 0 0*%text_col@None%"
                "stroke_col@None%stroke_width@.25%fill_opacity@100%stroke_opacity@100";
            engine.settings().items[1][vcol_font] = "6";
            written r;
            run_engine(r, engine, test::to_form(f.pdf, form));
            ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
            EXPECT_EQ(r.outcome.mess, "in_variable.pdf file created.");
            EXPECT_QPDF_CHECK_OK(r.out);
            const auto sizes = test::pdfinfo_page_sizes(r.out);
            ASSERT_EQ(sizes.size(), 3u);
            EXPECT_NEAR(sizes[0].width, 300, 0.01);

            test::read_result back;
            test::analyze_file(back, test::read_bytes(r.out));
            ASSERT_TRUE(back.ok);
            EXPECT_EQ(back.state.root_object.find("/StructTreeRoot"), std::string::npos);
            EXPECT_EQ(back.state.root_object.find("/Outlines") == std::string::npos, ignore);
            if (!ignore) {
                const std::string outline =
                    test::run_program({"mutool", "show", r.out.string(), "outline"}).output;
                EXPECT_NE(outline.find("#page=3"), std::string::npos) << outline;
            }
            // The link as the first page lists it (qpdf renumbers objects).
            const std::string first(pdf::get_object(back.state, back.state.pages[0].number, back.port));
            const auto annots = pdf::dict_value(first, "Annots");
            ASSERT_TRUE(annots) << first;
            SCOPED_TRACE(std::string(*annots));
            const std::string annot(pdf::get_object(
                back.state, pdf::reference_number(annots->substr(1, annots->size() - 2)), back.port));
            EXPECT_TRUE(std::regex_search(
                annot, std::regex("/Dest\\[ ?" + test::text_of(back.state.pages[2]) + " /XYZ 0 400 0")))
                << annot;
            const std::string page(pdf::get_object(back.state, back.state.pages[1].number, back.port));
            EXPECT_NE(page.find("/Shading <</Grad1 "), std::string::npos) << page;
            EXPECT_NE(page.find("/Font <</Fpage1 "), std::string::npos) << page;
            EXPECT_NE(page.find("/Fpage6 "), std::string::npos) << page;

            // The source pages show through: grey levels 0.2, 0.5, 0.8.
            for (int p = 1; p <= 3; ++p) {
                const auto image = test::render_page(r.out, p, 10);
                ASSERT_TRUE(image);
                const auto px = image->at_point(250, 350);
                EXPECT_NEAR(px.r, 255 * (0.2 + 0.3 * (p - 1)), 3) << p;
            }
        }
    }
}

TEST(variable_data_engine, quantity_mode_repeats_one_page) {
    const fixture f = three_pages();
    app_state state;
    state.ignore_bookmarks = false;
    variable_data_engine engine(state);
    auto& s = engine.settings();
    s.items = {text_item("")};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2";
    s.pg_qty = "10";
    written r;
    run_engine(r, engine, f.pdf);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    test::read_result back;
    test::analyze_file(back, test::read_bytes(r.out));
    ASSERT_TRUE(back.ok);
    const auto forms = drawn_forms(back);
    ASSERT_EQ(forms.size(), 10u);
    for (auto n : forms) EXPECT_EQ(n, f.pages[1]);
    // The outline is left out in quantity mode.
    EXPECT_EQ(back.state.root_object.find("/Outlines"), std::string::npos);
}

// Quantity mode writes copies of one page alone: a named destination, a
// link or an open action on another page would lead to an object that is no
// page of the output, so they are dropped; those of the page shown lead to
// its first copy. The oracle is qpdf's reading of the output.
TEST(variable_data_engine, quantity_mode_drops_destinations_of_pages_it_does_not_write) {
    test::pdf_builder b;
    const int names = b.reserve(), two = b.reserve(), three = b.reserve(), link_one = b.reserve(),
              link_two = b.reserve();
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        p.content = "0." + std::to_string(2 + 3 * i) + " g 0 0 300 400 re f";
        if (i == 1) p.extra = "/Annots [" + ref(link_one) + " " + ref(link_two) + "]";
        pages.push_back(b.add_page(p));
    }
    // In the leaf in place, and in objects of their own; the older /Dests
    // dictionary too.
    b.set_object(names, "<< /Names [(one) [" + ref(pages[0]) + " /Fit] (three) " + ref(three) + " (two) " +
                            ref(two) + "] >>");
    b.set_object(two, "[" + ref(pages[1]) + " /XYZ 0 400 0]");
    b.set_object(three, "<< /D [" + ref(pages[2]) + " /Fit] >>");
    b.set_object(link_one,
                 "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Dest [" + ref(pages[2]) + " /Fit] >>");
    b.set_object(link_two, "<< /Type /Annot /Subtype /Link /Rect [10 40 110 60] /A << /S /GoTo /D [" +
                               ref(pages[0]) + " /Fit] >> >>");
    b.set_catalog_extra("/Names << /Dests " + ref(names) + " >> /Dests << /old [" + ref(pages[2]) +
                        " /Fit] /kept [" + ref(pages[1]) + " /Fit] >>");
    const std::string input = b.build();

    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "bookmarks ignored" : "bookmarks kept");
        app_state state;
        state.ignore_bookmarks = ignore;
        variable_data_engine engine(state);
        auto& s = engine.settings();
        s.items = {text_item("x")};
        s.odd_even = variable_data_pages::selected;
        s.pg_no = "2";
        s.pg_qty = "3";
        written r;
        run_engine(r, engine, input);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto doc = test::qpdf_json(r.out);
        ASSERT_TRUE(doc);
        const std::vector<std::string> out_pages = test::qpdf_pages(*doc);
        ASSERT_EQ(out_pages.size(), 3u);
        // Every destination array anywhere in the output names a page of it.
        const std::vector<std::string> named = test::destination_targets(*doc);
        for (const std::string& page : named)
            EXPECT_NE(std::find(out_pages.begin(), out_pages.end(), page), out_pages.end()) << page;
        // The destinations of page 2 stay, at its first copy.
        EXPECT_GE(std::count(named.begin(), named.end(), out_pages[0]), ignore ? 0 : 2);
        const auto drawn = test::mutool_draw(r.out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        EXPECT_EQ(test::mutool_complaints(drawn.output), "");
    }
}

TEST(variable_data_engine, refusals_write_no_file) {
    const fixture f = three_pages();
    struct case_ {
        std::string qty, pg_no;
        std::vector<variable_item> items;
        std::string message;
    };
    const std::vector<case_> cases = {
        // The one page repeated is a whole page number, never the 2 that
        // "2.5" begins with; each list is refused by the field and the text,
        // as without a Qty.
        {"10",
         "2.5",
         {text_item("x")},
         "Selected \"2.5\": \"2.5\" is not a page number or a range of pages."},
        {"10", "4", {text_item("x")}, "Selected \"4\": this file has no page 4 (it has 3 pages)."},
        {"10", "", {text_item("x")}, "Selected is empty."},
        {"10", "5-2", {text_item("x")}, "Selected \"5-2\": the range 5-2 runs backwards."},
        // The page repeated is the first the list names.
        {"10", "4,1", {text_item("x")}, "Selected \"4,1\": this file has no page 4 (it has 3 pages)."},
    };
    for (const auto& c : cases) {
        app_state state;
        variable_data_engine engine(state);
        engine.settings().items = c.items;
        engine.settings().odd_even = variable_data_pages::selected;
        engine.settings().pg_qty = c.qty;
        engine.settings().pg_no = c.pg_no;
        written r;
        run_engine(r, engine, f.pdf);
        EXPECT_FALSE(r.outcome.written);
        EXPECT_FALSE(std::filesystem::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(r.user.messages.back(), c.message);
    }
    app_state state;
    variable_data_engine engine(state);
    EXPECT_EQ(engine.check_run(), "No variables available.");
    // A quantity that is no count is refused by name before anything else.
    for (const char* qty : {"0.5", "2,5", "1e999"}) {
        engine.settings().pg_qty = qty;
        EXPECT_EQ(engine.check_run(), "Qty \"" + std::string(qty) + "\" is not a whole number.");
    }
    engine.settings().pg_qty = "";
    engine.settings().items = {text_item("[Name]")};
    EXPECT_EQ(engine.check_run(), "Please select a Variable Data file");
    // A replayed step brings its quantity but no data file: still refused.
    engine.settings().pg_qty = "5";
    EXPECT_EQ(engine.check_run(), "Please select a Variable Data file");
    engine.settings().data.loaded = true;
    engine.settings().data.head = {"Name"};
    engine.settings().data.filedata = {"a"};
    engine.settings().data.datacount = 1;
    EXPECT_FALSE(engine.check_run());
    // With the file loaded, the Selected list decides: a list of several
    // items (Qty hidden and emptied) prints the listed pages; what is
    // wrong is named by its caption and text, never the file that is there.
    const struct {
        const char* pg_no;
        const char* qty;
        std::optional<std::string> refusal;
    } selected[] = {
        {"1,1", "", std::nullopt},
        {"1,3", "", std::nullopt},
        {"2,,3", "", "Selected \"2,,3\": an item between two commas is empty."},
        {"1,abc", "", "Selected \"1,abc\": \"abc\" is not a page number or a range of pages."},
        {"1", "", "Qty is empty."},
        {"1", "0", "Qty \"0\" gives no page."},
        {"1", "3", std::nullopt},
    };
    engine.settings().odd_even = variable_data_pages::selected;
    for (const auto& c : selected) {
        engine.settings().pg_no = c.pg_no;
        engine.settings().pg_qty = c.qty;
        EXPECT_EQ(engine.check_run(), c.refusal) << c.pg_no << " / " << c.qty;
    }
}

// A text item's place is one length in millimetres: a cell its leading
// number alone would read is refused naming its row and heading before any
// file is read; a unit's name is the exact length it names; empty (the
// page's centre) and "-0" (the far edge) read.
TEST(variable_data_engine, a_position_cell_is_one_length_in_millimetres) {
    const struct {
        std::string x, y, refusal;
    } cases[] = {
        {"70,5", "10", "Row 2 X (mm) \"70,5\" is not a number."},
        {"10", "320abc", "Row 2 Y (mm) \"320abc\" is not a number."},
        {"1e999", "10", "Row 2 X (mm) \"1e999\" is not a number."},
        {"", "-0", ""},
        {"-12.5", "7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + " / " + c.y);
        app_state state;
        variable_data_engine engine(state);
        variable_item placed = text_item("x");
        placed[vcol_x] = c.x;
        placed[vcol_y] = c.y;
        engine.settings().items = {text_item("x"), placed};
        const auto refused = engine.check_run();
        if (c.refusal.empty())
            EXPECT_FALSE(refused) << *refused;
        else
            EXPECT_EQ(refused.value_or(""), c.refusal);
    }
    const fixture f = three_pages();
    auto written_at = [&](const std::string& x) {
        app_state state;
        variable_data_engine engine(state);
        variable_item placed = text_item("x");
        placed[vcol_x] = x;
        engine.settings().items = {placed};
        EXPECT_FALSE(engine.check_run());
        written r;
        run_engine(r, engine, f.pdf);
        EXPECT_TRUE(r.outcome.written);
        return test::read_bytes(r.out);
    };
    const std::string cm = written_at("2cm");
    EXPECT_EQ(cm, written_at("20"));
    EXPECT_NE(cm, written_at("2"));
    // A unit's name is held as the exact millimetres it names: 1.001 in is
    // 25.4254 mm, where two decimals made it 25.43.
    app_state state;
    variable_data_engine engine(state);
    variable_item placed = text_item("x");
    placed[vcol_x] = "1.001in";
    placed[vcol_y] = "-0.5in";
    engine.settings().items = {placed};
    EXPECT_FALSE(engine.check_run());
    EXPECT_EQ(std::stod(engine.settings().items[0][vcol_x]), 1.001 * 25.4);
    EXPECT_EQ(engine.settings().items[0][vcol_y], "-12.70");
    EXPECT_EQ(written_at("1.001in"), written_at(geometry::exact_length_text(1.001 * 25.4)));
}

// The lengths of a row beside its place, and its size in points, are read
// whole and refused by row and heading, the heading of the row's family,
// before any file is read.
TEST(variable_data_engine, a_size_cell_is_read_whole_and_refused_by_row_and_heading) {
    variable_item image = text_item("logo.jpg");
    image[vcol_type] = "Jpeg";
    image[vcol_align] = "LB";
    image[vcol_width] = "30";
    image[vcol_height] = "30";
    image[vcol_size] = "0";
    const variable_item barcode = barcode_item("Code 128", "ABC", "40");
    const struct {
        variable_item row;
        std::size_t column;
        std::string typed, refusal;
    } cases[] = {
        {text_item("x"), vcol_width, "5abc", "Row 2 Kern \"5abc\" is not a number."},
        {text_item("x"), vcol_width, "2,5R", "Row 2 Kern \"2,5R\" is not a number."},
        {text_item("x"), vcol_width, "5x", "Row 2 Kern \"5x\" is not a number."},
        {text_item("x"), vcol_width, "-0.5C", ""},
        {text_item("x"), vcol_width, "2cmL", ""},
        {text_item("x"), vcol_height, "4,5", "Row 2 Leading \"4,5\" is not a number."},
        {text_item("x"), vcol_height, "1e999", "Row 2 Leading \"1e999\" is not a number."},
        {text_item("x"), vcol_size, "12abc", "Row 2 Size \"12abc\" is not a number."},
        {text_item("x"), vcol_size, "12pt", "Row 2 Size \"12pt\" is not a number."},
        {text_item("x"), vcol_size, "12+0,5", "Row 2 Size \"12+0,5\" is not a number."},
        {text_item("x"), vcol_size, "12+0.5+1", "Row 2 Size \"12+0.5+1\" is not a number."},
        {text_item("x"), vcol_size, "-12", "Row 2 Size \"-12\" is not more than 0."},
        // A line at size 0 prints nothing; an EAN 13's digits were written
        // "0 Tf". A Code 128 at size 0 draws its bars with no readable line.
        {text_item("x"), vcol_size, "0", "Row 2 Size \"0\" is not more than 0."},
        {text_item("x"), vcol_size, "", "Row 2 Size is empty."},
        {text_item("x"), vcol_size, "0+2", "Row 2 Size \"0+2\" is not more than 0."},
        {barcode_item("EAN 13", "5901234123457", "30"), vcol_size, "0",
         "Row 2 Size \"0\" is not more than 0."},
        {barcode, vcol_size, "0", ""},
        {text_item("x"), vcol_size, "12+-0.5", ""},
        {text_item("x"), vcol_size, "2cm", "Row 2 Size \"2cm\" is not a number."},
        {image, vcol_width, "30abc", "Row 2 Width \"30abc\" is not a number."},
        {image, vcol_height, "-30", "Row 2 Height \"-30\" is less than 0."},
        {image, vcol_size, "3,5", "Row 2 Radius \"3,5\" is not a number."},
        {image, vcol_size, "0.5cm", ""},
        {barcode, vcol_width, "40mmm", "Row 2 Width \"40mmm\" is not a number."},
        {barcode, vcol_height, "25 abc", "Row 2 Height \"25 abc\" is not a number."},
        {barcode, vcol_size, "10abc", "Row 2 Size \"10abc\" is not a number."},
        {barcode, vcol_size, "", ""},
        // The turn in degrees, once read by the number it begins with: any
        // number either way, an empty one none.
        {text_item("x"), vcol_angle, "2,5", "Row 2 Angle \"2,5\" is not a number."},
        {text_item("x"), vcol_angle, "abc", "Row 2 Angle \"abc\" is not a number."},
        {text_item("x"), vcol_angle, "1e999", "Row 2 Angle \"1e999\" is not a number."},
        {text_item("x"), vcol_angle, "-5", ""},
        {text_item("x"), vcol_angle, "", ""},
        {image, vcol_angle, "0.8", ""},
        {image, vcol_angle, "90abc", "Row 2 Angle \"90abc\" is not a number."},
        {barcode, vcol_angle, "12abc", "Row 2 Angle \"12abc\" is not a number."},
        // The colour cell's stroke width (points, 0 or more) and opacities
        // (percent from 0 to 100, never empty).
        {text_item("x"), vcol_color, "0 0 0 1,None,0.8,100,100", ""},
        {text_item("x"), vcol_color, "0 0 0 1,None,abc,100,100",
         "Row 2 Stroke Width \"abc\" is not a number."},
        {text_item("x"), vcol_color, "0 0 0 1,None,1e999,100,100",
         "Row 2 Stroke Width \"1e999\" is not a number."},
        {text_item("x"), vcol_color, "0 0 0 1,None,-5,100,100", "Row 2 Stroke Width \"-5\" is less than 0."},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,abc,100",
         "Row 2 Fill Opacity \"abc\" is not a number."},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,0,0.8", ""},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,100,100", ""},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,-5,0.8", "Row 2 Fill Opacity \"-5\" is less than 0."},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,100,150",
         "Row 2 Stroke Opacity \"150\" is more than 100."},
        {text_item("x"), vcol_color, "0 0 0 1,None,.25,100,1e999",
         "Row 2 Stroke Opacity \"1e999\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row[vcol_type] + " " + std::to_string(c.column) + " " + c.typed);
        variable_item typed = c.row;
        typed[c.column] = c.typed;
        // Through the run as a user starts it: said, and nothing written.
        test::temp_folder dir;
        test::write_bytes(dir / "in.pdf", test::simple_pdf(2));
        test::write_bytes(dir / "logo.jpg", test::made_jpeg({"-jpeg"}));
        app_state state;
        state.files = {dir / "in.pdf"};
        auto tool = make_variable_data_engine(state);
        tool.engine->settings().items = {text_item("x"), typed};
        test::recording_user_port user;
        test::recording_opener opener;
        const run_outcome run = run_tool(tool.description, *tool.engine, state, user, opener);
        if (c.refusal.empty()) {
            EXPECT_EQ(run.written, 1) << (user.messages.empty() ? "" : user.messages.back());
            continue;
        }
        EXPECT_EQ(run.written, 0);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.front(), c.refusal);
        EXPECT_FALSE(std::filesystem::exists(dir / "in_variable.pdf"));
    }
}

// A length typed with a unit's name is drawn at the exact points it names:
// a bar 1.001 in high reaches 72.072 pt, where two decimals drew 72.07; a
// leading of 1 cm sets the second line 28.346457 pt (1 / 2.54 x 72) below
// the first.
TEST(variable_data_engine, a_length_cell_typed_with_a_unit_is_drawn_at_its_exact_points) {
    const fixture f = three_pages();
    app_state state;
    variable_data_engine engine(state);
    variable_item bars = barcode_item("Code 128", "ABC", "40");
    bars[vcol_height] = "1.001in";
    variable_item lines = text_item("HH|WW");
    lines[vcol_height] = "1cm";
    lines[vcol_size] = "20";
    engine.settings().items = {bars, lines};
    written r;
    run_engine(r, engine, f.pdf);
    ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto qdf = r.dir / "qdf.pdf";
    test::run_program({"qpdf", "--qdf", "--object-streams=disable", r.out.string(), qdf.string()});
    const std::string content = test::read_bytes(qdf);
    EXPECT_NE(content.find(" 72.072 l s"), std::string::npos);
    EXPECT_EQ(content.find(" 72.07 l s"), std::string::npos);
    const auto first = test::find_word(r.out, 1, "HH");
    const auto second = test::find_word(r.out, 1, "WW");
    EXPECT_NEAR(second.y_min - first.y_min, 28.346457, 0.002);
}

TEST(variable_data_engine, data_records_and_warnings) {
    app_state state;
    variable_data_engine engine(state);
    engine.settings().items = {text_item("[Name]")};
    engine.settings().data.loaded = true;
    engine.settings().data.head = {"Name"};
    engine.settings().data.filedata = {"a", "b", "c", "d", "e"};
    engine.settings().data.datacount = 5;
    written r;
    run_engine(r, engine, test::simple_pdf(3));
    ASSERT_TRUE(r.outcome.written);
    EXPECT_EQ(r.user.messages, std::vector<std::string>{"Warning : Excess data will be ignored."});
}

// Numbering needs no data file: "[$auto]" is the running number, in a text
// with a typed quantity, on every page, or in the name of an image beside
// the input. Only an item that names a data field waits for the file. Run
// through the headless step, as a replayed script runs it.
TEST(variable_data_engine, numbering_runs_without_a_data_file_through_the_step) {
    struct case_ {
        const char* what;
        const char* type;
        const char* text;
        variable_data_pages pages;
        const char* qty;
        std::vector<std::string> page_texts;  // empty: refused
        int images = 0;
    };
    const case_ cases[] = {
        {"a number with a typed quantity",
         "Text",
         "No. [$auto]",
         variable_data_pages::selected,
         "5",
         {"No. 1", "No. 2", "No. 3", "No. 4", "No. 5"}},
        {"the page number on every page",
         "Text",
         "[$AUTO] of two",
         variable_data_pages::all,
         "",
         {"1 of two", "2 of two"}},
        {"a bracket that no field closes",
         "Text",
         "Total [ 7",
         variable_data_pages::all,
         "",
         {"Total [ 7", "Total [ 7"}},
        {"numbered images", "Jpeg", "[$auto].jpg", variable_data_pages::all, "", {"", ""}, 2},
        {"a data field with a typed quantity",
         "Text",
         "No. [$auto] for [Name]",
         variable_data_pages::selected,
         "5",
         {}},
        {"a data field on every page", "Text", "[Name]", variable_data_pages::all, "", {}},
    };
    const scripts::tool_registry tools = tools::builtin_tools();
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        test::temp_folder dir;
        const auto in = dir / "in.pdf";
        test::write_bytes(in, test::simple_pdf(2));
        for (const char* name : {"1.jpg", "2.jpg"}) test::write_bytes(dir / name, test::made_jpeg({"-jpeg"}));

        // The step line the window records for these settings.
        app_state state;
        variable_data_engine recorded(state);
        variable_item item = text_item(c.text);
        item[vcol_type] = c.type;
        // An image takes its width from the item.
        if (std::string(c.type) == "Jpeg") item[vcol_width] = "20";
        recorded.settings().items = {item};
        recorded.settings().odd_even = c.pages;
        recorded.settings().pg_no = c.pages == variable_data_pages::selected ? "1" : "";
        recorded.settings().pg_qty = c.qty;
        base::line_writer script;
        script.open(dir / "script.txt", false);
        recorded.write_script(script);
        base::line_reader lines;
        lines.open_text(script.text());
        ASSERT_EQ(lines.read_line(), "variable_data");
        const std::string line = lines.read_line().value_or("");

        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools, "variable_data", line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 1u);
        const auto out = dir / "in_variable.pdf";
        if (c.page_texts.empty()) {
            EXPECT_FALSE(run.reports[0].ok);
            EXPECT_EQ(user.messages, std::vector<std::string>{"Please select a Variable Data file"});
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        EXPECT_TRUE(run.reports[0].ok) << run.reports[0].text;
        for (const std::string& m : user.messages) EXPECT_EQ(m, "in_variable.pdf file created.");
        ASSERT_TRUE(std::filesystem::exists(out));
        EXPECT_QPDF_CHECK_OK(out);
        ASSERT_EQ(test::pdfinfo_page_sizes(out).size(), c.page_texts.size());
        for (std::size_t k = 0; k < c.page_texts.size(); ++k) {
            const auto text = test::run_program({"pdftotext", "-f", std::to_string(k + 1), "-l",
                                                 std::to_string(k + 1), "-raw", out.string(), "-"});
            EXPECT_EQ(text.output.substr(0, text.output.find_last_not_of("\n\f") + 1), c.page_texts[k])
                << "page " << k + 1;
        }
        const auto listed = test::run_program({"pdfimages", "-list", out.string()});
        EXPECT_EQ(std::count(listed.output.begin(), listed.output.end(), '\n') - 2, c.images)
            << listed.output;
    }
}

// Letters the font lacks print as "?"; the run says once, after its
// summary, which characters could not be printed.
TEST(variable_data_engine, a_run_names_the_characters_it_printed_as_question_marks) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::simple_pdf(2));
    test::write_bytes(dir / "b.pdf", test::simple_pdf(2));
    app_state state;
    state.files = {dir / "a.pdf", dir / "b.pdf"};
    auto tool = make_variable_data_engine(state);
    variable_data_settings& s = tool.engine->settings();
    s.items = {text_item("[Name]")};
    s.data.loaded = true;
    s.data.head = {"Name"};
    s.data.filedata = {
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA Dvo\xC5\x99\xC3\xA1k",
        "Caf\xC3\xA9"};
    s.data.datacount = 2;
    s.pg_qty = "2";
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 2);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(),
              "These characters are not in the font and were printed as \"?\": \xC5\x81 \xC5\xBA \xC5\x99");
    EXPECT_EQ(std::count(user.messages.begin(), user.messages.end(), user.messages.back()), 1);
    EXPECT_QPDF_CHECK_OK(dir / "a_variable.pdf");
    const std::string text = test::run_program({"pdftotext", (dir / "a_variable.pdf").string(), "-"}).output;
    EXPECT_NE(text.find("?\xC3\xB3"
                        "d? Dvo?\xC3\xA1k"),
              std::string::npos)
        << text;
}

TEST(variable_data_engine, recorded_step_replays_to_the_same_bytes) {
    const fixture f = three_pages();
    app_state state;
    state.ignore_bookmarks = false;
    variable_data_engine first(state);
    auto& s = first.settings();
    s.items = {text_item("Hello|World"), text_item("[$auto]")};
    s.items[1][vcol_type] = "Code 128";
    s.prefix_text = "No. ";
    s.digits = "3";
    s.of_pages = true;
    s.first_page = true;
    s.odd_even = variable_data_pages::odd;
    s.stroke_opacity = "40";
    written one;
    run_engine(one, first, f.pdf);
    ASSERT_TRUE(one.outcome.written);

    test::temp_folder dir;
    base::line_writer script;
    script.open(dir / "script.txt", false);
    first.write_script(script);
    base::line_reader reader;
    reader.open_text(script.text());
    ASSERT_EQ(reader.read_line(), "variable_data");
    variable_data_engine second(state);
    second.load_script(reader);
    EXPECT_EQ(second.settings(), s);
    written two;
    run_engine(two, second, f.pdf);
    ASSERT_TRUE(two.outcome.written);
    EXPECT_EQ(test::read_bytes(one.out), test::read_bytes(two.out));

    // The headless step table knows the tool.
    EXPECT_TRUE(tools::builtin_tools().has("variable_data"));
}

// "400638133" and the record number in three digits, with its EAN-13
// check digit.
std::string ean_of(int record) {
    std::string digits = "400638133" +
                         std::string(record < 10    ? "00"
                                     : record < 100 ? "0"
                                                    : "") +
                         std::to_string(record);
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return digits + std::to_string((10 - sum % 10) % 10);
}

// A data file with a heading line: "[1]" still reaches its first field (as
// the help's "Mr.[1]" example has it), a name the heading has reaches its
// field, and a reference to no field prints nothing and is named once for
// the run, not once a page.
TEST(variable_data_engine, fields_by_number_under_a_heading_and_unknown_names_told_once) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", test::simple_pdf(1));
    test::write_bytes(dir / "names.txt", "Code\tName\r\n001001\tAnna\r\n001002\tBen\r\n001003\tCarl\r\n");
    app_state state;
    state.files = {dir / "in.pdf"};
    auto tool = make_variable_data_engine(state);
    auto& s = tool.engine->settings();
    test::recording_user_port loading;
    loading.answers = {true};  // the first line is a heading
    ASSERT_EQ(data_files::load_data_file(s.data, dir / "names.txt", loading), "");
    ASSERT_EQ(s.data.head, (std::vector<std::string>{"Code", "Name"}));
    const variable_item code = barcode_item("Code 128", "[1]", "60");
    variable_item name = text_item("Dear [Name][Nmae]");
    name[vcol_y] = "150";
    s.items = {code, name};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "1";
    s.pg_qty = "3";
    test::recording_user_port user;
    test::recording_opener opener;
    const run_outcome run = run_tool(tool.description, *tool.engine, state, user, opener);
    ASSERT_EQ(run.written, 1);
    EXPECT_EQ(user.messages, (std::vector<std::string>{"[Nmae] is not a field of names.txt",
                                                       "in_variable.pdf file created."}));
    const auto out = dir / "in_variable.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    const std::string text = test::run_program({"pdftotext", out.string(), "-"}).output;
    for (const char* who : {"Dear Anna", "Dear Ben", "Dear Carl"})
        EXPECT_NE(text.find(who), std::string::npos) << text;
    for (int page = 1; page <= 3; ++page) {
        const auto png = dir / ("p" + std::to_string(page));
        test::run_program({"pdftoppm", "-r", "300", "-gray", "-png", "-f", std::to_string(page), "-l",
                           std::to_string(page), "-singlefile", out.string(), png.string()});
        const auto scan = test::run_program({"zbarimg", "-q", "--raw", png.string() + ".png"});
        EXPECT_NE(scan.output.find("00100" + std::to_string(page) + "\n"), std::string::npos) << page;
        EXPECT_EQ(scan.output.find("00100", scan.output.find("00100") + 1), std::string::npos) << scan.output;
    }
}

// A hundred records through the tool's run as the window starts it: the
// refused values come in one message with their pages, which also says
// which records went without their barcode; every other record keeps its
// barcode, and the tool's own message follows.
TEST(variable_data_engine, refused_barcodes_are_told_once_and_only_their_records_lack_them) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", test::simple_pdf(1));
    app_state state;
    state.files = {dir / "in.pdf"};
    auto tool = make_variable_data_engine(state);
    auto& s = tool.engine->settings();
    variable_item ean = barcode_item("EAN 13", "[EAN]", "40");
    s.items = {ean};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "1";
    s.pg_qty = "100";
    s.data.loaded = true;
    s.data.head = {"EAN"};
    for (int r = 1; r <= 100; ++r) s.data.filedata.push_back(ean_of(r));
    std::string& wrong = s.data.filedata[36];
    wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
    for (int r : {60, 61, 62}) s.data.filedata[static_cast<std::size_t>(r - 1)] = "12345";
    s.data.datacount = 100;
    test::recording_user_port user;
    test::recording_opener opener;
    const run_outcome run = run_tool(tool.description, *tool.engine, state, user, opener);
    ASSERT_EQ(run.written, 1);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0],
              wrong +
                  ": Invalid check digit (page 37)\r12345 is an invalid EAN 13 Number (pages "
                  "60\xE2\x80\x93"
                  "62)\rThese records were written without their barcode: 37, 60\xE2\x80\x93"
                  "62.");
    EXPECT_EQ(user.messages[1], "in_variable.pdf file created.");

    const auto out = dir / "in_variable.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    // The readable digits after the guard bars end each record's number.
    const std::string text = test::run_program({"pdftotext", out.string(), "-"}).output;
    std::vector<std::string> pages;
    for (std::size_t at = 0, next; (next = text.find('\f', at)) != std::string::npos; at = next + 1)
        pages.push_back(text.substr(at, next - at));
    ASSERT_EQ(pages.size(), 100u);
    for (int r = 1; r <= 100; ++r) {
        const bool refused = r == 37 || (r >= 60 && r <= 62);
        const std::string right = ean_of(r).substr(7);
        EXPECT_EQ(pages[static_cast<std::size_t>(r - 1)].find(right) != std::string::npos, !refused) << r;
    }
    // The symbols scan on the records beside the refused ones.
    for (int r : {36, 37, 63}) {
        const auto png = dir / ("p" + std::to_string(r));
        test::run_program({"pdftoppm", "-r", "300", "-gray", "-png", "-f", std::to_string(r), "-l",
                           std::to_string(r), "-singlefile", out.string(), png.string()});
        const auto scan = test::run_program({"zbarimg", "-q", "--raw", png.string() + ".png"});
        EXPECT_EQ(scan.output.find(ean_of(r)) != std::string::npos, r != 37) << r << ": " << scan.output;
    }

    // Without a data file the pages are named: a typed value refused on
    // every page of a replayed step is one message, not one per page.
    s.items[0][vcol_text] = "4006381333932";
    s.data = {};
    s.odd_even = variable_data_pages::all;
    s.pg_no.clear();
    s.pg_qty = "";
    test::write_bytes(dir / "forty.pdf", test::simple_pdf(40));
    test::recording_user_port typed;
    const auto step = scripts::run_step_on_each(tools::builtin_tools(), "variable_data",
                                                variable_data_line(s), {dir / "forty.pdf"}, typed);
    ASSERT_EQ(step.reports.size(), 1u);
    EXPECT_TRUE(step.reports[0].ok);
    EXPECT_EQ(typed.messages,
              (std::vector<std::string>{"4006381333932: Invalid check digit (pages 1\xE2\x80\x93"
                                        "40)\rThese pages were written without their barcode: 1\xE2\x80\x93"
                                        "40.",
                                        "forty_variable.pdf file created."}));
    EXPECT_QPDF_CHECK_OK(dir / "forty_variable.pdf");
}

}  // namespace
}  // namespace orvane
