#pragma once
// The fixed parts of a multiple-copies output file that do not need the
// file itself: the tool's description for the run frame and the texts the
// run shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/tool_run.h"

namespace orvane {

// "_ups.pdf", or "_back_ups.pdf" while "Back Side" is ticked.
tool_description ups_tool_description();
std::string ups_suffix(bool back_side);

// The sentence after one file: "x_ups.pdf file created with 2 columns and 2
// rows." (the counts exchanged for a turned page mode), or with the mixed
// layout "x_ups.pdf file created with 27 cards.".
std::string ups_created_text(std::string_view output_name, std::int64_t ocol, std::int64_t orow, char pmode);
std::string ups_cards_text(std::string_view output_name, std::int64_t total);
// A run whose sheets hold different grids (pages of several sizes, one-sided)
// names each grid with its sheets, in the order first met: "x_ups.pdf file
// created with 2 columns and 2 rows on sheet 1 and 1 column and 3 rows on
// sheets 2, 3."; with one grid on every sheet, ups_created_text.
struct ups_grid {
    std::int64_t ocol = 0, orow = 0;
};
std::string ups_grids_text(std::string_view output_name, const std::vector<ups_grid>& sheets);

inline constexpr std::string_view ups_auto_size_text =
    "Auto Page Size requires both rows and columns to be specified.";
std::string ups_odd_pages_text(std::string_view file_name);

// A step line that ticks Head-Head beside Work & Turn or Work & Tumble, which
// the window never lets stand together (one greys the others): each box's
// rule would untick the other in the line's order, and the run would be one
// the user did not ask for. The refusal names both: "Head-Head and Work &
// Turn cannot be used together."; nothing for any other line.
std::optional<std::string> ups_combination_refusal(std::string_view line);

}  // namespace orvane
