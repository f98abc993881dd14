#pragma once
// The engine of the PDF analysis window's object browser: the byte view and
// its searches, the index listing, the object lists, the page-label tree,
// the Get Obj lookup and stream decoding. Every function works on the file
// bytes and the reader state it is given and returns text or rows; nothing
// reads or writes outside the buffer, and every scan moves forward and ends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/reader/reader_state.h"

namespace orvane::inspect {

// A number typed into a field: the leading decimal number, truncated; 0 for
// a text without one.
std::int64_t typed_number(std::string_view text);

// A block read: the bytes to show and what the position and count fields
// then hold. `done` is false when nothing is read (no position, no file).
struct block_read {
    bool done = false;
    std::string_view bytes;
    std::string set_pos, nchar;
};

// With a count of 0 the block runs from the position through the next
// "endobj" (to the end of the file when there is none), or for the search
// text "startxref" to the file's last byte but one, and the fields take the
// count and the position behind the block. A block is clipped to the file.
block_read read_block(std::string_view mb, std::string_view set_pos, std::string_view nchar,
                      std::string_view search);

// Delimited searches of the text in the file; -1 for no hit, an empty text
// or an empty file. `next_from` is the start of a forward search; `before`
// the position whose last byte a backward hit may reach (0: from the end).
std::int64_t search_forward(std::string_view mb, std::string_view text, std::int64_t next_from);
std::int64_t search_backward(std::string_view mb, std::string_view text, std::int64_t before);
// Every hit, each search starting behind the previous hit.
std::vector<std::int64_t> all_hits(std::string_view mb, std::string_view text);

// The index in the layout of classic sections: runs of consecutive numbers
// in index order, CR line ends.
std::string xrefs_listing(const pdf::reader_state& state);

struct object_row {
    std::string number, type;
    std::size_t location = 0;
};
// Every object header standing in the file's bytes, in file order, with
// "/Type, /Subtype" and the offset of its header line.
std::vector<object_row> all_objects(std::string_view mb);

// The object numbers of every "N 0 R" in the text, in order, duplicates kept.
std::vector<std::string> get_obj_refs(std::string_view object_text);

// The catalog's page-label tree with the objects its root references
// written in place of the references (one level); "" when there is none.
std::string labels_text(pdf::reader_state& state, base::user_port& user);

// What Get Obj shows for the typed number.
struct object_lookup {
    std::string content;     // the text to show
    bool mac_roman = false;  // shown through the byte converter
    bool clear_nchar = false;
    std::optional<std::string> search, set_pos, nchar;  // fields to set
    std::string message;                                // a message box after the lookup's own
};
object_lookup get_obj(pdf::reader_state& state, std::string_view object_no, base::user_port& user);

// Decode of the current object: its stream decoded through its filters,
// each with its parameters (references read through `state`), or the
// message why not. `decoded` false leaves the content as it was.
struct decode_outcome {
    bool decoded = false;
    std::string bytes;
    std::string message;
};
decode_outcome decode_object(pdf::reader_state& state, std::string_view current_object);

}  // namespace orvane::inspect
