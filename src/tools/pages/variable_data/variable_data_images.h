#pragma once
// Image items: the JPEG file an item names, checked before anything is
// read, and its placement on a page: anchor, rotation, alignment, a rounded
// clip and an outline. The image objects themselves come from the Images
// writer, once per run per file.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

// Whether a name from a cell or a data record names a file in the input's
// own folder: not empty, no path separator, no "..", no control character.
bool safe_image_name(std::string_view name);

// The size in millimetres an image item is drawn at: a width 0 from the
// height and the pixel proportions, then a height 0 from the width.
struct image_size {
    double w = 0, h = 0;
};
image_size image_item_size(const variable_item& row, int px_width, int px_height);

// The rounded path about the image's centre, ten lines.
std::string rounded_path(double w, double h, double r);

// The content an image item adds to a page, "q" to "Q", drawing image
// object `image` ("/Im" and its number).
std::string image_placement(const variable_item& row, std::int64_t image, int px_width, int px_height,
                            double pg_width, double pg_height);

}  // namespace orvane
