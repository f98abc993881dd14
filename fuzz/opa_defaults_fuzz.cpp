// Feeds arbitrary bytes to the OPA marks tool as its defaults file
// ("opa_defaults.txt"): the first line applied over the built-in defaults,
// as opening the window does, and the settings written back as the file's
// line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "tools/marks/opa_marks/opa_marks_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    base::line_reader in;
    in.open_text(text);
    const std::optional<std::string> line = in.read_line();
    if (!line) return 0;
    for (const bool opa : {false, true}) {
        opa_settings s;
        select_kind(s, opa);
        apply_opa_line(s, *line, {});
        const std::string written = opa_settings_line(s);
        opa_settings again;
        apply_opa_line(again, written, {});
    }
    return 0;
}
