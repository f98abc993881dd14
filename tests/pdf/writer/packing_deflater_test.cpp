// The streams a packed output writes of its own (object streams, the
// cross-reference stream): each one zlib data that zlib itself inflates
// back to what went in, ending where the stream ends, over the shapes that
// break a compressor (a repeat at the edge of the window, noise, one
// letter, many small streams through one compressor).
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>
#include <zlib.h>

#include "pdf/output_test_support.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/packing_deflater.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

// The bytes zlib inflates `packed` to, only when its stream ends at the
// last byte given: a byte left after the check sum, or a stream cut short,
// is no answer.
std::optional<std::string> zlib_whole(const std::string& packed) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char chunk[1 << 15];
    int ret = Z_OK;
    while (ret == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        ret = ::inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
    }
    const bool whole = ret == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!whole) return std::nullopt;
    return out;
}

// Bytes that do not compress: a fixed sequence, the same on every run.
std::string noise(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// A block of noise, then the same block again from `distance` bytes
// back: at 32,768 the match lies at the window's far edge, one further it
// lies outside the window and may not be sent as a match.
std::string repeated_at(std::size_t distance) {
    const std::string block = noise(distance, 7);
    return block + block + block.substr(0, 300);
}

std::string page_lines(int pages) {
    std::string out;
    for (int p = 0; p < pages; ++p)
        out += "<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + std::to_string(3 * p + 10) +
               " 0 R /Rotate 90>>\n";
    return out;
}

TEST(packing_deflater, zlib_inflates_every_shape_back_to_its_end) {
    struct shape {
        const char* name;
        std::string bytes;
    };
    std::string mixed = noise(70'000, 3) + std::string(100'000, 'q') + page_lines(300) + noise(5, 4);
    const std::vector<shape> shapes = {
        {"nothing", ""},
        {"one byte", "x"},
        {"a repeat at the window's edge", repeated_at(32'768)},
        {"a repeat one past the window", repeated_at(32'769)},
        {"a repeat one inside the window", repeated_at(32'767)},
        {"noise over several stored blocks", noise(200'000, 1)},
        {"one letter, a megabyte", std::string(1 << 20, 'a')},
        {"page dictionaries, line after line", page_lines(2'000)},
        {"noise, letters and lines in turn", mixed},
    };
    // One compressor for every stream, as an output uses it.
    packing_deflater deflater;
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string packed = deflater.deflate(s.bytes);
        const auto back = zlib_whole(packed);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == s.bytes);
        // What cannot be compressed is stored, not grown past its blocks'
        // heads: 5 bytes each of at most 65,535, and the zlib frame.
        EXPECT_LE(packed.size(), s.bytes.size() + 5 * (s.bytes.size() / 65'535 + 1) + 6);
    }
    EXPECT_LT(deflater.deflate(page_lines(2'000)).size(), page_lines(2'000).size() / 10);

    // Many small streams in a row, each whole on its own: nothing of the
    // one before leaks into the next.
    for (int k = 0; k < 3'000; ++k) {
        const std::string small =
            k % 3 == 0 ? noise(static_cast<std::size_t>(k % 200), static_cast<std::uint32_t>(k))
                       : page_lines(1 + k % 4).substr(0, static_cast<std::size_t>(k % 250));
        const auto back = zlib_whole(deflater.deflate(small));
        ASSERT_TRUE(back.has_value()) << k;
        ASSERT_TRUE(*back == small) << k;
    }
}

// Every stream a packed output writes for itself, read from the file at
// the /Length its dictionary gives, is zlib data that ends there; the
// objects it holds read back in qpdf.
TEST(packing_deflater, every_stream_of_a_packed_output_ends_where_its_length_says) {
    test::temp_folder dir;
    const auto path = dir / "packed.pdf";
    struct value {
        reference at;
        std::string text;
    };
    std::vector<value> values;
    {
        base::atomic_output file(path);
        pdf_output out(file);
        out.pack_objects();
        out.write_header(output_version());
        const reference catalog = out.reserve(), tree = out.reserve(), page = out.reserve();
        // Small values by the thousand, strings of noise across the window,
        // one letter long enough to compress past what a reader trusts,
        // and a list of megabytes.
        std::vector<std::string> texts;
        for (int k = 0; k < 3'000; ++k)
            texts.push_back("<</Contents (note " + std::to_string(k) + ") /Rect [" + std::to_string(k % 500) +
                            " 10 40 " + std::to_string(k) + "] /Subtype /Text /Type /Annot>>");
        for (const std::size_t n : {std::size_t{32'760}, std::size_t{40'000}}) {
            std::string hex = "<";
            for (const char c : noise(n / 2, static_cast<std::uint32_t>(n))) {
                constexpr const char* digits = "0123456789abcdef";
                hex += digits[static_cast<unsigned char>(c) >> 4];
                hex += digits[static_cast<unsigned char>(c) & 15];
            }
            texts.push_back(hex + ">");
        }
        texts.push_back("(" + std::string(200'000, 'a') + ")");
        std::string list = "[";
        for (int k = 0; k < 250'000; ++k) list += std::to_string(1000 + k) + " 0 R ";
        texts.push_back(list + "]");
        pdf_object notes = pdf_object::array(made_blanks::between);
        for (std::string& t : texts) {
            values.push_back({out.reserve(), std::move(t)});
            notes.push_back(pdf_object::reference_to(values.back().at.number, 0));
        }
        test::add_noted_document(out, catalog, tree, page, std::move(notes));
        for (const value& v : values) out.add_text(v.at, v.text);
        EXPECT_FALSE(out.close(catalog).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);

    const std::string bytes = test::read_bytes(path);
    test::read_result read;
    test::analyze_file(read, bytes);
    ASSERT_TRUE(read.ok);
    int object_streams = 0, tables = 0;
    const std::regex length("/Length (\\d+)");
    for (std::size_t k = 0; k < read.state.entries.size(); ++k) {
        const xref_entry& e = read.state.entries[k];
        if (e.type != 'n' || !read.state.index.holds_at(e.number, k)) continue;
        const std::string_view text = get_object(read.state, e.number, read.port);
        const bool packing = text.find("/Type /ObjStm") != std::string_view::npos;
        const bool table = text.find("/Type /XRef") != std::string_view::npos;
        if (!packing && !table) continue;
        SCOPED_TRACE(std::string(text.substr(0, 120)));
        std::match_results<std::string_view::const_iterator> m;
        ASSERT_TRUE(std::regex_search(text.begin(), text.end(), m, length));
        const std::size_t at = bytes.find("stream\r\n", static_cast<std::size_t>(e.loc)) + 8;
        const std::string data = bytes.substr(at, std::stoul(m[1].str()));
        ASSERT_EQ(bytes.substr(at + data.size(), 10), "\rendstream");
        const auto back = zlib_whole(data);
        ASSERT_TRUE(back.has_value());
        EXPECT_FALSE(back->empty());
        ++(packing ? object_streams : tables);
    }
    EXPECT_GE(object_streams, 30);
    EXPECT_EQ(tables, 1);

    // The first, the middle and the last small value, the noise, the list.
    for (const std::size_t k :
         {std::size_t{0}, std::size_t{1'500}, std::size_t{2'999}, std::size_t{3'001}, values.size() - 1}) {
        const auto shown = test::run_program(
            {"qpdf", "--show-object=" + std::to_string(values[k].at.number), path.string()});
        std::string expected = values[k].text;
        std::string got = shown.output;
        while (!got.empty() && (got.back() == '\n' || got.back() == '\r')) got.pop_back();
        // qpdf writes a dictionary's keys in order (as they are written
        // here) and spaces of its own.
        const auto squeeze = [](std::string s) {
            std::string t;
            for (const char c : s)
                if (c != ' ') t += c;
            return t;
        };
        EXPECT_EQ(squeeze(got), squeeze(expected)) << k;
    }
}

}  // namespace
}  // namespace orvane::pdf
