#pragma once
// Steps run by the headless runner (`orvane_bench run WORD LINE job.pdf`),
// each in a process of its own, with the peak memory each held: tests of a
// bound on memory read what a run holds apart from the test's own.

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace orvane::test {

// The headless runner beside the tests in the build.
std::filesystem::path bench_program();

// What a run of the headless runner ended with: its exit status, and its
// peak resident memory in MB (-1 where it could not be run).
struct bench_run {
    int status = -1;
    long megabytes = -1;
};

// `orvane_bench run WORD LINE job.pdf` in each folder given, all started at
// once: how each ended, in the order given.
std::vector<bench_run> bench_peaks(
    const std::vector<std::tuple<std::string, std::string, std::filesystem::path>>& runs);

}  // namespace orvane::test
