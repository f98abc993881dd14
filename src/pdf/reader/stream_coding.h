#pragma once
// The one opener of a stream's data: its /Filter and /DecodeParms read as
// values, and its data decoded by the one set of filters and predictors.
// Page content, object streams, cross-reference streams, output-intent
// profiles and the analysis window's object view all take a stream's
// coding from read_stream_coding and its bytes from decode_stream, which
// open_stream joins for a stream the reader holds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "pdf/object.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// A stream's filters, in order, their names decoded, and beside each filter
// its /DecodeParms: as values to write (null for none) and as its decoder
// applies them.
struct stream_coding {
    std::vector<std::string> filters;
    std::vector<pdf_object> parms;
    std::vector<filter_parms> decoding;
};

// What a reference in a stream's coding reads as: the value it names, or
// itself where nothing may be looked up (a reference then stands for a
// filter no decoder knows).
using coding_resolver = std::function<const pdf_object&(const pdf_object&)>;

// The filters and parameters of a stream's dictionary, read as values: a
// name, an array, or either by reference, items by reference too, names
// with "#" escapes decoded and a short name ("/Fl", "/AHx", "/A85",
// "/LZW", "/RL", "/CCF", "/DCT") read as the filter it stands for;
// parameters paired with the filters by position (a dictionary, or an
// array of one, goes with a lone filter), null for none. A filter that is
// no name stands by its text. References are followed through the
// reader's cache.
void read_stream_coding(reader_state& state, const pdf_object& stream, stream_coding& coding);
// The same with references followed by `resolve`: a cross-reference
// stream's coding, read before there is an index to look anything up in,
// and an object stream's, read while the index is still being filled.
void read_stream_coding(const pdf_object& stream, const coding_resolver& resolve, stream_coding& coding);

// Whether a filter takes /DecodeParms that change its bytes (a predictor,
// LZW's code change).
bool takes_parms(std::string_view filter);

// The first filter of `coding` that cannot be undone: the filter's name
// alone for one no decoder knows (or that `allowed` leaves out, when
// given), "name with /Predictor 3" for parameters no decoder takes; empty
// when every filter can be undone.
std::string refused_filter(const stream_coding& coding, const std::vector<std::string>* allowed = nullptr);

// A stream's bytes with its coding undone.
struct opened_stream {
    std::string bytes;     // what could be decoded (all of it when ok)
    bool ok = true;        // false: refused, damaged, or stopped at the size asked for
    bool cut = false;      // stopped at the size asked for, with more to come
    bool bad_row = false;  // a predicted row's tag no predictor takes ended the bytes
    bool damaged = false;  // a filter found its data damaged or ended early (not stopped at the size)
    std::string refused;   // refused_filter's answer; empty when decoded
    std::string error;     // why not ok
};

// `data` decoded through each filter of `coding` in turn, each with its
// parameters. Every filter stops at base::limits::max_decoded_stream, the
// last at `max_size` where that is less: a caller that needs only the
// first bytes of a stream asks for those.
opened_stream decode_stream(std::string_view data, const stream_coding& coding,
                            std::size_t max_size = base::limits::max_decoded_stream);

// The stream object `number` of the reader, opened: its coding read as
// read_stream_coding reads it and its data decoded by decode_stream. An
// object that is no stream opens as no bytes, refused by the name
// "no stream".
opened_stream open_stream(reader_state& state, std::int64_t number,
                          std::size_t max_size = base::limits::max_decoded_stream);
// The same for a stream's dictionary and encoded data the caller holds.
opened_stream open_stream(reader_state& state, const pdf_object& stream, std::string_view data,
                          std::size_t max_size = base::limits::max_decoded_stream);

}  // namespace orvane::pdf
