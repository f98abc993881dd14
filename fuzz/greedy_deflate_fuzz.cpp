// Compresses arbitrary bytes with the one-look-up compressor: zlib's own
// inflater must give them back whole, from a stream no longer than stored
// blocks make it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <zlib.h>

#include "pdf/reader/filters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string packed = orvane::pdf::greedy_deflate(input);
    if (packed.size() > size + 5 * (size / 65535 + 1) + 6) std::abort();
    std::string back(size + 1, '\0');
    uLongf got = static_cast<uLongf>(back.size());
    const int ret =
        uncompress(reinterpret_cast<Bytef*>(back.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size()));
    if (ret != Z_OK || got != size || std::memcmp(back.data(), data, size) != 0) std::abort();
    return 0;
}
