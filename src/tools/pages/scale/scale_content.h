#pragma once
// The scale tool's content streams: a page of the new size (drawn by the
// page tools' form_drawing_page) names the source page's form object as
// "/P<number>", and its stream draws it placed (with fill bars for the margins of Increase to Exact
// Size), repeated, or stretched along one side.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/pages/scale/scale_geometry.h"

namespace orvane {

// The content text of a page, every line ended by CR. `fill_col` is the
// CMYK text of the fill bars.
std::string scale_content(const scale_page_geometry& g, std::string_view fill_col,
                          std::string_view src_obj_no, double pg_width, double pg_height);

}  // namespace orvane
