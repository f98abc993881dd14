// Feeds arbitrary bytes to the signature template reader as a whole .stp
// file, then puts what it read into the template controls as the full
// window (gap units converted) and the script step do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "geometry/units.h"
#include "tools/imposition/signatures/signature_template_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto values = read_template_file_text(bytes);
    if (!values) return 0;
    for (const bool convert : {false, true}) {
        for (const auto u : {geometry::unit::mm, geometry::unit::in}) {
            signature_settings s;
            apply_template_file(s, *values, convert, u);
            (void)signature_template_file_text("fuzz.stp", s);
        }
    }
    return 0;
}
