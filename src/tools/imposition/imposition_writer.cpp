#include "tools/imposition/imposition_writer.h"

#include <utility>

#include "pdf/page_rewrite.h"

namespace orvane {

pdf::copy_writer_options imposition_writer_options(const app_state& state, std::int64_t page_tree_offset,
                                                   std::string caption) {
    pdf::copy_writer_options options;
    options.catalog = pdf::imposition_catalog(page_tree_offset);
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    options.ignore_bookmarks = state.ignore_bookmarks;
    if (!state.filters.empty()) options.forms.filters = state.filters;
    return options;
}

}  // namespace orvane
