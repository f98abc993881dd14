// The nine embedded fonts: the form of their object texts, the widths and
// metrics read from them, and what real readers make of a file that embeds
// them.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <zlib.h>

#include "base/utf8_text.h"
#include "font_texts.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using ff = font_face;

constexpr ff all_faces[] = {
    ff::open_sans,   ff::open_sans_bold,   ff::open_sans_italic,   ff::open_sans_bold_italic,
    ff::times_roman, ff::times_roman_bold, ff::times_roman_italic, ff::times_roman_bold_italic,
    ff::mono};

// The Liberation programs (serif and fixed-width) are embedded as subsets.
bool is_subset(ff f) { return static_cast<int>(f) >= static_cast<int>(ff::times_roman); }

// A dictionary or descriptor text with its placeholders filled, as a
// fixture that embeds the fonts by hand writes it.
std::string filled(std::string_view text, int descriptor, int file) {
    std::string out(text);
    for (const auto& [mark, number] : {std::pair{"*FX1*", descriptor}, std::pair{"*FX2*", file}}) {
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark))
            out.replace(at, 5, std::to_string(number));
    }
    return out;
}

// Strict: two upper-case digits per byte, nothing else.
std::optional<std::string> hex_decode(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi << 4 | lo);
    }
    return out;
}

std::string inflate_all(std::string_view z, std::size_t expected) {
    std::string out(expected + 1, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(z.data()),
                   static_cast<uLong>(z.size())) != Z_OK)
        return "inflate failed";
    out.resize(size);
    return out;
}

struct face_row {
    ff face;
    const char* name;
    const char* label;
    int first, last;
    const char* base_font;
    const char* font_name;
    int flags, weight, stem_v;
    const char* family;
};

// BaseFont and FontName (as patterns) of the serif and fixed-width fonts are
// the Liberation programs' own PostScript names behind a subset tag. The
// fixed-width face has no label: no tool offers it.
const face_row face_rows[] = {
    {ff::open_sans, "OpenSans", "OpenSans-Regular", 0, 255, "OpenSans", "OpenSans", 32, 400, 84, "Open Sans"},
    {ff::open_sans_bold, "OpenSans_Bold", "OpenSans-Bold", 0, 255, "OpenSans-Bold", "OpenSans,Bold", 32, 700,
     148, "Open Sans"},
    {ff::open_sans_italic, "OpenSans_Italic", "OpenSans-Italic", 0, 255, "OpenSans-Italic", "OpenSans,Italic",
     96, 400, 84, "Open Sans"},
    {ff::open_sans_bold_italic, "OpenSans_BoldItalic", "OpenSans-Bold Italic", 0, 255, "OpenSans-BoldItalic",
     "OpenSans,BoldItalic", 96, 700, 144, "Open Sans"},
    {ff::times_roman, "TimesRoman", "TimesRoman-Regular", 32, 255, "[A-Z]{6}\\+LiberationSerif",
     "[A-Z]{6}\\+LiberationSerif", 34, 400, 80, "Liberation Serif"},
    {ff::times_roman_bold, "TimesRoman_Bold", "TimesRoman-Bold", 32, 255, "[A-Z]{6}\\+LiberationSerif-Bold",
     "[A-Z]{6}\\+LiberationSerif-Bold", 34, 700, 136, "Liberation Serif"},
    {ff::times_roman_italic, "TimesRoman_Italic", "TimesRoman-Italic", 32, 255,
     "[A-Z]{6}\\+LiberationSerif-Italic", "[A-Z]{6}\\+LiberationSerif-Italic", 98, 400, 72,
     "Liberation Serif"},
    {ff::times_roman_bold_italic, "TimesRoman_BoldItalic", "TimesRoman-Bold Italic", 32, 255,
     "[A-Z]{6}\\+LiberationSerif-BoldItalic", "[A-Z]{6}\\+LiberationSerif-BoldItalic", 98, 700, 124,
     "Liberation Serif"},
    {ff::mono, "Mono", "", 32, 255, "[A-Z]{6}\\+LiberationMono", "[A-Z]{6}\\+LiberationMono", 33, 400, 80,
     "Liberation Mono"},
};

TEST(font_texts, dictionary_and_descriptor_have_the_fixed_key_order_and_values) {
    const std::regex dict(
        R"(<</Subtype/TrueType/FontDescriptor \*FX1\* 0 R/LastChar (\d+)/Widths\[(\d+(?: \d+)*)\])"
        R"(/BaseFont/([!-~]+)/FirstChar (\d+)/Encoding/WinAnsiEncoding/Type/Font>>)");
    const std::regex desc(
        R"(<</StemV (\d+)/FontName/([!-~]+)/FontFile2 \*FX2\* 0 R/FontStretch/Normal/FontWeight (\d+))"
        R"(/Flags (\d+)/Descent (-?\d+)/FontBBox\[(-?\d+) (-?\d+) (-?\d+) (-?\d+)\]/Ascent (-?\d+))"
        R"(/FontFamily\(([^()\\]+)\)/CapHeight (\d+)/XHeight (\d+)/Type/FontDescriptor/ItalicAngle (-?[\d.]+)>>)");
    for (const auto& r : face_rows) {
        SCOPED_TRACE(r.name);
        const std::string d1(font_text(r.face, 1)), d2(font_text(r.face, 2));
        std::smatch m1, m2;
        ASSERT_TRUE(std::regex_match(d1, m1, dict)) << d1.substr(0, 200);
        ASSERT_TRUE(std::regex_match(d2, m2, desc)) << d2;
        EXPECT_EQ(std::stoi(m1[1]), r.last);
        EXPECT_TRUE(std::regex_match(m1[3].str(), std::regex(r.base_font))) << m1[3];
        EXPECT_EQ(std::stoi(m1[4]), r.first);
        const std::string widths = m1[2];
        EXPECT_EQ(std::count(widths.begin(), widths.end(), ' ') + 1, r.last - r.first + 1);
        EXPECT_EQ(std::stoi(m2[1]), r.stem_v);
        EXPECT_TRUE(std::regex_match(m2[2].str(), std::regex(r.font_name))) << m2[2];
        if (is_subset(r.face)) {
            EXPECT_EQ(m2[2], m1[3]);
        }
        EXPECT_EQ(std::stoi(m2[3]), r.weight);
        EXPECT_EQ(std::stoi(m2[4]), r.flags);
        // Ascent and Descent are the top and bottom of the box.
        EXPECT_EQ(m2[5], m2[7]);
        EXPECT_EQ(m2[10], m2[9]);
        EXPECT_EQ(m2[11], r.family);
        const double angle = std::stod(m2[14]);
        if (r.flags & 64) {
            EXPECT_LT(angle, -10);
        } else {
            EXPECT_EQ(angle, 0);
        }
        EXPECT_EQ(font_name(r.face), r.name);
        EXPECT_EQ(font_label(r.face), r.label);
        if (*r.label) {
            EXPECT_EQ(font_by_label(r.label), r.face);
        } else {
            EXPECT_FALSE(font_by_label(r.label).has_value());
        }
        EXPECT_EQ(font_by_name(r.name), r.face);
    }
}

TEST(font_texts, regular_open_sans_descriptor_is_exact) {
    EXPECT_EQ(font_text(ff::open_sans, 2),
              "<</StemV 84/FontName/OpenSans/FontFile2 *FX2* 0 R/FontStretch/Normal/FontWeight 400"
              "/Flags 32/Descent -271/FontBBox[-550 -271 1204 1048]/Ascent 1048"
              "/FontFamily(Open Sans)/CapHeight 714/XHeight 535/Type/FontDescriptor/ItalicAngle 0>>");
}

TEST(font_texts, only_the_three_parts_and_the_offered_labels_are_found) {
    EXPECT_TRUE(font_text(ff::open_sans, 0).empty());
    EXPECT_TRUE(font_text(ff::open_sans, 4).empty());
    EXPECT_FALSE(font_by_label("OpenSans-BoldItalic").has_value());
    EXPECT_FALSE(font_by_label("TimesRoman").has_value());
}

// Sample widths: (code, the nine fonts in face order). The Open Sans values
// and the serif values of the codes the Times New Roman subsets covered are
// those of Times New Roman. The serif fonts give the width of every
// character of Windows-1252, as their programs carry them all: the straight
// quotation mark in bold and italic, the accented letters, and the bullet
// that readers draw for code 127 and the codes Windows-1252 leaves
// unassigned. The fixed-width face gives every character Courier's 600.
TEST(font_widths, match_the_programs_samples) {
    struct row {
        int code;
        int w[9];
    };
    const row rows[] = {
        {0, {600, 600, 600, 600, 0, 0, 0, 0, 0}},  // no character: the missing glyph, or nothing
        {31, {600, 600, 600, 600, 0, 0, 0, 0, 0}},
        {32, {260, 260, 260, 260, 250, 250, 250, 250, 600}},
        {34, {401, 472, 386, 453, 408, 555, 420, 555, 600}},
        {48, {572, 571, 551, 551, 500, 500, 500, 500, 600}},
        {65, {633, 690, 555, 628, 722, 722, 611, 667, 600}},
        {77, {903, 943, 837, 880, 889, 944, 833, 889, 600}},
        {97, {556, 604, 565, 594, 444, 500, 500, 500, 600}},
        {127, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {129, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {141, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {143, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {144, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {157, {376, 376, 378, 361, 350, 350, 350, 350, 600}},
        {159, {560, 624, 503, 564, 722, 722, 556, 611, 600}},  // Y with diaeresis, as wide as Y
        {169, {832, 832, 832, 832, 760, 747, 760, 747, 600}},
        {170, {354, 383, 335, 377, 276, 300, 276, 266, 600}},
        {233, {561, 591, 493, 557, 444, 444, 444, 444, 600}},  // é
        {255, {504, 569, 462, 519, 500, 500, 444, 444, 600}},  // ÿ
    };
    for (const auto& r : rows) {
        for (int i = 0; i < font_face_count; ++i)
            EXPECT_EQ(metrics_of(all_faces[i]).width_of(static_cast<unsigned char>(r.code)), r.w[i])
                << "code " << r.code << " in " << font_name(all_faces[i]);
    }
}

TEST(font_widths, counts_and_first_char_follow_the_ranges) {
    for (const auto& r : face_rows) {
        const auto& m = metrics_of(r.face);
        EXPECT_EQ(m.first_char, r.first) << r.name;
        EXPECT_EQ(static_cast<int>(m.widths.size()), r.last - r.first + 1) << r.name;
        EXPECT_GT(m.ascent, 900) << r.name;
        EXPECT_LT(m.descent, -250) << r.name;
    }
    EXPECT_EQ(metrics_of(ff::open_sans).ascent, 1048);
    EXPECT_EQ(metrics_of(ff::open_sans).descent, -271);
    // Fixed-width: every code it can write advances as far as Courier's.
    const auto& mono = metrics_of(ff::mono);
    EXPECT_EQ(std::count(mono.widths.begin(), mono.widths.end(), 600), 224);
}

TEST(font_measure, measures_texts_in_points) {
    struct row {
        ff face;
        const char* text;
        double size;
        double width;
    };
    const row rows[] = {
        {ff::open_sans, "Page 1", 10, 30.99},
        {ff::open_sans, "", 10, 0},
        {ff::open_sans_bold, "AM", 12, (690 + 943) * 0.012},
        {ff::open_sans, "\xC3\xA9", 10, 5.61},            // é is code 233
        {ff::open_sans, "\xE2\x82\xAC", 1000, 590},       // € is code 128
        {ff::open_sans, "\xE4\xB8\xAD", 1000, 429},       // outside Windows-1252: '?'
        {ff::open_sans, "\xC2\x81", 1000, 429},           // a C1 control is not Windows-1252
        {ff::open_sans, "\xFF", 1000, 429},               // malformed: '?'
        {ff::open_sans, "\xE2\x82", 1000, 2 * 429},       // cut off: a '?' per byte
        {ff::times_roman, "A\xC3\xA9", 1000, 722 + 444},  // é
        {ff::times_roman, "\t", 1000, 0},                 // below FirstChar
        {ff::times_roman_bold, "\xC2\xA9", 1000, 747},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(text_width(r.face, r.text, r.size), r.width, 1e-9)
            << font_name(r.face) << " \"" << r.text << "\"";
}

TEST(font_measure, windows_1252_conversion) {
    struct row {
        const char* utf8;
        const char* cp1252;
    };
    const row rows[] = {
        {"Page 1", "Page 1"},
        {"\xC3\xA9\xC3\xBF\xC2\xA0", "\xE9\xFF\xA0"},
        {"\xE2\x80\x9C"
         "x\xE2\x80\x9D",
         "\x93x\x94"},
        {"\xC5\xBE\xE2\x84\xA2\xC5\xB8", "\x9E\x99\x9F"},
        {"\xF0\x9F\x98\x80", "?"},  // emoji
        {"\xC0\xAF", "??"},         // overlong
        {"\xED\xA0\x80", "???"},    // surrogate
        {"a\x80z", "a?z"},          // stray continuation byte
    };
    for (const auto& r : rows) EXPECT_EQ(to_windows_1252(r.utf8), r.cp1252) << r.utf8;
}

// Every character of Windows-1252, as iconv writes it in UTF-8, converts
// back to its own code.
// The characters a run printed as "?", each once in the order first met; a
// text in another script brings thousands, so the notice shows the first
// few and counts the rest.
TEST(font_measure, unprintable_characters_are_listed_briefly) {
    const std::string start = "These characters are not in the font and were printed as \"?\": ";
    std::string han;    // 3,000 distinct ideographs, each three bytes
    std::string shown;  // the first 45 of them, as the notice lists them
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + 3000; ++c) {
        std::string one;
        base::append_utf8(one, c);
        han += one;
        if (c < U'\u4E00' + 45) shown += (shown.empty() ? "" : " ") + one;
    }
    struct case_ {
        std::vector<std::string> texts;
        std::string notice;
    };
    const case_ cases[] = {
        {{"\xC5\x81\xC3\xB3"
          "d\xC5\xBA",
          "Dvo\xC5\x99\xC3\xA1k \xC5\x81"},
         start + "\xC5\x81 \xC5\xBA \xC5\x99"},
        {{han, han}, start + shown + " and 2955 more"},
        {{"Caf\xC3\xA9 ?", han.substr(0, 3 * 45)}, start + shown},
    };
    for (const auto& c : cases) {
        unprintable_characters u;
        for (const auto& t : c.texts) u.note(t);
        EXPECT_EQ(u.notice(), c.notice);
        EXPECT_LT(u.notice().size(), 400u);
    }
}

TEST(font_measure, windows_1252_round_trip_against_iconv) {
    std::string codes;
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) codes += static_cast<char>(c);
    test::temp_folder t;
    test::write_bytes(t / "cp1252.txt", codes);
    const auto utf8 =
        test::run_program({"iconv", "-f", "CP1252", "-t", "UTF-8", (t / "cp1252.txt").string()});
    ASSERT_EQ(utf8.exit_code, 0) << utf8.output;
    EXPECT_EQ(to_windows_1252(utf8.output), codes);
}

TEST(font_metrics_reading, refuses_malformed_texts) {
    const std::string desc = "<</Descent -200/Ascent 800>>";
    const auto good = read_font_metrics("<</LastChar 34/Widths[1 2 3]/FirstChar 32>>", desc);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->width_of(33), 2);
    EXPECT_EQ(good->width_of(31), 0);
    EXPECT_EQ(good->width_of(35), 0);
    EXPECT_EQ(good->ascent, 800);
    EXPECT_EQ(good->descent, -200);
    const char* bad_dicts[] = {
        "<</LastChar 34/Widths[1 2]/FirstChar 32>>",      // too few widths
        "<</LastChar 34/Widths[1 2 3 4]/FirstChar 32>>",  // too many
        "<</LastChar 34/Widths[1 x 3]/FirstChar 32>>",
        "<</LastChar 34/Widths[1 2 3/FirstChar 32>>",  // unclosed
        "<</LastChar 34/FirstChar 32>>",
        "<</LastChar 300/Widths[1]/FirstChar 300>>",  // past one byte
        "<</LastChar 31/Widths[1]/FirstChar 32>>",
        "<</Widths[1]/FirstChar 32>>",
        "<</LastChar 32/Widths[1]/FirstCharX 32>>",
    };
    for (const char* d : bad_dicts) EXPECT_FALSE(read_font_metrics(d, desc).has_value()) << d;
    EXPECT_FALSE(read_font_metrics("<</LastChar 32/Widths[1]/FirstChar 32>>", "<</Ascent 800>>"));
}

// The decoded font file body: dictionary, stream, then the closing lines.
struct font_file_parts {
    std::size_t length = 0, length1 = 0;
    std::string compressed, tail;
};

std::optional<font_file_parts> split_font_file(const std::string& body) {
    static const std::regex head(R"(<</Length (\d+)/Filter/FlateDecode/Length1 (\d+)>>stream\r\n)");
    std::smatch m;
    const std::string first = body.substr(0, 80);
    if (!std::regex_search(first, m, head) || m.position(0) != 0) return std::nullopt;
    font_file_parts p;
    p.length = std::stoul(m[1]);
    p.length1 = std::stoul(m[2]);
    const std::size_t start = static_cast<std::size_t>(m.length(0));
    if (start + p.length > body.size()) return std::nullopt;
    p.compressed = body.substr(start, p.length);
    p.tail = body.substr(start + p.length);
    return p;
}

TEST(font_file, body_has_its_form_and_inflates_to_the_program) {
    for (int i = 0; i < font_face_count; ++i) {
        const ff face = all_faces[i];
        SCOPED_TRACE(std::string(font_name(face)));
        const auto body = hex_decode(font_text(face, 3));
        ASSERT_TRUE(body.has_value());
        const auto parts = split_font_file(*body);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->tail, is_subset(face) ? "\rendstream\rendobj\r" : "\rendstream\rendobj");
        const std::string program = inflate_all(parts->compressed, parts->length1);
        EXPECT_EQ(program.size(), parts->length1);
        ASSERT_GT(program.size(), 12u);
        EXPECT_EQ(program.substr(0, 4), std::string("\0\1\0\0", 4));  // TrueType outlines
        const std::string installed = test::read_bytes(fonts_generated::program_files[i]);
        if (is_subset(face)) {
            EXPECT_LT(program.size(), installed.size() / 3);  // a subset
        } else {
            EXPECT_TRUE(program == installed);
        }
    }
}

std::string unescape_xml(std::string s) {
    const std::pair<std::string, std::string> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    return s;
}

TEST(font_file, readers_show_and_place_text_in_every_font) {
    // One line per font, in UTF-8; words are unique so each is found again.
    const std::string lines[] = {
        "Sheet Alpha 0123 \xC3\xA9\xC3\xBC \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC",
        "Bold Bravo 'q' \xC2\xA9",
        "Italic Charlie AMa",
        "Both Delta AMb",
        "Times Echo \xC2\xAE \xC2\xA7",
        "Serif Foxtrot \"straight\"",
        "Slant Golf AMc",
        "Heavy Hotel AMd",
        "Fixed India iiii MMMM",
    };
    test::pdf_builder b;
    std::string resources, content = "BT\n";
    std::map<std::string, double> expected_width;
    for (int i = 0; i < font_face_count; ++i) {
        const ff face = all_faces[i];
        // Written as the system's writers do: consecutive numbers for the
        // dictionary, descriptor and font file, CR line ends, the font file's
        // bytes unchanged after its header line, one more CR after each.
        const int dict = b.reserve(), desc = b.reserve(), file = b.reserve();
        b.set_raw_object(dict, "\r" + filled(font_text(face, 1), desc, file) + "\rendobj\r");
        b.set_raw_object(desc, "\r" + filled(font_text(face, 2), desc, file) + "\rendobj\r");
        b.set_raw_object(file, "\r" + *hex_decode(font_text(face, 3)) + "\r");
        resources += "/F" + std::to_string(i) + " " + std::to_string(dict) + " 0 R ";
        content += "/F" + std::to_string(i) + " 20 Tf 1 0 0 1 40 " + std::to_string(740 - 40 * i) + " Tm (" +
                   to_windows_1252(lines[i]) + ") Tj\n";
        std::istringstream words(lines[i]);
        for (std::string w; words >> w;) expected_width[w] = text_width(face, w, 20);
    }
    content += "ET";
    test::page_spec page;
    page.content = content;
    page.extra = "/Resources << /Font << " + resources + ">> >>";
    b.add_page(page);

    test::temp_folder t;
    const auto file = t / "fonts.pdf";
    test::write_bytes(file, b.build());
    EXPECT_QPDF_CHECK_OK(file);

    const auto fonts = test::run_program({"pdffonts", file.string()});
    ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
    for (const auto& r : face_rows) {
        const std::regex line(std::string("\n") + r.base_font + R"( +TrueType +WinAnsi +yes +)" +
                              (is_subset(r.face) ? "yes" : "no") + R"( +(yes|no) +\d+ +0\b)");
        EXPECT_TRUE(std::regex_search(fonts.output, line)) << r.base_font << "\n" << fonts.output;
    }
    EXPECT_EQ(fonts.output.find("rror"), std::string::npos) << fonts.output;

    const auto text = test::run_program({"pdftotext", "-enc", "UTF-8", file.string(), "-"});
    ASSERT_EQ(text.exit_code, 0) << text.output;
    for (const auto& l : lines) EXPECT_NE(text.output.find(l), std::string::npos) << l << "\n" << text.output;

    // The reader places each word by the widths in the font dictionary; they
    // must give the width the system measured for it.
    const auto boxes = test::run_program({"pdftotext", "-bbox", "-enc", "UTF-8", file.string(), "-"});
    ASSERT_EQ(boxes.exit_code, 0) << boxes.output;
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
    std::size_t seen = 0;
    for (std::sregex_iterator it(boxes.output.begin(), boxes.output.end(), word), end; it != end; ++it) {
        const std::string w = unescape_xml((*it)[3]);
        ASSERT_TRUE(expected_width.count(w)) << w;
        EXPECT_NEAR(std::stod((*it)[2]) - std::stod((*it)[1]), expected_width[w], 0.01) << w;
        ++seen;
    }
    EXPECT_EQ(seen, expected_width.size());
    EXPECT_DOUBLE_EQ(expected_width["iiii"], expected_width["MMMM"]);
}

// Every code that WinAnsiEncoding can write, each in a cell of its own, one
// page per font: each must leave ink, so no character is printed as nothing
// while the text layer still holds it (accented letters in the serif fonts
// were). Blank characters (space, no-break space, soft hyphen) draw none.
TEST(font_file, every_font_draws_every_character_it_can_write) {
    test::pdf_builder b;
    const double cell = 36;
    for (int i = 0; i < font_face_count; ++i) {
        const ff face = all_faces[i];
        const int dict = b.reserve(), desc = b.reserve(), file = b.reserve();
        b.set_raw_object(dict, "\r" + filled(font_text(face, 1), desc, file) + "\rendobj\r");
        b.set_raw_object(desc, "\r" + filled(font_text(face, 2), desc, file) + "\rendobj\r");
        b.set_raw_object(file, "\r" + *hex_decode(font_text(face, 3)) + "\r");
        std::string content = "BT /F 24 Tf\n";
        for (int code = 32; code < 256; ++code) {
            const int k = code - 32;
            content += "1 0 0 1 " + std::to_string(k % 16 * cell + 8) + " " +
                       std::to_string(14 * cell - (k / 16 + 1) * cell + 10) + " Tm (" +
                       escape_page_char(static_cast<char>(code)) + ") Tj\n";
        }
        content += "ET";
        test::page_spec page;
        page.media = test::box{0, 0, 16 * cell, 14 * cell};
        page.content = content;
        page.extra = "/Resources << /Font << /F " + std::to_string(dict) + " 0 R >> >>";
        b.add_page(page);
    }
    test::temp_folder t;
    const auto path = t / "codes.pdf";
    test::write_bytes(path, b.build());
    EXPECT_QPDF_CHECK_OK(path);
    for (int i = 0; i < font_face_count; ++i) {
        SCOPED_TRACE(font_name(all_faces[i]));
        const auto page = test::render_page(path, i + 1, 72);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->message, "");
        std::string blank;
        for (int code = 33; code < 256; ++code) {
            if (code == 0xA0 || code == 0xAD) continue;
            const int k = code - 32;
            const int x0 = k % 16 * static_cast<int>(cell), y0 = k / 16 * static_cast<int>(cell);
            bool ink = false;
            for (int y = y0; y < y0 + cell && y < page->height && !ink; ++y)
                for (int x = x0; x < x0 + cell && x < page->width && !ink; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * page->width + x) * 3;
                    ink = static_cast<unsigned char>(page->pixels[at]) < 128;
                }
            if (!ink) blank += " " + std::to_string(code);
        }
        EXPECT_EQ(blank, "") << "codes drawn as nothing";
    }
    // The text layer and the print agree.
    const auto text =
        test::run_program({"pdftotext", "-enc", "UTF-8", "-f", "5", "-l", "5", path.string(), "-"});
    EXPECT_NE(text.output.find("\xC3\xA9"), std::string::npos) << text.output;
}

std::string deflate_all(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// A page showing every code of each subset font, its programs given by
// `program_of`, and the page rendered by the given command line.
std::string render_subset_codes(const std::function<std::string(int)>& program_of,
                                const std::vector<std::string>& renderer_args, const std::string& out_name) {
    test::pdf_builder b;
    std::string resources, content = "BT\n";
    for (int i = 4; i < font_face_count; ++i) {
        const ff face = all_faces[i];
        const int dict = b.reserve(), desc = b.reserve(), file = b.reserve();
        b.set_raw_object(dict, "\r" + filled(font_text(face, 1), desc, file) + "\rendobj\r");
        b.set_raw_object(desc, "\r" + filled(font_text(face, 2), desc, file) + "\rendobj\r");
        const std::string program = program_of(i);
        b.set_object(file, "<</Length " + std::to_string(deflate_all(program).size()) +
                               "/Filter/FlateDecode/Length1 " + std::to_string(program.size()) +
                               ">>stream\r\n" + deflate_all(program) + "\rendstream");
        resources += "/F" + std::to_string(i) + " " + std::to_string(dict) + " 0 R ";
        const auto& m = metrics_of(face);
        static const char digits[] = "0123456789ABCDEF";
        for (int row = 0; row * 48 < static_cast<int>(m.widths.size()); ++row) {
            content += "/F" + std::to_string(i) + " 14 Tf 1 0 0 1 20 " +
                       std::to_string(760 - 100 * (i - 4) - 18 * row) + " Tm <";
            for (int k = row * 48; k < std::min<int>(row * 48 + 48, m.widths.size()); ++k) {
                const int code = m.first_char + k;
                content += digits[code >> 4];
                content += digits[code & 15];
            }
            content += "> Tj\n";
        }
    }
    content += "ET";
    test::page_spec page;
    page.content = content;
    page.extra = "/Resources << /Font << " + resources + ">> >>";
    b.add_page(page);
    test::temp_folder t;
    const auto file = t / (out_name + ".pdf");
    test::write_bytes(file, b.build());
    EXPECT_QPDF_CHECK_OK(file);
    std::vector<std::string> argv = renderer_args;
    for (auto& a : argv) {
        if (a == "IN") a = file.string();
        if (a == "OUT") a = (t / out_name).string();
        if (a == "OUT.pgm") a = (t / (out_name + ".pgm")).string();
    }
    const auto r = test::run_program(argv);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    for (const char* suffix : {".pgm", "-1.pgm", "1.pgm"})
        if (std::filesystem::exists(t / (out_name + suffix)))
            return test::read_bytes(t / (out_name + suffix));
    ADD_FAILURE() << "no rendering of " << out_name << ": " << r.output;
    return {};
}

// The serif and fixed-width programs are subsets: every code such a font
// covers must draw exactly as with the whole program, in two independent
// renderers.
TEST(font_file, subsets_draw_every_code_as_the_whole_programs) {
    auto subset = [](int i) {
        const auto parts = split_font_file(*hex_decode(font_text(all_faces[i], 3)));
        return inflate_all(parts->compressed, parts->length1);
    };
    auto whole = [](int i) { return test::read_bytes(fonts_generated::program_files[i]); };
    const std::vector<std::vector<std::string>> renderers = {
        {"pdftoppm", "-r", "100", "-gray", "-singlefile", "IN", "OUT"},
        {"mutool", "draw", "-q", "-r", "100", "-c", "gray", "-o", "OUT.pgm", "IN"},
    };
    for (const auto& renderer : renderers) {
        const std::string a = render_subset_codes(subset, renderer, "subset");
        const std::string b = render_subset_codes(whole, renderer, "whole");
        EXPECT_GT(a.size(), 100000u) << renderer[0];
        EXPECT_TRUE(a == b) << renderer[0] << " draws the subsets differently";
    }
}

}  // namespace
}  // namespace orvane::pdf
