#pragma once
// The outline written into each output: a pure function of the grid, the
// input's page list and the numbers its output hands out, so every input of
// a run gets the same tree under numbers of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/writer/outline_writer.h"
#include "pdf/writer/pdf_output.h"
#include "tools/document/bookmarks/bookmarks_grid.h"

namespace orvane {

// A writing run stops before any file when no row has a level-1 title:
// such a grid gives no outline to point the catalog at.
std::optional<std::string> check_outline_grid(const bookmark_grid& grid);

// One row of the tree: its grid row, level (its leftmost filled title
// column), title, and the index into `items` of its parent (-1: the root).
struct outline_item {
    std::size_t row = 0;
    std::int64_t level = 0;
    std::string title;
    std::int64_t parent = -1;
};

// The rows that make items, in grid order. A row without a title is left
// out. A level-L row hangs under the nearest row above it of level L - 1,
// or, when there is none, under the nearest shallower row above it, or the
// root; parents always lie above, so no item is its own ancestor.
std::vector<outline_item> outline_items(const bookmark_grid& grid);

// The page index a page cell names: its leading number less one, truncated
// toward zero; nullopt when that is no page of `page_count`.
std::optional<std::size_t> page_index_of(const std::string& cell, std::size_t page_count);

// A bookmark must open a page: a row that makes an item and whose page cell
// does not begin with a page number from 1 refuses the run before any file
// ("Row 3 of the bookmark list has no page number: "abc"."), and one past
// the end of an input refuses that input ("Row 3 of the bookmark list opens
// page "12", but job.pdf has 8 pages."), each quoting the cell as typed.
// Rows count from 1, as the grid shows them.
std::optional<std::string> check_outline_page_numbers(const bookmark_grid& grid);
std::optional<std::string> check_outline_pages(const bookmark_grid& grid, std::size_t page_count,
                                               const std::string& file_name);

using pdf::outline_object;

// The root and one item per outline_items entry after it, numbered by
// `numbers` in that order, as the one outline writer writes them.
// Every item opens whole (/Fit) and is written open; the callers have
// checked that every page cell names a page of this input
// (check_outline_pages). Titles are PDF text strings.
// Empty when there is no level-1 item.
std::vector<outline_object> outline_objects(const bookmark_grid& grid,
                                            const std::vector<pdf::reference>& pages,
                                            pdf::object_numbers& numbers);

}  // namespace orvane
