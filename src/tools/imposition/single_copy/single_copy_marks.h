#pragma once
// The two mark texts of the single-copy output that depend only on the
// settings and the placed page: the cut marks around one page and the OPA
// registration dots near the sheet's corners.

#include <string>

#include "geometry/units.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

// Eight strokes, two at each corner of a page of width x height points, in
// line with its trim lines and pointing away from it; no colour, no line end,
// ending in a blank. Empty when cut marks are off. The caller draws it in the
// page's own frame (origin at the page's lower-left corner).
std::string single_copy_cut_marks(const single_copy_settings& s, double page_width, double page_height,
                                  geometry::unit u);

// Four black dots (on white discs as wide as the white margin) near the
// corners of the sheet, in sheet coordinates (points). The sheet's own edges
// frame them whichever way the pages are turned, so turned placement puts
// the dots at the same corners as upright placement.
std::string single_copy_opa_marks(const single_copy_settings& s, geometry::unit u);

}  // namespace orvane
