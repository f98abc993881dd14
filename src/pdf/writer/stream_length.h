#pragma once
// A stream copied into an output is written with its length direct: a
// reader that repairs the output's table (after a transfer spoils it) then
// never looks the length up among objects it may mistake, as a PDF attached
// uncompressed holds objects of the same numbers.

#include <cstdint>

#include "pdf/carried_object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Source object `number`, a stream whose /Length is a reference, with its
// /Length set to the length of its data as the reader measured them;
// whether it changed.
bool make_length_direct(reader_state& state, std::int64_t number, carried_object& object);

}  // namespace orvane::pdf
