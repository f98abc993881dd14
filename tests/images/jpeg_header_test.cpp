// The JPEG and Exif header reader: frame headers of every kind, the Exif
// orientation walk, the stated resolution, and damaged, cut-off and random
// files, which must give a result and never read outside the buffer.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "images/jpeg_fixtures.h"
#include "images/jpeg_header.h"

namespace orvane::images {
namespace {

using test::be16;
using test::exif_entry;
using test::segment;

const std::string soi = "\xFF\xD8";
const std::string eoi = "\xFF\xD9";

std::string frame_segment(unsigned code, unsigned height, unsigned width, unsigned components) {
    std::string body = "\x08" + be16(height) + be16(width) + static_cast<char>(components);
    for (unsigned i = 0; i < components; ++i) body += std::string{static_cast<char>(i + 1), '\x11', '\0'};
    return segment(code, body);
}

std::optional<jpeg_frame> frame_of(const std::string& bytes) { return read_jpeg_header(bytes).frame; }

void expect_frame(const std::string& bytes, int width, int height, int components, const std::string& what) {
    const auto f = frame_of(bytes);
    ASSERT_TRUE(f.has_value()) << what;
    EXPECT_EQ(f->width, width) << what;
    EXPECT_EQ(f->height, height) << what;
    EXPECT_EQ(f->components, components) << what;
}

TEST(JpegHeader, FramesOfMadeFiles) {
    struct row {
        std::vector<std::string> options;
        int width, height, components;
    };
    const row rows[] = {
        {{"-jpeg"}, 75, 38, 3},  // pdftoppm's 150 pixels per inch by default
        {{"-jpeg", "-r", "144"}, 72, 36, 3},
        {{"-jpegcmyk", "-r", "72"}, 36, 18, 4},
        {{"-jpeg", "-r", "72", "-jpegopt", "progressive=y"}, 36, 18, 3},
    };
    for (const row& r : rows) {
        std::string what;
        for (const auto& o : r.options) what += o + " ";
        expect_frame(test::made_jpeg(r.options), r.width, r.height, r.components, what);
    }
    expect_frame(test::made_grey_jpeg(), 36, 18, 1, "grey");
    // The progressive file really is one: its frame is SOF2.
    EXPECT_NE(test::made_jpeg({"-jpeg", "-r", "72", "-jpegopt", "progressive=y"}).find("\xFF\xC2"),
              std::string::npos);
}

TEST(JpegHeader, EveryStartOfFrameKindIsAFrame) {
    // Baseline, extended, progressive, lossless; differential; arithmetic.
    for (unsigned code :
         {0xC0u, 0xC1u, 0xC2u, 0xC3u, 0xC5u, 0xC6u, 0xC7u, 0xC9u, 0xCAu, 0xCBu, 0xCDu, 0xCEu, 0xCFu}) {
        const std::string file =
            soi + segment(0xDB, std::string(65, '\x01')) + frame_segment(code, 480, 640, 3) + eoi;
        expect_frame(file, 640, 480, 3, "code " + std::to_string(code));
    }
    // DHT, JPG, DAC are no frames: the file has none.
    for (unsigned code : {0xC4u, 0xC8u, 0xCCu}) {
        const std::string file = soi + frame_segment(code, 480, 640, 3) + eoi;
        EXPECT_FALSE(frame_of(file).has_value()) << "code " << code;
    }
}

TEST(JpegHeader, FirstFrameWinsAndSkippedSegmentsHideWhatTheyHold) {
    const std::string sof_inside = frame_segment(0xC0, 1, 2, 1);
    // An arithmetic conditioning table, a comment and application data that
    // happen to hold frame-header bytes are jumped over by their lengths.
    for (unsigned code : {0xCCu, 0xFEu, 0xE2u, 0xEFu, 0xDBu, 0xC4u, 0xDEu}) {
        const std::string file = soi + segment(code, "ab" + sof_inside + "cd") +
                                 frame_segment(0xC2, 300, 400, 4) + frame_segment(0xC0, 5, 6, 1) + eoi;
        expect_frame(file, 400, 300, 4, "segment " + std::to_string(code));
    }
}

TEST(JpegHeader, ExifThumbnailIsSkippedWithItsSegment) {
    const std::string thumb = test::made_jpeg({"-jpeg", "-r", "36"});
    expect_frame(thumb, 18, 9, 3, "thumbnail alone");
    const bool big = true;
    const std::string tiff =
        test::tiff_block(big,
                         {test::orientation_entry(big, 6),
                          {513, 4, 1, test::u32(big, test::tail_offset(3))},
                          {514, 4, 1, test::u32(big, static_cast<std::uint32_t>(thumb.size()))}},
                         thumb);
    const std::string main = test::made_jpeg({"-jpeg", "-r", "144"});
    const std::string file = test::after_soi(main, test::exif_segment(tiff));
    expect_frame(file, 72, 36, 3, "main image");
    EXPECT_EQ(read_jpeg_header(file).orientation, 6);
}

TEST(JpegHeader, FillBytesBeforeAMarker) {
    for (int fill = 0; fill <= 3; ++fill) {
        const std::string pad(static_cast<std::size_t>(fill), '\xFF');
        const std::string file =
            soi + pad + segment(0xFE, "note") + pad + frame_segment(0xC0, 20, 30, 3) + eoi;
        expect_frame(file, 30, 20, 3, std::to_string(fill) + " fill bytes");
        const std::string exif = test::after_soi(
            test::made_jpeg({"-jpeg", "-r", "72"}),
            pad + test::exif_segment(test::tiff_block(true, {test::orientation_entry(true, 8)})));
        EXPECT_EQ(read_jpeg_header(exif).orientation, 8) << fill << " fill bytes";
    }
}

TEST(JpegHeader, SegmentLengthsBelowTwoStillMoveOn) {
    // Length 0 leaves the walk on the length field, length 1 one byte past
    // it; either way it goes on and finds the frame after.
    const std::string frame = frame_segment(0xC0, 7, 9, 1);
    expect_frame(soi + "\xFF\xFE" + be16(0) + frame + eoi, 9, 7, 1, "length 0");
    expect_frame(soi + "\xFF\xFE" + be16(1) + frame + eoi, 9, 7, 1, "length 1");
    expect_frame(soi + "\xFF\xE1" + be16(0) + frame + eoi, 9, 7, 1, "APP1 length 0");
    // At the very end of the file, the walk ends.
    EXPECT_FALSE(frame_of(soi + "\xFF\xFE" + be16(0)).has_value());
    EXPECT_FALSE(frame_of(soi + "\xFF\xFE" + be16(1)).has_value());
    EXPECT_EQ(read_jpeg_header(soi + "\xFF\xE1" + be16(1)).orientation, 1);
}

TEST(JpegHeader, NoFrameHeaderIsSaidSo) {
    const std::string cases[] = {
        "",
        "\xFF",
        soi,
        soi + eoi,
        soi + segment(0xE0, std::string("JFIF\0\1\1\1\0\x48\0\x48\0\0", 14)) + eoi,
        "not a jpeg at all",
        soi + "\xFF\xC0",                                  // no length
        soi + "\xFF\xC0" + be16(17) + "\x08\x01\xE0\x02",  // cut inside the header
        soi + segment(0xFE, "x").substr(0, 3),
        // A frame header inside another kind of file (a PDF's compressed
        // data) makes it no JPEG.
        "%PDF-1.4\n" + frame_segment(0xCD, 16, 16, 1) + eoi,
        frame_segment(0xC0, 480, 640, 3) + eoi,
    };
    for (const std::string& c : cases) {
        const jpeg_header h = read_jpeg_header(c);
        EXPECT_FALSE(h.frame.has_value()) << c.size() << " bytes";
        EXPECT_EQ(h.orientation, 1);
    }
    // The last byte of the header present is enough.
    expect_frame(soi + "\xFF\xC0" + be16(17) + "\x08\x01\xE0\x02\x80\x03", 640, 480, 3, "header only");
}

std::string exif_file(const std::string& app1_segments) {
    return test::after_soi(test::made_jpeg({"-jpeg", "-r", "72"}), app1_segments);
}

TEST(JpegHeader, ExifOrientation) {
    using test::exif_segment;
    using test::orientation_entry;
    using test::tiff_block;
    const exif_entry other{305, 2, 4, std::string("abc\0", 4)};  // Software, a short text in place
    struct row {
        const char* what;
        std::string segments;
        int orientation;
    };
    const std::string xmp = segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
    const std::string exif_mm = exif_segment(tiff_block(true, {other, orientation_entry(true, 6)}));
    const std::string exif_ii = exif_segment(tiff_block(false, {orientation_entry(false, 6), other}));
    std::string cut_dir = tiff_block(true, {other, orientation_entry(true, 6)});
    cut_dir.replace(8, 2, be16(3));  // one entry more than the block holds
    const row rows[] = {
        {"big-endian", exif_mm, 6},
        {"little-endian", exif_ii, 6},
        {"no Exif block", "", 1},
        {"XMP in the first APP1", xmp + exif_mm, 1},
        {"Exif after an XMP block is not read", xmp + exif_ii, 1},
        {"exif in small letters",
         exif_segment(tiff_block(true, {orientation_entry(true, 3)}), std::string("exif\0\0", 6)), 3},
        {"mm in small letters", exif_segment("mm" + tiff_block(true, {orientation_entry(true, 5)}).substr(2)),
         5},
        {"identifier without its zero bytes",
         exif_segment(tiff_block(true, {orientation_entry(true, 6)}), std::string("Exif\0X", 6)), 1},
        {"orientation 0", exif_segment(tiff_block(true, {orientation_entry(true, 0)})), 1},
        {"orientation 9", exif_segment(tiff_block(false, {orientation_entry(false, 9)})), 1},
        {"orientation 200", exif_segment(tiff_block(true, {orientation_entry(true, 200)})), 1},
        {"orientation as a long", exif_segment(tiff_block(true, {{274, 4, 1, test::u32(true, 7)}})), 7},
        {"a later entry wins",
         exif_segment(tiff_block(false, {orientation_entry(false, 6), orientation_entry(false, 2)})), 2},
        {"directory cut off", exif_segment(cut_dir), 1},
        {"no directory", exif_segment("MM"), 1},
        {"empty Exif block", exif_segment(""), 1},
    };
    for (const row& r : rows) {
        EXPECT_EQ(read_jpeg_header(exif_file(r.segments)).orientation, r.orientation) << r.what;
        // A JFIF APP0 before the Exif APP1 is passed over by its length.
        const std::string made = test::made_jpeg({"-jpeg", "-r", "72"});
        const std::string after_jfif = made.substr(0, 20) + r.segments + made.substr(20);
        EXPECT_EQ(read_jpeg_header(after_jfif).orientation, r.orientation) << r.what << " after JFIF";
    }
    // An Exif block whose segment runs past the end of the file is cut off.
    const std::string cut = soi + exif_mm.substr(0, exif_mm.size() - 1);
    EXPECT_EQ(read_jpeg_header(cut).orientation, 1);
    EXPECT_EQ(read_jpeg_header(soi + exif_mm).orientation, 6);
}

TEST(JpegHeader, Resolution) {
    using test::exif_segment;
    using test::made_jpeg;
    using test::tiff_block;
    using test::u32;
    // XResolution and YResolution as RATIONALs after the directory, and a
    // ResolutionUnit when `unit` is not 0.
    auto exif_resolution = [](bool big, std::uint32_t x, std::uint32_t y, unsigned unit) {
        std::vector<exif_entry> entries;
        const std::size_t count = unit ? 3 : 2;
        entries.push_back({282, 5, 1, u32(big, test::tail_offset(count))});
        entries.push_back({283, 5, 1, u32(big, test::tail_offset(count) + 8)});
        if (unit) entries.push_back({296, 3, 1, test::u16(big, unit) + std::string(2, '\0')});
        return exif_segment(
            tiff_block(big, entries, u32(big, x) + u32(big, 1) + u32(big, y * 2) + u32(big, 2)));
    };
    const std::string plain = made_jpeg({"-jpeg", "-r", "72"});
    struct row {
        const char* what;
        std::string file;
        double x, y;
    };
    const row rows[] = {
        {"pdftoppm -r 144", made_jpeg({"-jpeg", "-r", "144"}), 144, 144},
        {"pdftoppm default", made_jpeg({"-jpeg"}), 150, 150},
        {"per centimetre", test::with_density(plain, 2, 100, 50), 254, 127},
        {"aspect ratio only", test::with_density(plain, 0, 1, 1), 0, 0},
        {"qpdf's grey JPEG without density", test::made_grey_jpeg(), 0, 0},
        {"density 0", test::with_density(plain, 1, 0, 0), 0, 0},
        {"no JFIF segment", test::without_jfif(plain), 0, 0},
        {"Exif in inches", test::after_soi(test::without_jfif(plain), exif_resolution(true, 300, 200, 2)),
         300, 200},
        {"Exif without unit", test::after_soi(test::without_jfif(plain), exif_resolution(false, 240, 240, 0)),
         240, 240},
        {"Exif in centimetres",
         test::after_soi(test::without_jfif(plain), exif_resolution(false, 100, 100, 3)), 254, 254},
        {"Exif without unit of measure",
         test::after_soi(test::without_jfif(plain), exif_resolution(true, 300, 300, 1)), 0, 0},
        {"JFIF density before Exif", test::after_soi(plain, exif_resolution(true, 300, 300, 2)), 72, 72},
        {"Exif when JFIF gives an aspect ratio",
         test::after_soi(test::with_density(plain, 0, 1, 1), exif_resolution(true, 300, 300, 2)), 300, 300},
    };
    for (const row& r : rows) {
        const jpeg_header h = read_jpeg_header(r.file);
        EXPECT_DOUBLE_EQ(h.x_resolution, r.x) << r.what;
        EXPECT_DOUBLE_EQ(h.y_resolution, r.y) << r.what;
        EXPECT_TRUE(h.frame.has_value()) << r.what;
    }
    // A rational whose offset points outside the block, or whose
    // denominator is 0, states nothing.
    const bool big = true;
    const std::string bad = exif_segment(
        tiff_block(big, {{282, 5, 1, u32(big, 0xFFFFFFF0u)}, {283, 5, 1, u32(big, test::tail_offset(2))}},
                   u32(big, 300) + u32(big, 0)));
    const jpeg_header h = read_jpeg_header(test::after_soi(test::without_jfif(plain), bad));
    EXPECT_EQ(h.x_resolution, 0);
    EXPECT_EQ(h.y_resolution, 0);
}

// Every prefix of a file with an Exif block and a thumbnail: the frame and
// the orientation are read exactly when their bytes are all there.
TEST(JpegHeader, EveryPrefixOfAFile) {
    const std::string thumb = test::made_jpeg({"-jpeg", "-r", "36"});
    const std::string app1 =
        test::exif_segment(test::tiff_block(false, {test::orientation_entry(false, 6)}, thumb));
    const std::string file = test::after_soi(test::made_jpeg({"-jpegcmyk", "-r", "72"}), app1);
    const std::size_t app1_end = 2 + app1.size();
    std::size_t frame_at = file.find("\xFF\xC0", app1_end);
    ASSERT_NE(frame_at, std::string::npos);
    frame_at += 2;  // its length field
    for (std::size_t n = 0; n <= file.size(); ++n) {
        // A copy of exactly n bytes, so the sanitizer sees any read past them.
        const std::vector<char> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const jpeg_header h = read_jpeg_header(std::string_view(prefix.data(), prefix.size()));
        EXPECT_EQ(h.frame.has_value(), n >= frame_at + 8) << n;
        EXPECT_EQ(h.orientation, n >= app1_end ? 6 : 1) << n;
        // The thumbnail's end marker inside the Exif block ends no picture.
        EXPECT_EQ(h.scan_complete, n == file.size()) << n;
    }
}

// Whether the picture data runs to its end marker: a file cut off after its
// header, or anywhere in its coded data, shows a grey remainder in a viewer.
TEST(JpegHeader, PictureDataToItsEnd) {
    const std::string baseline = test::made_jpeg({"-jpeg", "-r", "72"});
    const std::string progressive = test::made_jpeg({"-jpeg", "-r", "72", "-jpegopt", "progressive=y"});
    ASSERT_EQ(baseline.substr(baseline.size() - 2), eoi);
    const std::size_t scan = baseline.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const std::size_t scan_end = scan + 2 +
                                 (static_cast<unsigned char>(baseline[scan + 2]) << 8 |
                                  static_cast<unsigned char>(baseline[scan + 3]));
    // The second scan of the progressive file: cut before it, the first
    // scan's data is whole but the picture is not.
    const std::size_t second_scan = progressive.find("\xFF\xDA", progressive.find("\xFF\xDA") + 2);
    ASSERT_NE(second_scan, std::string::npos);
    const struct {
        const char* what;
        std::string bytes;
        bool complete;
    } rows[] = {
        {"whole", baseline, true},
        {"whole progressive", progressive, true},
        {"bytes after the end marker", baseline + "trailing", true},
        {"cut inside the scan header", baseline.substr(0, scan + 6), false},
        {"cut right after the scan header", baseline.substr(0, scan_end), false},
        {"cut in the coded data", baseline.substr(0, (scan_end + baseline.size()) / 2), false},
        {"no end marker", baseline.substr(0, baseline.size() - 2), false},
        {"progressive cut after its first scan", progressive.substr(0, second_scan), false},
        {"a frame header and no scan", soi + frame_segment(0xC0, 480, 640, 3) + eoi, false},
    };
    for (const auto& r : rows) {
        const jpeg_header h = read_jpeg_header(r.bytes);
        EXPECT_TRUE(h.frame.has_value()) << r.what;
        EXPECT_EQ(h.scan_complete, r.complete) << r.what;
    }
}

TEST(JpegHeader, RandomAndMutatedFilesGiveAResult) {
    std::mt19937 random(27);
    // Bytes biased to markers, so the walk meets many segment kinds.
    const char common[] = {'\xFF', '\xFF', '\xD8', '\xC0', '\xC2', '\xE1', '\xE0', '\xDA',
                           '\0',   '\x01', 'E',    'x',    'i',    'f',    'M',    'I'};
    for (int i = 0; i < 3000; ++i) {
        std::vector<char> b(random() % 300);
        for (char& c : b) c = random() % 2 ? common[random() % sizeof common] : static_cast<char>(random());
        const jpeg_header h = read_jpeg_header(std::string_view(b.data(), b.size()));
        EXPECT_GE(h.orientation, 1);
        EXPECT_LE(h.orientation, 8);
        EXPECT_GE(h.x_resolution, 0);
    }
    const std::string app1 = test::exif_segment(test::tiff_block(true, {test::orientation_entry(true, 6)}));
    const std::string base = test::after_soi(test::made_jpeg({"-jpeg", "-r", "72"}), app1);
    for (int i = 0; i < 3000; ++i) {
        std::vector<char> b(base.begin(), base.end());
        for (int k = 0; k < 4; ++k) b[random() % b.size()] = static_cast<char>(random());
        b.resize(random() % (b.size() + 1));
        const jpeg_header h = read_jpeg_header(std::string_view(b.data(), b.size()));
        EXPECT_GE(h.orientation, 1);
        EXPECT_LE(h.orientation, 8);
    }
}

}  // namespace
}  // namespace orvane::images
