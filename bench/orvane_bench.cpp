// orvane_bench run [--keep-bookmarks] WORD SETTINGS_LINE FILE...
//
// Runs one tool step, as a replayed script would, once over all the files
// (the list a window or a script would hold) and prints per file: the output
// path, the milliseconds taken and the result text (for the last file, the
// run's summary).
// The line's lengths are read in the unit its item "pref_unit~mm", "~cm" or
// "~in" names wherever it stands, as a recorded step carries it; without
// one, in millimetres. The main menu's Ignore Bookmarks box is ticked, as it
// is without a pref.txt; --keep-bookmarks runs the step with it unticked.

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "base/process_memory.h"
#include "bench_user_port.h"
#include "tools/tool_engines.h"

int main(int argc, char** argv) {
    using namespace orvane::scripts;
    // As the application runs its steps.
    orvane::base::keep_large_blocks_apart();
    menu_options menu;
    int first = 2;
    if (argc > 2 && std::string_view(argv[2]) == "--keep-bookmarks") {
        menu.ignore_bookmarks = false;
        ++first;
    }
    if (argc < first + 3 || std::string_view(argv[1]) != "run") {
        std::cerr << "usage: orvane_bench run [--keep-bookmarks] WORD SETTINGS_LINE FILE...\n";
        return 2;
    }
    std::vector<std::filesystem::path> files(argv + first + 2, argv + argc);
    // Tool messages go to the standard error, so standard output holds the table.
    bench::bench_user_port user(false, &std::cerr);
    // The process ends after the run: the last file's parsed objects are
    // left to its end.
    const step_run run = run_step_on_all(orvane::tools::builtin_tools(), argv[first], argv[first + 1], files,
                                         user, last_engine::left_to_process_end, menu);
    if (!run.error.empty()) {
        std::cerr << run.error << '\n';
        return 3;
    }
    int failures = 0;
    for (const auto& r : run.reports) {
        if (!r.ok) ++failures;
        const std::string output = r.output.empty() ? std::string("-") : r.output.string();
        std::fputs(bench::report_lines(output, r.milliseconds, r.text).c_str(), stdout);
    }
    return failures == 0 ? 0 : 1;
}
