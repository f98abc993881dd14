// The index of a file whose cross-reference data cannot be followed, rebuilt
// from the object headers as qpdf, poppler and MuPDF rebuild it: every
// "N G obj" of the file, the last of each number standing for it.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf::detail {

namespace {

// The part of an object text before its stream data, where its dictionary's
// /Type stands: up to the "stream" keyword after the dictionary's value,
// never the first bytes that spell it ("(upstream)" before /Type).
std::string_view head_of(std::string_view text) { return text.substr(0, value_head_end(text)); }

// Whether the object `number` is a dictionary whose /Type is the name
// `type`, as its parsed value gives it (escapes decoded: /Obj#53tm is an
// /ObjStm). Only an object whose head holds the name's letters, or a "#"
// that may spell them, is parsed to tell: the scan parses no other.
bool is_type(reader_state& state, std::int64_t number, std::string_view type) {
    const std::string_view head = head_of(find_object(state, number));
    if (!may_hold_name(head, type)) return false;
    const pdf_object* value = cached_object(state, number).get("Type");
    return value && value->is_name(type);
}

// The last trailer dictionary of the file whose /Root the index holds,
// outside stream data: an attached PDF's trailer is data.
bool trailer_by_keyword(reader_state& state, const std::vector<data_span>& stream_data) {
    const std::string_view mb = state.mb;
    for (std::int64_t end = 0;;) {
        const std::int64_t at = string_search_rev(mb, "trailer", end);
        if (at < 0) return false;
        const std::size_t open = skip_white_space(mb, static_cast<std::size_t>(at) + 7);
        if (open + 1 < mb.size() && mb[open] == '<' && mb[open + 1] == '<' &&
            !in_stream_data(stream_data, static_cast<std::size_t>(at))) {
            const std::string_view dictionary = mb.substr(open, value_end(mb, open) - open);
            if (trailer_root_found(state, pdf_object::parse(dictionary))) {
                state.trailer_object.assign(dictionary);
                return true;
            }
        }
        // An end of 0 would mean the whole file again.
        if (at < 2) return false;
        end = at - 1;
    }
}

}  // namespace

bool trailer_root_found(reader_state& state, const pdf_object& trailer) {
    const pdf_object* root = trailer.get("Root");
    return root && root->is_reference() && !find_object(state, root->ref_number()).empty();
}

std::int64_t obj_keyword(std::string_view mb, std::int64_t from) {
    // Every "obj" is a candidate: a value may follow the keyword with no
    // white space ("obj[", "obj<<", "obj(", "obj/"), and header_before
    // tells a header's keyword from the "obj" of an "endobj" or a name.
    return string_search_nodelimit(mb, "obj", from);
}

std::optional<std::size_t> header_before(std::string_view mb, std::size_t keyword) {
    const auto digit = [&](std::size_t k) { return mb[k] >= '0' && mb[k] <= '9'; };
    const auto blank = [&](std::size_t k) { return is_pdf_white_space(static_cast<unsigned char>(mb[k])); };
    // Back over "N G " before the keyword.
    std::size_t k = keyword;
    while (k > 0 && blank(k - 1)) --k;
    std::size_t digits = 0;
    while (k > 0 && digit(k - 1)) --k, ++digits;
    if (digits == 0 || k == 0 || !blank(k - 1)) return std::nullopt;
    while (k > 0 && blank(k - 1)) --k;
    digits = 0;
    while (k > 0 && digit(k - 1)) --k, ++digits;
    if (digits == 0) return std::nullopt;
    if (k > 0 && !blank(k - 1) && !is_pdf_delimiter(static_cast<unsigned char>(mb[k - 1])))
        return std::nullopt;
    if (!read_object_header(mb, k)) return std::nullopt;
    return k;
}

std::optional<std::size_t> next_object_header(std::string_view mb, std::size_t from, std::size_t to) {
    to = std::min(to, mb.size());
    // A "j" is rare in the text of an object: its absence, found by memchr,
    // answers for most objects of a file at once.
    if (from >= to || !std::memchr(mb.data() + from, 'j', to - from)) return std::nullopt;
    // The search stays within the bytes asked about.
    const std::string_view within = mb.substr(0, to);
    for (std::int64_t at = obj_keyword(within, static_cast<std::int64_t>(from)); at >= 0;
         at = obj_keyword(within, at + 1)) {
        const auto start = header_before(mb, static_cast<std::size_t>(at));
        if (start && *start >= from) return start;
    }
    return std::nullopt;
}

namespace {

// Whether data measured by their /Length end at `after`: their "endstream"
// stands there, or the object's "endobj" where a writer left "endstream"
// out (as the lookup of such a stream reads it).
bool ends_data(std::string_view mb, std::size_t after) {
    return keyword_at(mb, after, "endstream") || keyword_at(mb, after, "endobj");
}

// Every object header of the file, stream data not stepped over, learnt
// once where a stream's /Length refers to an object: the objects such a
// length may be, before its stream or after it.
class length_objects {
public:
    explicit length_objects(std::string_view mb) : mb_(mb) {}

    // The value of the object `number` that ends the data beginning at
    // `data` where "endstream" follows them, of the last of its headers
    // that does (an attached file may hold one of the same number).
    // `stated` learns the value of its last header that holds a length,
    // whether or not the data end there.
    std::optional<std::int64_t> length_at(std::int64_t number, std::size_t data,
                                          std::optional<std::int64_t>& stated) {
        if (!learnt_) learn();
        const auto found = std::lower_bound(
            headers_.begin(), headers_.end(), number,
            [](const std::pair<std::int64_t, std::size_t>& h, std::int64_t n) { return h.first < n; });
        // A few tries a number: a file that names one object from every
        // stream, written again and again, stays linear.
        constexpr int most_tries = 16;
        auto last = found;
        while (last != headers_.end() && last->first == number) ++last;
        int tries = 0;
        for (auto h = last; h != found && tries < most_tries; ++tries) {
            --h;
            const auto header = read_object_header(mb_, h->second);
            if (!header) continue;
            const std::size_t value = skip_white_space(mb_, header->body);
            const auto bytes = as_integer(mb_.substr(value, token_end(mb_, value) - value));
            if (bytes && *bytes >= 0 && !stated) stated = bytes;
            if (bytes && *bytes >= 0 && static_cast<std::uint64_t>(*bytes) <= mb_.size() - data &&
                ends_data(mb_, skip_white_space(mb_, data + static_cast<std::size_t>(*bytes))))
                return bytes;
        }
        return std::nullopt;
    }

private:
    void learn() {
        learnt_ = true;
        for (std::int64_t at = obj_keyword(mb_, 0); at >= 0; at = obj_keyword(mb_, at + 1))
            if (const auto start = header_before(mb_, static_cast<std::size_t>(at)))
                headers_.emplace_back(read_object_header(mb_, *start)->number, *start);
        std::stable_sort(headers_.begin(), headers_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    std::string_view mb_;
    bool learnt_ = false;
    std::vector<std::pair<std::int64_t, std::size_t>> headers_;  // number, offset; by number, then file order
};

// Where a stream's data end, and where the scan goes on after them.
struct data_extent {
    std::size_t end = 0, resume = 0;
};

// How far from the object's "endobj" a /Length may end the data and still
// be taken for a count a few bytes off (a line end counted or not, an
// escape miscounted); a length further off tells nothing of where the data
// end (an embedded file's "endobj" may stand anywhere in them).
constexpr std::size_t length_slack = 32;

// Where the data beginning at `data`, stated to be `length` bytes, end
// when no "endstream" stands between them and the first "endobj" after
// them and the length ends them within length_slack of it: before that
// "endobj" and the line end that leads to it, the scan resuming at it.
std::optional<data_extent> unended_data_end(std::string_view mb, std::size_t data, std::int64_t length) {
    const std::int64_t endobj = string_search(mb, "endobj", static_cast<std::int64_t>(data));
    if (endobj < 0) return std::nullopt;
    const auto at = static_cast<std::size_t>(endobj);
    const std::uint64_t stated_end = static_cast<std::uint64_t>(data) + static_cast<std::uint64_t>(length);
    const std::uint64_t off = stated_end > at ? stated_end - at : at - stated_end;
    if (off > length_slack) return std::nullopt;
    if (mb.substr(data, at - data).find("endstream") != std::string_view::npos) return std::nullopt;
    std::size_t end = at;
    if (end > data && mb[end - 1] == '\n') --end;
    if (end > data && mb[end - 1] == '\r') --end;
    return data_extent{end, at};
}

// Where the data of a stream whose "stream" keyword stands at `keyword`
// end: /Length bytes on when "endstream" follows them there (an indirect
// /Length read from its object, wherever it stands), or "endobj" where
// "endstream" was left out, else at the "endstream" that closes the
// object. The scan resumes past that "endstream", or at that "endobj", so
// a stream without its keyword never swallows the objects after it.
// `dictionary` is the text that holds the stream's dictionary. nullopt
// when no dictionary comes before the keyword or no end after it.
std::optional<data_extent> stream_data_end(std::string_view mb, std::size_t keyword,
                                           std::string_view dictionary, length_objects& lengths) {
    std::size_t before = keyword;
    while (before > 0 && is_pdf_white_space(static_cast<unsigned char>(mb[before - 1]))) --before;
    if (before < 2 || mb[before - 1] != '>' || mb[before - 2] != '>') return std::nullopt;
    std::size_t data = keyword + 6;
    if (data < mb.size() && mb[data] == '\r') ++data;
    if (data < mb.size() && mb[data] == '\n') ++data;
    const auto length = dict_value(dictionary, "Length");
    std::optional<std::int64_t> bytes = length ? as_integer(*length) : std::nullopt;
    std::optional<std::int64_t> stated = bytes;
    // The first "endstream" that closes an object may be that of a PDF the
    // data hold: only the length tells where they end.
    if (!bytes && length)
        if (const auto ref = as_reference(*length)) bytes = lengths.length_at(ref->number, data, stated);
    if (bytes && *bytes >= 0 && static_cast<std::uint64_t>(*bytes) <= mb.size() - data) {
        const std::size_t after = skip_white_space(mb, data + static_cast<std::size_t>(*bytes));
        if (keyword_at(mb, after, "endstream")) return data_extent{after, after + 9};
        if (keyword_at(mb, after, "endobj"))
            return data_extent{data + static_cast<std::size_t>(*bytes), after};
    }
    // A length a few bytes off over data whose writer left "endstream" out
    // (a length too long passes the "endobj", one too short stops before
    // it): the data end at the object's "endobj", where no "endstream"
    // comes before it, so the scan finds the objects after it, as qpdf
    // reads such a file.
    if (stated && *stated >= 0)
        if (const auto end = unended_data_end(mb, data, *stated)) return end;
    const std::size_t end = closing_endstream(mb, data);
    if (end == std::string_view::npos) return std::nullopt;
    return data_extent{end, end + 9};
}

}  // namespace

bool in_stream_data(const std::vector<data_span>& spans, std::size_t offset) {
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), offset,
                         [](std::size_t at, const data_span& span) { return at < span.begin; });
    return after != spans.begin() && offset < std::prev(after)->end;
}

std::vector<object_header_at> scan_object_headers(std::string_view mb, std::vector<data_span>* stream_data) {
    std::vector<object_header_at> headers;
    // Stream data are stepped over: an embedded file or a font may hold
    // bytes that read as headers, and are no objects of this file.
    std::int64_t obj = obj_keyword(mb, 0);
    std::int64_t keyword = string_search(mb, "stream", 0);
    // Where the value of the last header found begins; each stream reads
    // its dictionary from there once, so the scan stays linear.
    std::size_t body = std::string_view::npos;
    length_objects lengths(mb);
    // Streams after the last header are learnt too, where they are asked for.
    while (obj >= 0 || (stream_data && keyword >= 0)) {
        if (keyword >= 0 && (obj < 0 || keyword < obj)) {
            const auto at = static_cast<std::size_t>(keyword);
            const std::string_view dictionary = body < at ? mb.substr(body, at - body) : std::string_view{};
            body = std::string_view::npos;
            if (const auto end = stream_data_end(mb, at, dictionary, lengths)) {
                if (stream_data) stream_data->push_back({at + 6, end->end});
                obj = obj_keyword(mb, static_cast<std::int64_t>(end->resume));
                keyword = string_search(mb, "stream", static_cast<std::int64_t>(end->resume));
            } else {
                keyword = string_search(mb, "stream", keyword + 1);
            }
            continue;
        }
        if (const auto start = header_before(mb, static_cast<std::size_t>(obj))) {
            const auto header = read_object_header(mb, *start);
            headers.push_back({header->number, header->generation, static_cast<std::int64_t>(*start)});
            body = header->body;
        }
        obj = obj_keyword(mb, obj + 1);
    }
    return headers;
}

namespace {

// Records the objects a scan found whose numbers the index does not hold:
// the last header of each number, and the objects of the object streams
// among them. Notes the cross-reference streams among them, newest first,
// for a file whose trailer is lost.
void index_scanned_objects(reader_state& state, const std::vector<object_header_at>& headers,
                           std::vector<std::int64_t>& xref_streams) {
    state.xref_rebuilt = true;
    const std::size_t first = state.entries.size();
    // The newest revision of an object stands last in the file: recorded
    // first, it is the one the index keeps.
    state.entries.reserve(first + headers.size());
    std::int64_t highest = 0;
    for (const auto& h : headers) highest = std::max(highest, h.number);
    state.index.reserve(headers.size(), highest);
    const bool listed = state.headers_indexed;
    for (auto h = headers.rbegin(); h != headers.rend(); ++h) {
        if (h->number <= 0) continue;
        record_row(state, h->number, 'n', h->offset, h->generation, false);
        if (!listed) state.header_offsets.emplace(h->number, h->offset);
    }
    // Every later lookup of a misplaced header finds it in this scan's list.
    state.headers_indexed = true;
    state.object_start.assign(state.entries.size(), 0);
    state.object_length.assign(state.entries.size(), 0);
    state.object_long_ends.clear();

    // The objects kept in object streams, where the file holds no header
    // of their own.
    const std::size_t direct = state.entries.size();
    const std::size_t first_stream = state.cobjects.size();
    std::unordered_set<std::int64_t> unpacked(state.cobjects.begin(), state.cobjects.end());
    for (std::size_t k = first; k < direct; ++k) {
        const std::int64_t number = state.entries[k].number;
        if (is_type(state, number, "ObjStm") && unpacked.insert(number).second)
            state.cobjects.push_back(number);
        else if (find_object(state, number).empty())
            note_cut_object_stream(state, number,
                                   state.mb.view().substr(static_cast<std::size_t>(
                                       std::min<std::int64_t>(state.entries[k].loc, state.mb.size()))));
        if (is_type(state, number, "XRef")) xref_streams.push_back(number);
    }
    unpack_object_streams(state, first_stream);
    // The newest copy of a number stands for it, a packed one too: the one
    // furthest into the file, a packed object standing where its stream
    // does, as an update that packs objects anew writes them after the old.
    const auto where = [&](const xref_entry& e) -> std::int64_t {
        if (e.type != 'c') return e.loc;
        const auto stream = state.index.find(e.loc);
        return stream ? state.entries[*stream].loc : -1;
    };
    for (const auto& [at, position] : state.cob_index) {
        const auto row = state.index.find(at.second);
        const auto stream = state.index.find(at.first);
        if (!row || !stream) {
            record_row(state, at.second, 'c', at.first, 0, false);
        } else if (const xref_entry& held = state.entries[*row];
                   *row >= first && !(held.type == 'c' && held.loc == at.first) &&
                   state.entries[*stream].loc > where(held)) {
            state.entries[*row] = {at.second, at.first, 0, 'c'};
        }
    }
}

}  // namespace

bool add_scanned_objects(reader_state& state) {
    const std::vector<object_header_at> headers = scan_object_headers(state.mb);
    if (headers.empty()) return false;
    std::vector<std::int64_t> xref_streams;
    index_scanned_objects(state, headers, xref_streams);
    return true;
}

bool rebuild_index(reader_state& state) {
    std::vector<data_span> stream_data;
    const std::vector<object_header_at> headers = scan_object_headers(state.mb, &stream_data);
    if (headers.empty()) return false;
    clear_index(state);
    state.last_obj = 0;
    state.trailer_object.clear();
    state.trailer_lost = false;
    std::vector<std::int64_t> xref_streams;
    index_scanned_objects(state, headers, xref_streams);

    if (trailer_by_keyword(state, stream_data)) return true;
    // Else the newest cross-reference stream's dictionary, or the catalog.
    for (const std::int64_t number : xref_streams) {
        if (trailer_root_found(state, cached_object(state, number))) {
            state.trailer_object.assign(find_object(state, number));
            return true;
        }
    }
    for (std::size_t k = 0; k < state.entries.size(); ++k) {
        const std::int64_t number = state.entries[k].number;
        if (number <= 0 || !is_type(state, number, "Catalog")) continue;
        state.trailer_object =
            "<< /Root " + pdf_object::reference_to(number, state.entries[k].generation).write() + " >>";
        state.trailer_lost = true;
        return true;
    }
    return false;
}

}  // namespace orvane::pdf::detail
