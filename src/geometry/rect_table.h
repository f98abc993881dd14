#pragma once
// A long list of rectangles that repeat a few of them, as a file's page
// boxes do: each distinct rectangle is held once (bit for bit, so a box
// read back is the one noted) and an entry holds its index, in as few
// bytes as the distinct boxes need (one for up to 256 of them) where a box
// takes thirty-two.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect.h"

namespace orvane::geometry {

// A rectangle's corners bit for bit, as a table of distinct values knows it.
inline auto rect_bits(const rect& r) { return base::bits_of(r.left(), r.bottom(), r.right(), r.top()); }
struct rect_bits_of {
    auto operator()(const rect& r) const { return rect_bits(r); }
};
// Whether two rectangles are held as the same bits, corner by corner.
inline bool same_bits(const rect& x, const rect& y) { return rect_bits(x) == rect_bits(y); }

class rect_table {
public:
    rect_table() = default;
    rect_table(const std::vector<rect>& boxes) {  // NOLINT: a list of boxes is a table of them
        reserve(boxes.size());
        for (const rect& box : boxes) push_back(box);
    }
    rect_table(std::initializer_list<rect> boxes) {
        for (const rect& box : boxes) push_back(box);
    }
    // `count` entries of `box`.
    rect_table(std::size_t count, const rect& box) : boxes_(count, box) {}

    std::size_t size() const { return boxes_.size(); }
    // How many distinct rectangles are held.
    std::size_t distinct() const { return boxes_.distinct(); }
    bool empty() const { return boxes_.empty(); }
    const rect& operator[](std::size_t k) const { return boxes_[k]; }
    const rect& at(std::size_t k) const { return boxes_.at(k); }
    const rect& front() const { return (*this)[0]; }
    const rect& back() const { return (*this)[size() - 1]; }

    void push_back(const rect& box) { boxes_.push_back(box); }
    void set(std::size_t k, const rect& box) { boxes_.set(k, box); }
    void reserve(std::size_t count) { boxes_.reserve(count); }
    std::size_t capacity() const { return boxes_.capacity(); }
    void shrink_to_fit() { boxes_.shrink_to_fit(); }
    void clear() { boxes_.clear(); }
    std::vector<rect> to_vector() const {
        std::vector<rect> boxes;
        boxes.reserve(size());
        for (std::size_t k = 0; k < size(); ++k) boxes.push_back((*this)[k]);
        return boxes;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = rect;
        using difference_type = std::ptrdiff_t;
        using pointer = const rect*;
        using reference = const rect&;
        const_iterator() = default;
        const_iterator(const rect_table* table, std::size_t k) : table_(table), k_(k) {}
        const rect& operator*() const { return (*table_)[k_]; }
        const rect* operator->() const { return &(*table_)[k_]; }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++k_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return k_ == o.k_; }
        bool operator!=(const const_iterator& o) const { return k_ != o.k_; }

    private:
        const rect_table* table_ = nullptr;
        std::size_t k_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    bool operator==(const rect_table& o) const {
        if (size() != o.size()) return false;
        for (std::size_t k = 0; k < size(); ++k)
            if (!((*this)[k] == o[k])) return false;
        return true;
    }
    bool operator!=(const rect_table& o) const { return !(*this == o); }

private:
    base::indexed_values<rect, rect_bits_of> boxes_;
};

}  // namespace orvane::geometry
