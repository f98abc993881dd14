#include "tools/imposition/single_copy/single_copy_marks.h"

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_objects.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

namespace {

using geometry::read_number;

// A length field's number in points, rounded to two decimals; `points`
// gives the magnitude, so a negative entry counts by its size.
double field_points(const geometry::held_length& field, geometry::unit u) {
    return read_number(geometry::points(field.number(), u));
}

using sheet_text::num;

}  // namespace

std::string single_copy_cut_marks(const single_copy_settings& s, double w, double h, geometry::unit u) {
    if (!s.cut_marks) return {};
    const double b = field_points(s.bleed, u);
    const double len = field_points(s.bleed_length, u);
    const double o = read_number(geometry::spoints(s.bleed_offset.number(), u)) * -1.0;
    const double strokes[8][4] = {
        {b, o, b, o - len},
        {o, b, o - len, b},
        {w - b, o, w - b, o - len},
        {w - o, b, w - o + len, b},
        {o, h - b, o - len, h - b},
        {b, h - o, b, h - o + len},
        {w - o, h - b, w - o + len, h - b},
        {w - b, h - o, w - b, h - o + len},
    };
    std::string t;
    for (const auto& k : strokes) {
        t += num(k[0]) + " " + num(k[1]) + " m " + num(k[2]) + " " + num(k[3]) + " l S ";
    }
    return t;
}

std::string single_copy_opa_marks(const single_copy_settings& s, geometry::unit u) {
    return sheets::opa_marks({field_points(s.sh_wd, u), field_points(s.sh_ht, u), field_points(s.s_margin, u),
                              field_points(s.t_margin, u), field_points(s.w_margin, u)});
}

}  // namespace orvane
