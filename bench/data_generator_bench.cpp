// Generates data files of many records with the data generator's engine and
// reshapes them: sequential numbers, unique random numbers, cut-and-stack
// collation and splitting. Each run happens in a child process so that its
// peak memory is its own; the runs are repeated at a tenth of the size to
// show that memory stays flat as the record count grows (only unique random
// numbers keep a set of the values drawn). Beside them, cp copying the file.
//
//   data_generator_bench [records]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_user_port.h"
#include "generated_pdf.h"
#include "tools/data/data_generator/data_generator_files.h"
#include "tools/data/data_generator/data_generator_numbers.h"

namespace {

using orvane::tools::data_generator_settings;

data_generator_settings numbers(std::int64_t records) {
    data_generator_settings s;
    s.start_num = "1";
    s.no_digits = "8";
    s.num_count = std::to_string(records);
    s.num_prefix = "N";
    s.field_name = "number";
    s.every = "0";
    return s;
}

int expect(const std::string& message, const std::string& start) {
    if (message.rfind(start, 0) == 0) return 0;
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

void report(const char* what, std::int64_t records, const bench::child_run& r,
            const std::filesystem::path& out) {
    std::printf("%-34s %9lld  %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", what,
                static_cast<long long>(records), r.ms, r.peak_kb / 1024, r.status,
                out.empty() ? 0.0 : bench::megabytes(out));
}

void run_all(const std::filesystem::path& folder, std::int64_t records) {
    const auto seq = folder / "numbers.txt";
    report("generate sequential", records, bench::run_in_child([&] {
               bench::bench_user_port user;
               orvane::base::random_source random(1);
               return expect(orvane::tools::generate_data(numbers(records), seq, user, random), "Data file");
           }),
           seq);
    const auto uniq = folder / "unique.txt";
    report("generate unique random", records, bench::run_in_child([&] {
               auto s = numbers(records);
               s.start_num = "";
               s.random_numbers = true;
               s.unique = true;
               bench::bench_user_port user;
               orvane::base::random_source random(1);
               return expect(orvane::tools::generate_data(s, uniq, user, random), "Data file");
           }),
           uniq);
    const auto collated = folder / "collated.txt";
    report("collate 4 cards x 250 pages", records, bench::run_in_child([&] {
               data_generator_settings s;
               s.cards_page = "4";
               s.pages_set = "250";
               s.page_wise = true;
               bench::bench_user_port user(true);
               return expect(orvane::tools::collate_data(s, seq, collated, user), "Data file");
           }),
           collated);
    report("split 10000 per file", records, bench::run_in_child([&] {
               data_generator_settings s;
               s.per_file = "10000";
               bench::bench_user_port user(true);
               return expect(orvane::tools::split_file(s, seq, user), "numbers.txt split");
           }),
           {});
    const auto copy = folder / "copy.txt";
    report("cp", records, bench::run({"cp", seq.string(), copy.string()}), copy);
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t records = argc > 1 ? std::max(10LL, std::atoll(argv[1])) : 1'000'000;
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvane_data_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%-34s %9s\n", "", "records");
    run_all(folder, records / 10);
    run_all(folder, records);
    std::filesystem::remove_all(folder);
    return 0;
}
