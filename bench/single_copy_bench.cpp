// Times the single-copy engine (reading, analysis and the imposed output:
// four A4 pages on each side of SRA3 sheets with duplex, cut marks, page
// numbers, a job description, sheet centre lines and OPA marks) on two
// generated jobs, beside `cp` of the same file and `qpdf in --pages in --
// out` copying its pages:
//   - an image job: 500 pages, each drawing its own image of about 300 KB
//     (about 150 MB in all), where the work is moving bytes;
//   - a text job: 2,000 A4 pages of Flate-compressed text, where the work
//     is decoding and recompressing every page's content.
// Every run happens in a child process so that its peak memory is its own,
// and writes a new file (the previous output is deleted first). Each figure
// is the median of several runs.
//
//   single_copy_bench [runs] [image_pages] [image_kb] [text_pages]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/single_copy/single_copy_engine.h"

namespace {

int impose_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    base::system_clock clock;
    single_copy_engine engine(state, clock);
    auto& s = engine.settings();
    s.sh_wd = "450", s.sh_ht = "640", s.prt_wd = "440", s.prt_ht = "630";
    s.rows = "2", s.columns = "2", s.auto_rotate = false, s.xg = "5", s.yg = "5";
    s.bleed_length = "5", s.bleed_offset = "2";
    s.page_number = s.sheet_centre = s.opa = true;
    // The dots' white discs inside the print area, 5 mm in: 5 + 2 mm.
    s.s_margin = "7", s.t_margin = "7";
    s.job_desc = "[filename] [pageof] [date]";
    // Answers Yes to the blank-cells question, as a user filling the last sheet.
    bench::bench_user_port user(true);
    auto bytes = base::map_file(in);
    if (!bytes || !engine.analyze_file(std::move(*bytes), user) || !engine.check_file(user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

void compare(const char* job, const std::filesystem::path& folder, std::string bytes, int runs) {
    const auto in = folder / "in.pdf";
    const bool written = orvane::base::write_file_atomic(in, bytes).ok;
    // Every child starts as a copy of this process, and its peak memory
    // counts what it inherited (even when it then runs another program).
    std::string().swap(bytes);
    if (!written) {
        std::printf("could not write %s\n", in.string().c_str());
        return;
    }
    const double input_mb = bench::megabytes(in);
    const auto out = folder / "in_single.pdf";
    const auto copied = folder / "copy.pdf";
    const auto paged = folder / "qpdf_pages.pdf";
    const bench::median_run ours = bench::median_of(
        runs, out, [&] { return bench::run_in_child([&] { return impose_once(in, out); }); });
    const double out_mb = bench::megabytes(out);
    const bench::median_run cp = bench::median_of(runs, copied, [&] {
        return bench::run({"cp", in.string(), copied.string()});
    });
    const bench::median_run qpdf = bench::median_of(runs, paged, [&] {
        return bench::run({"qpdf", in.string(), "--pages", in.string(), "--", paged.string()});
    });
    const int check = bench::run({"qpdf", "--check", out.string()}).status;

    std::printf("\n%s: %.1f MB in, %.1f MB out, median of %d runs\n", job, input_mb, out_mb, runs);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "single copy 2x2 duplex", ours.ms, ours.peak_mb,
                ours.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "cp", cp.ms, cp.peak_mb, cp.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "qpdf in --pages in -- out", qpdf.ms,
                qpdf.peak_mb, qpdf.status);
    std::printf("  wall: %.2f x cp, %.2f x qpdf --pages (qpdf takes %.1f x as long)\n", ours.ms / cp.ms,
                ours.ms / qpdf.ms, qpdf.ms / ours.ms);
    std::printf("  peak memory: %.1f MB = input %+.1f MB; qpdf --pages %.1f MB\n", ours.peak_mb,
                ours.peak_mb - input_mb, qpdf.peak_mb);
    std::printf("  qpdf --check of the imposed output: exit %d\n", check);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(copied);
    std::filesystem::remove(paged);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int image_pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    const int image_kb = argc > 3 ? std::max(1, std::atoi(argv[3])) : 300;
    const int text_pages = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_single_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    compare("image job", folder, bench::generate_image_pdf(image_pages, image_kb), runs);
    compare("text job", folder, bench::generate_text_pdf(text_pages), runs);
    std::filesystem::remove_all(folder);
    return 0;
}
