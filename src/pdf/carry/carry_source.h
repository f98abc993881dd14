#pragma once
// The source file the carry of one copy reads, as each of its parts reads
// it. Objects are read only through the reader's get_object, so the
// reader's missing-object messages are the only messages; captions and
// progress go through the user port.

#include <cstdint>
#include <string_view>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

struct carry_source {
    reader_state& state;
    base::user_port& user;

    std::string_view object_text(std::int64_t n) const { return get_object(state, n, user); }
    // Object n's value from the reader's per-file cache, a missing object
    // reported as object_text reports it; valid for the whole write.
    const pdf_object& cached_value(std::int64_t n) const {
        object_text(n);
        return source_object(state, n);
    }
    // The same for an object the copy reads once (an annotation): the
    // cached value, or one parsed anew and not kept.
    pdf_object value_once(std::int64_t n) const {
        object_text(n);
        return parsed_object(state, n);
    }
};

}  // namespace orvane::pdf
