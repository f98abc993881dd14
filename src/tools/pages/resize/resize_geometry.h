#pragma once
// The resize tool's page geometry: for each page, whether it is treated,
// its new size and where the lower-left corner of its form object lands.
// Pure: the settings, the page's box and its position in, the texts the
// page object and its content are written with out.

#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/page_list.h"
#include "geometry/units.h"
#include "tools/pages/resize/resize_settings.h"

namespace orvane {

// The digits of the lengths the resized page's content writes: its clip,
// its fill and the translation that places the page.
inline constexpr int resize_decimals = 3;

struct resize_page_geometry {
    bool treated = false;
    double new_width = 0, new_height = 0;  // points
    std::string width_text, height_text;   // to resize_decimals
    double x_offset = 0, y_offset = 0;     // points
    std::string x_text = "0", y_text = "0";
};

// What one run reads besides the settings.
struct resize_run {
    resize_settings settings;
    geometry::unit unit = geometry::unit::mm;
    std::string spno;                   // the fenced page list under Selected, else empty
    geometry::page_selection selected;  // spno, read once
    double max_wd = 0, max_ht = 0, min_wd = 0, min_ht = 0;
};

resize_run start_resize_run(const resize_settings& s, geometry::unit u, std::int64_t page_count,
                            double max_wd, double max_ht, double min_wd, double min_ht);

bool resize_page_treated(const resize_run& run, std::size_t index);

resize_page_geometry resize_page(const resize_run& run, std::size_t index, double pg_width, double pg_height);

}  // namespace orvane
