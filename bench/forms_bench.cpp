// Times every page-placing tool on a large filled form beside the same pages
// without the form, each step run as a replayed script would run it, in a
// child process so that its peak memory is its own; beside them, qpdf
// copying the form. The tools that draw the fields into their sheets and the
// tools that keep the widgets on their pages both walk the form, and a walk
// that is not linear shows as a form run many times slower than the plain
// one.
//
//   forms_bench [pages] [fields per page] [step word ...]
//
// 2,000 pages of 26 fields each by default, every tool in the table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "bench_step.h"
#include "generated_pdf.h"

namespace {

struct tool_row {
    const char* word;
    const char* line;
};

// FNV-1a of a file's bytes: two builds' outputs compared by one number.
std::uint64_t checksum(const std::filesystem::path& file) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto bytes = orvane::base::read_file(file);
    if (!bytes) return 0;
    for (const char c : *bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Room for the longest name in the table.
constexpr int name_width = 30;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const int fields = argc > 2 ? std::max(2, std::atoi(argv[2])) : 26;
    std::vector<std::string> only;
    for (int k = 3; k < argc; ++k) only.emplace_back(argv[k]);
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_forms_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto form_in = folder / "form.pdf";
    const auto plain_in = folder / "plain.pdf";
    if (!orvane::base::write_file_atomic(form_in, bench::generate_form_pdf(pages, fields, true)).ok ||
        !orvane::base::write_file_atomic(plain_in, bench::generate_form_pdf(pages, fields, false)).ok) {
        std::printf("could not write the inputs in %s\n", folder.string().c_str());
        return 1;
    }
    std::printf("%d pages of %d fields, %.1f MB; without the form %.1f MB\n", pages, fields,
                bench::megabytes(form_in), bench::megabytes(plain_in));

    // The tools that draw the fields into the sheets they place, then those
    // that keep the widgets on their pages.
    const std::vector<tool_row> rows = {
        {"single_copy", ""},
        {"ups", ""},
        {"tile", ""},
        {"signature", ""},
        {"ss_perfect", ""},
        {"opa_marks", ""},
        {"color_strip", ""},
        {"split", ""},
        {"shapes", ""},
        {"duplicate", "times~2"},
        {"scale", "s_width~400"},
        {"resize", ""},
        {"rotate", ""},
        {"join", ""},
        {"add_text", ""},
        {"blank_page", "vblanks~1|vpage~1"},
        {"pagebox", "leftm~5|rightm~5"},
        {"opacity", "stroke_opacity_value~50|fill_opacity_value~50"},
        {"page", nullptr},
        {"combine", ""},
    };
    // Document pages names the pages it keeps: all of them.
    const std::string every_page = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages);
    for (const auto& row : rows) {
        if (!only.empty() && std::find(only.begin(), only.end(), row.word) == only.end()) continue;
        double ms[2] = {0, 0};
        for (const bool form : {false, true}) {
            const auto& in = form ? form_in : plain_in;
            const auto before = std::filesystem::directory_iterator(folder);
            std::vector<std::filesystem::path> had;
            for (const auto& e : before) had.push_back(e.path());
            const auto r = bench::run_in_child(
                [&] { return bench::run_step(row.word, row.line ? row.line : every_page, in); });
            ms[form] = r.ms;
            // The output is whatever the step wrote beside its input.
            std::filesystem::path out;
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                if (std::find(had.begin(), had.end(), e.path()) == had.end()) out = e.path();
            }
            if (out.empty()) {
                std::printf("%-*s %9.1f ms  exit %d  no output\n", name_width,
                            (std::string(row.word) + (form ? " (form)" : " (plain)")).c_str(), r.ms,
                            r.status);
                continue;
            }
            bench::report(std::string(row.word) + (form ? " (form)" : " (plain)"), r, out, name_width);
            if (form && !out.empty()) {
                const auto check = bench::run({"qpdf", "--check", out.string()});
                std::printf("%-*s qpdf --check exit %d  checksum %016llx\n", name_width, "", check.status,
                            static_cast<unsigned long long>(checksum(out)));
            }
            std::filesystem::remove(out);
        }
        std::printf("%-*s form / plain %.2f\n", name_width, row.word, ms[0] > 0 ? ms[1] / ms[0] : 0.0);
    }
    const auto copied = folder / "qpdf.pdf";
    bench::report("qpdf form.pdf out.pdf", bench::run({"qpdf", form_in.string(), copied.string()}), copied,
                  name_width);
    std::filesystem::remove_all(folder);
    return 0;
}
