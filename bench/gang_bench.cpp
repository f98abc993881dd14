// Generates a large PDF (default 2,000 A4 pages, each with its own content
// stream), then times a gang-up Front & Back run on it: the reader's
// analysis plus the front and the back file, height-wise, from one reader
// state. A second file of as many pages in a dozen sizes is ganged
// single-sided in each packing, where the run lays the sheet out both ways
// round. The runs happen in a child process so that their peak memory is
// their own. Beside them, qpdf doing comparable work: copying the pages into
// a new file.
//
//   gang_bench [pages]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "pdf/reader/page_reader.h"
#include "tools/imposition/gang/gang_engine.h"

namespace {

// Reads `in` as gang reads it; false when it cannot.
bool read_for_gang(const std::filesystem::path& in, orvane::pdf::reader_state& reader,
                   orvane::base::user_port& user) {
    using namespace orvane;
    reader.options = gang_reader_options();
    auto bytes = base::read_file(in);
    if (!bytes) return false;
    reader.mb = std::move(*bytes);
    pdf::blank(reader);
    return pdf::analyze(reader, user);
}

int gang_once(const std::filesystem::path& in) {
    using namespace orvane;
    pdf::reader_state reader;
    bench::bench_user_port user(true);
    if (!read_for_gang(in, reader, user)) return 2;
    gang_settings s;
    s.frontback = true;
    s.sh_wd = "1000", s.sh_ht = "700", s.prt_wd = "990", s.prt_ht = "690";
    bool warn = false;
    const auto front = write_gang_file(reader, in, s, geometry::unit::mm, gang_side::front, {}, user, warn);
    const auto back = write_gang_file(reader, in, s, geometry::unit::mm, gang_side::back, {}, user, warn);
    return front.written && back.written ? 0 : 1;
}

// Each page its own box: cards, postcards, A6 and A5 both ways round, DL
// and a few odd sizes, in a fixed order.
std::string mixed_pdf(int pages) {
    static const char* const boxes[] = {"[0 0 255.12 155.91]", "[0 0 155.91 255.12]", "[0 0 297.64 419.53]",
                                        "[0 0 419.53 297.64]", "[0 0 419.53 595.28]", "[0 0 280.63 595.28]",
                                        "[0 0 288 432]",       "[0 0 141.73 141.73]", "[0 0 340.16 226.77]",
                                        "[0 0 595.28 419.53]", "[0 0 113.39 680.31]", "[0 0 255.12 141.73]"};
    bench::classic_pdf pdf(2 * pages + 2);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 2 * i;
        pdf.object(page, std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") +
                             boxes[(i * 7 + i / 12) % 12] + " /Contents " + std::to_string(page + 1) +
                             " 0 R >>");
        const std::string content = "0 0 0 1 k 10 10 " + std::to_string(10 + i % 100) + " 20 re f";
        pdf.object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                 "\nendstream");
    }
    return pdf.finish();
}

int gang_mixed(const std::filesystem::path& in) {
    using namespace orvane;
    pdf::reader_state reader;
    bench::bench_user_port user(true);
    if (!read_for_gang(in, reader, user)) return 2;
    bool warn = false;
    for (const gang_type type : {gang_type::height_wise, gang_type::width_wise, gang_type::size_wise}) {
        gang_settings s;
        s.type = type;
        s.color_strip = true;
        s.xg = s.yg = "3";
        if (!write_gang_file(reader, in, s, geometry::unit::mm, gang_side::front, {}, user, warn).written)
            return 1;
    }
    return 0;
}

using bench::report;

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_gang_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "in.pdf";
    if (!orvane::base::write_file_atomic(in, bench::generate_pdf(pages)).ok) {
        std::printf("could not write %s\n", in.string().c_str());
        return 1;
    }
    std::printf("%d pages, %.1f MB\n", pages, bench::megabytes(in));
    const auto front = folder / "in_gang_height_front.pdf";
    const auto back = folder / "in_gang_height_back.pdf";
    report("read + front and back", bench::run_in_child([&] { return gang_once(in); }), back);
    const auto mixed = folder / "mixed.pdf";
    if (!orvane::base::write_file_atomic(mixed, mixed_pdf(pages)).ok) {
        std::printf("could not write %s\n", mixed.string().c_str());
        return 1;
    }
    std::printf("%d mixed pages, %.1f MB\n", pages, bench::megabytes(mixed));
    report("mixed: read + three packings", bench::run_in_child([&] { return gang_mixed(mixed); }),
           folder / "mixed_gang_size.pdf");
    const auto copied = folder / "qpdf_pages.pdf";
    report("qpdf --empty --pages in",
           bench::run({"qpdf", "--empty", "--pages", in.string(), "--", copied.string()}), copied);
    for (const auto& f : {front, back, folder / "mixed_gang_height.pdf", folder / "mixed_gang_width.pdf",
                          folder / "mixed_gang_size.pdf"}) {
        const auto check = bench::run({"qpdf", "--check", f.string()});
        std::printf("qpdf --check of %s: exit %d\n", f.filename().string().c_str(), check.status);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
