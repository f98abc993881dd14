#pragma once
// The kids of a page tree the reader's walk passes over (a node that lists
// itself, a node above it or a node listed before, among its /Kids; see
// reader_state::page_tree): a copy that keeps the tree leaves them out, so
// no reader of the output meets the loop or a node twice.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// `node` (a node's value) without the kids at `positions` of its /Kids;
// whether it changed.
bool drop_kids(reader_state& state, pdf_object& node, const std::vector<std::size_t>& positions);

}  // namespace orvane::pdf
