#pragma once
// The content of a resized page: the new page as the clip, the fill colour
// over it with the placed page's area white again, the form object at its
// offset and, for a bleed, eight mirrored copies around it that carry the
// artwork on into the added margins.

#include <string>
#include <string_view>
#include <vector>

#include "pdf/page/page_writer.h"
#include "tools/pages/resize/resize_geometry.h"

namespace orvane {

struct resize_drawing {
    bool fill = false;  // every fill row but White paints the margins
    std::string fill_col;
    bool bleed = false;  // "Extend as Bleed"
};

// Every line ended by CR, drawing the form of source page `form`
// ("/P<form>"). `drawn` is told where the page is placed, by the offset
// the stream writes; the mirrored copies only carry its artwork on into
// the bleed and place no page.
std::string resize_content(const resize_page_geometry& g, const resize_drawing& d, std::int64_t form,
                           double pg_width, double pg_height,
                           std::vector<pdf::drawn_source>* drawn = nullptr);

}  // namespace orvane
