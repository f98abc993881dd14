// The compressor of what a packed output adds beside its pages: its object
// streams and its cross-reference stream.
#pragma once

#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace orvane::pdf {

// zlib data (header, deflate blocks, Adler-32), for "/Filter /FlateDecode",
// made by libdeflate: on the object streams of a packed output it writes
// shorter streams than zlib's quick levels for less work. One compressor
// serves every stream of an output, set up at its first stream: setting it
// up takes longer than compressing a stream of a few kilobytes.
class packing_deflater {
public:
    packing_deflater() = default;
    ~packing_deflater();
    packing_deflater(const packing_deflater&) = delete;
    packing_deflater& operator=(const packing_deflater&) = delete;
    packing_deflater(packing_deflater&& other) noexcept;
    packing_deflater& operator=(packing_deflater&& other) noexcept;

    std::string deflate(std::string_view data);

private:
    libdeflate_compressor* compressor_ = nullptr;
};

}  // namespace orvane::pdf
