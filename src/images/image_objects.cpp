/*
 * Builds the PDF objects that embed a JPEG image and an sRGB ICC colour space. A JPEG's bytes go
 * into the output as they are, behind a dictionary made from its size and component count. The
 * colour space is two objects, an array and the profile stream it refers to, so both numbers must
 * be reserved before either is written.
 */
#include "images/image_objects.h"

#include "srgb_profile.h"

namespace orvane::images {

namespace {

using pdf::pdf_object;

// Where the generated body's zlib data starts: after its dictionary and
// the "stream" line.
constexpr std::string_view stream_line = ">>stream\r\n";

}  // namespace

// Gives nullopt for a component count other than 1, 3 or 4, or a side below 1. `icc` matters only
// with 3 components; grey and CMYK images keep their device spaces.
std::optional<pdf_object> jpeg_image_dictionary(int width, int height, int components,
                                                std::optional<pdf::reference> icc) {
    pdf_object space;
    pdf_object decode;
    switch (components) {
        case 3:
            space =
                icc ? pdf_object::reference_to(icc->number, icc->generation) : pdf_object::name("DeviceRGB");
            break;
        case 4:
            space = pdf_object::name("DeviceCMYK");
            decode = pdf_object::array(pdf::made_blanks::none, 8);
            // Gives [1 0 1 0 1 0 1 0], which inverts all four channels: a sample of 0 reads as
            // full ink and 255 as none.
            for (int k = 0; k < 8; ++k) decode.push_back(pdf_object::integer(k % 2 == 0 ? 1 : 0));
            break;
        case 1: space = pdf_object::name("DeviceGray"); break;
        default: return std::nullopt;
    }
    if (width < 1 || height < 1) return std::nullopt;
    pdf_object d = pdf_object::dictionary(pdf::made_blanks::none, 10);
    d.add("Subtype", pdf_object::name("Image"));
    // Set to the stream's size where it stands by the output document.
    d.add("Length", pdf_object::integer(0));
    d.add("Filter", pdf_object::name("DCTDecode"));
    d.add("BitsPerComponent", pdf_object::integer(8));
    d.add("ColorSpace", std::move(space));
    // Still null for grey and RGB, which then use the default sample range.
    if (!decode.is_null()) d.add("Decode", std::move(decode));
    d.add("Width", pdf_object::integer(width));
    d.add("Height", pdf_object::integer(height));
    d.add("Interpolate", pdf_object::boolean_of(true));
    d.add("Type", pdf_object::name("XObject"));
    return d;
}

// A refused dictionary returns before `out` is touched, so no stream is added.
std::optional<pdf::reference> add_jpeg_image(pdf::pdf_output& out, std::string_view bytes, int width,
                                             int height, int components, std::optional<pdf::reference> icc) {
    auto dictionary = jpeg_image_dictionary(width, height, components, icc);
    if (!dictionary) return std::nullopt;
    return out.add_stream(std::move(*dictionary), bytes);
}

pdf_object icc_colour_space(pdf::reference profile) {
    pdf_object space = pdf_object::array(pdf::made_blanks::none, 2);
    space.push_back(pdf_object::name("ICCBased"));
    space.push_back(pdf_object::reference_to(profile.number, profile.generation));
    return space;
}

pdf_object srgb_profile_dictionary() {
    pdf_object d = pdf_object::dictionary(pdf::made_blanks::none, 4);
    d.add("Length", pdf_object::integer(0));
    d.add("Filter", pdf_object::name("FlateDecode"));
    // Must agree with the profile's channel count and with the three components of the alternate
    // space.
    d.add("N", pdf_object::integer(3));
    d.add("Alternate", pdf_object::name("DeviceRGB"));
    return d;
}

std::string_view srgb_profile_data() {
    const std::string_view body = srgb_profile_body();
    // The build writes the body with its one dictionary and checks it.
    const std::size_t at = body.find(stream_line);
    // The marker is 10 characters long, so one found at offset 40 puts the data at 50. Without a
    // marker the result is an empty view.
    return at == std::string_view::npos ? std::string_view{} : body.substr(at + stream_line.size());
}

srgb_objects reserve_srgb_objects(pdf::object_numbers& numbers) {
    srgb_objects at;
    at.colour_space = numbers.reserve();
    at.profile = numbers.reserve();
    return at;
}

// The array names the profile before that stream is added, which works because `at` already holds
// both numbers.
void write_srgb_colour_space(pdf::pdf_output& out, const srgb_objects& at) {
    out.add(at.colour_space, icc_colour_space(at.profile));
    out.add_stream(at.profile, srgb_profile_dictionary(), srgb_profile_data());
}

pdf::reference write_srgb_colour_space(pdf::pdf_output& out) {
    srgb_objects at;
    at.colour_space = out.reserve();
    at.profile = out.reserve();
    write_srgb_colour_space(out, at);
    // The profile's number needs no returning, since the colour space array refers to it.
    return at.colour_space;
}

std::string_view srgb_profile_body() { return profiles_generated::srgb_profile_body; }

}  // namespace orvane::images
