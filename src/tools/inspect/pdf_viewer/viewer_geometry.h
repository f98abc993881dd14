#pragma once
// The PDF viewer's geometry as pure functions: fitting a page picture into
// the canvas, the scroll ranges of a zoom, the shown part of the picture,
// canvas positions to picture points (one picture pixel is one point), the
// measuring modes and the crop rectangle's margins, and the line saved to
// crop.txt for the resize tool.

#include <optional>
#include <string>

#include "geometry/units.h"

namespace orvane::inspect {

// The largest area a page picture is drawn into, in canvas pixels.
inline constexpr int canvas_max_width = 325;
inline constexpr int canvas_max_height = 460;

struct fitted_size {
    int width = 0, height = 0;
};
// The page's proportions inside the largest area; the width limits unless
// the page is relatively taller than the area. A box without width or
// height fits nothing (0 by 0): such a page shows nothing.
fitted_size fit_page(double page_width, double page_height, int max_width = canvas_max_width,
                     int max_height = canvas_max_height);

struct scroll_range {
    int minimum = 0, maximum = 0;
};
// How far a scroll bar may move the centre of a picture `size` pixels long
// at the zoom factor (1 to 10), so that the shown part stays inside it.
scroll_range zoom_range(int size, double zoom);

struct shown_part {
    int x = 0, y = 0, width = 0, height = 0;
};
// The part of a W x H picture shown at the zoom factor around the centre.
shown_part shown(int picture_width, int picture_height, double zoom, int centre_x, int centre_y);

struct picture_point {
    double x = 0, y = 0;
};
// A canvas position (pixels from the canvas's top-left corner) as a point
// of the picture; the canvas is one pixel larger than the drawn area.
picture_point to_picture(const shown_part& part, double canvas_x, double canvas_y, int canvas_width,
                         int canvas_height);

enum class measure_mode { top_left, top_right, bottom_left, bottom_right, two_points, margins, crop };

// The six result fields; a field without a value is left as it is.
struct measure_fields {
    bool clear = false;  // empty all six first
    std::optional<std::string> px_1, py_1, px_2, py_2, px_3, py_3;
};

// A length of points in the preferred unit, "0.00".
std::string unit_text(double points, geometry::unit u);

// What a click at a picture point writes. `current_point` is 1 or 2;
// `shown_px_1` and `shown_py_1` are point 1's field texts, which the
// distance between two points is taken from as shown.
measure_fields measure_click(measure_mode mode, int current_point, picture_point at, int picture_width,
                             int picture_height, geometry::unit u, const std::string& shown_px_1,
                             const std::string& shown_py_1);

struct crop_margins {
    std::string left, top, right, bottom;
};
// The margins of a rectangle dragged from (from_x, from_y) to (to_x, to_y)
// in window coordinates over a canvas at (canvas_left, canvas_top); either
// corner may be the first.
crop_margins crop_rectangle(double from_x, double from_y, double to_x, double to_y, double canvas_left,
                            double canvas_top, int canvas_width, int canvas_height, const shown_part& part,
                            int picture_width, int picture_height, geometry::unit u);

// "left~L|top~T|right~R|bottom~B" and a line end: the four field texts as shown.
std::string crop_line(const crop_margins& margins);

}  // namespace orvane::inspect
