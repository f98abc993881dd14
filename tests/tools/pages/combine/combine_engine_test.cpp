// The combine modes on generated files through the PDF library: page order
// by page size, names and folders of the outputs, the run's one message,
// failures that leave no output, and the script step replayed headless with
// a constant file.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/manual_form_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/tool_engines.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Pages named by their width: `base` + i for page i.
std::string sized(int pages, int base, int height) {
    test::pdf_builder b;
    for (int i = 1; i <= pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(base + i), static_cast<double>(height)};
        p.content = "0 g 5 5 20 20 re f";
        b.add_page(p);
    }
    return b.build();
}

std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width));
    return w;
}

struct combine_fixture : ::testing::Test {
    test::temp_folder folder;
    fs::path a = folder / "a.pdf";  // portrait 101..103 x 800
    fs::path b = folder / "b.pdf";  // landscape 901..903 x 300
    test::recording_user_port user;
    combine_settings settings;
    combine_file_list list;

    void SetUp() override {
        test::write_bytes(a, sized(3, 100, 800));
        test::write_bytes(b, sized(3, 900, 300));
    }
    combine_outcome run(std::vector<fs::path> files) {
        list.clear();
        list.add_chosen(files, false);
        return run_combine(settings, list, user);
    }
};

TEST_F(combine_fixture, modes_give_their_page_orders) {
    struct row {
        const char* name;
        combine_box box;
        const char* field;
        const char* output;
        std::vector<int> expected;
        const char* message;
    };
    const std::vector<row> rows{
        {"odd and even",
         combine_box::odd_even,
         "",
         "a_Combined.pdf",
         {101, 901, 102, 902, 103, 903},
         "Interleaved PDF named a_Combined.pdf created."},
        {"page from last",
         combine_box::last_interleave,
         "",
         "a_Combined.pdf",
         {101, 901, 102, 901, 103, 901},
         "Interleaved PDF named a_Combined.pdf created."},
        {"insert after 2",
         combine_box::last_insert,
         "2",
         "a_Inserted.pdf",
         {101, 102, 901, 902, 903, 103},
         "Inserted PDF named a_Inserted.pdf created."},
        {"replace 2-3",
         combine_box::last_replace,
         "2-3",
         "a_Replaced.pdf",
         {101, 901, 902, 903},
         "Replaced PDF named a_Replaced.pdf created."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        settings = {};
        set_mode_box(settings, r.box, true, 2);
        settings.after = settings.replace_page = r.field;
        user.messages.clear();
        const auto out = run({a, b});
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.output, folder / r.output);
        EXPECT_EQ(widths(folder / r.output), r.expected);
        EXPECT_QPDF_CHECK_OK(folder / r.output);
        EXPECT_EQ(user.messages, std::vector<std::string>{r.message});
    }
}

// Files of different lengths: the pages without a partner follow the pairs,
// whichever file is the longer, and the message says how many and whose.
TEST_F(combine_fixture, interleaving_uneven_files_keeps_the_pages_without_a_partner) {
    struct row {
        int first, last;
        std::vector<int> expected;
        const char* message;
    };
    const std::vector<row> rows{
        {2,
         6,
         {101, 901, 102, 902, 903, 904, 905, 906},
         "Interleaved PDF named a_Combined.pdf created.\r4 pages of b.pdf have no partner and follow the "
         "pairs."},
        {6,
         2,
         {101, 901, 102, 902, 103, 104, 105, 106},
         "Interleaved PDF named a_Combined.pdf created.\r4 pages of a.pdf have no partner and follow the "
         "pairs."},
        {3,
         2,
         {101, 901, 102, 902, 103},
         "Interleaved PDF named a_Combined.pdf created.\r1 page of a.pdf has no partner and follows the "
         "pairs."},
        {2, 2, {101, 901, 102, 902}, "Interleaved PDF named a_Combined.pdf created."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.first) + " and " + std::to_string(r.last));
        test::write_bytes(a, sized(r.first, 100, 800));
        test::write_bytes(b, sized(r.last, 900, 300));
        settings = {};
        set_mode_box(settings, combine_box::odd_even, true, 2);
        user.messages.clear();
        const auto out = run({a, b});
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(widths(folder / "a_Combined.pdf"), r.expected);
        EXPECT_QPDF_CHECK_OK(folder / "a_Combined.pdf");
        EXPECT_EQ(user.messages, std::vector<std::string>{r.message});
    }
}

TEST_F(combine_fixture, join_and_each_with_last) {
    fs::create_directory(folder / "other");
    const fs::path c = folder / "other" / "c.pdf";
    test::write_bytes(c, sized(1, 500, 500));
    auto out = run({b, a, c});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(widths(folder / "b_Combined.pdf"), (std::vector<int>{901, 902, 903, 101, 102, 103, 501}));
    EXPECT_EQ(user.messages.back(), "3 PDFs combined in b_Combined.pdf");
    for (const auto& r : list.rows()) EXPECT_TRUE(r.constant);

    set_mode_box(settings, combine_box::last_pdf, true, 3);
    out = run({a, b, c});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(widths(folder / "a_Combined.pdf"), (std::vector<int>{101, 102, 103, 501}));
    EXPECT_EQ(widths(folder / "b_Combined.pdf"), (std::vector<int>{901, 902, 903, 501}));
    EXPECT_EQ(widths(folder / "other" / "c_Combined.pdf"), (std::vector<int>{501, 501}));
    EXPECT_EQ(out.output, folder / "other" / "c_Combined.pdf");
    EXPECT_EQ(out.outputs.size(), 3u);
    EXPECT_EQ(user.messages.back(), "Interleaved PDF named c_Combined.pdf created.");
    EXPECT_QPDF_CHECK_OK(folder / "other" / "c_Combined.pdf");
}

// Each file's bookmarks come along as a group in the order of the files'
// places, every bookmark and link opening its page's new place; the first
// file's information stays.
TEST_F(combine_fixture, each_file_keeps_its_bookmarks_and_links_at_its_place) {
    using test::bookmark;
    test::write_bytes(a, test::linked_pdf("a ", 100, '\x11'));
    test::write_bytes(b, test::linked_pdf("b ", 200, '\x22'));
    auto titles = [](const fs::path& file) {
        std::vector<std::string> out;
        for (const auto& m : test::mutool_outline(file))
            out.push_back(m.title + "@" + std::to_string(m.page));
        return out;
    };
    {
        const auto out = run({b, a});  // join
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(
            titles(out.output),
            (std::vector<std::string>{"b Chapter A@1", "b A.1@2", "b Chapter B@3", "b B.1@4", "b Web@0",
                                      "a Chapter A@5", "a A.1@6", "a Chapter B@7", "a B.1@8", "a Web@0"}));
        EXPECT_EQ(test::mutool_links(out.output),
                  (std::vector<test::resolved_link>{
                      {1, 4}, {2, 3}, {3, 0}, {3, 1}, {4, 4}, {5, 8}, {6, 7}, {7, 0}, {7, 5}, {8, 8}}));
        EXPECT_EQ(test::document_title(out.output), "b Manual");
        EXPECT_QPDF_CHECK_OK(out.output);
        EXPECT_EQ(test::destination_warnings(out.output), "");
    }
    {
        // b in place of a's pages 2 and 3: a's bookmarks to them go.
        set_mode_box(settings, combine_box::last_replace, true, 2);
        settings.after = settings.replace_page = "2-3";
        const auto out = run({a, b});
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(titles(out.output),
                  (std::vector<std::string>{"a Chapter A@1", "a B.1@6", "a Web@0", "b Chapter A@2", "b A.1@3",
                                            "b Chapter B@4", "b B.1@5", "b Web@0"}));
        EXPECT_QPDF_CHECK_OK(out.output);
        EXPECT_EQ(test::destination_warnings(out.output), "");
    }
}

// One page with one text field "name" valued `value`, whose form's /DR
// gives "/F1" to `base_font` and whose /DA sets it at 12 points. With
// `needs`, the form says /NeedAppearances true and the field's appearance
// is stale ("STALE"); without, its appearance shows the value small, where
// a viewer redrawing the field would show it large.
std::string one_field_form(const std::string& value, const std::string& base_font, bool needs) {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /" + base_font +
                                  " /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
    const std::string shown = needs ? "STALE" : value;
    const int ap = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 30] " + fonts,
                                "/Tx BMC BT /F1 6 Tf 2 3 Td (" + shown + ") Tj ET EMC");
    const int field =
        b.add_object("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (" + value +
                     ") /F 4 /Rect [40 100 240 130] /AP << /N " + std::to_string(ap) + " 0 R >> >>");
    test::page_spec page;
    page.media = test::box{0, 0, 300, 200};
    page.content = "BT /F1 8 Tf 20 20 Td (PAGETEXT) Tj ET";
    page.extra = fonts + " /Annots [" + std::to_string(field) + " 0 R]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + std::to_string(field) + " 0 R] /DR << /Font << /F1 " +
                        std::to_string(font) + " 0 R >> >> /DA (/F1 12 Tf 0 g)" +
                        (needs ? " /NeedAppearances true" : "") + " >>");
    return b.build();
}

// The base font each field of a file is set in, by the field's full name,
// as qpdf reads the file: the font its /DA (or the form's) names in the
// form's /DR.
std::map<std::string, std::string> field_fonts(const fs::path& file) {
    std::map<std::string, std::string> out;
    const auto doc = test::qpdf_json(file);
    if (!doc) return out;
    const auto deref = [&](const test::json_value& v) -> const test::json_value& {
        return v.type == test::json_value::kind::string ? test::qpdf_object(*doc, v.text) : v;
    };
    const auto& root = deref(test::qpdf_object(*doc, "trailer")["/Root"]);
    const auto& acro = deref(root["/AcroForm"]);
    const auto& fonts = deref(deref(acro["/DR"])["/Font"]);
    for (const auto& f : (*doc)["acroform"]["fields"].items) {
        const auto& field = test::qpdf_object(*doc, f["object"].text);
        std::string da = (field.has("/DA") ? field["/DA"] : acro["/DA"]).text;
        if (da.rfind("u:", 0) == 0) da.erase(0, 2);
        const std::string name = da.substr(0, da.find(' '));
        out[f["fullname"].text] = deref(fonts[name])["/BaseFont"].text;
    }
    return out;
}

// Two forms give /F1 to different fonts, and only some of them ask for fresh
// appearances: in the combined file each field keeps its own font, and
// prints as its file alone prints it (pdftotext's box of its value).
TEST_F(combine_fixture, each_forms_fields_keep_their_fonts_and_their_look) {
    struct form_case {
        const char* name;
        bool a_needs, b_needs;
    };
    for (const form_case& c :
         {form_case{"both ask for appearances", true, true}, form_case{"the second asks", false, true},
          form_case{"the first asks", true, false}, form_case{"neither asks", false, false}}) {
        SCOPED_TRACE(c.name);
        test::write_bytes(a, one_field_form("ALPHA", "Helvetica", c.a_needs));
        test::write_bytes(b, one_field_form("BRAVO", "Courier", c.b_needs));
        settings = {};
        const auto run_out = run({a, b});
        ASSERT_TRUE(run_out.ok) << (user.messages.empty() ? "" : user.messages.front());
        const fs::path out = run_out.output;
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(field_fonts(out),
                  (std::map<std::string, std::string>{{"name", "/Helvetica"}, {"name+1", "/Courier"}}));
        const auto parts = test::read_document_parts(out);
        EXPECT_EQ(parts.need_appearances, c.a_needs && c.b_needs);
        for (const auto& [file, page, word] : {std::tuple{a, 1, "ALPHA"}, std::tuple{b, 2, "BRAVO"}}) {
            SCOPED_TRACE(word);
            const test::word_box alone = test::find_word(file, 1, word);
            const test::word_box combined = test::find_word(out, page, word);
            ASSERT_GT(alone.x_max, 0);
            ASSERT_GT(combined.x_max, 0);
            // Where the viewer drew the value and the appearance writer now
            // draws it, the embedded face it is set in may be a little wider
            // and its line a little lower in the box.
            const bool redrawn = (page == 1 ? c.a_needs : c.b_needs) && !parts.need_appearances;
            const double tolerance = redrawn ? 6 : 0.5;
            EXPECT_NEAR(combined.x_min, alone.x_min, tolerance);
            EXPECT_NEAR(combined.y_min, alone.y_min, tolerance);
            EXPECT_NEAR(combined.y_max, alone.y_max, tolerance);
            EXPECT_NEAR(combined.x_max, alone.x_max, redrawn ? 8 : 0.5);
            EXPECT_EQ(test::find_word(out, page, "STALE").x_max, 0);
        }
        EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
    }
}

// Two forms whose /F1 is the same standard font, each written as an object
// of its own file: the combined form keeps the one name, so no field's /DA
// is rewritten and /DR lists the font once.
TEST_F(combine_fixture, forms_giving_a_name_to_the_same_font_share_it) {
    test::write_bytes(a, one_field_form("ALPHA", "Helvetica", false));
    test::write_bytes(b, one_field_form("BRAVO", "Helvetica", false));
    const auto run_out = run({a, b});
    ASSERT_TRUE(run_out.ok) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_QPDF_CHECK_OK(run_out.output);
    EXPECT_EQ(field_fonts(run_out.output),
              (std::map<std::string, std::string>{{"name", "/Helvetica"}, {"name+1", "/Helvetica"}}));
    const auto doc = test::qpdf_json(run_out.output);
    ASSERT_TRUE(doc.has_value());
    const auto deref = [&](const test::json_value& v) -> const test::json_value& {
        return v.type == test::json_value::kind::string ? test::qpdf_object(*doc, v.text) : v;
    };
    const auto& acro = deref(deref(test::qpdf_object(*doc, "trailer")["/Root"])["/AcroForm"]);
    const auto& fonts = deref(deref(acro["/DR"])["/Font"]);
    EXPECT_TRUE(fonts.has("/F1"));
    EXPECT_FALSE(fonts.has("/F1+1"));
    for (const auto& f : (*doc)["acroform"]["fields"].items) {
        const auto& field = test::qpdf_object(*doc, f["object"].text);
        if (field.has("/DA")) {
            EXPECT_EQ(field["/DA"].text.find("F1+1"), std::string::npos) << f["fullname"].text;
        }
    }
}

// A /NeedAppearances form on a page turned a quarter, whose one text field
// "turned" valued `value` is turned with it (/MK /R 90): its box is tall and
// thin on the page, its value runs along the long side, and its stored
// appearance is stale.
std::string turned_field_form(const std::string& value) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
    const int ap = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 30 160] " + fonts,
                                "/Tx BMC BT /F1 6 Tf 2 3 Td (STALE) Tj ET EMC");
    const int field = b.add_object("<< /Type /Annot /Subtype /Widget /FT /Tx /T (turned) /V (" + value +
                                   ") /F 4 /Rect [40 20 70 180] /MK << /R 90 >> /AP << /N " +
                                   std::to_string(ap) + " 0 R >> >>");
    test::page_spec page;
    page.media = test::box{0, 0, 300, 200};
    page.rotate = 90;
    page.content = "BT /F1 8 Tf 120 20 Td (PAGETEXT) Tj ET";
    page.extra = fonts + " /Annots [" + std::to_string(field) + " 0 R]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + std::to_string(field) + " 0 R] /DR << /Font << /F1 " +
                        std::to_string(font) + " 0 R >> >> /DA (/F1 12 Tf 0 g) /NeedAppearances true >>");
    return b.build();
}

// Joined with a form that carries its appearances, the turned form loses
// its flag and its field is drawn by the appearance writer: turned as the
// widget says, so its value prints upright and whole, where poppler puts it
// when it draws the file alone.
TEST_F(combine_fixture, a_turned_widget_of_a_form_that_needs_appearances_prints_upright_and_whole) {
    test::write_bytes(a, one_field_form("ALPHA", "Helvetica", false));
    test::write_bytes(b, turned_field_form("TURNEDVALUE"));
    for (const bool turned_first : {false, true}) {
        SCOPED_TRACE(turned_first ? "the turned form first" : "the turned form second");
        settings = {};
        const auto run_out = run(turned_first ? std::vector<fs::path>{b, a} : std::vector<fs::path>{a, b});
        ASSERT_TRUE(run_out.ok) << (user.messages.empty() ? "" : user.messages.front());
        const fs::path out = run_out.output;
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_FALSE(test::read_document_parts(out).need_appearances);
        const int page = turned_first ? 1 : 2;
        const test::word_box alone = test::find_word(b, 1, "TURNEDVALUE");
        const test::word_box combined = test::find_word(out, page, "TURNEDVALUE");
        ASSERT_GT(alone.x_max, 0);
        ASSERT_GT(combined.x_max, 0) << "the value is whole";
        // The page shows 200 wide and 300 high; the value reads left to
        // right across it, as poppler draws it when it redraws the field.
        EXPECT_GT(combined.x_max - combined.x_min, 3 * (combined.y_max - combined.y_min));
        EXPECT_NEAR(combined.x_min, alone.x_min, 6);
        EXPECT_NEAR(combined.x_max, alone.x_max, 8);
        EXPECT_NEAR(combined.y_min, alone.y_min, 6);
        EXPECT_NEAR(combined.y_max, alone.y_max, 6);
        EXPECT_EQ(test::find_word(out, page, "STALE").x_max, 0);
        // MuPDF reads the same whole word there.
        const auto mutool = test::mutool_words_of(out);
        ASSERT_GE(mutool.pages.size(), static_cast<std::size_t>(page));
        EXPECT_TRUE(std::any_of(mutool.pages[static_cast<std::size_t>(page - 1)].begin(),
                                mutool.pages[static_cast<std::size_t>(page - 1)].end(),
                                [](const test::placed_word& w) { return w.text == "TURNEDVALUE"; }));
        // Drawn, the value is all inside the field's box: as much ink as
        // poppler's own drawing of the file alone.
        const auto shown = test::render_page(out, page, 144);
        const auto own = test::render_page(b, 1, 144);
        ASSERT_TRUE(shown && own);
        EXPECT_EQ(shown->width, own->width);
        EXPECT_NEAR(static_cast<double>(shown->inked_pixels()), static_cast<double>(own->inked_pixels()),
                    0.25 * static_cast<double>(own->inked_pixels()));
        EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
    }
}

TEST_F(combine_fixture, failures_leave_no_output) {
    test::write_bytes(folder / "broken.pdf", "%PDF-1.7\ngarbage\n");
    // An unreadable input: the library's reason, then the run's message.
    auto out = run({a, folder / "broken.pdf"});
    EXPECT_FALSE(out.ok);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_NE(user.messages[0].find("broken.pdf"), std::string::npos);
    EXPECT_EQ(user.messages[1], "Unable to combine PDFs");
    EXPECT_FALSE(fs::exists(folder / "a_Combined.pdf"));

    // An empty list says so.
    user.messages.clear();
    out = run({});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(user.messages, std::vector<std::string>{"The file list is empty."});

    // A replaced range outside the first file.
    set_mode_box(settings, combine_box::last_replace, true, 2);
    settings.replace_page = "2-9";
    user.messages.clear();
    out = run({a, b});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(user.messages,
              std::vector<std::string>{"Replace page \"2-9\": a.pdf has no page 9 (it has 3 pages)."});
    EXPECT_FALSE(fs::exists(folder / "a_Replaced.pdf"));

    // An output that cannot be written: its name is taken by a folder.
    fs::create_directory(folder / "a_Inserted.pdf");
    set_mode_box(settings, combine_box::last_insert, true, 2);
    settings.after = "1";
    user.messages.clear();
    out = run({a, b});
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(user.messages.back(), "Unable to insert pages PDF");
    EXPECT_TRUE(fs::is_directory(folder / "a_Inserted.pdf"));
}

// An encrypted input, first or later, is refused with the words every
// other tool's reader gives that file, naming it among several; the earlier
// output stays as it was.
TEST_F(combine_fixture, an_encrypted_input_is_refused_and_the_earlier_output_stays) {
    const fs::path locked = folder / "locked.pdf";
    const std::string earlier = "an earlier output";
    struct row {
        std::string pdf;
        const char* refusal;
    };
    const std::vector<row> inputs{
        {test::to_form(sized(2, 500, 600), test::pdf_form::owner_encrypted),
         "Cannot process this PDF file. It is encrypted."},
        {test::to_form(test::to_form(sized(2, 500, 600), test::pdf_form::xref_stream),
                       test::pdf_form::encrypted),
         "This is an encrypted file."},
    };
    for (const auto& input : inputs) {
        test::write_bytes(locked, input.pdf);
        for (const auto& files : {std::vector<fs::path>{a, locked}, std::vector<fs::path>{locked, a}}) {
            SCOPED_TRACE(files.front().filename().string() + " " + input.refusal);
            const fs::path output = folder / (files.front().stem().string() + "_Combined.pdf");
            test::write_bytes(output, earlier);
            user.messages.clear();
            const auto out = run(files);
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(user.messages, (std::vector<std::string>{std::string("locked.pdf: ") + input.refusal,
                                                               "Unable to combine PDFs"}));
            EXPECT_EQ(test::read_bytes(output), earlier);
        }
        // Alone it needs no name: the file is the one the user gave.
        user.messages.clear();
        EXPECT_FALSE(run({locked}).ok);
        EXPECT_EQ(user.messages, (std::vector<std::string>{input.refusal, "Unable to combine PDFs"}));
    }
}

// Every mode over two filled forms with page labels: each output holds the
// fields of its pages with their values, on the pages they went to, the
// second file's fields renamed apart from the first's where their names
// meet; each page keeps the
// label it had; the header keeps the inputs' version.
TEST_F(combine_fixture, every_mode_keeps_the_forms_the_labels_and_the_version) {
    test::write_bytes(a, test::manual_form_pdf());
    test::write_bytes(b, test::manual_form_pdf());
    struct page {
        int file;  // 0 for a, 1 for b
        int number;
    };
    auto pages = [](int file, int from, int to) {
        std::vector<page> out;
        for (int p = from; p <= to; ++p) out.push_back({file, p});
        return out;
    };
    auto join = [](std::vector<std::vector<page>> parts) {
        std::vector<page> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<page> odd_even, from_last;
    for (int p = 1; p <= 6; ++p) {
        odd_even.insert(odd_even.end(), {{0, p}, {1, p}});
        from_last.insert(from_last.end(), {{0, p}, {1, 1}});
    }
    struct output {
        const char* name;
        std::vector<page> order;
    };
    struct row {
        const char* mode;
        std::optional<combine_box> box;
        const char* field;
        std::vector<output> outputs;
    };
    const std::vector<row> rows{
        {"join", std::nullopt, "", {{"a_Combined.pdf", join({pages(0, 1, 6), pages(1, 1, 6)})}}},
        {"odd and even", combine_box::odd_even, "", {{"a_Combined.pdf", odd_even}}},
        {"page from last", combine_box::last_interleave, "", {{"a_Combined.pdf", from_last}}},
        {"each with last",
         combine_box::last_pdf,
         "",
         {{"a_Combined.pdf", join({pages(0, 1, 6), pages(1, 1, 6)})},
          {"b_Combined.pdf", join({pages(0, 1, 6), pages(1, 1, 6)})}}},
        {"insert",
         combine_box::last_insert,
         "2",
         {{"a_Inserted.pdf", join({pages(0, 1, 2), pages(1, 1, 6), pages(0, 3, 6)})}}},
        {"replace",
         combine_box::last_replace,
         "2-3",
         {{"a_Replaced.pdf", join({pages(0, 1, 1), pages(1, 1, 6), pages(0, 4, 6)})}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        settings = {};
        if (r.box) set_mode_box(settings, *r.box, true, 2);
        settings.after = settings.replace_page = r.field;
        user.messages.clear();
        ASSERT_TRUE(run({a, b}).ok) << user.messages.front();
        for (const auto& o : r.outputs) {
            SCOPED_TRACE(o.name);
            const fs::path out = folder / o.name;
            // The second file's fields are renamed where the first file's
            // fields in the output hold their names.
            std::set<std::string> first_names;
            for (const auto& p : o.order)
                if (p.file == 0)
                    for (const auto& f : test::manual_form_widgets(p.number, 0)) first_names.insert(f.name);
            std::vector<test::placed_field> fields;
            std::vector<std::string> labels;
            for (std::size_t k = 0; k < o.order.size(); ++k) {
                const auto& p = o.order[k];
                for (auto f : test::manual_form_widgets(p.number, static_cast<int>(k) + 1)) {
                    if (p.file == 1 && first_names.count(f.name) != 0) f.name += "+1";
                    fields.push_back(f);
                }
                labels.push_back(test::manual_form_label(p.number));
            }
            std::sort(fields.begin(), fields.end());
            const auto parts = test::read_document_parts(out);
            ASSERT_TRUE(parts.read);
            EXPECT_EQ(parts.fields, fields);
            EXPECT_EQ(parts.labels, labels);
            EXPECT_EQ(parts.version, "1.7");
            EXPECT_TRUE(parts.need_appearances);
            EXPECT_TRUE(parts.default_font);
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
        }
    }
}

// Three files whose objects all start at number 1, two forms of the same
// field and font names and a file of bookmarks, links and named
// destinations: in every mode each reference of the output names an object
// qpdf finds, and every destination leads to one of its pages.
TEST_F(combine_fixture, three_files_of_clashing_numbers_and_names_resolve_in_every_mode) {
    const fs::path c = folder / "c.pdf";
    test::write_bytes(a, test::manual_form_pdf());
    test::write_bytes(b, test::linked_pdf());
    test::write_bytes(c, test::to_form(test::manual_form_pdf(), test::pdf_form::object_streams));
    struct row {
        const char* mode;
        std::optional<combine_box> box;
        const char* field;
    };
    const std::vector<row> rows{
        {"join", std::nullopt, ""},
        {"odd and even", combine_box::odd_even, ""},
        {"page from last", combine_box::last_interleave, ""},
        {"each with last", combine_box::last_pdf, ""},
        {"insert", combine_box::last_insert, "2"},
        {"replace", combine_box::last_replace, "2-3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        settings = {};
        if (r.box) set_mode_box(settings, *r.box, true, 3);
        settings.after = settings.replace_page = r.field;
        user.messages.clear();
        const combine_outcome outcome = run({a, b, c});
        ASSERT_TRUE(outcome.ok) << (user.messages.empty() ? "" : user.messages.front());
        ASSERT_FALSE(outcome.outputs.empty());
        for (const fs::path& out : outcome.outputs) {
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
            const std::vector<std::string> pages = test::qpdf_pages(*doc);
            EXPECT_FALSE(pages.empty());
            for (const std::string& target : test::destination_targets(*doc))
                EXPECT_NE(std::find(pages.begin(), pages.end(), target), pages.end()) << target;
            const test::form_widgets widgets = test::qpdf_form_widgets(*doc);
            EXPECT_EQ(widgets.listed, widgets.on_pages);
        }
    }
}

// A file without labels beside one with them: its pages show the numbers
// they had in it.
TEST_F(combine_fixture, pages_of_a_file_without_labels_keep_their_numbers) {
    test::write_bytes(b, test::manual_form_pdf());
    ASSERT_TRUE(run({a, b}).ok);
    const auto parts = test::read_document_parts(folder / "a_Combined.pdf");
    EXPECT_EQ(parts.labels, (std::vector<std::string>{"1", "2", "3", "i", "ii", "1", "2", "A-1", "A-2"}));
    EXPECT_EQ(parts.fields, test::expected_fields({0, 0, 0, 1, 2, 3, 4, 5, 6}));
}

// A field whose name an earlier file's fields in the output hold takes the
// first "+n" that neither those nor its own file's fields hold, so filling
// one never fills another: three copies of a form list "name", "name+1" and
// "name+2"; a third file whose own field is called "name+1" keeps it apart
// as "name+1+1" and gives its "name" the next free number.
TEST_F(combine_fixture, clashing_field_names_take_the_first_number_no_field_holds) {
    std::string own_plus = test::manual_form_pdf();
    own_plus.replace(own_plus.find("/T (city)"), 9, "/T (name+1)");
    // The edit moved every later object: qpdf writes the file again.
    own_plus = test::to_form(own_plus, test::pdf_form::xref_stream);
    const fs::path c = folder / "c.pdf";
    struct row {
        const char* name;
        std::string third;
        std::map<std::string, std::string> third_names;  // field -> name in the output
    };
    const std::vector<row> rows{
        {"three copies",
         test::manual_form_pdf(),
         {{"name", "name+2"}, {"city", "city+2"}, {"agree", "agree+2"}, {"notes", "notes+2"}}},
        {"a field named as a renamed one",
         own_plus,
         {{"name", "name+2"}, {"city", "name+1+1"}, {"agree", "agree+2"}, {"notes", "notes+2"}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        test::write_bytes(a, test::manual_form_pdf());
        test::write_bytes(b, test::manual_form_pdf());
        test::write_bytes(c, r.third);
        settings = {};
        user.messages.clear();
        ASSERT_TRUE(run({a, b, c}).ok) << user.messages.front();
        std::vector<test::placed_field> fields;
        for (int file = 0; file < 3; ++file) {
            for (int page = 1; page <= 6; ++page) {
                for (auto f : test::manual_form_widgets(page, 6 * file + page)) {
                    if (file == 1) f.name += "+1";
                    if (file == 2) f.name = r.third_names.at(f.name);
                    fields.push_back(f);
                }
            }
        }
        std::sort(fields.begin(), fields.end());
        const fs::path out = folder / "a_Combined.pdf";
        const auto parts = test::read_document_parts(out);
        ASSERT_TRUE(parts.read);
        EXPECT_EQ(parts.fields, fields);
        EXPECT_QPDF_CHECK_OK(out);
    }
}

// A damaged file that readers recover (its table's offsets wrong, or the
// file cut after its trailer) is combined whole: every page, field and
// label it gives stands in the output beside the other file's.
TEST_F(combine_fixture, a_damaged_file_readers_recover_is_combined_whole) {
    for (const auto damage : {test::pdf_damage::offsets_moved, test::pdf_damage::no_startxref}) {
        SCOPED_TRACE(test::damage_name(damage));
        test::write_bytes(b, test::damaged(test::manual_form_pdf(), damage));
        ASSERT_NE(test::qpdf_check(b).output.find("damaged"), std::string::npos);
        settings = {};
        user.messages.clear();
        ASSERT_TRUE(run({a, b}).ok) << user.messages.front();
        const fs::path out = folder / "a_Combined.pdf";
        EXPECT_EQ(widths(out), (std::vector<int>{101, 102, 103, 300, 300, 300, 300, 300, 300}));
        const auto parts = test::read_document_parts(out);
        ASSERT_TRUE(parts.read);
        EXPECT_EQ(parts.labels, (std::vector<std::string>{"1", "2", "3", "i", "ii", "1", "2", "A-1", "A-2"}));
        EXPECT_EQ(parts.fields, test::expected_fields({0, 0, 0, 1, 2, 3, 4, 5, 6}));
        EXPECT_QPDF_CHECK_OK(out);
    }
}

TEST_F(combine_fixture, an_input_is_never_the_output) {
    const fs::path joined = folder / "a_Combined.pdf";
    test::write_bytes(joined, sized(1, 300, 300));
    const auto out = run({joined, b});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.output, folder / "a_Combined_Combined.pdf");
    // An earlier output listed beside its first file would be replaced by
    // the new one: the run is refused by name and the file is left byte
    // for byte, though it was read whole before the output was written.
    settings = {};
    const std::string before = test::read_bytes(joined);
    const auto again = run({a, folder / "a_Combined.pdf"});
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message,
              "The output of a.pdf is not written: a_Combined.pdf is one of this run's files.");
    EXPECT_TRUE(test::read_bytes(joined) == before);
}

TEST_F(combine_fixture, the_step_replays_with_a_constant_file) {
    fs::create_directory(folder / "jobs");
    const fs::path report = folder / "jobs" / "report.pdf";
    test::write_bytes(report, sized(1, 700, 700));
    const std::string line =
        "name_sort~0|file_list~^^@report.pdf^" + report.string() +
        "@^^|odd_even~0|last_interleave~0|last_pdf~0|last_insert~0|after~|last_replace~0|"
        "replace_page~";
    app_state state;
    state.run_mode = "r";
    state.files = {a, b};
    const auto tools = tools::builtin_tools();
    scripts::headless_host host(tools, user);
    EXPECT_EQ(host.show_tool_step("combine", line, state), scripts::step_end::closed);
    EXPECT_EQ(state.files, std::vector<fs::path>{folder / "a_Combined.pdf"});
    EXPECT_EQ(widths(folder / "a_Combined.pdf"), (std::vector<int>{101, 102, 103, 701, 901, 902, 903}));

    // The same step on other files gives the same shape of output.
    const fs::path x = folder / "x.pdf";
    test::write_bytes(x, sized(2, 400, 400));
    state.files = {x};
    host.show_tool_step("combine", line, state);
    EXPECT_EQ(widths(folder / "x_Combined.pdf"), (std::vector<int>{401, 402, 701}));

    // A failed run hands nothing on.
    state.files = {folder / "missing.pdf"};
    host.show_tool_step("combine", line, state);
    EXPECT_TRUE(state.files.empty());
}

}  // namespace

}  // namespace orvane

namespace orvane {

namespace {

// Through the step, as a replay runs it on two files: a page field that is
// empty, 0, past the first file's last page or a range that runs back is
// refused saying what and why, nothing written; an empty Insert after or
// 0 puts the second file in front, as the Part's run does.
TEST_F(combine_fixture, a_page_field_is_refused_through_the_step_saying_what_and_why) {
    const auto tools = tools::builtin_tools();
    const struct {
        std::string line, said;
        std::vector<int> written;
    } cases[] = {
        {"last_replace~1|replace_page~", "Replace page is empty.", {}},
        {"last_replace~1|replace_page~0", "Replace page \"0\": there is no page 0.", {}},
        {"last_replace~1|replace_page~0-2", "Replace page \"0-2\": there is no page 0.", {}},
        {"last_replace~1|replace_page~2-",
         "Replace page \"2-\": \"2-\" is not a page number or a range of pages.",
         {}},
        {"last_replace~1|replace_page~3-2", "Replace page \"3-2\": the range 3-2 runs backwards.", {}},
        {"last_replace~1|replace_page~4", "Replace page \"4\": a.pdf has no page 4 (it has 3 pages).", {}},
        {"last_replace~1|replace_page~2-4",
         "Replace page \"2-4\": a.pdf has no page 4 (it has 3 pages).",
         {}},
        {"last_insert~1|after~4", "Insert Second PDF after \"4\": a.pdf has no page 4 (it has 3 pages).", {}},
        {"last_insert~1|after~-1", "Insert Second PDF after \"-1\": there is no page -1.", {}},
        // No page to insert after is no place: 0 puts the file in front.
        {"last_insert~1|after~", "Insert Second PDF after is empty.", {}},
        {"last_insert~1|after~0",
         "Inserted PDF named a_Inserted.pdf created.",
         {901, 902, 903, 101, 102, 103}},
        {"last_replace~1|replace_page~3",
         "Replaced PDF named a_Replaced.pdf created.",
         {101, 102, 901, 902, 903}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::recording_user_port said;
        const auto run = scripts::run_step_on_each(tools, "combine", c.line, {a, b}, said);
        ASSERT_FALSE(said.messages.empty());
        EXPECT_EQ(said.messages.back(), c.said);
        const fs::path out =
            folder / (c.line.rfind("last_insert", 0) == 0 ? "a_Inserted.pdf" : "a_Replaced.pdf");
        if (c.written.empty()) {
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(widths(out), c.written);
        fs::remove(out);
    }
    // One file: insert and replace say two are needed.
    test::recording_user_port said;
    scripts::run_step_on_each(tools, "combine", "last_replace~1|replace_page~1", {a}, said);
    EXPECT_EQ(said.messages, std::vector<std::string>{"Two files should be selected."});
}

TEST_F(combine_fixture, the_bench_driver_runs_combine_once_on_all_files) {
    const auto tools = tools::builtin_tools();
    const auto run = scripts::run_step_on_each(tools, "combine", "odd_even~1", {a, b}, user);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].ok);
    EXPECT_EQ(run.reports[0].output, folder / "a_Combined.pdf");
    EXPECT_EQ(widths(folder / "a_Combined.pdf"), (std::vector<int>{101, 901, 102, 902, 103, 903}));
}

}  // namespace

}  // namespace orvane
