#pragma once
// The scale tool's content streams: a page of the new size (drawn by the
// page tools' form_drawing_page) names the source page's form object as
// "/P<number>", and its stream draws it placed (with fill bars for the margins of Increase to Exact
// Size), repeated, or stretched along one side.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/page/page_writer.h"
#include "tools/pages/scale/scale_geometry.h"

namespace orvane {

// The content text of a page, every line ended by CR, drawing the form of
// source page `form` ("/P<form>"). `fill_col` is the CMYK text of the fill
// bars. `drawn` is told every copy it draws, by the matrix it writes.
std::string scale_content(const scale_page_geometry& g, std::string_view fill_col, std::int64_t form,
                          double pg_width, double pg_height, std::vector<pdf::drawn_source>* drawn = nullptr);

}  // namespace orvane
