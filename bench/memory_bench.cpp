// The peak memory of every step word on a long filled form, beside the
// house's goal: at most twice the input plus 64 MB.
//
//   memory_bench [pages]            every step on a form of `pages` pages
//                                   (20,000 if not given)
//   memory_bench write PAGES FILE   only writes the form, for runs by hand
//                                   (orvane_bench, valgrind)
//   memory_bench million [pages]    rotate and page labels on a file of a
//                                   million distinct pages (or `pages`) that
//                                   share one content stream, beside
//                                   qpdf --rotate
//   memory_bench write-million PAGES FILE  only writes that file
//
// Each step runs in a process of its own, so that its peak is its own; the
// form is written to a file and let go before the first, as a child would
// otherwise count the parent's copy in its peak. Combine, which takes two
// files, is measured by pdf_library_bench scale.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "bench_step.h"
#include "generated_pdf.h"

namespace {

struct step {
    const char* word;
    std::string line;
};

// One settings line for each step word, as tests/compare_builds.py runs it,
// or, where its defaults write nothing, as the tools' tests do.
std::vector<step> steps(int pages) {
    return {
        {"single_copy", ""},
        {"ups", ""},
        {"tile", ""},
        {"signature", ""},
        {"ss_perfect", ""},
        {"centre_pin", ""},
        {"gang", ""},
        {"opa_marks", ""},
        {"color_strip", ""},
        {"split", ""},
        {"shapes", ""},
        {"duplicate", "times~2"},
        {"scale", "s_width~400"},
        {"resize", ""},
        {"rotate", ""},
        {"join", "jpages~2"},
        {"add_text", ""},
        {"blank_page", "vblanks~1|vpage~1"},
        {"pagebox", "leftm~5|rightm~5"},
        {"opacity", "stroke_opacity_value~50|fill_opacity_value~50"},
        {"bookmarks", "bookmark_box~1\tCover"},
        {"page_labels", ""},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100"},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages)},
        {"page", "even_odd~0,0,0,1,0,0,0,0,0"},
    };
}

std::string form_bytes(int pages) { return bench::generate_form_pdf(pages, 13, true, true); }

int measure_all(int pages) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_memory_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto form = folder / ("form" + std::to_string(pages) + ".pdf");
    orvane::base::write_file_atomic(form, form_bytes(pages));
    const double input_mb = bench::megabytes(form);
    const double goal_mb = 2 * input_mb + 64;
    std::printf("the filled form: %d pages of 13 fields, %.1f MB; goal %.0f MB\n", pages, input_mb, goal_mb);
    int over = 0;
    for (const step& s : steps(pages)) {
        const bench::child_run r = bench::run_in_child([&] { return bench::run_step(s.word, s.line, form); });
        const double peak = static_cast<double>(r.peak_kb) / 1024;
        if (peak > goal_mb || r.status != 0) ++over;
        std::string shown = s.line;  // a tab in the line would break the columns
        std::replace(shown.begin(), shown.end(), '\t', ' ');
        std::printf("%-14s %-36.36s peak %6.0f MB of %4.0f MB %-7s %8.0f ms  exit %d\n", s.word,
                    shown.c_str(), peak, goal_mb, peak <= goal_mb ? "holds" : "EXCEEDS", r.ms, r.status);
        // The outputs are named after the input; each step's goes before the next.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path() != form) std::filesystem::remove_all(entry.path());
    }
    std::printf("%d of %zu steps over the goal or failing\n", over, steps(pages).size());
    std::filesystem::remove_all(folder);
    return over == 0 ? 0 : 1;
}

// What each page costs: a page's records while the file is read and
// written, apart from its content, against the same goal.
int measure_million(int pages) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_memory_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / ("pages" + std::to_string(pages) + ".pdf");
    orvane::base::write_file_atomic(file, bench::generate_shared_content_pdf(pages));
    const double input_mb = bench::megabytes(file);
    const double goal_mb = 2 * input_mb + 64;
    std::printf("%d pages sharing one content stream, %.1f MB; goal %.0f MB\n", pages, input_mb, goal_mb);
    int over = 0;
    const auto show = [&](const char* what, const bench::child_run& r, bool ours) {
        const double peak = static_cast<double>(r.peak_kb) / 1024;
        if (ours && (peak > goal_mb || r.status != 0)) ++over;
        std::printf("%-22s peak %6.0f MB of %4.0f MB %-7s %8.0f ms  exit %d\n", what, peak, goal_mb,
                    peak <= goal_mb ? "holds" : "EXCEEDS", r.ms, r.status);
    };
    for (const char* word : {"rotate", "page_labels"}) {
        show(word, bench::run_in_child([&] { return bench::run_step(word, "", file); }), true);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path() != file) std::filesystem::remove_all(entry.path());
    }
    const auto qpdf_out = folder / "qpdf_rotated.pdf";
    show("qpdf --rotate=+90", bench::run({"qpdf", "--rotate=+90", file.string(), qpdf_out.string()}), false);
    std::filesystem::remove_all(folder);
    return over == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "write") {
        const int pages = std::max(1, std::atoi(argv[2]));
        const bool plain = argc > 4 && std::string(argv[4]) == "plain";
        orvane::base::write_file_atomic(
            argv[3], plain ? bench::generate_form_pdf(pages, 13, true) : form_bytes(pages));
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "write-million") {
        orvane::base::write_file_atomic(argv[3],
                                        bench::generate_shared_content_pdf(std::max(1, std::atoi(argv[2]))));
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "million")
        return measure_million(argc > 2 ? std::max(1, std::atoi(argv[2])) : 1'000'000);
    return measure_all(argc > 1 ? std::max(1, std::atoi(argv[1])) : 20'000);
}
