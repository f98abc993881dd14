#include "pdf/writer/packing_deflater.h"

#include <libdeflate.h>
#include <new>
#include <utility>

namespace orvane::pdf {

namespace {

// libdeflate's level 2, its greedy matcher at its shortest chains: on the streams of
// a rotated 2,000-page file (351 KB of values, 36 KB of table rows) it
// writes 45.7 KB for 15 M instructions, against 48.6 KB for 8 M at level
// 1, and zlib 49.9 KB for 13 M at its level 1 and 46.7 KB for 35 M at its
// default; level 1 leaves a page labels output longer than qpdf's packing
// of the same objects.
constexpr int packing_level = 2;

}  // namespace

packing_deflater::~packing_deflater() {
    if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
}

packing_deflater::packing_deflater(packing_deflater&& other) noexcept
    : compressor_(std::exchange(other.compressor_, nullptr)) {}

packing_deflater& packing_deflater::operator=(packing_deflater&& other) noexcept {
    std::swap(compressor_, other.compressor_);
    return *this;
}

std::string packing_deflater::deflate(std::string_view data) {
    if (compressor_ == nullptr) {
        compressor_ = libdeflate_alloc_compressor(packing_level);
        // It fails only when memory runs out.
        if (compressor_ == nullptr) throw std::bad_alloc();
    }
    std::string out(libdeflate_zlib_compress_bound(compressor_, data.size()), '\0');
    // The bound holds for every input, so the compressor always has room.
    const std::size_t made =
        libdeflate_zlib_compress(compressor_, data.data(), data.size(), out.data(), out.size());
    out.resize(made);
    return out;
}

}  // namespace orvane::pdf
