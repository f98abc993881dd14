#pragma once
// The tile grid: how many print-size tiles across and up one page needs, where
// each column and row begins on the page and how far the page sits inside
// the tiled area. Each page is gridded by its own box; with Auto Rotate the
// first page's plan turns the print area when that needs strictly fewer
// tiles, and the file's sheets all stand that way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "tools/imposition/tile/tile_settings.h"

namespace orvane {

struct tile_grid {
    std::int64_t cols = 0, rows = 0;
    double pw = 0, ph = 0, ov = 0;           // print size and overlap, points (after a turn)
    double page_width = 0, page_height = 0;  // W and H of the page
    double esx = 0, esy = 0;
    std::vector<double> htile, vtile;
    std::int64_t tile_count = 0;
    bool switched = false;  // the sheet and print sizes were exchanged
    bool operator==(const tile_grid&) const = default;
};

struct tile_plan_result {
    std::optional<tile_grid> grid;
    std::string message;  // why there is no grid
};

// Plans the grid for a page of W × H points and a print area of
// pw × ph with overlap ov, all in points. With `auto_rotate` the turned print
// area is taken when it needs strictly fewer tiles (grid.switched; pw and ph
// of the grid are then exchanged). An overlap not smaller than the print
// width and height, a page without a size or no larger than the overlap, and
// a grid of more than limits::max_tiles_per_page tiles give a message and
// no grid; the last names the count.
tile_plan_result plan_tile_grid(double page_width, double page_height, double pw, double ph, double ov,
                                bool auto_rotate);

// `Overlap "300" must be smaller than the print width and the print height;
// the print width is 287 mm.` where the overlap is not smaller than both
// print sizes (in `u`, as their fields hold them); nothing where it is.
std::string tile_overlap_refusal(const tile_settings& s, geometry::unit u);
// What refuses the settings of a run whatever its files hold: the first
// length field that does not read whole, a sheet no reader shows, then the
// overlap above; nothing where they all stand.
std::string tile_settings_refusal(const tile_settings& s, geometry::unit u);

// The same from the settings' fields in `u`; a turn exchanges the sizes in
// `s` as the Switch button does. A sheet or print size that cannot make a
// sheet gives the refusal naming it (sheets::sheet_size_refusal).
tile_plan_result plan_tile_grid(double page_width, double page_height, tile_settings& s, geometry::unit u);

// The bits of a grid, its columns and rows with it: what tells two grids
// apart where each page's is kept once.
struct tile_grid_bits {
    std::vector<std::uint64_t> operator()(const tile_grid& g) const;
};

// The grid of every page of a file, each distinct grid kept once: the pages
// of a file are of a few sizes, so what grows with the page count is an
// index a page, a byte while there are at most 256 grids.
class tile_grids {
public:
    tile_grids() = default;
    // One a page, in page order.
    tile_grids(std::vector<tile_grid> pages);
    // Appends the next page's grid.
    void push_back(const tile_grid& g) { grids_.push_back(g); }
    const tile_grid& operator[](std::size_t page) const { return grids_[page]; }
    const tile_grid& front() const { return grids_.front(); }
    const tile_grid& back() const { return grids_.back(); }
    std::size_t size() const { return grids_.size(); }
    bool empty() const { return grids_.empty(); }
    void clear() { grids_.clear(); }
    void reserve(std::size_t pages) { grids_.reserve(pages); }
    // How many grids are kept, and the bytes a page's index takes.
    std::size_t distinct() const { return grids_.distinct(); }
    std::size_t index_bytes() const { return grids_.index_bytes(); }

private:
    base::indexed_values<tile_grid, tile_grid_bits> grids_;
};

struct tile_pages_plan {
    tile_grids grids;       // one per page; empty when refused
    std::string message;    // why there is none
    bool switched = false;  // the first page's plan exchanged the sizes
};

// The grid of every page of a file whose boxes (as shown) are `boxes`:
// the first page planned from the settings as above, each other page by
// its own box under the print area the first chose. With `duplex` the two
// pages of each pair take the grid that covers both, so that the back's
// tiles stand behind the front's. A page that cannot be gridded gives the
// refusal naming it, and `file` where given ("Page 2 of b.pdf", for a run
// of several files).
tile_pages_plan plan_tile_pages(const std::vector<geometry::rect>& boxes, tile_settings& s, geometry::unit u,
                                bool duplex, std::string_view file = {});

}  // namespace orvane
