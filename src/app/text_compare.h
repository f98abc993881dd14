#pragma once
// Text helpers that settings files and scripts share: prefixes that match
// without regard to ASCII letter case (equality is same_text of app_state.h),
// and plain replacement of every occurrence.

#include <string>
#include <string_view>

#include "app/app_state.h"

namespace orvane {

// True when `text` begins with `prefix`, ignoring ASCII letter case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// Replaces every occurrence of `from` by `to`, one pass from left to right
// over occurrences that do not overlap; a replacement is not looked at again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace orvane
