#pragma once
// The content of a resized page: the new page as the clip, the fill colour
// over it with the placed page's area white again, the form object at its
// offset and, for a bleed, eight mirrored copies around it that carry the
// artwork on into the added margins.

#include <string>
#include <string_view>

#include "tools/pages/resize/resize_geometry.h"

namespace orvane {

struct resize_drawing {
    bool fill = false;  // every fill row but White paints the margins
    std::string fill_col;
    bool bleed = false;  // "Extend as Bleed"
};

// Every line ended by CR.
std::string resize_content(const resize_page_geometry& g, const resize_drawing& d,
                           std::string_view src_obj_no, double pg_width, double pg_height);

}  // namespace orvane
