// Times every page-placing tool on a large filled form beside the same pages
// without the form, each step run as a replayed script would run it, in a
// child process so that its peak memory is its own; beside them, qpdf
// copying the form. The tools that draw the fields into their sheets and the
// tools that keep the widgets on their pages both walk the form, and a walk
// that is not linear shows as a form run many times slower than the plain
// one.
//
//   forms_bench [--rounds N] [--against ORVANE_BENCH] [pages] [fields per page] [step word ...]
//
// 2,000 pages of 26 fields each by default, every tool in the table. With
// --rounds, each step instead runs N times through the orvane_bench beside
// this program, alternating with the orvane_bench given by --against (an
// older build) and with the program that does the nearest job (qpdf turning
// pages, mutool cutting posters, qpdf overlaying a stamp), and the medians
// of CPU time (user and system, every thread) and of wall time are printed
// for each, with the ratios: how many times the peer and the older build
// take what this build takes.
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
    // The nearest program doing the same job, {in}, {out} and {stamp}
    // replaced; empty for none.
    std::vector<std::string> peer = {};
};

const std::vector<std::string> qpdf_rotate = {"qpdf", "--rotate=+90", "{in}", "{out}"};
const std::vector<std::string> mutool_tiles = {"mutool", "poster", "-x", "2", "-y", "2", "{in}", "{out}"};
const std::vector<std::string> mutool_halves = {"mutool", "poster", "-x", "2", "{in}", "{out}"};
const std::vector<std::string> qpdf_stamp = {"qpdf", "{in}", "--overlay", "{stamp}", "--", "{out}"};
// A rewrite of the whole file: what a step that changes only the catalog
// does beside copying every object.
const std::vector<std::string> qpdf_copy = {"qpdf", "{in}", "{out}"};

// A one-page stamp of a line of text, for the overlay.
std::string stamp_pdf() {
    const std::string content = "BT /F1 24 Tf 40 40 Td (Proof) Tj ET";
    bench::classic_pdf pdf(5);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
               "/Contents 4 0 R >>");
    pdf.object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf.finish();
}

// The files in `folder` that are not in `had`, removed; the last one found.
std::filesystem::path new_file(const std::filesystem::path& folder,
                               const std::vector<std::filesystem::path>& had) {
    std::filesystem::path out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (std::find(had.begin(), had.end(), e.path()) == had.end()) out = e.path();
    }
    return out;
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> had;
    for (const auto& e : std::filesystem::directory_iterator(folder)) had.push_back(e.path());
    return had;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct timing {
    std::vector<double> cpu, wall;
    int status = 0;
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
    int rounds = 0;
    std::string against;
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--rounds" && k + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++k]));
        } else if (a == "--against" && k + 1 < argc) {
            against = argv[++k];
        } else {
            args.push_back(a);
        }
    }
    if (!against.empty() && rounds == 0) rounds = 5;
    const int pages = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 2'000;
    const int fields = args.size() > 1 ? std::max(2, std::atoi(args[1].c_str())) : 26;
    std::vector<std::string> only(args.begin() + std::min<std::size_t>(2, args.size()), args.end());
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
        {"tile", "", mutool_tiles},
        {"signature", ""},
        {"centre_pin", ""},
        {"gang", ""},
        {"ss_perfect", "", mutool_halves},
        {"opa_marks", "", qpdf_stamp},
        {"color_strip", "", qpdf_stamp},
        {"split", "", mutool_halves},
        {"shapes", "", qpdf_stamp},
        {"duplicate", "times~2"},
        {"scale", "s_width~400"},
        {"resize", ""},
        {"rotate", "", qpdf_rotate},
        {"join", "jpages~2"},
        {"add_text", "", qpdf_stamp},
        {"blank_page", "vblanks~1|vpage~1"},
        {"pagebox", "leftm~5|rightm~5"},
        {"opacity", "stroke_opacity_value~50|fill_opacity_value~50"},
        {"page_labels", "", qpdf_copy},
        {"page", nullptr},
        {"combine", ""},
    };
    // Document pages names the pages it keeps: all of them.
    const std::string every_page = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-" + std::to_string(pages);
    if (rounds > 0) {
        const auto stamp = folder / "stamp.pdf";
        if (!orvane::base::write_file_atomic(stamp, stamp_pdf()).ok) return 1;
        // This build's step runner, beside this program, run as the older one is.
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "orvane_bench";
        std::printf("%d rounds; medians of CPU (user + system) and wall ms; peer / this and old / this\n",
                    rounds);
        std::printf("%-*s %9s %9s %9s %9s %9s %9s %7s %7s %7s %7s\n", name_width, "", "cpu", "wall",
                    "peer cpu", "wall", "old cpu", "wall", "peer x", "wall x", "old x", "wall x");
        for (const auto& row : rows) {
            if (!only.empty() && std::find(only.begin(), only.end(), row.word) == only.end()) continue;
            for (const bool form : {false, true}) {
                const auto& in = form ? form_in : plain_in;
                const std::string line = row.line ? row.line : every_page;
                std::vector<std::vector<std::string>> programs = {
                    {self.string(), "run", row.word, line, in.string()}};
                programs.push_back(
                    against.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{against, "run", row.word, line, in.string()});
                std::vector<std::string> peer;
                for (const auto& a : row.peer)
                    peer.push_back(a == "{in}"      ? in.string()
                                   : a == "{out}"   ? (folder / "peer.pdf").string()
                                   : a == "{stamp}" ? stamp.string()
                                                    : a);
                programs.push_back(peer);
                std::vector<timing> times(programs.size());
                for (int r = 0; r < rounds; ++r) {
                    // Each round in another order, so a busy moment of the
                    // machine falls on no one program alone.
                    for (std::size_t j = 0; j < programs.size(); ++j) {
                        const std::size_t p = (j + static_cast<std::size_t>(r)) % programs.size();
                        if (programs[p].empty()) continue;
                        const auto had = files_in(folder);
                        const auto run = bench::run(programs[p]);
                        times[p].cpu.push_back(run.cpu_ms);
                        times[p].wall.push_back(run.ms);
                        if (run.status != 0) times[p].status = run.status;
                        const auto out = new_file(folder, had);
                        if (p == 0 && r == 0 && !out.empty()) {
                            const auto check = bench::run({"qpdf", "--check", out.string()});
                            if (check.status != 0) times[p].status = 100 + check.status;
                        }
                        if (!out.empty()) std::filesystem::remove(out);
                    }
                }
                auto figures = [&](std::size_t p, double& cpu, double& wall) {
                    cpu = median(times[p].cpu);
                    wall = median(times[p].wall);
                };
                double cpu = 0, wall = 0, peer_cpu = 0, peer_wall = 0, old_cpu = 0, old_wall = 0;
                figures(0, cpu, wall);
                figures(1, old_cpu, old_wall);
                figures(2, peer_cpu, peer_wall);
                auto cell = [](double v) {
                    if (v <= 0) return std::string("-");
                    char b[32];
                    std::snprintf(b, sizeof b, "%.1f", v);
                    return std::string(b);
                };
                auto ratio = [&](double v, double own) {
                    if (v <= 0 || own <= 0) return std::string("-");
                    char b[32];
                    std::snprintf(b, sizeof b, "%.2f", v / own);
                    return std::string(b);
                };
                const std::string name = std::string(row.word) + (form ? " (form)" : " (plain)");
                std::printf("%-*s %9s %9s %9s %9s %9s %9s %7s %7s %7s %7s", name_width, name.c_str(),
                            cell(cpu).c_str(), cell(wall).c_str(), cell(peer_cpu).c_str(),
                            cell(peer_wall).c_str(), cell(old_cpu).c_str(), cell(old_wall).c_str(),
                            ratio(peer_cpu, cpu).c_str(), ratio(peer_wall, wall).c_str(),
                            ratio(old_cpu, cpu).c_str(), ratio(old_wall, wall).c_str());
                for (std::size_t p = 0; p < times.size(); ++p)
                    if (times[p].status != 0)
                        std::printf("  [%s exit %d]",
                                    p == 0   ? "this"
                                    : p == 1 ? "old"
                                             : "peer",
                                    times[p].status);
                std::printf("\n");
                std::fflush(stdout);
            }
        }
        std::filesystem::remove_all(folder);
        return 0;
    }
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
