#pragma once
// The engine of the hidden stream test window: it finds a cross-reference
// stream in a file and lists its rows (object number, second field, type).
// A test aid: the rows are decoded by the reader's own decoder, so the list
// shows what every tool reads; it never follows /Prev. Anything it cannot
// make sense of ends in a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::inspect {

// The text with which the window starts its working area.
inline constexpr std::string_view stream_test_initial_text =
    "Man is distinguished, not only by his reason, but by this singular passion from other "
    "animals, which is a lust of the mind, that by a perseverance of delight in the continued "
    "and indefatigable generation of knowledge, exceeds the short vehemence of any carnal "
    "pleasure.";

// First q at or after `start` (and below size - pattern length) where the
// pattern stands with a delimiter byte ("<", "/", ">", blank, LF, CR) right
// before and right after it; the start of the buffer counts as a delimiter.
// -1 when there is none.
std::int64_t search_in_object(std::string_view buffer, std::string_view pattern, std::int64_t start);

// The numeric value at the start of a text, like a typed number field:
// leading blanks skipped, an optional sign, digits up to the first other
// character; 0 when there are none.
std::int64_t leading_number(std::string_view text);

// The offset that the file's last "startxref" gives, or nullopt.
std::optional<std::int64_t> startxref_offset(std::string_view file);

struct xref_row {
    std::int64_t number = 0;     // object number
    std::uint64_t location = 0;  // second field
    int type = 0;                // type code, 0 to 3
};

struct xref_decoding {
    // The object from the offset up to "endobj"; absent when the object was
    // not found (the window then leaves its text alone).
    std::optional<std::string> object_text;
    std::vector<xref_row> rows;  // the rows decoded before any message
    std::string message;         // empty when every row was decoded
};

// Rows of the cross-reference stream object that starts at `offset`.
xref_decoding decode_xref_at(std::string_view file, std::int64_t offset);

// Rows of the cross-reference stream of an object text (from its header to
// just before "endobj").
xref_decoding decode_xref_rows(std::string_view object_text);

// "F", "N", "C" or "" for type codes 0 to 3.
std::string_view type_letter(int type);

// The "Location" cell: the second field in decimal, or "0" for object 0.
std::string location_text(const xref_row& row);

// "notes.txt" -> "notesH.txt", "data.asc" -> "data.ascH.txt": the name of the
// hexadecimal copy written beside a text file.
std::string hex_copy_name(std::string_view file_name);

// The bytes as two upper-case hexadecimal digits each, without separators.
std::string hex_text(std::string_view bytes);

}  // namespace orvane::inspect
