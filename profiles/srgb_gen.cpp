// Build-time generator of the sRGB profile object.
//
// Reads an ICC profile and writes the body of the PDF stream object that
// embeds it: the stream dictionary, "stream", CR LF and the profile
// compressed with zlib at level 1. The writers put the object header before
// it and CR, "endstream" and "endobj" after it. The generator checks the
// profile and what it writes, and fails the build rather than emit a profile
// that a reader could refuse.
//
// Usage: srgb_gen OUT_CPP OUT_H PROFILE

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace {

struct failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw failure(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32(const std::string& b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4) throw failure("profile cut off");
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Readers take an ICCBased stream with /N 3 only from a version 2 or 4 RGB
// profile whose tags they can find; a profile that is not one fails here.
void check_profile(const std::string& p) {
    if (p.size() < 132) throw failure("profile shorter than its header");
    if (u32(p, 0) != p.size()) throw failure("profile size field does not match its length");
    if (p.compare(36, 4, "acsp") != 0) throw failure("no profile signature");
    if (p.compare(16, 4, "RGB ") != 0) throw failure("not an RGB profile");
    if (p.compare(20, 4, "XYZ ") != 0 && p.compare(20, 4, "Lab ") != 0)
        throw failure("unknown connection space");
    const unsigned major = static_cast<unsigned char>(p[8]);
    if (major != 2 && major != 4) throw failure("unknown profile version");
    const std::uint32_t count = u32(p, 128);
    if (count > (p.size() - 132) / 12) throw failure("tag table runs past the end");
    std::set<std::string> tags;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 132 + 12 * static_cast<std::size_t>(i);
        const std::uint32_t offset = u32(p, entry + 4), size = u32(p, entry + 8);
        if (offset > p.size() || size > p.size() - offset) throw failure("tag runs past the end");
        tags.insert(p.substr(entry, 4));
    }
    for (const char* needed : {"rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC", "wtpt", "desc"})
        if (!tags.count(needed)) throw failure(std::string("no ") + needed + " tag");
}

// Level 1, as the profile object has always been compressed: the data is
// small and a reader inflates it once per file.
std::string deflate_fast(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK)
        throw failure("zlib compression failed");
    out.resize(size);
    if (out.size() < 2 || static_cast<unsigned char>(out[0]) != 0x78 ||
        static_cast<unsigned char>(out[1]) != 0x01)
        throw failure("compressed data lacks the level 1 zlib header");

    std::string back(data.size(), '\0');
    uLongf back_size = static_cast<uLongf>(back.size());
    if (uncompress(reinterpret_cast<Bytef*>(back.data()), &back_size,
                   reinterpret_cast<const Bytef*>(out.data()), size) != Z_OK ||
        back_size != data.size() || back != data)
        throw failure("compressed profile does not inflate to itself");
    return out;
}

// Octal escapes of three digits: unlike "\x", they never swallow the
// characters after them.
void write_literal(std::ostream& out, const std::string& bytes) {
    const std::size_t line = 32;
    for (std::size_t at = 0; at < bytes.size(); at += line) {
        out << "    \"";
        for (unsigned char c : bytes.substr(at, line)) {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out << esc;
        }
        out << "\"\n";
    }
}

void write_text(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw failure(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: srgb_gen OUT_CPP OUT_H PROFILE\n");
        return 2;
    }
    try {
        const std::string profile = read_file(argv[3]);
        check_profile(profile);
        const std::string z = deflate_fast(profile);
        const std::string body = "<</Length " + std::to_string(z.size()) +
                                 "/Filter/FlateDecode/N 3/Alternate/DeviceRGB>>stream\r\n" + z;

        std::ostringstream cpp;
        cpp << "// Generated by profiles/srgb_gen.cpp from the installed profile. Do not edit.\n"
               "#include \"srgb_profile.h\"\n\nnamespace orvane::profiles_generated {\nnamespace {\n"
               "const char body[] =\n";
        write_literal(cpp, body);
        cpp << ";\n}  // namespace\n\nconst std::string_view srgb_profile_body{body, sizeof body - 1};\n\n"
               "}  // namespace orvane::profiles_generated\n";

        std::string header =
            "// Generated by profiles/srgb_gen.cpp. Do not edit.\n#pragma once\n#include <string_view>\n\n"
            "namespace orvane::profiles_generated {\n"
            "// The sRGB profile object after its header line, up to the end of the\n"
            "// compressed data: dictionary, \"stream\", CR LF, zlib data.\n"
            "extern const std::string_view srgb_profile_body;\n"
            "// The installed profile it was made from, for checks.\n"
            "inline constexpr const char* srgb_profile_file = \"";
        for (const char* c = argv[3]; *c; ++c) {
            if (*c == '"' || *c == '\\') header += '\\';
            header += *c;
        }
        header += "\";\n}  // namespace orvane::profiles_generated\n";

        write_text(argv[1], cpp.str());
        write_text(argv[2], header);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "srgb_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
