#pragma once
// Runs stopped from outside, as a job queue cancels one: a program given a
// long filled form is sent a signal while it reads or writes, and what it
// left beside its inputs is judged. The headless runner's test and the
// windows' test share these, so both hold a stopped run to one rule.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvane::test {

// The pages of large_form().
constexpr int large_form_pages = 2'000;

// A form of large_form_pages pages of 13 filled fields each (some 10 MB),
// written once in a folder of its own that lasts as long as the process:
// the sanitizer build reads it for most of a second and writes its output
// for several, so a signal lands while it reads or while it writes.
const std::filesystem::path& large_form();

// The names of the files in `dir` other than `inputs`, sorted.
std::vector<std::string> left_beside(const std::filesystem::path& dir,
                                     const std::vector<std::string>& inputs);

// Whether process `pid` has a file in `dir` other than `inputs` open for
// writing: its output, named or not yet (an unnamed file shows there too).
bool writes_beside(pid_t pid, const std::filesystem::path& dir, const std::vector<std::string>& inputs);

// Waits up to `limit_ms` until `pid` writes beside its inputs; false where
// it never did, or ended first.
bool wait_until_writing(pid_t pid, const std::filesystem::path& dir, const std::vector<std::string>& inputs,
                        int limit_ms);

// What is wrong with `file` as a whole output of `pages` pages (pdfinfo's
// count, the end of file mark, qpdf --check); empty where nothing is.
std::string whole_output_fault(const std::filesystem::path& file, int pages);

// How a stopped program ended.
struct stop_end {
    bool finished = false;   // it had ended by itself, with status 0
    bool by_signal = false;  // it ended by the signal it was sent, the default way
    int status = 0;          // as waitpid gives it
};

// Sends `signal` to `pid` and waits for it to end.
stop_end stop_and_wait(pid_t pid, int signal);

}  // namespace orvane::test
