/*
 * Drives the progress bar of a page loop and writes the shading object of a gradient fill.
 */
#include "frame/page_phase.h"

#include <algorithm>
#include <cstdint>

namespace orvane {

namespace {

// Caps a 64-bit count at the largest 32-bit value: 3000000000 becomes 2147483647 instead of
// wrapping.
int bar_value(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(n, INT32_MAX)); }

}  // namespace

void start_page_progress(base::user_port& user, std::int64_t pages) {
    user.set_progress_value(0);
    user.set_progress_maximum(bar_value(pages));
}

void show_page_progress(base::user_port& user, std::int64_t k) {
    // Pages 50 and 100 pass, 51 to 99 return without a repaint.
    if (k % 50 != 0) return;
    user.set_progress_value(bar_value(k));
    user.repaint();
}

void write_fill_gradient(pdf::pdf_output& out, std::int64_t number, bool linear,
                         const std::vector<pdf::gradient_stop>& stops) {
    pdf::write_gradient(out, {number, 0}, linear ? pdf::gradient_kind::axial : pdf::gradient_kind::radial,
                        stops);
}

}  // namespace orvane
