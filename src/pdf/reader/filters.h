#pragma once
// The stream codecs: the five PDF filters the system reads (FlateDecode,
// ASCIIHexDecode, ASCII85Decode, LZWDecode, RunLengthDecode), the Flate
// compressor for the
// streams it writes, two generations of ASCII85 and a base-2 formatter.
//
// Every function takes the whole input and returns a new value; none keeps
// state between calls (the Flate codecs keep only their working buffers, one
// set per thread). Decoders never read or write outside their buffers,
// stop at limits::max_decoded_stream, and report damaged input as a value:
// the bytes decoded so far plus ok == false and a message.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/limits.h"
#include "base/ports.h"

namespace orvane::pdf {

struct decode_result {
    std::string bytes;     // what could be decoded (all of it when ok)
    bool ok = true;        // false: the input was damaged or the size cap was hit
    std::string error;     // why not ok; empty when ok
    bool stopped = false;  // not ok because the output reached the size asked for, with more to come
};

// The notice shown, once per tool opened, before the first LZW stream.
inline constexpr std::string_view lzw_notice_text =
    "This PDF uses a filter that is supported but not fully tested.\rPlease check output.";

// Whether a decoder knows the filter's name (without its "/", regardless of
// case).
bool decodable_filter(std::string_view filter_name);

// A filter's /DecodeParms as its decoder applies them: the predictor that
// follows FlateDecode or LZWDecode and the rows it works on, and LZW's
// code change. Names not given keep these values.
struct filter_parms {
    std::int64_t predictor = 1;  // 1: none; 2: TIFF; 10 to 15: PNG, each row tagged
    std::int64_t colors = 1;
    std::int64_t bits = 8;  // bits per component
    std::int64_t columns = 1;
    bool early_change = true;  // LZWDecode's /EarlyChange 1
    bool operator==(const filter_parms&) const = default;
};

// Whether the decoders undo `parms`: a predictor of 1, 2 or 10 to 15, 1 to
// 32 colours of 1, 2, 4, 8 or 16 bits, and rows of at least one column no
// longer than a stream can be. A stream of other parameters would be read
// as other bytes, so it is refused as its filter is.
bool decodable_parms(const filter_parms& parms);

// Applies one filter, chosen by name without its "/" and regardless of case,
// without its /DecodeParms (LZW with early change); nullopt for a name
// decodable_filter does not know. decode_stream (stream_coding.h), the one
// opener of a stream, applies a stream's filters with their parameters.
std::optional<decode_result> decode_named(std::string_view data, std::string_view filter_name,
                                          std::size_t max_size = base::limits::max_decoded_stream);
// Undoes a predictor on decoded rows: PNG rows, each led by its tag (0 to
// 4, which may change from row to row), or TIFF rows, each sample written
// less the sample of its colour before it. A short last row is undone as
// far as it goes. A PNG tag above 4 ends the data there, damaged.
decode_result undo_predictor(std::string_view data, const filter_parms& parms);

// zlib decompression of the whole buffer (two-byte header, deflate data,
// Adler-32). Bytes after the end of the zlib stream are ignored.
decode_result inflate(std::string_view data, std::size_t max_size = base::limits::max_decoded_stream);

// How hard the compressor works.
enum class flate_effort {
    best,   // level 9: the smallest stream
    quick,  // level 3, for streams made by the thousand (form objects)
};

// zlib compression of the whole input, for "/Filter /FlateDecode".
// Each thread keeps its compressors and its output buffer between calls, so
// a run of many streams does not allocate and zero zlib's tables each time;
// a short input of any effort but the best goes to a compressor of a
// small hash table, whose clearing between streams would otherwise cost more than
// compressing it.
std::string deflate(std::string_view data, flate_effort effort = flate_effort::best);

// ASCIIHexDecode: pairs of hexadecimal digits; white space is skipped, ">"
// ends the data and a last odd digit counts as followed by 0.
decode_result ascii_hex_decode(std::string_view data,
                               std::size_t max_size = base::limits::max_decoded_stream);

// ASCII85 as the analysis tool and the stream test window use it: no "z" is
// written, no brackets or line breaks are added; the last group of n bytes
// gives n + 1 characters.
std::string ascii85_encode(std::string_view data);
// Removes a leading "<~" and trailing "~>", skips white space, reads "z" as
// four zero bytes and completes a short last group with "u".
decode_result ascii85_decode(std::string_view text, std::size_t max_size = base::limits::max_decoded_stream);

// The older pair: the encoder writes "z" for every complete group of four
// zero bytes; the decoder takes the bare characters only (no brackets, no
// line breaks).
std::string ascii85_encode_old(std::string_view data);
decode_result ascii85_decode_old(std::string_view text,
                                 std::size_t max_size = base::limits::max_decoded_stream);

// LZWDecode with early change (unless told otherwise), 9 to 12 bit codes,
// most significant bit first.
decode_result lzw_decode(std::string_view data, std::size_t max_size = base::limits::max_decoded_stream,
                         bool early_change = true);

// RunLengthDecode: a length byte n of 0 to 127 copies the next n + 1 bytes,
// 129 to 255 repeats the next byte 257 - n times, and 128 ends the data.
// Data that stops without the 128 is taken whole (producers leave it out);
// a run cut short by the end of the data is damaged.
decode_result run_length_decode(std::string_view data,
                                std::size_t max_size = base::limits::max_decoded_stream);

// The value's base-2 digits, left-padded with "0" to the width; a longer
// text is returned whole: binx(5, 8) == "00000101", binx(300, 8) == "100101100".
std::string binx(std::uint64_t value, int width);

}  // namespace orvane::pdf
