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
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/pages/add_text/add_text_engine.h"

namespace {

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
    if (!orvane::base::write_file_atomic(in, bench::generate_image_pdf(pages, image_kb)).ok) {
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
