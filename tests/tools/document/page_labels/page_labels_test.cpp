/*
 * Checks page labels from single rows up to finished files. The first tests call plain functions
 * that turn rows into a number tree, refuse bad rows and convert settings to and from a script
 * line. The engine tests then run the whole tool on small built PDFs, mostly through label, which
 * fills a labelled, and labels_json, which reads the result back through qpdf. The last two look
 * at the short analysis, the reading of the source file.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/short_analysis.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/document/page_labels/page_labels_settings.h"
#include "tools/document/page_labels/page_labels_tree.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The cells are start page, type, prefix and start number. The tree, engine and replay tests all
// use these rows, so a change here changes their expected text too.
std::vector<label_row> worked_rows() {
    return {{"1", "roman", "", "1"},
            {"5", "Decimal", "", "1"},
            {"9", "Prefix", "A-", ""},
            {"12", "Decimal", "B-", "3"}};
}

TEST(page_labels_tree, worked_example_gives_the_number_tree) {
    // Start pages count from 1 and tree keys from 0, so 5, 9 and 12 become 4, 8 and 11. /St is
    // written only when it isn't 1, and the prefix row has /P without a style.
    EXPECT_EQ(page_labels_value(worked_rows()).write(),
              "<</Nums [0 <</S /r>> 4 <</S /D>> 8 <</P (A-)>> 11 <</S /D /P (B-) /St 3>>]>>");
    EXPECT_EQ(page_labels_value({}).write(), "<</Nums []>>");
}

TEST(page_labels_tree, entries_rise_and_the_later_row_on_a_page_wins) {
    // The rows are out of order on purpose. Pages 1, 3 and 9 give keys 0, 2 and 8, and page 9
    // keeps its later row, Roman from 2. A prefix row with no text still writes an empty /P.
    const std::vector<label_row> rows = {
        {"9", "Decimal", "", "1"}, {"1", "roman", "", "1"}, {"9", "Roman", "", "2"}, {"3", "Prefix", "", ""}};
    EXPECT_EQ(page_labels_value(rows).write(), "<</Nums [0 <</S /r>> 2 <</P ()>> 8 <</S /R /St 2>>]>>");
}

TEST(page_labels_tree, styles_start_numbers_and_prefixes) {
    // One row and the text expected between the brackets of /Nums.
    struct row_case {
        label_row row;
        std::string entry;
    };
    // Start numbers are compared by value, so "01", "1.0" and an empty cell all mean 1 and write
    // no /St, while " 7 " gives 7. A prefix row ignores its start number, here 9. Plain ASCII text
    // is written as a literal string with brackets and backslashes escaped, and one letter outside
    // ASCII turns the whole prefix into UTF-16 hex that starts with FEFF.
    const row_case cases[] = {
        {{"1", "Roman", "", "1"}, "0 <</S /R>>"},
        {{"1", "ROMAN", "", "1"}, "0 <</S /r>>"},  // no exact name: the first ignoring case
        {{"1", "roman", "", "01"}, "0 <</S /r>>"},
        {{"1", "Decimal", "", "1.0"}, "0 <</S /D>>"},
        {{"1", "Decimal", "", ""}, "0 <</S /D>>"},  // empty Start Num means 1
        // Pages before the first row count as decimal from 1.
        {{"2", "Decimal", "", " 7 "}, "0 <</S /D>> 1 <</S /D /St 7>>"},
        {{"1", "Blank", "x", "1"}, "0 <</P (x)>>"},  // B is no PDF style
        {{"1", "Letters", "", "4"}, "0 <</St 4>>"},  // a type no table knows
        {{"1", "prefix", "a(b)\\c", "9"}, "0 <</P (a\\(b\\)\\\\c)>>"},
        {{"1", "Decimal", "Anh\xC3\xA4ng-", "1"}, "0 <</S /D /P <FEFF0041006E006800E4006E0067002D>>>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page_labels_value({c.row}).write(), "<</Nums [" + c.entry + "]>>")
            << c.row.type << c.row.start_num;
    }
}

TEST(page_labels_tree, run_refuses_rows_that_are_not_whole_numbers) {
    // One row and the message it should bring.
    struct check_case {
        label_row row;
        std::string message;  // empty: accepted
    };
    // Both numbers must be whole and at least 1, and a start page may not pass 2147483647, the
    // largest 32-bit signed value. A comma is not taken as a decimal point, and a cell of blanks
    // counts as empty.
    const check_case cases[] = {
        {{"1", "Decimal", "", "1"}, ""},
        {{"3", "Prefix", "A", "zz"}, ""},  // a prefix row's Start Num is not read
        // Named by row and column with the text typed, as held numbers are.
        {{"", "Decimal", "", "1"}, "Row 2 Start Page is empty."},
        {{" ", "Decimal", "", "1"}, "Row 2 Start Page is empty."},
        {{"2,5", "Decimal", "", "1"}, "Row 2 Start Page \"2,5\" is not a whole number of at least 1."},
        {{"abc", "Decimal", "", "1"}, "Row 2 Start Page \"abc\" is not a whole number of at least 1."},
        {{"-5", "Decimal", "", "1"}, "Row 2 Start Page \"-5\" is not a whole number of at least 1."},
        {{"0", "Decimal", "", "1"}, "Row 2 Start Page \"0\" is not a whole number of at least 1."},
        {{"2.5", "Decimal", "", "1"}, "Row 2 Start Page \"2.5\" is not a whole number of at least 1."},
        {{"99999999999", "Decimal", "", "1"}, "Row 2 Start Page \"99999999999\" is more than 2147483647."},
        {{"4", "roman", "", "x"}, "Row 2 Start Num \"x\" is not a whole number of at least 1."},
        {{"4", "roman", "", "0"}, "Row 2 Start Num \"0\" is not a whole number of at least 1."},
        {{"4", "roman", "", "2,5"}, "Row 2 Start Num \"2,5\" is not a whole number of at least 1."},
        {{"4", "roman", "", "-5"}, "Row 2 Start Num \"-5\" is not a whole number of at least 1."},
    };
    for (const auto& c : cases) {
        // A good row goes first, so the row under test is the second. This shows that the message
        // counts rows from 1 and that checking goes on past a good row.
        const auto message = check_label_rows({{"1", "Decimal", "", "1"}, c.row});
        // Accepted rows return no message, which value_or turns into the empty text of the table.
        EXPECT_EQ(message.value_or(""), c.message) << c.row.start_page << "/" << c.row.start_num;
    }
}

// A new row proposes the page after the last row's start page, or page 1 when there is no usable
// page to follow.
TEST(page_labels_settings, add_and_delete_follow_the_table) {
    std::vector<label_row> rows;
    rows.push_back(new_label_row(rows, "Decimal"));
    EXPECT_EQ(rows[0].start_page, "1");
    EXPECT_EQ(rows[0].type, "Decimal");
    EXPECT_EQ(rows[0].start_num, "1");
    // A prefix row has no number to count from, so its start number begins empty.
    const label_row prefix = new_label_row({}, "Prefix");
    EXPECT_EQ(prefix.start_page, "1");
    EXPECT_EQ(prefix.start_num, "");
    rows[0].start_page = "12";
    rows.push_back(new_label_row(rows, "roman"));
    // The row before starts at 12, so 12 + 1 is proposed.
    EXPECT_EQ(rows[1].start_page, "13");
    rows[1].start_page = "abc";
    EXPECT_EQ(new_label_row(rows, "Roman").start_page, "1");
    // A cell the run refuses proposes no page after it: once 3 and 13.
    for (const char* cell : {"2.5", "12abc", "2,5"}) {
        rows[1].start_page = cell;
        EXPECT_EQ(new_label_row(rows, "Roman").start_page, "1") << cell;
    }
    // "4.0" is a whole number by value, unlike "2.5", so the proposal is 5.
    rows[1].start_page = "4.0";
    EXPECT_EQ(new_label_row(rows, "Roman").start_page, "5");

    // With two rows the valid indexes are 0 and 1. An index outside them, above or below, returns
    // false and leaves the rows alone.
    EXPECT_FALSE(delete_label_row(rows, 2));
    EXPECT_FALSE(delete_label_row(rows, -1));
    EXPECT_TRUE(delete_label_row(rows, 0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, "roman");
}

TEST(page_labels_settings, settings_line_both_ways) {
    page_labels_settings s;
    s.rows = {{"1", "roman", "", "1"}, {"5", "Decimal", "{client}-", "1"}, {"9", "Prefix", "A-", ""}};
    const std::string line = page_labels_settings_line(s);
    // Rows are joined by ^ and the four cells by tabs. An empty last cell still has its tab before
    // it, as the prefix row at the end shows.
    EXPECT_EQ(line, "label_box~1\troman\t\t1^5\tDecimal\t{client}-\t1^9\tPrefix\tA-\t");
    EXPECT_EQ(page_labels_settings_line({}), "label_box~");

    page_labels_settings back;
    // A row already there shows that applying a line replaces the table and does not add to it.
    back.rows = {{"7", "x", "y", "z"}};
    // No function is passed for the cell text, so "{client}-" comes back just as it was stored.
    apply_page_labels_line(back, line, {});
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[1].prefix, "{client}-");
    EXPECT_EQ(back.rows[2].start_num, "");

    // The key matches in capitals too. The first row has a fifth cell and the second has only one,
    // so this covers rows that are too long and too short.
    apply_page_labels_line(back, "LABEL_BOX~3\tRoman\t\t2\textra^4", [](std::string_view v) {
        std::string out(v);
        return out;
    });
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].start_num, "2");
    EXPECT_EQ(back.rows[0].extra, "extra");  // kept for the run to refuse
    EXPECT_EQ(back.rows[1].start_page, "4");
    EXPECT_EQ(back.rows[1].type, "");
    // A short row is filled up to four cells when written, and the fifth cell appears only where
    // there is one. Writing therefore doesn't hide the extra cell from a later check.
    EXPECT_EQ(page_labels_settings_line(back), "label_box~3\tRoman\t\t2\textra^4\t\t\t");

    // A line with another key leaves the table as it is, while the right key with an empty value
    // clears it.
    apply_page_labels_line(back, "other~1", {});
    EXPECT_EQ(back.rows.size(), 2u);
    apply_page_labels_line(back, "label_box~", {});
    EXPECT_TRUE(back.rows.empty());
}

// A file whose pages carry text, so pdftotext can tell them apart.
std::string text_pdf(int pages, const std::string& catalog_extra = {}) {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Box and font stand on the root of the page tree, so the pages inherit them and add_page
    // needs only the content.
    b.set_root_attributes("/MediaBox [0 0 300 200] /Resources << /Font << /F1 " + std::to_string(font) +
                          " 0 R >> >>");
    for (int i = 1; i <= pages; ++i) {
        test::page_spec p;
        // Page 3 reads "Page text 3", so a lost, repeated or moved page would change the extracted
        // text.
        p.content = "BT /F1 12 Tf 20 100 Td (Page text " + std::to_string(i) + ") Tj ET";
        b.add_page(p);
    }
    // Goes into the catalog as raw PDF syntax. The tests use it for entries such as /PageLabels
    // and /PageMode.
    b.set_catalog_extra(catalog_extra);
    return b.build();
}

// What one run leaves behind. The folder is a member so that the files are still there when a test
// reads them after label has returned.
struct labelled {
    test::temp_folder dir;
    test::recording_user_port user;
    fs::path in, out;
    bool written = false;
};

// Writes the PDF as book.pdf, runs the tool on it with the given rows and stores the outcome in l.
// The state is local, so tests that look at the file list or the recorded script build their own
// run.
void label(labelled& l, const std::string& pdf, const std::vector<label_row>& rows) {
    l.in = l.dir / "book.pdf";
    l.out = l.dir / "book_label.pdf";
    test::write_bytes(l.in, pdf);
    app_state state;
    state.files = {l.in};
    auto tool = make_page_labels_engine(state);
    tool.engine->settings().rows = rows;
    test::recording_opener opener;
    // True only if the one input gave one output.
    l.written = run_tool(tool.description, *tool.engine, state, l.user, opener).written == 1;
}

// Puts qpdf's reading of the labels on one line. Each entry is its page index from 0, a colon,
// key=value pairs that each end in a space, and a semicolon. Roman labels from page 1 give
// "0:/S=/r /St=1 ;".
std::string labels_json(const fs::path& file) {
    const auto doc = test::qpdf_json(file);
    // Keeps a failed read apart from a file without labels, which gives an empty string.
    if (!doc) return "<no json>";
    std::string out;
    for (const auto& e : (*doc)["pagelabels"].items) {
        // The cast to int prints "4" where a double would print "4.000000".
        out += std::to_string(static_cast<int>(e["index"].number)) + ":";
        const auto& l = e["label"];
        // keys and items run side by side, so position k in both belongs to the same entry.
        for (std::size_t k = 0; k < l.keys.size(); ++k) {
            const auto& v = l.items[k];
            out += l.keys[k] + "=" +
                   (v.type == test::json_value::kind::number ? std::to_string(static_cast<int>(v.number))
                                                             : v.text) +
                   " ";
        }
        out += ";";
    }
    return out;
}

TEST(page_labels_engine, labels_every_form_of_file_and_keeps_its_pages) {
    // Fourteen pages reach past the last row's start at 12. /PageMode and /Lang are there to show
    // that other catalog entries survive.
    const std::string classic = text_pdf(14, "/PageMode /UseNone /Lang (en)");
    for (const auto form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        labelled l;
        label(l, test::to_form(classic, form), worked_rows());
        ASSERT_TRUE(l.written) << (l.user.messages.empty() ? "" : l.user.messages.back());
        EXPECT_EQ(l.user.messages, std::vector<std::string>{"Page labels added to book_label.pdf"});
        EXPECT_QPDF_CHECK_OK(l.out);
        // qpdf reports /St=1 where the tree leaves it out, and marks text with "u:". This string
        // therefore differs from the written tree although it says the same.
        EXPECT_EQ(labels_json(l.out),
                  "0:/S=/r /St=1 ;4:/S=/D /St=1 ;8:/P=u:A- /St=1 ;11:/P=u:B- /S=/D /St=3 ;");
        EXPECT_EQ(test::run_program({"qpdf", "--show-npages", l.out.string()}).output, "14\n");
        const auto json = test::qpdf_json(l.out);
        ASSERT_TRUE(json);
        // The trailer's /Root names the catalog object, so the entries are read from the catalog
        // in use and not from a text match.
        const auto& catalog = test::qpdf_object(*json, test::qpdf_object(*json, "trailer")["/Root"].text);
        EXPECT_EQ(catalog["/PageMode"].text, "/UseNone");
        EXPECT_EQ(catalog["/Lang"].text, "u:en");
        EXPECT_EQ(catalog["/Type"].text, "/Catalog");
        // The same extracted text from both files shows that the pages kept their content and
        // order.
        EXPECT_EQ(test::run_program({"pdftotext", l.out.string(), "-"}).output,
                  test::run_program({"pdftotext", l.in.string(), "-"}).output);
    }
}

TEST(page_labels_engine, catalog_value_replaced_added_or_emptied) {
    // Starts on page 2, so each labelled output also gets an entry for page 1, which counts as
    // decimal from 1.
    const std::vector<label_row> one = {{"2", "Roman", "", "1"}};
    {
        labelled l;  // no /PageLabels: inserted after the catalog's "<<"
        label(l, text_pdf(3, "/PageMode /FullScreen"), one);
        ASSERT_TRUE(l.written);
        const std::string bytes = test::read_bytes(l.out);
        EXPECT_NE(bytes.find("<</PageLabels <</Nums [0 <</S /D>> 1 <</S /R>>]>>"), std::string::npos);
        EXPECT_NE(bytes.find("/PageMode /FullScreen"), std::string::npos);
        EXPECT_QPDF_CHECK_OK(l.out);
        EXPECT_EQ(labels_json(l.out), "0:/S=/D /St=1 ;1:/S=/R /St=1 ;");
    }
    {
        labelled l;  // a dictionary is replaced
        // The source's own labels have style /a. None of it may be left in what qpdf reads back.
        label(l, text_pdf(3, "/PageLabels << /Nums [0 << /S /a >>] >> /PageMode /UseNone"), one);
        ASSERT_TRUE(l.written);
        EXPECT_QPDF_CHECK_OK(l.out);
        EXPECT_EQ(labels_json(l.out), "0:/S=/D /St=1 ;1:/S=/R /St=1 ;");
        EXPECT_NE(test::read_bytes(l.out).find("/PageMode /UseNone"), std::string::npos);
    }
    {
        test::pdf_builder b;  // a reference is replaced; the old tree is still copied
        const int tree = b.add_object("<< /Nums [0 << /S /A >>] >>");
        b.add_page({});
        b.add_page({});
        // Here the catalog holds only a reference to the labels, so the reference itself has to
        // give way to the new tree.
        b.set_catalog_extra("/PageLabels " + std::to_string(tree) + " 0 R");
        labelled l;
        label(l, b.build(), one);
        ASSERT_TRUE(l.written);
        EXPECT_QPDF_CHECK_OK(l.out);
        EXPECT_EQ(labels_json(l.out), "0:/S=/D /St=1 ;1:/S=/R /St=1 ;");
    }
    {
        labelled l;  // an empty table writes no labels, and leaves out the source's
        label(l, text_pdf(2, "/PageLabels << /Nums [0 << /S /a >>] >>"), {});
        ASSERT_TRUE(l.written);
        EXPECT_QPDF_CHECK_OK(l.out);
        // The key has to be gone altogether. An empty /Nums, which page_labels_value gives for no
        // rows, is not what the file should hold.
        EXPECT_EQ(test::read_bytes(l.out).find("/PageLabels"), std::string::npos);
        EXPECT_EQ(labels_json(l.out), "");
    }
    {
        labelled l;  // a bookmarks panel asked for on no outline is not
        label(l, text_pdf(3, "/PageMode /UseOutlines"), one);
        ASSERT_TRUE(l.written);
        // Only this mode is dropped. /FullScreen and /UseNone are kept in the cases above.
        EXPECT_EQ(test::read_bytes(l.out).find("/PageMode"), std::string::npos);
    }
}

// The summary says what the run did to the labels: a table of rows adds
// its own, an empty one takes the source's away, whether the source had
// labels or not; of several files, the count says the same.
TEST(page_labels_engine, the_summary_says_whether_labels_were_added_or_removed) {
    // One run: the rows, the source's catalog entries, the number of input files and the single
    // message expected.
    struct row {
        const char* what;
        std::vector<label_row> rows;
        std::string catalog;
        int files;
        std::string said;
    };
    const std::vector<label_row> one = {{"1", "Roman", "", "1"}};
    const std::string labels = "/PageLabels << /Nums [0 << /S /a >>] >>";
    const row rows[] = {
        {"one row on a labelled file", one, labels, 1, "Page labels added to book_label.pdf"},
        {"one row on an unlabelled file", one, "", 1, "Page labels added to book_label.pdf"},
        {"empty table on a labelled file", {}, labels, 1, "Page labels removed from book_label.pdf"},
        {"empty table on an unlabelled file", {}, "", 1, "Page labels removed from book_label.pdf"},
        {"one row on two files", one, labels, 2, "2 files given page labels."},
        {"empty table on two files", {}, labels, 2, "2 files stripped of page labels."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        app_state state;
        for (int k = 0; k < r.files; ++k) {
            // The first file is book.pdf and the next book2.pdf, so book_label.pdf exists in every
            // case and can be checked below.
            const fs::path in = dir / (k == 0 ? "book.pdf" : "book" + std::to_string(k + 1) + ".pdf");
            test::write_bytes(in, text_pdf(2, r.catalog));
            state.files.push_back(in);
        }
        auto tool = make_page_labels_engine(state);
        tool.engine->settings().rows = r.rows;
        test::recording_opener opener;
        test::recording_user_port user;
        EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, r.files);
        // There is one message for the whole run, not one for each file.
        EXPECT_EQ(user.messages, std::vector<std::string>{r.said});
        EXPECT_QPDF_CHECK_OK(dir / "book_label.pdf");
        EXPECT_EQ(labels_json(dir / "book_label.pdf"), r.rows.empty() ? "" : "0:/S=/R /St=1 ;");
    }
}

TEST(page_labels_engine, a_bad_row_stops_the_run_before_any_file) {
    // The first row is good and the second starts at page 0, so the check has to read the whole
    // table before it lets the run begin.
    labelled l;
    label(l, text_pdf(2), {{"1", "Decimal", "", "1"}, {"0", "Decimal", "", "1"}});
    EXPECT_FALSE(l.written);
    EXPECT_EQ(l.user.messages,
              std::vector<std::string>{"Row 2 Start Page \"0\" is not a whole number of at least 1."});
    EXPECT_FALSE(fs::exists(l.out));
    // No file name was passed to the user port either, so the run stopped before it took up the
    // input.
    EXPECT_TRUE(l.user.file_names.empty());
}

// A step line whose row holds a cell past the four of a label row is
// refused naming the row, as the bookmarks step refuses a title past its
// columns, and nothing is written; empty cells past the fourth lose nothing.
TEST(page_labels_engine, a_step_row_with_more_cells_than_a_label_row_is_refused) {
    const scripts::tool_registry tools = tools::builtin_tools();
    test::temp_folder dir;
    test::write_bytes(dir / "book.pdf", text_pdf(4));
    test::recording_user_port user;
    // The second row has the cells 3, Roman, A-, 2 and 7, one more than a label row can hold.
    auto step = scripts::run_step_on_each(
        tools, "page_labels", "label_box~1\tDecimal\t\t1^3\tRoman\tA-\t2\t7", {dir / "book.pdf"}, user);
    ASSERT_EQ(step.reports.size(), 1u);
    EXPECT_FALSE(step.reports[0].ok);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Row 2 of the page label list has 5 cells, but a label "
                                                      "row has 4, so a cell would be lost."});
    EXPECT_FALSE(fs::exists(dir / "book_label.pdf"));

    // The same port serves both steps, so the first refusal must not remain among the second
    // step's messages.
    user.messages.clear();
    // The second row now has six cells, but the last two are empty, so the step is accepted.
    step = scripts::run_step_on_each(tools, "page_labels", "label_box~1\tDecimal\t\t1^3\tRoman\tA-\t2\t\t",
                                     {dir / "book.pdf"}, user);
    ASSERT_EQ(step.reports.size(), 1u);
    EXPECT_TRUE(step.reports[0].ok) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_QPDF_CHECK_OK(dir / "book_label.pdf");
    EXPECT_EQ(labels_json(dir / "book_label.pdf"), "0:/S=/D /St=1 ;2:/P=u:A- /S=/R /St=2 ;");
}

TEST(page_labels_engine, a_row_past_the_last_page_refuses_that_input) {
    test::temp_folder dir;
    // The second row starts at page 9. Eight pages are one too few and nine are just enough, which
    // tests both sides of the limit.
    test::write_bytes(dir / "short.pdf", text_pdf(8));
    test::write_bytes(dir / "long.pdf", text_pdf(9));
    app_state state;
    // The refused file comes first, to show that the run goes on to the next one.
    state.files = {dir / "short.pdf", dir / "long.pdf"};
    auto tool = make_page_labels_engine(state);
    tool.engine->settings().rows = {{"1", "roman", "", "1"}, {"9", "Decimal", "", "1"}};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto run = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_EQ(run.written, 1);
    // The refusal is told when it happens. The summary then gives the file written and, after a
    // carriage return, how many were not.
    EXPECT_EQ(user.messages, (std::vector<std::string>{
                                 "Row 2: the Start Page is 9, but short.pdf has 8 pages.",
                                 "Page labels added to long_label.pdf\r1 of the 2 files was not written."}));
    EXPECT_FALSE(fs::exists(dir / "short_label.pdf"));
    EXPECT_QPDF_CHECK_OK(dir / "long_label.pdf");
    EXPECT_EQ(labels_json(dir / "long_label.pdf"), "0:/S=/r /St=1 ;8:/S=/D /St=1 ;");

    labelled one;  // one page: the message counts it so
    label(one, text_pdf(1), {{"2", "Prefix", "A", ""}});
    EXPECT_FALSE(one.written);
    EXPECT_EQ(one.user.messages,
              std::vector<std::string>{"Row 1: the Start Page is 2, but book.pdf has 1 page."});
}

TEST(page_labels_engine, pages_before_the_first_row_read_as_decimal_from_one) {
    labelled l;
    // The first row starts at page 3, so an entry for index 0 is put in front of it. Pages 3 and 6
    // become keys 2 and 5.
    label(l, text_pdf(8), {{"3", "Roman", "", "1"}, {"6", "Prefix", "X-", ""}});
    ASSERT_TRUE(l.written);
    EXPECT_QPDF_CHECK_OK(l.out);
    EXPECT_NE(test::read_bytes(l.out).find("/Nums [0 <</S /D>> 2 <</S /R>> 5 <</P (X-)>>]"),
              std::string::npos);
    EXPECT_EQ(labels_json(l.out), "0:/S=/D /St=1 ;2:/S=/R /St=1 ;5:/P=u:X- /St=1 ;");
}

// Dropped from the list, and told apart in the summary: it counts the
// files written.
TEST(page_labels_engine, refused_inputs_are_dropped_and_told_as_not_written) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", text_pdf(2));
    // Two of the four inputs must be refused: one is not a PDF at all and the other is encrypted.
    // They stand between good files, so the run has to carry on past both.
    test::write_bytes(dir / "b.pdf", "not a pdf");
    test::write_bytes(dir / "c.pdf", test::to_form(text_pdf(2), test::pdf_form::encrypted));
    test::write_bytes(dir / "d.pdf", text_pdf(3));
    app_state state;
    // With this run mode and an open script output, the run also records itself as a step.
    state.run_mode = "n";
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "a.pdf", dir / "b.pdf", dir / "c.pdf", dir / "d.pdf"};
    auto tool = make_page_labels_engine(state);
    tool.engine->settings().rows = {{"1", "roman", "", "1"}};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto run = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_EQ(run.written, 2);
    // The list now holds the outputs of the written files in input order, with nothing in place of
    // the refused ones.
    EXPECT_EQ(state.files, (std::vector<fs::path>{dir / "a_label.pdf", dir / "d_label.pdf"}));
    // One message for each refused file and then the summary.
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0], "b.pdf: Not a valid PDF.");
    EXPECT_EQ(user.messages[2], "2 files given page labels.\r2 of the 4 files were not written.");
    EXPECT_FALSE(fs::exists(dir / "b_label.pdf"));
    EXPECT_FALSE(fs::exists(dir / "c_label.pdf"));
    // The step is recorded once for the whole run, as a name line and a settings line that each
    // end in CR LF. The unit preference follows the rows after a |.
    EXPECT_EQ(state.script_file_out.text(), "page_labels\r\nlabel_box~1\troman\t\t1|pref_unit~mm\r\n");
}

TEST(page_labels_engine, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", text_pdf(12));
    app_state state;
    state.run_mode = "n";
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_page_labels_engine(state);
    tool.engine->settings().rows = worked_rows();
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    const std::string recorded = test::read_bytes(dir / "job_label.pdf");

    // The recording is split into the step's name and its settings line, which are passed on
    // unchanged to the replay below.
    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "page_labels");
    // A second folder with an identical input, so equal bytes also show that the path leaves no
    // trace in the output.
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", text_pdf(12));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    // Checked before the reports, so a step that could not start shows its own error text.
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_EQ(test::read_bytes(again / "job_label.pdf"), recorded);
}

TEST(short_analysis, reports_a_missing_object_and_the_file_is_still_written) {
    test::pdf_builder b;
    // The file has no object 99 or 98. The page box points at the first and the catalog's
    // /Metadata at the second, so the messages tell which of the two was looked up.
    b.set_root_attributes("/MediaBox 99 0 R");
    b.add_page({});
    b.add_page({});
    b.set_catalog_extra("/Metadata 98 0 R");
    labelled l;
    label(l, b.build(), {{"1", "Roman", "", "1"}});
    // A missing object is reported but does not stop the run.
    EXPECT_TRUE(l.written);
    ASSERT_FALSE(l.user.messages.empty());
    // The plain lookup names the missing box object, though nothing names it
    // in the catalog; the catalog's own dangling entry is never looked up.
    EXPECT_EQ(l.user.messages.front(), "99 Object not found");
    EXPECT_EQ(l.user.messages.back(), "Page labels added to book_label.pdf");
    // Every message is searched, so a report on object 98 would be caught wherever it came.
    for (const auto& m : l.user.messages) EXPECT_EQ(m.find("98"), std::string::npos) << m;
}

TEST(short_analysis, reads_pages_and_boxes_and_reserves_nothing) {
    pdf::reader_state state;
    // The options and the file's bytes must both be in the state before analyze reads it.
    state.options = pdf::short_analysis_options();
    state.mb = text_pdf(3);
    test::recording_user_port user;
    ASSERT_TRUE(pdf::analyze(state, user));
    EXPECT_EQ(state.pages.size(), 3u);
    EXPECT_EQ(state.page_dim.size(), 3u);
    EXPECT_TRUE(state.cxstream.all().empty());
    // Reserving an object number would raise this above the highest number in the file.
    EXPECT_EQ(state.last_obj, 9);  // the file's own highest
    // The captions also fix the order of the stages: the file, then the page details, then the
    // page sizes.
    EXPECT_EQ(user.captions,
              (std::vector<std::string>{"Analyzing PDF", "Reading Page details", "Reading Page sizes"}));
}

}  // namespace
}  // namespace orvane
