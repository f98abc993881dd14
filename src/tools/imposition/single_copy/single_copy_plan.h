#pragma once
// Everything the single-copy writer settles before it writes an object: the
// sheet layout, the blank cells of the last sheet (asking the user when some
// are missing) and the page order on the sheet sides. A stop here leaves
// nothing to delete: the writer calls this before it opens its output.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/ports.h"
#include "geometry/units.h"
#include "tools/imposition/single_copy/single_copy_layout.h"
#include "tools/imposition/single_copy/single_copy_order.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

struct single_copy_plan {
    bool ok = false;
    // The text that stops the file (a size check, a layout without cells, a
    // declined blank question: "Please add 3 blanks."); the runner shows it.
    std::string message;
    single_copy_layout layout;
    // The page list as the writer keeps it: the source pages' object numbers
    // in document order followed by the blank cells (0) added for the last
    // sheet. Page numbers printed on the sheet are positions in this list.
    std::vector<std::int64_t> pages;
    // One entry per sheet side (output page), cells in reading order, 0 for
    // an empty cell. With duplex the odd indexes are backs.
    single_copy_side_table sides;
};

// `pages` are the source pages' object numbers in document order; `first`
// is the first page's box (the run refuses files whose pages differ in size).
// The only thing shown here is the Yes/No question about blank pages.
single_copy_plan plan_single_copy(const single_copy_settings& s, std::span<const std::int64_t> pages,
                                  const geometry::rect& first, geometry::unit u, base::user_port& user);

}  // namespace orvane
