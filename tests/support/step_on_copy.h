#pragma once
// One replayed step on a copy of a test file, in a folder of its own, as
// `orvane_bench run WORD LINE FILE` runs it: tables of steps over one input
// then keep every output apart. Every question is answered yes.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "scripts/headless_host.h"
#include "support/recording_user_port.h"

namespace orvane::test {

// The output of the step on a copy of `source` in `folder` (made here); an
// empty path, with the failure reported, when the step wrote none.
inline std::filesystem::path step_output_of_copy(const scripts::tool_registry& tools, const std::string& word,
                                                 const std::string& line, const std::filesystem::path& source,
                                                 const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    const auto in = folder / source.filename();
    std::filesystem::copy_file(source, in);
    recording_user_port user;
    user.answers = {true, true, true};
    const auto run = scripts::run_step_on_each(tools, word, line, {in}, user);
    EXPECT_EQ(run.error, "");
    if (run.reports.size() != 1u || !run.reports[0].ok) {
        ADD_FAILURE() << word << " " << line << ": "
                      << (run.reports.empty() ? "no report" : run.reports[0].text);
        return {};
    }
    return run.reports[0].output;
}

}  // namespace orvane::test
