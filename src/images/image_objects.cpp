#include "images/image_objects.h"

#include "srgb_profile.h"

namespace orvane::images {

namespace {

constexpr char cr = '\r';

std::string header(std::int64_t number) { return std::to_string(number) + " 0 obj" + cr; }

std::optional<std::string> colour_space(int components, std::optional<std::int64_t> icc_ref) {
    switch (components) {
        case 3: return icc_ref ? std::to_string(*icc_ref) + " 0 R" : std::string("/DeviceRGB");
        case 4: return std::string("/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]");
        case 1: return std::string("/DeviceGray");
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> jpeg_image_object(std::int64_t number, std::string_view bytes, int width,
                                             int height, int components,
                                             std::optional<std::int64_t> icc_ref) {
    const auto space = colour_space(components, icc_ref);
    if (!space || width < 1 || height < 1) return std::nullopt;
    std::string text = header(number);
    text += "<</Subtype/Image/Length " + std::to_string(bytes.size()) +
            "/Filter/DCTDecode/BitsPerComponent 8/ColorSpace " + *space + "/Width " + std::to_string(width) +
            "/Height " + std::to_string(height) + "/Interpolate true/Type/XObject>>stream";
    // Readers take CR LF or LF after "stream", never CR alone.
    text += "\r\n";
    text.reserve(text.size() + bytes.size() + 20);
    text += bytes;
    text += cr;
    text += "endstream";
    text += cr;
    text += "endobj";
    return text;
}

std::string icc_colour_space_object(std::int64_t number, std::int64_t profile_number) {
    return header(number) + "[/ICCBased " + std::to_string(profile_number) + " 0 R]" + cr + "endobj";
}

std::string srgb_profile_object(std::int64_t number) {
    return header(number) + std::string(srgb_profile_body()) + cr + "endstream" + cr + "endobj";
}

void write_srgb_colour_space(pdf::pdf_output& out, std::int64_t number) {
    out.write_object(number, icc_colour_space_object(number, number + 1));
    out.write_object(number + 1, srgb_profile_object(number + 1));
}

std::string_view srgb_profile_body() { return profiles_generated::srgb_profile_body; }

}  // namespace orvane::images
