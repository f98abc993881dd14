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
#include "pdf/reader/filters.h"
#include "pdf/writer/copy_writer.h"
#include "srgb_profile.h"
#include "support/object_texts.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::images {
namespace {

TEST(JpegImageObject, DictionaryByComponentCount) {
    const std::string head = "<</Subtype /Image/Length 0/Filter /DCTDecode/BitsPerComponent 8/ColorSpace ";
    const std::string tail = "/Width 640/Height 480/Interpolate true/Type /XObject>>";
    struct row {
        int components;
        std::optional<pdf::reference> icc;
        std::string space;
    };
    // The colour space reference counts for three components only: grey and CMYK rows pass one too
    // and still name a device space. CMYK also gets a Decode array that turns each of its four
    // components round.
    const row rows[] = {
        {3, pdf::reference{3, 0}, "3 0 R"},
        {3, pdf::reference{12, 0}, "12 0 R"},
        {3, std::nullopt, "/DeviceRGB"},
        {4, pdf::reference{3, 0}, "/DeviceCMYK/Decode [1 0 1 0 1 0 1 0]"},
        {1, pdf::reference{3, 0}, "/DeviceGray"},
    };
    for (const row& r : rows) {
        const auto d = jpeg_image_dictionary(640, 480, r.components, r.icc);
        ASSERT_TRUE(d.has_value()) << r.components;
        EXPECT_EQ(d->write(), head + r.space + tail);
    }
}

TEST(JpegImageObject, RefusesWhatNoReaderCouldDraw) {
    // 2 lies between the accepted counts 1 and 3, so a plain range check would not pass this test.
    for (int components : {0, 2, 5, 255})
        EXPECT_FALSE(jpeg_image_dictionary(10, 10, components, pdf::reference{3, 0}).has_value())
            << components;
    // Each call has one bad side and an accepted component count, so the size alone must cause the
    // refusal.
    EXPECT_FALSE(jpeg_image_dictionary(0, 10, 3, pdf::reference{3, 0}).has_value());
    EXPECT_FALSE(jpeg_image_dictionary(10, 0, 1, pdf::reference{3, 0}).has_value());
    EXPECT_FALSE(jpeg_image_dictionary(-1, 10, 4, pdf::reference{3, 0}).has_value());
}

TEST(JpegImageObject, CarriesTheFileUnchangedUnderTheNumberTheOutputGives) {
    // Exif block, thumbnail and all: the stream data is the file.
    const std::string thumb = test::made_jpeg({"-jpeg", "-r", "36"});
    // The orientation entry and the thumbnail go in right after the start-of-image marker, so the
    // file holds a second, smaller JPEG inside its first segment. A writer that cut or rewrote the
    // metadata would change the bytes compared below.
    const std::string file = test::after_soi(
        test::made_jpeg({"-jpeg", "-r", "72"}),
        test::exif_segment(test::tiff_block(false, {test::orientation_entry(false, 6)}, thumb)));
    test::temp_folder t;
    {
        // The output lives in its own block, so it is committed and gone before the file is read
        // back.
        base::atomic_output out_file(t / "image.bin");
        pdf::pdf_output out(out_file);
        out.number_from(9);
        // A refused image takes no number.
        EXPECT_FALSE(add_jpeg_image(out, file, 36, 18, 2, pdf::reference{3, 0}).has_value());
        // Numbering starts at 9 and the refused call before this one used nothing up, so this
        // image is 9 and the next free number is 10.
        const auto at = add_jpeg_image(out, file, 36, 18, 3, pdf::reference{3, 0});
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->number, 9);
        EXPECT_EQ(out.next_number(), 10);
        ASSERT_TRUE(out_file.commit().ok);
    }
    const std::string text = test::read_bytes(t / "image.bin");
    EXPECT_EQ(text.substr(0, 33), "9 0 obj\r<</Subtype /Image/Length ");
    // The slash after the digits keeps a longer number that merely starts with the same digits
    // from matching.
    EXPECT_NE(text.find("/Length " + std::to_string(file.size()) + "/"), std::string::npos);
    // The searched text is 11 characters long, so the sum is the offset of the first data byte.
    const std::size_t data = text.find(">>\rstream\r\n") + 11;
    EXPECT_EQ(text.substr(data, file.size()), file);
    // The image is the only object written and no closing part follows, so the rest of the file is
    // exactly the end of this object.
    EXPECT_EQ(text.substr(data + file.size()), "\rendstream\rendobj\r");
}

TEST(SrgbProfile, BodyIsTheDictionaryAndLevelOneZlibDataOfTheInstalledProfile) {
    const std::string_view body = srgb_profile_body();
    const std::string prefix = "<</Length ";
    ASSERT_EQ(body.substr(0, prefix.size()), prefix);
    // The digits run up to the slash of /Filter. The dictionary is then rebuilt around them, so a
    // stray space or another key order fails the comparison.
    const std::size_t digits_end = body.find('/', prefix.size());
    const std::string length_text(body.substr(prefix.size(), digits_end - prefix.size()));
    const std::size_t length = std::stoul(length_text);
    const std::string dict = prefix + length_text + "/Filter/FlateDecode/N 3/Alternate/DeviceRGB>>stream\r\n";
    ASSERT_EQ(body.substr(0, dict.size()), dict);
    const std::string_view data = body.substr(dict.size());
    ASSERT_EQ(data.size(), length);
    // These two bytes are the zlib header: deflate with a 32K window, marked as the fastest level.
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0x01);

    const pdf::decode_result profile = pdf::inflate(data);
    ASSERT_TRUE(profile.ok) << profile.error;
    const std::string& p = profile.bytes;
    // An ICC profile has a 128-byte header and a 4-byte tag count, so the fixed offsets read below
    // are inside the string.
    ASSERT_GE(p.size(), 132u);
    // The size is stored high byte first. Going through unsigned char keeps bytes above 127 from
    // turning negative and spoiling the other bits.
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

TEST(SrgbProfile, ColourSpaceAndProfileValues) {
    // The dictionary value is written with a space before a name and with length 0, while the
    // ready-made body has no such space and the real length. The two texts are therefore compared
    // separately, not with each other.
    EXPECT_EQ(icc_colour_space(pdf::reference{4, 0}).write(), "[/ICCBased 4 0 R]");
    // The profile's dictionary and data are the generated body's.
    EXPECT_EQ(srgb_profile_dictionary().write(),
              "<</Length 0/Filter /FlateDecode/N 3/Alternate /DeviceRGB>>");
    const std::string_view body = srgb_profile_body();
    const std::string_view data = srgb_profile_data();
    ASSERT_GT(body.size(), data.size());
    EXPECT_EQ(body.substr(body.size() - data.size()), data);
    EXPECT_EQ(body.substr(0, body.size() - data.size()),
              "<</Length " + std::to_string(data.size()) +
                  "/Filter/FlateDecode/N 3/Alternate/DeviceRGB>>stream\r\n");

    // Reserving takes the colour space's number first and the profile's second, the order in which
    // image_file finds them written.
    pdf::object_numbers ahead(3);
    const srgb_objects at = reserve_srgb_objects(ahead);
    EXPECT_EQ(at.colour_space.number, 3);
    EXPECT_EQ(at.profile.number, 4);
    EXPECT_EQ(ahead.next_number(), 5);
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
    test::add_object_text(out, "1 0 obj\r<</Type/Catalog/Pages 2 0 R>>\rendobj");
    test::add_object_text(out, "2 0 obj\r<</Type/Pages/Kids[5 0 R]/Count 1>>\rendobj");
    // Objects 1 and 2 are written with their numbers in the text, so automatic numbering has to
    // start behind them.
    out.number_from(3);
    // This uses up two numbers, 3 for the colour space and 4 for the profile. The page text below
    // has 5 to 10 typed in, so an extra object here would break its references.
    const pdf::reference icc = write_srgb_colour_space(out);
    EXPECT_EQ(icc.number, 3);
    const pdf::reference page = out.reserve();
    const pdf::reference contents = out.reserve();
    EXPECT_EQ(page.number, 5);
    test::add_object_text(out,
                          "5 0 obj\r<</Type/Page/Parent 2 0 R/MediaBox[0 0 288 36]/Contents 6 0 R"
                          "/Resources<</XObject<</Im1 7 0 R/Im2 8 0 R/Im3 9 0 R/Im4 10 0 R>>>>>>\rendobj");
    std::string content;
    // Each matrix scales the unit square to 72 x 36 and moves it to x = 0, 72, 144 or 216, which
    // fills the 288-point page.
    for (int i = 0; i < 4; ++i)
        content += "q 72 0 0 36 " + std::to_string(72 * i) + " 0 cm /Im" + std::to_string(i + 1) + " Do Q\r";
    out.add_stream(contents, {}, content, pdf::stream_line_end::in_bytes);
    struct image {
        // A reference, not a copy: the strings above outlive the array.
        const std::string& bytes;
        std::optional<pdf::reference> icc;
    };
    // The order fixes the numbers: these become objects 7 to 10, which the page names Im1 to Im4.
    const image images[] = {{rgb, icc}, {rgb, std::nullopt}, {gray, icc}, {cmyk, icc}};
    std::int64_t number = 7;
    for (const image& im : images) {
        const jpeg_header h = read_jpeg_header(im.bytes);
        EXPECT_TRUE(h.frame.has_value());
        // Without a frame no object is added, so the expected number stays where it is too.
        if (!h.frame) continue;
        const auto at =
            add_jpeg_image(out, im.bytes, h.frame->width, h.frame->height, h.frame->components, im.icc);
        EXPECT_TRUE(at.has_value());
        if (at) {
            EXPECT_EQ(at->number, number);
        }
        ++number;
    }
    // Entries 0 and 1 are the catalog and the page tree, so the colour space and its profile come
    // next.
    const auto in_order = out.entries().in_write_order();
    EXPECT_EQ(in_order[2].number, 3);
    EXPECT_EQ(in_order[3].number, 4);
    EXPECT_FALSE(pdf::write_closing(file, out.entries(), {1, 0}).has_value());
    EXPECT_TRUE(file.commit().ok);
    const std::string written = test::read_bytes(path);
    std::string profile = srgb_profile_dictionary().write();
    // The dictionary value says length 0. Putting in the size of the data gives the text expected
    // in the file.
    profile.replace(profile.find("/Length 0"), 9, "/Length " + std::to_string(srgb_profile_data().size()));
    // The search text runs from object 3 to the start of object 5, so nothing may stand between
    // the colour space, the profile and the page.
    EXPECT_NE(written.find("3 0 obj\r[/ICCBased 4 0 R]\rendobj\r4 0 obj\r" + profile + "\rstream\r\n" +
                           std::string(srgb_profile_data()) + "\rendstream\rendobj\r5 0 obj\r"),
              std::string::npos);
    return path.string();
}

TEST(JpegImageObject, FileOfImagesPassesQpdfAndRendersInColour) {
    test::temp_folder t;
    const std::string classic = image_file(t);
    const std::string with_streams = (t / "streams.pdf").string();
    // The same document with its objects packed into object streams has to pass the same checks as
    // the classic form.
    test::write_bytes(with_streams, test::to_form(test::read_bytes(classic), test::pdf_form::object_streams));
    for (const std::string& path : {classic, with_streams}) {
        EXPECT_QPDF_CHECK_OK(path);
        const test::run_result m = test::mutool_draw(path);
        EXPECT_EQ(m.exit_code, 0) << m.output;
        // A reported error fails the test even when the exit code is 0.
        EXPECT_EQ(m.output.find("error"), std::string::npos) << m.output;
        const auto page = test::render_page(path, 1, 72);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->message, "");
        for (int i = 0; i < 4; ++i) {
            // Each image is 72 points wide with red on its left half, so 18 and 54 are the middles
            // of the halves, away from the edge that JPEG blurs. For i = 2 the points are at x =
            // 162 and 198.
            const test::rgb square = page->at_point(72 * i + 18, 18);
            const test::rgb white = page->at_point(72 * i + 54, 18);
            EXPECT_GT(white.r + white.g + white.b, 3 * 235) << "image " << i;
            if (i == 2) {
                // Red in grey is a middle grey.
                EXPECT_LT(square.r, 150) << "image " << i;
                // Red and blue nearly equal means no colour cast.
                EXPECT_NEAR(square.r, square.b, 8) << "image " << i;
            } else {
                // The CMYK image has to meet these bounds as well, which it does only if its ink
                // values are read the right way round.
                EXPECT_GT(square.r, 200) << "image " << i;
                EXPECT_LT(square.g, 70) << "image " << i;
                EXPECT_LT(square.b, 70) << "image " << i;
            }
        }
    }
}

}  // namespace
}  // namespace orvane::images
