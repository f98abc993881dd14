/*
 * Builds two content-stream texts from the settings: the cut marks around one page, computed here,
 * and the OPA dots, whose five lengths go to the shared sheet marks code as magnitudes in points.
 */
#include "tools/imposition/single_copy/single_copy_marks.h"

#include <cmath>

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_objects.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

std::string single_copy_cut_marks(const single_copy_settings& s, double w, double h, geometry::unit u) {
    if (!s.cut_marks) return {};
    // Each end is reckoned in exact points and written as the content
    // stream writes a number.
    const double pw = w, ph = h;
    const double b = std::fabs(s.bleed.points(u)), len = std::fabs(s.bleed_length.points(u));
    // Bleed and length lose their sign above, but the offset keeps its own, so a negative one
    // starts the strokes inside the page edge.
    const double o = -s.bleed_offset.points(u);
    // With bleed 3, offset 2 and length 10, o is -2 and the first stroke runs at x 3 from y -2
    // down to -12.
    const double strokes[8][4] = {
        {b, o, b, o - len},
        {o, b, o - len, b},
        {pw - b, o, pw - b, o - len},
        {pw - o, b, pw - o + len, b},
        {o, ph - b, o - len, ph - b},
        {b, ph - o, b, ph - o + len},
        {pw - o, ph - b, pw - o + len, ph - b},
        {pw - b, ph - o, pw - b, ph - o + len},
    };
    std::string t;
    for (const auto& k : strokes) {
        t += geometry::stream_number(k[0]) + " " + geometry::stream_number(k[1]) + " m " +
             geometry::stream_number(k[2]) + " " + geometry::stream_number(k[3]) + " l S ";
    }
    return t;
}

std::string single_copy_opa_marks(const single_copy_settings& s, geometry::unit u) {
    return sheets::opa_marks({s.sh_wd.magnitude(u), s.sh_ht.magnitude(u), s.s_margin.magnitude(u),
                              s.t_margin.magnitude(u), s.w_margin.magnitude(u)});
}

}  // namespace orvane
