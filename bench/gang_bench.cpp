// Generates a large PDF (default 2,000 A4 pages, each with its own content
// stream), then times a gang-up Front & Back run on it: the reader's
// analysis plus the front and the back file, height-wise, from one reader
// state. The run happens in a child process so that its peak memory is its
// own. Beside it, qpdf doing comparable work: copying the pages into a new
// file.
//
//   gang_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "pdf/page_reader.h"
#include "tools/imposition/gang/gang_engine.h"

namespace {

int gang_once(const std::filesystem::path& in) {
    using namespace orvane;
    pdf::reader_state reader;
    reader.options = gang_reader_options();
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes) return 2;
    reader.mb = std::move(*bytes);
    pdf::blank(reader);
    if (!pdf::analyze(reader, user)) return 2;
    gang_settings s;
    s.frontback = true;
    s.sh_wd = "1000", s.sh_ht = "700", s.prt_wd = "990", s.prt_ht = "690";
    bool warn = false;
    const auto front = write_gang_file(reader, in, s, geometry::unit::mm, gang_side::front, {}, user, warn);
    const auto back = write_gang_file(reader, in, s, geometry::unit::mm, gang_side::back, {}, user, warn);
    return front.written && back.written ? 0 : 1;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_gang_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto front = folder / "in_gang_height_front.pdf";
    const auto back = folder / "in_gang_height_back.pdf";
    report("read + front and back", bench::run_in_child([&] { return gang_once(in); }), back);
    const auto copied = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in",
           bench::run({"qpdf", "--empty", "--pages", in.string(), "--", copied.string()}), copied);
    for (const auto& f : {front, back}) {
        const auto check = bench::run({"qpdf", "--check", f.string()});
        std::printf("qpdf --check of %s: exit %d\n", f.filename().string().c_str(), check.status);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
