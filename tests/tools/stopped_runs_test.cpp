// A run stopped from outside, as a job queue cancels one: the headless
// runner, given a long filled form, is sent SIGINT, SIGTERM or SIGKILL
// while it reads and writes. Nothing is left beside the output but the
// inputs and, where the run got so far, the whole output; a part file that
// a dead run left on a file system that cannot write unnamed files is
// cleared by the next output to the same target, and is never listed.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "generated_pdf.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

fs::path bench_program() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench" / "orvane_bench";
}

// The 20,000-page form of 13 fields a page (some 70 MB), written once.
const fs::path& large_form() {
    static const test::temp_folder dir;
    static const fs::path form = [] {
        const fs::path file = dir / "form.pdf";
        test::write_bytes(file, bench::generate_form_pdf(2'000, 13, true, true));
        return file;
    }();
    return form;
}

struct stopped_run {
    const char* word;
    int files;  // combine takes the form and a copy of it
    int signal;
    int after_ms;
    // The part file is named from the start, as on a file system that
    // makes no unnamed files: the signal's handler must remove it.
    bool named;
};

// The last bytes of `file`.
std::string tail_of(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    const auto size = static_cast<std::streamoff>(fs::file_size(file));
    in.seekg(std::max<std::streamoff>(0, size - static_cast<std::streamoff>(bytes)));
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pages pdfinfo counts in `file`, or -1.
int pages_of(const fs::path& file) {
    const std::string info = test::run_program({"pdfinfo", file.string()}).output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The files in `dir` other than `inputs`.
std::vector<std::string> left_beside(const fs::path& dir, const std::vector<std::string>& inputs) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) left.push_back(name);
    }
    return left;
}

class stopped_runs : public testing::TestWithParam<stopped_run> {};

TEST_P(stopped_runs, leave_nothing_beside_the_inputs_but_a_whole_output) {
    const stopped_run& r = GetParam();
    ASSERT_TRUE(fs::exists(bench_program())) << bench_program();
    test::temp_folder dir;
    std::vector<std::string> inputs;
    for (int k = 0; k < r.files; ++k) {
        inputs.push_back(k == 0 ? "job.pdf" : "copy_of_job.pdf");
        fs::create_hard_link(large_form(), dir / inputs.back());
    }
    const std::string program = bench_program().string();
    std::vector<const char*> argv = {program.c_str(), "run", r.word, ""};
    for (const std::string& in : inputs) argv.push_back(in.c_str());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).substr(0, 19) != "ORVANE_NAMED_PARTS=") environment.emplace_back(*e);
    if (r.named) environment.emplace_back("ORVANE_NAMED_PARTS=1");
    std::vector<const char*> envp;
    for (const std::string& e : environment) envp.push_back(e.c_str());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(program.c_str(), const_cast<char* const*>(argv.data()),
                 const_cast<char* const*>(envp.data()));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(r.after_ms));
    // Whether the run was writing its output under a name when it was sent the signal.
    const bool writing = !left_beside(dir.path(), inputs).empty();
    ::kill(child, r.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Stopped by the signal it was sent, the ordinary way, or done before it.
    EXPECT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == r.signal)) << status;
    // The input is large enough that the run is still going at the signal.
    if (r.after_ms == 300) EXPECT_FALSE(finished) << "the input is read and written too fast";

    std::vector<std::string> left = left_beside(dir.path(), inputs);
    if (r.signal == SIGKILL && r.named && writing) {
        // Nothing removes a named part file at SIGKILL: it is listed by no
        // folder listing, and the next output to its target removes it.
        ASSERT_EQ(left.size(), 1u);
        const std::string part = left.front();
        ASSERT_TRUE(base::is_part_file_name(part)) << part;
        EXPECT_EQ(base::list_files(dir.path()), inputs);
        base::atomic_output next(dir / part.substr(1, part.rfind(".part") - 1));
        next.abandon();
        left = left_beside(dir.path(), inputs);
    }
    ASSERT_LE(left.size(), 1u) << left.front() << " and " << left.back();
    if (finished) ASSERT_EQ(left.size(), 1u);
    if (left.empty()) return;
    // What is there is the output, whole.
    const fs::path out = dir / left.front();
    EXPECT_EQ(out.extension(), ".pdf") << left.front();
    EXPECT_EQ(pages_of(out), 2'000 * r.files) << left.front();
    EXPECT_NE(tail_of(out, 8).find("%%EOF"), std::string::npos) << left.front();
}

std::vector<stopped_run> stopped_run_table() {
    std::vector<stopped_run> runs;
    for (const bool named : {false, true})
        for (const auto& [word, files] : {std::pair{"rotate", 1}, std::pair{"combine", 2}})
            for (const int signal : {SIGINT, SIGTERM})
                for (const int after_ms : {300, 700}) runs.push_back({word, files, signal, after_ms, named});
    runs.push_back({"rotate", 1, SIGKILL, 700, false});
    runs.push_back({"rotate", 1, SIGKILL, 700, true});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(headless_runner, stopped_runs, testing::ValuesIn(stopped_run_table()),
                         [](const testing::TestParamInfo<stopped_run>& info) {
                             const stopped_run& r = info.param;
                             return std::string(r.word) + "_" +
                                    (r.signal == SIGINT    ? "sigint"
                                     : r.signal == SIGTERM ? "sigterm"
                                                           : "sigkill") +
                                    "_" + std::to_string(r.after_ms) + "ms" + (r.named ? "_named" : "");
                         });

}  // namespace
}  // namespace orvane
