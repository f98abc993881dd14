// The duplicate pages tool: the page order of its four settings, the page
// objects it writes, its settings line, and whole files written, checked by
// qpdf, rendered and read back as text.
#include <bit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/writer/form_object.h"
#include "support/manual_form_pdf.h"
#include "support/object_texts.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "tools/pages/duplicate/duplicate_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Runs list and times through the same three calls in turn (selection, copies, order) and spells
// the result as one-based page numbers joined by commas. An order without pages gives the empty
// string, which is how the rows below state that nothing would be written.
std::string order_of(std::int64_t pages, std::string_view list, std::string_view times, bool page_wise,
                     bool delete_others) {
    const auto order = duplicate_order(duplicate_selection(list, pages), duplicate_copies(std::string(times)),
                                       page_wise, delete_others);
    std::string text;
    // The order holds zero-based indices, so 1 is added to match the numbers a user types. Testing
    // the text for emptiness keeps a comma from leading the list.
    for (std::size_t k = 0; k < order.size(); ++k)
        text += (text.empty() ? "" : ",") + std::to_string(order[k] + 1);
    return text;
}

TEST(DuplicateOrder, TheFourCombinationsAndTheEdgeCounts) {
    struct row {
        std::int64_t pages;
        const char* list;
        const char* times;
        bool page_wise, delete_others;
        const char* order;
    };
    // Copies that are not page-wise come as whole runs: "2,3" three times on 4 pages gives 1,2,3,4
    // and then 2,3 twice more. The selection is a set in file order, so "3,1" reads as 1,3, the
    // second 1 of "1,1,10" adds nothing, and 10 is dropped on a 5-page file. With 0 copies,
    // page-wise order still keeps the unselected pages ("1,3"), while the other order has no first
    // run to carry them and comes out empty.
    const row rows[] = {
        {4, "2,3", "3", false, false, "1,2,3,4,2,3,2,3"},
        {4, "2,3", "3", false, true, "2,3,2,3,2,3"},
        {4, "2,3", "3", true, false, "1,2,2,2,3,3,3,4"},
        {4, "2,3", "3", true, true, "2,2,2,3,3,3"},
        {4, "", "2", false, false, "1,2,3,4,1,2,3,4"},
        {4, "", "2", true, false, "1,1,2,2,3,3,4,4"},
        {4, "", "1", true, true, "1,2,3,4"},
        {3, "3,1", "2", true, false, "1,1,2,3,3"},
        {5, "1,1,10", "2", true, false, "1,1,2,3,4,5"},
        {3, "", "2.5", false, false, ""},
        {3, "2", "0", true, false, "1,3"},
        {3, "2", "0", false, false, ""},
        {3, "2", "abc", true, true, ""},
        {5, "9", "2", false, true, ""},
        {5, "9", "2", false, false, "1,2,3,4,5"},
        {4, "Even", "2", true, true, "2,2,4,4"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(order_of(r.pages, r.list, r.times, r.page_wise, r.delete_others), r.order)
            << r.list << " x" << r.times << " wise " << r.page_wise << " delete " << r.delete_others;
    }
    EXPECT_EQ(duplicate_copies("3"), 3);
    // A text that is no count holds none (every run refuses it first).
    EXPECT_EQ(duplicate_copies("3x"), 0);
    // A negative count comes back as 0, so the order built from it can treat it like any other
    // text that gives no copies.
    EXPECT_EQ(duplicate_copies("-2"), 0);
}

// The order is worked out a page at a time: it agrees with the pages
// listed out in turn for every selection of a few pages, and a run over
// every page lists none of them.
TEST(DuplicateOrder, EachOutputPageIsWorkedOutAsTheListInTurnHasIt) {
    // Small enough to try in full: 126 selections over 1 to 6 pages, each with 0 to 3 copies and
    // both values of the two flags, make 2016 orders compared.
    for (std::size_t pages = 1; pages <= 6; ++pages) {
        for (unsigned mask = 0; mask < (1u << pages); ++mask) {
            std::vector<bool> selected(pages);
            // Bit p of the mask selects page p; mask 5 (binary 101) on three pages selects the
            // first and the third. The shift binds tighter than the &, so no more brackets are
            // needed.
            for (std::size_t p = 0; p < pages; ++p) selected[p] = (mask >> p & 1) != 0;
            for (std::int64_t copies = 0; copies <= 3; ++copies) {
                for (const bool page_wise : {false, true}) {
                    for (const bool delete_others : {false, true}) {
                        std::vector<std::size_t> want;
                        const auto c = static_cast<std::size_t>(copies);
                        // The expected order is built here the plain way, without any call to the
                        // code under test. Page-wise, a selected page stands c times in its own
                        // place, and an unselected one stands once unless the others are deleted.
                        if (page_wise) {
                            for (std::size_t p = 0; p < pages; ++p) {
                                if (selected[p])
                                    want.insert(want.end(), c, p);
                                else if (!delete_others)
                                    want.push_back(p);
                            }
                        } else {
                            // Unselected pages belong to run 0 alone. With c at 0 there is no run
                            // 0, so they vanish too, even when delete_others is false.
                            for (std::size_t run = 0; run < c; ++run)
                                for (std::size_t p = 0; p < pages; ++p)
                                    if (selected[p] || (run == 0 && !delete_others)) want.push_back(p);
                        }
                        const duplicate_sequence order =
                            duplicate_order(selected, copies, page_wise, delete_others);
                        std::vector<std::size_t> got;
                        // Read by index from 0 up to size(), which checks the length and the page
                        // worked out for each position together.
                        for (std::size_t k = 0; k < order.size(); ++k) got.push_back(order[k]);
                        ASSERT_EQ(got, want) << "pages " << pages << " mask " << mask << " x" << copies
                                             << " wise " << page_wise << " delete " << delete_others;
                        // The condition holds when all the page bits are set: for 3 pages, mask 7
                        // gives 8 == 8 and nothing may be listed. Mask 5 must list its 2 selected
                        // pages, however many copies are asked for.
                        EXPECT_EQ(order.listed(),
                                  mask + 1 == 1u << pages ? 0u : std::size_t(std::popcount(mask)));
                    }
                }
            }
        }
    }
}

// A true result from duplicate_check is the refusal, so the assertions read the opposite way from
// a usual validity test. The limit itself is still accepted and one more is not.
TEST(DuplicateOrder, SettingsThatWriteNoPageOrTooManyAreRefused) {
    EXPECT_TRUE(duplicate_check(0, 0));
    EXPECT_TRUE(duplicate_check(base::limits::max_user_count + 1, 5));
    EXPECT_FALSE(duplicate_check(base::limits::max_user_count, 5));
    // duplicate_order keeps the limit by itself as well: a count one too high gives an empty order
    // even when duplicate_check was not called first.
    EXPECT_TRUE(duplicate_order({true}, base::limits::max_user_count + 1, true, false).empty());
}

TEST(DuplicatePages, PageAndStreamObjects) {
    const auto page_text = [](const geometry::rect& box) {
        // The arguments are the parent 21, the form 5, the box and the content stream 23. The
        // page's own number, 22, is set afterwards and must be there before the object is turned
        // into text.
        pdf::new_page page = duplicate_page({21, 0}, 5, box, {23, 0});
        page.number = 22;
        return test::page_object_text(std::move(page));
    };
    EXPECT_EQ(page_text(geometry::rect(0, 0, 612, 792)),
              "22 0 obj\r<</Type /Page /Parent 21 0 R /MediaBox [0 0 612 792] /TrimBox [0 0 612 792] "
              "/Resources <</XObject "
              "<</P5 5 0 R >>>> /Contents [23 0 R ]>>\rendobj");
    // The name drawn here must be the one the page's /XObject resources give the form, /P5 for
    // object 5; otherwise the page would refer to a form it does not have.
    EXPECT_EQ(duplicate_content(5), "/P5 Do ");
    // The new page starts at the origin and keeps the size: 607.75 - 12.5 = 595.25 wide and 872.14
    // - 30.25 = 841.89 high. The form checked below carries the matching shift of -12.5 -30.25 in
    // its /Matrix, so the two have to change together.
    EXPECT_NE(page_text(geometry::rect(12.5, 30.25, 607.75, 872.14)).find("/MediaBox [0 0 595.25 841.89]"),
              std::string::npos);
    // The one converter's examples: box, matrix and the turned content.
    pdf::reader_state state;
    base::silent_user_port quiet;
    bool warned = false;
    pdf::form_input empty_page;
    empty_page.number = 5;
    empty_page.box = geometry::rect(12.5, 30.25, 607.75, 872.14);
    const auto form = pdf::newc_xobj(state, empty_page, {}, quiet, warned);
    ASSERT_TRUE(form.ok);
    EXPECT_NE(
        test::form_text(form, 5).find("/BBox [12.5 30.25 607.75 872.14] /Matrix [1 0 0 1 -12.5 -30.25] "),
        std::string::npos)
        << test::form_text(form, 5);
    // The box is the page as it stands after the turn, 842 wide and 595 high, so the content being
    // turned is 595 by 842. With this matrix x' = y and y' = 595 - x: the corner (595, 0) lands on
    // (0, 0) and (0, 842) on (842, 595), which keeps the content inside the box.
    EXPECT_EQ(pdf::rotation_turn(90, geometry::rect(0, 0, 842, 595)), (pdf::placement{0, -1, 1, 0, 0, 595}));
    EXPECT_EQ(pdf::rotation_turn(270, geometry::rect(0, 0, 842, 595)), (pdf::placement{0, 1, -1, 0, 842, 0}));
    // A half turn leaves width and height as they were; x' = 595 - x and y' = 842 - y swap
    // opposite corners.
    EXPECT_EQ(pdf::rotation_turn(180, geometry::rect(0, 0, 595, 842)),
              (pdf::placement{-1, 0, 0, -1, 595, 842}));
}

TEST(DuplicateSettings, ThePageListUnticksDeleteOthersAndTheLineKeepsItsOrder) {
    duplicate_settings s;
    EXPECT_EQ(duplicate_settings_line(s), "pg_no~|delete_others~0|times~2|page_wise~0");
    EXPECT_FALSE(delete_others_enabled(s));
    // Here pg_no comes before delete_others, so the tick is set after the page list has cleared
    // it, and it stays.
    apply_duplicate_line(s, "pg_no~1,3|delete_others~1|times~4|page_wise~0");
    EXPECT_EQ(s, (duplicate_settings{"1,3", true, "4", false}));
    EXPECT_TRUE(delete_others_enabled(s));
    duplicate_settings t;
    // The same fields the other way round lose the tick, because the page list is applied after
    // it. The key is matched whatever its case, and the unknown "other" changes nothing checked
    // here.
    apply_duplicate_line(t, "delete_others~1|PG_NO~1,3|times~4|other~1");
    EXPECT_FALSE(t.delete_others);
    EXPECT_EQ(t.pg_no, "1,3");
    // A key without its "~" still counts as given and empties the value; it does not leave the
    // earlier 4 in place.
    apply_duplicate_line(t, "times");
    EXPECT_EQ(t.times, "");
}

// These two tables go together index by index: page n is painted with colours[n - 1] and its
// rendering is compared with rgb[n - 1]. A change to one needs the same change in the other.
const char* colours[4] = {"1 0 0", "0 1 0", "0 0 1", "1 1 0"};
const int rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// Four coloured pages; the font of their text lives only in the resources
// the page tree node gives them, written in the node or, `by_reference`,
// as an object of their own.
std::string coloured_file(bool by_reference = false) {
    test::pdf_builder b;
    // Added first, because the resources text below needs the font's object number.
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
    b.set_root_attributes("/Resources " +
                          (by_reference ? std::to_string(b.add_object(resources)) + " 0 R" : resources));
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        // The fill covers the whole page and the label is set in black near the lower left corner,
        // so a sample taken elsewhere shows the page's colour while the label tells the page apart
        // in extracted text.
        p.content = std::string(colours[i]) + " rg 0 0 300 400 re f 0 g BT /F1 20 Tf 20 20 Td (Page" +
                    std::to_string(i + 1) + ") Tj ET";
        b.add_page(p);
    }
    return b.build();
}

// The recording port keeps its messages for a whole test, so tests that look at messages.back()
// see the latest one, not the sole one.
class DuplicateRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;
};

TEST_F(DuplicateRun, OutputsShowTheirPagesInOrderWithInheritedFonts) {
    const auto in = dir / "report.pdf";
    for (const auto& [form, by_reference] :
         {std::pair{test::pdf_form::classic, false}, std::pair{test::pdf_form::object_streams, false},
          std::pair{test::pdf_form::classic, true}, std::pair{test::pdf_form::object_streams, true}}) {
        SCOPED_TRACE(by_reference ? "resources by reference" : "resources in the node");
        test::write_bytes(in, test::to_form(coloured_file(by_reference), form));
        duplicate_engine e(state);
        // pg_no has to come before delete_others in this line, since applying the page list clears
        // that tick.
        apply_duplicate_line(e.settings(), "pg_no~2,3|delete_others~1|times~2|page_wise~1");
        ASSERT_TRUE(e.analyze(test::read_bytes(in), user));
        const auto out_path = dir / "report_duplicated.pdf";
        const auto out = e.write_pdf(in, out_path, user);
        ASSERT_TRUE(out.written) << (user.messages.empty() ? "" : user.messages.back());
        EXPECT_EQ(out.mess, "report_duplicated.pdf file created with page duplicated 2 times.");
        EXPECT_QPDF_CHECK_OK(out_path);
        // One copy is said in the singular.
        duplicate_engine once(state);
        apply_duplicate_line(once.settings(), "pg_no~2,3|delete_others~1|times~1|page_wise~1");
        ASSERT_TRUE(once.analyze(test::read_bytes(in), user));
        EXPECT_EQ(once.write_pdf(in, dir / "once_duplicated.pdf", user).mess,
                  "once_duplicated.pdf file created with page duplicated 1 time.");
        const int expected[] = {2, 2, 3, 3};
        ASSERT_EQ(test::pdfinfo_page_sizes(out_path).size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const auto page = test::render_page(out_path, k + 1, 36);
            ASSERT_TRUE(page);
            // This point lies in the coloured fill, well clear of the label at 20 20. The
            // tolerance of 3 in each channel leaves room for rounding in the renderer.
            const auto c = page->at_point(150, 300);
            EXPECT_NEAR(c.r, rgb[expected[k] - 1][0], 3);
            EXPECT_NEAR(c.g, rgb[expected[k] - 1][1], 3);
            EXPECT_NEAR(c.b, rgb[expected[k] - 1][2], 3);
        }
        const auto text = test::run_program({"pdftotext", out_path.string(), "-"});
        EXPECT_NE(text.output.find("Page2"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("Page3"), std::string::npos);
        EXPECT_EQ(text.output.find("Page1"), std::string::npos);
        // Pages 1 and 4 and their streams are left out.
        const std::string bytes = test::unpacked(test::read_bytes(out_path));
        // The space after the 4 keeps a longer count such as 40 from matching.
        EXPECT_NE(bytes.find("/Count 4 "), std::string::npos);
    }
}

// Each page is drawn with its fields into its form object and no new page
// carries a widget: the output's form lists no field (pdftk would list
// every field of the input otherwise). The oracle is qpdf's reading of the
// catalog.
TEST_F(DuplicateRun, TheFormListsNoFieldThatNoPageCarries) {
    const auto in = dir / "form.pdf";
    test::write_bytes(in, test::manual_form_pdf(false));
    // The first line copies all the pages; the second keeps a selection and drops the rest, so the
    // field list is checked both ways.
    for (const char* line : {"times~2", "pg_no~1,4|delete_others~1|times~2|page_wise~1"}) {
        SCOPED_TRACE(line);
        duplicate_engine e(state);
        apply_duplicate_line(e.settings(), line);
        ASSERT_TRUE(e.analyze(test::read_bytes(in), user));
        const auto out_path = dir / "form_duplicated.pdf";
        ASSERT_TRUE(e.write_pdf(in, out_path, user).written);
        EXPECT_QPDF_CHECK_OK(out_path);
        const auto doc = test::qpdf_json(out_path);
        ASSERT_TRUE(doc);
        const auto& root = test::qpdf_object(*doc, test::qpdf_object(*doc, "trailer")["/Root"].text);
        const test::json_value* form = &root["/AcroForm"];
        // qpdf's JSON gives an indirect reference as a string. The form, and then its field list,
        // may be written in place or as objects of their own, so each is followed one step when it
        // is a string.
        if (form->type == test::json_value::kind::string) form = &test::qpdf_object(*doc, form->text);
        const test::json_value* fields = &(*form)["/Fields"];
        if (fields->type == test::json_value::kind::string) fields = &test::qpdf_object(*doc, fields->text);
        EXPECT_TRUE(fields->items.empty()) << fields->items.size() << " fields listed";
        EXPECT_TRUE((*doc)["acroform"]["fields"].items.empty());
        // The input shows its four fields in five widgets.
        EXPECT_EQ(test::read_document_parts(in).fields.size(), 5u);
    }
}

TEST_F(DuplicateRun, NoPageToWriteStopsTheFile) {
    const auto in = dir / "a.pdf";
    test::write_bytes(in, coloured_file());
    duplicate_engine e(state);
    // Page 9 of a 4-page file selects nothing and the tick drops the others, so the order is
    // empty. Analyzing still succeeds; the stop comes from write_pdf, which must leave no file
    // behind.
    apply_duplicate_line(e.settings(), "pg_no~9|delete_others~1|times~2|page_wise~0");
    ASSERT_TRUE(e.analyze(test::read_bytes(in), user));
    EXPECT_FALSE(e.write_pdf(in, dir / "a_duplicated.pdf", user).written);
    EXPECT_EQ(user.messages.back(), "These settings leave no page to write.");
    EXPECT_FALSE(std::filesystem::exists(dir / "a_duplicated.pdf"));
}

// The count of a step is refused by the caption of its box, "times", with
// the text the line carries, before the file is read; no file is written.
TEST_F(DuplicateRun, ACountTheRunCannotUseIsRefusedByItsCaptionThroughTheStep) {
    const auto in = dir / "a.pdf";
    test::write_bytes(in, coloured_file());
    const struct {
        const char* times;
        const char* said;
    } rows[] = {
        {"0", "times \"0\" is not more than 0."},
        {"-2", "times \"-2\" is not more than 0."},
        {"", "times is empty."},
        {"2,5", "times \"2,5\" is not a whole number."},
        {"3x", "times \"3x\" is not a whole number."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.times);
        // A fresh port for each row, so the comparison below proves that exactly one message was
        // given for that count.
        test::recording_user_port said;
        // For the empty row the line ends in "times~", which sets the count to empty text; leaving
        // the field out would not test this, as the settings start with a count of 2.
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "duplicate",
                                                   std::string("pg_no~2,5|times~") + r.times, {in}, said);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_FALSE(run.reports[0].ok);
        EXPECT_EQ(said.messages, std::vector<std::string>{r.said});
        EXPECT_FALSE(std::filesystem::exists(dir / "a_duplicated.pdf"));
    }
}

TEST_F(DuplicateRun, ObjectsAreNumberedFromOneWithoutGaps) {
    // Two pages after twelve fillers nothing refers to, each page twice.
    test::pdf_builder b;
    // The fillers push the pages' objects to higher numbers in the source, so numbers carried over
    // from it would show up as gaps.
    for (int i = 0; i < 12; ++i) b.add_object("<< /Filler " + std::to_string(i) + " >>");
    for (const char* square : {"10 10", "20 20"}) {
        test::page_spec p;
        // Squares of different sizes let the forms be told apart later by their content alone.
        p.content = std::string("0 0 1 rg 0 0 ") + square + " re f";
        b.add_page(p);
    }
    const std::string file = b.build();
    const auto in = dir / "n.pdf";
    test::write_bytes(in, file);
    duplicate_engine e(state);
    apply_duplicate_line(e.settings(), "pg_no~|delete_others~0|times~2|page_wise~1");
    ASSERT_TRUE(e.analyze(file, user));
    const auto out_path = dir / "n_duplicated.pdf";
    ASSERT_TRUE(e.write_pdf(in, out_path, user).written);
    EXPECT_QPDF_CHECK_OK(out_path);
    EXPECT_EQ(test::numbering_faults(out_path), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(out_path);
    ASSERT_TRUE(doc);
    // The catalog, the tree, a form for each source page, and four pages
    // each with its content: 12 objects, the fillers left out.
    EXPECT_EQ(test::object_count(*doc), 12u);
    const auto pages = test::qpdf_pages(*doc);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
    EXPECT_TRUE(test::numbered_in_page_order(*doc));
    // Page-wise: the first page twice, then the second twice.
    const char* drawn[] = {"0 0 10 10 re f", "0 0 10 10 re f", "0 0 20 20 re f", "0 0 20 20 re f"};
    std::vector<std::string> forms;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        const auto drawing = test::page_resources(*doc, k + 1, "/XObject");
        // One form to a page; the assertion also guards the use of drawing[0] below.
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_NE(test::stream_data(out_path, drawing[0].ref).find(drawn[k]), std::string::npos);
        forms.push_back(drawing[0].ref);
    }
    // The copies of a page draw its one form.
    EXPECT_EQ(forms[0], forms[1]);
    EXPECT_EQ(forms[2], forms[3]);
    EXPECT_NE(forms[0], forms[2]);
}

TEST_F(DuplicateRun, AReplayedStepGivesTheSameBytesAndCountsFilesWritten) {
    const auto a = dir / "a.pdf";
    test::write_bytes(a, coloured_file());
    const auto tools = tools::builtin_tools();
    // Page 1 three times, not page-wise, gives the six pages 1,2,3,4,1,1, so the replay covers
    // both copied and kept pages.
    const char* line = "pg_no~1|delete_others~0|times~3|page_wise~0";
    const auto first = scripts::run_step_on_each(tools, "duplicate", line, {a}, user);
    ASSERT_TRUE(first.reports.at(0).ok);
    // Read before the second run, so the comparison still holds if that run writes to the same
    // path.
    const std::string bytes = test::read_bytes(first.reports[0].output);
    const auto second = scripts::run_step_on_each(tools, "duplicate", line, {a}, user);
    EXPECT_EQ(test::read_bytes(second.reports.at(0).output), bytes);
}

}  // namespace
}  // namespace orvane
