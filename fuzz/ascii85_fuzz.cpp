// Feeds arbitrary bytes to both ASCII85 decoders, and checks that both encoders round-trip them.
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
    for (const auto& r : {ascii85_decode(input, cap), ascii85_decode_old(input, cap)}) {
        if (r.bytes.size() > cap || r.ok != r.error.empty()) std::abort();
    }
    if (ascii85_decode(ascii85_encode(input)).bytes != input) std::abort();
    if (ascii85_decode_old(ascii85_encode_old(input)).bytes != input) std::abort();
    return 0;
}
