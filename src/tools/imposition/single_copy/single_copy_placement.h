#pragma once
// The cells of a single-copy sheet side: each placed page in its cell frame,
// turned for the orientation and the duplex backs and scaled, with its page
// number, then the cell's ending: the page cut marks of a manual layout, or
// the grid's cut and fold marks along the cell's edges.

#include <string>
#include <vector>

#include "pdf/page/page_writer.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// All cells of one side, cell 1 first, each followed by its ending.
// The cells of one side; `drawn` (when given) is told where each cell draws
// its page.
std::string sheet_cells(const single_copy_sheet_context& c, const single_copy_side& side,
                        std::vector<pdf::drawn_source>* drawn = nullptr);

// The grid's panel count from a fold field: the number it holds plus one,
// cut toward zero (fewer than 2 panels means no fold marks).
std::int64_t fold_panels(const geometry::held_count& folds);

}  // namespace orvane
