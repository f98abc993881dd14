// Generates a large PDF (default 2,000 A4 pages, each with its own content
// stream and a 4 KB image), then times the add shapes engine on it: the
// reader's analysis plus the output, a half-opaque yellow rounded box with a
// red stroke repeated three times on every page. The run happens in a child
// process so that its peak memory is its own. Beside it, qpdf doing
// comparable work: rewriting the file, and overlaying a one-page box on
// every page.
//
//   shapes_bench [pages] [image_kb]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/pages/shapes/shapes_engine.h"

namespace {

int draw_once(const std::filesystem::path& in, const std::filesystem::path& out) {
    using namespace orvane;
    app_state state;
    state.pref_unit = "mm";
    shapes_engine engine(state);
    auto& s = engine.settings();
    s.line_box = static_cast<int>(shapes_kind::box);
    s.p_x2 = "50.00";
    s.p_y2 = "30.00";
    s.p_r = "4.00";
    s.stroke_color_picker = 2;
    s.stroke_col = "0 1 1 0";
    s.fill_color_picker = 7;
    s.fill_col = "0 0 1 0";
    s.fill_opacity = "50";
    s.r_n = "2";
    s.r_x = "10";
    s.r_y = "10";
    bench::bench_user_port user(true);
    auto bytes = base::read_file(in);
    if (!bytes || !engine.analyze(std::move(*bytes), user)) return 2;
    return engine.write_pdf(in, out, user).written ? 0 : 1;
}

using bench::report;
// Room for the longest name in the table.
constexpr int name_width = 34;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const int image_kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_shapes_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_image_pdf(pages, image_kb)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto out = folder / "in_shapes.pdf";
    report("read + add shapes", bench::run_in_child([&] { return draw_once(in, out); }), out, name_width);
    const auto rewrite = folder / "qpdf.pdf";
    report("qpdf in out", bench::run({"qpdf", in.string(), rewrite.string()}), rewrite, name_width);
    // A one-page box for qpdf's overlay, written beside the input.
    const auto box_file = folder / "box.pdf";
    const std::string box_content = "q 0 0 1 0 k 1 0 0 1 0 0 cm 250 400 140 85 re f Q";
    bench::classic_pdf box(4, 1024);
    box.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    box.object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    box.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents 4 0 R >>");
    box.object(4, "<< /Length " + std::to_string(box_content.size()) + " >>\nstream\n" + box_content +
                      "\nendstream");
    orvane::base::write_file_atomic(box_file, box.finish());
    const auto overlaid = folder / "qpdf_overlay.pdf";
    report("qpdf --overlay box --repeat=1",
           bench::run(
               {"qpdf", in.string(), "--overlay", box_file.string(), "--repeat=1", "--", overlaid.string()}),
           overlaid, name_width);
    const auto check = bench::run({"qpdf", "--check", out.string()});
    std::printf("qpdf --check of the shapes output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
