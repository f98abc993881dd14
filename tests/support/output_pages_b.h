#pragma once
// A written file read by what its objects mean rather than by their
// numbers, through qpdf alone: the objects' table (complete, numbered from
// one, every reference resolving), the streams' data as qpdf decodes it,
// and the form objects a sheet draws, found through its own resources.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/qpdf_json.h"

namespace orvane::test {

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

// What keeps the catalog's /Pages from being one flat tree of the pages
// qpdf lists, in their order, its /Count saying how many: empty when it is
// one.
std::string flat_page_tree_faults(const json_value& doc);

// The objects' table of a written file as qpdf reads it: the number of
// objects, and one line for each thing wrong with how they are numbered
// (a number missing between 1 and the highest, a generation other than 0,
// a /Size that is not the objects plus one, a reference naming no object),
// or the file unread.
struct object_table_check {
    std::size_t objects = 0;
    std::vector<std::string> faults;
    bool complete() const { return faults.empty() && objects > 0; }
    std::string text() const;
};
object_table_check check_object_table(const std::filesystem::path& file);

// What each object of a file is, in number order: a dictionary's /Type
// and /Subtype ("/Page", "/Font /TrueType", "stream /XObject /Form", an
// unnamed one "dictionary"), or the kind of value ("array", "number"). Two
// files whose objects stand in the same order read alike.
std::vector<std::string> object_kinds(const json_value& doc);

}  // namespace orvane::test
