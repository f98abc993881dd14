/*
 * Builds the description the run frame takes for this tool and the sentences a run shows: what was
 * created, or why a file or a step line is refused. Each text comes from the arguments alone, so
 * the functions can be called in any order. The sentence for several grids groups the sheets by
 * grid and falls back to the plain created sentence when there is one grid or none.
 */
#include "tools/imposition/ups/ups_output.h"

#include <algorithm>
#include <utility>

#include "base/list_text.h"
#include "base/settings_line.h"

namespace orvane {

std::string ups_suffix(bool back_side) { return back_side ? "_back_ups.pdf" : "_ups.pdf"; }

tool_description ups_tool_description() {
    tool_description t;
    t.key = "ups";
    t.title = "MULTIPLE COPIES";
    t.caption = "Impose Pages";
    t.prompt = "Select PDF files to be modified";
    t.suffix = ups_suffix(false);
    t.plural_text = " files imposed.";
    t.help_key = "help_ups";
    t.drag = drag_test::first_dots;
    t.failure_ends_run = true;
    return t;
}

// Any mode but 'P' or 'p' counts as turned: ocol 2 and orow 3 are then told as 3 columns and 2
// rows.
std::string ups_created_text(std::string_view output_name, std::int64_t ocol, std::int64_t orow, char pmode) {
    const bool upright = pmode == 'P' || pmode == 'p';
    return std::string(output_name) + " file created with " +
           base::counted(upright ? ocol : orow, "column", "columns") + " and " +
           base::counted(upright ? orow : ocol, "row", "rows") + ".";
}

std::string ups_cards_text(std::string_view output_name, std::int64_t total) {
    return std::string(output_name) + " file created with " + base::counted(total, "card", "cards") + ".";
}

std::string ups_grids_text(std::string_view output_name, const std::vector<ups_grid>& sheets) {
    std::vector<std::pair<ups_grid, std::vector<std::int64_t>>> grids;
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        const ups_grid& g = sheets[k];
        auto it = std::find_if(grids.begin(), grids.end(), [&](const auto& e) {
            return e.first.ocol == g.ocol && e.first.orow == g.orow;
        });
        if (it == grids.end()) it = grids.insert(grids.end(), {g, {}});
        // Sheets are numbered from 1 in the text, from 0 in the list.
        it->second.push_back(static_cast<std::int64_t>(k) + 1);
    }
    // An empty list is told as 0 columns and 0 rows.
    if (grids.size() <= 1) {
        const ups_grid g = grids.empty() ? ups_grid{} : grids.front().first;
        return ups_created_text(output_name, g.ocol, g.orow, 'P');
    }
    std::string t = std::string(output_name) + " file created with ";
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const auto& [g, on] = grids[i];
        if (i > 0) t += i + 1 == grids.size() ? " and " : ", ";
        t += base::counted(g.ocol, "column", "columns") + " and " + base::counted(g.orow, "row", "rows") +
             (on.size() == 1 ? " on sheet " : " on sheets ") + base::number_ranges_text(on);
    }
    return t + ".";
}

std::string ups_odd_pages_text(std::string_view file_name) {
    return "Number of pages in " + std::string(file_name) + " is not even.";
}

std::optional<std::string> ups_combination_refusal(std::string_view line) {
    const base::settings_line items = base::settings_line::parse(line);
    // A key the line lacks reads as "0", and only the exact text "1" counts as ticked.
    const auto ticked = [&](std::string_view key) { return items.value_or(key, "0") == "1"; };
    if (!ticked("head")) return std::nullopt;
    // With both boxes ticked beside Head-Head, Work & Turn alone is named, as the first match
    // returns.
    for (const auto& [key, caption] :
         {std::pair{"turn", "Work & Turn"}, std::pair{"tumble", "Work & Tumble"}})
        if (ticked(key)) return "Head-Head and " + std::string(caption) + " cannot be used together.";
    return std::nullopt;
}

}  // namespace orvane
