#include "tools/imposition/tile/tile_plan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/limits.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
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

const std::string first_page = "The first page";

// The columns and rows of `g` set, and where each begins: the page sits
// centred in the tiled area.
void fill_grid(tile_grid& g, std::int64_t cols, std::int64_t rows) {
    g.cols = cols;
    g.rows = rows;
    g.esx = (static_cast<double>(cols) * g.pw - static_cast<double>(cols - 1) * g.ov - g.page_width) / 2;
    g.esy = (static_cast<double>(rows) * g.ph - static_cast<double>(rows - 1) * g.ov - g.page_height) / 2;
    fill_offsets(g.htile, cols, g.pw, g.esx, g.ov);
    fill_offsets(g.vtile, rows, g.ph, g.esy, g.ov);
    g.tile_count = cols * rows;
}

// The grid of one page; `page` names it in a refusal ("The first page"),
// `overlap` the overlap (`Overlap "300"` as typed, where a field gives it).
tile_plan_result plan_page_grid(double W, double H, double pw, double ph, double ov, bool auto_rotate,
                                const std::string& page, const std::string& overlap = "the overlap") {
    tile_plan_result result;
    if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H)) {
        result.message = page + " has no page size.";
        return result;
    }
    if (!(ov < pw) || !(ov < ph)) {
        result.message = "The overlap must be smaller than the print width and the print height.";
        return result;
    }
    if (!(W > ov) || !(H > ov)) {
        result.message = page + " must be wider and higher than " + overlap + ".";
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
        result.message = (page == first_page ? std::string("The page") : page) + " needs " +
                         geometry::fixed_number(cols * rows, 0) + " tiles (at most " +
                         std::to_string(base::limits::max_tiles_per_page) + "). Use a larger print size.";
        return result;
    }
    if (turned) std::swap(pw, ph);
    tile_grid g;
    g.pw = pw;
    g.ph = ph;
    g.ov = ov;
    g.page_width = W;
    g.page_height = H;
    fill_grid(g, static_cast<std::int64_t>(cols), static_cast<std::int64_t>(rows));
    g.switched = turned;
    result.grid = std::move(g);
    return result;
}

}  // namespace

tile_plan_result plan_tile_grid(double page_width, double page_height, double pw, double ph, double ov,
                                bool auto_rotate) {
    return plan_page_grid(page_width, page_height, pw, ph, ov, auto_rotate, first_page);
}

namespace {

std::string overlap_named(const tile_settings& s) {
    return geometry::field_and_typed("Overlap", s.overlap.as_typed());
}

}  // namespace

std::string tile_overlap_refusal(const tile_settings& s, geometry::unit u) {
    const double ov = s.overlap.magnitude(u);
    const bool narrow = !(ov < s.prt_wd.magnitude(u));
    if (!narrow && ov < s.prt_ht.magnitude(u)) return {};
    // The side it fails against, in the unit the fields hold, so the user
    // finds both numbers where they typed them.
    const geometry::held_length& side = narrow ? s.prt_wd : s.prt_ht;
    return overlap_named(s) + " must be smaller than the print width and the print height; the print " +
           (narrow ? "width" : "height") + " is " + sheets::length_text(std::abs(side.number(u))) + " " +
           geometry::unit_text(u) + ".";
}

std::string tile_settings_refusal(const tile_settings& s, geometry::unit u) {
    std::string m = tile_settings_table().length_refusal(s, u);
    if (m.empty()) m = geometry::sheet_past_readers(s.sh_wd.points(u), s.sh_ht.points(u), u);
    if (m.empty()) m = tile_overlap_refusal(s, u);
    return m;
}

namespace {

// The first page's grid from the settings, `page` naming it in a refusal.
tile_plan_result plan_first_grid(double page_width, double page_height, tile_settings& s, geometry::unit u,
                                 const std::string& page) {
    // A sheet or print area without size makes no tile, and every length
    // field reads whole or is refused naming it; a sheet no reader shows is
    // refused by name.
    std::string m = tile_settings_refusal(s, u);
    if (!m.empty()) {
        tile_plan_result refused;
        refused.message = std::move(m);
        return refused;
    }
    auto result = plan_page_grid(page_width, page_height, s.prt_wd.magnitude(u), s.prt_ht.magnitude(u),
                                 s.overlap.magnitude(u), s.auto_rotate, page, overlap_named(s));
    if (result.grid && result.grid->switched) switch_tile_sizes(s);
    return result;
}

}  // namespace

tile_plan_result plan_tile_grid(double page_width, double page_height, tile_settings& s, geometry::unit u) {
    return plan_first_grid(page_width, page_height, s, u, first_page);
}

std::vector<std::uint64_t> tile_grid_bits::operator()(const tile_grid& g) const {
    const auto fixed = base::bits_of(g.cols, g.rows, g.pw, g.ph, g.ov, g.page_width, g.page_height, g.esx,
                                     g.esy, g.tile_count, g.switched, g.htile.size(), g.vtile.size());
    std::vector<std::uint64_t> bits(fixed.begin(), fixed.end());
    bits.reserve(bits.size() + g.htile.size() + g.vtile.size());
    for (const double x : g.htile) bits.push_back(base::bits_of(x)[0]);
    for (const double y : g.vtile) bits.push_back(base::bits_of(y)[0]);
    return bits;
}

tile_grids::tile_grids(std::vector<tile_grid> pages) {
    reserve(pages.size());
    for (const tile_grid& g : pages) push_back(g);
}

tile_pages_plan plan_tile_pages(const std::vector<geometry::rect>& boxes, tile_settings& s, geometry::unit u,
                                bool duplex, std::string_view file) {
    tile_pages_plan plan;
    const std::string first_named = file.empty() ? first_page : first_page + " of " + std::string(file);
    if (boxes.empty()) {
        plan.message = first_named + " has no page size.";
        return plan;
    }
    auto first = plan_first_grid(boxes.front().width(), boxes.front().height(), s, u, first_named);
    if (!first.grid) {
        plan.message = std::move(first.message);
        return plan;
    }
    plan.switched = first.grid->switched;
    const double pw = first.grid->pw, ph = first.grid->ph, ov = first.grid->ov;
    plan.grids.reserve(boxes.size());
    // Two pages printed back to back take one grid that covers both, each
    // centred in it, so that every back tile stands behind its front: a
    // front waits for its back. A pair that needs too many tiles is
    // refused once every page has been gridded: a page that cannot be is
    // told first.
    std::optional<tile_grid> front;
    std::string pair_refused;
    const auto add = [&](tile_grid g, std::size_t k) {
        if (!duplex) {
            plan.grids.push_back(std::move(g));
            return;
        }
        if (k % 2 == 0) {
            front = std::move(g);
            return;
        }
        tile_grid& f = *front;
        const std::int64_t cols = std::max(f.cols, g.cols), rows = std::max(f.rows, g.rows);
        if (cols * rows > base::limits::max_tiles_per_page) {
            if (pair_refused.empty())
                pair_refused = "Pages " + std::to_string(k) + " and " + std::to_string(k + 1) +
                               " printed back to back need " + std::to_string(cols * rows) +
                               " tiles (at most " + std::to_string(base::limits::max_tiles_per_page) +
                               "). Use a larger print size.";
            front.reset();
            return;
        }
        if (f.cols != cols || f.rows != rows) fill_grid(f, cols, rows);
        if (g.cols != cols || g.rows != rows) fill_grid(g, cols, rows);
        plan.grids.push_back(std::move(f));
        plan.grids.push_back(std::move(g));
        front.reset();
    };
    add(std::move(*first.grid), 0);
    // Every further page is gridded by its own box, under the print area
    // the first page's plan chose: the sheets of one file stand one way.
    for (std::size_t k = 1; k < boxes.size(); ++k) {
        auto page = plan_page_grid(boxes[k].width(), boxes[k].height(), pw, ph, ov, false,
                                   geometry::source_page_text(static_cast<std::int64_t>(k) + 1, file),
                                   overlap_named(s));
        if (!page.grid) {
            plan.message = std::move(page.message);
            plan.grids.clear();
            return plan;
        }
        add(std::move(*page.grid), k);
    }
    if (!pair_refused.empty()) {
        plan.message = std::move(pair_refused);
        plan.grids.clear();
        return plan;
    }
    // A last page no page backs keeps its own grid.
    if (front) plan.grids.push_back(std::move(*front));
    return plan;
}

}  // namespace orvane
