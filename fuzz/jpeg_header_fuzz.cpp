// Feeds arbitrary bytes to the JPEG header reader: whatever the file, it must
// stay inside the buffer and give a result within its documented ranges, and
// an image dictionary made from that result must carry its size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "images/image_objects.h"
#include "images/jpeg_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::images;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const jpeg_header h = read_jpeg_header(input);
    if (h.orientation < 1 || h.orientation > 8) std::abort();
    if (!(h.x_resolution >= 0) || !(h.y_resolution >= 0) || !std::isfinite(h.x_resolution) ||
        !std::isfinite(h.y_resolution))
        std::abort();
    // A whole picture ends in its end-of-image marker.
    if (h.scan_complete && input.find("\xFF\xD9") == std::string_view::npos) std::abort();
    if (h.frame) {
        const jpeg_frame& f = *h.frame;
        if (f.width < 0 || f.width > 65535 || f.height < 0 || f.height > 65535 || f.components < 0 ||
            f.components > 255)
            std::abort();
        if (const auto d =
                jpeg_image_dictionary(f.width, f.height, f.components, orvane::pdf::reference{3, 0})) {
            const auto* width = d->get("Width");
            const auto* height = d->get("Height");
            if (!width || !height || width->as_int() != f.width || height->as_int() != f.height ||
                !d->has("ColorSpace"))
                std::abort();
        }
    }
    return 0;
}
