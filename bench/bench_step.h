#pragma once
// Shared by the benchmarks: one script step on one file, as a replayed
// script runs it, in a process that ends after it (the last engine is left
// for the process's end to take back). Exit status 0 when the step wrote its
// file; otherwise 1, with the step's message on the error stream.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_user_port.h"
#include "scripts/headless_host.h"
#include "tools/tool_engines.h"

namespace bench {

inline int run_step(const char* word, const std::string& line, const std::filesystem::path& in) {
    bench_user_port user(true);
    const auto run = orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), word, line, {in}, user,
                                                       orvane::scripts::last_engine::left_to_process_end);
    if (!run.error.empty() || run.reports.empty() || !run.reports[0].ok) {
        std::fprintf(stderr, "%s: %s%s\n", word, run.error.c_str(),
                     run.reports.empty() ? "" : run.reports[0].text.c_str());
        return 1;
    }
    return 0;
}

}  // namespace bench
