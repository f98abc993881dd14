#pragma once
// How a written file numbers its objects and where its references lead,
// read from its bytes and through qpdf, not through our own reader.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/qpdf_json.h"

namespace orvane::test {

// One row of a classic cross-reference table.
struct written_row {
    std::uint64_t offset = 0;
    int generation = 0;
    bool in_use = false;
};

// The classic table "startxref" names and its trailer's /Size: the rows of
// its one subsection from 0. `ok` is false when the bytes hold no such table.
struct written_table {
    bool ok = false;
    std::int64_t size = -1;
    std::vector<written_row> rows;
};
written_table read_xref_table(std::string_view bytes);

// What breaks a written file's numbering, "" when nothing does: the table
// lists 0 free and every number 1..N in use at generation 0, its row
// pointing at that object's header, and the trailer's /Size is N + 1.
std::string numbering_faults(std::string_view bytes);

// The 1-based position among the pages qpdf lists of the page a reference
// ("12 0 R") names; 0 when it names none of them.
int page_position(const json_value& doc, std::string_view ref);

// A destination as qpdf shows it, resolved to its array: a reference is
// followed, a destination dictionary gives its /D, a name is looked up in
// the catalog's /Dests dictionary and a string in the /Dests name tree
// (kids followed). A null value when nothing is found.
const json_value& qpdf_destination(const json_value& doc, const json_value& dest);

// The 1-based position among qpdf's pages of the page a destination leads
// to; 0 when it leads to no destination or to no page qpdf lists.
int destination_page(const json_value& doc, const json_value& dest);

}  // namespace orvane::test
