#pragma once
// The writer set-up every tool shares whose source pages become form objects
// drawn on new sheets or pages, under a new page tree (the impositions,
// split, duplicate).

#include <cstdint>
#include <string>

#include "pdf/copy_writer.h"
#include "state/app_state.h"

namespace orvane {

// The catalog points at the new page tree `page_tree_offset` objects after
// the source's last and drops the outline and structure; `caption` names the
// progress; the user's bookmark and stream filter choices apply.
pdf::copy_writer_options imposition_writer_options(const app_state& state, std::int64_t page_tree_offset,
                                                   std::string caption);

}  // namespace orvane
