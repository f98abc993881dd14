// The one-look-up compressor: zlib's own inflater gives every input back,
// each block takes the cheapest of its three kinds, and the readers that
// decode Flate without zlib (poppler) or with it (qpdf, MuPDF) read a page
// drawn from such streams.
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

#include "pdf/reader/filters.h"
#include "support/damaged_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

std::string random_text(std::size_t n, unsigned seed, int alphabet = 256, char first = '\0') {
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(first + static_cast<int>(g() % static_cast<unsigned>(alphabet)));
    return s;
}

// Page dictionaries one a line, their numbers running on, as an object
// stream of a packed output holds them.
std::string page_lines(std::size_t n) {
    std::string s;
    for (int k = 0; s.size() < n; ++k)
        s += "<</Type /Page /Parent 2002 0 R /MediaBox [0 0 595 842] /Resources <</XObject <</P" +
             std::to_string(k) + " " + std::to_string(2100 + 2 * k) + " 0 R >>>> /Contents [" +
             std::to_string(2101 + 2 * k) + " 0 R ]>>\n";
    s.resize(n);
    return s;
}

// What zlib's own inflater makes of `packed`, nullopt where it refuses it
// or finds bytes after the end.
std::optional<std::string> zlib_inflated(const std::string& packed, std::size_t expected) {
    std::string out(expected + 1, '\0');
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int ret = ::inflate(&zs, Z_FINISH);
    const bool whole = ret == Z_STREAM_END && zs.avail_in == 0;
    out.resize(zs.total_out);
    inflateEnd(&zs);
    if (!whole) return std::nullopt;
    return out;
}

std::string zlib_level(const std::string& input, int level) {
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(input.data()),
              input.size(), level);
    out.resize(size);
    return out;
}

TEST(greedy_deflate, zlib_gives_every_shape_back) {
    // A match 32,768 bytes back is the farthest a window allows; one byte
    // farther must not be taken.
    const std::string far = random_text(32'768, 5);
    const std::string beyond = random_text(32'769, 6);
    struct shape {
        const char* name;
        std::string input;
    };
    const shape shapes[] = {
        {"nothing", ""},
        {"one byte", "a"},
        {"a nul", std::string(1, '\0')},
        {"under a key's length", "abc"},
        {"under the matcher's reach", "abcabca"},
        {"a content line", "q 1 0 0 1 0 0 cm /Fm0 Do Q\r"},
        {"one byte over and over", std::string(300'000, 'x')},
        {"zeros past a block", std::string(65'536, '\0')},
        {"page lines", page_lines(40'000)},
        {"page lines, a block less one", page_lines(65'534)},
        {"page lines, a block", page_lines(65'535)},
        {"page lines, a block and one", page_lines(65'536)},
        {"page lines over many blocks", page_lines(400'001)},
        {"random bytes", random_text(70'000, 1)},
        {"random bytes, a block and one", random_text(65'536, 2)},
        {"two letters", random_text(100'000, 3, 2, 'a')},
        {"sixteen letters", random_text(50'000, 4, 16, 'a')},
        {"digits", random_text(3'000, 7, 10, '0')},
        {"a block repeated at the window", far + far},
        {"a block repeated past the window", beyond + beyond},
        {"text then noise then the text", page_lines(20'000) + random_text(40'000, 8) + page_lines(20'000)},
    };
    for (const shape& s : shapes) {
        const std::string packed = greedy_deflate(s.input);
        ASSERT_GE(packed.size(), 6u) << s.name;
        // zlib's header for a window of 32 KB and the fastest kind.
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << s.name;
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x01) << s.name;
        const auto back = zlib_inflated(packed, s.input.size());
        ASSERT_TRUE(back.has_value()) << s.name;
        EXPECT_TRUE(*back == s.input) << s.name;
        // Stored blocks bound every input: five bytes a block of 65,535.
        EXPECT_LE(packed.size(), s.input.size() + 5 * (s.input.size() / 65'535 + 1) + 6) << s.name;
        // The house inflater reads it as zlib does.
        const auto ours = inflate(packed);
        EXPECT_TRUE(ours.ok && ours.bytes == s.input) << s.name;
        // The same bytes give the same stream, whatever came before.
        EXPECT_TRUE(greedy_deflate(s.input) == packed) << s.name;
    }
}

TEST(greedy_deflate, each_block_takes_its_cheapest_kind) {
    // The kind of the first block, from its header's second and third bits.
    const auto first_kind = [](const std::string& packed) {
        return (static_cast<unsigned char>(packed[2]) >> 1) & 3;
    };
    constexpr unsigned stored = 0, fixed = 1, own = 2;
    // Noise is stored: no code makes it shorter.
    const std::string noise = random_text(100'000, 11);
    EXPECT_EQ(first_kind(greedy_deflate(noise)), stored);
    EXPECT_LE(greedy_deflate(noise).size(), noise.size() + 2 * 5 + 6);
    // Lines that repeat come out as short as zlib's quickest makes them.
    const std::string lines = page_lines(200'000);
    const std::string packed = greedy_deflate(lines);
    EXPECT_LE(static_cast<double>(packed.size()), 1.1 * static_cast<double>(zlib_level(lines, 1).size()));
    EXPECT_LT(packed.size(), lines.size() / 5);
    EXPECT_EQ(first_kind(packed), own);
    // A line too short for codes of its own goes in zlib's fixed codes:
    // a block of own codes costs some 40 bytes of lengths alone.
    const std::string line = "<</Type /Page /Parent 3 0 R>>";
    EXPECT_LE(greedy_deflate(line).size(), zlib_level(line, 9).size() + 2);
    EXPECT_EQ(first_kind(greedy_deflate(line)), fixed);
    // A few letters of skewed weights take codes of their own, shorter than
    // any fixed code gives them.
    std::string skewed;
    std::mt19937 g(12);
    for (int k = 0; k < 20'000; ++k) skewed += (g() % 10 < 8) ? 'e' : static_cast<char>('a' + g() % 20);
    EXPECT_LT(greedy_deflate(skewed).size(), skewed.size() * 8 / 20);
    EXPECT_EQ(first_kind(greedy_deflate(skewed)), own);
}

TEST(greedy_deflate, a_compressor_keeps_its_codes_only_where_they_serve) {
    // Streams of one output in turn: alike ones (the kept codes serve), one
    // of letters the kept codes lack, one that costs far more in them, an
    // empty one and noise.
    std::vector<std::string> streams;
    for (int k = 0; k < 20; ++k) streams.push_back(page_lines(2'000 + 100 * static_cast<std::size_t>(k)));
    streams.push_back(random_text(3'000, 31, 26, 'A'));
    streams.push_back(page_lines(3'000));
    streams.push_back(std::string(5'000, 'x') + random_text(200, 32, 4, '0'));
    streams.push_back("");
    streams.push_back(random_text(10'000, 33));
    streams.push_back(page_lines(70'000));
    greedy_compressor one, other;
    std::size_t kept_total = 0, fresh_total = 0;
    for (const std::string& s : streams) {
        const std::string packed = one.deflate(s);
        const auto back = zlib_inflated(packed, s.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == s);
        EXPECT_LE(packed.size(), s.size() + 5 * (s.size() / 65'535 + 1) + 6);
        // The same streams in the same order give the same bytes.
        EXPECT_TRUE(other.deflate(s) == packed);
        kept_total += packed.size();
        fresh_total += greedy_deflate(s).size();
    }
    // Kept codes cost little: within a twentieth of codes made for each.
    EXPECT_LE(static_cast<double>(kept_total), 1.05 * static_cast<double>(fresh_total));
}

TEST(greedy_deflate, other_readers_read_a_page_drawn_from_its_streams) {
    // A form of text lines, a comment of noise long enough for a whole
    // block of it (stored), and more lines.
    // Small type, so that every line stands on the page.
    std::string form = "BT /F1 1 Tf 20 800 Td 1.2 TL\n";
    for (int k = 0; k < 600; ++k) form += "(greedyline" + std::to_string(k) + ") '\n";
    std::string noise = random_text(140'000, 21);
    for (char& c : noise)
        if (c == '\r' || c == '\n') c = '#';
    form += "ET\n%" + noise + "\nBT /F1 1 Tf 300 800 Td 1.2 TL\n";
    for (int k = 0; k < 600; ++k) form += "(afternoise" + std::to_string(k) + ") '\n";
    form += "ET\n";
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int x =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /Font << /F1 " +
                         std::to_string(font) + " 0 R >> >> /Filter /FlateDecode",
                     greedy_deflate(form));
    test::page_spec page;
    page.media = test::box{0, 0, 595, 842};
    page.content = "/X Do";
    page.extra = "/Resources << /XObject << /X " + std::to_string(x) + " 0 R >> >>";
    b.add_page(page);
    const std::string pdf = b.build();
    test::temp_folder t;
    test::write_bytes(t / "g.pdf", pdf);
    EXPECT_QPDF_CHECK_OK(t / "g.pdf");
    const auto poppler = test::poppler_page_texts(pdf);
    const auto mupdf = test::mupdf_page_texts(pdf);
    ASSERT_EQ(poppler.size(), 1u);
    ASSERT_EQ(mupdf.size(), 1u);
    for (const std::string& text : {poppler[0], mupdf[0]}) {
        EXPECT_NE(text.find("greedyline0"), std::string::npos);
        EXPECT_NE(text.find("greedyline599"), std::string::npos);
        EXPECT_NE(text.find("afternoise0"), std::string::npos);
        EXPECT_NE(text.find("afternoise599"), std::string::npos);
    }
}

}  // namespace
}  // namespace orvane::pdf
