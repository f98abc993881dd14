// Times the manual imposition tool on a large generated job: 2,000 A4 pages
// of Flate-compressed text are read, laid out by one Auto Fill all Pages
// click (four pages a sheet on 450 x 640 mm, cut marks on) and written as
// "_manual.pdf", beside `qpdf in --pages in -- out` copying the same pages.
// Every run happens in a child process so that its peak memory is its own;
// each figure is the median of several runs.
//
//   manual_bench [runs] [pages]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"

namespace {

int impose_once(const std::filesystem::path& in) {
    using namespace orvane;
    bench::bench_user_port user(true);
    manual_engine engine;
    manual_layout& l = engine.layout();
    l.sh_wd = "450", l.sh_ht = "640", l.prt_wd = "440", l.prt_ht = "630";
    l.left_m = "5", l.top_m = "5", l.bottom_m = "5", l.right_m = "5";
    l.g_x = "5", l.g_y = "5", l.bleed_offset = "2";
    l.sheet_no = "1", l.sheet_count = 1;
    if (!engine.impose_pages(in, user)) return 2;
    l.auto_fill_pages = true;
    base::random_source random(1);
    manual_cell_click(l, 0, col_page, user, random);
    return engine.create_pdf(user).empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_manual_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    {
        std::string bytes = bench::generate_text_pdf(pages);
        if (!orvane::base::write_file_atomic(in, bytes).ok) {
            std::printf("could not write %s\n", in.string().c_str());
            return 1;
        }
    }
    const auto out = folder / "in_manual.pdf";
    const auto paged = folder / "qpdf_pages.pdf";
    const bench::median_run ours =
        bench::median_of(runs, out, [&] { return bench::run_in_child([&] { return impose_once(in); }); });
    const double out_mb = bench::megabytes(out);
    const bench::median_run qpdf = bench::median_of(runs, paged, [&] {
        return bench::run({"qpdf", in.string(), "--pages", in.string(), "--", paged.string()});
    });
    const int check = bench::run({"qpdf", "--check", out.string()}).status;
    std::printf("text job: %d pages, %.1f MB in, %.1f MB out, median of %d runs\n", pages,
                bench::megabytes(in), out_mb, runs);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "manual, auto fill all pages", ours.ms,
                ours.peak_mb, ours.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "qpdf in --pages in -- out", qpdf.ms,
                qpdf.peak_mb, qpdf.status);
    std::printf("  wall: %.2f x qpdf --pages\n", ours.ms / qpdf.ms);
    std::printf("  qpdf --check of the output: exit %d\n", check);
    std::filesystem::remove_all(folder);
    return 0;
}
