#pragma once
// Which source page goes into which cell of which sheet side. A pure function
// of the page list, the grid and four options, so tables of cases test it.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

struct single_copy_order_options {
    bool repeat = false;     // fill exactly one sheet by repeating the pages
    bool page_wise = false;  // with repeat: group the copies page by page
    bool cut_stack = false;  // piles cut from each cell come out in page order
    bool duplex = false;     // sides alternate front and back; backs mirrored
};

// The cells of every sheet side, side after side in one list, each side as
// many cells as the next: however many sides a file makes, they hold their
// cells and no list of their own each.
class single_copy_side_table {
public:
    single_copy_side_table() = default;
    single_copy_side_table(std::vector<std::int64_t> cells, std::size_t per_side)
        : cells_(std::move(cells)), per_side_(per_side) {}

    std::size_t size() const { return per_side_ == 0 ? 0 : cells_.size() / per_side_; }
    bool empty() const { return size() == 0; }
    std::span<const std::int64_t> operator[](std::size_t k) const {
        return std::span<const std::int64_t>(cells_).subspan(k * per_side_, per_side_);
    }

    class const_iterator {
    public:
        const_iterator(const single_copy_side_table* table, std::size_t k) : table_(table), k_(k) {}
        std::span<const std::int64_t> operator*() const { return (*table_)[k_]; }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return k_ != o.k_; }

    private:
        const single_copy_side_table* table_;
        std::size_t k_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::vector<std::int64_t> cells_;
    std::size_t per_side_ = 0;
};

// One entry per sheet side, in output order; each side lists the object
// numbers of its cells in reading order from the top left (row by row), 0
// standing for an empty cell. With duplex the odd indexes are backs.
struct single_copy_sides {
    bool ok = false;
    std::string message;  // why no order could be made (only for a bad layout)
    single_copy_side_table sides;
};

// `pages` is the page list as the blank filling left it: the source pages'
// object numbers in document order, followed by any blank cells (0). `ocol`
// and `orow` are the grid (a manual layout is one row of all its cells).
// The list passed in is never changed; a repeat fill works on its own copy.
single_copy_sides single_copy_page_order(std::span<const std::int64_t> pages, std::int64_t ocol,
                                         std::int64_t orow, const single_copy_order_options& options);

}  // namespace orvane
