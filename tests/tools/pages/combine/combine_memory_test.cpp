// What a combine of many large inputs holds in memory at once: each input
// past the size from which a file is mapped is let go of once its pages
// are made and written, so the run's peak does not grow by the sum of its
// inputs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "generated_pdf.h"
#include "support/pdf_tools.h"
#include "tools/pages/combine/combine_engine.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The process's peak memory in KB since it was last reset; the reset sets
// it to what the process holds now. 0 where the system tells neither.
std::size_t peak_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
    return 0;
}

bool reset_peak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

TEST(combine_memory, each_mapped_input_is_let_go_of_once_its_pages_are_written) {
    test::temp_folder folder;
    // About 34 MB each, of pages of 1 MB images: mapped, not read into memory.
    const std::string bytes = bench::generate_image_pdf(34, 1024);
    constexpr int count = 8;
    std::vector<fs::path> inputs;
    for (int i = 0; i < count; ++i) {
        inputs.push_back(folder / ("c" + std::to_string(i) + ".pdf"));
        test::write_bytes(inputs.back(), bytes);
    }
    const auto mapped = base::map_file(inputs.front());
    ASSERT_TRUE(mapped);
    // A file system that takes no lease (an overlay) reads every input
    // into memory, which the run holds whole.
    if (!mapped->follows_file()) GTEST_SKIP() << "no lease on this file system";
    if (!reset_peak() || peak_kb() == 0) GTEST_SKIP() << "no peak memory to read";
    const std::size_t before = peak_kb();
    combine_settings settings;
    combine_file_list list;
    list.add_chosen(inputs, false);
    base::silent_user_port user;
    ASSERT_TRUE(run_combine(settings, list, user).ok);
    EXPECT_QPDF_CHECK_OK(folder / "c0_Combined.pdf");
    const std::size_t grown_kb = peak_kb() - before;
    // Held to the end, the inputs' pages read would be all of them, some
    // 270 MB; let go of one after another, a few inputs' worth at most.
    EXPECT_LT(grown_kb, count * bytes.size() / 1024 / 3);
}

}  // namespace
}  // namespace orvane
