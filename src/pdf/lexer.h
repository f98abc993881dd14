#pragma once
// Strict reading of PDF syntax, for the reader and the writers that must be
// exact on real files: a key is a whole name at the top level of its
// dictionary, a value ends where the PDF grammar says (strings with nested
// parentheses and escapes, nested dictionaries and arrays, references), the
// "stream" keyword is the one after the dictionary, and exactly one end of
// line follows it. The textual helpers of object_text.h keep their own,
// looser rules for the tools that rely on them.
//
// Every function stays inside its view and bounds its nesting by
// limits::max_tree_depth.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane::pdf {

// The byte tests are inline and read one table: every scan asks them once
// per byte, and a table takes one load where a chain of comparisons or a
// jump table takes several.
namespace byte_kinds {
inline constexpr unsigned char white_space = 1;
inline constexpr unsigned char delimiter = 2;
inline constexpr auto table = [] {
    std::array<unsigned char, 256> kinds{};
    // NUL, TAB, LF, FF, CR and blank.
    for (const unsigned char byte : {0, 9, 10, 12, 13, 32}) kinds[byte] = white_space;
    for (const unsigned char byte : std::string_view("()<>[]{}/%")) kinds[byte] = delimiter;
    return kinds;
}();
// The bytes of plain text, the narrowest a dictionary's text is written in
// (read_plain_dictionary): of the regular bytes, the letters, digits, "."
// and "-" its names and tokens are made of (the digits marked apart); of
// the white space, blanks and line ends. Every other byte is 0.
inline constexpr unsigned char plain_regular = 1, plain_digit = 2 | plain_regular, plain_white = 4;
inline constexpr auto plain_table = [] {
    std::array<unsigned char, 256> kinds{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (table[byte] == 0 && (letter || digit || c == '.' || c == '-'))
            kinds[byte] = digit ? plain_digit : plain_regular;
        if ((table[byte] & white_space) != 0 && (c == ' ' || c == '\n' || c == '\r'))
            kinds[byte] = plain_white;
    }
    return kinds;
}();
}  // namespace byte_kinds

inline bool is_pdf_white_space(unsigned char byte) {
    return byte_kinds::table[byte] & byte_kinds::white_space;
}
// ( ) < > [ ] { } / %
inline bool is_pdf_delimiter(unsigned char byte) { return byte_kinds::table[byte] & byte_kinds::delimiter; }
// Neither white space nor a delimiter: a byte of a name, number or keyword.
inline bool is_pdf_regular(unsigned char byte) { return byte_kinds::table[byte] == 0; }
// A byte's kind in plain text (byte_kinds::plain_table).
inline unsigned char plain_byte_kind(char c) {
    return byte_kinds::plain_table[static_cast<unsigned char>(c)];
}

// What a token may hold: any regular byte, as PDF reads a token, or only
// the bytes of plain text, the reading of a text that keeps to them.
enum class token_bytes { regular, plain };

// The offset just past the token that starts at `pos`: the run of regular
// bytes there. Read for plain text, the run stops at the first byte no
// plain token holds, which where it is regular ("#", "*") tells the text
// is not plain.
template <token_bytes Bytes = token_bytes::regular>
inline std::size_t token_end(std::string_view text, std::size_t pos) {
    if constexpr (Bytes == token_bytes::plain) {
        while (pos < text.size() && (plain_byte_kind(text[pos]) & byte_kinds::plain_regular) != 0) ++pos;
    } else {
        while (pos < text.size() && is_pdf_regular(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    return pos;
}
// One or more digits and nothing else.
inline bool is_digit_run(std::string_view token) {
    if (token.empty()) return false;
    for (const char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}
// The number a run of digits spells; nullopt for any other token and for a
// number too long for 64 bits.
inline std::optional<std::int64_t> digit_run_value(std::string_view token) {
    if (token.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
// The eight bytes at `p` as a word whose lowest byte is the first, on any
// processor.
inline std::uint64_t bytes_word(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}
// The number eight decimal digits spell, each byte of `digits` one digit's
// value (0 to 9), the first in the lowest byte: added up in pairs, fours
// and eights rather than digit by digit.
constexpr std::uint64_t eight_digit_value(std::uint64_t digits) {
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFull;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFull;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFull;
}

// Whether the bytes between a hexadecimal string's "<" and ">" are digits
// and white space alone: another byte ("<) /N (1)>") makes the token bad
// for qpdf, and poppler and MuPDF read past it, so no value reads alike.
inline bool holds_hex_digits_only(std::string_view inside) {
    for (const char c : inside) {
        const auto b = static_cast<unsigned char>(c);
        const bool digit = (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'f');
        if (!digit && !is_pdf_white_space(b)) return false;
    }
    return true;
}

// A name's bytes as a reader compares them: each "#" and two hexadecimal
// digits after it read as the byte they give ("#52otate" is "Rotate"); a
// "#" without them stays as it is.
std::string decoded_name(std::string_view written);
// Whether a name written `written` (without "/", escapes and all) reads as
// `name`, a name without escapes.
bool name_reads_as(std::string_view written, std::string_view name);
// The same with letters of either case alike, for the readers of a table's
// own stream, which read its dictionary's text before any value exists
// ("/XRef"); `written` and `name` may both begin "/".
bool name_reads_as_in_any_case(std::string_view written, std::string_view name);
// Whether `text` may hold the name `letters` (without "/"): it holds those
// letters as they stand, or a "#" that may spell them. Where it holds
// neither, no value read from it names it, and the text need not be
// parsed to know.
bool may_hold_name(std::string_view text, std::string_view letters);

// The offset of the first of `Bytes` at or after `pos` and before `limit`
// (at most the text's size), or `limit`: sixteen bytes at a time where the
// processor can, and without the call to the library a hop of a few bytes
// would cost.
template <char... Bytes>
std::size_t next_of(std::string_view text, std::size_t pos, std::size_t limit) {
#if defined(__SSE2__)
    const auto hits_at = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)))), ...);
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    for (; pos + 16 <= limit; pos += 16) {
        if (const unsigned mask = hits_at(pos); mask != 0)
            return pos + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    // The last bytes before the limit are looked at in one block that ends
    // there, where the text holds sixteen bytes before it: the bytes before
    // `pos` in it are masked off.
    if (pos < limit && limit >= 16) {
        const std::size_t at = limit - 16;
        const unsigned mask = hits_at(at) & (~0u << (pos - at));
        return mask != 0 ? at + static_cast<std::size_t>(__builtin_ctz(mask)) : limit;
    }
#endif
    while (pos < limit && !((text[pos] == Bytes) || ...)) ++pos;
    return pos;
}

// The first offset at or after `pos` that is neither white space nor part of
// a comment; the view's size when there is none.
// Inline, as the byte tests are: every value read starts with it, and the
// parser's callers have grown past where the compiler inlines it unasked.
[[gnu::always_inline]] inline std::size_t skip_white_space(std::string_view text, std::size_t pos) {
    const std::size_t n = text.size();
    while (pos < n) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (is_pdf_white_space(c)) {
            ++pos;
        } else if (c == '%') {
            while (pos < n && text[pos] != '\r' && text[pos] != '\n') ++pos;
        } else {
            break;
        }
    }
    return pos;
}

// `text` with its comments dropped and every line end kept, for text that is
// joined onto one line (single_space) or edited by key: a comment left in
// place would run on over whatever follows it on the joined line. A "%"
// inside a literal string (escapes and nested parentheses included) or a
// hexadecimal string is no comment and stays; stream data, after a "stream"
// keyword that ends its line, are copied unread.
//
// A "(" whose string never closes before the end of the text (a damaged
// file's "/MediaBox [0 ( % lower left") opens no string: the text after it is
// read on as it would be without it, so a "%" there starts a comment. The
// "(" itself stays, or is dropped for a text about to be joined onto one
// line, where it would take everything after it on that line into a string;
// a blank stands in its place, as the "(" kept the bytes either side apart.
//
// A value's text (`holds::value`) has no stream data: a "stream" there is a
// word like any other (a damaged array run on into an object's data), and a
// "%" after it starts a comment as anywhere else in the value.
// Whether without_comments may change `text`: it holds a "%" or a "(". Two
// searches for one byte each, not a search of the pair at every byte.
inline bool may_hold_comment(std::string_view text) {
    return text.find('%') != std::string_view::npos || text.find('(') != std::string_view::npos;
}

enum class unclosed_string { keep, drop };
enum class holds { object, value };
std::string without_comments(std::string_view text, unclosed_string unclosed = unclosed_string::keep,
                             holds kind = holds::object);

// Where the literal strings of one text end. A string that closes is walked
// to its ")"; the first "(" that never closes costs one walk over the whole
// text, which also learns where every parenthesis stands, so that each later
// "(" of the same text is answered without another walk. One serves every
// scan over one text.
class string_closings {
public:
    explicit string_closings(std::string_view text) : text_(text) {}
    // The offset just past the literal string whose "(" is at `open`, or
    // npos when it never closes: nested parentheses count, a backslash takes
    // the byte after it.
    std::size_t end_of(std::size_t open);

private:
    void learn();
    bool closes(std::size_t open) const;

    std::string_view text_;
    bool learnt_ = false;
    std::vector<std::size_t> at_;            // each unescaped parenthesis
    std::vector<std::int64_t> level_;        // the level just after it
    std::vector<std::int64_t> lowest_from_;  // the lowest level from it on
};

// The offset just past the one value (number, name, string, array,
// dictionary, keyword, or reference "n g R") that starts at or after `pos`.
// A "(" that never closes is one byte, as for without_comments.
std::size_t value_end(std::string_view text, std::size_t pos);

// value_end for one value after another of the same text: a scan that reads
// a text value by value keeps one, so that what it learns of the text's
// strings is learnt once, not once per value.
class value_reader {
public:
    explicit value_reader(std::string_view text) : text_(text), strings_(text) {}
    std::size_t value_end(std::size_t pos);

private:
    std::string_view text_;
    string_closings strings_;
};

// The first dictionary in `text`, from its "<<" to its matching ">>"; empty
// when there is none.
std::string_view dictionary_of(std::string_view text);

// The value of `key` (without "/") among the top-level entries of the first
// dictionary in `text`; nullopt when the key is absent.
std::optional<std::string_view> dict_value(std::string_view text, std::string_view key);

// One walk over the first dictionary in `text`: where it ends (just past its
// ">>", as value_end finds it, or the end of the text), and the value of
// `key` as a reader takes a key the dictionary lists twice: its last.
struct dictionary_walk {
    std::size_t end = 0;
    std::optional<std::string_view> last_value;
};
dictionary_walk walk_dictionary(std::string_view text, std::string_view key);

// The top-level entries of the first dictionary in `text`, in order, as
// (key without "/", value) views.
std::vector<std::pair<std::string_view, std::string_view>> dict_entries(std::string_view text);

// An entry of a dictionary text read by read_plain_dictionary: its key as
// written and the bytes of its value.
struct plain_entry {
    std::string_view key, value;
};
// The entries of a plain dictionary text, at most as many as a page's.
struct plain_entries {
    static constexpr std::size_t most = 32;
    std::array<plain_entry, most> at;
    std::size_t count = 0;
};
// The fast reading of a dictionary whose text keeps to plain bytes
// (token_bytes::plain), in one pass; see lexer.cpp.
bool read_plain_dictionary(std::string_view t, plain_entries& entries);

// The value of `key` among entries dict_entries read, as dict_value gives it
// from their text: a dictionary looked up for many keys is read once.
std::optional<std::string_view> entry_value(
    const std::vector<std::pair<std::string_view, std::string_view>>& entries, std::string_view key);

// An integer value ("12", "+3", "-4"); nullopt for anything else, a
// reference included, or on overflow.
std::optional<std::int64_t> as_integer(std::string_view value);

struct reference {
    std::int64_t number = 0;
    std::int64_t generation = 0;
};
// "12 0 R" (any generation); nullopt otherwise.
std::optional<reference> as_reference(std::string_view value);

// The integers of an array value "[0 3 10 2]"; nullopt when it is not an
// array of integers.
std::optional<std::vector<std::int64_t>> as_integer_array(std::string_view value);

struct object_header {
    std::int64_t number = 0;
    std::int64_t generation = 0;
    std::size_t body = 0;  // offset just past "obj"
};
// "N G obj" starting exactly at `pos` (after white space).
std::optional<object_header> read_object_header(std::string_view text, std::size_t pos);

// Where a stream's data begin: past the dictionary's ">>", white space, the
// keyword "stream" and one end of line (CR LF or LF; a lone CR is taken too,
// as some writers emit it). `keyword` receives the offset of "stream".
// nullopt when no "stream" keyword follows the dictionary.
struct stream_start {
    std::size_t keyword = 0;
    std::size_t data = 0;
};
std::optional<stream_start> find_stream_data(std::string_view object_text);
// Where the object text's value ends for a copy: at the "stream" keyword
// find_stream_data finds, or the text's end when there is none. `from`:
// where to look for the keyword's bytes first (past a header), so that most
// texts, which hold none, are answered by that one search.
std::size_t value_head_end(std::string_view object_text, std::size_t from = 0);

// Where the "endstream" that closes a stream whose data begin at `data`
// stands, for data whose /Length does not lead to one: the first that
// "endobj", an object header or the end of the text follows (white space
// and comments between), not a word of the data ("% endstream here"); else
// the first; npos when there is none.
std::size_t closing_endstream(std::string_view text, std::size_t data);

// Where a stream object's parts lie: its "stream" keyword, the first data
// byte (after one end of line), and the end of the data. The data run for
// /Length bytes when "endstream" follows them there (`length` gives a
// resolved indirect /Length), or when "endobj" follows them there and the
// text holds no "endstream" after them; otherwise up to the closing_endstream less
// the end of line before it, or to the end of the text.
struct stream_extent {
    std::size_t keyword = 0, data = 0, data_end = 0;
};
std::optional<stream_extent> find_stream_extent(std::string_view object_text,
                                                std::optional<std::int64_t> length = std::nullopt);

// The value an object text holds after its "N G obj" header (its
// dictionary, array, number ...); empty when the text has no header.
std::string_view object_value(std::string_view object_text);

// The elements of an array value "[a b c]", each as its own value text
// ("3 0 R" stays one element); empty when the value is not an array.
std::vector<std::string_view> array_items(std::string_view value);
// The first `room` elements of an array value, put in `items`, without a
// list of them all; the count of elements, up to room + 1 (more than room
// when there are more). 0 when the value is not an array.
std::size_t first_array_items(std::string_view value, std::string_view* items, std::size_t room);

// True when `text` at exactly `pos` holds `keyword` followed by
// a delimiter, white space or the end of the view.
bool keyword_at(std::string_view text, std::size_t pos, std::string_view keyword);

}  // namespace orvane::pdf
