#pragma once
// Each distinct value of a long list held once, with its index: the boxes
// of a file's pages, the matrices a layout places its pages by. A value is
// known by its bits (a type's `Bits` gives them as an array of words:
// numbers bit for bit, so -0 and 0 stay apart and a value read back is the
// one noted), and found again by a hash of them, however many values came
// between; `indexed_values` is the list itself, an index an entry in as
// few bytes as the values held need.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane::base {

// Whether two numbers are held as the same bits.
inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

namespace detail {

template <class T>
inline constexpr std::size_t bit_words = 1;
template <std::size_t N>
inline constexpr std::size_t bit_words<std::array<std::uint64_t, N>> = N;

template <std::size_t N, class T>
void put_bits(std::array<std::uint64_t, N>& out, std::size_t& k, const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        out[k++] = std::bit_cast<std::uint64_t>(static_cast<double>(v));
    } else if constexpr (std::is_enum_v<T>) {
        out[k++] = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::integral<T>) {
        out[k++] = static_cast<std::uint64_t>(v);
    } else {
        for (const std::uint64_t w : v) out[k++] = w;
    }
}

}  // namespace detail

// The bits of numbers, flags, kinds and other such arrays, one after
// another: what a value's `Bits` returns.
template <class... A>
std::array<std::uint64_t, (detail::bit_words<A> + ... + 0)> bits_of(const A&... a) {
    std::array<std::uint64_t, (detail::bit_words<A> + ... + 0)> out{};
    std::size_t k = 0;
    (detail::put_bits(out, k, a), ...);
    return out;
}

template <class T, class Bits>
class distinct_values {
public:
    // The index of `value`, kept now if it is not held yet.
    std::uint32_t index_of(const T& value) {
        const auto bits = Bits()(value);
        if (2 * (values_.size() + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hash(bits) & mask;; s = (s + 1) & mask) {
            const std::uint32_t held = slots_[s];
            if (held == 0) {
                values_.push_back(value);
                slots_[s] = static_cast<std::uint32_t>(values_.size());
                return held_index(slots_[s]);
            }
            if (Bits()(values_[held - 1]) == bits) return held_index(held);
        }
    }
    const T& operator[](std::uint32_t k) const { return values_[k]; }
    std::size_t size() const { return values_.size(); }
    void shrink_to_fit() { values_.shrink_to_fit(); }

private:
    static std::uint32_t held_index(std::uint32_t slot) { return slot - 1; }
    // Of any list of words: a value of a length of its own (a grid's
    // columns) gives its bits as a vector.
    template <class Words>
    static std::size_t hash(const Words& bits) {
        std::uint64_t h = 0x9e3779b97f4a7c15u;
        for (const std::uint64_t w : bits) {
            h ^= w + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9u;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
    void grow() {
        std::vector<std::uint32_t> table(slots_.empty() ? 16 : 2 * slots_.size(), 0);
        const std::size_t mask = table.size() - 1;
        for (std::size_t k = 0; k < values_.size(); ++k) {
            std::size_t s = hash(Bits()(values_[k])) & mask;
            while (table[s] != 0) s = (s + 1) & mask;
            table[s] = static_cast<std::uint32_t>(k + 1);
        }
        slots_ = std::move(table);
    }

    std::vector<T> values_;
    // Open addressing, at most half full: a value's index plus one, 0 where
    // no value stands.
    std::vector<std::uint32_t> slots_;
};

// Numbers below 2^32, each in one, two or four bytes, the same for all: as
// few as the largest held needs. A number past what the width holds widens
// every entry once, to two bytes past 255 and to four past 65,535, so a
// list of indices into 256 values or fewer costs a byte an entry.
class widening_index {
public:
    std::size_t size() const { return bytes_.size() / width_; }
    bool empty() const { return bytes_.empty(); }
    std::uint32_t operator[](std::size_t k) const {
        const std::uint8_t* at = bytes_.data() + k * width_;
        std::uint32_t n = 0;
        for (std::size_t b = width_; b > 0; --b) n = (n << 8) | at[b - 1];
        return n;
    }
    std::uint32_t at(std::size_t k) const {
        if (k >= size()) throw std::out_of_range("widening_index::at");
        return (*this)[k];
    }
    void push_back(std::uint32_t n) {
        widen_for(n);
        for (std::size_t b = 0; b < width_; ++b) bytes_.push_back(static_cast<std::uint8_t>(n >> (8 * b)));
    }
    void set(std::size_t k, std::uint32_t n) {
        widen_for(n);
        put(k, n);
    }
    // Entries up to `count`, the new ones `n`.
    void resize(std::size_t count, std::uint32_t n) {
        const std::size_t held = size();
        if (count <= held) {
            bytes_.resize(count * width_);
            return;
        }
        widen_for(n);
        bytes_.resize(count * width_);
        for (std::size_t k = held; k < count; ++k) put(k, n);
    }
    void reserve(std::size_t count) { bytes_.reserve(count * width_); }
    std::size_t capacity() const { return bytes_.capacity() / width_; }
    // The bytes an entry takes.
    std::size_t width() const { return width_; }
    void shrink_to_fit() { bytes_.shrink_to_fit(); }
    void clear() {
        std::vector<std::uint8_t>().swap(bytes_);
        width_ = 1;
    }

private:
    static std::size_t width_for(std::uint32_t n) { return n <= 0xff ? 1 : n <= 0xffff ? 2 : 4; }
    void put(std::size_t k, std::uint32_t n) {
        std::uint8_t* at = bytes_.data() + k * width_;
        for (std::size_t b = 0; b < width_; ++b) at[b] = static_cast<std::uint8_t>(n >> (8 * b));
    }
    void widen_for(std::uint32_t n) {
        const std::size_t width = width_for(n);
        if (width <= width_) return;
        const std::size_t count = size();
        std::vector<std::uint8_t> wider(count * width, 0);
        wider.reserve(bytes_.capacity() / width_ * width);
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t b = 0; b < width_; ++b) wider[k * width + b] = bytes_[k * width_ + b];
        bytes_ = std::move(wider);
        width_ = width;
    }

    // Entry k in bytes k * width_ on, least first.
    std::vector<std::uint8_t> bytes_;
    std::size_t width_ = 1;
};

// A long list of values that repeat a few of them: each entry is the
// index of its value among the distinct ones, in a widening_index.
template <class T, class Bits>
class indexed_values {
public:
    indexed_values() = default;
    // `count` entries of `value`.
    indexed_values(std::size_t count, const T& value) { at_.resize(count, values_.index_of(value)); }

    std::size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    // How many distinct values are held.
    std::size_t distinct() const { return values_.size(); }
    // The bytes an entry's index takes.
    std::size_t index_bytes() const { return at_.width(); }
    const T& operator[](std::size_t k) const { return values_[at_[k]]; }
    const T& at(std::size_t k) const { return values_[at_.at(k)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }
    // Entry k's value's index among the distinct ones.
    std::uint32_t index_at(std::size_t k) const { return at_[k]; }

    void push_back(const T& value) { at_.push_back(values_.index_of(value)); }
    void set(std::size_t k, const T& value) { at_.set(k, values_.index_of(value)); }
    // Entries up to `count`, the new ones of `value`.
    void resize(std::size_t count, const T& value) {
        if (count > at_.size())
            at_.resize(count, values_.index_of(value));
        else
            at_.resize(count, 0);
    }
    void reserve(std::size_t count) { at_.reserve(count); }
    std::size_t capacity() const { return at_.capacity(); }
    void shrink_to_fit() {
        at_.shrink_to_fit();
        values_.shrink_to_fit();
    }
    void clear() {
        at_.clear();
        values_ = {};
    }

private:
    distinct_values<T, Bits> values_;
    widening_index at_;
};

}  // namespace orvane::base
