// Pages whose content is RunLength encoded, alone or under Flate, through
// every step that writes pages: each tool decodes the content like any other
// and writes the page whole, its words still there for pdftotext.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/filters.h"
#include "pdf/run_length_encoder.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Two pages: the first RunLength encoded, the second RunLength then Flate.
// The words stand in the lower left quarter, so tools that cut pages in
// halves keep them whole.
std::string run_length_pdf() {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string resources = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
    const struct {
        const char* filter;
        const char* word;
    } pages[] = {{"/RunLengthDecode", "RUNLENGTHWORD"}, {"[/FlateDecode /RunLengthDecode]", "FLATEDRUNWORD"}};
    for (const auto& p : pages) {
        test::page_spec shape;
        shape.media = test::box{0, 0, 300, 300};
        shape.extra = resources;
        const int page = b.add_page(shape);
        const std::string content = std::string("BT /F1 9 Tf 20 40 Td (") + p.word + ") Tj ET";
        std::string data = test::run_length_encode(content);
        if (std::string_view(p.filter).front() == '[') data = pdf::deflate(data);
        // The builder numbers a page's content stream just before the page.
        b.set_object(page - 1, std::string("<</Filter ") + p.filter + " /Length " +
                                   std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream");
    }
    return b.build();
}

struct step_case {
    const char* word;
    const char* line;
};

TEST(RunLengthPages, EveryStepWritesThePagesWhole) {
    const std::vector<step_case> steps = {
        {"add_text", ""},
        {"blank_page", "lblanks~1"},
        {"bookmarks", "bookmark_box~1\tCover"},
        {"centre_pin", ""},
        {"color_strip", ""},
        {"combine", ""},
        {"duplicate", "times~2"},
        {"gang", ""},
        {"join", ""},
        {"opa_marks", ""},
        {"opacity", ""},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-2"},
        {"page_labels", ""},
        {"pagebox", ""},
        {"resize", ""},
        {"rotate", ""},
        {"scale", "values~1|s_width~300|s_height~200"},
        {"shapes", ""},
        {"signature", ""},
        {"single_copy", ""},
        {"split", ""},
        {"ss_perfect", ""},
        {"tile", ""},
        {"ups", ""},
        {"variable_data", "variable_box~Hello"},
    };
    const auto tools = tools::builtin_tools();
    const std::string source = run_length_pdf();
    test::temp_folder dir;
    {
        test::write_bytes(dir / "source.pdf", source);
        EXPECT_QPDF_CHECK_OK(dir / "source.pdf");
    }
    for (const step_case& step : steps) {
        SCOPED_TRACE(step.word);
        const auto folder = dir / step.word;
        std::filesystem::create_directory(folder);
        const auto in = folder / "coded.pdf";
        test::write_bytes(in, source);
        test::recording_user_port user;
        // Yes to blank pages that fill a signature or book, and to joining.
        user.answers = {true, true, true};
        const auto run = scripts::run_step_on_each(tools, step.word, step.line, {in}, user);
        EXPECT_EQ(run.error, "");
        if (run.reports.size() != 1u || !run.reports[0].ok) {
            ADD_FAILURE() << "no output: " << (run.reports.empty() ? run.error : run.reports[0].text);
            continue;
        }
        for (const std::string& m : user.messages)
            EXPECT_EQ(m.find("unsupported Filter"), std::string::npos) << m;
        const auto out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto text = test::run_program({"pdftotext", out.string(), "-"});
        ASSERT_EQ(text.exit_code, 0) << text.output;
        EXPECT_NE(text.output.find("RUNLENGTHWORD"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("FLATEDRUNWORD"), std::string::npos) << text.output;
    }
}

}  // namespace
}  // namespace orvane
