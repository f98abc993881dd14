#pragma once
// A written file read by meaning rather than by its object numbers: the
// numbering checked as a whole from qpdf's table, references placed among
// the pages qpdf lists, and a page's resources and streams resolved through
// the file itself.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/qpdf_json.h"

namespace orvane::test {

// What breaks a written file's numbering as qpdf reads it: its objects are
// numbered 1 to N with no gap, each at generation 0, the trailer's /Size is
// N + 1 and every reference names an object. One line a fault; empty when
// all hold.
std::vector<std::string> numbering_faults(const std::filesystem::path& file);

// The objects qpdf lists in the file.
std::size_t object_count(const json_value& doc);

// What keeps the catalog's /Pages from being one flat tree of the pages qpdf
// lists: its /Kids are those pages in order, its /Count their number, and
// each page's /Parent is the tree. One line a fault; empty when all hold.
std::vector<std::string> flat_tree_faults(const json_value& doc);

// Whether the pages qpdf lists carry rising numbers in page order.
bool numbered_in_page_order(const json_value& doc);

// The 1-based position among the file's pages of the page `ref` names
// ("12 0 R"); 0 when it names no page.
int page_position(const json_value& doc, std::string_view ref);

// A stream's dictionary from qpdf's object list; a null value when `ref`
// names no stream.
const json_value& qpdf_stream_dict(const json_value& doc, std::string_view ref);

// A stream's data with its filters undone, as qpdf decodes it.
std::string stream_data(const std::filesystem::path& file, std::string_view ref);

// The dictionary `key` ("/XObject", "/Font") of the resources of the
// file's page `page` (1-based), direct or by reference: each name with the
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

}  // namespace orvane::test
