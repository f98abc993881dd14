#include "tools/pages/scale/scale_content.h"

#include "geometry/number_text.h"

namespace orvane {

namespace {

std::string f3(double v) { return geometry::fixed_number(v, 3); }
std::string f2(double v) { return geometry::fixed_number(v, 2); }

}  // namespace

std::string scale_content(const scale_page_geometry& g, std::string_view fill_col,
                          std::string_view src_obj_no, double pg_width, double pg_height) {
    const std::string name = "/P" + std::string(src_obj_no) + " Do\r";
    std::string t;
    if (g.treated && g.drawing == scale_drawing::repeat) {
        t = "q ";
        for (std::int64_t j = 0; j < g.copies; ++j) {
            // Each "cm" adds to the one before: every copy after the first
            // stands one page length further on.
            const double d = j == 0 ? 0 : (g.along_width ? pg_width : pg_height);
            t += g.along_width ? "1 0 0 1 " + f3(d) + " 0.000 cm " : "1 0 0 1 0.000 " + f3(d) + " cm ";
            t += name;
        }
        t += "Q\r";
        return t;
    }
    if (g.treated && g.drawing == scale_drawing::stretch_side) {
        const std::string factor = geometry::short_number(g.side_factor);
        if (g.along_width)
            t = "q " + factor + " 0 0 1 0 0 cm " + name;
        else
            t = "q 1 0 0 " + factor + " 0 0 cm " + name;
        return t + "Q\r";
    }
    if (g.y_shift > 0) {
        t = "q " + std::string(fill_col) + " k 0 0 " + f2(g.new_width) + " " + f2(g.y_shift) + " re f 0 " +
            f2(g.new_height - g.y_shift) + " " + f2(g.new_width) + " " + f2(g.y_shift) + " re f Q\r";
    } else if (g.x_shift > 0) {
        t = "q " + std::string(fill_col) + " k 0 0 " + f2(g.x_shift) + " " + f2(g.new_height) + " re f " +
            f2(g.new_width - g.x_shift) + " 0 " + f2(g.x_shift) + " " + f2(g.new_height) + " re f Q\r";
    }
    t += "1 0 0 1 " + f3(g.x_shift) + " " + f3(g.y_shift) + " cm " + f3(g.x_scale) + " 0 0 " + f3(g.y_scale) +
         " 0 0 cm " + name;
    return t;
}

}  // namespace orvane
