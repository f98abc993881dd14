// Where an object of the file ends: the "endobj" search and the comments
// that may hold one, a stream measured by its /Length (an indirect one
// read too), and the object header that may stand between "endstream" and
// "endobj".
#include "pdf/reader/object_end.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf {

namespace {

// How far past an object's start its "endobj" is looked for directly.
// Objects of sound files end well within it.
constexpr std::size_t endobj_search_window = 64 * 1024;

// How many objects running past the window are searched on to their own
// "endobj" (a long array of a sound file: the search ends just after it)
// before the file's are listed.
constexpr int endobj_long_searches_before_listing = 8;

// The offset of the first delimited "endobj" at or after `from`, or -1.
// A sound file's object ends close by, so the bytes just after `from` are
// searched first and the rest of the (mapped) file is never touched. A few
// objects that run past that window are searched on; after them every
// "endobj" of the file is listed once, so that a damaged file whose objects
// lack their "endobj" costs a few passes, not one pass per object.
std::int64_t next_endobj(reader_state& state, std::int64_t from) {
    if (!state.endobj_indexed && from >= 0 && static_cast<std::uint64_t>(from) <= state.mb.size()) {
        const std::string_view mb = state.mb;
        // The window keeps the keyword's own length and one byte after it,
        // so a hit's delimiter test sees what a search of the whole file would.
        const std::size_t near =
            std::min(mb.size() - static_cast<std::size_t>(from), endobj_search_window + 7);
        const std::int64_t hit =
            string_search(mb.substr(0, static_cast<std::size_t>(from) + near), "endobj", from);
        if (hit >= 0 && static_cast<std::size_t>(hit) + 6 < static_cast<std::size_t>(from) + near) return hit;
        if (static_cast<std::size_t>(from) + near == mb.size()) return hit;
        if (state.endobj_long_searches < endobj_long_searches_before_listing) {
            ++state.endobj_long_searches;
            return string_search(mb, "endobj", from);
        }
    }
    if (!state.endobj_indexed) {
        state.endobj_offsets.clear();
        for (std::int64_t at = string_search(state.mb, "endobj", 0); at >= 0;
             at = string_search(state.mb, "endobj", at + 1))
            state.endobj_offsets.push_back(at);
        state.endobj_indexed = true;
    }
    const auto it = std::lower_bound(state.endobj_offsets.begin(), state.endobj_offsets.end(), from);
    return it == state.endobj_offsets.end() ? -1 : *it;
}

// Whether the "endobj" at `at` stands in a comment ("% no endobj here",
// where a writer left the keyword out): read from `from`, where a value or
// the white space between values begins (an object's value, or the bytes
// after its "endstream"). Only a keyword with a "%" before it on its line
// costs a reading of the values before it. Where it does stand in one:
// where the bytes after that comment begin, from which to read on.
std::optional<std::size_t> endobj_in_comment(std::string_view text, std::size_t from, std::size_t at) {
    std::size_t line = at;
    while (line > from && text[line - 1] != '\r' && text[line - 1] != '\n') --line;
    if (text.substr(line, at - line).find('%') == std::string_view::npos) return std::nullopt;
    // Read up to the end of the keyword's line, where any comment ends.
    std::size_t line_end = text.find_first_of("\r\n", at);
    if (line_end == std::string_view::npos) line_end = text.size();
    const std::string_view values_text = text.substr(from, line_end - from);
    const std::size_t keyword = at - from;
    value_reader values(values_text);
    for (std::size_t pos = 0;;) {
        const std::size_t next_value = skip_white_space(values_text, pos);
        if (next_value == keyword) return std::nullopt;
        // Passed over as white space: the keyword stood in a comment.
        if (next_value > keyword) return line_end;
        const std::size_t next = values.value_end(next_value);
        // A keyword inside a value (a string) is no comment's.
        if (next > keyword) return std::nullopt;
        pos = next > next_value ? next : next_value + 1;
    }
}

// Whether a comment may hold the "endobj" at `at`: most keywords begin
// their line, which no comment reaches into.
inline bool may_stand_in_comment(std::string_view text, std::size_t from, std::size_t at) {
    return at > from && text[at - 1] != '\n' && text[at - 1] != '\r';
}

// The first "endobj" from `hit` on that no comment holds. `value`: where
// the object's value (or the bytes after its "endstream") begin.
std::int64_t endobj_past_comments(reader_state& state, std::size_t value, std::int64_t hit) {
    while (hit >= 0 && may_stand_in_comment(state.mb, value, static_cast<std::size_t>(hit))) {
        const auto after = endobj_in_comment(state.mb, value, static_cast<std::size_t>(hit));
        if (!after) break;
        // What follows the comment is read on from there, once.
        value = *after;
        hit = next_endobj(state, static_cast<std::int64_t>(*after));
    }
    return hit;
}

// next_endobj, passing over an "endobj" that a comment holds. Where every
// object of a file is measured: the keyword that begins its line costs no
// call of its own.
[[gnu::always_inline]] inline std::int64_t next_endobj_outside_comments(reader_state& state,
                                                                        std::size_t value,
                                                                        std::int64_t from) {
    const std::int64_t hit = next_endobj(state, from);
    if (hit < 0 || !may_stand_in_comment(state.mb, value, static_cast<std::size_t>(hit))) return hit;
    return endobj_past_comments(state, value, hit);
}

// Where a delimited "endobj" (as string_search finds one) comes at or
// after `from` before any "stream", or npos: then `text` holds no stream
// object there, whatever its dictionary holds. Reads no further than the
// first of the two. Both words hold an "e", "endobj" at its start and
// "stream" three bytes in, and no two of them overlap: the bytes between
// the "e"s are passed over sixteen at a time, as every object of a file is.
// Where the search stopped at a "stream", `stream_at` is where it stands.
std::size_t endobj_before_any_stream(std::string_view text, std::size_t from, std::size_t& stream_at) {
    stream_at = std::string_view::npos;
    for (std::size_t i = from; i < text.size();) {
        const std::size_t e = next_of<'e'>(text, i, text.size());
        if (e == text.size()) break;
        // The byte after the "e" tells the words apart before either is
        // compared: names are full of "e"s.
        const char next = e + 1 < text.size() ? text[e + 1] : '\0';
        if (next == 'a' && e >= from + 3 && e + 3 <= text.size() && text.compare(e - 3, 6, "stream") == 0) {
            stream_at = e - 3;
            return std::string_view::npos;
        }
        if (next == 'n' && e + 6 <= text.size() && text.compare(e, 6, "endobj") == 0 &&
            (e == 0 || is_search_delimiter(static_cast<unsigned char>(text[e - 1]))) &&
            (e + 6 == text.size() || is_search_delimiter(static_cast<unsigned char>(text[e + 6]))))
            return e;
        i = e + 1;
    }
    return std::string_view::npos;
}

}  // namespace

// Where a value that runs into its "endobj" ends: a number glued to the
// keyword ("7559endobj", as some writers leave an indirect /Length) is the
// number and the keyword. npos for any other text.
std::size_t glued_endobj(std::string_view text) {
    constexpr std::string_view keyword = "endobj";
    if (!text.ends_with(keyword)) return std::string_view::npos;
    const std::size_t at = text.size() - keyword.size();
    std::size_t start = at;
    while (start > 0 && is_pdf_regular(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start == at || !as_integer(text.substr(start, at - start))) return std::string_view::npos;
    return at;
}

namespace {

// Whether a stream's /Length, as its dictionary's walk found it, is written
// as a plain integer: then no reference stands for it. Anything else (a
// reference, no /Length, a name spelled with escapes the walk passes over)
// is left for a parse to tell.
bool is_direct_length(std::optional<std::string_view> length) {
    return length && as_integer(*length).has_value();
}

// A stream's /Length as its dictionary's walk found it (the last, where it
// is listed twice): an integer, or with `resolve` the integer object it
// refers to. Read from the dictionary's text without building its value:
// every stream of a file is measured so.
std::optional<std::int64_t> stream_length(reader_state& state, std::optional<std::string_view> length,
                                          bool resolve) {
    if (!length) return std::nullopt;
    if (const auto ref = as_reference(*length)) {
        if (!resolve) return std::nullopt;
        return indirect_length(state, ref->number);
    }
    return as_integer(*length);
}

// Where an object ends whose text runs from its header to its first
// "endobj" (`closed`), or, where none follows, to the end of the file: at
// that "endobj" when its value runs up to it; else where its value ends, or
// at the next object header where its value runs on into one (a writer left
// "endobj" out). Sets `cut` when it ends otherwise than at an "endobj". Only
// a text that holds another header pays for reading its value.
std::size_t own_end(std::string_view text, std::size_t body, bool closed, bool& cut) {
    const auto header = detail::next_object_header(text, body, text.size());
    if (closed && !header) return text.size();
    if (closed) {
        // A header written inside a string of the value is text.
        string_closings strings(text);
        for (std::size_t open = text.find('(', body); open < *header; open = text.find('(', open + 1)) {
            const std::size_t close = strings.end_of(open);
            if (close == std::string_view::npos) continue;
            if (close > *header) return text.size();
            open = close - 1;
        }
        // So is one in a comment of a value that runs up to the "endobj".
        const std::size_t whole = value_end(text, body);
        if (whole < text.size() && skip_white_space(text, whole) == text.size()) return text.size();
    }
    cut = true;
    return value_end(text.substr(0, header.value_or(text.size())), body);
}

// Whether an object header stands between a stream's "endstream" and the
// "endobj" after it: then the "endobj" is the next object's.
bool header_after_data(std::string_view mb, std::size_t after_endstream, std::int64_t endobj) {
    return endobj < 0 ||
           detail::next_object_header(mb, after_endstream, static_cast<std::size_t>(endobj)).has_value();
}

// Whether the file ends inside the "endstream" that follows a stream's
// data, `after` where the keyword begins: the data are whole, and the
// object ends with them (poppler and MuPDF read it so), its keywords lost.
bool cut_in_endstream(std::string_view mb, std::size_t after) {
    return after <= mb.size() && mb.size() - after < 9 &&
           std::string_view("endstream").starts_with(mb.substr(after));
}

// The end of a stream object measured by its /Length, found without
// searching its data (megabytes of image in a mapped file stay unread):
// the answer object_end_of would give, or nullopt when only its search can
// tell. The dictionary is read within a window, and only when no "endobj"
// comes before its "stream" keyword, where the search would have cut it.
// An object with no "stream" before its "endobj" ends there, as the search
// would find: most objects of a file, measured in this one pass.
std::optional<std::int64_t> stream_end_by_length(reader_state& state, std::size_t start,
                                                 std::size_t header_end, bool resolve_length, bool& cut,
                                                 std::size_t* stream_keyword, bool* direct_length) {
    const std::string_view mb = state.mb;
    // The window opens at the object itself: what the lexer learns about a
    // whole text is then learnt over this object, never again over every
    // object before it.
    const std::size_t body = header_end - start;
    const std::string_view near = mb.substr(start, std::min(mb.size() - start, body + endobj_search_window));
    // An object that is no stream is not read through the window: a damaged
    // "(" in its dictionary would be followed to the window's end.
    std::size_t first_stream = std::string_view::npos;
    if (const std::size_t endobj = endobj_before_any_stream(near, body, first_stream);
        endobj != std::string_view::npos) {
        // A keyword in a comment is left to the search, which reads on past it.
        if (may_stand_in_comment(near, body, endobj) && endobj_in_comment(near, body, endobj))
            return std::nullopt;
        // Past the window's last byte the search would look at the next one.
        if (endobj + 6 < near.size() || start + near.size() == mb.size()) {
            const std::size_t end = own_end(near.substr(0, endobj), body, true, cut);
            return static_cast<std::int64_t>(start + (cut ? end : endobj + 6));
        }
        return std::nullopt;
    }
    const std::size_t value = skip_white_space(near, body);
    if (value + 1 >= near.size() || near[value] != '<' || near[value + 1] != '<') return std::nullopt;
    // One walk finds the dictionary's end and its /Length.
    const dictionary_walk dictionary = walk_dictionary(near.substr(value), "Length");
    const std::size_t keyword = skip_white_space(near, value + dictionary.end);
    if (keyword + 7 > near.size() || !keyword_at(near, keyword, "stream")) return std::nullopt;
    // Where the first "stream" met is this keyword, every "e" before it
    // was looked at, and none began an "endobj".
    if (first_stream != keyword &&
        string_search(near.substr(0, keyword + 7), "endobj", static_cast<std::int64_t>(body)) >= 0) {
        return std::nullopt;
    }
    if (stream_keyword) *stream_keyword = start + keyword;
    if (direct_length) *direct_length = is_direct_length(dictionary.last_value);
    const std::optional<std::int64_t> length = stream_length(state, dictionary.last_value, resolve_length);
    std::size_t data = start + keyword + 6;
    if (data < mb.size() && mb[data] == '\r') ++data;
    if (data < mb.size() && mb[data] == '\n') ++data;
    if (!length || *length < 0 || static_cast<std::uint64_t>(*length) > mb.size() - data) return std::nullopt;
    const std::size_t after = skip_white_space(mb, data + static_cast<std::size_t>(*length));
    if (cut_in_endstream(mb, after)) {
        cut = true;
        return static_cast<std::int64_t>(after);
    }
    if (!keyword_at(mb, after, "endstream")) return std::nullopt;
    const std::int64_t end =
        next_endobj_outside_comments(state, after + 9, static_cast<std::int64_t>(after + 9));
    if (header_after_data(mb, after + 9, end)) {
        cut = true;
        return static_cast<std::int64_t>(after + 9);
    }
    return end + 6;
}

}  // namespace

// The offset just past the object's "endobj", or -1. The object is read
// only up to its first "endobj"; a stream whose /Length is right (and
// followed by "endstream") is measured by it instead, so "endobj" inside its
// data does not cut it. An object without an "endobj" of its own ends with
// its value (its stream's "endstream"), and sets `cut`.
// `body`: where the value after the header begins (find_header tells it).
// `stream_keyword` learns where a stream's "stream" keyword stands, and is
// left alone for an object that is no stream; `direct_length`, whether
// that stream's /Length is written as a plain integer (is_direct_length).
std::int64_t object_end_of(reader_state& state, std::size_t start, std::size_t body, bool resolve_length,
                           bool& cut, bool* wrong_length, std::size_t* stream_keyword, bool* direct_length) {
    if (stream_keyword) *stream_keyword = std::string_view::npos;
    if (direct_length) *direct_length = false;
    if (const auto end =
            stream_end_by_length(state, start, body, resolve_length, cut, stream_keyword, direct_length))
        return *end;
    if (stream_keyword) *stream_keyword = std::string_view::npos;
    if (direct_length) *direct_length = false;
    const std::string_view mb = state.mb;
    const std::int64_t first_end = next_endobj_outside_comments(state, body, static_cast<std::int64_t>(body));
    const bool closed = first_end >= 0;
    // Without an "endobj" after it, the object runs at most to the next
    // header: each such object costs the bytes up to its neighbour.
    const std::size_t text_end = closed ? static_cast<std::size_t>(first_end)
                                        : detail::next_object_header(mb, body, mb.size()).value_or(mb.size());
    const std::string_view text = mb.substr(start, text_end - start);
    const auto end_by_value = [&]() -> std::int64_t {
        std::size_t own = own_end(text, body - start, closed, cut);
        // A value that runs on to the end of the file was cut short: no
        // object. A number, name or keyword with blanks after it is whole
        // ("33\n", the "endobj" after it lost), as qpdf and poppler read it.
        if (!closed && start + own == mb.size()) {
            const std::size_t value = skip_white_space(text, body - start);
            const bool name = value < text.size() && text[value] == '/';
            const std::size_t run_end = token_end(text, name ? value + 1 : value);
            if (run_end == value || run_end == text.size() || skip_white_space(text, run_end) != text.size())
                return -1;
            own = run_end;
        }
        return static_cast<std::int64_t>(start + own) + (cut ? 0 : 6);
    };
    // Without the bytes of the keyword no stream can follow the dictionary,
    // and its walk is spared: most objects of a file are no streams.
    if (text.find("stream", body - start) == std::string_view::npos) return end_by_value();
    const std::size_t value = skip_white_space(text, body - start);
    if (value + 1 < text.size() && text[value] == '<' && text[value + 1] == '<') {
        const dictionary_walk dictionary = walk_dictionary(text.substr(value), "Length");
        const std::size_t keyword = skip_white_space(text, value + dictionary.end);
        if (keyword_at(text, keyword, "stream")) {
            if (stream_keyword) *stream_keyword = start + keyword;
            if (direct_length) *direct_length = is_direct_length(dictionary.last_value);
            const std::optional<std::int64_t> length =
                stream_length(state, dictionary.last_value, resolve_length);
            std::size_t data = start + keyword + 6;
            if (data < mb.size() && mb[data] == '\r') ++data;
            if (data < mb.size() && mb[data] == '\n') ++data;
            if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= mb.size() - data) {
                const std::size_t after = skip_white_space(mb, data + static_cast<std::size_t>(*length));
                if (cut_in_endstream(mb, after)) {
                    cut = true;
                    return static_cast<std::int64_t>(after);
                }
                if (keyword_at(mb, after, "endstream")) {
                    const std::int64_t end =
                        next_endobj_outside_comments(state, after + 9, static_cast<std::int64_t>(after + 9));
                    if (!header_after_data(mb, after + 9, end)) return end + 6;
                    cut = true;
                    return static_cast<std::int64_t>(after + 9);
                }
            }
            // The data run to their "endstream", whatever the dictionary says.
            if (wrong_length && resolve_length) *wrong_length = true;
            if (const auto extent = find_stream_extent(text, std::nullopt)) {
                const std::size_t after = skip_white_space(text, extent->data_end);
                if (keyword_at(text, after, "endstream") &&
                    (!closed || detail::next_object_header(text, after + 9, text.size()))) {
                    cut = true;
                    return static_cast<std::int64_t>(start + after + 9);
                }
            }
            return closed ? first_end + 6 : -1;
        }
    }
    return end_by_value();
}

std::optional<std::int64_t> indirect_length(reader_state& state, std::int64_t number) {
    const auto found = entry_of(state, number);
    if (!found) return std::nullopt;
    const xref_entry& e = state.entries[*found];
    std::string_view text;
    if (e.type == 'c') {
        text = find_object(state, number);
    } else if (e.type == 'n') {
        std::size_t s = 0, body = 0;
        if (!find_header_in(state, e.loc, number, s, body)) return std::nullopt;
        bool cut = false;
        const std::int64_t end = object_end_of(state, s, body, false, cut);
        if (end < 0) return std::nullopt;
        text = std::string_view(state.mb).substr(s, static_cast<std::size_t>(end) - s);
    }
    if (const std::size_t glued = glued_endobj(text); glued != std::string_view::npos)
        text = text.substr(0, glued);
    return as_integer(object_value(text));
}

}  // namespace orvane::pdf
