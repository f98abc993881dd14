// Generates a large PDF (default 2,000 A4 pages, each with its own content
// stream, under an inherited media box), then times the multiple-copies
// engine on it: the reader's analysis plus the step-and-repeat output, one
// sheet of four copies per page with the OPA marks. The run happens in a
// child process so that its peak memory is its own. Beside it, qpdf doing
// comparable work: copying the pages into a new file.
//
//   ups_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/ups/ups_engine.h"

namespace {

int impose_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    base::system_clock clock;
    ups_engine engine(state, clock);
    auto& s = engine.settings();
    s.sh_wd = "450", s.sh_ht = "640", s.prt_wd = "440", s.prt_ht = "630";
    s.xg = "5", s.yg = "5", s.auto_rotate = false;
    s.opa = true;
    // The OPA dots 10 mm in from the side and 20 mm from the top of the
    // sheet, inside its print area.
    s.s_margin = "10", s.t_margin = "20";
    bench::bench_user_port user(true);
    engine.begin_file(in);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user) || !engine.check_file(user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_ups_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto out = folder / "in_ups.pdf";
    report("read + step and repeat 2x2", bench::run_in_child([&] { return impose_once(in, out); }), out);
    const auto copied = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in",
           bench::run({"qpdf", "--empty", "--pages", in.string(), "--", copied.string()}), copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the imposed output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
