// Joins generated files (default 20 files of 100 pages) into one through the
// combine tool's join mode, beside `qpdf --empty --pages *.pdf -- out.pdf`.
// Then two files each combined with a copy of itself, beside
// `qpdf --empty --pages a.pdf b.pdf -- out.pdf`: the filled form of
// `pair pages` pages (13 fields a page, each widget with /MK and /BS) and
// A4 pages of set text of as many. Each run happens in a child process so
// that its peak memory is its own.
//
//   combine_bench [files] [pages] [pair pages] [form|a4]
//
// Run the pairs at 2,000 and at 20,000 pages: a path that is linear in pages
// takes ten times as long on the larger files, not a hundred. The last word
// keeps one pair only (the form pair of 20,000 pages takes gigabytes).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "combine_run.h"
#include "generated_pdf.h"

namespace {

constexpr int name_width = 36;

bench::child_run qpdf_join(const std::vector<std::filesystem::path>& inputs,
                           const std::filesystem::path& out) {
    std::vector<std::string> argv{"qpdf", "--empty", "--pages"};
    for (const auto& in : inputs) argv.push_back(in.string());
    argv.push_back("--");
    argv.push_back(out.string());
    return bench::run(argv);
}

void check(const std::filesystem::path& out) {
    const auto r = bench::run({"qpdf", "--check", out.string()});
    std::printf("%-*s qpdf --check exit %d\n", name_width, "", r.status);
}

// A file combined with a copy of itself, beside qpdf doing the same.
void pair(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    const auto a = folder / (name + "_a.pdf");
    const auto b = folder / (name + "_b.pdf");
    orvane::base::write_file_atomic(a, bytes);
    orvane::base::write_file_atomic(b, bytes);
    std::printf("\n%s with itself, %.1f MB each\n", name.c_str(), bench::megabytes(a));
    const auto ours = bench::combine_in_child({a, b});
    const auto joined = folder / (name + "_a_Combined.pdf");
    bench::report("combine " + name + " with itself", ours, joined, name_width);
    check(joined);
    const auto out = folder / (name + "_qpdf.pdf");
    const auto q = qpdf_join({a, b}, out);
    bench::report("qpdf --empty --pages a.pdf b.pdf", q, out, name_width);
    std::printf("%-*s qpdf / combine %.2f\n", name_width, "", ours.ms > 0 ? q.ms / ours.ms : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int pair_pages = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_combine_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> inputs;
    const std::string bytes = bench::generate_pdf(pages);
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "in%03d.pdf", i);
        inputs.push_back(folder / name);
        orvane::base::write_file_atomic(inputs.back(), bytes);
    }
    std::printf("%d files of %d pages, %.1f MB each\n", files, pages, bench::megabytes(inputs.front()));

    const auto ours = bench::combine_in_child(inputs);
    const auto joined = folder / "in000_Combined.pdf";
    bench::report("combine join", ours, joined, name_width);
    check(joined);
    const auto q = qpdf_join(inputs, folder / "qpdf.pdf");
    bench::report("qpdf --empty --pages ...", q, folder / "qpdf.pdf", name_width);

    const std::string only = argc > 4 ? argv[4] : "";
    if (only.empty() || only == "form")
        pair(folder, "form-" + std::to_string(pair_pages),
             bench::generate_form_pdf(pair_pages, 13, true, true));
    if (only.empty() || only == "a4")
        pair(folder, "a4-" + std::to_string(pair_pages), bench::generate_text_pdf(pair_pages));
    std::filesystem::remove_all(folder);
    return 0;
}
