#include "tools/album/album_marks.h"

#include <array>
#include <cmath>
#include <utility>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"

namespace orvane {

namespace {

constexpr std::string_view red = "0 1 1 0 K 2 w\r";
constexpr std::string_view black = "0 0 0 1 K 1 w\r";

// A computed end of a mark: the page's lengths reached from any unit differ
// only in bits the six decimals never show.
std::string mark(double x1, double y1, double x2, double y2) {
    using geometry::stream_number;
    return stream_number(x1) + " " + stream_number(y1) + " m " + stream_number(x2) + " " + stream_number(y2) +
           " l s\r";
}

// The marks' length and the way the marks at the foot (fb) and the head (ft)
// point: 1 away from the page, -1 into its description band.
struct mark_lengths {
    double len = 0, fb = 0, ft = 0;
};

mark_lengths lengths_of(const album_cut_mark_geometry& g) {
    mark_lengths m;
    const double three_mm = geometry::to_points(3, geometry::unit::mm);
    if (g.desc_loc == album_desc_place::bottom || g.desc_loc == album_desc_place::in_binding) {
        if (g.dm == 0) {
            m = {three_mm, 1, 1};
        } else {
            m = {g.dm, g.horizontal ? -1.0 : 1.0, 1};
        }
    }
    if (g.desc_loc == album_desc_place::top) {
        if (g.tdm == 0) {
            m = {three_mm, 1, 1};
        } else {
            m = {g.tdm, 1, -1};
        }
    }
    if (g.desc_loc == album_desc_place::top_and_bottom) m = {three_mm, -1, -1};
    return m;
}

}  // namespace

album_mark_reach album_cut_mark_reach(const album_cut_mark_geometry& g) {
    if (!g.cut_marks) return {};
    const mark_lengths m = lengths_of(g);
    return {m.len, m.fb > 0 ? m.len : 0, m.ft > 0 ? m.len : 0};
}

std::string album_cut_marks(const album_cut_mark_geometry& g) {
    if (!g.cut_marks) return {};
    const auto [len, fb, ft] = lengths_of(g);

    const double parts = g.parts;
    const bool hor = g.horizontal;
    const double x1 = 0, y1 = 0;
    double x2, x3, y2, y3, y4;
    if (hor) {
        x2 = g.bmd != 0 ? g.bm : g.npg_width / parts;
        x3 = g.bm + g.npg_width / parts;
        y2 = g.dm;
        y3 = g.dm + g.npg_height;
        y4 = g.dm + g.npg_height + g.tdm;
    } else {
        x2 = g.dm;
        x3 = g.dm + g.npg_width;
        y2 = g.bmd != 0 ? g.bm : g.npg_height / parts;
        y3 = g.bm + g.npg_height / parts;
        y4 = y3;
    }
    const bool side_binding = g.desc_margin_given || !hor;
    std::string out = "\r";
    out += mark(x1, y1, x1, y1 - len * fb);
    if (hor) out += red;
    out += mark(x2, y1, x2, y1 - len * fb);
    if (hor) out += black;
    out += mark(x3, y1, x3, y1 - len * fb);
    out += mark(x1, y1, x1 - len, y1);
    if (side_binding) {
        if (!hor) out += red;
        out += mark(x1, y2, x1 - len, y2);
        if (!hor) out += black;
    }
    out += mark(x1, y3, x1 - len, y3);
    out += mark(x1, y4, x1 - len, y4);
    out += mark(x3, y1, x3 + len, y1);
    if (side_binding) {
        if (!hor) out += red;
        out += mark(x3, y2, x3 + len, y2);
        if (!hor) out += black;
    }
    out += mark(x3, y3, x3 + len, y3);
    if (hor && y4 != y3) out += mark(x3, y4, x3 + len, y4);
    out += mark(x1, y4, x1, y4 + len * ft);
    if (hor) out += red;
    out += mark(x2, y4, x2, y4 + len * ft);
    if (hor) out += black;
    out += mark(x3, y4, x3, y4 + len * ft);
    return out;
}

std::string album_opa_circles(const album_opa_settings& s) {
    // The run has refused a margin or diameter that is no length or below 0.
    // The sheet's sides are its box's exact points, so a dot placed from the
    // far edge stands that far from the edge a viewer shows.
    auto exact = [&](const geometry::held_length& l) { return l.magnitude(s.unit); };
    const double w = exact(s.sh_wd), h = exact(s.sh_ht);
    const double side = exact(s.s_margin), top = exact(s.t_margin);
    const double d = exact(s.opa_dia), m = exact(s.w_margin);
    const double a = w < h ? side : top;
    const double b = w < h ? top : side;
    const double cx = a + d / 2, cy = b + d / 2;
    const std::array<std::pair<double, double>, 4> centres{
        {{cx, cy}, {w - cx, cy}, {cx, h - cy}, {w - cx, h - cy}}};
    std::string out;
    auto discs = [&](double diameter) {
        for (const auto& [x, y] : centres) {
            out += "q " + geometry::move(x, y) + " " + geometry::draw_circle(0, 0, diameter) + " f Q\r";
        }
    };
    if (m > 0) {
        out += "0 0 0 0 k\r";
        discs(d + m + m);
    }
    out += "0 0 0 1 k\r";
    discs(d);
    return out;
}

}  // namespace orvane
