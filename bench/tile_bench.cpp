// Times the tile step on a large generated A2 file, run as a replayed script
// would run it, in a child process so that its peak memory is its own; beside
// it, qpdf copying the same pages into a new file.
//
//   tile_bench [pages] [a4_pages] [long_pages]
//
// The file has `pages` A2 pages (500 by default), each with its own content
// stream under an inherited box; the step tiles them onto 320 × 475 mm
// sheets with a 300 × 450 mm print area and a 10 mm overlap (four tiles a
// page, Auto Rotate off; with it on, three).
//
// Then a file of `a4_pages` A4 pages (2,000 by default) tiled 3 × 5 (85 ×
// 80 mm sheets, a 75 × 70 mm print area, a 5 mm overlap), beside `mutool
// poster -x 3 -y 5` cutting the same 15 tiles a page: the bytes a tile
// costs. Last, where `long_pages` is given (100000, a 1 GB output), the
// same tiling of that many A4 pages: the peak, which the tiles written do
// not grow.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "scripts/headless_host.h"
#include "tools/tool_engines.h"

namespace {

int run_step(const std::string& line, const std::filesystem::path& in) {
    bench::bench_user_port user;
    const auto run =
        orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), "tile", line, {in}, user);
    return run.error.empty() && !run.reports.empty() && run.reports[0].ok ? 0 : 1;
}

using bench::report;
// Room for the longest name in the table.
constexpr int name_width = 44;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 500;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_tile_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages, "[0 0 1190.55 1683.78]")).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d A2 pages, %.1f MB\n", pages, bench::megabytes(in));

    const std::string line =
        "set_names~-1|sh_wd~320|sh_ht~475|prt_wd~300|prt_ht~450|overlap~10|duplex~0|auto_rotate~0|tile_no~1";
    const auto out = folder / "in_tiled.pdf";
    report("read + tile (4 tiles a page)", bench::run_in_child([&] { return run_step(line, in); }), out,
           name_width);
    const auto qout = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in.pdf 1-z -- out.pdf",
           bench::run({"qpdf", "--empty", "--pages", in.string(), "1-z", "--", qout.string()}), qout,
           name_width);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the tile output: exit %d\n", check.status);
    std::filesystem::remove(out);
    std::filesystem::remove(qout);

    // Fifteen tiles a page: three across an A4 page, five up it.
    const std::string a4_line =
        "set_names~-1|sh_wd~85|sh_ht~80|prt_wd~75|prt_ht~70|overlap~5|duplex~0|auto_rotate~0|tile_no~1";
    const auto a4_run = [&](int count, bool with_mutool) {
        const auto a4 = folder / "a4.pdf";
        if (!orvane::base::write_file_atomic(a4, bench::generate_pdf(count)).ok) return;
        const double tiles = 15.0 * count;
        std::printf("%d A4 pages, %.1f MB, %.0f tiles\n", count, bench::megabytes(a4), tiles);
        const auto tiled = folder / "a4_tiled.pdf";
        const auto r = bench::run_in_child([&] { return run_step(a4_line, a4); });
        report("read + tile (15 tiles a page)", r, tiled, name_width);
        const double ours = bench::megabytes(tiled) * (1 << 20) / tiles;
        // The bound a long run keeps to: twice the input plus 64 MB.
        const double bound = 2 * bench::megabytes(a4) + 64;
        std::printf("  %.0f bytes a tile, %.1f MiB peak (bound %.1f MiB)\n", ours,
                    static_cast<double>(r.peak_kb) / 1024, bound);
        if (with_mutool) {
            const auto poster = folder / "a4_poster.pdf";
            const auto m =
                bench::run({"mutool", "poster", "-x", "3", "-y", "5", a4.string(), poster.string()});
            report("mutool poster -x 3 -y 5", m, poster, name_width);
            const double theirs = bench::megabytes(poster) * (1 << 20) / tiles;
            std::printf("  %.0f bytes a tile; ours %.2f times theirs (aim 1.5)\n", theirs, ours / theirs);
            std::filesystem::remove(poster);
            const auto checked = bench::run({"qpdf", "--check", tiled.string()});
            std::printf("qpdf --check of the 15-tile output: exit %d\n", checked.status);
        }
        std::filesystem::remove(tiled);
        std::filesystem::remove(a4);
    };
    a4_run(argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000, true);
    if (argc > 3) a4_run(std::max(1, std::atoi(argv[3])), false);
    std::filesystem::remove_all(folder);
    return 0;
}
