#include "pdf/reader/stream_coding.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "base/text_compare.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

namespace {

// A parameter dictionary as its decoder applies it, each number read
// through a reference where the dictionary gives one. A number no decoder
// could take (a fraction, one past the integers) reads as -1, which no
// decoder takes.
filter_parms decoding_of(const coding_resolver& resolve, const pdf_object& parms) {
    filter_parms p;
    if (!parms.is_dictionary()) return p;
    const auto read = [&](std::string_view key, std::int64_t& out) {
        const pdf_object* given = parms.get(key);
        if (!given) return;
        const std::optional<double> n = resolve(*given).number();
        out = n && *n == std::floor(*n) && std::fabs(*n) < 1e15 ? static_cast<std::int64_t>(*n) : -1;
    };
    read("Predictor", p.predictor);
    read("Colors", p.colors);
    read("BitsPerComponent", p.bits);
    read("Columns", p.columns);
    std::int64_t early = 1;
    read("EarlyChange", early);
    p.early_change = early != 0;
    return p;
}

// Why a filter's parameters are refused: the entry and the value that no
// decoder takes ("/Predictor 3"); empty when they are taken.
std::string refused_parms(const filter_parms& p) {
    if (decodable_parms(p)) return {};
    filter_parms one;
    one.predictor = p.predictor;
    if (!decodable_parms(one)) return "/Predictor " + std::to_string(p.predictor);
    one.bits = p.bits;
    if (!decodable_parms(one)) return "/BitsPerComponent " + std::to_string(p.bits);
    one.colors = p.colors;
    if (!decodable_parms(one)) return "/Colors " + std::to_string(p.colors);
    return "/Columns " + std::to_string(p.columns);
}

// A filter's name as its decoder knows it: the short names of inline
// images ("/Fl", "/AHx") stand for the filters they abbreviate wherever a
// filter is named, as qpdf, poppler and MuPDF read them.
std::string_view full_filter_name(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> abbreviations[] = {
        {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},  {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"},
        {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"}};
    // Every short name is of two or three letters: a full name passes at once.
    if (name.size() > 3) return name;
    for (const auto& [short_name, full] : abbreviations)
        if (base::same_text(name, short_name)) return full;
    return name;
}

}  // namespace

bool takes_parms(std::string_view filter) {
    return base::same_text(filter, "FlateDecode") || base::same_text(filter, "LZWDecode");
}

void read_stream_coding(const pdf_object& stream, const coding_resolver& resolve, stream_coding& coding) {
    coding.filters.clear();
    coding.parms.clear();
    coding.decoding.clear();
    const auto entry = [&](std::string_view key) -> const pdf_object* {
        const pdf_object* given = stream.get(key);
        return given ? &resolve(*given) : nullptr;
    };
    const pdf_object* filter = entry("Filter");
    if (!filter) return;
    // Each filter with its place in the /Filter array, which its parameters
    // share: a lone filter, as nearly every stream has, is listed in place.
    const pdf_object* lone[1] = {filter};
    std::vector<const pdf_object*> listed;
    if (filter->is_array()) {
        listed.reserve(filter->items().size());
        for (const pdf_object& item : filter->items()) listed.push_back(&resolve(item));
    }
    const std::span<const pdf_object* const> given = filter->is_array()
                                                         ? std::span<const pdf_object* const>(listed)
                                                         : std::span<const pdf_object* const>(lone);
    const pdf_object* parms = entry("DecodeParms");
    std::size_t parms_takers = 0;
    if (parms && parms->is_dictionary() && given.size() > 1)
        for (const pdf_object* value : given)
            if (value->is_name() && takes_parms(full_filter_name(value->name_text()))) ++parms_takers;
    for (std::size_t k = 0; k < given.size(); ++k) {
        const pdf_object* value = given[k];
        // A missing object reads as null, and so as no filter at all.
        if (value->is_null()) continue;
        // What is no name cannot be decoded: it is refused by its text.
        std::string name = value->is_name() ? std::string(full_filter_name(value->name_text()))
                                            : one_line_value(value->write());
        const pdf_object* own = nullptr;
        if (parms && parms->is_array()) {
            if (k < parms->items().size()) own = &resolve(parms->items()[k]);
        } else if (parms && parms->is_dictionary()) {
            // A dictionary belongs to a lone filter, or to the one filter of
            // a chain that takes parameters.
            if (given.size() == 1 || (parms_takers == 1 && takes_parms(name))) own = parms;
        }
        const bool dictionary = own && own->is_dictionary();
        coding.parms.push_back(dictionary ? *own : pdf_object());
        coding.decoding.push_back(dictionary ? decoding_of(resolve, *own) : filter_parms{});
        coding.filters.push_back(std::move(name));
    }
}

void read_stream_coding(reader_state& state, const pdf_object& stream, stream_coding& coding) {
    read_stream_coding(
        stream, [&](const pdf_object& value) -> const pdf_object& { return resolved(state, value); }, coding);
}

std::string refused_filter(const stream_coding& coding, const std::vector<std::string>* allowed) {
    for (std::size_t k = 0; k < coding.filters.size(); ++k) {
        const std::string& name = coding.filters[k];
        const bool listed =
            !allowed || std::any_of(allowed->begin(), allowed->end(),
                                    [&](const std::string& f) { return base::same_text(f, name); });
        // An empty name (a lone "/") is refused by its spelling, as an
        // empty answer means every filter can be undone.
        if (!listed || !decodable_filter(name)) return name.empty() ? std::string("/") : name;
        // Parameters no decoder takes would turn the data into other bytes.
        if (const std::string why = takes_parms(name) ? refused_parms(coding.decoding[k]) : std::string();
            !why.empty())
            return name + " with " + why;
    }
    return {};
}

opened_stream decode_stream(std::string_view data, const stream_coding& coding, std::size_t max_size) {
    opened_stream out;
    const std::size_t cap = base::limits::max_decoded_stream;
    max_size = std::min(max_size, cap);
    out.refused = refused_filter(coding);
    if (!out.refused.empty()) {
        out.ok = false;
        out.error = out.refused + " is an unsupported Filter";
        return out;
    }
    if (coding.filters.empty()) {
        out.cut = data.size() > max_size;
        out.ok = !out.cut;
        out.bytes.assign(data.substr(0, max_size));
        return out;
    }
    const auto note = [&](std::string why) {
        if (out.ok) out.error = std::move(why);
        out.ok = false;
    };
    std::string_view in = data;
    for (std::size_t k = 0; k < coding.filters.size(); ++k) {
        const std::string& name = coding.filters[k];
        const filter_parms& parms = coding.decoding[k];
        // Only the last filter's bytes are asked for; the ones before it
        // are what it reads.
        const std::size_t limit = k + 1 == coding.filters.size() ? max_size : cap;
        const bool lzw = base::same_text(name, "LZWDecode");
        decode_result step = lzw ? lzw_decode(in, limit, parms.early_change) : *decode_named(in, name, limit);
        // A damaged stream keeps what could be decoded, as PDF readers show it.
        if (step.stopped) out.cut = true;
        if (!step.ok && !step.stopped) out.damaged = true;
        if (!step.ok) note(std::move(step.error));
        if (takes_parms(name) && parms.predictor != 1) {
            decode_result undone = undo_predictor(step.bytes, parms);
            if (!undone.ok) {
                out.bad_row = true;
                note(std::move(undone.error));
            }
            step.bytes = std::move(undone.bytes);
        }
        out.bytes = std::move(step.bytes);
        in = out.bytes;
    }
    return out;
}

opened_stream open_stream(reader_state& state, const pdf_object& stream, std::string_view data,
                          std::size_t max_size) {
    stream_coding coding;
    read_stream_coding(state, stream, coding);
    return decode_stream(data, coding, max_size);
}

opened_stream open_stream(reader_state& state, std::int64_t number, std::size_t max_size) {
    const std::string_view text = find_object(state, number);
    if (text.empty() || !is_stream_object(state, number)) {
        opened_stream none;
        none.ok = false;
        none.error = "Object " + std::to_string(number) + " is no stream.";
        return none;
    }
    pdf_object own;
    const pdf_object& stream = object_once(state, number, text, own);
    return open_stream(state, stream, get_stream_data(state, text, stream), max_size);
}

}  // namespace orvane::pdf
