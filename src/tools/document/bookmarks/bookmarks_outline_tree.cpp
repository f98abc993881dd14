/*
 * Derives the outline tree from the grid, checks it and turns it into PDF objects. The checks and
 * the writer all start from outline_items, so they agree on which rows count and which are
 * skipped. The checks return a message to show, or nullopt when the grid passes; outline_objects
 * relies on them having run, as it leaves out the destination of a cell that names no page.
 */
#include "tools/document/bookmarks/bookmarks_outline_tree.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "pdf/reader/text_string.h"

namespace orvane {

std::optional<std::string> check_outline_grid(const bookmark_grid& grid) {
    for (const auto& row : grid.rows) {
        if (row.size() > 1 && !row[1].empty()) return std::nullopt;
    }
    return "The bookmark list has no title in the first level.";
}

std::vector<outline_item> outline_items(const bookmark_grid& grid) {
    std::vector<outline_item> items;
    // The item index of the latest row of each level.
    std::vector<std::int64_t> latest(static_cast<std::size_t>(std::max<std::int64_t>(grid.columns, 2)), -1);
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        // Zero can stand for "no title" because column 0 is the page.
        std::size_t level = 0;
        for (std::size_t c = 1; c < row.size(); ++c) {
            if (!row[c].empty()) {
                level = c;
                break;
            }
        }
        if (level == 0) continue;
        outline_item item;
        item.row = r;
        item.level = static_cast<std::int64_t>(level);
        item.title = row[level];
        if (level >= 2) {
            // Entries of latest are not cleared when a shallower row follows: rows of levels 1, 2,
            // 1, 3 hang the last one under item 1, the row of level 2.
            item.parent = latest[level - 1];
            // No row of the level above: the nearest shallower row above,
            // which is the latest of the shallower levels.
            if (item.parent < 0) {
                // Item indices grow down the grid, so the largest index is the nearest row. For
                // levels 1, 2, 4 the last row finds nothing at level 3 and takes the larger of 0
                // and 1, the row of level 2.
                for (std::size_t k = 1; k < level; ++k) item.parent = std::max(item.parent, latest[k]);
            }
        }
        // Taken before the push, so size() is the index this item is about to get.
        latest[level] = static_cast<std::int64_t>(items.size());
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::size_t> page_index_of(const std::string& cell, std::size_t page_count) {
    // "3" gives index 2, and "2.7" gives 1.7, truncated to 1.
    const double v = std::trunc(geometry::read_number(cell) - 1);
    // The range is tested while the value is still a double, since converting NaN or an
    // out-of-range value to an integer is undefined.
    if (!std::isfinite(v) || v < 0 || v >= static_cast<double>(page_count)) return std::nullopt;
    return static_cast<std::size_t>(v);
}

namespace {

std::string row_text(std::size_t row) { return "Row " + std::to_string(row + 1) + " of the bookmark list"; }

// The page a cell opens, counted from 1 (its leading number truncated).
double page_of(const std::string& cell) { return std::trunc(geometry::read_number(cell)); }

}  // namespace

std::optional<std::string> check_outline_page_numbers(const bookmark_grid& grid) {
    // Only rows that make items are looked at, so a row with a page but no title needs no valid
    // number.
    for (const outline_item& item : outline_items(grid)) {
        const std::string& cell = grid.rows[item.row][0];
        const double page = page_of(cell);
        if (std::isfinite(page) && page >= 1) continue;
        // What was typed is quoted, so the user finds the cell.
        if (base::trim_blanks(cell).empty()) return row_text(item.row) + " has no page number.";
        return geometry::field_and_typed(row_text(item.row) + " has no page number:", cell) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> check_outline_pages(const bookmark_grid& grid, std::size_t page_count,
                                               const std::string& file_name) {
    // This check has to come first: page_index_of alone would take "0.5" for the first page,
    // because -0.5 truncates to zero, while page_of gives 0 and the row is refused here.
    if (auto refusal = check_outline_page_numbers(grid)) return refusal;
    for (const outline_item& item : outline_items(grid)) {
        const std::string& cell = grid.rows[item.row][0];
        if (page_index_of(cell, page_count)) continue;
        return geometry::field_and_typed(row_text(item.row) + " opens page", cell) + ", but " + file_name +
               " has " + std::to_string(page_count) + (page_count == 1 ? " page." : " pages.");
    }
    return std::nullopt;
}

std::vector<outline_object> outline_objects(const bookmark_grid& grid,
                                            const std::vector<pdf::reference>& pages,
                                            pdf::object_numbers& numbers) {
    using pdf::pdf_object;
    const std::vector<outline_item> items = outline_items(grid);
    // Parents lie above their children, as the writer takes them.
    std::vector<pdf::outline_entry> entries(items.size());
    // Entries keep the order of the items, so a parent index means the same in both lists. A top
    // item leaves entry.parent unset.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const outline_item& item = items[i];
        pdf::outline_entry& entry = entries[i];
        entry.title = pdf_object::string_text(pdf::pdf_text_string(item.title));
        if (item.parent >= 0) entry.parent = static_cast<std::size_t>(item.parent);
        // The destination is an array of two, the page reference and /Fit.
        if (const auto page = page_index_of(grid.rows[item.row][0], pages.size())) {
            pdf_object dest = pdf_object::array(pdf::made_blanks::none, 2);
            dest.push_back(pdf_object::reference_to(pages[*page].number));
            dest.push_back(pdf_object::name("Fit"));
            entry.dest = std::move(dest);
        }
    }
    // The numbers are reserved from the output being written, so each output gets its own.
    return pdf::write_outline(std::move(entries), [&numbers] { return numbers.reserve().number; });
}

}  // namespace orvane
