// Joins generated files (default 20 files of 100 pages) into one through the
// combine tool's join mode, beside `qpdf --empty --pages *.pdf -- out.pdf`.
// Each run happens in a child process so that its peak memory is its own.
//
//   combine_bench [files] [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "tools/pages/combine/combine_engine.h"

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_combine_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> inputs;
    const std::string bytes = bench::generate_pdf(pages);
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "in%03d.pdf", i);
        inputs.push_back(folder / name);
        orvane::base::write_file_atomic(inputs.back(), bytes);
    }
    std::printf("%d files of %d pages, %.1f MB each\n", files, pages, bench::megabytes(inputs.front()));

    const auto ours = bench::run_in_child([&] {
        orvane::combine_settings settings;
        orvane::combine_file_list list;
        list.add_chosen(inputs, false);
        orvane::base::silent_user_port user;
        return orvane::run_combine(settings, list, user).ok ? 0 : 1;
    });
    const auto joined = folder / "in000_Combined.pdf";
    std::printf("combine join              %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", ours.ms,
                ours.peak_kb / 1024, ours.status, bench::megabytes(joined));
    std::vector<std::string> argv_q{"qpdf", "--empty", "--pages"};
    for (const auto& in : inputs) argv_q.push_back(in.string());
    argv_q.push_back("--");
    argv_q.push_back((folder / "qpdf.pdf").string());
    const auto q = bench::run(argv_q);
    std::printf("qpdf --empty --pages ...  %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", q.ms,
                q.peak_kb / 1024, q.status, bench::megabytes(folder / "qpdf.pdf"));
    const auto check = bench::run({"qpdf", "--check", joined.string()});
    std::printf("qpdf --check of the joined output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
