/*
 * Edits the bookmark grid in memory and converts it to and from its two text forms. set_columns
 * resizes the rows along with the column count, and new rows are made at the current width, so
 * callers may index each row up to that count. The list file and the settings line are both parsed
 * by rebuild_rows but treat a lost title differently: load_grid_text drops its working copy and
 * returns the message, while the settings line keeps the rows and stores the message in the grid.
 */
#include "tools/document/bookmarks/bookmarks_grid.h"

#include <algorithm>

#include "base/limits.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

namespace {

// Changes the width of the grid and its rows in one step. Shrinking discards the rightmost texts,
// growing adds empty cells, and the clamp keeps a page column plus one title column at the least.
void set_columns(bookmark_grid& grid, std::int64_t columns) {
    grid.columns = std::clamp<std::int64_t>(columns, 2, base::limits::max_bookmark_levels + 1);
    for (auto& row : grid.rows) row.resize(static_cast<std::size_t>(grid.columns));
}

// Appends one row from its parts; false when a title past the last column
// had to be dropped.
bool append_row(bookmark_grid& grid, const std::vector<std::string_view>& parts) {
    // The row gets its full width before any part is copied, so a short row still has a cell for
    // each column: with three columns, the parts "4" and "A" give "4", "A" and an empty cell.
    std::vector<std::string> row(static_cast<std::size_t>(grid.columns));
    bool whole = true;
    for (std::size_t c = 0; c < parts.size(); ++c) {
        // Only a part with text counts as a loss. With two columns, the parts "1", "A" and "" make
        // a whole row, while "1", "A" and "B" do not.
        if (c < row.size())
            row[c].assign(parts[c]);
        else if (!parts[c].empty())
            whole = false;
    }
    grid.rows.push_back(std::move(row));
    return whole;
}

// Rebuilds the rows from row texts split at `cell`, the first row giving
// the column count; the refusal of the first row cut short, if any.
std::optional<std::string> rebuild_rows(bookmark_grid& grid, const std::vector<std::string_view>& rows,
                                        char cell) {
    grid.rows.clear();
    // The old rows are cleared first, so this resize touches none of them. A first row of one cell
    // still gives two columns, and a first row wider than the limit is clamped, so it can itself
    // be cut. The rows must not be empty, because front() is read; both callers deal with empty
    // text before they call.
    set_columns(grid, static_cast<std::int64_t>(base::split_text(rows.front(), cell).size()));
    grid.numbered_headings = true;
    std::optional<std::string> refusal;
    for (const std::string_view row : rows) {
        const auto parts = base::split_text(row, cell);
        // append_row stands first in the condition so that later rows are still added after a
        // refusal. The row just added is the last one, hence the index size() - 1, and only the
        // first cut row is reported.
        if (!append_row(grid, parts) && !refusal)
            refusal = cut_row_message(grid.rows.size() - 1, parts.size(), grid.columns);
    }
    return refusal;
}

}  // namespace

std::vector<std::string> grid_headings(const bookmark_grid& grid) {
    std::vector<std::string> h = {"Page"};
    // The plain "Title" needs both conditions: a loaded list of two columns has numbered_headings
    // set and shows "Title - 1".
    if (grid.columns == 2 && !grid.numbered_headings) {
        h.emplace_back("Title");
        return h;
    }
    for (std::int64_t k = 1; k < grid.columns; ++k) h.push_back("Title - " + std::to_string(k));
    return h;
}

// Cells are joined without any escaping, so a cell holding "~" or "|" would read back as more rows
// or cells; grid_cell_text and imported_title drop these before a text enters the grid.
std::string grid_text(const bookmark_grid& grid) {
    std::string text;
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        if (r) text += '~';
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
            if (c) text += '|';
            text += grid.rows[r][c];
        }
    }
    return text;
}

std::string cut_row_message(std::size_t row, std::size_t parts, std::int64_t columns) {
    const std::string head = "Row " + std::to_string(row + 1) + " of the bookmark list has " +
                             std::to_string(parts) + " cells, but ";
    // At the limit the first row may have been cut too, so the message names the limit instead of
    // the first row's width.
    if (columns >= base::limits::max_bookmark_levels + 1)
        return head + "a list holds at most " + std::to_string(columns) + ", so a title would be lost.";
    return head + "its first row has " + std::to_string(columns) + ", so a title would be lost.";
}

void append_grid_text(bookmark_grid& grid, std::string_view text) {
    if (text.empty()) return;
    for (const std::string_view row : base::split_text(text, '~'))
        append_row(grid, base::split_text(row, '|'));
}

std::int64_t add_grid_row(bookmark_grid& grid) {
    grid.rows.emplace_back(static_cast<std::size_t>(grid.columns));
    return static_cast<std::int64_t>(grid.rows.size()) - 1;
}

std::int64_t delete_grid_row(bookmark_grid& grid, std::int64_t crow) {
    // An index that names no row, such as the -1 of an emptied grid, removes nothing. With three
    // rows, deleting row 0 returns 1, the last of the two that remain.
    if (crow >= 0 && crow < static_cast<std::int64_t>(grid.rows.size())) {
        grid.rows.erase(grid.rows.begin() + static_cast<std::ptrdiff_t>(crow));
    }
    return grid.rows.empty() ? -1 : static_cast<std::int64_t>(grid.rows.size()) - 1;
}

void add_grid_level(bookmark_grid& grid) {
    set_columns(grid, grid.columns + 1);
    grid.numbered_headings = true;
}

void delete_grid_level(bookmark_grid& grid) {
    if (grid.columns <= 2) return;
    set_columns(grid, grid.columns - 1);
    // Going back to a single title column also brings back the plain "Title" heading.
    grid.numbered_headings = grid.columns > 2;
}

std::optional<std::string> load_grid_text(bookmark_grid& grid, std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        // A line end does not separate rows, it just disappears: "1|A", a line end and "2|B"
        // become one row with the cells "1", "A2" and "B". Rows need "~" between them.
        if (c != '\r' && c != '\n' && c != '\t' && c != '^') clean += c;
    }
    // All work is done on a copy, so returning a refusal leaves the caller's grid, including its
    // old cut_row_refusal, as it was.
    bookmark_grid loaded = grid;
    loaded.cut_row_refusal.clear();
    // Tested after the cleaning, so a file of nothing but line ends also empties the grid.
    if (clean.empty()) {
        loaded.rows.clear();
        loaded.numbered_headings = true;
        set_columns(loaded, 2);
    } else if (auto refusal = rebuild_rows(loaded, base::split_text(clean, '~'), '|')) {
        return refusal;
    }
    grid = std::move(loaded);
    return std::nullopt;
}

const scripts::settings_table<bookmark_grid, scripts::no_form>& bookmarks_settings_table() {
    using t = scripts::setting_rows<bookmark_grid, scripts::no_form>;
    using S = bookmark_grid;
    static const scripts::settings_table<bookmark_grid, scripts::no_form> rows{{
        // The rows joined by "^", their cells by tabs.
        t::custom(
            "bookmark_box", scripts::setting_kind::list, &S::rows,
            [](const S& grid) {
                std::string value;
                // A grid without rows gives an empty value, which the reader below turns back into
                // no rows.
                for (std::size_t r = 0; r < grid.rows.size(); ++r) {
                    if (r) value += '^';
                    for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
                        if (c) value += '\t';
                        value += grid.rows[r][c];
                    }
                }
                return value;
            },
            [](scripts::no_form&, S& grid, const std::string& value) {
                grid.rows.clear();
                grid.cut_row_refusal.clear();
                if (value.empty()) return;
                // The rows stay as read, so the window shows what the line
                // held; the run refuses them.
                if (auto refusal = rebuild_rows(grid, base::split_text(value, '^'), '\t'))
                    grid.cut_row_refusal = std::move(*refusal);
            }),
        // Not in the step: the column count and the headings follow the
        // list's rows as the list is applied.
        t::kept_out("columns", &S::columns),
        t::kept_out("numbered_headings", &S::numbered_headings),
        t::kept_out("cut_row_refusal", &S::cut_row_refusal),
    }};
    return rows;
}

std::string bookmarks_settings_line(const bookmark_grid& grid) {
    return bookmarks_settings_table().line(grid);
}

void apply_bookmarks_line(bookmark_grid& grid, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode) {
    bookmarks_settings_table().apply(grid, line, decode);
}

void write_bookmarks_step(base::line_writer& script, const bookmark_grid& grid) {
    script.write_line("bookmarks");
    script.write_line(bookmarks_settings_line(grid));
}

std::string grid_cell_text(std::string_view typed) { return base::without_table_separators(typed); }

}  // namespace orvane
