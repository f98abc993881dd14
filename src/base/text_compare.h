#pragma once
// Text comparison of the system. Words, keys, units and names are matched
// without regard to ASCII letter case: settings files, scripts and typed
// values have always been read that way. Bytes outside ASCII compare as they
// are, so no locale changes a match.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::base {

// An ASCII capital as its small letter; every other byte unchanged.
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Text equality of the system: letter case is ignored (ASCII).
bool same_text(std::string_view a, std::string_view b);

// Index of the first entry equal to the text (letter case ignored), or -1.
int find_text(const std::vector<std::string>& list, std::string_view text);

// True when `text` begins with `prefix`, ignoring ASCII letter case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// Index of the first occurrence of `what` in `text`, ignoring ASCII letter
// case, or npos. The empty `what` is found at 0.
std::size_t find_ignoring_case(std::string_view text, std::string_view what);

// The text without its leading and trailing blanks (space, tab, CR, LF), as
// a typed value or a hand-edited settings item is read.
std::string_view trim_blanks(std::string_view text);

// The parts of a text between the `at` bytes, empty parts kept: "a,,b" is
// "a", "", "b" and the empty text is one empty part.
std::vector<std::string_view> split_text(std::string_view text, char at);

// The words of a text separated by spaces; runs of spaces and spaces at
// either end give no empty words.
std::vector<std::string_view> blank_fields(std::string_view text);

// Replaces every occurrence of `from` by `to`, one pass from left to right
// over occurrences that do not overlap; a replacement is not looked at again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace orvane::base
