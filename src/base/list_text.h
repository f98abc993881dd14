#pragma once
// Lists in messages. A list of pages or records can run to thousands of
// entries, and a message box grows with its text: runs of numbers are given
// as ranges, and a long list is cut with a count of what it left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The cut list's text and, where it left parts out, a line that counts
// them: `before`, the count, then `one` or `many` (" more image cannot be
// placed." / " more images cannot be placed.").
std::string with_left_out_line(const cut_list& cut, std::string_view one, std::string_view many,
                               std::string_view before = {});

// A count and its noun, the singular for one: "1 column", "2 columns",
// "1 page half", "3 page halves".
std::string counted(std::int64_t count, std::string_view one, std::string_view many);

// "3, 7, 8, 10–3000": the numbers ascending without repeats, each run of
// three or more consecutive numbers as its first and last joined by the en
// dash. A list
// longer than about three lines of a message box ends after the ranges that
// fit with " and N more", N counting the numbers left out. Empty for none.
std::string number_ranges_text(std::vector<std::int64_t> numbers);

// A text that would be told once per page or record (a refused value, a
// page the settings do not cover), gathered: each text once, in the order
// first met, with the numbers it came with.
class numbered_texts {
public:
    void add(const std::string& text, std::int64_t number);
    bool empty() const { return texts_.empty(); }
    // A line per text, "text (page 3)" or "text (pages 1–20)" with `one` or
    // `many` as the word, joined by CR: no more than max_listed_lines lines
    // and no more than `max_chars` bytes, though the first line always shows.
    cut_list lines(std::string_view one, std::string_view many,
                   std::size_t max_chars = std::string::npos) const;
    // Every number added, for a list of them all.
    const std::vector<std::int64_t>& numbers() const { return numbers_; }

private:
    struct entry {
        std::string text;
        std::vector<std::int64_t> numbers;
    };
    std::vector<entry> texts_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::int64_t> numbers_;
};

}  // namespace orvane::base
