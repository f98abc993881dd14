// What an input costs a run by the way it is read: one file rotated by its
// owner (leased), by another user (no lease: the run in a child as
// `nobody`, which needs root) and while another program holds it open for
// writing (no lease), beside a `cp` of the file; and combine of 2, 10 and
// 50 inputs either side of the size from which a leased input is mapped
// (32 MB). Each run happens in a child process so that its peak memory is
// its own; each figure is the median of `runs` runs.
//
//   input_copy_bench [runs] [sizes in MB, e.g. 30,200,1024] [combine sizes, e.g. 31,34]
#include <fcntl.h>
#include <grp.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "bench_step.h"
#include "combine_run.h"
#include "generated_pdf.h"

namespace {

namespace fs = std::filesystem;

constexpr int name_width = 44;

std::vector<int> numbers(const char* text, std::vector<int> otherwise) {
    if (text == nullptr) return otherwise;
    std::vector<int> read;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) read.push_back(std::atoi(item.c_str()));
    return read;
}

// A file of about `megabytes` MB: pages of 1 MB images.
std::string input_of(int megabytes) { return bench::generate_image_pdf(std::max(1, megabytes), 1024); }

bool as_nobody() {
    constexpr uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
           ::setresuid(nobody, nobody, nobody) == 0;
}

void line(const std::string& what, const bench::median_run& r) {
    std::printf("%-*s %9.1f ms  peak %7.1f MB  exit %d\n", name_width, what.c_str(), r.ms, r.peak_mb,
                r.status);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const auto sizes = numbers(argc > 2 ? argv[2] : nullptr, {30, 200});
    const auto combine_sizes = numbers(argc > 3 ? argv[3] : nullptr, {31, 34});
    const fs::path folder =
        fs::temp_directory_path() / ("orvane_input_copy_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);

    for (const int megabytes : sizes) {
        const fs::path in = folder / ("in" + std::to_string(megabytes) + ".pdf");
        orvane::base::write_file_atomic(in, input_of(megabytes));
        fs::permissions(in, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
        const fs::path out = folder / ("in" + std::to_string(megabytes) + "_rotated.pdf");
        std::printf("\nrotate, %.1f MB\n", bench::megabytes(in));
        const auto rotate = [&] { return bench::run_step("rotate", "", in); };
        line("owner (leased)", bench::median_of(runs, out, [&] { return bench::run_in_child(rotate); }));
        if (::geteuid() == 0) {
            line("another user (no lease)", bench::median_of(runs, out, [&] {
                     return bench::run_in_child([&] { return as_nobody() ? rotate() : 9; });
                 }));
        }
        const int writer = ::open(in.c_str(), O_WRONLY);
        line("held open for writing (no lease)",
             bench::median_of(runs, out, [&] { return bench::run_in_child(rotate); }));
        if (writer >= 0) ::close(writer);
        const fs::path copied = folder / "cp.pdf";
        line("cp of the file", bench::median_of(runs, copied, [&] {
                 return bench::run({"cp", in.string(), copied.string()});
             }));
        fs::remove(in);
        fs::remove(out);
        fs::remove(copied);
    }

    for (const int megabytes : combine_sizes) {
        const std::string bytes = input_of(megabytes);
        for (const int count : {2, 10, 50}) {
            std::vector<fs::path> inputs;
            for (int i = 0; i < count; ++i) {
                inputs.push_back(folder / ("c" + std::to_string(i) + ".pdf"));
                orvane::base::write_file_atomic(inputs.back(), bytes);
            }
            const fs::path out = folder / "c0_Combined.pdf";
            const auto r = bench::median_of(runs, out, [&] { return bench::combine_in_child(inputs); });
            std::printf("%-*s %9.1f ms  peak %7.1f MB  exit %d  (inputs %.1f MB each)\n", name_width,
                        ("combine " + std::to_string(count) + " inputs").c_str(), r.ms, r.peak_mb, r.status,
                        bench::megabytes(inputs.front()));
            for (const auto& in : inputs) fs::remove(in);
            fs::remove(out);
        }
    }
    fs::remove_all(folder);
    return 0;
}
