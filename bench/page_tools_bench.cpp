// Generates a PDF (default 2,000 pages, each with its own content stream),
// then times each page tool step on it as a replayed script runs it (the
// reader, the form objects, the new pages and the carry-over), each in a
// child process so that its peak memory is its own. Beside them, qpdf
// rebuilding the page list of the same file with --pages.
//
//   page_tools_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "scripts/headless_host.h"
#include "tools/tool_engines.h"

namespace {

struct page_step {
    const char* word;
    const char* line;
    const char* suffix;
};

// One line per page tool: its step word, a settings line that makes it do
// real work on every page, and its output's suffix.
const page_step steps[] = {
    {"scale", "s_width~105|s_height~148|exact_size~1|fill_color_picker~1", "_scaled.pdf"},
    {"resize", "as_bleed~1", "_bleed.pdf"},
    {"join", "jpages~2|cut_marks~1|bleed~3", "_joined.pdf"},
    {"split", "margin~10|desc~Job [page]", "_hsplit.pdf"},
};

int run_once(const page_step& step, const std::filesystem::path& in) {
    bench::bench_user_port user(false);
    const auto run =
        orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), step.word, step.line, {in}, user);
    if (!run.error.empty() || run.reports.size() != 1) return 2;
    return run.reports[0].ok ? 0 : 1;
}

void report(const std::string& what, const bench::child_run& r, const std::filesystem::path& out) {
    std::printf("%-30s %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", what.c_str(), r.ms,
                r.peak_kb / 1024, r.status, bench::megabytes(out));
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_page_tools_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    for (const auto& step : steps) {
        const auto out = folder / (std::string("in") + step.suffix);
        report(std::string("read + ") + step.word, bench::run_in_child([&] { return run_once(step, in); }),
               out);
        const auto check = bench::run({"qpdf", "--check", out.string()});
        std::printf("qpdf --check of the %s output: exit %d\n", step.word, check.status);
    }
    const auto copied = folder / "qpdf.pdf";
    report("qpdf --pages in 1-z",
           bench::run({"qpdf", in.string(), "--pages", in.string(), "1-z", "--", copied.string()}), copied);
    std::filesystem::remove_all(folder);
    return 0;
}
