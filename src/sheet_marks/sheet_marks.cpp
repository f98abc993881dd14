#include "sheet_marks/sheet_marks.h"

#include <cmath>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::sheets {

namespace {

using geometry::points;
using geometry::spoints;

std::string segment(const sheet_frame& f, double x1, double y1, double x2, double y2) {
    return geometry::line(x1, y1, x2, y2, f.unit);
}

double rounded(const sheet_frame& f, double length, point_form form) {
    return form == point_form::signed_points ? sp(f.unit, length) : pt(f.unit, length);
}

// A side lay label centred on the tick at x, baseline at y (preferred unit).
std::string side_lay_label(const sheet_frame& f, double x, double y, const std::string& text,
                           pdf::font_face face) {
    const double left = sp(f.unit, x) - mark_text_width(text, 5, face) / 2;
    return "BT /Tpage 5 Tf 0 Tc 0 Tw " + num(left) + " " + spoints(y, f.unit) + " Td (" + text + ")Tj ET ";
}

// One scale: the diagonal and base line from the inner end `inner` to the
// outer end `outer`, nine tick pairs from `first` stepping by `step` (half
// ticks half a unit further out), labels 0, 4, 8 on every fourth tick.
// `last` bounds the ticks, as the right scale starts at a whole unit.
std::string side_lay_scale(const sheet_frame& f, double g, double inner, double outer, double first,
                           double step, double last, pdf::font_face face) {
    std::string t = segment(f, inner, g + 5, outer, g + 55) + segment(f, inner, g + 30, outer, g + 30);
    const auto within = [&](double k) { return step > 0 ? k <= last : k >= last; };
    double top = 55, bottom = 5;
    int rounds = 0;
    // Nine pairs at most, whatever the sheet size: the bound keeps a huge
    // width, where adding 1 no longer moves the number, from looping.
    for (double k = first; within(k) && rounds < 9; k += step, ++rounds) {
        t += segment(f, k, g + 30, k, g + top) + segment(f, k + step / 2, g + 30, k + step / 2, g + bottom);
        const bool long_pair = top == 55;
        top = long_pair ? 50 : 55;
        bottom = long_pair ? 10 : 5;
    }
    rounds = 0;
    for (double k = first, a = 0; within(k) && rounds < 3; k += 4 * step, a += 4, ++rounds) {
        t += side_lay_label(f, k, g + 56, geometry::short_number(a), face);
        t += side_lay_label(f, k + step / 2, g + 3, geometry::fixed_number(a + 0.5, 1), face);
    }
    return t;
}

}  // namespace

std::string sheet_background(const sheet_frame& f, const plate& p, std::string_view row,
                             std::string_view cmyk) {
    if (is_none(row)) return {};
    const bool on_plate = p.chosen();
    const std::string x = on_plate ? points((p.pl_x - f.osx) / 2, f.unit) : "0";
    const std::string y = on_plate ? points(p.pl_o, f.unit) : "0";
    return "q " + colour(cmyk) + " k " + x + " " + y + " " + points(f.osx, f.unit) + " " +
           points(f.osy, f.unit) + " re f Q\r";
}

std::string job_band(const sheet_frame& f, const plate& p, std::string_view row, std::string_view cmyk,
                     double band_space, bool right) {
    if (is_none(row)) return {};
    const auto u = f.unit;
    std::string x, y = "0";
    if (!p.chosen()) {
        x = right ? num(pt(u, f.osx - f.left_off) + 2.8) : num(pt(u, f.left_off) - band_space);
    } else {
        x = right ? num(pt(u, p.pl_x - (p.pl_x - f.osx) / 2) - band_space + 2.8)
                  : points((p.pl_x - f.osx) / 2, u);
        y = points(p.pl_o, u);
    }
    return "q " + colour(cmyk) + " k " + x + " " + y + " " + num(band_space - 2.8) + " " + points(f.osy, u) +
           " re f Q\r";
}

std::string plate_placement(const sheet_frame& f, const plate& p) {
    if (!p.chosen()) return {};
    std::string t = geometry::move(pt(f.unit, p.pl_x - f.osx) / 2, pt(f.unit, p.pl_o)) + "\r";
    if (p.sheet_outline) t += "0 0 " + points(f.osx, f.unit) + " " + points(f.osy, f.unit) + " re s\r";
    return t;
}

std::string side_lay_marks(const sheet_frame& f, const plate& p, double inner, pdf::font_face face) {
    if (!p.chosen() || !p.side_lay) return {};
    const double osx = f.osx, g = p.pl_g;
    std::string t = "q .5 w ";
    t += side_lay_scale(f, g, inner, -4, std::trunc(inner), -1, -4, face);
    t += side_lay_scale(f, g, osx - inner, osx + 4, std::trunc(osx - inner), 1, osx + 4, face);
    return t + "Q\r";
}

std::string plate_description(const sheet_frame& f, const plate& p, const description_fields& fields,
                              colour_state state, pdf::font_face face, std::string_view cmyk) {
    if (!p.chosen() || p.plate_desc.empty()) return {};
    const std::string t = expand_description(p.plate_desc, fields);
    const std::string size = size_text(p.plate_desc_size, "36");
    const double w = mark_text_width(t, geometry::read_number(size), face);
    const double x = pt(f.unit, f.osx / 2) - w / 2;
    const std::string line = colour(cmyk) + " k BT /Tpage " + size + " Tf 0 Tc 0 Tw " + num(x) + " " +
                             spoints(-p.pl_o / 2, f.unit) + " Td " + description_string(t) + "Tj ET";
    // Wrapped so that the registration colour stays off the placed pages.
    return state == colour_state::own ? "q " + line + " Q\r" : line + "\r";
}

std::string colour_letter_patches(const sheet_frame& f, const plate& p, colour_state state,
                                  patch_letters letters) {
    if (!p.chosen()) return {};
    const auto u = f.unit;
    const double mid = f.osx / 2;
    const double u20 = u_mm(u, 20), u10 = u_mm(u, 10), u11 = u_mm(u, 11), u1 = u_mm(u, 1);
    struct patch {
        const char* fill;
        double square;
        const char* letter;
        double letter_x;
    };
    const bool nudged = letters == patch_letters::nudged;
    const patch patches[] = {
        {"1 0 0 0 k ", mid - u20, "C", mid - u20},
        {"0 1 0 0 k ", mid - u10, "M", nudged ? mid - u11 : mid - u10},
        {"0 0 1 0 k ", mid, "Y", nudged ? mid + u1 : mid},
        {"0 0 0 1 k ", mid + u10, "K", mid + u10},
    };
    const std::string below = geometry::smm(-8), side = geometry::mm(10);
    const bool own = state == colour_state::own;
    const std::string open = own ? "q " : "", close = own ? " Q\r" : "\r";
    std::string t;
    for (const auto& q : patches) {
        t += open + q.fill + spoints(q.square, u) + " " + below + " " + side + " " + side + " re f" + close;
        t += open + "0 0 0 0 k BT /Tpage 36 Tf " + spoints(q.letter_x, u) + " " + below + " Td (" + q.letter +
             ")Tj ET" + close;
    }
    return t;
}

std::string side_register_marks(const sheet_frame& f, point_form y_form) {
    const auto u = f.unit;
    const double y = rounded(f, f.bottom_off + f.block_height / 2, y_form);
    const double u3 = u_mm(u, 3);
    return geometry::register_mark(sp(u, f.osx - f.left_off + u3), y, 90) +
           geometry::register_mark(sp(u, f.left_off - u3), y, 90);
}

std::string top_colour_strip(const sheet_frame& f, strip_lift lift) {
    const auto u = f.unit;
    const double top = f.bottom_off + f.block_height;
    const double y = lift == strip_lift::fixed_points ? sp(u, top) + geometry::read_number(geometry::mm(3))
                                                      : sp(u, top + u_mm(u, 3));
    return geometry::register_mcmykd(sp(u, f.osx / 2), y, 0, pt(u, f.osx - 2 * f.left_off)) + "\r";
}

std::string job_description(const sheet_frame& f, std::string_view text, std::string_view size_field,
                            const description_fields& fields, point_form x_form, std::string_view cmyk) {
    if (text.empty()) return {};
    const auto u = f.unit;
    const std::string t = expand_description(text, fields);
    const std::string size = size_text(size_field, "10");
    const double g = u_mm(u, description_text_rise(geometry::read_number(size)));
    const double x = rounded(f, f.osx - f.left_off + g, x_form);
    const double y = sp(u, u_mm(u, 2) + f.bottom_off);
    return "q " + geometry::move(x, y) + " " + geometry::rotate_deg(-90) + "\r" + colour(cmyk) +
           " k BT /Tpage " + size + " Tf 0 Tc 0 Tw 0 0 Td " + description_string(t) + "Tj ET Q\r";
}

std::string sheet_centre_lines(const sheet_frame& f, std::int64_t rows, std::int64_t columns,
                               std::string_view cmyk) {
    std::string t = "q " + colour(cmyk) + " K\r";
    for (std::int64_t i = 1; i < rows; ++i) {
        const double y = double(i) * (f.osy / double(rows));
        t += segment(f, 0, y, f.osx, y) + "\r";
    }
    for (std::int64_t j = 1; j < columns; ++j) {
        const double x = double(j) * (f.osx / double(columns));
        t += segment(f, x, 0, x, f.osy) + "\r";
    }
    return t + " Q\r";
}

std::string sheet_centre_line(const sheet_frame& f, bool vertical, std::string_view cmyk) {
    const std::string line =
        vertical ? segment(f, f.osx / 2, 0, f.osx / 2, f.osy) : segment(f, 0, f.osy / 2, f.osx, f.osy / 2);
    return "q " + colour(cmyk) + " K\r" + line + " Q\r";
}

}  // namespace orvane::sheets
