// Generates a large PDF (default 100,000 pages: 200,000 objects), then times
// the reader on it, classic and with object streams: indexing the file and
// fetching every object once. Prints time and peak memory beside qpdf doing
// comparable work (--show-npages, which also reads the whole index and page
// tree) on the same file.
//
//   reader_bench [pages]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/ports.h"
#include "pdf/object_lookup.h"
#include "pdf/reader_state.h"
#include "pdf/xref_reader.h"

namespace {

std::string generate(int pages) {
    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<long> offsets(static_cast<std::size_t>(2 * pages + 3), 0);
    auto object = [&](int n, const std::string& body) {
        offsets[static_cast<std::size_t>(n)] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    kids.reserve(static_cast<std::size_t>(pages) * 10);
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox [0 0 595 842] /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 2 * i;
        object(page, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
        const std::string content = "0 0 0 1 k 10 10 " + std::to_string(10 + i % 500) + " 20 re f";
        object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    const long xref = static_cast<long>(out.size());
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t n = 1; n < offsets.size(); ++n) {
        std::snprintf(line, sizeof line, "%010ld 00000 n \n", offsets[n]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

struct child_run {
    double ms = 0;
    long peak_kb = 0;
    int status = -1;
};

// Runs a program without a shell and measures its time and peak memory.
child_run run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);  // else the child would print our buffered lines again
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child_run r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.peak_kb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

long own_peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void time_reader(const std::filesystem::path& file, const char* label) {
    using namespace orvane;
    const auto t0 = std::chrono::steady_clock::now();
    pdf::reader_state state;
    state.mb = read_file(file).value_or(std::string{});
    silent_user_port user;
    pdf::blank(state);
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = pdf::read_xref_index(state, user);
    const auto t2 = std::chrono::steady_clock::now();
    std::size_t bytes = 0, found = 0;
    for (const auto& [number, k] : state.index) {
        const auto object = pdf::get_object(state, number, user);
        bytes += object.size();
        found += object.empty() ? 0 : 1;
    }
    const auto t3 = std::chrono::steady_clock::now();
    using ms = std::chrono::duration<double, std::milli>;
    std::printf("%-16s load %8.1f ms  index %8.1f ms  fetch all %8.1f ms  (%s, %zu entries, %zu objects, %zu bytes)"
                "  peak so far %ld MB\n",
                label, ms(t1 - t0).count(), ms(t2 - t1).count(), ms(t3 - t2).count(), ok ? "ok" : "refused",
                state.index.size(), found, bytes, own_peak_kb() / 1024);
    const child_run q = run({"qpdf", "--show-npages", file.string()});
    std::printf("%-16s qpdf --show-npages %8.1f ms  peak %ld MB  exit %d\n", "", q.ms, q.peak_kb / 1024, q.status);
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const auto folder = std::filesystem::temp_directory_path() / ("orvane_reader_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto classic = folder / "classic.pdf";
    const auto packed = folder / "object_streams.pdf";
    const std::string bytes = generate(pages);
    orvane::write_file_atomic(classic, bytes);
    std::printf("%d pages, %d objects, %.1f MB\n", pages, 2 * pages + 2, static_cast<double>(bytes.size()) / (1 << 20));
    time_reader(classic, "classic");
    if (run({"qpdf", "--object-streams=generate", classic.string(), packed.string()}).status <= 3)
        time_reader(packed, "object streams");
    std::filesystem::remove_all(folder);
    return 0;
}
