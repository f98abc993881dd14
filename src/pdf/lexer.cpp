#include "pdf/lexer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/limits.h"

namespace orvane::pdf {

namespace {

bool is_regular(unsigned char byte) { return is_pdf_regular(byte); }

bool all_digits(std::string_view token) { return is_digit_run(token); }

inline std::string_view trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_pdf_white_space(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && is_pdf_white_space(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// After an unsigned integer token ending at `end`: the end of "g R" when a
// reference follows, else `end` itself.
[[gnu::always_inline]] inline std::size_t reference_tail(std::string_view text, std::size_t end) {
    const std::size_t g = skip_white_space(text, end);
    if (g == end || g >= text.size()) return end;
    // The token after it is a generation only where it is digits alone:
    // read up to its first other byte, which ends the question. A content
    // stream's every number asks it of the operand or operator after it.
    std::size_t g_end = g;
    for (; g_end < text.size(); ++g_end) {
        const auto byte = static_cast<unsigned char>(text[g_end]);
        if (!is_regular(byte)) break;
        if (byte < '0' || byte > '9') return end;
    }
    if (g_end == g) return end;
    const std::size_t r = skip_white_space(text, g_end);
    if (r == g_end || r >= text.size() || text[r] != 'R') return end;
    if (r + 1 < text.size() && is_regular(static_cast<unsigned char>(text[r + 1]))) return end;
    return r + 1;
}

}  // namespace

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte at `at` of a written name as it reads, and how many bytes of the
// name it took.
std::pair<char, std::size_t> name_byte(std::string_view written, std::size_t at) {
    if (written[at] == '#' && at + 2 < written.size()) {
        const int high = hex_digit(written[at + 1]), low = hex_digit(written[at + 2]);
        if (high >= 0 && low >= 0) return {static_cast<char>(high * 16 + low), 3};
    }
    return {written[at], 1};
}

}  // namespace

std::string decoded_name(std::string_view written) {
    std::string out;
    out.reserve(written.size());
    for (std::size_t at = 0; at < written.size();) {
        const auto [byte, taken] = name_byte(written, at);
        out += byte;
        at += taken;
    }
    return out;
}

bool may_hold_name(std::string_view text, std::string_view letters) {
    return text.find(letters) != std::string_view::npos || text.find('#') != std::string_view::npos;
}

bool name_reads_as(std::string_view written, std::string_view name) {
    std::size_t k = 0;
    for (std::size_t at = 0; at < written.size(); ++k) {
        const auto [byte, taken] = name_byte(written, at);
        if (k >= name.size() || name[k] != byte) return false;
        at += taken;
    }
    return k == name.size();
}

bool name_reads_as_in_any_case(std::string_view written, std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t k = 0;
    for (std::size_t at = 0; at < written.size(); ++k) {
        const auto [byte, taken] = name_byte(written, at);
        if (k >= name.size() || lower(name[k]) != lower(byte)) return false;
        at += taken;
    }
    return k == name.size();
}

// Levels of the unescaped "(" and ")" of the whole text, and the lowest
// level from each of them on: a "(" closes when the level later falls below
// its own. Only the parentheses are kept, so a text of other bytes costs
// nothing to hold.
void string_closings::learn() {
    learnt_ = true;
    std::int64_t level = 0;
    bool escaped = false;
    for (std::size_t k = 0; k < text_.size(); ++k) {
        const char c = text_[k];
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '(' || c == ')') {
            level += c == '(' ? 1 : -1;
            at_.push_back(k);
            level_.push_back(level);
        }
    }
    lowest_from_.resize(level_.size());
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t k = level_.size(); k-- > 0;) lowest_from_[k] = lowest = std::min(lowest, level_[k]);
}

// Escapes after a "(" read the same whether the walk began at it or at the
// start of the text (the byte after "(" is never taken by a backslash), so
// the levels of the whole text answer for a "(" anywhere, even one that
// follows a backslash.
bool string_closings::closes(std::size_t open) const {
    const auto after = std::upper_bound(at_.begin(), at_.end(), open);
    if (after == at_.end()) return false;
    const auto k = static_cast<std::size_t>(after - at_.begin());
    const std::int64_t own = k == 0 ? 0 : level_[k - 1];
    return lowest_from_[k] < own;
}

std::size_t string_closings::end_of(std::size_t open) {
    if (learnt_ && !closes(open)) return std::string_view::npos;
    std::int64_t level = 0;
    for (std::size_t j = open; j < text_.size(); ++j) {
        if (text_[j] == '\\') {
            ++j;
        } else if (text_[j] == '(') {
            ++level;
        } else if (text_[j] == ')' && --level == 0) {
            return j + 1;
        }
    }
    // The first "(" that never closes pays for the whole text once; every
    // later one is answered from what that walk learnt.
    if (!learnt_) learn();
    return std::string_view::npos;
}

namespace {

// The end of the dictionary or array that opens at `i`, found by its
// brackets alone: what the item-by-item walk of value_end_at finds, as no
// bracket stands inside a token and strings, hexadecimal strings and
// comments are passed over as it passes them; a closing bracket of the
// other kind is a stray byte to both. nullopt where the nesting comes near
// the depth past which the walk gives up, which the walk then decides.
std::optional<std::size_t> container_end(std::string_view text, std::size_t i, int depth,
                                         string_closings& strings) {
    constexpr int kept_levels = 64;
    const std::size_t n = text.size();
    std::array<bool, kept_levels> dictionary{};
    int level = 0;
    const auto open = [&](bool is_dictionary) {
        // The items of the new level stand at depth + level + 1.
        if (level == kept_levels || depth + level + 1 > base::limits::max_tree_depth) return false;
        dictionary[static_cast<std::size_t>(level++)] = is_dictionary;
        return true;
    };
    if (!open(text[i] == '<')) return std::nullopt;
    std::size_t j = i + (text[i] == '<' ? 2 : 1);
    for (;;) {
        j = next_of<'(', '<', '>', '[', ']', '%'>(text, j, n);
        if (j >= n) return n;
        const char c = text[j];
        if (c == '%') {
            while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
        } else if (c == '(') {
            const std::size_t end = strings.end_of(j);
            j = end == std::string_view::npos ? j + 1 : end;
        } else if (c == '<') {
            if (j + 1 < n && text[j + 1] == '<') {
                if (!open(true)) return std::nullopt;
                j += 2;
            } else {
                const std::size_t close = text.find('>', j + 1);
                if (close == std::string_view::npos) return n;
                j = close + 1;
            }
        } else if (c == '[') {
            if (!open(false)) return std::nullopt;
            ++j;
        } else if (c == ']' && !dictionary[static_cast<std::size_t>(level - 1)]) {
            ++j;
            if (--level == 0) return j;
        } else if (c == '>' && dictionary[static_cast<std::size_t>(level - 1)] && j + 1 < n &&
                   text[j + 1] == '>') {
            j += 2;
            if (--level == 0) return j;
        } else {
            ++j;  // a stray ">" or "]"
        }
    }
}

// The end of the value a regular byte begins at `i`: a number, keyword or
// other token, the most common value of all (a content stream is made of
// them), its end and whether it is digits alone found in one pass; digits
// may begin a reference.
[[gnu::always_inline]] inline std::size_t token_value_end(std::string_view text, std::size_t i) {
    // One load a byte tells both: 2 ends the token, 1 is a digit, 0 any
    // other byte of it.
    static constexpr auto kinds = [] {
        std::array<unsigned char, 256> k{};
        for (std::size_t b = 0; b < k.size(); ++b)
            k[b] = byte_kinds::table[b] != 0 ? 2 : (b >= '0' && b <= '9') ? 1 : 0;
        return k;
    }();
    std::size_t end = i;
    unsigned digits = 1;
    for (; end < text.size(); ++end) {
        const unsigned kind = kinds[static_cast<unsigned char>(text[end])];
        if (kind == 2) break;
        digits &= kind;
    }
    return digits != 0 ? reference_tail(text, end) : end;
}

std::size_t value_end_at(std::string_view text, std::size_t pos, int depth, string_closings& strings) {
    const std::size_t n = text.size();
    std::size_t i = skip_white_space(text, pos);
    if (i >= n) return n;
    // Deeper nesting than any real file holds is treated as running to the end.
    if (depth > base::limits::max_tree_depth) return n;
    const char c = text[i];
    if (is_regular(static_cast<unsigned char>(c))) return token_value_end(text, i);
    if ((c == '<' && i + 1 < n && text[i + 1] == '<') || c == '[') {
        if (const auto end = container_end(text, i, depth, strings)) return *end;
    }
    if (c == '<' && i + 1 < n && text[i + 1] == '<') {
        std::size_t j = i + 2;
        while (true) {
            j = skip_white_space(text, j);
            if (j >= n) return n;
            if (text[j] == '>' && j + 1 < n && text[j + 1] == '>') return j + 2;
            const std::size_t k = value_end_at(text, j, depth + 1, strings);
            j = k > j ? k : j + 1;
        }
    }
    if (c == '<') {
        const std::size_t close = text.find('>', i + 1);
        return close == std::string_view::npos ? n : close + 1;
    }
    if (c == '[') {
        std::size_t j = i + 1;
        while (true) {
            j = skip_white_space(text, j);
            if (j >= n) return n;
            if (text[j] == ']') return j + 1;
            const std::size_t k = value_end_at(text, j, depth + 1, strings);
            j = k > j ? k : j + 1;
        }
    }
    if (c == '(') {
        const std::size_t end = strings.end_of(i);
        return end == std::string_view::npos ? i + 1 : end;
    }
    if (c == '/') return token_end(text, i + 1);
    if (is_pdf_delimiter(static_cast<unsigned char>(c))) return i + 1;  // a stray ")", ">", "]", "{" or "}"
    const std::size_t end = token_end(text, i);
    if (all_digits(text.substr(i, end - i))) return reference_tail(text, end);
    return end;
}

std::optional<std::int64_t> parse_integer(std::string_view token) {
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
    const auto value = digit_run_value(token);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

}  // namespace

namespace {

struct comment_pass {
    std::string out;
    bool dropped_comment = false;
    // Where the first "(" that opened no string stands in `out`; npos when
    // every "(" closed (or none was kept).
    std::size_t first_kept_stray = std::string::npos;
};

comment_pass one_pass_without_comments(std::string_view text, unclosed_string unclosed, holds kind) {
    comment_pass pass;
    std::string& out = pass.out;
    if (text.find('%') == std::string_view::npos &&
        (unclosed == unclosed_string::keep || text.find('(') == std::string_view::npos)) {
        out.assign(text);
        return pass;
    }
    const std::size_t n = text.size();
    string_closings strings(text);
    out.reserve(n);
    // Bytes that need no decision are copied a run at a time: only a "%",
    // a "(", a "<" and, in an object's text, the "s" of a "stream" keyword
    // stop the copy.
    const auto stops_the_copy = [kind](char c) {
        return c == '%' || c == '(' || c == '<' || (c == 's' && kind == holds::object);
    };
    std::size_t i = 0;
    auto line_end = [](char c) { return c == '\r' || c == '\n'; };
    while (i < n) {
        std::size_t run = i;
        while (run < n && !stops_the_copy(text[run])) ++run;
        if (run > i) {
            out.append(text.substr(i, run - i));
            i = run;
            if (i >= n) break;
        }
        const char c = text[i];
        if (c == '%') {
            pass.dropped_comment = true;
            while (i < n && !line_end(text[i])) ++i;
            continue;
        }
        if (c == '(') {
            const std::size_t end = strings.end_of(i);
            if (end == std::string_view::npos) {
                // Opens no string: read on after it. Dropped, it leaves a
                // blank, as it kept the bytes on either side apart (">(>"
                // is two ">", not the end of a dictionary).
                if (unclosed == unclosed_string::keep) {
                    if (pass.first_kept_stray == std::string::npos) pass.first_kept_stray = out.size();
                    out += c;
                } else {
                    out += ' ';
                }
                ++i;
                continue;
            }
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '<' && (i + 1 >= n || text[i + 1] != '<')) {
            const std::size_t close = text.find('>', i);
            const std::size_t stop = close == std::string_view::npos ? n : close + 1;
            out.append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (c == '<') {
            // "<<" as a whole, so that its second "<" opens no hex string.
            out.append("<<");
            i += 2;
            continue;
        }
        if (c == 's' &&
            (i == 0 || is_pdf_white_space(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '>') &&
            text.substr(i, 6) == "stream" && (i + 6 == n || line_end(text[i + 6]))) {
            out.append(text.substr(i));
            break;
        }
        out += c;
        ++i;
    }
    return pass;
}

}  // namespace

std::string without_comments(std::string_view text, unclosed_string unclosed, holds kind) {
    // A comment dropped after a "(" that opened no string can take with it a
    // "(" that kept the first one open; the first then closes, and what it
    // encloses reads differently, so passes go on until one changes nothing.
    // Only a kept "(" can read differently on the next pass, and whether a
    // "(" closes depends on nothing before it: what stands before the first
    // kept one is final, and the next pass starts there. A pass that dropped
    // no comment, or kept no "(", changes nothing more. A pass that drops the
    // strays changes nothing either: every "(" left closes where it did.
    comment_pass pass = one_pass_without_comments(text, unclosed, kind);
    std::string done;
    for (int passes = 1; pass.dropped_comment && pass.first_kept_stray != std::string::npos; ++passes) {
        done.append(pass.out, 0, pass.first_kept_stray);
        const auto rest = std::string_view(pass.out).substr(pass.first_kept_stray);
        pass = one_pass_without_comments(
            rest, passes < base::limits::max_comment_passes ? unclosed : unclosed_string::drop, kind);
    }
    if (done.empty()) return std::move(pass.out);
    return done + pass.out;
}

std::size_t value_end(std::string_view text, std::size_t pos) { return value_reader(text).value_end(pos); }

std::size_t value_reader::value_end(std::size_t pos) {
    // A token is read here, as value_end_at reads it, without the walk's
    // call: a scan of a content stream asks for one value after another.
    const std::size_t i = skip_white_space(text_, pos);
    if (i < text_.size() && is_regular(static_cast<unsigned char>(text_[i])))
        return token_value_end(text_, i);
    return value_end_at(text_, pos, 0, strings_);
}

std::string_view dictionary_of(std::string_view text) {
    const std::size_t open = text.find("<<");
    if (open == std::string_view::npos) return {};
    return text.substr(open, value_end(text, open) - open);
}

namespace {

// Walks the entries of the first dictionary in `text`, handing each name and
// its trimmed value (empty when the name stands last before ">>" or the end)
// to `visit` until it returns true. Bytes that start no name are stepped over.
// Gives where the walk stopped: just past the dictionary's ">>" (the end of
// the text when it never closes), or past the value `visit` stopped at.
template <class Visit>
std::size_t scan_dict(std::string_view text, Visit visit) {
    const std::size_t open = text.find("<<");
    if (open == std::string_view::npos) return text.size();
    const std::size_t n = text.size();
    value_reader values(text);
    std::size_t j = open + 2;
    while (true) {
        j = skip_white_space(text, j);
        if (j >= n) return n;
        if (text[j] == '>' && j + 1 < n && text[j + 1] == '>') return j + 2;
        if (text[j] != '/') {
            const std::size_t k = values.value_end(j);
            j = k > j ? k : j + 1;
            continue;
        }
        const std::size_t name_end = token_end(text, j + 1);
        const std::string_view name = text.substr(j + 1, name_end - j - 1);
        const std::size_t v = skip_white_space(text, name_end);
        if (v >= n || (text[v] == '>' && v + 1 < n && text[v + 1] == '>')) {
            if (visit(name, std::string_view{})) return v;
            j = v;
            continue;
        }
        // A name, the commonest value, ends where its bytes do.
        const std::size_t v_end = text[v] == '/' ? token_end(text, v + 1) : values.value_end(v);
        if (visit(name, trim(text.substr(v, v_end - v)))) return v_end;
        j = v_end > j ? v_end : j + 1;
    }
}

// Whether a key as written reads as `key`: "/L#65ngth" is a /Length.
inline bool key_reads_as(std::string_view written, std::string_view key) {
    return written == key ||
           (std::memchr(written.data(), '#', written.size()) != nullptr && name_reads_as(written, key));
}

}  // namespace

std::optional<std::string_view> dict_value(std::string_view text, std::string_view key) {
    std::optional<std::string_view> found;
    scan_dict(text, [&](std::string_view name, std::string_view value) {
        if (!key_reads_as(name, key)) return false;
        found = value;
        return true;
    });
    return found;
}

dictionary_walk walk_dictionary(std::string_view text, std::string_view key) {
    dictionary_walk walk;
    walk.end = scan_dict(text, [&](std::string_view name, std::string_view value) {
        if (key_reads_as(name, key)) walk.last_value = value;
        return false;
    });
    return walk;
}

std::vector<std::pair<std::string_view, std::string_view>> dict_entries(std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    scan_dict(text, [&](std::string_view name, std::string_view value) {
        entries.emplace_back(name, value);
        return false;
    });
    return entries;
}

std::optional<std::string_view> entry_value(
    const std::vector<std::pair<std::string_view, std::string_view>>& entries, std::string_view key) {
    for (const auto& [name, value] : entries) {
        if (key_reads_as(name, key)) return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> as_integer(std::string_view value) { return parse_integer(trim(value)); }

std::optional<reference> as_reference(std::string_view value) {
    value = trim(value);
    const std::size_t a = token_end(value, 0);
    const std::size_t b0 = skip_white_space(value, a);
    const std::size_t b = token_end(value, b0);
    const std::size_t r = skip_white_space(value, b);
    if (a == 0 || b0 == a || b == b0 || r == b || r + 1 != value.size() || value[r] != 'R')
        return std::nullopt;
    const std::string_view number = value.substr(0, a), generation = value.substr(b0, b - b0);
    if (!all_digits(number) || !all_digits(generation)) return std::nullopt;
    const auto n = parse_integer(number);
    const auto g = parse_integer(generation);
    if (!n || !g) return std::nullopt;
    return reference{*n, *g};
}

std::optional<std::vector<std::int64_t>> as_integer_array(std::string_view value) {
    value = trim(value);
    if (value.size() < 2 || value.front() != '[' || value.back() != ']') return std::nullopt;
    const std::string_view inner = value.substr(1, value.size() - 2);
    std::vector<std::int64_t> numbers;
    std::size_t j = 0;
    while (true) {
        j = skip_white_space(inner, j);
        if (j >= inner.size()) return numbers;
        const std::size_t end = token_end(inner, j);
        const auto number = end > j ? parse_integer(inner.substr(j, end - j)) : std::nullopt;
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        j = end;
    }
}

std::optional<object_header> read_object_header(std::string_view text, std::size_t pos) {
    // Every copy and lookup reads a header: the two numbers are read as
    // their digits pass, in one walk.
    const std::size_t n = text.size();
    const auto whole_number = [&](std::size_t& at, std::int64_t& value) {
        const std::size_t from = at;
        value = 0;
        for (; at < n && text[at] >= '0' && text[at] <= '9'; ++at) {
            if (value > (INT64_MAX - 9) / 10) return false;
            value = value * 10 + (text[at] - '0');
        }
        return at > from && (at == n || !is_regular(static_cast<unsigned char>(text[at])));
    };
    std::size_t i = pos;
    while (i < n && is_pdf_white_space(static_cast<unsigned char>(text[i]))) ++i;
    // Nearly every header is written with one blank between its parts:
    // where one blank comes before the next part, nothing else is skipped.
    const auto next_part = [&](std::size_t at, bool digit) {
        if (at + 1 < n && text[at] == ' ' &&
            (digit ? text[at + 1] >= '0' && text[at + 1] <= '9' : text[at + 1] == 'o'))
            return at + 1;
        return skip_white_space(text, at);
    };
    object_header header;
    if (!whole_number(i, header.number)) return std::nullopt;
    std::size_t b = next_part(i, true);
    if (b == i || !whole_number(b, header.generation)) return std::nullopt;
    const std::size_t o = next_part(b, false);
    if (o == b || n - o < 3 || text[o] != 'o' || text[o + 1] != 'b' || text[o + 2] != 'j' ||
        (o + 3 < n && is_regular(static_cast<unsigned char>(text[o + 3]))))
        return std::nullopt;
    header.body = o + 3;
    return header;
}

namespace {

// find_stream_data, with the first dictionary's bounds (`open` to
// `close`, as dictionary_of cuts it) beside, for a caller that reads an
// entry of it next.
std::optional<stream_start> stream_data_of(std::string_view object_text, std::size_t& open,
                                           std::size_t& close) {
    open = object_text.find("<<");
    if (open == std::string_view::npos) return std::nullopt;
    close = value_end(object_text, open);
    const std::size_t keyword = skip_white_space(object_text, close);
    if (!keyword_at(object_text, keyword, "stream")) return std::nullopt;
    std::size_t data = keyword + 6;
    if (data < object_text.size() && object_text[data] == '\r') ++data;
    if (data < object_text.size() && object_text[data] == '\n') ++data;
    return stream_start{keyword, data};
}

}  // namespace

std::optional<stream_start> find_stream_data(std::string_view object_text) {
    std::size_t open = 0, close = 0;
    return stream_data_of(object_text, open, close);
}

std::size_t value_head_end(std::string_view object_text, std::size_t from) {
    if (object_text.find("stream", from) == std::string_view::npos) return object_text.size();
    const auto data = find_stream_data(object_text);
    return data ? data->keyword : object_text.size();
}

std::size_t closing_endstream(std::string_view text, std::size_t data) {
    const std::size_t first = text.find("endstream", data);
    for (std::size_t at = first; at != std::string_view::npos; at = text.find("endstream", at + 9)) {
        const std::size_t after = skip_white_space(text, at + 9);
        if (after == text.size() || keyword_at(text, after, "endobj") || read_object_header(text, after))
            return at;
    }
    return first;
}

namespace {

// Whether what follows a stream's data up to its object's end (the
// "endobj" there or not) is the stream's closing keyword spoilt in place:
// blanks alone, or one word that begins as "endstream" does.
bool spoilt_endstream(std::string_view rest) {
    if (rest.ends_with("endobj")) rest.remove_suffix(6);
    const std::size_t from = skip_white_space(rest, 0);
    std::size_t to = rest.size();
    while (to > from && is_pdf_white_space(static_cast<unsigned char>(rest[to - 1]))) --to;
    const std::string_view word = rest.substr(from, to - from);
    if (word.empty()) return true;
    if (word.size() > 9 || !word.starts_with("end")) return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return is_regular(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<stream_extent> find_stream_extent(std::string_view text, std::optional<std::int64_t> length) {
    std::size_t open = 0, close = 0;
    const auto start = stream_data_of(text, open, close);
    if (!start) return std::nullopt;
    if (!length) {
        // The dictionary as dictionary_of cuts it, its end found once.
        if (const auto value = dict_value(text.substr(open, close - open), "Length"))
            length = as_integer(*value);
    }
    const std::size_t data = start->data;
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= text.size() - data) {
        const std::size_t after = data + static_cast<std::size_t>(*length);
        const std::size_t next = skip_white_space(text, after);
        if (keyword_at(text, next, "endstream")) return stream_extent{start->keyword, data, after};
        // A writer that left "endstream" out: where the length ends at the
        // object's end, the data are what it says, and "endobj" is none of them.
        if (keyword_at(text, next, "endobj") && text.find("endstream", data) == std::string_view::npos)
            return stream_extent{start->keyword, data, after};
        // Its "endstream" spoilt in place ("endstrea ", "endstreXm", blanks)
        // and none after it: the data are what the length says, as poppler
        // and MuPDF draw them, and the spoilt word is none of them.
        if (spoilt_endstream(text.substr(after)) && text.find("endstream", data) == std::string_view::npos)
            return stream_extent{start->keyword, data, after};
    }
    std::size_t end = closing_endstream(text, data);
    if (end == std::string_view::npos) {
        // With no "endstream" (and no length that tells), the data run to the
        // object's "endobj", which is no byte of them, nor the end of line
        // before it.
        end = text.size();
        if (end >= data + 6 && text.compare(end - 6, 6, "endobj") == 0) {
            end -= 6;
            if (end > data && text[end - 1] == '\n') --end;
            if (end > data && text[end - 1] == '\r') --end;
        }
        return stream_extent{start->keyword, data, end};
    }
    // The end of line before "endstream" belongs to the keyword, not the data.
    if (end > data && text[end - 1] == '\n') --end;
    if (end > data && text[end - 1] == '\r') --end;
    return stream_extent{start->keyword, data, end};
}

std::string_view object_value(std::string_view object_text) {
    const auto header = read_object_header(object_text, 0);
    if (!header) return {};
    const std::size_t b = skip_white_space(object_text, header->body);
    if (b >= object_text.size()) return {};
    return object_text.substr(b, value_end(object_text, b) - b);
}

namespace {

// Hands each element of an array value to `take` until it returns false.
template <typename Take>
void visit_array_items(std::string_view value, Take&& take) {
    value = trim(value);
    if (value.empty() || value.front() != '[') return;
    value_reader values(value);
    std::size_t j = 1;
    while (true) {
        j = skip_white_space(value, j);
        if (j >= value.size() || value[j] == ']') return;
        const std::size_t k = values.value_end(j);
        if (k <= j) return;
        if (!take(value.substr(j, k - j))) return;
        j = k;
    }
}

}  // namespace

std::vector<std::string_view> array_items(std::string_view value) {
    std::vector<std::string_view> items;
    // Room for a box or a matrix, the arrays read most, in one allocation
    // rather than one per doubling.
    items.reserve(8);
    visit_array_items(value, [&](std::string_view item) {
        items.push_back(item);
        return true;
    });
    return items;
}

std::size_t first_array_items(std::string_view value, std::string_view* items, std::size_t room) {
    std::size_t count = 0;
    visit_array_items(value, [&](std::string_view item) {
        if (count < room) items[count] = item;
        return ++count <= room;
    });
    return count;
}

bool keyword_at(std::string_view text, std::size_t pos, std::string_view keyword) {
    if (pos > text.size() || text.size() - pos < keyword.size()) return false;
    if (text.substr(pos, keyword.size()) != keyword) return false;
    const std::size_t after = pos + keyword.size();
    return after == text.size() || !is_regular(static_cast<unsigned char>(text[after]));
}

// A dictionary text of the plainest kind, as the splice of a copied page
// nearly always writes one, read in one pass: names without escapes,
// numbers, references, the keywords true, false and null, and dictionaries
// and arrays of them, a few deep, between blanks and line ends; no string,
// no comment and no byte else. Such a text reads alike to the parser and to
// the reading of copied bytes (it is sound where this reads it whole), and
// each value it holds writes as its bytes. Its entries go to `entries`, and
// true is given back, only where the text is one such dictionary, whole,
// that lists each key once: where the parse reads it unmended. Anything
// else gives false, and is read by the parser.
bool read_plain_dictionary(std::string_view t, plain_entries& entries) {
    constexpr int deepest = 8;
    const std::size_t n = t.size();
    const char* const s = t.data();
    if (n < 4 || s[0] != '<' || s[1] != '<') return false;
    std::array<bool, deepest> dictionary{}, key_next{};
    dictionary[0] = key_next[0] = true;
    int depth = 1;
    std::size_t j = 2, value_from = 0;
    std::string_view key;
    const auto run_end = [&](std::size_t k) { return token_end<token_bytes::plain>(t, k); };
    const auto white_end = [&](std::size_t k) {
        while (k < n && plain_byte_kind(s[k]) == byte_kinds::plain_white) ++k;
        return k;
    };
    // A value ended at `j` in the container at `depth`.
    const auto value_ended = [&] {
        if (depth == 1) {
            if (entries.count == plain_entries::most) return false;
            for (std::size_t k = 0; k < entries.count; ++k)
                if (entries.at[k].key == key) return false;
            entries.at[entries.count++] = {key, t.substr(value_from, j - value_from)};
        }
        if (dictionary[static_cast<std::size_t>(depth - 1)])
            key_next[static_cast<std::size_t>(depth - 1)] = true;
        return true;
    };
    for (;;) {
        j = white_end(j);
        if (j >= n) return false;
        const char c = s[j];
        const auto level = static_cast<std::size_t>(depth - 1);
        if (dictionary[level] && key_next[level]) {
            if (c == '>') {
                if (j + 1 >= n || s[j + 1] != '>') return false;
                j += 2;
                if (--depth == 0) return j == n;
                if (!value_ended()) return false;
                continue;
            }
            if (c != '/') return false;
            const std::size_t k = run_end(j + 1);
            if (k == j + 1) return false;
            if (depth == 1) key = t.substr(j + 1, k - j - 1);
            key_next[level] = false;
            j = k;
            continue;
        }
        if (c == ']' && !dictionary[level]) {
            ++j;
            --depth;
            if (!value_ended()) return false;
            continue;
        }
        if (depth == 1) value_from = j;
        if (c == '<' || c == '[') {
            if (c == '<' && (j + 1 >= n || s[j + 1] != '<')) return false;
            if (depth == deepest) return false;
            dictionary[static_cast<std::size_t>(depth)] = c == '<';
            key_next[static_cast<std::size_t>(depth)] = c == '<';
            ++depth;
            j += c == '<' ? 2 : 1;
            continue;
        }
        if (c == '/') {
            const std::size_t k = run_end(j + 1);
            if (k == j + 1) return false;
            j = k;
        } else if (plain_byte_kind(c) == byte_kinds::plain_digit) {
            std::size_t k = j + 1;
            while (k < n && plain_byte_kind(s[k]) == byte_kinds::plain_digit) ++k;
            if (k < n && (plain_byte_kind(s[k]) & byte_kinds::plain_regular) != 0) {
                // Digits and then more of a token: a number only with one
                // point, and digits after it alone.
                if (s[k] != '.') return false;
                ++k;
                while (k < n && plain_byte_kind(s[k]) == byte_kinds::plain_digit) ++k;
                if (k < n && (plain_byte_kind(s[k]) & byte_kinds::plain_regular) != 0) return false;
            } else {
                // A reference: digits, blanks, digits, blanks and "R" alone.
                const std::size_t g = white_end(k);
                std::size_t g_end = g;
                while (g_end < n && plain_byte_kind(s[g_end]) == byte_kinds::plain_digit) ++g_end;
                const std::size_t r = white_end(g_end);
                if (g > k && g_end > g && r > g_end && r < n && s[r] == 'R' &&
                    (r + 1 >= n || (plain_byte_kind(s[r + 1]) & byte_kinds::plain_regular) == 0))
                    k = r + 1;
            }
            j = k;
        } else if ((plain_byte_kind(c) & byte_kinds::plain_regular) != 0) {
            const std::size_t k = run_end(j);
            const std::string_view token = t.substr(j, k - j);
            if (token != "true" && token != "false" && token != "null") {
                // A number that begins with a sign or a point: at most one
                // point, and a digit.
                const std::string_view digits = c == '-' ? token.substr(1) : token;
                const auto points = std::count(digits.begin(), digits.end(), '.');
                if (points > 1 || static_cast<std::size_t>(points) == digits.size() ||
                    !std::all_of(digits.begin(), digits.end(), [](char d) {
                        return d == '.' || plain_byte_kind(d) == byte_kinds::plain_digit;
                    }))
                    return false;
            }
            j = k;
        } else {
            return false;
        }
        if (!value_ended()) return false;
    }
}

}  // namespace orvane::pdf
