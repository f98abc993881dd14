// Reverses a generated file (default 2,000 pages) page by page through the
// PDF library layer, and through the document pages tool's Reverse Pages, beside
// `qpdf --empty --pages in.pdf z-1 -- out.pdf`. Then the filled form of as
// many pages (13 fields a page, each widget with /MK and /BS): document pages
// selecting every page, beside duplicate pages on the same file (the tool
// that copies pages through the application's own reader and copy-writer)
// and `qpdf in.pdf --pages in.pdf 1-z -- out.pdf`. Each run happens in a
// child process so that its peak memory is its own.
//
//   pdf_library_bench [pages]
//
// Run it at 2,000 and at 20,000 pages: a path that is linear in pages takes
// ten times as long on the larger file, not a hundred.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_step.h"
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

constexpr int name_width = 36;

void check(const std::filesystem::path& out) {
    const auto r = bench::run({"qpdf", "--check", out.string()});
    std::printf("%-*s qpdf --check exit %d\n", name_width, "", r.status);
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
    bench::report("library reverse", ours, folder / "ours.pdf", name_width);
    check(folder / "ours.pdf");
    const auto tool = bench::run_in_child([&] { return tool_reverse_once(in); });
    bench::report("document pages reverse", tool, folder / "in_Reverse.pdf", name_width);
    const auto q =
        bench::run({"qpdf", "--empty", "--pages", in.string(), "z-1", "--", (folder / "qpdf.pdf").string()});
    bench::report("qpdf --empty --pages in.pdf z-1", q, folder / "qpdf.pdf", name_width);

    const auto form = folder / "form.pdf";
    orvane::base::write_file_atomic(form, bench::generate_form_pdf(pages, 13, true, true));
    std::printf("\nthe filled form: %d pages of 13 fields, %.1f MB\n", pages, bench::megabytes(form));
    const std::string every_page = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages);
    const auto selected = bench::run_in_child([&] { return bench::run_step("page", every_page, form); });
    bench::report("document pages, every page selected", selected, folder / "form_Selected.pdf", name_width);
    check(folder / "form_Selected.pdf");
    const auto duplicated =
        bench::run_in_child([&] { return bench::run_step("duplicate", "times~2", form); });
    bench::report("duplicate pages, twice", duplicated, folder / "form_duplicated.pdf", name_width);
    const auto copied = folder / "qpdf_form.pdf";
    const auto qf =
        bench::run({"qpdf", form.string(), "--pages", form.string(), "1-z", "--", copied.string()});
    bench::report("qpdf in.pdf --pages in.pdf 1-z", qf, copied, name_width);
    std::printf("%-*s selection / duplicate %.2f, qpdf / selection %.2f\n", name_width, "",
                duplicated.ms > 0 ? selected.ms / duplicated.ms : 0.0,
                selected.ms > 0 ? qf.ms / selected.ms : 0.0);
    std::filesystem::remove_all(folder);
    return 0;
}
