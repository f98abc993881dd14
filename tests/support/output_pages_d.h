#pragma once
// A written file read by meaning: where its references lead among the pages
// qpdf lists, what a page draws and carries, and how its table numbers the
// objects, so tests need not know the numbers the writer gave them. What
// the helpers resolve is qpdf's one value of an object, so what two pages
// share resolves to the same address.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/qpdf_json.h"

namespace orvane::test {

// The position (from 1) among the pages qpdf lists of the page `ref`
// ("12 0 R") names; 0 when it names none of them.
int page_position(const json_value& doc, std::string_view ref);

// Page `page`'s (from 1) resource `name` ("/GS0") under `category`
// ("/ExtGState", "/XObject"), resolved through the file (a stream by its
// dictionary); null when missing.
const json_value& page_resource(const json_value& doc, int page, std::string_view category,
                                std::string_view name);

// The names page `page` (from 1) lists under its resources' `category`,
// in the order qpdf lists them.
std::vector<std::string> page_resource_names(const json_value& doc, int page, std::string_view category);

// Page `page`'s (from 1) annotations in the order its /Annots lists them,
// each resolved through the file.
std::vector<const json_value*> page_annotations(const json_value& doc, int page);

// A link as a page carries it: its /Rect, and the page (from 1) that its
// /Dest array opens, 0 when it opens none of the file's pages.
struct page_link {
    std::vector<double> rect;
    int opens = 0;
    bool operator==(const page_link&) const = default;
};
void PrintTo(const page_link& link, std::ostream* out);
// Page `page`'s (from 1) links, in the order its /Annots lists them.
std::vector<page_link> page_links(const json_value& doc, int page);

// The cross-reference table of a written file as qpdf reads it
// (`qpdf --show-xref`), and its trailer's /Size.
struct object_table {
    bool read = false;                     // qpdf read the table
    std::vector<std::int64_t> numbers;     // the numbers holding an object, ascending
    std::vector<std::string> generations;  // "N G" for each object at a generation other than 0
    std::int64_t size = 0;                 // the trailer's /Size
    // The references ("12 0 R") that name a number holding no object, each
    // once, among the objects a reader reaches from the trailer.
    std::vector<std::string> references_to_nothing;
};
object_table table_of(const std::filesystem::path& file);

// The numbers from 1 to the highest written that hold no object.
std::vector<std::int64_t> gaps_of(const object_table& table);

// What keeps a table from numbering its objects 1 to N from one counter, one
// line each: a gap, a generation other than 0, a /Size other than N + 1, a
// reference to no object. Empty when none does.
std::vector<std::string> numbering_faults(const object_table& table);

}  // namespace orvane::test
