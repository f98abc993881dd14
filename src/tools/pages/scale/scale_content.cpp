#include "tools/pages/scale/scale_content.h"

#include <cmath>

#include "geometry/number_text.h"
#include "geometry/operators.h"

namespace orvane {

namespace {

// Placements (geometry::move) are written with three decimals, the side
// fills with two.
constexpr int fill_decimals = 2;

// A factor as exact as the page it scales needs: the drawing lands within
// a hundredth of a millimetre of the page's new edge. Six decimals hold a
// side of up to 20 m so; a longer one takes the factor's shortest exact
// text. (Three decimals cut 1.7 mm off a 5 m page scaled to 170 mm.)
std::string factor_text(double factor, double side) {
    constexpr double hundredth_mm = 72 / 2540.0;
    constexpr double six_decimals_off = 0.5e-6;
    return six_decimals_off * std::fabs(side) < hundredth_mm ? geometry::stream_number(factor)
                                                             : geometry::short_number(factor);
}

}  // namespace

std::string scale_content(const scale_page_geometry& g, std::string_view fill_col, std::int64_t form,
                          double pg_width, double pg_height, std::vector<pdf::drawn_source>* drawn) {
    const std::string name = "/P" + std::to_string(form) + " Do\r";
    // Each copy is placed by the numbers its matrix is written with.
    const auto draws = [&](const pdf::placement& m) {
        if (drawn) drawn->push_back({form, m, std::nullopt});
    };
    std::string t;
    if (g.treated && g.drawing == scale_drawing::repeat) {
        t = "q ";
        pdf::placement at;
        for (std::int64_t j = 0; j < g.copies; ++j) {
            // Each "cm" adds to the one before: every copy after the first
            // stands one page length further on.
            const double d = j == 0 ? 0 : g.along_width ? pg_width : pg_height;
            double dx = 0, dy = 0;
            t += g.along_width ? geometry::move(d, 0, dx, dy) : geometry::move(0, d, dx, dy);
            t += name;
            at = pdf::then(pdf::translation(dx, dy), at);
            draws(at);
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
        draws(g.along_width ? pdf::scaling(g.side_factor, 1) : pdf::scaling(1, g.side_factor));
        return t + "Q\r";
    }
    if (g.y_shift > 0) {
        t = "q " + std::string(fill_col) + " k 0 0 " + geometry::stream_number(g.new_width, fill_decimals) +
            " " + geometry::stream_number(g.y_shift, fill_decimals) + " re f 0 " +
            geometry::stream_number(g.new_height - g.y_shift, fill_decimals) + " " +
            geometry::stream_number(g.new_width, fill_decimals) + " " +
            geometry::stream_number(g.y_shift, fill_decimals) + " re f Q\r";
    } else if (g.x_shift > 0) {
        t = "q " + std::string(fill_col) + " k 0 0 " + geometry::stream_number(g.x_shift, fill_decimals) +
            " " + geometry::stream_number(g.new_height, fill_decimals) + " re f " +
            geometry::stream_number(g.new_width - g.x_shift, fill_decimals) + " 0 " +
            geometry::stream_number(g.x_shift, fill_decimals) + " " +
            geometry::stream_number(g.new_height, fill_decimals) + " re f Q\r";
    }
    const std::string sx = factor_text(g.x_scale, pg_width), sy = factor_text(g.y_scale, pg_height);
    double dx = 0, dy = 0;
    t += geometry::move(g.x_shift, g.y_shift, dx, dy) + sx + " 0 0 " + sy + " 0 0 cm " + name;
    draws({geometry::read_number(sx), 0, 0, geometry::read_number(sy), dx, dy});
    return t;
}

}  // namespace orvane
