// Feeds arbitrary bytes to the data-file reader as a whole data file: the
// lines read from memory and from a file on disk (the variable data
// window's loading, with and without a heading), each record split into its
// fields. Both readings must give the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "base/ports.h"
#include "data_files/data_file.h"
#include "data_files/loaded_data_file.h"

namespace {

// One scratch file per process, removed when the process ends.
std::filesystem::path scratch_name() {
    return std::filesystem::temp_directory_path() /
           ("orvane_data_file_fuzz_" + std::to_string(::getpid()) + ".txt");
}

const std::filesystem::path& scratch_file() {
    static const std::filesystem::path file = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(scratch_name(), ignored);
        });
        return scratch_name();
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::data_files;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> in_memory;
    line_source text;
    text.open_text(bytes);
    std::string line;
    while (text.read_line(line)) {
        for (const std::string_view field : split_fields(line)) (void)field;
        (void)first_field(line);
        in_memory.push_back(line);
    }

    std::FILE* out = std::fopen(scratch_file().c_str(), "wb");
    if (out == nullptr) return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) return 0;
    const file_lines from_file = read_lines(scratch_file());
    if (from_file.status.ok && from_file.lines != in_memory) std::abort();

    // The heading question is answered as the input's first byte says.
    orvane::base::silent_user_port user(!bytes.empty() && (static_cast<unsigned char>(bytes[0]) & 1) != 0);
    loaded_data_file loaded;
    (void)load_data_file(loaded, scratch_file(), user);
    if (loaded.datacount != static_cast<int>(loaded.filedata.size())) std::abort();
    (void)field_list(loaded);
    clear_data_file(loaded);
    return 0;
}
