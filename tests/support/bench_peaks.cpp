#include "support/bench_peaks.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "support/pdf_tools.h"

namespace orvane::test {

std::filesystem::path bench_program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench" /
           "orvane_bench";
}

// Each run's peak is its own count as its parent read it when it ended.
// The parent is GNU time, a small process: a child of this one would count the test's
// own memory, which a fork and an exec keep in the count. The sanitizer's
// quarantine of freed memory, which no build outside the tests holds, is
// turned off.
std::vector<bench_run> bench_peaks(
    const std::vector<std::tuple<std::string, std::string, std::filesystem::path>>& runs) {
    const std::string program = bench_program().string();
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(given ? given : "") + (given && *given ? ":" : "") +
                                "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    std::vector<pid_t> children;
    for (const auto& [word, line, folder] : runs) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            ::execl("/usr/bin/time", "/usr/bin/time", "-f", "%M", "-o", "peak.txt", program.c_str(), "run",
                    word.c_str(), line.c_str(), "job.pdf", nullptr);
            ::_exit(127);
        }
        children.push_back(child);
    }
    std::vector<bench_run> peaks;
    for (std::size_t k = 0; k < children.size(); ++k) {
        int status = 0;
        bench_run run;
        if (children[k] >= 0 && ::waitpid(children[k], &status, 0) == children[k] && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
            // GNU time writes a line of its own before the peak when the run failed.
            const std::string said = test::read_bytes(std::get<2>(runs[k]) / "peak.txt");
            const std::size_t last = said.find_last_of("\n", said.size() >= 2 ? said.size() - 2 : 0);
            const std::string kilobytes = last == std::string::npos ? said : said.substr(last + 1);
            if (!kilobytes.empty() && std::isdigit(static_cast<unsigned char>(kilobytes[0])))
                run.megabytes = std::atol(kilobytes.c_str()) / 1024;
        }
        peaks.push_back(run);
    }
    return peaks;
}

}  // namespace orvane::test
