#pragma once
// Inside the reader only (object_lookup.cpp and object_end.cpp): where an
// object of the file ends, and the header search both ask.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Where a value that runs into its "endobj" ends: a number glued to the
// keyword ("7559endobj", as some writers leave an indirect /Length) is the
// number and the keyword. npos for any other text.
std::size_t glued_endobj(std::string_view text);

// The offset just past the object's "endobj", or -1. The object is read
// only up to its first "endobj"; a stream whose /Length is right (and
// followed by "endstream") is measured by it instead, so "endobj" inside its
// data does not cut it. An object without an "endobj" of its own ends with
// its value (its stream's "endstream"), and sets `cut`.
// `body`: where the value after the header begins (find_header tells it).
// `stream_keyword` learns where a stream's "stream" keyword stands, and is
// left alone for an object that is no stream; `direct_length`, whether
// that stream's /Length is written as a plain integer (is_direct_length).
std::int64_t object_end_of(reader_state& state, std::size_t start, std::size_t body, bool resolve_length,
                           bool& cut, bool* wrong_length = nullptr, std::size_t* stream_keyword = nullptr,
                           bool* direct_length = nullptr);

// The value of an indirect /Length: a plain number object. Its own end is
// found without resolving any further length, so this always ends.
std::optional<std::int64_t> indirect_length(reader_state& state, std::int64_t number);

// The position in `entries` of the entry of `number`; nullopt when the index
// has none.
std::optional<std::size_t> entry_of(reader_state& state, std::int64_t number);

// The header of `number` as find_header finds it, or else its last header
// anywhere in the file: a damaged table whose offsets are far off is read
// as other readers rebuild it. The file is listed once, on the first object
// that is not near its offset, so a table wrong throughout costs one pass.
bool find_header_in(reader_state& state, std::int64_t loc, std::int64_t number, std::size_t& start,
                    std::size_t& body);

}  // namespace orvane::pdf
