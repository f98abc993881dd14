// Times the manual imposition tool on a large generated job: 2,000 A4 pages
// of Flate-compressed text are read, laid out by one Auto Fill all Pages
// click (four pages a sheet on 450 x 640 mm, cut marks on) and written as
// "_manual.pdf", beside `qpdf in --pages in -- out` copying the same pages.
// Every run happens in a child process so that its peak memory is its own;
// each figure is the median of several runs.
//
//   manual_bench [runs] [pages]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"

namespace {

std::string zlib_default(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

std::string text_job(int pages) {
    const int per_page = 2;
    bench::classic_pdf pdf(per_page * pages + 3, static_cast<std::size_t>(pages) * 2000);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(4 + per_page * i) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Count " + std::to_string(pages) +
                      " /MediaBox [0 0 595.28 841.89] "
                      "/Resources << /Font << /F1 3 0 R >> >> /Kids [" +
                      kids + "] >>");
    pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    std::mt19937 random(7);
    const char* words[] = {"print",  "sheet", "bleed", "margin",  "imposition", "signature",
                           "proof",  "plate", "ink",   "paper",   "fold",       "trim",
                           "gutter", "spine", "press", "register"};
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + per_page * i;
        std::string text = "BT /F1 10 Tf 12 TL 56 790 Td\n";
        for (int line = 0; line < 60; ++line) {
            text += "(";
            for (int w = 0; w < 11; ++w) {
                text += words[random() % 16];
                text += ' ';
            }
            text += ") '\n";
        }
        text += "ET\n";
        const std::string packed = zlib_default(text);
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
        pdf.object(page + 1, "<< /Length " + std::to_string(packed.size()) +
                                 " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream");
    }
    return pdf.finish();
}

int impose_once(const std::filesystem::path& in) {
    using namespace orvane;
    bench::bench_user_port user(true);
    manual_engine engine;
    manual_layout& l = engine.layout();
    l.sh_wd = "450", l.sh_ht = "640", l.prt_wd = "440", l.prt_ht = "630";
    l.left_m = "5", l.top_m = "5", l.bottom_m = "5", l.right_m = "5";
    l.g_x = "5", l.g_y = "5", l.bleed_offset = "2";
    l.sheet_no = "1", l.sheet_count = 1;
    if (!engine.impose_pages(in, user)) return 2;
    l.auto_fill_pages = true;
    base::random_source random(1);
    manual_cell_click(l, 0, col_page, user, random);
    return engine.create_pdf(user).empty() ? 1 : 0;
}

struct median_run {
    double ms = 0;
    double peak_mb = 0;
    int status = 0;
};

template <typename Run>
median_run median_of(int runs, const std::filesystem::path& out, Run run) {
    std::vector<double> ms, peak;
    int status = 0;
    for (int k = 0; k < runs; ++k) {
        std::filesystem::remove(out);
        const bench::child_run r = run();
        ms.push_back(r.ms);
        peak.push_back(static_cast<double>(r.peak_kb) / 1024);
        if (r.status != 0) status = r.status;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(peak.begin(), peak.end());
    return {ms[ms.size() / 2], peak[peak.size() / 2], status};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_manual_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    {
        std::string bytes = text_job(pages);
        if (!orvane::base::write_file_atomic(in, bytes).ok) {
            std::printf("could not write %s\n", in.string().c_str());
            return 1;
        }
    }
    const auto out = folder / "in_manual.pdf";
    const auto paged = folder / "qpdf_pages.pdf";
    const median_run ours =
        median_of(runs, out, [&] { return bench::run_in_child([&] { return impose_once(in); }); });
    const double out_mb = bench::megabytes(out);
    const median_run qpdf = median_of(runs, paged, [&] {
        return bench::run({"qpdf", in.string(), "--pages", in.string(), "--", paged.string()});
    });
    const int check = bench::run({"qpdf", "--check", out.string()}).status;
    std::printf("text job: %d pages, %.1f MB in, %.1f MB out, median of %d runs\n", pages,
                bench::megabytes(in), out_mb, runs);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "manual, auto fill all pages", ours.ms,
                ours.peak_mb, ours.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "qpdf in --pages in -- out", qpdf.ms,
                qpdf.peak_mb, qpdf.status);
    std::printf("  wall: %.2f x qpdf --pages\n", ours.ms / qpdf.ms);
    std::printf("  qpdf --check of the output: exit %d\n", check);
    std::filesystem::remove_all(folder);
    return 0;
}
