#pragma once
// One headless "gang" step over a file's bytes, and the files it wrote.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane::test {

struct gang_files {
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> outputs;  // beside the input, in name order: _back before _front
};

// Writes `pdf` as `name` in `dir` and runs the step `line` on it.
inline gang_files run_gang_line(const temp_folder& dir, const std::string& name, const std::string& pdf,
                                const std::string& line) {
    const std::filesystem::path in = dir / name;
    write_bytes(in, pdf);
    recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "gang", line, {in}, user);
    EXPECT_TRUE(run.error.empty()) << run.error;
    gang_files out;
    out.messages = user.messages;
    const std::string stem = in.stem().string() + "_gang";
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(stem, 0) == 0) out.outputs.push_back(e.path());
    std::sort(out.outputs.begin(), out.outputs.end());
    return out;
}

}  // namespace orvane::test
