#pragma once
// The bookmark grid: a page column and one title column per level, edited by
// the window's buttons, kept in a list file and in a script step. Every
// operation is a pure function of the grid, so tables of cases test them.
//
// Three text forms hold a grid: the grid text (rows joined by "~", cells by
// "|"), which is the whole content of a bookmark list file; and the settings
// line "bookmark_box~" with rows joined by "^" and cells by tab.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

struct bookmark_grid {
    // Column 0 is the page, columns 1 and up the titles of levels 1 and up.
    // Every row holds exactly `columns` cells.
    std::int64_t columns = 2;
    std::vector<std::vector<std::string>> rows;
    // Headings "Title - 1", "Title - 2", ... instead of the opening "Title".
    bool numbered_headings = false;
    // Set when an applied settings line held a title past the last column
    // (a hand-written line whose rows hold more cells than its first): the
    // message naming the row, which refuses every run of this grid until
    // another list replaces the rows. Empty: none.
    std::string cut_row_refusal;

    bool operator==(const bookmark_grid&) const = default;
};

// "Page", then "Title" or "Title - k" per title column.
std::vector<std::string> grid_headings(const bookmark_grid& grid);

// The grid text: rows joined by "~", each row's cells by "|".
std::string grid_text(const bookmark_grid& grid);

// Appends the rows of a grid text: the empty text gives none; each row's
// parts fill its cells in order, missing cells stay empty and parts beyond
// the last column are dropped.
void append_grid_text(bookmark_grid& grid, std::string_view text);

// The refusal of a list whose row `row` (from 0) holds `parts` cells with a
// title past the grid's `columns`: "Row 2 of the bookmark list has 3
// cells, but its first row has 2, so a title would be lost."
std::string cut_row_message(std::size_t row, std::size_t parts, std::int64_t columns);

// Add: an empty row at the end; returns its index (the new current row).
std::int64_t add_grid_row(bookmark_grid& grid);

// Delete: removes row `crow` when it names a row; then the current row
// becomes the last row, or -1 when none is left. Returns the new current row.
std::int64_t delete_grid_row(bookmark_grid& grid, std::int64_t crow);

// Add Level: one more title column at the right, empty in every row, up to
// base::limits::max_bookmark_levels title columns (every way of widening
// the grid stops there; parts beyond the last column are dropped).
void add_grid_level(bookmark_grid& grid);
// Delete Level: drops the rightmost title column and its texts; the page
// column and one title column always remain.
void delete_grid_level(bookmark_grid& grid);

// Load: replaces the grid by a list file's text. The first row's parts give
// the column count (at least a page and one title column); the empty text
// empties the grid and leaves two columns. Line ends, tabs and "^" are
// dropped first: no cell can hold them as typed, and a recorded step would
// otherwise break apart. A row that holds a title past the last column
// (more cells than the first row, or than the grid can have) leaves the
// grid as it was: the message (cut_row_message) is returned.
std::optional<std::string> load_grid_text(bookmark_grid& grid, std::string_view text);

// The settings line, "bookmark_box~" and the rows.
std::string bookmarks_settings_line(const bookmark_grid& grid);
const scripts::settings_table<bookmark_grid, scripts::no_form>& bookmarks_settings_table();

// Applies a settings line: a "bookmark_box" item (case ignored) rebuilds the
// rows from its value, passed through `decode` first; the first row's cells
// give the column count (at least two). An empty value leaves no rows and
// the columns as they were. A line without the item changes nothing. A row
// with a title past the last column sets cut_row_refusal (any other list
// clears it).
void apply_bookmarks_line(bookmark_grid& grid, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode);

// The script step: "bookmarks" and the settings line.
void write_bookmarks_step(base::line_writer& script, const bookmark_grid& grid);

// A cell as typed: "|", "~", "^" and tab are dropped.
std::string grid_cell_text(std::string_view typed);

}  // namespace orvane
