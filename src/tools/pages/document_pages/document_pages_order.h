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

#include "geometry/page_list.h"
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
// Refused by name: a list naming a page the file lacks (page_list_refusal),
// and a Delete that would delete every page.
page_plan selection_pages(const document_pages_settings& s, std::int64_t page_count);

// The page list of Select and Delete as its refusals name it, and what it
// takes beside pages: the words, "Others" for every page among them;
// entries past the file's end are left out while one names a page of it.
inline constexpr std::string_view page_list_caption = "Page list";
inline constexpr geometry::page_list_allowance document_page_list_takes{.others =
                                                                            geometry::others_word::all_pages};
// The refusal of a page list naming what is no page, by the one reading of
// page lists (geometry::page_list_refusal): `Page list "1,abc": "abc" is
// not a page number or a range of pages.`, `Page list "0": there is no
// page 0.`, `Page list "5-2": the range 5-2 runs backwards.`, and with the
// file's page count `Page list "9999": this file has no page 9999 (it has
// 5 pages).` where no entry names a page of the file (of a range, its
// first page: "4-9" on 5 pages is 4 and 5; "2,6-9" on 5 pages is page 2,
// the rest left out as the file lacks it); "Page list is empty.".
std::optional<std::string> page_list_refusal(std::string_view list, std::optional<std::int64_t> page_count);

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
// of sections.`, `Split text "S0" has no section.`; a count of pages below
// 1 or none: `Split text "0" is not
// more than 0.`, `Split text "0.5" must be at least 1.`, "Split text is
// empty."; nothing for "S" alone, which the run refuses by its own message.
std::optional<std::string> split_text_refusal(std::string_view text);

// Reads the split text: "Sn" deals the pages out to n sections, a text with
// "," lists ranges, anything else is a count of pages per file. A part
// without a page of the file gets no file; a list none of whose parts does
// is refused saying why: `Split text "2,,3": an item between two commas is
// empty.`, `Split text "2,3": "2" is not a range of pages.`, `Split text
// "4-2,9-12": the range 4-2 runs backwards.`, `Split text "20-30,40-50":
// this file has no page 20 (it has 8 pages).`.
split_plan split_parts(std::string_view text, std::int64_t page_count);

// A refusal of one file of a run over several, naming it: "this file"
// becomes its name (`Page list "1-8" deletes every page of b.pdf.`), a
// count too small says of which file ("Insufficient number of pages in
// b.pdf."), any other refusal begins with the name.
std::string document_pages_refusal_of(std::string_view refusal, std::string_view file);

// Where the two sides of a sheet go in a colour separation: true for the
// black-and-white output. `second_colour` is absent for a last page alone.
struct separation_sides {
    bool first_black = false;
    bool second_black = false;
};
separation_sides separate_pair(bool back, bool first_colour, std::optional<bool> second_colour);

}  // namespace orvane
