// Generates a book (default 2,000 A4 pages, each with its own content stream
// and a 4 KB image), then times the folded-signature engine on it: the
// reader's analysis plus the imposed file on "16 Portrait (8 + 8)" with cut
// marks and the section marker. The run happens in a child process so that
// its peak memory is its own. Beside it, qpdf doing comparable work:
// rewriting the file, and copying its pages into a new file.
//
//   signature_bench [pages] [image_kb]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/signatures/signature_engine.h"

namespace {

int impose_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    auto tool = make_signature_engine(state);
    auto& engine = *tool.engine;
    apply_signature_line(engine.settings(), "signature_type~4|section~1|pageno~1", {});
    // Answers Yes to the blank-page question.
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user) || !engine.check_file(user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;
// Room for the longest name in the table.
constexpr int name_width = 34;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const int image_kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_signature_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "book.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_image_pdf(pages, image_kb)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto out = folder / "book_16 Portrait (8 + 8).pdf";
    report("read + signature, 16 (8 + 8)", bench::run_in_child([&] { return impose_once(in, out); }), out,
           name_width);
    const auto rewrite = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), rewrite.string()}), rewrite, name_width);
    const auto copied = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in",
           bench::run({"qpdf", "--empty", "--pages", in.string(), "--", copied.string()}), copied,
           name_width);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the imposed output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
