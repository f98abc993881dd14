// Feeds arbitrary bytes to the bookmark and link carry-over as a whole file:
// named destinations, the outline walk, and every object through the copy
// with a shifting rectangle step on odd pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ports.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/reader_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    orvane::base::silent_user_port user;
    reader_state state;
    state.mb.assign(reinterpret_cast<const char*>(data), size);
    blank(state);
    if (!analyze(state, user)) return 0;
    copy_carry carry(state, user);
    carry.destinations().get_dests(true);
    carry.outline().import_bm();
    std::vector<reference> new_pages;
    for (std::size_t k = 0; k < state.pages.size(); ++k)
        new_pages.push_back({900000 + static_cast<std::int64_t>(k), 0});
    carry.set_mapping(page_mapping::one_to_one(state.pages, new_pages));
    link_options links;
    links.rectangle = resize_link_shift(resize_link_fields{"10", "", "-5"});
    links.pages = link_pages::odd;
    carry.set_link_options(links);
    const std::int64_t last = std::min<std::int64_t>(state.last_obj, 5000);
    for (std::int64_t n = 1; n <= last; ++n) {
        const std::string text(get_object(state, n, user));
        carried_object object(text);
        carry.copy_object(n, object);
        object.written();
    }
    return 0;
}
