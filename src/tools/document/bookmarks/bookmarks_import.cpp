/*
 * Turns the outline of a read input into grid rows. The carry collects the items as parallel lists
 * of titles, pages and parent indices; import_outline rebuilds the tree from the parents and walks
 * it depth first, widening the grid as it meets deeper levels. Rows already in the grid stay ahead
 * of the imported ones.
 */
#include "tools/document/bookmarks/bookmarks_import.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "base/settings_line.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/source_objects.h"
#include "pdf/reader/text_string.h"

namespace orvane {

std::string imported_title(pdf::reader_state& state, std::string_view title_value) {
    std::string_view value = title_value;
    std::string held;
    // The view is moved onto held, which must outlive the decoding below.
    if (const auto ref = pdf::as_reference(value)) {
        held.assign(pdf::object_value(pdf::source_object_text(state, ref->number)));
        value = held;
    }
    std::string text = pdf::decode_text_string(value);
    // Blanks are put in before the separators are dropped; otherwise a tab would vanish and "A",
    // tab, "B" would become "AB" instead of "A B".
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    return base::without_table_separators(text);
}

std::size_t import_outline(pdf::reader_state& state, base::user_port& user, bookmark_grid& grid) {
    pdf::copy_carry carry(state, user);
    pdf::outline_carry& outline = carry.outline();
    carry.destinations().get_dests(false);
    outline.import_bm();
    const std::size_t count = outline.bmo.size();
    if (count == 0) return 0;

    std::vector<std::vector<std::size_t>> children(count);
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t parent = i < outline.bmo_parents.size() ? outline.bmo_parents[i] : -1;
        // A parent index that does not lie before the item makes it a top item. Each child
        // therefore has a larger index than its parent, which rules out cycles.
        if (parent < 0 || static_cast<std::size_t>(parent) >= i) {
            top.push_back(i);
        } else {
            children[static_cast<std::size_t>(parent)].push_back(i);
        }
    }
    std::unordered_map<std::int64_t, std::size_t> page_number;
    // emplace keeps the first position if an object number occurs twice in the page list.
    for (std::size_t p = 0; p < state.pages.size(); ++p) page_number.emplace(state.pages[p].number, p + 1);

    // Depth first with a stack of its own: an outline may be deeper than a
    // call stack should go. Every parent lies before its children in the
    // collection, so the walk ends.
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    // Pushed in reverse, so the first item is popped first.
    for (std::size_t k = top.size(); k-- > 0;) stack.emplace_back(top[k], 1);
    std::size_t added = 0;
    while (!stack.empty()) {
        const auto [i, depth] = stack.back();
        stack.pop_back();
        // Items below the deepest allowed level share the last title column, while depth goes on
        // counting.
        const std::int64_t level = std::min(depth, base::limits::max_bookmark_levels);
        while (grid.columns < level + 1) add_grid_level(grid);
        // Made after the widening, since add_grid_level resizes only rows already in the grid.
        std::vector<std::string> row(static_cast<std::size_t>(grid.columns));
        if (i < outline.bmo_pages.size()) {
            if (const auto it = page_number.find(outline.bmo_pages[i]); it != page_number.end()) {
                row[0] = std::to_string(it->second);
            }
        }
        if (i < outline.bmo_titles.size())
            row[static_cast<std::size_t>(level)] = imported_title(state, outline.bmo_titles[i]);
        grid.rows.push_back(std::move(row));
        ++added;
        // Children go on top of the waiting siblings, so an item's whole branch is listed before
        // the next sibling.
        for (std::size_t k = children[i].size(); k-- > 0;) stack.emplace_back(children[i][k], depth + 1);
    }
    return added;
}

}  // namespace orvane
