#pragma once
// The pieces of a press sheet that every imposition tool writes the same
// way, whatever its layout: the OPA registration dots near the sheet's
// corners. Pure text builders.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/units.h"

namespace orvane::sheets {

// Where the OPA dots go: the sheet as it stands in the content's frame and
// the three margins, all in points. The side margin is measured from the
// long edges and the top margin from the short edges.
struct opa_frame {
    double width = 0, height = 0;
    double side = 0, top = 0, white = 0;
};

// Four black dots 4 mm across near the corners, on white discs as wide as
// the white margin when it is above 0.
std::string opa_marks(const opa_frame& f);

// The OPA margin fields as their refusals name them.
inline constexpr std::string_view opa_side_field = "Side Margin", opa_top_field = "Top Margin";
// The refusal of OPA margins that set a dot or its white disc outside the
// print area (`print_wd` x `print_h`t points, centred on the frame's sheet
// and standing as it stands): the dot keeps its place, its edge the typed
// margin from the sheet's edge, so the margin is refused, naming the field
// and its text as typed with the least that keeps the disc in ("Side
// Margin "3" puts the OPA marks outside the print area; the least is 4.5
// mm.") or, for a margin that carries the dots across the sheet, the most.
// Empty when the marks lie inside.
std::string opa_margin_refusal(const opa_frame& f, double print_wd, double print_ht,
                               std::string_view side_typed, std::string_view top_typed, geometry::unit u);

}  // namespace orvane::sheets
