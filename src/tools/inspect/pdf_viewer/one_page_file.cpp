/*
 * Turns whatever number was typed into a page that exists.
 */
#include "tools/inspect/pdf_viewer/one_page_file.h"

#include <algorithm>
#include <cmath>

namespace orvane::inspect {

std::int64_t page_to_show(double typed, std::int64_t page_count) {
    if (page_count <= 0) return 0;
    if (!std::isfinite(typed)) return 1;
    const double whole = std::trunc(typed);
    // The comparison is made in double before the cast: 1e30 in a 12-page file gives 12.
    return std::clamp<std::int64_t>(
        whole < 1 ? 1
                  : (whole > static_cast<double>(page_count) ? page_count : static_cast<std::int64_t>(whole)),
        1, page_count);
}

}  // namespace orvane::inspect
