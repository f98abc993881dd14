#include "sheet_marks/sheet_objects.h"

#include <utility>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"

namespace orvane::sheets {

std::string opa_marks(const opa_frame& f) {
    const double d = geometry::to_points(4, geometry::unit::mm);
    const double hx = f.height > f.width ? f.side : f.top;
    const double vy = f.height > f.width ? f.top : f.side;
    const double lx = hx + d / 2, rx = f.width - (hx + d / 2);
    const double by = vy + d / 2, ty = f.height - (vy + d / 2);

    auto four = [&](double diameter) {
        std::string t;
        for (auto [x, y] : {std::pair{lx, by}, {rx, by}, {lx, ty}, {rx, ty}}) {
            t += "q " + geometry::move(x, y) + " " + geometry::draw_circle(0, 0, diameter) + " f Q\r";
        }
        return t;
    };
    std::string t;
    if (f.white > 0) t += "0 0 0 0 k\r" + four(d + f.white + f.white);
    t += "0 0 0 1 k\r" + four(d);
    return t;
}

}  // namespace orvane::sheets
