#pragma once
// The output page order of the document pages tool's older selection
// (write_own_selection, which no control reaches): eleven operation indexes
// with their list syntax (descending ranges, Include Back pairs, Replace and
// Insert "A:B"). Pure functions of the typed texts and the page count,
// beside the live ones of document_pages_order.h.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct own_page_order {
    std::vector<std::int64_t> pages;     // output order, from 1, repeats allowed
    std::optional<std::string> refusal;  // the message that stops the file
};

// ex_index: 0 select, 1 even, 2 odd, 3 reverse, 4 interleave, 5 delete,
// 7 calendar, 8 replace, 9 insert (6 and 10 hand over to other writers and
// give no order). A page the order would leave out unsaid refuses the file
// instead ("Insufficient number of pages."): an interleave whose sections
// do not share the pages evenly, a calendar of an odd page count, an empty
// order; so does a page outside the file ("Page 12 is out of range.").
own_page_order own_writer_order(int ex_index, std::string_view ex_pages, bool back,
                                std::string_view inter_pages, bool last_page, std::int64_t page_count);

// The output suffix of an operation index; empty for 6, 10 and others.
std::string own_writer_suffix(int ex_index);

// The older split (write_own_split): one file per part in a folder "Pages
// from <name>" beside the input. The newer form reads "Sn" as n interleaved
// sections and a range list whose plain numbers continue after the previous
// item; the older reads "O,E" as the odd and the even pages and takes only
// ranges.
enum class split_writer_form { newer, older };

struct split_file {
    std::string name;                 // the file's name in the folder
    std::vector<std::int64_t> pages;  // from 1, in order
};

// The files a split text gives on a file of `page_count` pages whose name
// before its first ".pdf" is `base`. A part that starts outside the file or
// holds no page gives no file; a count below 1 gives none.
std::vector<split_file> split_writer_parts(std::string_view text, std::int64_t page_count,
                                           std::string_view base, split_writer_form form);

// The folder beside the input: "Pages from " and the input's name up to
// its first ".".
std::filesystem::path split_writer_folder(const std::filesystem::path& pdf_in);

}  // namespace orvane
