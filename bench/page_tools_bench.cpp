// Times the page tools on a large generated file, each step run as a
// replayed script would run it, in a child process so that its peak memory
// is its own; beside each, qpdf doing the nearest comparable copy.
//
//   page_tools_bench [pages]
//
// The file has `pages` pages (2,000 by default), each with its own content
// stream under an inherited A4 box; the saddle-stitch tool reads the same
// file as spreads of one section. Every row runs again on the same file
// with its objects in object streams (as `qpdf --object-streams=generate`
// writes it), where the pages and the tree stand inside compressed streams,
// and document pages keeps its first 100 and 1,000 pages of that file beside
// qpdf's --pages. Each line gives wall and CPU (user + system) time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "scripts/headless_host.h"
#include "tools/tool_engines.h"

namespace {

struct tool_row {
    const char* word;
    std::string line;
    const char* suffix;
    std::vector<std::string> qpdf;  // {in} and {out} are replaced
};

int run_step(const char* word, const std::string& line, const std::filesystem::path& in) {
    bench::bench_user_port user;
    const auto run =
        orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), word, line, {in}, user);
    return run.error.empty() && !run.reports.empty() && run.reports[0].ok ? 0 : 1;
}

// Room for the longest name in the table.
constexpr int name_width = 52;

void report_times(const std::string& what, const bench::child_run& r, const std::filesystem::path& out) {
    std::printf("%-*s %9.1f ms  cpu %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", name_width,
                what.c_str(), r.ms, r.cpu_ms, r.peak_kb / 1024, r.status, bench::megabytes(out));
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_page_tools_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto packed = folder / "packed.pdf";
    const auto pack = bench::run({"qpdf", "--object-streams=generate", in.string(), packed.string()});
    std::printf("the same in object streams: %.1f MB (qpdf exit %d)\n", bench::megabytes(packed),
                pack.status);

    const std::vector<tool_row> rows = {
        {"scale",
         "s_width~105|s_height~148|exact_size~1|fill_color_picker~1",
         "_scaled.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"resize", "as_bleed~1", "_bleed.pdf", {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"join",
         "jpages~2|cut_marks~1|bleed~3",
         "_joined.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"split",
         "margin~10|desc~Job [page]",
         "_hsplit.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"ss_perfect",
         "ss_or_perfect~1,0|ex_pages~|hor_ver~1,0|last_rotate~0",
         "_hperfect.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"duplicate",
         "pg_no~|delete_others~0|times~2|page_wise~0",
         "_duplicated.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "{in}", "1-z", "--", "{out}"}},
        {"blank_page",
         "fblanks~|lblanks~|ablanks~|pg_after~|vblanks~1|vpage~1",
         "_blank.pdf",
         {"qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"rotate",
         "rotate_flip~1,0|hor_ver~1,0|rot~0|sides~0,0,1,0,0,0|ex_pages~",
         "_rotated.pdf",
         {"qpdf", "--rotate=+90", "--empty", "--pages", "{in}", "1-z", "--", "{out}"}},
        {"pagebox",
         "topm~3|bottomm~3|leftm~3|rightm~3|print~1,0,0|sides~0,0,1,0|ex_pages~",
         "_pagebox.pdf",
         {"qpdf", "{in}", "{out}"}},
        {"opacity",
         "stroke_opacity_value~50|fill_opacity_value~50|same_value~1|ex_pages~All|sides~0,0,1,0",
         "_opacity.pdf",
         {"qpdf", "{in}", "{out}"}},
    };
    // Document pages keeps a first run of pages, as qpdf's --pages does.
    std::vector<tool_row> packed_rows = rows;
    for (const int kept : {100, 1'000}) {
        const std::string range = "1-" + std::to_string(std::min(kept, pages));
        packed_rows.push_back({"page",
                               "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~" + range,
                               "_Selected.pdf",
                               {"qpdf", "--empty", "--pages", "{in}", range, "--", "{out}"}});
    }
    const auto run_rows = [&](const std::vector<tool_row>& table, const std::filesystem::path& source,
                              const char* kind) {
        const std::string stem = source.stem().string();
        for (const auto& row : table) {
            const auto out = folder / (stem + row.suffix);
            const std::string what = std::string("read + ") + row.word +
                                     (std::string_view(row.word) == "page" ? " " + row.qpdf[4] : "") + kind;
            report_times(what, bench::run_in_child([&] { return run_step(row.word, row.line, source); }),
                         out);
            std::vector<std::string> argv_q;
            const auto qout = folder / (std::string("qpdf_") + row.word + ".pdf");
            for (const auto& a : row.qpdf)
                argv_q.push_back(a == "{in}" ? source.string() : a == "{out}" ? qout.string() : a);
            std::string shown = "qpdf";
            for (std::size_t i = 1; i < row.qpdf.size(); ++i) {
                shown += " " + (row.qpdf[i] == "{in}"    ? stem + ".pdf"
                                : row.qpdf[i] == "{out}" ? std::string("out.pdf")
                                                         : row.qpdf[i]);
            }
            report_times(shown, bench::run(argv_q), qout);
            const auto check = bench::run({"qpdf", "--check", out.string()});
            std::printf("qpdf --check of the %s output: exit %d\n", row.word, check.status);
        }
    };
    run_rows(rows, in, "");
    if (pack.status == 0) run_rows(packed_rows, packed, " (object streams)");
    std::filesystem::remove_all(folder);
    return 0;
}
