#pragma once
// Which source page goes into which cell of which sheet side. A pure function
// of the page list, the grid and four options, so tables of cases test it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvane {

struct single_copy_order_options {
    bool repeat = false;     // fill exactly one sheet by repeating the pages
    bool page_wise = false;  // with repeat: group the copies page by page
    bool cut_stack = false;  // piles cut from each cell come out in page order
    bool duplex = false;     // sides alternate front and back; backs mirrored
};

// One entry per sheet side, in output order; each side lists the object
// numbers of its cells in reading order from the top left (row by row), 0
// standing for an empty cell. With duplex the odd indexes are backs.
struct single_copy_sides {
    bool ok = false;
    std::string message;  // why no order could be made (only for a bad layout)
    std::vector<std::vector<std::int64_t>> sides;
};

// `pages` is the page list as the blank filling left it: the source pages'
// object numbers in document order, followed by any blank cells (0). `ocol`
// and `orow` are the grid (a manual layout is one row of all its cells).
// The list passed in is never changed; a repeat fill works on its own copy.
single_copy_sides single_copy_page_order(std::span<const std::int64_t> pages, std::int64_t ocol,
                                         std::int64_t orow, const single_copy_order_options& options);

}  // namespace orvane
