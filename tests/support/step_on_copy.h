#pragma once
// One replayed step on a copy of a test file, in a folder of its own, as
// `orvane_bench run WORD LINE FILE` runs it: tables of steps over one input
// then keep every output apart. Every question is answered yes.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_tools.h"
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

// The outputs of `word` on `bytes` written as "job.pdf" in `folder` (made
// here), in name order, with the main menu's Ignore Bookmarks box as given.
inline std::vector<std::filesystem::path> step_outputs_of_bytes(
    const scripts::tool_registry& tools, const std::string& word, const std::string& line,
    const std::string& bytes, const std::filesystem::path& folder, bool ignore_bookmarks) {
    std::filesystem::create_directories(folder);
    const auto in = folder / "job.pdf";
    write_bytes(in, bytes);
    recording_user_port user;
    user.answers = std::deque<bool>(8, true);
    scripts::menu_options menu;
    menu.ignore_bookmarks = ignore_bookmarks;
    const auto run =
        scripts::run_step_on_each(tools, word, line, {in}, user, scripts::last_engine::freed, menu);
    EXPECT_EQ(run.error, "");
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path() != in && e.path().extension() == ".pdf") out.push_back(e.path());
    EXPECT_FALSE(out.empty()) << (user.messages.empty() ? "no output" : user.messages.back());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace orvane::test
