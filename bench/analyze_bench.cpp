// The benchmark driver. Commands:
//
//   analyze_bench analyze FILE...
//       Runs the canonical analysis on each file and prints one line per
//       file: path, page count, first page's box, milliseconds, and "ok" or
//       the refusal message, tab-separated. A bad file never stops the run.
//
//   analyze_bench analyze-generated PAGES...
//       Generates a file of each page count, analyses it and prints the time
//       beside `qpdf --show-npages` on the same file, so that the growth with
//       the page count can be read off.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "pdf/page_reader.h"
#include "pdf/reader_state.h"

namespace {

struct analysis {
    bool ok = false;
    std::size_t pages = 0;
    std::string first_box, message;
    double ms = 0;
};

analysis analyze_bytes(std::string bytes) {
    using namespace orvane;
    analysis a;
    pdf::reader_state state;
    bench::bench_user_port user;  // its first message fills the refusal column
    const auto t0 = std::chrono::steady_clock::now();
    state.mb = std::move(bytes);
    pdf::blank(state);
    a.ok = pdf::analyze(state, user);
    a.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    a.pages = state.pages.size();
    a.first_box = state.page_dim.empty() ? "" : state.page_dim.front().text();
    a.message = a.ok ? "ok" : user.first_message;
    return a;
}

int analyze_files(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        const auto bytes = orvane::base::read_file(argv[i]);
        const analysis a = bytes ? analyze_bytes(*bytes) : analysis{false, 0, "", "Cannot read the file.", 0};
        std::printf("%s\t%zu\t%s\t%.1f\t%s\n", argv[i], a.pages, a.first_box.c_str(), a.ms,
                    a.message.c_str());
    }
    return 0;
}

int analyze_generated(int argc, char** argv) {
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("pages\tanalyze ms\tms per 1000 pages\tqpdf --show-npages ms\n");
    for (int i = 2; i < argc; ++i) {
        const int pages = std::max(1, std::atoi(argv[i]));
        const std::string bytes = bench::generate_pdf(pages);
        const auto file = folder / ("generated_" + std::to_string(pages) + ".pdf");
        orvane::base::write_file_atomic(file, bytes);
        const analysis a = analyze_bytes(bytes);
        const bench::child_run q = bench::run({"qpdf", "--show-npages", file.string()});
        std::printf("%d\t%.1f\t%.2f\t%.1f\t%s\n", pages, a.ms, a.ms * 1000.0 / pages, q.ms,
                    a.message.c_str());
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "analyze") return analyze_files(argc, argv);
    if (command == "analyze-generated") return analyze_generated(argc, argv);
    std::fprintf(stderr,
                 "usage: analyze_bench analyze FILE...\n       analyze_bench analyze-generated PAGES...\n");
    return 2;
}
