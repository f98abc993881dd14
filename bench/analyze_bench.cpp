// The benchmark driver. Commands:
//
//   analyze_bench analyze FILE...
//       Runs the canonical analysis on each file and prints one line per
//       file: path, page count, first page's box, milliseconds, and "ok" or
//       the refusal message, tab-separated. A bad file never stops the run.
//
//   analyze_bench analyze-generated PAGES...
//       Generates a file of each page count, analyses it and prints the time
//       beside `qpdf --show-npages` on the same file, so that the growth with
//       the page count can be read off.
//
//   analyze_bench inventory FILE...
//       Reads each file as the analysis window does and lists its images and
//       fonts (Get Images Info, Get Font Info): path, image rows, font rows,
//       a checksum of every row's text, milliseconds of the two lists.
//
//   analyze_bench inventory-form PAGES FIELDS
//       The same on a generated filled form (forms_bench's file).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/ports.h"
#include "bench_user_port.h"
#include "generated_pdf.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "tools/inspect/pdf_info/pdf_info.h"

namespace {

struct analysis {
    bool ok = false;
    std::size_t pages = 0;
    std::string first_box, message;
    double ms = 0;
};

analysis analyze_bytes(std::string bytes) {
    using namespace orvane;
    analysis a;
    pdf::reader_state state;
    bench::bench_user_port user;  // its first message fills the refusal column
    const auto t0 = std::chrono::steady_clock::now();
    state.mb = std::move(bytes);
    pdf::blank(state);
    a.ok = pdf::analyze(state, user);
    a.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    a.pages = state.pages.size();
    a.first_box = state.page_dim.empty() ? "" : state.page_dim.front().text();
    a.message = a.ok ? "ok" : user.first_message;
    return a;
}

int analyze_files(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        const auto bytes = orvane::base::read_file(argv[i]);
        const analysis a = bytes ? analyze_bytes(*bytes) : analysis{false, 0, "", "Cannot read the file.", 0};
        std::printf("%s\t%zu\t%s\t%.1f\t%s\n", argv[i], a.pages, a.first_box.c_str(), a.ms,
                    a.message.c_str());
    }
    return 0;
}

int analyze_generated(int argc, char** argv) {
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("pages\tanalyze ms\tms per 1000 pages\tqpdf --show-npages ms\n");
    for (int i = 2; i < argc; ++i) {
        const int pages = std::max(1, std::atoi(argv[i]));
        const std::string bytes = bench::generate_pdf(pages);
        const auto file = folder / ("generated_" + std::to_string(pages) + ".pdf");
        orvane::base::write_file_atomic(file, bytes);
        const analysis a = analyze_bytes(bytes);
        const bench::child_run q = bench::run({"qpdf", "--show-npages", file.string()});
        std::printf("%d\t%.1f\t%.2f\t%.1f\t%s\n", pages, a.ms, a.ms * 1000.0 / pages, q.ms,
                    a.message.c_str());
    }
    std::filesystem::remove_all(folder);
    return 0;
}

// FNV-1a over the rows, so that two builds' lists can be told apart by one
// number.
void mix(std::uint64_t& hash, std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash = (hash ^ 0xff) * 1099511628211ull;
}

void inventory_of(const char* label, std::string bytes) {
    using namespace orvane;
    pdf::reader_state state;
    state.options = inspect::analysis_options();
    bench::bench_user_port user;
    state.mb = std::move(bytes);
    pdf::blank(state);
    if (!inspect::read_document(state, user).read) {
        std::printf("%s\t\t\t\t\t%s\n", label, user.first_message.c_str());
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const inspect::image_list images = inspect::list_images(state, user);
    const std::vector<inspect::font_row> fonts = inspect::list_fonts(state, user);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& r : images.rows) {
        for (const std::string* t : {&r.number, &r.colour_space, &r.width, &r.height, &r.pages})
            mix(hash, *t);
    }
    for (const auto& r : fonts) {
        mix(hash, r.number);
        mix(hash, r.name);
    }
    std::printf("%s\t%zu\t%zu\t%016llx\t%.1f\n", label, images.rows.size(), fonts.size(),
                static_cast<unsigned long long>(hash), ms);
}

int inventory_files(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        auto bytes = orvane::base::read_file(argv[i]);
        if (!bytes) {
            std::printf("%s\t\t\t\t\tCannot read the file.\n", argv[i]);
            continue;
        }
        inventory_of(argv[i], std::move(*bytes));
    }
    return 0;
}

int inventory_form(int argc, char** argv) {
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2'000;
    const int fields = argc > 3 ? std::max(2, std::atoi(argv[3])) : 26;
    inventory_of("generated form", bench::generate_form_pdf(pages, fields, true));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "analyze") return analyze_files(argc, argv);
    if (command == "analyze-generated") return analyze_generated(argc, argv);
    if (command == "inventory") return inventory_files(argc, argv);
    if (command == "inventory-form") return inventory_form(argc, argv);
    std::fprintf(
        stderr,
        "usage: analyze_bench analyze FILE...\n       analyze_bench analyze-generated PAGES...\n"
        "       analyze_bench inventory FILE...\n       analyze_bench inventory-form PAGES FIELDS\n");
    return 2;
}
