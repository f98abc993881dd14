// The stream codecs: known vectors, round trips, qpdf as an independent
// decoder, and damaged or hostile input.
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <zlib.h>

#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/stream_coding.h"
#include "pdf/run_length_encoder.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::lzw_encode;

// Data coded by one filter of the given parameters, decoded as every
// stream's data are.
opened_stream decode_one(std::string_view data, std::string name, const filter_parms& parms) {
    stream_coding coding;
    coding.filters.push_back(std::move(name));
    coding.parms.emplace_back();
    coding.decoding.push_back(parms);
    return decode_stream(data, coding);
}

std::string random_bytes(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> d(0, alphabet - 1);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(alphabet == 256 ? d(engine) : 'a' + d(engine));
    return s;
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A zlib stream of n zero bytes, made in pieces so the test never holds n bytes.
std::string zeros_bomb(std::size_t n) {
    z_stream zs{};
    deflateInit(&zs, 9);
    std::string in(1 << 20, '\0'), out, buffer(1 << 16, '\0');
    std::size_t left = n;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t piece = std::min(left, in.size());
        left -= piece;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = static_cast<uInt>(piece);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zs.avail_out = static_cast<uInt>(buffer.size());
            ::deflate(&zs, flush);
            out.append(buffer.data(), buffer.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return out;
}

// ---------------------------------------------------------------- dispatch

TEST(decode_stream, picks_the_decoder_by_name_regardless_of_case) {
    const std::string data = "Hello, filters";
    const struct {
        std::string name;
        std::string encoded;
    } cases[] = {
        {"FlateDecode", deflate(data)},
        {"flatedecode", deflate(data)},
        {"FLATEDECODE", deflate(data)},
        {"ASCIIHexDecode", "48656c6c6f2c2066696c74657273>"},
        {"asciihexdecode", "48656C6C6F2C2066696C74657273"},
        {"ASCII85Decode", "<~" + ascii85_encode(data) + "~>"},
        {"LZWDecode", lzw_encode(data).bytes},
        {"RunLengthDecode", std::string("\x0d") + data + "\x80"},
    };
    for (const auto& c : cases) {
        const opened_stream r = decode_one(c.encoded, c.name, filter_parms{});
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.refused, "") << c.name;
        EXPECT_EQ(r.bytes, data) << c.name;
    }
}

// A name no decoder knows (a short name not read as its filter first, the
// image filters, a name kept with its slash, an empty name) is refused by
// its name, and nothing is decoded.
TEST(decode_stream, unknown_names_are_refused_by_their_name) {
    for (const char* name : {"/FlateDecode", "Fl", "AHx", "A85", "LZW", "RL", "DCTDecode", "CCITTFaxDecode",
                             "JBIG2Decode", "JPXDecode", "Crypt", "/LZWDecode"}) {
        const opened_stream r = decode_one(deflate("x"), name, filter_parms{});
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.refused, name);
        EXPECT_EQ(r.bytes, "") << name;
    }
    const opened_stream empty = decode_one(deflate("x"), "", filter_parms{});
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.refused, "/");
    EXPECT_EQ(empty.bytes, "");
}

// The short names of inline images, wherever a stream's dictionary names
// them, are read as the filters they stand for, as qpdf, poppler and MuPDF
// read them; their data decode as the full names' do.
TEST(decode_stream, short_names_are_read_as_the_filters_they_stand_for) {
    const std::string data = "Hello, filters";
    const std::string hex = "48656c6c6f2c2066696c74657273>";
    std::string hex_of_flate;
    for (const unsigned char c : deflate(data)) {
        static const char digits[] = "0123456789abcdef";
        hex_of_flate += digits[c >> 4];
        hex_of_flate += digits[c & 15];
    }
    const struct {
        const char* filter;
        std::vector<std::string> read;
        std::string encoded;
    } cases[] = {
        {"/Fl", {"FlateDecode"}, deflate(data)},
        {"/AHx", {"ASCIIHexDecode"}, hex},
        {"/A85", {"ASCII85Decode"}, "<~" + ascii85_encode(data) + "~>"},
        {"/LZW", {"LZWDecode"}, lzw_encode(data).bytes},
        {"/RL", {"RunLengthDecode"}, std::string("\x0d") + data + "\x80"},
        {"[/AHx /Fl]", {"ASCIIHexDecode", "FlateDecode"}, hex_of_flate + ">"},
        {"/fl", {"FlateDecode"}, deflate(data)},
    };
    const coding_resolver as_given = [](const pdf_object& v) -> const pdf_object& { return v; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const pdf_object stream = pdf_object::parse_owned(std::string("<< /Filter ") + c.filter + " >>");
        stream_coding coding;
        read_stream_coding(stream, as_given, coding);
        EXPECT_EQ(coding.filters, c.read);
        const opened_stream r = decode_stream(c.encoded, coding);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.bytes, data);
    }
    // The image filters no decoder undoes are refused by their full names.
    for (const auto& [filter, name] : {std::pair{"/CCF", "CCITTFaxDecode"}, std::pair{"/DCT", "DCTDecode"}}) {
        stream_coding coding;
        read_stream_coding(pdf_object::parse_owned(std::string("<< /Filter ") + filter + " >>"), as_given,
                           coding);
        EXPECT_EQ(coding.filters, std::vector<std::string>{name});
        EXPECT_EQ(refused_filter(coding), name);
    }
    // A predictor goes with a short Flate as with the full name.
    stream_coding predicted;
    read_stream_coding(
        pdf_object::parse_owned("<< /Filter /Fl /DecodeParms << /Predictor 12 /Columns 4 >> >>"), as_given,
        predicted);
    ASSERT_EQ(predicted.decoding.size(), 1u);
    EXPECT_EQ(predicted.decoding.front().predictor, 12);
}

// A parameter dictionary goes with a lone filter (an array of one too), or
// with the one filter of a chain that takes parameters, and with none where
// no filter of the chain, or more than one, takes them; an array pairs its
// items with the filters by place. Short names and names in any case count
// as the filters they spell.
TEST(read_stream_coding, parameters_go_with_the_filter_that_takes_them) {
    const struct {
        const char* entries;
        std::vector<bool> parms;  // by filter: whether it has a parameter dictionary
    } cases[] = {
        {"/Filter /Fl /DecodeParms << /Predictor 12 >>", {true}},
        {"/Filter /RunLengthDecode /DecodeParms << /Predictor 12 >>", {true}},
        {"/Filter [/Fl] /DecodeParms << /Predictor 12 >>", {true}},
        {"/Filter [/AHx /Fl] /DecodeParms << /Predictor 12 >>", {false, true}},
        {"/Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms << /Predictor 12 >>", {false, true}},
        {"/Filter [/AHx /fl] /DecodeParms << /Predictor 12 >>", {false, true}},
        {"/Filter [/LZW /AHx] /DecodeParms << /Predictor 12 >>", {true, false}},
        {"/Filter [/Fl /LZW] /DecodeParms << /Predictor 12 >>", {false, false}},
        {"/Filter [/AHx /RL] /DecodeParms << /Predictor 12 >>", {false, false}},
        {"/Filter [/AHx /Fl] /DecodeParms [null << /Predictor 12 >>]", {false, true}},
        {"/Filter [/Fl /AHx] /DecodeParms [<< /Predictor 12 >>]", {true, false}},
        {"/Filter /Fl /DecodeParms [<< /Predictor 12 >>]", {true}},
        {"/Filter [/AHx /Fl]", {false, false}},
    };
    const coding_resolver as_given = [](const pdf_object& v) -> const pdf_object& { return v; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        stream_coding coding;
        read_stream_coding(pdf_object::parse_owned(std::string("<< ") + c.entries + " >>"), as_given, coding);
        ASSERT_EQ(coding.filters.size(), c.parms.size());
        ASSERT_EQ(coding.parms.size(), c.parms.size());
        ASSERT_EQ(coding.decoding.size(), c.parms.size());
        for (std::size_t k = 0; k < c.parms.size(); ++k) {
            EXPECT_EQ(coding.parms[k].is_dictionary(), c.parms[k]) << k;
            EXPECT_EQ(coding.decoding[k].predictor, c.parms[k] ? 12 : 1) << k;
        }
    }
}

// ---------------------------------------------------------------- Flate

TEST(flate, deflate_then_inflate_gives_the_input_back) {
    const std::string cases[] = {
        "",
        "a",
        std::string(1, '\0'),
        "q 1 0 0 1 0 0 cm /Fm0 Do Q\r",
        random_bytes(70'000, 1),      // incompressible, over one output chunk
        std::string(3'000'000, 'x'),  // highly compressible, many chunks
        random_bytes(200'000, 2, 4),
    };
    for (const auto& input : cases) {
        const std::string packed = deflate(input);
        ASSERT_GE(packed.size(), 2u);
        // A zlib header that announces the best compression.
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
        const auto r = inflate(packed);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.bytes.size(), input.size());
        EXPECT_TRUE(r.bytes == input);
    }
}

TEST(flate, deflate_compresses_like_zlib_level_9) {
    const std::string input = random_bytes(50'000, 3, 8);
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    std::string expected(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                        reinterpret_cast<const Bytef*>(input.data()), input.size(), 9),
              Z_OK);
    expected.resize(size);
    EXPECT_TRUE(deflate(input) == expected);
}

TEST(flate, bytes_after_the_end_of_the_zlib_stream_are_ignored) {
    // Stream lengths often include the end of line before "endstream".
    const auto r = inflate(deflate("content") + "\r\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "content");
}

TEST(flate, truncated_data_gives_what_was_decoded_and_a_failure) {
    const std::string input = random_bytes(300'000, 4, 16);
    const std::string packed = deflate(input);
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{2}, packed.size() / 3,
                             packed.size() / 2, packed.size() - 4, packed.size() - 1}) {
        const auto r = inflate(std::string_view(packed).substr(0, keep));
        EXPECT_FALSE(r.ok) << keep;
        EXPECT_FALSE(r.error.empty());
        EXPECT_LE(r.bytes.size(), input.size());
        EXPECT_EQ(r.bytes, input.substr(0, r.bytes.size())) << "decoded bytes are a prefix";
    }
    // Only the checksum is missing: every byte decoded, still reported.
    const auto no_checksum = inflate(std::string_view(packed).substr(0, packed.size() - 4));
    EXPECT_EQ(no_checksum.bytes.size(), input.size());
    EXPECT_FALSE(no_checksum.ok);
}

TEST(flate, damaged_data_is_a_failure_not_garbage_passed_as_success) {
    const std::string input = random_bytes(100'000, 5, 16);
    std::string packed = deflate(input);
    const std::string cases[] = {
        "not zlib at all",
        bytes({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}),
        [&] {
            std::string s = packed;
            s[s.size() / 2] ^= 0x55;
            return s;
        }(),
        [&] {
            std::string s = packed;
            s[s.size() - 1] ^= 0x01;
            return s;
        }(),  // Adler-32
        [&] {
            std::string s = packed;
            s[0] = 0x08;
            return s;
        }(),  // header check fails
    };
    for (const auto& c : cases) {
        const auto r = inflate(c);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(flate, a_bomb_stops_at_the_given_cap) {
    const std::string bomb = zeros_bomb(20'000'000);
    EXPECT_LT(bomb.size(), 30'000u);
    const auto r = inflate(bomb, 1'000'000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bytes.size(), 1'000'000u);
    // Exactly at the cap is still whole.
    const auto exact = inflate(deflate(std::string(1000, 'a')), 1000);
    EXPECT_TRUE(exact.ok);
    EXPECT_EQ(exact.bytes.size(), 1000u);
}

TEST(flate, decode_stream_caps_a_bomb_at_the_named_limit) {
    const std::string bomb = zeros_bomb(base::limits::max_decoded_stream + (std::size_t{1} << 20));
    const opened_stream r = decode_one(bomb, "FlateDecode", filter_parms{});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.bytes.size(), base::limits::max_decoded_stream);
}

// The streams qpdf writes (cross-reference and object streams) decode to what
// qpdf itself reports for them.
TEST(flate, streams_written_by_qpdf_decode_as_qpdf_decodes_them) {
    test::pdf_builder b;
    for (int k = 0; k < 5; ++k) b.add_page(test::page_spec{});
    const std::string file = test::to_form(b.build(), test::pdf_form::object_streams);
    test::temp_folder t;
    test::write_bytes(t / "o.pdf", file);

    const std::regex header(R"((\d+) 0 obj\s*<<)");
    int checked = 0;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), header); it != std::sregex_iterator();
         ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position(0));
        const std::size_t stream = file.find("stream", start);
        const std::size_t dict_end = file.find("endobj", start);
        if (stream == std::string::npos || stream > dict_end) continue;
        const std::string dict = file.substr(start, stream - start);
        if (dict.find("/FlateDecode") == std::string::npos) continue;
        std::smatch length;
        ASSERT_TRUE(std::regex_search(dict, length, std::regex(R"(/Length (\d+))")));
        std::size_t data = stream + 6;
        if (file[data] == '\r') ++data;
        if (file[data] == '\n') ++data;
        const auto r = inflate(std::string_view(file).substr(data, std::stoul(length[1])));
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.bytes.empty());
        // qpdf undoes the PNG predictor of a cross-reference stream; inflate does not.
        if (dict.find("/DecodeParms") != std::string::npos) continue;
        const auto oracle = test::run_program(
            {"qpdf", "--show-object=" + (*it)[1].str(), "--filtered-stream-data", (t / "o.pdf").string()});
        ASSERT_EQ(oracle.exit_code, 0) << oracle.output;
        EXPECT_TRUE(r.bytes == oracle.output) << "object " << (*it)[1];
        ++checked;
    }
    EXPECT_GE(checked, 1);  // at least one object stream
}

// ---------------------------------------------------------------- ASCIIHex

TEST(ascii_hex, follows_the_pdf_rules) {
    const struct {
        std::string in, out;
        bool ok;
    } cases[] = {
        {"", "", true},
        {"48656C6C6F", "Hello", true},
        {"48656c6c6f>", "Hello", true},
        {"48 65\r\n6C\t6C\f6F", "Hello", true},
        {"4865>6C6C", "He", true},  // ">" ends the data
        {"414", "A@", true},        // a last odd digit is followed by 0
        {"41 4>", "A@", true},
        {"7>", "p", true},
        {"00FF", bytes({0, 255}), true},
        {"41G2", "A", false},  // not a digit: what came before, and a failure
        {"4<", "", false},
    };
    for (const auto& c : cases) {
        const auto r = ascii_hex_decode(c.in);
        EXPECT_EQ(r.bytes, c.out) << c.in;
        EXPECT_EQ(r.ok, c.ok) << c.in;
    }
}

// Past the bound the bytes up to it are kept and the decoding stops there,
// a last odd digit counted as a byte of its own.
TEST(ascii_hex, stops_at_the_size_bound) {
    const struct {
        std::string in;
        std::size_t most;
        std::string out;
        bool stopped;
    } cases[] = {
        {"41424344", 2, "AB", true}, {"4142", 2, "AB", false}, {"4142>43", 2, "AB", false},
        {"414", 1, "A", true},       {"414", 2, "A@", false},  {"41 42 >", 1, "A", true},
    };
    for (const auto& c : cases) {
        const auto r = ascii_hex_decode(c.in, c.most);
        EXPECT_EQ(r.bytes, c.out) << c.in;
        EXPECT_EQ(r.ok, !c.stopped) << c.in;
        EXPECT_EQ(r.stopped, c.stopped) << c.in;
    }
}

// ---------------------------------------------------------------- ASCII85

TEST(ascii85, encodes_known_vectors) {
    const struct {
        std::string in, out, old_out;
    } cases[] = {
        {"", "", ""},
        {bytes({0}), "!!", "!!"},
        {bytes({0, 0, 0, 0}), "!!!!!", "z"},
        {bytes({0, 0, 0, 0, 0}), "!!!!!!!", "z!!"},
        {bytes({255, 255, 255, 255}), "s8W-!", "s8W-!"},
        {"Man is distinguished", "9jqo^BlbD-BleB1DJ+*+F(f,q", "9jqo^BlbD-BleB1DJ+*+F(f,q"},
        {"Man", "9jqo", "9jqo"},
        // A short last group of zeros is written in full form, never as "z".
        {bytes({1, 2, 3, 4, 0, 0, 0}), "!<N?+!!!!", "!<N?+!!!!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ascii85_encode(c.in), c.out);
        EXPECT_EQ(ascii85_encode_old(c.in), c.old_out);
    }
}

TEST(ascii85, decodes_with_brackets_line_breaks_and_z) {
    const std::string man = "Man is distinguished";
    const struct {
        std::string in, out;
    } cases[] = {
        {"9jqo^BlbD-BleB1DJ+*+F(f,q", man},
        {"<~9jqo^BlbD-BleB1DJ+*+F(f,q~>", man},
        {"9jqo^Bl\r\nbD-BleB1\nDJ+*+F(f,q\r", man},
        {"<~9jqo^ BlbD-\tBleB1DJ+*+F(f,q~>", man},
        {"z", bytes({0, 0, 0, 0})},
        {"zz!!", std::string(8, '\0') + bytes({0})},
        {"s8W-!", bytes({255, 255, 255, 255})},
        {"9jqo^B", "Man "},         // a last group of one character adds no byte
        {"9jqo~>trailing", "Man"},  // "~>" ends the data
        {"", ""},
        {"<~~>", ""},
    };
    for (const auto& c : cases) {
        const auto r = ascii85_decode(c.in);
        EXPECT_TRUE(r.ok) << c.in << ": " << r.error;
        EXPECT_EQ(r.bytes, c.out) << c.in;
    }
}

TEST(ascii85, hostile_groups_stop_with_a_failure) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"s8W-\"", ""},          // one above 2^32-1
        {"9jqo^uuuuu", "Man "},  // far above 2^32-1, after a good group
        {"9jqo^uu", "Man "},     // a short last group that overflows
        {"!!z!!", ""},           // "z" inside a group
        {"9jqo^v", "Man "},      // outside the alphabet
        {"9jqo^~", "Man "},      // "~" without ">"
    };
    for (const auto& c : cases) {
        const auto r = ascii85_decode(c.in);
        EXPECT_FALSE(r.ok) << c.in;
        EXPECT_EQ(r.bytes, c.out) << c.in;
    }
}

TEST(ascii85, older_decoder_takes_bare_characters_only) {
    EXPECT_EQ(ascii85_decode_old("z!!").bytes, std::string(5, '\0'));
    EXPECT_EQ(ascii85_decode_old("9jqo^BlbD-BleB1DJ+*+F(f,q").bytes, "Man is distinguished");
    EXPECT_FALSE(ascii85_decode_old("<~9jqo^~>").ok);
    EXPECT_FALSE(ascii85_decode_old("9jqo^\nBlbD-").ok);
}

TEST(ascii85, both_generations_round_trip) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::string input = random_bytes(seed * 7 % 61, seed);
        if (seed % 3 == 0) input += std::string(seed % 9, '\0');  // runs of zeros for "z"
        const auto r = ascii85_decode(ascii85_encode(input));
        const auto old = ascii85_decode_old(ascii85_encode_old(input));
        EXPECT_TRUE(r.ok && old.ok);
        EXPECT_TRUE(r.bytes == input) << seed;
        EXPECT_TRUE(old.bytes == input) << seed;
    }
}

// Our encoders against qpdf's decoders, in a stream qpdf must read.
TEST(ascii85, qpdf_decodes_our_encodings) {
    const std::string data = random_bytes(5'000, 6) + std::string(12, '\0');
    std::string hex;
    for (unsigned char c : data) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const struct {
        const char* filter;
        std::string encoded;
    } cases[] = {
        {"/ASCII85Decode", ascii85_encode(data) + "~>"},
        {"/ASCII85Decode", ascii85_encode_old(data) + "~>"},
        {"/ASCIIHexDecode", hex + ">"},
        {"/FlateDecode", deflate(data)},
        {"/LZWDecode", lzw_encode(data).bytes},
        {"/RunLengthDecode", test::run_length_encode(data)},
    };
    for (const auto& c : cases) {
        test::pdf_builder b;
        b.add_page(test::page_spec{});
        const int n = b.add_stream(std::string("/Filter ") + c.filter, c.encoded);
        test::temp_folder t;
        test::write_bytes(t / "s.pdf", b.build());
        EXPECT_QPDF_CHECK_OK(t / "s.pdf");
        const auto oracle = test::run_program(
            {"qpdf", "--show-object=" + std::to_string(n), "--filtered-stream-data", (t / "s.pdf").string()});
        EXPECT_EQ(oracle.exit_code, 0) << c.filter;
        EXPECT_TRUE(oracle.output == data) << c.filter;
    }
}

// ---------------------------------------------------------------- RunLength

TEST(run_length_decode, copies_literal_runs_and_repeats_byte_runs) {
    const struct {
        std::string encoded;
        std::string decoded;
        bool ok;
    } cases[] = {
        {std::string("\x02"
                     "abc\xfeZ\x80"),
         "abcZZZ", true},                                                // 257 - 254 = 3 copies
        {std::string("\x81Q\x80ignored"), std::string(128, 'Q'), true},  // 129: the longest repeat
        {std::string("\x00x\xff-", 4), "x--", true},                     // no end marker: taken whole
        {std::string("\x80"), "", true},
        {"", "", true},
        {std::string("\x05"
                     "ab"),
         "ab", false},  // a literal run cut short
        {std::string("\x00"
                     "a\xfd",
                     3),
         "a", false},  // a repeat with no byte to repeat
    };
    for (const auto& c : cases) {
        const decode_result r = run_length_decode(c.encoded);
        EXPECT_EQ(r.bytes, c.decoded) << c.encoded.size() << " bytes in";
        EXPECT_EQ(r.ok, c.ok) << c.encoded.size() << " bytes in";
        EXPECT_EQ(r.error.empty(), c.ok);
    }
}

TEST(run_length_decode, stops_at_the_size_cap) {
    std::string encoded;
    for (int i = 0; i < 100; ++i) encoded += "\x81x";  // 128 bytes each
    const decode_result r = run_length_decode(encoded, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_LE(r.bytes.size(), 1000u);
}

// ---------------------------------------------------------------- LZW

TEST(lzw, decodes_the_literature_vector) {
    // Codes 256 45 258 258 65 259 66 257; the first 258 is the one-code-ahead case.
    const auto r = lzw_decode(bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "-----A---B");
}

TEST(lzw, round_trips_across_every_width_and_a_full_table) {
    const struct {
        std::string input;
        test::lzw_options options;
    } cases[] = {
        {"", {}},
        {"A", {}},
        {std::string(5000, '-'), {}},
        {random_bytes(60'000, 7, 3), {}},
        {random_bytes(120'000, 8, 26), {}},                          // fills the table, clears
        {random_bytes(120'000, 9, 26), {.clear_when_full = false}},  // keeps going full
        {random_bytes(30'000, 10), {.leading_clear = false}},
    };
    for (const auto& c : cases) {
        const auto encoded = lzw_encode(c.input, c.options);
        const auto r = lzw_decode(encoded.bytes);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.bytes == c.input) << c.input.size();
    }
    // The big cases really cross the width changes and the full table.
    const auto full = lzw_encode(random_bytes(120'000, 8, 26));
    EXPECT_EQ(full.highest_entry, 4094u);
    EXPECT_GE(full.clears, 1);
    EXPECT_EQ(lzw_encode(random_bytes(120'000, 9, 26), {.clear_when_full = false}).highest_entry, 4094u);
}

// A writer clears the table when it is full; qpdf refuses a stream that
// goes on without clearing, so only the clearing form is compared.
TEST(lzw, qpdf_reads_the_same_stream_as_we_do) {
    const std::string data = random_bytes(120'000, 11, 20);
    const auto encoded = lzw_encode(data);
    ASSERT_GE(encoded.clears, 1);
    test::pdf_builder b;
    b.add_page(test::page_spec{});
    const int n = b.add_stream("/Filter /LZWDecode", encoded.bytes);
    test::temp_folder t;
    test::write_bytes(t / "l.pdf", b.build());
    const auto oracle = test::run_program(
        {"qpdf", "--show-object=" + std::to_string(n), "--filtered-stream-data", (t / "l.pdf").string()});
    EXPECT_TRUE(oracle.output == data);
    EXPECT_TRUE(lzw_decode(encoded.bytes).bytes == data);
}

TEST(lzw, ends_without_end_code_and_ignores_bits_after_it) {
    const std::string data = random_bytes(2'000, 12, 5);
    const auto without_end = lzw_encode(data, {.end_code = false});
    EXPECT_EQ(lzw_decode(without_end.bytes).bytes, data);
    const auto with_end = lzw_encode(data);
    const auto r = lzw_decode(with_end.bytes + bytes({0xFF, 0x12, 0x00, 0xAB}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, data);
    // Cut in the middle: what was decoded is a prefix, as far as it goes.
    const auto cut = lzw_decode(std::string_view(with_end.bytes).substr(0, with_end.bytes.size() / 2));
    EXPECT_EQ(cut.bytes, data.substr(0, cut.bytes.size()));
    EXPECT_GT(cut.bytes.size(), 0u);
}

TEST(lzw, hostile_codes_stop_with_a_failure) {
    test::lzw_bit_writer first_code_300;
    first_code_300.put(300, 9);
    first_code_300.put(65, 9);

    test::lzw_bit_writer beyond_table;  // 256 'A' 'B' then 270 while the table ends at 259
    for (unsigned c : {256u, 65u, 66u, 270u, 66u, 257u}) beyond_table.put(c, 9);

    test::lzw_bit_writer after_clear;  // a clear followed by a code that is not a byte
    for (unsigned c : {256u, 65u, 256u, 258u, 257u}) after_clear.put(c, 9);

    test::lzw_bit_writer no_clear;  // starts without a clear-table code
    for (unsigned c : {65u, 66u, 258u, 257u}) no_clear.put(c, 9);

    const struct {
        std::string in, out;
        bool ok;
    } cases[] = {
        {first_code_300.finish(), "", false},
        {beyond_table.finish(), "AB", false},
        {after_clear.finish(), "A", false},
        {no_clear.finish(), "ABAB", true},
        {"", "", true},
        {bytes({0x80}), "", true},  // fewer bits than one code
    };
    for (const auto& c : cases) {
        const auto r = lzw_decode(c.in);
        EXPECT_EQ(r.bytes, c.out);
        EXPECT_EQ(r.ok, c.ok) << r.error;
    }
}

TEST(lzw, a_bomb_stops_at_the_cap) {
    const auto encoded = lzw_encode(std::string(400'000, 'a'));
    EXPECT_LT(encoded.bytes.size(), 2'000u);
    const auto r = lzw_decode(encoded.bytes, 100'000);
    EXPECT_FALSE(r.ok);
    EXPECT_LE(r.bytes.size(), 100'000u);
    EXPECT_EQ(r.bytes, std::string(r.bytes.size(), 'a'));
}

// ---------------------------------------------------------------- binx

TEST(binx, pads_to_the_width_and_keeps_longer_texts_whole) {
    const struct {
        std::uint64_t value;
        int width;
        std::string out;
    } cases[] = {
        {5, 8, "00000101"},   {300, 8, "100101100"}, {0, 8, "00000000"},
        {255, 8, "11111111"}, {0, 0, "0"},           {1, 1, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(binx(c.value, c.width), c.out);
}

// Predictors undone after Flate, against rows worked out by hand: every
// PNG tag (the row above and the pixel to the left as each defines them,
// zeros before the first), TIFF samples of bytes, of two bytes and of bits;
// a tag no PNG row takes ends the data there, damaged.
TEST(decode_stream, predictors_are_undone_after_flate) {
    struct row {
        std::string name;
        filter_parms parms;
        std::string predicted, plain;
    };
    filter_parms png;
    png.predictor = 12;
    png.columns = 2;
    filter_parms rgb = png;
    rgb.colors = 3;
    filter_parms tiff;
    tiff.predictor = 2;
    tiff.columns = 3;
    filter_parms wide = tiff;
    wide.bits = 16;
    wide.columns = 2;
    filter_parms bits = tiff;
    bits.bits = 4;
    bits.columns = 4;
    const std::vector<row> rows = {
        {"none and sub", png, bytes({0, 10, 20, 1, 5, 6}), bytes({10, 20, 5, 11})},
        {"up", png, bytes({0, 10, 20, 2, 1, 2}), bytes({10, 20, 11, 22})},
        // Average: (left + up) / 2, rounded down.
        {"average", png, bytes({0, 10, 20, 3, 1, 1}), bytes({10, 20, 6, 14})},
        // Paeth: 12 + 20 - 10 = 22 lies nearest to up (20).
        {"paeth", png, bytes({0, 10, 20, 4, 2, 1}), bytes({10, 20, 12, 21})},
        {"tags row by row", png, bytes({1, 1, 1, 2, 1, 1, 0, 7, 7}), bytes({1, 2, 2, 3, 7, 7})},
        {"sub over whole pixels", rgb, bytes({1, 1, 2, 3, 1, 1, 1}), bytes({1, 2, 3, 2, 3, 4})},
        {"a short last row", png, bytes({0, 10, 20, 2, 1}), bytes({10, 20, 11})},
        {"tiff bytes", tiff, bytes({5, 1, 1, 9, 0xFF, 2}), bytes({5, 6, 7, 9, 8, 10})},
        {"tiff two-byte samples", wide, bytes({0x01, 0xFF, 0x00, 0x02}), bytes({0x01, 0xFF, 0x02, 0x01})},
        {"tiff four-bit samples", bits, bytes({0x31, 0x1F}), bytes({0x34, 0x54})},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const opened_stream decoded = decode_one(deflate(r.predicted), "FlateDecode", r.parms);
        EXPECT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.bytes, r.plain);
    }
    const opened_stream bad = decode_one(deflate(bytes({0, 10, 20, 7, 1, 1})), "FlateDecode", png);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.bad_row);
    EXPECT_EQ(bad.bytes, bytes({10, 20}));
    // The same parameters do nothing to a filter that takes none.
    EXPECT_EQ(decode_one("0A14>", "ASCIIHexDecode", png).bytes, bytes({10, 20}));
}

// /EarlyChange 0 widens the codes when the table needs it: a stream of
// some thousand entries, whose codes pass 9 and 10 bits, decodes as qpdf
// decodes it, and read with early change it would be other bytes.
TEST(decode_stream, lzw_without_early_change) {
    const std::string data = random_bytes(6000, 11, 12);
    test::lzw_options late;
    late.early_change = false;
    const test::lzw_encoded encoded = lzw_encode(data, late);
    ASSERT_GT(encoded.highest_entry, 1100u);
    filter_parms parms;
    parms.early_change = false;
    const opened_stream r = decode_one(encoded.bytes, "LZWDecode", parms);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.bytes == data);
    EXPECT_FALSE(decode_one(encoded.bytes, "LZWDecode", filter_parms{}).bytes == data);

    test::pdf_builder b;
    const int stream = b.add_stream("/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", encoded.bytes);
    b.add_page(test::page_spec{});
    test::temp_folder t;
    test::write_bytes(t / "late.pdf", b.build());
    const auto oracle = test::run_program({"qpdf", "--show-object=" + std::to_string(stream),
                                           "--filtered-stream-data", (t / "late.pdf").string()});
    ASSERT_EQ(oracle.exit_code, 0) << oracle.output;
    EXPECT_TRUE(oracle.output == data);
}

TEST(decode_stream, parameters_no_decoder_takes_are_told) {
    filter_parms p;
    EXPECT_TRUE(decodable_parms(p));
    for (const std::int64_t predictor : {0, 3, 9, 16, -1}) {
        p.predictor = predictor;
        EXPECT_FALSE(decodable_parms(p)) << predictor;
    }
    p = {};
    p.bits = 3;
    EXPECT_FALSE(decodable_parms(p));
    p = {};
    p.colors = 33;
    EXPECT_FALSE(decodable_parms(p));
    p = {};
    p.columns = 0;
    EXPECT_FALSE(decodable_parms(p));
}

}  // namespace
}  // namespace orvane::pdf
