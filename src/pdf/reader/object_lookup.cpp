#include "pdf/reader/object_lookup.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_end.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf {

namespace {

enum class outcome { found, missing, free_entry };

struct lookup {
    outcome result = outcome::missing;
    std::string_view text;
    // The row of an object found in the file as it stands (not unpacked
    // from an object stream, not repaired), whose first lookup learnt its
    // facts; npos for any other.
    std::size_t row = std::string_view::npos;
};

}  // namespace

// The position in `entries` of the entry of `number`; nullopt when the index
// has none.
std::optional<std::size_t> entry_of(reader_state& state, std::int64_t number) {
    return state.index.find(number);
}

namespace {

// How far from a recorded offset a misplaced header is looked for. Writers
// that miscount line ends are off by a few bytes per object, not by pages.
constexpr std::int64_t header_search_window = 4096;

// `start` is where the header stands and `body` where its object's value
// begins, so that measuring the object reads the header no more.
bool header_is(std::string_view mb, std::int64_t at, std::int64_t number, std::size_t& start,
               std::size_t& body) {
    if (at < 0 || at >= static_cast<std::int64_t>(mb.size())) return false;
    const auto header = read_object_header(mb, static_cast<std::size_t>(at));
    if (!header || header->number != number) return false;
    body = header->body;
    start = static_cast<std::size_t>(at);
    while (start < mb.size() && is_pdf_white_space(static_cast<unsigned char>(mb[start]))) ++start;
    return true;
}

// The header of `number` at the recorded offset, or else the nearest one
// within the window around it.
bool find_header(std::string_view mb, std::int64_t loc, std::int64_t number, std::size_t& start,
                 std::size_t& body) {
    if (header_is(mb, loc, number, start, body)) return true;
    const auto size = static_cast<std::int64_t>(mb.size());
    // Offsets come from the file and may be anything: no arithmetic on them overflows.
    const std::int64_t near = std::clamp<std::int64_t>(loc, 0, size);
    const std::int64_t from = std::max<std::int64_t>(near - header_search_window, 0);
    const std::int64_t to = std::min<std::int64_t>(near + header_search_window, size);
    const std::string_view window =
        mb.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    const std::string digits = std::to_string(number);
    std::int64_t best = -1;
    std::size_t best_body = 0;
    for (std::size_t at = window.find(digits); at != std::string_view::npos;
         at = window.find(digits, at + 1)) {
        if (at > 0 && !is_pdf_white_space(static_cast<unsigned char>(window[at - 1])) &&
            !is_pdf_delimiter(static_cast<unsigned char>(window[at - 1])))
            continue;
        std::size_t candidate = 0, candidate_body = 0;
        if (!header_is(mb, from + static_cast<std::int64_t>(at), number, candidate, candidate_body)) continue;
        const auto c = static_cast<std::int64_t>(candidate);
        if (best < 0 || std::abs(c - loc) < std::abs(best - loc)) {
            best = c;
            best_body = candidate_body;
        }
    }
    if (best < 0) return false;
    start = static_cast<std::size_t>(best);
    body = best_body;
    return true;
}

}  // namespace

// The header of `number` as find_header finds it, or else its last header
// anywhere in the file: a damaged table whose offsets are far off is read
// as other readers rebuild it. The file is listed once, on the first object
// that is not near its offset, so a table wrong throughout costs one pass.
bool find_header_in(reader_state& state, std::int64_t loc, std::int64_t number, std::size_t& start,
                    std::size_t& body) {
    const std::string_view mb = state.mb;
    if (find_header(mb, loc, number, start, body)) return true;
    if (!state.headers_indexed) {
        state.headers_indexed = true;
        for (const detail::object_header_at& h : detail::scan_object_headers(mb))
            state.header_offsets[h.number] = h.offset;
    }
    const auto found = state.header_offsets.find(number);
    return found != state.header_offsets.end() && header_is(mb, found->second, number, start, body);
}

namespace {

// The text of a stream object whose /Length does not lead to its
// "endstream": the same object with the length of the data it holds, so a
// copy of it is read as every reader recovers it. nullopt when no stream
// can be cut from it.
std::optional<std::string> with_recovered_length(std::string_view text) {
    const auto extent = find_stream_extent(text, std::nullopt);
    if (!extent) return std::nullopt;
    const std::string_view data = text.substr(extent->data, extent->data_end - extent->data);
    // The header and the dictionary alone: a dictionary that closes right
    // before its keyword (">>stream", as pdfTeX writes it) is no object
    // whose value runs up to its end, to be closed with an "endobj".
    object_text_parts parts = parse_object_text(text.substr(0, extent->keyword));
    if (!parts.value.is_dictionary()) return std::nullopt;
    parts.value.set("Length", pdf_object::integer(static_cast<std::int64_t>(data.size())));
    std::string repaired(parts.before);
    parts.value.write_to(repaired);
    // Edited, it is written without its comments, as every edited object is.
    if (repaired.find('%') != std::string::npos) repaired = without_comments(repaired);
    repaired += "\rstream\r\n";
    repaired.append(data);
    repaired += "\r\nendstream\rendobj";
    return repaired;
}

// Whether a dictionary of `text` from its "<<" at `pos` (and those nested
// in it) might list a key twice; `pos` ends past it. Keys are told apart by
// length and last letter and compared where two agree; past the first
// keys, every key is kept as a view and the views sorted at the end, so
// that a /Dests dictionary of many names is checked in one pass without a
// value made of it. A dictionary nested deep counts as one that might.
bool may_list_a_key_twice(std::string_view text, value_reader& values, std::size_t& pos, int depth) {
    constexpr std::size_t many = 64;
    if (depth > 32) return true;
    std::array<std::string_view, many> keys;
    std::vector<std::string_view> more;
    std::size_t count = 0;
    std::uint64_t seen = 0;
    const auto many_differ = [&] {
        if (more.empty()) return true;
        more.insert(more.end(), keys.begin(), keys.end());
        std::sort(more.begin(), more.end());
        return std::adjacent_find(more.begin(), more.end()) == more.end();
    };
    for (pos += 2;;) {
        pos = skip_white_space(text, pos);
        // ">>", or no dictionary to mend.
        if (pos >= text.size() || text[pos] != '/') return !many_differ();
        const std::size_t end = token_end(text, pos + 1);
        const std::string_view key = text.substr(pos, end - pos);
        // A key with an escape may be another spelt otherwise ("/#52otate").
        if (key.find('#') != std::string_view::npos) return true;
        if (count < many) {
            const std::uint64_t bit = std::uint64_t{1}
                                      << ((key.size() * 5 + static_cast<unsigned char>(key.back())) & 63);
            if ((seen & bit) != 0 &&
                std::find(keys.begin(), keys.begin() + count, key) != keys.begin() + count)
                return true;
            seen |= bit;
            keys[count++] = key;
        } else {
            more.push_back(key);
        }
        pos = skip_white_space(text, end);
        if (text.compare(pos, 2, "<<") == 0) {
            if (may_list_a_key_twice(text, values, pos, depth + 1)) return true;
            pos += 2;
        } else {
            const std::size_t value = values.value_end(pos);
            if (value <= pos) return !many_differ();
            pos = value;
        }
    }
}

void read_every_value(const pdf_object& v);

// What one hop from "/" to "/" over an object's value learns of its names.
// Each "/" is taken to start a name, in a string or a comment too, which can
// only add names: a text whose names all differ lists no key twice in any
// dictionary, and one without a view's name ("XYZ", "Fit...") holds no
// destination. Names are told apart by two marks taken from a hash of their
// bytes, and a name whose two marks were both seen before is compared with
// the names passed: one seen before counts as one that may repeat, and the
// value is then read. A name that follows the same name with only blanks
// between is no second key: of two names side by side one is a key and the
// other a value ("/S /S" of a border style), so the pair counts once.
struct names_seen {
    bool all_differ = true;
    bool view = false;
    bool parent = false;  // a name "Parent" stands in it
};

// Calls `visit(pos)` for each `Byte` of `text`, in order: sixteen bytes are
// looked at a time where the processor can, each hit taken from the mask
// without a new search.
template <char Byte, class Visit>
void each_of(std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
#if defined(__SSE2__)
    for (; pos + 16 <= n; pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Byte))));
        for (; mask != 0; mask &= mask - 1) visit(pos + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    for (; pos < n; ++pos)
        if (text[pos] == Byte) visit(pos);
}

// hop_over_names with `Escapes` where the text holds a "#": a name with
// an escape is hashed as it reads ("/#52otate" is the "/Rotate" it
// repeats). Most texts hold none, and their names are hashed as they pass.
template <bool Escapes>
names_seen hop_over_names_of(std::string_view text) {
    std::uint64_t seen_a = 0, seen_b = 0;
    bool seen_empty = false;
    names_seen found;
    const std::size_t n = text.size();
    // A name with an escape, as it reads; nothing to make for a text of none.
    [[maybe_unused]] std::conditional_t<Escapes, std::string, char> read{};
    // The names passed, for the exact comparison (`text`'s bytes: a text
    // with escapes is not compared, and a repeat of its marks stands). Left
    // unset until a name is kept: most texts hold a few.
    constexpr std::size_t kept_names = 64;
    const char* passed_at[kept_names];
    std::size_t passed_size[kept_names];
    std::uint32_t passed_hash[kept_names];
    std::size_t passed_count = 0;
    std::string_view last_name;
    std::size_t last_end = 0, last_run = 0;
    std::uint32_t last_hash = 0;
    // Every "/" starts a name: a name ends at the first byte that is not
    // regular, and "/" is none. Taken into the search's loop, so that what
    // the names passed leave (the marks, the names kept) stays in registers
    // from one name to the next, not behind the closure's pointers.
    const auto pass_name = [&](const std::size_t slash) __attribute__((always_inline)) {
        // The name's bytes are hashed as its end is found (FNV-1a: names
        // are short).
        std::uint32_t h = 2166136261u;
        std::size_t end = slash + 1;
        [[maybe_unused]] bool escaped = false;
        for (; end < n && is_pdf_regular(static_cast<unsigned char>(text[end])); ++end) {
            if constexpr (Escapes) escaped |= text[end] == '#';
            h = (h ^ static_cast<unsigned char>(text[end])) * 16777619u;
        }
        std::size_t size = end - slash - 1;
        const char* at = text.data() + slash + 1;
        if constexpr (Escapes) {
            if (escaped) {
                read = decoded_name(std::string_view(at, size));
                h = 2166136261u;
                for (const char c : read) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
                at = read.data();
                size = read.size();
            }
        }
        if (size == 0) {
            // "/" alone is a name too.
            if (seen_empty) found.all_differ = false;
            seen_empty = true;
            return;
        }
        const std::string_view name(at, size);
        if (!found.view && may_be_view_name(name)) found.view = true;
        if (!found.parent && name == "Parent") found.parent = true;
        if constexpr (!Escapes) {
            const bool same = h == last_hash && name == last_name;
            if (last_run == 1 && same) {
                bool side_by_side = true;
                for (std::size_t k = last_end; k < slash && side_by_side; ++k)
                    side_by_side = is_pdf_white_space(static_cast<unsigned char>(text[k]));
                if (side_by_side) {
                    last_run = 2;
                    last_end = end;
                    return;
                }
            }
            last_run = same ? last_run + 1 : 1;
            last_name = name;
            last_hash = h;
            last_end = end;
        }
        const std::uint64_t mark_a = std::uint64_t{1} << (h & 63);
        const std::uint64_t mark_b = std::uint64_t{1} << ((h >> 6) & 63);
        if ((seen_a & mark_a) != 0 && (seen_b & mark_b) != 0) {
            if constexpr (Escapes) {
                found.all_differ = false;
            } else if (passed_count == kept_names) {
                found.all_differ = false;
            } else {
                for (std::size_t k = 0; k < passed_count && found.all_differ; ++k)
                    if (passed_hash[k] == h && std::string_view(passed_at[k], passed_size[k]) == name)
                        found.all_differ = false;
            }
        }
        // Past the names kept, a repeat of the marks stands.
        if constexpr (!Escapes) {
            if (passed_count < kept_names) {
                passed_at[passed_count] = at;
                passed_size[passed_count] = size;
                passed_hash[passed_count++] = h;
            }
        }
        seen_a |= mark_a;
        seen_b |= mark_b;
    };
    each_of<'/'>(text, pass_name);
    return found;
}

names_seen hop_over_names(std::string_view text) {
    if (!text.empty() && std::memchr(text.data(), '#', text.size())) return hop_over_names_of<true>(text);
    return hop_over_names_of<false>(text);
}

// Whether the value of an object text (`head`, up to any stream data) might
// be a dictionary that lists a key twice, in it or in one nested in it: the
// exact test, for a text whose names repeat.
bool may_name_a_key_twice(std::string_view head, std::size_t body) {
    std::size_t pos = skip_white_space(head, body);
    if (head.compare(pos, 2, "<<") != 0) return false;
    value_reader values(head);
    return may_list_a_key_twice(head, values, pos, 0);
}

// The object text with each key listed once (the last), or nullopt when it
// is so already; `head` is its text up to any stream data.
std::optional<std::string> each_key_once(std::string_view object_text, std::string_view head,
                                         std::size_t body) {
    if (!may_name_a_key_twice(head, body)) return std::nullopt;
    const object_text_parts parts = parse_object_text(object_text);
    // A nested dictionary keeps the last of each key when it is read.
    read_every_value(parts.value);
    std::string written = parts.write();
    if (written == object_text) return std::nullopt;
    return written;
}

void read_every_value(const pdf_object& v) {
    for (const pdf_object& item : v.items()) read_every_value(item);
    for (const dictionary_entry& e : v.entries()) read_every_value(e.value);
}

// The object of compressed row `k` (object `number`), found among those
// unpacked from its object stream and its place kept for the next lookup.
// Apart from locate, which every lookup of a file without object streams
// runs through.
[[gnu::noinline]] lookup unpacked_object(reader_state& state, std::size_t k, std::int64_t number) {
    // An object stream that could not be unpacked leaves its objects
    // missing; one unpacked later (a rebuilt index) is found then.
    const auto unpacked = state.cob_index.find({state.entries[k].loc, number});
    if (unpacked == state.cob_index.end()) return {};
    if (unpacked->second < std::numeric_limits<std::uint32_t>::max()) {
        if (state.cob_slot.size() < state.entries.size()) state.cob_slot.resize(state.entries.size(), 0);
        state.cob_slot[k] = static_cast<std::uint32_t>(unpacked->second + 1);
    }
    return {outcome::found, state.cob_obj[unpacked->second]};
}

lookup locate(reader_state& state, std::int64_t number) {
    if (!state.repaired_at.empty()) {
        const auto repaired = state.repaired_at.find(number);
        if (repaired != state.repaired_at.end())
            return {outcome::found, state.repaired_objects[repaired->second]};
    }
    const auto found = entry_of(state, number);
    if (!found) return {};
    const std::size_t k = *found;
    const xref_entry& entry = state.entries[k];
    if (entry.type == 'f' || entry.type == 'F') return {outcome::free_entry, {}};
    if (entry.type == 'c' || entry.type == 'C') {
        if (k < state.cob_slot.size() && state.cob_slot[k] != 0)
            return {outcome::found, state.cob_obj[state.cob_slot[k] - 1]};
        return unpacked_object(state, k, number);
    }
    // A source cut short under the run has lost what lay past its new end:
    // zeros stand there, and no search of them finds the object.
    const auto lost = [&] {
        if (entry.loc < 0 || !state.mb.lost_at(static_cast<std::uint64_t>(entry.loc))) return false;
        state.source_cut = true;
        return true;
    };
    if (state.mb.read_past_end() && lost()) return {};
    if (state.object_length.size() < state.entries.size()) {
        state.object_start.resize(state.entries.size(), 0);
        state.object_length.resize(state.entries.size(), 0);
    }
    if (state.object_length[k] == 0) {
        std::size_t start = 0, body = 0;
        // Only a read that met the end of a cut file asks where the end is
        // now: a header a little off its offset costs no call to the system.
        if (!find_header(state.mb, entry.loc, number, start, body) &&
            ((state.mb.read_past_end() && lost()) || !find_header_in(state, entry.loc, number, start, body)))
            return {};
        bool wrong_length = false, cut = false, direct_length = false;
        std::size_t keyword = std::string_view::npos;
        const std::int64_t end =
            object_end_of(state, start, body, true, cut, &wrong_length, &keyword, &direct_length);
        if (end < 0) return {};
        note_object_end(state, k, static_cast<std::int64_t>(start), end);
        const std::string_view text =
            std::string_view(state.mb).substr(start, static_cast<std::size_t>(end) - start);
        std::optional<std::string> repaired;
        if (wrong_length) repaired = with_recovered_length(text);
        // An object a writer left without "endobj" is handed on closed, so
        // no copy of it runs on into the next object.
        if (!repaired && cut) {
            const std::size_t glued = glued_endobj(text);
            const std::string_view kept =
                text.substr(0, glued == std::string_view::npos ? text.size() : glued);
            // A stream whose data the file's end left whole, cut in its
            // "endstream", is closed with both keywords.
            const bool unended =
                keyword != std::string_view::npos &&
                !kept.substr(0, kept.find_last_not_of(" \t\r\n\f") + 1).ends_with("endstream");
            repaired = std::string(kept) + (unended ? "\nendstream\nendobj" : "\nendobj");
        }
        // The value's names, learnt once: whether a key may stand twice, and
        // whether a view's name does. The header and a stream's keyword were
        // found with the object's end.
        std::string_view read = text;
        std::size_t value_at = body - start;
        std::string_view head = keyword == std::string_view::npos ? text : text.substr(0, keyword - start);
        if (repaired) {
            read = *repaired;
            const auto header = read_object_header(read, 0);
            value_at = header ? header->body : 0;
            head = read.substr(0, value_head_end(read, value_at));
        }
        const names_seen names = hop_over_names(head.substr(std::min(value_at, head.size())));
        // Sized here: a lookup the object's end asked for may have indexed
        // the file anew.
        if (state.object_facts.size() <= k)
            state.object_facts.resize(std::max(k + 1, state.entries.size()), 0);
        const bool dictionary =
            head.substr(std::min(skip_white_space(head, value_at), head.size()), 2) == "<<";
        state.object_facts[k] = static_cast<std::uint8_t>(
            (names.view ? object_fact::names_a_view : 0) |
            (keyword != std::string_view::npos ? object_fact::stream : 0) |
            (keyword != std::string_view::npos && direct_length ? object_fact::direct_length : 0) |
            (dictionary ? object_fact::dictionary : 0) | (names.parent ? object_fact::names_parent : 0));
        if (!names.all_differ)
            if (auto once = each_key_once(read, head, value_at)) repaired = std::move(once);
        if (repaired) {
            state.repaired_at[number] = state.repaired_objects.size();
            state.repaired_objects.push_back(std::move(*repaired));
            return {outcome::found, state.repaired_objects.back()};
        }
    }
    const auto s = static_cast<std::size_t>(state.object_start[k]);
    const auto e = static_cast<std::size_t>(object_end_at(state, k));
    if (state.options.let_go_every != 0 && state.mb.size() > state.options.let_go_every) {
        // A lookup touches the pages of the file its object stands on, the
        // one it shares with the last lookup's end counted once (a walk
        // through small objects in file order touches each page once); of
        // a long stream, only its first 64 KB: the writer copies the rest
        // file to file, and what a decoder reads of it is not counted.
        constexpr std::size_t page = 4096;
        constexpr std::size_t stream_read_through = 64 * 1024;
        const bool stream = k < state.object_facts.size() && (state.object_facts[k] & object_fact::stream);
        const std::size_t end = stream ? std::min(e, s + stream_read_through) : e;
        std::size_t first = s / page;
        const std::size_t last = (std::max(end, s + 1) - 1) / page;
        if (first == state.last_touched_page) ++first;
        if (last >= first) state.touched_since_let_go += (last - first + 1) * page;
        state.last_touched_page = last;
        if (state.touched_since_let_go >= state.options.let_go_every) {
            state.mb.let_go();
            state.touched_since_let_go = 0;
        }
    }
    return {outcome::found, std::string_view(state.mb).substr(s, e - s), k};
}

}  // namespace

namespace {

// An object text's value up to any stream data, and where it begins.
struct value_head {
    std::string_view head;
    std::size_t body = 0;
    names_seen names() const { return hop_over_names(head.substr(std::min(body, head.size()))); }
};

value_head head_of(std::string_view object_text) {
    const auto header = read_object_header(object_text, 0);
    const std::size_t body = header ? header->body : 0;
    return {object_text.substr(0, value_head_end(object_text, body)), body};
}

// Whether object `number` has `fact`: as its first lookup learnt it, for an
// object found in the file as it stands (not replaced by a repair since);
// else read from the text found, by `read`. `found` is the number's row in
// the index, as entry_of gives it.
template <class Read>
bool has_fact(reader_state& state, std::int64_t number, std::optional<std::size_t> found, std::uint8_t fact,
              Read read) {
    // Whether the facts of `row` are the object's, learnt by its first lookup.
    const auto learnt_at = [&](std::size_t row) {
        return row < state.object_length.size() && row < state.object_facts.size() &&
               state.object_length[row] != 0 && state.entries[row].type == 'n' &&
               (state.repaired_at.empty() || state.repaired_at.count(number) == 0);
    };
    if (found && learnt_at(*found)) return (state.object_facts[*found] & fact) != 0;
    if (number == 0) return false;
    // Found now for the first time, as every field of a form's list is when
    // the list is checked: the lookup tells the row whose facts it learnt.
    const lookup l = locate(state, number);
    if (l.result != outcome::found || l.text.empty()) return false;
    if (state.index.holds_at(number, l.row) && learnt_at(l.row))
        return (state.object_facts[l.row] & fact) != 0;
    return read(l.text);
}

template <class Read>
bool has_fact(reader_state& state, std::int64_t number, std::uint8_t fact, Read read) {
    return has_fact(state, number, entry_of(state, number), fact, read);
}

}  // namespace

std::optional<std::string> with_each_key_once(std::string_view object_text) {
    const value_head value = head_of(object_text);
    if (value.names().all_differ) return std::nullopt;
    return each_key_once(object_text, value.head, value.body);
}

bool may_name_a_view(reader_state& state, std::int64_t number) {
    return has_fact(state, number, object_fact::names_a_view,
                    [](std::string_view text) { return head_of(text).names().view; });
}

bool may_name_a_parent(reader_state& state, std::int64_t number) {
    return has_fact(state, number, object_fact::names_parent,
                    [](std::string_view text) { return head_of(text).names().parent; });
}

bool is_stream_object(reader_state& state, std::int64_t number) {
    return has_fact(state, number, object_fact::stream,
                    [](std::string_view text) { return find_stream_data(text).has_value(); });
}

bool stream_length_is_direct(reader_state& state, std::int64_t number) {
    return has_fact(state, number, object_fact::direct_length, [](std::string_view text) {
        const pdf_object value = parse_object_text(text).value;
        const pdf_object* length = value.get("Length");
        return length && !length->is_reference() && find_stream_data(text).has_value();
    });
}

bool names_dictionary_object(reader_state& state, std::int64_t number, std::int64_t generation) {
    const auto found = entry_of(state, number);
    if (!found || !names_current_row(state.entries[*found], generation)) return false;
    return has_fact(state, number, found, object_fact::dictionary, [](std::string_view text) {
        const auto header = read_object_header(text, 0);
        return header && text.substr(skip_white_space(text, header->body), 2) == "<<";
    });
}

std::string_view find_object(reader_state& state, std::int64_t number) {
    if (number == 0) return {};
    const lookup l = locate(state, number);
    return l.result == outcome::found ? l.text : std::string_view{};
}

std::string resolved_value(reader_state& state, std::string_view value) {
    if (const auto ref = as_reference(value))
        return std::string(object_value(find_object(state, ref->number)));
    return std::string(value);
}

namespace {

std::optional<stream_extent> stream_extent_of(reader_state& state, std::string_view object_text,
                                              const pdf_object& value) {
    // The lexer's extent reads a direct /Length itself.
    std::optional<std::int64_t> length;
    if (const pdf_object* v = value.get("Length"); v && v->is_reference())
        length = indirect_length(state, v->ref_number());
    return find_stream_extent(object_text, length);
}

// Whether the catalog holds a reference to `number` with generation 0 as a
// value (not inside a string or a comment, not the tail of a larger number).
bool catalog_names(const reader_state& state, std::int64_t number) {
    if (state.root_object.empty()) return false;
    bool named = false;
    for_each_reference_value(parse_object_text(state.root_object).value, [&](const pdf_object& r) {
        const auto ref = reference_of(r);
        if (ref && ref->number == number && ref->generation == 0) named = true;
    });
    return named;
}

}  // namespace

std::string_view get_stream_data(reader_state& state, std::string_view object_text, const pdf_object& value) {
    const auto extent = stream_extent_of(state, object_text, value);
    if (!extent) return {};
    return object_text.substr(extent->data, extent->data_end - extent->data);
}

std::string_view get_stream_data(reader_state& state, std::string_view object_text) {
    return get_stream_data(state, object_text, parse_object_text(object_text).value);
}

std::string_view get_object(reader_state& state, std::int64_t number, base::user_port& user) {
    if (number == 0) return {};
    const lookup l = locate(state, number);
    switch (l.result) {
        case outcome::found: state.current_object = l.text; return l.text;
        // A free entry of the newest section that lists the number freed the
        // object: it reads as null, as in every other reader.
        case outcome::free_entry: return {};
        case outcome::missing: break;
    }
    // Every object past the end of a source cut short is missing: the run
    // is refused for the change, once, not for each of them. A source
    // changed under the run gives no word of what it lost, whichever
    // lookup meets the change first.
    if (state.source_cut) return {};
    // A copy read into memory loses nothing to a change: what it lacks, the
    // file lacked when it was read, and the writer sets the file against
    // it before it keeps an output.
    if (state.mb.follows_file() && state.mb.changed()) {
        state.source_cut = true;
        return {};
    }
    // A catalog entry naming an object the file lacks (an /Outlines, a
    // /Metadata) is common and harmless; the tools that filter say so.
    if (state.options.filter_missing_by_catalog && catalog_names(state, number)) return {};
    if (state.missing_told.insert(number).second) user.message(std::to_string(number) + " Object not found");
    return {};
}

}  // namespace orvane::pdf
