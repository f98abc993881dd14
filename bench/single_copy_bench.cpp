// Generates a large PDF (default 5,000 A4 pages, each with its own content
// stream and a 4 KB image), then times the single-copy engine on it: the
// reader's analysis plus the imposed output, four A4 pages on each side of
// SRA3 sheets with duplex, cut marks, page numbers, a job description, sheet
// centre lines and OPA marks. The run happens in a child process so that its
// peak memory is its own. Beside it, qpdf doing comparable work: rewriting
// the file, and copying its pages into a new file.
//
//   single_copy_bench [pages] [image_kb]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "tools/imposition/single_copy/single_copy_engine.h"

#include "bench_user_port.h"
#include "generated_pdf.h"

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
    s.job_desc = "[filename] [pageof] [date]";
    // Answers Yes to the blank-cells question, as a user filling the last sheet.
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user) || !engine.check_file(user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

bench::child_run run_impose(const std::filesystem::path& in, const std::filesystem::path& out) {
    return bench::run_in_child([&] { return impose_once(in, out); });
}

void report(const char* what, const bench::child_run& r, const std::filesystem::path& out) {
    std::printf("%-30s %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", what, r.ms, r.peak_kb / 1024, r.status,
                bench::megabytes(out));
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5'000;
    const int image_kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_single_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_image_pdf(pages, image_kb)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto out = folder / "in_single.pdf";
    report("read + single copy 2x2 duplex", run_impose(in, out), out);
    const auto rewrite = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), rewrite.string()}), rewrite);
    const auto copied = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in", bench::run({"qpdf", "--empty", "--pages", in.string(), "--", copied.string()}),
           copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the imposed output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
