#pragma once
// The reader state: everything the reader knows about one input file. Every
// tool window owns exactly one; nothing of it is shared between windows. A
// tool loads the file into `mb`, calls blank, reads the file, and on success
// hands the filled state to its writer.
//
// Per-tool variants of the reader are values of reader_options, never copies
// of the reader.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane::pdf {

struct reader_options {
    // A missing object whose reference "N 0 R" stands in the catalog text is
    // passed over without a message (an /Outlines or /Metadata that the file
    // lacks); false reports every missing object.
    bool filter_missing_by_catalog = true;
    // A classic trailer naming /Encrypt refuses the file. Cross-reference
    // streams with /Encrypt are always refused.
    bool refuse_encrypted_classic = true;
};

// One row of the cross-reference index.
struct xref_entry {
    // The object number; 0 for a cross-reference-stream row whose number a
    // newer row already holds (kept so that the rows stay in file order).
    std::int64_t number = 0;
    // 'n': byte offset of the object; 'c': number of the object stream that
    // holds it; 'f': next free object number (0 for classic object 0).
    std::int64_t loc = 0;
    std::int64_t generation = 0;  // classic entries; 0 for stream rows
    char type = 'n';              // 'n' in use, 'f' free, 'c' compressed
};

struct reader_state {
    reader_options options;

    std::string mb;              // the whole input file
    std::int64_t cpos = 0;       // working offset of the reader's scans
    std::int64_t xref_start = 0; // offset named by the last "startxref"

    // The index, newest section first. A number's entry is the first row that
    // holds it (the newest section); `index` maps it there.
    std::vector<xref_entry> entries;
    std::unordered_map<std::int64_t, std::size_t> index;
    // Cache parallel to `entries`: where each object's header and "endobj"
    // were found (0 until the first lookup).
    std::vector<std::int64_t> object_start;
    std::vector<std::int64_t> object_end;
    // The highest object number any entry covers; raised by one per page by
    // the analysis. Writers number new objects from last_obj + 1.
    std::int64_t last_obj = 0;

    // Object streams named by "c" rows, in order of first appearance, and
    // the objects unpacked from them ("N 0 obj" CR body CR "endobj").
    std::vector<std::int64_t> cobjects;
    std::vector<std::int64_t> cob_nos;
    std::vector<std::string> cob_obj;
    // (object stream, object number) -> position in cob_nos/cob_obj.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> cob_index;

    // The newest trailer: a classic trailer dictionary "<<...>>", or the
    // newest cross-reference stream's object text.
    std::string trailer_object;
    std::string root_object;   // the catalog's object text
    std::string pages_object;  // the page-tree root's object text
    std::int64_t page_count = 0;

    std::vector<std::string> pages;     // "N 0 R" per page, in page order
    std::vector<std::string> page_dim;  // the page's box, four numbers
    bool diff_size = false;

    // The last object handed out by get_object: a view into `mb` or into
    // `cob_obj`, valid until the next blank or file.
    std::string_view current_object;

    std::vector<std::int64_t> page_objects;  // reached by the last closure
    std::vector<std::int64_t> got_objects;   // examined since the writer emptied it

    // Per page, built by the analysis.
    std::vector<std::string> cxstream;   // content references joined by ","
    std::vector<std::int64_t> cstream;   // content stream numbers, all pages
    std::vector<std::string> cres;       // parallel to cstream: the page's resource text
    std::vector<std::int64_t> ccobj;     // one reserved object number per page

    // The copy-writer's output tables live beside the reader state.
    std::vector<std::int64_t> obj_end, obj_loc, obj_no, obj_start;
};

// Resets the state for the next file: the index and its caches, the working
// offset, the page list and the copy-writer's tables. The document fields
// keep their values until the next read replaces them.
void blank(reader_state& state);

}  // namespace orvane::pdf
