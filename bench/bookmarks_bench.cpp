// Generates a PDF (default 2,000 pages, each with its own content stream),
// then times the bookmarks engine on it: the short analysis plus the copy
// with a new outline of one bookmark per page on three levels. The run
// happens in a child process so that its peak memory is its own. Beside it,
// qpdf copying the same file.
//
//   bookmarks_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/document/bookmarks/bookmarks_engine.h"

namespace {

int mark_once(const std::filesystem::path& in, const std::filesystem::path& out, int pages) {
    using namespace orvane;
    app_state state;
    bookmarks_engine engine(state);
    bookmark_grid& grid = engine.grid();
    grid.columns = 4;
    for (int p = 1; p <= pages; ++p) {
        std::vector<std::string> row(4);
        row[0] = std::to_string(p);
        const int level = p % 50 == 1 ? 1 : (p % 10 == 1 ? 2 : 3);
        row[static_cast<std::size_t>(level)] = "Page " + std::to_string(p);
        grid.rows.push_back(std::move(row));
    }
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
        std::filesystem::temp_directory_path() / ("orvane_marks_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto out = folder / "in_bookmarks.pdf";
    report("read + bookmarks", bench::run_in_child([&] { return mark_once(in, out, pages); }), out);
    const auto copied = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), copied.string()}), copied);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the bookmarked output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
