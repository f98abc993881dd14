// Generates a large PDF (default 10,000 pages, each with a 10 KB image and
// a small content stream: about 100 MB), then times the copy-writer on it:
// the reader's analysis plus a copy with pages kept as pages (as the
// document pages tool writes), and plus a copy with every page turned into
// a form object drawn on a sheet (as the imposition tools write). Each run
// happens in a child process so that its peak memory is its own. Beside
// them, qpdf rewriting the same file (`qpdf in out`), comparable work.
//
//   copy_writer_bench [pages] [image_kb]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"

namespace {

std::string generate(int pages, int image_kb) {
    std::mt19937 random(7);
    std::string image(static_cast<std::size_t>(image_kb) * 1024, '\0');
    for (char& c : image) c = static_cast<char>(random() & 0xff);
    const int per_page = 3;
    bench::classic_pdf pdf(per_page * pages + 2, static_cast<std::size_t>(pages) * (image.size() + 400));
    auto object = [&](int n, const std::string& body) { pdf.object(n, body); };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + per_page * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox [0 0 595 842] /Kids [" + kids +
                  "] >>");
    const int side = 64;
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + per_page * i;
        object(page, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im0 " +
                         std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                         " 0 R >>");
        const std::string content = "q 200 0 0 200 " + std::to_string(10 + i % 300) + " 300 cm /Im0 Do Q";
        object(page + 1,
               "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        const int height = static_cast<int>(image.size()) / (side * 3);
        object(page + 2, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                             std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                             std::to_string(side * 3 * height) + " >>\nstream\n" +
                             image.substr(0, static_cast<std::size_t>(side * 3 * height)) + "\nendstream");
    }
    return pdf.finish();
}

// Reads and analyses `in`, then writes `out` on the copy-writer.
int copy_once(const std::filesystem::path& in, const std::filesystem::path& out,
              orvane::pdf::page_handling pages) {
    using namespace orvane;
    pdf::reader_state state;
    state.mb = base::read_file(in).value_or(std::string{});
    base::silent_user_port user;
    pdf::blank(state);
    const auto t0 = std::chrono::steady_clock::now();
    if (!pdf::analyze(state, user)) return 2;
    const auto t1 = std::chrono::steady_clock::now();
    pdf::copy_writer_options options;
    options.pages = pages;
    options.catalog.kind = pages == pdf::page_handling::form_object ? pdf::output_kind::pages_imposed
                                                                    : pdf::output_kind::pages_remapped;
    const std::int64_t tree = pdf::new_page_tree(state, options.catalog).number;
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::vector<pdf::reference> kids;
        std::int64_t next = tree + 1;
        for (std::size_t i = 0; i < c.state.pages.size(); ++i) {
            if (!c.page_written[i]) continue;
            if (pages != pdf::page_handling::form_object) {
                kids.push_back(c.state.pages[i]);
                continue;
            }
            // One sheet per page drawing its form, as a one-up imposition would.
            const std::string form = std::to_string(c.state.pages[i].number);
            const std::string draw = "q /P" + form + " Do Q";
            const std::int64_t page = next++, content = next++;
            c.out.add({page, 0}, pdf::pdf_object::parse_owned(
                                     "<</Type /Page /Parent " + std::to_string(tree) +
                                     " 0 R /MediaBox [0 0 595 842] /Resources <</XObject <</P" + form + " " +
                                     form + " 0 R>>>> /Contents " + std::to_string(content) + " 0 R>>"));
            c.out.add_stream({content, 0}, {}, draw);
            kids.push_back({page, 0});
        }
        c.out.add_page_tree(c.page_tree, kids);
        return std::nullopt;
    };
    bool warned = false;
    const bool written = pdf::write_copy(out, state, options, phase, user, warned).written;
    using ms = std::chrono::duration<double, std::milli>;
    std::printf("  (reader's analysis %.1f ms, writer %.1f ms)\n", ms(t1 - t0).count(),
                ms(std::chrono::steady_clock::now() - t1).count());
    std::fflush(stdout);
    return written ? 0 : 1;
}

bench::child_run run_copy(const std::filesystem::path& in, const std::filesystem::path& out,
                          orvane::pdf::page_handling pages) {
    return bench::run_in_child([&] { return copy_once(in, out, pages); });
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10'000;
    const int image_kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_copy_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    {
        const std::string bytes = generate(pages, image_kb);
        orvane::base::write_file_atomic(in, bytes);
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));

    const auto kept = run_copy(in, folder / "pages.pdf", orvane::pdf::page_handling::page_parent_only);
    std::printf("read + copy, pages kept   %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", kept.ms,
                kept.peak_kb / 1024, kept.status, bench::megabytes(folder / "pages.pdf"));
    const auto forms = run_copy(in, folder / "forms.pdf", orvane::pdf::page_handling::form_object);
    std::printf("read + copy, forms        %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", forms.ms,
                forms.peak_kb / 1024, forms.status, bench::megabytes(folder / "forms.pdf"));
    const auto q = bench::run({"qpdf", in.string(), (folder / "qpdf.pdf").string()});
    std::printf("qpdf in out               %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", q.ms,
                q.peak_kb / 1024, q.status, bench::megabytes(folder / "qpdf.pdf"));
    const auto check = bench::run({"qpdf", "--check", (folder / "forms.pdf").string()});
    std::printf("qpdf --check of the forms output: exit %d\n", check.status);
    std::filesystem::remove_all(folder);
    return 0;
}
