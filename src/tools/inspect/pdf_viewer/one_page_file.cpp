#include "tools/inspect/pdf_viewer/one_page_file.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pdf/object.h"
#include "pdf/pdf_output.h"

namespace orvane::inspect {

std::optional<std::string> one_page_ending(std::vector<pdf::pdf_output::entry> working_objects,
                                           std::int64_t working_size, pdf::reference page_tree,
                                           pdf::reference page, pdf::reference root, std::string* error) {
    std::string out = pdf::page_tree_object(page_tree, std::array{page});
    working_objects.push_back({page_tree.number, page_tree.generation, working_size});
    const std::int64_t xref_offset = working_size + static_cast<std::int64_t>(out.size());
    if (auto message = pdf::closing_text(std::move(working_objects), root, pdf::xref_layout::grouped,
                                         xref_offset, out)) {
        if (error) *error = *message;
        return std::nullopt;
    }
    return out;
}

std::int64_t page_to_show(double typed, std::int64_t page_count) {
    if (page_count <= 0) return 0;
    if (!std::isfinite(typed)) return 1;
    const double whole = std::trunc(typed);
    return std::clamp<std::int64_t>(
        whole < 1 ? 1
                  : (whole > static_cast<double>(page_count) ? page_count : static_cast<std::int64_t>(whole)),
        1, page_count);
}

}  // namespace orvane::inspect
