#pragma once
// What the page loops of the stamping tools' writing phases share (add
// text, shapes, variable data): the progress bar over the pages written and
// the shading object of a gradient fill.

#include <cstdint>
#include <vector>

#include "base/ports.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/gradient.h"

namespace orvane {

// The bar at 0, with the count of pages the phase writes as its maximum.
void start_page_progress(base::user_port& user, std::int64_t pages);
// Every fiftieth page moves the bar to page `k` and repaints.
void show_page_progress(base::user_port& user, std::int64_t k);

// Writes a gradient fill's shading at `number`: axial for a linear
// gradient, radial otherwise.
void write_fill_gradient(pdf::pdf_output& out, std::int64_t number, bool linear,
                         const std::vector<pdf::gradient_stop>& stops);

}  // namespace orvane
