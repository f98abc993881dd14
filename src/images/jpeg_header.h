#pragma once
// What the photo album and variable data tools need of a JPEG file, read
// straight from its bytes without decoding the image: the first frame
// header's size and component count, the Exif orientation, the
// resolution the file states and whether its picture data runs to its end.
//
// The reader never reads outside the buffer and never fails: a file it
// cannot make sense of reads as having no frame header, orientation 1 and no
// resolution. A file that does not open with the start-of-image marker is no
// JPEG, whatever marker-like bytes it holds further on (compressed data in a
// PDF often does). Callers refuse a file without a frame header, or one cut
// off before its picture data ends, with a message.

#include <optional>
#include <string_view>

namespace orvane::images {

struct jpeg_frame {
    int width = 0;       // samples per line
    int height = 0;      // number of lines (0: given later by a DNL segment)
    int components = 0;  // 1 grey, 3 colour, 4 CMYK in ordinary files
};

struct jpeg_header {
    // The first start-of-frame header of the file, whatever its coding
    // (baseline, extended, progressive, lossless, differential, arithmetic);
    // nullopt when the file holds none or it is cut off.
    std::optional<jpeg_frame> frame;
    // The Exif orientation, 1 to 8; 1 when the file has none or states a
    // value outside that range.
    int orientation = 1;
    // Pixels per inch, horizontally and vertically: from the JFIF density
    // (dots per centimetre converted), else from the Exif resolution; 0 when
    // the file states none.
    double x_resolution = 0;
    double y_resolution = 0;
    // A whole start-of-scan header and, after it, the end-of-image marker.
    // A file cut off inside its picture data has no end marker, and a
    // viewer shows the missing part grey.
    bool scan_complete = false;
};

jpeg_header read_jpeg_header(std::string_view bytes);

}  // namespace orvane::images
