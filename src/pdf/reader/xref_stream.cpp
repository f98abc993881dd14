// Cross-reference streams (rows of fixed-width big-endian fields, usually
// Flate-compressed with a PNG predictor) and the object streams they name.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "base/text_compare.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/stream_coding.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader/xref_sections.h"
#include "pdf/reference_map.h"

namespace orvane::pdf::detail {

namespace {

constexpr std::string_view not_standard = "Not a standard PDF file.";

struct stream_object {
    std::string_view text;  // header to "endobj" (or the end of the file)
    std::string_view dict;
    std::string_view data;  // the raw (encoded) stream data
};

// Cuts a stream object at `offset`: its dictionary and its data, measured by
// a direct /Length when "endstream" follows it, or else up to "endstream"
// less the end of line before it. `length_hint` is a resolved indirect length.
std::optional<stream_object> cut_stream_object(std::string_view mb, std::size_t offset,
                                               std::optional<std::int64_t> length_hint = std::nullopt) {
    const auto header = read_object_header(mb, offset);
    if (!header) return std::nullopt;
    const std::size_t open = skip_white_space(mb, header->body);
    if (open + 1 >= mb.size() || mb[open] != '<' || mb[open + 1] != '<') return std::nullopt;
    const std::string_view rest = mb.substr(offset);
    const auto extent = find_stream_extent(rest, length_hint);
    if (!extent) return std::nullopt;
    stream_object s;
    s.dict = dictionary_of(rest);
    s.data = rest.substr(extent->data, extent->data_end - extent->data);
    const std::int64_t endobj = string_search(rest, "endobj", static_cast<std::int64_t>(extent->data_end));
    s.text = rest.substr(0, endobj < 0 ? rest.size() : static_cast<std::size_t>(endobj) + 6);
    return s;
}

// What the object streams of the file may still inflate to, together.
std::uint64_t inflation_budget(const reader_state& state) {
    const std::uint64_t whole = base::limits::object_stream_inflation(state.mb.size());
    return whole > state.inflated_bytes ? whole - state.inflated_bytes : 0;
}

std::uint64_t big_endian(const unsigned char* bytes, std::int64_t width) {
    std::uint64_t value = 0;
    for (std::int64_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Whether the value that starts at `value` of `t`, the first bytes of a
// stream's data, ends at `end` whatever bytes follow: it ends before the
// data do, is no "(" that never closed (a string that runs on past them),
// and only blanks follow it. A value that may run on is read further.
bool ends_within(std::string_view t, std::size_t value, std::size_t end) {
    if (end >= t.size() || (t[value] == '(' && end == value + 1)) return false;
    for (std::size_t k = end; k < t.size(); ++k)
        if (!is_pdf_white_space(static_cast<unsigned char>(t[k]))) return false;
    return true;
}

// The (number, offset) pairs that begin an object stream's inflated
// `header`, as far as they run, up to `n` of them. Where the header is
// `cut` (its inflated bytes end inside the pairs), a number its end
// touches may have lost digits, and is left out.
std::vector<std::pair<std::int64_t, std::int64_t>> stream_pairs(std::string_view header, std::int64_t n,
                                                                bool cut = false) {
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    value_reader values(header);
    std::size_t pos = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        const std::size_t a = skip_white_space(header, pos);
        const std::size_t a_end = values.value_end(a);
        const std::size_t b = skip_white_space(header, a_end);
        const std::size_t b_end = values.value_end(b);
        const auto number = as_integer(header.substr(a, a_end - a));
        const auto off = as_integer(header.substr(b, b_end - b));
        if (!number || !off || *off < 0 || (cut && b_end >= header.size())) break;
        pairs.emplace_back(*number, *off);
        pos = b_end;
    }
    return pairs;
}

// The pairs an object stream's inflated data `t` begin with: the /N pairs
// its count gives (`given` of them: none where the data hold fewer), then
// any more that stand before /First, whose objects no reader gives but
// whose offsets end the objects before them. Sound where the data hold
// just the /N pairs and blanks before /First.
struct listed_objects {
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;  // number, offset
    std::size_t given = 0;
    bool sound = false;
};

listed_objects read_header(std::string_view t, std::int64_t n, std::int64_t first) {
    listed_objects listed;
    value_reader values(t);
    std::size_t pos = 0;
    const auto next_pair = [&](std::string_view within) {
        const std::size_t a = skip_white_space(within, pos);
        const std::size_t a_end = a < within.size() ? values.value_end(a) : a;
        const std::size_t b = skip_white_space(within, std::min(a_end, within.size()));
        const std::size_t b_end = b < within.size() ? values.value_end(b) : b;
        if (b_end > within.size()) return false;
        const auto number = as_integer(within.substr(a, a_end - a));
        const auto off = as_integer(within.substr(b, b_end - b));
        if (!number || !off || *off < 0) return false;
        listed.pairs.emplace_back(*number, *off);
        pos = b_end;
        return true;
    };
    while (static_cast<std::int64_t>(listed.pairs.size()) < n && next_pair(t)) {
    }
    // A count past the pairs the data hold is no count of them: as the
    // other readers read it, none of the objects is read.
    if (static_cast<std::int64_t>(listed.pairs.size()) < n) return listed;
    listed.given = listed.pairs.size();
    const std::string_view header =
        t.substr(0, std::min<std::uint64_t>(static_cast<std::uint64_t>(first), t.size()));
    listed.sound = pos <= header.size();
    if (listed.sound && skip_white_space(header, pos) < header.size()) {
        listed.sound = false;
        // The pairs past the count are read on, for where they end the
        // objects before them.
        while (skip_white_space(header, pos) < header.size() && next_pair(header)) {
        }
    }
    return listed;
}

// Whether an object's bytes in its stream, up to where the next object
// begins, hold one value and blanks: a value that stops short of them (a
// name cut from a dictionary's start) or runs past them is no object of
// the stream but a piece of damage. At an `open_end` (data that damage
// ended) only a dictionary or array that closes stands whole.
bool fills_its_slot(std::string_view slot, bool open_end) {
    const std::size_t start = skip_white_space(slot, 0);
    if (start >= slot.size()) return false;
    std::size_t end = 0;
    if (slot[start] == '[' || slot.compare(start, 2, "<<") == 0) {
        const auto no_reference = [](const reference_at&) {};
        const auto ends = reference_scan::read_sound_value(slot, start, no_reference);
        if (!ends) return false;
        end = *ends;
    } else {
        // What ends the data that damage ended may be a number cut short.
        if (open_end) return false;
        value_reader values(slot);
        end = values.value_end(start);
        if (end > slot.size() ||
            pdf_object::parse(slot.substr(start, end - start)).kind() == object_kind::other)
            return false;
    }
    return skip_white_space(slot, end) >= slot.size();
}

// Gives the objects of the object stream `stream_number` that stand in its
// inflated data `t` as its header says, each text to the next offset (the
// last to `last_end` where the data were inflated no further than its
// value). Data that end at damage (`damaged`: they fail their check or
// stop short, `cut` by the file's end) give those that stand whole before
// it, as the other readers take them. Where an object is not given the
// stream is noted spoilt: a page that draws such an object is refused
// naming the stream.
void give_objects(reader_state& state, std::int64_t stream_number, std::string_view t, std::int64_t n,
                  std::int64_t first, std::optional<std::size_t> last_end, bool damaged, bool cut) {
    const listed_objects header = read_header(t, n, first);
    std::vector<bool> given(header.pairs.size(), false);
    bool read_whole = header.sound && !damaged;
    if (static_cast<std::uint64_t>(first) <= t.size()) {
        for (std::size_t k = 0; k < header.given; ++k) {
            const auto offset = static_cast<std::uint64_t>(header.pairs[k].second);
            const std::uint64_t begin = static_cast<std::uint64_t>(first) + offset;
            // Offsets rise: an object at an offset that does not lies
            // where another does, and neither can be told apart.
            const bool rises = (k == 0 || header.pairs[k - 1].second < header.pairs[k].second) &&
                               (k + 1 == header.pairs.size() ||
                                static_cast<std::uint64_t>(header.pairs[k + 1].second) > offset);
            // Each object runs up to the next one; the last to the end
            // of the data, or of its value where they were inflated no
            // further.
            std::uint64_t end = t.size();
            if (k + 1 < header.pairs.size())
                end = static_cast<std::uint64_t>(first) + header.pairs[k + 1].second;
            else if (last_end)
                end = *last_end;
            if (!rises || begin >= end || end > t.size() ||
                !fills_its_slot(
                    t.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)),
                    damaged && k + 1 == header.pairs.size()))
                continue;
            given[k] = true;
            // Made at its length, in one allocation.
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, header.pairs[k].first);
            constexpr std::string_view obj = " 0 obj\r", endobj = "\rendobj";
            const std::string_view body =
                t.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
            std::string text;
            text.reserve(static_cast<std::size_t>(written.ptr - digits) + obj.size() + body.size() +
                         endobj.size());
            text.append(digits, written.ptr).append(obj).append(body).append(endobj);
            if (auto once = with_each_key_once(text)) text = std::move(*once);
            // A stream's objects come in the order of their numbers, mostly,
            // and the streams in the order of theirs: placed at the end.
            state.cob_index.emplace_hint(state.cob_index.end(),
                                         std::make_pair(stream_number, header.pairs[k].first),
                                         state.cob_nos.size());
            state.cob_nos.push_back(header.pairs[k].first);
            state.cob_obj.push_back(std::move(text));
        }
    }
    for (std::size_t k = 0; k < header.pairs.size(); ++k) {
        if (given[k]) continue;
        read_whole = false;
        // Named by the stream where the table that placed it is lost.
        if (header.pairs[k].first > 0) state.spoilt_objects.emplace(header.pairs[k].first, stream_number);
    }
    // What a stream that does not read whole lacks is lost with it: a
    // page that draws such an object is refused naming the stream.
    if (!read_whole) state.spoilt_streams.emplace(stream_number, cut);
}

// The objects of an object stream whose data the file's end cut (`data`,
// to the end of the file) that stand whole in what inflates of them.
void give_cut_objects(reader_state& state, std::int64_t number, std::string_view data,
                      const stream_coding& coding, std::int64_t n, std::int64_t first) {
    if (n < 0 || first < 0) {
        state.spoilt_streams.emplace(number, true);
        return;
    }
    const std::uint64_t budget = inflation_budget(state);
    const opened_stream inflated = decode_stream(
        data, coding,
        static_cast<std::size_t>(std::min<std::uint64_t>(budget, base::limits::max_decoded_stream)));
    state.inflated_bytes += inflated.bytes.size();
    give_objects(state, number, inflated.bytes, n, first, std::nullopt, true, true);
}

// The raw data of a stream object whose "endstream" cannot be found (the
// file's end cut them): from its "stream" keyword's line end to the end
// of the text; empty where the text holds no such keyword.
std::string_view data_to_the_end(std::string_view whole) {
    const std::size_t keyword = value_head_end(whole);
    if (!keyword_at(whole, keyword, "stream")) return {};
    std::size_t data = keyword + 6;
    if (data < whole.size() && whole[data] == '\r') ++data;
    if (data < whole.size() && whole[data] == '\n') ++data;
    return whole.substr(std::min(data, whole.size()));
}

// Whether each row in use of a cross-reference stream leads to its object:
// an offset to the "N G obj" of its number, a packed row to an object
// stream (where a row of the same section places it) at an index within
// its /N. Rows are checked as they are read, and of the packed ones only
// the highest index asked of each stream is kept: a raw table of millions
// of rows is never held.
class row_check {
public:
    explicit row_check(std::string_view mb) : mb_(mb) {}

    void take(const xref_stream_row& row) {
        if (!sound_) return;
        if (row.type == 1 && !header_of(row.field2, row.number)) sound_ = false;
        if (row.type != 2) return;
        std::uint64_t& top = highest_.try_emplace(row.field2, 0).first->second;
        top = std::max(top, row.field3);
    }

    // `placed` gives the offset the section's own rows give an object, if
    // they place it.
    bool sound(const std::function<std::optional<std::uint64_t>(std::int64_t)>& placed) const {
        if (!sound_) return false;
        for (const auto& [stream, top] : highest_) {
            // A stream an older section places is not read here.
            const auto at = stream > INT64_MAX ? std::nullopt : placed(static_cast<std::int64_t>(stream));
            if (!at) continue;
            const auto header = header_of(*at, static_cast<std::int64_t>(stream));
            if (!header) return false;
            const std::size_t open = skip_white_space(mb_, header->body);
            if (mb_.compare(open, 2, "<<") != 0) return false;
            const auto n = dict_value(mb_.substr(open, value_end(mb_, open) - open), "N");
            // An object with no count is no object stream.
            if (!n) return false;
            // A count given by reference is not read here.
            const auto count = as_integer(*n);
            if (count && top >= static_cast<std::uint64_t>(std::max<std::int64_t>(*count, 0))) return false;
        }
        return true;
    }

private:
    std::optional<object_header> header_of(std::uint64_t at, std::int64_t number) const {
        if (at >= mb_.size()) return std::nullopt;
        auto header = read_object_header(mb_, static_cast<std::size_t>(at));
        if (!header || header->number != number) return std::nullopt;
        return header;
    }

    std::string_view mb_;
    bool sound_ = true;
    std::unordered_map<std::uint64_t, std::uint64_t> highest_;  // stream, the highest index asked of it
};

}  // namespace

section_result read_stream_section(reader_state& state, std::int64_t offset, bool newest,
                                   base::user_port& user) {
    section_result result;
    const std::string_view mb = state.mb;
    const auto s = offset >= 0 && offset < static_cast<std::int64_t>(mb.size())
                       ? cut_stream_object(mb, static_cast<std::size_t>(offset))
                       : std::nullopt;
    // The dictionary is read as a value, with no reference followed: there
    // is no index yet to follow one through.
    const pdf_object dict = s ? parse_object_text(s->text).value : pdf_object();
    const pdf_object* type = dict.is_dictionary() ? dict.get("Type") : nullptr;
    if (!type || !type->is_name() || !base::same_text(type->name_text(), "XRef")) {
        user.message(not_standard);
        result.ok = false;
        return result;
    }
    if (newest) state.trailer_object.assign(s->text);
    if (const pdf_object* prev = dict.get("Prev")) result.prev = prev->as_int().value_or(-1);

    std::unordered_set<std::int64_t> named(state.cobjects.begin(), state.cobjects.end());
    // Rows with no check at all are checked against the body as they are
    // read.
    const bool unchecked = !dict.get("Filter");
    row_check check(mb);
    const std::size_t entries_before = state.entries.size();
    const xref_stream_decoding decoded = decode_xref_stream(dict, s->data, [&](const xref_stream_row& row) {
        const auto loc = static_cast<std::int64_t>(std::min<std::uint64_t>(row.field2, INT64_MAX));
        // Types above 2 are reserved: such a row refers to nothing.
        const char kind = row.type == 1 ? 'n' : row.type == 2 ? 'c' : 'f';
        record_row(state, row.number, kind, loc, 0, true);
        if (kind == 'c' && named.insert(loc).second) state.cobjects.push_back(loc);
        if (unchecked) check.take(row);
    });
    // Rows that stop short, or fail their check, may give wrong offsets
    // or lack the objects after them: the file is read from its objects.
    if (!decoded.damage.empty()) result.damaged = true;
    // A row tag no predictor takes ends the rows before the data's check
    // is reached: a byte spoilt in transit reads so, its rows before the
    // tag garbled. Such rows, read again to be checked (this is rare), and
    // rows with no check at all are checked against the body; rows that
    // lead nowhere are damage, and the file is read from its objects, as
    // MuPDF reads it.
    const bool bad_tag = decoded.fault == xref_stream_fault::bad_row_tag;
    if (bad_tag && !unchecked)
        decode_xref_stream(dict, s->data, [&](const xref_stream_row& row) { check.take(row); });
    const auto placed_here = [&](std::int64_t number) -> std::optional<std::uint64_t> {
        const auto found = state.index.find(number);
        if (!found || *found < entries_before || state.entries[*found].type != 'n') return std::nullopt;
        return static_cast<std::uint64_t>(state.entries[*found].loc);
    };
    if ((bad_tag || unchecked) && !check.sound(placed_here)) result.damaged = true;
    if (decoded.fault == xref_stream_fault::no_widths || decoded.fault == xref_stream_fault::bad_widths) {
        user.message(not_standard);
        result.ok = false;
    } else if (decoded.fault == xref_stream_fault::bad_row_tag) {
        // The rows before it stand; the chain goes on.
        user.message("Error in Row " + std::to_string(decoded.row));
    }
    return result;
}

void note_cut_object_stream(reader_state& state, std::int64_t number, std::string_view text) {
    const auto header = read_object_header(text, 0);
    if (!header) return;
    const std::size_t open = skip_white_space(text, header->body);
    if (open + 1 >= text.size() || text[open] != '<' || text[open + 1] != '<') return;
    const std::string_view data = data_to_the_end(text);
    if (data.empty()) return;
    // Only its own entries are read: what they refer to may be cut too.
    const pdf_object dict = pdf_object::parse(text.substr(open, value_end(text, open) - open));
    const pdf_object* type = dict.get("Type");
    if (!type || !type->is_name("ObjStm")) return;
    stream_coding coding;
    read_stream_coding(
        dict, [](const pdf_object& value) -> const pdf_object& { return value; }, coding);
    const auto count_entry = [&](std::string_view key) -> std::int64_t {
        const pdf_object* value = dict.get(key);
        return value ? value->as_int().value_or(-1) : -1;
    };
    give_cut_objects(state, number, data, coding, count_entry("N"), count_entry("First"));
}

void unpack_object_streams(reader_state& state, std::size_t first) {
    for (std::size_t listed = first; listed < state.cobjects.size(); ++listed) {
        const std::int64_t stream_number = state.cobjects[listed];
        const auto found = state.index.find(stream_number);
        if (!found) continue;
        const xref_entry& entry = state.entries[*found];
        if (entry.type != 'n') continue;
        // The header is checked where the index says it is (or nearby).
        const std::string_view whole = find_object(state, stream_number);
        if (whole.empty()) continue;
        std::optional<std::int64_t> length;
        pdf_object own, own_length;
        const pdf_object& dict = object_once(state, stream_number, whole, own);
        if (const auto ref = reference_of(dict.get("Length")))
            length = object_once(state, ref->number, own_length).as_int();
        // Cut within the object's own text, so a damaged stream cannot send
        // the search for "endstream" through the rest of the file.
        const auto s = cut_stream_object(whole, 0, length);
        // References are followed without keeping what they name: the index
        // is still being filled, and an object it cannot give yet would be
        // kept as null.
        std::deque<pdf_object> looked_up;
        const coding_resolver resolve = [&](const pdf_object& value) -> const pdf_object& {
            if (!value.is_reference()) return value;
            return object_once(state, value.ref_number(), looked_up.emplace_back());
        };
        stream_coding coding;
        read_stream_coding(dict, resolve, coding);
        // A count or an offset the dictionary lacks reads as -1, refused
        // with a negative one.
        const auto count_entry = [&](std::string_view key) -> std::int64_t {
            const pdf_object* value = dict.get(key);
            return value ? resolve(*value).as_int().value_or(-1) : -1;
        };
        const std::int64_t n = count_entry("N"), first = count_entry("First");
        if (!s) {
            // Data with no end: the file's end cut them. What inflates of
            // them gives the objects that stand whole before the cut.
            const std::string_view data = data_to_the_end(whole);
            if (!data.empty()) give_cut_objects(state, stream_number, data, coding, n, first);
            continue;
        }
        // A count or an offset that is missing or negative lists nothing
        // a reader could find: every object the table places there is lost.
        if (n < 0 || first < 0) {
            state.spoilt_streams.emplace(stream_number, false);
            continue;
        }
        // The stream is inflated only as far as its objects reach: a small
        // file's stream may hold gigabytes of blanks after them. First the
        // pairs, with room for the objects of an ordinary stream. Past what
        // the file may inflate to, or one stream may, the file is refused:
        // an object is read whole or not at all.
        constexpr std::size_t room = std::size_t{1} << 16;
        const std::size_t cap = base::limits::max_decoded_stream;
        const std::uint64_t budget = inflation_budget(state);
        const auto bound = static_cast<std::size_t>(std::min<std::uint64_t>(budget, cap));
        std::size_t asked = static_cast<std::size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(first) + room, bound));
        opened_stream inflated = decode_stream(s->data, coding, asked);
        if (!inflated.refused.empty()) continue;
        // Data that stop short of what they hold, or fail their check, are
        // damage: what inflated before it is read as far as it stands whole.
        const auto spoilt = [&](const opened_stream& read) { return !read.ok && !read.cut; };
        if (!spoilt(inflated) && static_cast<std::uint64_t>(first) > inflated.bytes.size() &&
            asked == bound && inflated.cut) {
            state.inflation_refused = true;
            return;
        }
        bool cut_after_last = false;
        std::size_t last_end = 0;
        if (!spoilt(inflated) && static_cast<std::uint64_t>(first) <= inflated.bytes.size()) {
            // The pairs are read as far as they run: a /First that falls
            // short of their end would cut the last offset.
            std::uint64_t last_offset = 0;
            for (const auto& pair : stream_pairs(inflated.bytes, n))
                last_offset = std::max(last_offset, static_cast<std::uint64_t>(pair.second));
            // The last object's own end is where its value ends: inflated on,
            // by growing steps, until it does or the stream does.
            const std::uint64_t reach = static_cast<std::uint64_t>(first) + last_offset;
            if (reach > budget && budget < cap) {
                // An offset far into the data may be damage over a short
                // stream: only data that run on past what the file may
                // inflate to refuse it.
                asked = bound;
                inflated = decode_stream(s->data, coding, asked);
                if (inflated.cut) {
                    state.inflation_refused = true;
                    return;
                }
            }
            for (std::uint64_t step = room; inflated.cut; step *= 4) {
                const std::string_view t = inflated.bytes;
                if (reach < t.size()) {
                    const std::size_t value = skip_white_space(t, static_cast<std::size_t>(reach));
                    if (value < t.size() && ends_within(t, value, last_end = value_end(t, value))) {
                        cut_after_last = true;
                        break;
                    }
                }
                const std::uint64_t limit = std::min<std::uint64_t>(reach + step, bound);
                // A step that asks no more than the pairs' first reading did
                // (the last object at the start of a stream's objects) is
                // passed over, not taken for the end of the data.
                if (limit <= asked) {
                    if (asked >= bound) break;
                    continue;
                }
                asked = static_cast<std::size_t>(limit);
                inflated = decode_stream(s->data, coding, asked);
            }
            // Data that run on past the bound with the last object not yet
            // ended: the object cannot be read whole.
            if (!spoilt(inflated) && inflated.cut && !cut_after_last) {
                state.inflation_refused = true;
                return;
            }
        }
        const bool damaged = spoilt(inflated);
        if (inflated.bytes.size() > budget) {
            state.inflation_refused = true;
            return;
        }
        state.inflated_bytes += inflated.bytes.size();
        const std::string_view t = inflated.bytes;
        give_objects(state, stream_number, t, n, first,
                     cut_after_last ? std::optional(last_end) : std::nullopt, damaged, false);
    }
}

}  // namespace orvane::pdf::detail

namespace orvane::pdf {

using detail::big_endian;
using detail::cut_stream_object;

namespace {

// The integers of an array value; nullopt for any other value or item.
std::optional<std::vector<std::int64_t>> integers_of(const pdf_object* value) {
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(value->items().size());
    for (const pdf_object& item : value->items()) {
        const auto n = item.as_int();
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

}  // namespace

xref_stream_decoding decode_xref_stream(const pdf_object& dict, std::string_view encoded,
                                        const std::function<void(const xref_stream_row&)>& on_row) {
    xref_stream_decoding result;
    const auto fail = [&](xref_stream_fault fault) {
        result.fault = fault;
        return result;
    };
    const pdf_object* w = dict.is_dictionary() ? dict.get("W") : nullptr;
    if (!w) return fail(xref_stream_fault::no_widths);
    const auto widths = integers_of(w);
    // Eight bytes hold any offset a file can have; wider fields are damage.
    if (!widths || widths->size() < 3 ||
        std::any_of(widths->begin(), widths->begin() + 3, [](std::int64_t v) { return v < 0 || v > 8; }))
        return fail(xref_stream_fault::bad_widths);
    const std::int64_t w1 = (*widths)[0], w2 = (*widths)[1], w3 = (*widths)[2];
    const std::int64_t width = w1 + w2 + w3;

    // Row numbers: /Index pairs, or 0, 1, 2 ... up to /Size.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    if (const pdf_object* index = dict.get("Index")) {
        const auto numbers = integers_of(index);
        if (!numbers) return fail(xref_stream_fault::no_index);
        for (std::size_t k = 0; k + 1 < numbers->size(); k += 2)
            if ((*numbers)[k] >= 0 && (*numbers)[k + 1] > 0)
                ranges.emplace_back((*numbers)[k], (*numbers)[k + 1]);
    } else {
        const pdf_object* size = dict.get("Size");
        ranges.emplace_back(0, size ? std::max<std::int64_t>(size->as_int().value_or(0), 0) : INT64_MAX);
    }

    // The rows the numbers hold, and one more to tell that the data hold
    // more rows than numbers: a small stream of gigabytes of zeros is
    // decoded no further.
    std::uint64_t numbered = 0;
    for (const auto& r : ranges)
        numbered = r.second > INT64_MAX - static_cast<std::int64_t>(numbered)
                       ? INT64_MAX
                       : numbered + static_cast<std::uint64_t>(r.second);
    const std::uint64_t full_row = static_cast<std::uint64_t>(width) + 1;
    const std::uint64_t needed = numbered >= base::limits::max_decoded_stream / full_row
                                     ? base::limits::max_decoded_stream
                                     : (numbered + 1) * full_row;
    // The coding is the stream's own, direct: a reference in it names an
    // object of the table being read, and stands for a filter no decoder
    // knows. A predictor's rows are the table's rows where /Columns is not given.
    stream_coding coding;
    read_stream_coding(
        dict, [](const pdf_object& value) -> const pdf_object& { return value; }, coding);
    for (std::size_t k = 0; k < coding.decoding.size(); ++k)
        if (!coding.parms[k].is_dictionary() || !coding.parms[k].get("Columns"))
            coding.decoding[k].columns = std::max<std::int64_t>(width, 1);
    opened_stream decoded = decode_stream(encoded, coding, static_cast<std::size_t>(needed));
    if (!decoded.refused.empty()) return fail(xref_stream_fault::unknown_filter);
    // Stopped where no more rows are needed is no damage.
    // Rows a filter gave from damaged data are damage, whatever tags they hold.
    if (!decoded.ok && !decoded.cut && (!decoded.bad_row || decoded.damaged)) result.damage = decoded.error;
    if (width == 0) return fail(xref_stream_fault::zero_width);
    const std::string& data = decoded.bytes;

    std::size_t range = 0;
    std::int64_t in_range = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::int64_t rows = static_cast<std::int64_t>(data.size()) / width;
    for (std::int64_t r = 0; r < rows; ++r) {
        if (range >= ranges.size()) return fail(xref_stream_fault::more_rows_than_numbers);
        const unsigned char* row = bytes + r * width;
        xref_stream_row entry;
        entry.number = ranges[range].first + in_range;
        if (++in_range == ranges[range].second || entry.number == INT64_MAX) {
            ++range;
            in_range = 0;
        }
        entry.type = w1 == 0 ? 1 : big_endian(row, w1);
        entry.field2 = big_endian(row + w1, w2);
        entry.field3 = big_endian(row + w1 + w2, w3);
        on_row(entry);
    }
    // A predicted row whose tag no predictor takes ends the rows before it.
    if (decoded.bad_row) {
        result.row = rows;
        return fail(xref_stream_fault::bad_row_tag);
    }
    if (data.size() % static_cast<std::size_t>(width) != 0) return fail(xref_stream_fault::short_last_row);
    return result;
}

xref_stream_decoding decode_xref_stream_object(std::string_view object_text,
                                               const std::function<void(const xref_stream_row&)>& on_row) {
    const auto s = cut_stream_object(object_text, 0);
    if (!s) {
        xref_stream_decoding result;
        result.fault = xref_stream_fault::no_stream;
        return result;
    }
    return decode_xref_stream(parse_object_text(s->text).value, s->data, on_row);
}

}  // namespace orvane::pdf
