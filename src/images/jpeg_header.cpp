#include "images/jpeg_header.h"

#include <cstddef>
#include <cstdint>

#include "base/text_compare.h"

namespace orvane::images {

namespace {

using bytes_view = std::string_view;

unsigned byte_at(bytes_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// True when `count` bytes from `at` lie inside the buffer.
bool holds(bytes_view b, std::size_t at, std::size_t count) {
    return at <= b.size() && b.size() - at >= count;
}

// Callers check holds() first.
unsigned read16(bytes_view b, std::size_t at, bool big_endian = true) {
    const unsigned a = byte_at(b, at), c = byte_at(b, at + 1);
    return big_endian ? (a << 8 | c) : (c << 8 | a);
}
std::uint32_t read32(bytes_view b, std::size_t at, bool big_endian) {
    const std::uint32_t hi = read16(b, big_endian ? at : at + 2, big_endian);
    const std::uint32_t lo = read16(b, big_endian ? at + 2 : at, big_endian);
    return hi << 16 | lo;
}

// Every start-of-frame code: the table holds the four Huffman-coded process
// kinds and their differential and arithmetic-coded variants.
bool is_frame_marker(unsigned code) {
    switch (code) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF: return true;
        default: return false;
    }
}

// Segments jumped over by their length: tables, scan headers, application
// data and comments.
bool is_skipped_segment(unsigned code) {
    return code == 0xC4 || code == 0xCC || code == 0xDA || code == 0xDB || code == 0xDE ||
           (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

// Walks the marker segments from the start of the file and hands each frame
// or skipped segment to `visit` with the offset of its length field, until
// `visit` returns false or the file ends. Any other code (SOI, EOI, restart
// markers, a stuffed 0x00 in entropy-coded data) is stepped over, so after a
// scan header the walk runs through the coded data byte by byte.
template <class Visit>
void walk_segments(bytes_view b, Visit&& visit) {
    std::size_t pos = 0;
    while (pos < b.size()) {
        if (byte_at(b, pos++) != 0xFF) continue;
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (pos < b.size() && byte_at(b, pos) == 0xFF) ++pos;
        if (pos >= b.size()) return;
        const unsigned code = byte_at(b, pos++);
        if (!is_frame_marker(code) && !is_skipped_segment(code)) continue;
        if (!holds(b, pos, 2)) return;
        if (!visit(code, pos)) return;
        // A length of 0 or 1 is damage; the walk has passed the marker
        // already, so it still moves on and ends.
        pos += read16(b, pos);
    }
}

// The segment from its length field to its end; nullopt when the length is
// impossible or the file ends inside it.
std::optional<bytes_view> segment_at(bytes_view b, std::size_t at) {
    const unsigned length = read16(b, at);
    if (length < 2 || !holds(b, at, length)) return std::nullopt;
    return b.substr(at, length);
}

struct resolution {
    double x = 0, y = 0;
};

// JFIF density: units 1 are dots per inch, 2 dots per centimetre; units 0
// give only the aspect ratio, which is no resolution.
std::optional<resolution> jfif_density(bytes_view segment) {
    if (segment.size() < 14 || segment.substr(2, 5) != bytes_view("JFIF\0", 5)) return std::nullopt;
    const unsigned units = byte_at(segment, 9);
    const unsigned x = read16(segment, 10), y = read16(segment, 12);
    if ((units != 1 && units != 2) || x == 0 || y == 0) return std::nullopt;
    const double per_inch = units == 2 ? 2.54 : 1.0;
    return resolution{x * per_inch, y * per_inch};
}

struct exif_facts {
    int orientation = 1;
    resolution res;  // 0 where the directory states none
};

// The value of an Exif RATIONAL entry, 0 when it is not one or lies outside
// the block.
double rational_value(bytes_view tiff, std::size_t entry, bool big_endian) {
    if (read16(tiff, entry + 2, big_endian) != 5) return 0;
    const std::uint32_t offset = read32(tiff, entry + 8, big_endian);
    if (!holds(tiff, offset, 8)) return 0;
    const std::uint32_t num = read32(tiff, offset, big_endian);
    const std::uint32_t den = read32(tiff, offset + 4, big_endian);
    return den == 0 ? 0 : static_cast<double>(num) / den;
}

// The first APP1 segment, from its length field. Only an Exif block counts;
// its first directory is taken to follow the 8-byte TIFF header, where Exif
// writers place it. A block cut off anywhere gives the defaults.
exif_facts read_exif(bytes_view segment) {
    exif_facts facts;
    if (segment.size() < 10 || !base::same_text(segment.substr(2, 4), "Exif") || segment[6] != 0 ||
        segment[7] != 0)
        return facts;
    const bytes_view tiff = segment.substr(8);
    const bool big_endian = base::same_text(tiff.substr(0, 2), "MM");
    if (!holds(tiff, 8, 2)) return facts;
    const std::size_t count = read16(tiff, 8, big_endian);
    if (!holds(tiff, 10, 12 * count)) return facts;

    unsigned orientation = 1;
    double x = 0, y = 0;
    unsigned unit = 2;  // inches unless the directory says otherwise
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 10 + 12 * i;
        switch (read16(tiff, entry, big_endian)) {
            case 274: {
                // The first non-zero value byte, so a short stored in either
                // byte order (or a long) reads the same; a later entry wins.
                for (std::size_t k = big_endian ? 9 : 8; k < 12; ++k) {
                    if (const unsigned v = byte_at(tiff, entry + k); v != 0) {
                        orientation = v;
                        break;
                    }
                }
                break;
            }
            case 282: x = rational_value(tiff, entry, big_endian); break;
            case 283: y = rational_value(tiff, entry, big_endian); break;
            case 296: unit = read16(tiff, entry + 8, big_endian); break;
            default: break;
        }
    }
    facts.orientation = orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    if (unit == 2 || unit == 3) {
        const double per_inch = unit == 3 ? 2.54 : 1.0;
        facts.res = {x * per_inch, y * per_inch};
    }
    return facts;
}

}  // namespace

jpeg_header read_jpeg_header(std::string_view bytes) {
    jpeg_header header;
    if (bytes.size() < 2 || byte_at(bytes, 0) != 0xFF || byte_at(bytes, 1) != 0xD8) return header;
    bool frame_seen = false, app1_seen = false;
    std::optional<std::size_t> scan_data;  // where the first scan's coded data begins
    std::optional<resolution> jfif;
    exif_facts exif;
    walk_segments(bytes, [&](unsigned code, std::size_t at) {
        if (is_frame_marker(code)) {
            if (!frame_seen) {
                frame_seen = true;
                // Length, precision, lines, samples per line, components.
                if (holds(bytes, at, 8))
                    header.frame = jpeg_frame{static_cast<int>(read16(bytes, at + 5)),
                                              static_cast<int>(read16(bytes, at + 3)),
                                              static_cast<int>(byte_at(bytes, at + 7))};
            }
        } else if (code == 0xE1 && !app1_seen) {
            app1_seen = true;
            if (const auto segment = segment_at(bytes, at)) exif = read_exif(*segment);
        } else if (code == 0xE0 && !jfif) {
            if (const auto segment = segment_at(bytes, at)) jfif = jfif_density(*segment);
        } else if (code == 0xDA && !scan_data) {
            if (const auto segment = segment_at(bytes, at)) scan_data = at + segment->size();
        }
        return !(frame_seen && app1_seen && jfif && scan_data);
    });
    // Coded data never holds 0xFF 0xD9 (a 0xFF in it is followed by 0 or a
    // restart code), so the first such pair after the scan header is the end
    // of the picture; later scans of a progressive file lie before it.
    header.scan_complete = scan_data && bytes.find("\xFF\xD9", *scan_data) != std::string_view::npos;
    header.orientation = exif.orientation;
    const resolution res = jfif ? *jfif : exif.res;
    header.x_resolution = res.x;
    header.y_resolution = res.y;
    return header;
}

}  // namespace orvane::images
