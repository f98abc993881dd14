// Feeds arbitrary bytes to the LZW decoder: codes beyond the table, missing clear codes and endless streams.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pdf/reader/filters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // A small cap keeps each run quick; the decoder must still stop exactly there.
    constexpr std::size_t cap = 1 << 20;
    const auto r = lzw_decode(input, cap);
    if (r.bytes.size() > cap || r.ok != r.error.empty()) std::abort();
    return 0;
}
