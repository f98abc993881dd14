#pragma once
// Import: the outline of a read input, collected by the bookmark carry-over
// (breadth-first, its named destinations resolved, safe against cycles),
// appended to the grid depth first, each item followed by its descendants.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "pdf/reader/reader_state.h"
#include "tools/document/bookmarks/bookmarks_grid.h"

namespace orvane {

// An outline title as a grid cell: the string decoded to UTF-8 (a
// reference followed to its string object), line ends and tabs turned into
// blanks, and the settings separators dropped.
std::string imported_title(pdf::reader_state& state, std::string_view title_value);

// Appends one row per outline item of the read input: the page cell is the
// page's position in the page list counted from 1 (empty when the item opens
// no page of this input), the title stands in the column of its level, and
// title columns are added when the outline is deeper than the grid. Returns
// the number of rows added.
std::size_t import_outline(pdf::reader_state& state, base::user_port& user, bookmark_grid& grid);

}  // namespace orvane
