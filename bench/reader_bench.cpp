// Reads each of the worst shapes for a scan (bench::worst_shapes) as a
// tool does (the analysis and every page's objects) beside `qpdf --check` on
// the same file; the ratio of the two times shows a scan that is no longer
// linear.
//
// Then generates a large PDF (default 100,000 pages: 200,000 objects) and
// times the reader on it, classic and with object streams: indexing the
// file and fetching every object once. Prints time and peak memory beside
// qpdf doing comparable work (--show-npages, which also reads the whole
// index and page tree) on the same file.
//
//   reader_bench [pages]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"

namespace {

long own_peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void time_reader(const std::filesystem::path& file, const char* label) {
    using namespace orvane;
    const auto t0 = std::chrono::steady_clock::now();
    pdf::reader_state state;
    state.mb = base::read_file(file).value_or(std::string{});
    base::silent_user_port user;
    pdf::blank(state);
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = pdf::read_xref_index(state, user);
    const auto t2 = std::chrono::steady_clock::now();
    std::size_t bytes = 0, found = 0;
    for (std::size_t k = 0; k < state.entries.size(); ++k) {
        const std::int64_t number = state.entries[k].number;
        if (!state.index.holds_at(number, k)) continue;
        const auto object = pdf::get_object(state, number, user);
        bytes += object.size();
        found += object.empty() ? 0 : 1;
    }
    const auto t3 = std::chrono::steady_clock::now();
    using ms = std::chrono::duration<double, std::milli>;
    std::printf(
        "%-16s load %8.1f ms  index %8.1f ms  fetch all %8.1f ms  (%s, %zu entries, %zu objects, %zu bytes)"
        "  peak so far %ld MB\n",
        label, ms(t1 - t0).count(), ms(t2 - t1).count(), ms(t3 - t2).count(), ok ? "ok" : "refused",
        state.index.size(), found, bytes, own_peak_kb() / 1024);
    const bench::child_run q = bench::run({"qpdf", "--show-npages", file.string()});
    std::printf("%-16s qpdf --show-npages %8.1f ms  peak %ld MB  exit %d\n", "", q.ms, q.peak_kb / 1024,
                q.status);
}

// The analysis every tool runs, then every page's objects, in a child of
// its own so that its peak memory is its own.
bench::child_run read_as_a_tool(const std::filesystem::path& file) {
    return bench::run_in_child([&] {
        using namespace orvane;
        pdf::reader_state state;
        state.mb = base::read_file(file).value_or(std::string{});
        base::silent_user_port user;
        pdf::blank(state);
        if (!pdf::analyze(state, user)) return 1;
        for (const pdf::reference& page : state.pages) pdf::get_page_objects(state, page.number, user);
        return 0;
    });
}

constexpr unsigned qpdf_limit_seconds = 20;

void time_worst_shapes(const std::filesystem::path& folder) {
    std::printf("%-56s %6s %10s %8s %10s %8s %5s %7s\n", "worst shape", "MB", "orvane ms", "peak MB",
                "qpdf ms", "peak MB", "exit", "ratio");
    for (const bench::worst_shape& shape : bench::worst_shapes()) {
        const auto classic = folder / "shape.pdf";
        const auto packed = folder / "shape_packed.pdf";
        orvane::base::write_file_atomic(classic, shape.make());
        auto file = classic;
        if (shape.object_streams) {
            const int packing =
                bench::run({"qpdf", "--object-streams=generate", classic.string(), packed.string()}).status;
            if (packing > 3) continue;
            file = packed;
        }
        const bench::child_run ours = read_as_a_tool(file);
        // qpdf --check exits 0 on the sound shapes, 2 or 3 on the damaged
        // ones, after reading them whole. It is itself slow on some damaged
        // shapes (two minutes for the ten thousand pages with a "(" that
        // never closes), so it is stopped after qpdf_limit; its exit is
        // then -1.
        const bench::child_run qpdf =
            bench::run({"qpdf", "--no-warn", "--check", file.string()}, qpdf_limit_seconds);
        std::printf("%-56s %6.2f %10.1f %8ld %10.1f %8ld %5d %7.2f%s\n", shape.name, bench::megabytes(file),
                    ours.ms, ours.peak_kb / 1024, qpdf.ms, qpdf.peak_kb / 1024, qpdf.status,
                    ours.ms / qpdf.ms, ours.status == 0 ? "" : "  (refused)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_reader_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // First, while this process is small: a child's peak memory counts
    // what it shared of the parent when it was made.
    time_worst_shapes(folder);
    std::printf("\n");
    const auto classic = folder / "classic.pdf";
    const auto packed = folder / "object_streams.pdf";
    const std::string bytes = bench::generate_pdf(pages);
    orvane::base::write_file_atomic(classic, bytes);
    std::printf("%d pages, %d objects, %.1f MB\n", pages, 2 * pages + 2,
                static_cast<double>(bytes.size()) / (1 << 20));
    time_reader(classic, "classic");
    if (bench::run({"qpdf", "--object-streams=generate", classic.string(), packed.string()}).status <= 3)
        time_reader(packed, "object streams");
    std::filesystem::remove_all(folder);
    return 0;
}
