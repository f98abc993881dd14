/*
 * Decides whether an album is laid out as a grid, reads the grid's size, deals the selected pages
 * into cells and writes the drawing text of one grid page. The cell lists are text, one string per
 * grid page, and the drawing step takes its cells in that same order, left to right and then
 * upwards.
 */
#include "tools/album/album_grid.h"

#include "base/limits.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"

namespace orvane {

bool album_grid_wanted(const geometry::held_count& rows, const geometry::held_count& columns) {
    auto plain = [](std::string_view t) { return t.empty() || t == "1"; };
    return !plain(rows.text()) || !plain(columns.text());
}

std::optional<album_grid_size> read_album_grid(const geometry::held_count& rows,
                                               const geometry::held_count& columns) {
    const auto r = rows.value(), c = columns.value();
    auto whole = [](std::optional<double> v) {
        return v && *v >= 1 && *v == static_cast<double>(static_cast<long long>(*v)) &&
               *v <= static_cast<double>(base::limits::max_user_count);
    };
    if (!whole(r) || !whole(c)) return std::nullopt;
    return album_grid_size{static_cast<int>(*r), static_cast<int>(*c)};
}

std::vector<std::string> album_grid_cells(const std::vector<std::string>& pdf_pages, album_grid_size grid) {
    std::vector<std::string> out;
    // The product is formed in long long, as two int factors could overflow int. It is also the
    // divisor below, hence the return on 0.
    const long long R = grid.rows, C = grid.columns, cells = R * C;
    if (cells <= 0) return out;
    const long long n = static_cast<long long>(pdf_pages.size());
    // Grid pages needed, rounded up: 10 pages in 4 cells give (10 + 3) / 4 = 3.
    const long long N = (n + cells - 1) / cells;
    auto at = [&](long long position) { return position <= n ? pdf_pages[position - 1] : std::string("0"); };
    for (long long s = 1; s <= N; ++s) {
        const bool back = s % 2 == 0;
        std::string entry;
        for (long long r = 1; r <= R; ++r) {
            for (long long c = 1; c <= C; ++c) {
                // A cell position holds N consecutive pages, one per grid page. With 8 pages on 2
                // x 2, N is 2: the front reads "1 3 5 7" and the back "4 2 8 6", so page 2 lies
                // behind page 1 once the sheet is turned sideways.
                const long long stack = back ? (r - 1) * C + (C - c) : (r - 1) * C + (c - 1);
                if (!entry.empty()) entry += ' ';
                entry += at(stack * N + s);
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string album_grid_content(const std::vector<std::optional<album_grid_cell_image>>& cells, int columns,
                               double cell_width, double cell_height, const std::string& flood) {
    using geometry::short_number;
    std::string t = flood;
    double x = 0, y = 0;
    int c = 1;
    for (const auto& cell : cells) {
        if (cell) {
            // Keeps the division below away from 0.
            const int parts = cell->parts < 1 ? 1 : cell->parts;
            const double part_width = cell->npg_width / parts;
            t += "q " + geometry::move(x, y) + "\r";
            t += "q 0 0 " + short_number(part_width) + " " + short_number(cell->npg_height) + " re W n\r";
            // The whole picture is drawn shifted left behind the clip of one part: for part 2 of 2
            // of a picture 200 wide, the clip is 100 wide and the shift -100. Its own Q closes the
            // innermost of three q; the two after it close the clip and the cell's move.
            t += "q /Perceptual ri " + geometry::move(-(cell->part - 1) * part_width, 0) +
                 short_number(cell->npg_width) + " 0 0 " + short_number(cell->npg_height) + " 0 0 cm " +
                 cell->turn + "/Im" + std::to_string(cell->row) + " Do Q\r";
            t += " Q Q\r";
        }
        // Runs for empty cells too, so a gap keeps its place in the grid.
        if (columns > c) {
            x += cell_width;
            ++c;
        } else {
            x = 0;
            c = 1;
            y += cell_height;
        }
    }
    return t;
}

}  // namespace orvane
