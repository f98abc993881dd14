// Generates a PDF (default 2,000 pages, each with its own content stream),
// then times the page labels engine on it: the short analysis plus the copy
// with a /PageLabels tree of four ranges. The run happens in a child process
// so that its peak memory is its own. Beside it, qpdf copying the same file.
//
//   page_labels_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/document/page_labels/page_labels_engine.h"

namespace {

int label_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    page_labels_engine engine(state);
    engine.settings().rows = {{"1", "roman", "", "1"},
                              {"9", "Decimal", "", "1"},
                              {"1500", "Prefix", "A-", ""},
                              {"1800", "Decimal", "B-", "3"}};
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_labels_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto out = folder / "in_label.pdf";
    report("read + page labels", bench::run_in_child([&] { return label_once(in, out); }), out);
    const auto copied = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), copied.string()}), copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the labelled output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
