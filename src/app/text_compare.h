#pragma once
// Text helpers that settings files and scripts share: prefixes that match
// without regard to ASCII letter case (equality is same_text of app_state.h),
// and a typed or stored count, the number that its text begins with.

#include <string>
#include <string_view>

#include "app/app_state.h"

namespace orvane {

// True when `text` begins with `prefix`, ignoring ASCII letter case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// The number that a text begins with: leading blanks and tabs are skipped,
// then an optional sign, digits and an optional fractional part are read; 0
// when the text does not begin with a number. "2.5 files" gives 2.5, "x" 0.
// Exponents are not read: "1e9" gives 1, so a typed count cannot explode.
double leading_number(std::string_view text);

// Replaces every occurrence of `from` by `to`, one pass from left to right
// over occurrences that do not overlap; a replacement is not looked at again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace orvane
