// Feeds arbitrary bytes to the reader as a whole file: the cross-reference
// chain, object streams, every object lookup, and the whole analysis with
// the page-object closure of every page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ports.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    orvane::base::silent_user_port user;
    reader_state state;
    state.mb.assign(reinterpret_cast<const char*>(data), size);
    blank(state);
    if (analyze(state, user)) {
        for (const reference& page : state.pages) get_page_objects(state, page.number, user);
    } else {
        blank(state);
        read_xref_index(state, user);
    }
    const std::int64_t last = std::min<std::int64_t>(state.last_obj + 2, 5000);
    for (std::int64_t n = 0; n <= last; ++n) get_object(state, n, user);
    return 0;
}
