#pragma once
// Each distinct value of a long list held once, with its index: the boxes
// of a file's pages, the matrices a layout places its pages by. A value is
// known by its bits (a type's `Bits` gives them as an array of words:
// numbers bit for bit, so -0 and 0 stay apart and a value read back is the
// one noted), and found again by a hash of them, however many values came
// between; `indexed_values` is the list itself, an index an entry.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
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
    template <std::size_t N>
    static std::size_t hash(const std::array<std::uint64_t, N>& bits) {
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

// A long list of values that repeat a few of them: each entry is the
// index of its value among the distinct ones, four bytes an entry.
template <class T, class Bits>
class indexed_values {
public:
    indexed_values() = default;
    // `count` entries of `value`.
    indexed_values(std::size_t count, const T& value) : at_(count, values_.index_of(value)) {}

    std::size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    // How many distinct values are held.
    std::size_t distinct() const { return values_.size(); }
    const T& operator[](std::size_t k) const { return values_[at_[k]]; }
    const T& at(std::size_t k) const { return values_[at_.at(k)]; }
    // Entry k's value's index among the distinct ones.
    std::uint32_t index_at(std::size_t k) const { return at_[k]; }

    void push_back(const T& value) { at_.push_back(values_.index_of(value)); }
    void set(std::size_t k, const T& value) { at_[k] = values_.index_of(value); }
    // Entries up to `count`, the new ones of `value`.
    void resize(std::size_t count, const T& value) {
        if (count > at_.size())
            at_.resize(count, values_.index_of(value));
        else
            at_.resize(count);
    }
    void reserve(std::size_t count) { at_.reserve(count); }
    std::size_t capacity() const { return at_.capacity(); }
    void shrink_to_fit() {
        at_.shrink_to_fit();
        values_.shrink_to_fit();
    }
    void clear() {
        std::vector<std::uint32_t>().swap(at_);
        values_ = {};
    }

private:
    distinct_values<T, Bits> values_;
    std::vector<std::uint32_t> at_;
};

}  // namespace orvane::base
