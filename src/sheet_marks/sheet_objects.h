#pragma once
// The pieces of a press sheet that every imposition tool writes the same
// way, whatever its layout: the OPA registration dots near the sheet's
// corners. Pure text builders.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace orvane::sheets
