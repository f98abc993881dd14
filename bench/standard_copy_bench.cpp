// The standard-version copy of a large generated file with object streams
// (default 5000 pages), beside `qpdf --object-streams=disable` on it. Each
// run happens in a child process so that its peak memory is its own.
//
//   standard_copy_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "pdf/writer/standard_copy.h"
#include "tools/inspect/pdf_info/pdf_info.h"

// Makes the input in two steps, times both programs on that same packed file, then has qpdf check
// our copy. The printed exit codes carry the outcome, since main returns 0 whatever the runs gave.
int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one page.
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    // The process id keeps two benches running at once out of each other's files, which the
    // remove_all at the end relies on.
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_standard_copy_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto classic = folder / "classic.pdf", input = folder / "in.pdf";
    orvane::base::write_file_atomic(classic, bench::generate_pdf(pages));
    bench::run({"qpdf", "--object-streams=generate", classic.string(), input.string()});
    std::printf("%d pages with object streams, %.1f MB\n", pages, bench::megabytes(input));

    const auto copy = folder / "in_std.pdf";
    // The returned number becomes the printed exit: 2 when the input cannot be mapped, 1 when no
    // standard copy is offered or the writer returns a true value, 0 otherwise.
    const auto ours = bench::run_in_child([&] {
        orvane::pdf::reader_state state;
        state.options = orvane::inspect::information_options(orvane::geometry::unit::mm);
        auto bytes = orvane::base::map_file(input);
        if (!bytes) return 2;
        state.mb = std::move(*bytes);
        orvane::base::silent_user_port user;
        // Must come before the write, which works from the same state.
        if (!orvane::inspect::read_document(state, user).offer_standard_copy()) return 1;
        return orvane::pdf::write_standard_copy(copy, state, orvane::pdf::xref_layout::grouped) ? 1 : 0;
    });
    // Whole-number division drops the fraction: 2047 KB prints as 1 MB.
    std::printf("standard copy                    %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", ours.ms,
                ours.peak_kb / 1024, ours.status, bench::megabytes(copy));
    const auto q =
        bench::run({"qpdf", "--object-streams=disable", input.string(), (folder / "qpdf.pdf").string()});
    std::printf("qpdf --object-streams=disable    %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", q.ms,
                q.peak_kb / 1024, q.status, bench::megabytes(folder / "qpdf.pdf"));
    const auto check = bench::run({"qpdf", "--check", copy.string()});
    std::printf("qpdf --check of the copy: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
