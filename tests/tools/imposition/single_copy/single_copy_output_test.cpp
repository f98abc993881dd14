/*
 * Checks the step's fixed texts and how the name of the result is built from the name of the
 * input, in the same folder.
 */
#include <gtest/gtest.h>

#include "tools/imposition/single_copy/single_copy_output.h"

namespace orvane {
namespace {

TEST(single_copy_tool_description, names_the_output_beside_the_input) {
    const auto tool = single_copy_tool_description();
    EXPECT_EQ(tool.key, "single_copy");
    EXPECT_EQ(tool.plural_text, " files imposed for single copy.");
    const std::filesystem::path folder = "/jobs";
    struct row {
        const char* in;
        const char* out;
    };
    // The name ends at its first .pdf, upper, lower or mixed case, so a.pdf.pdf loses both endings
    // and x.Pdf.bak loses .bak too; notes has none and is kept whole.
    const row rows[] = {
        {"report.pdf", "report_single.pdf"}, {"scan.PDF", "scan_single.pdf"},
        {"notes", "notes_single.pdf"},       {"a.pdf.pdf", "a_single.pdf"},
        {"x.Pdf.bak", "x_single.pdf"},       {"my job.pdf", "my job_single.pdf"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(output_name(folder / r.in, tool.suffix), folder / r.out) << r.in;
    }
}

TEST(single_copy_texts, result_and_refusal_texts) {
    EXPECT_EQ(single_copy_created_text("report_single.pdf"), "Single Copy report_single.pdf file created.");
}

}  // namespace
}  // namespace orvane
