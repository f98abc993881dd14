// Compresses arbitrary bytes with the one-look-up compressor, alone and
// after a first stream whose codes it keeps: zlib's own inflater must give
// them back whole, from a stream no longer than stored blocks make it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <zlib.h>

#include "pdf/reader/filters.h"

namespace {

void expect_back(const std::string& packed, std::string_view input) {
    if (packed.size() > input.size() + 5 * (input.size() / 65535 + 1) + 6) std::abort();
    std::string back(input.size() + 1, '\0');
    uLongf got = static_cast<uLongf>(back.size());
    const int ret =
        uncompress(reinterpret_cast<Bytef*>(back.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size()));
    if (ret != Z_OK || got != input.size() || std::memcmp(back.data(), input.data(), input.size()) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    expect_back(orvane::pdf::greedy_deflate(input), input);
    // The first half's codes kept, then the second half and the whole.
    orvane::pdf::greedy_compressor compressor;
    const std::string_view first = input.substr(0, size / 2), second = input.substr(size / 2);
    expect_back(compressor.deflate(first), first);
    expect_back(compressor.deflate(second), second);
    expect_back(compressor.deflate(input), input);
    return 0;
}
