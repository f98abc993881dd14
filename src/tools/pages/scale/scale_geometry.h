#pragma once
// The scale tool's page geometry: for each page, whether it is treated, the
// two factors and offsets with which its form object is drawn, how it is
// drawn (placed, repeated or stretched along one side) and the new page
// size. Pure: the run's settings, the page's box and its position in, the
// geometry out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/page_list.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "tools/pages/scale/scale_settings.h"

namespace orvane {

enum class scale_drawing { placement, repeat, stretch_side };

struct scale_page_geometry {
    bool treated = false;
    scale_drawing drawing = scale_drawing::placement;
    double x_scale = 0, y_scale = 0;  // placement factors
    double x_shift = 0, y_shift = 0;  // placement offsets, points
    double new_width = 0, new_height = 0;
    // Repeat: the copies and the direction; stretch side: the factor.
    std::int64_t copies = 0;
    bool along_width = true;
    double side_factor = 1;
};

// The sizes a run works with, read once as the run starts: the two fields
// as exact points (under Percentage as their percentages; under Maximum or
// Minimum the file's largest or smallest page size), 0 for an empty field.
struct scale_run {
    scale_settings settings;
    geometry::unit unit = geometry::unit::mm;
    std::string spno;                   // the fenced page list under Selected, else empty
    geometry::page_selection selected;  // spno, read once
    double width = 0, height = 0;
};

// The refusal of a size field that is no size: a length in the preferred
// unit under Value, a plain number under Percentage, neither below 0
// ("Page Width "-5" is less than 0."); empty when both read. A text ending
// in a unit's name under Value is held as the length it names first.
std::string scale_size_refusal(scale_settings& s, geometry::unit u);

// The run's settings with the size fields filled under Maximum or Minimum
// (both ticked: the smallest size), and the fenced page list for a file of
// `page_count` pages.
scale_run start_scale_run(const scale_settings& s, geometry::unit u, std::int64_t page_count, double max_wd,
                          double max_ht, double min_wd, double min_ht);

// Whether the run has a size to scale to: a positive width, a positive
// height or both, and neither negative.
bool has_usable_size(const scale_run& run);

// Whether page `index` (from 0) is treated.
bool scale_page_treated(const scale_run& run, std::size_t index);

// The geometry of one page of pg_width × pg_height points. Both must be
// positive; the caller stops the file otherwise.
scale_page_geometry scale_page(const scale_run& run, std::size_t index, double pg_width, double pg_height);

// The factors of the first page (its box text) as the link carry-over once
// read them: both factors the smaller ratio, and with Increase to Exact
// Size the offset that centres the page. nullopt when no size applies or
// the box is empty.
struct scale_factors {
    double csfh = 0, csfv = 0, cshh = 0, cshv = 0;
};
std::optional<scale_factors> scale_factor(const geometry::rect& first_box, const scale_settings& s,
                                          geometry::unit u);

}  // namespace orvane
