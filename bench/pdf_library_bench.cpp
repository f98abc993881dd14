// Reverses a generated file (default 2,000 pages) page by page through the
// PDF library layer, and through the document pages tool's Reverse Pages, beside
// `qpdf --empty --pages in.pdf z-1 -- out.pdf`. Each run happens in a child
// process so that its peak memory is its own.
//
//   pdf_library_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "pdf/library/pdf_library.h"
#include "tools/pages/document_pages/document_pages_engine.h"

namespace {

int reverse_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    orvane::pdf::pdf_library_document doc;
    if (!doc.create_new(out)) return 2;
    if (!doc.open_import(in).result) return 2;
    for (int page = doc.page_count(); page >= 1; --page)
        if (!doc.import_page(page)) return 2;
    const auto closed = doc.close_file();
    if (!closed) std::fprintf(stderr, "%s\n", closed.message.c_str());
    return closed ? 0 : 1;
}

// The document pages tool's Reverse Pages over the same file, through the
// run frame as a script step runs it.
int tool_reverse_once(const std::filesystem::path& in) {
    orvane::app_state state;
    auto tool = orvane::make_document_pages_engine(state);
    orvane::choose_operation(tool.engine->settings(), static_cast<int>(orvane::page_operation::reverse));
    state.files = {in};
    orvane::base::silent_user_port user;
    struct no_opener final : orvane::base::opener_port {
        bool open(const std::filesystem::path&) override { return false; }
    } opener;
    return orvane::run_tool(tool.description, *tool.engine, state, user, opener).written == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_library_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    orvane::base::write_file_atomic(in, bench::generate_pdf(pages));
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto ours = bench::run_in_child([&] { return reverse_once(in, folder / "ours.pdf"); });
    std::printf("library reverse           %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", ours.ms,
                ours.peak_kb / 1024, ours.status, bench::megabytes(folder / "ours.pdf"));
    const auto tool = bench::run_in_child([&] { return tool_reverse_once(in); });
    std::printf("document pages reverse    %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", tool.ms,
                tool.peak_kb / 1024, tool.status, bench::megabytes(folder / "in_Reverse.pdf"));
    const auto q =
        bench::run({"qpdf", "--empty", "--pages", in.string(), "z-1", "--", (folder / "qpdf.pdf").string()});
    std::printf("qpdf --empty --pages z-1  %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", q.ms,
                q.peak_kb / 1024, q.status, bench::megabytes(folder / "qpdf.pdf"));
    const auto check = bench::run({"qpdf", "--check", (folder / "ours.pdf").string()});
    std::printf("qpdf --check of the library output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
