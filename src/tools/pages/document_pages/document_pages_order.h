#pragma once
// Which input pages each document pages output holds, as pure functions of
// the settings and the page count, so tables of cases test them: the page
// list of each selection operation, the parts of a split, and the side each
// page of a colour separation goes to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pages/document_pages/document_pages_settings.h"

namespace orvane {

// The selection operations' letters: "s", "e", "o", "r", "i", "d", "c" for
// select, even, odd, reverse, interleave, delete and calendar.
char operation_letter(page_operation op);

// The page list with the other side of each sheet: an odd page n brings
// n + 1 after it, an even page n brings n - 1 before it, each page text
// taken once ("4" gives 3, 4; "5,1" gives 5, 6, 1, 2). Items are compared
// as they are written.
std::vector<std::string> with_back_pages(const std::vector<std::string>& items);

// The pages of a selection output, in output order (repeats allowed), or the
// message that refuses the file. Entries outside 1 to the page count are
// left out. For delete, the pages to remove, highest first, each once.
// Select and delete take the back of each listed page with "Include Back".
struct page_plan {
    std::vector<std::int64_t> pages;
    std::optional<std::string> refusal;
};
page_plan selection_pages(const document_pages_settings& s, std::int64_t page_count);

// One output file of a split: its label (the part of its name after "_")
// and its pages.
struct split_part {
    std::string label;
    std::vector<std::int64_t> pages;
};
struct split_plan {
    std::vector<split_part> parts;
    std::optional<std::string> refusal;
};
// The split text as its refusals name it.
inline constexpr std::string_view split_text_caption = "Split text";
// The refusal of a split text that is neither a list of ranges, a number of
// pages ("2.9" is 2, as the count is cut toward zero) nor "S" and a number
// of sections: `Split text "2abc" is not a number of pages, a list of
// ranges with "," or S and a number of sections.` ("1-20" alone too, which
// would be read as the count 1), `Split text "S2abc" is not S and a number
// of sections.`; nothing for an empty text or "S" alone, which the run
// refuses by their own messages.
std::optional<std::string> split_text_refusal(std::string_view text);

// Reads the split text: "Sn" deals the pages out to n sections, a text with
// "," lists ranges, anything else is a count of pages per file.
split_plan split_parts(std::string_view text, std::int64_t page_count);

// Where the two sides of a sheet go in a colour separation: true for the
// black-and-white output. `second_colour` is absent for a last page alone.
struct separation_sides {
    bool first_black = false;
    bool second_black = false;
};
separation_sides separate_pair(bool back, bool first_colour, std::optional<bool> second_colour);

}  // namespace orvane
