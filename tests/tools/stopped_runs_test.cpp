// A run stopped from outside, as a job queue cancels one: the headless
// runner, given a long filled form, is sent SIGINT, SIGTERM or SIGKILL
// while it reads or writes. Nothing is left beside the output but the
// inputs and, where the run got so far, the whole output; a part file that
// a dead run left on a file system that cannot write unnamed files is
// cleared by the next output to the same target, and is never listed.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/stopped_runs.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

fs::path bench_program() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench" / "orvane_bench";
}

struct stopped_run {
    const char* word;
    int files;  // combine takes the form and a copy of it
    int signal;
    int after_ms;
    // The time counts from the moment the run is seen writing its output,
    // not from its start: the signal lands while it writes, however fast
    // it read.
    bool into_write;
    // The part file is named from the start, as on a file system that
    // makes no unnamed files: the signal's handler must remove it.
    bool named;
};

// Starts the headless runner on `inputs` in `dir`, with the part files
// named from the start where `named`.
pid_t start_run(const fs::path& dir, const char* word, const std::vector<std::string>& inputs, bool named) {
    const std::string program = bench_program().string();
    std::vector<const char*> argv = {program.c_str(), "run", word, ""};
    for (const std::string& in : inputs) argv.push_back(in.c_str());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ORVANE_NAMED_PARTS=", 19) != 0) environment.emplace_back(*e);
    if (named) environment.emplace_back("ORVANE_NAMED_PARTS=1");
    std::vector<const char*> envp;
    for (const std::string& e : environment) envp.push_back(e.c_str());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(program.c_str(), const_cast<char* const*>(argv.data()),
                 const_cast<char* const*>(envp.data()));
        ::_exit(127);
    }
    return child;
}

class stopped_runs : public testing::TestWithParam<stopped_run> {};

TEST_P(stopped_runs, leave_nothing_beside_the_inputs_but_a_whole_output) {
    const stopped_run& r = GetParam();
    ASSERT_TRUE(fs::exists(bench_program())) << bench_program();
    test::temp_folder dir;
    std::vector<std::string> inputs;
    for (int k = 0; k < r.files; ++k) {
        inputs.push_back(k == 0 ? "job.pdf" : "copy_of_job.pdf");
        fs::create_hard_link(test::large_form(), dir / inputs.back());
    }
    const pid_t child = start_run(dir.path(), r.word, inputs, r.named);
    ASSERT_GT(child, 0);
    if (r.into_write) {
        const bool began = test::wait_until_writing(child, dir.path(), inputs, 60'000);
        if (!began) test::stop_and_wait(child, SIGKILL);
        ASSERT_TRUE(began) << "the run never wrote its output";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(r.after_ms));
    const bool writing = test::writes_beside(child, dir.path(), inputs);
    const test::stop_end end = test::stop_and_wait(child, r.signal);
    // Stopped by the signal it was sent, the ordinary way, or done before it.
    EXPECT_TRUE(end.finished || end.by_signal) << end.status;
    // The input is large enough that the run is still reading at the first
    // signal from its start, and writes for far longer than the signals into the write.
    if (r.into_write || r.after_ms == 300)
        EXPECT_FALSE(end.finished) << "the input is read and written too fast";
    if (r.into_write) EXPECT_TRUE(writing || end.finished) << "nothing was being written";

    std::vector<std::string> left = test::left_beside(dir.path(), inputs);
    if (r.signal == SIGKILL && r.named) {
        // Nothing removes a named part file at SIGKILL: it is listed by no
        // folder listing, and the next output to its target removes it.
        ASSERT_EQ(left.size(), 1u);
        const std::string part = left.front();
        ASSERT_TRUE(base::is_part_file_name(part)) << part;
        EXPECT_EQ(base::list_files(dir.path()), inputs);
        base::atomic_output next(dir / part.substr(1, part.rfind(".part") - 1));
        next.abandon();
        left = test::left_beside(dir.path(), inputs);
    }
    ASSERT_LE(left.size(), 1u) << left.front() << " and " << left.back();
    if (end.finished) ASSERT_EQ(left.size(), 1u);
    if (left.empty()) return;
    // What is there is the output, whole.
    EXPECT_EQ(fs::path(left.front()).extension(), ".pdf") << left.front();
    EXPECT_EQ(test::whole_output_fault(dir / left.front(), test::large_form_pages * r.files), "")
        << left.front();
}

std::vector<stopped_run> stopped_run_table() {
    std::vector<stopped_run> runs;
    for (const bool named : {false, true})
        for (const auto& [word, files] : {std::pair{"rotate", 1}, std::pair{"combine", 2}})
            for (const int signal : {SIGINT, SIGTERM}) {
                for (const int after_ms : {300, 700})
                    runs.push_back({word, files, signal, after_ms, false, named});
                runs.push_back({word, files, signal, 300, true, named});
            }
    runs.push_back({"rotate", 1, SIGKILL, 300, true, false});
    runs.push_back({"rotate", 1, SIGKILL, 300, true, true});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(headless_runner, stopped_runs, testing::ValuesIn(stopped_run_table()),
                         [](const testing::TestParamInfo<stopped_run>& info) {
                             const stopped_run& r = info.param;
                             return std::string(r.word) + "_" +
                                    (r.signal == SIGINT    ? "sigint"
                                     : r.signal == SIGTERM ? "sigterm"
                                                           : "sigkill") +
                                    "_" + std::to_string(r.after_ms) + "ms" +
                                    (r.into_write ? "_into_write" : "") + (r.named ? "_named" : "");
                         });

}  // namespace
}  // namespace orvane
