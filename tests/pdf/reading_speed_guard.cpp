// A hang detector for reading: files of the shapes on which a scan that is
// not linear in its text takes minutes (a million-item array and a hundred
// thousand objects in object streams, a ten-thousand-page tree of one node,
// a dictionary of a hundred thousand keys, strings whose "(" close late or
// never) are read as every tool reads them and turned by the rotate step.
// Each shape takes well under a second in an optimised build (a few seconds
// under the sanitizers) when every scan is linear, and minutes when one is
// not; the CTest entry's TIMEOUT, not any assertion here, catches that.
// Built as its own executable, so that its time limit is its own.
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "generated_pdf.h"
#include "pdf/reader_test_support.h"
#include "scripts/headless_host.h"
#include "support/damaged_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// The page count qpdf reads from a file, or -1.
int qpdf_pages(const std::filesystem::path& file) {
    const auto r = test::run_program({"qpdf", "--show-npages", file.string()});
    return r.exit_code == 0 ? std::atoi(r.output.c_str()) : -1;
}

class reading_speed_guard : public testing::TestWithParam<bench::worst_shape> {};

TEST_P(reading_speed_guard, reads_and_turns_the_file) {
    using clock = std::chrono::steady_clock;
    const bench::worst_shape& s = GetParam();
    std::string file = s.make();
    if (s.object_streams) file = test::to_form(file, test::pdf_form::object_streams);
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, file);

    const auto t0 = clock::now();
    test::read_result read;
    test::analyze_file(read, file);
    const auto t1 = clock::now();
    // A damaged file may be refused as it is read, with a message.
    if (s.valid || read.ok) {
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.state.pages.size(), static_cast<std::size_t>(s.pages));
        EXPECT_EQ(read.state.page_count, s.pages);
    } else {
        EXPECT_FALSE(read.port.messages.empty());
    }

    test::recording_user_port user;
    const auto t2 = clock::now();
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "rotate", "", {in}, user);
    const auto t3 = clock::now();
    ASSERT_EQ(run.reports.size(), 1u) << run.error;
    const scripts::step_report& report = run.reports[0];
    // A damaged file may be refused, with a message and no output; whatever
    // is written passes qpdf and has every page.
    if (s.valid || report.ok) {
        ASSERT_TRUE(report.ok) << report.text;
        ASSERT_FALSE(report.output.empty());
        EXPECT_QPDF_CHECK_OK(report.output);
        EXPECT_EQ(qpdf_pages(report.output), s.pages);
    } else {
        EXPECT_TRUE(report.output.empty());
        EXPECT_FALSE(report.text.empty());
    }
    using ms = std::chrono::duration<double, std::milli>;
    std::printf("%s: %.1f KB, read in %.1f ms, turned in %.1f ms\n", s.name,
                static_cast<double>(file.size()) / 1024, ms(t1 - t0).count(), ms(t3 - t2).count());
}

INSTANTIATE_TEST_SUITE_P(worst_shapes, reading_speed_guard, testing::ValuesIn(bench::worst_shapes()),
                         [](const testing::TestParamInfo<bench::worst_shape>& info) {
                             return std::string(info.param.name);
                         });

// A file whose table cannot be followed (its keyword gone, "startxref -1")
// is opened by one scan of its object headers: ten thousand pages read and
// turned as quickly as the sound file, where a search per object would take
// minutes.
TEST(reading_speed_guard, a_table_that_cannot_be_followed_is_rebuilt_in_one_scan) {
    std::string file = test::simple_pdf(10'000);
    file.replace(file.rfind("\nxref") + 1, 4, "xrex");
    file = file.substr(0, file.rfind("startxref")) + "startxref\n-1\n%%EOF\n";
    test::read_result read;
    test::analyze_file(read, file);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.state.xref_rebuilt);
    EXPECT_EQ(read.state.pages.size(), 10'000u);
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", file);
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "rotate", "", {dir / "job.pdf"}, user);
    ASSERT_EQ(run.reports.size(), 1u) << run.error;
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(run.reports[0].output);
    EXPECT_EQ(qpdf_pages(run.reports[0].output), 10'000);
}

}  // namespace
// A long form cut short is refused by the check of what its pages need,
// made by number, not by a search of the file per page: the 2,000-page
// form's cut copies are refused, and its copy whose table alone is cut is
// read whole, as quickly as the sound file.
TEST(reading_speed_guard, a_long_form_cut_short_is_checked_in_one_pass) {
    const test::long_form form = test::cut_long_form(2'000);
    for (const test::cut_file& cut : form.cut_short) {
        SCOPED_TRACE(cut.name);
        test::read_result read;
        test::analyze_file(read, cut.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.state.xref_rebuilt);
    }
    test::read_result read;
    test::analyze_file(read, form.table_cut.front().bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.state.pages.size(), 2'000u);
}

}  // namespace orvane
