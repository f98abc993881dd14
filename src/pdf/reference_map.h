#pragma once
// The one reading of the references in bytes an object is copied from, for
// every copy the output document writes: each "n g R" outside strings and
// comments, as the lexer reads it (two whole numbers and the keyword "R",
// white space or comments between them), handed to the caller, and the
// bytes around them kept as they stand.
//
// It hops from byte of note to byte of note, sixteen at a time where the
// processor can: the opening of a string or a comment, and the "R" of a
// reference, whose numbers it then reads backwards. A string is passed over
// as the lexer's value_end passes it, and a comment to its line end; what a
// string or comment holds is never a reference, and nothing before a
// string can be part of a reference after it.
//
// A copied object's value (a dictionary or an array) is read in the same
// pass token by token instead (scan_copied_bytes), as the parser's grammar
// reads it: the references are then found as the hop scan finds them, and
// the reading also tells whether the value holds what no reader can read as
// a value, which a copy must not carry on.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

namespace reference_scan {

// "00" to "99", for numbers written two digits at a time.
inline constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Comments met since the last string, for the backward reading of a
// reference whose parts stand on both sides of one.
struct comment_span {
    std::size_t begin, end;  // from its "%" up to its line end
};

// The offset before the white space and comments that end just before `at`,
// going no further back than `floor`.
// Inline, as nearly every reference has one blank and no comment between
// its parts.
[[gnu::always_inline]] inline std::size_t blanks_before(std::string_view text, std::size_t at,
                                                        std::size_t floor,
                                                        const std::vector<comment_span>& comments) {
    std::size_t c = comments.size();
    for (;;) {
        while (at > floor && is_pdf_white_space(static_cast<unsigned char>(text[at - 1]))) --at;
        while (c > 0 && comments[c - 1].begin >= at) --c;
        if (c == 0 || comments[c - 1].end < at) return at;
        at = comments[c - 1].begin;
    }
}

// The run of digits that ends at `end`, going no further back than
// `floor`: where it starts, and the number it spells (nullopt for one too
// long for 64 bits, as digit_run_value reads it).
struct digit_run {
    std::size_t at;
    std::optional<std::int64_t> value;
};
inline digit_run long_digits_before(std::string_view text, std::size_t end, std::size_t floor) {
    std::size_t at = end;
    while (at > floor && static_cast<unsigned char>(text[at - 1] - '0') < 10) --at;
    if (end - at > 18) return {at, digit_run_value(text.substr(at, end - at))};
    std::int64_t value = 0;
    for (std::size_t k = at; k < end; ++k) value = value * 10 + (text[k] - '0');
    return {at, value};
}
// A reference's numbers are a few digits each: the eight bytes before `end`
// are read as one word, their digits told apart and added up together
// rather than byte by byte; a run of eight or more is read the long way.
[[gnu::always_inline]] inline digit_run digits_before(std::string_view text, std::size_t end,
                                                      std::size_t floor) {
    // One digit alone, as a generation nearly always is.
    if (end > floor && static_cast<unsigned char>(text[end - 1] - '0') < 10 &&
        (end - 1 == floor || static_cast<unsigned char>(text[end - 2] - '0') >= 10))
        return {end - 1, text[end - 1] - '0'};
    if constexpr (std::endian::native == std::endian::little) {
        if (end >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + end - 8, 8);
            // Each byte's value less '0', whose top bit is then set where it
            // is no digit: the added 0x76 reaches it from ten up, and no sum
            // carries into the next byte.
            const std::uint64_t less = word ^ 0x3030303030303030u;
            const std::uint64_t others =
                (((less & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | less) & 0x8080808080808080u;
            // The last byte stands highest in the word.
            const auto run =
                others == 0 ? std::size_t{8} : static_cast<std::size_t>(__builtin_clzll(others)) / 8;
            if (run < 8) {
                const std::size_t size = std::min(run, end - floor);
                if (size == 0) return {end, 0};
                // The run's digits, the bytes before it cleared to leading zeros.
                const std::uint64_t v =
                    (less & 0x0f0f0f0f0f0f0f0fu) & (~std::uint64_t{0} << (8 * (8 - size)));
                return {end - size, static_cast<std::int64_t>(eight_digit_value(v))};
            }
        }
    }
    return long_digits_before(text, end, floor);
}

// The eight digits of `v` (below 10^8), leading zeros and all, made at once
// in a word whose first byte (on a little-endian processor) is the first
// digit: split in fours, the fours in twos and the twos in ones, each lane
// apart from the others (the quotients by multiplication, exact for lanes
// this small).
[[gnu::always_inline]] inline std::uint64_t eight_digit_word(std::uint64_t v) {
    std::uint64_t w = (v / 10000) | ((v % 10000) << 32);
    const std::uint64_t hundreds = ((w * 5243) >> 19) & 0x0000007f0000007fu;
    w = hundreds | ((w - hundreds * 100) << 16);
    const std::uint64_t tens = ((w * 103) >> 10) & 0x000f000f000f000fu;
    return (tens | ((w - tens * 10) << 8)) | 0x3030303030303030u;
}

// Writes the eight digits of `v` (below 10^8), leading zeros and all, at `p`.
inline void put_eight_digits(char* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t w = eight_digit_word(v);
        std::memcpy(p, &w, 8);
    } else {
        for (int k = 6; k >= 0; k -= 2, v /= 100) std::memcpy(p + k, digit_pairs + (v % 100) * 2, 2);
    }
}

// Writes `value` (at least 0) at `p`, which has room for 20 digits and the
// eight bytes after them; where it ends. A generation is nearly always 0,
// and spared the general writing.
[[gnu::always_inline]] inline char* put_whole(char* p, std::int64_t value) {
    if (value >= 0 && value < 10) {
        *p = static_cast<char>('0' + value);
        return p + 1;
    }
    if (value < 0) return std::to_chars(p, p + 20, value).ptr;
    // Counted by comparisons, which the numbers of one file (a few digits)
    // pass in a few steps.
    auto v = static_cast<std::uint64_t>(value);
    std::size_t size = 2;
    if (v >= 100) {
        size = v < 1000 ? 3 : v < 10000 ? 4 : v < 100000 ? 5 : v < 1000000 ? 6 : v < 10000000 ? 7 : 8;
        // A whole of 64 bits has at most nineteen digits.
        for (std::uint64_t top = 100000000; size < 19 && v >= top; top *= 10) ++size;
    }
    if constexpr (std::endian::native == std::endian::little) {
        if (size <= 8) {
            // The leading zeros are shifted out, and the bytes after the
            // digits are written over next or cut.
            std::uint64_t w = eight_digit_word(v);
            w >>= 8 * (8 - size);
            std::memcpy(p, &w, 8);
            return p + size;
        }
    }
    // Written from the back two digits at a time.
    const char* const pairs = digit_pairs;
    char* d = p + size;
    for (; v >= 100; v /= 100) {
        d -= 2;
        std::memcpy(d, pairs + (v % 100) * 2, 2);
    }
    if (v >= 10) {
        d -= 2;
        std::memcpy(d, pairs + v * 2, 2);
    } else {
        *--d = static_cast<char>('0' + v);
    }
    return p + size;
}

// The next of the bytes the scan stops at: the opening of a string or a
// comment, and an "R". A block of sixteen is read once, its hits kept as
// bits, so each stop in it costs a bit looked up rather than another
// reading of the block; the last bytes of the text are read by next_of.
class stops {
public:
    explicit stops(std::string_view text) : text_(text) {}

    // The offset of the first stop at or after `pos` and before `limit`, or
    // `limit`: next_of<'(', '<', '%', 'R'>, but for a "<<" passed over.
    [[gnu::always_inline]] std::size_t next(std::size_t pos, std::size_t limit) {
#if defined(__SSE2__)
        // Inside the block read last (an offset before it wraps round to far
        // beyond sixteen).
        if (pos - block_ < 16) {
            if (const unsigned left = mask_ >> (pos - block_); left != 0)
                return std::min(pos + static_cast<std::size_t>(__builtin_ctz(left)), limit);
            pos = block_ + 16;
        }
        for (; pos < limit && pos + 16 <= text_.size(); pos += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + pos));
            const __m128i opens = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('(')), opens),
                                              _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')),
                                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('R'))));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (mask == 0) continue;
            // A "<<" with no "<" on either side, inside the block, opens a
            // dictionary whichever way the scan comes to it: no string or
            // comment ends or starts between its bytes, so it is passed
            // over here rather than stopped at.
            if (const auto lt = static_cast<unsigned>(_mm_movemask_epi8(opens)); lt & (lt >> 1)) {
                const unsigned pairs = lt & (lt >> 1) & ~(lt << 1) & ~(lt >> 2) & 0x3ffeu;
                mask &= ~(pairs | (pairs << 1));
                if (mask == 0) continue;
            }
            block_ = pos;
            mask_ = mask;
            return std::min(pos + static_cast<std::size_t>(__builtin_ctz(mask)), limit);
        }
        if (pos >= limit) return limit;
#endif
        return next_of<'(', '<', '%', 'R'>(text_, pos, limit);
    }

private:
    std::string_view text_;
    // The block whose hits `mask_` holds; none at first.
    std::size_t block_ = std::numeric_limits<std::size_t>::max() - 16;
    unsigned mask_ = 0;
};

}  // namespace reference_scan

// Where a reference's three parts stand in its text.
struct reference_at {
    std::int64_t number = 0, generation = 0;
    std::size_t number_at = 0, number_end = 0;
    std::size_t generation_at = 0, generation_end = 0;
    std::size_t r = 0;  // its "R"
};

// Where a scan stops: at the end of its text, or (`at_stream`) at a
// stream's "stream" keyword, where its data follow: the first that stands
// alone outside strings and comments.
enum class scan_end { text, at_stream };

namespace reference_scan {

// The references of `text` from `from` on (nothing before it read as part
// of one); where the scan stopped.
template <class Found>
std::size_t hop_references(std::string_view text, std::size_t from, Found& found, scan_end stop) {
    const std::size_t n = text.size();
    string_closings strings(text);
    std::vector<comment_span> comments;
    std::size_t passed = from;  // where the last string ended
    // The next bytes "stream" past what was read; npos when none is looked
    // for or there are none.
    std::size_t stream_at = stop == scan_end::at_stream ? text.find("stream", from) : std::string_view::npos;
    // Passed over a string or comment ending at `end`: a "stream" inside it
    // is none.
    const auto passed_to = [&](std::size_t end) {
        if (stream_at != std::string_view::npos && stream_at < end) stream_at = text.find("stream", end);
    };
    stops stop_at(text);
    for (std::size_t j = from;; ++j) {
        j = stop_at.next(j, std::min(n, stream_at));
        if (j == stream_at) {
            const bool alone = (j == 0 || (!is_pdf_regular(static_cast<unsigned char>(text[j - 1])) &&
                                           text[j - 1] != '/')) &&
                               (j + 6 >= n || !is_pdf_regular(static_cast<unsigned char>(text[j + 6])));
            if (alone) return j;
            stream_at = text.find("stream", j + 1);
            --j;
            continue;
        }
        if (j >= n) return n;
        const char c = text[j];
        if (c == '%') {
            std::size_t end = j;
            while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
            comments.push_back({j, end});
            passed_to(end);
            if (end >= n) return n;
            j = end;
            continue;
        }
        if (c == '(' || c == '<') {
            // "<<" opens a dictionary; "<" a hexadecimal string, which runs
            // to its ">", and "(" a literal string, as the lexer reads them
            // (value_end): a "(" that never closes is one byte.
            if (c == '<' && (j + 1 >= n || text[j + 1] == '<')) {
                ++j;
                continue;
            }
            if (c == '<') {
                const std::size_t close = text.find('>', j + 1);
                passed = close == std::string_view::npos ? n : close + 1;
            } else if (const std::size_t first = next_of<'(', ')', '\\'>(text, j + 1, n);
                       first < n && text[first] == ')') {
                // A string with no parenthesis or escape inside, as nearly
                // every one is, ends at its first ")".
                passed = first + 1;
            } else {
                const std::size_t close = strings.end_of(j);
                passed = close == std::string_view::npos ? j + 1 : close;
            }
            comments.clear();
            passed_to(passed);
            j = passed - 1;
            continue;
        }
        // An "R" standing alone: white space before it, no regular byte after.
        if (j == 0 || !is_pdf_white_space(static_cast<unsigned char>(text[j - 1]))) continue;
        if (j + 1 < n && is_pdf_regular(static_cast<unsigned char>(text[j + 1]))) continue;
        const std::size_t generation_end = blanks_before(text, j, passed, comments);
        const digit_run generation = digits_before(text, generation_end, passed);
        const std::size_t generation_at = generation.at;
        // The generation is a whole token with white space or a comment
        // before it, never a string's end.
        if (generation_at == generation_end || generation_at <= passed ||
            !is_pdf_white_space(static_cast<unsigned char>(text[generation_at - 1])))
            continue;
        const std::size_t number_end = blanks_before(text, generation_at, passed, comments);
        const digit_run number = digits_before(text, number_end, passed);
        const std::size_t number_at = number.at;
        if (number_at == number_end) continue;
        // The number stands alone: not the tail of a name, a real or a word.
        if (number_at > 0 &&
            (is_pdf_regular(static_cast<unsigned char>(text[number_at - 1])) || text[number_at - 1] == '/'))
            continue;
        if (!number.value || !generation.value) continue;
        found(reference_at{*number.value, *generation.value, number_at, number_end, generation_at,
                           generation_end, j});
    }
}

// Whether `token`, a run of regular bytes, is a number as the parser's
// grammar reads one: an optional sign, then digits with at most one point
// among them, at least one digit.
inline bool is_number_token(const char* p, const char* e) {
    if (*p == '+' || *p == '-') ++p;
    bool digit = false, point = false;
    for (; p < e; ++p) {
        if (static_cast<unsigned char>(*p - '0') < 10) {
            digit = true;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The number a run of digits spells, nullopt past 64 bits: as the hop
// scan's digits_before reads it.
inline std::optional<std::int64_t> digits_value(const char* p, const char* e) {
    if (e - p > 18) return digit_run_value(std::string_view(p, static_cast<std::size_t>(e - p)));
    std::int64_t value = 0;
    for (; p < e; ++p) value = value * 10 + (*p - '0');
    return value;
}

// digits_value of the run from `at` to `end` of the text at `s`: a run of
// at most eight digits with eight bytes before its end is read as one word,
// the bytes before it cleared to leading zeros (as digits_before reads it).
[[gnu::always_inline]] inline std::optional<std::int64_t> digits_value_at(const char* s, std::size_t at,
                                                                          std::size_t end) {
    const std::size_t size = end - at;
    if (size == 1) return s[at] - '0';
    if (size <= 8 && end >= 8) {
        const std::uint64_t less = bytes_word(s + end - 8) ^ 0x3030303030303030u;
        return static_cast<std::int64_t>(
            eight_digit_value((less & 0x0f0f0f0f0f0f0f0fu) & (~std::uint64_t{0} << (8 * (8 - size)))));
    }
    return digits_value(s + at, s + end);
}

// The bytes as the walk below tells them apart, one table read each: the
// digits and the other regular bytes, white space, and the delimiters.
inline constexpr unsigned char digit = 0, other = 1, white = 2, delimiter = 3;
inline constexpr auto token_kinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const unsigned char lexer_kind = byte_kinds::table[b];
        kinds[b] = (lexer_kind & byte_kinds::white_space) != 0 ? white
                   : (lexer_kind & byte_kinds::delimiter) != 0 ? delimiter
                   : b >= '0' && b <= '9'                      ? digit
                                                               : other;
    }
    return kinds;
}();

// Where the run of regular bytes from `j` ends, before `n`: eight bytes at
// a time while eight remain, each looked up without a test of the bound.
[[gnu::always_inline]] inline std::size_t regular_end(const char* s, std::size_t j, std::size_t n) {
    for (; j + 8 <= n; j += 8)
        for (std::size_t k = 0; k < 8; ++k)
            if (token_kinds[static_cast<unsigned char>(s[j + k])] > other) return j + k;
    while (j < n && token_kinds[static_cast<unsigned char>(s[j])] <= other) ++j;
    return j;
}

// Where the run of digits from `j` ends, before `n`: eight bytes at a time
// while eight remain, told apart as one word (as digits_before tells them).
[[gnu::always_inline]] inline std::size_t digits_end(const char* s, std::size_t j, std::size_t n) {
    for (; j + 8 <= n; j += 8) {
        const std::uint64_t less = bytes_word(s + j) ^ 0x3030303030303030u;
        const std::uint64_t others =
            (((less & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | less) & 0x8080808080808080u;
        if (others != 0) return j + static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
    }
    while (j < n && static_cast<unsigned char>(s[j] - '0') < 10) ++j;
    return j;
}

// The value (a dictionary or an array) at `start`, read token by token as
// the parser's grammar reads it, building nothing: where it ends, or
// nullopt at the first of what no reader can read as a value (a value where
// a key belongs, a key without one, a "(" or "<" that never closes, a "<"
// string holding more than hexadecimal digits and white space, a stray
// delimiter or keyword, a dictionary or array that never closes, nesting
// past the parser's depth). Each reference ("n g R", two tokens of digits
// alone and the keyword "R", white space or comments between them) goes to
// `found` on the way, as the hop scan reads it: those whose numbers fit in
// 64 bits. A reference is one value: its parts are never a key and a value.
template <class Found>
std::optional<std::size_t> read_sound_value(std::string_view text, std::size_t start, Found& found) {
    constexpr int max_depth = base::limits::max_tree_depth;
    const std::size_t n = text.size();
    const char* const s = text.data();
    std::optional<string_closings> strings;
    // The containers open, innermost last: a dictionary or not.
    std::array<bool, max_depth + 2> dictionary;
    int depth = 0;
    // The innermost container is a dictionary: its entry of `dictionary`,
    // kept at hand for every token.
    bool in_dictionary = false;
    // In the innermost dictionary, a key comes next.
    bool key_next = false;
    // The last tokens of digits alone, at most two, while no other token
    // followed them: a number and a generation for an "R" to come. The
    // first of them went as a value; the second is held back until the
    // next token tells whether it was a generation.
    int digit_tokens = 0;
    std::size_t first_at = 0, first_end = 0, second_at = 0, second_end = 0;
    // A value in the innermost container: where a key belongs, or past the
    // depth the parser reads, it is none.
    const auto value = [&] {
        if (depth > max_depth) return false;
        if (in_dictionary) {
            if (key_next) return false;
            key_next = true;
        }
        return true;
    };
    // The held-back token of digits turned out a value of its own: in a
    // dictionary it stands where a key belongs.
    const auto second_alone = [&] { return !in_dictionary; };
    // The top value is a container: it is opened before the walk.
    std::size_t j = start;
    dictionary[0] = s[j] == '<';
    depth = 1;
    in_dictionary = dictionary[0];
    key_next = dictionary[0];
    j += dictionary[0] ? 2 : 1;
    for (;;) {
        // White space and comments.
        for (;;) {
            // Nearly always one blank.
            if (j + 1 < n && s[j] == ' ' && token_kinds[static_cast<unsigned char>(s[j + 1])] != white) {
                ++j;
            } else {
                while (j < n && token_kinds[static_cast<unsigned char>(s[j])] == white) ++j;
                if (j >= n) return std::nullopt;
            }
            if (s[j] != '%') break;
            while (j < n && s[j] != '\r' && s[j] != '\n') ++j;
        }
        const auto c = static_cast<unsigned char>(s[j]);
        if (token_kinds[c] <= other) {
            const std::size_t at = j;
            // Digits first, and no more test for their run: nearly every
            // token of a copied object is a number or a reference's part.
            j = digits_end(s, j, n);
            const bool digits_alone = j == n || token_kinds[static_cast<unsigned char>(s[j])] != other;
            // A real as nearly every one is written, digits, a point and
            // digits, is known a number as it is passed.
            bool real = false;
            if (!digits_alone && j > at && s[j] == '.') {
                std::size_t k = j + 1;
                k = digits_end(s, k, n);
                if (k == n || token_kinds[static_cast<unsigned char>(s[k])] > other) {
                    real = true;
                    j = k;
                }
            }
            if (!digits_alone && !real) j = regular_end(s, j + 1, n);
            if (digits_alone) {
                if (digit_tokens == 2) {
                    if (!second_alone()) return std::nullopt;
                    first_at = second_at;
                    first_end = second_end;
                } else if (digit_tokens == 0) {
                    if (!value()) return std::nullopt;
                    first_at = at;
                    first_end = j;
                }
                if (digit_tokens > 0) {
                    second_at = at;
                    second_end = j;
                    digit_tokens = 2;
                } else {
                    digit_tokens = 1;
                }
                continue;
            }
            if (j - at == 1 && c == 'R') {
                if (digit_tokens != 2) return std::nullopt;
                digit_tokens = 0;
                const auto number = digits_value_at(s, first_at, first_end);
                const auto generation = digits_value_at(s, second_at, second_end);
                if (number && generation)
                    found(reference_at{*number, *generation, first_at, first_end, second_at, second_end, at});
                continue;
            }
            if (digit_tokens == 2 && !second_alone()) return std::nullopt;
            digit_tokens = 0;
            const std::string_view token(s + at, j - at);
            if (!value() || !(real || is_number_token(s + at, s + j) || token == "true" || token == "false" ||
                              token == "null"))
                return std::nullopt;
            continue;
        }
        if (digit_tokens == 2 && !second_alone()) return std::nullopt;
        digit_tokens = 0;
        if (c == '/') {
            // A key, or a name as a value.
            if (in_dictionary && key_next) {
                key_next = false;
            } else if (!value()) {
                return std::nullopt;
            }
            j = regular_end(s, j + 1, n);
        } else if (c == '(') {
            if (!value()) return std::nullopt;
            // A string with no parenthesis or escape inside, as nearly
            // every one is, ends at its first ")".
            if (const std::size_t first = next_of<'(', ')', '\\'>(text, j + 1, n);
                first < n && s[first] == ')') {
                j = first + 1;
            } else {
                if (!strings) strings.emplace(text);
                j = strings->end_of(j);
                if (j == std::string_view::npos) return std::nullopt;
            }
        } else if (c == '<' && j + 1 < n && s[j + 1] == '<') {
            if (!value()) return std::nullopt;
            dictionary[static_cast<std::size_t>(depth++)] = true;
            in_dictionary = true;
            key_next = true;
            j += 2;
        } else if (c == '<') {
            if (!value()) return std::nullopt;
            const void* close = std::memchr(s + j + 1, '>', n - j - 1);
            if (close == nullptr) return std::nullopt;
            const auto end = static_cast<std::size_t>(static_cast<const char*>(close) - s);
            if (!holds_hex_digits_only(text.substr(j + 1, end - j - 1))) return std::nullopt;
            j = end + 1;
        } else if (c == '[') {
            if (!value()) return std::nullopt;
            dictionary[static_cast<std::size_t>(depth++)] = false;
            in_dictionary = false;
            j += 1;
        } else if ((c == '>' && j + 1 < n && s[j + 1] == '>' && in_dictionary && key_next) ||
                   (c == ']' && !in_dictionary)) {
            // The container closes; it went as a value of the one around it.
            j += c == '>' ? 2 : 1;
            if (--depth == 0) return j;
            in_dictionary = dictionary[static_cast<std::size_t>(depth - 1)];
            key_next = true;
        } else {
            // A stray delimiter, or a dictionary's end after a key.
            return std::nullopt;
        }
    }
}

}  // namespace reference_scan

// What one reading of a copied object's bytes tells beside its references.
struct copied_reading {
    std::size_t end = 0;  // where the scan stopped, as scan_reference_bytes stops
    // The value that begins the text (a dictionary or an array) reads as a
    // value throughout, and only its stream or its "endobj" follows it.
    bool sound = true;
};

// Calls `found(reference_at)` for each reference in `text`, in order; where
// the scan stopped.
template <class Found>
std::size_t scan_reference_bytes(std::string_view text, Found&& found, scan_end stop = scan_end::text) {
    return reference_scan::hop_references(text, 0, found, stop);
}

// scan_reference_bytes in the same pass as the reading of whether the text's
// value is sound: a dictionary or array that begins the text (after white
// space and comments) is read token by token, its references found on the
// way, and what follows it hop by hop. Any other text is sound. Unsound, the
// scan stops where that was found, having called `found` for some of the
// references before it.
template <class Found>
copied_reading scan_copied_bytes(std::string_view text, Found&& found, scan_end stop = scan_end::text) {
    const std::size_t start = skip_white_space(text, 0);
    if (start >= text.size() || (text[start] != '[' && text.substr(start, 2) != "<<"))
        return {reference_scan::hop_references(text, 0, found, stop), true};
    const auto end = reference_scan::read_sound_value(text, start, found);
    if (!end) return {start, false};
    // What follows the value is its stream or its "endobj": its first byte
    // tells which of the two to compare.
    const std::size_t next = skip_white_space(text, *end);
    if (next < text.size() &&
        !(text[next] == 's' ? keyword_at(text, next, "stream") : keyword_at(text, next, "endobj")))
        return {*end, false};
    // A stream's keyword where the scan stops at it, or the "endobj" that
    // ends the text, leaves the hop scan nothing to find: it would stop at
    // the one or run out at the other.
    if (next < text.size() && (text[next] == 's' ? stop == scan_end::at_stream : next + 6 == text.size()))
        return {text[next] == 's' ? next : text.size(), true};
    return {reference_scan::hop_references(text, *end, found, stop), true};
}

// Appends `reference` as written: "N G R", or "null" for nullopt.
inline void append_reference(std::string& out, std::optional<reference> to) {
    if (!to) {
        out += "null";
        return;
    }
    char digits[48];
    char* end = reference_scan::put_whole(digits, to->number);
    *end++ = ' ';
    end = reference_scan::put_whole(end, to->generation);
    out.append(digits, static_cast<std::size_t>(end - digits));
    out += " R";
}

namespace reference_scan {

// The writing of one text into `out` with its references mapped, each as
// the scan found it, in order.
// Written through a pointer into room taken ahead for the text and its
// references' new numbers; grown where a reference needs more, and cut to
// what was written at the end.
template <class Map>
class mapped_writer {
public:
    // `expected`: how much of the text is written, where a scan before told
    // it; else the text may run on into a stream's data, where the scan
    // stops, and room for all of it would fill a large image's length with
    // zeros for a dictionary of a few hundred bytes. A longer text takes
    // more room as it is written.
    mapped_writer(std::string& out, std::string_view text, Map& map,
                  std::optional<std::size_t> expected = std::nullopt)
        : out_(out), text_(text), map_(map), text_end_(text.data() + text.size()) {
        const std::size_t base = out.size();
        const std::size_t first = std::min(text.size(), expected.value_or(first_room));
        out.resize(base + first + first / 8 + 64);
        p_ = out.data() + base;
    }

    [[gnu::always_inline]] void write(const reference_at& at) {
        const std::optional<reference> to = map_(at.number, at.generation);
        // Views made in place: the scan's offsets lie inside the text.
        const std::string_view between[2] = {
            std::string_view(text_.data() + at.number_end, at.generation_at - at.number_end),
            std::string_view(text_.data() + at.generation_end, at.r - at.generation_end)};
        // The bytes before it, two numbers of at most twenty digits, what
        // stands between the parts and "R".
        room(at.number_at - copied_ + between[0].size() + between[1].size() + 48);
        put(text_.data() + copied_, at.number_at - copied_);
        if (!to) {
            // Null in place of the three parts; a comment between them stays.
            std::memcpy(p_, "null", 4);
            p_ += 4;
            for (const std::string_view b : between)
                if (b.find('%') != std::string_view::npos) put(b.data(), b.size());
        } else {
            // "N G R" with what stood between its parts, nearly always
            // one byte.
            p_ = put_whole(p_, to->number);
            put(between[0].data(), between[0].size());
            p_ = put_whole(p_, to->generation);
            put(between[1].data(), between[1].size());
            *p_++ = 'R';
        }
        copied_ = at.r + 1;
    }

    // The text up to `end` after the last reference; `end`.
    std::size_t finish(std::size_t end) {
        room(end - copied_);
        put(text_.data() + copied_, end - copied_);
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
        return end;
    }

private:
    // Room filled with zeros before the scan comes back costs as much as a
    // copy of it: an image's dictionary and nearly every object of a long
    // form take less, and a long array grows in few steps.
    static constexpr std::size_t first_room = std::size_t{4} << 10;
    // Room for `need` bytes and the sixteen a piece's copy may run past its
    // end.
    void room(std::size_t need) {
        const auto used = static_cast<std::size_t>(p_ - out_.data());
        if (out_.size() - used < need + 16) {
            out_.resize(std::max(out_.size() * 2, used + need + 16));
            p_ = out_.data() + used;
        }
    }
    // A piece of the text. One of sixteen bytes or fewer, as nearly every
    // piece between and around references is, goes as one block of sixteen
    // where the text holds them, without a call to the library; what it
    // writes past the piece is written over next, or cut at the end.
    [[gnu::always_inline]] void put(const char* bytes, std::size_t size) {
        if (size <= 16 && text_end_ - bytes >= 16)
            std::memcpy(p_, bytes, 16);
        else if (size != 0)
            std::memcpy(p_, bytes, size);
        p_ += size;
    }

    std::string& out_;
    std::string_view text_;
    Map& map_;
    const char* text_end_;
    char* p_;
    std::size_t copied_ = 0;
};

}  // namespace reference_scan

// Appends `text` to `out` with each reference written as
// `map(number, generation)` gives it (a reference, or nullopt for null), up
// to where the scan stops (a stream's keyword, with `at_stream`); where that
// is.
// Only the reference's own tokens change: what stands between them (white
// space, a comment) stays, so no string or comment around it is read
// otherwise than before.
template <class Map>
std::size_t append_mapped_references(std::string& out, std::string_view text, Map&& map,
                                     scan_end stop = scan_end::text) {
    reference_scan::mapped_writer<std::remove_reference_t<Map>> writer(out, text, map);
    return writer.finish(scan_reference_bytes(
        text, [&](const reference_at& at) { writer.write(at); }, stop));
}

// How many references of one text append_sound_mapped_references keeps
// from its reading for the writing: a text of more (a long form's /Fields,
// a page tree's /Kids) is read for them once more as it is written, which
// costs less than holding its hundreds of thousands (56 bytes each, in
// memory touched once and let go).
inline constexpr std::size_t references_kept_from_reading = std::size_t{1} << 12;

// append_mapped_references for a copied object's text, read once: where
// its value (a dictionary or an array that begins it) is sound, as
// scan_copied_bytes reads it, the text is appended with its references
// mapped and where the scan stopped is given back; else nothing is appended
// and `map` is never asked. The references are kept in `found` until the
// reading ends (its first entries: it is room, kept from text to text), up
// to references_kept_from_reading; a sound text of more is written as
// append_mapped_references writes it, whose scan finds in a sound value
// the references its reading found.
template <class Map>
std::optional<std::size_t> append_sound_mapped_references(std::string& out, std::string_view text, Map&& map,
                                                          std::vector<reference_at>& found,
                                                          scan_end stop = scan_end::text) {
    // Kept in room the vector already holds, grown only when a text has
    // more references than any before it: each one costs a store, not a
    // call.
    std::size_t count = 0;
    bool past_kept = false;
    const copied_reading read = scan_copied_bytes(
        text,
        [&](const reference_at& at) {
            if (count == found.size()) {
                if (count == references_kept_from_reading) {
                    past_kept = true;
                    return;
                }
                found.resize(
                    std::min(references_kept_from_reading, std::max<std::size_t>(16, found.size() * 2)));
            }
            found[count++] = at;
        },
        stop);
    if (!read.sound) return std::nullopt;
    if (past_kept) {
        // Room for the text and its references' longer numbers, taken once.
        reference_scan::mapped_writer<std::remove_reference_t<Map>> writer(out, text, map,
                                                                           read.end + read.end / 4);
        return writer.finish(scan_reference_bytes(
            text, [&](const reference_at& at) { writer.write(at); }, stop));
    }
    // The scan told where the writing ends: room for it all, and for its
    // references' new numbers, is taken at once.
    reference_scan::mapped_writer<std::remove_reference_t<Map>> writer(out, text, map, read.end + count * 8);
    for (std::size_t k = 0; k < count; ++k) writer.write(found[k]);
    return writer.finish(read.end);
}

// A reference_writer (object.h) whose references are written as `map`
// gives them.
template <class Map>
class mapped_references final : public reference_writer {
public:
    explicit mapped_references(Map map) : map_(std::move(map)) {}
    void reference(std::string& out, std::int64_t number, std::int64_t generation) const override {
        append_reference(out, map_(number, generation));
    }
    void bytes(std::string& out, std::string_view source) const override {
        // The whole text is written (no stream's data follow a value's
        // bytes): room for it is taken at once, as a long /Dests
        // dictionary grown by doubling would hold up to twice its size.
        reference_scan::mapped_writer<const Map> writer(out, source, map_, source.size());
        writer.finish(scan_reference_bytes(
            source, [&](const reference_at& at) { writer.write(at); }, scan_end::text));
    }

private:
    Map map_;
};

}  // namespace orvane::pdf
