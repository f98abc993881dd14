// What a light step (one that keeps every page and object and changes
// little) reads of a filled form as values while it copies it: the form's
// own object lists every field, and a long form's list, parsed, holds a
// value for each of them, so a step that reads it so does work that grows
// with the fields for nothing. Counted in bytes of carried objects read as
// values, never timed.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "generated_pdf.h"
#include "pdf/carried_object.h"
#include "scripts/headless_host.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

struct light_step {
    const char* word;
    const char* line;
    bool edits_pages = false;  // it reads each page as a value, to change it
};

// The bytes of the page objects of a file written as generate_form_pdf
// writes it: each from its header to its "endobj".
std::uint64_t page_object_bytes(const std::string& pdf) {
    std::uint64_t bytes = 0;
    for (std::size_t at = pdf.find("/Type /Page "); at != std::string::npos;
         at = pdf.find("/Type /Page ", at + 1)) {
        const std::size_t start = pdf.rfind(" obj", at);
        const std::size_t end = pdf.find("endobj", at);
        if (start != std::string::npos && end != std::string::npos) bytes += end + 6 - start;
    }
    return bytes;
}

constexpr int form_pages = 60;
constexpr int fields_per_page = 13;

class light_step_work : public testing::TestWithParam<light_step> {};

TEST_P(light_step_work, reads_no_list_of_the_fields_as_a_value) {
    const light_step& step = GetParam();
    test::temp_folder dir;
    const auto in = dir / "form.pdf";
    const std::string form = bench::generate_form_pdf(form_pages, fields_per_page, true);
    test::write_bytes(in, form);
    test::recording_user_port user;
    user.answers = {true, true, true};
    const std::uint64_t before = pdf::carried_bytes_read.load();
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), step.word, step.line, {in}, user);
    const std::uint64_t read = pdf::carried_bytes_read.load() - before;
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    ASSERT_FALSE(run.reports[0].output.empty());
    EXPECT_QPDF_CHECK_OK(run.reports[0].output);
    // The list names every field as "N 0 R" and a blank: six bytes or more
    // each. What the step reads beside it (the catalog, the pages it
    // changes) is its own work; a quarter of the list is far more than the
    // rest of it.
    const std::uint64_t list_bytes = 6ull * form_pages * fields_per_page;
    const std::uint64_t own = step.edits_pages ? page_object_bytes(form) : 0;
    EXPECT_LT(read, own + list_bytes / 4)
        << step.word << " read " << read << " bytes of carried objects as values";
}

INSTANTIATE_TEST_SUITE_P(
    light_steps, light_step_work,
    testing::Values(light_step{"page_labels", ""}, light_step{"bookmarks", "bookmark_box~1\tCover"},
                    light_step{"pagebox", "leftm~5|rightm~5"},
                    light_step{"opacity", "stroke_opacity_value~50|fill_opacity_value~50", true},
                    light_step{"blank_page", "vblanks~1|vpage~1"}),
    [](const testing::TestParamInfo<light_step>& info) { return std::string(info.param.word); });

}  // namespace
}  // namespace orvane
