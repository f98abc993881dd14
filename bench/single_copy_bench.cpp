// Times the single-copy engine (reading, analysis and the imposed output:
// four A4 pages on each side of SRA3 sheets with duplex, cut marks, page
// numbers, a job description, sheet centre lines and OPA marks) on two
// generated jobs, beside `cp` of the same file and `qpdf in --pages in --
// out` copying its pages:
//   - an image job: 500 pages, each drawing its own image of about 300 KB
//     (about 150 MB in all), where the work is moving bytes;
//   - a text job: 2,000 A4 pages of Flate-compressed text, where the work
//     is decoding and recompressing every page's content.
// Every run happens in a child process so that its peak memory is its own,
// and writes a new file (the previous output is deleted first). Each figure
// is the median of several runs.
//
//   single_copy_bench [runs] [image_pages] [image_kb] [text_pages]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/imposition/single_copy/single_copy_engine.h"

namespace {

// Pages that each draw an image of their own: bytes the copy passes on
// unread.
std::string image_job(int pages, int image_kb) {
    std::mt19937 random(11);
    // Square RGB samples of about image_kb: random bytes, which no filter
    // would shrink (qpdf --check decodes JPEG data, so the samples are
    // stored plain; to the copy they are the same unread bytes).
    const int side = static_cast<int>(std::sqrt(image_kb * 1024.0 / 3));
    std::string image(static_cast<std::size_t>(side) * side * 3, '\0');
    for (char& c : image) c = static_cast<char>(random() & 0xff);
    const int per_page = 3;
    bench::classic_pdf pdf(per_page * pages + 2, static_cast<std::size_t>(pages) * (image.size() + 600));
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + per_page * i) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Count " + std::to_string(pages) +
                      " /MediaBox [0 0 595.28 841.89] /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + per_page * i;
        // Each page's image differs, as scans do.
        image[0] = static_cast<char>(i), image[1] = static_cast<char>(i >> 8);
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im0 " +
                             std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                             " 0 R >>");
        const std::string content = "0." + std::to_string(i % 10) +
                                    " g 0 0 595.28 841.89 re f q 500 0 0 700 " + std::to_string(20 + i % 50) +
                                    " 60 cm /Im0 Do Q";
        pdf.object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                 "\nendstream");
        pdf.object(page + 2, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) +
                                 " /Height " + std::to_string(side) +
                                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                                 std::to_string(image.size()) + " >>\nstream\n" + image + "\nendstream");
    }
    return pdf.finish();
}

int impose_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    base::system_clock clock;
    single_copy_engine engine(state, clock);
    auto& s = engine.settings();
    s.sh_wd = "450", s.sh_ht = "640", s.prt_wd = "440", s.prt_ht = "630";
    s.rows = "2", s.columns = "2", s.auto_rotate = false, s.xg = "5", s.yg = "5";
    s.bleed_length = "5", s.bleed_offset = "2";
    s.page_number = s.sheet_centre = s.opa = true;
    s.job_desc = "[filename] [pageof] [date]";
    // Answers Yes to the blank-cells question, as a user filling the last sheet.
    bench::bench_user_port user(true);
    auto bytes = base::map_file(in);
    if (!bytes || !engine.analyze_file(std::move(*bytes), user) || !engine.check_file(user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

void compare(const char* job, const std::filesystem::path& folder, std::string bytes, int runs) {
    const auto in = folder / "in.pdf";
    const bool written = orvane::base::write_file_atomic(in, bytes).ok;
    // Every child starts as a copy of this process, and its peak memory
    // counts what it inherited (even when it then runs another program).
    std::string().swap(bytes);
    if (!written) {
        std::printf("could not write %s\n", in.string().c_str());
        return;
    }
    const double input_mb = bench::megabytes(in);
    const auto out = folder / "in_single.pdf";
    const auto copied = folder / "copy.pdf";
    const auto paged = folder / "qpdf_pages.pdf";
    const bench::median_run ours = bench::median_of(
        runs, out, [&] { return bench::run_in_child([&] { return impose_once(in, out); }); });
    const double out_mb = bench::megabytes(out);
    const bench::median_run cp = bench::median_of(runs, copied, [&] {
        return bench::run({"cp", in.string(), copied.string()});
    });
    const bench::median_run qpdf = bench::median_of(runs, paged, [&] {
        return bench::run({"qpdf", in.string(), "--pages", in.string(), "--", paged.string()});
    });
    const int check = bench::run({"qpdf", "--check", out.string()}).status;

    std::printf("\n%s: %.1f MB in, %.1f MB out, median of %d runs\n", job, input_mb, out_mb, runs);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "single copy 2x2 duplex", ours.ms, ours.peak_mb,
                ours.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "cp", cp.ms, cp.peak_mb, cp.status);
    std::printf("  %-28s %9.1f ms  peak %7.1f MB  exit %d\n", "qpdf in --pages in -- out", qpdf.ms,
                qpdf.peak_mb, qpdf.status);
    std::printf("  wall: %.2f x cp, %.2f x qpdf --pages (qpdf takes %.1f x as long)\n", ours.ms / cp.ms,
                ours.ms / qpdf.ms, qpdf.ms / ours.ms);
    std::printf("  peak memory: %.1f MB = input %+.1f MB; qpdf --pages %.1f MB\n", ours.peak_mb,
                ours.peak_mb - input_mb, qpdf.peak_mb);
    std::printf("  qpdf --check of the imposed output: exit %d\n", check);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(copied);
    std::filesystem::remove(paged);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int image_pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    const int image_kb = argc > 3 ? std::max(1, std::atoi(argv[3])) : 300;
    const int text_pages = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_single_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    compare("image job", folder, image_job(image_pages, image_kb), runs);
    compare("text job", folder, bench::generate_text_pdf(text_pages), runs);
    std::filesystem::remove_all(folder);
    return 0;
}
