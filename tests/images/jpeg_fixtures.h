#pragma once
// JPEG files for the image tests: made at test time by pdftoppm (qpdf for grey) from a small
// page (a red square on the left half, white on the right), and the segments
// hand-built tests splice into them (Exif blocks, frame headers, JFIF
// densities).

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::test {

// The page the JPEGs show: 36 x 18 points, so every made file is twice as
// wide as high, in pixels per inch / 2 by pixels per inch / 4.
inline std::string jpeg_source_pdf() {
    pdf_builder b;
    page_spec page;
    page.media = box{0, 0, 36, 18};
    page.content = "1 0 0 rg 0 0 18 18 re f";
    b.add_page(page);
    return b.build();
}

// The JPEG pdftoppm writes with these options ("-jpeg", "-jpegcmyk", "-gray",
// "-r", "144", "-jpegopt", "progressive=y"); made once per option list.
inline std::string made_jpeg(const std::vector<std::string>& options) {
    static std::map<std::vector<std::string>, std::string> made;
    if (const auto it = made.find(options); it != made.end()) return it->second;
    temp_folder t;
    write_bytes(t / "page.pdf", jpeg_source_pdf());
    std::vector<std::string> argv = {"pdftoppm"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-singlefile", (t / "page.pdf").string(), (t / "out").string()});
    const run_result r = run_program(argv);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string bytes = read_bytes(t / "out.jpg");
    EXPECT_GT(bytes.size(), 100u);
    return made[options] = bytes;
}

// A grey JPEG (one component) of the same picture, 36 x 18 pixels: pdftoppm
// writes colour JPEGs only, so qpdf compresses a grey image with its DCT
// encoder. qpdf states an aspect ratio and no density.
inline std::string made_grey_jpeg() {
    static const std::string made = [] {
        pdf_builder b;
        std::string pixels;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 36; ++x) pixels += static_cast<char>(x < 18 ? 76 : 255);
        const int image = b.add_stream(
            "/Type /XObject /Subtype /Image /Width 36 /Height 18 /ColorSpace /DeviceGray /BitsPerComponent 8",
            pixels);
        page_spec page;
        page.media = box{0, 0, 36, 18};
        page.content = "36 0 0 18 0 0 cm /I Do";
        page.extra = "/Resources << /XObject << /I " + std::to_string(image) + " 0 R >> >>";
        b.add_page(page);
        temp_folder t;
        write_bytes(t / "grey.pdf", b.build());
        run_result r = run_program({"qpdf", "--optimize-images", "--oi-min-width=0", "--oi-min-height=0",
                                    "--oi-min-area=0", (t / "grey.pdf").string(), (t / "dct.pdf").string()});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        // qpdf renumbers the objects; it names the image's new number.
        r = run_program({"qpdf", "--show-pages", "--with-images", (t / "dct.pdf").string()});
        const std::size_t at = r.output.find("/I: ");
        EXPECT_NE(at, std::string::npos) << r.output;
        if (at == std::string::npos) return std::string();
        const std::string number = r.output.substr(at + 4, r.output.find(' ', at + 4) - at - 4);
        r = run_program({"qpdf", "--show-object=" + number, "--raw-stream-data", (t / "dct.pdf").string()});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(r.output.substr(0, 2), "\xFF\xD8");
        return r.output;
    }();
    return made;
}

inline std::string be16(unsigned v) {
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}
inline std::string u16(bool big_endian, unsigned v) {
    const std::string b = be16(v);
    return big_endian ? b : std::string{b[1], b[0]};
}
inline std::string u32(bool big_endian, std::uint32_t v) {
    return big_endian ? u16(true, v >> 16) + u16(true, v & 0xFFFF)
                      : u16(false, v & 0xFFFF) + u16(false, v >> 16);
}

// A marker segment: 0xFF, the code, the length (which counts itself) and
// the body.
inline std::string segment(unsigned code, const std::string& body) {
    return std::string{'\xFF', static_cast<char>(code)} + be16(static_cast<unsigned>(body.size() + 2)) + body;
}

struct exif_entry {
    unsigned tag = 0;
    unsigned type = 3;  // SHORT
    std::uint32_t count = 1;
    std::string value;  // the four bytes of the value field, as stored
};

// An orientation entry as writers store it: a SHORT in the value field's
// first two bytes, in the block's byte order.
inline exif_entry orientation_entry(bool big_endian, unsigned value) {
    return {274, 3, 1, u16(big_endian, value) + std::string(2, '\0')};
}

// A TIFF block (byte-order mark, 42, first directory at 8) with one
// directory of the given entries, no next directory, then `tail`.
inline std::string tiff_block(bool big_endian, const std::vector<exif_entry>& entries,
                              const std::string& tail = "") {
    std::string t = big_endian ? "MM" : "II";
    t += u16(big_endian, 42) + u32(big_endian, 8);
    t += u16(big_endian, static_cast<unsigned>(entries.size()));
    for (const exif_entry& e : entries)
        t += u16(big_endian, e.tag) + u16(big_endian, e.type) + u32(big_endian, e.count) + e.value;
    return t + u32(big_endian, 0) + tail;
}

// Where `tail` begins in a block of `entries` entries: offsets in the
// directory count from the byte-order mark.
inline std::uint32_t tail_offset(std::size_t entries) {
    return static_cast<std::uint32_t>(8 + 2 + 12 * entries + 4);
}

// An APP1 segment holding an Exif block.
inline std::string exif_segment(const std::string& tiff, const std::string& id = std::string("Exif\0\0", 6)) {
    return segment(0xE1, id + tiff);
}

// Inserts segments right after the start-of-image marker.
inline std::string after_soi(const std::string& jpeg, const std::string& segments) {
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

// Offset of the JFIF APP0 segment's units byte in a made file.
inline constexpr std::size_t jfif_units_at = 2 + 2 + 2 + 5 + 2;

// The made file with its JFIF density replaced.
inline std::string with_density(std::string jpeg, unsigned units, unsigned x, unsigned y) {
    EXPECT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
    jpeg[jfif_units_at] = static_cast<char>(units);
    jpeg.replace(jfif_units_at + 1, 4, be16(x) + be16(y));
    return jpeg;
}

// The made file without its JFIF APP0 segment.
inline std::string without_jfif(const std::string& jpeg) {
    EXPECT_EQ(jpeg.substr(2, 2), "\xFF\xE0");
    const std::size_t length = static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5]);
    return jpeg.substr(0, 2) + jpeg.substr(4 + length);
}

}  // namespace orvane::test
