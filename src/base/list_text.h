#pragma once
// Lists in messages. A list of pages or records can run to thousands of
// entries, and a message box grows with its text: runs of numbers are given
// as ranges, and a long list is cut with a count of what it left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace orvane::base {

// The dash between the ends of a range, "9–3000": an en dash in UTF-8.
inline constexpr std::string_view range_dash = "\xE2\x80\x93";

// The first of `parts` joined by `separator`: no more than `max_parts` of
// them, and no more than fit in `max_chars` bytes, though the first part
// always shows. `left_out` counts the parts not shown.
struct cut_list {
    std::string text;
    std::size_t left_out = 0;
};
cut_list cut_list_text(const std::vector<std::string>& parts, std::string_view separator,
                       std::size_t max_parts, std::size_t max_chars = limits::max_listed_chars);

// "3, 7, 8, 10–3000": the numbers ascending without repeats, each run of
// three or more consecutive numbers as its first and last joined by the en
// dash. A list
// longer than about three lines of a message box ends after the ranges that
// fit with " and N more", N counting the numbers left out. Empty for none.
std::string number_ranges_text(std::vector<std::int64_t> numbers);

}  // namespace orvane::base
