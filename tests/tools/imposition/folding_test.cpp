// Written signatures and centre pin books folded as a binder folds them: the
// sheets are read back from the file (each page's number and head from
// pdftotext), cut where their plan cuts them, folded, inserted or gathered,
// and the book must read its pages in order, heads up. A template with two
// leaves changed round folds into a book out of order.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/backing.h"
#include "support/folding.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct imposed {
    test::temp_folder dir;
    fs::path out;
    scripts::step_run run;
    test::recording_user_port user;
};

// `pages` labelled pages of w x h mm imposed by the step `word`; the output
// is `name` beside the input.
void impose(imposed& j, const char* word, int pages, double w_mm, double h_mm, const std::string& line,
            const std::string& name) {
    const fs::path in = j.dir / "book.pdf";
    test::write_bytes(in,
                      test::sized_cards(std::vector<std::pair<double, double>>(pages, {w_mm, h_mm}), false));
    j.run = scripts::run_step_on_each(tools::builtin_tools(), word, line, {in}, j.user);
    j.out = j.dir / name;
}

// Every built-in template, one set of its pages: the sheets fold, by the
// rows and columns the template names (an 8 + 8 sheet cut in two first),
// into a book that reads 1 to n.
TEST(folding, every_signature_template_folds_into_its_pages_in_order) {
    const struct {
        int type;
        const char* name;
        int pages;
        test::fold_plan plan;
    } templates[] = {
        {0, "8 Portrait", 8, {2, 2}},
        {1, "8 Landscape", 8, {2, 2}},
        {2, "16 Portrait (8 in 8)", 16, {2, 2}},
        {3, "16 Landscape (8 in 8)", 16, {2, 2}},
        {4, "16 Portrait (8 + 8)", 16, {2, 2, 2, 1}},
        {5, "16 Landscape (8 + 8)", 16, {2, 2, 1, 2}},
        {6, "12 Page", 12, {3, 2}},
        {7, "16 Portrait", 16, {2, 4}},
        // Its two sheets are folded together as one, as its run says.
        {8, "32 Portrait", 32, {2, 4, 1, 1, false, true}},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.name);
        const bool landscape = std::string_view(t.name).find("Landscape") != std::string_view::npos;
        imposed j;
        impose(j, "signature", t.pages, landscape ? 60 : 40, landscape ? 40 : 60,
               "signature_type~" + std::to_string(t.type), std::string("book_") + t.name + ".pdf");
        ASSERT_TRUE(fs::exists(j.out)) << (j.user.messages.empty() ? "" : j.user.messages.back());
        EXPECT_QPDF_CHECK_OK(j.out);
        const test::folding_report r = test::fold_book(j.out, t.plan, t.pages);
        EXPECT_TRUE(r.in_order) << r.text;
        // The run tells the binder to fold the sheets together as the fold
        // here does.
        ASSERT_EQ(j.run.reports.size(), 1u);
        EXPECT_EQ(j.run.reports[0].text.find("Fold the sheets of a set together as one") != std::string::npos,
                  t.plan.together)
            << j.run.reports[0].text;
    }
}

// The 8 Portrait template with the leaf of pages 1 and 2 and the leaf of
// pages 3 and 4 changed round (1 stands where 3 stood, on the back, and
// so on): the step writes it, but no folding reads it in order.
TEST(folding, a_template_with_two_leaves_changed_round_folds_out_of_order) {
    imposed good, swapped;
    impose(good, "signature", 8, 40, 60,
           "signature_type~9|sides~2|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R 2R", "book_Custom.pdf");
    impose(swapped, "signature", 8, 40, 60,
           "signature_type~9|sides~2|rows~2|columns~2|custom~8 3 5R 2R^6 1 7R 4R", "book_Custom.pdf");
    for (imposed* j : {&good, &swapped})
        ASSERT_TRUE(fs::exists(j->out)) << (j->user.messages.empty() ? "" : j->user.messages.back());
    const test::fold_plan plan{2, 2};
    const test::folding_report right = test::fold_book(good.out, plan, 8);
    EXPECT_TRUE(right.in_order) << right.text;
    const test::folding_report wrong = test::fold_book(swapped.out, plan, 8);
    EXPECT_FALSE(wrong.in_order);
    EXPECT_NE(wrong.order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << wrong.text;
}

// A custom template of two 8 page folders, pages 1 to 8 on the first sheet
// and 9 to 16 on the second: folded each and gathered, the book reads in
// order, and the run says so; laid together the sheets fold into no order.
TEST(folding, a_custom_template_of_two_gathered_folders_is_told_to_gather) {
    imposed j;
    impose(j, "signature", 16, 40, 60,
           "signature_type~9|sides~4|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R 2R^16 9 13R 12R^14 11 15R 10R",
           "book_Custom.pdf");
    ASSERT_TRUE(fs::exists(j.out)) << (j.user.messages.empty() ? "" : j.user.messages.back());
    EXPECT_QPDF_CHECK_OK(j.out);
    EXPECT_TRUE(test::fold_book(j.out, {2, 2}, 16).in_order);
    EXPECT_FALSE(test::fold_book(j.out, {2, 2, 1, 1, false, true}, 16).in_order);
    ASSERT_EQ(j.run.reports.size(), 1u);
    const std::string& said = j.run.reports[0].text;
    EXPECT_NE(said.find("Fold each sheet of a set on its own and gather the folders in order."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("together as one"), std::string::npos) << said;
}

// Centre pin books: saddle stitched, the sheets inserted one into another;
// sewn in sections, each section's sheets inserted and the sections
// gathered; a vertical book folds across and is bound at its top.
TEST(folding, centre_pin_books_fold_into_their_pages_in_order) {
    const struct {
        const char* line;
        int pages;
        test::fold_plan plan;
    } books[] = {
        {"hor~1,0", 16, {1, 2}},
        {"hor~1,0|sec_pages~8|min_pages~4", 16, {1, 2}},
        {"hor~0,1|last_rotate~0", 8, {2, 1, 1, 1, true}},
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.line);
        imposed j;
        impose(j, "centre_pin", b.pages, 40, 60, b.line, "book_imposed.pdf");
        ASSERT_TRUE(fs::exists(j.out)) << (j.user.messages.empty() ? "" : j.user.messages.back());
        EXPECT_QPDF_CHECK_OK(j.out);
        const test::folding_report r = test::fold_book(j.out, b.plan, b.pages);
        EXPECT_TRUE(r.in_order) << r.text;
    }
}

}  // namespace
}  // namespace orvane
