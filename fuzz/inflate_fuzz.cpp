// Feeds arbitrary bytes to inflate: damaged zlib data must end as a failure value.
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
    const auto r = inflate(input, cap);
    if (r.bytes.size() > cap || r.ok != r.error.empty()) std::abort();
    return 0;
}
