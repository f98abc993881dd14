#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

#include <cmath>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"

namespace orvane {

namespace {

using geometry::points;
using geometry::spoints;
using sheet_text::num;

// Height of the block of cells.
double block_height(const single_copy_sheet_context& c) {
    return double(c.l.orow) * c.l.ph + double(c.l.orow - 1) * c.l.ogy;
}

std::string segment(const single_copy_sheet_context& c, double x1, double y1, double x2, double y2) {
    return geometry::line(x1, y1, x2, y2, c.u());
}

// A side lay label centred on the tick at x, baseline at y (preferred unit).
std::string side_lay_label(const single_copy_sheet_context& c, double x, double y, const std::string& text) {
    const double left = sheet_text::sp(c, x) - mark_text_width(text, 5) / 2;
    return "BT /Tpage 5 Tf 0 Tc 0 Tw " + num(left) + " " + spoints(y, c.u()) + " Td (" + text + ")Tj ET ";
}

// One scale: the diagonal and base line from the inner end `inner` to the
// outer end `outer`, nine tick pairs from `first` stepping by `step` (half
// ticks half a unit further out), labels 0, 4, 8 on every fourth tick.
// `last` bounds the ticks, as the right scale starts at a whole unit.
std::string side_lay_scale(const single_copy_sheet_context& c, double inner, double outer, double first,
                           double step, double last) {
    const double g = c.in.plate.pl_g;
    std::string t = segment(c, inner, g + 5, outer, g + 55) + segment(c, inner, g + 30, outer, g + 30);
    const auto within = [&](double k) { return step > 0 ? k <= last : k >= last; };
    double top = 55, bottom = 5;
    int rounds = 0;
    // Nine pairs at most, whatever the sheet size: the bound keeps a huge
    // width, where adding 1 no longer moves the number, from looping.
    for (double k = first; within(k) && rounds < 9; k += step, ++rounds) {
        t += segment(c, k, g + 30, k, g + top) + segment(c, k + step / 2, g + 30, k + step / 2, g + bottom);
        const bool long_pair = top == 55;
        top = long_pair ? 50 : 55;
        bottom = long_pair ? 10 : 5;
    }
    rounds = 0;
    for (double k = first, a = 0; within(k) && rounds < 3; k += 4 * step, a += 4, ++rounds) {
        t += side_lay_label(c, k, g + 56, geometry::short_number(a));
        t += side_lay_label(c, k + step / 2, g + 3, geometry::fixed_number(a + 0.5, 1));
    }
    return t;
}

}  // namespace

std::string sheet_background_and_plate(const single_copy_sheet_context& c, const single_copy_side& side) {
    const auto& s = c.s();
    const auto& l = c.l;
    const auto& plate = c.in.plate;
    const bool on_plate = c.plate();
    const auto u = c.u();
    const std::string width = points(l.osx, u), height = points(l.osy, u);
    // On a plate the page is the plate; the background follows the sheet.
    const std::string sheet_x = on_plate ? points((plate.pl_x - l.osx) / 2, u) : "0";
    const std::string sheet_y = on_plate ? points(plate.pl_o, u) : "0";
    std::string t;
    if (!sheet_text::is_none(s.back_color_row)) {
        t += "q " + sheet_text::colour(s.back_color) + " k " + sheet_x + " " + sheet_y + " " + width + " " +
             height + " re f Q\r";
    }
    if (!sheet_text::is_none(s.job_color_row)) {
        const double f = c.bar_room;
        const bool odd = side.number() % 2 == 1;
        std::string x;
        if (!on_plate) {
            x = odd ? num(sheet_text::pt(c, l.osx - l.plm) + 2.8) : num(sheet_text::pt(c, l.plm) - f);
        } else {
            x = odd ? num(sheet_text::pt(c, plate.pl_x - (plate.pl_x - l.osx) / 2) - f + 2.8) : sheet_x;
        }
        t += "q " + sheet_text::colour(s.job_color) + " k " + x + " " + sheet_y + " " + num(f - 2.8) + " " +
             height + " re f Q\r";
    }
    if (on_plate) {
        t += geometry::move(sheet_text::pt(c, plate.pl_x - l.osx) / 2, sheet_text::pt(c, plate.pl_o)) + "\r";
        if (plate.sheet_outline) t += "0 0 " + width + " " + height + " re s\r";
    }
    return t;
}

std::string side_lay_marks(const single_copy_sheet_context& c) {
    if (!c.plate() || !c.in.plate.side_lay) return {};
    const double osx = c.l.osx;
    std::string t = "q .5 w ";
    t += side_lay_scale(c, 4, -4, 4, -1, -4);
    t += side_lay_scale(c, osx - 4, osx + 4, std::trunc(osx - 4), 1, osx + 4);
    return t + "Q\r";
}

std::string colour_letter_patches(const single_copy_sheet_context& c) {
    if (!c.plate()) return {};
    const double mid = c.l.osx / 2;
    const double u20 = sheet_text::u_mm(c, 20), u10 = sheet_text::u_mm(c, 10);
    const double u11 = sheet_text::u_mm(c, 11), u1 = sheet_text::u_mm(c, 1);
    struct patch {
        const char* fill;
        double square;
        const char* letter;
        double letter_x;
    };
    const patch patches[] = {
        {"1 0 0 0 k ", mid - u20, "C", mid - u20},
        {"0 1 0 0 k ", mid - u10, "M", mid - u11},
        {"0 0 1 0 k ", mid, "Y", mid + u1},
        {"0 0 0 1 k ", mid + u10, "K", mid + u10},
    };
    const std::string below = geometry::smm(-8), side = geometry::mm(10);
    std::string t;
    for (const auto& p : patches) {
        t += std::string("q ") + p.fill + spoints(p.square, c.u()) + " " + below + " " + side + " " + side +
             " re f Q\r";
        t += "q 0 0 0 0 k BT /Tpage 36 Tf " + spoints(p.letter_x, c.u()) + " " + below + " Td (" + p.letter +
             ")Tj ET Q\r";
    }
    return t;
}

std::string side_register_marks(const single_copy_sheet_context& c) {
    if (!c.s().r_mark) return {};
    const auto& l = c.l;
    const double y = sheet_text::sp(c, l.pbm + block_height(c) / 2);
    const double u3 = sheet_text::u_mm(c, 3);
    return geometry::register_mark(sheet_text::sp(c, l.osx - l.plm + u3), y, 90) +
           geometry::register_mark(sheet_text::sp(c, l.plm - u3), y, 90);
}

std::string top_colour_strip(const single_copy_sheet_context& c) {
    if (!c.s().top_strip) return {};
    const auto& l = c.l;
    const double y = sheet_text::sp(c, l.pbm + block_height(c)) + geometry::read_number(geometry::mm(3));
    return geometry::register_mcmykd(sheet_text::sp(c, l.osx / 2), y, 0, sheet_text::pt(c, l.osx - 2 * l.plm)) +
           "\r";
}

std::string sheet_centre_marks(const single_copy_sheet_context& c) {
    if (!c.s().sheet_centre) return {};
    const auto& l = c.l;
    std::string t = "q " + sheet_text::colour(c.s().cut_mark_color) + " K\r";
    for (std::int64_t i = 1; i < l.orow; ++i) {
        const double y = double(i) * (l.osy / double(l.orow));
        t += segment(c, 0, y, l.osx, y) + "\r";
    }
    for (std::int64_t j = 1; j < l.ocol; ++j) {
        const double x = double(j) * (l.osx / double(l.ocol));
        t += segment(c, x, 0, x, l.osy) + "\r";
    }
    return t + " Q\r";
}

}  // namespace orvane
