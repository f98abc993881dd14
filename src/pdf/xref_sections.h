#pragma once
// The two section readers behind xref_reader.h, and the object-stream
// unpacking that ends a read. Internal to the reader.

#include <cstdint>

#include "base/ports.h"
#include "pdf/reader_state.h"

namespace orvane::pdf::detail {

struct section_result {
    bool ok = true;              // false: refused, the message has been shown
    std::int64_t prev = -1;      // the /Prev offset; -1 when the chain ends
    std::int64_t xref_stm = -1;  // a hybrid classic section's /XRefStm; -1 when none
};

// A classic "xref" section at `offset`. `newest` stores its trailer.
section_result read_classic_section(reader_state& state, std::int64_t offset, bool newest);

// A cross-reference stream object at `offset`.
section_result read_stream_section(reader_state& state, std::int64_t offset, bool newest,
                                   base::user_port& user);

// Unpacks every object stream in state.cobjects into cob_nos / cob_obj.
void unpack_object_streams(reader_state& state);

// Records one index row. Classic rows are indexed only when in use (and
// object 0); stream rows always, a number a newer row holds becoming 0.
void record_row(reader_state& state, std::int64_t number, char type, std::int64_t loc,
                std::int64_t generation, bool from_stream);

}  // namespace orvane::pdf::detail
