#pragma once
// The scale tool's new page objects and their content streams: a page of
// the new size that names the source page's form object as "/P<number>" and
// draws it placed (with fill bars for the margins of Increase to Exact
// Size), repeated, or stretched along one side.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/pages/scale/scale_geometry.h"

namespace orvane {

// The new page: its size in the three-decimal form, the form object of
// source page `src_obj_no` as "/P<number>".
std::string scale_page_object(std::int64_t number, std::int64_t parent, std::string_view annots,
                              double new_width, double new_height, std::string_view src_obj_no,
                              std::int64_t contents);

// The content text of a page, every line ended by CR. `fill_col` is the
// CMYK text of the fill bars.
std::string scale_content(const scale_page_geometry& g, std::string_view fill_col,
                          std::string_view src_obj_no, double pg_width, double pg_height);

}  // namespace orvane
