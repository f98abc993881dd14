#include "tools/imposition/cell_centring.h"

#include <cmath>

#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

// A page a rounding off its cell passes it by no more than a back may pass
// its front's.
static_assert(geometry::paper_side_overhang == back_overhang);

void cell_centring::note(std::int64_t form, double dx, double dy) {
    // Boxes of one size read alike to the bit, or a millionth of a point
    // apart by arithmetic noise: no move.
    constexpr double none = 1e-6;
    if (std::fabs(dx) < none && std::fabs(dy) < none) return;
    offsets_.try_emplace(form, offset{dx, dy});
}

pdf::placement cell_centring::shift(std::int64_t form) const {
    const auto it = offsets_.find(form);
    return it == offsets_.end() ? pdf::placement{} : pdf::translation(it->second.x, it->second.y);
}

std::string cell_centring::shift_text(std::int64_t form) const {
    const auto it = offsets_.find(form);
    if (it == offsets_.end()) return {};
    return "1 0 0 1 " + geometry::stream_number(it->second.x) + " " + geometry::stream_number(it->second.y) +
           " cm ";
}

}  // namespace orvane
