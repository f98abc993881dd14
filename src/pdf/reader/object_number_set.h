#pragma once
// A set of object numbers. A file numbers its objects from 1 to about as
// many as it holds, so a number is a bit in a table for as far as a file's
// numbers reasonably reach, and a hashed entry only beyond: the closure
// walks ask for every reference of every page, and a bit is cheaper to
// test and set than a hashed node is to find and make.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace orvane::pdf {

class object_number_set {
public:
    // Adds `n`; true when it was not held.
    bool insert(std::int64_t n) {
        if (n < 0 || n >= table_limit) return others_.insert(n).second ? (++size_, true) : false;
        const auto k = static_cast<std::size_t>(n);
        if (k / 64 >= bits_.size()) bits_.resize(std::max(k / 64 + 1, bits_.size() * 2), 0);
        std::uint64_t& word = bits_[k / 64];
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        if (word & bit) return false;
        word |= bit;
        ++size_;
        return true;
    }
    template <typename It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }
    bool contains(std::int64_t n) const {
        if (n < 0 || n >= table_limit) return others_.count(n) != 0;
        const auto k = static_cast<std::size_t>(n);
        return k / 64 < bits_.size() && (bits_[k / 64] >> (k % 64) & 1) != 0;
    }
    std::size_t count(std::int64_t n) const { return contains(n) ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Forgets every number, keeping the table's room for the next walk.
    void clear() {
        std::fill(bits_.begin(), bits_.end(), 0);
        others_.clear();
        size_ = 0;
    }

private:
    // Numbers from here on are hashed: a damaged file's one huge number
    // must not make a table of it (this one holds up to two megabytes).
    static constexpr std::int64_t table_limit = std::int64_t{1} << 24;
    std::vector<std::uint64_t> bits_;
    std::unordered_set<std::int64_t> others_;
    std::size_t size_ = 0;
};

}  // namespace orvane::pdf
