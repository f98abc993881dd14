// A hang detector for form work: a long filled form (every page with its
// own fields, all of them listed in the one /AcroForm) goes through tools
// that draw the fields into their sheets (duplicate, colour strip) and
// tools that keep the widgets on their pages (rotate, join). Reading the form's defaults or walking its
// fields once per page or per widget makes such a run quadratic: minutes where a linear one takes seconds
// under the sanitizers. The CTest entry's TIMEOUT, not any assertion here, catches that. Built as its own
// executable, so that its time limit is its own.
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "generated_pdf.h"
#include "scripts/headless_host.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Sized so that one quadratic walk, reading the whole /Fields array for
// each page or widget, cannot end within the limit (one step takes over
// six minutes under the sanitizers), while the linear walks of all the
// steps take a minute and a half there.
constexpr int form_pages = 800;
constexpr int fields_per_page = 26;

struct form_step {
    const char* word;
    const char* line;
};

class forms_speed_guard : public testing::TestWithParam<form_step> {};

TEST_P(forms_speed_guard, runs_the_form_through_the_step) {
    using clock = std::chrono::steady_clock;
    const form_step& step = GetParam();
    test::temp_folder dir;
    const auto in = dir / "form.pdf";
    test::write_bytes(in, bench::generate_form_pdf(form_pages, fields_per_page, true));
    test::recording_user_port user;
    user.answers = {true, true, true};
    const auto t0 = clock::now();
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), step.word, step.line, {in}, user);
    const auto t1 = clock::now();
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    std::printf("%s: %.1f s\n", step.word, std::chrono::duration<double>(t1 - t0).count());
}

INSTANTIATE_TEST_SUITE_P(form_tools, forms_speed_guard,
                         testing::Values(form_step{"duplicate", "times~2"}, form_step{"color_strip", ""},
                                         form_step{"rotate", ""}, form_step{"join", "jpages~2"}),
                         [](const testing::TestParamInfo<form_step>& info) { return info.param.word; });

}  // namespace
}  // namespace orvane
