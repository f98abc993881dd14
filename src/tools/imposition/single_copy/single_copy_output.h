#pragma once
// The fixed parts of a single-copy output file that do not need the file
// itself: its name and the texts the run shows.

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/tool_run.h"
#include "tools/imposition/sheet_turn.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

// What the shared run frame needs to know of this tool: its window, its
// output suffix "_single.pdf" (report.pdf gives report_single.pdf beside it)
// and the summary after several files.
tool_description single_copy_tool_description();

// The result text of one written file: "Single Copy x_single.pdf file created."
std::string single_copy_created_text(std::string_view output_name);

// How a duplex sheet goes back into the press: every back is the front's
// block mirrored across the sheet, so over its side edge, with "Vertical"
// too (its backs stand head to foot); a one-sided run names no turn.
sheet_turn single_copy_turn(const single_copy_settings& s);

}  // namespace orvane
