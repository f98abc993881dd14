#pragma once
// Inside the album list only (album_list.cpp and album_fit.cpp): the
// cells' numbers as the list reads and writes them.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/number_text.h"
#include "geometry/units.h"
#include "tools/album/album_list.h"

namespace orvane::album_cells {

inline double number(std::string_view text) { return geometry::read_number(text); }
inline std::string two_decimals(double v) { return geometry::fixed_number(std::fabs(v), 2); }

// A Width or Height cell written by a fit: the two decimals it shows, and
// behind them the exact size the fit gave, which the run places.
inline void set_size(album_row& row, std::size_t c, double v) {
    row.held[c] = geometry::held_length::exactly(std::fabs(v));
    row.cells[c] = row.held[c].text();
}

}  // namespace orvane::album_cells
