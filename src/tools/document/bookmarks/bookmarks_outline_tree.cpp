#include "tools/document/bookmarks/bookmarks_outline_tree.h"

#include <cmath>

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
            item.parent = latest[level - 1];
            // No row of the level above: the nearest shallower row above,
            // which is the latest of the shallower levels.
            if (item.parent < 0) {
                for (std::size_t k = 1; k < level; ++k) item.parent = std::max(item.parent, latest[k]);
            }
        }
        latest[level] = static_cast<std::int64_t>(items.size());
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::size_t> page_index_of(const std::string& cell, std::size_t page_count) {
    const double v = std::trunc(geometry::read_number(cell) - 1);
    if (!std::isfinite(v) || v < 0 || v >= static_cast<double>(page_count)) return std::nullopt;
    return static_cast<std::size_t>(v);
}

namespace {

std::string row_text(std::size_t row) { return "Row " + std::to_string(row + 1) + " of the bookmark list"; }

// The page a cell opens, counted from 1 (its leading number truncated).
double page_of(const std::string& cell) { return std::trunc(geometry::read_number(cell)); }

}  // namespace

std::optional<std::string> check_outline_page_numbers(const bookmark_grid& grid) {
    for (const outline_item& item : outline_items(grid)) {
        const double page = page_of(grid.rows[item.row][0]);
        if (!std::isfinite(page) || page < 1) return row_text(item.row) + " has no page number.";
    }
    return std::nullopt;
}

std::optional<std::string> check_outline_pages(const bookmark_grid& grid, std::size_t page_count,
                                               const std::string& file_name) {
    if (auto refusal = check_outline_page_numbers(grid)) return refusal;
    for (const outline_item& item : outline_items(grid)) {
        const std::string& cell = grid.rows[item.row][0];
        if (page_index_of(cell, page_count)) continue;
        return row_text(item.row) + " opens page " + geometry::short_number(page_of(cell)) + ", but " +
               file_name + " has " + std::to_string(page_count) + (page_count == 1 ? " page." : " pages.");
    }
    return std::nullopt;
}

std::vector<outline_object> outline_objects(const bookmark_grid& grid,
                                            const std::vector<pdf::reference>& pages,
                                            pdf::object_numbers& numbers) {
    using pdf::pdf_object;
    const std::vector<outline_item> items = outline_items(grid);

    std::vector<std::vector<std::size_t>> children(items.size());
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].parent < 0) {
            top.push_back(i);
        } else {
            children[static_cast<std::size_t>(items[i].parent)].push_back(i);
        }
    }
    if (top.empty()) return {};
    const std::int64_t root = numbers.reserve().number;
    std::vector<std::int64_t> item_numbers(items.size());
    for (std::int64_t& n : item_numbers) n = numbers.reserve().number;
    auto number = [&](std::size_t i) { return item_numbers[i]; };
    auto ref = [](std::int64_t n) { return pdf_object::reference_to(n); };
    // Parents lie above their children, so one backward pass sums the
    // descendants of every item.
    std::vector<std::int64_t> descendants(items.size(), 0);
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].parent >= 0)
            descendants[static_cast<std::size_t>(items[i].parent)] += descendants[i] + 1;
    }
    // Each item's place among its siblings.
    std::vector<std::int64_t> prev(items.size(), -1), next(items.size(), -1);
    auto link = [&](const std::vector<std::size_t>& siblings) {
        for (std::size_t k = 0; k < siblings.size(); ++k) {
            if (k > 0) prev[siblings[k]] = static_cast<std::int64_t>(siblings[k - 1]);
            if (k + 1 < siblings.size()) next[siblings[k]] = static_cast<std::int64_t>(siblings[k + 1]);
        }
    };
    link(top);
    for (const auto& c : children) link(c);

    std::vector<outline_object> out;
    out.reserve(items.size() + 1);
    pdf_object outlines = pdf_object::dictionary(pdf::made_blanks::between, 4);
    outlines.set("Type", pdf_object::name("Outlines"));
    outlines.set("First", ref(number(top.front())));
    outlines.set("Last", ref(number(top.back())));
    outlines.set("Count", pdf_object::integer(static_cast<std::int64_t>(items.size())));
    out.push_back({root, std::move(outlines)});
    for (std::size_t i = 0; i < items.size(); ++i) {
        const outline_item& item = items[i];
        // A leaf ends with a blank after its last entry, a parent without:
        // the forms the outlines have always had.
        pdf_object d = pdf_object::dictionary(
            children[i].empty() ? pdf::made_blanks::after_each : pdf::made_blanks::between, 8);
        d.set("Parent", ref(item.parent < 0 ? root : number(static_cast<std::size_t>(item.parent))));
        d.set("Title", pdf_object::string_text(pdf::pdf_text_string(item.title)));
        if (const auto page = page_index_of(grid.rows[item.row][0], pages.size())) {
            pdf_object dest = pdf_object::array(pdf::made_blanks::none, 2);
            dest.push_back(ref(pages[*page].number));
            dest.push_back(pdf_object::name("Fit"));
            d.set("Dest", std::move(dest));
        }
        if (next[i] >= 0) d.set("Next", ref(number(static_cast<std::size_t>(next[i]))));
        if (prev[i] >= 0) d.set("Prev", ref(number(static_cast<std::size_t>(prev[i]))));
        if (!children[i].empty()) {
            d.set("Count", pdf_object::integer(descendants[i]));
            d.set("First", ref(number(children[i].front())));
            d.set("Last", ref(number(children[i].back())));
        }
        out.push_back({number(i), std::move(d)});
    }
    return out;
}

}  // namespace orvane
