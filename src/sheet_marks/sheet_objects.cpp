#include "sheet_marks/sheet_objects.h"

#include <utility>

#include "geometry/fitting.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::sheets {

namespace {

double opa_dot() { return geometry::to_points(4, geometry::unit::mm); }

// The side margin stands across a portrait sheet and the top margin up it;
// on a landscape or square sheet the other way round.
bool side_across(const opa_frame& f) { return f.height > f.width; }

}  // namespace

std::string opa_marks(const opa_frame& f) {
    const double d = opa_dot();
    const double hx = side_across(f) ? f.side : f.top;
    const double vy = side_across(f) ? f.top : f.side;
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

namespace orvane::sheets {

std::string opa_margin_refusal(const opa_frame& f, double print_wd, double print_ht,
                               std::string_view side_typed, std::string_view top_typed, geometry::unit u) {
    const double d = opa_dot();
    // The white disc reaches the white margin past the dot's edge.
    const double white = f.white > 0 ? f.white : 0;
    const bool across = side_across(f);
    struct axis {
        std::string_view field, typed;
        double margin, sheet, print;
    };
    const axis axes[] = {
        {across ? opa_side_field : opa_top_field, across ? side_typed : top_typed, across ? f.side : f.top,
         f.width, print_wd},
        {across ? opa_top_field : opa_side_field, across ? top_typed : side_typed, across ? f.top : f.side,
         f.height, print_ht},
    };
    // The side field first, as the window shows it.
    const bool side_first = across;
    for (int k = 0; k < 2; ++k) {
        const axis& a = axes[side_first ? k : 1 - k];
        const double inset = (a.sheet - a.print) / 2;
        const double least = inset + white;
        // The dots at the far side stand as far in from it: a margin beyond
        // the middle of the print area carries each past the other.
        const double most = a.sheet - inset - d - white;
        const named_length named{a.field, a.typed};
        if (!geometry::fits_within(least, a.margin))
            return margin_outside_refusal(named, outside_print_area::opa_marks, least, u);
        if (!geometry::fits_within(a.margin, most))
            return margin_beyond_refusal(named, outside_print_area::opa_marks, most, u);
    }
    return {};
}

}  // namespace orvane::sheets
