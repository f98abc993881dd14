#pragma once
// The values of a long list whose entries repeat a few of them (a layout's
// pages placed by a handful of matrices): each distinct value is kept once,
// and an entry holds its index. The last few values kept are looked through,
// newest first, and a value met anew is kept; the numbers are compared as
// they are held (bit for bit, so -0 and 0 stay apart), so a value read back
// is the one noted.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane::base {

// Whether two numbers are held as the same bits.
inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// `Same` tells whether two values are one (same_bits on each number).
template <class T, class Same>
class repeated_values {
public:
    // The index of `value`, kept now if none of the last few is it.
    std::uint32_t index_of(const T& value) {
        constexpr std::size_t recent = 64;
        const std::size_t from = values_.size() > recent ? values_.size() - recent : 0;
        for (std::size_t k = values_.size(); k > from; --k)
            if (Same()(values_[k - 1], value)) return static_cast<std::uint32_t>(k - 1);
        values_.push_back(value);
        return static_cast<std::uint32_t>(values_.size() - 1);
    }
    const T& operator[](std::uint32_t k) const { return values_[k]; }
    std::size_t size() const { return values_.size(); }
    void shrink_to_fit() { values_.shrink_to_fit(); }

private:
    std::vector<T> values_;
};

}  // namespace orvane::base
