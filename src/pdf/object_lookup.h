#pragma once
// Object lookup by number through the reader's index.

#include <cstdint>
#include <string_view>

#include "app/ports.h"
#include "pdf/reader_state.h"

namespace orvane::pdf {

// The object's text from the first byte of its header ("12 0 obj") to the
// last byte of its "endobj", as a view into state.mb or into the unpacked
// object-stream store (valid until the next blank). Empty for object 0 and
// for any object it cannot give; then, unless the options filter it, the
// user sees "N Object not found" or "Object N. This obect is free.".
std::string_view get_object(reader_state& state, std::int64_t number, user_port& user);

// The same lookup without any message, for the reader's own use (an
// indirect /Length, a catalog test).
std::string_view find_object(reader_state& state, std::int64_t number);

}  // namespace orvane::pdf
