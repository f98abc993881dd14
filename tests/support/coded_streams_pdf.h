#pragma once
// Files whose objects stand in an object stream and whose table is a
// cross-reference stream, each stream coded as a producer may code it: a
// predictor after Flate, a filter given by reference, a chain of filters.

#include <string>
#include <vector>

namespace orvane::test {

// How one stream of the file is coded.
enum class stream_code {
    flate,           // /FlateDecode
    flate_png,       // /FlateDecode with a PNG predictor (rows of "Up")
    flate_by_ref,    // /FlateDecode named by an object of its own
    hex_then_flate,  // [/ASCIIHexDecode /FlateDecode], a predictor after the Flate
    hex,             // /ASCIIHexDecode alone
    ascii85,         // /ASCII85Decode
    lzw,             // /LZWDecode
    run_length,      // /RunLengthDecode
    // The short names that every reader takes wherever a filter is named,
    // not only in an inline image.
    flate_short,           // /Fl
    hex_short,             // /AHx
    ascii85_short,         // /A85
    lzw_short,             // /LZW
    run_length_short,      // /RL
    hex_then_flate_short,  // [/AHx /Fl], a predictor after the Flate
    none,                  // no filter
};
const char* stream_code_name(stream_code code);

// One value stored in the object stream besides the page's, in the order
// given (the last stands last in the stream's data); `key` names it from
// the document information dictionary.
struct stored_value {
    std::string key, value;
};

// A one-page A4 file whose page shows the words "Packed words here": the
// catalog, the page tree, the page, its font and `extra` stand in one
// object stream coded `packed`; its table is a cross-reference stream
// coded `table`. A /Filter by reference names an object outside the
// stream (the table's own cannot be read by reference). Every file passes
// `qpdf --check`.
//
// The page's content is coded `shape.content`. With `shape.upstream_note`
// the object stream's dictionary holds "/Note (upstream)" before its
// /Type; with `shape.table_lost` the file's "startxref" leads nowhere, so
// every reader finds its objects by a scan.
struct coded_shape {
    stream_code content = stream_code::none;
    bool upstream_note = false;
    bool table_lost = false;
};
std::string coded_streams_pdf(stream_code packed, stream_code table,
                              const std::vector<stored_value>& extra = {}, const coded_shape& shape = {});

// The words the page shows.
inline constexpr const char* coded_streams_words = "Packed words here";

}  // namespace orvane::test
