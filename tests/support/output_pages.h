#pragma once
// What a written file holds, read from its bytes and through qpdf, never
// through our own reader: how it numbers its objects, the pages qpdf lists
// and where references, destinations, links and resources lead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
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

// The objects qpdf lists in the file.
std::size_t object_count(const json_value& doc);

// What keeps the catalog's /Pages from being one flat tree of the pages qpdf
// lists: its /Kids are those pages in order, its /Count their number, and
// each page's /Parent is the tree. One line a fault; empty when all hold.
std::vector<std::string> flat_tree_faults(const json_value& doc);

// Whether the pages qpdf lists carry rising numbers in page order.
bool numbered_in_page_order(const json_value& doc);

// What keeps a written file from holding `count` pages in one flat tree
// under its catalog, numbered in page order (flat_tree_faults and
// numbered_in_page_order together). Empty when nothing does.
std::vector<std::string> sheet_tree_faults(const json_value& doc, std::size_t count);

// A stream's data with its filters undone, as qpdf decodes it.
std::string stream_data(const std::filesystem::path& file, std::string_view ref);

// The dictionary `key` ("/XObject", "/Font") of the resources of the
// file's page `page` (1-based), direct or by reference, its own or, where it
// lists none, the nearest it inherits from its tree: each name with the
// reference it maps to, in qpdf's order.
struct named_ref {
    std::string name, ref;
    bool operator==(const named_ref&) const = default;
};
std::vector<named_ref> page_resources(const json_value& doc, int page, std::string_view key);

// The stream holding the font file a font embeds (/FontFile, /FontFile2 or
// /FontFile3 of its descriptor), by reference; empty when the font
// embeds none.
std::string embedded_font_file(const json_value& doc, std::string_view font_ref);

// The bytes of an object as the file writes them, from its header to its
// "endobj", found by the reference qpdf gives it; empty when not found.
std::string raw_object(const std::string& file_bytes, std::string_view ref);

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

// What keeps a written file from numbering its objects 1 to N from one
// counter, as qpdf reads its table, one line each: a gap, a generation
// other than 0, a /Size other than N + 1, a reference a reader reaches that
// names no object. Empty when none does.
std::vector<std::string> numbering_faults(const std::filesystem::path& file);

// `qpdf --json` on a file with each stream's data as qpdf decodes it,
// limited to the pages and the objects, or only to the objects `refs`
// names ("12 0 R") when it names any (a font's program is long); nullopt
// unless qpdf exits 0.
std::optional<json_value> qpdf_json_with_streams(const std::filesystem::path& file,
                                                 const std::vector<std::string>& refs = {});

// A stream object's dictionary and its data as qpdf decodes it, by
// reference ("12 0 R"); a null dictionary and no bytes for anything else.
const json_value& qpdf_stream_dictionary(const json_value& doc, std::string_view ref);
std::string qpdf_stream_bytes(const json_value& doc, std::string_view ref);

// What page `page_ref` draws: its /Contents, one stream or an array of
// them, decoded and joined with a line end between parts.
std::string qpdf_page_content(const json_value& doc, std::string_view page_ref);

// The form and image objects page `page_ref` names in its /Resources
// /XObject, each by its resource name ("/P4") with the object's reference.
struct named_xobject {
    std::string name, ref;
};
std::vector<named_xobject> qpdf_page_xobjects(const json_value& doc, std::string_view page_ref);

// What each object of a file is, in number order: a dictionary's /Type
// and /Subtype ("/Page", "/Font /TrueType", "stream /XObject /Form", an
// unnamed one "dictionary"), or the kind of value ("array", "number"). Two
// files whose objects stand in the same order read alike.
std::vector<std::string> object_kinds(const json_value& doc);

}  // namespace orvane::test
