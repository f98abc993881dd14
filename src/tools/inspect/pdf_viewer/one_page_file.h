#pragma once
// The page the viewer's navigation shows for a typed or stepped number.

#include <cstdint>

namespace orvane::inspect {

// The page a typed or stepped page number shows: its whole part, clamped to
// 1 to the page count; 0 for a document without pages.
std::int64_t page_to_show(double typed, std::int64_t page_count);

}  // namespace orvane::inspect
