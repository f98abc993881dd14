// Feeds arbitrary bytes to the bookmark grid as a whole list file, then as
// the settings line of a script step: loading, the window's edits, and the
// grid written back as list text and as a step. A grid written as list text
// loads back as the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/document/bookmarks/bookmarks_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bookmark_grid grid;
    load_grid_text(grid, text);
    (void)grid_headings(grid);
    const std::string list = grid_text(grid);
    bookmark_grid again;
    load_grid_text(again, list);
    if (!grid.rows.empty() && again.rows != grid.rows) std::abort();

    add_grid_level(grid);
    add_grid_row(grid);
    delete_grid_level(grid);
    delete_grid_row(grid, static_cast<std::int64_t>(grid.rows.size()) / 2);
    const std::string line = bookmarks_settings_line(grid);
    bookmark_grid stepped;
    apply_bookmarks_line(stepped, line, {});

    bookmark_grid from_line;
    apply_bookmarks_line(from_line, text, {});
    append_grid_text(from_line, text);
    (void)bookmarks_settings_line(from_line);
    return 0;
}
