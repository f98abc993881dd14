// Feeds arbitrary bytes to the album format file reader as a whole
// "album_format.txt": the file parsed into the shared store, every stored
// format's lines taken apart and chosen in the album window's form (which
// converts its lengths), and the file written back. Writing back what was
// read and reading it again gives the same formats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/units.h"
#include "state/app_state.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_list.h"
#include "tools/album/album_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    album_format_file parsed = parse_album_formats(text);

    const std::string written = format_album_formats(parsed.desc.value_or(""), parsed.values);
    const album_format_file again = parse_album_formats(written);
    if (again.values != parsed.values) std::abort();

    app_state state;
    state.album_format_name = parsed.names;
    state.album_format_val = parsed.values;
    base::silent_user_port user;
    album_settings settings;
    album_list list;
    std::vector<std::string> saved;
    album_form form(settings, list, saved, geometry::unit::mm, user);
    const std::size_t formats = std::min<std::size_t>(parsed.names.size(), 20);
    for (std::size_t i = 0; i < formats; ++i) {
        const std::string& name = parsed.names[i];
        const auto entries = album_format_entries(state, name, name);
        for (const auto& [key, value] : entries) (void)key, (void)value;
        form.choose_format(static_cast<int>(i) + 1, entries);
    }
    return 0;
}
