#pragma once
// The cell order of the grid album: rows by columns of album pages on each
// grid page, filled so that a pile cut from the printed, stacked grid pages
// holds its pages in order. Each even grid page is the back of the one
// before it, its rows read from the last column to the first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/held_number.h"

namespace orvane {

// Whether the album is a grid album: the rows or the columns field holds a
// text other than empty or "1", compared as typed (" 1" or "01" asks for
// the grid, to be refused later if it is none).
bool album_grid_wanted(const geometry::held_count& rows, const geometry::held_count& columns);

// The rows and columns of the grid as typed, or nothing when either is not
// a whole number of 1 or more ("Invalid grid.").
struct album_grid_size {
    int rows = 0, columns = 0;
};
std::optional<album_grid_size> read_album_grid(const geometry::held_count& rows,
                                               const geometry::held_count& columns);

// One entry per grid page: rows × columns album page numbers (as the
// selection gives them) joined by blanks, row 1 first; "0" is an empty
// cell. An odd last grid page is a front of its own, so every selected page
// lands in exactly one cell.
std::vector<std::string> album_grid_cells(const std::vector<std::string>& pdf_pages, album_grid_size grid);

// The content text of one grid page: each cell's image part at the cell's
// place, row 1 of the cell order at the foot of the sheet.
struct album_grid_cell_image {
    int row = 0;                           // the list row; the image is /Im<row>
    double npg_width = 0, npg_height = 0;  // the upright picture's placed size
    int parts = 1, part = 1;
    std::string turn;  // images::exif_unit_matrix of the picture, empty when upright
};
std::string album_grid_content(const std::vector<std::optional<album_grid_cell_image>>& cells, int columns,
                               double cell_width, double cell_height, const std::string& flood);

}  // namespace orvane
