#pragma once
// A long list of rectangles that repeat a few of them, as a file's page
// boxes do: each distinct rectangle is held once (bit for bit, so a box
// read back is the one noted) and an entry holds its index, so a file of a
// million pages of one size holds four bytes a page, not thirty-two.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/repeated_values.h"
#include "geometry/rect.h"

namespace orvane::geometry {

// Whether two rectangles are held as the same bits, corner by corner.
inline bool same_bits(const rect& x, const rect& y) {
    return base::same_bits(x.left(), y.left()) && base::same_bits(x.bottom(), y.bottom()) &&
           base::same_bits(x.right(), y.right()) && base::same_bits(x.top(), y.top());
}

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

    std::size_t size() const { return at_.size(); }
    // How many distinct rectangles are held.
    std::size_t distinct() const { return values_.size(); }
    bool empty() const { return at_.empty(); }
    const rect& operator[](std::size_t k) const { return values_[at_[k]]; }
    const rect& at(std::size_t k) const { return values_[at_.at(k)]; }
    const rect& front() const { return (*this)[0]; }
    const rect& back() const { return (*this)[size() - 1]; }

    void push_back(const rect& box) { at_.push_back(values_.index_of(box)); }
    void set(std::size_t k, const rect& box) { at_[k] = values_.index_of(box); }
    void reserve(std::size_t count) { at_.reserve(count); }
    void clear() {
        std::vector<std::uint32_t>().swap(at_);
        values_ = {};
    }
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
    struct same_rect {
        bool operator()(const rect& x, const rect& y) const { return same_bits(x, y); }
    };
    base::repeated_values<rect, same_rect> values_;
    std::vector<std::uint32_t> at_;
};

}  // namespace orvane::geometry
