#pragma once
// Object lookup by number through the reader's index.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "pdf/object_text.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The object's text from the first byte of its header ("12 0 obj") to the
// last byte of its "endobj", as a view into state.mb or into the unpacked
// object-stream store (valid until the next blank). Empty for object 0 and
// for any object it cannot give; then, unless the options filter it, the
// user sees "N Object not found" (once for the file) or "Object N. This
// object is free.".
std::string_view get_object(reader_state& state, std::int64_t number, base::user_port& user);

// The same lookup without any message, for the reader's own use (an
// indirect /Length, a catalog test).
std::string_view find_object(reader_state& state, std::int64_t number);

// A stream object's data as a view into object_text, copying nothing,
// split strictly: exactly one end of line after "stream", and the /Length
// (resolved through the index when it is a reference) trusted only when
// "endstream" follows the data; else the data run up to "endstream" less its
// end of line. The counterpart of get_stream for writers that must keep
// stream data byte for byte. Empty for a text with no stream.
std::string_view get_stream_data(reader_state& state, std::string_view object_text);
// The same for a caller that has parsed the object already: `value` is
// object_text's value (its stream dictionary), which is not parsed again.
std::string_view get_stream_data(reader_state& state, std::string_view object_text, const pdf_object& value);

// An object text whose value holds a dictionary that lists a key twice,
// written with the last of each key, once, as every reader takes it; nullopt
// for any other text (most are told apart by a glance at their names).
std::optional<std::string> with_each_key_once(std::string_view object_text);

// Whether a name (without "/") may name a destination's view: "XYZ", or
// any name that begins "Fit", as the copy takes one that waits for a tool's
// pages.
inline bool may_be_view_name(std::string_view name) { return name == "XYZ" || name.starts_with("Fit"); }

// Whether a name of a destination's view ("XYZ", "Fit...") stands in object
// `number`'s value (its dictionary, of a stream), strings and comments
// counted: false for an object that cannot hold a destination, learnt with
// the object's first lookup. A true asks for the value to be read.
bool may_name_a_view(reader_state& state, std::int64_t number);

// Whether the name "Parent" stands in object `number`'s value (its
// dictionary, of a stream), as may_name_a_view tells a view's: false for an
// object that cannot hold a /Parent, as a field at the top of its tree.
bool may_name_a_parent(reader_state& state, std::int64_t number);

// Whether object `number` is a stream (a dictionary followed by "stream"),
// as its first lookup found when it measured the object: false for an
// object the reader cannot find.
bool is_stream_object(reader_state& state, std::int64_t number);
// Whether object `number` is a stream whose /Length is a plain integer, as
// its first lookup's walk of the dictionary found it: a caller that acts
// only on a /Length by reference then parses nothing. For an object whose
// lookup learnt nothing (one the reader repaired or unpacked), its value
// tells.
bool stream_length_is_direct(reader_state& state, std::int64_t number);

// Whether `number` and `generation` name the object the table holds
// (names_current_object) and its value is a dictionary, as its first lookup
// learnt (false for an object not found).
bool names_dictionary_object(reader_state& state, std::int64_t number, std::int64_t generation);

// A value, or the value of the object it refers to. Copied: a later lookup
// may replace the buffer that objects of an object stream are read from.
std::string resolved_value(reader_state& state, std::string_view value);

}  // namespace orvane::pdf
