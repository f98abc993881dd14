#pragma once
// Object text: one PDF object held as its bytes, from "N G obj" to "endobj".
// These helpers search it as text, join it onto one line and split it into
// dictionary and stream. They are pure functions over byte views: nothing is
// read outside the view, whatever its bytes. Its dictionary is read and
// edited as a value (pdf/object.h); the reader and writers that must be
// exact on real files use the strict forms in pdf/lexer.h.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"

namespace orvane::pdf {

// `text` without its final CR, if it ends in one: the object writer ends
// every object with CR itself.
std::string_view without_final_cr(std::string_view text);

// "<", "/", ">", blank, LF and CR: the bytes the searches take as token bounds.
inline bool is_search_delimiter(unsigned char byte) {
    return byte == '<' || byte == '/' || byte == '>' || byte == ' ' || byte == '\n' || byte == '\r';
}

// First hit of `text` at or after `start` that stands between delimiters
// (accepted at once when its own first byte is a delimiter), or -1.
std::int64_t string_search(std::string_view buffer, std::string_view text, std::int64_t start);

// Nearest delimited hit whose last byte is at or before `end` (0 means the
// buffer's last byte), scanning backwards; -1 when there is none.
std::int64_t string_search_rev(std::string_view buffer, std::string_view text, std::int64_t end);

// First plain hit of `text` at or after `start`, or -1.
std::int64_t string_search_nodelimit(std::string_view buffer, std::string_view text, std::int64_t start);

// Trims blanks, TABs, CRs and LFs, turns TAB/CR/LF into blanks and folds runs of blanks.
std::string single_space(std::string_view text);

// A value's text taken from a source, made ready to be joined onto one line
// with other text: its comments dropped (a comment ends at its line end, which
// single_space would remove) and then single_space. A value holds no stream
// data, so a "stream" in a damaged value is read as a word: a comment after
// it is dropped too. Every value or
// dictionary a writer joins or edits goes through this. A "(" that opens a
// string never closed is left out, so the joined line holds no string that
// runs on past the value.
std::string one_line_value(std::string_view text);

// A value taken from a source, as a writer may set it among other entries:
// as it stands, or, where it holds a comment or a "(" (which may open a
// string that never closes and would take the entries after it), read again
// from its one_line_value text.
pdf_object joinable_value(const pdf_object& value);

// An object text split at its "stream" keyword. `found` is false (and the
// parts empty) when the text has no delimited "stream".
struct split_stream {
    bool found = false;
    std::string prefix, stream, suffix;
};
split_stream get_stream(std::string_view object_text);

// The bytes between the "0 obj" header and the last "endobj", trimmed.
std::string get_object_content(std::string_view object_text);

std::string replicate(std::string_view text, std::int64_t count);
std::string linefeed(std::string_view text);
std::vector<std::string> split_line(std::string_view text);

}  // namespace orvane::pdf
