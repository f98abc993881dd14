/*
 * Stops a child process partway through its work and judges what it left, using Linux's /proc to
 * see which files it holds open. large_form supplies an input slow enough to interrupt,
 * wait_until_writing polls writes_beside until an output is open, and stop_and_wait sends the
 * signal and reaps the child. left_beside and whole_output_fault then look at the folder. The pid
 * must be a child of the caller that nobody has reaped yet.
 */
#include "support/stopped_runs.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>

#include "generated_pdf.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace fs = std::filesystem;

const fs::path& large_form() {
    // Declared before form, whose initialiser writes into it. Later calls return the same path
    // without generating the file again.
    static const temp_folder dir;
    static const fs::path form = [] {
        const fs::path file = dir / "form.pdf";
        write_bytes(file, bench::generate_form_pdf(large_form_pages, 13, true, true));
        return file;
    }();
    return form;
}

std::vector<std::string> left_beside(const fs::path& dir, const std::vector<std::string>& inputs) {
    std::vector<std::string> left;
    // With an error code, a folder that cannot be read gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    return left;
}

namespace {

// The access mode of descriptor `fd` of process `pid` (O_RDONLY, O_WRONLY,
// O_RDWR), or -1 where it is gone.
int access_mode(pid_t pid, const std::string& fd) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + fd);
    std::string key;
    std::string flags;
    // The flags are octal text: "0100001" masked with O_ACCMODE leaves 1, which is O_WRONLY. A
    // descriptor closed meanwhile gives no words, so the result is -1 and matches no writing mode.
    while (info >> key) {
        if (key == "flags:" && info >> flags)
            return static_cast<int>(std::strtol(flags.c_str(), nullptr, 8)) & O_ACCMODE;
    }
    return -1;
}

}  // namespace

bool writes_beside(pid_t pid, const fs::path& dir, const std::vector<std::string>& inputs) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code lec;
        // An unnamed file reads "/dir/#inode (deleted)": its folder is still the output's.
        const fs::path file = fs::read_symlink(it->path(), lec);
        // A descriptor may close between the listing and this read, hence the skip on error.
        // Folders are compared as text, so dir must be the absolute path as the kernel spells it,
        // without symbolic links or a trailing slash.
        if (lec || file.parent_path() != dir) continue;
        if (std::find(inputs.begin(), inputs.end(), file.filename().string()) != inputs.end()) continue;
        const int mode = access_mode(pid, it->path().filename().string());
        if (mode == O_WRONLY || mode == O_RDWR) return true;
    }
    return false;
}

bool wait_until_writing(pid_t pid, const fs::path& dir, const std::vector<std::string>& inputs,
                        int limit_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < until) {
        if (writes_beside(pid, dir, inputs)) return true;
        // Zeroed because waitid with WNOHANG also returns 0 while the child still runs; si_pid
        // then stays 0 and does not match pid.
        siginfo_t info{};
        // An ended child is left to be reaped by its waiter.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::string whole_output_fault(const fs::path& file, int pages) {
    const std::string info = run_program({"pdfinfo", file.string()}).output;
    const std::size_t at = info.find("Pages:");
    // The 6 skips "Pages:" and atoi skips the blanks after it. Without that line the count is -1,
    // which no real page count equals.
    const int counted = at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    if (counted != pages) return "pdfinfo counts " + std::to_string(counted) + " pages";
    std::ifstream in(file, std::ios::binary);
    // Eight bytes hold the five of "%%EOF" and up to three of line ends after it.
    in.seekg(-8, std::ios::end);
    const std::string tail{std::istreambuf_iterator<char>(in), {}};
    if (tail.find("%%EOF") == std::string::npos) return "no end of file mark";
    const run_result checked = run_program({"qpdf", "--check", file.string()});
    if (checked.exit_code != 0) return "qpdf --check: " + checked.output;
    return {};
}

stop_end stop_and_wait(pid_t pid, int signal) {
    ::kill(pid, signal);
    stop_end end;
    // A child that had already ended but was not reaped still gives its own status here. If
    // waitpid fails, both flags stay false.
    if (::waitpid(pid, &end.status, 0) != pid) return end;
    // A program that catches the signal and exits with 0 counts as finished; one that exits with
    // another status sets neither flag.
    end.finished = WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
    end.by_signal = WIFSIGNALED(end.status) && WTERMSIG(end.status) == signal;
    return end;
}

}  // namespace orvane::test
