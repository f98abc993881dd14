// Writes one album of many large JPEGs (default 300 copies of a 300 dpi A4
// page rendered by pdftoppm) through the album's script step, beside `cp` of
// the same images, which moves the same bytes without composing a PDF.
// Each run happens in a child process so that its peak memory is its own.
//
//   album_bench [images] [dpi]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/settings_line.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "state/app_state.h"
#include "tools/album/album_engine.h"

int main(int argc, char** argv) {
    const int images = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int dpi = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / ("orvane_album_bench_" + std::to_string(getpid()));
    const auto pictures = folder / "pictures";
    fs::create_directories(pictures);
    // A page that is one photograph-like image, so each JPEG is large.
    orvane::base::write_file_atomic(folder / "page.pdf", bench::generate_image_pdf(1, 2048));
    const auto made = bench::run({"pdftoppm", "-jpeg", "-r", std::to_string(dpi), "-singlefile",
                                  (folder / "page.pdf").string(), (folder / "page").string()});
    if (made.status != 0) {
        std::printf("pdftoppm failed\n");
        return 1;
    }
    const auto bytes = orvane::base::read_file(folder / "page.jpg").value_or("");
    std::vector<fs::path> inputs;
    for (int i = 0; i < images; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%04d.jpg", i);
        inputs.push_back(pictures / name);
        orvane::base::write_file_atomic(inputs.back(), bytes);
    }
    std::printf("%d JPEGs of %.1f MB each\n", images, bench::megabytes(inputs.front()));

    const auto ours = bench::run_in_child([&] {
        orvane::app_state state;
        bench::bench_user_port user(true);
        const auto settings =
            orvane::base::settings_line::parse("combine_jpegs~1|unit_menu~0|opa~1|ex_pages~1");
        const auto r = orvane::run_album_step(settings, inputs, state, user);
        return r.outputs.empty() ? 1 : 0;
    });
    const auto album = pictures / "album_All.pdf";
    std::printf("album jpeg_pdf         %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", ours.ms,
                ours.peak_kb / 1024, ours.status, bench::megabytes(album));
    fs::create_directories(folder / "copy");
    std::vector<std::string> cp{"cp"};
    for (const auto& in : inputs) cp.push_back(in.string());
    cp.push_back((folder / "copy").string());
    const auto c = bench::run(cp);
    std::printf("cp of the JPEGs        %9.1f ms  peak %5ld MB  exit %d\n", c.ms, c.peak_kb / 1024, c.status);
    const auto check = bench::run({"qpdf", "--check", album.string()});
    std::printf("qpdf --check of the album: exit %d\n", check.status);
    fs::remove_all(folder);
    return 0;
}
