// Generates a PDF (default 2,000 pages, each with its own content stream),
// then times the colour strip engine on it: the per-page analysis, every
// page turned into a form object and shown on a new page with a colour
// strip, a CMYK strip and a line of text. The run happens in a child
// process so that its peak memory is its own. Beside it, qpdf copying the
// same file.
//
//   color_strip_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/marks/color_strip/color_strip_engine.h"

namespace {

int strip_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    color_strip_engine engine(state);
    engine.settings().rows = {{"", "10", "Centre", "0", "12", "", "Color"},
                              {"-10", "", "Centre", "90", "12", "", "CMYK"},
                              {"10", "-10", "Left", "0", "9", "Job 2000 proof", "TEXT"}};
    bench::bench_user_port user(true);
    auto bytes = base::map_file(in);
    if (!bytes || !engine.analyze_file(std::move(*bytes), user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_color_strip_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto out = folder / "in_color.pdf";
    report("read + colour strip", bench::run_in_child([&] { return strip_once(in, out); }), out);
    const auto copied = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), copied.string()}), copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the colour strip output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
