#pragma once
// The two section readers behind xref_reader.h, and the object-stream
// unpacking that ends a read. Internal to the reader.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf::detail {

struct free_row {
    std::int64_t number = 0, generation = 0;
};

struct section_result {
    bool ok = true;              // false: refused, the message has been shown
    std::int64_t prev = -1;      // the /Prev offset; -1 when the chain ends
    std::int64_t xref_stm = -1;  // a hybrid classic section's /XRefStm; -1 when none
    // The section could not be read whole: rows that are no rows, a /Prev
    // that is no offset, data that cannot be decoded. The index is then
    // rebuilt from the object headers.
    bool damaged = false;
    // A classic section's free rows, recorded after its hybrid stream's
    // rows (a stream row stands in for the free row the table gives older
    // readers) and before any older section's.
    std::vector<free_row> freed;
};

// A classic "xref" section at `offset`. `newest` stores its trailer.
section_result read_classic_section(reader_state& state, std::int64_t offset, bool newest);

// Whether the rows in use of the classic section at `offset` lead to the
// headers of their objects: the first few tell, and a section without
// such rows passes.
bool classic_rows_lead_to_objects(std::string_view mb, std::int64_t offset);

// A cross-reference stream object at `offset`.
section_result read_stream_section(reader_state& state, std::int64_t offset, bool newest,
                                   base::user_port& user);

// Unpacks the object streams in state.cobjects, from the `first` on, into
// cob_nos / cob_obj.
void unpack_object_streams(reader_state& state, std::size_t first = 0);

// Notes the object `number`, whose text `text` (from its header on) the
// file's end cut before the object ended, as a spoilt object stream where
// its dictionary says it is one, with the objects its pairs list as far as
// they inflate.
void note_cut_object_stream(reader_state& state, std::int64_t number, std::string_view text);

// Records a classic section's free rows (after its hybrid stream's rows).
void record_free_rows(reader_state& state, const section_result& section);

// Where each object header of the file stands, by one scan: every header,
// in the order of the file (the newest revision of an object written again
// by an update stands last).
struct object_header_at {
    std::int64_t number = 0, generation = 0, offset = 0;
};
// Where the data of a stream stand: from the first byte after its
// "stream" line to its "endstream".
struct data_span {
    std::size_t begin = 0, end = 0;
};
// `stream_data`, when given, learns every stream's data the scan steps
// over, in the order of the file.
std::vector<object_header_at> scan_object_headers(std::string_view mb,
                                                  std::vector<data_span>* stream_data = nullptr);
// Whether `offset` lies within one of `spans` (in the order of the file).
bool in_stream_data(const std::vector<data_span>& spans, std::size_t offset);

// The first "obj" at or after `from` that may be an object header's
// keyword, or -1.
std::int64_t obj_keyword(std::string_view mb, std::int64_t from);
// Where the object header whose "obj" keyword stands at `keyword` begins
// (its number's first digit); nullopt when no "N G obj" ends there.
std::optional<std::size_t> header_before(std::string_view mb, std::size_t keyword);
// The first object header that begins at or after `from` and ends by `to`.
std::optional<std::size_t> next_object_header(std::string_view mb, std::size_t from, std::size_t to);

// Whether `trailer`'s /Root names an object the index holds.
bool trailer_root_found(reader_state& state, const pdf_object& trailer);

// Replaces the index with one rebuilt from scan_object_headers, as other
// readers open a file whose cross-reference data cannot be followed, and
// finds its trailer: the last trailer dictionary whose /Root names an
// object, else the last cross-reference stream's dictionary that names
// one, else the last object of /Type /Catalog. False when no catalog can
// be found.
bool rebuild_index(reader_state& state);

// Adds to the index the objects one scan of the object headers finds whose
// numbers it does not hold, for a /Prev chain that loops: the sections read
// stand, and the scan gives what they do not reach. False when the scan
// finds no object.
bool add_scanned_objects(reader_state& state);

// Records one index row: the first row of a number (the newest section's)
// is indexed, free or in use; a stream row whose number a newer row holds
// is kept as 0, a classic one dropped.
void record_row(reader_state& state, std::int64_t number, char type, std::int64_t loc,
                std::int64_t generation, bool from_stream);

}  // namespace orvane::pdf::detail
