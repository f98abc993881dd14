#pragma once
// Reading a file the way qpdf sees it: the output of `qpdf --json` parsed
// into a small value tree, so tests can follow references between objects
// without our own reader standing in as the oracle.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::test {

struct json_value {
    enum class kind { null, boolean, number, string, array, object };
    kind type = kind::null;
    bool flag = false;
    double number = 0;
    std::string text;               // a string's characters (UTF-8)
    std::vector<json_value> items;  // an array's items, or an object's values
    std::vector<std::string> keys;  // an object's keys, parallel to items

    bool is_null() const { return type == kind::null; }
    // An object's member; a null value when absent or not an object.
    const json_value& operator[](std::string_view key) const;
    bool has(std::string_view key) const;
};

// The value of a whole JSON text; nullopt when it is not well formed.
std::optional<json_value> parse_json(std::string_view text);

// `qpdf --json` on a file; nullopt unless qpdf exits 0 (no warnings mixed
// into the text) and the output parses.
std::optional<json_value> qpdf_json(const std::filesystem::path& file);
// The same, limited to the pages and the objects: qpdf reads a file's form
// for its full output and fails on widgets no form lists.
std::optional<json_value> qpdf_json_pages(const std::filesystem::path& file);

// An object's value from qpdf's object list: `ref` is "12 0 R" or "trailer".
// A null value when the object is not there.
const json_value& qpdf_object(const json_value& doc, std::string_view ref);
// `v` itself, or the object it names when it is a reference ("12 0 R").
const json_value& qpdf_resolved(const json_value& doc, const json_value& v);

// The page reference ("12 0 R") that opens every destination array anywhere
// in the file's objects: an array whose second item is a view name ("/XYZ",
// "/Fit", "/FitH" ...) after a reference. The output's pages are
// doc["pages"][k]["object"].
std::vector<std::string> destination_targets(const json_value& doc);

// Every reference ("12 0 R") among the objects' values and the trailer
// that names no object qpdf lists: a reference left dangling. Empty when
// each one resolves.
std::vector<std::string> unresolved_references(const json_value& doc);

// The objects qpdf lists ("12 0 R") of `file` that no walk from the
// trailer reaches, through every value and every stream's dictionary:
// written and read by nothing. The file's table itself, where it is a
// cross-reference stream, and the object streams its table names as
// holding its objects are the table's, not unreached.
std::vector<std::string> unreached_objects(const json_value& doc, const std::filesystem::path& file);

// The streams ("12 0 R") whose dictionary gives /Length as a reference.
std::vector<std::string> indirect_stream_lengths(const json_value& doc);

// The file's pages' references, in page order, as qpdf lists them.
std::vector<std::string> qpdf_pages(const json_value& doc);

// Each page's label as qpdf reads the label tree: its prefix, then its
// number in its style ("i", "A-2", "Cover"); "(none)" for a page without.
std::vector<std::string> qpdf_page_labels(const json_value& doc);

// The widgets the form lists (terminal items of the catalog's /AcroForm
// /Fields tree that are widget annotations, by reference "12 0 R") and
// those the pages carry (/Annots items of /Subtype /Widget), each sorted.
struct form_widgets {
    bool has_form = false;  // the catalog holds /AcroForm
    bool needs_appearances = false;
    std::vector<std::string> listed, on_pages;
};
form_widgets qpdf_form_widgets(const json_value& doc);

// The layers (optional content groups) of a file as qpdf reads its
// catalog's /OCProperties: each group of /OCGs in order, by its /Name, and
// whether the default configuration shows it (its /BaseState, then /ON and
// /OFF); and the names its /Order lists, nested lists read in turn.
struct layer_state {
    std::string ref;  // "12 0 R"
    std::string name;
    bool shown = true;
    bool operator==(const layer_state&) const = default;
};
struct file_layers {
    bool present = false;  // the catalog holds /OCProperties
    std::vector<layer_state> groups;
    std::vector<std::string> order;
};
file_layers qpdf_layers(const json_value& doc);
// The groups' names, each with whether it shows, in the order /OCGs lists them.
std::vector<std::pair<std::string, bool>> layer_states(const file_layers& layers);

}  // namespace orvane::test
