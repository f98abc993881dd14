#pragma once
// The links of a page tree that lead back up it: a node that lists itself,
// or a node above it, among its /Kids. The reader's walk steps over them; a
// copy that keeps the tree leaves them out, so no reader of the output
// meets the loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader_state.h"

namespace orvane::pdf {

// By node: the positions in its /Kids of the kids that lead back to the
// node or to a node above it, on the walk from the catalog's /Pages down
// the kids that `is_node` names nodes (each node walked once).
using looping_kids = std::unordered_map<std::int64_t, std::vector<std::size_t>>;
looping_kids kids_that_loop(reader_state& state, const std::function<bool(std::int64_t)>& is_node);

// `node` (a node's value) without the kids at `positions` of its /Kids;
// whether it changed.
bool drop_kids(reader_state& state, pdf_object& node, const std::vector<std::size_t>& positions);

}  // namespace orvane::pdf
