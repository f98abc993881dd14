#include "tools/imposition/tile/tile_plan.h"

#include <cmath>
#include <utility>

#include "base/limits.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

// The first tile, then as many more as cover what it leaves, each adding
// its print length less the overlap; a page a hair longer than a whole
// number of tiles needs no extra one. A double, so that a huge count is
// caught before it becomes an integer.
double tiles_along(double extent, double print, double overlap) {
    return static_cast<double>(geometry::covering_count(extent - print, print - overlap)) + 1;
}

void fill_offsets(std::vector<double>& offsets, std::int64_t count, double print, double start,
                  double overlap) {
    offsets.clear();
    offsets.push_back(0);
    double x = print - start - overlap;
    for (std::int64_t k = 1; k < count; ++k) {
        offsets.push_back(x);
        x += print - overlap;
    }
}

}  // namespace

tile_plan_result plan_tile_grid(double page_width, double page_height, double pw, double ph, double ov,
                                bool auto_rotate) {
    tile_plan_result result;
    const double W = page_width, H = page_height;
    if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H)) {
        result.message = "The first page has no page size.";
        return result;
    }
    if (!(ov < pw) || !(ov < ph)) {
        result.message = "The overlap must be smaller than the print width and the print height.";
        return result;
    }
    if (!(W > ov) || !(H > ov)) {
        result.message = "The first page must be wider and higher than the overlap.";
        return result;
    }
    double cols = tiles_along(W, pw, ov);
    double rows = tiles_along(H, ph, ov);
    bool turned = false;
    if (auto_rotate) {
        const double cols_t = tiles_along(W, ph, ov);
        const double rows_t = tiles_along(H, pw, ov);
        if (cols_t * rows_t < cols * rows) {
            turned = true;
            cols = cols_t;
            rows = rows_t;
        }
    }
    if (!(cols * rows <= static_cast<double>(base::limits::max_tiles_per_page))) {
        result.message = "The page needs " + geometry::fixed_number(cols * rows, 0) + " tiles (at most " +
                         std::to_string(base::limits::max_tiles_per_page) + "). Use a larger print size.";
        return result;
    }
    if (turned) std::swap(pw, ph);
    tile_grid g;
    g.cols = static_cast<std::int64_t>(cols);
    g.rows = static_cast<std::int64_t>(rows);
    g.pw = pw;
    g.ph = ph;
    g.ov = ov;
    g.page_width = W;
    g.page_height = H;
    g.esx = (static_cast<double>(g.cols) * pw - static_cast<double>(g.cols - 1) * ov - W) / 2;
    g.esy = (static_cast<double>(g.rows) * ph - static_cast<double>(g.rows - 1) * ov - H) / 2;
    fill_offsets(g.htile, g.cols, pw, g.esx, ov);
    fill_offsets(g.vtile, g.rows, ph, g.esy, ov);
    g.tile_count = g.cols * g.rows;
    g.switched = turned;
    result.grid = std::move(g);
    return result;
}

tile_plan_result plan_tile_grid(double page_width, double page_height, tile_settings& s, geometry::unit u) {
    // A sheet or print area without size makes no tile, and every length
    // field reads whole or is refused naming it.
    if (auto m = tile_settings_table().length_refusal(s, u); !m.empty()) {
        tile_plan_result refused;
        refused.message = std::move(m);
        return refused;
    }
    auto result = plan_tile_grid(page_width, page_height, s.prt_wd.magnitude(u), s.prt_ht.magnitude(u),
                                 s.overlap.magnitude(u), s.auto_rotate);
    if (result.grid && result.grid->switched) switch_tile_sizes(s);
    return result;
}

}  // namespace orvane
