// The add text tool end to end: a file built in the test is read, stamped
// and written, and the output is checked with qpdf, pdftotext, mutool and
// pixels rendered by pdftoppm.

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "base/utf8_text.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/linked_pdf.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

constexpr double page_w = 595.276, page_h = 841.89;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

std::string plain_pages(int count) {
    test::pdf_builder b;
    for (int i = 0; i < count; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, page_w, page_h};
        p.content = "0.5 g 0 0 20 20 re f";
        b.add_page(p);
    }
    return b.build();
}

struct stamped {
    test::temp_folder dir;
    test::recording_user_port user;
    write_outcome outcome;
    std::filesystem::path out;
};

void stamp(stamped& r, const std::string& input, const add_text_settings& s, bool ignore_bookmarks = true) {
    app_state state;
    state.pref_unit = "mm";
    state.ignore_bookmarks = ignore_bookmarks;
    add_text_engine engine(state);
    engine.settings() = s;
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    r.out = r.dir / "in_text.pdf";
    ASSERT_TRUE(engine.analyze(input, r.user));
    r.outcome = engine.write_pdf(in, r.out, r.user);
}

std::string page_text(const std::filesystem::path& file, int page) {
    return test::run_program(
               {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), file.string(), "-"})
        .output;
}

TEST(add_text_engine, page_numbers_of_pages_on_every_form) {
    add_text_settings s;
    s.of_pages = true;
    s.p_y = "10";
    for (test::pdf_form form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        stamped r;
        stamp(r, test::to_form(plain_pages(4), form), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_EQ(r.outcome.mess, "in_text.pdf file created.");
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto drawn = test::mutool_draw(r.out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 4u);
        EXPECT_NEAR(sizes[1].width, page_w, 0.01);
        EXPECT_NE(page_text(r.out, 2).find("Page 2 of 4"), std::string::npos) << page_text(r.out, 2);
        EXPECT_NE(page_text(r.out, 4).find("Page 4 of 4"), std::string::npos);
        // The source page is drawn under the stamp.
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        EXPECT_LT(page->at_point(10, 10).r, 160);
    }
}

TEST(add_text_engine, skip_first_page_and_accented_text) {
    add_text_settings s;
    s.first_page = true;
    s.prefix_text = "Caf\xC3\xA9 ";
    stamped r;
    stamp(r, plain_pages(3), s);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(page_text(r.out, 1).find("Caf"), std::string::npos);
    EXPECT_NE(page_text(r.out, 2).find("Caf\xC3\xA9 2"), std::string::npos) << page_text(r.out, 2);
}

// Text stamped in the Times fonts from a spreadsheet's Windows-1252 export:
// the accented letters reach the text layer and the print alike. An accented
// letter leaves more ink than its bare letter; printed as nothing it leaves
// less.
TEST(add_text_engine, accented_letters_from_a_windows_1252_file_print_in_every_times_font) {
    test::temp_folder dir;
    test::write_bytes(dir / "names.txt", "Caf\xE9 M\xFCller\r\nCafe Muller\r\n");
    const add_text_data data = read_add_text_data(dir / "names.txt");
    ASSERT_EQ(data.records.size(), 2u) << data.message;
    EXPECT_EQ(data.records[0], "Caf\xC3\xA9 M\xC3\xBCller");
    for (int font = 4; font < 8; ++font) {
        SCOPED_TRACE(add_text_font_rows[font]);
        add_text_settings s;
        s.prefix_text = "";
        s.num_start = "";
        s.field = "1";
        s.records = data.records;
        s.font_name = font;
        s.text_size = "60";
        s.text_align = 1;
        stamped r;
        stamp(r, plain_pages(2), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_NE(page_text(r.out, 1).find("Caf\xC3\xA9 M\xC3\xBCller"), std::string::npos)
            << page_text(r.out, 1);
        int ink[2] = {0, 0};
        for (int p = 0; p < 2; ++p) {
            const auto page = test::render_page(r.out, p + 1);
            ASSERT_TRUE(page.has_value());
            for (std::size_t i = 0; i + 2 < page->pixels.size(); i += 3)
                if (static_cast<unsigned char>(page->pixels[i]) < 128) ++ink[p];
        }
        EXPECT_GT(ink[0], ink[1] + 20) << "the accented letters print as nothing";
    }
}

// Letters the font lacks print as "?"; the run says once, after its
// summary, which characters could not be printed, typed or from the data
// file, however many files and pages show them.
TEST(add_text_engine, a_run_names_the_characters_it_printed_as_question_marks) {
    test::temp_folder dir;
    test::write_bytes(dir / "names.txt",
                      "\xC5\x81\xC3\xB3"
                      "d\xC5\xBA Dvo\xC5\x99\xC3\xA1k\r\nCaf\xC3\xA9\r\n");
    const add_text_data data = read_add_text_data(dir / "names.txt");
    ASSERT_EQ(data.records.size(), 2u) << data.message;
    test::write_bytes(dir / "a.pdf", plain_pages(2));
    test::write_bytes(dir / "b.pdf", plain_pages(2));
    app_state state;
    state.files = {dir / "a.pdf", dir / "b.pdf"};
    auto tool = make_add_text_engine(state);
    add_text_settings& s = tool.engine->settings();
    s.prefix_text = "\xE2\x84\x96 ";  // the numero sign, not in Windows-1252 either
    s.num_start = "";
    s.field = "1";
    s.records = data.records;
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 2);
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"Text added to 2 files.",
                                        "These characters are not in the font and were printed "
                                        "as \"?\": \xE2\x84\x96 \xC5\x81 \xC5\xBA \xC5\x99"}));
    EXPECT_NE(page_text(dir / "a_text.pdf", 1)
                  .find("? ?\xC3\xB3"
                        "d? Dvo?\xC3\xA1k"),
              std::string::npos)
        << page_text(dir / "a_text.pdf", 1);
    EXPECT_QPDF_CHECK_OK(dir / "a_text.pdf");

    // A run that prints every character says nothing more.
    state.files = {dir / "a.pdf"};
    s.prefix_text = "";
    s.records = {"Caf\xC3\xA9 (x) ?", "\xE2\x82\xAC 5"};
    user.messages.clear();
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    EXPECT_EQ(user.messages, std::vector<std::string>{"a_text.pdf file created."});
}

// A UTF-8 data file with one stray Windows-1252 byte: the reader names its
// line, and the run does not blame the font for the byte it could not read.
TEST(add_text_engine, a_stray_byte_in_the_data_file_is_named_by_its_line_not_by_the_font) {
    test::temp_folder dir;
    test::write_bytes(dir / "names.txt",
                      "Jos\xC3\xA9\r\nRen\xE9"
                      "e\r\nD\xC3\xA1vid\r\n");
    const add_text_data data = read_add_text_data(dir / "names.txt");
    ASSERT_EQ(data.records.size(), 3u) << data.message;
    EXPECT_EQ(data.message, "");
    EXPECT_EQ(data.notice, "Line 2 of names.txt is not valid UTF-8 text.");
    test::write_bytes(dir / "a.pdf", plain_pages(3));
    app_state state;
    state.files = {dir / "a.pdf"};
    auto tool = make_add_text_engine(state);
    add_text_settings& s = tool.engine->settings();
    s.num_start = "";
    s.field = "1";
    s.records = data.records;
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    EXPECT_EQ(user.messages, std::vector<std::string>{"a_text.pdf file created."});
}

// A text in another script: one notice for the run however many characters
// it could not print, short enough for the screen.
TEST(add_text_engine, thousands_of_unprintable_characters_give_one_short_notice) {
    std::string han;
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + 3000; ++c) base::append_utf8(han, c);
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", plain_pages(2));
    app_state state;
    state.files = {dir / "a.pdf"};
    auto tool = make_add_text_engine(state);
    add_text_settings& s = tool.engine->settings();
    s.prefix_text = han;
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    EXPECT_QPDF_CHECK_OK(dir / "a_text.pdf");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0], "a_text.pdf file created.");
    const std::string& notice = user.messages[1];
    EXPECT_LT(notice.size(), 400u);
    EXPECT_EQ(notice.rfind("These characters are not in the font and were printed as \"?\": \xE4\xB8\x80 "
                           "\xE4\xB8\x81 ",
                           0),
              0u)
        << notice;
    EXPECT_EQ(notice.substr(notice.size() - 14), " and 2955 more") << notice;
}

// The ink of a centred line is centred on the page.
TEST(add_text_engine, centred_line_ink_is_centred) {
    add_text_settings s;
    s.prefix_text = "HHHH";
    s.num_start = "";
    s.text_size = "40";
    s.text_align = 1;
    stamped r;
    stamp(r, plain_pages(1), s);
    ASSERT_TRUE(r.outcome.written);
    const auto page = test::render_page(r.out, 1);
    ASSERT_TRUE(page.has_value());
    const int row = static_cast<int>(page_h / 2 - 12);  // inside the capitals, above the baseline
    int left = -1, right = -1;
    for (int x = 0; x < page->width; ++x) {
        const auto p = page->at_point(x + 0.5, page_h / 2 + 12);
        if (p.r + p.g + p.b < 300) {
            if (left < 0) left = x;
            right = x;
        }
    }
    (void)row;
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right + 1) / 2.0, page_w / 2, 1.0) << left << " " << right;
}

TEST(add_text_engine, copies_of_one_page) {
    add_text_settings s;
    s.odd_even = add_text_pages::selected;
    s.pg_no = "2";
    s.pg_qty = "3";
    stamped r;
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300 + 100.0 * i, 400};
        b.add_page(p);
    }
    stamp(r, b.build(), s);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 3u);
    for (const auto& size : sizes) EXPECT_NEAR(size.width, 400, 0.01);
    EXPECT_NE(page_text(r.out, 3).find("Page 3"), std::string::npos);

    stamped missing;
    s.pg_no = "7";
    stamp(missing, b.build(), s);
    EXPECT_FALSE(missing.outcome.written);
    EXPECT_EQ(missing.user.messages.back(), "Page 7 to repeat is not in this file.");
    EXPECT_FALSE(std::filesystem::exists(missing.out));
}

// A link two pages share takes a copy for the second page; the gradient's
// functions, numbered after it, take numbers of their own.
TEST(add_text_engine, a_shared_link_and_a_gradient_number_apart) {
    add_text_settings s;
    s.gradient = {{"0 1 1 0", ""}, {"1 1 0 0", ""}};
    s.linear = true;
    stamped r;
    stamp(r, test::shared_link_pdf(300, 400), s);
    ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto links = test::mutool_links(r.out);
    EXPECT_EQ(links, test::mutool_links(r.dir / "in.pdf"));
    EXPECT_EQ(links.size(), 2u);
}

TEST(add_text_engine, gradient_fill_renders) {
    add_text_settings s;
    s.text_size = "60";
    s.prefix_text = "WWW";
    s.num_start = "";
    s.gradient = {{"0 1 1 0", ""}, {"abc", "50"}, {"1 1 0 0", ""}};
    for (bool linear : {true, false}) {
        s.linear = linear;
        stamped r;
        stamp(r, plain_pages(1), s);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto drawn = test::mutool_draw(r.out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->message, "");
        // Red ink somewhere on the stamped line.
        bool red = false;
        for (double x = 0; x < page_w && !red; x += 1) {
            const auto p = page->at_point(x, page_h / 2 + 15);
            red = p.r > 180 && p.g < 90 && p.b < 90;
        }
        EXPECT_TRUE(red) << (linear ? "linear" : "radial");
    }
}

// Bookmarks and a link carried to the new pages; the catalog points at the
// new tree and drops the structure tree.
TEST(add_text_engine, bookmarks_links_and_catalog) {
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), link = b.reserve(), st = b.reserve();
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        if (i == 0) p.extra = "/Annots [" + ref(link) + "]";
        pages.push_back(b.add_page(p));
    }
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /StructTreeRoot " + ref(st) +
                        " /PageMode /UseOutlines");
    b.set_object(st, "<< /Type /StructTreeRoot >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(one) + " /Count 1 >>");
    b.set_object(one,
                 "<< /Title (Three) /Parent " + ref(outlines) + " /Dest [" + ref(pages[2]) + " /Fit] >>");
    b.set_object(link, "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Dest [" + ref(pages[2]) +
                           " /XYZ 0 400 0] >>");
    const std::string input = b.build();

    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "kept");
        stamped r;
        stamp(r, input, {}, ignore);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
        const auto doc = test::qpdf_json_pages(r.out);
        ASSERT_TRUE(doc);
        const auto sheets = test::qpdf_pages(*doc);
        ASSERT_EQ(sheets.size(), 3u);
        const auto& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        EXPECT_FALSE(catalog.has("/StructTreeRoot"));
        EXPECT_EQ(catalog.has("/Outlines"), !ignore);
        const std::string outline = test::run_program({"mutool", "show", r.out.string(), "outline"}).output;
        if (!ignore) {
            EXPECT_NE(outline.find("#page=3"), std::string::npos) << outline;
            const auto& outline_root = test::qpdf_resolved(*doc, catalog["/Outlines"]);
            const auto& item = test::qpdf_resolved(*doc, outline_root["/First"]);
            EXPECT_EQ(item["/Title"].text, "u:Three");
            ASSERT_FALSE(item["/Dest"].items.empty());
            EXPECT_EQ(test::page_position(*doc, item["/Dest"].items[0].text), 3);
        }
        // The link stays on the first page and still leads to the third.
        const auto& annots = test::qpdf_resolved(*doc, test::qpdf_object(*doc, sheets[0])["/Annots"]).items;
        ASSERT_EQ(annots.size(), 1u);
        const auto& annot = test::qpdf_resolved(*doc, annots[0]);
        EXPECT_EQ(annot["/Subtype"].text, "/Link");
        const auto& dest = annot["/Dest"].items;
        ASSERT_EQ(dest.size(), 5u);
        EXPECT_EQ(test::page_position(*doc, dest[0].text), 3);
        EXPECT_EQ(dest[1].text, "/XYZ");
        EXPECT_EQ(dest[2].number, 0);
        EXPECT_EQ(dest[3].number, 400);
        EXPECT_EQ(dest[4].number, 0);
    }
}

TEST(add_text_engine, script_line_round_trip) {
    add_text_settings s;
    s.p_y = "10";
    s.text_align = 1;
    s.of_pages = true;
    s.font_name = 2;
    s.first_page = true;
    const std::string line = add_text_line(s);
    EXPECT_EQ(line,
              "field~|d_page~|num_start~1|of_pages~1|digits~1|prefix_text~Page "
              "|suffix_text~|p_x~|p_y~10|text_align~1|"
              "rot~|p_lead~|p_kern~0|kern_align~0|font_name~2|text_size~10|increase_by~0|text_color_picker~0|"
              "text_col~0 0 0 1|fill_opacity~100|stroke_color_picker~11|stroke_col~0 0 0 0|stroke_opacity~0|"
              "stroke_width~0|odd_even~0,0,1,0|first_page~1|pg_no~All|pg_qty~");
    // Read back as the step reads a script: through the engine's table,
    // over the values the window's opening leaves.
    app_state state;
    state.pref_unit = "mm";
    auto replay = [](add_text_engine& engine, const std::string& settings_line) {
        base::line_reader reader;
        reader.open_text(settings_line + "\r\n");
        engine.load_script(reader);
    };
    add_text_engine back(state);
    back.settings().prefix_text = "x";
    replay(back, line);
    EXPECT_EQ(back.settings(), s);
    EXPECT_EQ(add_text_line(back.settings()), line);
    // Keys in any case; an item with a blank before its key names no key and
    // is passed over; a font the popup lacks is its first row.
    replay(back, "ODD_EVEN~0,0,0,1| pg_qty~9|font_name~99|PG_NO~3");
    EXPECT_EQ(back.settings().odd_even, add_text_pages::selected);
    EXPECT_EQ(back.settings().pg_qty, "");
    EXPECT_EQ(back.settings().font_name, 0);
    EXPECT_EQ(back.settings().pg_no, "3");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A file that cannot be written leaves nothing behind and says why; a
// damaged input is refused before anything is written.
TEST(add_text_engine, failures_leave_no_file) {
    stamped r;
    app_state state;
    state.pref_unit = "mm";
    add_text_engine engine(state);
    const std::string input = plain_pages(2);
    ASSERT_TRUE(engine.analyze(input, r.user));
    const auto out = r.dir / "missing_folder" / "in_text.pdf";
    EXPECT_FALSE(engine.write_pdf(r.dir / "in.pdf", out, r.user).written);
    ASSERT_FALSE(r.user.messages.empty());
    EXPECT_NE(r.user.messages.back().find("in_text.pdf"), std::string::npos) << r.user.messages.back();
    EXPECT_FALSE(std::filesystem::exists(out));

    test::recording_user_port user;
    EXPECT_FALSE(engine.analyze("not a pdf at all", user));
    EXPECT_EQ(user.messages, std::vector<std::string>{"Not a valid PDF."});
}

// A step line as the headless runner reads it, over the values the window
// opens with: an empty X stands the page number in the middle of the page
// across, with the alignment an empty X selects (Centre), as the window's
// own opening does; an alignment the line gives is kept. Measured by
// pdftotext's word boxes on the page as shown: upright, turned a quarter,
// a box away from the origin and a page cropped off centre of its media.
TEST(add_text_engine, an_empty_x_centres_the_number_as_the_window_opens_unless_the_line_aligns_it) {
    enum class stands { centred, starts_at_middle, ends_at_middle };
    struct line_row {
        const char* line;
        stands where;
    };
    const line_row lines[] = {
        {"", stands::centred},
        {"p_y~20", stands::centred},
        {"num_start~7|p_y~-15", stands::centred},
        {"text_align~0", stands::starts_at_middle},
        {"text_align~2", stands::ends_at_middle},
        // Recorded by the window with Left chosen after X was left empty.
        {"field~|d_page~|num_start~1|of_pages~0|digits~1|prefix_text~Page "
         "|suffix_text~|p_x~|p_y~|text_align~0|"
         "rot~|p_lead~|p_kern~0|kern_align~0|font_name~0|text_size~10|increase_by~0|text_color_picker~0|"
         "text_col~0 0 0 1|fill_opacity~100|stroke_color_picker~11|stroke_col~0 0 0 0|stroke_opacity~0|"
         "stroke_width~0|odd_even~0,0,1,0|first_page~0|pg_no~All|pg_qty~",
         stands::starts_at_middle},
    };
    struct page_row {
        const char* name;
        test::page_spec page;
        double shown_width;
    };
    auto page_of = [](test::box media, std::optional<test::box> crop, std::optional<int> rotate) {
        test::page_spec p;
        p.media = media;
        p.crop = crop;
        p.rotate = rotate;
        return p;
    };
    const page_row pages[] = {
        {"A4 upright", page_of({0, 0, page_w, page_h}, std::nullopt, std::nullopt), page_w},
        {"A4 turned 90", page_of({0, 0, page_w, page_h}, std::nullopt, 90), page_h},
        {"A4 turned 270", page_of({0, 0, page_w, page_h}, std::nullopt, 270), page_h},
        {"box away from the origin", page_of({100, -50, 100 + 420, -50 + 595}, std::nullopt, std::nullopt),
         420},
        {"cropped off centre", page_of({0, 0, 600, 800}, test::box{50, 20, 450, 700}, std::nullopt), 400},
    };
    const auto tools = tools::builtin_tools();
    for (const page_row& p : pages) {
        test::pdf_builder b;
        b.add_page(p.page);
        const std::string bytes = b.build();
        for (const line_row& l : lines) {
            SCOPED_TRACE(std::string(p.name) + ": " + l.line);
            test::temp_folder dir;
            test::write_bytes(dir / "in.pdf", bytes);
            test::recording_user_port user;
            scripts::run_step_on_each(tools, "add_text", l.line, {dir / "in.pdf"}, user);
            ASSERT_EQ(user.messages, std::vector<std::string>{"in_text.pdf file created."});
            EXPECT_QPDF_CHECK_OK(dir / "in_text.pdf");
            const test::word_box first = test::find_word(dir / "in_text.pdf", 1, "Page");
            const test::word_box number =
                test::find_word(dir / "in_text.pdf", 1, l.line[0] == 'n' ? "7" : "1");
            ASSERT_GT(first.x_max, first.x_min);
            ASSERT_GT(number.x_max, number.x_min);
            const double middle = p.shown_width / 2;
            switch (l.where) {
                case stands::centred: EXPECT_NEAR((first.x_min + number.x_max) / 2, middle, 0.5); break;
                case stands::starts_at_middle: EXPECT_NEAR(first.x_min, middle, 0.5); break;
                case stands::ends_at_middle: EXPECT_NEAR(number.x_max, middle, 0.5); break;
            }
        }
    }
}

}  // namespace
}  // namespace orvane
