#pragma once
// The tile grid: how many print-size tiles across and up one page needs, where
// each column and row begins on the page and how far the page sits inside
// the tiled area. One plan per file, from the first page's box; with Auto
// Rotate the turned print area wins when it needs strictly fewer tiles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/units.h"
#include "tools/imposition/tile/tile_settings.h"

namespace orvane {

struct tile_grid {
    std::int64_t cols = 0, rows = 0;
    double pw = 0, ph = 0, ov = 0;           // print size and overlap, points (after a turn)
    double page_width = 0, page_height = 0;  // W and H of the first page
    double esx = 0, esy = 0;
    std::vector<double> htile, vtile;
    std::int64_t tile_count = 0;
    bool switched = false;  // the sheet and print sizes were exchanged
};

struct tile_plan_result {
    std::optional<tile_grid> grid;
    std::string message;  // why there is no grid
};

// Plans the grid for a first page of W × H points and a print area of
// pw × ph with overlap ov, all in points. With `auto_rotate` the turned print
// area is taken when it needs strictly fewer tiles (grid.switched; pw and ph
// of the grid are then exchanged). An overlap not smaller than the print
// width and height, a page without a size or no larger than the overlap, and
// a grid of more than limits::max_tiles_per_page tiles give a message and
// no grid; the last names the count.
tile_plan_result plan_tile_grid(double page_width, double page_height, double pw, double ph, double ov,
                                bool auto_rotate);

// The same from the settings' fields in `u`; a turn exchanges the sizes in
// `s` as the Switch button does. A sheet or print size that cannot make a
// sheet gives the refusal naming it (sheets::sheet_size_refusal).
tile_plan_result plan_tile_grid(double page_width, double page_height, tile_settings& s, geometry::unit u);

}  // namespace orvane
