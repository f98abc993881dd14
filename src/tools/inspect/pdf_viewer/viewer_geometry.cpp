/*
 * Converts between page points, canvas pixels and the texts shown in the measuring fields, without
 * keeping any state. fit_page sizes the picture, zoom_range and shown choose the visible part, and
 * to_picture maps a canvas position back through that part. The resulting points go to
 * measure_click or, for a dragged rectangle, through crop_rectangle, and both turn lengths into
 * text with unit_text.
 */
#include "tools/inspect/pdf_viewer/viewer_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/number_text.h"

namespace orvane::inspect {

namespace {

// Rounds towards zero, so -81.25 gives -81 and 81.25 gives 81. The clamp keeps the value within
// int, as converting an out-of-range double is undefined.
int trunc_int(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}

double shown_number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

fitted_size fit_page(double page_width, double page_height, int max_width, int max_height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(page_width > 0) || !(page_height > 0)) return {};
    // A 612 x 792 page in 325 x 460 would be 420.6 high at full width, which fits, giving 325 x
    // 420. A 300 x 600 page would need 650, so the height limits it to 230 x 460.
    if (max_height > page_height / page_width * max_width) {
        return {max_width, trunc_int(page_height / page_width * max_width)};
    }
    return {trunc_int(page_width / page_height * max_height), max_height};
}

// The range is symmetrical about 0, an offset from the picture's middle, whereas shown() takes the
// centre measured from the edge. Size 612 at zoom 2 gives -153 to 153; centres 306 - 153 and 306 +
// 153 then show 0 to 306 and 306 to 612.
scroll_range zoom_range(int size, double zoom) {
    if (!(zoom >= 1)) zoom = 1;
    const double free = size - size / zoom;
    return {trunc_int(free / -2), trunc_int(free / 2)};
}

shown_part shown(int picture_width, int picture_height, double zoom, int centre_x, int centre_y) {
    if (!(zoom >= 1)) zoom = 1;
    return {trunc_int(centre_x - picture_width / zoom / 2), trunc_int(centre_y - picture_height / zoom / 2),
            trunc_int(picture_width / zoom), trunc_int(picture_height / zoom)};
}

picture_point to_picture(const shown_part& part, double canvas_x, double canvas_y, int canvas_width,
                         int canvas_height) {
    // The last pixel of a 326-pixel canvas is 325, so dividing by 325 maps it exactly onto the
    // part's far edge.
    const double cw = canvas_width - 1, ch = canvas_height - 1;
    if (cw <= 0 || ch <= 0) return {static_cast<double>(part.x), static_cast<double>(part.y)};
    return {part.x + canvas_x / cw * part.width, part.y + canvas_y / ch * part.height};
}

std::string unit_text(double points, geometry::unit u) {
    return geometry::fixed_number(geometry::pref_units(points, u), 2);
}

measure_fields measure_click(measure_mode mode, int current_point, picture_point at, int picture_width,
                             int picture_height, geometry::unit u, const std::string& shown_px_1,
                             const std::string& shown_py_1) {
    measure_fields f;
    const double x = at.x, y = at.y, w = picture_width, h = picture_height;
    switch (mode) {
        case measure_mode::top_left: f.px_3 = unit_text(x, u), f.py_3 = unit_text(y, u); break;
        case measure_mode::top_right: f.px_3 = unit_text(w - x, u), f.py_3 = unit_text(y, u); break;
        case measure_mode::bottom_left: f.px_3 = unit_text(x, u), f.py_3 = unit_text(h - y, u); break;
        case measure_mode::bottom_right: f.px_3 = unit_text(w - x, u), f.py_3 = unit_text(h - y, u); break;
        case measure_mode::two_points:
            if (current_point == 1) {
                f.clear = true;
                // Point 1 starts a new measurement: clear empties the old second point and
                // distance before these two values go in.
                f.px_1 = unit_text(x, u), f.py_1 = unit_text(y, u);
            } else {
                f.px_2 = unit_text(x, u), f.py_2 = unit_text(y, u);
                // The distance of the values as shown, per axis.
                f.px_3 =
                    geometry::fixed_number(std::fabs(shown_number(*f.px_2) - shown_number(shown_px_1)), 2);
                f.py_3 =
                    geometry::fixed_number(std::fabs(shown_number(*f.py_2) - shown_number(shown_py_1)), 2);
            }
            break;
        case measure_mode::margins:
            if (current_point == 1) {
                f.px_1 = unit_text(x, u), f.py_1 = unit_text(y, u);
            } else {
                // Point 2 is measured from the right and bottom edges, so the two clicks together
                // give all four margins.
                f.px_2 = unit_text(w - x, u), f.py_2 = unit_text(h - y, u);
            }
            break;
        case measure_mode::crop: break;
    }
    return f;
}

crop_margins crop_rectangle(double from_x, double from_y, double to_x, double to_y, double canvas_left,
                            double canvas_top, int canvas_width, int canvas_height, const shown_part& part,
                            int picture_width, int picture_height, geometry::unit u) {
    // Each axis is swapped on its own, so a drag along either diagonal works. With canvas_left 10,
    // a 301-pixel canvas and a 600-point picture shown whole, dragging x from 160 to 60 gives a
    // left margin of 100 points and a right one of 300.
    if (to_x < from_x) std::swap(to_x, from_x);
    if (to_y < from_y) std::swap(to_y, from_y);
    const picture_point top_left =
        to_picture(part, from_x - canvas_left, from_y - canvas_top, canvas_width, canvas_height);
    const picture_point bottom_right =
        to_picture(part, to_x - canvas_left, to_y - canvas_top, canvas_width, canvas_height);
    return {unit_text(top_left.x, u), unit_text(top_left.y, u), unit_text(picture_width - bottom_right.x, u),
            unit_text(picture_height - bottom_right.y, u)};
}

std::string crop_line(const crop_margins& m) {
    return "left~" + m.left + "|top~" + m.top + "|right~" + m.right + "|bottom~" + m.bottom + "\n";
}

}  // namespace orvane::inspect
