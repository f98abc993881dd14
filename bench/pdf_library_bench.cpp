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
//   pdf_library_bench scale [pages]
//
// Run it at 2,000 and at 20,000 pages: a path that is linear in pages takes
// ten times as long on the larger file, not a hundred. `scale` runs the
// filled form of 2,000 and of `pages` (20,000) pages, selected whole and
// combined with a copy of itself, and sets each beside what it may take: a
// selection at most twice the input and 64 MB, a combination at most three
// times one input and 64 MB, each at most 11 times its 2,000-page time
// (qpdf beside at 2,000 pages only: at 20,000 it takes minutes and
// gigabytes).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_step.h"
#include "generated_pdf.h"
#include "pdf/library/pdf_library.h"
#include "tools/pages/combine/combine_engine.h"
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

// The combine tool's join of `a` and `b`, as its step runs it.
int combine_once(const std::filesystem::path& a, const std::filesystem::path& b) {
    orvane::combine_settings settings;
    orvane::combine_file_list list;
    list.add_chosen({a, b}, false);
    orvane::base::silent_user_port user;
    return orvane::run_combine(settings, list, user).ok ? 0 : 1;
}

struct scale_run {
    bench::child_run select, combine;
    double input_mb = 0;
};

scale_run form_runs(const std::filesystem::path& folder, int pages) {
    const auto form = folder / ("form" + std::to_string(pages) + ".pdf");
    const auto copy = folder / ("copy" + std::to_string(pages) + ".pdf");
    {
        // Gone before the runs: a child would count the parent's copy in its
        // peak.
        const std::string bytes = bench::generate_form_pdf(pages, 13, true, true);
        orvane::base::write_file_atomic(form, bytes);
        orvane::base::write_file_atomic(copy, bytes);
    }
    scale_run r;
    r.input_mb = bench::megabytes(form);
    std::printf("\nthe filled form: %d pages of 13 fields, %.1f MB\n", pages, r.input_mb);
    const std::string every_page = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages);
    r.select = bench::run_in_child([&] { return bench::run_step("page", every_page, form); });
    const auto selected = folder / ("form" + std::to_string(pages) + "_Selected.pdf");
    bench::report("document pages, every page selected", r.select, selected, name_width);
    check(selected);
    r.combine = bench::run_in_child([&] { return combine_once(form, copy); });
    const auto combined = folder / ("form" + std::to_string(pages) + "_Combined.pdf");
    bench::report("combine with itself", r.combine, combined, name_width);
    check(combined);
    return r;
}

void limit(const char* what, const bench::child_run& r, double peak_limit_mb, double time_limit_ms) {
    const double peak = static_cast<double>(r.peak_kb) / 1024;
    std::printf("%-*s peak %.0f MB of %.0f MB %s, %.0f ms of %.0f ms %s\n", name_width, what, peak,
                peak_limit_mb, peak <= peak_limit_mb ? "holds" : "EXCEEDS", r.ms, time_limit_ms,
                r.ms <= time_limit_ms ? "holds" : "EXCEEDS");
}

int scale(const std::filesystem::path& folder, int pages) {
    const scale_run small = form_runs(folder, 2'000);
    const auto q = folder / "qpdf_form.pdf";
    const auto form = folder / "form2000.pdf";
    const auto qf = bench::run({"qpdf", form.string(), "--pages", form.string(), "1-z", "--", q.string()});
    bench::report("qpdf in.pdf --pages in.pdf 1-z", qf, q, name_width);
    const scale_run large = form_runs(folder, pages);
    std::printf("\n");
    limit("selected whole", large.select, 2 * large.input_mb + 64, 11 * small.select.ms);
    limit("combined with itself", large.combine, 3 * large.input_mb + 64, 11 * small.combine.ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "scale") {
        const auto folder =
            std::filesystem::temp_directory_path() / ("orvane_library_scale_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const int status = scale(folder, argc > 2 ? std::max(1, std::atoi(argv[2])) : 20'000);
        std::filesystem::remove_all(folder);
        return status;
    }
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
