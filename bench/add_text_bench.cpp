// Generates a large PDF (default 2,000 A4 pages, each with its own content
// stream and a 4 KB image), then times the add text engine on it: the
// reader's analysis plus the stamped output, "Page N of M" centred at the
// foot of every page with a stroke and half opacity. The run happens in a
// child process so that its peak memory is its own. Beside it, qpdf doing
// comparable work: rewriting the file, and overlaying a one-page stamp file
// on every page.
//
//   add_text_bench [pages] [image_kb]
#include <chrono>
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
#include "tools/pages/add_text/add_text_engine.h"

namespace {

std::string generate(int pages, int image_kb) {
    std::mt19937 random(11);
    std::string image(static_cast<std::size_t>(image_kb) * 1024, '\0');
    for (char& c : image) c = static_cast<char>(random() & 0xff);
    const int per_page = 3;
    bench::classic_pdf pdf(per_page * pages + 2, static_cast<std::size_t>(pages) * (image.size() + 500));
    auto object = [&](int n, const std::string& body) { pdf.object(n, body); };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + per_page * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox [0 0 595.28 841.89] /Kids [" +
                  kids + "] >>");
    const int side = 32;
    const int height = static_cast<int>(image.size()) / (side * 3);
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + per_page * i;
        object(page, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im0 " +
                         std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                         " 0 R >>");
        const std::string content = "0." + std::to_string(i % 10) +
                                    " g 0 0 595.28 841.89 re f q 300 0 0 300 " +
                                    std::to_string(20 + i % 200) + " 400 cm /Im0 Do Q";
        object(page + 1,
               "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        object(page + 2, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                             std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                             std::to_string(side * 3 * height) + " >>\nstream\n" +
                             image.substr(0, static_cast<std::size_t>(side * 3 * height)) + "\nendstream");
    }
    return pdf.finish();
}

int stamp_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    add_text_engine engine(state);
    auto& s = engine.settings();
    s.of_pages = true;
    s.p_y = "10";
    s.text_align = 1;
    s.stroke_color_picker = 2;
    s.stroke_col = "0 1 1 0";
    s.stroke_width = "0.25";
    s.stroke_opacity = "100";
    s.fill_opacity = "50";
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

bench::child_run run_stamp(const std::filesystem::path& in, const std::filesystem::path& out) {
    return bench::run_in_child([&] { return stamp_once(in, out); });
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const int image_kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_add_text_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, generate(pages, image_kb)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto out = folder / "in_text.pdf";
    report("read + add text", run_stamp(in, out), out);
    const auto rewrite = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), rewrite.string()}), rewrite);
    // A one-page stamp for qpdf's overlay, written beside the input.
    const auto stamp_file = folder / "stamp.pdf";
    const std::string stamp_content = "BT /F1 10 Tf 280 28 Td (Page) Tj ET";
    bench::classic_pdf stamp(5, 1024);
    stamp.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    stamp.object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    stamp.object(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>");
    stamp.object(4, "<< /Length " + std::to_string(stamp_content.size()) + " >>\nstream\n" + stamp_content +
                        "\nendstream");
    stamp.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    orvane::base::write_file_atomic(stamp_file, stamp.finish());
    const auto overlaid = folder / "qpdf_overlay.pdf";
    report("qpdf --overlay stamp --repeat=1",
           bench::run({"qpdf", in.string(), "--overlay", stamp_file.string(), "--repeat=1", "--",
                       overlaid.string()}),
           overlaid);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the stamped output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
