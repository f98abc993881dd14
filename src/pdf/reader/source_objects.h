#pragma once
// The one door from outside the reader to an object of a source file by its
// number: its value, its text, whether the file holds it. Every other part
// of the house reads objects through these three (or through get_object,
// which tells the user of an object the file lacks), never through the
// reader's own look-ups, so a change to how the reader finds an object is
// made in one place.

#include <cstdint>
#include <string_view>

#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Object `number`'s value (a stream's dictionary), parsed once and kept for
// the file; null for an object the index cannot give. No message: a caller
// that reports a missing object asks get_object first. Valid until the
// index is cleared.
inline const pdf_object& source_object(reader_state& state, std::int64_t number) {
    return cached_object(state, number);
}

// Object `number`'s text from its header to its "endobj", as get_object
// hands it out but without a message; empty for an object the index cannot
// give.
inline std::string_view source_object_text(reader_state& state, std::int64_t number) {
    return find_object(state, number);
}

// Whether the index gives object `number` (source_object_text is not empty).
inline bool source_holds(reader_state& state, std::int64_t number) {
    return !find_object(state, number).empty();
}

}  // namespace orvane::pdf
