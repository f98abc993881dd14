// Generates a PDF (default 2,000 pages, each with its own content stream),
// then times the OPA marks engine on it: the per-page analysis, every page
// turned into a form object and shown on a new page with four OPA dots in
// white halos, two Code 128 batch barcodes and the page and barcode list.
// The run happens in a child process so that its peak memory is its own.
// Beside it, qpdf copying the same file.
//
//   opa_marks_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"

namespace {

int mark_once(const std::filesystem::path& in) {
    using namespace orvane;
    app_state state;
    opa_marks_engine engine(state);
    set_bar_code(engine.settings(), true);
    bench::bench_user_port user(true);
    auto bytes = base::map_file(in);
    if (!bytes || !engine.analyze_file(std::move(*bytes), user)) return 2;
    // The generated pages are not the sheet size: the question is answered
    // yes by the bench port.
    if (!engine.check_file(user)) return 3;
    return engine.write_pdf(in, {}, user).written ? 0 : 1;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_opa_marks_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto out = folder / "in_opa.pdf";
    report("read + OPA marks + barcodes", bench::run_in_child([&] { return mark_once(in); }), out);
    const auto copied = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), copied.string()}), copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the marked output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
