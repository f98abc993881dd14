// JPEG image objects and the sRGB colour space: the exact object texts, the
// refused counts and sizes, the generated profile's structure, and a file of
// grey, colour and CMYK images that qpdf, poppler and MuPDF take and draw in
// their colours.
#include <gtest/gtest.h>
#include <string>

#include "base/atomic_output.h"
#include "images/image_objects.h"
#include "images/jpeg_fixtures.h"
#include "images/jpeg_header.h"
#include "pdf/copy_writer.h"
#include "pdf/filters.h"
#include "srgb_profile.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::images {
namespace {

TEST(JpegImageObject, DictionaryLineByComponentCount) {
    const std::string head = "<</Subtype/Image/Length 5/Filter/DCTDecode/BitsPerComponent 8/ColorSpace ";
    const std::string tail = "/Width 640/Height 480/Interpolate true/Type/XObject>>stream\r\n";
    struct row {
        int components;
        std::optional<std::int64_t> icc;
        std::string space;
    };
    const row rows[] = {
        {3, 3, "3 0 R"},
        {3, 12, "12 0 R"},
        {3, std::nullopt, "/DeviceRGB"},
        {4, 3, "/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]"},
        {1, 3, "/DeviceGray"},
    };
    for (const row& r : rows) {
        const auto text = jpeg_image_object(8, "\xFF\xD8\r\n\xFF", 640, 480, r.components, r.icc);
        ASSERT_TRUE(text.has_value()) << r.components;
        EXPECT_EQ(*text, "8 0 obj\r" + head + r.space + tail + "\xFF\xD8\r\n\xFF\rendstream\rendobj");
    }
}

TEST(JpegImageObject, RefusesWhatNoReaderCouldDraw) {
    for (int components : {0, 2, 5, 255})
        EXPECT_FALSE(jpeg_image_object(8, "x", 10, 10, components, 3).has_value()) << components;
    EXPECT_FALSE(jpeg_image_object(8, "x", 0, 10, 3, 3).has_value());
    EXPECT_FALSE(jpeg_image_object(8, "x", 10, 0, 1, 3).has_value());
    EXPECT_FALSE(jpeg_image_object(8, "x", -1, 10, 4, 3).has_value());
}

TEST(JpegImageObject, CarriesTheFileUnchanged) {
    // Exif block, thumbnail and all: the stream data is the file.
    const std::string thumb = test::made_jpeg({"-jpeg", "-r", "36"});
    const std::string file = test::after_soi(
        test::made_jpeg({"-jpeg", "-r", "72"}),
        test::exif_segment(test::tiff_block(false, {test::orientation_entry(false, 6)}, thumb)));
    const auto text = jpeg_image_object(9, file, 36, 18, 3, 3);
    ASSERT_TRUE(text.has_value());
    const std::size_t data = text->find(">>stream\r\n") + 10;
    EXPECT_NE(text->find("/Length " + std::to_string(file.size()) + "/"), std::string::npos);
    EXPECT_EQ(text->substr(data, file.size()), file);
    EXPECT_EQ(text->substr(data + file.size()), "\rendstream\rendobj");
}

TEST(SrgbProfile, BodyIsTheDictionaryAndLevelOneZlibDataOfTheInstalledProfile) {
    const std::string_view body = srgb_profile_body();
    const std::string prefix = "<</Length ";
    ASSERT_EQ(body.substr(0, prefix.size()), prefix);
    const std::size_t digits_end = body.find('/', prefix.size());
    const std::string length_text(body.substr(prefix.size(), digits_end - prefix.size()));
    const std::size_t length = std::stoul(length_text);
    const std::string dict = prefix + length_text + "/Filter/FlateDecode/N 3/Alternate/DeviceRGB>>stream\r\n";
    ASSERT_EQ(body.substr(0, dict.size()), dict);
    const std::string_view data = body.substr(dict.size());
    ASSERT_EQ(data.size(), length);
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0x01);

    const pdf::decode_result profile = pdf::inflate(data);
    ASSERT_TRUE(profile.ok) << profile.error;
    const std::string& p = profile.bytes;
    ASSERT_GE(p.size(), 132u);
    const std::size_t size_field = static_cast<std::size_t>(static_cast<unsigned char>(p[0])) << 24 |
                                   static_cast<unsigned char>(p[1]) << 16 |
                                   static_cast<unsigned char>(p[2]) << 8 | static_cast<unsigned char>(p[3]);
    EXPECT_EQ(size_field, p.size());
    EXPECT_EQ(p.substr(36, 4), "acsp");
    EXPECT_EQ(p.substr(12, 4), "mntr");
    EXPECT_EQ(p.substr(16, 4), "RGB ");
    EXPECT_EQ(p.substr(20, 4), "XYZ ");
    EXPECT_EQ(p, test::read_bytes(profiles_generated::srgb_profile_file));
}

TEST(SrgbProfile, ObjectTexts) {
    EXPECT_EQ(icc_colour_space_object(3, 4), "3 0 obj\r[/ICCBased 4 0 R]\rendobj");
    const std::string profile = srgb_profile_object(4);
    EXPECT_EQ(profile, "4 0 obj\r" + std::string(srgb_profile_body()) + "\rendstream\rendobj");
}

// Four images side by side, each 72 x 36 points: colour with the sRGB
// profile, colour without it, grey and CMYK, all of the same page (a red
// square on the left, white on the right).
std::string image_file(const test::temp_folder& t) {
    const std::string rgb = test::made_jpeg({"-jpeg", "-r", "72"});
    const std::string gray = test::made_grey_jpeg();
    const std::string cmyk = test::made_jpeg({"-jpegcmyk", "-r", "72"});
    const auto path = t / "images.pdf";
    base::atomic_output file(path);
    pdf::pdf_output out(file);
    file.write("%PDF-1.4\r%\xE2\xE3\xCF\xD3\r");
    out.write_object(1, "1 0 obj\r<</Type/Catalog/Pages 2 0 R>>\rendobj");
    out.write_object(2, "2 0 obj\r<</Type/Pages/Kids[5 0 R]/Count 1>>\rendobj");
    write_srgb_colour_space(out, 3);
    out.write_object(5,
                     "5 0 obj\r<</Type/Page/Parent 2 0 R/MediaBox[0 0 288 36]/Contents 6 0 R"
                     "/Resources<</XObject<</Im1 7 0 R/Im2 8 0 R/Im3 9 0 R/Im4 10 0 R>>>>>>\rendobj");
    std::string content;
    for (int i = 0; i < 4; ++i)
        content += "q 72 0 0 36 " + std::to_string(72 * i) + " 0 cm /Im" + std::to_string(i + 1) + " Do Q\r";
    out.write_object(6, "6 0 obj\r<</Length " + std::to_string(content.size()) + ">>stream\r\n" + content +
                            "endstream\rendobj");
    struct image {
        const std::string& bytes;
        std::optional<std::int64_t> icc;
    };
    const image images[] = {{rgb, 3}, {rgb, std::nullopt}, {gray, 3}, {cmyk, 3}};
    std::int64_t number = 7;
    for (const image& im : images) {
        const jpeg_header h = read_jpeg_header(im.bytes);
        EXPECT_TRUE(h.frame.has_value());
        if (!h.frame) continue;
        const auto text =
            jpeg_image_object(number, im.bytes, h.frame->width, h.frame->height, h.frame->components, im.icc);
        EXPECT_TRUE(text.has_value());
        if (text) out.write_object(number, *text);
        ++number;
    }
    EXPECT_EQ(out.entries()[2].number, 3);
    EXPECT_EQ(out.entries()[3].number, 4);
    EXPECT_FALSE(pdf::write_closing(file, out.entries(), "1 0 R").has_value());
    EXPECT_TRUE(file.commit().ok);
    const std::string written = test::read_bytes(path);
    EXPECT_NE(written.find("3 0 obj\r[/ICCBased 4 0 R]\rendobj\r4 0 obj\r" +
                           std::string(srgb_profile_body()) + "\rendstream\rendobj\r5 0 obj\r"),
              std::string::npos);
    return path.string();
}

TEST(JpegImageObject, FileOfImagesPassesQpdfAndRendersInColour) {
    test::temp_folder t;
    const std::string classic = image_file(t);
    const std::string with_streams = (t / "streams.pdf").string();
    test::write_bytes(with_streams, test::to_form(test::read_bytes(classic), test::pdf_form::object_streams));
    for (const std::string& path : {classic, with_streams}) {
        EXPECT_QPDF_CHECK_OK(path);
        const test::run_result m = test::mutool_draw(path);
        EXPECT_EQ(m.exit_code, 0) << m.output;
        EXPECT_EQ(m.output.find("error"), std::string::npos) << m.output;
        const auto page = test::render_page(path, 1, 72);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->message, "");
        for (int i = 0; i < 4; ++i) {
            const test::rgb square = page->at_point(72 * i + 18, 18);
            const test::rgb white = page->at_point(72 * i + 54, 18);
            EXPECT_GT(white.r + white.g + white.b, 3 * 235) << "image " << i;
            if (i == 2) {
                // Red in grey is a middle grey.
                EXPECT_LT(square.r, 150) << "image " << i;
                EXPECT_NEAR(square.r, square.b, 8) << "image " << i;
            } else {
                EXPECT_GT(square.r, 200) << "image " << i;
                EXPECT_LT(square.g, 70) << "image " << i;
                EXPECT_LT(square.b, 70) << "image " << i;
            }
        }
    }
}

}  // namespace
}  // namespace orvane::images
