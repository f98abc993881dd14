// Build-time generator of the embedded font objects.
//
// Reads nine TrueType programs and writes, for each, the three PDF object
// texts that embed it: the font dictionary (widths under WinAnsiEncoding),
// the font descriptor (metrics read from the program) and the font file
// stream body in hexadecimal. It checks what it writes and fails the build
// rather than emit a text a reader could misread.
//
// Usage: font_gen OUT_CPP OUT_H REGULAR BOLD ITALIC BOLDITALIC SERIF SERIF_BOLD
//        SERIF_ITALIC SERIF_BOLDITALIC MONO
//
// The Open Sans programs are embedded whole; the Liberation programs (serif
// and fixed-width) are trimmed to the glyphs their codes reach (truetype.h),
// and their names carry a subset tag.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "truetype.h"

namespace {

using namespace font_gen;

// What each font takes from outside its program. StemV and the
// font flags are not recorded in a TrueType program, so they are fixed here.
struct font_plan {
    const char* name;       // F in F_1, F_2, F_3
    const char* base_font;  // empty: the program's PostScript name
    const char* font_name;  // empty: same as BaseFont
    int first_char, last_char;
    int flags, stem_v;
    bool subset;  // codes the program lacks get 0
};

// The fixed-width face draws form fields whose own font is fixed-width
// (Courier and the like); Liberation Mono keeps Courier's advances.
const font_plan plans[] = {
    {"OpenSans", "OpenSans", "OpenSans", 0, 255, 32, 84, false},
    {"OpenSans_Bold", "OpenSans-Bold", "OpenSans,Bold", 0, 255, 32, 148, false},
    {"OpenSans_Italic", "OpenSans-Italic", "OpenSans,Italic", 0, 255, 96, 84, false},
    {"OpenSans_BoldItalic", "OpenSans-BoldItalic", "OpenSans,BoldItalic", 0, 255, 96, 144, false},
    {"TimesRoman", "", "", 32, 255, 34, 80, true},
    {"TimesRoman_Bold", "", "", 32, 255, 34, 136, true},
    {"TimesRoman_Italic", "", "", 32, 255, 98, 72, true},
    {"TimesRoman_BoldItalic", "", "", 32, 255, 98, 124, true},
    {"Mono", "", "", 32, 255, 33, 80, true},
};
constexpr int font_count = static_cast<int>(std::size(plans));

// Windows-1252 codes 128 to 159; 0 marks the five codes it leaves unassigned.
const std::uint16_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int thousandths(const program_metrics& m, int units) {
    return static_cast<int>(std::lround(units * 1000.0 / m.units_per_em));
}

std::string number_text(double v) {
    // Two decimals are more than any reader of ItalicAngle uses.
    const long hundredths = std::lround(v * 100);
    std::string s = std::to_string(hundredths / 100);
    if (hundredths < 0 && hundredths > -100) s = "-0";
    const long frac = std::labs(hundredths % 100);
    if (frac != 0) {
        s += '.';
        s += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
    }
    return s;
}

// The character a reader draws for a code under WinAnsiEncoding. Readers
// draw its unused codes above 40 (octal) as the bullet.
std::uint32_t character_of_code(int code) {
    if (code == 127) return 0x2022;
    if (code >= 128 && code < 160) return cp1252_high[code - 128] ? cp1252_high[code - 128] : 0x2022;
    return static_cast<std::uint32_t>(code);
}

// The glyph a reader draws for a code under WinAnsiEncoding; nothing for a
// code that has none in the font (its width is 0).
std::optional<int> glyph_of_code(const font_plan& p, const program_metrics& m, int code) {
    // WinAnsiEncoding names no character below 32: readers draw those codes
    // with the missing-character glyph, whatever the program maps there.
    auto it = code < 32 ? m.cmap.end() : m.cmap.find(character_of_code(code));
    if (p.subset && it == m.cmap.end()) return std::nullopt;
    // A character the program lacks is drawn with its missing-character glyph.
    const int glyph = it == m.cmap.end() ? 0 : it->second;
    if (static_cast<std::size_t>(glyph) >= m.advances.size()) throw failure("cmap glyph out of range");
    return glyph;
}

int width_of_code(const font_plan& p, const program_metrics& m, int code) {
    const auto glyph = glyph_of_code(p, m, code);
    return glyph ? thousandths(m, m.advances[static_cast<std::size_t>(*glyph)]) : 0;
}

// Every character that WinAnsiEncoding can write (codes 32 to 255, the
// unassigned ones drawn as the bullet) must be drawn from the font's own
// outline: a code past LastChar or a character the program lacks would be
// printed as nothing while the text layer still holds it.
void check_coverage(const font_plan& p, const program_metrics& m) {
    if (p.first_char > 32 || p.last_char < 255)
        throw failure(std::string(p.name) + ": codes 32 to 255 are not all covered");
    for (int c = 32; c <= 255; ++c)
        if (m.cmap.find(character_of_code(c)) == m.cmap.end())
            throw failure(std::string(p.name) + ": no glyph for code " + std::to_string(c));
}

// Six capital letters that name a subset, taken from its bytes so that the
// same subset always gets the same tag.
std::string subset_tag(const std::string& program) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : program) h = (h ^ c) * 1099511628211ull;
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    return tag;
}

std::string font_dictionary(const font_plan& p, const program_metrics& m, const std::string& base) {
    std::string s =
        "<</Subtype/TrueType/FontDescriptor *FX1* 0 R/LastChar " + std::to_string(p.last_char) + "/Widths[";
    for (int c = p.first_char; c <= p.last_char; ++c) {
        if (c != p.first_char) s += ' ';
        s += std::to_string(width_of_code(p, m, c));
    }
    s += "]/BaseFont/" + base + "/FirstChar " + std::to_string(p.first_char) +
         "/Encoding/WinAnsiEncoding/Type/Font>>";
    return s;
}

std::string pdf_string_body(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string font_descriptor(const font_plan& p, const program_metrics& m, const std::string& name) {
    if (!m.cap_height || !m.x_height) throw failure("no cap height or x height for " + name);
    const int x0 = thousandths(m, m.x_min), y0 = thousandths(m, m.y_min);
    const int x1 = thousandths(m, m.x_max), y1 = thousandths(m, m.y_max);
    // Ascent and Descent are the top and bottom of the program's box: text
    // placed by them never has an outline that reaches beyond its frame.
    return "<</StemV " + std::to_string(p.stem_v) + "/FontName/" + name +
           "/FontFile2 *FX2* 0 R/FontStretch/Normal/FontWeight " + std::to_string(m.weight) + "/Flags " +
           std::to_string(p.flags) + "/Descent " + std::to_string(y0) + "/FontBBox[" + std::to_string(x0) +
           " " + std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1) + "]/Ascent " +
           std::to_string(y1) + "/FontFamily(" + pdf_string_body(m.family) + ")/CapHeight " +
           std::to_string(thousandths(m, *m.cap_height)) + "/XHeight " +
           std::to_string(thousandths(m, *m.x_height)) + "/Type/FontDescriptor/ItalicAngle " +
           number_text(m.italic_angle) + ">>";
}

std::string deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw failure("zlib compression failed");
    out.resize(size);

    std::string back(data.size(), '\0');
    uLongf back_size = static_cast<uLongf>(back.size());
    if (uncompress(reinterpret_cast<Bytef*>(back.data()), &back_size,
                   reinterpret_cast<const Bytef*>(out.data()), size) != Z_OK ||
        back_size != data.size() || back != data)
        throw failure("compressed font program does not inflate to itself");
    return out;
}

std::string font_file_body(const font_plan& p, const std::string& program) {
    const std::string z = deflate(program);
    std::string body = "<</Length " + std::to_string(z.size()) + "/Filter/FlateDecode/Length1 " +
                       std::to_string(program.size()) + ">>stream\r\n" + z + "\rendstream\rendobj";
    if (p.subset) body += '\r';
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(body.size() * 2);
    for (unsigned char c : body) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

void check_texts(const font_plan& p, const std::string& dict, const std::string& desc) {
    auto count = [](const std::string& s, const std::string& what) {
        std::size_t n = 0;
        for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    };
    if (count(dict, "*FX1*") != 1 || count(desc, "*FX2*") != 1 || count(dict, "*FX2*") != 0 ||
        count(desc, "*FX1*") != 0)
        throw failure(std::string(p.name) + ": placeholders wrong");
    const auto open = dict.find("/Widths["), close = dict.find(']', open);
    const std::size_t entries = count(dict.substr(open, close - open), " ") + 1;
    if (entries != static_cast<std::size_t>(p.last_char - p.first_char + 1))
        throw failure(std::string(p.name) + ": width count wrong");
    for (char c : dict + desc)
        if (c == '\r' || c == '\n') throw failure(std::string(p.name) + ": line break in text");
}

// A C++ string literal in short lines, so the compiler and editors cope.
void write_literal(std::ostream& out, const std::string& text) {
    const std::size_t line = 16000;
    for (std::size_t at = 0; at < text.size(); at += line) {
        out << "    \"";
        for (char c : text.substr(at, line)) {
            if (c == '"' || c == '\\') out << '\\';
            out << c;
        }
        out << "\"\n";
    }
    if (text.empty()) out << "    \"\"\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 + font_count) {
        std::fprintf(stderr, "usage: font_gen OUT_CPP OUT_H and %d TrueType files\n", font_count);
        return 2;
    }
    try {
        std::ostringstream cpp;
        cpp << "// Generated by fonts/font_gen.cpp from the installed font programs. Do not edit.\n"
               "#include \"font_texts.h\"\n\nnamespace orvane::fonts_generated {\nnamespace {\n";
        for (int i = 0; i < font_count; ++i) {
            const font_plan& p = plans[i];
            const ttf f(read_file(argv[3 + i]), argv[3 + i]);
            const program_metrics m = read_program(f);
            std::string program = f.bytes();
            check_coverage(p, m);
            std::string base = *p.base_font ? p.base_font : m.postscript_name;
            if (p.subset) {
                std::set<int> wanted;
                for (int c = p.first_char; c <= p.last_char; ++c)
                    if (const auto g = glyph_of_code(p, m, c)) wanted.insert(*g);
                program = subset_program(f, wanted);
                check_subset(f, ttf(program, f.path()), wanted);
                base = subset_tag(program) + "+" + base;
            }
            const std::string name = *p.font_name ? p.font_name : base;
            const std::string texts[3] = {font_dictionary(p, m, base), font_descriptor(p, m, name),
                                          font_file_body(p, program)};
            check_texts(p, texts[0], texts[1]);
            for (int k = 0; k < 3; ++k) {
                cpp << "const char " << p.name << "_" << k + 1 << "[] =\n";
                write_literal(cpp, texts[k]);
                cpp << ";\n";
            }
        }
        cpp << "}  // namespace\n\nconst std::string_view texts[" << 3 * font_count << "] = {\n";
        for (const font_plan& p : plans)
            for (int k = 1; k <= 3; ++k)
                cpp << "    {" << p.name << "_" << k << ", sizeof " << p.name << "_" << k << " - 1},\n";
        cpp << "};\n\nconst char* const names[" << font_count << "] = {";
        for (const font_plan& p : plans) cpp << "\"" << p.name << "\", ";
        cpp << "};\n\n}  // namespace orvane::fonts_generated\n";

        const std::string count = std::to_string(font_count);
        std::string header =
            "// Generated by fonts/font_gen.cpp. Do not edit.\n#pragma once\n#include <string_view>\n\n"
            "namespace orvane::fonts_generated {\n"
            "inline constexpr int font_count = " +
            count +
            ";\n"
            "// The three object texts of each font, font by font: F_1, F_2, F_3.\n"
            "extern const std::string_view texts[3 * font_count];\n"
            "// F of each font in the same order.\n"
            "extern const char* const names[font_count];\n";
        header +=
            "// The installed programs the texts were made from, for checks.\n"
            "inline constexpr const char* program_files[font_count] = {\n";
        for (int i = 0; i < font_count; ++i) {
            header += "    \"";
            for (const char* c = argv[3 + i]; *c; ++c) {
                if (*c == '"' || *c == '\\') header += '\\';
                header += *c;
            }
            header += "\",\n";
        }
        header += "};\n}  // namespace orvane::fonts_generated\n";

        for (const auto& [path, text] : {std::pair{argv[1], cpp.str()}, std::pair{argv[2], header}}) {
            std::ofstream out(path, std::ios::binary);
            out << text;
            out.close();
            if (!out) throw failure(std::string("cannot write ") + path);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "font_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
