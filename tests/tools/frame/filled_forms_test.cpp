// Filled forms through every tool that places pages: a tool that draws pages
// as forms on new sheets prints each copy's filled fields once and nothing a
// viewer would not print; a tool that keeps the annotations on its pages
// does not draw them a second time. Checked with pdftotext (which shows the
// annotations of a page as well as its content), qpdf, MuPDF and poppler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/filled_form_pdf.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// What a written file prints, and that it is sound.
void check_output(const std::filesystem::path& out, const std::string& label, bool forms_draw) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto text = test::run_program({"pdftotext", out.string(), "-"});
    ASSERT_EQ(text.exit_code, 0) << label << ": " << text.output;
    const int copies = count_of(text.output, "PAGETEXT");
    EXPECT_GT(copies, 0) << label << ":\n" << text.output;
    for (const char* word : {"FIELDVALUE", "CHECKON", "FREETEXT"})
        EXPECT_EQ(count_of(text.output, word), copies) << word << " in " << label << ":\n" << text.output;
    for (const char* word : {"CHECKOFF", "HIDDENVALUE"})
        EXPECT_EQ(count_of(text.output, word), 0) << word << " in " << label;
    // Kept as annotations, links, pop-ups and fields without the Print flag
    // still show on screen, where pdftotext reads them.
    if (forms_draw) {
        for (const char* word : {"NOPRINTVALUE", "LINKVALUE", "POPUPVALUE"})
            EXPECT_EQ(count_of(text.output, word), 0) << word << " in " << label;
    }
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(drawn.exit_code, 0) << label << ": " << drawn.output;
    EXPECT_EQ(test::mutool_complaints(drawn.output), "") << label;
    const auto page = test::render_page(out, 1, 36);
    ASSERT_TRUE(page) << label;
    EXPECT_EQ(page->message, "") << label;
}

struct tool_case {
    const char* word;
    const char* line;
    bool forms_draw;  // false: the tool keeps the annotations on its pages
};

TEST(FilledForms, EveryToolStepPrintsEachCopysFieldsOnce) {
    const std::vector<tool_case> cases = {
        {"single_copy", "", true}, {"ups", "", true},        {"tile", "", true},
        {"signature", "", true},   {"centre_pin", "", true}, {"ss_perfect", "", true},
        {"opa_marks", "", true},   {"color_strip", "", true}, {"split", "", true},
        {"shapes", "", true},      {"duplicate", "times~2", true}, {"gang", "", true},
        {"scale", "s_width~400", false},      {"resize", "", false},     {"rotate", "", false},
        {"join", "", false},       {"add_text", "", false},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    for (const int rotate : {0, 90}) {
        test::filled_form_options o;
        o.rotate = rotate;
        const std::string source = test::filled_form_pdf(o);
        for (const tool_case& c : cases) {
            const std::string label = std::string(c.word) + " rotate " + std::to_string(rotate);
            const auto in = dir / (std::string(c.word) + "_" + std::to_string(rotate) + ".pdf");
            test::write_bytes(in, source);
            test::recording_user_port user;
            // Yes to adding blank pages (single copy, signatures, centre pin)
            // and to joining all pages.
            user.answers = {true, true, true};
            const auto run = scripts::run_step_on_each(tools, c.word, c.line, {in}, user);
            ASSERT_EQ(run.error, "") << label;
            ASSERT_EQ(run.reports.size(), 1u) << label;
            ASSERT_TRUE(run.reports[0].ok) << label << ": " << run.reports[0].text;
            check_output(run.reports[0].output, label, c.forms_draw);
        }
    }
}

TEST(FilledForms, ManualImpositionPrintsEachPlacedCopysFields) {
    test::temp_folder dir;
    test::recording_user_port user;
    manual_engine engine;
    const auto in = dir / "form.pdf";
    test::write_bytes(in, test::filled_form_pdf());
    ASSERT_TRUE(engine.impose_pages(in, user));
    manual_layout& l = engine.layout();
    l.sh_wd = "320";
    l.sh_ht = "320";
    l.sheet_count = 1;
    l.rows[0][col_sheet] = "1";
    l.rows[0][col_x] = "10";
    l.rows[0][col_y] = "100";
    check_output(engine.create_pdf(user), "manual", true);
}

}  // namespace
}  // namespace orvane
